// Colouring of source lines: keywords of the chosen language, comments (block comments
// across lines too), strings, characters, numbers and preprocessor lines. Each line's
// colouring depends only on its text and on whether it starts inside a block comment, so
// the state at every line start is kept and recomputed from an edit onward only until it
// settles.
#pragma once

#include <cstdint>
#include <string>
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
    bool IsKeyword(const std::wstring& word) const;

    // Colours one line that starts inside a block comment or not; returns whether it ends
    // inside one.
    bool ColourLine(const std::wstring& line, bool startsInComment, std::vector<Span>& spans) const;

    // Line-start states for a whole text, and their upkeep after an edit.
    void Reset(const std::vector<std::wstring>& lines);
    // After an edit that changed lines firstChanged..lastChanged (in the new text; lines
    // were inserted or removed right after firstChanged): recomputes those, then goes on
    // only until a line's start state stays as it was.
    void Update(const std::vector<std::wstring>& lines, int firstChanged, int lastChanged);
    bool StartsInComment(int line) const { return startState_[static_cast<size_t>(line)] != 0; }
    // How many line states the last Update recomputed (to see that it stays local).
    int LastUpdateLength() const { return lastUpdate_; }

private:
    Language language_ = Language::Cpp;
    std::vector<std::uint8_t> startState_;
    int lastUpdate_ = 0;
};

}  // namespace tintpad
