/*
 * Adds event handlers and member variables to a form class by editing its header and
 * implementation texts. PlaceHandler and PlaceMemberVariable parse both texts with
 * classtree::ParseCppSource, find the class that has a body, and work out which declaration or
 * definition is missing. DeclarationInsertion and DefinitionInsertion then return an offset and
 * text, and Insert splices that text in. Region scans move every anchor out of generated regions.
 * All changes go into the copies held in HandlerPlacement.texts; when a problem is reported before
 * anything is added, those copies are the input unchanged.
 */
#include "HandlerCode.h"

#include <algorithm>

#include "CppParser.h"
#include "SourceLines.h"
#include "quil/form/ControlKinds.h"

namespace quil::builder {
namespace {

using classtree::ClassEntry;
using classtree::FunctionEntry;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Whether a line lies inside a generated region (markers included): nothing of the user's
// may go there.
bool InsideRegion(const RegionScan& scan, int line) {
    // A region covers beginLine to endLine inclusive, so both marker lines count as inside it.
    return std::any_of(scan.regions.begin(), scan.regions.end(),
                       [&](const TextRegion& region) { return line >= region.beginLine && line <= region.endLine; });
}

// A line after which text may go: one inside a region moves to the region's end marker.
int OutsideRegion(const RegionScan& scan, int line) {
    for (const TextRegion& region : scan.regions)
        if (line >= region.beginLine && line < region.endLine) return region.endLine;
    return line;
}

// Only the names are collected, for forwarding to the base member: "Button, Shift".
std::string ArgumentNames(const std::vector<HandlerParameter>& params) {
    std::string names;
    for (const HandlerParameter& param : params) {
        if (!names.empty()) names += ", ";
        names += param.name;
    }
    return names;
}

// Only the first base is used, and its template arguments are cut off: "Base<Form>" gives "Base".
// A class without bases gives "QuilWindow".
std::string BaseClassOf(const ClassEntry& entry) {
    if (entry.bases.empty()) return "QuilWindow";
    std::string base = entry.bases.front().name;
    const std::size_t angle = base.find('<');
    return angle == std::string::npos ? base : base.substr(0, angle);
}

struct Insertion {
    std::size_t offset = 0;
    std::string text;
    int firstNewLine = 0;  // line number the first inserted line gets
};

// The offset must not exceed the text's size.
std::string Insert(std::string_view text, const Insertion& insertion) {
    std::string out(text.substr(0, insertion.offset));
    out += insertion.text;
    out += text.substr(insertion.offset);
    return out;
}

// Where the declaration goes in the header, and its text.
Insertion DeclarationInsertion(std::string_view header, const ClassEntry& entry, const std::string& declaration) {
    const SourceLines lines(header);
    const std::string ending = LineEndingOf(header);
    const RegionScan regions = ScanRegions(header);
    // After the last handler the class declares, one statement a line.
    int anchor = 0;
    for (const FunctionEntry& function : entry.functions) {
        // Only "When_" members without an inline body count as anchors, and only when their
        // declaration line ends with ';' and lies outside every region; the anchor is the highest
        // such line.
        if (!StartsWith(function.name, "When_") || function.Has(classtree::kInlineBody)) continue;
        if (TrimRightBlanks(lines.Text(function.line)).ends_with(';') && !InsideRegion(regions, function.line))
            anchor = std::max(anchor, function.line);
    }
    Insertion insertion;
    if (anchor > 0) {
        insertion.offset = lines.Start(anchor + 1);
        insertion.firstNewLine = anchor + 1;
        // When the anchor is the last line and the header has no final line break, a line end goes
        // first so the declaration starts a line of its own.
        std::string prefix = anchor == lines.Count() && !lines.EndsWithLineBreak() ? ending : "";
        // The new declaration takes the anchor line's indent.
        insertion.text = prefix + std::string(lines.Indent(anchor)) + declaration + ending;
        return insertion;
    }
    // Before the closing brace.
    const int braceLine = std::max(1, std::min(entry.endLine, lines.Count()));
    // The class line's indent plus four spaces.
    const std::string indent = std::string(lines.Indent(entry.line)) + "    ";
    const std::string_view braceText = lines.Text(braceLine);
    if (StartsWith(TrimBlanks(braceText), "}")) {
        insertion.offset = lines.Start(braceLine);
        insertion.firstNewLine = braceLine;
        insertion.text = indent + declaration + ending;
    } else {
        // "class A { int x; };" on one line: the declaration goes on a line of its own
        // before the brace.
        const std::size_t brace = braceText.rfind('}');
        // The offset falls just before the last '}', so "class A { int x; };" becomes "class A {
        // int x; ", then a line with the declaration, then "};".
        insertion.offset = lines.Start(braceLine) + (brace == std::string_view::npos ? braceText.size() : brace);
        insertion.firstNewLine = braceLine + 1;
        insertion.text = ending + indent + declaration + ending;
    }
    return insertion;
}

// Where the body goes in the implementation file, and its text; bodyLine receives the line
// to show.
Insertion DefinitionInsertion(std::string_view source, const std::string& ending, const ClassEntry* definitions,
                              const std::string& head, const std::vector<std::string>& body, int& bodyLine) {
    const SourceLines lines(source);
    const RegionScan regions = ScanRegions(source);
    int anchor = 0;
    // The anchor is the last line of the last body among the class's member functions defined in
    // this file.
    if (definitions)
        for (const FunctionEntry& function : definitions->functions)
            if (function.body.Exists()) anchor = std::max(anchor, function.body.lastLine);
    if (anchor > 0) anchor = OutsideRegion(regions, anchor);

    Insertion insertion;
    std::string text;
    int line = 0;  // the inserted text's first line
    // At or past the last line, the body is appended at the end, and a line end is added first
    // when the source lacks a final one.
    if (anchor > 0 && anchor < lines.Count()) {
        insertion.offset = lines.Start(anchor + 1);
        line = anchor + 1;
    } else {
        insertion.offset = source.size();
        if (!source.empty() && source.back() != '\n') text += ending;
        line = lines.Count() + 1;
    }
    if (insertion.offset > 0) {
        text += ending;  // a blank line before the new function
        ++line;
    }
    insertion.firstNewLine = line;
    text += head + " {" + ending;
    bodyLine = line + 1;
    // Empty body lines stay empty; the others get four spaces.
    for (const std::string& bodyText : body) text += (bodyText.empty() ? "" : "    " + bodyText) + ending;
    text += "}" + ending;
    insertion.text = text;
    return insertion;
}

const FunctionEntry* DefinedFunction(const classtree::SourceOutline& outline, std::string_view className,
                                     std::string_view name) {
    // Returns the first function with that name and a body among all entries named after the
    // class.
    for (const ClassEntry& entry : outline.classes) {
        if (!entry.IsNamed(className)) continue;
        for (const FunctionEntry& function : entry.functions)
            if (function.name == name && function.body.Exists()) return &function;
    }
    return nullptr;
}

const ClassEntry* DefinitionsOf(const classtree::SourceOutline& outline, std::string_view className) {
    const ClassEntry* found = nullptr;
    // The last matching entry wins, so the anchor follows the last group of definitions.
    for (const ClassEntry& entry : outline.classes)
        if (entry.IsNamed(className)) found = &entry;
    return found;
}

}  // namespace

std::string HandlerName(std::string_view control, std::string_view event) {
    return "When_" + std::string(control) + std::string(event);
}

std::string ParameterList(const std::vector<HandlerParameter>& params) {
    std::string list = "(";
    for (const HandlerParameter& param : params) {
        // Once list holds more than "(", a parameter has already been written; an unnamed
        // parameter shows only its type.
        if (list.size() > 1) list += ", ";
        list += param.cppType;
        if (!param.name.empty()) list += " " + param.name;
    }
    return list + ")";
}

HandlerSpec MenuCommandsHandler() {
    HandlerSpec spec;
    // The spec starts from the WM_COMMAND form event; the body is an empty "menu commands" region
    // followed by the kBaseCall line, which PlaceHandler turns into the base call.
    FormEventHandler("WM_COMMAND", spec);
    spec.bodyLines = {std::string(kRegionBeginMarker) + std::string(kMenuCommandsRegion), std::string(kRegionEndMarker),
                      std::string(kBaseCall)};
    return spec;
}

bool FormEventHandler(std::string_view event, HandlerSpec& spec) {
    const quil::form::EventDef* def = quil::form::FindEventDef(quil::form::FormKind(), event);
    // Both an event definition and a member name are needed; the spec is reset only after these
    // checks, so on failure the caller's spec is left as it was.
    if (!def || !def->member) return false;
    spec = HandlerSpec{};
    spec.name = def->member;
    spec.returnType = def->returnType;
    for (const quil::form::EventParam& param : def->params) spec.params.push_back({param.name, param.cppType});
    spec.overridesBase = true;
    return true;
}

HandlerPlacement PlaceHandler(const ClassTexts& current, std::string_view className, const HandlerSpec& spec) {
    HandlerPlacement placement;
    placement.texts = current;
    // The name is checked before any parsing, so a bad name returns the texts untouched.
    if (!IsCppIdentifier(spec.name)) {
        placement.problem = "'" + spec.name + "' is no C++ name.";
        return placement;
    }
    const classtree::SourceOutline header = classtree::ParseCppSource(current.header);
    const ClassEntry* entry = nullptr;
    // Only a class with a body matches, which skips forward declarations.
    for (const ClassEntry& candidate : header.classes)
        if (candidate.IsNamed(className) && candidate.hasBody) {
            entry = &candidate;
            break;
        }
    if (!entry) {
        placement.problem = "The header does not declare the class " + std::string(className) + ".";
        return placement;
    }
    const FunctionEntry* declaration = entry->FindFunction(spec.name);
    const classtree::SourceOutline source = classtree::ParseCppSource(current.source);
    const FunctionEntry* definition = DefinedFunction(source, className, spec.name);

    // An inline definition stops here with a problem, and nothing is added.
    if (declaration && declaration->Has(classtree::kInlineBody)) {
        // Defined in the class itself: nothing to add; the header is where it is.
        placement.bodyLine = 0;
        placement.problem = "The handler " + spec.name + " is defined in the header.";
        return placement;
    }
    if (!declaration) {
        // For example, "void When_cmdOKClick();", with " override" before the ';' for the form's
        // own events.
        const std::string text = spec.returnType + " " + spec.name + ParameterList(spec.params) +
                                 (spec.overridesBase ? " override" : "") + ";";
        placement.texts.header = Insert(current.header, DeclarationInsertion(current.header, *entry, text));
        placement.declared = true;
    }
    // An existing body is only pointed at; a declaration added just above stays, and no problem is
    // set.
    if (definition) {
        placement.bodyLine = definition->body.nameLine;
        return placement;
    }
    const std::string call = BaseClassOf(*entry) + "::" + spec.name + "(" + ArgumentNames(spec.params) + ");";
    // A handler that returns a value returns the base member's result.
    const std::string baseCall = spec.returnType == "void" ? call : "return " + call;
    std::vector<std::string> body = spec.bodyLines;
    // The default body is the base call for an override, and otherwise one empty line.
    if (body.empty()) body.push_back(spec.overridesBase ? baseCall : "");
    for (std::string& line : body)
        if (line == kBaseCall) line = baseCall;
    const std::string head = spec.returnType + " " + std::string(className) + "::" + spec.name + ParameterList(spec.params);
    // A source without a line break yet writes the header's.
    const std::string ending =
        LineEndingOf(current.source.find('\n') != std::string::npos ? current.source : current.header);
    // The source was parsed before any change and only the header has been edited so far, so the
    // source offsets are still valid.
    placement.texts.source = Insert(current.source, DefinitionInsertion(current.source, ending,
                                                                        DefinitionsOf(source, className), head, body,
                                                                        placement.bodyLine));
    placement.defined = true;
    return placement;
}

HandlerPlacement PlaceMemberVariable(const ClassTexts& current, std::string_view className, std::string_view type,
                                     std::string_view name) {
    HandlerPlacement placement;
    placement.texts = current;
    if (!IsCppIdentifier(name)) {
        placement.problem = "'" + std::string(name) + "' is no C++ name.";
        return placement;
    }
    const classtree::SourceOutline header = classtree::ParseCppSource(current.header);
    const ClassEntry* entry = nullptr;
    for (const ClassEntry& candidate : header.classes)
        if (candidate.IsNamed(className) && candidate.hasBody) {
            entry = &candidate;
            break;
        }
    if (!entry) {
        placement.problem = "The header does not declare the class " + std::string(className) + ".";
        return placement;
    }
    // A clash with either a variable or a function of that name refuses the change.
    if (entry->FindVariable(name) || entry->FindFunction(name)) {
        placement.problem = "The class " + std::string(className) + " has a member " + std::string(name) + " already.";
        return placement;
    }
    // Blanks around the type are trimmed, so "  int " yields "int name;".
    const std::string declaration = std::string(TrimBlanks(type)) + " " + std::string(name) + ";";
    // A variable is never a handler, so it goes before the closing brace.
    classtree::ClassEntry withoutHandlers = *entry;
    // With no functions to anchor on, DeclarationInsertion always falls back to the line before
    // the closing brace.
    withoutHandlers.functions.clear();
    placement.texts.header = Insert(current.header, DeclarationInsertion(current.header, withoutHandlers, declaration));
    placement.declared = true;
    return placement;
}

}  // namespace quil::builder
