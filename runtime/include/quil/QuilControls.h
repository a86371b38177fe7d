// The native control kinds of the runtime library, as form classes declare them:
//   QuilButton cmdFinish;  QuilTextBox txtName;  QuilLabel lblName;  ...
#pragma once

#include <type_traits>

#include "quil/QuilControl.h"

// A windowed control of any Windows class (the "Control!Generic" kind); a form class that
// needs a particular class derives from it and answers GetClassName.
class QuilGenericControl : public QuilControl {};

class QuilButton : public QuilControl {
public:
    QuilButton();
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    BOOL MatchesMnemonic(const MSG& keyMessage) override;
    const char* GetClassName() override { return "BUTTON"; }
    IPicture* GetPicture() const { return picture_.Get(); }
    int GetPicturePosition() const { return picturePosition_; }

protected:
    void DrawItem(const DRAWITEMSTRUCT& item);
    QuilComPtr<IPicture> picture_;
    int picturePosition_ = 0;
};

class QuilRadioButton : public QuilControl {
public:
    QuilRadioButton();
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    BOOL MatchesMnemonic(const MSG& keyMessage) override;
    const char* GetClassName() override { return "BUTTON"; }
    // Checking one radio button unchecks the others of its group.
    void SetCheck(BOOL checked);
    BOOL GetCheck() const;
};

class QuilCheckBox : public QuilControl {
public:
    QuilCheckBox();
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    BOOL MatchesMnemonic(const MSG& keyMessage) override;
    const char* GetClassName() override { return "BUTTON"; }
    // 0 unchecked, 1 checked, 2 greyed.
    void SetCheck(int state);
    int GetCheck() const;
};

class QuilTextBox : public QuilControl {
public:
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    const char* GetClassName() override { return "EDIT"; }
};

// Static text drawn by the form; it takes no focus, but Alt plus its mnemonic moves the
// focus to the control after it in tab order.
class QuilLabel : public QuilControl {
public:
    enum BorderStyle { kNoBorder = 0, kSingleBorder = 1, kSunkenBorder = 2, kRaisedBorder = 3, kEtchedBorder = 4 };

    QuilLabel();
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    void Draw(HDC dc) override;
    BOOL MatchesMnemonic(const MSG& keyMessage) override;
    BOOL CanFocus() override { return FALSE; }
    void SetText(const char* text) override { SetCaption(text); }
    void GetText(QuilString& text) override { text = caption_; }
    const char* GetClassName() override { return "LABEL"; }

    void SetCaption(const char* caption);
    const char* GetCaption() const { return caption_.c_str(); }
    void SetBorderStyle(int style) { borderStyle_ = style; }
    int GetBorderStyle() const { return borderStyle_; }
    // 0 left, 1 right, 2 centre, 3 left with word wrap: derived from the style at load.
    int GetAlignment() const { return alignment_; }
    void SetAlignment(int alignment) { alignment_ = alignment; }

protected:
    QuilString caption_;
    int borderStyle_ = kNoBorder;
    int alignment_ = 0;
};

// A picture drawn by the form.
class QuilImage : public QuilControl {
public:
    QuilImage();
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    void Draw(HDC dc) override;
    BOOL CanFocus() override { return FALSE; }
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    const char* GetClassName() override { return "IMAGE"; }

    // Takes a reference to the picture (or drops the picture with null) and redraws.
    void SetImage(IPicture* picture);
    // Takes ownership of the bitmap. Only a bitmap picks this one, so that SetImage(NULL)
    // and SetImage(nullptr) drop the picture instead of fitting both.
    template <typename Bitmap, std::enable_if_t<std::is_same_v<Bitmap, HBITMAP>, int> = 0>
    void SetImage(Bitmap bitmap) { SetBitmap(bitmap); }
    void SetBitmap(HBITMAP bitmap);
    IPicture* GetImage() const { return picture_.Get(); }
    int GetImageScale() const { return imageScale_; }

protected:
    QuilComPtr<IPicture> picture_;
    int imageScale_ = 0;
};

// Combo boxes and list boxes share their item handling.
class QuilListControl : public QuilControl {
public:
    int AddItem(const char* text, LPARAM data = 0);
    void Clear();
    int GetCount() const;
    void SetListIndex(int index);
    int GetListIndex() const;
    LPARAM GetItemData(int index) const;
    void SetItemData(int index, LPARAM data);
    void GetItemText(int index, QuilString& text) const;

protected:
    explicit QuilListControl(bool combo) : combo_(combo) {}
    BOOL LoadList(const char* kind, int index, const RECT& rect, QuilFormReader* reader, DWORD kindStyle);
    UINT Message(UINT comboMessage, UINT listMessage) const { return combo_ ? comboMessage : listMessage; }
    bool combo_;
};

class QuilComboBox : public QuilListControl {
public:
    QuilComboBox() : QuilListControl(true) {}
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    const char* GetClassName() override { return "COMBOBOX"; }
};

class QuilListBox : public QuilListControl {
public:
    QuilListBox() : QuilListControl(false) {}
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    const char* GetClassName() override { return "LISTBOX"; }
};

class QuilScrollBar : public QuilControl {
public:
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    const char* GetClassName() override { return "SCROLLBAR"; }
    void SetValue(int value);
    int GetValue() const;
    void SetRange(int minimum, int maximum);

protected:
    explicit QuilScrollBar(bool vertical) : vertical_(vertical) {}
    bool vertical_;
    int smallChange_ = 1;
    int largeChange_ = 1;
};

class QuilHScroll : public QuilScrollBar {
public:
    QuilHScroll() : QuilScrollBar(false) {}
};

class QuilVScroll : public QuilScrollBar {
public:
    QuilVScroll() : QuilScrollBar(true) {}
};

class QuilFrame : public QuilControl {
public:
    QuilFrame();
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    const char* GetClassName() override { return "BUTTON"; }
};

// A picture box with a window of its own.
class QuilPicture : public QuilControl {
public:
    QuilPicture();
    BOOL Load(const char* kind, int index, const RECT& rect, QuilFormReader* reader) override;
    int OnMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) override;
    const char* GetClassName() override { return "STATIC"; }
    void SetImage(IPicture* picture);
    template <typename Bitmap, std::enable_if_t<std::is_same_v<Bitmap, HBITMAP>, int> = 0>
    void SetImage(Bitmap bitmap) { SetBitmap(bitmap); }
    void SetBitmap(HBITMAP bitmap);
    IPicture* GetImage() const { return picture_.Get(); }

protected:
    QuilComPtr<IPicture> picture_;
};

namespace quil::controls {

// Whether text holds "&" followed by character (ignoring case); "&&" is a literal ampersand.
bool TextHasMnemonic(const char* text, char character);
// Whether a key message names a mnemonic with Alt held.
bool IsAltCharacter(const MSG& keyMessage);
// A picture from the block's property (read as a dispatch interface), or none.
QuilComPtr<IPicture> ReadPicture(QuilFormReader* reader, const wchar_t* name);
// A picture object over a bitmap, owning it.
QuilComPtr<IPicture> PictureFromBitmap(HBITMAP bitmap);
// The picture's size in pixels on the given device context.
SIZE PictureSizeInPixels(IPicture* picture, HDC dc);
// Renders a picture upright into a rectangle.
void RenderPicture(IPicture* picture, HDC dc, const RECT& target);

}  // namespace quil::controls
