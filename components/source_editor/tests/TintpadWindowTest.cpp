// The editor control with a real window: typing, keys, selection, undo, find and replace,
// block indent, files and events, and colours on screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "TintpadWindow.h"

using namespace tintpad;

namespace {

// Fixture that puts a real editor control inside a visible top-level frame whose window procedure
// is DefWindowProcW. It records every cursor-position event and gives the editor focus, so
// messages sent to it behave like input. RegisterClassW runs for each test and fails after the
// first, because the class already exists; creation still finds it by name.
class Editor : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW frame{};
        frame.lpfnWndProc = DefWindowProcW;
        frame.hInstance = GetModuleHandleW(nullptr);
        frame.lpszClassName = L"TintpadTestFrame";
        RegisterClassW(&frame);
        parent = CreateWindowExW(0, L"TintpadTestFrame", L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(editor.Create(parent, RECT{0, 0, 600, 400}));
        // The event gives column first, then line; moves stores them as (line, column), which is
        // the order the tests compare against.
        editor.events.updateCursorPos = [this](int column, int line) { moves.push_back({line, column}); };
        SetFocus(editor.hWnd());
    }
    // Destroying the frame also destroys the editor's child window.
    void TearDown() override { DestroyWindow(parent); }

    // SendMessageW does not touch the thread's keyboard state, so Shift and Control are set by
    // hand around the WM_KEYDOWN and cleared afterwards, so that later keys do not see them held;
    // lParam 1 is a repeat count of one.
    void Keys(WPARAM key, bool shift = false, bool control = false) {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(state);
        SendMessageW(editor.hWnd(), WM_KEYDOWN, key, 1);
        state[VK_SHIFT] = state[VK_CONTROL] = 0;
        SetKeyboardState(state);
    }
    // Each character goes as WM_CHAR, so '\r' acts as Enter, '\b' as Backspace and '\t' as Tab.
    void Type(const std::wstring& text) {
        for (wchar_t c : text) SendMessageW(editor.hWnd(), WM_CHAR, c, 1);
    }

    HWND parent = nullptr;
    TintpadWindow editor;
    std::vector<std::pair<int, int>> moves;
};

}  // namespace

TEST_F(Editor, TypingBackspaceAndAutoIndent) {
    editor.SetText(L"void f() {\n    int x;\n}");
    editor.SetSelection(2, 11, 2, 11, 0);  // after "int x;"
    Type(L"\ry = 1;");
    EXPECT_EQ(editor.Line(3), L"    y = 1;");  // the new line kept the indent
    Type(L"\b\b");
    EXPECT_EQ(editor.Line(3), L"    y = ");
    // "    y = " is 8 characters, so the cursor after it is column 9 in the 1-based numbering that
    // LineNum, ColNum and the event all use.
    EXPECT_EQ(editor.LineNum(), 3);
    EXPECT_EQ(editor.ColNum(), 9);
    EXPECT_TRUE(editor.Dirty());
    EXPECT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), (std::pair<int, int>{3, 9}));
}

TEST_F(Editor, KeyboardSelectionWordJumpsAndSelectAll) {
    editor.SetText(L"alpha beta_2 gamma\nsecond");
    Keys(VK_RIGHT, false, true);  // Ctrl+Right: to the next word
    // "alpha " is 6 characters, so the next word starts at 1-based column 7.
    EXPECT_EQ(editor.ColNum(), 7);
    Keys(VK_RIGHT, true, true);  // Shift+Ctrl+Right selects "beta_2 "
    EXPECT_EQ(editor.SelText(), L"beta_2 ");
    Keys(VK_END, true);
    EXPECT_EQ(editor.SelText(), L"beta_2 gamma");
    Keys(VK_DOWN, true);
    // SelText joins lines with "\r\n" even though SetText was given "\n".
    EXPECT_EQ(editor.SelText(), L"beta_2 gamma\r\nsecond");
    Keys('A', false, true);  // Ctrl+A
    EXPECT_EQ(editor.SelText(), L"alpha beta_2 gamma\r\nsecond");
    int startLine, startColumn, endLine, endColumn;
    editor.GetSelection(&startLine, &startColumn, &endLine, &endColumn);
    EXPECT_EQ((std::vector<int>{startLine, startColumn, endLine, endColumn}), (std::vector<int>{1, 1, 2, 7}));
    editor.SetSelText(L"x\r\ny");
    EXPECT_EQ(editor.Text(), L"x\r\ny");
    EXPECT_TRUE(editor.NoSelection());
}

TEST_F(Editor, UndoTakesTypingBackAsOneStep) {
    editor.SetText(L"start");
    Keys(VK_END);
    Type(L" typed");
    Keys(VK_HOME);
    Type(L">");
    // Only the ">" typed after Home is taken back, because moving the cursor ended the run of
    // typing; the line keeps " typed", and the next Undo removes that run whole.
    Keys('Z', false, true);
    EXPECT_EQ(editor.Line(1), L"start typed");
    EXPECT_TRUE(editor.Undo());
    EXPECT_EQ(editor.Line(1), L"start");
    EXPECT_FALSE(editor.Dirty());
    EXPECT_FALSE(editor.Undo());
    Keys('Y', false, true);
    EXPECT_EQ(editor.Line(1), L"start typed");
}

