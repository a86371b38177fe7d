// One owner for every kind of handle the system holds: COM references, strings and variants
// of automation, registry keys, GDI objects, icons, kernel handles and windows. Each owner
// releases what it holds exactly once; none is copied except where the handle itself can
// be (a COM reference, a VARIANT). mingw has no ATL, and naked Release/DeleteObject pairs
// are how handles leak.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <memory>
#include <string>
#include <utility>

// --- COM references ---

template <typename T>
class QuilComPtr {
public:
    QuilComPtr() = default;
    explicit QuilComPtr(T* adopted) : p_(adopted) {}  // takes over a reference
    QuilComPtr(const QuilComPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    QuilComPtr(QuilComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ~QuilComPtr() { Reset(); }

    QuilComPtr& operator=(QuilComPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }

    // Adds a reference to a pointer someone else owns.
    static QuilComPtr Share(T* borrowed) {
        if (borrowed) borrowed->AddRef();
        return QuilComPtr(borrowed);
    }

    void Reset() {
        if (T* old = std::exchange(p_, nullptr)) old->Release();
    }
    T* Detach() { return std::exchange(p_, nullptr); }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // For out-parameters: releases what is held, then exposes the slot.
    T** Put() {
        Reset();
        return &p_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    template <typename U>
    HRESULT As(QuilComPtr<U>& out) const {
        if (!p_) return E_POINTER;
        return p_->QueryInterface(__uuidof(U), out.PutVoid());
    }

private:
    T* p_ = nullptr;
};

// --- automation strings ---

class QuilBstr {
public:
    QuilBstr() = default;
    explicit QuilBstr(const std::wstring& text) : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    static QuilBstr Adopt(BSTR owned) {
        QuilBstr result;
        result.b_ = owned;
        return result;
    }
    QuilBstr(QuilBstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
    QuilBstr& operator=(QuilBstr other) noexcept {
        std::swap(b_, other.b_);
        return *this;
    }
    QuilBstr(const QuilBstr&) = delete;
    ~QuilBstr() { Reset(); }

    void Reset() {
        if (BSTR old = std::exchange(b_, nullptr)) SysFreeString(old);
    }
    BSTR Get() const { return b_; }
    BSTR Detach() { return std::exchange(b_, nullptr); }
    BSTR* Put() {
        Reset();
        return &b_;
    }
    // The text, embedded NULs included; empty for a null string.
    std::wstring Text() const { return b_ ? std::wstring(b_, SysStringLen(b_)) : std::wstring(); }

private:
    BSTR b_ = nullptr;
};

// --- variants ---

// A VARIANT that clears itself; its fields (vt, lVal...) are read as a VARIANT's are.
class QuilVariant : public VARIANT {
public:
    QuilVariant() { VariantInit(Self()); }
    QuilVariant(const QuilVariant& other) : QuilVariant() { VariantCopy(Self(), const_cast<VARIANT*>(other.Self())); }
    QuilVariant& operator=(const QuilVariant& other) {
        if (this != &other) VariantCopy(Self(), const_cast<VARIANT*>(other.Self()));
        return *this;
    }
    ~QuilVariant() { VariantClear(Self()); }

    static QuilVariant Text(const std::wstring& text) {
        QuilVariant result;
        result.vt = VT_BSTR;
        result.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return result;
    }
    static QuilVariant Long(long number) {
        QuilVariant result;
        result.vt = VT_I4;
        result.lVal = number;
        return result;
    }
    // Shares a reference to the object (null gives an empty object reference).
    static QuilVariant Object(IDispatch* object) {
        QuilVariant result;
        result.vt = VT_DISPATCH;
        result.pdispVal = object;
        if (object) object->AddRef();
        return result;
    }
    static QuilVariant Null() {
        QuilVariant result;
        result.vt = VT_NULL;
        return result;
    }

    VARIANT* Get() { return Self(); }
    const VARIANT* Get() const { return Self(); }
    // For out-parameters: clears what is held, then exposes it.
    VARIANT* Put() {
        VariantClear(Self());
        return Self();
    }
    VARTYPE Type() const { return this->vt; }
    void Clear() { VariantClear(Self()); }

    // The value as text the way automation converts it ("True"/"False" for booleans);
    // empty when it cannot be converted.
    std::wstring AsText() const {
        if (this->vt == VT_BSTR) return this->bstrVal ? std::wstring(this->bstrVal, SysStringLen(this->bstrVal)) : L"";
        QuilVariant converted;
        if (FAILED(VariantChangeTypeEx(converted.Put(), const_cast<VARIANT*>(Self()), LOCALE_USER_DEFAULT,
                                       VARIANT_ALPHABOOL, VT_BSTR)) ||
            !converted.bstrVal)
            return L"";
        return std::wstring(converted.bstrVal, SysStringLen(converted.bstrVal));
    }
    // The value as a 32-bit number; false when it is not one.
    bool ToLong(long* number) const {
        QuilVariant converted;
        if (FAILED(VariantChangeType(converted.Put(), const_cast<VARIANT*>(Self()), 0, VT_I4))) return false;
        *number = converted.lVal;
        return true;
    }
    // A boolean or number that is not zero, or a text that converts to one.
    bool IsTrue() const {
        QuilVariant converted;
        return SUCCEEDED(VariantChangeTypeEx(converted.Put(), const_cast<VARIANT*>(Self()), LOCALE_USER_DEFAULT, 0,
                                             VT_BOOL)) &&
               converted.boolVal != VARIANT_FALSE;
    }
    // The object inside (through a by-reference variant too), or null; no reference added.
    IDispatch* Dispatch() const {
        const VARIANT* inner = this->vt == (VT_BYREF | VT_VARIANT) ? this->pvarVal : Self();
        if (inner && inner->vt == VT_DISPATCH) return inner->pdispVal;
        if (inner && inner->vt == (VT_BYREF | VT_DISPATCH) && inner->ppdispVal) return *inner->ppdispVal;
        return nullptr;
    }

private:
    VARIANT* Self() { return this; }
    const VARIANT* Self() const { return this; }
};

// --- handles with one closing function each ---

// Traits: the empty value and how to give the handle back.
struct QuilRegKeyTraits {
    using Handle = HKEY;
    static Handle Empty() { return nullptr; }
    static void Close(Handle key) { RegCloseKey(key); }
};
struct QuilKernelTraits {
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle handle) {
        if (handle) CloseHandle(handle);
    }
};
template <typename T>
struct QuilGdiTraits {
    using Handle = T;
    static Handle Empty() { return nullptr; }
    static void Close(Handle object) { DeleteObject(object); }
};
struct QuilIconTraits {
    using Handle = HICON;
    static Handle Empty() { return nullptr; }
    static void Close(Handle icon) { DestroyIcon(icon); }
};
struct QuilMenuTraits {
    using Handle = HMENU;
    static Handle Empty() { return nullptr; }
    static void Close(Handle menu) { DestroyMenu(menu); }
};
struct QuilWindowTraits {
    using Handle = HWND;
    static Handle Empty() { return nullptr; }
    static void Close(Handle window) {
        if (IsWindow(window)) DestroyWindow(window);
    }
};

template <typename Traits>
class QuilOwned {
public:
    using Handle = typename Traits::Handle;
    QuilOwned() = default;
    explicit QuilOwned(Handle adopted) : h_(adopted ? adopted : Traits::Empty()) {}
    QuilOwned(QuilOwned&& other) noexcept : h_(std::exchange(other.h_, Traits::Empty())) {}
    QuilOwned& operator=(QuilOwned other) noexcept {
        std::swap(h_, other.h_);
        return *this;
    }
    QuilOwned(const QuilOwned&) = delete;
    ~QuilOwned() { Reset(); }

    void Reset(Handle adopted = Traits::Empty()) {
        Handle old = std::exchange(h_, adopted ? adopted : Traits::Empty());
        if (old != Traits::Empty()) Traits::Close(old);
    }
    Handle Get() const { return h_; }
    Handle Detach() { return std::exchange(h_, Traits::Empty()); }
    Handle* Put() {
        Reset();
        return &h_;
    }
    explicit operator bool() const { return h_ != Traits::Empty(); }

private:
    Handle h_ = Traits::Empty();
};

using QuilRegKey = QuilOwned<QuilRegKeyTraits>;
using QuilKernelHandle = QuilOwned<QuilKernelTraits>;
using QuilFont = QuilOwned<QuilGdiTraits<HFONT>>;
using QuilBrush = QuilOwned<QuilGdiTraits<HBRUSH>>;
using QuilPen = QuilOwned<QuilGdiTraits<HPEN>>;
using QuilBitmap = QuilOwned<QuilGdiTraits<HBITMAP>>;
using QuilRegion = QuilOwned<QuilGdiTraits<HRGN>>;
using QuilIcon = QuilOwned<QuilIconTraits>;
using QuilMenu = QuilOwned<QuilMenuTraits>;
using QuilWindowOwner = QuilOwned<QuilWindowTraits>;

// A device context of a window, given back when the scope ends.
class QuilWindowDC {
public:
    explicit QuilWindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~QuilWindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    QuilWindowDC(const QuilWindowDC&) = delete;
    QuilWindowDC& operator=(const QuilWindowDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context, put back when the scope ends.
class QuilSelection {
public:
    QuilSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    ~QuilSelection() {
        if (previous_) SelectObject(dc_, previous_);
    }
    QuilSelection(const QuilSelection&) = delete;
    QuilSelection& operator=(const QuilSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Whether an object still lives. A window or control calls event handlers that may delete
// it (a form that closes itself, a handler that removes its control): the caller keeps a
// watch before calling out and looks at it before touching the object again.
class QuilLifeMark {
public:
    using Watch = std::shared_ptr<const bool>;
    QuilLifeMark() = default;
    QuilLifeMark(const QuilLifeMark&) = delete;
    QuilLifeMark& operator=(const QuilLifeMark&) = delete;
    ~QuilLifeMark() { End(); }
    Watch Keep() const { return alive_; }
    // Called first thing by the owner's destructor.
    void End() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
