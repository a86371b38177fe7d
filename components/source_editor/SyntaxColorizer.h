// Colouring of source lines: keywords of the chosen language, comments (block comments
// across lines too), strings, characters, numbers and preprocessor lines. Each line's
// colouring depends only on its text and on whether it starts inside a block comment, so
// the state at every line start is kept and recomputed from an edit onward only until it
// settles.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tintpad {

enum class Language { Cpp = 0, Java = 1, Basic = 2 };

enum class TokenKind : std::uint8_t { Plain, Keyword, Comment, String, Character, Number, Preprocessor };

struct Span {
    int start;
    int length;
    TokenKind kind;
};

class SyntaxColorizer {
public:
    void SetLanguage(Language language);
    Language GetLanguage() const { return language_; }
    bool IsKeyword(std::wstring_view word) const;

    // Colours one line that starts inside a block comment or not; returns whether it ends
    // inside one.
    bool ColourLine(std::wstring_view line, bool startsInComment, std::vector<Span>& spans) const;

    // Line-start states for a whole text (any list with size() and lines by index), and
    // their upkeep after an edit.
    template <typename Lines>
    void Reset(const Lines& lines) {
        startState_.assign(lines.size(), 0);
        bool inComment = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            startState_[i] = inComment ? 1 : 0;
            inComment = ColourLine(lines[i], inComment, scratch_);
        }
        lastUpdate_ = static_cast<int>(lines.size());
    }

    // After an edit that changed lines firstChanged..lastChanged (in the new text; lines
    // were inserted or removed right after firstChanged): recomputes those, then goes on
    // only until a line's start state stays as it was.
    template <typename Lines>
    void Update(const Lines& lines, int firstChanged, int lastChanged) {
        lastUpdate_ = 0;
        const size_t count = lines.size();
        if (firstChanged < 0 || count == 0) return;
        const size_t first = std::min<size_t>(static_cast<size_t>(firstChanged), count - 1);
        Resize(first, count);
        for (size_t line = first; line < count; ++line) {
            const bool ends = ColourLine(lines[line], startState_[line] != 0, scratch_);
            ++lastUpdate_;
            if (line + 1 >= count) break;
            const std::uint8_t next = ends ? 1 : 0;
            if (static_cast<int>(line) >= lastChanged && startState_[line + 1] == next) break;
            startState_[line + 1] = next;
        }
    }
    bool StartsInComment(int line) const { return startState_[static_cast<size_t>(line)] != 0; }
    // How many line states the last Update recomputed (to see that it stays local).
    int LastUpdateLength() const { return lastUpdate_; }

private:
    // Makes room for lines inserted (or drops those removed) right after line first.
    void Resize(size_t first, size_t count);

    Language language_ = Language::Cpp;
    mutable std::vector<Span> scratch_;
    std::vector<std::uint8_t> startState_;
    int lastUpdate_ = 0;
};

}  // namespace tintpad
