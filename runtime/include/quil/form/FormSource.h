// Where a form description comes from: the "FORM" and "FORMDATA" resources of a module,
// or a ".form" file with its ".dtx" blob file beside it.
#pragma once

#include <windows.h>

#include <string>

namespace quil::form {

struct FormSourceBytes {
    std::string text;   // the description, as stored
    std::string blobs;  // the blob table, as stored
};

// name may be a numeric identifier made with MAKEINTRESOURCE.
bool LoadFormResources(HMODULE module, const char* name, FormSourceBytes& out, std::string& error);

// The blob file is the form's path with the extension ".dtx". A form without one has no
// pictures: its table reads as four zero bytes.
bool LoadFormFiles(const wchar_t* formPath, FormSourceBytes& out, std::string& error);

std::wstring BlobFilePathFor(const std::wstring& formPath);

}  // namespace quil::form
