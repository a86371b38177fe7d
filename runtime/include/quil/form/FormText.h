// The text half of a form description: lines split and classified in place, and the
// blocks (the form, then each control) with their names and rectangles. Pure logic with
// no Windows calls, so the IDE, the tools and the benchmark use it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quil::form {

enum class LineClass : std::uint8_t {
    None,          // a shape's BeginControl line: belongs to no statement the reader uses
    Property,      // key= value
    BeginForm,
    EndForm,
    BeginControl,
    EndControl,
    EndFont,
    Other,         // any other keyword, and lines hidden after a nested object load
};

struct Line {
    const char* key = "";        // or the keyword
    const char* value = nullptr; // or the keyword's argument; null when there is none
    LineClass kind = LineClass::None;
};

struct BlockRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Block {
    const char* kind = "";
    const char* name = nullptr;  // null until a "(Name)" line is seen by the geometry scan
    BlockRect rect;
    int firstLine = 0;
    int lastLine = 0;
};

enum class KeyMatch { IgnoreCase, Exact };

class FormText {
public:
    // Splits a copy of the text; any bytes are accepted (the reader never reports syntax
    // errors). Replaces what was parsed before.
    void Parse(const char* text, std::size_t size);

    int LineCount() const { return static_cast<int>(lines_.size()) - 1; }
    Line LineAt(int number) const {
        const StoredLine& stored = lines_[static_cast<std::size_t>(number)];
        return Line{buffer_.get() + stored.key, stored.value == kNoValue ? nullptr : buffer_.get() + stored.value,
                    stored.kind};
    }
    void HideLine(int number) { lines_[static_cast<std::size_t>(number)].kind = LineClass::Other; }

    // Blocks: index 0 is the form, 1..ControlCount() the controls in text order.
    int ControlCount() const { return static_cast<int>(blocks_.size()) - 1; }
    const Block& BlockAt(int index) const { return blocks_[static_cast<std::size_t>(index)]; }
    Block& MutableBlock(int index) { return blocks_[static_cast<std::size_t>(index)]; }
    bool HasForm() const { return hasForm_; }

    // The number of the first property line in first..last whose key matches, or 0.
    int FindProperty(int first, int last, const char* key, KeyMatch match) const;

private:
    void SplitLines(std::size_t textSize);
    void BuildBlocks();
    void ScanGeometry(Block& block) const;

    // Offsets into the buffer rather than pointers: half the memory on 64-bit systems, and
    // the line table of a large form is most of what parsing allocates.
    struct StoredLine {
        std::uint32_t key = 0;
        std::uint32_t value = kNoValue;
        LineClass kind = LineClass::None;
    };
    static constexpr std::uint32_t kNoValue = 0xFFFFFFFFu;

    std::unique_ptr<char[]> buffer_;
    std::size_t bufferSize_ = 0;
    std::vector<StoredLine> lines_;  // lines_[0] is unused: lines are numbered from 1
    std::vector<Block> blocks_;
    bool hasForm_ = false;
};

// The leading decimal integer of a value ("2 - Center" gives 2), read as a 32-bit word:
// "4294967295" gives -1 and "2147483648" gives INT32_MIN, as style bits are written.
// Numbers beyond 32 bits give INT32_MAX (or INT32_MIN below -2147483648), never wrapped
// bits. Text without digits gives 0.
std::int32_t LeadingInteger(const char* value);

bool EqualsNoCase(const char* a, const char* b);

}  // namespace quil::form
