/*
 * Hosts the runtime's own control objects for the design surface. DesignHostForm makes the form
 * window, takes the form's colours and font from block 0 of a reader, and answers the ambient
 * UserMode property with false. NewRuntimeControl picks the runtime class for a kind key through
 * the kind table and this file's name-to-factory table. Any key the kind table does not know
 * becomes an ActiveX host.
 */
#include "RuntimeHost.h"

#include <functional>
#include <string>

#include "quil/QuilActiveXHost.h"
#include "quil/QuilControls.h"
#include "quil/form/ControlKinds.h"

namespace corvane {

bool DesignHostForm::Create(HWND surface) {
    // The window class must be registered before CreateWindowExA can name it.
    if (!QuilRegisterWindowClass()) return false;
    // The runtime's window procedure takes its object from the creation data.
    const HWND window = CreateWindowExA(0, kQuilWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                        surface, nullptr, QuilWindowClassInstance(), this);
    // Success needs both a window and the window procedure having bound it to this object through
    // the creation data; a window bound elsewhere counts as failure.
    return window != nullptr && m_hWnd == window;
}

void DesignHostForm::ApplyForm(QuilFormReader* reader) {
    // Colours and font go back to the system button defaults first, so a null reader, or a block
    // without these properties, leaves the form at those defaults.
    backColor_ = GetSysColor(COLOR_BTNFACE);
    foreColor_ = GetSysColor(COLOR_BTNTEXT);
    font_.Reset();
    fontHandle_ = nullptr;
    if (!reader) return;
    // The form's own properties are in block 0.
    reader->SelectBlock(0);
    int value = 0;
    if (SUCCEEDED(reader->GetInt("BackColor", &value))) backColor_ = static_cast<COLORREF>(value);
    if (SUCCEEDED(reader->GetInt("ForeColor", &value))) foreColor_ = static_cast<COLORREF>(value);
    // The variant starts as an empty dispatch, so a failed or absent read leaves Dispatch() null
    // and the font stays reset.
    QuilVariant font;
    V_VT(font.Get()) = VT_DISPATCH;
    V_DISPATCH(font.Get()) = nullptr;
    if (SUCCEEDED(reader->Read(L"Font", font.Get(), nullptr)) && font.Dispatch() &&
        SUCCEEDED(font.Dispatch()->QueryInterface(IID_IFont, font_.PutVoid())))
        font_->get_hFont(&fontHandle_);
}

HRESULT DesignHostForm::GetAmbientProperty(DISPID id, VARIANT* value) {
    // Reporting UserMode as false puts every ActiveX control on the form into design mode; all
    // other ambients go to the window's usual answers.
    if (id == DISPID_AMBIENT_USERMODE) {
        if (!value) return E_POINTER;
        VariantInit(value);
        V_VT(value) = VT_BOOL;
        V_BOOL(value) = VARIANT_FALSE;
        return S_OK;
    }
    return QuilWindow::GetAmbientProperty(id, value);
}

namespace {

// One entry of the table that maps a runtime class name to a factory for that class.
struct RuntimeClass {
    const char* name;
    std::unique_ptr<QuilControl> (*make)();
};

template <typename T>
std::unique_ptr<QuilControl> Make() {
    return std::make_unique<T>();
}

// The classes the kind table names for the built-in kinds.
constexpr RuntimeClass kClasses[] = {
    {"QuilLabel", &Make<QuilLabel>},         {"QuilImage", &Make<QuilImage>},
    {"QuilTextBox", &Make<QuilTextBox>},     {"QuilFrame", &Make<QuilFrame>},
    {"QuilButton", &Make<QuilButton>},       {"QuilCheckBox", &Make<QuilCheckBox>},
    {"QuilRadioButton", &Make<QuilRadioButton>}, {"QuilComboBox", &Make<QuilComboBox>},
    {"QuilListBox", &Make<QuilListBox>},     {"QuilHScroll", &Make<QuilHScroll>},
    {"QuilVScroll", &Make<QuilVScroll>},     {"QuilGenericControl", &Make<QuilGenericControl>},
};

}  // namespace

// Example: a kind whose runtimeClass is "QuilButton" gets a new QuilButton. A known kind with no
// runtimeClass, such as a shape, gets null. A class name missing from kClasses also gets null. A
// key the kind table lacks gets a QuilActiveXHost.
std::unique_ptr<QuilControl> NewRuntimeControl(std::string_view kindKey) {
    if (const quil::form::ControlKind* kind = quil::form::FindControlKind(kindKey)) {
        if (!kind->runtimeClass) return nullptr;
        for (const RuntimeClass& entry : kClasses)
            if (std::string_view(entry.name) == kind->runtimeClass) return entry.make();
        return nullptr;
    }
    return std::make_unique<QuilActiveXHost>();
}

}  // namespace corvane
