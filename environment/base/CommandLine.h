// The environment's command line and the small path and version helpers of start-up.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#undef GetCommandLine  // our own, below; the system's is GetCommandLineW

// Splits the raw command line (without the program name) at spaces and tabs outside double
// quotes; the quotes themselves are dropped, so "C:\My Files\App.qcp", as the shell passes a
// double-clicked project, is one argument. Element 0 is always empty; at most maximum
// arguments follow.
std::vector<std::wstring> GetCommandLine(const std::wstring& raw, int maximum = 10);

enum class ArgumentAction { Nothing, OpenProject, OpenDocument };

// What ParseCommandLine does with one argument: a ".qcp" name (compared lower-cased) is a
// project, an existing file a document, anything else nothing.
ArgumentAction DecideArgument(const std::wstring& argument, const std::function<bool(const std::wstring&)>& fileExists);

// Everything up to and including the last backslash; empty without one.
std::wstring ExtractPath(const std::wstring& path);
// Everything after the last backslash.
std::wstring ExtractFilename(const std::wstring& path);

// 1, 0, 12 gives "1.00.0012".
std::wstring VersionText(int major, int minor, int revision);

std::wstring ToLower(std::wstring text);
bool EqualsNoCase(const std::wstring& a, const std::wstring& b);
std::wstring Trim(const std::wstring& text);
// "the disk is full" gives "The disk is full.": a reason put into a message.
std::wstring AsSentence(std::wstring text);
