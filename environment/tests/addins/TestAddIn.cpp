/*
 * Implements the test add-in. OnEvent logs each event as "id|p1|p2|p3" and answers a few event
 * ids. Run splits a '|'-separated command, and Do either sets how later events behave (fail, hang,
 * crash, enabled names, help rows) or calls the environment through the IQuilDocuments pointer
 * taken at event 250. Event 251 drops that pointer; after that, commands that need it answer "no
 * documents". A failure reaches the test as the text "error:<hresult>:<description>" and not as a
 * failed HRESULT from Run.
 */
#include "TestAddIn.h"

#include <olectl.h>

#include <algorithm>
#include <cwchar>
#include <sstream>

namespace {

// A null BSTR gives empty text; the length comes from SysStringLen, so embedded nulls are kept.
std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : L""; }

std::wstring VariantText(const VARIANT& value) {
    // Unwraps one level of by-reference variant, as a late-bound caller may pass. Objects only
    // report "object" or "nothing", since they have no text. VARIANT_ALPHABOOL makes booleans read
    // "True" or "False", and "?" stands for a failed conversion.
    const VARIANT* inner = value.vt == (VT_BYREF | VT_VARIANT) ? value.pvarVal : &value;
    if (!inner || inner->vt == VT_EMPTY) return L"empty";
    if (inner->vt == VT_NULL) return L"null";
    if (inner->vt == VT_DISPATCH || inner->vt == VT_UNKNOWN) return inner->punkVal ? L"object" : L"nothing";
    VARIANT converted;
    VariantInit(&converted);
    std::wstring text = L"?";
    if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(inner), VARIANT_ALPHABOOL, VT_BSTR)))
        text = Text(converted.bstrVal);
    VariantClear(&converted);
    return text;
}

// Splits on '|': "a||b" gives three words with an empty middle one. A trailing '|' adds no word,
// and empty text gives no words.
std::vector<std::wstring> Split(const std::wstring& text) {
    std::vector<std::wstring> words;
    std::wstringstream stream(text);
    std::wstring word;
    while (std::getline(stream, word, L'|')) words.push_back(word);
    return words;
}

// Eight uppercase hex digits; E_FAIL gives "80004005".
std::wstring Hex(HRESULT hr) {
    wchar_t text[16];
    swprintf(text, 16, L"%08lX", static_cast<unsigned long>(hr));
    return text;
}

// Returns empty text when the thread has no error info set; GetErrorInfo also clears that info, so
// each description is read once.
std::wstring ErrorDescription() {
    IErrorInfo* info = nullptr;
    std::wstring text;
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        info->GetDescription(&description);
        text = Text(description);
        SysFreeString(description);
        info->Release();
    }
    return text;
}

// Puts the description on the thread's error info and returns an error code in FACILITY_CONTROL.
// For example, 1234 (0x4D2) gives 0x800A04D2.
HRESULT Raise(long number, const wchar_t* description) {
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetDescription(const_cast<LPOLESTR>(description));
        IErrorInfo* error = nullptr;
        create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error));
        SetErrorInfo(0, error);
        error->Release();
        create->Release();
    }
    return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number);
}

// Rows of (text shown, tag), numbered from 1 as the environment reads them.
SAFEARRAY* HelpRows(long count) {
    // count rows by 2 columns, both with lower bound 1.
    SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(count), 1}, {2, 1}};
    SAFEARRAY* rows = SafeArrayCreate(VT_VARIANT, 2, bounds);
    const wchar_t* cells[3][2] = {{L"Test help A", L"a.hlp"}, {L"Test help B", L"b.hlp"}, {L"Test help C", L"c.chm"}};
    // count must be 1 to 3, because cells has three rows; Do clamps helpRows_ to 0..3, and OnEvent
    // calls this only when it is above 0.
    for (LONG row = 1; row <= count; ++row)
        for (LONG column = 1; column <= 2; ++column) {
            LONG indices[2] = {row, column};
            VARIANT cell;
            cell.vt = VT_BSTR;
            cell.bstrVal = SysAllocString(cells[row - 1][column - 1]);
            SafeArrayPutElement(rows, indices, &cell);
            // SafeArrayPutElement stores a copy, so clearing the local frees only its own string.
            VariantClear(&cell);
        }
    return rows;
}

}  // namespace

