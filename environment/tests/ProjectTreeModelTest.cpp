// The project explorer's trees filled from a model of the test's own: what they show and
// hand back comes from the project model contract alone, whatever keeps it.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/ProjectModel.h"
#include "project/ProjectTree.h"

namespace {

namespace ct = quil::classtree;

// Serves one file from a fixed list of class entries. The class-view flag always reads as set, and
// attempts to change it or to reparse are ignored, so what the tree shows depends only on the
// constructor's arguments.
class FakeFile final : public ProjectModelFile {
public:
    FakeFile(std::string name, ct::FileKind kind, std::vector<ct::ClassEntry> classes)
        : name_(std::move(name)), kind_(kind), classes_(std::move(classes)) {}

    const std::string& FileName() const override { return name_; }
    // The full path is the fixed folder joined to the relative name, so "src\\Shapes.cpp" becomes
    // "C:\\fake\\src\\Shapes.cpp", the text the file view's tooltip test expects.
    std::string FullPath() const override { return "C:\\fake\\" + name_; }
    ct::FileKind Kind() const override { return kind_; }
    bool PresentInClassView() const override { return true; }
    void SetPresentInClassView(bool) override {}
    std::size_t ClassCount() const override { return classes_.size(); }
    // An out-of-range index gives null, matching the bounds check in FakeFiles::Item.
    const ct::ClassEntry* ClassAt(std::size_t index) const override {
        return index < classes_.size() ? &classes_[index] : nullptr;
    }
    // Returns the first entry whose IsNamed accepts the name; a later entry with the same name is
    // never reached.
    const ct::ClassEntry* FindClass(std::string_view className) const override {
        for (const ct::ClassEntry& entry : classes_)
            if (entry.IsNamed(className)) return &entry;
        return nullptr;
    }
    ct::FunctionAtLine FunctionContaining(std::int32_t) const override { return {}; }
    bool ReparseFromText(std::string_view) override { return false; }

private:
    std::string name_;
    ct::FileKind kind_;
    std::vector<ct::ClassEntry> classes_;
};

// Owns the files through unique_ptr, so the pointers the tree gets back stay valid for the
// fixture's life. Adding and removing are refused, which keeps the list exactly as SetUp built it.
class FakeFiles final : public ProjectModelFiles {
public:
    std::vector<std::unique_ptr<FakeFile>> files;

    ProjectModelFile* Add(std::string_view, ct::FileKind) override { return nullptr; }
    bool Remove(std::string_view) override { return false; }
    std::size_t Count() const override { return files.size(); }
    ProjectModelFile* Item(std::size_t index) const override {
        return index < files.size() ? files[index].get() : nullptr;
    }
    // Matches against FileName, the relative name, not FullPath: "src\\Shapes.cpp" is found,
    // "C:\\fake\\src\\Shapes.cpp" is not. The file-name lookup reuses the same match.
    ProjectModelFile* FindByPath(std::string_view path) const override {
        for (const auto& file : files)
            if (file->FileName() == path) return file.get();
        return nullptr;
    }
    ProjectModelFile* FindByFileName(std::string_view path) const override { return FindByPath(path); }
};

// Reports an open project named "Shapes" whose only content is its files. Loading, saving and
// parsing do nothing or fail, and the cross-file class lookups return null, so the tree's joined
// classes can only come from walking the files.
class FakeModel final : public ProjectModel {
public:
    FakeFiles files;
    // filename() and ProjectName() both return name; error stays empty, so LastError reports
    // nothing.
    std::string name = "Shapes", folder = "C:\\fake\\", error;

