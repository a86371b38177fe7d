// The wizard's window on the display, driven through the handlers its buttons and lists
// run, against a small SQLite database and the template database as built; every message
// box is seen by the test.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <algorithm>

#include "Controls.h"
#include "Prompts.h"
#include "FakeDispatch.h"
#include "WizardTestSupport.h"
#include "WizardWindow.h"
#include "quil/QuilApp.h"

namespace quil::tablemaker::win {
namespace {

using testing::Messages;
using testing::Pump;

// Reads every item's text; ItemText gets false here for a list box and true in ComboItems for a
// combo box.
std::vector<std::wstring> ListBoxItems(HWND list) {
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) items.push_back(ItemText(list, i, false));
    return items;
}

std::vector<std::wstring> ComboItems(HWND list) {
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) items.push_back(ItemText(list, i, true));
    return items;
}

// Collects one column's text from every row of a list view, in row order.
std::vector<std::wstring> Column(HWND list, int column) {
    std::vector<std::wstring> cells;
    for (int row = 0; row < RowCount(list); ++row) cells.push_back(CellText(list, row, column));
    return cells;
}

class TablemakerWizard : public ::testing::Test {
protected:
    void SetUp() override {
        Messages().clear();
        QuilSetMessageBoxHook(&testing::RecordMessage);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // The "tablemaker-test-" prefix keeps this fixture's folder apart from the finish tests'
        // folder in the same process.
        folder_ = std::filesystem::path(temp) / (L"tablemaker-test-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        shop_ = folder_ / "shop.sqlite";
        testing::WriteShopDatabase(shop_);
        wchar_t current[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        startFolder_ = current;
    }
    // Same order as the finish fixture: destroy and pump with the hook still set, restore the
    // directory, and only then remove the folder.
    void TearDown() override {
        wizard_.reset();
        Pump();
        QuilSetMessageBoxHook(nullptr);
        SetCurrentDirectoryW(startFolder_.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void Open(EnvironmentLink link = {}) {
        wizard_ = std::make_unique<WizardWindow>();
        // An empty link means no environment is connected; the template database comes from the
        // build folder.
        ASSERT_TRUE(wizard_->Create(std::move(link), (testing::BuiltFolder() / kTemplateDataFile).wstring()));
        // Pumps pending messages so the new window is fully set up before the test reads its
        // controls.
        Pump();
    }
    HWND Control(int id) { return wizard_->Control(id); }
    void Click(int id) {
        // BM_CLICK runs the button's handler; the following Pump handles whatever that handler
        // posted before the test looks at the result.
        SendMessageW(Control(id), BM_CLICK, 0, 0);
        Pump();
    }
    // SetText does not pump, because the wizard reads the box only when Next runs.
    void SetText(int id, const std::wstring& text) { SetWindowTextW(Control(id), text.c_str()); }
    bool Enabled(int id) { return IsWindowEnabled(Control(id)) != FALSE; }
    bool Visible(int id) { return IsWindowVisible(Control(id)) != FALSE; }
    // Keeps only the message texts, so a test can compare the whole sequence in one expectation.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& seen : Messages()) texts.push_back(seen.text);
        return texts;
    }

    // Steps 0 to 3 for a class or a form, with the shop's database.
    void UpToRecordsets(int what, int kind = kSimpleForm) {
        Open();
        Click(what);
        wizard_->Next();
        if (what != kMakeClass) {
            Click(kind);
            wizard_->Next();
        }
        SetText(kDatabaseFile, shop_.wstring());
        wizard_->Next();
        ASSERT_EQ(wizard_->CurrentStep(), Step::Recordset);
    }
    void ChooseRecordset(const std::wstring& name) {
        const auto items = ListBoxItems(Control(kRecordsets));
        const auto found = std::find(items.begin(), items.end(), name);
        // ASSERT_NE fails the test at once if the name is not listed, instead of choosing a wrong
        // index.
        ASSERT_NE(found, items.end());
        wizard_->ChooseRecordset(static_cast<int>(found - items.begin()));
    }
    // Makes the member of that row a combo box through the field properties dialog.
    void MakeComboBox(int row) {
        // runFieldDialog replaces the dialog's own run with this function: it finds QuilComboBox
        // by its position in the offered types, selects it and presses Ok.
        wizard_->runFieldDialog = [](FieldPropertiesDialog& dialog) {
            const auto types = ComboItems(dialog.TypeList());
            const auto combo = std::find(types.begin(), types.end(), L"QuilComboBox");
            SendMessageW(dialog.TypeList(), CB_SETCURSEL, combo - types.begin(), 0);
            return dialog.Ok();
        };
        // ChangeMember opens the field properties dialog for that row of the members list.
        wizard_->ChangeMember(row);
    }

    QuilApp app_;
    std::filesystem::path folder_, shop_;
    std::wstring startFolder_;
    std::unique_ptr<WizardWindow> wizard_;
};

TEST_F(TablemakerWizard, NextAndPrevFollowWhatIsMade) {
    struct Case {
        int what;
        std::vector<Step> forward;  // from step 0 by Next, up to the database step
    } cases[] = {
        {kMakeClass, {Step::WhatToMake, Step::Database}},
        {kMakeForm, {Step::WhatToMake, Step::FormKind, Step::Database}},
        {kMakeMdiForm, {Step::WhatToMake, Step::FormKind, Step::Database}},
    };
    for (const Case& c : cases) {
        Open();
        // At step 0 Prev is disabled, Next is enabled and Finish is disabled, checked again on
        // every fresh window.
        EXPECT_FALSE(Enabled(kPrev));
        EXPECT_TRUE(Enabled(kNext));
        EXPECT_FALSE(Enabled(kFinish));
        Click(c.what);
        // forward[0] is step 0 itself, so the walk starts at index 1.
        for (size_t i = 1; i < c.forward.size(); ++i) {
            wizard_->Next();
            EXPECT_EQ(wizard_->CurrentStep(), c.forward[i]);
            EXPECT_TRUE(Enabled(kPrev));
        }
        // Prev walks back over exactly the same steps, so it skips the form-kind step for a class
        // just as Next did.
        for (size_t i = c.forward.size() - 1; i > 0; --i) {
            wizard_->Prev();
            EXPECT_EQ(wizard_->CurrentStep(), c.forward[i - 1]);
        }
        // Resetting before the next Open keeps only one wizard window alive at a time.
        wizard_.reset();
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TablemakerWizard, TheDatabaseStepChecksTheSourceBeforeItLeaves) {
    const auto damaged = folder_ / "damaged.sqlite";
    // A text file with a database's name makes opening fail inside the database engine, which is
    // different from a missing file.
    std::ofstream(damaged) << "This is no database, only text with a database's name.";
    struct Case {
        std::wstring source;
        std::string messageStart;  // empty: no message
        std::string messageEnd;
    } cases[] = {
        {L"", "Please select database first!", "Please select database first!"},
        {(folder_ / "missing.sqlite").wstring(), "", ""},
        {folder_.wstring(), "", ""},
        {damaged.wstring(), "DAO Jet Engine reported error while opening the database:\r\n",
         "\r\nPlease select another database!"},
    };
    Open();
    Click(kMakeClass);
    wizard_->Next();
    for (const Case& c : cases) {
        Messages().clear();
        SetText(kDatabaseFile, c.source);
        // Next must stay on the Database step in every case, including the two that show no
        // message.
        wizard_->Next();
        EXPECT_EQ(wizard_->CurrentStep(), Step::Database);
        if (c.messageStart.empty()) {
            EXPECT_TRUE(Messages().empty()) << Messages().front().text;
            continue;
        }
        ASSERT_EQ(Messages().size(), 1u);
        // The message must start with messageStart and end with messageEnd; the engine's own text
        // in between is not checked.
        EXPECT_EQ(Messages()[0].text.rfind(c.messageStart, 0), 0u) << Messages()[0].text;
        EXPECT_TRUE(Messages()[0].text.ends_with(c.messageEnd)) << Messages()[0].text;
        EXPECT_EQ(Messages()[0].title, "Quillon Database Wizard");
    }
}

TEST_F(TablemakerWizard, TheRecordsetListFollowsTheTablesAndQueriesBoxes) {
    struct Case {
        bool tables, queries;
        std::vector<std::wstring> listed;
    } cases[] = {
        {true, true, {L"Customers", L"Cities", L"Big Customers", L"Broken"}},
        {false, true, {L"Big Customers", L"Broken"}},
        {true, false, {L"Customers", L"Cities"}},
    };
    Open();
    Click(kMakeClass);
    wizard_->Next();
    SetText(kDatabaseFile, shop_.wstring());
    for (const Case& c : cases) {
        // The boxes are set while on the Database step; each Next then lists tables before
        // queries, as the expected lists show.
        SetChecked(Control(kTables), c.tables);
        SetChecked(Control(kQueries), c.queries);
        wizard_->Next();
        ASSERT_EQ(wizard_->CurrentStep(), Step::Recordset);
        EXPECT_EQ(ListBoxItems(Control(kRecordsets)), c.listed);
        // Up and Down are for forms only: a class's members keep the recordset's order.
        EXPECT_FALSE(Visible(kFieldUp));
        // Prev returns to the Database step, so the next case's boxes apply on its own Next.
        wizard_->Prev();
    }
}

TEST_F(TablemakerWizard, TheRecordsetStepNeedsARecordsetThatOpens) {
    UpToRecordsets(kMakeForm);
    EXPECT_TRUE(Visible(kFieldUp));
    EXPECT_TRUE(Visible(kFieldDown));
    // Next with no recordset chosen is refused with a message and stays on the step.
    wizard_->Next();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Select recordset source first!"}));
    EXPECT_EQ(wizard_->CurrentStep(), Step::Recordset);

    Messages().clear();
    // Broken fails to open: its name appears in the message, the fields list stays empty, and Next
    // still refuses, so a failed choice counts as no choice.
    ChooseRecordset(L"Broken");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text.rfind("Error opening recordset 'Broken' :\r\n", 0), 0u) << Messages()[0].text;
    EXPECT_EQ(RowCount(Control(kFields)), 0);
    wizard_->Next();
    EXPECT_EQ(Messages().back().text, "Select recordset source first!");

    Messages().clear();
    ChooseRecordset(L"Customers");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Column(Control(kFields), 0), (std::vector<std::wstring>{L"ID", L"Name", L"Order Date", L"Active"}));
    // Every field of a freshly chosen recordset starts out ticked.
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(ListView_GetCheckState(Control(kFields), row));
}

TEST_F(TablemakerWizard, UpAndDownMoveTheFieldWithItsTickAndPlace) {
    UpToRecordsets(kMakeForm);
    ChooseRecordset(L"Customers");
    HWND fields = Control(kFields);
    // Unticking Order Date first checks that the tick moves with the row.
    ListView_SetCheckState(fields, 2, FALSE);  // Order Date is left out
    struct Case {
        int selected;
        int button;
        std::vector<std::wstring> order;
        // Worked trace: Order Date at 2 goes Up to 1, then Up to 0, stays put at 0, goes Down to
        // 1; the last row does not move on Down.
        int selectedAfter;
    } cases[] = {
        {2, kFieldUp, {L"ID", L"Order Date", L"Name", L"Active"}, 1},
        {1, kFieldUp, {L"Order Date", L"ID", L"Name", L"Active"}, 0},
        {0, kFieldUp, {L"Order Date", L"ID", L"Name", L"Active"}, 0},  // already first
        {0, kFieldDown, {L"ID", L"Order Date", L"Name", L"Active"}, 1},
        {3, kFieldDown, {L"ID", L"Order Date", L"Name", L"Active"}, 3},  // already last
    };
    for (const Case& c : cases) {
        SelectRow(fields, c.selected);
        Click(c.button);
        EXPECT_EQ(Column(fields, 0), c.order);
        EXPECT_EQ(SelectedRow(fields), c.selectedAfter);
    }
    const auto& state = wizard_->State();
    ASSERT_EQ(state.fields.size(), 4u);
    EXPECT_EQ(state.fields[1].field.name, "Order Date");
    EXPECT_FALSE(state.fields[1].selected);
    // Moving changes the order in State, but position keeps 2, the field's place in the recordset.
    EXPECT_EQ(state.fields[1].field.position, 2);
    EXPECT_FALSE(ListView_GetCheckState(fields, 1));

    // The member list follows the order and leaves out what is not ticked.
    wizard_->Next();
    // Column 1 holds the member names: only ticked fields, in the list's new order.
    EXPECT_EQ(Column(Control(kMembers), 1), (std::vector<std::wstring>{L"txtID", L"txtName", L"txtActive"}));
}

TEST_F(TablemakerWizard, MembersOfAClassAndOfAForm) {
    struct Case {
        int what;
        std::vector<std::wstring> names, types;
        bool comboTip;
        const wchar_t* objectLabel;
    } cases[] = {
        {kMakeClass,
         {L"m_ID", L"m_Name", L"m_Order_Date", L"m_Active"},
         {L"long", L"QuilString", L"QuilVariant", L"BOOL"},
         false,
         L"&Class name:"},
        {kMakeForm,
         {L"txtID", L"txtName", L"txtOrder_Date", L"txtActive"},
         {L"QuilTextBox", L"QuilTextBox", L"QuilTextBox", L"QuilCheckBox"},
         true,
         L"&Form name:"},
    };
    for (const Case& c : cases) {
        UpToRecordsets(c.what);
        ChooseRecordset(L"Customers");
        wizard_->Next();
        ASSERT_EQ(wizard_->CurrentStep(), Step::Members);
        // A class prefixes m_ and uses value types; a form prefixes txt and uses controls, with
        // QuilCheckBox for Active; spaces become underscores in both.
        EXPECT_EQ(Column(Control(kMembers), 1), c.names);
        EXPECT_EQ(Column(Control(kMembers), 2), c.types);
        // The combo tip is visible only for forms, which alone can have combo boxes.
        EXPECT_EQ(Visible(kComboTip), c.comboTip);
        wizard_->Next();
        ASSERT_EQ(wizard_->CurrentStep(), Step::Names);
        EXPECT_EQ(WindowText(Control(kObjectNameLabel)), c.objectLabel);
        // The object and file names default to C followed by the recordset's name.
        EXPECT_EQ(WindowText(Control(kObjectName)), L"CCustomers");
        EXPECT_EQ(WindowText(Control(kImplementationFile)), L"CCustomers.cpp");
        EXPECT_EQ(WindowText(Control(kDefinitionFile)), L"CCustomers.h");
        // At the Names step only Finish can move on, so Next is disabled.
        EXPECT_FALSE(Enabled(kNext));
        EXPECT_TRUE(Enabled(kFinish));
        wizard_->Prev();
        EXPECT_EQ(wizard_->CurrentStep(), Step::Members);
        wizard_.reset();
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TablemakerWizard, TheFieldPropertiesDialogWantsANameAndAType) {
    UpToRecordsets(kMakeForm);
    ChooseRecordset(L"Customers");
    wizard_->Next();
    std::vector<std::wstring> offered;
    std::wstring databaseType;
    struct Case {
        std::wstring name;
        int type;  // index in the offered types, -1 none
        std::vector<std::string> messages;
        std::wstring rowAfter;  // member cell after the dialog
    } cases[] = {
        {L"", 0, {"Enter correct member name!"}, L"txtName"},
        {L"   ", 0, {"Enter correct member name!"}, L"txtName"},
        {L"cboName", -1, {"Enter type of this member!"}, L"txtName"},
        {L"cboName", 1, {}, L"cboName"},
    };
    for (const Case& c : cases) {
        Messages().clear();
        // The lambda captures c by reference and is replaced on each pass, so every call of
        // ChangeMember sees its own case.
        wizard_->runFieldDialog = [&](FieldPropertiesDialog& dialog) {
            offered = ComboItems(dialog.TypeList());
            databaseType = WindowText(GetDlgItem(dialog.Handle(), FieldPropertiesDialog::kDatabaseType));
            SetWindowTextW(dialog.NameBox(), c.name.c_str());
            // A type index of -1 clears the selection, leaving no type chosen.
            SendMessageW(dialog.TypeList(), CB_SETCURSEL, c.type, 0);
            if (dialog.Ok()) return true;
            // After a refusal the dialog is still open, so the hook cancels it and reports false.
            dialog.Cancel();  // what the user does after reading the message
            return false;
        };
        // Row 1 is the Name field, shown as txtName.
        wizard_->ChangeMember(1);
        EXPECT_EQ(Texts(), c.messages) << Utf8(c.name);
        // A refused dialog leaves the row unchanged; only the last case renames it to cboName.
        EXPECT_EQ(CellText(Control(kMembers), 1, 1), c.rowAfter);
    }
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"QuilTextBox", L"QuilComboBox", L"QuilLabel"}));
    // The type list offers control types for a text field; the field's database type is shown as
    // "(Text)".
    EXPECT_EQ(databaseType, L"(Text)");
    EXPECT_EQ(CellText(Control(kMembers), 1, 2), L"QuilComboBox");
    // The new type reaches both the list cell and the wizard's State.
    EXPECT_EQ(wizard_->State().members[1].type, "QuilComboBox");
}

