// The project file: what it reads, what it writes back, and how it reports what it
// cannot read.
#include <gtest/gtest.h>

#include "ProjectFile.h"

namespace quil::classtree {
namespace {

// Sets only path, kind and presentInClassView and leaves every other member default-constructed,
// so the tables below stay one line per file.
ProjectFileRecord File(const char* path, FileKind kind, bool present) {
    ProjectFileRecord r;
    r.path = path;
    r.kind = kind;
    r.presentInClassView = present;
    return r;
}

// The expected text fixes the written form: CRLF breaks, the leading comment, the keys in the
// order Name, BuilderId, ProjectType, a blank line before [Files], and each file as kind word, yes
// or no, then path. The last path keeps its comma, so a reader must split on the first two commas
// only.
TEST(ProjectFileWrite, ANewProjectHasTheCanonicalForm) {
    ProjectDocument d;
    d.name = "Welcome";
    d.builderId = 3;
    d.projectType = 0;
    d.files = {File("src\\Welcome.cpp", FileKind::Implementation, true),
               File("src\\Welcome.h", FileKind::Definition, true), File("forms\\Main.form", FileKind::Form, false),
               File("read me, first.txt", FileKind::Other, false)};
    EXPECT_EQ(WriteProjectFile(d),
              "; Quillon project\r\n"
              "[Project]\r\n"
              "Name=Welcome\r\n"
              "BuilderId=3\r\n"
              "ProjectType=0\r\n"
              "\r\n"
              "[Files]\r\n"
              "; kind, present in class view (yes or no), path relative to this file\r\n"
              "Implementation, yes, src\\Welcome.cpp\r\n"
              "Definition, yes, src\\Welcome.h\r\n"
              "Form, no, forms\\Main.form\r\n"
              "Other, no, read me, first.txt\r\n");
    // Reading the written text back must give an equal document, and writing that document again
    // must give the same bytes, so write and read undo each other for a fresh document.
    const ProjectReadResult back = ReadProjectFile(WriteProjectFile(d));
    EXPECT_TRUE(back.Complete());
    EXPECT_TRUE(SameProject(back.document, d));
    EXPECT_EQ(WriteProjectFile(back.document), WriteProjectFile(d));
}

// Files a person wrote or edited: whatever they hold, an unchanged project writes them back
// byte for byte.
const char* const kHandWritten[] = {
    "[Project]\nName=Plain\nBuilderId=1\nProjectType=0\n[Files]\nImplementation, yes, a.cpp\n",
    "\xEF\xBB\xBF; with a byte-order mark\r\n[Project]\r\nName=Bom\r\nBuilderId=2\r\n",
    "[project]\n  name =  Spaced Name  \nBUILDERID= 7\nprojecttype=6\n\n[files]\n"
    "  1 ,1,  src/a.cpp  \n2,0,inc\\a.h\nform,TRUE,f.form\n",
    "# comments of both kinds\n; and blank lines\n\n[Project]\n; the builder's own keys:\nName=Keys\n"
    "BuilderId=32766\nOutputFolder=Release\nCompilerFlags=-O2 -Wall\n\n[Files]\n; sources\n"
    "Implementation, yes, main.cpp\n\n; headers\nDefinition, yes, main.h\n; end\n\n[Build]\nTarget=app.exe\n",
    "[Project]\nName=No final break\nBuilderId=0\n[Files]\nOther, no, x.txt",
    "[Files]\nOther, no, files first.txt\n[Project]\nBuilderId=-1\nName=Order\n",
    "[Project]\rName=Old Mac\rBuilderId=4\r",
    "[Project]\nName=Unicode \xC3\xA9\xE2\x82\xAC\nBuilderId=1\n[Files]\nImplementation, yes, \xD0\xBF\xD1\x80\xD0\xB8.cpp\n",
};

// Each hand-written text must be read without error and written back exactly. This covers a
// byte-order mark, bare LF and bare CR breaks, a missing final break, sections out of order,
// lower-case keys, numeric kinds, TRUE as a flag, unknown keys and sections, and a negative
// BuilderId.
TEST(ProjectFileRoundTrip, UnchangedProjectsAreWrittenBackByteForByte) {
    for (const char* text : kHandWritten) {
        const ProjectReadResult read = ReadProjectFile(text);
        // On failure the message prints the sample and, when there is one, the first error's text,
        // so it is clear which sample broke.
        EXPECT_TRUE(read.Complete()) << text << "\n" << (read.errors.empty() ? "" : read.errors[0].Text());
        EXPECT_EQ(WriteProjectFile(read.document), text);
    }
}

// Sample 2 shows how loose input is read. Spaces around keys, values and fields are trimmed, so "
// name =  Spaced Name  " gives "Spaced Name". Section and key names match without regard to case.
// Kind 1 maps to Implementation and 2 to Definition. Flags 1 and TRUE mean yes and 0 means no.
// Path separators are kept as written.
TEST(ProjectFileRoundTrip, ReadsWhatIsWritten) {
    const ProjectReadResult read = ReadProjectFile(kHandWritten[2]);
    const ProjectDocument& d = read.document;
    EXPECT_EQ(d.name, "Spaced Name");
    EXPECT_EQ(d.builderId, 7);
    EXPECT_EQ(d.projectType, 6);
    ASSERT_EQ(d.files.size(), 3u);
    EXPECT_EQ(d.files[0].path, "src/a.cpp");
    EXPECT_EQ(d.files[0].kind, FileKind::Implementation);
    EXPECT_TRUE(d.files[0].presentInClassView);
    EXPECT_EQ(d.files[1].path, "inc\\a.h");
    EXPECT_EQ(d.files[1].kind, FileKind::Definition);
    EXPECT_FALSE(d.files[1].presentInClassView);
    EXPECT_EQ(d.files[2].kind, FileKind::Form);
    EXPECT_TRUE(d.files[2].presentInClassView);
}

// Editing a read document rewrites only the lines of the changed items. "Name = Old" becomes
// "Name=New", and the changed file line is written in canonical words. The untouched
// "1,1,main.cpp", the comments and the unknown Custom key keep their bytes.
TEST(ProjectFileRoundTrip, ChangesRewriteOnlyTheirLines) {
    const char* text =
        "; kept\n[Project]\nName = Old\nBuilderId=1\nCustom=kept\n\n[Files]\n; the main file\n"
        "1,1,main.cpp\n; the header\n2, 1 ,main.h\n; end\n";
    ProjectReadResult read = ReadProjectFile(text);
    ASSERT_TRUE(read.Complete());
    ProjectDocument d = read.document;
    d.name = "New";
    d.files[1].presentInClassView = false;
    EXPECT_EQ(WriteProjectFile(d),
              "; kept\n[Project]\nName=New\nBuilderId=1\nCustom=kept\n\n[Files]\n; the main file\n"
              "1,1,main.cpp\n; the header\nDefinition, no, main.h\n; end\n");

    // Starting again from the read document: removing the first file also drops the comment line
    // above it. The added file goes after the last listed file but before the trailing "; end"
    // comment. The new ProjectType key is placed right after BuilderId, ahead of Custom.
    d = read.document;
    d.files.erase(d.files.begin());  // its comment goes with it
    d.files.push_back(File("extra.txt", FileKind::Other, false));
    d.projectType = 2;               // a key the file lacked
    EXPECT_EQ(WriteProjectFile(d),
              "; kept\n[Project]\nName = Old\nBuilderId=1\nProjectType=2\nCustom=kept\n\n[Files]\n"
              "; the header\n2, 1 ,main.h\nOther, no, extra.txt\n; end\n");
}

// A document read without a [Files] section gains one on writing, after a blank line, once it
// holds a file.
TEST(ProjectFileRoundTrip, FilesAddedToAFileWithoutAFilesSectionGetOne) {
    ProjectReadResult read = ReadProjectFile("[Project]\nName=Empty\nBuilderId=1\n");
    ASSERT_TRUE(read.Complete());
    read.document.files.push_back(File("a.cpp", FileKind::Implementation, true));
    EXPECT_EQ(WriteProjectFile(read.document),
              "[Project]\nName=Empty\nBuilderId=1\n\n[Files]\nImplementation, yes, a.cpp\n");
}

// One malformed input with every error text expected from it, in the order the reader reports
// them.
struct Malformed {
    const char* text;
    std::vector<std::string> errors;  // "line: message start"
};

TEST(ProjectFileErrors, AreReportedWithTheirLineNumbers) {
    const Malformed cases[] = {
        {"", {"line 1: not a Quillon project file: there is no [Project] section"}},
        {"just some text\n", {"line 1: text outside any section: 'just some text'",
                              "line 1: not a Quillon project file: there is no [Project] section"}},
        {"[Project]\nName=A\n", {"line 1: the [Project] section has no BuilderId"}},
        {"[Project]\nBuilderId=1\n", {"line 1: the [Project] section has no Name"}},
        {"[Project]\nName=A\nBuilderId=one\n",
         {"line 3: BuilderId must be a whole number, not 'one'", "line 1: the [Project] section has no BuilderId"}},
        {"[Project]\nName=A\nBuilderId=99999999999\n",
         {"line 3: BuilderId must be a whole number, not '99999999999'",
          "line 1: the [Project] section has no BuilderId"}},
        {"[Project]\nName=A\nBuilderId=1\nName=B\n", {"line 4: Name is given twice (also on line 2)"}},
        {"[Project]\nName=A\nBuilderId=1\nno equals sign\n",
         {"line 4: expected Key=Value in [Project]: 'no equals sign'"}},
        {"[Project\nName=A\n", {"line 1: a section name needs its closing ']': '[Project'",
                                "line 2: text outside any section: 'Name=A'",
                                "line 1: not a Quillon project file: there is no [Project] section"}},
        {"[Project]\nName=A\nBuilderId=1\n[Files]\nImplementation yes a.cpp\n",
         {"line 5: a file line is: kind, yes or no, path; not 'Implementation yes a.cpp'"}},
        {"[Project]\nName=A\nBuilderId=1\n[Files]\nSauce, yes, a.cpp\n",
         {"line 5: unknown file kind 'Sauce' (Implementation, Definition, Form or Other)"}},
        {"[Project]\nName=A\nBuilderId=1\n[Files]\n5, yes, a.cpp\n",
         {"line 5: unknown file kind '5' (Implementation, Definition, Form or Other)"}},
        {"[Project]\nName=A\nBuilderId=1\n[Files]\nOther, maybe, a.txt\n",
         {"line 5: the class view flag must be yes or no, not 'maybe'"}},
        {"[Project]\nName=A\nBuilderId=1\n[Files]\nOther, no,   \n", {"line 5: the file line names no path"}},
        {"[Project]\nName=A\nBuilderId=1\n[Files]\nOther, no, Src\\A.cpp\nImplementation, yes, src/a.CPP\n",
         {"line 6: the file 'src/a.CPP' is listed twice (also on line 5)"}},
        {"[Project]\nName=A\nBuilderId=1\n[Project]\nName=B\n",
         {"line 4: a second [Project] section (the first is on line 1)"}},
        {"[Project]\nName=\xC3\x28\nBuilderId=1\n", {"line 2: the line is not UTF-8 text",
                                                     "line 1: the [Project] section has no Name"}},
    };
    // Every case must also leave Complete() false, so any error at all marks the read incomplete.
    for (const Malformed& c : cases) {
        const ProjectReadResult read = ReadProjectFile(c.text);
        std::vector<std::string> got;
        for (const ProjectFileError& e : read.errors) got.push_back(e.Text());
        EXPECT_EQ(got, c.errors) << c.text;
        EXPECT_FALSE(read.Complete());
    }
    // The NUL needs the explicit length, since a plain C string would end at it. Only the first of
    // the two expected errors is checked by text.
    static const char withNul[] = "[Project]\nName=A\0B\nBuilderId=1\n";
    const ProjectReadResult nul = ReadProjectFile(std::string_view(withNul, sizeof withNul - 1));
    ASSERT_EQ(nul.errors.size(), 2u);
    EXPECT_EQ(nul.errors[0].Text(), "line 2: the line holds a NUL character");
}

TEST(ProjectFileErrors, WhatCouldBeReadIsKeptAndBadLinesSurviveASave) {
    const char* text =
        "[Project]\nName=Half\nBuilderId=5\n[Files]\nImplementation, yes, good.cpp\nSauce, yes, bad.cpp\n"
        "Definition, yes, good.h\n";
    const ProjectReadResult read = ReadProjectFile(text);
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0].line, 6);
    EXPECT_EQ(read.document.name, "Half");
    EXPECT_EQ(read.document.builderId, 5);
    ASSERT_EQ(read.document.files.size(), 2u);
    EXPECT_EQ(read.document.files[1].path, "good.h");
    // Saving what was kept must not lose the line the user has still to correct.
    EXPECT_EQ(WriteProjectFile(read.document), text);
}

// Unrecognised keys in [Project], an unknown section and free text inside it raise no error; only
// the line under [Files] becomes a file.
TEST(ProjectFileErrors, UnknownKeysAndSectionsAreNeverErrors) {
    const ProjectReadResult read = ReadProjectFile(
        "[Project]\nName=A\nBuilderId=1\nFutureKey=whatever\nAnother = 1,2,3\n[Future]\nanything at all\n"
        "[Files]\nOther, no, x\n");
    EXPECT_TRUE(read.Complete());
    EXPECT_EQ(read.document.files.size(), 1u);
}

}  // namespace
}  // namespace quil::classtree
