// How the menu handler reaches the toolbar's add-in buttons and the menu image list (the
// main window answers).
#pragma once

#include <ocidl.h>
#include <windows.h>

#include <string>

class AddInToolbar {
public:
    virtual ~AddInToolbar() = default;
    // Whether one of the buttons added by add-ins carries the tag.
    virtual bool HasAddInButton(const std::wstring& tag) = 0;
    // The image list index of the picture with that identity, or -1.
    virtual int FindPicture(IUnknown* identity) = 0;
    // Adds the picture at the end of the image list; its index, or -1 when it cannot be shown.
    virtual int AddPicture(IUnknown* identity, IPicture* picture) = 0;
    virtual void AddButton(const std::wstring& tag, int image, const std::wstring& tip) = 0;
    // Removes the add-in button of that tag; gives its image index (or -1), false when none.
    virtual bool RemoveButton(const std::wstring& tag, int* image) = 0;
    // Whether another add-in button still shows that image.
    virtual bool ImageInUse(int image) = 0;
    virtual void RemovePicture(int image) = 0;
};
