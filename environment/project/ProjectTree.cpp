/*
 * Drives a Win32 tree-view that shows the open project either as classes with their members (view
 * mode 0) or as files grouped by kind (view mode 1). Each item's lParam is an index into nodes_, a
 * vector of Node records holding the kind, class, member and file name, so item lookups go through
 * NodeIndex and NodeOf. Members are added lazily: a class with members is inserted showing a child
 * marker, and its name stays in unfilled_ until FillMembers runs when it expands. Refresh rebuilds
 * the tree, except for a class view already shown, where UpdateClasses merges the sorted wanted
 * classes into the existing items so open and selected items survive.
 */
#include "project/ProjectTree.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/Utf8.h"
#include "project/ProjectTreeImages.h"

using quil::classtree::ClassEntry;
using quil::classtree::ClassKind;
using quil::classtree::FileKind;

namespace {

std::wstring ItemText(HWND tree, HTREEITEM item) {
    // The buffer starts zeroed, so an item the call cannot read gives empty text.
    wchar_t text[512] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = 512;
    TreeView_GetItem(tree, &query);
    return text;
}

}  // namespace

bool ProjectTree::Create(HWND parent, int id) {
    // TVS_INFOTIP lets the tree ask for tips such as the full paths TipFor gives.
    tree_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, nullptr,
                            WS_CHILD | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                                TVS_INFOTIP,
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (!tree_) return false;
    TreeView_SetImageList(tree_, ProjectTreeImages(), TVSIL_NORMAL);
    return true;
}

void ProjectTree::SetViewMode(int mode) {
    // Modes other than 0 and 1 are ignored, and an unchanged mode does not rebuild the tree.
    if (mode != 0 && mode != 1) return;
    if (mode == viewMode_) return;
    viewMode_ = mode;
    // Clearing classesShown_ makes Refresh rebuild the tree rather than merge into it.
    classesShown_ = false;
    Refresh();
}

HTREEITEM ProjectTree::Add(HTREEITEM parent, const std::wstring& text, int image, Node node, bool hasChildren,
                           HTREEITEM after) {
    // The node is stored before insertion and its index becomes the item's lParam. nodes_ only
    // grows until Refresh clears it, so the indexes of deleted items are never reused. Because
    // push_back may reallocate, any Node pointer taken before an Add is invalid after it.
    nodes_.push_back(std::move(node));
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    if (hasChildren) {
        // A class whose members are not items yet still shows that it can be opened.
        insert.item.mask |= TVIF_CHILDREN;
        insert.item.cChildren = 1;
    }
    // The tree copies the text on insert, so the string need not outlive the call.
    insert.item.pszText = const_cast<LPWSTR>(text.c_str());
    insert.item.iImage = insert.item.iSelectedImage = image;
    insert.item.lParam = static_cast<LPARAM>(nodes_.size() - 1);
    return TreeView_InsertItem(tree_, &insert);
}

size_t ProjectTree::NodeIndex(HTREEITEM item) const {
    // A null item, a missing window or a failed query gives nodes_.size(), which is out of range
    // and which NodeOf turns into null.
    if (!item || !tree_) return nodes_.size();
    TVITEMW query{};
    query.mask = TVIF_PARAM;
    query.hItem = item;
    if (!TreeView_GetItem(tree_, &query)) return nodes_.size();
    return static_cast<size_t>(query.lParam);
}

const ProjectTree::Node* ProjectTree::NodeOf(HTREEITEM item) const {
    const size_t index = NodeIndex(item);
    return index < nodes_.size() ? &nodes_[index] : nullptr;
}

