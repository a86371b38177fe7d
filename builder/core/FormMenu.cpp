/*
 * Keeps a form's designed menu as a tree of items and converts it to and from several forms. It
 * writes and reads a text file whose fields are separated by '|' and whose nesting is marked by
 * leading tabs. It produces resource-script MENU and ACCELERATORS blocks, and command and menu-bar
 * lists. It also converts to and from the flat, depth-tagged rows that MenuEditorModel edits.
 * ForEachItem provides the shared pre-order walk. The command list and the accelerators skip items
 * whose id is not positive, so AssignMenuIds must run first for new items to appear in them.
 * FlattenMenu and BuildMenu turn the tree into editor rows and back, and BuildMenu rejects rows
 * that break the nesting or naming rules.
 */
#include "FormMenu.h"

#include <algorithm>
#include <functional>

#include "FormClassModel.h"

namespace quil::builder {
namespace {

// Written as the file's first line; ReadMenuFile skips it because it starts with ';'.
constexpr std::string_view kHeader = "; Quillon menu: caption|name|shortcut|id|flags, nested by leading tabs";

// Captions and names cannot hold the field separator or a line break.
std::string Clean(std::string_view text) {
    // Dropping these characters, rather than escaping them, keeps every written line splittable by
    // Fields: a caption "A|B" is saved as "AB".
    std::string clean;
    for (const char c : text)
        if (c != '|' && c != '\r' && c != '\n') clean += c;
    return clean;
}

void WriteItems(std::string& out, const std::vector<MenuItem>& items, int depth) {
    for (const MenuItem& item : items) {
        // One tab per level of nesting; ReadMenuFile rebuilds the tree from this count.
        out.append(static_cast<std::size_t>(depth), '\t');
        out += Clean(item.caption) + "|" + Clean(item.name) + "|" + Clean(item.shortcut) + "|" + std::to_string(item.id) + "|";
        std::string flags;
        if (item.checked) flags += "checked";
        if (!item.enabled) flags += flags.empty() ? "disabled" : " disabled";
        // Every item line ends with the flags field, possibly empty, so a written line always has
        // five fields. When both flags are set, the field reads "checked disabled".
        out += flags + "\r\n";
        WriteItems(out, item.items, depth + 1);
    }
}

std::vector<std::string_view> Fields(std::string_view line) {
    // Splits on every '|' and keeps empty fields: "Open|mnuOpen||5|" gives five fields with the
    // last one empty, and a line without '|' gives one field.
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t bar = line.find('|');
        fields.push_back(line.substr(0, bar));
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    return fields;
}

void ForEachItem(const std::vector<MenuItem>& items, const std::function<void(const MenuItem&, int parentId)>& visit,
                 int parentId = 0) {
    for (const MenuItem& item : items) {
        // The walk is pre-order, so a parent is visited before its children. Children receive the
        // parent's id as parentId, and top-level items receive 0.
        visit(item, parentId);
        ForEachItem(item.items, visit, item.id);
    }
}

std::string RcString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Quotes are doubled and backslashes escaped: Say "Hi" becomes "Say ""Hi""".
        if (c == '"') out += "\"\"";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out + "\"";
}

void ScriptItems(std::string& out, const std::vector<MenuItem>& items, int depth) {
    // Four spaces per level; MenuResourceScript starts at level 1, inside its BEGIN.
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    for (const MenuItem& item : items) {
        std::string options;
        if (item.checked) options += ", CHECKED";
        if (!item.enabled) options += ", GRAYED";
        // Separators are tested first. After that, items with children become POPUP blocks, whose
        // id and shortcut are not written.
        if (item.IsSeparator()) {
            out += indent + "MENUITEM SEPARATOR\r\n";
        } else if (!item.items.empty()) {
            out += indent + "POPUP " + RcString(item.caption) + options + "\r\n" + indent + "BEGIN\r\n";
            ScriptItems(out, item.items, depth + 1);
            out += indent + "END\r\n";
        } else {
            std::string caption = RcString(item.caption);
            // The caption literal loses its closing quote and the shortcut literal its opening
            // one, joined by the escape \t: "&Open" with Ctrl+O gives "&Open\tCtrl+O".
            if (!item.shortcut.empty()) caption = caption.substr(0, caption.size() - 1) + "\\t" + RcString(item.shortcut).substr(1);
            out += indent + "MENUITEM " + caption + ", " + std::to_string(item.id) + options + "\r\n";
        }
    }
}

}  // namespace

