// The project file (".qcp"): a small UTF-8 text a person can read, edit and merge.
//
//   ; Quillon project
//   [Project]
//   Name=Welcome
//   BuilderId=3
//   ProjectType=0
//
//   [Files]
//   ; kind, present in class view (yes or no), path relative to this file
//   Implementation, yes, src\Welcome.cpp
//   Definition, yes, src\Welcome.h
//   Form, no, forms\Main.form
//   Other, no, readme.txt
//
// Keys and kinds are matched without regard to case; a kind may also be given by number
// (1 implementation, 2 definition, 3 form, 4 other), the flag as yes/no, 1/0 or true/false.
// Files keep the order they are listed in; paths are kept exactly as written (backslashes
// included). Comments (";" or "#"), blank lines, unknown keys and unknown sections are kept
// where they are and written back; so is every line that is still what it was when read,
// so that a project saved without changes is byte for byte the file that was read.
//
// Reading never fails halfway silently: every line it cannot understand is reported with
// its number, kept verbatim (so a save does not lose it), and the rest is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quil::classtree {

enum class FileKind : std::int32_t { Implementation = 1, Definition = 2, Form = 3, Other = 4 };

std::string_view FileKindName(FileKind kind);  // "Implementation", "Definition", "Form", "Other"
bool IsFileKind(std::int32_t value);          // 1 to 4

// One file of the project as the project file lists it.
struct ProjectFileRecord {
    std::string path;
    FileKind kind = FileKind::Other;
    bool presentInClassView = false;
    std::vector<std::string> leadingLines;  // comments and kept lines just above it

    // The line as read, written back while path, kind and flag are unchanged.
    struct Original {
        std::string text;
        std::string path;
        FileKind kind = FileKind::Other;
        bool presentInClassView = false;
    };
    bool hasOriginal = false;
    Original original;
};

// How the text looked, so that writing it back changes only what changed.
struct ProjectTextLayout {
    enum class SectionKind { Project, Files, Other };
    struct Line {
        int key = -1;            // for [Project]: 0 Name, 1 BuilderId, 2 ProjectType; -1 a kept line
        std::string text;        // the line as read
        std::string value;       // the key's value as read, for telling whether it changed
    };
    struct Section {
        SectionKind kind = SectionKind::Other;
        std::string header;      // "[Project]" as written
        std::vector<Line> lines; // [Project]: its lines; [Files]: kept lines after the last file; others: all
    };
    bool byteOrderMark = false;
    std::string lineBreak = "\r\n";
    bool finalLineBreak = true;
    std::vector<std::string> preamble;  // lines before the first section
    std::vector<Section> sections;      // in the order read; empty for a new project
};

struct ProjectDocument {
    std::string name;
    std::int32_t builderId = -1;   // the builder add-in's id; -1 when the file names none
    std::int32_t projectType = 0;
    std::vector<ProjectFileRecord> files;
    ProjectTextLayout layout;
};

struct ProjectFileError {
    int line = 0;  // 1-based
    std::string message;
    std::string Text() const;  // "line 7: unknown file kind 'Sauce' ..."
};

struct ProjectReadResult {
    ProjectDocument document;               // everything that could be read
    std::vector<ProjectFileError> errors;   // empty when the file was read completely
    bool Complete() const { return errors.empty(); }
};

ProjectReadResult ReadProjectFile(std::string_view bytes);

// The file's bytes; a pure function of the document.
std::string WriteProjectFile(const ProjectDocument& document);

// Same name, builder id, project type and files (paths, kinds, flags, order).
bool SameProject(const ProjectDocument& a, const ProjectDocument& b);

}  // namespace quil::classtree
