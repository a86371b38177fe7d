/*
 * Calls add-in members late-bound through IDispatch and turns each failure into an AddInFailure of
 * number and text. MemberId looks a name up, CallById invokes the id with the arguments reversed
 * into automation order, and CallByName chains the two. A raised exception is reported with the
 * object's own description, and any other failing HRESULT with the system's message for it.
 */
#include "project/AddInCall.h"
#include "quil/QuilOwners.h"

#include <algorithm>
#include <cwchar>

namespace {

// The system message for hr with trailing line breaks and spaces cut off, or empty when the system
// has no text for it; the buffer FormatMessageW allocates is freed with LocalFree.
std::wstring SystemText(HRESULT hr) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : L"";
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

// For example 0x800A1F41 gives 8001 (0x1F41); any HRESULT of another facility is kept whole.
long NumberOf(HRESULT hr) {
    // Errors raised with a number of their own travel in the control facility.
    return HRESULT_FACILITY(hr) == FACILITY_CONTROL ? HRESULT_CODE(hr) : static_cast<long>(hr);
}

}  // namespace

bool MemberId(IDispatch* object, const wchar_t* name, DISPID* id, AddInFailure* failure) {
    if (!object) {
        if (failure) *failure = {static_cast<long>(E_POINTER), L"No object"};
        return false;
    }
    LPOLESTR member = const_cast<LPOLESTR>(name);
    const HRESULT hr = object->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, id);
    if (FAILED(hr)) {
        if (failure) *failure = {NumberOf(hr), SystemText(hr)};
        return false;
    }
    return true;
}

bool CallByName(IDispatch* object, const wchar_t* name, WORD kind, std::vector<VARIANT> arguments, ComVariant* result,
                AddInFailure* failure) {
    DISPID id = 0;
    // MemberId has already filled failure when the lookup fails, and the && keeps CallById from
    // running then.
    return MemberId(object, name, &id, failure) && CallById(object, id, kind, std::move(arguments), result, failure);
}

bool CallById(IDispatch* object, DISPID id, WORD kind, std::vector<VARIANT> arguments, ComVariant* result,
              AddInFailure* failure) {
    AddInFailure local;
    // With no failure asked for, the report goes to a local that is dropped on return.
    AddInFailure& report = failure ? *failure : local;
    std::reverse(arguments.begin(), arguments.end());  // automation passes the last argument first
    DISPPARAMS parameters{};
    parameters.rgvarg = arguments.empty() ? nullptr : arguments.data();
    parameters.cArgs = static_cast<UINT>(arguments.size());
    EXCEPINFO exception{};
    UINT badArgument = 0;
    ComVariant ignored;
    const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result ? result->Get() : ignored.Get(),
                        &exception, &badArgument);
    if (hr == DISP_E_EXCEPTION) {
        // Lets the object fill the exception fields late, before any of them are read.
        if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
        // An exception with only wCode is wrapped in the control facility so NumberOf gives wCode
        // back: wCode 8001 is reported as 8001.
        const HRESULT code = exception.scode ? exception.scode : MAKE_HRESULT(1, FACILITY_CONTROL, exception.wCode);
        const QuilBstr description = QuilBstr::Adopt(exception.bstrDescription);
        QuilBstr::Adopt(exception.bstrSource);
        QuilBstr::Adopt(exception.bstrHelpFile);
        report = {NumberOf(code), description.Text()};
        return false;
    }
    if (FAILED(hr)) {
        report = {NumberOf(hr), SystemText(hr)};
        return false;
    }
    return true;
}

std::wstring AddInErrorText(const AddInFailure& failure) {
    wchar_t number[16];
    swprintf(number, 16, L"%lX", static_cast<unsigned long>(failure.number));
    return L"Error of addin: 0x" + std::wstring(number) + L"::" + failure.description;
}