std::string MenuFileName(std::string_view menuProperty) {
    // An empty value, or one starting with a digit, gives an empty name, which means no menu file.
    if (menuProperty.empty() || (menuProperty[0] >= '0' && menuProperty[0] <= '9')) return "";
    std::string name(menuProperty);
    for (char& c : name)
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    return name + ".menu";
}

std::string WriteMenuFile(const FormMenu& menu) {
    std::string out = std::string(kHeader) + "\r\n";
    WriteItems(out, menu.items, 0);
    return out;
}

bool ReadMenuFile(std::string_view text, FormMenu& menu, std::string& error) {
    FormMenu read;
    // levels[d] points at the list that a depth-d item joins. After each item, its own child list
    // is pushed so the next line may go one level deeper.
    std::vector<std::vector<MenuItem>*> levels = {&read.items};
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Every line is counted, including comments and blank lines, so error messages give the
        // file's own line numbers.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The ';' test comes before tabs are stripped, so only lines with ';' in the first column
        // are comments.
        if (line.empty() || line.front() == ';') continue;
        std::size_t depth = 0;
        while (depth < line.size() && line[depth] == '\t') ++depth;
        line.remove_prefix(depth);
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.size() < 4) {
            error = "line " + std::to_string(number) + ": an item needs caption, name, shortcut and identifier";
            return false;
        }
        // The first item must be at depth 0, and each later item may be at most one level deeper
        // than the one before it.
        if (depth >= levels.size()) {
            error = "line " + std::to_string(number) + ": the item is nested deeper than the item above it";
            return false;
        }
        // Dropping the deeper levels first removes the pointers into the previous sibling's child
        // list before push_back may move that sibling.
        levels.resize(depth + 1);
        MenuItem item;
        item.caption = std::string(fields[0]);
        item.name = std::string(fields[1]);
        item.shortcut = std::string(fields[2]);
        // Digits are read up to the first other character and the value is clamped: "12a" gives 12
        // and "99999" gives 65535.
        for (const char c : fields[3]) {
            if (c < '0' || c > '9') break;
            item.id = std::min(item.id * 10 + (c - '0'), 65535);
        }
        // Flags are set only when a fifth field exists, and each is found by substring, so their
        // order does not matter.
        if (fields.size() > 4) {
            item.checked = fields[4].find("checked") != std::string_view::npos;
            item.enabled = fields[4].find("disabled") == std::string_view::npos;
        }
        levels[depth]->push_back(std::move(item));
        levels.push_back(&levels[depth]->back().items);
    }
    // The output is replaced only on success; a failing file leaves menu as it was.
    menu = std::move(read);
    return true;
}

void AssignMenuIds(FormMenu& menu) {
    // Counting from kFirstMenuId - 1 and every id already used means new ids never collide with
    // existing ones. For example, if ids up to 1005 are in use and 1005 is at least kFirstMenuId -
    // 1, the zero-id items get 1006, 1007 and so on in pre-order, separators included.
    int largest = kFirstMenuId - 1;
    ForEachItem(menu.items, [&](const MenuItem& item, int) { largest = std::max(largest, item.id); });
    std::function<void(std::vector<MenuItem>&)> assign = [&](std::vector<MenuItem>& items) {
        for (MenuItem& item : items) {
            if (item.id == 0) item.id = ++largest;
            assign(item.items);
        }
    };
    assign(menu.items);
}

std::string MenuResourceScript(std::string_view resourceName, const FormMenu& menu) {
    std::string out = std::string(resourceName) + " MENU\r\nBEGIN\r\n";
    ScriptItems(out, menu.items, 1);
    return out + "END\r\n";
}

namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