void ProjectTree::Refresh() {
    if (!tree_) return;
    // A class view already on screen is merged rather than rebuilt, so expanded and selected
    // classes stay as they are.
    if (viewMode_ == 0 && classesShown_ && project_.IsOpen()) {
        UpdateClasses();
        return;
    }
    // Remember what was selected and which classes were open.
    const Node* selected = NodeOf(TreeView_GetSelection(tree_));
    // The node is copied, because clearing nodes_ below invalidates the pointer.
    const Node keep = selected ? *selected : Node{};
    std::set<std::wstring> open;
    // Only top-level items are checked, and they are remembered by their text so that the same
    // classes can be reopened after the rebuild.
    for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextSibling(tree_, item))
        if (TreeView_GetItemState(tree_, item, TVIS_EXPANDED) & TVIS_EXPANDED) open.insert(ItemText(tree_, item));
    // Redraw is off while items are deleted and added again, then turned back on and the whole
    // tree repainted once.
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree_);
    nodes_.clear();
    unfilled_.clear();
    classesShown_ = false;
    if (project_.IsOpen()) {
        if (viewMode_ == 0) FillClasses();
        else FillFiles();
    }
    for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextSibling(tree_, item)) {
        // In the class view only the classes that were open before are filled and reopened. In the
        // file view every top-level item, which is the project root, is expanded.
        if (!open.count(ItemText(tree_, item)) && viewMode_ != 1) continue;
        if (viewMode_ == 0) FillMembers(item);
        TreeView_Expand(tree_, item, TVE_EXPAND);
    }
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
    // The old selection is found again by class and member in the class view or by file name in
    // the file view. A node from the other mode carries nothing the new mode can use.
    if (keep.kind != kNodeNone && viewMode_ == 0) SelectClass(keep.className, keep.member);
    else if (!keep.fileName.empty() && viewMode_ == 1) SelectFile(FromUtf8(keep.fileName));
}

std::map<std::wstring, ProjectTree::ClassShown> ProjectTree::GatherClasses() const {
    // A map keyed by qualified name joins the parts of a class found in several files and gives
    // the sorted order that UpdateClasses merges against.
    std::map<std::wstring, ClassShown> classes;
    auto& files = project_.Files();
    for (size_t i = 0; i < files.Count(); ++i) {
        ProjectModelFile* file = files.Item(i);
        const bool definition = file->Kind() == FileKind::Definition;
        for (size_t c = 0; c < file->ClassCount(); ++c) {
            const ClassEntry* entry = file->ClassAt(c);
            if (!entry || entry->name.empty()) continue;
            ClassShown& shown = classes[FromUtf8(entry->QualifiedName())];
            // Only a declaration with a body sets the kind; parts without a body keep whatever
            // kind an earlier body gave.
            if (entry->hasBody) {
                shown.kind = entry->kind == ClassKind::Interface                                  ? kNodeInterface
                             : (entry->kind == ClassKind::Struct || entry->kind == ClassKind::Union) ? kNodeStruct
                                                                                                   : kNodeClass;
            }
            // A class counts as defined when any part of it lies in a definition file or has a
            // body. For example, a class whose members are defined only in an implementation file,
            // with no class body anywhere, shows as kNodeImplementedClass.
            shown.inDefinition = shown.inDefinition || definition || entry->hasBody;
            shown.hasMembers = shown.hasMembers || !entry->functions.empty() || !entry->variables.empty();
        }
    }
    return classes;
}

ClassNodeKind ProjectTree::ClassShown::NodeKind() const { return inDefinition ? kind : kNodeImplementedClass; }

int ProjectTree::ClassShown::Image() const {
    const ClassNodeKind shownKind = NodeKind();
    // Implemented classes and plain classes share the class image.
    return shownKind == kNodeInterface ? kImageInterface : shownKind == kNodeStruct ? kImageStruct : kImageClass;
}

HTREEITEM ProjectTree::AddClass(HTREEITEM after, const std::wstring& name, const ClassShown& shown) {
    HTREEITEM item = Add(TVI_ROOT, name, shown.Image(), Node{shown.NodeKind(), name, L"", {}}, shown.hasMembers, after);
    // The name is marked unfilled so that FillMembers adds the members when the class is first
    // expanded.
    if (shown.hasMembers) unfilled_.insert(name);
    return item;
}

void ProjectTree::FillClasses() {
    // Map iteration adds the classes in sorted name order, the order UpdateClasses relies on.
    for (const auto& [name, shown] : GatherClasses()) AddClass(TVI_LAST, name, shown);
    classesShown_ = true;
}

