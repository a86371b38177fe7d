// The dispatch driver against an object that records what each call brought.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "QuilGauge.h"
#include "quil/QuilDispatchDriver.h"

namespace {

// Stands in for an automation object: each Invoke is stored as a Call, and next and raise decide
// what the following Invoke returns.
class Recorder final : public IDispatch {
public:
    // One recorded Invoke. Each vector has one entry per positional argument, except named, which
    // holds the named argument IDs.
    struct Call {
        DISPID id = 0;
        WORD flags = 0;
        std::vector<VARTYPE> types;      // as they arrive: the last argument first
        std::vector<std::wstring> texts; // each argument as text
        std::vector<const void*> pointers;  // what each argument refers to, if anything
        std::vector<DISPID> named;
    };
    std::vector<Call> calls;
    VARIANT next;  // what the next call returns
    // When set, Invoke fills the exception record and fails with DISP_E_EXCEPTION instead of
    // returning next.
    bool raise = false;

    Recorder() { VariantInit(&next); }
    ~Recorder() { VariantClear(&next); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The recorder lives as a fixture member, so reference counts are not tracked: these return
    // fixed values and nothing is ever deleted through Release.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override {
        Call call;
        call.id = id;
        call.flags = flags;
        // Automation passes arguments in reverse, so rgvarg[0] is the last argument the caller
        // wrote; the recorded vectors keep that order.
        for (UINT i = 0; i < params->cArgs; ++i) {
            VARIANTARG& arg = params->rgvarg[i];
            call.types.push_back(V_VT(&arg));
            // By-reference values, arrays and interface pointers all keep their pointer in the
            // same place in the VARIANT union, so V_BYREF reads each one; other types record null.
            call.pointers.push_back((V_VT(&arg) & (VT_BYREF | VT_ARRAY)) || V_VT(&arg) == VT_DISPATCH ||
                                            V_VT(&arg) == VT_UNKNOWN
                                        ? V_BYREF(&arg)
                                        : nullptr);
            VARIANT text;
            VariantInit(&text);
            // A by-reference variant is followed to the value it points at before being turned
            // into text.
            const VARIANT* source = V_VT(&arg) == (VT_BYREF | VT_VARIANT) ? V_VARIANTREF(&arg) : &arg;
            // A by-reference boolean is recorded as its number, -1 for true. It is then
            // overwritten with false, so the test can see whether the change reaches the caller's
            // variable.
            if (V_VT(&arg) == (VT_BYREF | VT_BOOL)) {
                call.texts.push_back(std::to_wstring(*V_BOOLREF(&arg)));
                *V_BOOLREF(&arg) = VARIANT_FALSE;  // the object changes it
            } else if (SUCCEEDED(VariantChangeType(&text, const_cast<VARIANT*>(source), 0, VT_BSTR))) {
                call.texts.push_back(std::wstring(V_BSTR(&text), SysStringLen(V_BSTR(&text))));
            } else {
                // Types that have no text form, such as interface pointers or arrays, record a
                // question mark.
                call.texts.push_back(L"?");
            }
            VariantClear(&text);
        }
        // Named argument IDs, for example DISPID_PROPERTYPUT on a property put.
        for (UINT i = 0; i < params->cNamedArgs; ++i) call.named.push_back(params->rgdispidNamedArgs[i]);
        calls.push_back(call);
        if (raise) {
            // These strings are handed to the caller through EXCEPINFO, which the caller owns
            // under automation rules; DISP_E_EXCEPTION tells the caller to read that record.
            exception->bstrDescription = SysAllocString(L"It broke.");
            exception->bstrSource = SysAllocString(L"Recorder");
            exception->bstrHelpFile = SysAllocString(L"recorder.hlp");
            exception->dwHelpContext = 77;
            exception->scode = E_ACCESSDENIED;
            return DISP_E_EXCEPTION;
        }
        // The caller may pass no result when it wants none; otherwise it gets its own copy of
        // next.
        if (result) VariantCopy(result, &next);
        return S_OK;
    }
};

class DispatchDriver : public ::testing::Test {
protected:
    Recorder object;
    // Declared after object, so the driver is built on an existing recorder and destroyed before
    // it.
    QuilDispatchDriver driver{&object};
};

}  // namespace

