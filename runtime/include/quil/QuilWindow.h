// QuilWindow: a window whose Windows window and controls come from the form description
// of the same name in the application's resources. Form classes derive from it, register
// their member controls in PreCreateWindow and override the operations they handle.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <array>

#include "quil/QuilBoundWindow.h"
#include "quil/QuilEvents.h"
#include "quil/QuilFormReader.h"
#include "quil/QuilShapes.h"
#include "quil/QuilString.h"
#include "quil/QuilTabWord.h"
#include "quil/QuilOwners.h"

class QuilControl;

// The window class every form window is created with, and the window property that marks
// a form's window with its C++ object (FromHandle, for any window; the window procedure
// finds its object through the binding).
inline constexpr char kQuilWindowClass[] = "QuilWindowClass";
inline constexpr char kQuilPropertyHolder[] = "QuillonClassPropertyHolder";

// The module whose resources hold the forms: the executable unless the application (or
// a DLL serving forms) says otherwise.
HINSTANCE QuilGetResourceInstance();
void QuilSetResourceInstance(HINSTANCE instance);
// Registers "QuilWindowClass" once per process; creation does it when nobody did.
bool QuilRegisterWindowClass();
// The module the class was registered with: windows of the class are made with it, also
// when the forms come from another module (a DLL serving forms).
HINSTANCE QuilWindowClassInstance();

// Offers a keyboard message to the forms it is addressed to, innermost first, as the
// application's message loop does; true when one of them consumed it.
bool QuilPreTranslateKeyboard(MSG* message);

// The form's object is bound to its window from WM_NCCREATE to WM_NCDESTROY; it handles
// the window's messages from WM_CREATE until WM_DESTROY has run. A failing handler is
// counted in WindowFailures() and the message gets the default processing.
class QuilWindow : public QuilBoundWindow<QuilWindow> {
public:
    static constexpr int kMaxMembers = 255;

    struct Member {
        QuilControl* control = nullptr;
        CLSID classId{};
        bool owned = false;
    };

    QuilWindow();
    QuilWindow(const QuilWindow&) = delete;
    QuilWindow& operator=(const QuilWindow&) = delete;

    // --- the virtual operations, in slot order ---
    virtual void Close();
    virtual void PrepareDC(HDC dc, UINT flags);
    virtual void DrawPicture(HDC dc, UINT flags);
    virtual void SetShapeTable(const QuilShape* shapes);
    virtual ~QuilWindow();
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual HRESULT GetContainerInterface(REFIID iid, void** object);
    virtual void NotifyOthers();
    virtual void OnInitMenuPopup(HMENU menu, UINT index, BOOL systemMenu);
    virtual void Reserved9(WPARAM, LPARAM, LPARAM);
    virtual HRESULT GetAmbientProperty(DISPID id, VARIANT* value);
    virtual LRESULT DefQuilWindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
    virtual BOOL PreCreateWindow(CREATESTRUCTA& params);
    virtual void ReflectNotification(HWND window, UINT message, WPARAM w, LPARAM l);
    virtual void OnEraseBackground(HDC dc);
    virtual void OnTimer(UINT_PTR id, LPARAM l);
    virtual BOOL OnClose();
    virtual void OnActivate(UINT state, BOOL minimised, HWND other);
    virtual void LoadWindow();
    virtual LRESULT OnInitDialog(WPARAM w, LPARAM l);
    virtual void OnPaint(HDC dc, int left, int top, int right, int bottom, BOOL erase);
    virtual BOOL OnDestroy();
    virtual void OnLButtonDown(UINT keys, int x, int y);
    virtual void OnLButtonUp(UINT keys, int x, int y);
    virtual void OnLButtonDblClk(UINT keys, int x, int y);
    virtual void OnMouseMove(UINT keys, int x, int y);
    virtual void OnRButtonDown(UINT keys, int x, int y);
    virtual void OnRButtonUp(UINT keys, int x, int y);
    virtual void OnRButtonDblClk(UINT keys, int x, int y);
    virtual void OnKeyUp(UINT key, UINT flags);
    virtual void OnKeyDown(UINT key, UINT flags);
    virtual void OnChar(UINT character, UINT flags);
    virtual BOOL OnSetCursor(HWND window, UINT hitTest, UINT mouseMessage);
    virtual void OnVScroll(UINT code, int position, HWND scrollBar);
    virtual void OnHScroll(UINT code, int position, HWND scrollBar);
    virtual void OnMove(int x, int y);
    virtual void OnSize(UINT type, int width, int height);
    virtual void OnCommand(UINT code, UINT id, HWND control);
    virtual void OnKillFocus(HWND other);
    virtual void OnSetFocus(HWND other);
    virtual int OnCreate(CREATESTRUCTA* create);
    virtual BOOL OnLoadControls(QuilFormReader* reader);
    virtual BOOL ReflectToControl(HWND control, UINT message, WPARAM w, LPARAM l, LRESULT* result);

