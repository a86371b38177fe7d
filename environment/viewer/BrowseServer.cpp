/*
 * Turns a type library opened by typebrowser::TypeLibraryBrowser into the viewer's OpenLibrary.
 * OpenByPath or OpenByIdentifier opens the browser. ReadLibrary then copies the library details,
 * converts each type with EntryOfType, and moves the browser into the result so it stays open with
 * it. EntryOfType builds the functions, enum elements and dispatch properties, with SpecOfShape
 * converting each type shape recursively. FileForGenerator finds the library's file from the path
 * it was opened with, or else from the registry.
 */
#include "viewer/BrowseServer.h"

#include <oleauto.h>

namespace objviewer {
namespace {

// The browser must already be open; it is moved in last because Library and Type are read through
// it first.
std::unique_ptr<OpenLibrary> ReadLibrary(std::unique_ptr<typebrowser::TypeLibraryBrowser> browser) {
    auto library = std::make_unique<OpenLibrary>();
    const typebrowser::LibraryInfo info = browser->Library();
    library->name = info.name;
    library->documentation = info.documentation;
    library->helpFile = info.helpFile;
    library->helpContext = static_cast<long>(info.helpContext);
    const int count = browser->TypeCount();
    library->types.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) library->types.push_back(EntryOfType(browser->Type(i)));
    library->browser = std::move(browser);
    return library;
}

}  // namespace

TypeSpec SpecOfShape(const typebrowser::TypeShape& shape) {
    TypeSpec spec;
    spec.varType = shape.vt;
    // Recurses once per level, so a pointer to a pointer becomes a chain of nested pointees.
    for (const typebrowser::TypeShape& element : shape.element) spec.pointee.push_back(SpecOfShape(element));
    spec.userName = shape.userName;
    // TKIND_MAX marks a shape that names no user type; it is stored as -1.
    spec.userKind = shape.userKind == TKIND_MAX ? -1 : static_cast<int>(shape.userKind);
    return spec;
}

TypeEntry EntryOfType(const typebrowser::TypeDescription& type) {
    TypeEntry entry;
    entry.name = type.name;
    entry.documentation = type.documentation;
    entry.guid = type.guid;
    entry.kind = static_cast<int>(type.kind);
    entry.helpFile = type.helpFile;
    entry.helpContext = static_cast<long>(type.helpContext);
    for (const typebrowser::FunctionInfo& function : type.functions) {
        FunctionSpec spec;
        spec.name = function.name;
        spec.documentation = function.documentation;
        spec.result = SpecOfShape(function.returnShape);
        spec.memberId = static_cast<int32_t>(function.id);
        spec.invokeKind = static_cast<int>(function.invokeKind);
        for (const typebrowser::ParameterInfo& parameter : function.parameters) {
            TypeSpec parameterType = SpecOfShape(parameter.shape);
            // An [out] pointer is how a library writes a by-reference argument.
            if (parameter.out && parameterType.varType == kVtPointer && parameterType.pointee.size() == 1) {
                TypeSpec referenced = parameterType.pointee.front();
                referenced.varType |= kVtByRef;
                parameterType = referenced;
            }
            spec.parameters.push_back({parameter.name, parameterType});
        }
        entry.functions.push_back(std::move(spec));
    }
    for (const typebrowser::VariableInfo& variable : type.variables) {
        // Variables of any other type kind are not kept.
        if (type.kind == TKIND_ENUM) {
            entry.elements.push_back({variable.name, static_cast<int>(variable.varKind), variable.valueText, variable.valueType});
        } else if (type.kind == TKIND_DISPATCH) {
            entry.properties.push_back({variable.name, variable.documentation, SpecOfShape(variable.shape),
                                        static_cast<int32_t>(variable.id)});
        }
    }
    entry.implemented = type.implemented;
    return entry;
}

std::unique_ptr<OpenLibrary> BrowseServer::OpenByPath(const std::wstring& path) {
    auto browser = std::make_unique<typebrowser::TypeLibraryBrowser>();
    // An empty path is rejected before opening, and a failed open returns null.
    if (path.empty() || !browser->OpenFile(path)) return nullptr;
    auto library = ReadLibrary(std::move(browser));
    library->path = path;
    return library;
}

std::unique_ptr<OpenLibrary> BrowseServer::OpenByIdentifier(const std::wstring& classId) {
    auto browser = std::make_unique<typebrowser::TypeLibraryBrowser>();
    if (classId.empty() || !browser->OpenForClass(classId)) return nullptr;
    auto library = ReadLibrary(std::move(browser));
    // Only one of path and classId is set, depending on which opener made the library;
    // FileForGenerator relies on that.
    library->classId = classId;
    return library;
}

std::wstring OpenLibrary::FileForGenerator() const {
    if (!path.empty()) return path;
    if (!browser) return L"";
    // A registered library: the file the registry names for it.
    const typebrowser::LibraryInfo info = browser->Library();
    GUID guid{};
    if (FAILED(CLSIDFromString(info.guid.c_str(), &guid))) return L"";
    QuilBstr file;
    // Asks with the library's own version and LCID 0; any failure gives empty text.
    if (FAILED(QueryPathOfRegTypeLib(guid, info.major, info.minor, 0, file.Put()))) return L"";
    return file.Text();
}

}  // namespace objviewer
