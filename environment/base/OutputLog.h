// What the output window shows: at most 501 lines, and whether it is visible. The document
// manager, find in files and add-ins (the builder's compiler output) write to it; the
// output window draws it and is told what changed, so a long log appends line by line
// without rebuilding the list.
#pragma once

#include <deque>
#include <functional>
#include <string>

class OutputLog {
public:
    static constexpr size_t kMostLines = 501;

    enum class Change { Appended, Reset, Visibility };

    // Appends a line: leading characters below 32 are dropped (a line that began with a
    // tab gets four spaces in front); the oldest lines go beyond 501.
    void Print(const std::wstring& text);
    void Clear();
    void Show(bool visible);
    void Toggle() { Show(!visible_); }
    bool Visible() const { return visible_; }
    const std::deque<std::wstring>& Lines() const { return lines_; }
    // Whether the last Print pushed the oldest line out (everything shown moved up).
    bool Scrolled() const { return scrolled_; }

    // The output window follows every change.
    std::function<void(Change)> changed;

private:
    void Changed(Change change) {
        if (changed) changed(change);
    }
    std::deque<std::wstring> lines_;
    bool visible_ = false;
    bool scrolled_ = false;
};

// "Found in C:\src\a.cpp line 12 :text" (a find-in-files line): the file and the line.
bool ParseFoundLine(const std::wstring& text, std::wstring* file, int* line);
