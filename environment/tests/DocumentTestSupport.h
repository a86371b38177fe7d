// Shared by the tests of code documents: a main window and a document manager with real
// windows, files in the temporary folder, and message pumping.
#pragma once

#include "ShellTestSupport.h"

#include <fstream>
#include <memory>

#include "project/clsDocuments.h"
#include "shell/frmMain.h"

// The path is narrowed one character to one byte, so the names used here must be plain ASCII.
// Binary mode writes the content byte for byte, with no line-ending translation.
inline std::wstring TempFile(const std::wstring& name, const std::string& content) {
    const std::wstring path = TempPath(name);
    std::ofstream out(std::string(path.begin(), path.end()), std::ios::binary);
    out << content;
    return path;
}

// The caption is read into 256 characters, so anything past 255 is cut off.
inline std::wstring Caption(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Messages are drained three times with a 60 ms pause after each round. Anything posted by work in
// one round is handled in the next, up to about 180 ms later.
inline void Pump() {
    MSG message;
    for (int i = 0; i < 3; ++i) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(60);
    }
}

// FILETIME counts 100 ns units, so each second is 10,000,000 of them. For example, 3600 seconds
// adds 36,000,000,000.
inline void SetWriteTime(const std::wstring& path, int secondsLater) {
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    FILETIME time{};
    GetFileTime(file, nullptr, nullptr, &time);
    // The two 32-bit halves are joined so that the addition carries from the low half into the
    // high half.
    ULARGE_INTEGER value{{time.dwLowDateTime, time.dwHighDateTime}};
    value.QuadPart += static_cast<ULONGLONG>(secondsLater) * 10000000ULL;
    time.dwLowDateTime = value.LowPart;
    time.dwHighDateTime = value.HighPart;
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

class Documents : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        main = std::make_unique<frmMain>();
        // The main window must load before the document manager is built over it.
        ASSERT_TRUE(main->Load(GetModuleHandleW(nullptr)));
        ShowWindow(main->Handle(), SW_SHOW);
        documents = std::make_unique<clsDocuments>(*main);
    }
    void TearDown() override {
        // The documents are destroyed before the main window they were built over, and only then
        // are the files deleted.
        documents.reset();
        main.reset();
        for (const auto& path : files) DeleteFileW(path.c_str());
        ShellTest::TearDown();
    }
    // Each file made through this helper is recorded, so that TearDown deletes it.
    std::wstring File(const std::wstring& name, const std::string& content) {
        files.push_back(TempFile(name, content));
        return files.back();
    }
    std::unique_ptr<frmMain> main;
    std::unique_ptr<clsDocuments> documents;
    std::vector<std::wstring> files;
};

