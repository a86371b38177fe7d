/*
 * Implements QuilString, a growable byte string kept in a calloc'd buffer of capacity_ + 1 bytes
 * that always ends in a NUL. length_ may be left unmeasured after GetBuffer or ReleaseBuffer, and
 * GetLength recounts it with strlen the next time it is needed. Reserve does all the growing,
 * Assign and Append copy bytes in, and both handle sources that point into the string's own
 * buffer. Lengths are held to at most INT_MAX / 2 so that sums of two lengths cannot overflow an
 * int. Comparisons go byte by byte as unsigned values, and case folding covers only ASCII A-Z.
 */
#include "quil/QuilString.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Null counts as empty, and longer text is clamped to INT_MAX / 2, the same bound Append enforces.
int SafeLength(const char* text) {
    if (!text) return 0;
    const size_t n = std::strlen(text);
    return n > static_cast<size_t>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(n);
}

// Only ASCII letters fold, so bytes above 0x7F compare exactly.
unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Compares two byte ranges the way strcmp would if each ended where its length says.
int CompareBytes(const char* a, int aLength, const char* b, int bLength, bool ignoreCase) {
    const int common = aLength < bLength ? aLength : bLength;
    for (int i = 0; i < common; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (ignoreCase) { x = Lower(x); y = Lower(y); }
        if (x != y) return x < y ? -1 : 1;
    }
    // If one range is a prefix of the other, the shorter sorts first: "ab" against "abc" gives -1.
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

}  // namespace

// Every constructor goes through here, so a constructed string always has a buffer of at least
// kMinCapacity.
QuilString::QuilString() : buffer_(nullptr), length_(0), capacity_(0) { Reserve(kMinCapacity); }

QuilString::QuilString(const char* text) : QuilString() { Assign(text, SafeLength(text)); }

QuilString::QuilString(const char* first, const char* second) : QuilString() {
    const int a = SafeLength(first), b = SafeLength(second);
    Reserve(a + b);
    Append(first, a);
    Append(second, b);
}

QuilString::QuilString(const char* bytes, int length) : QuilString() { Assign(bytes, length); }

QuilString::QuilString(const QuilString& other) : QuilString() { Assign(other.buffer_, other.GetLength()); }

QuilString::QuilString(QuilString&& other) noexcept
    : buffer_(other.buffer_), length_(other.length_), capacity_(other.capacity_) {
    // The moved-from string stays usable: it gets a fresh empty buffer if memory allows.
    other.buffer_ = nullptr;
    other.capacity_ = 0;
    other.length_ = 0;
    other.buffer_ = static_cast<char*>(std::calloc(kMinCapacity + 1, 1));
    if (other.buffer_) other.capacity_ = kMinCapacity;
}

QuilString::~QuilString() { std::free(buffer_); }

QuilString& QuilString::operator=(const QuilString& other) {
    if (this != &other) Assign(other.buffer_, other.GetLength());
    return *this;
}

// Swapping hands this string's old buffer to other, which frees it when it is destroyed.
QuilString& QuilString::operator=(QuilString&& other) noexcept {
    if (this != &other) {
        std::swap(buffer_, other.buffer_);
        std::swap(length_, other.length_);
        std::swap(capacity_, other.capacity_);
    }
    return *this;
}

QuilString& QuilString::operator=(const char* text) {
    Assign(text, SafeLength(text));
    return *this;
}

int QuilString::GetLength() const {
    if (length_ < 0) {
        // The buffer always carries a NUL at index capacity_, so the scan stops in bounds.
        length_ = buffer_ ? static_cast<int>(std::strlen(buffer_)) : 0;
    }
    return length_;
}

char QuilString::At(int index) const {
    return (index >= 0 && index < GetLength()) ? buffer_[index] : '\0';
}

void QuilString::Reserve(int capacity) {
    if (capacity < kMinCapacity) capacity = kMinCapacity;
    // A request that already fits changes nothing, so a shrinking request keeps the buffer.
    if (capacity <= capacity_ && buffer_) return;
    // Growth is at least half again to keep appends amortised: with capacity_ 20, a request for 21
    // allocates 30. The INT_MAX / 3 check keeps capacity_ + capacity_ / 2 from overflowing.
    if (buffer_ && capacity < capacity_ + capacity_ / 2 && capacity_ < INT_MAX / 3)
        capacity = capacity_ + capacity_ / 2;
    // calloc zeroes the extra byte and everything past the copied text, so the new buffer is
    // terminated with no explicit write.
    char* grown = static_cast<char*>(std::calloc(static_cast<size_t>(capacity) + 1, 1));
    if (!grown) throw std::bad_alloc();
    if (buffer_) {
        // This has to be measured before the old buffer is freed, because an unmeasured length is
        // counted with strlen on buffer_.
        const int keep = GetLength();
        std::memcpy(grown, buffer_, static_cast<size_t>(keep));
        std::free(buffer_);
    }
    buffer_ = grown;
    capacity_ = capacity;
}

char* QuilString::GetBuffer(int minCapacity) {
    // The length is measured first so Reserve copies the current text in full. Afterwards it is
    // marked unmeasured, because the caller may write anything into the buffer.
    GetLength();
    Reserve(minCapacity);
    length_ = kUnmeasured;
    return buffer_;
}

