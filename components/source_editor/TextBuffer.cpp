/*
 * Keeps the text as a vector of lines and edits it at line and column positions, with undo.
 * TakeText splits a whole text into StoredLine views into one kept string; RawInsert and RawErase
 * rewrite lines, giving each rewritten line a block of its own. Insert, Erase and Replace wrap
 * those raw calls and hand a Change to Record, which files it into undo steps. Undo and Redo
 * replay the Changes through the same raw calls and restore the line endings each Change saved.
 * changeCount_ names the state each step leads to for Dirty, and each raw edit widens the range
 * TakeChangedLines hands out.
 */
#include "TextBuffer.h"

#include <algorithm>
#include <cstring>

namespace tintpad {

// Starts as one empty line with no ending, so LineCount is at least one and Clamp, End and Line(0)
// have a line to use.
TextBuffer::TextBuffer() : lines_(1) {}

// Copies the characters into a new array that the StoredLine owns and deletes when it is replaced
// or destroyed. Empty text gets a null pointer that is not owned, which View reads as an empty
// view.
TextBuffer::StoredLine TextBuffer::Store(std::wstring_view text, LineEnd end) {
    if (text.empty()) return StoredLine(nullptr, 0, end);
    // The copy writes every element, so the array is left uninitialized rather than zero-filled
    // first.
    auto chars = std::make_unique_for_overwrite<wchar_t[]>(text.size());
    std::copy(text.begin(), text.end(), chars.get());
    return StoredLine(chars.release(), static_cast<std::uint32_t>(text.size()), end, true);
}

namespace {

// The first CR or LF at or after at, or end. Most characters are neither, so it looks at
// a machine word of characters at a time and at single ones only in a word that holds one.
const wchar_t* NextBreak(const wchar_t* at, const wchar_t* end) {
    // kOnes puts a 1 in the lowest bit of each character slot of a 64-bit word (four 16-bit or two
    // 32-bit characters), and kHighs puts a 1 in the top bit of each slot.
    constexpr unsigned kBits = 8 * sizeof(wchar_t);
    constexpr size_t kPerWord = sizeof(std::uint64_t) / sizeof(wchar_t);
    constexpr std::uint64_t kOnes = kBits == 16 ? 0x0001000100010001ull : 0x0000000100000001ull;
    constexpr std::uint64_t kHighs = kOnes << (kBits - 1);
    // Nonzero when a character of the word is zero (exact as a whole, not per character).
    auto zeroIn = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighs; };
    while (static_cast<size_t>(end - at) >= kPerWord) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        // XOR with the break character repeated in every slot turns each matching character into
        // zero. On a hit the loop stops without advancing, and the loop below finds which
        // character of the word it was; that loop also scans the last partial word.
        if (zeroIn(word ^ (kOnes * L'\n')) | zeroIn(word ^ (kOnes * L'\r'))) break;
        at += kPerWord;
    }
    while (at < end && *at != L'\n' && *at != L'\r') ++at;
    return at;
}

}  // namespace

void TextBuffer::SetText(std::wstring_view all) { TakeText(std::wstring(all)); }

void TextBuffer::TakeText(std::wstring all) {
    auto loaded = std::make_unique<const std::wstring>(std::move(all));
    const wchar_t* const begin = loaded->data();
    const wchar_t* const end = begin + loaded->size();
    std::vector<StoredLine> lines;
    // As many lines as the start of the text suggests, a few more rather than fewer.
    const size_t sample = std::min<size_t>(loaded->size(), 65536);
    const size_t sampleBreaks = static_cast<size_t>(std::count(begin, begin + sample, L'\n'));
    // Computed in 64 bits so that the count times the length cannot wrap where size_t is 32 bits.
    const std::uint64_t expected = sample ? (sampleBreaks + 1) * std::uint64_t{loaded->size()} / sample * 9 / 8 + 16 : 1;
    lines.reserve(static_cast<size_t>(expected));
    bool foundEnd = false;
    const wchar_t* start = begin;
    for (;;) {
        const wchar_t* const at = NextBreak(start, end);
        if (at == end) break;
        const wchar_t* next = at + 1;
        LineEnd lineEnd = *at == L'\n' ? LineEnd::Lf : LineEnd::Cr;
        // A CR directly followed by LF is one CrLf break. A CR at the very end of the text, or
        // before any other character, is a Cr break.
        if (*at == L'\r' && next < end && *next == L'\n') {
            lineEnd = LineEnd::CrLf;
            ++next;
        }
        // The line points into the loaded text without owning it.
        lines.emplace_back(start, static_cast<std::uint32_t>(at - start), lineEnd);
        // The first break found sets the ending that later edits give to new breaks.
        if (!foundEnd) {
            defaultEnd_ = lineEnd;
            foundEnd = true;
        }
        start = next;
    }
    // The part after the last break is always a line, with no ending: "a\nb\n" gives "a" (Lf), "b"
    // (Lf) and an empty last line.
    lines.emplace_back(start, static_cast<std::uint32_t>(end - start), LineEnd::None);
    // With no break at all, new breaks default to CrLf.
    if (!foundEnd) defaultEnd_ = LineEnd::CrLf;
    lines_ = std::move(lines);
    // Replacing lines_ first drops the old lines, which frees only their owned blocks; the old
    // loaded text goes when loaded_ is replaced.
    loaded_ = std::move(loaded);
    undo_.clear();
    redo_.clear();
    joinable_ = false;
    // A fresh text is clean and has no history, and it marks every line as changed so that all of
    // it is recoloured.
    changeCount_ = cleanAt_ = 0;
    firstChangedLine_ = 0;
    lastChangedLine_ = LineCount() - 1;
}

