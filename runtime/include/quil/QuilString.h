// QuilString: the runtime's single-byte string. Text lives in a heap buffer of at least
// 256 bytes so that most window texts and paths fit without growing; the stored length is
// -1 while nobody has measured it (after text was written straight into the buffer).
#pragma once

#include <cstddef>

class QuilString {
public:
    static constexpr int kMinCapacity = 256;
    static constexpr int kUnmeasured = -1;

    QuilString();
    QuilString(const char* text);                      // null reads as empty
    QuilString(const char* first, const char* second); // the two texts joined
    QuilString(const char* bytes, int length);         // exactly these bytes; length < 0 reads as 0
    QuilString(const QuilString& other);
    QuilString(QuilString&& other) noexcept;
    ~QuilString();

    QuilString& operator=(const QuilString& other);
    QuilString& operator=(QuilString&& other) noexcept;
    QuilString& operator=(const char* text);

    // Measures the text (up to its first NUL) when the length is not known yet.
    int GetLength() const;
    // The standard library's spelling, for code written against std::string.
    int length() const { return GetLength(); }
    int GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return GetLength() == 0; }
    const char* c_str() const { return buffer_; }
    operator const char*() const { return buffer_; }
    // The byte at index, or 0 outside the text.
    char At(int index) const;

    // Room for at least minCapacity bytes (plus a terminating NUL that is always kept);
    // the text written there is measured on the next GetLength.
    char* GetBuffer(int minCapacity);
    // Sets the length after GetBuffer: a length outside 0..capacity means "measure it".
    void ReleaseBuffer(int length = kUnmeasured);
    void Empty();

    QuilString& Append(const char* text);
    QuilString& Append(const char* bytes, int length);
    QuilString& Append(const QuilString& other);
    QuilString& Append(char c);
    QuilString& operator+=(const char* text) { return Append(text); }
    QuilString& operator+=(const QuilString& other) { return Append(other); }
    QuilString& operator+=(char c) { return Append(c); }

    // <0, 0, >0 like strcmp, byte by byte as unsigned values; null reads as empty.
    int Compare(const char* text) const;
    // Byte-for-byte equality, embedded NULs included.
    bool Equals(const QuilString& other) const;
    // Ignores ASCII letter case.
    int CompareNoCase(const char* text) const;

    // Index of the first occurrence at or after start, or -1.
    int Find(char c, int start = 0) const;
    int Find(const char* text, int start = 0) const;

    // Parts of the text; counts and positions outside the text are clipped.
    QuilString Left(int count) const;
    QuilString Mid(int start, int count = -1) const;
    QuilString Right(int count) const;

    QuilString& TrimLeft();
    QuilString& TrimRight();

private:
    void Reserve(int capacity);
    void Assign(const char* bytes, int length);

    char* buffer_;
    mutable int length_;
    int capacity_;
};

QuilString operator+(const QuilString& left, const QuilString& right);
QuilString operator+(const QuilString& left, const char* right);
QuilString operator+(const char* left, const QuilString& right);
inline bool operator==(const QuilString& a, const QuilString& b) { return a.Equals(b); }
inline bool operator==(const QuilString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator!=(const QuilString& a, const QuilString& b) { return !(a == b); }
inline bool operator!=(const QuilString& a, const char* b) { return !(a == b); }
