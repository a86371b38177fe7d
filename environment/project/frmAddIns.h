// frmAddIns: "Manage Add Ins", where the user ticks the add-ins to keep and installs new
// ones from ActiveX servers.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "project/clsAddIns.h"

#include "base/EnvironmentWindow.h"

class frmAddIns : public EnvironmentWindow<frmAddIns> {
public:
    // What OK reloads the add-ins with.
    struct Environment {
        IDispatch* documents = nullptr;
        IDispatch* project = nullptr;
        // The open project's file path; empty when none is open.
        std::function<std::wstring()> projectPath;
    };

    frmAddIns(clsAddIns& host, Environment environment) : host_(host), environment_(std::move(environment)) {}
    ~frmAddIns();
    frmAddIns(const frmAddIns&) = delete;
    frmAddIns& operator=(const frmAddIns&) = delete;

    // Creates the (hidden) window, centred on the screen, and lists the loaded add-ins.
    bool Create(HWND owner);
    static constexpr wchar_t kModuleName[] = L"frmAddIns";
    void ShowModal();

    // The buttons, as the user presses them.
    void Install();
    void PressOK();
    void PressCancel();
    void PressHelp();

    int LineCount() const;
    std::wstring LineText(int line) const;
    bool IsTicked(int line) const;
    void Tick(int line, bool ticked);
    int SelectedLine() const;
    // Adds a line (ticked) the way the dialog does; returns its number.
    int AddLine(const std::wstring& text, int slot);

private:
    friend class QuilBoundWindow<frmAddIns>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void Close();

    clsAddIns& host_;
    Environment environment_;
    HWND list_ = nullptr;
    bool running_ = false;
};
