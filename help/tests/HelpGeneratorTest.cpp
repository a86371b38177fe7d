// What helpgen writes: the reference read from a header (classes, members, their
// comments), the topics list, and the help project's files as chmcmd reads them.
#include <gtest/gtest.h>

#include "HelpProject.h"
#include "HelpReference.h"

using namespace quil::helpgen;

namespace {

// The sample covers a forward declaration, a commented struct, a class described only by the
// file's opening line, a section mark, a private member and a free function in a namespace.
constexpr char kHeader[] = R"(// QuilGauge: a needle over a scale, drawn by the form.
#pragma once

class QuilGauge;

// Where the needle stands.
struct QuilGaugeState {
    int value;  // not a comment above
};

class QuilGauge : public QuilControl {
public:
    // Moves the needle; values outside the scale are clamped.
    void SetValue(int value);
    int Value() const;
    // --- drawing ---
    // Paints the scale and the needle.
    virtual void Draw(HDC dc);
    // The colour of the needle.
    COLORREF m_needle;

private:
    // Not shown: private.
    int m_hidden;
};

namespace quil {
// Finds a gauge by name.
QuilGauge* FindGauge(const char* name);
}
)";

// Returns the first class with that name, or null when none has it.
const ReferenceClass* Find(const std::vector<ReferenceClass>& classes, const std::string& name) {
    for (const ReferenceClass& c : classes)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

TEST(HelpReference, ClassesMembersAndTheirComments) {
    const std::vector<ReferenceClass> classes = ReadReference("QuilGauge.h", kHeader);
    const ReferenceClass* gauge = Find(classes, "QuilGauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->header, "QuilGauge.h");
    EXPECT_EQ(gauge->bases, "QuilControl");
    // No comment sits directly above "class QuilGauge : public QuilControl", because a blank line
    // comes first, so the description comes from the opening line.
    EXPECT_EQ(gauge->comment, "a needle over a scale, drawn by the form.");  // the file's opening names it
    struct Expected {
        std::string name, declaration, comment;
    };
    // Value gets no comment because the line above it is SetValue's declaration. m_hidden is
    // private and must not appear, which the size check below enforces.
    const std::vector<Expected> expected = {
        {"SetValue", "void SetValue(int value)", "Moves the needle; values outside the scale are clamped."},
        {"Value", "int Value() const", ""},
        {"Draw", "void Draw(HDC dc)", "Paints the scale and the needle."},  // the section mark is left out
        {"m_needle", "COLORREF m_needle", "The colour of the needle."},
    };
    // ASSERT rather than EXPECT, so the indexing below stays in range.
    ASSERT_EQ(gauge->members.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(gauge->members[i].name, expected[i].name);
        EXPECT_EQ(gauge->members[i].declaration, expected[i].declaration);
        EXPECT_EQ(gauge->members[i].comment, expected[i].comment);
    }
    const ReferenceClass* state = Find(classes, "QuilGaugeState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->comment, "Where the needle stands.");
    // FindGauge's scope, quil, is not a class record, so ReadReference makes a namespace entry for
    // it.
    const ReferenceClass* space = Find(classes, "quil");
    ASSERT_NE(space, nullptr);
    ASSERT_EQ(space->members.size(), 1u);
    EXPECT_EQ(space->members[0].comment, "Finds a gauge by name.");
}

TEST(HelpProject, TopicsAreReadStrictly) {
    std::vector<Topic> topics;
    std::string error;
    // Covers a '#' line, a blank line, a CRLF ending and an empty keyword field, which gives no
    // keywords.
    ASSERT_TRUE(ReadTopics("# comment\n\n1\tindex.htm\tWelcome\tQuillon;contents\r\n0\tmore.htm\tMore\t\n", topics, error));
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].context, 1);
    EXPECT_EQ(topics[0].keywords, (std::vector<std::string>{"Quillon", "contents"}));
    EXPECT_TRUE(topics[1].keywords.empty());
    // These are a line missing its keyword field, a context that is not a number, and an empty
    // file name.
    for (const char* bad : {"1\tindex.htm\tWelcome\n", "x\tindex.htm\tWelcome\t\n", "1\t\tWelcome\t\n"}) {
        SCOPED_TRACE(bad);
        std::vector<Topic> none;
        EXPECT_FALSE(ReadTopics(std::string("# first\n") + bad, none, error));
        EXPECT_EQ(error.substr(0, 7), "line 2:");
    }
}

TEST(HelpProject, TheProjectNamesItsWindowFilesContextsAndKeywords) {
    const std::vector<ReferenceClass> classes = ReadReference("QuilGauge.h", kHeader);
    HelpProject project{"QuillonHelp", "Quillon Help", "index.htm",
                        {{1, "index.htm", "Welcome", {"contents"}}, {30, "reference.htm", "Reference", {}},
                         {0, "notes.htm", "Notes", {}}},
                        classes, "reference.htm"};
    const std::string hhp = ProjectFile(project);
    EXPECT_NE(hhp.find("Compiled file=QuillonHelp.chm\n"), std::string::npos);
    EXPECT_NE(hhp.find("main=\"Quillon Help\",\"QuillonHelp.hhc\",\"QuillonHelp.hhk\",\"index.htm\",\"index.htm\",,,,,"
                       "0x63520,240,"),
              std::string::npos);  // the navigation pane's width
    // Aliases and map entries are expected in topic order.
    EXPECT_NE(hhp.find("[ALIAS]\nIDH_1=index.htm\nIDH_30=reference.htm\n"), std::string::npos);
    EXPECT_NE(hhp.find("[MAP]\n#define IDH_1 1\n#define IDH_30 30\n"), std::string::npos);
    // Class pages are named ref_<class>.htm.
    EXPECT_NE(hhp.find("\nref_QuilGauge.htm\n"), std::string::npos);
    EXPECT_NE(hhp.find("\nnotes.htm\n"), std::string::npos);

    const std::string hhk = IndexFile(project);
    // Index entries take the form Class::Member and point to an anchor on the class page.
    EXPECT_NE(hhk.find("value=\"QuilGauge::SetValue\"><param name=\"Local\" value=\"ref_QuilGauge.htm#SetValue\">"),
              std::string::npos);
    EXPECT_NE(hhk.find("value=\"contents\"><param name=\"Local\" value=\"index.htm\">"), std::string::npos);
    const std::string hhc = ContentsFile(project);
    // Class pages appear under the reference topic, before the topics that follow it.
    EXPECT_LT(hhc.find("reference.htm"), hhc.find("ref_QuilGauge.htm"));  // the classes under the reference
    EXPECT_LT(hhc.find("ref_QuilGauge.htm"), hhc.find("notes.htm"));

    const std::string page = ClassPage(*classes.begin());
    EXPECT_EQ(EscapeHtml("a<b> & \"c\""), "a&lt;b&gt; &amp; &quot;c&quot;");
    // The map file uses CRLF line endings and names the help file's location first.
    EXPECT_NE(MapFile(project.topics, "..\\Help\\QuillonHelp.chm")
                  .find("[Help File]\r\nLocation=..\\Help\\QuillonHelp.chm\r\n\r\n[Map]\r\n1=index.htm\r\n30=reference.htm\r\n"),
              std::string::npos);
    EXPECT_NE(page.find("<title>"), std::string::npos);
}
