/*
 * Generates the text of the generated regions in a form class's header and implementation file
 * from its FormClassModel. RegenerateFormClass first keeps only the event and menu handlers that
 * the header's class declares, then builds the line lists of each region with the *Region
 * functions, and rewrites both texts through RewriteFile, which replaces only the named regions.
 * Problems are collected rather than stopping the work: a file whose regions cannot be scanned is
 * returned unchanged. The result carries the new texts and whether each one differs from the
 * current text.
 */
#include "FormClassCode.h"

#include <cstdio>
#include <map>
#include <set>

#include "CppParser.h"

namespace quil::builder {
namespace {

// Kinds 1 to 5 map to the shape constants; any other kind is written as "0".
const char* ShapeKindName(int kind) {
    switch (kind) {
    case 1: return "kQuilShapeEllipse";
    case 2: return "kQuilShapeLine";
    case 3: return "kQuilShapeRect";
    case 4: return "kQuilShapePoly";
    case 5: return "kQuilShapeRoundRect";
    default: return "0";
    }
}

// Only a line shape (kind 2) carries a direction; an unknown direction is written as its number.
std::string DirectionName(int kind, std::int32_t direction) {
    if (kind != 2) return "0";
    switch (direction) {
    case 1: return "kQuilLineHorizontal";
    case 2: return "kQuilLineVertical";
    case 3: return "kQuilLineDown";
    case 4: return "kQuilLineUp";
    default: return std::to_string(direction);
    }
}

// Numbered from 1 by the shape's index among all shapes, so a polygon at index 2 gets
// kShapePoints3 even when it is the only polygon.
std::string PointsName(std::size_t index) { return "kShapePoints" + std::to_string(index + 1); }

std::string Number(std::int32_t value) { return std::to_string(value); }
std::string Colour(std::uint32_t value) { return std::to_string(value); }

}  // namespace

// Every byte is handled on its own, so each UTF-8 byte is escaped separately, for example 0xC3 as
// "\303".
std::string CppStringLiteral(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Octal escapes take at most three digits, so the next character cannot join them.
            char escaped[8];
            // Always three digits: a newline followed by '1' gives "\0121", which still reads as
            // \012 then '1'.
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        } else if (c == '?') {
            out += "\\?";  // no trigraphs
        } else {
            out += c;
        }
    }
    return out + "\"";
}

RegionLines IncludesRegion(const FormClassModel& model) {
    RegionLines lines = {"#include \"quil/QuilControls.h\"", "#include \"quil/QuilEvents.h\"",
                         "#include \"quil/QuilShapes.h\""};
    // The ActiveX host header is added once, and only when a member is an ActiveX control.
    for (const ControlMember& member : model.members)
        if (member.activeX) {
            lines.push_back("#include \"quil/QuilActiveXHost.h\"");
            break;
        }
    std::set<std::string> wrappers;
    // Wrapper headers are added in member order, each at most once.
    for (const ControlMember& member : model.members)
        if (!member.wrapperHeader.empty() && wrappers.insert(member.wrapperHeader).second)
            lines.push_back("#include " + CppStringLiteral(member.wrapperHeader));
    return lines;
}

RegionLines MembersRegion(const FormClassModel& model) {
    RegionLines lines;
    for (const ControlMember& member : model.members) lines.push_back(member.runtimeClass + " " + member.name + ";");
    // The blank line between the members and the table declarations appears only when there are
    // members.
    if (!model.members.empty()) lines.emplace_back();
    lines.push_back("static const QuilEventEntry kEvents[];");
    lines.push_back("static const QuilShape kShapes[];");
    return lines;
}

RegionLines EventTableRegion(const FormClassModel& model, std::string_view className) {
    RegionLines lines;
    const std::string name(className);
    lines.push_back("const QuilEventEntry " + name + "::kEvents[] = {");
    std::string group;
    for (const EventBinding& binding : model.bindings) {
        // A new group begins whenever the control differs from the previous binding's control, so
        // bindings of one control share a group only when they are adjacent.
        if (binding.control != group || group.empty()) {
            group = binding.control;
            lines.push_back("    BEGIN_CONTROL_EVENTS(" + CppStringLiteral(binding.control) + ")");
        }
        lines.push_back("    ON_AX_EVENT(" + name + ", " + binding.handler + ", " + std::to_string(binding.dispId) + ", " +
                        std::to_string(binding.flag) + ")");
    }
    // One END_CONTROL_EVENTS closes the table, also when there are no bindings.
    lines.push_back("    END_CONTROL_EVENTS()");
    lines.push_back("};");
    return lines;
}

RegionLines ShapeTableRegion(const FormClassModel& model, std::string_view className) {
    RegionLines lines;
    for (std::size_t i = 0; i < model.shapes.size(); ++i) {
        const ShapeRecord& shape = model.shapes[i];
        // The point arrays come before the table because its rows name them; each array ends with
        // a {-1, 0, 0} entry.
        if (shape.kind != 4) continue;
        std::string points = "static const QuilShapePoint " + PointsName(i) + "[] = {";
        for (const ShapePoint& point : shape.points)
            points += "{" + Number(point.x) + ", " + Number(point.y) + ", " + Number(point.drawToNext) + "}, ";
        points += "{-1, 0, 0}};";
        lines.push_back(points);
    }
    lines.push_back("const QuilShape " + std::string(className) + "::kShapes[] = {");
    for (std::size_t i = 0; i < model.shapes.size(); ++i) {
        const ShapeRecord& shape = model.shapes[i];
        lines.push_back("    {" + CppStringLiteral(shape.name) + ", " + ShapeKindName(shape.kind) + ", " +
                        Number(shape.left) + ", " + Number(shape.top) + ", " + Number(shape.right) + ", " +
                        Number(shape.bottom) + ", " + Colour(shape.borderColor) + ", " + Colour(shape.fillColor) +
                        ", " + Number(shape.borderWidth) + ", " + DirectionName(shape.kind, shape.direction) + ", " +
                        (shape.kind == 4 ? PointsName(i) : std::string("nullptr")) + "},");
    }
    // The row with a null name ends the table.
    lines.push_back("    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},");
    lines.push_back("};");
    return lines;
}