// The class view as it stands is brought in line with the project item by item: while a
// project loads, classes only arrive, and the items already there (open, selected) stay.
void ProjectTree::UpdateClasses() {
    const std::map<std::wstring, ClassShown> wanted = GatherClasses();
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    selectionGone_ = false;
    // previous is the last item kept or added, and each new class is inserted right after it;
    // TVI_FIRST puts a class before all others when nothing precedes it.
    HTREEITEM previous = TVI_FIRST;
    HTREEITEM item = TreeView_GetRoot(tree_);
    auto want = wanted.begin();
    // Merges two sorted lists: the tree items by their node's class name and the wanted classes by
    // map key. Example: with items A and C and wanted A, B and C, A matches, B is inserted after
    // A, and C matches.
    while (item || want != wanted.end()) {
        const Node* node = NodeOf(item);
        const std::wstring name = node ? node->className : L"";
        // An item whose name sorts before the next wanted class, or any item once the wanted
        // classes run out, is no longer in the project and is deleted.
        if (item && (want == wanted.end() || name < want->first)) {
            HTREEITEM next = TreeView_GetNextSibling(tree_, item);
            unfilled_.erase(name);
            Delete(item);
            item = next;
        } else if (!item || want->first < name) {
            previous = AddClass(previous, want->first, want->second);
            ++want;
        } else {
            UpdateClass(item, want->second);
            previous = item;
            item = TreeView_GetNextSibling(tree_, item);
            ++want;
        }
    }
    // The tree would select a neighbour of a deleted selection; what was selected is gone.
    if (selectionGone_) TreeView_SelectItem(tree_, nullptr);
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
}

void ProjectTree::Delete(HTREEITEM item) {
    // The walk goes from the selection up through its parents, so deleting the class of a selected
    // member also counts as losing the selection.
    for (HTREEITEM selected = TreeView_GetSelection(tree_); selected; selected = TreeView_GetParent(tree_, selected))
        if (selected == item) selectionGone_ = true;
    TreeView_DeleteItem(tree_, item);
}

void ProjectTree::UpdateClass(HTREEITEM item, const ClassShown& shown) {
    const Node* node = NodeOf(item);
    if (!node) return;
    const std::wstring name = node->className;
    // Only a change of kind touches the image, so unchanged items are not rewritten.
    if (node->kind != shown.NodeKind()) {
        // node is const, so the record is written through its index in nodes_.
        nodes_[NodeIndex(item)].kind = shown.NodeKind();
        TVITEMW change{};
        change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        change.hItem = item;
        change.iImage = change.iSelectedImage = shown.Image();
        TreeView_SetItem(tree_, &change);
    }
    // Members already shown follow item by item; others wait for the opening.
    const bool waiting = unfilled_.count(name) > 0;
    // A filled class with child items merges its members in place. A class still waiting, or one
    // without children, is handled below.
    if (!waiting && TreeView_GetChild(tree_, item)) {
        UpdateMembers(item, name);
        return;
    }
    // Nothing changes when the unfilled mark already matches whether the class has members, for
    // example a waiting class that still has members.
    if (waiting == shown.hasMembers) return;
    if (shown.hasMembers) unfilled_.insert(name);
    else unfilled_.erase(name);
    TVITEMW change{};
    change.mask = TVIF_CHILDREN;
    change.hItem = item;
    // The child count is set by hand, since a waiting class has no real child items yet.
    change.cChildren = shown.hasMembers ? 1 : 0;
    TreeView_SetItem(tree_, &change);
    // Left open when its last member went: it will not be opened again to fill it.
    if (shown.hasMembers && (TreeView_GetItemState(tree_, item, TVIS_EXPANDED) & TVIS_EXPANDED)) FillMembers(item);
}

// Functions before variables, each group by its text: the order the members are listed in.
bool ProjectTree::MemberShown::operator<(const MemberShown& other) const {
    if (function != other.function) return function;
    return text < other.text;
}

