// The editor's text: a list of lines, edited at positions, with multi-level undo and redo
// in which consecutive typing forms one step. Lines and columns count from 0 here; the
// control's members count from 1. Each line keeps exactly its characters (a pointer and a
// length) and its own line ending, so a large file costs little more than its text and a
// file saves back with the endings it had. The text as set stays in one block that its
// lines point into; a line gets a block of its own only when it is edited, so opening a
// file costs one allocation for its text, not one per line. In edit texts "\n" separates
// lines; a line break an edit makes ends the way the text's first line break did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LineEnd.h"

namespace tintpad {

struct Position {
    int line = 0;
    int column = 0;
    friend bool operator==(const Position&, const Position&) = default;
    friend bool operator<(const Position& a, const Position& b) {
        return a.line < b.line || (a.line == b.line && a.column < b.column);
    }
    friend bool operator<=(const Position& a, const Position& b) { return !(b < a); }
};

// How an edit may join the step before it for undo.
enum class EditKind { Typing, Other };

class TextBuffer {
public:
    TextBuffer();

    // Replaces everything, splitting at CR LF, LF and CR (each line keeps its own); the
    // undo history starts afresh.
    void SetText(std::wstring_view text);
    // The same, taking the text over instead of copying it (a file's decoded text).
    void TakeText(std::wstring text);
    std::wstring Text(const wchar_t* lineBreak = L"\r\n") const;
    // The text with every line's own ending, as it goes back to its file.
    std::wstring RawText() const;
    LineEnd LineEndOf(int line) const { return lines_[static_cast<size_t>(line)].end; }
    // What line breaks made by edits end with (the first kind SetText found).
    LineEnd DefaultLineEnd() const { return defaultEnd_; }
    void SetDefaultLineEnd(LineEnd end) { defaultEnd_ = end == LineEnd::None ? LineEnd::CrLf : end; }

    // All lines, as the colouring walks them.
    class LineList {
    public:
        explicit LineList(const TextBuffer& text) : text_(text) {}
        size_t size() const { return text_.lines_.size(); }
        std::wstring_view operator[](size_t line) const { return text_.lines_[line].View(); }

    private:
        const TextBuffer& text_;
    };

    int LineCount() const { return static_cast<int>(lines_.size()); }
    std::wstring_view Line(int line) const { return lines_[static_cast<size_t>(line)].View(); }
    LineList Lines() const { return LineList(*this); }
    // A position moved inside the text (line and column clamped).
    Position Clamp(Position position) const;
    Position End() const;

    std::wstring GetRange(Position from, Position to) const;
    // Inserts text ("\n" separates lines); returns the position after it.
    Position Insert(Position at, const std::wstring& text, EditKind kind = EditKind::Other);
    void Erase(Position from, Position to, EditKind kind = EditKind::Other);
    Position Replace(Position from, Position to, const std::wstring& text);
    void ReplaceLine(int line, const std::wstring& text);

    // Edits between these two form one undo step (Replace All, block indent).
    void BeginCompound();
    void EndCompound();

    // Ends the current undo step (cursor moves do this).
    void CloseUndoStep() { joinable_ = false; }
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Undo and redo return where the cursor belongs afterwards.
    bool Undo(Position* cursor);
    bool Redo(Position* cursor);

    // Changed since SetText or MarkClean (undoing back to that point makes it clean again).
    bool Dirty() const { return changeCount_ != cleanAt_; }
    void MarkClean() { cleanAt_ = changeCount_; }
    // The lines whose text changed since the last call, in today's numbering (for
    // recolouring); false when nothing changed.
    bool TakeChangedLines(int* first, int* last);

private:
    struct Change {
        Position from;
        std::wstring removed;
        std::wstring inserted;
        std::vector<LineEnd> removedEnds;  // the ending of each line break in removed, in order
        std::vector<LineEnd> insertedEnds;
    };
    struct Step {
        std::vector<Change> changes;
        long long before = 0;  // change counts, for the clean mark
        long long after = 0;
    };

    // The line that text is inserted into keeps its ending on the last line of the insert;
    // ends gives the endings of the breaks in text.
    Position RawInsert(Position at, const std::wstring& text, const std::vector<LineEnd>& ends);
    // Returns the endings of the line breaks it removed.
    std::vector<LineEnd> RawErase(Position from, Position to);
    std::vector<LineEnd> DefaultEnds(const std::wstring& text) const;
    void Record(Change change, EditKind kind);
    // Lines from..to changed; lines after from moved by shift.
    void NoteChangedLines(int from, int to, int shift);

    // A line's characters: in loaded_ while the line is as set, else a block of its own
    // (owned). Lines only move, so every block has one owner. Sixteen bytes a line (twelve
    // in 32 bits), as a large file has many.
    struct StoredLine {
        const wchar_t* chars = nullptr;
        std::uint32_t size = 0;
        LineEnd end = LineEnd::None;
        bool owned = false;

        StoredLine() = default;
        StoredLine(const wchar_t* text, std::uint32_t length, LineEnd ending, bool own = false)
            : chars(text), size(length), end(ending), owned(own) {}
        StoredLine(StoredLine&& other) noexcept
            : chars(other.chars), size(other.size), end(other.end), owned(std::exchange(other.owned, false)) {}
        StoredLine& operator=(StoredLine&& other) noexcept {
            if (this != &other) {
                Release();
                chars = other.chars;
                size = other.size;
                end = other.end;
                owned = std::exchange(other.owned, false);
            }
            return *this;
        }
        ~StoredLine() { Release(); }
        std::wstring_view View() const { return std::wstring_view(chars, size); }

    private:
        void Release() {
            if (owned) delete[] chars;
            owned = false;
        }
    };
    // An edited line, with characters of its own.
    static StoredLine Store(std::wstring_view text, LineEnd end = LineEnd::None);

    // The text as last set, never changed while lines point into it (held by pointer so
    // that moving the buffer cannot move a short string's characters).
    std::unique_ptr<const std::wstring> loaded_;
    std::vector<StoredLine> lines_;
    LineEnd defaultEnd_ = LineEnd::CrLf;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    bool joinable_ = false;
    int compoundDepth_ = 0;
    bool compoundStarted_ = false;
    Position typingEnd_;
    long long changeCount_ = 0;
    long long cleanAt_ = 0;
    long long nextChangeId_ = 0;
    int firstChangedLine_ = -1;
    int lastChangedLine_ = -1;
};

}  // namespace tintpad
