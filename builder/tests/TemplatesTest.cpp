// New projects, forms and classes: the files each kind of project starts with, forms the
// designer reads back unchanged, and classes whose regions already match their forms.
#include <gtest/gtest.h>

#include <map>

#include "CoreTestSupport.h"
#include "CppParser.h"
#include "FormClassCode.h"
#include "ProjectTemplates.h"

using namespace quil::builder;
using namespace quil::builder::testing;

namespace {

// The map holds pointers into the vector, so the vector must outlive it; the named vectors kept in
// TheMainFormsCloseThePrograms exist for this reason. When two files share a path, the later one
// wins.
std::map<std::string, const NewFile*> ByPath(const std::vector<NewFile>& files) {
    std::map<std::string, const NewFile*> byPath;
    for (const NewFile& file : files) byPath[file.path] = &file;
    return byPath;
}

}  // namespace

TEST(Templates, EachKindOfProjectStartsWithItsFiles) {
    struct Case {
        ProjectKind kind;
        std::vector<std::string> files;  // "path:kind"
    };
    // Window and dialog projects list the same paths, MDI adds the frmChild set, and an empty
    // project yields no files. In this table kind 3 goes with .form files, 2 with headers, 1 with
    // .cpp files and 0 with .dtx files.
    const Case cases[] = {
        {ProjectKind::WindowApplication, {"main.cpp:1", "frmMain.form:3", "frmMain.dtx:0", "CMain.h:2", "CMain.cpp:1"}},
        {ProjectKind::DialogApplication, {"main.cpp:1", "frmMain.form:3", "frmMain.dtx:0", "CMain.h:2", "CMain.cpp:1"}},
        {ProjectKind::MdiApplication,
         {"main.cpp:1", "frmMain.form:3", "frmMain.dtx:0", "CMain.h:2", "CMain.cpp:1", "frmChild.form:3",
          "frmChild.dtx:0", "CChild.h:2", "CChild.cpp:1"}},
        {ProjectKind::EmptyProject, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ProjectKindName(c.kind)));
        std::vector<std::string> files;
        // Each entry is the path and the numeric project kind joined by a colon, matching the
        // table's "path:kind" strings.
        for (const NewFile& file : NewProjectFiles(c.kind, "Hello")) files.push_back(file.path + ":" + std::to_string(file.projectKind));
        EXPECT_EQ(files, c.files);
    }
}

// For each form, the test checks that the form survives loading, that its class follows from its
// name, and that regenerating that class from the template files changes nothing.
TEST(Templates, FormsNameTheirClassesAndTheClassesMatchTheirForms) {
    for (const ProjectKind kind : kProjectKinds) {
        SCOPED_TRACE(std::string(ProjectKindName(kind)));
        const std::vector<NewFile> files = NewProjectFiles(kind, "Hello");
        const auto byPath = ByPath(files);
        for (const NewFile& file : files) {
            // Only the form files are checked; their companions are found through the stem.
            if (file.projectKind != 3) continue;
            SCOPED_TRACE(file.path);
            // The stem is the text before the first dot, so "frmMain.form" gives "frmMain", and
            // "frmMain.dtx" must exist beside it.
            const std::string stem = file.path.substr(0, file.path.find('.'));
            ASSERT_TRUE(byPath.count(stem + ".dtx"));
            corvane::FormDocument form;
            std::string error;
            ASSERT_TRUE(form.Load(file.bytes, byPath.at(stem + ".dtx")->bytes, true, error)) << error;
            // Saving must reproduce the template's form bytes exactly, so the designer does not
            // rewrite a fresh form on first save.
            EXPECT_EQ(form.SaveText(), file.bytes);
            const FormClassModel model = DescribeForm(form);
            EXPECT_EQ(model.formName, stem);
            EXPECT_EQ(model.className, ClassNameForForm(stem));
            const std::string className = model.className;
            ASSERT_TRUE(byPath.count(className + ".h"));
            const ClassTexts texts{byPath.at(className + ".h")->bytes, byPath.at(className + ".cpp")->bytes};
            const Regeneration again = RegenerateFormClass(model, className, texts);
            EXPECT_TRUE(again.problems.empty()) << again.problems.front();
            EXPECT_FALSE(again.headerChanged);
            EXPECT_FALSE(again.sourceChanged);
            // Every handler the form binds has a declaration and a body.
            const auto header = quil::classtree::ParseCppSource(texts.header);
            const auto source = quil::classtree::ParseCppSource(texts.source);
            ASSERT_TRUE(header.FindClass(className));
            for (const EventBinding& binding : model.bindings) {
                EXPECT_TRUE(header.FindClass(className)->FindFunction(binding.handler)) << binding.handler;
                ASSERT_TRUE(source.FindClass(className));
                const auto* body = source.FindClass(className)->FindFunction(binding.handler);
                ASSERT_TRUE(body) << binding.handler;
                EXPECT_TRUE(body->body.Exists());
            }
        }
    }
}

