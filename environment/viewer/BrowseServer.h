// The object viewer's browse server: libraries opened by file path or by a class's
// identifier through the type-library browse server, read once into the viewer's values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TypeLibraryBrowser.h"
#include "viewer/TypeLibraryText.h"

namespace objviewer {

// One open library; it holds the library until it is destroyed.
struct OpenLibrary {
    std::wstring path;        // as opened (a file, or empty when opened by identifier)
    std::wstring classId;     // the class it was opened for, when opened by identifier
    std::wstring name, documentation, helpFile;
    long helpContext = 0;
    std::vector<TypeEntry> types;
    std::unique_ptr<typebrowser::TypeLibraryBrowser> browser;
    // The file a generator reads: the path, or the registered library's file.
    std::wstring FileForGenerator() const;
};

class BrowseServer {
public:
    virtual ~BrowseServer() = default;
    virtual std::unique_ptr<OpenLibrary> OpenByPath(const std::wstring& path);
    virtual std::unique_ptr<OpenLibrary> OpenByIdentifier(const std::wstring& classId);
};

// A type of the browse server as the viewer's rules read it.
TypeEntry EntryOfType(const typebrowser::TypeDescription& type);
TypeSpec SpecOfShape(const typebrowser::TypeShape& shape);

}  // namespace objviewer