TEST_F(TablemakerWizard, ComboBoxesAreDefinedBeforeTheLastStep) {
    UpToRecordsets(kMakeForm);
    ChooseRecordset(L"Customers");
    wizard_->Next();
    MakeComboBox(1);  // Name
    wizard_->Next();
    // The Combos step appears only because a member is now a combo box; without one, Next goes
    // from Members straight to Names.
    ASSERT_EQ(wizard_->CurrentStep(), Step::Combos);
    EXPECT_EQ(Column(Control(kCombos), 0), (std::vector<std::wstring>{L"txtName"}));
    wizard_->Next();
    // Leaving the step needs data for every combo, and the message names the member.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Enter data for the combo 'txtName' before proceeding!"}));
    EXPECT_EQ(wizard_->CurrentStep(), Step::Combos);

    std::vector<std::wstring> recordsets, bindColumns, displayColumns;
    wizard_->runComboDialog = [&](ComboDialog& dialog) {
        recordsets = ComboItems(dialog.RecordsetList());
        // Choosing Cities, index 1 of the same recordset list the main step shows, fills both
        // column lists with Cities' columns.
        dialog.ChooseRecordset(1);  // Cities
        bindColumns = ComboItems(dialog.BindList());
        displayColumns = ComboItems(dialog.DisplayList());
        SendMessageW(dialog.BindList(), CB_SETCURSEL, 0, 0);
        // Code (index 0) is bound and City (index 1) is displayed, as the columns of the combo row
        // then show.
        SendMessageW(dialog.DisplayList(), CB_SETCURSEL, 1, 0);
        return dialog.Ok();
    };
    wizard_->ChangeCombo(0);
    EXPECT_EQ(recordsets, (std::vector<std::wstring>{L"Customers", L"Cities", L"Big Customers", L"Broken"}));
    EXPECT_EQ(bindColumns, (std::vector<std::wstring>{L"Code", L"City"}));
    EXPECT_EQ(displayColumns, bindColumns);
    EXPECT_EQ(Column(Control(kCombos), 1), (std::vector<std::wstring>{L"Cities"}));
    EXPECT_EQ(Column(Control(kCombos), 2), (std::vector<std::wstring>{L"Code"}));
    EXPECT_EQ(Column(Control(kCombos), 3), (std::vector<std::wstring>{L"City"}));

    // A recordset that can not be opened says why and offers no columns.
    Messages().clear();
    wizard_->runComboDialog = [&](ComboDialog& dialog) {
        // Index 3 is Broken: one message, no columns, and the Cancel that follows keeps the
        // earlier answers.
        dialog.ChooseRecordset(3);  // Broken
        bindColumns = ComboItems(dialog.BindList());
        dialog.Cancel();
        return false;
    };
    wizard_->ChangeCombo(0);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(bindColumns.empty());
    EXPECT_EQ(wizard_->State().combos[0].fillRecordset, "Cities");  // Cancel kept it

    Messages().clear();
    // With the combo defined, Next moves on without a message, and Prev leads back to Combos.
    wizard_->Next();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(wizard_->CurrentStep(), Step::Names);
    wizard_->Prev();
    EXPECT_EQ(wizard_->CurrentStep(), Step::Combos);
}