    // --- creation and members ---
    // Creates the window and its controls from the form description formName in the
    // resource module; parent may be null for a top-level window.
    BOOL CreateFromDescription(HWND parent, const char* formName);
    // The same from a description that was read already (from a file, or from bytes in
    // memory as a designer's preview has them).
    BOOL CreateFromReader(HWND parent, QuilFormReader* reader);
    BOOL AddControl(QuilControl* control, const char* kind, const char* name);
    // The form of the database form wizard's generated code: AddControl(txtName, "TextBox", "txtName").
    BOOL AddControl(QuilControl& control, const char* kind, const char* name) { return AddControl(&control, kind, name); }
    void SetEventTable(const QuilEventEntry* table) { eventTable_ = table; }
    void DestroyWindow();
    void Center(HWND relativeTo = nullptr);

    QuilControl* FindControl(const char* name) const;  // ignoring case
    QuilControl* GetControl(int index) const;         // 0-based member index
    QuilControl* FindControlById(int id) const;
    int GetMemberCount() const { return memberCount_; }

    // The member that had the focus last: a windowless control (label, image, windowless
    // ActiveX control) that holds it now, or the windowed control the user left, which gets
    // it back when the form is activated again.
    void SetFocusedWindowless(QuilControl* control) { focusedWindowless_ = control; }
    QuilControl* GetFocusedWindowless() const { return focusedWindowless_; }
    void SetCapturedControl(QuilControl* control) { capturedControl_ = control; }
    QuilControl* GetCapturedControl() const { return capturedControl_; }
    void AddWindowless() { ++windowlessCount_; }

    // A member control going away. A member destroyed while the window still exists
    // means the form object itself is being destroyed (members die with it): from then
    // on the window is left to the system, so no handler of a half-destroyed form runs.
    void ForgetControl(QuilControl* control);
    bool IsTearingDown() const { return tearingDown_; }
    // True while the window's WM_DESTROY lets its members go: their windows are destroyed
    // with this one, so a member only lets go of its window.
    bool ChildWindowsGoWithForm() const { return childWindowsGoWithForm_; }

    static QuilWindow* FromHandle(HWND window);

    HWND GetHandle() const { return m_hWnd; }
    COLORREF GetBackColor() const { return backColor_; }
    COLORREF GetForeColor() const { return foreColor_; }
    IFont* GetFont() const { return font_.Get(); }
    HFONT GetFontHandle() const { return fontHandle_; }
    int PixelsPerInchX() const { return pixelsPerInch_.cx; }
    int PixelsPerInchY() const { return pixelsPerInch_.cy; }
    void SetAutoDelete(bool autoDelete) { autoDelete_ = autoDelete; }
    bool AllowsWindowlessControls() const { return windowlessHosting_; }

    // The control whose event is being delivered; none outside event delivery.
    QuilControl* m_pSender = nullptr;
    HWND m_hWnd = nullptr;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l);
    // Offers a message to the windowless controls; true when one consumed it.
    bool RouteToWindowless(UINT message, WPARAM w, LPARAM l, LRESULT* result);
    void PaintWindowless(HDC dc, const RECT& clip);
    void DestroyControls();
    bool CreateControls(QuilFormReader* reader);
    BOOL CreateFromOpenReader(HWND parent, QuilFormReader* reader, const char* formName);
    void BindEvents();
    // Creation of the Windows window for the kind of window; MDI frames and children
    // differ only here.
    virtual HWND CreateHandle(const CREATESTRUCTA& params);

    COLORREF backColor_;
    COLORREF foreColor_;
    QuilIcon icon_;  // the small icon from "Icon": loaded for this window, destroyed with it
    QuilComPtr<IPicture> picture_;
    QuilComPtr<IFont> font_;
    HFONT fontHandle_ = nullptr;
    std::array<Member, kMaxMembers> members_{};
    int memberCount_ = 0;
    int windowlessCount_ = 0;
    QuilControl* focusedWindowless_ = nullptr;
    QuilControl* capturedControl_ = nullptr;
    const QuilEventEntry* eventTable_ = nullptr;
    const QuilShape* shapeTable_ = nullptr;
    SIZE pixelsPerInch_{96, 96};
    bool autoDelete_ = false;
    bool windowlessHosting_ = true;
    bool defaultProcessing_ = true;
    bool tearingDown_ = false;
    bool childWindowsGoWithForm_ = false;
    bool deleteWhenGone_ = false;  // set when WM_DESTROY ran with auto-delete on
    QuilLifeMark life_;
    HMENU menu_ = nullptr;
    // The menu's shortcut keys: an accelerator table of the menu's name, if the program has
    // one (loaded from resources, so the system frees it with the program).
    HACCEL accelerators_ = nullptr;
    QuilComPtr<IUnknown> container_;  // the container and in-place frame of ActiveX controls

private:
    friend class QuilBoundWindow<QuilWindow>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    LRESULT DefaultMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
        return DefQuilWindowProc(window, message, w, l);
    }
    void OnWindowGone();
};

