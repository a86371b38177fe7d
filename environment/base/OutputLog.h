// What the output window shows: its lines and whether it is visible. The document manager
// and add-ins write to it; the output window draws it.
#pragma once

#include <functional>
#include <string>
#include <vector>

class OutputLog {
public:
    void Print(const std::wstring& text) {
        lines_.push_back(text);
        Changed();
    }
    void Clear() {
        lines_.clear();
        Changed();
    }
    void Show(bool visible) {
        visible_ = visible;
        Changed();
    }
    void Toggle() { Show(!visible_); }
    bool Visible() const { return visible_; }
    const std::vector<std::wstring>& Lines() const { return lines_; }

    // The output window follows every change.
    std::function<void()> changed;

private:
    void Changed() {
        if (changed) changed();
    }
    std::vector<std::wstring> lines_;
    bool visible_ = false;
};
