// Finish: the files the wizard writes, made from the template rows and the state. Nothing
// here touches the disk; the caller writes each file and adds it to the project.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TemplateData.h"
#include "WizardState.h"

namespace quil::tablemaker {

// Project file kinds, as the project object's Files.Add takes them.
enum class ProjectFileKind { Implementation = 1, Definition = 2, Form = 3, None = 0 };

struct GeneratedFile {
    std::string path;  // as the state names it (the form's beside the implementation file)
    ProjectFileKind kind = ProjectFileKind::None;
    std::string bytes;  // a form's blob file is bytes, the rest text with CR LF
    std::string error;  // what went wrong while making it; bytes then hold what was made
};

struct LayoutMetrics {
    int screenHeight = 768;
    // The width in pixels of a text in the wizard window's font.
    std::function<int(std::string_view)> textWidth;
};

// In the order they are written: a class's definition then implementation; a form's
// description, blob file, definition and implementation.
std::vector<GeneratedFile> GenerateFiles(TemplateData& templates, const WizardState& state, const LayoutMetrics& metrics);

// Pieces, for tests and the windows.
std::string Substitute(std::string text, std::string_view placeholder, std::string_view value);
int RowsPerColumn(int screenHeight);
std::string GridRecordSource(const WizardState& state);

}  // namespace quil::tablemaker
