// The welcome sample: one form from its description, with a message loop that gives the
// form its keyboard navigation.
#include <windows.h>

#include "CWelcome.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    OleInitialize(nullptr);
    int exitCode = 1;
    {
        CWelcome form;
        if (form.CreateFromDescription(nullptr, "frmWelcome")) {
            ShowWindow(form.m_hWnd, show);
            MSG message;
            while (GetMessageA(&message, nullptr, 0, 0) > 0) {
                if (QuilPreTranslateKeyboard(&message)) continue;
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            exitCode = static_cast<int>(message.wParam);
        } else {
            MessageBoxA(nullptr, "The form frmWelcome could not be created.", "Welcome", MB_ICONERROR);
        }
    }
    OleUninitialize();
    return exitCode;
}
