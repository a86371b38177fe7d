// Typed classes for the ActiveX controls on a form: the wrappers of a control's type
// library, written by Typeforge with the shipped template into the folder of the form's
// class, so the form's member is declared with the control's typed form-control class.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "FormClassModel.h"

namespace quil::builder::win {

// Where Typeforge's DLL and its wrapper template are: beside the builder (an installation,
// templates in "Templates\Typeforge") or in the build tree the builder comes from.
struct WrapperTools {
    std::filesystem::path typeforgeDll;  // used when "Typeforge.Importer" is not registered
    std::filesystem::path templateFile;
};
WrapperTools FindWrapperTools(HMODULE builderModule);

struct WrapperOutcome {
    std::optional<ActiveXWrapper> wrapper;
    std::filesystem::path header;  // the header's full path, when there is a wrapper
    bool written = false;          // the header was written (or rewritten) just now
    std::wstring problem;          // why a control that could have a wrapper has none
};

// The wrapper class of the control of that kind key, its header written into the folder
// when it is missing or older than the control's type library. No wrapper (and no problem)
// for a class that is no control with a dispatch interface of its own library.
WrapperOutcome EnsureActiveXWrapper(std::string_view kindKey, const std::filesystem::path& folder,
                                    const WrapperTools& tools);

}  // namespace quil::builder::win
