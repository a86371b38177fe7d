// The test local server: serves TestThing, with no window.
#include "quil/QuilApp.h"

#include "TestThing.h"

namespace {

class ServerApp : public QuilApp {
public:
    const QuilClassEntry* GetClassTable() override { return kTestServerClasses; }
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    ServerApp app;
    return app.Run(instance, previous, commandLine, show);
}
