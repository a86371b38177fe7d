/*
 * Shared support for the surface tests: message pumping, a topmost popup frame to host the
 * surface, and synthetic mouse and keyboard input. Input goes either through SendInput, which
 * needs the window on screen and takes the real input path, or straight to a window procedure with
 * SendMessage. Text builders produce form descriptions in the '\r'-separated format the surface
 * loads. Pictures are captured into 32-bit top-down memory bitmaps, either from the screen or by
 * asking a window to print itself, and can be saved as bitmap files. The SurfaceTest fixture
 * creates a frame and a surface whose events are recorded as strings in log, and loads forms from
 * files written in a per-test folder.
 */
#include "SurfaceTestSupport.h"

#include <fstream>
#include <sstream>

#include "FormEditing.h"

namespace corvane::testing {

// Each round first empties the queue, then sleeps 2 ms so that timers and work queued meanwhile
// can arrive before the next round.
void Pump(int rounds) {
    MSG message;
    for (int round = 0; round < rounds; ++round) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(2);
    }
}

TestFrame::TestFrame(int left, int top, int width, int height) {
    // A static local, so the class is registered only on the first construction in the process.
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = "SurfaceTestFrame";
        return RegisterClassExA(&windowClass) != 0;
    }();
    (void)registered;
    // Topmost, so screen captures of the surface are not covered by other windows.
    window_ = CreateWindowExA(WS_EX_TOPMOST, "SurfaceTestFrame", "Surface test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                              left, top, width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Brought to the foreground so that keystrokes sent with SendInput reach the surface.
    SetForegroundWindow(window_);
    Pump();
}

TestFrame::~TestFrame() {
    if (window_) DestroyWindow(window_);
    // One round handles the messages that destroying the window leaves queued.
    Pump(1);
}

namespace {

// Sends a single mouse event; dx and dy are relative moves unless flags include
// MOUSEEVENTF_ABSOLUTE.
void SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

}  // namespace

void MouseTo(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // Absolute coordinates run from 0 to 65535 across the screen; rounding up lands on the
    // pixel itself.
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, static_cast<LONG>((point.x * 65536LL + width - 1) / width),
              static_cast<LONG>((point.y * 65536LL + height - 1) / height));
    Pump(2);
}

void MouseButton(bool down, bool right) {
    SendMouse(right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP) : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP));
    Pump(2);
}

