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
    wchar_t text[512] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = 512;
    TreeView_GetItem(tree, &query);
    return text;
}

// What the class view shows of one class, gathered from every file that holds part of it.
struct ClassSummary {
    ClassNodeKind kind = kNodeClass;
    bool inDefinition = false;
    std::set<std::wstring> functions;  // name + detail, so overloads show apart
    std::map<std::wstring, std::wstring> functionNames;
    std::set<std::wstring> variables;
};

}  // namespace

bool ProjectTree::Create(HWND parent, int id) {
    tree_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, nullptr,
                            WS_CHILD | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                                TVS_INFOTIP,
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (!tree_) return false;
    TreeView_SetImageList(tree_, ProjectTreeImages(), TVSIL_NORMAL);
    return true;
}

void ProjectTree::SetViewMode(int mode) {
    if (mode != 0 && mode != 1) return;
    if (mode == viewMode_) return;
    viewMode_ = mode;
    Refresh();
}

HTREEITEM ProjectTree::Add(HTREEITEM parent, const std::wstring& text, int image, Node node) {
    nodes_.push_back(std::move(node));
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPWSTR>(text.c_str());
    insert.item.iImage = insert.item.iSelectedImage = image;
    insert.item.lParam = static_cast<LPARAM>(nodes_.size() - 1);
    return TreeView_InsertItem(tree_, &insert);
}

const ProjectTree::Node* ProjectTree::NodeOf(HTREEITEM item) const {
    if (!item || !tree_) return nullptr;
    TVITEMW query{};
    query.mask = TVIF_PARAM;
    query.hItem = item;
    if (!TreeView_GetItem(tree_, &query)) return nullptr;
    const auto index = static_cast<size_t>(query.lParam);
    return index < nodes_.size() ? &nodes_[index] : nullptr;
}

void ProjectTree::Refresh() {
    if (!tree_) return;
    // Remember what was selected and which classes were open.
    const Node* selected = NodeOf(TreeView_GetSelection(tree_));
    const Node keep = selected ? *selected : Node{};
    std::set<std::wstring> open;
    for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextSibling(tree_, item))
        if (TreeView_GetItemState(tree_, item, TVIS_EXPANDED) & TVIS_EXPANDED) open.insert(ItemText(tree_, item));
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree_);
    nodes_.clear();
    if (project_.IsOpen()) {
        if (viewMode_ == 0) FillClasses();
        else FillFiles();
    }
    for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextSibling(tree_, item))
        if (open.count(ItemText(tree_, item)) || viewMode_ == 1) TreeView_Expand(tree_, item, TVE_EXPAND);
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
    if (keep.kind != kNodeNone && viewMode_ == 0) SelectClass(keep.className, keep.member);
    else if (!keep.fileName.empty() && viewMode_ == 1) SelectFile(FromUtf8(keep.fileName));
}

void ProjectTree::FillClasses() {
    std::map<std::wstring, ClassSummary> classes;
    auto& files = project_.Files();
    for (size_t i = 0; i < files.Count(); ++i) {
        ProjectModelFile* file = files.Item(i);
        const bool definition = file->Kind() == FileKind::Definition;
        for (size_t c = 0; c < file->ClassCount(); ++c) {
            const ClassEntry* entry = file->ClassAt(c);
            if (!entry || entry->name.empty()) continue;
            ClassSummary& summary = classes[FromUtf8(entry->QualifiedName())];
            if (entry->hasBody) {
                summary.kind = entry->kind == ClassKind::Interface                                  ? kNodeInterface
                               : (entry->kind == ClassKind::Struct || entry->kind == ClassKind::Union) ? kNodeStruct
                                                                                                     : kNodeClass;
            }
            summary.inDefinition = summary.inDefinition || definition || entry->hasBody;
            for (const auto& function : entry->functions) {
                const std::wstring name = FromUtf8(function.name);
                const std::wstring shown = name + FromUtf8(function.detail);
                summary.functions.insert(shown);
                summary.functionNames[shown] = name;
            }
            for (const auto& variable : entry->variables) summary.variables.insert(FromUtf8(variable.name));
        }
    }
    for (const auto& [name, summary] : classes) {
        const ClassNodeKind kind = summary.inDefinition ? summary.kind : kNodeImplementedClass;
        const int image = kind == kNodeInterface ? kImageInterface : kind == kNodeStruct ? kImageStruct : kImageClass;
        HTREEITEM classItem = Add(TVI_ROOT, name, image, Node{kind, name, L"", {}});
        for (const std::wstring& shown : summary.functions)
            Add(classItem, shown, kImageFunction, Node{kNodeFunction, name, summary.functionNames.at(shown), {}});
        for (const std::wstring& variable : summary.variables)
            Add(classItem, variable, kImageVariable, Node{kNodeVariable, name, variable, {}});
    }
}

