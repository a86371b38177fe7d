/*
 * Implements the add-in object that the environment drives through numbered events. OnEvent turns
 * each call into a VARIANT answer, catches every exception, and hands the event to Dispatch, which
 * routes it by number to the project, code, menu and command handlers. Connect keeps the
 * environment's documents, project and main-window objects and adds the builder's menu commands
 * and toolbar buttons, whose pictures are drawn once with GDI and cached. Disconnect stops any
 * build first and then removes the commands. Lines printed by the add-in or its scripted UI are
 * also kept in a bounded deque that scripts read back through get_OutputText.
 */
#include "Builder.h"

#include <olectl.h>

#include "ComSupport.h"
#include "ToolHost.h"

namespace quil::builder::win {
namespace {

// A caption starting with a dash is passed to AddMenu like any other entry; its help text is
// empty, so no help is set for it.
constexpr wchar_t kSeparator[] = L"-QuilBuilder";

enum PictureIndex { kPresentationPicture, kBuildPicture, kRebuildPicture, kRunPicture, kStopPicture };

struct MenuCommandEntry {
    const wchar_t* caption;
    const wchar_t* help;
};
constexpr MenuCommandEntry kMenuCommands[] = {
    {kSeparator, L""},
    {kBuildCommand, L"Compiles and links what changed since the last build"},
    {kRebuildCommand, L"Compiles and links the whole project"},
    {kRunCommand, L"Builds what changed and starts the program"},
    {kStopCommand, L"Stops the build or the running program"},
    {kMenuEditorCommand, L"Edits the menu of the active form"},
};

// A picture drawn by GDI into a bitmap the picture object owns.
template <typename Draw>
QuilComPtr<IPictureDisp> DrawPicture(int size, Draw draw) {
    // Compatible with the screen DC so the bitmap has the screen's colour depth; a bitmap made
    // compatible with the fresh memory DC would be monochrome.
    QuilComPtr<IPictureDisp> picture;
    QuilWindowDC screen(nullptr);
    HDC dc = CreateCompatibleDC(screen.Get());
    HBITMAP bitmap = CreateCompatibleBitmap(screen.Get(), size, size);
    {
        QuilSelection selected(dc, bitmap);
        draw(dc, size);
    }
    DeleteDC(dc);
    PICTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.picType = PICTYPE_BITMAP;
    description.bmp.hbitmap = bitmap;
    // With fOwn TRUE the picture object deletes the bitmap itself; only when creation fails does
    // the bitmap still belong to this code.
    if (FAILED(OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE, picture.PutVoid()))) DeleteObject(bitmap);
    return picture;
}

void Fill(HDC dc, const RECT& area, COLORREF colour) {
    QuilBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &area, brush.Get());
}

// Every shape gets the same dark-grey one-pixel outline; the selections are destroyed before the
// pen and brush they select.
void Shape(HDC dc, COLORREF colour, std::initializer_list<POINT> points) {
    QuilBrush brush(CreateSolidBrush(colour));
    QuilPen pen(CreatePen(PS_SOLID, 1, RGB(40, 40, 40)));
    QuilSelection withBrush(dc, brush.Get());
    QuilSelection withPen(dc, pen.Get());
    Polygon(dc, points.begin(), static_cast<int>(points.size()));
}

}  // namespace

Builder::Builder(HINSTANCE module)
    : module_(module),
      ui_(std::make_unique<ScriptedUi>(CreateWindowsUi(module), [this](const std::wstring& line) { KeepOutput(line); })),
      session_(std::make_unique<BuildSession>(*this)),
      config_(LoadCompilerConfig(module)) {}

// Ends the session in the body, before any member is destroyed; its destructor joins the worker
// and the watcher and frees queued payloads without calling this listener.
Builder::~Builder() {
    session_.reset();  // waits for the worker
}