TEST_F(DispatchDriver, ArgumentsArriveInAutomationOrder) {
    BSTR text = SysAllocString(L"hello");
    // The description string carries one type code per argument, in the order the arguments are
    // written: here a string, then an integer.
    driver.InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x08\x03", text, 5);
    SysFreeString(text);  // the driver sent a copy of its own
    ASSERT_EQ(object.calls.size(), 1u);
    EXPECT_EQ(object.calls[0].types, (std::vector<VARTYPE>{VT_I4, VT_BSTR}));  // the first argument is last
    EXPECT_EQ(object.calls[0].texts, (std::vector<std::wstring>{L"5", L"hello"}));
    EXPECT_TRUE(object.calls[0].named.empty());
    // GetLastResult keeps the HRESULT of the last call.
    EXPECT_EQ(driver.GetLastResult(), S_OK);
}

TEST_F(DispatchDriver, EachCodeSendsItsType) {
    CY money{};
    // CY stores its value multiplied by 10000, so 25000 means 2.5.
    money.int64 = 25000;
    VARIANT loose;
    VariantInit(&loose);
    V_VT(&loose) = VT_I2;
    V_I2(&loose) = 9;
    // Eleven codes for eleven arguments. The expected list below is this same list read from the
    // end, so texts[0] is the last argument and texts[10] the first.
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x02\x04\x05\x06\x07\x0a\x0b\x11\x7c\x7f\x0c", 70000,
                        1.5, 2.25, &money, 3.0, 12, 5, 300, loose, "ansi", loose);
    ASSERT_EQ(object.calls.size(), 1u);
    // The last argument, a VARIANT under code 12, arrives by reference, while the same VARIANT
    // under code 124 arrives as its own VT_I2.
    const std::vector<VARTYPE> expected = {VT_BYREF | VT_VARIANT, VT_BSTR, VT_I2, VT_UI1, VT_BOOL, VT_ERROR,
                                           VT_DATE,  VT_CY,   VT_R8,  VT_R8,  VT_I2};
    // The narrowing codes keep the low bits: 300 - 256 = 44, and 70000 - 65536 = 4464.
    EXPECT_EQ(object.calls[0].types, expected);
    EXPECT_EQ(object.calls[0].texts[1], L"ansi");     // code 127: ANSI text becomes a string
    EXPECT_EQ(object.calls[0].texts[3], L"44");       // code 17: the low byte of 300
    EXPECT_EQ(object.calls[0].texts[4], L"-1");       // code 11: non-zero is -1
    EXPECT_EQ(object.calls[0].texts[10], L"4464");    // code 2: the low 16 bits of 70000
}

TEST_F(DispatchDriver, VariantArraysAndByReferenceBooleans) {
    VARIANT items[3];
    for (int i = 0; i < 3; ++i) {
        VariantInit(&items[i]);
        V_VT(&items[i]) = VT_I4;
        V_I4(&items[i]) = 10 + i;
    }
    short flag = 1;
    // "~" followed by code 125 takes a count and a pointer to that many variants, each sent as its
    // own argument, so the three items plus the flag make four. Code 139 is code 11, boolean, with
    // 128 added for by reference.
    driver.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, "~\x7d\x8b", 3, &items[0], &flag);
    ASSERT_EQ(object.calls.size(), 1u);
    EXPECT_EQ(object.calls[0].types.size(), 4u);
    // The flag was written last, so it arrives first, as -1 for its 1; the three items follow in
    // reverse: 12, 11, 10.
    EXPECT_EQ(object.calls[0].texts, (std::vector<std::wstring>{L"-1", L"12", L"11", L"10"}));
    EXPECT_EQ(flag, 0);  // the object's change comes back as the caller's 0 or 1
}

