// The event log "Quillon.log": rewritten at every start, one line per event.
#pragma once

#include <string>

enum class EventType { Information, Warning, Error };

class EventLog {
public:
    static EventLog& Instance();
    // Starts the log at path; overwrite empties it first.
    bool Start(const std::wstring& path, bool overwrite);
    void Log(EventType type, const std::wstring& text);
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

void LogEvent(const std::wstring& text, EventType type = EventType::Information);
