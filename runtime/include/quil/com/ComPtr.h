// QuilComPtr: owns one reference to a COM interface. mingw has no ATL, and naked
// AddRef/Release pairs are how references leak.
#pragma once

#include <objbase.h>
#include <utility>

template <typename T>
class QuilComPtr {
public:
    QuilComPtr() = default;
    explicit QuilComPtr(T* adopted) : p_(adopted) {}  // takes over a reference
    QuilComPtr(const QuilComPtr& other) : p_(other.p_) { if (p_) p_->AddRef(); }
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