TEST_F(TablemakerWizard, TheDatabaseIsAFileChosenOrAnOdbcSource) {
    Open();
    Click(kMakeClass);
    wizard_->Next();
    // Answers are taken from the front: a chosen file first, then an empty answer, which counts as
    // a cancel.
    std::vector<std::wstring> answers = {shop_.wstring(), L""};  // chosen, then cancelled
    std::vector<std::wstring> offered;
    // The chooser is replaced for the whole process, so it is reset to nullptr once the two clicks
    // are done.
    SetDatabaseChooser([&](HWND, const std::wstring& current) {
        offered.push_back(current);
        const std::wstring answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    Click(kBrowse);
    Click(kBrowse);
    SetDatabaseChooser(nullptr);
    // Each browse is offered the box's current text: empty at first, then the file chosen the
    // first time.
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"", shop_.wstring()}));
    EXPECT_EQ(WindowText(Control(kDatabaseFile)), shop_.wstring());  // a cancel keeps it

    // An ODBC source is no file: it is opened, and the driver's refusal is said.
    Click(kOdbcSource);
    // kOdbcSource puts the "ODBC;" prefix into the box in place of a file name.
    EXPECT_EQ(WindowText(Control(kDatabaseFile)), L"ODBC;");
    // A connection string naming a driver that does not exist is still opened on Next, which fails
    // with the same engine message used for files.
    SetText(kDatabaseFile, L"ODBC;Driver={No Such Driver};Database=x");
    wizard_->Next();
    EXPECT_EQ(wizard_->CurrentStep(), Step::Database);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text.rfind("DAO Jet Engine reported error while opening the database:\r\n", 0), 0u)
        << Messages()[0].text;
}

TEST_F(TablemakerWizard, WithoutItsTemplateDatabaseTheWizardSaysSoAndDoesNotRun) {
    WizardWindow wizard;
    const auto missing = folder_ / "TablemakerData.sqlite";
    // With no template database, Create returns false, leaves the wizard unloaded and says so in a
    // single message naming the path.
    EXPECT_FALSE(wizard.Create({}, missing.wstring()));
    EXPECT_TRUE(wizard.Unloaded());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Can not open the template database (" + Utf8(missing.wstring()) +
                                                 "). Check if it is installed on your computer!"}));
}

TEST_F(TablemakerWizard, HelpOpensTheWizardsHelpFile) {
    Open();
    std::wstring opened;
    // openHelp is replaced so the test records the path instead of opening the file; only the end
    // of the path is checked.
    wizard_->openHelp = [&](const std::wstring& file) { opened = file; };
    Click(kHelp);
    EXPECT_TRUE(opened.ends_with(L"Help\\Tablemaker.chm")) << Utf8(opened);
}

}  // namespace
}  // namespace quil::tablemaker::win
