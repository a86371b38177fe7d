// The options' two stores in the environment: the document manager's settings and the
// forms registry's.
#pragma once

#include "designer/clsForms.h"
#include "options/OptionsModel.h"
#include "project/clsDocuments.h"

// Routes editor settings to the document manager and form settings to the forms registry. Both are
// held by reference, so they must outlive this store.
class EnvironmentOptionsStore final : public options::OptionsStore {
public:
    EnvironmentOptionsStore(clsDocuments& documents, clsForms& forms) : documents_(documents), forms_(forms) {}

    std::wstring EditorSetting(const std::wstring& name) override { return documents_.GetSettings(name); }
    void SetEditorSetting(const std::wstring& name, const std::wstring& value) override {
        documents_.SetSettings(name, value);
    }
    std::wstring FormSetting(const std::wstring& key) override { return forms_.GetSettings(key); }
    // Form settings are read through GetSettings but written through SaveSettings.
    void SaveFormSetting(const std::wstring& key, const std::wstring& value) override { forms_.SaveSettings(key, value); }

private:
    clsDocuments& documents_;
    clsForms& forms_;
};
