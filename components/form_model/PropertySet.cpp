/*
 * Reads and edits the properties and event handlers of one control (id_) in a form document. Every
 * call looks the block up again through document_->Find, so a removed control gives empty answers
 * or kSetNoControl. The property list is the described kind's definitions followed by any written
 * lines none of them names. FindEntry resolves a single name the same way. A set runs Prepare,
 * which checks and normalises without touching the document, then Apply, which writes everything
 * inside one EditStep. Names starting with three underscores are left out unless the document
 * marks them shown.
 */
#include "PropertySet.h"

#include "ActiveXKinds.h"
#include "ControlNames.h"
#include "FormFiles.h"

namespace corvane {
namespace {

using quil::form::ControlKind;
using quil::form::PropertyDef;

// A name shorter than three characters yields a shorter substring, so "__" is not hidden.
bool IsHiddenName(std::string_view name) { return name.substr(0, 3) == "___"; }

// An ActiveX control's block may already write a described property among its user
// properties: the line stays where it is.
quil::form::PropertySection SectionOf(const PropertyDef& def, int line, const std::vector<LineInfo>& infos,
                                      const ControlKind* builtIn) {
    // Built-in kinds, and properties with no line yet (line -1), take the table's section.
    // Otherwise the existing line keeps the section it is written in.
    return builtIn || line < 0 ? def.section : infos[static_cast<std::size_t>(line)].section;
}

// The described kind is the built-in kind or an ActiveX class's description; lines neither
// describes follow the common rules only for ActiveX controls.
std::vector<PropertyEntry> AllEntries(const FormBlock& block, const ControlKind* described, const ControlKind* builtIn) {
    // Definitions come first, in table order, each listed even with no line (line -1). Written
    // lines that no entry names come after them.
    std::vector<PropertyEntry> entries;
    const std::vector<LineInfo> infos = block.Scan();
    if (described) {
        for (const PropertyDef& def : described->properties) {
            const int line = block.FindProperty(def.name);
            entries.push_back(PropertyEntry{def.name, def.type, &def, SectionOf(def, line, infos, builtIn), line});
        }
    }
    for (const int line : block.PropertyLines()) {
        const std::string_view key = block.KeyAt(line);
        bool listed = false;
        // Keys are compared ignoring case, so a line "caption" does not duplicate a "Caption"
        // definition. Earlier unlisted lines are in entries too, so a key written twice appears
        // once.
        for (const PropertyEntry& entry : entries) listed = listed || EqualsIgnoringCase(entry.name, key);
        if (listed) continue;
        // Only controls without a built-in kind fall back to the shared definitions. For built-in
        // kinds an unlisted line has no definition, and its type is taken from the line itself.
        const PropertyDef* def = builtIn ? nullptr : CommonPropertyDef(key);
        const LineInfo& info = infos[static_cast<std::size_t>(line)];
        const int type = def ? def->type : TypeOfLine(info.role, block.ValueAt(line));
        entries.push_back(PropertyEntry{std::string(key), type, def, info.section, line});
    }
    return entries;
}

std::filesystem::path PathFromText(std::string_view text) {
    // The text's bytes are taken as UTF-8.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
    return text;
}

// FontText separates fields with commas, so a comma or control byte in the face name would make
// the font unreadable. An overlong name gets its own status, kSetTooLong.
int CheckFont(const FontSpec& font) {
    if (font.faceName.empty()) return kSetBadFont;
    if (font.faceName.size() > static_cast<std::size_t>(quil::form::kMaxFaceNameLength)) return kSetTooLong;
    for (const char c : font.faceName)
        if (static_cast<unsigned char>(c) < 0x20 || c == ',') return kSetBadFont;
    if (font.weight < 0 || font.weight > 1000) return kSetBadFont;
    return kSetOk;
}

}  // namespace

std::string PropertySet::GetName() const {
    const FormBlock* block = document_->Find(id_);
    // An empty string when the control is gone; GetClass below does the same.
    return block ? std::string(block->Name()) : std::string();
}

std::string PropertySet::GetClass() const {
    const FormBlock* block = document_->Find(id_);
    return block ? std::string(block->Kind()) : std::string();
}

void PropertySet::SetSelected(bool selected) { document_->Select(id_, selected ? SelectMode::Add : SelectMode::Remove); }

std::vector<PropertyEntry> PropertySet::Properties() const {
    const FormBlock* block = document_->Find(id_);
    if (!block) return {};
    std::vector<PropertyEntry> entries = AllEntries(*block, Described(), Kind());
    // Hidden names stay only if the document has been told to show them for this control.
    std::erase_if(entries, [this](const PropertyEntry& entry) {
        return IsHiddenName(entry.name) && !document_->HiddenPropertyShown(id_, entry.name);
    });
    return entries;
}

bool PropertySet::FindEntry(std::string_view name, PropertyEntry& found) const {
    const FormBlock* block = document_->Find(id_);
    if (!block) return false;
    const ControlKind* kind = Kind();
    const ControlKind* described = Described();
    // A definition wins over a written line, so a defined property is found even before it is
    // written. It then has line -1, and GetPropertyText gives its default.
    if (const PropertyDef* def = described ? quil::form::FindPropertyDef(*described, name) : nullptr) {
        const int line = block->FindProperty(def->name);
        const auto section = !kind && line >= 0 ? block->Scan()[static_cast<std::size_t>(line)].section : def->section;
        found = PropertyEntry{def->name, def->type, def, section, line};
        return true;
    }
    const int line = block->FindProperty(name);
    if (line < 0) return false;
    const LineInfo info = block->Scan()[static_cast<std::size_t>(line)];
    const std::string_view key = block->KeyAt(line);
    // As in AllEntries, only controls without a built-in kind use the shared definitions for lines
    // the table lacks.
    const PropertyDef* def = kind ? nullptr : CommonPropertyDef(key);
    const int type = def ? def->type : TypeOfLine(info.role, block->ValueAt(line));
    found = PropertyEntry{std::string(key), type, def, info.section, line};
    return true;
}

std::vector<EventEntry> PropertySet::Events() const {
    const FormBlock* block = document_->Find(id_);
    if (!block) return {};
    std::vector<EventEntry> events;
    if (const ControlKind* kind = Described())
        for (const quil::form::EventDef& def : kind->events) events.push_back(EventEntry{def.name, def.dispId, &def});
    for (const int line : block->EventLines()) {
        const std::string_view key = block->KeyAt(line);
        bool listed = false;
        for (const EventEntry& event : events) listed = listed || EqualsIgnoringCase(event.name, key);
        if (!listed) events.push_back(EventEntry{std::string(key), 0, nullptr});
    }
    return events;
}

std::string PropertySet::GetPropertyText(std::string_view name) const {
    PropertyEntry entry;
    if (!FindEntry(name, entry)) return {};
    // The raw written value, description included (for example "-1 - True").
    if (entry.line >= 0) return std::string(document_->Find(id_)->ValueAt(entry.line));
    return entry.def ? entry.def->defaultValue : "";
}

std::string PropertySet::GetPropertyValue(std::string_view name) const {
    PropertyEntry entry;
    if (!FindEntry(name, entry)) return {};
    // Safe to dereference: FindEntry succeeded, so the block exists.
    const FormBlock& block = *document_->Find(id_);
    const std::string stored = GetPropertyText(name);
    switch (entry.type) {
    case quil::form::kTypeBoolean:
    case quil::form::kTypeValueList:
        return entry.def ? ChoiceDisplay(*entry.def, stored) : stored;
    case quil::form::kTypeColour:
        return ColourDisplay(stored);
    case quil::form::kTypeFont: {
        FontSpec font;
        // Fonts are shown from the parsed font lines, not from the stored text.
        GetFont(entry.name, font);
        return FontText(font);
    }
    case quil::form::kTypePicture: {
        if (stored.empty()) return "(none)";
        // BlobIndexOf gives 0 for anything not "BLOB:n". When no blob is found, the stored text is
        // shown unchanged.
        const std::string* blob = document_->Blobs().Get(BlobIndexOf(stored));
        return blob ? PictureKindText(*blob) : stored;
    }
    case quil::form::kTypeReadOnly:
        // A read-only line that opens a nested object is shown as "(Object)", not as its value.
        if (entry.line >= 0 && block.Scan()[static_cast<std::size_t>(entry.line)].role == LineRole::ObjectStart)
            return "(Object)";
        return stored;
    default:
        return stored;
    }
}

int PropertySet::GetPropertyType(std::string_view name) const {
    PropertyEntry entry;
    // -1 marks a name that is neither defined nor written.
    return FindEntry(name, entry) ? entry.type : -1;
}

// The checks run in a fixed order: control gone, unknown name, read-only, then "(Name)", then by
// type. The first refusal is returned, and only prepared is written.
int PropertySet::Prepare(std::string_view name, std::string_view value, Prepared& prepared) const {
    const FormBlock* block = document_->Find(id_);
    if (!block) return kSetNoControl;
    PropertyEntry& entry = prepared.entry;
    if (!FindEntry(name, entry)) return kSetUnknownProperty;
    if (entry.type == quil::form::kTypeReadOnly) return kSetReadOnly;
    const bool activeX = Kind() == nullptr;
    // "(Name)" is handled before the type switch, so whatever its type, it must be an identifier
    // and unused by any other control.
    if (entry.name == "(Name)") {
        if (!IsCppIdentifier(value)) return kSetNotAnIdentifier;
        if (document_->NameTaken(value, id_)) return kSetNameTaken;
        prepared.stored = std::string(value);
        return kSetOk;
    }
    switch (entry.type) {
    case quil::form::kTypeInteger: {
        const int status = NormaliseInteger(value, prepared.stored);
        if (status != kSetOk) return status;
        // This only checks the sign of the normalised text: "-5" for "(Width)" gives
        // kSetOutOfRange, and "0" is accepted.
        if ((entry.name == "(Width)" || entry.name == "(Height)") && prepared.stored[0] == '-') return kSetOutOfRange;
        return kSetOk;
    }
    case quil::form::kTypeBoolean:
    case quil::form::kTypeValueList:
        if (entry.def && !entry.def->choices.empty()) {
            // The current line, or the default when the property is unwritten, decides the format.
            // If the line is "Enabled= -1", then "True" is stored as "-1"; if it is "-1 - True",
            // the description is kept.
            const std::string_view written =
                entry.line >= 0 ? block->ValueAt(entry.line) : std::string_view(entry.def->defaultValue);
            return NormaliseChoice(*entry.def, value, !WrittenWithDescription(written), prepared.stored);
        }
        // A boolean or list with no choices to match is checked as plain text.
        return NormaliseText(value, activeX, prepared.stored);
    case quil::form::kTypeColour:
        return NormaliseColour(value, prepared.stored);
    case quil::form::kTypeFont:
        if (const int status = ParseFontText(value, prepared.font); status != kSetOk) return status;
        return CheckFont(prepared.font);
    case quil::form::kTypePicture: {
        const std::string_view path = TrimBlanks(value);
        // Blank or "(none)" clears the picture.
        if (path.empty() || path == "(none)") {
            prepared.stored.clear();
            return kSetOk;
        }
        // A reference to a blob that exists is kept as a reference. Anything else is read as a
        // file path.
        if (const int index = BlobIndexOf(path); index > 0 && document_->Blobs().Get(index)) {
            prepared.stored = "BLOB:" + std::to_string(index);
            return kSetOk;
        }
        // Refused before the file is read: a new picture could not be stored.
        if (!document_->Blobs().Readable()) return kSetBlobsUnreadable;
        std::string error;
        if (!document_->Files().Read(PathFromText(path), prepared.pictureBytes, error)) return kSetBadPicture;
        // The bytes wait in prepared.pictureBytes; Apply adds them as a blob.
        if (!LooksLikePicture(prepared.pictureBytes)) return kSetBadPicture;
        return kSetOk;
    }
    default: {
        const int status = NormaliseText(value, activeX, prepared.stored);
        if (status != kSetOk) return status;
        // The limit applies to the normalised text, after leading blanks are dropped.
        if (entry.name == "Tag" && prepared.stored.size() > static_cast<std::size_t>(quil::form::kMaxTagLength))
            return kSetTooLong;
        if (entry.name == "Points" && !ValidPoints(prepared.stored)) return kSetBadPoints;
        return kSetOk;
    }
    }
}

// All writes share one EditStep named "Set <name>". That includes the property line, a new blob
// and any style-bit lines.
void PropertySet::Apply(Prepared& prepared, bool notify) {
    const PropertyEntry& entry = prepared.entry;
    const ControlKind* kind = Kind();
    const LineStyle& style = document_->Style();
    {
        EditStep step(*document_, "Set " + entry.name);
        FormBlock& block = document_->Edit(id_);
        if (entry.type == quil::form::kTypeFont) {
            block.SetFont(entry.name, prepared.font, kind, style);
        } else {
            // The blob is added only here, so a refused Prepare, or CheckPropertyValue, never adds
            // one. The stored value becomes "BLOB:n" with the new index.
            if (!prepared.pictureBytes.empty())
                prepared.stored = "BLOB:" + std::to_string(document_->AddBlob(std::move(prepared.pictureBytes)));
            block.SetProperty(entry.name, prepared.stored, entry.section, kind, style);
            // Only built-in kinds with a definition carrying a style mask are handled. The
            // property's value is folded into MiscBits1 and MiscBits2, keeping the other bits.
            if (entry.def && kind && (entry.def->styleMask || entry.def->exStyleMask)) {
                const PropertyDef* misc1 = quil::form::FindPropertyDef(*kind, "MiscBits1");
                const PropertyDef* misc2 = quil::form::FindPropertyDef(*kind, "MiscBits2");
                const auto oldStyle = static_cast<std::uint32_t>(
                    block.IntegerValue("MiscBits1", misc1 ? LeadingInteger(misc1->defaultValue) : 0));
                const auto oldExStyle = static_cast<std::uint32_t>(
                    block.IntegerValue("MiscBits2", misc2 ? LeadingInteger(misc2->defaultValue) : 0));
                std::uint32_t newStyle = oldStyle, newExStyle = oldExStyle;
                ApplyStyleBits(*entry.def, prepared.stored, newStyle, newExStyle);
                // Each bits line is rewritten only when its value changes, so an unchanged style
                // adds no line.
                if (newStyle != oldStyle)
                    block.SetProperty("MiscBits1", std::to_string(newStyle), quil::form::PropertySection::Main, kind, style);
                if (newExStyle != oldExStyle)
                    block.SetProperty("MiscBits2", std::to_string(newExStyle), quil::form::PropertySection::Main, kind,
                                      style);
            }
        }
        // The display value is read after the write, inside the same step.
        if (notify) document_->NoteProperty(id_, entry.name, GetPropertyValue(entry.name));
    }
}

// The same checks as a set, with nothing written, although a picture path is still read from disk.
int PropertySet::CheckPropertyValue(std::string_view name, std::string_view value) const {
    Prepared prepared;
    return Prepare(name, value, prepared);
}

int PropertySet::SetPropertyValue(std::string_view name, std::string_view value, bool notify) {
    Prepared prepared;
    if (const int status = Prepare(name, value, prepared); status != kSetOk) return status;
    Apply(prepared, notify);
    return kSetOk;
}

int PropertySet::AddUserProperty(std::string_view name, std::string_view value) {
    const FormBlock* block = document_->Find(id_);
    if (!block) return kSetNoControl;
    // The name is written as a key, so it cannot have blanks at either end or contain '=', a line
    // break or a NUL.
    if (name.empty() || IsBlankByte(name.front()) || IsBlankByte(name.back())) return kSetBadName;
    for (const char c : name)
        if (c == '=' || c == '\r' || c == '\n' || c == '\0') return kSetBadName;
    // Any existing property line with this name, in any section, leaves the block unchanged, and
    // the given value is ignored.
    if (block->FindProperty(name) >= 0) return kSetKept;
    std::string stored;
    if (const int status = NormaliseText(value, Kind() == nullptr, stored); status != kSetOk) return status;
    EditStep step(*document_, "Add " + std::string(name));
    document_->Edit(id_).SetProperty(name, stored, quil::form::PropertySection::User, Kind(), document_->Style());
    return kSetOk;
}

bool PropertySet::PropertyVisible(std::string_view name) const {
    // A hidden name is answered only from the document's shown set, whether or not the block has
    // such a line.
    if (IsHiddenName(name)) return document_->HiddenPropertyShown(id_, name);
    PropertyEntry entry;
    return FindEntry(name, entry);
}

void PropertySet::SetPropertyVisible(std::string_view name, bool visible) {
    // Only hidden names can be shown or hidden; other names are ignored.
    if (IsHiddenName(name)) document_->ShowHiddenProperty(id_, name, visible);
}

bool PropertySet::EnumerateProperties(
    const std::function<bool(std::string_view name, std::string_view value)>& callback) const {
    // Returns false if the callback stops early, and also false when there are no properties.
    const std::vector<PropertyEntry> entries = Properties();
    for (const PropertyEntry& entry : entries)
        if (!callback(entry.name, GetPropertyValue(entry.name))) return false;
    return !entries.empty();
}

bool PropertySet::EnumerateEvents(
    const std::function<bool(std::string_view name, std::string_view handler, int dispId)>& callback) const {
    const std::vector<EventEntry> events = Events();
    for (const EventEntry& event : events)
        if (!callback(event.name, GetEventHandler(event.name), event.dispId)) return false;
    return !events.empty();
}

bool PropertySet::EnumeratePropertyValues(std::string_view name,
                                          const std::function<bool(std::string_view value)>& callback) const {
    PropertyEntry entry;
    // Only properties defined with choices can be listed; their choice texts are passed in table
    // order.
    if (!FindEntry(name, entry) || !entry.def || entry.def->choices.empty()) return false;
    for (const auto& choice : entry.def->choices)
        if (!callback(choice.text)) return false;
    return true;
}

bool PropertySet::EnumerateEventParams(
    std::string_view event,
    const std::function<bool(int sequence, std::string_view name, int variantType, std::string_view enumName)>&
        callback) const {
    for (const EventEntry& entry : Events()) {
        if (!EqualsIgnoringCase(entry.name, event)) continue;
        // An event without a definition has no known parameters, so it answers false, as an
        // unknown event does.
        if (!entry.def) return false;
        const ActiveXKind* activeX = ActiveXDescription();
        int sequence = 0;
        for (const auto& param : entry.def->params) {
            // Sequence numbers start at 0. Parameter enum names exist only for ActiveX
            // descriptions; otherwise the name is empty.
            const std::string_view enumName = activeX ? activeX->ParamEnumName(entry.name, sequence) : "";
            if (!callback(sequence++, param.name, param.variantType, enumName)) return false;
        }
        return true;
    }
    return false;
}

std::string PropertySet::GetEventHandler(std::string_view event) const {
    const FormBlock* block = document_->Find(id_);
    return block ? std::string(block->Handler(event)) : std::string();
}

int PropertySet::SetEventHandler(std::string_view handler, std::string_view event) {
    const FormBlock* block = document_->Find(id_);
    if (!block) return kSetNoControl;
    // An empty handler skips the identifier check and is passed to SetHandler as it is.
    if (!handler.empty() && !IsCppIdentifier(handler)) return kSetNotAnIdentifier;
    std::string name;
    for (const EventEntry& entry : Events())
        if (EqualsIgnoringCase(entry.name, event)) name = entry.name;
    // ActiveX controls raise events the table does not know: any identifier may be bound.
    if (name.empty() && !Kind() && IsCppIdentifier(event)) name = std::string(event);
    if (name.empty()) return kSetUnknownEvent;
    EditStep step(*document_, "Bind " + name);
    document_->Edit(id_).SetHandler(name, handler, document_->Style());
    return kSetOk;
}

std::string PropertySet::GetHelpString(std::string_view name) const {
    const FormDocument::HelpLookup& help = document_->Help();
    std::string topic = help ? help(GetClass(), name) : std::string();
    // "<unknown>" when no help lookup is set or it finds nothing.
    return topic.empty() ? "<unknown>" : topic;
}

bool PropertySet::GetFont(std::string_view name, FontSpec& font) const {
    PropertyEntry entry;
    if (!FindEntry(name, entry) || entry.type != quil::form::kTypeFont) return false;
    const FormBlock& block = *document_->Find(id_);
    // Only a line that opens a font is read. An unwritten font property, or one on another kind of
    // line, gives the default font.
    if (entry.line >= 0 && block.Scan()[static_cast<std::size_t>(entry.line)].role == LineRole::FontStart)
        font = block.ReadFont(entry.line);
    else
        font = DefaultFontSpec();
    return true;
}

// Takes a parsed font directly, so ParseFontText is skipped; CheckFont still applies before Apply.
int PropertySet::SetFont(std::string_view name, const FontSpec& font, bool notify) {
    Prepared prepared;
    if (!document_->Find(id_)) return kSetNoControl;
    if (!FindEntry(name, prepared.entry)) return kSetUnknownProperty;
    if (prepared.entry.type != quil::form::kTypeFont) return kSetBadFont;
    if (const int status = CheckFont(font); status != kSetOk) return status;
    prepared.font = font;
    Apply(prepared, notify);
    return kSetOk;
}

const ActiveXKind* PropertySet::ActiveXDescription() const {
    // Only controls without a built-in kind have an ActiveX description.
    if (Kind()) return nullptr;
    const FormBlock* block = document_->Find(id_);
    return block ? FindActiveXKind(block->Kind()) : nullptr;
}

const quil::form::ControlKind* PropertySet::Described() const {
    // Built-in kind first, then the ActiveX class's table. When neither exists, the properties are
    // only the lines written in the block.
    if (const ControlKind* kind = Kind()) return kind;
    const ActiveXKind* activeX = ActiveXDescription();
    return activeX ? &activeX->Table() : nullptr;
}

}  // namespace corvane