void QuilString::ReleaseBuffer(int length) {
    // A length of -1, or any length beyond capacity_, leaves the text to be measured by strlen
    // when it is next needed.
    if (length >= 0 && length <= capacity_) {
        buffer_[length] = '\0';
        length_ = length;
    } else {
        length_ = kUnmeasured;
    }
}

void QuilString::Empty() {
    buffer_[0] = '\0';
    length_ = 0;
}

void QuilString::Assign(const char* bytes, int length) {
    if (!bytes || length < 0) length = 0;
    if (length > capacity_) {
        // bytes may point into our own buffer: build the new one before freeing the old.
        QuilString copy;
        copy.Reserve(length);
        std::memcpy(copy.buffer_, bytes, static_cast<size_t>(length));
        copy.buffer_[length] = '\0';
        copy.length_ = length;
        *this = std::move(copy);
        return;
    }
    // memmove handles sources inside this buffer, such as TrimLeft's buffer_ + skip.
    std::memmove(buffer_, bytes ? bytes : "", static_cast<size_t>(length));
    buffer_[length] = '\0';
    length_ = length;
}

QuilString& QuilString::Append(const char* bytes, int length) {
    if (!bytes || length <= 0) return *this;
    const int current = GetLength();
    // Keeps current + length at or below INT_MAX / 2, which also keeps Reserve's arithmetic in
    // range.
    if (length > INT_MAX / 2 - current) throw std::bad_alloc();
    // A source inside the buffer would be freed by Reserve, so it is copied out first. The
    // recursive call then sees a foreign source.
    if (current + length > capacity_ && bytes >= buffer_ && bytes <= buffer_ + capacity_) {
        // The source lies in our own buffer, which is about to be reallocated.
        const QuilString copy(bytes, length);
        return Append(copy.buffer_, length);
    }
    Reserve(current + length);
    std::memmove(buffer_ + current, bytes, static_cast<size_t>(length));
    length_ = current + length;
    buffer_[length_] = '\0';
    return *this;
}

QuilString& QuilString::Append(const char* text) { return Append(text, SafeLength(text)); }
QuilString& QuilString::Append(const QuilString& other) { return Append(other.buffer_, other.GetLength()); }
QuilString& QuilString::Append(char c) { return Append(&c, 1); }

bool QuilString::Equals(const QuilString& other) const {
    return CompareBytes(buffer_, GetLength(), other.buffer_, other.GetLength(), false) == 0;
}

int QuilString::Compare(const char* text) const {
    return CompareBytes(buffer_, GetLength(), text ? text : "", SafeLength(text), false);
}

int QuilString::CompareNoCase(const char* text) const {
    return CompareBytes(buffer_, GetLength(), text ? text : "", SafeLength(text), true);
}

int QuilString::Find(char c, int start) const {
    const int length = GetLength();
    if (start < 0) start = 0;
    for (int i = start; i < length; ++i)
        if (buffer_[i] == c) return i;
    return -1;
}

int QuilString::Find(const char* text, int start) const {
    const int length = GetLength();
    const int n = SafeLength(text);
    if (start < 0) start = 0;
    // An empty needle matches at start whenever start is at most the length: on "abc", Find("", 3)
    // returns 3.
    if (n == 0) return start <= length ? start : -1;
    for (int i = start; i + n <= length; ++i)
        if (std::memcmp(buffer_ + i, text, static_cast<size_t>(n)) == 0) return i;
    return -1;
}

QuilString QuilString::Mid(int start, int count) const {
    const int length = GetLength();
    if (start < 0) start = 0;
    if (start > length) start = length;
    // Start and count are clamped to the text: on "hello", Mid(2, 10) returns "llo".
    if (count < 0 || count > length - start) count = length - start;
    return QuilString(buffer_ + start, count);
}

QuilString QuilString::Left(int count) const { return Mid(0, count < 0 ? 0 : count); }

QuilString QuilString::Right(int count) const {
    const int length = GetLength();
    if (count < 0) count = 0;
    if (count > length) count = length;
    // On "hello", Right(2) becomes Mid(3, 2), which is "lo".
    return Mid(length - count, count);
}

QuilString& QuilString::TrimLeft() {
    const int length = GetLength();
    int skip = 0;
    while (skip < length && static_cast<unsigned char>(buffer_[skip]) <= ' ') ++skip;
    if (skip) Assign(buffer_ + skip, length - skip);
    return *this;
}

QuilString& QuilString::TrimRight() {
    int length = GetLength();
    while (length > 0 && static_cast<unsigned char>(buffer_[length - 1]) <= ' ') --length;
    // Shortening happens in place, with no reallocation.
    buffer_[length] = '\0';
    length_ = length;
    return *this;
}

// Each overload copies its left operand and appends the right one, so neither operand changes.
QuilString operator+(const QuilString& left, const QuilString& right) {
    QuilString joined(left);
    joined.Append(right);
    return joined;
}

QuilString operator+(const QuilString& left, const char* right) {
    QuilString joined(left);
    joined.Append(right);
    return joined;
}

QuilString operator+(const char* left, const QuilString& right) {
    QuilString joined(left);
    joined.Append(right);
    return joined;
}
