// The editor control against the system's EDIT and RichEdit controls on a generated C++
// file of 100,000 lines (about 4 MB): load from disk and first paint in a new editor
// (beside reading the file's bytes, each the best of five), a keystroke in the middle,
// scrolling to the end, and memory. RichEdit slows down far more than in proportion to
// the text under Wine, so it gets a tenth of the file and its figure is marked so.
// Needs a display.
#include <windows.h>
#include <psapi.h>
#include <richedit.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "TextFile.h"
#include "TintpadWindow.h"

using namespace tintpad;

namespace {

std::wstring GenerateSource(int lines) {
    std::wstring text;
    text.reserve(static_cast<size_t>(lines) * 42);
    for (int i = 0; i < lines; ++i) {
        switch (i % 8) {
        case 0: text += L"// Function number " + std::to_wstring(i) + L" scales a value and checks its range\r\n"; break;
        case 1: text += L"static int compute_" + std::to_wstring(i) + L"(int value) {\r\n"; break;
        case 2: text += L"    /* scale the value */ int result = value * 42;\r\n"; break;
        case 3: text += L"    const char* name = \"item " + std::to_wstring(i) + L"\";\r\n"; break;
        case 4: text += L"    if (result > 0x7FFF) return -1;\r\n"; break;
        case 5: text += L"#ifdef TRACE\r\n"; break;
        case 6: text += L"    return result + 'a' - compute_base(value, TRACE_LEVEL);\r\n"; break;
        default: text += L"}   // end of compute_" + std::to_wstring(i - 6) + L"\r\n"; break;
        }
    }
    return text;
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

size_t WorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

HWND Frame() {
    WNDCLASSW frame{};
    frame.lpfnWndProc = DefWindowProcW;
    frame.hInstance = GetModuleHandleW(nullptr);
    frame.lpszClassName = L"BenchFrame";
    RegisterClassW(&frame);
    return CreateWindowExW(0, L"BenchFrame", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

double SystemControl(const wchar_t* className, const std::wstring& text, DWORD extraStyle) {
    HWND frame = Frame();
    HWND control = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL | extraStyle, 0, 0,
                                   880, 660, frame, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, EM_LIMITTEXT, 0x7FFFFFFE, 0);
    SendMessageW(control, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    const auto start = std::chrono::steady_clock::now();
    SetWindowTextW(control, text.c_str());
    UpdateWindow(control);
    const double took = Milliseconds(start);
    DestroyWindow(frame);
    return took;
}

constexpr int kKeys = 200;

// A typed character with the repaint it causes, per key. Characters and backspaces take
// turns, so the line stays within the window: typing on past its right edge scrolls it
// every eight characters, which costs a scroll bar update on top.
double Keystroke(HWND editor) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kKeys; ++i) {
        SendMessageW(editor, WM_CHAR, i % 2 == 0 ? L'x' : L'\b', 1);
        UpdateWindow(editor);
    }
    return Milliseconds(start) / kKeys;
}

// The peer of a keystroke: repainting the same window's text with nothing changed, which
// is what a keystroke cannot do without.
double RepaintAlone(HWND editor) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kKeys; ++i) {
        InvalidateRect(editor, nullptr, FALSE);
        UpdateWindow(editor);
    }
    return Milliseconds(start) / kKeys;
}

// The file's bytes into memory, nothing made of them.
double ReadBytes(const std::wstring& path) {
    const auto start = std::chrono::steady_clock::now();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return Milliseconds(start);
}

}  // namespace