// Moves in steps equal parts, dividing with integers, and the last step always lands on to: from
// y=10 to y=26 in 4 steps gives 14, 18, 22, 26. With steps 0 it presses and releases at from.
void MouseDrag(HWND window, POINT from, POINT to, int steps) {
    MouseTo(window, from.x, from.y);
    MouseButton(true);
    for (int i = 1; i <= steps; ++i)
        MouseTo(window, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    MouseButton(false);
}

void Click(HWND window, int x, int y) {
    MouseTo(window, x, y);
    MouseButton(true);
    MouseButton(false);
}

// Calls the window procedure directly, so neither the cursor nor the foreground matters.
// MK_LBUTTON is set on the press and on every move but not on the release, matching the button's
// state after each event.
void MessageDrag(HWND window, POINT from, POINT to, WPARAM keys, int steps) {
    SendMessageA(window, WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int i = 1; i <= steps; ++i)
        SendMessageA(window, WM_MOUSEMOVE, keys | MK_LBUTTON,
                     MAKELPARAM(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
    SendMessageA(window, WM_LBUTTONUP, keys, MAKELPARAM(to.x, to.y));
    Pump(2);
}

// Zero steps: a press and a release at the same point.
void MessageClick(HWND window, int x, int y, WPARAM keys) { MessageDrag(window, POINT{x, y}, POINT{x, y}, keys, 0); }

// Modifiers go down in the order given and come up in reverse around one press of key, all in one
// SendInput call so that no other input lands between them: {Ctrl, Shift} with C gives Ctrl down,
// Shift down, C down, C up, Shift up, Ctrl up.
void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD modifier : modifiers) add(modifier, false);
    add(key, false);
    add(key, true);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) add(*it, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Pump(3);
}

// The folder of the test executable, where the fixtures folder is looked for.
std::filesystem::path ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// One folder per test under the temporary folder, named Suite.Test, with slashes replaced so that
// the name stays a single folder level.
std::filesystem::path TestFolder() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "surface_tests" / name;
    // Emptied the first time a test asks for it.
    static std::string last;
    // Only the first call within a test empties the folder; later calls in the same test keep what
    // earlier calls wrote, such as the form LoadForm saved. An error while removing, for example a
    // folder that is not there yet, is ignored.
    if (name != last) {
        last = name;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::create_directories(folder);
    return folder;
}

// Binary mode keeps the '\r' separators byte for byte.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Binary and truncating, so the text is written exactly and any older, longer file leaves nothing
// behind.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A form at 0,0 of the given size; formProperties goes before the font and caption, and controls
// after them, so each must end in '\r'.
std::string FormText(const std::string& controls, int width, int height, const std::string& formProperties) {
    return "BeginForm Form\r(Name)= frmTest\r(Top)= 0\r(Left)= 0\r(Height)= " + std::to_string(height) +
           "\r(Width)= " + std::to_string(width) + "\r" + formProperties +
           "Font= BeginFont\rFaceName= Tahoma\rItalic= 0\rUnderline= 0\rStrikeOut= 0\rHeight= -11\rWeight= 400\rEndFont\r"
           "Caption= Test\r" +
           controls + "EndForm\r";
}

// The caption is the control's name, which lets tests tell the runtime's button windows apart by
// their window text.
std::string ButtonBlock(const std::string& name, int left, int top, int width, int height) {
    return "BeginControl Control!Button\r(Name)= " + name + "\r(Top)= " + std::to_string(top) + "\r(Left)= " +
           std::to_string(left) + "\r(Height)= " + std::to_string(height) + "\r(Width)= " + std::to_string(width) +
           "\rCaption= " + name + "\rMiscBits1= 11\rMiscBits2= 0\rBeginUserProp\rTabIndex= 0\rTabStop= -1 - True\r"
           "Visible= -1 - True\rEndUserProp\rBeginEvents\rEndEvents\rEndControl\r";
}

std::string LabelBlock(const std::string& name, int left, int top, int width, int height, const std::string& caption) {
    return "BeginControl Control!Label\r(Name)= " + name + "\r(Top)= " + std::to_string(top) + "\r(Left)= " +
           std::to_string(left) + "\r(Height)= " + std::to_string(height) + "\r(Width)= " + std::to_string(width) +
           "\rBackColor= 16777215\rCaption= " + caption +
           "\rMiscBits1= 0\rMiscBits2= 0\rBeginUserProp\rVisible= -1 - True\rEndUserProp\rBeginEvents\rEndEvents\r"
           "EndControl\r";
}

// Negative height marks the rows as top-down, so pixels are written in their own order; 32-bit
// rows need no padding. A 460 by 300 picture makes 54 bytes of headers plus 552000 of pixels. The
// result reports the stream's state after all writes.
bool Picture::Save(const std::filesystem::path& bmp) const {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size() * 4);
    std::ofstream out(bmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size() * 4));
    return static_cast<bool>(out);
}

namespace {

// source, x and y are used only when print is false, and window only when it is true.
Picture FromDc(HDC source, int x, int y, int width, int height, bool print, HWND window) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // PrintWindow asks the window to paint its client area into the memory bitmap, so windows
    // covering it on screen do not matter; BitBlt copies whatever the screen shows.
    if (print) PrintWindow(window, memory, PW_CLIENTONLY);
    else BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    // Makes sure queued drawing has reached the bitmap before its bits are read.
    GdiFlush();
    const auto* data = static_cast<const std::uint32_t*>(bits);
    picture.pixels.assign(data, data + static_cast<std::size_t>(width) * height);
    // Clears the top byte so that two pictures compare by colour alone.
    for (std::uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFFu;
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return picture;
}

}  // namespace

