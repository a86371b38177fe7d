// frmPropertiesEx: the "..." and delete buttons: colours, fonts and pictures through the
// common dialogs, and event handlers through the builder add-in.
#include "properties/frmPropertiesEx.h"

#include <cstring>

#include "PropertyRules.h"
#include "base/CommonDialog.h"
#include "base/Prompter.h"
#include "base/Utf8.h"
#include "components/FormSurface.h"

namespace {

// Pairs of a label and its patterns, separated by bars, as the common open dialog reads them.
constexpr wchar_t kPictureFilter[] =
    L"Pictures (*.bmp, *.ico, *.wmf)|*.bmp;*.ico;*.wmf|Bitamps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|Metafiles "
    L"(*.wmf)|*.wmf|All files (*.*)|*.*";

// Only the fields the font dialog needs are filled; the rest stay zero. lstrcpynW cuts a long face
// name to LF_FACESIZE characters including its terminator.
LOGFONTW LogFontOf(const corvane::FontSpec& font) {
    LOGFONTW log{};
    log.lfHeight = font.height;
    log.lfWeight = font.weight;
    log.lfItalic = font.italic;
    log.lfUnderline = font.underline;
    log.lfStrikeOut = font.strikeOut;
    log.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(log.lfFaceName, FromUtf8(font.faceName).c_str(), LF_FACESIZE);
    return log;
}

// The inverse of LogFontOf; the dialog's character set is not carried back.
corvane::FontSpec FontSpecOf(const LOGFONTW& log) {
    corvane::FontSpec font;
    font.faceName = ToUtf8(log.lfFaceName);
    font.height = log.lfHeight;
    font.weight = log.lfWeight;
    font.italic = log.lfItalic != 0;
    font.underline = log.lfUnderline != 0;
    font.strikeOut = log.lfStrikeOut != 0;
    return font;
}

std::wstring CurrentFolder() {
    // Zero-filled, so a failed call, or a folder longer than the buffer, gives an empty string.
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

}  // namespace

void frmPropertiesEx::ReportSetStatus(int status, bool cannotSet) {
    // cannotSet picks which of the two message texts frames the reason; the buttons pass true,
    // event binding and ApplyEdit pass false.
    const std::wstring reason = FromUtf8(corvane::SetStatusText(status));
    Message(cannotSet ? CannotSetMessage(status, reason) : InvalidValueMessage(status, reason), MB_OK | MB_ICONERROR);
}

void frmPropertiesEx::PressSelect() {
    // With an editor open the button belongs to the edited row, otherwise to the selected one.
    const int row = editRow_ > 0 ? editRow_ : grid_.GetSelectedRow();
    if (!target_ || !SurfaceAlive() || row < 1) return;
    const std::wstring name = grid_.GetName(row), value = grid_.GetValue(row);
    // Set for the whole action and reset to -1 at the end, unless updatePending_ is set, in which
    // case it is left for that update.
    rowToRestore_ = row;
    if (tab_ == Tab::Events) {
        // A non-empty value on the events tab means a handler is bound, so the button opens it
        // instead of binding another.
        if (!value.empty()) {
            const std::wstring handler = FromUtf8(target_->GetEventHandler(ToUtf8(name)));
            host_.ViewEvent(ClassOfBoundHandler(), handler);
        } else {
            BindEvent(name);
        }
    } else {
        // buttonTag_ holds the property type ShowEditor resolved for this row; a by-builder type
        // only beeps.
        switch (buttonTag_) {
        case kPropertyColour:
            EditColour(name, value);
            break;
        case kPropertyPicture:
            EditPicture(name);
            break;
        case kPropertyFont:
            EditFont(name);
            break;
        case kPropertyByBuilder:
            CurrentPrompter().Beep();
            break;
        default:
            break;
        }
    }
    if (!updatePending_) rowToRestore_ = -1;
    FocusGrid();
}

void frmPropertiesEx::PressDelete() {
    const int row = editRow_ > 0 ? editRow_ : grid_.GetSelectedRow();
    if (!target_ || !SurfaceAlive() || row < 1) return;
    const std::wstring name = grid_.GetName(row), value = grid_.GetValue(row);
    rowToRestore_ = row;
    if (tab_ == Tab::Events) {
        UnbindEvent(name);
    } else if (buttonTag_ == kPropertyPicture && value != L"(none)") {
        const int status = target_->SetPropertyValue(ToUtf8(name), "");
        if (status < 0) ReportSetStatus(status, true);
        else RefreshValues();
    }
    if (!updatePending_) rowToRestore_ = -1;
    FocusGrid();
}

void frmPropertiesEx::EditColour(const std::wstring& name, const std::wstring& value) {
    COLORREF colour = ParseColourValue(value);
    // The dialog starts from the colour the grid shows; the chosen colour is stored as the decimal
    // COLORREF.
    if (!mdlCommonDialog::ColorDialog(colour, txtFocus_)) return;
    // The modal dialog may have let the form close or the selection change, so the target is
    // checked again before writing.
    if (!target_ || !SurfaceAlive()) return;
    const int status = target_->SetPropertyValue(ToUtf8(name), std::to_string(colour));
    if (status < 0) ReportSetStatus(status, true);
    else RefreshValues();
}

void frmPropertiesEx::EditPicture(const std::wstring& name) {
    const std::wstring path =
        mdlCommonDialog::OpenDialog(kPictureFilter, L"Select a picture...", CurrentFolder(), L"", true, txtFocus_);
    // An empty path means the dialog was cancelled.
    if (path.empty() || !target_ || !SurfaceAlive()) return;
    // The property set reads the file into the form's blob table.
    const int status = target_->SetPropertyValue(ToUtf8(name), ToUtf8(path));
    if (status < 0) ReportSetStatus(status, true);
    else RefreshValues();
}

void frmPropertiesEx::EditFont(const std::wstring& name) {
    corvane::FontSpec font;
    // No font dialog opens when the target cannot give this font.
    if (!target_->GetFont(ToUtf8(name), font)) return;
    LOGFONTW log = LogFontOf(font);
    if (!mdlCommonDialog::FontDialog(log, txtFocus_)) return;
    if (!target_ || !SurfaceAlive()) return;
    const int status = target_->SetFont(ToUtf8(name), FontSpecOf(log));
    if (status < 0) ReportSetStatus(status, true);
    else RefreshValues();
}

std::wstring frmPropertiesEx::ClassOfBoundHandler() {
    // A class name stored on the form itself wins over the one the host reports.
    const std::wstring stored = FromUtf8(surface_->FormProperties().GetPropertyText("___CClass"));
    if (!stored.empty()) return stored;
    return host_.FormClassName(*surface_);
}

void frmPropertiesEx::BindEvent(const std::wstring& event) {
    const std::wstring className = host_.FormClassName(*surface_);
    // The question about the class may have run while the form closed.
    if (className.empty() || !target_ || !SurfaceAlive()) return;
    QuilComPtr<IDispatch> classObject = host_.ClassObject(className);
    QuilComPtr<IDispatch> setObject = host_.PropertySetObject(*surface_, target_->First());
    // An answer of 0 gets the communication error; any other answer goes through
    // HandlerFromBuilderAnswer, and an empty handler from it changes nothing.
    const std::wstring answer = host_.AddInEvent(64, ComVariant::Text(event), ComVariant::Object(classObject.Get()),
                                                 ComVariant::Object(setObject.Get()))
                                    .AsText();
    // The builder call may outlast the form, so the target is checked again before anything is
    // set.
    if (!target_ || !SurfaceAlive()) return;
    if (answer == L"0") {
        Message(L"Can not communicate with builder DLL!. Reinstall Builder DLL for this project!", MB_OK | MB_ICONERROR);
    } else if (const std::wstring handler = HandlerFromBuilderAnswer(answer); !handler.empty()) {
        const int status = target_->SetEventHandler(ToUtf8(handler), ToUtf8(event));
        if (status < 0) {
            ReportSetStatus(status, false);
        } else {
            RefreshValues();
            host_.ViewEvent(className, handler);
        }
    }
    // Reached on every path past the first return, whether or not a handler was bound.
    host_.SetStatusText(L"Ready");
}

void frmPropertiesEx::UnbindEvent(const std::wstring& event) {
    const std::string handler = target_->GetEventHandler(ToUtf8(event));
    // Nothing to unbind when no handler is recorded for the event.
    if (handler.empty()) return;
    const std::wstring className = host_.FormClassName(*surface_);
    if (className.empty() || !target_ || !SurfaceAlive()) return;
    QuilComPtr<IDispatch> classObject = host_.ClassObject(className);
    const ComVariant answer = host_.AddInEvent(65, ComVariant::Object(classObject.Get()), ComVariant::Text(event),
                                               ComVariant::Text(FromUtf8(handler)));
    // Only the binding goes: the handler's code stays in the class.
    if (!answer.IsTrue() || !target_ || !SurfaceAlive()) return;
    const int status = target_->SetEventHandler("", ToUtf8(event));
    if (status < 0) ReportSetStatus(status, false);
    else RefreshValues();
}