int main() {
    const std::wstring source = GenerateSource(100000);
    const double megabytes = static_cast<double>(source.size()) / (1024.0 * 1024.0);
    HWND frame = Frame();
    TintpadWindow editor;
    editor.Create(frame, RECT{0, 0, 880, 660});

    // From the file on disk, as a user opens it, beside reading the same file's bytes (the
    // cache warm for both).
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"quillon_bench_editor.cpp";
    {
        const std::string bytes(source.begin(), source.end());
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    double readBytes = 1e30;
    for (int round = 0; round < 5; ++round) readBytes = std::min(readBytes, ReadBytes(path));

    // Load and first paint as a user opens the file: a new editor each round, the file read
    // from disk and the window painted (the best of five, as for reading the bytes). Where
    // it goes: reading and decoding the file alone, the load call, the first paint.
    double load = 1e30, readDecode = 1e30, loadCall = 1e30, firstPaint = 1e30;
    for (int round = 0; round < 5; ++round) {
        auto begin = std::chrono::steady_clock::now();
        {
            std::wstring text, error;
            FileFormat format;
            LoadTextFile(path, text, format, error);
            readDecode = std::min(readDecode, Milliseconds(begin));
        }
        TintpadWindow opened;
        opened.Create(frame, RECT{0, 0, 880, 660});
        begin = std::chrono::steady_clock::now();
        opened.LoadFromFile(path);
        loadCall = std::min(loadCall, Milliseconds(begin));
        const auto painting = std::chrono::steady_clock::now();
        UpdateWindow(opened.hWnd());
        firstPaint = std::min(firstPaint, Milliseconds(painting));
        load = std::min(load, Milliseconds(begin));
    }

    const size_t before = WorkingSet();
    editor.LoadFromFile(path);
    UpdateWindow(editor.hWnd());
    const size_t after = WorkingSet();
    DeleteFileW(path.c_str());

    editor.MoveToLine(50000);
    UpdateWindow(editor.hWnd());
    const double keyDeep = Keystroke(editor.hWnd());
    const double repaintDeep = RepaintAlone(editor.hWnd());

    TintpadWindow small;
    small.Create(frame, RECT{0, 0, 880, 660});
    small.SetText(GenerateSource(100));
    small.MoveToLine(50);
    UpdateWindow(small.hWnd());
    const double keyShallow = Keystroke(small.hWnd());
    const double repaintShallow = RepaintAlone(small.hWnd());

    auto start = std::chrono::steady_clock::now();
    editor.SetSelection(editor.LineCount(), 1, editor.LineCount(), 1, 0);
    UpdateWindow(editor.hWnd());
    const double scroll = Milliseconds(start);
    DestroyWindow(frame);

    const double edit = SystemControl(L"EDIT", source, ES_AUTOVSCROLL);
    LoadLibraryW(L"riched20.dll");
    const std::wstring tenth = GenerateSource(10000);
    const double rich = SystemControl(RICHEDIT_CLASSW, tenth, 0);

    std::printf("file: 100,000 lines, %.2f MB of text\n", megabytes);
    std::printf("Tintpad load from disk and first paint: %.1f ms; reading the file's bytes %.1f ms: %.2f times (goal 5)\n",
                load, readBytes, load / readBytes);
    std::printf("  of it: reading and decoding the file %.1f ms, the load call %.1f ms, the first paint %.1f ms\n",
                readDecode, loadCall, firstPaint);
    std::printf("EDIT load and first paint:      %9.1f ms\n", edit);
    std::printf("RichEdit, 10,000 lines only:    %9.1f ms\n", rich);
    std::printf("keystroke + repaint, line 50,000 of 100,000: %.3f ms; text repaint alone %.3f ms: %.2f times (goal 1.5)\n",
                keyDeep, repaintDeep, keyDeep / repaintDeep);
    std::printf("keystroke + repaint, line 50 of 100:         %.3f ms; text repaint alone %.3f ms: %.2f times (goal 1.5)\n",
                keyShallow, repaintShallow, keyShallow / repaintShallow);
    std::printf("scroll to the end and repaint:  %9.1f ms\n", scroll);
    std::printf("memory of the loaded editor:    %9.1f MB (%.2f times the file as single bytes)\n",
                static_cast<double>(after - before) / (1024.0 * 1024.0),
                static_cast<double>(after - before) / static_cast<double>(source.size()));
    return 0;
}