    void SetAsyncLoad(bool) override {}
    void SetCreateBackup(bool) override {}
    void SetResultsReadyCallback(std::function<void()>) override {}
    bool CreateProjectFile(const std::string&, const std::string&, std::int32_t, std::int32_t, std::string&) override {
        return false;
    }
    bool LoadProject(const std::string&) override { return false; }
    void CloseProject() override {}
    bool Save() override { return false; }
    bool IsOpen() const override { return true; }
    const std::string& filename() const override { return name; }
    const std::string& Folder() const override { return folder; }
    const std::string& ProjectName() const override { return name; }
    std::int32_t BuilderId() const override { return 1; }
    std::int32_t ProjectType() const override { return 0; }
    const std::string& LastError() const override { return error; }
    ProjectModelFiles& Files() override { return files; }
    const ProjectModelFiles& Files() const override { return files; }
    ProjectModelFile* FindFileWithClass(ct::FileKind, std::string_view) const override { return nullptr; }
    const ct::ClassEntry* FindClass(ct::FileKind, std::string_view, ProjectModelFile**) const override {
        return nullptr;
    }
    std::size_t DrainParseResults() override { return 0; }
    ProjectParseProgress Progress() const override { return {}; }
    void ReparseAll() override {}
};

// Builds a class entry. hasBody is what separates a class with a body from one that is only
// implemented, as the node-kind checks below show.
ct::ClassEntry Class(std::string name, bool hasBody, std::vector<ct::FunctionEntry> functions,
                     std::vector<ct::VariableEntry> variables = {}) {
    ct::ClassEntry entry;
    entry.name = std::move(name);
    entry.hasBody = hasBody;
    entry.functions = std::move(functions);
    entry.variables = std::move(variables);
    return entry;
}

ct::FunctionEntry Function(std::string name, std::string detail) {
    ct::FunctionEntry function;
    function.name = std::move(name);
    function.detail = std::move(detail);
    return function;
}

ct::VariableEntry Variable(std::string name) {
    ct::VariableEntry variable;
    variable.name = std::move(name);
    return variable;
}

class ProjectTreeModel : public ::testing::Test {
protected:
    // Both files are added before Create and Refresh, so the first fill already sees them. CShape
    // sits in both files, with its members split between them.
    void SetUp() override {
        // A class the definition file declares and the implementation file defines, and
        // one only the implementation file holds.
        model.files.files.push_back(std::make_unique<FakeFile>(
            "src\\Shapes.h", ct::FileKind::Definition,
            std::vector{Class("CShape", true, {Function("Move", "(int x, int y)")}, {Variable("m_width")})}));
        model.files.files.push_back(std::make_unique<FakeFile>(
            "src\\Shapes.cpp", ct::FileKind::Implementation,
            std::vector{Class("CShape", false, {Function("Area", "()")}), Class("CHelper", false, {Function("Run", "()")})}));
        // A hidden popup STATIC window is enough as the tree's parent; TearDown destroys it.
        parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 400, nullptr, nullptr, nullptr, nullptr);
        // A fatal failure here ends SetUp only; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(parent);
        ASSERT_TRUE(tree.Create(parent, 1));
        tree.Refresh();
    }
    void TearDown() override { DestroyWindow(parent); }

    FakeModel model;
    // Declared after model, so model is constructed first, and it outlives tree because members
    // are destroyed in reverse order.
    ProjectTree tree{model};
    HWND parent = nullptr;
};

TEST_F(ProjectTreeModel, TheClassViewJoinsAClassAcrossTheModelsFiles) {
    // CShape is listed once although both files hold it, and the expected order puts CHelper
    // first.
    EXPECT_EQ(tree.ClassNames(), (std::vector<std::wstring>{L"CHelper", L"CShape"}));
    // Move and m_width come from the definition file and Area from the implementation file, so
    // finding all three under one CShape node shows the two entries were merged.
    for (const wchar_t* member : {L"Move", L"Area", L"m_width"}) EXPECT_TRUE(tree.SelectClass(L"CShape", member)) << member;
    ASSERT_TRUE(tree.SelectClass(L"CShape"));
    // CShape gets the plain class kind because one of its entries has a body; CHelper, bodiless
    // and only in the implementation file, gets the implemented-class kind.
    EXPECT_EQ(tree.SelectedNodeKind(), kNodeClass);
    ASSERT_TRUE(tree.SelectClass(L"CHelper"));
    EXPECT_EQ(tree.SelectedNodeKind(), kNodeImplementedClass);
}

TEST_F(ProjectTreeModel, TheFileViewHandsBackTheModelsOwnFile) {
    // Mode 1 is the file view here; the file is selected by the relative name the fake returns
    // from FileName.
    tree.SetViewMode(1);
    ASSERT_TRUE(tree.SelectFile(L"src\\Shapes.cpp"));
    // Pointer equality: the tree hands back the model's own object, not a copy.
    EXPECT_EQ(tree.SelectedFile(), model.files.files[1].get());
    EXPECT_EQ(tree.TipFor(TreeView_GetSelection(tree.Handle())), L"C:\\fake\\src\\Shapes.cpp");
}

}  // namespace
