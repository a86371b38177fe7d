// Helpers shared by the class-tree tests.
#pragma once

#include <string>
#include <vector>

#include "ClassModel.h"

namespace quil::classtree::test {

// A fixture file's bytes (tests/fixtures/<name>).
std::string Fixture(const std::string& name);
std::string FixturePath(const std::string& name);

// One readable line per entry, for comparing with expected tables:
//   "3 class ns::CWelcome : QuilWindow"     (bases after ":", typedef names after "=")
//   "5 function ns::CWelcome::OnClick (int x)"
//   "9 body ns::CWelcome::OnClick"          (a declared member's definition further down)
//   "6 variable ns::CWelcome::m_count int"
//   "12 function main (int argc)"           (free functions with their namespaces)
std::vector<std::string> Entries(const SourceOutline& outline);
std::vector<std::string> Entries(const std::string& source);

// Only the lines that name a class (for tests about which classes survive).
std::vector<std::string> ClassNames(const SourceOutline& outline);

}  // namespace quil::classtree::test
