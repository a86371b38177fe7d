/*
 * Turns a control's property-bag save into the statements of its block. SaveActiveXState hands a
 * StateBag to the control's Save, and each Write becomes one statement in a shared SavedState. A
 * font expands to a BeginFont to EndFont run, and a nested persistable object to a bracketed run
 * written by an inner bag over the same state. A picture becomes a "BLOB:" statement whose index
 * is remembered with the picture's bytes. Only after Save succeeds are the pictures added to the
 * document's blob table, their numbers appended to the remembered statements, and the list handed
 * to ReplaceObjectState within one edit step.
 */
#include "ActiveXState.h"

#include <olectl.h>

#include <memory>
#include <vector>

#include "ObjectState.h"
#include "PropertyRules.h"
#include "quil/QuilOwners.h"

namespace corvane {
namespace {

// With length -1 the conversion counts and writes the terminating NUL, which the pop_back below
// drops. With an explicit length, as the BSTR overload passes, no NUL is produced and nothing is
// removed. An empty input or a failed conversion gives an empty string.
std::string Narrow(const wchar_t* text, int length = -1) {
    if (!text) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty()) out.pop_back();  // the NUL
    return out;
}

// Uses the BSTR's stored length, so the whole string is converted, even past an embedded NUL.
std::string Narrow(BSTR text) { return text ? Narrow(text, static_cast<int>(SysStringLen(text))) : std::string(); }

// Screen pixels per inch, read once and cached in a function-local static. The value 96 is used
// when no screen device context is available or the screen reports no positive value.
int ScreenPixelsPerInch() {
    static const int ppi = [] {
        HDC screen = GetDC(nullptr);
        const int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return ppi;
}

// A picture's file bytes, as the picture loader reads them back.
bool PictureBytes(IPicture* picture, std::string& bytes) {
    QuilComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()))) return false;
    LONG size = 0;
    // SaveAsFile reports how many bytes it wrote, and only that many are copied from the locked
    // memory, since the global block may be larger. A failed step or a size of zero returns false
    // and leaves bytes unchanged.
    if (FAILED(picture->SaveAsFile(stream.Get(), TRUE, &size)) || size <= 0) return false;
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(stream.Get(), &memory))) return false;
    const void* data = GlobalLock(memory);
    if (!data) return false;
    bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(size));
    GlobalUnlock(memory);
    return true;
}

// The statements one Save writes, with the pictures still to be added to the blob table.
struct SavedState {
    // One statement per Write, in call order; font and nested-object values add several.
    std::vector<std::string> statements;
    std::vector<std::pair<std::size_t, std::string>> pictures;  // statement index, picture bytes
};

