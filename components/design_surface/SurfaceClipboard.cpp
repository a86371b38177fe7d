/*
 * Moves controls between the surface and the system clipboard in two formats: a registered private
 * format holding the encoded payload, and CF_TEXT holding the control blocks as plain text. Every
 * clipboard access goes through OpenedClipboard, which retries the open and closes it at scope
 * end. Putting writes both formats after emptying the clipboard. Reading prefers the private
 * format and falls back to text that contains control blocks.
 */
#include "SurfaceClipboard.h"

#include <cstring>
#include <string>

namespace corvane {
namespace {

UINT PrivateFormat() {
    // The function-local static registers the format once per process and reuses the id.
    static const UINT format = RegisterClipboardFormatA(kControlsClipboardFormat);
    return format;
}

// Opens the clipboard for a scope; another program may hold it for a moment.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) {
        // Up to five tries, 10 ms apart, so a busy clipboard delays the caller by about 50 ms at
        // most before giving up.
        for (int attempt = 0; attempt < 5 && !open_; ++attempt) {
            open_ = OpenClipboard(owner) != FALSE;
            if (!open_) Sleep(10);
        }
    }
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

bool PutBytes(UINT format, const std::string& bytes, bool terminate) {
    const std::size_t size = bytes.size() + (terminate ? 1 : 0);
    // GlobalAlloc gets at least one byte, so an empty payload without a terminator still gets a
    // block.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!memory) return false;
    if (void* data = GlobalLock(memory)) {
        std::memcpy(data, bytes.data(), bytes.size());
        if (terminate) static_cast<char*>(data)[bytes.size()] = '\0';
        GlobalUnlock(memory);
    }
    // On failure the memory is still ours and is freed; on success it must not be freed here.
    if (!SetClipboardData(format, memory)) {
        GlobalFree(memory);
        return false;
    }
    return true;  // the clipboard owns the memory now
}

std::optional<std::string> GetBytes(UINT format, bool text) {
    HANDLE memory = GetClipboardData(format);
    if (!memory) return std::nullopt;
    const void* data = GlobalLock(memory);
    if (!data) return std::nullopt;
    // GlobalSize may report more than was put, so the private bytes can carry trailing padding.
    const std::size_t size = GlobalSize(memory);
    std::string bytes(static_cast<const char*>(data), size);
    GlobalUnlock(memory);
    // Text is cut at its first NUL, which drops the terminator and any padding after it.
    if (text) bytes.resize(std::strlen(bytes.c_str()));
    return bytes;
}

}  // namespace

bool PutControlsOnClipboard(HWND owner, const ClipboardPayload& payload) {
    if (payload.text.empty()) return false;
    OpenedClipboard clipboard(owner);
    // EmptyClipboard must come first so that this window owns the clipboard before
    // SetClipboardData.
    if (!clipboard || !EmptyClipboard()) return false;
    const bool own = PutBytes(PrivateFormat(), EncodeClipboard(payload), false);
    // Both formats are attempted even if the first fails, and success needs both.
    const bool text = PutBytes(CF_TEXT, payload.text, true);
    return own && text;
}

std::optional<ClipboardPayload> ControlsFromClipboard(HWND owner) {
    OpenedClipboard clipboard(owner);
    if (!clipboard) return std::nullopt;
    if (IsClipboardFormatAvailable(PrivateFormat()))
        if (const auto bytes = GetBytes(PrivateFormat(), false)) {
            ClipboardPayload payload;
            // A private payload that does not decode falls through to the text check instead of
            // failing.
            if (DecodeClipboard(*bytes, payload)) return payload;
        }
    if (IsClipboardFormatAvailable(CF_TEXT))
        if (auto text = GetBytes(CF_TEXT, true); text && text->find("BeginControl") != std::string::npos)
            return ClipboardPayload{std::move(*text), {}};
    return std::nullopt;
}

bool ClipboardHasControls() {
    // Checking for the private format needs no open clipboard; only reading the text does.
    if (IsClipboardFormatAvailable(PrivateFormat())) return true;
    if (!IsClipboardFormatAvailable(CF_TEXT)) return false;
    OpenedClipboard clipboard(nullptr);
    if (!clipboard) return false;
    const auto text = GetBytes(CF_TEXT, true);
    return text && text->find("BeginControl") != std::string::npos;
}

}  // namespace corvane
