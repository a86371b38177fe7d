// The project component's trees, shown in one tree view: the class view (view mode 0) lists
// the project's classes with their member functions and variables, the file view (view
// mode 1) the project's files by kind. The tree keeps names, never pointers into the
// component, so a reparse cannot leave it holding dead entries. A class's members become
// items only when it is opened: a project of thousands of members refills its tree in the
// time its classes take.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "components/ProjectModel.h"

// What the selected node of the class view is: 0 to 3 a class (1: only implementation
// files hold it, so the implementation is preferred; 2 a structure or union; 3 an
// interface), 4 a member function, 5 a member variable; -1 nothing.
enum ClassNodeKind : int {
    kNodeNone = -1,
    kNodeClass = 0,
    kNodeImplementedClass = 1,
    kNodeStruct = 2,
    kNodeInterface = 3,
    kNodeFunction = 4,
    kNodeVariable = 5,
};

class ProjectTree {
public:
    explicit ProjectTree(ProjectModel& project) : project_(project) {}
    ProjectTree(const ProjectTree&) = delete;
    ProjectTree& operator=(const ProjectTree&) = delete;

    bool Create(HWND parent, int id);
    HWND Handle() const { return tree_; }

    int ViewMode() const { return viewMode_; }
    void SetViewMode(int mode);
    // Fills the tree again from the component (after a load, a parse, an added file),
    // keeping the selection and the open classes where they still exist.
    void Refresh();

    // The selected node.
    ClassNodeKind SelectedNodeKind() const;
    // The class the selected node is or belongs to (its qualified name); empty for none.
    std::wstring CurrentClass() const;
    std::wstring SelectedMemberName() const;
    // The file entry of the selected node in the file view, or null.
    ProjectModelFile* SelectedFile() const;
    // Selects a node as a click would (for keys and tests): a class, a class's member, or a
    // file by its project path. False when there is no such node.
    bool SelectClass(const std::wstring& className, const std::wstring& memberName = L"");
    bool SelectFile(const std::wstring& fileName);
    // The tool tip of a node in the file view: the file's full path (empty elsewhere).
    std::wstring TipFor(HTREEITEM item) const;
    // A class is being opened (TVN_ITEMEXPANDING): its members become items.
    void Expanding(HTREEITEM item);

    // Every class the project knows, sorted, for "Select class" lists.
    std::vector<std::wstring> ClassNames() const;

private:
    struct Node {
        ClassNodeKind kind = kNodeNone;
        std::wstring className;  // class nodes and members
        std::wstring member;     // members
        std::string fileName;    // file nodes: the path as the project lists it
    };
    // What a class node shows, gathered from every file that holds part of the class.
    struct ClassShown {
        ClassNodeKind kind = kNodeClass;
        bool inDefinition = false;
        bool hasMembers = false;
        ClassNodeKind NodeKind() const;
        int Image() const;
    };
    struct MemberShown {
        std::wstring text;  // functions with their parameters, so overloads show apart
        std::wstring name;
        bool function = false;
        bool operator<(const MemberShown& other) const;
    };
    HTREEITEM Add(HTREEITEM parent, const std::wstring& text, int image, Node node, bool hasChildren = false,
                  HTREEITEM after = TVI_LAST);
    size_t NodeIndex(HTREEITEM item) const;
    const Node* NodeOf(HTREEITEM item) const;
    std::map<std::wstring, ClassShown> GatherClasses() const;
    HTREEITEM AddClass(HTREEITEM after, const std::wstring& name, const ClassShown& shown);
    void FillClasses();
    void UpdateClasses();
    void UpdateClass(HTREEITEM item, const ClassShown& shown);
    std::vector<MemberShown> MembersOf(const std::wstring& className) const;
    void UpdateMembers(HTREEITEM classItem, const std::wstring& className);
    // Deletes an item, noting when the selection goes with it.
    void Delete(HTREEITEM item);
    void FillMembers(HTREEITEM classItem);
    void FillFiles();

    ProjectModel& project_;
    HWND tree_ = nullptr;
    int viewMode_ = 0;
    std::vector<Node> nodes_;
    // The classes with members that are not items yet.
    std::set<std::wstring> unfilled_;
    // The class view shows the project's classes: a refresh brings them in line.
    bool classesShown_ = false;
    bool selectionGone_ = false;
};
