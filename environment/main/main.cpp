// Quillon.exe
#include <windows.h>

#include <ole2.h>

#include "app/Application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    // OLE is initialised before the application starts and uninitialised only after the message
    // loop has returned its exit code.
    OleInitialize(nullptr);
    QuillonApplication& application = QuillonApplication::Instance();
    application.Main(instance, commandLine ? commandLine : L"");
    const int exitCode = application.MessageLoop();
    OleUninitialize();
    return exitCode;
}
