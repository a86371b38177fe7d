// The parameter tip beside the cursor: the declaration of the function being called, in
// display lines, its current parameter bold, drawn in the editor's font.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "TipLayout.h"
#include "base/EnvironmentWindow.h"

class QuickHelpTip final : public EnvironmentWindow<QuickHelpTip> {
public:
    static constexpr wchar_t kModuleName[] = L"pctIHelp";

    QuickHelpTip() = default;
    ~QuickHelpTip();

    bool Create(HWND parent);
    HWND hWnd() const { return hwnd_; }
    bool Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }
    void Hide();

    // Takes the editor's font (the bold face is made from it).
    void SetFont(HFONT font);
    // Width of a text in the bold face, which is at least as wide as the normal one.
    int TextWidth(std::string_view utf8) const;
    int RowHeight() const { return rowHeight_; }
    // Shows the lines; a new tip goes to `at` (parent client pixels), an old one stays.
    void Show(std::vector<quil::quickhelp::TipLine> lines, POINT at, bool move);
    const std::vector<quil::quickhelp::TipLine>& Lines() const { return lines_; }

private:
    friend class QuilBoundWindow<QuickHelpTip>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void Paint(HDC dc);

    HFONT normal_ = nullptr;  // the editor's: not ours
    HFONT bold_ = nullptr;    // ours
    int rowHeight_ = 16;
    std::vector<quil::quickhelp::TipLine> lines_;
};