int NamedKey(const std::string& name) {
    static const struct {
        const char* name;
        int key;
    } kKeys[] = {
        {"DEL", 0x2E},    {"DELETE", 0x2E}, {"INS", 0x2D},    {"INSERT", 0x2D},   {"HOME", 0x24},  {"END", 0x23},
        {"PGUP", 0x21},   {"PAGEUP", 0x21}, {"PGDN", 0x22},   {"PAGEDOWN", 0x22}, {"UP", 0x26},    {"DOWN", 0x28},
        {"LEFT", 0x25},   {"RIGHT", 0x27},  {"TAB", 0x09},    {"ENTER", 0x0D},    {"RETURN", 0x0D}, {"ESC", 0x1B},
        {"ESCAPE", 0x1B}, {"SPACE", 0x20},  {"BKSP", 0x08},   {"BACKSPACE", 0x08},
    };
    // ParseShortcut has already upper-cased the name, so the table's names match whatever case was
    // typed.
    for (const auto& entry : kKeys)
        if (name == entry.name) return entry.key;
    // A single letter or digit is its own key code: "O" gives 'O'.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
    // Covers "F1" to "F24": "F5" gives 0x74. A lone "F" is caught by the single-letter rule above,
    // and "F25" or "FX" give 0.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return 0;
            number = number * 10 + (name[i] - '0');
        }
        if (number >= 1 && number <= 24) return 0x70 + number - 1;  // VK_F1 onwards
    }
    return 0;
}

}  // namespace

bool ParseShortcut(std::string_view text, ShortcutKey& key) {
    ShortcutKey parsed;
    // Upper-casing once makes modifiers and key names case-insensitive. Each part between '+'
    // signs is trimmed of spaces; every part but the last must be a modifier, and the last must be
    // a key. So "ctrl + shift+f5" sets control and shift with the code for F5.
    const std::string upper = Upper(text);
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = upper.find('+', start);
        std::string part = upper.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        if (plus == std::string::npos) {
            // A trailing '+' leaves an empty last part, which names no key, so "Ctrl+" fails.
            parsed.virtualKey = NamedKey(part);
            if (parsed.virtualKey == 0) return false;
            // key is written only on success.
            key = parsed;
            return true;
        }
        if (part == "CTRL" || part == "CONTROL") parsed.control = true;
        else if (part == "SHIFT") parsed.shift = true;
        else if (part == "ALT") parsed.alt = true;
        else return false;
        start = plus + 1;
    }
}

std::string AcceleratorResourceScript(std::string_view resourceName, const FormMenu& menu,
                                      std::vector<std::string>& problems) {
    std::string lines;
    ForEachItem(menu.items, [&](const MenuItem& item, int) {
        // Only leaf items that are not separators and have a shortcut and a positive id get an
        // accelerator.
        if (item.shortcut.empty() || item.IsSeparator() || !item.items.empty() || item.id <= 0) return;
        ShortcutKey key;
        if (!ParseShortcut(item.shortcut, key)) {
            // A shortcut that does not parse is reported and skipped; the rest of the table is
            // still written.
            problems.push_back("The shortcut \"" + item.shortcut + "\" of the menu item " + item.name + " is no key.");
            return;
        }
        // Numeric key codes: the script needs no header for them.
        lines += "    " + std::to_string(key.virtualKey) + ", " + std::to_string(item.id) + ", VIRTKEY";
        if (key.control) lines += ", CONTROL";
        if (key.shift) lines += ", SHIFT";
        if (key.alt) lines += ", ALT";
        lines += "\r\n";
    });
    // No lines gives an empty string rather than an empty ACCELERATORS block.
    if (lines.empty()) return "";
    return std::string(resourceName) + " ACCELERATORS\r\nBEGIN\r\n" + lines + "END\r\n";
}

// "mnuOpen" gives "When_mnuOpenClick"; MenuCommands pairs this name with the item's id.
std::string MenuHandlerName(std::string_view itemName) { return "When_" + std::string(itemName) + "Click"; }

std::vector<MenuCommand> MenuCommands(const FormMenu& menu) {
    std::vector<MenuCommand> commands;
    ForEachItem(menu.items, [&](const MenuItem& item, int) {
        // Uses the same leaf and id filter as the accelerators, plus a C++ name check so the
        // handler name is a valid identifier.
        if (!item.IsSeparator() && item.items.empty() && IsCppIdentifier(item.name) && item.id > 0)
            commands.push_back({item.id, MenuHandlerName(item.name)});
    });
    return commands;
}

std::vector<MenuBarItem> MenuBarItems(const FormMenu& menu) {
    std::vector<MenuBarItem> items;
    ForEachItem(menu.items, [&](const MenuItem& item, int parentId) {
        // The state word sets 1 for checked and 2 for disabled, so an item that is both checked
        // and disabled gives 3.
        items.push_back({parentId, item.caption, item.id, (item.checked ? 1 : 0) | (item.enabled ? 0 : 2)});
    });
    return items;
}

