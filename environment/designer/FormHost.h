// What a form document needs around it: the main window, the status bar and settings, the
// builder add-in's events, the project's classes, the toolbox's tool, and the properties
// window. The application answers; tests play it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "PropertySet.h"
#include "base/ComVariant.h"
#include "base/MainWindowServices.h"
#include "quil/QuilOwners.h"

class FormSurface;
class frmDocForm;

// The properties window as the form documents drive it.
class PropertiesView {
public:
    virtual ~PropertiesView() = default;
    // Shows that property set (the form's own, or a control's) of the surface.
    virtual void SelectControl(FormSurface& surface, const corvane::PropertySet& properties) = 0;
    // Several controls are selected on the surface.
    virtual void SelectMany(FormSurface& surface) = 0;
    // The surface's controls changed (added, deleted, renamed): the drop-down follows.
    virtual void ReloadAllControls(FormSurface& surface) = 0;
    virtual void DontSelectControl() = 0;
    // The property set it shows, when it belongs to that surface.
    virtual std::optional<corvane::PropertySet> Shown(FormSurface& surface) = 0;
    // The surface is going: nothing of it may be kept.
    virtual void ForgetSurface(FormSurface& surface) = 0;
    virtual void ShowWindow() = 0;
};

class FormHost {
public:
    virtual ~FormHost() = default;
    virtual MainWindowServices& Main() = 0;
    virtual void SetStatusText(const std::wstring& text, int level) = 0;
    virtual std::wstring EnvironmentSetting(const std::wstring& name) = 0;
    // An event for the current add-in (the builder); "0" when there is none.
    virtual QuilVariant RaiseAddInEvent(long code, const QuilVariant& p1 = {}, const QuilVariant& p2 = {},
                                        const QuilVariant& p3 = {}) = 0;
    // The project's classes: whether one is known, all their names, and one as the object
    // add-ins are handed (null when unknown).
    virtual bool ClassExists(const std::wstring& className) = 0;
    virtual std::vector<std::wstring> ClassNames() = 0;
    virtual QuilComPtr<IDispatch> ClassObject(const std::wstring& className) = 0;
    // The toolbox: the kind key of the tool pressed (empty for the pointer), and back to
    // the pointer (every surface's tool too).
    virtual std::string PressedToolKey() = 0;
    virtual void SelectPointer() = 0;
    // The form document window menu popup ("mnuFormPopup") at a screen point.
    virtual void ShowFormPopup(frmDocForm& document, POINT screen) = 0;
    // Help on a topic of a help file.
    virtual void PresentTopic(const std::wstring& helpFile, long topic) = 0;
    // The registry forgets a closing document.
    virtual void FormClosed(frmDocForm& document) = 0;
    virtual PropertiesView* Properties() = 0;
};
