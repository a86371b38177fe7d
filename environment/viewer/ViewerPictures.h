// The object viewer's list pictures, drawn once: a letter on a coloured square for each
// kind of entry.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace objviewer {

enum Picture { kPictureDispatch, kPictureEnumeration, kPictureClass, kPictureMethod, kPictureProperty,
               kPictureConstant, kPictureInterface, kPictureCount };

// A new image list of 16 x 16 pictures (the caller destroys it).
HIMAGELIST CreateViewerPictures();

}  // namespace objviewer
