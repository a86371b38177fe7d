// The texts of help: which viewer a help file goes to, the address of a topic inside a
// compiled help file and back, and where the environment's own help file is. Portable:
// no Windows headers, so that the rules are read and tested apart from the viewers.
#pragma once

#include <string>

namespace help {

// WinHelp files end in ".HLP" (any letter case); everything else is compiled HTML help.
bool IsWinHelpFile(const std::wstring& file);

// "mk:@MSITStore:" + file, and "::/" + topic when there is one.
std::wstring TopicAddress(const std::wstring& file, const std::wstring& topic);

// The file a help address names: without "mk:@MSITStore:" (or "ms-its:", "its:") in front
// and without "::/topic" or ">window" behind.
std::wstring FileOfAddress(const std::wstring& address);

// A "Location" as the configuration file holds it: an absolute path stays; a relative one
// ("..\Help\QuillonHelp.chm", "Help\QuillonHelp.chm") is taken from the program folder, so
// that an installed tree can be moved or installed anywhere with the file it shipped.
std::wstring ResolveLocation(const std::wstring& location, const std::wstring& programFolder);

}  // namespace help
