// libFuzzer target: any bytes as a form description. The text always splits and joins back
// to the same bytes; a text that loads as a form saves back unchanged, and after edits on
// every control (properties, moves, a paste of copies) undoing them all gives the bytes
// back again. The same bytes are also read as a blob table and as a clipboard payload.
//
//   build (clang): cmake -S . -B build-x -G Ninja -DQUIL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//   run:           build-x/components/form_model/fuzz_form_roundtrip -max_total_time=60 NEW_DIR components/form_model/fuzz/corpus
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FormClipboard.h"
#include "FormContent.h"
#include "FormDocument.h"
#include "FormEditing.h"
#include "PropertySet.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void ReadEverything(corvane::PropertySet& set) {
    set.EnumerateProperties([&](std::string_view name, std::string_view) {
        set.GetPropertyType(name);
        set.EnumeratePropertyValues(name, [](std::string_view) { return true; });
        return true;
    });
    set.EnumerateEvents([&](std::string_view name, std::string_view, int) {
        set.EnumerateEventParams(name, [](int, std::string_view, int, std::string_view) { return true; });
        return true;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    Require(WriteFormContent(ParseFormContent(bytes), "\r") == bytes);

    BlobTable blobs;
    blobs.Load(bytes, true);
    Require(blobs.Serialize() == bytes);
    ClipboardPayload payload;
    if (DecodeClipboard(bytes, payload)) Require(EncodeClipboard(payload) == bytes);

    FormDocument document;
    std::string error;
    if (!document.Load(bytes, {}, false, error)) return 0;
    Require(document.SaveText() == bytes);

    PropertySet form(document, kFormId);
    ReadEverything(form);
    const std::vector<ControlId> ids = document.ControlIds();
    const std::size_t limit = ids.size() < 40 ? ids.size() : 40;
    for (std::size_t i = 0; i < limit; ++i) {
        PropertySet control(document, ids[i]);
        ReadEverything(control);
        control.SetPropertyValue("Caption", "fuzz", true);
        control.SetPropertyValue("(Left)", "7", true);
        control.SetPropertyValue("Font", "Arial, -12, 700, Italic", true);
        control.SetPropertyValue("BackColor", "RGB(1,2,3)", true);
        control.SetEventHandler("When_fuzz", "Click");
        control.AddUserProperty("Extra", "value");
    }
    form.SetPropertyValue("Caption", "fuzzed", true);
    document.SelectAll(true);
    MoveControls(document, document.Selection(), 3, 4);
    AlignControls(document, AlignEdge::Right);
    SizeControls(document, SizeRule::Tallest);
    BringToFront(document, {ids.empty() ? 0 : ids.front()});
    Paste(document, CopySelection(document), 5, 5);
    CreateControl(document, "Control!Button", {1, 1, 0, 0});

    const std::string edited = document.SaveText();
    while (document.Undo()) {
    }
    Require(document.SaveText() == bytes);
    Require(!document.Dirty());
    while (document.Redo()) {
    }
    Require(document.SaveText() == edited);
    return 0;
}