TEST_F(Editor, FindSelectsTheMatchAfterTheCursorAndReplaceAllKeepsToTheSelection) {
    editor.SetText(L"one two one\none");
    EXPECT_TRUE(editor.FindText(L"one", true, false, true));
    EXPECT_EQ(editor.SelText(), L"one");
    // The cursor lands at the end of the match: "one" covers columns 1 to 3, so it sits at 4; the
    // second match covers 9 to 11, so it sits at 12.
    EXPECT_EQ(editor.ColNum(), 4);
    EXPECT_TRUE(editor.FindText(L"one", true, false, true));  // the next one
    EXPECT_EQ(editor.ColNum(), 12);
    EXPECT_FALSE(editor.FindText(L"three", false, false, true));
    editor.SetSelection(1, 1, 1, 12, 0);
    EXPECT_EQ(editor.ReplaceAll(L"one", L"1", false, false, true, true), 2);
    EXPECT_EQ(editor.Text(), L"1 two 1\r\none");
    EXPECT_EQ(editor.ReplaceAll(L"ONE", L"uno", false, false, true, false), 1);
}

TEST_F(Editor, TabIndentsAndShiftTabOutdentsABlock) {
    editor.SetText(L"a\n  b\nc");
    // Tab typed over a selection that covers more than one line indents each covered line instead
    // of replacing the selection.
    editor.SetSelection(1, 1, 3, 1, 0);  // lines 1 and 2 (the selection ends at the start of line 3)
    Type(L"\t");
    EXPECT_EQ(editor.Text(), L"\ta\r\n\t  b\r\nc");
    // Shift is set directly because this Tab goes as WM_CHAR, which Keys does not send.
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    Type(L"\t");
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
    EXPECT_EQ(editor.Text(), L"a\r\n  b\r\nc");
}

TEST_F(Editor, FilesKeepTheirLineEndingsAndRaiseEvents) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"tintpad_window.cpp";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    // 14 is the length of "int a;\nint b;\n".
    WriteFile(file, "int a;\nint b;\n", 14, &written, nullptr);
    CloseHandle(file);
    std::vector<std::wstring> seen;
    editor.events.fileLoaded = [&](const std::wstring& name) { seen.push_back(L"loaded " + name); };
    editor.events.fileSaved = [&](const std::wstring& name) { seen.push_back(L"saved " + name); };
    int dirtyEvents = 0;
    editor.events.dirty = [&] { ++dirtyEvents; };
    ASSERT_TRUE(editor.LoadFromFile(path));
    // The final LF leaves an empty third line.
    EXPECT_EQ(editor.LineCount(), 3);
    EXPECT_FALSE(editor.Dirty());
    // ReplaceLine numbers lines from 1, so this changes "int b;"; the dirty event must fire
    // exactly once.
    editor.ReplaceLine(2, L"long b;");
    EXPECT_TRUE(editor.Dirty());
    EXPECT_EQ(dirtyEvents, 1);
    ASSERT_TRUE(editor.SaveToFile());
    editor.SetDirty(false);
    // The buffer is zero-filled and the read is capped at 63 bytes, so EXPECT_STREQ always finds a
    // terminating zero.
    char bytes[64] = {};
    file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ReadFile(file, bytes, sizeof bytes - 1, &written, nullptr);
    CloseHandle(file);
    EXPECT_STREQ(bytes, "int a;\nlong b;\n");  // LF kept
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"loaded " + path, L"saved " + path}));
    EXPECT_FALSE(editor.LoadFromFile(path + L".missing"));
    DeleteFileW(path.c_str());
}

TEST_F(Editor, MouseClickDoubleClickAndDragSelect) {
    editor.SetText(L"first line\nsecond words here");
    const int y = editor.PositionAt(0, 0).line == 0 ? 20 : 0;  // on line 2 with the default font metrics
    // XOf and PositionAt take 0-based Positions, unlike SetSelection; column 9 of "second words
    // here" falls inside "words", and the extra pixel keeps the click off the character edge.
    SendMessageW(editor.hWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(editor.XOf(Position{1, 9}) + 1, y));
    EXPECT_EQ(editor.SelText(), L"words");
    // A press at column 0 of the first line, a drag to column 5, and then a release select the
    // first five characters.
    SendMessageW(editor.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(editor.XOf(Position{0, 0}), 2));
    SendMessageW(editor.hWnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(editor.XOf(Position{0, 5}), 2));
    SendMessageW(editor.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(editor.XOf(Position{0, 5}), 2));
    EXPECT_EQ(editor.SelText(), L"first");
}

