// What the properties window asks of the environment around it: the builder add-in's
// answers, the form's C++ class and its class object, the code of an event handler, help,
// settings and the status bar, and the project explorer's page when the window lives there.
// The application answers (EnvironmentPropertiesHost); tests play it.
#pragma once

#include <windows.h>

#include <string>

#include "PropertySet.h"
#include "base/ComVariant.h"
#include "quil/QuilOwners.h"

class FormSurface;

// The value list of a type-262 property, as the builder fills it (add-in event 35).
class ValueListEditor {
public:
    virtual ~ValueListEditor() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const std::wstring& text) = 0;
    virtual int ListCount() const = 0;
    virtual std::wstring List(int index) const = 0;
};

class PropertiesHost {
public:
    virtual ~PropertiesHost() = default;

    // ---- the builder add-in ----
    // The current add-in's answer to an event: 34 (a type-262 property's type), 35 (fill its
    // value list), 64 (a new handler's name), 65 (may a handler be unbound); "0" when no
    // add-in answers.
    virtual ComVariant AddInEvent(long code, const ComVariant& p1, const ComVariant& p2, const ComVariant& p3) = 0;
    // The objects the add-in is handed with those events; null while there is none.
    virtual QuilComPtr<IDispatch> PropertySetObject(FormSurface& surface, const corvane::PropertySet& set) = 0;
    virtual QuilComPtr<IDispatch> ValueListObject(ValueListEditor& list) = 0;

    // ---- the form's class and the code ----
    // The form's C++ class, asking the user when it cannot be found; empty when none.
    virtual std::wstring FormClassName(FormSurface& surface) = 0;
    // The class as the project component hands it to add-ins; null when unknown.
    virtual QuilComPtr<IDispatch> ClassObject(const std::wstring& className) = 0;
    // Shows a handler's code in its class's source.
    virtual void ViewEvent(const std::wstring& className, const std::wstring& handler) = 0;
    // Help on a control's property (F1), through the surface's form document.
    virtual void ControlHelp(FormSurface& surface, const corvane::PropertySet& set,
                             const std::string& propertyName) = 0;

    // ---- the environment ----
    // A setting of the document manager ("PROPERTIES_WINDOW_AS_TAB", "PROPERTIES_WINDOW_DOCKABLE").
    virtual std::wstring Setting(const std::wstring& name) = 0;
    virtual void SetStatusText(const std::wstring& text) = 0;
    // Whether the surface's form document is the active document.
    virtual bool IsActiveSurface(FormSurface& surface) = 0;
    // The project explorer's properties page, and bringing it up.
    virtual HWND TabPage() = 0;
    virtual void ShowTabPage() = 0;
    // The window was closed with its close box (or shown again): no document is active then.
    virtual void WindowShown(bool shown) = 0;
};
