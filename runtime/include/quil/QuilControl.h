// QuilControl: the base of every control on a form. A control receives its block of the
// form description, creates its child window (or, for labels and images, none: the form
// draws them) and raises its events through the form's event table.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include "quil/QuilEvents.h"
#include "quil/QuilFormReader.h"
#include "quil/QuilString.h"
#include "quil/QuilTabWord.h"
#include "quil/QuilOwners.h"

class QuilWindow;
class QuilControl;

// Event identifiers the native controls raise.
enum QuilEventId : LONG {
    kQuilEventClick = -600,
    kQuilEventDblClick = -601,
    kQuilEventKeyDown = -602,
    kQuilEventKeyPress = -603,
    kQuilEventKeyUp = -604,
    kQuilEventMouseDown = -605,
    kQuilEventMouseMove = -606,
    kQuilEventMouseUp = -607,
    kQuilEventChange = -700,
    kQuilEventGotFocus = -1,
    kQuilEventLostFocus = -2,
    kQuilEventMouseElsewhere = -3,
};

// The first character of m_tag on a control that holds what the record holds.
inline constexpr char TAG_CLEAR = '\0';
// A mark a change handler may set instead: the control was edited since.
inline constexpr char TAG_CHANGED = '*';

// Misc status bits of native controls.
inline constexpr DWORD kQuilCanFocus = 0x80000;
inline constexpr DWORD kQuilActsLikeButton = 0x1000;

// The events of one control: its part of the form's event table, and how to fire them.
class QuilEventSource {
public:
    void Bind(const QuilEventEntry* first) { first_ = first; }
    const QuilEventEntry* Find(DISPID id) const;
    // Delivers an event to the form's handler; the arguments are cleared afterwards, as a
    // dispatch call's are. False when nobody handles it.
    bool Fire(QuilControl* sender, QuilWindow* form, DISPID id, VARIANTARG* args, int count) const;

private:
    const QuilEventEntry* first_ = nullptr;
};

class QuilControl {
public:
    QuilControl();
    QuilControl(const QuilControl&) = delete;
    QuilControl& operator=(const QuilControl&) = delete;

    // --- the virtual operations, in slot order ---
    virtual void Refresh();
    virtual ~QuilControl();
    virtual void Move(int x, int y);
    virtual void Resize(int width, int height);
    virtual void SetParentWindow(QuilWindow* parent);
    virtual BOOL IsVisible();
    virtual void Show(BOOL show);
    virtual void Draw(HDC dc);
    virtual void SetFocus();
    virtual DWORD GetTabWord(DWORD mask);
    virtual DWORD GetMiscStatus();
    virtual BOOL CreateControl(DWORD style, DWORD exStyle, const char* className, const char* text,
                               QuilFormReader* reader);
    virtual BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader);
    virtual void OnMouseElsewhere();
    // Negative: not handled, the message goes on to the window's own procedure.
    virtual int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result);
    virtual BOOL CanFocus();
    virtual BOOL MatchesMnemonic(const MSG& keyMessage);
    virtual void SetText(const char* text);
    virtual void GetText(QuilString& text);
    virtual void DestroyControl();
    virtual BOOL IsWindowlessVisible();
    virtual const char* GetClassName();
    virtual BOOL WantsSubclass();

    // --- for the form and for form code ---
    void SetVisible(BOOL visible) { Show(visible); }
    bool FireEvent(DISPID id, VARIANTARG* args = nullptr, int count = 0);
    void BindEvents(const QuilEventEntry* first) { events_.Bind(first); }
    const QuilEventSource& Events() const { return events_; }

    void SetName(const char* name) { name_ = name; }
    const char* GetName() const { return name_.c_str(); }
    void SetKind(const char* kind) { kind_ = kind; }
    const char* GetKind() const { return kind_.c_str(); }
    const char* GetTag() const { return m_tag; }
    int GetControlId() const { return controlId_; }
    void SetControlId(int id) { controlId_ = id; }
    const RECT& GetRect() const { return rect_; }
    bool IsWindowless() const { return windowless_; }
    QuilWindow* GetParentWindow() const { return parent_; }
    // The control a subclassed window belongs to, or null.
    static QuilControl* FromHandle(HWND window);
    // Handlers of this control's window that failed (the message then went on to the
    // window's own procedure), and those of controls their handler had deleted.
    int WindowFailures() const { return windowFailures_; }
    static int FailuresOfDeletedControls();
    DWORD GetStyle() const { return style_; }
    COLORREF GetBackColor() const { return backColor_; }
    COLORREF GetForeColor() const { return foreColor_; }
    HBRUSH GetBrush() const { return brush_; }
    IFont* GetFont() const { return font_.Get(); }

    HWND m_hWnd = nullptr;
    // "Tag", at most 31 characters. Generated database forms use its first character as
    // a changed-since-read mark: TAG_CLEAR after a record is shown, something else once
    // the user edits the control.
    char m_tag[32] = {};

protected:
    // The form's colours, then "Font", "BackColor" and "ForeColor" of the block, and the
    // background brush.
    void LoadColorsAndFont(QuilFormReader* reader);
    // Tab word, "Tag", style bits and visibility: the part of loading all windowed kinds share.
    BOOL LoadCommon(const char* kind, int index, const RECT& rect, QuilFormReader* reader, DWORD& style,
                    DWORD& exStyle);
    void ReadTabWord(QuilFormReader* reader);
    void Subclass();
    void RedrawOnParent();
    HFONT FontHandle() const;
    // Raises a key event with the key arguments by reference; true when the handler
    // swallowed the key by setting it to 0.
    bool FireKeyEvent(DISPID id, WPARAM& key, LPARAM& data, bool withData);
    void FireMouseEvent(DISPID id, WPARAM keys, LPARAM position);
    int OnColorMessage(UINT message, WPARAM w, LRESULT* result);
    static LRESULT CALLBACK ControlProcedure(HWND window, UINT message, WPARAM w, LPARAM l);

    RECT rect_{};
    QuilEventSource events_;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    DWORD miscStatus_ = kQuilCanFocus;
    QuilWindow* parent_ = nullptr;
    int controlId_ = 0;
    DWORD tabWord_ = kQuilNoTabIndex;
    bool windowless_ = false;
    bool created_ = false;
    bool visible_ = true;  // windowless kinds
    QuilLifeMark life_;
    QuilComPtr<IFont> font_;
    COLORREF foreColor_ = 0;
    COLORREF backColor_ = 0;
    HBRUSH brush_ = nullptr;
    WNDPROC previousProcedure_ = nullptr;
    int windowFailures_ = 0;
    QuilString name_;
    QuilString kind_;
};
