// Colouring of source lines: keywords of the chosen language, comments (block comments
// across lines too), strings, characters, numbers and preprocessor lines. Each line's
// colouring depends only on its text and on whether it starts inside a block comment, so
// the state at every line start is kept and recomputed from an edit onward only until it
// settles. The states are computed from the top as far as they are asked for: a file
// opened at its start has only its first screen coloured, and the rest follows when the
// view goes further down.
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
    // What ColourLine returns, without making the spans.
    bool EndsInComment(std::wstring_view line, bool startsInComment) const;

    // Line-start states for a whole text (any list with size() and lines by index), and
    // their upkeep after an edit. Reset computes every state at once; Restart forgets
    // them, to be computed when asked for through StartsInComment(lines, line).
    template <typename Lines>
    void Reset(const Lines& lines) {
        Restart(lines.size());
        if (lines.size()) Reach(lines, lines.size() - 1);
        lastUpdate_ = static_cast<int>(lines.size());
    }
    void Restart(size_t lineCount) {
        startState_.assign(lineCount, 0);
        known_ = lineCount ? 1 : 0;  // the first line starts outside any comment
    }

    // After an edit that changed lines firstChanged..lastChanged (in the new text; lines
    // were inserted or removed right after firstChanged): recomputes those, then goes on
    // only until a line's start state stays as it was. Lines beyond the states computed so
    // far are left to be computed when asked for.
    template <typename Lines>
    void Update(const Lines& lines, int firstChanged, int lastChanged) {
        lastUpdate_ = 0;
        const size_t count = lines.size();
        if (firstChanged < 0 || count == 0) return;
        const size_t first = std::min<size_t>(static_cast<size_t>(firstChanged), count - 1);
        const auto shift = static_cast<std::ptrdiff_t>(count) - static_cast<std::ptrdiff_t>(startState_.size());
        // A text whose states were all computed keeps them all, the inserted lines' too.
        const bool allKnown = known_ >= startState_.size();
        Resize(first, count);
        if (allKnown) known_ = count;
        known_ = std::max<size_t>(known_, 1);
        // States up to first's stay; those known after it moved with their lines.
        if (known_ <= first + 1) return;
        if (!allKnown)
            known_ = static_cast<size_t>(std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(known_) + shift,
                                                                    static_cast<std::ptrdiff_t>(first) + 1,
                                                                    static_cast<std::ptrdiff_t>(count)));
        for (size_t line = first; line < count; ++line) {
            const bool ends = EndsInComment(lines[line], startState_[line] != 0);
            ++lastUpdate_;
            if (line + 1 >= count) break;
            const std::uint8_t next = ends ? 1 : 0;
            if (line + 1 >= known_) {
                startState_[line + 1] = next;
                known_ = line + 2;
                break;
            }
            if (static_cast<int>(line) >= lastChanged && startState_[line + 1] == next) break;
            startState_[line + 1] = next;
        }
    }
    // For a line whose state is computed (after Reset, or asked for through the other).
    bool StartsInComment(int line) const { return startState_[static_cast<size_t>(line)] != 0; }
    // Computes the states down to the line first where they are not yet.
    template <typename Lines>
    bool StartsInComment(const Lines& lines, int line) {
        Reach(lines, static_cast<size_t>(line));
        return StartsInComment(line);
    }
    // How many line states the last Update recomputed (to see that it stays local).
    int LastUpdateLength() const { return lastUpdate_; }

private:
    // Makes room for lines inserted (or drops those removed) right after line first.
    void Resize(size_t first, size_t count);
    template <typename Lines>
    void Reach(const Lines& lines, size_t line) {
        for (; known_ <= line && known_ < startState_.size(); ++known_)
            startState_[known_] = EndsInComment(lines[known_ - 1], startState_[known_ - 1] != 0) ? 1 : 0;
    }
    // ColourLine's work, with or without the spans.
    template <bool kSpans>
    bool Scan(std::wstring_view line, bool startsInComment, std::vector<Span>* spans) const;

    Language language_ = Language::Cpp;
    std::vector<std::uint8_t> startState_;
    size_t known_ = 0;  // the states of lines 0..known_-1 are computed
    int lastUpdate_ = 0;
};

}  // namespace tintpad