void ProjectTree::UpdateMembers(HTREEITEM classItem, const std::wstring& className) {
    // Works like the merge in UpdateClasses, but on members ordered by MemberShown::operator<.
    const std::vector<MemberShown> wanted = MembersOf(className);
    HTREEITEM previous = TVI_FIRST;
    HTREEITEM child = TreeView_GetChild(tree_, classItem);
    auto want = wanted.begin();
    while (child || want != wanted.end()) {
        MemberShown shown;
        // Past the last child, shown keeps its default value and only the insertion branch can
        // run.
        if (const Node* node = NodeOf(child)) {
            shown.text = ItemText(tree_, child);
            shown.function = node->kind == kNodeFunction;
        }
        if (child && (want == wanted.end() || shown < *want)) {
            HTREEITEM next = TreeView_GetNextSibling(tree_, child);
            Delete(child);
            child = next;
        } else if (!child || *want < shown) {
            previous = Add(classItem, want->text, want->function ? kImageFunction : kImageVariable,
                           Node{want->function ? kNodeFunction : kNodeVariable, className, want->name, {}}, false, previous);
            ++want;
        } else {
            previous = child;
            child = TreeView_GetNextSibling(tree_, child);
            ++want;
        }
    }
    // A class left with no members loses its expand button.
    if (!TreeView_GetChild(tree_, classItem)) {
        TVITEMW change{};
        change.mask = TVIF_CHILDREN;
        change.hItem = classItem;
        change.cChildren = 0;
        TreeView_SetItem(tree_, &change);
    }
}

std::vector<ProjectTree::MemberShown> ProjectTree::MembersOf(const std::wstring& className) const {
    // Functions by their shown text (name and parameters, so overloads show apart), then
    // variables, each sorted, from every file that holds part of the class.
    const std::string utf8Name = ToUtf8(className);
    // Keyed by name plus detail text so that overloads become separate entries, while the value
    // keeps the bare name for lookups. The map and the set also drop duplicates that come from
    // several files.
    std::map<std::wstring, std::wstring> functions;
    std::set<std::wstring> variables;
    auto& files = project_.Files();
    for (size_t i = 0; i < files.Count(); ++i) {
        ProjectModelFile* file = files.Item(i);
        for (size_t c = 0; c < file->ClassCount(); ++c) {
            const ClassEntry* entry = file->ClassAt(c);
            // Parts are matched by qualified name, so classes with the same short name in
            // different scopes stay apart.
            if (!entry || entry->name.empty() || entry->QualifiedName() != utf8Name) continue;
            for (const auto& function : entry->functions) {
                const std::wstring functionName = FromUtf8(function.name);
                functions[functionName + FromUtf8(function.detail)] = functionName;
            }
            for (const auto& variable : entry->variables) variables.insert(FromUtf8(variable.name));
        }
    }
    std::vector<MemberShown> members;
    // Functions come first, then variables, each group already sorted by text, which matches
    // operator<.
    for (const auto& [shown, function] : functions) members.push_back({shown, function, true});
    for (const std::wstring& variable : variables) members.push_back({variable, variable, false});
    return members;
}

void ProjectTree::FillMembers(HTREEITEM classItem) {
    const Node* node = NodeOf(classItem);
    // Member nodes and nodes with an empty class name never hold members.
    if (!node || node->kind == kNodeFunction || node->kind == kNodeVariable || node->className.empty()) return;
    const auto found = unfilled_.find(node->className);
    // Only classes still marked unfilled are filled, so a class is filled at most once until it is
    // marked again.
    if (found == unfilled_.end()) return;
    const std::wstring name = node->className;  // Add may move the node it points into
    unfilled_.erase(found);
    for (const MemberShown& member : MembersOf(name))
        Add(classItem, member.text, member.function ? kImageFunction : kImageVariable,
            Node{member.function ? kNodeFunction : kNodeVariable, name, member.name, {}});
}

void ProjectTree::Expanding(HTREEITEM item) {
    // The file view holds all its items from the start, so expansion only fills classes.
    if (viewMode_ == 0) FillMembers(item);
}

void ProjectTree::FillFiles() {
    struct Group {
        FileKind kind;
        const wchar_t* caption;
        int image;
    };
    // Groups appear in this order and only when they hold at least one file; files within a group
    // keep the project's order.
    const Group groups[] = {{FileKind::Implementation, L"Implementation files", kImageImplementation},
                            {FileKind::Definition, L"Definition files", kImageDefinition},
                            {FileKind::Form, L"Forms", kImageForm},
                            {FileKind::Other, L"Other files", kImageOther}};
    // The root node carries no kind and no file, so selecting it gives neither a class nor a file.
    HTREEITEM root = Add(TVI_ROOT, FromUtf8(project_.ProjectName()), kImageProject, Node{});
    auto& files = project_.Files();
    for (const Group& group : groups) {
        HTREEITEM folder = nullptr;
        for (size_t i = 0; i < files.Count(); ++i) {
            ProjectModelFile* file = files.Item(i);
            if (file->Kind() != group.kind) continue;
            if (!folder) folder = Add(root, group.caption, kImageFolder, Node{});
            Node node;
            // The stored file name later finds the file again through FindByPath, for selection
            // and for tips.
            node.fileName = file->FileName();
            Add(folder, FromUtf8(file->FileName()), group.image, node);
        }
        if (folder) TreeView_Expand(tree_, folder, TVE_EXPAND);
    }
    TreeView_Expand(tree_, root, TVE_EXPAND);
}

