// The pictures of the project trees: classes, structures, interfaces, member functions and
// variables, folders, the kinds of project files and the project itself. Drawn once, small
// and plain, so they read the same on every display.
#pragma once

#include <windows.h>
#include <commctrl.h>

enum ProjectTreeImage : int {
    kImageClass,
    kImageStruct,
    kImageInterface,
    kImageFunction,
    kImageVariable,
    kImageFolder,
    kImageImplementation,
    kImageDefinition,
    kImageForm,
    kImageOther,
    kImageProject,
    kImageProtected,  // a member that is not public: drawn over its picture
    kImageCount
};

// The shared list (made on first use, kept for the program's life).
HIMAGELIST ProjectTreeImages();
