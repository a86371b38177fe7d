/*
 * Stores a window's document object as a window property and reads it back; attaching null removes
 * the property, and a null window yields null.
 */
#include "base/DocumentWindow.h"

namespace {
constexpr wchar_t kDocumentProperty[] = L"QuillonDocument";
}

void AttachDocument(HWND window, DocumentWindow* document) {
    if (document) SetPropW(window, kDocumentProperty, document);
    else RemovePropW(window, kDocumentProperty);
}

DocumentWindow* DocumentOf(HWND window) {
    return window ? static_cast<DocumentWindow*>(GetPropW(window, kDocumentProperty)) : nullptr;
}
