// The project model: loading, the file collection, the look-ups the explorer and quick help
// ask, reparsing, saving.
#include <gtest/gtest.h>

#include "Project.h"
#include "TestSupport.h"

namespace quil::classtree {
namespace {

using test::TempFolder;

// The listed order fixes the indexes used below: 0 welcome.cpp, 1 welcome.h, 2 shapes.h, 3 the
// form, 4 readme.txt, 5 hidden.h with its flag off, and 6 missing.cpp, which SetUp never writes.
constexpr const char* kProjectText =
    "; Quillon project\r\n"
    "[Project]\r\n"
    "Name=Welcome\r\n"
    "BuilderId=3\r\n"
    "ProjectType=0\r\n"
    "\r\n"
    "[Files]\r\n"
    "Implementation, yes, src\\welcome.cpp\r\n"
    "Definition, yes, src\\welcome.h\r\n"
    "Definition, yes, include\\shapes.h\r\n"
    "Form, no, forms\\main.form\r\n"
    "Other, no, readme.txt\r\n"
    "Definition, no, include\\hidden.h\r\n"
    "Implementation, yes, src\\missing.cpp\r\n";

// A project on disk: the welcome sample's class in a header and its implementation file,
// a header of shapes, a form, a text file and a header taken out of the class view.
class ProjectOnDisk : public testing::Test {
protected:
    // Writes every listed file except src\missing.cpp, and turns asynchronous loading off so that
    // the parse states checked right after LoadProject are already settled.
    void SetUp() override {
        folder.Write("src\\welcome.h", test::Fixture("welcome.h"));
        folder.Write("src\\welcome.cpp", test::Fixture("welcome.cpp"));
        // shapes.h holds a second CWelcome inside namespace geo and a struct known by its typedef
        // name, for the look-ups by qualified name and by alias.
        folder.Write("include\\shapes.h",
                     "typedef struct tagSHAPE { int sides; } SHAPE;\n"
                     "namespace geo { class CWelcome { int notTheFormClass; }; }\n");
        folder.Write("forms\\main.form", "BeginForm frmMain\nEndForm\n");
        // readme.txt holds class text, so a file whose flag is off is shown not to be parsed even
        // though it looks like code.
        folder.Write("readme.txt", "class NotCode {};\n");
        folder.Write("include\\hidden.h", "class Hidden {};\n");
        path = folder.Write("welcome.qcp", kProjectText);
        project.SetAsyncLoad(false);
    }

