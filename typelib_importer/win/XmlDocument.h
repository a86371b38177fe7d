// One document of the system's XML parser ("Microsoft.XMLDOM.1.0"), driven late-bound: the
// description a type library was written to, or a template. Loaded synchronously; a
// description is transformed by a template into text.
#pragma once

#include <windows.h>

#include <string>

#include "quil/QuilDispatchDriver.h"

namespace typeforge {

class XmlDocument {
public:
    XmlDocument() = default;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // False when the parser cannot be created or lacks a member the import calls.
    bool Create();
    // Keeps white-space-only text (a template's <xsl:text> </xsl:text>) when loading.
    void PreserveWhiteSpace();
    // Loads the file through a "file://" URL; false when it is missing or not well formed.
    bool Load(const std::wstring& path);
    // Loads a document from its text: for a large document written a moment ago, reading it
    // here is many times faster than the parser's own URL loading under Wine.
    bool LoadText(const std::wstring& text);
    // The description transformed by the template; false when the transform failed or
    // raised an automation exception.
    bool Transform(XmlDocument& templateDocument, std::wstring& result);

private:
    QuilDispatchDriver driver_;
    DISPID async_ = DISPID_UNKNOWN, transformNode_ = DISPID_UNKNOWN, load_ = DISPID_UNKNOWN,
           firstChild_ = DISPID_UNKNOWN, preserveWhiteSpace_ = DISPID_UNKNOWN,
           loadXml_ = DISPID_UNKNOWN;
};

}  // namespace typeforge
