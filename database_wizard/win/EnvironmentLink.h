// The environment's objects the add-in was handed (the document manager and the project
// component) and what Tablemaker asks of them, late bound by name.
#pragma once

#include <windows.h>

#include <string>

#include "quil/QuilOwners.h"

namespace quil::tablemaker::win {

class EnvironmentLink {
public:
    EnvironmentLink() = default;
    EnvironmentLink(QuilComPtr<IDispatch> documents, QuilComPtr<IDispatch> project)
        : documents_(std::move(documents)), project_(std::move(project)) {}

    IDispatch* Documents() const { return documents_.Get(); }
    IDispatch* Project() const { return project_.Get(); }

    QuilComPtr<IDispatch> MenuHandler() const;
    // The environment's main window; none without a document manager.
    HWND MainWindow() const;
    // The open project's file; empty when none is open.
    std::wstring ProjectFile() const;
    // Adds a written file: a path without a backslash is taken as one in the project's
    // folder; when the project lists it, every add-in hears of it (event 16); the project
    // is saved. False when no project is open (nothing is added then).
    bool AddToProject(std::wstring path, long kind) const;

private:
    QuilComPtr<IDispatch> documents_;
    QuilComPtr<IDispatch> project_;
};

// "C:\a\b.qcp" -> "C:\a\"; "" without a backslash.
std::wstring FolderOf(const std::wstring& path);

}  // namespace quil::tablemaker::win