const MenuItem* FindMenuItem(const FormMenu& menu, int id) {
    const MenuItem* found = nullptr;
    ForEachItem(menu.items, [&](const MenuItem& item, int) {
        // The first match in pre-order wins. The pointer points into menu and stays valid only
        // while the tree is unchanged.
        if (!found && item.id == id) found = &item;
    });
    return found;
}

}  // namespace quil::builder

namespace quil::builder {
namespace {

void Flatten(const std::vector<MenuItem>& items, int depth, std::vector<FlatMenuItem>& rows) {
    for (const MenuItem& item : items) {
        FlatMenuItem row{depth, item};
        // The row copies the whole item. Clearing its children leaves the structure to depth
        // alone, so each item appears exactly once.
        row.item.items.clear();
        rows.push_back(std::move(row));
        Flatten(item.items, depth + 1, rows);
    }
}

// Keeps only identifier characters: "&Open..." gives "Open".
std::string IdentifierPart(std::string_view caption) {
    std::string part;
    for (const char c : caption)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') part += c;
    return part;
}

}  // namespace

std::vector<FlatMenuItem> FlattenMenu(const FormMenu& menu) {
    std::vector<FlatMenuItem> rows;
    Flatten(menu.items, 0, rows);
    return rows;
}

bool BuildMenu(const std::vector<FlatMenuItem>& rows, FormMenu& menu, std::string& error) {
    FormMenu built;
    std::vector<std::vector<MenuItem>*> levels = {&built.items};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FlatMenuItem& row = rows[i];
        const std::string where = "item " + std::to_string(i + 1) + " (" + row.item.caption + ")";
        // Applies the same nesting rule as ReadMenuFile, and also refuses negative depths.
        if (row.depth < 0 || static_cast<std::size_t>(row.depth) >= levels.size()) {
            error = where + " is nested deeper than the item above it";
            return false;
        }
        // Separators are exempt from the caption and name checks, so several may share an empty
        // name.
        if (!row.item.IsSeparator()) {
            if (row.item.caption.empty()) {
                error = where + " has no caption";
                return false;
            }
            if (!IsCppIdentifier(row.item.name)) {
                error = where + " needs a C++ name";
                return false;
            }
            // Names are compared case-sensitively, by a linear search over the names seen so far.
            if (std::find(names.begin(), names.end(), row.item.name) != names.end()) {
                error = "the name " + row.item.name + " is used twice";
                return false;
            }
            names.push_back(row.item.name);
        }
        // As in ReadMenuFile, the level list is cut back before the push, so no pointer into a
        // moved child list is kept.
        levels.resize(static_cast<std::size_t>(row.depth) + 1);
        levels.back()->push_back(row.item);
        levels.push_back(&levels.back()->back().items);
    }
    menu = std::move(built);
    return true;
}

int MenuEditorModel::SubtreeEnd(int row) const {
    // Returns one past the row's last descendant: with depths 0, 1, 1, 0, row 0 gives 3 and row 1
    // gives 2.
    int end = row + 1;
    while (end < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(end)].depth > rows_[static_cast<std::size_t>(row)].depth)
        ++end;
    return end;
}

void MenuEditorModel::InsertAfter() {
    const int depth = selected_ >= 0 ? rows_[static_cast<std::size_t>(selected_)].depth : 0;
    // Inserting after the whole subtree makes the new row the next sibling rather than a child.
    // With nothing selected, the row is appended at depth 0.
    const int at = selected_ >= 0 ? SubtreeEnd(selected_) : static_cast<int>(rows_.size());
    rows_.insert(rows_.begin() + at, FlatMenuItem{depth, MenuItem{}});
    selected_ = at;
}

void MenuEditorModel::InsertBefore() {
    const int depth = selected_ >= 0 ? rows_[static_cast<std::size_t>(selected_)].depth : 0;
    // The new row takes the selection's depth and index, so it becomes the previous sibling; with
    // nothing selected, it goes first.
    const int at = selected_ >= 0 ? selected_ : 0;
    rows_.insert(rows_.begin() + at, FlatMenuItem{depth, MenuItem{}});
    selected_ = at;
}

void MenuEditorModel::InsertSeparator() {
    InsertAfter();
    // InsertAfter has already selected the new row, so this sets that row's caption.
    rows_[static_cast<std::size_t>(selected_)].item.caption = "-";
}

