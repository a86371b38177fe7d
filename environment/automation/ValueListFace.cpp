// A combo box's list as an automation object: what the builder fills a property's value
// list through. It holds the window, not the properties window's objects, so a face an
// add-in keeps can only fail once the list is gone.
#include "automation/EnvironmentFaces.h"
#include "base/FaceGuard.h"
#include "quil/QuilAutomationObject.h"

namespace {

constexpr long kListGone = 8030;

class ValueListFace final : public QuilAutomationObject<IQuilValueList, &IID_IQuilValueList> {
public:
    explicit ValueListFace(HWND list) : list_(list) {}

    HRESULT STDMETHODCALLTYPE AddItem(BSTR text) override {
        return FaceGuard([&] {
            const std::wstring item = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
            SendMessageW(List(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Clear() override {
        return FaceGuard([&] {
            SendMessageW(List(), CB_RESETCONTENT, 0, 0);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_ListCount(long* count) override {
        if (!count) return E_POINTER;
        return FaceGuard([&] {
            *count = static_cast<long>(SendMessageW(List(), CB_GETCOUNT, 0, 0));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_List(long index, BSTR* text) override {
        if (!text) return E_POINTER;
        return FaceGuard([&] {
            const LRESULT length = SendMessageW(List(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
            if (length < 0) throw QuillonError(kListGone + 1, L"The list has no entry " + std::to_wstring(index));
            std::wstring entry(static_cast<size_t>(length) + 1, L'\0');
            SendMessageW(List(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
            entry.resize(static_cast<size_t>(length));
            *text = SysAllocStringLen(entry.data(), static_cast<UINT>(entry.size()));
            return S_OK;
        });
    }

private:
    HWND List() const {
        if (!IsWindow(list_)) throw QuillonError(kListGone, L"The list was closed");
        return list_;
    }
    HWND list_;
};

}  // namespace

IQuilValueList* CreateValueListFace(HWND list) { return new ValueListFace(list); }