HRESULT STDMETHODCALLTYPE TestAddIn::OnEvent(LONG EventID, VARIANT p1, VARIANT p2, VARIANT p3, VARIANT* result) {
    // Logged before any fail, hang or crash, so the test sees the event even when handling it goes
    // wrong.
    events_.push_back(std::to_wstring(EventID) + L"|" + VariantText(p1) + L"|" + VariantText(p2) + L"|" +
                      VariantText(p3));
    // The result starts empty, so events not answered below return an empty variant.
    VariantInit(result);
    // Failing is checked first: a failed event skips the switch, so failing on 250 keeps the
    // documents pointer from being taken.
    if (EventID == failOn_) return Raise(1234, L"The add-in failed on purpose.");
    // A hang only delays; the event is still handled normally afterwards.
    if (EventID == hangOn_) Sleep(hangMilliseconds_);
    if (EventID == crashOn_) {
        // The exception a write through a null pointer raises, raised outright: under the
        // user-mode emulator that runs 32-bit Wine on Linux, real faults arrive as
        // EXCEPTION_ILLEGAL_INSTRUCTION.
        const ULONG_PTR writeToNull[] = {1, 0};
        RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 2, writeToNull);
    }
    switch (EventID) {
    case 250: {
        // Takes the pointer only from a non-null dispatch argument, whether passed directly or by
        // reference.
        const VARIANT* inner = p1.vt == (VT_BYREF | VT_VARIANT) ? p1.pvarVal : &p1;
        if (inner && inner->vt == VT_DISPATCH && inner->pdispVal)
            inner->pdispVal->QueryInterface(IID_IQuilDocuments, documents_.PutVoid());
        break;
    }
    case 251:
        documents_.Reset();
        break;
    case 130: {
        result->vt = VT_BOOL;
        // True only for names given earlier to Enable. The comparison uses VariantText of p1, so a
        // numeric p1 of 5 matches "Enable|5".
        result->boolVal = enabled_.count(VariantText(p1)) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    }
    case 128:
    case 129:
        // Events 128 and 129 always answer True.
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_TRUE;
        break;
    case 167:
        // With helpRows_ at 0 the result stays empty; the default of 2 lists the a.hlp and b.hlp
        // rows.
        if (helpRows_ > 0) {
            result->vt = VT_ARRAY | VT_VARIANT;
            result->parray = HelpRows(helpRows_);
        }
        break;
    default:
        break;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestAddIn::GetLongName(BSTR* name) {
    *name = SysAllocString(longName_.c_str());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestAddIn::GetId(LONG* id) {
    *id = id_;
    return S_OK;
}

// Each event is one line ending in "\n", in the order received; there is empty text when no event
// came.
HRESULT STDMETHODCALLTYPE TestAddIn::get_Events(BSTR* lines) {
    std::wstring all;
    for (const std::wstring& line : events_) all += line + L"\n";
    *lines = SysAllocString(all.c_str());
    return S_OK;
}

// For example, "HangOn|250|500" becomes the words {HangOn, 250, 500}.
HRESULT STDMETHODCALLTYPE TestAddIn::Run(BSTR action, BSTR* answer) {
    const std::wstring result = Do(Split(Text(action)));
    *answer = SysAllocString(result.c_str());
    return S_OK;
}

IPictureDisp* TestAddIn::Picture() {
    // Builds a 16x16 solid red bitmap only once and caches the picture for later toolbar calls.
    if (!picture_) {
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ previous = SelectObject(dc, bitmap);
        RECT all{0, 0, 16, 16};
        HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
        FillRect(dc, &all, red);
        DeleteObject(red);
        // Deselects the bitmap before the DC is deleted and the picture takes the bitmap, since a
        // bitmap can be selected into only one DC.
        SelectObject(dc, previous);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        PICTDESC description{};
        description.cbSizeofstruct = sizeof description;
        description.picType = PICTYPE_BITMAP;
        description.bmp.hbitmap = bitmap;
        // Passing TRUE gives the bitmap to the picture, which deletes it when the picture is
        // released.
        OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE, picture_.PutVoid());
    }
    return picture_.Get();
}

std::wstring TestAddIn::Do(const std::vector<std::wstring>& words) {
    // Missing words read as empty, and wcstol turns empty or non-numeric text into 0.
    auto word = [&](size_t i) { return i < words.size() ? words[i] : std::wstring(); };
    auto number = [&](size_t i) { return std::wcstol(word(i).c_str(), nullptr, 10); };
    const std::wstring verb = word(0);
    if (verb == L"Enable") {
        enabled_.insert(word(1));
        return L"ok";
    }
    if (verb == L"FailOn") {
        failOn_ = number(1);
        return L"ok";
    }
    if (verb == L"HangOn") {
        hangOn_ = number(1);
        hangMilliseconds_ = static_cast<DWORD>(number(2));
        return L"ok";
    }
    if (verb == L"CrashOn") {
        crashOn_ = number(1);
        return L"ok";
    }
    if (verb == L"HelpRows") {
        // Clamps to the three rows HelpRows can fill: "HelpRows|5" gives 3, and "HelpRows|-1"
        // gives 0.
        helpRows_ = std::max(0L, std::min(3L, number(1)));
        return L"ok";
    }
    // Answers even without the documents object, so a test can tell whether the add-in runs in its
    // own process.
    if (verb == L"ProcessId") return std::to_wstring(GetCurrentProcessId());
    // Every verb below needs the documents object kept from event 250.
    if (!documents_) return L"no documents";

    // The description comes from the thread's error info, which the environment may have set on
    // failure.
    auto failed = [](HRESULT hr) { return L"error:" + Hex(hr) + L":" + ErrorDescription(); };
    if (verb == L"Count") {
        long count = 0;
        const HRESULT hr = documents_->get_AddInCount(&count);
        return FAILED(hr) ? failed(hr) : std::to_wstring(count);
    }
    if (verb == L"Print") {
        BSTR text = SysAllocString(word(1).c_str());
        const HRESULT hr = documents_->PrintOutput(text);
        SysFreeString(text);
        return FAILED(hr) ? failed(hr) : L"ok";
    }
    if (verb == L"Setting") {
        // Late bound, as a script add-in would ask: failures come back as automation exceptions.
        LPOLESTR member = const_cast<LPOLESTR>(L"GetSettings");
        DISPID id = 0;
        HRESULT hr = documents_->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(hr)) return failed(hr);
        VARIANT name;
        name.vt = VT_BSTR;
        name.bstrVal = SysAllocString(word(1).c_str());
        DISPPARAMS parameters{&name, nullptr, 1, 0};
        VARIANT value;
        VariantInit(&value);
        EXCEPINFO exception{};
        hr = documents_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &value, &exception,
                                nullptr);
        VariantClear(&name);
        std::wstring answer;
        // A DISP_E_EXCEPTION carries its code and description in EXCEPINFO, not in the thread's
        // error info.
        if (hr == DISP_E_EXCEPTION)
            answer = L"error:" + Hex(exception.scode) + L":" + Text(exception.bstrDescription);
        else
            answer = FAILED(hr) ? failed(hr) : VariantText(value);
        // The EXCEPINFO fields start zeroed, and SysFreeString ignores null, so freeing all three
        // is fine when Invoke filled none.
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrHelpFile);
        VariantClear(&value);
        return answer;
    }
    if (verb == L"GetFile") {
        BSTR path = SysAllocString(word(1).c_str());
        QuilComPtr<IQuilEditor> editor;
        const HRESULT hr = documents_->GetFile(path, editor.Put());
        SysFreeString(path);
        if (FAILED(hr)) return failed(hr);
        // A successful call that gives no editor answers "nothing".
        if (!editor) return L"nothing";
        VARIANT_BOOL visible = VARIANT_FALSE;
        long lines = 0;
        BSTR first = nullptr;
        editor->get_Visible(&visible);
        editor->get_LineCount(&lines);
        // Lines are numbered from 1; a typical answer is "visible:1 lines:3 first:int main()".
        editor->get_Line(1, &first);
        const std::wstring answer = L"visible:" + std::to_wstring(visible ? 1 : 0) + L" lines:" +
                                    std::to_wstring(lines) + L" first:" + Text(first);
        SysFreeString(first);
        return answer;
    }

    // Unknown verbs also fetch the menu handler first, so they answer "unknown action" only once a
    // handler is obtained.
    QuilComPtr<IQuilMenuHandler> handler;
    const HRESULT got = documents_->GetMenuHandler(handler.Put());
    // A failed call and a missing handler both answer in the error form.
    if (FAILED(got) || !handler) return failed(got);
    BSTR first = SysAllocString(word(1).c_str());
    BSTR second = SysAllocString(word(2).c_str());
    HRESULT hr = S_OK;
    std::wstring answer = L"ok";
    if (verb == L"AddMenu") {
        // The third word, taken as a short, goes with the menu name, and id_ tells the environment
        // which add-in asks.
        hr = handler->AddMenu(first, static_cast<short>(number(2)), id_);
    } else if (verb == L"DeleteMenu") {
        hr = handler->DeleteMenu(first, static_cast<short>(number(2)), id_);
    } else if (verb == L"HelpText") {
        hr = handler->SetMenuHelpText(first, second);
    } else if (verb == L"Toolbar") {
        VARIANT_BOOL added = VARIANT_FALSE;
        hr = handler->AddToolbarButton(first, Picture(), second, &added);
        // A failed call still gets reported in the error form at the return below, whatever added
        // holds.
        answer = added ? L"True" : L"False";
    } else if (verb == L"RemoveToolbar") {
        hr = handler->RemoveToolbarButton(first);
    } else {
        answer = L"unknown action";
    }
    SysFreeString(first);
    SysFreeString(second);
    return FAILED(hr) ? failed(hr) : answer;
}
