// What "&Install Add-in" finds in an ActiveX server: the first creatable class of its type
// library that answers the probe event and gives a long name.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>

struct InstallCandidate {
    std::wstring progId, longName;
};

enum class InstallOutcome { Found, NoTypeLibrary, NotAnAddIn };

inline constexpr wchar_t kNoTypeLibraryText[] =
    L"This doesn't appear to be ActiveX server\r\nCan't load type library of the ActiveX server";
inline constexpr wchar_t kNotAnAddInText[] = L"This ActiveX server is not a regular Quillon add-in";

// Looks through the server's library; createObject makes an object from a ProgID (null on
// failure). Objects made for the probe are released again.
InstallOutcome FindInstallableAddIn(const std::wstring& serverPath,
                                    const std::function<IDispatch*(const std::wstring&)>& createObject,
                                    InstallCandidate* found);

// The add-in dialog's line for an add-in: "long name (ProgID)", or "(ProgID)" without a name.
std::wstring AddInLine(const std::wstring& longName, const std::wstring& progId);
// The ProgID in such a line: between the last "(" and the ")" that ends it. A long name may
// itself hold brackets; a ProgID never does.
std::wstring ProgIdOfLine(const std::wstring& line);
