// Real input for the environment's tests: keys and the mouse as the system delivers them
// (SendInput), then the queued messages handed on.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace real_input {

inline void Pump(int rounds = 3) {
    MSG message;
    for (int i = 0; i < rounds; ++i) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

inline void Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// A key with modifiers held, as a user presses it.
inline void Press(WORD key, std::initializer_list<WORD> modifiers = {}) {
    for (WORD modifier : modifiers) Key(modifier, false);
    Key(key, false);
    Key(key, true);
    for (WORD modifier : modifiers) Key(modifier, true);
}

inline void Type(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input[2]{};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wScan = input[1].ki.wScan = c;
        input[0].ki.dwFlags = KEYEVENTF_UNICODE;
        input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof input[0]);
    }
}

inline void Mouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// The pointer to a point of a window's client area.
inline void MouseTo(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // Absolute coordinates run from 0 to 65535 across the screen; rounding up lands on the pixel.
    input.mi.dx = static_cast<LONG>((point.x * 65536LL + width - 1) / width);
    input.mi.dy = static_cast<LONG>((point.y * 65536LL + height - 1) / height);
    SendInput(1, &input, sizeof input);
    Pump(2);
}

inline void Click(HWND window, int x, int y, bool right = false) {
    MouseTo(window, x, y);
    Mouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    Pump(2);
    Mouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    Pump(2);
}

// Press at from, move in steps to to, release there.
inline void Drag(HWND window, POINT from, POINT to, int steps = 6) {
    MouseTo(window, from.x, from.y);
    Mouse(MOUSEEVENTF_LEFTDOWN);
    Pump(2);
    for (int i = 1; i <= steps; ++i)
        MouseTo(window, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    Mouse(MOUSEEVENTF_LEFTUP);
    Pump(2);
}

}  // namespace real_input
