// "Generate C++ wrapper...": Typeforge ("Typeforge.Importer") turns a library, or one class
// of it and what that class uses, into a header through the wrapper template.
#pragma once

#include <functional>
#include <string>

namespace objviewer {

inline constexpr wchar_t kImporterProgId[] = L"Typeforge.Importer";
inline constexpr wchar_t kWrapperTemplate[] = L"QuilWrappers.xsl";

struct WrapperRequest {
    std::wstring libraryFile;   // the type library (or the module that carries it)
    std::wstring classId;       // "{...}" for one class; empty for the whole library
    std::wstring templateFile;
    std::wstring outputFile;
};

// The header's name for a library: "<LibraryName>Wrappers.h".
std::wstring WrapperFileName(const std::wstring& libraryName);

class WrapperGenerator {
public:
    // Registers the importer when its ProgID is not known yet; true when it is afterwards.
    std::function<bool()> ensureRegistered = [] { return true; };

    // True when the header was written; otherwise error holds what went wrong (Typeforge's
    // LastError, or why it could not be asked).
    bool Generate(const WrapperRequest& request, std::wstring& error);
};

}  // namespace objviewer