// Joins lines with lineBreak between them and none after the last, ignoring each line's stored
// ending; the reserve counts one break too many.
std::wstring TextBuffer::Text(const wchar_t* lineBreak) const {
    size_t size = 0;
    const size_t breakLength = std::char_traits<wchar_t>::length(lineBreak);
    for (const auto& line : lines_) size += line.size + breakLength;
    std::wstring text;
    text.reserve(size);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i) text += lineBreak;
        text += lines_[i].View();
    }
    return text;
}

std::wstring TextBuffer::RawText() const {
    size_t size = 0;
    // Reserves room for a CR LF after every line.
    for (const auto& line : lines_) size += line.size + 2;
    std::wstring text;
    text.reserve(size);
    for (const auto& line : lines_) {
        text += line.View();
        text += LineEndText(line.end);
    }
    return text;
}

// Gives one default ending for each "\n" in text, in the form RawInsert takes them.
std::vector<LineEnd> TextBuffer::DefaultEnds(const std::wstring& text) const {
    return std::vector<LineEnd>(static_cast<size_t>(std::count(text.begin(), text.end(), L'\n')), defaultEnd_);
}

// Example: with three lines, of which the last has 4 characters, {5, 99} becomes {2, 4} and {-1,
// -1} becomes {0, 0}.
Position TextBuffer::Clamp(Position position) const {
    position.line = std::clamp(position.line, 0, LineCount() - 1);
    position.column = std::clamp(position.column, 0, static_cast<int>(Line(position.line).size()));
    return position;
}

Position TextBuffer::End() const {
    return Position{LineCount() - 1, static_cast<int>(lines_.back().size)};
}

// The ends are normalized, so the order of the arguments does not matter, and line breaks come out
// as "\n" whatever their stored ending. Lines "abcd", "ef", "gh" from {0, 2} to {2, 1} give
// "cd\nef\ng".
std::wstring TextBuffer::GetRange(Position from, Position to) const {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from) std::swap(from, to);
    if (from.line == to.line)
        return std::wstring(Line(from.line).substr(static_cast<size_t>(from.column), static_cast<size_t>(to.column - from.column)));
    std::wstring text(Line(from.line).substr(static_cast<size_t>(from.column)));
    for (int line = from.line + 1; line < to.line; ++line) {
        text += L'\n';
        text += Line(line);
    }
    text += L'\n';
    text += Line(to.line).substr(0, static_cast<size_t>(to.column));
    return text;
}

void TextBuffer::NoteChangedLines(int from, int to, int shift) {
    if (firstChangedLine_ < 0) {
        firstChangedLine_ = from;
        lastChangedLine_ = to;
        return;
    }
    if (lastChangedLine_ > from) lastChangedLine_ = std::max(from, lastChangedLine_ + shift);
    firstChangedLine_ = std::min(firstChangedLine_, from);
    lastChangedLine_ = std::max(lastChangedLine_, to);
}

// The last line is capped at the current last line, because erases made after it was noted can
// leave it past the end; -1 then means nothing is pending.
bool TextBuffer::TakeChangedLines(int* first, int* last) {
    if (firstChangedLine_ < 0) return false;
    *first = firstChangedLine_;
    *last = std::min(lastChangedLine_, LineCount() - 1);
    firstChangedLine_ = lastChangedLine_ = -1;
    return true;
}