TEST_F(DispatchDriver, PropertyPutSendsOneNamedArgument) {
    // A property put sends its value as one positional argument plus the named ID
    // DISPID_PROPERTYPUT.
    driver.InvokeHelper(4, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, "\x03", 1);
    ASSERT_EQ(object.calls.size(), 1u);
    EXPECT_EQ(object.calls[0].named, (std::vector<DISPID>{DISPID_PROPERTYPUT}));
    EXPECT_EQ(object.calls[0].types, (std::vector<VARTYPE>{VT_I4}));
    EXPECT_EQ(object.calls[0].texts, (std::vector<std::wstring>{L"1"}));
    driver.Put(4, true);  // the typed form
    // The typed Put takes the type from the C++ bool and sends VT_BOOL without a description
    // string.
    EXPECT_EQ(object.calls[1].types, (std::vector<VARTYPE>{VT_BOOL}));
}

TEST_F(DispatchDriver, ResultsAreConvertedAndStored) {
    // next is what the recorder returns from every following call until it is changed.
    V_VT(&object.next) = VT_BOOL;
    V_BOOL(&object.next) = VARIANT_TRUE;
    int flag = 0;
    // The VARIANT_TRUE result, -1, is stored into the int as 1.
    driver.GetProperty(1, VT_BOOL, &flag);
    EXPECT_EQ(flag, 1);  // not -1
    EXPECT_TRUE(driver.Get<bool>(1));

    VariantClear(&object.next);
    V_VT(&object.next) = VT_BSTR;
    V_BSTR(&object.next) = SysAllocString(L"42");
    long number = 0;
    // A string result is coerced to the requested VT_I4, so "42" stores 42; Get<QuilString>
    // returns it as text.
    driver.GetProperty(1, VT_I4, &number);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(driver.Get<QuilString>(1), "42");

    VariantClear(&object.next);
    V_VT(&object.next) = VT_BSTR;
    V_BSTR(&object.next) = SysAllocString(L"not a number");
    number = 99;
    // When the text cannot become a number, the output is set to 0 rather than left at 99.
    driver.GetProperty(1, VT_I4, &number);
    EXPECT_EQ(number, 0);  // after the coercion warning
}

TEST_F(DispatchDriver, ExceptionsBecomeQuilCOMException) {
    object.raise = true;
    QuilCOMException* caught = nullptr;
    try {
        // The driver throws a pointer to a QuilCOMException, which the catcher then owns and
        // deletes at the end.
        driver.Call<void>(3);
    } catch (QuilCOMException* error) {
        caught = error;
    }
    ASSERT_TRUE(caught);
    // Each EXCEPINFO field the recorder filled in is copied into the exception, with the scode
    // arriving as m_scError.
    EXPECT_EQ(caught->m_strDescription, "It broke.");
    EXPECT_EQ(caught->m_strSource, "Recorder");
    EXPECT_EQ(caught->m_strHelpFile, "recorder.hlp");
    EXPECT_EQ(caught->m_dwHelpContext, 77u);
    EXPECT_EQ(caught->m_scError, E_ACCESSDENIED);
    delete caught;
}

TEST_F(DispatchDriver, MismatchedDescriptionsCallNothing) {
    // Each mismatch below ends in E_INVALIDARG without reaching Invoke, which the empty calls list
    // confirms.
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x03\x03", 1);          // too few arguments
    EXPECT_EQ(driver.GetLastResult(), E_INVALIDARG);
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x08", 5);              // a number for a string
    EXPECT_EQ(driver.GetLastResult(), E_INVALIDARG);
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x03", 1, 2);          // too many
    EXPECT_EQ(driver.GetLastResult(), E_INVALIDARG);
    // A count of a million for code 125, with no array behind it.
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "~\x7d", 1000000, nullptr);  // an absurd count
    EXPECT_EQ(driver.GetLastResult(), E_INVALIDARG);
    VARIANT* const noVariant = nullptr;
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x0c", noVariant);  // by reference, to nothing
    EXPECT_EQ(driver.GetLastResult(), E_INVALIDARG);
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "~\x7d", 2, noVariant);  // two variants, none there
    EXPECT_EQ(driver.GetLastResult(), E_INVALIDARG);
    EXPECT_TRUE(object.calls.empty());

    // A driver with no object fails any call with E_FAIL, and a failed CreateObject leaves it
    // empty.
    QuilDispatchDriver empty;
    empty.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "");
    EXPECT_EQ(empty.GetLastResult(), E_FAIL);
    EXPECT_FALSE(empty.CreateObject("No.Such.Class"));
    EXPECT_EQ(empty.m_pDispatch, nullptr);
}