ClassNodeKind ProjectTree::SelectedNodeKind() const {
    // Nodes in the file view have no class kind, so none is reported.
    if (viewMode_ != 0) return kNodeNone;
    const Node* node = NodeOf(TreeView_GetSelection(tree_));
    return node ? node->kind : kNodeNone;
}

std::wstring ProjectTree::CurrentClass() const {
    if (viewMode_ != 0) return L"";
    const Node* node = NodeOf(TreeView_GetSelection(tree_));
    return node ? node->className : L"";
}

std::wstring ProjectTree::SelectedMemberName() const {
    const Node* node = NodeOf(TreeView_GetSelection(tree_));
    // Unlike the other selection queries this does not check the view mode; nodes in the file view
    // have an empty member.
    return node ? node->member : L"";
}

ProjectModelFile* ProjectTree::SelectedFile() const {
    if (viewMode_ != 1) return nullptr;
    const Node* node = NodeOf(TreeView_GetSelection(tree_));
    if (!node || node->fileName.empty()) return nullptr;
    return project_.Files().FindByPath(node->fileName);
}

bool ProjectTree::SelectClass(const std::wstring& className, const std::wstring& memberName) {
    // Only top-level items are classes. A member is searched for after FillMembers has added the
    // class's children, if they were not there yet.
    for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextSibling(tree_, item)) {
        const Node* node = NodeOf(item);
        if (!node || node->className != className) continue;
        if (memberName.empty()) return TreeView_SelectItem(tree_, item) != FALSE;
        FillMembers(item);
        for (HTREEITEM child = TreeView_GetChild(tree_, item); child; child = TreeView_GetNextSibling(tree_, child)) {
            const Node* member = NodeOf(child);
            if (member && member->member == memberName) return TreeView_SelectItem(tree_, child) != FALSE;
        }
    }
    return false;
}

bool ProjectTree::SelectFile(const std::wstring& fileName) {
    const std::string wanted = ToUtf8(fileName);
    // Depth-first over the whole tree with an explicit stack: each run of siblings is scanned and
    // each item's first child is queued, so files inside group folders under the root are found.
    std::vector<HTREEITEM> pending{TreeView_GetRoot(tree_)};
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        for (; item; item = TreeView_GetNextSibling(tree_, item)) {
            const Node* node = NodeOf(item);
            // Compares the stored UTF-8 file name exactly, so letter case must agree.
            if (node && !node->fileName.empty() && node->fileName == wanted) return TreeView_SelectItem(tree_, item) != FALSE;
            if (HTREEITEM child = TreeView_GetChild(tree_, item)) pending.push_back(child);
        }
    }
    return false;
}

std::wstring ProjectTree::TipFor(HTREEITEM item) const {
    // Tips are given only in the file view, as the file's full path.
    if (viewMode_ != 1) return L"";
    const Node* node = NodeOf(item);
    if (!node || node->fileName.empty()) return L"";
    ProjectModelFile* file = project_.Files().FindByPath(node->fileName);
    return file ? FromUtf8(file->FullPath()) : L"";
}

// Sorted and without duplicates, by qualified name. The names come from the project model rather
// than the tree, so the result does not depend on what is shown or filled.
std::vector<std::wstring> ProjectTree::ClassNames() const {
    std::set<std::wstring> names;
    auto& files = project_.Files();
    for (size_t i = 0; i < files.Count(); ++i) {
        ProjectModelFile* file = files.Item(i);
        for (size_t c = 0; c < file->ClassCount(); ++c)
            if (const ClassEntry* entry = file->ClassAt(c); entry && !entry->name.empty())
                names.insert(FromUtf8(entry->QualifiedName()));
    }
    return {names.begin(), names.end()};
}
