// Cut, copy, paste and duplicate. What is copied is the controls' blocks of the form
// description, as text a person can read and edit (one line per statement, CR LF line
// ends, as a text editor shows it), with the pictures they refer to carried along: in the
// payload "BLOB:n" counts in the payload's own blob list, and pasting adds those pictures
// to the target form's blob table and renumbers the references. So controls travel
// between documents with their pictures.
//
// The window layer puts the payload on the system clipboard twice: the text (for text
// editors) and EncodeClipboard's bytes in a private format (text and pictures). Pasting
// plain text works too; its picture references are then dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FormDocument.h"

namespace corvane {

struct ClipboardPayload {
    std::string text;                // control blocks, CR LF line ends
    std::vector<std::string> blobs;  // the pictures "BLOB:1", "BLOB:2"... of the text
    bool operator==(const ClipboardPayload&) const = default;
};

// The given controls (in text order, whatever order the ids come in).
ClipboardPayload CopyControls(const FormDocument& document, const std::vector<ControlId>& ids);
ClipboardPayload CopySelection(const FormDocument& document);
// Copies the selection and deletes it, as one step.
ClipboardPayload CutSelection(FormDocument& document);

// Adds the payload's controls in front of the others, moved by (dx, dy), as one step, and
// selects them. Names stay when they are free and otherwise become the next free name of
// their stem ("cmdOK" gives "cmdOK1", "cmd1" gives "cmd2"); tab indexes follow the
// form's last; event bindings are dropped (the handlers belong to another control, often
// of another form's class). Blocks with an unusable kind are skipped. Returns the new ids.
std::vector<ControlId> Paste(FormDocument& document, const ClipboardPayload& payload, int dx = 0, int dy = 0);

// Copies of the selected controls, moved by (dx, dy) and selected, as one step.
std::vector<ControlId> DuplicateSelection(FormDocument& document, int dx, int dy);

// The private clipboard format: a signature, the text, then the pictures as a blob table.
std::string EncodeClipboard(const ClipboardPayload& payload);
// False (and nothing read) for bytes that are not such a payload.
bool DecodeClipboard(std::string_view bytes, ClipboardPayload& payload);

}  // namespace corvane
