/*
 * Answers the properties window's requests for its surroundings by handing each one on: add-in
 * events go to the add-in host, settings and status text go to the document manager, handler code
 * and the Props page go to the project explorer, and layout changes go to the main window.
 * Questions only the form documents can answer go through optional function members; when one is
 * unset, the call answers an empty object or string, false, or does nothing.
 */
#include "properties/EnvironmentPropertiesHost.h"

#include "base/MainWindowServices.h"
#include "project/clsAddIns.h"
#include "project/clsDocuments.h"
#include "project/frmProjectEx.h"

ComVariant EnvironmentPropertiesHost::AddInEvent(long code, const ComVariant& p1, const ComVariant& p2,
                                                 const ComVariant& p3) {
    return addIns_.DispatchAddInEvent(code, p1, p2, p3);
}

QuilComPtr<IDispatch> EnvironmentPropertiesHost::PropertySetObject(FormSurface& surface,
                                                                   const corvane::PropertySet& set) {
    return propertySetObject ? propertySetObject(surface, set) : QuilComPtr<IDispatch>();
}

QuilComPtr<IDispatch> EnvironmentPropertiesHost::ValueListObject(ValueListEditor& list) {
    return valueListObject ? valueListObject(list) : QuilComPtr<IDispatch>();
}

std::wstring EnvironmentPropertiesHost::FormClassName(FormSurface& surface) {
    return formClassName ? formClassName(surface) : std::wstring();
}

QuilComPtr<IDispatch> EnvironmentPropertiesHost::ClassObject(const std::wstring& className) {
    return classObject ? classObject(className) : QuilComPtr<IDispatch>();
}

void EnvironmentPropertiesHost::ViewEvent(const std::wstring& className, const std::wstring& handler) {
    explorer_.ViewEvent(className, handler);
}

void EnvironmentPropertiesHost::ControlHelp(FormSurface& surface, const corvane::PropertySet& set,
                                            const std::string& propertyName) {
    if (controlHelp) controlHelp(surface, set, propertyName);
}

std::wstring EnvironmentPropertiesHost::Setting(const std::wstring& name) { return documents_.GetSettings(name); }

void EnvironmentPropertiesHost::SetStatusText(const std::wstring& text) { documents_.SetStatusText(text, 0); }

bool EnvironmentPropertiesHost::IsActiveSurface(FormSurface& surface) {
    // An unset function answers false, so no surface counts as active.
    return isActiveSurface && isActiveSurface(surface);
}

HWND EnvironmentPropertiesHost::TabPage() { return explorer_.PropertiesPanel(); }

void EnvironmentPropertiesHost::ShowTabPage() {
    // SelectPropTab switches pages only while the Props tab exists, and the explorer is shown
    // first so the page is visible when it does.
    if (!explorer_.IsShown()) explorer_.Show();
    explorer_.SelectPropTab();
}

void EnvironmentPropertiesHost::WindowShown(bool shown) {
    // The main window re-lays out on both showing and hiding. The active form is cleared only on
    // hiding, before the View menu's check mark is told.
    main_.Relayout();
    if (!shown) main_.SetActiveForm(nullptr);
    if (onShown) onShown(shown);
}
