// The properties window's place in the environment: created once after the forms registry,
// it follows the active form document's selection; the form documents reach it through
// the designer's view of it, and it reaches the environment through its host.
#include "app/Application.h"
#include "automation/EnvironmentFaces.h"
#include "designer/SurfaceFace.h"
#include "designer/clsForms.h"
#include "project/clsAddIns.h"
#include "project/clsDocuments.h"
#include "project/clsProject.h"
#include "project/frmProjectEx.h"
#include "properties/EnvironmentPropertiesHost.h"
#include "properties/frmPropertiesEx.h"

namespace {

// The properties window as the form documents see it.
class PropertiesWindowView final : public PropertiesView {
public:
    explicit PropertiesWindowView(frmPropertiesEx& window) : window_(window) {}
    void SelectControl(FormSurface& surface, const corvane::PropertySet& properties) override {
        window_.SelectControl(surface, properties);
    }
    void SelectMany(FormSurface& surface) override { window_.SelectMany(surface); }
    void ReloadAllControls(FormSurface& surface) override { window_.ReloadAllControls(surface); }
    void DontSelectControl() override { window_.DontSelectControl(); }
    std::optional<corvane::PropertySet> Shown(FormSurface& surface) override {
        return window_.GetSelectedProps(surface);
    }
    void ForgetSurface(FormSurface& surface) override { window_.ForgetSurface(surface); }
    void ShowWindow() override { window_.SetVisible(); }

private:
    frmPropertiesEx& window_;
};

}  // namespace

frmDocForm* QuillonApplication::FormOfSurface(const FormSurface& surface) const {
    if (!forms_) return nullptr;
    for (const auto& document : forms_->Documents())
        if (document->Surface() == &surface) return document.get();
    return nullptr;
}

void QuillonApplication::CreatePropertiesWindow() {
    propertiesHost_ = std::make_unique<EnvironmentPropertiesHost>(*addIns_, *documents_, *explorer_, *main_);
    EnvironmentPropertiesHost& host = *propertiesHost_;
    host.formClassName = [this](FormSurface& surface) {
        frmDocForm* document = FormOfSurface(surface);
        return document ? document->GetFormClassName() : std::wstring();
    };
    host.classObject = [this](const std::wstring& className) { return FindClassObject(projectFace_.Get(), className); };
    host.isActiveSurface = [this](FormSurface& surface) {
        frmDocForm* document = FormOfSurface(surface);
        return document && document->Handle() && document->Handle() == main_->GetActiveForm();
    };
    host.propertySetObject = [this](FormSurface& surface, const corvane::PropertySet& set) {
        QuilComPtr<IDispatch> object;
        if (frmDocForm* document = FormOfSurface(surface))
            object = QuilComPtr<IDispatch>(CreatePropertySetFace(document->Lifeline(), set.Id()));
        return object;
    };
    // The builder fills the lists of the properties it types through the list itself.
    host.valueListObject = [this](ValueListEditor&) {
        return QuilComPtr<IDispatch>(CreateValueListFace(properties_->ListEditor()));
    };
    host.controlHelp = [this](FormSurface& surface, const corvane::PropertySet& set, const std::string& name) {
        if (frmDocForm* document = FormOfSurface(surface)) document->GetControlHelp(set, name);
    };

    properties_ = std::make_unique<frmPropertiesEx>(host);
    if (!properties_->Create(main_->DockingArea(0))) throw QuillonError(5, L"The properties window could not be created");
    properties_->DontSelectControl();
    propertiesView_ = std::make_unique<PropertiesWindowView>(*properties_);
    forms_->properties = propertiesView_.get();

    // F4 and the toolbar's button: the properties window for a form, the file's shell
    // properties otherwise.
    main_->Commands().Register(L"mnuFileProperties", [this](int) {
        HWND active = main_->GetActiveForm();
        for (const auto& document : forms_->Documents()) {
            if (document->Handle() && document->Handle() == active) {
                properties_->SetVisible();
                return;
            }
        }
        project_->ShowSelectedFileProperties();
    });
}

void QuillonApplication::DestroyPropertiesWindow() {
    // The form documents tell it to forget their surfaces as they close: it goes after them.
    if (forms_) forms_->properties = nullptr;
    propertiesView_.reset();
    properties_.reset();
    propertiesHost_.reset();
}