namespace {

// An object that counts its references, to see who takes and gives back which.
class Counted final : public IDispatch {
public:
    // Starts at 1 for the caller's own reference. AddRef and Release only move the count and never
    // delete, since the object lives on the stack.
    LONG references = 1;
    // Set when QueryInterface runs after the count has reached zero, that is, a use of an object
    // the references say is gone.
    bool usedAfterLastRelease = false;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (references == 0) usedAfterLastRelease = true;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return S_OK;
    }
};

SAFEARRAY* ArrayOf(VARTYPE type, ULONG count) {
    // One dimension of count elements, with lower bound 0.
    SAFEARRAYBOUND bound{count, 0};
    return SafeArrayCreate(type, 1, &bound);
}

}  // namespace

TEST_F(DispatchDriver, AVariantPointerGoesByReference) {
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_I4;
    V_I4(&value) = 5;
    VARIANT* pointer = &value;
    // The typed Call sends a VARIANT* as VT_BYREF | VT_VARIANT; code 252, which is 124 + 128, asks
    // for the same through the description string.
    driver.Call<void>(9, pointer);                                            // typed
    driver.InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, "\xfc", pointer);  // code 124 + by reference
    ASSERT_EQ(object.calls.size(), 2u);
    for (const Recorder::Call& call : object.calls) {
        EXPECT_EQ(call.types, (std::vector<VARTYPE>{VT_BYREF | VT_VARIANT}));
        EXPECT_EQ(call.pointers[0], &value);  // the caller's own variant, not a copy
        EXPECT_EQ(call.texts[0], L"5");
    }
    EXPECT_EQ(driver.GetLastResult(), S_OK);
}

TEST_F(DispatchDriver, SafeArraysTravelAsArraysOfTheirOwnElementType) {
    const VARTYPE elements[] = {VT_UI1, VT_I2, VT_I4, VT_R8, VT_BSTR, VT_DISPATCH, VT_UNKNOWN, VT_VARIANT, VT_BOOL};
    for (VARTYPE element : elements) {
        // Three elements of each type. The loop checks that the array's own element type decides
        // the VARTYPE, whatever the description code.
        SAFEARRAY* array = ArrayOf(element, 3);
        ASSERT_TRUE(array);
        object.calls.clear();
        // Four calls per type: by value at indices 0 and 2, by reference at 1 and 3. Code 155,
        // which is 27 + 128, is the by-reference form.
        driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x1b", array);          // code 27
        driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x9b", &array);         // by reference
        driver.Call<void>(1, array);                                                    // typed, both ways
        driver.Call<void>(1, &array);
        ASSERT_EQ(object.calls.size(), 4u) << element;
        // For example, an array of VT_I4 travels as VT_ARRAY | VT_I4, and by reference with
        // VT_BYREF added.
        const VARTYPE byValue = static_cast<VARTYPE>(VT_ARRAY | element);
        const VARTYPE byReference = static_cast<VARTYPE>(VT_BYREF | VT_ARRAY | element);
        for (int i : {0, 2}) {
            EXPECT_EQ(object.calls[i].types, std::vector<VARTYPE>{byValue}) << element;
            // The object receives the caller's own array, or for by-reference calls the address of
            // the caller's pointer, not a copy.
            EXPECT_EQ(object.calls[i].pointers[0], array);
        }
        for (int i : {1, 3}) {
            EXPECT_EQ(object.calls[i].types, std::vector<VARTYPE>{byReference}) << element;
            EXPECT_EQ(object.calls[i].pointers[0], &array);
        }
        SafeArrayDestroy(array);
    }

    // No array: nothing to misread, an array of variants. An array that cannot say what
    // it holds is refused, not guessed at.
    object.calls.clear();
    SAFEARRAY* none = nullptr;
    // Both null arrays go out in one call as arrays of variants; the expected list is reversed, so
    // the by-reference one comes first.
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x1b\x9b", none, &none);
    ASSERT_EQ(object.calls.size(), 1u);
    EXPECT_EQ(object.calls[0].types, (std::vector<VARTYPE>{VT_BYREF | VT_ARRAY | VT_VARIANT, VT_ARRAY | VT_VARIANT}));
    SAFEARRAY* untyped = nullptr;
    // A descriptor made this way records no element type, only the four-byte element size set
    // next; the driver refuses it both by value and by reference.
    ASSERT_EQ(SafeArrayAllocDescriptor(1, &untyped), S_OK);
    untyped->cbElements = 4;
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x1b", untyped);
    EXPECT_EQ(driver.GetLastResult(), E_INVALIDARG);
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x9b", &untyped);
    EXPECT_EQ(driver.GetLastResult(), E_INVALIDARG);
    // Still one call: the two refused calls never reached the object.
    EXPECT_EQ(object.calls.size(), 1u);
    // Only a descriptor was allocated, so it is freed with the matching descriptor call.
    SafeArrayDestroyDescriptor(untyped);
}

