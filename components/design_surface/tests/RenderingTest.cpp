// The surface shows each control as the running program does: through the runtime's own
// control objects.
#include "SurfaceTestSupport.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// Pictures of what the tests saw, for a person to look at: SURFACE_SHOTS names a folder.
void Keep(const Picture& picture, const char* name) {
    char folder[MAX_PATH] = {};
    if (GetEnvironmentVariableA("SURFACE_SHOTS", folder, MAX_PATH)) picture.Save(std::filesystem::path(folder) / name);
}

}  // namespace

TEST_F(SurfaceTest, ShowsTheWelcomeForm) {
    const std::filesystem::path sample = ProgramFolder() / "fixtures" / "welcome.form";
    LoadForm(ReadFile(sample), ReadFile(ProgramFolder() / "fixtures" / "welcome.dtx"));
    EXPECT_EQ(surface->Controls().count(), 20);  // shapes included
    RedrawWindow(surface->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    Keep(ScreenPicture(surface->Window(), RECT{0, 0, 520, 330}), "welcome_surface.bmp");
    Keep(PrintedPicture(surface->Window(), 520, 330), "welcome_printed.bmp");
}
