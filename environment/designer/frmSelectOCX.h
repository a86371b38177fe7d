// frmSelectOCX: "ActiveX Components", where the user ticks the controls the toolbox
// carries.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "designer/EnumActiveX.h"

#include "base/EnvironmentWindow.h"

class frmSelectOCX : public EnvironmentWindow<frmSelectOCX> {
public:
    explicit frmSelectOCX(const clsEnumActiveX& catalogue) : catalogue_(catalogue) {}
    ~frmSelectOCX();

    bool Create(HWND owner);
    static constexpr wchar_t kModuleName[] = L"frmSelectOCX";
    void InitDialog();
    void MarkOCX(const std::wstring& progId);
    // "&Selected items only": ticked shows only the ticked rows; unticked brings all back.
    void Present(bool selectedOnly);
    // Clicking a row (0-based, as shown).
    void ClickRow(int row);
    void PressOK();
    void PressCancel();
    bool ShowModal();

    int RowCount() const;
    std::wstring RowText(int row) const;
    bool IsTicked(int row) const;
    void Tick(int row, bool ticked);
    std::wstring PathText() const;
    std::wstring PathToolTip() const { return toolTip_; }

    // Chosen entries after OK: column 0 name, 1 ProgID, 2 mark, 3 bitmap; rows from 1.
    std::wstring SelectedItems(int column, int row) const;
    int m_nSelectedItems = 0;
    bool result = false;

private:
    friend class QuilBoundWindow<frmSelectOCX>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void Fill(const std::vector<int>& entries);
    int EntryOf(int row) const;

    const clsEnumActiveX& catalogue_;
    HWND list_ = nullptr;
    HWND selectedOnly_ = nullptr;
    HWND path_ = nullptr;
    HWND tip_ = nullptr;
    std::wstring toolTip_;
    std::vector<std::array<std::wstring, 4>> chosen_;
    bool running_ = false;
};