// The bag handed to a control's Save. It only accepts writes: every Read fails with E_INVALIDARG.
// Each value is appended to the SavedState it refers to, and nested bags share that state.
class StateBag final : public IPropertyBag {
public:
    explicit StateBag(SavedState& state) : state_(state) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPropertyBag)) {
            *object = static_cast<IPropertyBag*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of one save; the control must not keep it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR, VARIANT*, IErrorLog*) override { return E_INVALIDARG; }

    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override {
        if (!name || !value) return E_POINTER;
        try {
            const std::string key = Narrow(name);
            // Names are narrowed to the ANSI code page. An empty name, or one containing '=', is
            // refused before anything is appended.
            if (key.empty() || key.find('=') != std::string::npos) return E_INVALIDARG;
            return WriteValue(key, *value);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }

private:
    HRESULT WriteValue(const std::string& key, const VARIANT& given) {
        QuilVariant value;
        // VariantCopyInd follows a by-reference VARIANT to its value, so the switch sees VT_BOOL
        // rather than VT_BOOL | VT_BYREF.
        if (FAILED(VariantCopyInd(value.Get(), const_cast<VARIANT*>(&given)))) return E_INVALIDARG;
        switch (value.Type()) {
        case VT_EMPTY:
        case VT_NULL:
            return Add(key, "");
        case VT_BOOL:
            // Any nonzero VARIANT_BOOL is written as -1, and VARIANT_FALSE as 0.
            return Add(key, V_BOOL(value.Get()) != VARIANT_FALSE ? "-1" : "0");
        case VT_BSTR: {
            std::string text;
            // A negative result from NormaliseText refuses the whole value.
            if (NormaliseText(Narrow(V_BSTR(value.Get())), true, text) < 0) return E_INVALIDARG;
            return Add(key, text);
        }
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return WriteObject(key, V_UNKNOWN(value.Get()));
        default: {
            QuilVariant text;
            // Other types, such as numbers and dates, become text through VariantChangeType. A
            // type it cannot convert is refused.
            if (FAILED(VariantChangeType(text.Put(), value.Get(), 0, VT_BSTR))) return E_INVALIDARG;
            return Add(key, Narrow(V_BSTR(text.Get())));
        }
        }
    }

    // Interfaces are tried in order: font, then picture, then persistable object, so an object
    // that is both a font and a picture is written as a font. A null object gives an empty value,
    // and any other object refuses the value.
    HRESULT WriteObject(const std::string& key, IUnknown* object) {
        if (!object) return Add(key, "");
        QuilComPtr<IFont> font;
        if (SUCCEEDED(object->QueryInterface(IID_IFont, font.PutVoid()))) return WriteFont(key, font.Get());
        QuilComPtr<IPicture> picture;
        if (SUCCEEDED(object->QueryInterface(IID_IPicture, picture.PutVoid()))) {
            std::string bytes;
            // A picture whose bytes cannot be read is written as an empty value.
            if (!PictureBytes(picture.Get(), bytes)) return Add(key, "");
            // The recorded index is statements.size() before Add, which is the index of the
            // "BLOB:" statement that Add appends next.
            state_.pictures.emplace_back(state_.statements.size(), std::move(bytes));
            return Add(key, "BLOB:");  // the number comes with the blob table
        }
        QuilComPtr<IPersistPropertyBag> nested;
        if (SUCCEEDED(object->QueryInterface(IID_IPersistPropertyBag, nested.PutVoid()))) {
            // The inner bag appends to the same SavedState. The nested object's statements
            // therefore land between the two markers, and its pictures' indices point into the
            // same list.
            Add(key, "IDispatchStart");
            StateBag inner(state_);
            const HRESULT hr = nested->Save(&inner, TRUE, TRUE);
            if (FAILED(hr)) return hr;
            return Add(key, "IDispatchEnd");
        }
        return E_INVALIDARG;  // an object the description cannot hold
    }

    HRESULT WriteFont(const std::string& key, IFont* font) {
        BSTR face = nullptr;
        CY size{};
        SHORT weight = 400;
        BOOL italic = FALSE, underline = FALSE, strike = FALSE;
        // Getter results are not checked, so a getter that fails leaves the defaults above: no
        // face, size 0, weight 400 and all flags off.
        font->get_Name(&face);
        QuilBstr faceOwner = QuilBstr::Adopt(face);
        font->get_Size(&size);
        font->get_Weight(&weight);
        font->get_Italic(&italic);
        font->get_Underline(&underline);
        font->get_Strikethrough(&strike);
        std::string faceName = Narrow(face);
        // The face name is kept to at most 31 characters.
        if (faceName.size() > 31) faceName.resize(31);
        // The reader turns a character height of h pixels into h * 72 / ppi points.
        const long long points = size.int64;  // 1/10000 of a point
        // Computes points * ppi / 72 rounded to the nearest pixel, with the 1/10000 scale folded
        // into 720000 and half of that added before dividing. Example: an 8.25-point font is
        // 82500, and at 96 ppi (82500 * 96 + 360000) / 720000 = 11, which is written as -11.
        const long long height = (points * ScreenPixelsPerInch() + 360000) / 720000;
        Add(key, "BeginFont");
        Add("FaceName", faceName);
        Add("Italic", italic ? "1" : "0");
        Add("Underline", underline ? "1" : "0");
        Add("StrikeOut", strike ? "1" : "0");
        Add("Height", std::to_string(-height));
        Add("Weight", std::to_string(weight));
        // EndFont is pushed as it is, without going through PropertyText.
        state_.statements.push_back("EndFont");
        return S_OK;
    }

    HRESULT Add(const std::string& key, const std::string& value) {
        state_.statements.push_back(PropertyText(key, value));
        return S_OK;
    }

    SavedState& state_;
};

}  // namespace

// The document is not touched until the control's Save has succeeded, so a failed save leaves the
// block as it was.
bool SaveActiveXState(FormDocument& document, ControlId id, IUnknown* control, std::string& error) {
    QuilComPtr<IPersistPropertyBag> persist;
    if (!control || FAILED(control->QueryInterface(IID_IPersistPropertyBag, persist.PutVoid()))) {
        error = "the control does not save itself through a property bag";
        return false;
    }
    SavedState state;
    StateBag bag(state);
    // TRUE, TRUE asks the control to clear its dirty flag and to save all of its properties.
    const HRESULT hr = persist->Save(&bag, TRUE, TRUE);
    if (FAILED(hr)) {
        // The HRESULT is printed as an unsigned decimal number.
        error = "the control could not save its properties (error " + std::to_string(static_cast<unsigned long>(hr)) + ")";
        return false;
    }
    EditStep step(document, "Properties");
    // Pictures go into the blob table in the order they were met. A positive number from AddBlob
    // is appended to the remembered statement, so with blob 3 the statement ending "BLOB:" ends
    // "BLOB:3".
    for (auto& [index, bytes] : state.pictures) {
        const int blob = document.AddBlob(std::move(bytes));
        state.statements[index] += blob > 0 ? std::to_string(blob) : std::string();
        // Otherwise the last five characters, the length of "BLOB:", are cut off the statement.
        if (blob <= 0) state.statements[index].resize(state.statements[index].size() - 5);  // no table: no picture
    }
    // A false result from ReplaceObjectState is reported with its own message.
    if (!ReplaceObjectState(document, id, state.statements)) {
        error = "the control's properties cannot be written into its block";
        return false;
    }
    return true;
}

}  // namespace corvane
