// An automation object made of named members, each answered by a function of the test:
// the environment's document manager, menu handler, project and add-ins as Tablemaker
// sees them, late bound by name.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "quil/QuilOwners.h"
#include "quil/com/QuilUnknown.h"

namespace quil::tablemaker::testing {

// A call as the object received it: the member's name and the arguments in written order.
struct Call {
    std::wstring member;
    std::vector<QuilVariant> arguments;
};

class FakeDispatch final : public QuilUnknown<IDispatch, &IID_IDispatch> {
public:
    // Answers a call; a failed HRESULT fails it.
    using Member = std::function<HRESULT(const std::vector<QuilVariant>& arguments, QuilVariant& result)>;

    static QuilComPtr<FakeDispatch> Make() { return QuilComPtr<FakeDispatch>(new FakeDispatch()); }

    void Answer(const std::wstring& name, Member member) {
        members_.push_back({name, std::move(member)});
    }
    // A member that gives the same value at every call.
    void Returns(const std::wstring& name, const QuilVariant& value) {
        Answer(name, [value](const std::vector<QuilVariant>&, QuilVariant& result) {
            result = value;
            return S_OK;
        });
    }
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> CallsOf(const std::wstring& name) const {
        std::vector<Call> found;
        for (const Call& call : calls_)
            if (_wcsicmp(call.member.c_str(), name.c_str()) == 0) found.push_back(call);
        return found;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        for (size_t i = 0; i < members_.size(); ++i)
            if (_wcsicmp(members_[i].first.c_str(), names[0]) == 0) {
                ids[0] = static_cast<DISPID>(i + 1);
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        if (id < 1 || static_cast<size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
        Call call{members_[static_cast<size_t>(id - 1)].first, {}};
        for (UINT i = params ? params->cArgs : 0; i > 0; --i) {
            QuilVariant argument;
            const VARIANT& given = params->rgvarg[i - 1];
            VariantCopyInd(argument.Put(), const_cast<VARIANT*>(&given));
            call.arguments.push_back(argument);
        }
        calls_.push_back(call);
        QuilVariant answer;
        const HRESULT hr = members_[static_cast<size_t>(id - 1)].second(call.arguments, answer);
        if (SUCCEEDED(hr) && result) VariantCopy(result, answer.Get());
        return hr;
    }

private:
    FakeDispatch() = default;
    std::vector<std::pair<std::wstring, Member>> members_;
    std::vector<Call> calls_;
};

}  // namespace quil::tablemaker::testing