RegionLines ControlsRegion(const FormClassModel& model) {
    RegionLines lines;
    // Controls are added in member order, and then both tables are set.
    for (const ControlMember& member : model.members)
        lines.push_back("AddControl(&" + member.name + ", " + CppStringLiteral(member.addControlKind) + ", " +
                        CppStringLiteral(member.name) + ");");
    lines.push_back("SetEventTable(kEvents);");
    lines.push_back("SetShapeTable(kShapes);");
    return lines;
}

RegionLines MenuCommandsRegion(const std::vector<MenuCommand>& commands) {
    RegionLines lines;
    // With no commands the region is empty, not an empty switch.
    if (commands.empty()) return lines;
    lines.push_back("switch (id) {");
    for (const MenuCommand& command : commands)
        lines.push_back("case " + std::to_string(command.id) + ": " + command.handler + "(); return;");
    lines.push_back("default: break;");
    lines.push_back("}");
    return lines;
}

namespace {

// Rewrites the named regions of one file; reports the regions it lacks.
std::string RewriteFile(std::string_view text, std::string_view fileRole,
                        const std::map<std::string, RegionLines>& wanted, const std::set<std::string>& optional,
                        std::vector<std::string>& problems) {
    const RegionScan scan = ScanRegions(text);
    // When the regions cannot be scanned, the text is returned as it is and only the scan error is
    // reported.
    if (!scan.Ok()) {
        problems.push_back("The " + std::string(fileRole) + " was not changed: " + scan.error + ".");
        return std::string(text);
    }
    for (const auto& [name, lines] : wanted)
        if (!scan.Find(name) && !optional.count(name))
            problems.push_back("The " + std::string(fileRole) + " has no generated region '" + name + "'.");
    // The text's own line ending is used for the lines written into it.
    return ReplaceRegionContents(text, scan, wanted, LineEndingOf(text));
}

}  // namespace

Regeneration RegenerateFormClass(const FormClassModel& model, std::string_view className, const ClassTexts& current,
                                 const std::vector<MenuCommand>& menuCommands) {
    Regeneration result;
    // The model's own problems come first, followed by those found here.
    result.problems = model.problems;

    // Only handlers the class declares go into the tables: a table naming a missing member
    // would stop the build.
    FormClassModel bound = model;
    std::vector<MenuCommand> commands;
    const classtree::SourceOutline outline = classtree::ParseCppSource(current.header);
    const classtree::ClassEntry* declared = outline.FindClass(className);
    // When the class is not found, every handler is accepted.
    auto isDeclared = [&](const std::string& handler) { return !declared || declared->FindFunction(handler); };
    if (!declared)
        result.problems.push_back("The header does not declare the class " + std::string(className) +
                                  "; its handlers were not checked.");
    bound.bindings.clear();
    for (const EventBinding& binding : model.bindings) {
        if (isDeclared(binding.handler)) bound.bindings.push_back(binding);
        else
            result.problems.push_back("The handler " + binding.handler + " of " + binding.control + "." + binding.event +
                                      " is not declared in " + std::string(className) +
                                      ": it was left out of the event table.");
    }
    for (const MenuCommand& command : menuCommands) {
        if (isDeclared(command.handler)) commands.push_back(command);
        else
            result.problems.push_back("The menu handler " + command.handler + " is not declared in " +
                                      std::string(className) + ": the menu item does nothing.");
    }

    const std::map<std::string, RegionLines> headerRegions = {
        {std::string(kIncludesRegion), IncludesRegion(bound)},
        {std::string(kMembersRegion), MembersRegion(bound)},
    };
    std::map<std::string, RegionLines> sourceRegions = {
        {std::string(kEventTableRegion), EventTableRegion(bound, className)},
        {std::string(kShapeTableRegion), ShapeTableRegion(bound, className)},
        {std::string(kControlsRegion), ControlsRegion(bound)},
        {std::string(kMenuCommandsRegion), MenuCommandsRegion(commands)},
    };
    // The menu region may be absent only while there are no commands; once there are commands, a
    // missing menu region is reported.
    std::set<std::string> optionalSource = {std::string(kMenuCommandsRegion)};
    if (!commands.empty()) optionalSource.clear();

    result.texts.header = RewriteFile(current.header, "header", headerRegions, {}, result.problems);
    result.texts.source = RewriteFile(current.source, "implementation file", sourceRegions, optionalSource, result.problems);
    // The flags compare the whole texts, so regions rewritten with the same lines count as
    // unchanged.
    result.headerChanged = result.texts.header != current.header;
    result.sourceChanged = result.texts.source != current.source;
    return result;
}

}  // namespace quil::builder
