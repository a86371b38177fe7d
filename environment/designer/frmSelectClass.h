// frmSelectClass: "Select class" asks which of the project's classes implements a form.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/EnvironmentWindow.h"

class frmSelectClass final : public EnvironmentWindow<frmSelectClass> {
public:
    static constexpr wchar_t kModuleName[] = L"frmSelectClass";

    explicit frmSelectClass(std::vector<std::wstring> classes) : classes_(std::move(classes)) {}
    ~frmSelectClass();
    // The class chosen, or empty when the dialog was cancelled.
    std::wstring ShowModal(HWND owner);
    // A hook run once the dialog is shown (tests answer it).
    std::function<void(frmSelectClass&)> onShown;
    void SelectRow(int row);
    void PressOK();
    void PressCancel();

private:
    friend class QuilBoundWindow<frmSelectClass>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);

    std::vector<std::wstring> classes_;
    HWND list_ = nullptr;
    std::wstring chosen_;
    bool running_ = false;
};