Position TextBuffer::RawInsert(Position at, const std::wstring& text, const std::vector<LineEnd>& ends) {
    at = Clamp(at);
    // A copy, because the line's view may point into the loaded text, which is never changed.
    std::wstring line(Line(at.line));
    const size_t firstBreak = text.find(L'\n');
    // With no "\n", the text goes into the line in place and the line keeps its ending.
    if (firstBreak == std::wstring::npos) {
        NoteChangedLines(at.line, at.line, 0);
        line.insert(static_cast<size_t>(at.column), text);
        const LineEnd end = lines_[static_cast<size_t>(at.line)].end;
        lines_[static_cast<size_t>(at.line)] = Store(line, end);
        return Position{at.line, at.column + static_cast<int>(text.size())};
    }
    // Split the line: the tail, with the line's ending, moves to the end of the inserted text.
    const LineEnd tailEnd = lines_[static_cast<size_t>(at.line)].end;
    const std::wstring tail = line.substr(static_cast<size_t>(at.column));
    line.erase(static_cast<size_t>(at.column));
    line += text.substr(0, firstBreak);
    size_t endIndex = 0;
    // Takes the endings in order and falls back to defaultEnd_ when the list runs out, as an empty
    // list does from the start.
    auto nextEnd = [&] { return endIndex < ends.size() ? ends[endIndex++] : defaultEnd_; };
    // Worked through: line "abXY" ending Lf, with "1\n2\n3" inserted at column 2 and ends {CrLf,
    // Cr}, gives "ab1" (CrLf), "2" (Cr) and "3XY" (Lf), and returns {line + 2, 1}.
    lines_[static_cast<size_t>(at.line)] = Store(line, nextEnd());
    std::vector<std::wstring> added;
    size_t start = firstBreak + 1;
    for (;;) {
        const size_t next = text.find(L'\n', start);
        if (next == std::wstring::npos) {
            added.push_back(text.substr(start));
            break;
        }
        added.push_back(text.substr(start, next - start));
        start = next + 1;
    }
    // Taken before the tail is added, so the column is the length of the last inserted piece, not
    // of the whole last line.
    const Position end{at.line + static_cast<int>(added.size()), static_cast<int>(added.back().size())};
    added.back() += tail;
    // Lines after the insertion point move down by the number of added lines.
    NoteChangedLines(at.line, end.line, static_cast<int>(added.size()));
    std::vector<StoredLine> stored;
    stored.reserve(added.size());
    for (size_t i = 0; i < added.size(); ++i) stored.push_back(Store(added[i], i + 1 < added.size() ? nextEnd() : tailEnd));
    // Moves the new lines in; the move constructor hands ownership of each block over, so no block
    // is freed twice.
    lines_.insert(lines_.begin() + at.line + 1, std::make_move_iterator(stored.begin()), std::make_move_iterator(stored.end()));
    return end;
}

std::vector<LineEnd> TextBuffer::RawErase(Position from, Position to) {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from) std::swap(from, to);
    // The joined line is the only one whose text changes; shift is minus the number of lines
    // removed.
    NoteChangedLines(from.line, from.line, from.line - to.line);
    std::wstring first(Line(from.line));
    std::vector<LineEnd> removed;
    // Erasing within one line removes no break and returns an empty list.
    if (from.line == to.line) {
        first.erase(static_cast<size_t>(from.column), static_cast<size_t>(to.column - from.column));
        const LineEnd end = lines_[static_cast<size_t>(from.line)].end;
        lines_[static_cast<size_t>(from.line)] = Store(first, end);
        return removed;
    }
    // Each removed break is the ending of a line from from.line up to the line before to.line, in
    // order, and the joined line takes the ending of to.line. Example: "ab" (Lf), "cd" (CrLf),
    // "ef" (Cr) erased from {0, 1} to {2, 1} returns {Lf, CrLf} and leaves "af" ending Cr.
    for (int line = from.line; line < to.line; ++line) removed.push_back(lines_[static_cast<size_t>(line)].end);
    first.erase(static_cast<size_t>(from.column));
    first += Line(to.line).substr(static_cast<size_t>(to.column));
    const LineEnd end = lines_[static_cast<size_t>(to.line)].end;
    lines_[static_cast<size_t>(from.line)] = Store(first, end);
    lines_.erase(lines_.begin() + from.line + 1, lines_.begin() + to.line + 1);
    return removed;
}

void TextBuffer::BeginCompound() {
    // Compounds nest. Only the outermost Begin clears compoundStarted_, so the first edit inside
    // it opens a new step and the rest join that step.
    if (compoundDepth_++ == 0) compoundStarted_ = false;
}

void TextBuffer::EndCompound() {
    if (compoundDepth_ > 0) --compoundDepth_;
    // Also keeps later typing from joining onto the compound step.
    joinable_ = false;
}

