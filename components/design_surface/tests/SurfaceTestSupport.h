// Shared by the surface's tests: a window on the test display holding design surfaces,
// real input (the mouse and keyboard events the system delivers), small forms written to
// files, and pictures read back from windows.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DesignSurface.h"

namespace corvane::testing {

// Lets the posted and queued messages (input above all) arrive.
void Pump(int rounds = 4);

// A top-level window on the display that holds the surfaces under test.
class TestFrame {
public:
    TestFrame(int left, int top, int width, int height);
    ~TestFrame();
    TestFrame(const TestFrame&) = delete;
    TestFrame& operator=(const TestFrame&) = delete;
    HWND Window() const { return window_; }

private:
    HWND window_ = nullptr;
};

// ---- real input, in a window's client pixels ----
void MouseTo(HWND window, int x, int y);
void MouseButton(bool down, bool right = false);
// Press at from, move in steps to to, release there.
void MouseDrag(HWND window, POINT from, POINT to, int steps = 6);
void Click(HWND window, int x, int y);
// The same gestures as window messages carrying the keys held (MK_SHIFT, MK_CONTROL):
// under Wine on a bare X server, real input cannot hold Shift or Ctrl through a mouse
// gesture (each pointer event brings the X server's own modifier state back).
void MessageDrag(HWND window, POINT from, POINT to, WPARAM keys, int steps = 6);
void MessageClick(HWND window, int x, int y, WPARAM keys);
// A key with the given modifiers held (VK_SHIFT, VK_CONTROL).
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});

// ---- files ----
// A folder of its own for the running test, emptied when the test first asks for it.
std::filesystem::path TestFolder();
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// The folder of the test program (the build copies the fixtures beside it).
std::filesystem::path ProgramFolder();

// A form of the given controls (each a full control block, lines ending in "\r").
std::string FormText(const std::string& controls, int width = 400, int height = 300,
                     const std::string& formProperties = "BackColor= 12632256\r");
std::string ButtonBlock(const std::string& name, int left, int top, int width, int height);
std::string LabelBlock(const std::string& name, int left, int top, int width, int height, const std::string& caption);

// ---- pictures ----
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool Save(const std::filesystem::path& bmp) const;
};
// What the screen shows of a window's client area (the window must be on top and painted).
Picture ScreenPicture(HWND window, const RECT& area);
// What the window prints of its client area (PrintWindow).
Picture PrintedPicture(HWND window, int width, int height);

// A surface in a frame, with its own folder and an event log.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the form (and its blob table) into the test folder and loads it.
    std::filesystem::path LoadForm(const std::string& text, const std::string& blobs = {}, const char* name = "form");
    PropertySet Control(const std::string& name);
    Rect RectOf(const std::string& name);
    std::vector<std::string> SelectedNames();

    // The events with a handler that does what the form document does with TrackFinished:
    // the toolbox back to the pointer, then the control made at the rectangle.
    void HandleTrackFinished(std::string kindKey);

    std::unique_ptr<TestFrame> frame;
    std::unique_ptr<DesignSurface> surface;
    SurfaceEvents events;  // what SetUp connected (logging into log)
    std::vector<std::string> log;  // the events, in order
};

}  // namespace corvane::testing
