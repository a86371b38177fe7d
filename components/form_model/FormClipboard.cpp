/*
 * Serialises chosen control blocks of a document into a clipboard payload and rebuilds controls
 * from one. Copying walks the document's controls in text order, renumbers each picture reference
 * into the payload's own blob list and writes the block lines with CR LF ends. Pasting splits the
 * text back into blocks at each BeginControl, then renames each block, moves it, re-homes its
 * pictures, renumbers its tab index and drops its handlers before adding it. EncodeClipboard and
 * DecodeClipboard turn a payload into the private byte format and back.
 */
#include "FormClipboard.h"

#include <algorithm>
#include <map>

#include "ControlNames.h"
#include "FormEditing.h"
#include "PropertyRules.h"

namespace corvane {
namespace {

// Seventeen bytes, so the trailing zero byte is part of the signature and is compared on decode.
constexpr std::string_view kSignature{"QuillonFormClip1\0", 17};

// Little-endian, lowest byte first: 0x0102 is written as 02 01 00 00.
void AppendWord(std::string& out, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

// Reads four bytes at at, assembling from the highest byte down, so it inverts AppendWord; the
// caller must ensure at + 4 fits.
std::uint32_t ReadWord(std::string_view bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return word;
}

bool IsBeginControl(const FormLine& line) {
    const Statement statement = SplitStatement(line.text);
    return statement.form == LineForm::Keyword && EqualsIgnoringCase(statement.key, "BeginControl");
}

bool EndsPastedText(const FormLine& line) {
    const Statement statement = SplitStatement(line.text);
    return statement.form == LineForm::Keyword && EqualsIgnoringCase(statement.key, "EndForm");
}

// Every line that names a picture, with its index.
template <typename Visit>
void ForEachPictureLine(const FormBlock& block, Visit&& visit) {
    const std::vector<FormLine>& lines = block.Lines();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Statement statement = SplitStatement(lines[i].text);
        if (statement.form != LineForm::Property) continue;
        if (const int index = BlobIndexOf(statement.value)) visit(static_cast<int>(i), index);
    }
}

// Lines before the first BeginControl (a pasted BeginForm block, say) are dropped, and everything
// from EndForm on is ignored.
std::vector<std::vector<FormLine>> SplitBlocks(std::string_view text) {
    std::string normalised;
    // Text that went through an editor that knows only line feeds.
    if (text.find('\r') == std::string_view::npos && text.find('\n') != std::string_view::npos) {
        normalised = std::string(text);
        std::replace(normalised.begin(), normalised.end(), '\n', '\r');
        text = normalised;
    }
    std::vector<std::vector<FormLine>> blocks;
    for (FormLine& line : SplitLines(text)) {
        if (EndsPastedText(line)) break;
        if (IsBeginControl(line)) blocks.emplace_back();
        if (!blocks.empty()) blocks.back().push_back(std::move(line));
    }
    return blocks;
}

bool UsableKind(std::string_view kind) {
    if (quil::form::FindControlKind(kind)) return true;
    return !kind.empty() && kind.substr(0, 8) != "Control!" && !quil::form::IsShapeKey(kind) &&
           std::none_of(kind.begin(), kind.end(), [](char c) { return IsBlankByte(c) || c == '='; });
}

}  // namespace

// Looping over the document rather than over ids keeps text order and copies each block once even
// if an id repeats.
ClipboardPayload CopyControls(const FormDocument& document, const std::vector<ControlId>& ids) {
    ClipboardPayload payload;
    // Deduplicates pictures: if two lines refer to document blob 7, both become the same payload
    // number. Blobs 7 then 3, first seen in that order, become BLOB:1 and BLOB:2.
    std::map<int, int> payloadIndex;  // document blob -> payload blob
    for (std::size_t i = 0; i < document.ControlCount(); ++i) {
        const FormBlock& source = document.ControlAt(i);
        if (std::find(ids.begin(), ids.end(), source.Id()) == ids.end()) continue;
        FormBlock block = source;
        ForEachPictureLine(source, [&](int line, int index) {
            const std::string* blob = document.Blobs().Get(index);
            if (!blob) {
                // A reference to a blob the table does not have is cleared rather than carried.
                block.SetValueAt(line, "");
                return;
            }
            auto [entry, added] = payloadIndex.try_emplace(index, static_cast<int>(payload.blobs.size()) + 1);
            if (added) payload.blobs.push_back(*blob);
            block.SetValueAt(line, "BLOB:" + std::to_string(entry->second));
        });
        for (const FormLine& line : block.Lines()) {
            payload.text += line.indent;
            payload.text += line.text;
            payload.text += "\r\n";
        }
    }
    return payload;
}

ClipboardPayload CopySelection(const FormDocument& document) { return CopyControls(document, document.Selection()); }

// The payload is taken before the step and the deletion, so it still holds the removed controls.
ClipboardPayload CutSelection(FormDocument& document) {
    ClipboardPayload payload = CopySelection(document);
    EditStep step(document, "Cut");
    DeleteSelection(document);
    return payload;
}

std::vector<ControlId> Paste(FormDocument& document, const ClipboardPayload& payload, int dx, int dy) {
    std::vector<std::vector<FormLine>> blocks = SplitBlocks(payload.text);
    std::vector<ControlId> pasted;
    EditStep step(document, "Paste");
    // One past the highest tab index in the form: indexes 0, 2 and 5 give 6, and an empty form
    // gives 0.
    int nextTab = 0;
    for (const ControlId id : TabOrder(document))
        nextTab = std::max(nextTab, document.Find(id)->IntegerValue("TabIndex", 0) + 1);
    for (std::vector<FormLine>& lines : blocks) {
        // Pasted text may carry CR LF or other ends; each line takes the document's ending so the
        // block writes back consistently.
        for (FormLine& line : lines) line.ending = document.Style().ending;
        FormBlock block(kFormId, std::move(lines));
        const std::string kind(block.Kind());
        if (!UsableKind(kind)) continue;
        const quil::form::ControlKind* kindDef = quil::form::FindControlKind(kind);
        const LineStyle& style = document.Style();
        const auto main = quil::form::PropertySection::Main;
        // Renaming comes first, while the document does not yet hold the new block, so the name is
        // checked only against existing controls.
        block.SetProperty("(Name)", UniqueControlName(document, block.Name(), NamePrefixForKind(kind)), main, kindDef,
                          style);
        if (dx) block.SetProperty("(Left)", std::to_string(block.Left() + dx), main, kindDef, style);
        if (dy) block.SetProperty("(Top)", std::to_string(block.Top() + dy), main, kindDef, style);
        // Iterates a copy so the visitor can rewrite block's lines while the scan reads stable
        // text.
        ForEachPictureLine(FormBlock(block), [&](int line, int index) {
            // Only references 1 to payload.blobs.size() are carried; others, including all
            // references in plain text with no blobs, become empty, as does a zero from AddBlob.
            const bool carried = index >= 1 && static_cast<std::size_t>(index) <= payload.blobs.size();
            const int target = carried ? document.AddBlob(payload.blobs[static_cast<std::size_t>(index - 1)]) : 0;
            block.SetValueAt(line, target ? "BLOB:" + std::to_string(target) : "");
        });
        // Only blocks that already have a TabIndex line get one; as the line exists, SetProperty
        // rewrites it in place.
        if (block.FindProperty("TabIndex") >= 0)
            block.SetProperty("TabIndex", std::to_string(nextTab++), quil::form::PropertySection::User, kindDef, style);
        block.ClearHandlers();
        // The position passed is the current count, so each new block follows those already added.
        pasted.push_back(document.AddControl(std::move(block), document.ControlCount()));
    }
    document.SetSelection(pasted);
    return pasted;
}

std::vector<ControlId> DuplicateSelection(FormDocument& document, int dx, int dy) {
    const ClipboardPayload payload = CopySelection(document);
    // Nothing selected: returns at once without opening a step.
    if (payload.text.empty()) return {};
    EditStep step(document, "Duplicate");
    return Paste(document, payload, dx, dy);
}

std::string EncodeClipboard(const ClipboardPayload& payload) {
    // Layout: signature, text length word, text, blob count word, one size word per blob, then all
    // blob bytes in order.
    std::string out(kSignature);
    AppendWord(out, static_cast<std::uint32_t>(payload.text.size()));
    out += payload.text;
    AppendWord(out, static_cast<std::uint32_t>(payload.blobs.size()));
    for (const std::string& blob : payload.blobs) AppendWord(out, static_cast<std::uint32_t>(blob.size()));
    for (const std::string& blob : payload.blobs) out += blob;
    return out;
}

bool DecodeClipboard(std::string_view bytes, ClipboardPayload& payload) {
    // On any failure payload is left untouched; it is only assigned once everything has been read.
    if (bytes.substr(0, kSignature.size()) != kSignature || bytes.size() < kSignature.size() + 4) return false;
    std::size_t at = kSignature.size();
    const std::uint64_t textSize = ReadWord(bytes, at);
    at += 4;
    // The length is widened to 64 bits and checked against the bytes that remain after it, so a
    // length claiming more than is present fails.
    if (textSize > bytes.size() - at) return false;
    ClipboardPayload decoded;
    decoded.text = std::string(bytes.substr(at, static_cast<std::size_t>(textSize)));
    at += static_cast<std::size_t>(textSize);
    BlobTable blobs;
    // Everything after the text, starting with the count word, is handed to BlobTable as is.
    blobs.Load(bytes.substr(at), true);
    if (!blobs.Readable()) return false;
    for (int n = 1; n <= blobs.Count(); ++n) decoded.blobs.push_back(*blobs.Get(n));
    payload = std::move(decoded);
    return true;
}

}  // namespace corvane
