// An object of the test library's class Thing, served in this program: what the wrappers
// written by Typeforge call. It raises DThingEvents::Changed when its colour is set.
#pragma once

#include <windows.h>

#include "forgetest.h"

namespace typeforge::test {

// A new object with one reference, the caller's.
IThing* CreateThing();
// What the last call of Defaults received: count * 100 + label length * 10 + n, plus 1000
// when a pointer came.
LONG LastDefaultsOf(IThing* thing);

}  // namespace typeforge::test
