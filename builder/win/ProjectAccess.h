// The project and its files as the builder reaches them: the open project through the
// project component the environment hands over, or a project file read from disk (a build
// started without Quillon); the user's sources read and written through their open code
// document when there is one (so nothing the user typed is lost), else on disk, safely;
// and the form that belongs to a class.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "BuildPlan.h"
#include "quillonenv.h"

namespace quil::builder::win {

struct ProjectSnapshot {
    std::filesystem::path file;    // the .qcp
    std::filesystem::path folder;
    std::wstring name;
    std::vector<BuildSource> files;  // paths as the tools are given them when absolute
    std::vector<std::filesystem::path> fullPaths;  // the same files, as Windows paths
};

// The open project; none when no project is open.
std::optional<ProjectSnapshot> SnapshotOf(IQuilProject* project, ToolHost host);
std::optional<ProjectSnapshot> ReadProjectSnapshot(const std::filesystem::path& projectFile, ToolHost host,
                                                   std::wstring& error);

class SourceAccess {
public:
    SourceAccess(IQuilDocuments* documents, IQuilProject* project) : documents_(documents), project_(project) {}

    bool Read(const std::filesystem::path& path, std::string& text) const;
    // The open document's text is replaced (left for the user to save), or the file is
    // written safely; the class tree reads the new text either way.
    bool Write(const std::filesystem::path& path, const std::string& text, std::wstring& error) const;

private:
    IQuilDocuments* documents_;
    IQuilProject* project_;
};

struct ClassFiles {
    std::wstring className;
    std::filesystem::path header;
    std::filesystem::path source;
};

// The header and implementation file of a class of the project.
std::optional<ClassFiles> FindClassFiles(IQuilProject* project, const std::wstring& className);
// The class object's name (an IQuilClass, or any object with a Name).
std::wstring ClassNameOf(IDispatch* classObject);

// The project's form whose "___CClass" (or, failing that, whose name) is the class, or the
// form of that name; empty when none.
std::filesystem::path FormOfClass(const ProjectSnapshot& project, const std::wstring& className);
std::filesystem::path FormNamed(const ProjectSnapshot& project, const std::wstring& formName);

}  // namespace quil::builder::win
