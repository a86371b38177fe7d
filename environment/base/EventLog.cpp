/*
 * Keeps one log file path for the whole process. Start creates the file, or empties it, and
 * records the path. Each Log call then reopens the file for appending, writes one timestamped
 * UTF-8 line and closes it again. LogEvent forwards to that single instance.
 */
#include "base/EventLog.h"

#include <windows.h>

#include <cstdio>

EventLog& EventLog::Instance() {
    // A function-local static is built on the first call and shared by every later one.
    static EventLog log;
    return log;
}

bool EventLog::Start(const std::wstring& path, bool overwrite) {
    // The path is stored before the file is opened, so later Log calls still try it even when this
    // open fails.
    path_ = path;
    // CREATE_ALWAYS truncates an existing file and OPEN_ALWAYS keeps its contents. The handle only
    // creates the file and is closed at once.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              overwrite ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void EventLog::Log(EventType type, const std::wstring& text) {
    // Until Start has run there is no path, and events are dropped.
    if (path_.empty()) return;
    // The file is opened for each line, append-only, with read sharing; no handle is held between
    // calls.
    HANDLE file = CreateFileW(path_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const wchar_t* kind = type == EventType::Error ? L"Error" : type == EventType::Warning ? L"Warning" : L"Information";
    wchar_t stamp[64];
    std::swprintf(stamp, 64, L"%04u-%02u-%02u %02u:%02u:%02u %ls: ", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond, kind);
    const std::wstring line = std::wstring(stamp) + text + L"\r\n";
    // The first call measures the UTF-8 byte count and the second call fills the buffer of that
    // size.
    const int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), n, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void LogEvent(const std::wstring& text, EventType type) { EventLog::Instance().Log(type, text); }
