// The properties window's environment as the program has it: the add-in host for the
// builder's events, the document manager for settings and the status bar, the project
// explorer for handler code and the "Props" page, the main window for its layout. What the
// form documents know (the form's class, help, the active document, the automation objects
// of a property set, a class and a value list) is asked through the functions below; any
// left unset answers "none".
#pragma once

#include <functional>

#include "properties/PropertiesHost.h"

class clsAddIns;
class clsDocuments;
class frmProjectEx;
class MainWindowServices;

class EnvironmentPropertiesHost final : public PropertiesHost {
public:
    EnvironmentPropertiesHost(clsAddIns& addIns, clsDocuments& documents, frmProjectEx& explorer,
                              MainWindowServices& main)
        : addIns_(addIns), documents_(documents), explorer_(explorer), main_(main) {}

    std::function<std::wstring(FormSurface&)> formClassName;
    std::function<QuilComPtr<IDispatch>(const std::wstring& className)> classObject;
    std::function<void(FormSurface&, const corvane::PropertySet&, const std::string& propertyName)> controlHelp;
    std::function<bool(FormSurface&)> isActiveSurface;
    std::function<QuilComPtr<IDispatch>(FormSurface&, const corvane::PropertySet&)> propertySetObject;
    std::function<QuilComPtr<IDispatch>(ValueListEditor&)> valueListObject;
    // The check mark of the View menu's item follows the window.
    std::function<void(bool shown)> onShown;

    ComVariant AddInEvent(long code, const ComVariant& p1, const ComVariant& p2, const ComVariant& p3) override;
    QuilComPtr<IDispatch> PropertySetObject(FormSurface& surface, const corvane::PropertySet& set) override;
    QuilComPtr<IDispatch> ValueListObject(ValueListEditor& list) override;
    std::wstring FormClassName(FormSurface& surface) override;
    QuilComPtr<IDispatch> ClassObject(const std::wstring& className) override;
    void ViewEvent(const std::wstring& className, const std::wstring& handler) override;
    void ControlHelp(FormSurface& surface, const corvane::PropertySet& set,
                     const std::string& propertyName) override;
    std::wstring Setting(const std::wstring& name) override;
    void SetStatusText(const std::wstring& text) override;
    bool IsActiveSurface(FormSurface& surface) override;
    HWND TabPage() override;
    void ShowTabPage() override;
    void WindowShown(bool shown) override;

private:
    clsAddIns& addIns_;
    clsDocuments& documents_;
    frmProjectEx& explorer_;
    MainWindowServices& main_;
};