HRESULT STDMETHODCALLTYPE Builder::OnEvent(LONG EventID, VARIANT p1, VARIANT p2, VARIANT p3, VARIANT* result) {
    if (!result) return E_POINTER;
    // Initialised first so the caller gets a valid empty VARIANT on every failure path.
    VariantInit(result);
    try {
        QuilVariant answer = Dispatch(EventID, p1, p2, p3);
        return VariantCopy(result, answer.Get());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& failure) {
        Print(L"The builder failed: " + Wide(failure.what()));
        return E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
}

// Events with no case, or whose case only breaks, answer with an empty QuilVariant.
QuilVariant Builder::Dispatch(long event, const VARIANT& p1, const VARIANT& p2, const VARIANT& p3) {
    long number = 0;
    switch (event) {
    case 250: Connect(p1, p2, p3); break;
    case 251: Disconnect(); break;
    case -1: break;  // the add-in manager's probe: nothing to do, nothing may fail
    case 1: return QuilVariant::Text(CreateNewProject(VariantText(p1), VariantText(p2)));
    case 2: AddNewForm(); break;
    case 3: AddNewClass(); break;
    case 16: case 17: break;  // builds look at the project's files when they start
    case 20: break;
    case 21: FormSaved(p1, p2); break;
    // Reloads the compiler configuration from disk.
    case 22: config_ = LoadCompilerConfig(module_); break;
    case 23:
        // Asks the worker to stop, then pumps messages for at most 10000 ms so its end message can
        // be handled.
        session_->StopBuild();
        session_->Wait(10000);
        break;
    case 32: break;
    case 34: return QuilVariant::Long(BuilderPropertyType(VariantText(p1)));
    case 35: FillPropertyList(VariantText(p1), p2, p3); break;
    case 64: return QuilVariant::Text(NewHandler(p1, p2, p3));
    case 65: return BoolVariant(true);  // the handler stays in the file: only the binding goes
    case 66: AddMember(MemberKind::Function, p1); break;
    case 67: AddMember(MemberKind::Variable, p1); break;
    case 128: case 129: return BoolVariant(ProjectOpen());
    case 130: return BoolVariant(CommandEnabled(VariantText(p1)));
    case 131: case 133: RunCommand(VariantText(p1)); break;
    case 132: OpenOutputLine(VariantText(p1)); return BoolVariant(true);
    case 134: return OtherFileChosen(VariantText(p1));
    case 135: break;
    case 136: return QuilVariant::Long(0);  // no band above the form's menu bar
    case 137: return BoolVariant(TypedPropertyChanged(p1, VariantText(p2), VariantText(p3)));
    case 138: FormLoaded(p1); break;
    case 139:
        // The menu is handled only when p3 can be read as a long number.
        if (VariantLong(p3, number)) DesignerMenuClicked(p1, p2, number);
        break;
    case 163:
        // An empty cache means not found yet, so when the search also comes back empty the disk is
        // searched again on the next key.
        if (quickHelpFile_.empty()) quickHelpFile_ = FindQuickHelpFile(module_).wstring();
        return QuilVariant::Text(quickHelpFile_);
    case 164: return QuilVariant::Text(HelpFileFor(VariantText(p1)));
    case 165: return QuilVariant::Text(L"");
    case 166: return ProjectComponents();
    case 167: return HelpFiles();
    default: break;
    }
    return QuilVariant();
}

HRESULT STDMETHODCALLTYPE Builder::GetLongName(BSTR* name) {
    if (!name) return E_POINTER;
    *name = SysAllocString(kBuilderName);
    return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE Builder::GetId(LONG* id) {
    if (!id) return E_POINTER;
    *id = kBuilderId;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Builder::GetPresentationPicture(IPictureDisp** picture) {
    if (!picture) return E_POINTER;
    *picture = Picture(kPresentationPicture);
    if (!*picture) return E_FAIL;
    (*picture)->AddRef();
    return S_OK;
}

IPictureDisp* Builder::Picture(int which) {
    // The reference into the cache means the switch below fills the cache slot directly; a failed
    // drawing leaves it empty and is tried again next time.
    QuilComPtr<IPictureDisp>& picture = pictures_[which];
    if (picture) return picture.Get();
    switch (which) {
    case kPresentationPicture:
        // A window with its caption bar, and "C++" in it.
        picture = DrawPicture(32, [](HDC dc, int size) {
            Fill(dc, RECT{0, 0, size, size}, RGB(255, 255, 255));
            Fill(dc, RECT{2, 4, 30, 28}, RGB(40, 40, 40));
            Fill(dc, RECT{3, 5, 29, 10}, RGB(0, 60, 160));
            Fill(dc, RECT{3, 10, 29, 27}, RGB(235, 235, 235));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 60, 160));
            RECT text{3, 11, 29, 27};
            DrawTextW(dc, L"C++", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        });
        break;
    case kBuildPicture:
        picture = DrawPicture(16, [](HDC dc, int size) {
            Fill(dc, RECT{0, 0, size, size}, GetSysColor(COLOR_BTNFACE));
            Shape(dc, RGB(200, 110, 40), {{2, 7}, {13, 7}, {13, 13}, {2, 13}});
            Shape(dc, RGB(200, 110, 40), {{5, 2}, {11, 2}, {11, 7}, {5, 7}});
        });
        break;
    case kRebuildPicture:
        // The build's bricks with a second row: everything made again.
        picture = DrawPicture(16, [](HDC dc, int size) {
            Fill(dc, RECT{0, 0, size, size}, GetSysColor(COLOR_BTNFACE));
            Shape(dc, RGB(200, 110, 40), {{1, 9}, {14, 9}, {14, 14}, {1, 14}});
            Shape(dc, RGB(200, 110, 40), {{3, 4}, {12, 4}, {12, 8}, {3, 8}});
            Shape(dc, RGB(150, 70, 20), {{6, 0}, {10, 0}, {10, 3}, {6, 3}});
        });
        break;
    case kRunPicture:
        picture = DrawPicture(16, [](HDC dc, int size) {
            Fill(dc, RECT{0, 0, size, size}, GetSysColor(COLOR_BTNFACE));
            Shape(dc, RGB(30, 160, 60), {{4, 2}, {13, 8}, {4, 14}});
        });
        break;
    case kStopPicture:
        picture = DrawPicture(16, [](HDC dc, int size) {
            Fill(dc, RECT{0, 0, size, size}, GetSysColor(COLOR_BTNFACE));
            Shape(dc, RGB(200, 40, 40), {{3, 3}, {12, 3}, {12, 12}, {3, 12}});
        });
        break;
    default:
        break;
    }
    return picture.Get();
}

void Builder::Connect(const VARIANT& documents, const VARIANT& project, const VARIANT& mainWindow) {
    // Cleared first so that a failed QueryInterface leaves an empty pointer rather than the
    // previous connection's object.
    documents_.Reset();
    project_.Reset();
    if (QuilComPtr<IDispatch> object = VariantObject(documents))
        object->QueryInterface(IID_IQuilDocuments, documents_.PutVoid());
    if (QuilComPtr<IDispatch> object = VariantObject(project)) object->QueryInterface(IID_IQuilProject, project_.PutVoid());
    mainWindow_ = VariantObject(mainWindow);
    AddCommands();
}

void Builder::Disconnect() {
    session_->StopBuild();
    session_->Wait(10000);
    RemoveCommands();
    documents_.Reset();
    project_.Reset();
    mainWindow_.Reset();
}

void Builder::AddCommands() {
    // commandsAdded_ keeps a repeated Connect from adding the menus and buttons a second time.
    if (!documents_ || commandsAdded_) return;
    QuilComPtr<IQuilMenuHandler> menus;
    if (FAILED(documents_->GetMenuHandler(menus.Put())) || !menus) return;
    for (const MenuCommandEntry& entry : kMenuCommands) {
        // Group 2 and kBuilderId are the same values RemoveCommands passes to DeleteMenu.
        menus->AddMenu(QuilBstr(entry.caption).Get(), 2, kBuilderId);
        if (*entry.help) menus->SetMenuHelpText(QuilBstr(entry.caption).Get(), QuilBstr(entry.help).Get());
    }
    VARIANT_BOOL added = VARIANT_FALSE;
    // The same flag receives every button's result and is not read afterwards.
    menus->AddToolbarButton(QuilBstr(kBuildButton).Get(), Picture(kBuildPicture), QuilBstr(L"Build").Get(), &added);
    menus->AddToolbarButton(QuilBstr(kRebuildButton).Get(), Picture(kRebuildPicture), QuilBstr(L"Rebuild").Get(), &added);
    menus->AddToolbarButton(QuilBstr(kRunButton).Get(), Picture(kRunPicture), QuilBstr(L"Run").Get(), &added);
    menus->AddToolbarButton(QuilBstr(kStopButton).Get(), Picture(kStopPicture), QuilBstr(L"Stop").Get(), &added);
    commandsAdded_ = true;
}

void Builder::RemoveCommands() {
    if (!documents_ || !commandsAdded_) return;
    // The flag is cleared before the handler is fetched, so a failed fetch still lets a later
    // AddCommands add the commands again.
    commandsAdded_ = false;
    QuilComPtr<IQuilMenuHandler> menus;
    if (FAILED(documents_->GetMenuHandler(menus.Put())) || !menus) return;
    for (const MenuCommandEntry& entry : kMenuCommands) menus->DeleteMenu(QuilBstr(entry.caption).Get(), 2, kBuilderId);
    for (const wchar_t* button : {kBuildButton, kRebuildButton, kRunButton, kStopButton}) menus->RemoveToolbarButton(QuilBstr(button).Get());
}

// The environment gives its main window as a long; when that is missing or zero the thread's
// active window owns dialogs instead.
HWND Builder::Owner() const {
    long window = 0;
    if (documents_ && SUCCEEDED(documents_->GetMainWindow(&window)) && window)
        return reinterpret_cast<HWND>(static_cast<LONG_PTR>(window));
    return GetActiveWindow();
}

void Builder::KeepOutput(const std::wstring& line) {
    output_.push_back(line);
    // Keeps at most kKeptOutputLines lines: the 5001st line pushes out the oldest.
    if (output_.size() > kKeptOutputLines) output_.pop_front();
}

void Builder::Print(const std::wstring& line) {
    KeepOutput(line);
    if (documents_) documents_->PrintOutput(QuilBstr(line).Get());
}

void Builder::Status(const std::wstring& text, short level) {
    if (documents_) documents_->SetStatusText(QuilBstr(text).Get(), level);
}

HRESULT STDMETHODCALLTYPE Builder::Answer(BSTR dialog, BSTR answer) {
    ui_->Answer(BstrText(dialog), BstrText(answer));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Builder::get_OutputText(BSTR* lines) {
    if (!lines) return E_POINTER;
    std::wstring all;
    // Each line ends with CRLF, so lines "a" and "b" become "a\r\nb\r\n" and no lines give an
    // empty string.
    for (const std::wstring& line : output_) all += line + L"\r\n";
    *lines = SysAllocStringLen(all.data(), static_cast<UINT>(all.size()));
    return S_OK;
}

}  // namespace quil::builder::win