    // Members are destroyed in reverse order, so project goes before folder removes the files it
    // lists.
    TempFolder folder;
    std::string path;
    Project project;
};

// Files whose class view flag is off stay NotParsed. The missing file becomes Unreadable, with a
// read error that names it, and does not fail the load. Item(7), one past the end, gives null, and
// a fresh load is not Modified.
TEST_F(ProjectOnDisk, LoadsTheProjectAndParsesWhatTheClassViewShows) {
    ASSERT_TRUE(project.LoadProject(path)) << project.LastError();
    EXPECT_TRUE(project.IsOpen());
    EXPECT_EQ(project.filename(), path);
    EXPECT_EQ(project.ProjectName(), "Welcome");
    EXPECT_EQ(project.BuilderId(), 3);
    EXPECT_EQ(project.ProjectType(), 0);
    EXPECT_FALSE(project.Modified());

    ProjectFiles& files = project.Files();
    ASSERT_EQ(files.Count(), 7u);
    EXPECT_EQ(files.Item(0)->FileName(), "src\\welcome.cpp");
    EXPECT_EQ(files.Item(0)->Kind(), FileKind::Implementation);
    EXPECT_EQ(files.Item(3)->Kind(), FileKind::Form);
    EXPECT_EQ(files.Item(7), nullptr);

    using State = ProjectFileEntry::ParseState;
    EXPECT_EQ(files.Item(0)->State(), State::Parsed);
    EXPECT_EQ(files.Item(0)->ClassCount(), 1u);
    EXPECT_EQ(files.Item(3)->State(), State::NotParsed);  // a form
    EXPECT_EQ(files.Item(4)->State(), State::NotParsed);  // other, not shown
    EXPECT_EQ(files.Item(5)->State(), State::NotParsed);  // taken out of the class view
    EXPECT_EQ(files.Item(5)->ClassCount(), 0u);
    EXPECT_EQ(files.Item(6)->State(), State::Unreadable);
    EXPECT_NE(files.Item(6)->ReadError().find("missing.cpp"), std::string::npos);
}

TEST_F(ProjectOnDisk, FindsTheFileOfAKindThatHoldsAClass) {
    ASSERT_TRUE(project.LoadProject(path));
    ProjectFileEntry* implementation = project.FindFileWithClass(FileKind::Implementation, "CWelcome");
    ProjectFileEntry* definition = project.FindFileWithClass(FileKind::Definition, "CWelcome");
    ASSERT_NE(implementation, nullptr);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(implementation->FileName(), "src\\welcome.cpp");
    EXPECT_EQ(definition->FileName(), "src\\welcome.h");  // the first definition file that has one

    ProjectFileEntry* in = nullptr;
    // FindClass reports through the optional out pointer the file it found the class in. The
    // header's entry has a body, while the implementation's entry only defines members and has
    // hasBody false.
    const ClassEntry* declared = project.FindClass(FileKind::Definition, "samples::CWelcome", &in);
    ASSERT_NE(declared, nullptr);
    EXPECT_EQ(in, definition);
    EXPECT_TRUE(declared->hasBody);
    const ClassEntry* other = project.FindClass(FileKind::Definition, "geo::CWelcome", &in);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(in->FileName(), "include\\shapes.h");
    // "SHAPE" finds the struct through its typedef alias, yet the entry keeps its own name,
    // tagSHAPE.
    EXPECT_EQ(project.FindClass(FileKind::Definition, "SHAPE")->name, "tagSHAPE");  // by its typedef name

    // welcome.cpp defines its members under "using namespace samples;".
    EXPECT_EQ(project.FindFileWithClass(FileKind::Implementation, "samples::CWelcome"), implementation);
    // A wrong namespace, a kind the class is not in, a file out of the class view, a file of kind
    // Other and an empty name each give null.
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "other::CWelcome"), nullptr);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Implementation, "SHAPE"), nullptr);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "Hidden"), nullptr);  // not in the class view
    EXPECT_EQ(project.FindFileWithClass(FileKind::Other, "NotCode"), nullptr);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, ""), nullptr);

    // Members the way the explorer and quick help read them.
    const ClassEntry* defined = implementation->FindClass("CWelcome");
    ASSERT_NE(defined, nullptr);
    EXPECT_FALSE(defined->hasBody);
    const FunctionEntry* click = defined->FindFunction("When_cmdFinishClick");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->line, 20);
    EXPECT_EQ(declared->FindFunction("When_cmdFinishClick")->line, 14);
    EXPECT_EQ(declared->FindVariable("m_name")->type, "QuilString");
    const FunctionAtLine at = implementation->FunctionContaining(23);
    ASSERT_TRUE(at);
    EXPECT_EQ(at.function->name, "When_cmdFinishClick");
    EXPECT_EQ(at.owner, defined);
}

// FindByPath compares path keys, so case, slash direction, "." and ".." steps do not matter, and a
// full path under the project folder finds the same entry. A bare file name or empty text finds
// nothing. FindByFileName looks only at the last part and ignores the folder, so it gives null
// once two listed files share a name.
TEST_F(ProjectOnDisk, FilesAreFoundByPathAndByName) {
    ASSERT_TRUE(project.LoadProject(path));
    ProjectFiles& files = project.Files();
    EXPECT_EQ(files.FindByPath("src\\welcome.h"), files.Item(1));
    EXPECT_EQ(files.FindByPath("SRC/Welcome.H"), files.Item(1));
    EXPECT_EQ(files.FindByPath(".\\src\\..\\src\\welcome.h"), files.Item(1));
    EXPECT_EQ(files.FindByPath(folder.Path() + "src\\welcome.h"), files.Item(1));  // its full path
    EXPECT_EQ(files.FindByPath("welcome.h"), nullptr);
    EXPECT_EQ(files.FindByPath(""), nullptr);
    EXPECT_EQ(files.FindByFileName("C:\\elsewhere\\WELCOME.H"), files.Item(1));
    EXPECT_EQ(files.FindByFileName("nothing.h"), nullptr);
    // Two files of one name: the name alone does not say which.
    ASSERT_NE(files.Add("lib\\welcome.h", FileKind::Definition), nullptr);
    EXPECT_EQ(files.FindByFileName("welcome.h"), nullptr);
    EXPECT_EQ(files.FindByPath("lib\\welcome.h"), files.Item(7));
    // FullPath joins the project file's folder with the listed relative path.
    EXPECT_EQ(files.Item(1)->FullPath(), folder.Path() + "src\\welcome.h");
}

