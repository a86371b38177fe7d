// The project component's trees, shown in one tree view: the class view (view mode 0) lists
// the project's classes with their member functions and variables, the file view (view
// mode 1) the project's files by kind. The tree keeps names, never pointers into the
// component, so a reparse cannot leave it holding dead entries.
#pragma once

#include <windows.h>
#include <commctrl.h>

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

    // Every class the project knows, sorted, for "Select class" lists.
    std::vector<std::wstring> ClassNames() const;

private:
    struct Node {
        ClassNodeKind kind = kNodeNone;
        std::wstring className;  // class nodes and members
        std::wstring member;     // members
        std::string fileName;    // file nodes: the path as the project lists it
    };
    HTREEITEM Add(HTREEITEM parent, const std::wstring& text, int image, Node node);
    const Node* NodeOf(HTREEITEM item) const;
    void FillClasses();
    void FillFiles();

    ProjectModel& project_;
    HWND tree_ = nullptr;
    int viewMode_ = 0;
    std::vector<Node> nodes_;
};