// Any new edit clears redo. changeCount_ takes a fresh number from nextChangeId_, which only
// rises. So after undoing from 3 to 2 with 3 marked clean, a new edit gets 4 and Dirty stays true.
void TextBuffer::Record(Change change, EditKind kind) {
    redo_.clear();
    const long long before = changeCount_;
    changeCount_ = ++nextChangeId_;
    if (compoundDepth_ > 0) {
        if (compoundStarted_ && !undo_.empty()) {
            undo_.back().changes.push_back(std::move(change));
            undo_.back().after = changeCount_;
        } else {
            // before is the count that undo restores; after is the count that redo restores, and
            // it grows as changes join the step.
            undo_.push_back(Step{{std::move(change)}, before, changeCount_});
            compoundStarted_ = true;
        }
        joinable_ = false;
        return;
    }
    // Typing joins the step before it when it continues where that typing ended.
    const bool join = kind == EditKind::Typing && joinable_ && !undo_.empty() && change.removed.empty() &&
                      change.from == typingEnd_ && change.inserted.find(L'\n') == std::wstring::npos;
    if (join) {
        undo_.back().changes.push_back(std::move(change));
        undo_.back().after = changeCount_;
    } else {
        undo_.push_back(Step{{std::move(change)}, before, changeCount_});
    }
    // Only a typing edit can be joined by the next edit.
    joinable_ = kind == EditKind::Typing;
}

Position TextBuffer::Insert(Position at, const std::wstring& text, EditKind kind) {
    at = Clamp(at);
    // Empty text records no change.
    if (text.empty()) return at;
    std::vector<LineEnd> ends = DefaultEnds(text);
    const Position end = RawInsert(at, text, ends);
    Record(Change{at, L"", text, {}, std::move(ends)}, kind);
    // Set after Record, so that Record compared the start of this insert with where the previous
    // insert ended.
    typingEnd_ = end;
    return end;
}

void TextBuffer::Erase(Position from, Position to, EditKind kind) {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from) std::swap(from, to);
    if (from == to) return;
    // The erased text is read before RawErase so that undo can put it back, along with the endings
    // RawErase returns.
    const std::wstring removed = GetRange(from, to);
    std::vector<LineEnd> removedEnds = RawErase(from, to);
    // Erasing never joins typing steps, because a Typing erase is recorded as Other.
    Record(Change{from, removed, L"", std::move(removedEnds), {}}, kind == EditKind::Typing ? EditKind::Other : kind);
}

// Records one Change holding both texts, so one undo restores the range; it is recorded as Other
// and never joins typing.
Position TextBuffer::Replace(Position from, Position to, const std::wstring& text) {
    from = Clamp(from);
    to = Clamp(to);
    if (to < from) std::swap(from, to);
    const std::wstring removed = GetRange(from, to);
    std::vector<LineEnd> removedEnds = RawErase(from, to);
    std::vector<LineEnd> ends = DefaultEnds(text);
    const Position end = RawInsert(from, text, ends);
    Record(Change{from, removed, text, std::move(removedEnds), std::move(ends)}, EditKind::Other);
    return end;
}

void TextBuffer::ReplaceLine(int line, const std::wstring& text) {
    // Lines out of range are ignored. Only the characters are replaced, so the line keeps its
    // ending; if text holds "\n", the last piece keeps it.
    if (line < 0 || line >= LineCount()) return;
    Replace(Position{line, 0}, Position{line, static_cast<int>(Line(line).size())}, text);
}

namespace {

// Gives the position just after text inserted at from: "xy" at {2, 3} ends at {2, 5}, and
// "ab\ncde" at {2, 3} ends at {3, 3}.
Position EndOf(Position from, const std::wstring& text) {
    const size_t lastBreak = text.rfind(L'\n');
    if (lastBreak == std::wstring::npos) return Position{from.line, from.column + static_cast<int>(text.size())};
    int lines = 0;
    for (wchar_t c : text) lines += c == L'\n';
    return Position{from.line + lines, static_cast<int>(text.size() - lastBreak - 1)};
}

}  // namespace

// Reverses a step's changes, last first. Each change erases what it inserted and reinserts what it
// removed with the endings it saved, so the lines end as they did before. The cursor goes to the
// end of the restored text of the step's first change, or to its start when that change removed
// nothing. changeCount_ returns to the step's before, so undoing back to the clean mark clears
// Dirty.
bool TextBuffer::Undo(Position* cursor) {
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    Position where{};
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
        RawErase(change->from, EndOf(change->from, change->inserted));
        where = RawInsert(change->from, change->removed, change->removedEnds);
        if (change->removed.empty()) where = change->from;
    }
    changeCount_ = step.before;
    redo_.push_back(std::move(step));
    joinable_ = false;
    if (cursor) *cursor = where;
    return true;
}

// Reapplies the changes first to last with the endings they inserted; the cursor ends after the
// last change's inserted text.
bool TextBuffer::Redo(Position* cursor) {
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    Position where{};
    for (const Change& change : step.changes) {
        RawErase(change.from, EndOf(change.from, change.removed));
        where = RawInsert(change.from, change.inserted, change.insertedEnds);
    }
    // after already covers every change that joined the step.
    changeCount_ = step.after;
    undo_.push_back(std::move(step));
    joinable_ = false;
    if (cursor) *cursor = where;
    return true;
}

}  // namespace tintpad