TEST(Templates, TheMainFormsCloseThePrograms) {
    const std::vector<NewFile> windowFiles = NewProjectFiles(ProjectKind::WindowApplication, "Hello");
    const std::vector<NewFile> dialogFiles = NewProjectFiles(ProjectKind::DialogApplication, "Hello");
    const std::vector<NewFile> mdiFiles = NewProjectFiles(ProjectKind::MdiApplication, "Hello");
    const auto window = ByPath(windowFiles);
    // The main window's code quits the program, and main.cpp creates the window from "frmMain"
    // with the project name "Hello" as its title.
    EXPECT_NE(window.at("CMain.cpp")->bytes.find("PostQuitMessage(0);"), std::string::npos);
    EXPECT_NE(window.at("main.cpp")->bytes.find("CreateFromDescription(nullptr, \"frmMain\")"), std::string::npos);
    EXPECT_NE(window.at("main.cpp")->bytes.find("constexpr char kTitle[] = \"Hello\";"), std::string::npos);
    const auto dialog = ByPath(dialogFiles);
    EXPECT_NE(dialog.at("CMain.cpp")->bytes.find("EndDialog(IDOK);"), std::string::npos);
    EXPECT_NE(dialog.at("main.cpp")->bytes.find("dialog.DoModal(nullptr, \"frmMain\")"), std::string::npos);
    const auto mdi = ByPath(mdiFiles);
    EXPECT_NE(mdi.at("CMain.h")->bytes.find("class CMain : public QuilMDIWindow {"), std::string::npos);
    // The MDI child must not end the program; only the main frame does.
    EXPECT_EQ(mdi.at("CChild.cpp")->bytes.find("PostQuitMessage"), std::string::npos);
    // The files a Windows editor opens: CR LF throughout.
    for (const auto& [path, file] : window) {
        if (file->projectKind == 1 || file->projectKind == 2) {
            // Only the first LF is checked, and it must follow a CR. A file with no LF fails,
            // since npos + 1 wraps to 0 and cannot equal npos.
            EXPECT_EQ(file->bytes.find("\n"), file->bytes.find("\r\n") + 1) << path;
        }
    }
}

// "frm" is dropped only when an uppercase letter follows it, and "C" is then put in front. So
// "frmMain" gives "CMain", while "frm" and "frmain" keep their text.
TEST(Templates, ClassNamesForForms) {
    EXPECT_EQ(ClassNameForForm("frmMain"), "CMain");
    EXPECT_EQ(ClassNameForForm("Settings"), "CSettings");
    EXPECT_EQ(ClassNameForForm("frm"), "Cfrm");
    EXPECT_EQ(ClassNameForForm("frmain"), "Cfrmain");
}

TEST(Templates, NewFormsAndClasses) {
    const std::vector<NewFile> form = NewFormFiles("frmAbout", "CAbout", FormBase::Dialog, "About");
    const auto byPath = ByPath(form);
    ASSERT_TRUE(byPath.count("frmAbout.form"));
    // The form text carries the class name and caption as lines ending in CR.
    EXPECT_NE(byPath.at("frmAbout.form")->bytes.find("___CClass= CAbout\r"), std::string::npos);
    EXPECT_NE(byPath.at("frmAbout.form")->bytes.find("Caption= About\r"), std::string::npos);
    EXPECT_EQ(byPath.at("frmAbout.dtx")->bytes, std::string(4, '\0'));
    // A new form's class does not end the program, unlike the main form of a window project.
    EXPECT_EQ(byPath.at("CAbout.cpp")->bytes.find("PostQuitMessage"), std::string::npos);

    // A plain class comes as exactly two files, header first. The header must parse to a class
    // CThing that has a function named CThing.
    const std::vector<NewFile> plain = NewClassFiles("CThing");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].path, "CThing.h");
    const auto outline = quil::classtree::ParseCppSource(plain[0].bytes);
    ASSERT_TRUE(outline.FindClass("CThing"));
    EXPECT_TRUE(outline.FindClass("CThing")->FindFunction("CThing"));
}