// Add stores a path under the project folder relative to that folder and appends it at position 7.
// It parses the new header at once because its flag is on, and it marks the project modified.
TEST_F(ProjectOnDisk, AddingFiles) {
    ASSERT_TRUE(project.LoadProject(path));
    ProjectFiles& files = project.Files();
    folder.Write("src\\extra.h", "class CExtra { void Go(); };\n");
    ProjectFileEntry* added = files.Add(folder.Path() + "src\\extra.h", FileKind::Definition);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->FileName(), "src\\extra.h");  // listed relative to the project
    EXPECT_EQ(added->Position(), 7u);
    EXPECT_TRUE(added->PresentInClassView());
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "CExtra"), added);
    EXPECT_TRUE(project.Modified());

    // Each refused call returns null and leaves the count at 8. This covers a path already listed
    // in another spelling, even with another kind, an empty path, and the kinds cast from 5 and 0.
    EXPECT_EQ(files.Add("SRC/EXTRA.H", FileKind::Definition), nullptr);          // listed already
    EXPECT_EQ(files.Add(folder.Path() + "src/welcome.cpp", FileKind::Other), nullptr);
    EXPECT_EQ(files.Add("", FileKind::Other), nullptr);
    EXPECT_EQ(files.Add("x.txt", static_cast<FileKind>(5)), nullptr);
    EXPECT_EQ(files.Add("x.txt", static_cast<FileKind>(0)), nullptr);
    EXPECT_EQ(files.Count(), 8u);

    // A form is added with its flag off. A path that does not exist yet is still listed and left
    // Unreadable.
    ProjectFileEntry* form = files.Add("forms\\second.form", FileKind::Form);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->PresentInClassView());
    ProjectFileEntry* notThere = files.Add("..\\shared\\notyet.cpp", FileKind::Implementation);
    ASSERT_NE(notThere, nullptr);  // a file that does not exist yet is still listed
    EXPECT_EQ(notThere->State(), ProjectFileEntry::ParseState::Unreadable);

    // A Project that has loaded nothing refuses to add files.
    Project closed;
    EXPECT_EQ(closed.Files().Add("a.cpp", FileKind::Implementation), nullptr);
}

// Removing by any spelling of a path moves later entries down and renumbers them, so shapes.h goes
// from 2 to 1, and their classes leave the look-ups. A path not listed gives false.
TEST_F(ProjectOnDisk, RemovingFiles) {
    ASSERT_TRUE(project.LoadProject(path));
    ProjectFiles& files = project.Files();
    ProjectFileEntry* shapes = files.Item(2);
    EXPECT_TRUE(files.Remove("SRC\\WELCOME.CPP"));
    EXPECT_EQ(files.Count(), 6u);
    EXPECT_EQ(files.Item(1), shapes);
    EXPECT_EQ(shapes->Position(), 1u);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Implementation, "CWelcome"), nullptr);
    EXPECT_NE(project.FindFileWithClass(FileKind::Definition, "CWelcome"), nullptr);
    EXPECT_TRUE(files.Remove(folder.Path() + "include\\shapes.h"));
    EXPECT_EQ(project.FindClass(FileKind::Definition, "SHAPE"), nullptr);
    EXPECT_FALSE(files.Remove("not\\listed.cpp"));
    EXPECT_TRUE(project.Modified());
}

// Turning the flag on parses the file at once and makes its classes findable. Turning it off drops
// the outline, changes Generation so holders of the old value can notice, and makes
// ReparseFromText refuse.
TEST_F(ProjectOnDisk, TheClassViewFlagParsesOrForgets) {
    ASSERT_TRUE(project.LoadProject(path));
    ProjectFileEntry* hidden = project.Files().Item(5);
    hidden->SetPresentInClassView(true);
    EXPECT_EQ(hidden->State(), ProjectFileEntry::ParseState::Parsed);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "Hidden"), hidden);
    EXPECT_TRUE(project.Modified());
    const std::uint64_t generation = hidden->Generation();
    hidden->SetPresentInClassView(false);
    EXPECT_EQ(hidden->Outline(), nullptr);
    EXPECT_NE(hidden->Generation(), generation);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "Hidden"), nullptr);
    EXPECT_FALSE(hidden->ReparseFromText("class Hidden {};"));
}

// ReparseFromText replaces the outline from the given text without reading disk, and changes
// Generation. With welcome.h renamed, the plain CWelcome is next found in shapes.h.
TEST_F(ProjectOnDisk, ReparsingFromTheEditorsText) {
    ASSERT_TRUE(project.LoadProject(path));
    ProjectFileEntry* header = project.Files().Item(1);
    const std::uint64_t generation = header->Generation();
    ASSERT_TRUE(header->ReparseFromText("class CRenamed {\n    void Fresh();\n    int m_new;\n};\n"));
    EXPECT_NE(header->Generation(), generation);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "CWelcome"), project.Files().Item(2));  // the other one
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "CRenamed"), header);
    EXPECT_EQ(project.FindClass(FileKind::Definition, "CRenamed")->FindVariable("m_new")->type, "int");

    // View > Refresh reads the files from disk again.
    project.ReparseAll();
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "CRenamed"), nullptr);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Definition, "CWelcome"), header);
}

