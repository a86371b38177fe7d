// What Finish writes: the form description laid out in columns and read back by the
// runtime's reader, the class and form code fragments, the grid's record source, and what
// happens when the template database lacks a row.
#include <gtest/gtest.h>

#include <filesystem>

#include "Fixture.h"
#include "FormCode.h"
#include "Generator.h"
#include "Identifiers.h"
#include "Members.h"
#include "OpenDatabase.h"
#include "UserDatabase.h"
#include "quil/form/FormText.h"

namespace quil::tablemaker {
namespace {

using database::DaoFieldType;
using database::FieldInfo;

// Seven pixels a character: widths the tests can work out.
const LayoutMetrics kMetrics{768, [](std::string_view text) { return static_cast<int>(text.size()) * 7; }};

// Builds a field description with only what these tests vary. By default it has no attributes and
// allows zero-length text.
FieldInfo Field(std::string name, DaoFieldType type, long attributes = 0, bool allowZeroLength = true) {
    FieldInfo field;
    field.name = std::move(name);
    field.type = type;
    field.attributes = attributes;
    field.allowZeroLength = allowZeroLength;
    return field;
}

// Makes the state Finish would see for a recordset named Orders. Every field is selected, and each
// member is named by IdentifierOf with "m_" for a class and "txt" otherwise. Each member keeps the
// type given here, unchecked against the template data.
WizardState FormOf(std::vector<std::pair<FieldInfo, std::string>> membersAndTypes, WhatToMake what = WhatToMake::Form) {
    WizardState state;
    state.what = what;
    state.recordset = "Orders";
    state.objectName = "COrders";
    state.implementationFile = "COrders.cpp";
    state.definitionFile = "COrders.h";
    for (auto& [field, type] : membersAndTypes) {
        state.fields.push_back({field, true});
        const bool forClass = what == WhatToMake::Class;
        state.members.push_back({field, IdentifierOf(field.name, forClass ? "m_" : "txt"), type});
    }
    return state;
}

// Puts CR LF after every line, the last included, as the generated files end their lines. This
// lets expectations be searched for as whole lines.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

// Returns the first generated file whose path ends with the text. Throwing makes a missing file
// fail the test instead of reading past the list.
const GeneratedFile& FileEnding(const std::vector<GeneratedFile>& files, const std::string& ending) {
    for (const auto& file : files)
        if (file.path.size() >= ending.size() && file.path.compare(file.path.size() - ending.size(), ending.size(), ending) == 0)
            return file;
    throw std::runtime_error("no file ending in " + ending);
}

// Each test gets the template database the build produces.
class TablemakerGenerator : public ::testing::Test {
protected:
    TemplateData templates_ = TemplateData::Open(kTemplateDataFile);
};

// Rows per column cap at ten on a 768-pixel screen and fall as the height shrinks.
TEST(TablemakerLayout, RowsPerColumnFollowTheScreen) {
    EXPECT_EQ(RowsPerColumn(768), 10);
    EXPECT_EQ(RowsPerColumn(200), 6);  // 160 / 24
    EXPECT_EQ(RowsPerColumn(20), 1);   // never none
}

// With ten rows a column, twenty-five text boxes fill columns of ten, ten and five. Field 3 has
// the longest label, so it sets the first column's label width.
TEST_F(TablemakerGenerator, TwentyFiveFieldsMakeThreeColumnsTheRuntimeReads) {
    std::vector<std::pair<FieldInfo, std::string>> fields;
    for (int n = 1; n <= 25; ++n)
        fields.push_back({Field(n == 3 ? "Order Date" : "F" + std::to_string(n), DaoFieldType::Text), "QuilTextBox"});
    const WizardState state = FormOf(fields);
    const auto files = GenerateFiles(templates_, state, kMetrics);
    const GeneratedFile& formFile = FileEnding(files, ".form");
    EXPECT_EQ(formFile.path, "COrders.form");
    ASSERT_EQ(formFile.error, "");

    form::FormText form;
    form.Parse(formFile.bytes.data(), formFile.bytes.size());
    ASSERT_TRUE(form.HasForm());
    // Finds a control by name among blocks 1 to ControlCount, skipping blocks that carry no name.
    auto block = [&](const std::string& name) -> const form::Block& {
        for (int i = 1; i <= form.ControlCount(); ++i)
            if (form.BlockAt(i).name && name == form.BlockAt(i).name) return form.BlockAt(i);
        throw std::runtime_error("no control " + name);
    };
    // At seven pixels a character, d1 = 7 × 12 = 84 for "Order Date: " and d2 = 7 × 5 = 35 for
    // "F11: ". Every label in the second and third columns is as long as "F11: ". So the second
    // column starts at x2 = 44 + 84 + 196 = 324.
    const int d1 = 7 * static_cast<int>(std::string("Order Date: ").size());
    const int d2 = 7 * static_cast<int>(std::string("F11: ").size());
    const int x2 = 44 + d1 + 196;
    EXPECT_EQ(block("Label_1").rect.left, 44);
    // A text box starts four pixels past its column's label width: 44 + 84 + 4 = 132. It is on the
    // third row, so its top is 12 + 2 × 24 = 60.
    EXPECT_EQ(block("txtOrder_Date").rect.left, 44 + d1 + 4);
    EXPECT_EQ(block("txtOrder_Date").rect.top, 12 + 2 * 24);
    EXPECT_EQ(block("Label_3").rect.right - block("Label_3").rect.left, d1);
    // The tenth field still sits in the first column, on its last row. The eleventh starts the
    // second column back at the top.
    EXPECT_EQ(block("Label_10").rect.top, 12 + 9 * 24);
    EXPECT_EQ(block("Label_11").rect.left, x2);
    EXPECT_EQ(block("Label_11").rect.top, 12);
    // txtF25 is in the third column, which starts at 324 + 35 + 196 = 555; adding 35 + 4 gives
    // 594.
    EXPECT_EQ(block("txtF25").rect.left, x2 + d2 + 196 + d2 + 4);
    // The width ends 196 past the last column's label width, 786 here. The height holds ten rows
    // plus 20: 12 + 240 + 20 = 272.
    const int formWidth = x2 + d2 + 196 + d2 + 196;
    EXPECT_NE(formFile.bytes.find("(Width)= " + std::to_string(formWidth) + "\r\n"), std::string::npos);
    EXPECT_NE(formFile.bytes.find("(Height)= " + std::to_string(12 + 10 * 24 + 20) + "\r\n"), std::string::npos);
    // The description ends with EndForm and no line break after it.
    EXPECT_EQ(formFile.bytes.substr(formFile.bytes.size() - 9), "\r\nEndForm");

    const GeneratedFile& blobs = FileEnding(files, ".dtx");
    EXPECT_EQ(blobs.bytes.substr(0, 4), std::string("\x02\0\0\0", 4));
    // The picture data is written beside the form but is not added to the project.
    EXPECT_EQ(blobs.kind, ProjectFileKind::None);
}

// Every member but Odd gets a read line, but writes depend on the field. The auto-increment field
// gets a comment instead. A text or memo field that forbids zero length is written only when its
// member holds something. The Binary member typed Unknown gets neither a read nor a write.
TEST_F(TablemakerGenerator, ClassReadsAndWritesEveryMemberItCan) {
    WizardState state = FormOf({{Field("Line ID", DaoFieldType::Long, database::kDaoAutoIncrField), "long"},
                                {Field("Name", DaoFieldType::Text, 0, false), "QuilString"},
                                {Field("Note", DaoFieldType::Memo, 0, false), "QuilVariant"},
                                {Field("Quote\"d", DaoFieldType::Text), "QuilString"},
                                {Field("Odd", DaoFieldType::Binary), "Unknown"}},
                               WhatToMake::Class);
    const auto files = GenerateFiles(templates_, state, kMetrics);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, "COrders.h");
    EXPECT_EQ(files[0].kind, ProjectFileKind::Definition);
    EXPECT_NE(files[0].bytes.find(Lines({"\tlong m_Line_ID;", "\tQuilString m_Name;", "\tQuilVariant m_Note;"})),
              std::string::npos);
    // The include guard is the definition file name in upper case, with an underscore for the dot.
    EXPECT_NE(files[0].bytes.find("#ifndef CORDERS_H"), std::string::npos);
    // With ado false, the class builds on the DAO wrapper's recordset, constructed on the chosen
    // recordset name.
    EXPECT_NE(files[0].bytes.find("QuilDaoRecordset(database, \"Orders\")"), std::string::npos);