TEST_F(DispatchDriver, StringsKeepTheirWholeLength) {
    // A three-character BSTR with a NUL in the middle.
    BSTR withNul = SysAllocStringLen(L"a\0b", 3);
    const wchar_t* plain = L"plain";
    // Code 8 takes a BSTR, a plain wide pointer or a literal alike; the reversed texts show the
    // BSTR arrived with all three characters, NUL included.
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x08\x08\x08", withNul, plain, L"literal");
    driver.Call<void>(1, withNul);
    SysFreeString(withNul);
    ASSERT_EQ(object.calls.size(), 2u);
    using namespace std::string_literals;
    // The s suffix builds a std::wstring that keeps the embedded NUL; without it, the literal
    // would stop at "a".
    EXPECT_EQ(object.calls[0].texts, (std::vector<std::wstring>{L"literal", L"plain", L"a\0b"s}));
    EXPECT_EQ(object.calls[1].texts, (std::vector<std::wstring>{L"a\0b"s}));
}

TEST_F(DispatchDriver, InterfacePointersTravelAsTheyAre) {
    Counted other;
    IDispatch* dispatch = &other;
    IUnknown* unknown = &other;
    // Code 9 sends an IDispatch and code 13 an IUnknown, the same types the typed Call takes from
    // the pointer types.
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x09\x0d", dispatch, unknown);  // codes 9 and 13
    driver.Call<void>(1, dispatch, unknown);
    ASSERT_EQ(object.calls.size(), 2u);
    for (const Recorder::Call& call : object.calls) {
        EXPECT_EQ(call.types, (std::vector<VARTYPE>{VT_UNKNOWN, VT_DISPATCH}));
        // Both pointers arrive unchanged, in reverse order.
        EXPECT_EQ(call.pointers, (std::vector<const void*>{unknown, dispatch}));
    }
    EXPECT_EQ(other.references, 1);  // the call borrowed them
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, "\x09", nullptr);  // none is an argument too
    EXPECT_EQ(object.calls.back().types, (std::vector<VARTYPE>{VT_DISPATCH}));
}

TEST_F(DispatchDriver, AVariantResultGivesBackWhatTheCallersVariantHeld) {
    Counted held;
    VARIANT result;
    VariantInit(&result);
    V_VT(&result) = VT_DISPATCH;
    V_DISPATCH(&result) = &held;
    held.AddRef();  // the variant's reference
    V_VT(&object.next) = VT_I4;
    V_I4(&object.next) = 12;
    // Asking for VT_VARIANT writes the result into the caller's variant, whose old VT_DISPATCH
    // content is released first.
    driver.GetProperty(1, VT_VARIANT, &result);
    EXPECT_EQ(held.references, 1);  // released, not overwritten and leaked
    EXPECT_EQ(V_VT(&result), VT_I4);
    EXPECT_EQ(V_I4(&result), 12);
    // Clears the VT_I4 result, which holds nothing to release.
    VariantClear(&result);
}