void ProjectTree::FillFiles() {
    struct Group {
        FileKind kind;
        const wchar_t* caption;
        int image;
    };
    const Group groups[] = {{FileKind::Implementation, L"Implementation files", kImageImplementation},
                            {FileKind::Definition, L"Definition files", kImageDefinition},
                            {FileKind::Form, L"Forms", kImageForm},
                            {FileKind::Other, L"Other files", kImageOther}};
    HTREEITEM root = Add(TVI_ROOT, FromUtf8(project_.ProjectName()), kImageProject, Node{});
    auto& files = project_.Files();
    for (const Group& group : groups) {
        HTREEITEM folder = nullptr;
        for (size_t i = 0; i < files.Count(); ++i) {
            ProjectModelFile* file = files.Item(i);
            if (file->Kind() != group.kind) continue;
            if (!folder) folder = Add(root, group.caption, kImageFolder, Node{});
            Node node;
            node.fileName = file->FileName();
            Add(folder, FromUtf8(file->FileName()), group.image, node);
        }
        if (folder) TreeView_Expand(tree_, folder, TVE_EXPAND);
    }
    TreeView_Expand(tree_, root, TVE_EXPAND);
}

ClassNodeKind ProjectTree::SelectedNodeKind() const {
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
    return node ? node->member : L"";
}

ProjectModelFile* ProjectTree::SelectedFile() const {
    if (viewMode_ != 1) return nullptr;
    const Node* node = NodeOf(TreeView_GetSelection(tree_));
    if (!node || node->fileName.empty()) return nullptr;
    return project_.Files().FindByPath(node->fileName);
}

bool ProjectTree::SelectClass(const std::wstring& className, const std::wstring& memberName) {
    for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextSibling(tree_, item)) {
        const Node* node = NodeOf(item);
        if (!node || node->className != className) continue;
        if (memberName.empty()) return TreeView_SelectItem(tree_, item) != FALSE;
        for (HTREEITEM child = TreeView_GetChild(tree_, item); child; child = TreeView_GetNextSibling(tree_, child)) {
            const Node* member = NodeOf(child);
            if (member && member->member == memberName) return TreeView_SelectItem(tree_, child) != FALSE;
        }
    }
    return false;
}

bool ProjectTree::SelectFile(const std::wstring& fileName) {
    const std::string wanted = ToUtf8(fileName);
    std::vector<HTREEITEM> pending{TreeView_GetRoot(tree_)};
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        for (; item; item = TreeView_GetNextSibling(tree_, item)) {
            const Node* node = NodeOf(item);
            if (node && !node->fileName.empty() && node->fileName == wanted) return TreeView_SelectItem(tree_, item) != FALSE;
            if (HTREEITEM child = TreeView_GetChild(tree_, item)) pending.push_back(child);
        }
    }
    return false;
}

std::wstring ProjectTree::TipFor(HTREEITEM item) const {
    if (viewMode_ != 1) return L"";
    const Node* node = NodeOf(item);
    if (!node || node->fileName.empty()) return L"";
    ProjectModelFile* file = project_.Files().FindByPath(node->fileName);
    return file ? FromUtf8(file->FullPath()) : L"";
}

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
