// TestAddIn: an add-in that records every event and does to the environment what the test
// asks of it through Run.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <set>
#include <string>
#include <vector>

#include "quil/QuilAutomationObject.h"
#include "quil/QuilOwners.h"
#include "quillonenv.h"
#include "testaddin.h"

class TestAddIn final : public QuilAutomationObject<IQuilTestAddIn, &IID_IQuilTestAddIn> {
public:
    TestAddIn(long id, std::wstring longName) : id_(id), longName_(std::move(longName)) {}

    HRESULT STDMETHODCALLTYPE OnEvent(LONG EventID, VARIANT p1, VARIANT p2, VARIANT p3, VARIANT* result) override;
    HRESULT STDMETHODCALLTYPE GetLongName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetId(LONG* id) override;
    HRESULT STDMETHODCALLTYPE Run(BSTR action, BSTR* answer) override;
    HRESULT STDMETHODCALLTYPE get_Events(BSTR* lines) override;

private:
    std::wstring Do(const std::vector<std::wstring>& words);
    IPictureDisp* Picture();

    long id_;
    std::wstring longName_;
    std::vector<std::wstring> events_;
    QuilComPtr<IQuilDocuments> documents_;
    QuilComPtr<IPictureDisp> picture_;
    std::set<std::wstring> enabled_;
    long failOn_ = 0;
    long hangOn_ = 0;
    DWORD hangMilliseconds_ = 0;
    long crashOn_ = 0;
    long helpRows_ = 2;  // the help files it lists (event 167), 0 to 3
};