TEST_F(Editor, KeywordsAreDrawnInTheirColour) {
    editor.SetText(L"return 0;");
    // The keyword colour is set to pure red, and the current-line colour is set to the background
    // so the highlighted row does not tint the pixels read below.
    editor.colors.keyword = RGB(255, 0, 0);
    editor.colors.currentLine = editor.colors.back;
    editor.SetSelection(1, 10, 1, 10, 0);
    InvalidateRect(editor.hWnd(), nullptr, TRUE);
    // UpdateWindow paints at once, so the pixels are on screen before GetPixel reads them.
    UpdateWindow(editor.hWnd());
    HDC dc = GetDC(editor.hWnd());
    int keyword = 0, plainAfter = 0;
    for (int x = editor.XOf(Position{0, 0}); x < editor.XOf(Position{0, 6}); ++x)
        for (int y = 0; y < 16; ++y) {
            const COLORREF c = GetPixel(dc, x, y);
            // Loose thresholds accept shades near red as well as the exact colour.
            if (GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100) ++keyword;
        }
    // Columns 7 to 9 cover "0;", which must show no red at all.
    for (int x = editor.XOf(Position{0, 7}); x < editor.XOf(Position{0, 9}); ++x)
        for (int y = 0; y < 16; ++y) {
            const COLORREF c = GetPixel(dc, x, y);
            if (GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100) ++plainAfter;
        }
    ReleaseDC(editor.hWnd(), dc);
    EXPECT_GT(keyword, 10);
    EXPECT_EQ(plainAfter, 0);  // the number is not in the keyword colour
}

namespace {

// A snapshot of one scroll bar; the defaulted == compares all three fields.
struct Bar {
    int max, page, pos;
    friend bool operator==(const Bar&, const Bar&) = default;
};

// `which` is SB_VERT or SB_HORZ; the minimum of the range is not read.
Bar BarOf(HWND window, int which) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    GetScrollInfo(window, which, &info);
    return Bar{info.nMax, static_cast<int>(info.nPage), info.nPos};
}

}  // namespace

// The bars are set only when what they show changes: every change must still reach them.
TEST_F(Editor, ScrollBarsFollowEditsScrollingAndSize) {
    std::wstring text;
    for (int i = 0; i < 200; ++i) text += L"line " + std::to_wstring(i) + L"\n";
    // Lines are numbered from 0, so the last of 201 lines gives a maximum of 200.
    editor.SetText(text);  // 201 lines, the last one empty
    const HWND window = editor.hWnd();
    const Bar start = BarOf(window, SB_VERT);
    EXPECT_EQ(start.max, 200);
    EXPECT_EQ(start.pos, 0);
    EXPECT_GT(start.page, 0);
    const Bar horizontal = BarOf(window, SB_HORZ);

    Type(L"x");  // a keystroke that changes neither bar
    EXPECT_EQ(BarOf(window, SB_VERT), start);
    EXPECT_EQ(BarOf(window, SB_HORZ), horizontal);

    // Captureless lambdas convert to this function pointer; -2 for pos means the view must have
    // scrolled past 100.
    struct Step {
        const char* what;
        void (*act)(TintpadWindow&, HWND);
        int max, pos;  // -1: as before
    };
    const Step steps[] = {
        {"a new line", [](TintpadWindow&, HWND w) { SendMessageW(w, WM_CHAR, L'\r', 1); }, 201, -1},
        {"undone", [](TintpadWindow& e, HWND) { e.Undo(); }, 200, -1},
        {"moved to the end", [](TintpadWindow& e, HWND) { e.MoveToLine(201); }, 200, -2},
        {"the wheel back to the top", [](TintpadWindow&, HWND w) {
             // MAKEWPARAM puts WHEEL_DELTA in the high word, where WM_MOUSEWHEEL carries it; a
             // positive delta scrolls up, and 100 notches are expected to get back to 0 from past
             // 100.
             for (int i = 0; i < 100; ++i) SendMessageW(w, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
         }, 200, 0},
        {"a shorter text", [](TintpadWindow& e, HWND) { e.SetText(L"a\nb"); }, 1, 0},
    };
    // Holds the previous step's bar, so that -1 can be checked against it.
    Bar before = start;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(editor, window);
        const Bar now = BarOf(window, SB_VERT);
        EXPECT_EQ(now.max, step.max);
        if (step.pos == -1) EXPECT_EQ(now.pos, before.pos);
        else if (step.pos == -2) EXPECT_GT(now.pos, 100);
        else EXPECT_EQ(now.pos, step.pos);
        before = now;
    }

    // A smaller window shows fewer lines a page and a narrower horizontal page.
    editor.SetText(text);
    // The long text is set again so that both bars have something to scroll before the window
    // shrinks.
    const Bar tall = BarOf(window, SB_VERT), wide = BarOf(window, SB_HORZ);
    // The editor window itself goes from 600×400 to 300×200, so both pages must shrink.
    MoveWindow(window, 0, 0, 300, 200, TRUE);
    EXPECT_LT(BarOf(window, SB_VERT).page, tall.page);
    EXPECT_LT(BarOf(window, SB_HORZ).page, wide.page);
}