// Changing the file on disk after loading shows what Save does: it writes the project from the
// loaded text, moves the disk content into welcome.qcp.bak, and leaves no welcome.qcp.~tmp behind.
TEST_F(ProjectOnDisk, AnUnchangedProjectSavesByteForByteAndKeepsABackup) {
    ASSERT_TRUE(project.LoadProject(path));
    folder.Write("welcome.qcp", std::string(kProjectText) + "; touched on disk\r\n");  // what the backup keeps
    ASSERT_TRUE(project.Save()) << project.LastError();
    EXPECT_EQ(folder.Read("welcome.qcp"), kProjectText);
    EXPECT_EQ(folder.Read("welcome.qcp.bak"), std::string(kProjectText) + "; touched on disk\r\n");
    EXPECT_FALSE(folder.Exists("welcome.qcp.~tmp"));

    // Turns readme.txt's flag on, adds notes.txt and removes hidden.h. Save then clears Modified
    // and writes those lines in canonical form.
    project.Files().Item(4)->SetPresentInClassView(true);
    project.Files().Add("notes.txt", FileKind::Other);
    project.Files().Remove("include\\hidden.h");
    ASSERT_TRUE(project.Save());
    EXPECT_FALSE(project.Modified());
    const std::string saved = folder.Read("welcome.qcp");
    EXPECT_NE(saved.find("Other, yes, readme.txt\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Other, no, notes.txt\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("hidden.h"), std::string::npos);

    // A second Project loading the saved file must list the same files in the same order, with the
    // same kinds and flags.
    Project again;
    again.SetAsyncLoad(false);
    ASSERT_TRUE(again.LoadProject(path));
    ASSERT_EQ(again.Files().Count(), project.Files().Count());
    for (std::size_t i = 0; i < again.Files().Count(); ++i) {
        EXPECT_EQ(again.Files().Item(i)->FileName(), project.Files().Item(i)->FileName());
        EXPECT_EQ(again.Files().Item(i)->Kind(), project.Files().Item(i)->Kind());
        EXPECT_EQ(again.Files().Item(i)->PresentInClassView(), project.Files().Item(i)->PresentInClassView());
    }
}

// SetCreateBackup(false) is called before loading; with it, Save leaves no .bak beside the project
// file.
TEST_F(ProjectOnDisk, WithoutCreateBackupNoBackupIsWritten) {
    project.SetCreateBackup(false);
    ASSERT_TRUE(project.LoadProject(path));
    ASSERT_TRUE(project.Save());
    EXPECT_FALSE(folder.Exists("welcome.qcp.bak"));
}

// A partly bad file makes LoadProject return false, with LastError naming the path and the first
// error, yet the project stays open with what was read. CloseProject empties the files, resets
// BuilderId to -1 and clears the class look-ups.
TEST_F(ProjectOnDisk, AMalformedProjectReportsTheLineAndKeepsWhatItCouldRead) {
    const std::string broken = folder.Write("broken.qcp",
                                           "[Project]\nName=Broken\nBuilderId=12\n[Files]\n"
                                           "Implementation, yes, src\\welcome.cpp\nSauce, yes, x.cpp\n");
    EXPECT_FALSE(project.LoadProject(broken));
    EXPECT_EQ(project.LastError(),
              "The project file " + broken +
                  " could not be read completely: line 6: unknown file kind 'Sauce' (Implementation, Definition, "
                  "Form or Other)");
    ASSERT_EQ(project.LoadErrors().size(), 1u);
    EXPECT_TRUE(project.IsOpen());  // the user may keep what could be read
    EXPECT_EQ(project.BuilderId(), 12);
    EXPECT_EQ(project.Files().Count(), 1u);
    EXPECT_NE(project.FindFileWithClass(FileKind::Implementation, "CWelcome"), nullptr);
    project.CloseProject();
    EXPECT_FALSE(project.IsOpen());
    EXPECT_EQ(project.Files().Count(), 0u);
    EXPECT_EQ(project.BuilderId(), -1);
    EXPECT_EQ(project.FindFileWithClass(FileKind::Implementation, "CWelcome"), nullptr);
}

// A project file that does not exist leaves the project closed, LastError naming the file, and
// Save failing.
TEST_F(ProjectOnDisk, AMissingProjectFileOpensNothing) {
    EXPECT_FALSE(project.LoadProject(folder.Path() + "nothing.qcp"));
    EXPECT_FALSE(project.IsOpen());
    EXPECT_NE(project.LastError().find("nothing.qcp"), std::string::npos);
    EXPECT_FALSE(project.Save());
}

}  // namespace
}  // namespace quil::classtree
