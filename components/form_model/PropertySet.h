// The property set of the form or of one control: what the properties window lists and
// edits, what the builder reads ("___CClass", event bindings) and what the surface hands
// out with its selection. Member names follow the design surface's contract.
//
// A property set is a light handle: the document and the control's stable id. It stays
// safe when the control is deleted (reads give nothing, edits answer kSetNoControl) and
// works again if an undo brings the control back. It must not outlive its document.
//
// Every edit is one undoable step of the document (or joins the step a gesture keeps
// open). SetPropertyValue's notify flag asks for a property-change notification
// (FormChange::properties), as a user's edit in the properties window does; a document
// writing values back after a layout passes false and tells the user itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FormDocument.h"
#include "PropertyRules.h"

namespace corvane {

class ActiveXKind;

// One row of a property listing.
struct PropertyEntry {
    std::string name;
    int type = quil::form::kTypeText;
    const quil::form::PropertyDef* def = nullptr;  // null for properties no table or description describes
    quil::form::PropertySection section = quil::form::PropertySection::Main;
    int line = -1;  // the block's line holding it; -1 when the block does not write it (the default applies)
};

struct EventEntry {
    std::string name;
    int dispId = 0;
    const quil::form::EventDef* def = nullptr;  // null for events only the binding names
};

class PropertySet {
public:
    PropertySet(FormDocument& document, ControlId id) : document_(&document), id_(id) {}

    ControlId Id() const { return id_; }
    bool IsForm() const { return id_ == kFormId; }
    bool Exists() const { return document_->Find(id_) != nullptr; }
    FormDocument& Document() const { return *document_; }

    std::string GetName() const;
    // The kind: "Form" for the form, the key for a control ("Control!Button", a ProgID).
    std::string GetClass() const;
    bool Selected() const { return document_->IsSelected(id_); }
    void SetSelected(bool selected);

    // The listed properties: the kind's own in written order (with the default where the
    // block has no line), then the block's other property lines. Names beginning "___"
    // are listed only once made visible.
    std::vector<PropertyEntry> Properties() const;
    int PropertyCount() const { return static_cast<int>(Properties().size()); }
    // The kind's events, then the block's other bindings.
    std::vector<EventEntry> Events() const;
    int EventCount() const { return static_cast<int>(Events().size()); }

    // The value as the properties window shows it: list entries whole ("-1 - True"),
    // colours as "RGB(0xC0,0xC0,0xC0)", fonts as "Tahoma, -11, 400", pictures as
    // "(Bitmap)" or "(none)". Empty for an unknown property.
    std::string GetPropertyValue(std::string_view name) const;
    // The value as written (or the kind's default when the block has no line).
    std::string GetPropertyText(std::string_view name) const;
    // Checks and writes a value; negative (a SetStatus) when refused, leaving the old one.
    // Booleans and lists take an entry, its number or its description; colours a decimal
    // or the shown form; fonts the shown form; pictures a file path (read and added to the
    // blob table), "BLOB:n", or "" to clear. Properties that stand for style bits rewrite
    // MiscBits1 and MiscBits2 too.
    int SetPropertyValue(std::string_view name, std::string_view value, bool notify);
    // What SetPropertyValue would answer, changing nothing.
    int CheckPropertyValue(std::string_view name, std::string_view value) const;
    // A PropertyType, or -1 for an unknown property.
    int GetPropertyType(std::string_view name) const;
    // Adds a user property (kSetKept when it exists: its value stays).
    int AddUserProperty(std::string_view name, std::string_view value);
    bool PropertyVisible(std::string_view name) const;
    void SetPropertyVisible(std::string_view name, bool visible);

    // Enumerations in listing order; the callback returns false to stop. They answer
    // false when stopped or when there is nothing to enumerate.
    bool EnumerateProperties(const std::function<bool(std::string_view name, std::string_view value)>& callback) const;
    bool EnumerateEvents(
        const std::function<bool(std::string_view name, std::string_view handler, int dispId)>& callback) const;
    // The entries of a boolean or list property.
    bool EnumeratePropertyValues(std::string_view name, const std::function<bool(std::string_view value)>& callback) const;
    // An event's parameters: position from 0, name, how the event passes it (a variant
    // type), and the enumeration its type names (ActiveX events only).
    bool EnumerateEventParams(
        std::string_view event,
        const std::function<bool(int sequence, std::string_view name, int variantType, std::string_view enumName)>&
            callback) const;

    std::string GetEventHandler(std::string_view event) const;
    // Binds a handler (a C++ member function name) to an event; empty unbinds.
    int SetEventHandler(std::string_view handler, std::string_view event);

    // "<unknown>", or "<help file>..<topic>" from the document's help lookup.
    std::string GetHelpString(std::string_view name) const;

    // The font of a font property (the kind's default font when the block writes none).
    bool GetFont(std::string_view name, FontSpec& font) const;
    int SetFont(std::string_view name, const FontSpec& font, bool notify);

private:
    struct Prepared {
        PropertyEntry entry;
        std::string stored;      // the value to write
        FontSpec font;           // for a font property
        std::string pictureBytes;  // a picture read from a file, to add to the blob table
    };
    bool FindEntry(std::string_view name, PropertyEntry& entry) const;
    int Prepare(std::string_view name, std::string_view value, Prepared& prepared) const;
    void Apply(Prepared& prepared, bool notify);
    // The built-in kind: null for an ActiveX control, whose values follow their own rules.
    const quil::form::ControlKind* Kind() const { return document_->KindOf(id_); }
    // What lists the control: the built-in kind, or its ActiveX class's registered description.
    const quil::form::ControlKind* Described() const;
    const ActiveXKind* ActiveXDescription() const;

    FormDocument* document_;
    ControlId id_;
};

}  // namespace corvane