TEST(DispatchDriverReferences, TheAddReferenceFlagSaysWhetherTheCallerKeepsItsOwn) {
    // Each case gives the reference count expected while the driver holds the object and after the
    // driver is gone.
    struct Case {
        const char* name;
        bool addReference;
        bool byConstructor;
        LONG whileAttached;  // the caller's reference included
        LONG afterwards;
    };
    // With addReference the driver adds its own reference, 1 to 2, and drops it at the end, back
    // to 1. Without it, the driver adopts the caller's single reference and its final Release
    // takes the count to 0.
    const Case cases[] = {
        {"constructor, extra reference", true, true, 2, 1},
        {"constructor, adopting", false, true, 1, 0},
        {"attach, extra reference", true, false, 2, 1},
        {"attach, adopting", false, false, 1, 0},
    };
    for (const Case& c : cases) {
        Counted object;  // one reference: the caller's
        {
            // In the attach cases the driver starts empty, and the flag is set through m_bAddRef
            // before Attach.
            QuilDispatchDriver driver(c.byConstructor ? &object : nullptr, c.addReference);
            if (!c.byConstructor) {
                driver.m_bAddRef = c.addReference;
                EXPECT_TRUE(driver.Attach(&object)) << c.name;
            }
            EXPECT_EQ(driver.m_pDispatch, &object) << c.name;
            EXPECT_EQ(object.references, c.whileAttached) << c.name;
        }
        EXPECT_EQ(object.references, c.afterwards) << c.name;
    }
}

TEST(DispatchDriverReferences, AttachingThePointerHeldAlreadyKeepsItAlive) {
    for (const bool addReference : {true, false}) {
        Counted object;  // one reference, which the driver takes over
        {
            QuilDispatchDriver driver(&object, false);
            driver.m_bAddRef = addReference;
            // In adopting mode Attach takes over one more reference, so the count first goes to 2.
            // Both modes end at 1, so re-attaching leaves exactly the one reference the driver
            // holds.
            if (!addReference) object.AddRef();  // the reference an adopting Attach takes over
            // Attaching the pointer already held must keep the object alive throughout;
            // usedAfterLastRelease would show a QueryInterface made after the count hit zero.
            EXPECT_TRUE(driver.Attach(driver.m_pDispatch));
            EXPECT_FALSE(object.usedAfterLastRelease) << addReference;
            EXPECT_EQ(driver.m_pDispatch, &object);
            EXPECT_EQ(object.references, 1) << addReference;
        }
        // Destroying the driver gives up the last reference.
        EXPECT_EQ(object.references, 0) << addReference;
    }
}

TEST(DispatchDriverCreate, CreatesFromAClassIdentifierText) {
    DWORD cookie = 0;
    // Registers the gauge's class object so CreateObject can find a class served in this process;
    // the cookie revokes it at the end.
    ASSERT_EQ(QuilGauge::RegisterClassObject(&cookie), S_OK);
    struct Case {
        const char* text;
        bool created;
    };
    // Braced text is read as a class identifier. Only the texts marked true name the registered
    // class, in either letter case; a shortened one, an unregistered one and a lone brace must
    // fail.
    const Case cases[] = {
        {"{6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}", true},
        {"{6c1e5a10-3b1f-4c2b-9a51-1a0f00c0a004}", true},   // any case
        {"{6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A0}", false},     // cut short
        {"{00000000-0000-0000-0000-0000000000AB}", false},   // nobody serves it
        {"{", false},
    };
    for (const Case& c : cases) {
        QuilDispatchDriver driver;
        // On failure m_pDispatch stays null and the last result holds a failing HRESULT.
        EXPECT_EQ(driver.CreateObject(c.text), c.created) << c.text;
        EXPECT_EQ(driver.m_pDispatch != nullptr, c.created) << c.text;
        if (!c.created) {
            EXPECT_TRUE(FAILED(driver.GetLastResult())) << c.text;
            continue;
        }
        // A property put and then a get on ID 2 show a working object behind the pointer: 30 goes
        // in and comes back.
        driver.Put(2, 30L);
        EXPECT_EQ(driver.Get<long>(2), 30) << c.text;  // a working object behind it
    }
    CoRevokeClassObject(cookie);
}