// Uses the window's own device context, so area is in its client coordinates.
Picture ScreenPicture(HWND window, const RECT& area) {
    HDC dc = GetDC(window);
    Picture picture = FromDc(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, false, window);
    ReleaseDC(window, dc);
    return picture;
}

Picture PrintedPicture(HWND window, int width, int height) { return FromDc(nullptr, 0, 0, width, height, true, window); }

// The surface sits at 10,10 to 650,510 inside a 700 by 560 frame. Every event handler appends one
// line to log, which tests compare against expected sequences.
void SurfaceTest::SetUp() {
    frame = std::make_unique<TestFrame>(0, 0, 700, 560);
    events = SurfaceEvents{};
    events.SelectionChange = [this](PropertySet set) { log.push_back("SelectionChange " + set.GetName()); };
    events.MultipleSelection = [this] { log.push_back("MultipleSelection"); };
    events.Dirty = [this](bool dirty) { log.push_back(dirty ? "Dirty true" : "Dirty false"); };
    events.NewPropertySetCreated = [this](int status, PropertySet set) {
        log.push_back("NewPropertySetCreated " + std::to_string(status) + " " + set.GetName());
    };
    events.PropertyChange = [this](PropertySet set, const std::string& name, const std::string& value) {
        log.push_back("PropertyChange " + set.GetName() + " " + name + " " + value);
    };
    surface = DesignSurface::Create(frame->Window(), RECT{10, 10, 650, 510}, events);
    ASSERT_TRUE(surface);
    surface->SetFocus();
    Pump();
}

// SetEvents replaces the whole set, so the handlers from SetUp are copied and only TrackFinished
// is added. On each finished track it logs the rectangle, resets the user pointer, then creates a
// control of kindKey there, captions it with its own name and selects it.
void SurfaceTest::HandleTrackFinished(std::string kindKey) {
    SurfaceEvents withTrack = events;
    withTrack.TrackFinished = [this, kindKey](int left, int top, int right, int bottom) {
        log.push_back("TrackFinished " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
                      " " + std::to_string(bottom));
        surface->SetUserPointer(0);
        if (std::optional<PropertySet> created = surface->Controls().CreateControl(kindKey, "", left, top, right, bottom)) {
            created->SetPropertyValue("Caption", created->GetName(), true);
            created->SetSelected(true);
        }
    };
    surface->SetEvents(withTrack);
}

// The surface goes first, while the frame window it lives in still exists.
void SurfaceTest::TearDown() {
    surface.reset();
    frame.reset();
}

// Writes the text as name.form in the test folder, and any blobs as name.dtx beside it. The log is
// cleared after loading and the first paint, so tests see only the events they cause.
std::filesystem::path SurfaceTest::LoadForm(const std::string& text, const std::string& blobs, const char* name) {
    const std::filesystem::path folder = TestFolder();
    const std::filesystem::path path = folder / (std::string(name) + ".form");
    WriteFile(path, text);
    if (!blobs.empty()) WriteFile(folder / (std::string(name) + ".dtx"), blobs);
    EXPECT_TRUE(surface->Load(path)) << surface->LastError();
    UpdateWindow(surface->Window());
    Pump();
    log.clear();
    return path;
}

// A missing control fails the test but returns the form's properties, so the caller still gets a
// usable set.
PropertySet SurfaceTest::Control(const std::string& name) {
    const std::optional<PropertySet> set = surface->Controls().Item(name);
    EXPECT_TRUE(set) << "no control " << name;
    return set ? *set : surface->FormProperties();
}

// An empty Rect when no control has that name.
Rect SurfaceTest::RectOf(const std::string& name) {
    const std::optional<ControlId> id = surface->Document().FindByName(name);
    return id ? ControlRect(*surface->Document().Find(*id)) : Rect{};
}

// Names in the document's selection order.
std::vector<std::string> SurfaceTest::SelectedNames() {
    std::vector<std::string> names;
    for (const ControlId id : surface->Document().Selection()) names.emplace_back(surface->Document().Find(id)->Name());
    return names;
}

}  // namespace corvane::testing