    const std::string& code = files[1].bytes;
    EXPECT_EQ(files[1].error, "");
    EXPECT_NE(code.find("#include \"COrders.h\""), std::string::npos);
    EXPECT_NE(code.find(Lines({"\t\tm_Line_ID = GetCollect_Int(\"Line ID\");", "\t\tm_Name = GetCollect_String(\"Name\");"})),
              std::string::npos);
    EXPECT_NE(code.find(Lines({"\t\t// Field 'Line ID' can not be set because it is auto-incremental field!",
                               "\t\tif (m_Name.length())", "\t\t\tSetCollect_String(\"Name\", m_Name);",
                               "\t\tif (m_Note.vt != VT_EMPTY)", "\t\t\tSetCollect_Variant(\"Note\", m_Note);",
                               "\t\tSetCollect_String(\"Quote\\\"d\", m_Quote\"d);"})),
              std::string::npos)
        << code;
    EXPECT_EQ(code.find("m_Odd"), std::string::npos);  // no way to read or write it

    // Switching to ADO changes the library suffix. The same members then take their read lines,
    // and the header its include, from the _ADO rows.
    state.ado = true;
    const auto ado = GenerateFiles(templates_, state, kMetrics);
    EXPECT_NE(ado[1].bytes.find("\t\tm_Name = GetFieldVal_String(\"Name\");\r\n"), std::string::npos);
    EXPECT_NE(ado[0].bytes.find("quil/QuilADO.h"), std::string::npos);
}

// Five control kinds on one form. Each member gets a Label_n before it, n being its 1-based
// position. The combo box has a complete definition, so a fill line is generated for it.
TEST_F(TablemakerGenerator, FormCodeFragmentsPerControlKind) {
    WizardState state = FormOf({{Field("Active", DaoFieldType::Boolean), "QuilCheckBox"},
                                {Field("Customer", DaoFieldType::Long), "QuilComboBox"},
                                {Field("Photo", DaoFieldType::LongBinary), "QuilImage"},
                                {Field("Total", DaoFieldType::Double), "QuilLabel"},
                                {Field("Name", DaoFieldType::Text), "QuilTextBox"}});
    state.combos.push_back({"txtCustomer", "Customer", "Customers", "ID", "Name", true});

    EXPECT_EQ(AddControlCode(state),
              Lines({"\tAddControl(Label_1,\"Label\",\"Label_1\");", "\tAddControl(txtActive,\"CheckBox\",\"txtActive\");",
                     "\tAddControl(Label_2,\"Label\",\"Label_2\");", "\tAddControl(txtCustomer,\"ComboBox\",\"txtCustomer\");",
                     "\tAddControl(Label_3,\"Label\",\"Label_3\");", "\tAddControl(txtPhoto,\"Image\",\"txtPhoto\");",
                     "\tAddControl(Label_4,\"Label\",\"Label_4\");", "\tAddControl(txtTotal,\"Label\",\"txtTotal\");",
                     "\tAddControl(Label_5,\"Label\",\"Label_5\");", "\tAddControl(txtName,\"TextBox\",\"txtName\");"}));
    // Only the check box, combo box and text box get event blocks, each kind with its own events.
    // The image and the label get none.
    EXPECT_EQ(ControlEventsCode(state),
              Lines({"\tBEGIN_CONTROL_EVENTS(\"txtActive\")", "\t\tON_AX_EVENT(%objname%,When_TextBoxChange,-600 /*Click*/,0)",
                     "\tBEGIN_CONTROL_EVENTS(\"txtCustomer\")", "\t\tON_AX_EVENT(%objname%,When_TextBoxChange,-700/*Change*/,0)",
                     "\t\tON_AX_EVENT(%objname%,When_TextBoxChange,-600 /*Click*/,0)", "\tBEGIN_CONTROL_EVENTS(\"txtName\")",
                     "\t\tON_AX_EVENT(%objname%,When_TextBoxChange,-700/*Change*/,0)",
                     "\t\tON_AX_EVENT(%objname%,When_TextBoxGotFocus,-1 /*GotFocus*/,-2)"}));
    // Each control is written back only when its tag no longer reads TAG_CLEAR. The label member
    // has no write-back. The combo box writes the item data of its selected entry as an integer.
    EXPECT_EQ(UpdateCode(state),
              Lines({"\t\tif(txtActive.m_tag[0] != TAG_CLEAR) {", "\t\t\tSetCollect_BOOL(\"Active\",txtActive.GetCheck());", "\t\t}",
                     "\t\tif(txtCustomer.m_tag[0] != TAG_CLEAR) {",
                     "\t\t\tSetCollect_Int(\"Customer\",txtCustomer.GetItemData(txtCustomer.GetListIndex()));", "\t\t}",
                     "\t\tif(txtPhoto.m_tag[0] != TAG_CLEAR) {", "\t\t\tQuilDaoSavePicture(this,\"Photo\",txtPhoto);", "\t\t}",
                     "\t\tif(txtName.m_tag[0] != TAG_CLEAR) {", "\t\t\ttxtName.GetText(val);",
                     "\t\t\tSetCollect_String(\"Name\",val);", "\t\t}"}));
    const std::string refresh = RefreshFormCode(state);
    // Before the else branch, the code loads every control while no edit is under way and resets
    // each tag to TAG_CLEAR. It then sets the read and write icons and the Update and Delete
    // buttons.
    EXPECT_EQ(refresh.substr(0, refresh.find("\t\t} else {")),
              Lines({"\t\tif (GetEditMode() == dbEditNone) {", "\t\t\ttxtActive.SetCheck(GetCollect_BOOL(\"Active\"));",
                     "\t\t\ttxtActive.m_tag[0] = TAG_CLEAR;", "\t\t\tQuilDaoSetBoundList(this,\"Customer\",txtCustomer);",
                     "\t\t\ttxtCustomer.m_tag[0] = TAG_CLEAR;", "\t\t\tQuilDaoLoadPicture(this,\"Photo\",txtPhoto);",
                     "\t\t\ttxtPhoto.m_tag[0] = TAG_CLEAR;", "\t\t\ttxtTotal.SetCaption(GetCollect_String(\"Total\"));",
                     "\t\t\ttxtTotal.m_tag[0] = TAG_CLEAR;", "\t\t\ttxtName.SetText(GetCollect_String(\"Name\"));",
                     "\t\t\ttxtName.m_tag[0] = TAG_CLEAR;", "\t\t\ticoWrite.SetVisible(FALSE);", "\t\t\ticoRead.SetVisible(TRUE);",
                     "\t\t\tEnableWindow(cmdUpdate.m_hWnd, FALSE);", "\t\t\tEnableWindow(cmdDelete.m_hWnd, TRUE);"}));
    // The else branch clears the controls instead: the check box unchecked, the combo box with no
    // selection.
    EXPECT_NE(refresh.find(Lines({"\t\t} else {", "\t\t\ttxtActive.SetCheck(FALSE);", "\t\t\ttxtActive.m_tag[0] = TAG_CLEAR;",
                                  "\t\t\ttxtCustomer.SetListIndex(-1);"})),
              std::string::npos);
    EXPECT_NE(refresh.find("\t\t\ttxtPhoto.SetImage(NULL);\r\n"), std::string::npos);
    // The fragment ends by closing the if-else with a tab-indented brace line.
    EXPECT_EQ(refresh.substr(refresh.size() - 5), "\t\t}\r\n");
    // The fill line passes the combo definition's fill recordset, bind column and fill column in
    // that order.
    EXPECT_EQ(FillCombosCode(state), Lines({"//Combo boxes will be filled with possible values here!",
                                            "\tQuilDaoFillBoundList(m_database, txtCustomer,\"Customers\",\"ID\",\"Name\");"}));

    // The generated files: the macros' %objname% is filled with the rest.
    const auto files = GenerateFiles(templates_, state, kMetrics);
    // A form makes four files: the .form description and its .dtx picture data as well as the .h
    // and .cpp.
    ASSERT_EQ(files.size(), 4u);
    const std::string& code = FileEnding(files, ".cpp").bytes;
    // No percent sign is left, so every placeholder in the fragments has been filled, %objname%
    // included.
    EXPECT_EQ(code.find('%'), std::string::npos) << code;
    EXPECT_NE(code.find("ON_AX_EVENT(COrders,When_TextBoxChange,-600 /*Click*/,0)"), std::string::npos);
    EXPECT_NE(FileEnding(files, ".h").bytes.find(Lines({"\tQuilLabel Label_1;", "\tQuilCheckBox txtActive;"})),
              std::string::npos);

    state.ado = true;
    EXPECT_NE(UpdateCode(state).find("\t\t\tQuilADOSavePicture(this,\"Photo\",txtPhoto);"), std::string::npos);
    // The first 40 characters are the whole first line (37 characters plus CR LF) and the tab that
    // opens the next line.
    EXPECT_EQ(RefreshFormCode(state).substr(0, 40), "\t\tif (get_EditMode() == adEditNone) {\r\n\t");
    EXPECT_NE(FillCombosCode(state).find("\tQuilADOFillBoundList(m_database, "), std::string::npos);
}

// A grid takes its own path: record source, per-column attach lines, declarations and event
// fragments.
TEST_F(TablemakerGenerator, GridTakesItsOwnTemplatesAndRecordSource) {
    WizardState state = FormOf({{Field("ID", DaoFieldType::Long), "QuilLabel"},
                                {Field("Customer", DaoFieldType::Long), "QuilComboBox"},
                                {Field("Unit.Price", DaoFieldType::Double), "QuilTextBox"}});
    state.kind = FormKind::Grid;
    // A full path with a dotted folder name, to check where the grid's form is written.
    state.implementationFile = "C:\\work\\sales.v2\\COrders.cpp";
    // With every field selected, the record source is just the recordset name.
    EXPECT_EQ(GridRecordSource(state), "Orders");
    // Columns count from 0 in member order, so ID is column 0, and its label member gets no attach
    // line. The combo box passes TRUE as well.
    EXPECT_EQ(AttachCode(state), Lines({"\tif(m_dbGrid) {", "\t\tm_dbGrid->AddControlForCol(1,&txtCustomer, TRUE);",
                                        "\t\tm_dbGrid->AddControlForCol(2,&txtUnit_Price);", "\t}"}));
    // Only the members that become cell editors are declared; ID's label member is not.
    EXPECT_EQ(ControlsDeclaration(state), Lines({"\tQuilComboBox txtCustomer;", "\tQuilTextBox txtUnit_Price;"}));
    EXPECT_NE(ControlEventsCode(state).find(
                  Lines({"\tBEGIN_CONTROL_EVENTS(\"txtCustomer\")", "\t\tON_AX_EVENT(%objname%,When_ControlContentChange,-700/*Change*/,0)",
                         "\t\tON_AX_EVENT(%objname%,When_ControlContentChange,-600/*Click*/,0)",
                         "\t\tON_AX_EVENT(%objname%,When_ControlKeyDown,-602/*KeyDown*/,-2)"})),
              std::string::npos);

    // Deselecting a field and adding one with a bracket in its name forces an explicit select
    // list. Names go in brackets, a dot splits a name into bracketed parts, and a closing bracket
    // is doubled.
    state.fields[0].selected = false;
    state.fields.push_back({Field("Odd]Name", DaoFieldType::Text), true});
    EXPECT_EQ(GridRecordSource(state), "Select [Customer],[Unit].[Price],[Odd]]Name] from [Orders]");

    const auto files = GenerateFiles(templates_, state, kMetrics);
    // The grid's form goes to the current folder; its name stops at the file's first dot.
    EXPECT_EQ(files[0].path, "COrders.form");
    // The grid's picture data is four zero bytes, the same as a form gets when its picture row is
    // missing.
    EXPECT_EQ(files[1].bytes, std::string("\0\0\0\0", 4));
    // A grid form has no label controls.
    EXPECT_EQ(files[0].bytes.find("Label_"), std::string::npos);
    EXPECT_NE(FileEnding(files, ".h").bytes.find("\"Select [Customer],[Unit].[Price],[Odd]]Name] from [Orders]\""),
              std::string::npos);
    EXPECT_NE(FileEnding(files, ".cpp").bytes.find("m_dbGrid->AddControlForCol(2,&txtUnit_Price);"), std::string::npos);
}

// The template database with rows taken out, in a folder of the test's own.
class TablemakerMissingRows : public ::testing::Test {
protected:
    // Copies the built template database into the test's folder and deletes the rows of the table
    // whose Name matches. It then wraps the copy, leaving the build's file untouched.
    TemplateData Without(const char* table, const char* name) {
        const auto copy = folder_.path() / "templates.sqlite";
        std::filesystem::copy_file(kTemplateDataFile, copy, std::filesystem::copy_options::overwrite_existing);
        auto data = database::OpenSqliteDatabase(database::testing::Utf8(copy), database::OpenMode::ReadWrite);
        data->DeleteRecords(table, {{"Name", std::string(name)}});
        return TemplateData(std::move(data));
    }
    database::testing::TemporaryFolder folder_;
};

TEST_F(TablemakerMissingRows, WhatIsMissingIsLeftOutOrReported) {
    WizardState state = FormOf({{Field("Active", DaoFieldType::Boolean), "QuilCheckBox"},
                                {Field("Name", DaoFieldType::Text), "QuilTextBox"}});
    {
        // Without the check box's control row, the form description leaves out txtActive but keeps
        // its label and the other field. The definition and implementation still declare and add
        // it.
        auto templates = Without("tblControls", "QuilCheckBox");
        const auto files = GenerateFiles(templates, state, kMetrics);
        EXPECT_EQ(files[0].bytes.find("txtActive"), std::string::npos);
        EXPECT_NE(files[0].bytes.find("Label_1"), std::string::npos);
        EXPECT_NE(files[0].bytes.find("txtName"), std::string::npos);
        EXPECT_NE(FileEnding(files, ".h").bytes.find("\tQuilCheckBox txtActive;"), std::string::npos);
        EXPECT_NE(FileEnding(files, ".cpp").bytes.find("AddControl(txtActive,"), std::string::npos);
    }
    {
        // Without the form's picture row, the .dtx file is still written, as four zero bytes.
        auto templates = Without("tblDTXData", "Form DTX data");
        EXPECT_EQ(GenerateFiles(templates, state, kMetrics)[1].bytes, std::string("\0\0\0\0", 4));
    }
    {
        // A missing implementation template leaves the definition file without error. It puts a
        // message on the implementation file that starts with a fixed prefix and names the missing
        // row.
        auto templates = Without("tblHowToCreate", "CPP Window Form File");
        const auto files = GenerateFiles(templates, state, kMetrics);
        EXPECT_EQ(FileEnding(files, ".h").error, "");
        const GeneratedFile& code = FileEnding(files, ".cpp");
        // rfind from position 0 can only match at the start, so this is a prefix check.
        EXPECT_EQ(code.error.rfind("Error while creating implementation file:\r\n", 0), 0u) << code.error;
        EXPECT_NE(code.error.find("CPP Window Form File"), std::string::npos);
    }
}

}  // namespace
}  // namespace quil::tablemaker