void MenuEditorModel::Delete() {
    if (selected_ < 0) return;
    // The row is removed together with all its descendants.
    rows_.erase(rows_.begin() + selected_, rows_.begin() + SubtreeEnd(selected_));
    // The selection keeps its index, moves to the last row if that index is now past the end, or
    // becomes -1 when no rows remain.
    if (selected_ >= static_cast<int>(rows_.size())) selected_ = static_cast<int>(rows_.size()) - 1;
}

bool MenuEditorModel::Indent() {
    if (selected_ <= 0) return false;
    const int depth = rows_[static_cast<std::size_t>(selected_)].depth;
    // The row above must be at the same depth or deeper, so the row becomes a child of the sibling
    // above it, and its subtree moves with it.
    if (rows_[static_cast<std::size_t>(selected_ - 1)].depth < depth) return false;
    const int end = SubtreeEnd(selected_);
    for (int i = selected_; i < end; ++i) ++rows_[static_cast<std::size_t>(i)].depth;
    return true;
}

bool MenuEditorModel::Outdent() {
    // A top-level row cannot move out; otherwise the row and its subtree each lose one level.
    if (selected_ < 0 || rows_[static_cast<std::size_t>(selected_)].depth == 0) return false;
    const int end = SubtreeEnd(selected_);
    for (int i = selected_; i < end; ++i) --rows_[static_cast<std::size_t>(i)].depth;
    return true;
}

bool MenuEditorModel::MoveUp() {
    if (selected_ <= 0) return false;
    const int depth = rows_[static_cast<std::size_t>(selected_)].depth;
    int previous = selected_ - 1;
    while (previous >= 0 && rows_[static_cast<std::size_t>(previous)].depth > depth) --previous;
    if (previous < 0 || rows_[static_cast<std::size_t>(previous)].depth != depth) return false;
    const int end = SubtreeEnd(selected_);
    // Rotating swaps the previous sibling's block and the selection's block, each with its
    // descendants.
    std::rotate(rows_.begin() + previous, rows_.begin() + selected_, rows_.begin() + end);
    selected_ = previous;
    return true;
}

bool MenuEditorModel::MoveDown() {
    if (selected_ < 0) return false;
    const int next = SubtreeEnd(selected_);
    // The row right after the subtree must be a sibling; a shallower row, or the end of the rows,
    // means the selection is the last child.
    if (next >= static_cast<int>(rows_.size()) ||
        rows_[static_cast<std::size_t>(next)].depth != rows_[static_cast<std::size_t>(selected_)].depth)
        return false;
    const int end = SubtreeEnd(next);
    std::rotate(rows_.begin() + selected_, rows_.begin() + next, rows_.begin() + end);
    // The selection follows its row. With depths A 0, A1 1, B 0, B1 1, B2 1 and A selected, next
    // is 2 and end is 5, so A ends up at index 3.
    selected_ += end - next;
    return true;
}

std::string MenuEditorModel::RowText(const FlatMenuItem& row) {
    // Four dots per level, and a tab before the shortcut.
    std::string text(static_cast<std::size_t>(row.depth) * 4, '.');
    text += row.item.caption;
    if (!row.item.shortcut.empty()) text += "\t" + row.item.shortcut;
    return text;
}

std::string MenuEditorModel::SuggestedName(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return "";
    std::vector<std::string> parts;
    // Starting one level deeper than the row means the row itself is included. Walking back, each
    // earlier row shallower than the last part taken is an ancestor, and its part is prepended
    // until depth 0 is reached. For example, "&File" followed by "&Open..." gives "mnuFileOpen".
    int depth = rows_[static_cast<std::size_t>(row)].depth + 1;
    for (int i = row; i >= 0 && depth > 0; --i) {
        if (rows_[static_cast<std::size_t>(i)].depth >= depth) continue;
        depth = rows_[static_cast<std::size_t>(i)].depth;
        parts.insert(parts.begin(), IdentifierPart(rows_[static_cast<std::size_t>(i)].item.caption));
    }
    std::string name = "mnu";
    for (const std::string& part : parts) name += part;
    // When no caption yields identifier characters, the name falls back to the 1-based row number:
    // row index 2 gives "mnuItem3".
    return name == "mnu" ? "mnuItem" + std::to_string(row + 1) : name;
}

}  // namespace quil::builder
