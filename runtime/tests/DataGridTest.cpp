// The data grid on a form written the way the grid form template writes one (the window is
// also the recordset; the controls are hidden until the grid puts them over a cell), driven
// with real keyboard and mouse input through the application's message loop, against a
// SQLite file read back afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Database.h"
#include "Fixture.h"
#include "OpenDatabase.h"
#include "quil/QuilADO.h"
#include "quil/QuilControls.h"
#include "quil/QuilDao.h"
#include "quil/QuilPrompt.h"
#include "quil/QuilWindow.h"

namespace {

using quil::database::testing::TemporaryFolder;

// As the " for Grid" rows of the wizard's templates: hidden; a text box scrolls its text
// (ES_AUTOHSCROLL), a combo box is a drop-down list.
std::string HiddenControl(const char* kind, const char* name, int index, int left) {
    // 128 is ES_AUTOHSCROLL for text boxes, while other kinds get no extra style. Every control is
    // 90 by 21 pixels at top 12 and starts hidden.
    const char* style = std::string(kind) == "TextBox" ? "128" : "0";
    return std::string("BeginControl Control!") + kind + "\r\n(Name)= " + name + "\r\n(Top)= 12\r\n(Left)= " +
           std::to_string(left) + "\r\n(Height)= 21\r\n(Width)= 90\r\nMiscBits1= " + style +
           "\r\nBeginUserProp\r\nTabIndex= " +
           std::to_string(index) + "\r\nTabStop= -1 - True\r\nVisible= 0 - False\r\nEndUserProp\r\nEndControl\r\n";
}

// Four hidden controls at lefts 44, 140, 240 and 340, with tab indexes 0 to 3 in column order.
const std::string kPeopleForm = "BeginForm Form\r\n(Name)= CPeople\r\n(Height)= 240\r\n(Width)= 480\r\nCaption= People\r\n" +
                                HiddenControl("TextBox", "txtID", 0, 44) + HiddenControl("TextBox", "txtName", 1, 140) +
                                HiddenControl("CheckBox", "txtActive", 2, 240) +
                                HiddenControl("ComboBox", "txtTeam", 3, 340) + "EndForm\r\n";

// As "H Window Grid Form File" and "CPP Window Grid Form File" write it.
class CPeople : public QuilWindow, public QuilDaoRecordset {
public:
    QuilTextBox txtID;
    QuilTextBox txtName;
    QuilCheckBox txtActive;
    QuilComboBox txtTeam;
    // Null until LoadWindow creates the grid. Every handler checks it, so events before then, or
    // after a failed creation, do nothing.
    QuilDaoGrid* m_dbGrid = nullptr;

    // The recordset opens the People table. The database is held by reference, so it must outlive
    // the form, which is why DataGridTest resets the form first.
    explicit CPeople(QuilDaoDatabase& database) : QuilDaoRecordset(database, "People"), m_database(database) {}

    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(txtID, "TextBox", "txtID");
        AddControl(txtName, "TextBox", "txtName");
        AddControl(txtActive, "CheckBox", "txtActive");
        AddControl(txtTeam, "ComboBox", "txtTeam");
        SetEventTable(kEvents);
        return QuilWindow::PreCreateWindow(params);
    }

    void LoadWindow() override {
        // Fills the team combo from Teams: a team typed as "B" selects Blue and stores its ID 2,
        // so ID is the stored value and Name the shown text.
        QuilDaoFillBoundList(m_database, txtTeam, "Teams", "ID", "Name");
        // Grid columns 0 to 3 follow the People fields in order, each with the control placed over
        // its cell during editing.
        m_dbGrid = QuilDaoCreateGrid(this, *this);
        if (m_dbGrid) {
            m_dbGrid->AddControlForCol(0, &txtID);
            m_dbGrid->AddControlForCol(1, &txtName);
            m_dbGrid->AddControlForCol(2, &txtActive);
            m_dbGrid->AddControlForCol(3, &txtTeam, TRUE);
        }
    }

    void OnSize(UINT type, int width, int height) override {
        QuilWindow::OnSize(type, width, height);
        // Keeps the grid filling the whole client area. The check covers size messages that arrive
        // while no grid exists.
        if (m_dbGrid) m_dbGrid->Move(0, 0, width, height);
    }

    void When_ControlContentChange() {
        // Tells the grid its current cell's editor changed, so leaving the row writes the record.
        if (m_dbGrid) m_dbGrid->CellEdited();
    }
    void When_ControlKeyDown(long* key, long* data) {
        // Key and shift state are passed by pointer, so the grid can read the key and change it.
        if (m_dbGrid) m_dbGrid->CellKeyDown(key, data);
    }

    bool Create() {
        // No BLOB properties are used, so a four-byte array stands as the blob table.
        const char emptyBlobTable[4] = {};
        QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
        if (!reader->OpenBytes(kPeopleForm.data(), kPeopleForm.size(), emptyBlobTable, sizeof emptyBlobTable)) return false;
        return CreateFromReader(nullptr, reader.Get()) != FALSE;
    }

    static const QuilEventEntry kEvents[];

private:
    QuilDaoDatabase& m_database;
};

// Change (-700) and KeyDown (-602) are routed from every editor to the grid. The combo also sends
// Click (-600), so choosing an item counts as an edit.
const QuilEventEntry CPeople::kEvents[] = {
    BEGIN_CONTROL_EVENTS("txtID")
        ON_AX_EVENT(CPeople, When_ControlContentChange, -700/*Change*/, 0)
        ON_AX_EVENT(CPeople, When_ControlKeyDown, -602/*KeyDown*/, -2)
    BEGIN_CONTROL_EVENTS("txtName")
        ON_AX_EVENT(CPeople, When_ControlContentChange, -700/*Change*/, 0)
        ON_AX_EVENT(CPeople, When_ControlKeyDown, -602/*KeyDown*/, -2)
    BEGIN_CONTROL_EVENTS("txtActive")
        ON_AX_EVENT(CPeople, When_ControlContentChange, -700/*Change*/, 0)
        ON_AX_EVENT(CPeople, When_ControlKeyDown, -602/*KeyDown*/, -2)
    BEGIN_CONTROL_EVENTS("txtTeam")
        ON_AX_EVENT(CPeople, When_ControlContentChange, -700/*Change*/, 0)
        ON_AX_EVENT(CPeople, When_ControlContentChange, -600/*Click*/, 0)
        ON_AX_EVENT(CPeople, When_ControlKeyDown, -602/*KeyDown*/, -2)
    END_CONTROL_EVENTS()
};

// The ADO names over a grid of some of the fields, as the wizard writes a grid form whose
// fields are not all selected.
const std::string kNamesForm = "BeginForm Form\r\n(Name)= CNames\r\n(Height)= 200\r\n(Width)= 300\r\nCaption= Names\r\n" +
                               HiddenControl("TextBox", "txtName", 0, 44) + HiddenControl("TextBox", "txtTeam", 1, 140) +
                               "EndForm\r\n";

// The same grid pattern over an ADO recordset built from a query of two fields. Grid columns 0 and
// 1 are Name and Team.
class CNames : public QuilWindow, public QuilADORecordset {
public:
    QuilTextBox txtName;
    QuilTextBox txtTeam;
    QuilADOGrid* m_dbGrid = nullptr;

    explicit CNames(QuilADODatabase& database) : QuilADORecordset(database, "Select [Name],[Team] from [People]") {}

    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(txtName, "TextBox", "txtName");
        AddControl(txtTeam, "TextBox", "txtTeam");
        SetEventTable(kEvents);
        return QuilWindow::PreCreateWindow(params);
    }
    void LoadWindow() override {
        m_dbGrid = QuilADOCreateGrid(this, *this);
        if (m_dbGrid) {
            m_dbGrid->AddControlForCol(0, &txtName);
            m_dbGrid->AddControlForCol(1, &txtTeam);
        }
    }
    void When_ControlContentChange() {
        if (m_dbGrid) m_dbGrid->CellEdited();
    }
    void When_ControlKeyDown(long* key, long* data) {
        if (m_dbGrid) m_dbGrid->CellKeyDown(key, data);
    }
    bool Create() {
        const char emptyBlobTable[4] = {};
        QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
        if (!reader->OpenBytes(kNamesForm.data(), kNamesForm.size(), emptyBlobTable, sizeof emptyBlobTable)) return false;
        return CreateFromReader(nullptr, reader.Get()) != FALSE;
    }

    static const QuilEventEntry kEvents[];
};

const QuilEventEntry CNames::kEvents[] = {
    BEGIN_CONTROL_EVENTS("txtName")
        ON_AX_EVENT(CNames, When_ControlContentChange, -700/*Change*/, 0)
        ON_AX_EVENT(CNames, When_ControlKeyDown, -602/*KeyDown*/, -2)
    BEGIN_CONTROL_EVENTS("txtTeam")
        ON_AX_EVENT(CNames, When_ControlContentChange, -700/*Change*/, 0)
        ON_AX_EVENT(CNames, When_ControlKeyDown, -602/*KeyDown*/, -2)
    END_CONTROL_EVENTS()
};

// What the application's message loop does with each message.
void PumpUntil(const std::function<bool()>& done, DWORD timeout = 5000) {
    // QuilPreTranslateKeyboard sees each message first, as in the application's loop, so Tab,
    // Enter and Escape reach the form's navigation. When the timeout passes, the function returns
    // quietly even if done is still false, so callers check the state themselves.
    const ULONGLONG until = GetTickCount64() + timeout;
    MSG message;
    do {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (QuilPreTranslateKeyboard(&message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done()) return;
        Sleep(10);
    } while (GetTickCount64() < until);
}

void Settle() {
    int rounds = 0;
    // done is false for its first ten calls, each followed by a 10 ms sleep, so roughly 100 ms of
    // messages are drained.
    PumpUntil([&] { return ++rounds > 10; });
}

// SendInput delivers real keystrokes to the foreground window, so the form must be in front.
// Modifiers go down before the key and come up after it, in reverse order.
void Key(WORD key, bool shift = false, bool control = false) {
    std::vector<INPUT> inputs;
    auto add = [&](WORD vk, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (shift) add(VK_SHIFT, 0);
    if (control) add(VK_CONTROL, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (control) add(VK_CONTROL, KEYEVENTF_KEYUP);
    if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Settle();
}

void Type(const std::string& text) {
    for (char c : text) {
        // The low byte of VkKeyScanA is the virtual key, and bit 0 of the high byte means Shift,
        // as for capitals. Other modifier bits are not used.
        const SHORT scan = VkKeyScanA(c);
        Key(static_cast<WORD>(LOBYTE(scan)), (HIBYTE(scan) & 1) != 0);
    }
}

void ClickAt(HWND window, POINT point) {
    // The point is in the window's client coordinates. The cursor is moved there first, because
    // the button events carry no position of their own.
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) input.type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
    Settle();
}

std::string TextOf(HWND window) {
    char text[256] = {};
    // Reads at most 255 characters.
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::vector<std::string> shownPrompts;
int AnswerYes(HWND, const char* text, const char*, UINT) {
    shownPrompts.push_back(text);
    return IDYES;
}
int AnswerNo(HWND, const char* text, const char*, UINT) {
    shownPrompts.push_back(text);
    return IDNO;
}

class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows get IDs 1 to 3 from the INTEGER PRIMARY KEY, and Cleo has no team. The setup
        // connection is closed before the DAO database opens the file.
        file_ = folder_.path() / "people.db";
        auto database = quil::database::OpenSqliteDatabase(quil::database::testing::Utf8(file_),
                                                           quil::database::OpenMode::CreateIfMissing);
        for (const char* sql : {
                 "CREATE TABLE Teams (ID INTEGER PRIMARY KEY, Name TEXT)",
                 "CREATE TABLE People (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Active BOOLEAN, Team INTEGER)",
                 "INSERT INTO Teams (ID, Name) VALUES (1, 'Red'), (2, 'Blue')",
                 "INSERT INTO People (Name, Active, Team) VALUES ('Ada', 1, 1), ('Brian', 0, 2), ('Cleo', 1, NULL)",
             })
            database->Execute(sql);
        database.reset();
        database_ = std::make_unique<QuilDaoDatabase>(quil::database::testing::Utf8(file_).c_str());
        shownPrompts.clear();
        // Prompts are answered Yes unless a test swaps in AnswerNo. The previous hook is restored
        // in TearDown.
        previousHook_ = QuilSetMessageBoxHook(&AnswerYes);

        form_ = std::make_unique<CPeople>(*database_);
        ASSERT_TRUE(form_->Create());
        ASSERT_NE(form_->m_dbGrid, nullptr);
        ShowWindow(form_->m_hWnd, SW_SHOW);
        SetForegroundWindow(form_->m_hWnd);
        Settle();
        // The form, activated, gives its first control the focus: the grid passes it on
        // to the editor over the current cell, shown.
        ASSERT_EQ(GetFocus(), form_->txtID.m_hWnd);
        EXPECT_TRUE(IsWindowVisible(form_->txtID.m_hWnd));
    }

    void TearDown() override {
        // The form holds a reference to the database, so it is destroyed first.
        form_.reset();
        database_.reset();
        QuilSetMessageBoxHook(previousHook_);
    }

    // The People table as stored in the file: "ID|Name|Active|Team" per record.
    std::vector<std::string> Stored() {
        // A separate read-only connection shows only what has been written to the file, not a row
        // still being edited. A NULL Team comes out empty, as in "3|Cleo|1|".
        auto database = quil::database::OpenSqliteDatabase(quil::database::testing::Utf8(file_),
                                                           quil::database::OpenMode::ReadOnly);
        auto table = database->ReadRecords("People", {"ID", "Name", "Active", "Team"});
        std::vector<std::string> rows;
        for (const auto& row : table.rows) {
            std::string line;
            for (const auto& value : row) line += (line.empty() ? "" : "|") + quil::database::ToText(value);
            rows.push_back(line);
        }
        return rows;
    }

    POINT CellCentre(long row, int col) {
        RECT cell{};
        // Rows and columns count from 0. The point is in the grid's client coordinates, as ClickAt
        // expects.
        EXPECT_TRUE(form_->m_dbGrid->GetCellRect(row, col, &cell));
        return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }

    TemporaryFolder folder_;
    std::filesystem::path file_;
    std::unique_ptr<QuilDaoDatabase> database_;
    std::unique_ptr<CPeople> form_;
    QuilMessageBoxHook previousHook_ = nullptr;
};

TEST_F(DataGridTest, AClickedCellIsEditedInPlaceAndWrittenWhenTheRowIsLeft) {
    // Row 1, column 1 is Brian's name.
    ClickAt(form_->m_dbGrid->m_hWnd, CellCentre(1, 1));
    EXPECT_EQ(form_->m_dbGrid->GetCurrentRow(), 1);
    EXPECT_EQ(form_->m_dbGrid->GetCurrentCol(), 1);
    ASSERT_EQ(GetFocus(), form_->txtName.m_hWnd);
    EXPECT_TRUE(IsWindowVisible(form_->txtName.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(form_->txtID.m_hWnd));
    EXPECT_EQ(TextOf(form_->txtName.m_hWnd), "Brian");
    EXPECT_EQ(form_->GetCollect_String("Name"), "Brian");  // the recordset follows the grid

    // The editor selects its whole text on entry, so typing replaces "Brian".
    Type("Bert");  // the whole text was selected: typing replaces it
    EXPECT_EQ(Stored()[1], "2|Brian|0|2");  // not yet: the row is not left
    // Leaving the row writes it and moves the editor to the same column of the next row, Cleo.
    Key(VK_DOWN);
    EXPECT_EQ(form_->m_dbGrid->GetCurrentRow(), 2);
    EXPECT_EQ(Stored()[1], "2|Bert|0|2");
    EXPECT_EQ(TextOf(form_->txtName.m_hWnd), "Cleo");

    // Escape takes a change back before it is written.
    Type("Carl");
    // Escape restores the cell's stored text before anything is written, so moving up writes no
    // change.
    Key(VK_ESCAPE);
    EXPECT_EQ(TextOf(form_->txtName.m_hWnd), "Cleo");
    Key(VK_UP);
    EXPECT_EQ(Stored()[2], "3|Cleo|1|");
}

TEST_F(DataGridTest, TabAndEnterMoveAlongTheRowAndTheNewRowAddsARecord) {
    Key(VK_TAB);
    EXPECT_EQ(form_->m_dbGrid->GetCurrentCol(), 1);
    Key(VK_TAB, true);
    EXPECT_EQ(form_->m_dbGrid->GetCurrentCol(), 0);
    // With three records, row 3 is the empty row for a new record.
    Key(VK_END, false, true);  // Ctrl+End: the new-record row
    EXPECT_EQ(form_->m_dbGrid->GetCurrentRow(), 3);
    Key(VK_RETURN);  // Enter moves on as Tab does
    ASSERT_EQ(GetFocus(), form_->txtName.m_hWnd);
    EXPECT_EQ(TextOf(form_->txtName.m_hWnd), "");
    Type("Dora");
    Key(VK_TAB);
    ASSERT_EQ(GetFocus(), form_->txtActive.m_hWnd);
    // Space ticks the check box, so the new record is stored with Active 1.
    Key(VK_SPACE);  // the check box
    Key(VK_TAB);
    ASSERT_EQ(GetFocus(), form_->txtTeam.m_hWnd);
    Type("B");  // the list's item that begins so: Blue, number 2
    EXPECT_EQ(form_->txtTeam.GetListIndex(), 1);
    EXPECT_EQ(Stored().size(), 3u);
    // Leaving the new row adds it as record 4 with team 2, and the current row becomes 2.
    Key(VK_UP);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1|Ada|1|1", "2|Brian|0|2", "3|Cleo|1|", "4|Dora|1|2"}));
    EXPECT_EQ(form_->m_dbGrid->GetCurrentRow(), 2);
}

TEST_F(DataGridTest, DeleteOnASelectedRowAsksThenDeletes) {
    // x = 4 falls in the row header, which selects the whole row and keeps the focus on the grid
    // instead of an editor.
    ClickAt(form_->m_dbGrid->m_hWnd, POINT{4, CellCentre(1, 0).y});  // the row's header
    EXPECT_EQ(form_->m_dbGrid->GetCurrentRow(), 1);
    EXPECT_EQ(GetFocus(), form_->m_dbGrid->m_hWnd);
    // Away and back: the focus returns to the grid, not to a hidden editor.
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 600, 600, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    SetForegroundWindow(other);
    Settle();
    SetForegroundWindow(form_->m_hWnd);
    Settle();
    DestroyWindow(other);
    EXPECT_EQ(GetFocus(), form_->m_dbGrid->m_hWnd);
    QuilSetMessageBoxHook(&AnswerNo);
    Key(VK_DELETE);
    // The first Delete is answered No, so the prompt shows but nothing is removed.
    ASSERT_EQ(shownPrompts.size(), 1u);
    EXPECT_EQ(shownPrompts[0], "Delete the selected record?");
    EXPECT_EQ(Stored().size(), 3u);
    QuilSetMessageBoxHook(&AnswerYes);
    Key(VK_DELETE);
    EXPECT_EQ(shownPrompts.size(), 2u);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1|Ada|1|1", "3|Cleo|1|"}));
    // After Brian's row is deleted, the same row index now holds Cleo, and the recordset follows.
    EXPECT_EQ(form_->m_dbGrid->GetCurrentRow(), 1);  // Cleo's row now
    EXPECT_EQ(form_->GetCollect_String("Name"), "Cleo");
}

TEST_F(DataGridTest, ClosingTheFormWritesTheRowBeingEditedWithTextLongerThanItsCell) {
    Key(VK_TAB);
    // Twenty characters are wider than the 90-pixel editor, which scrolls its text because of
    // ES_AUTOHSCROLL.
    Type("Annabelle Montgomery");
    // Closing the form with a row still being edited writes that row in full.
    SendMessageA(form_->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(Stored()[0], "1|Annabelle Montgomery|1|1");
}

TEST_F(DataGridTest, TheAdoNamesMakeTheSameGridOverSomeOfTheFields) {
    // The DAO form goes first, so only the ADO form works on the file.
    form_.reset();
    QuilADODatabase database(quil::database::testing::Utf8(file_).c_str());
    CNames names(database);
    ASSERT_TRUE(names.Create());
    ASSERT_NE(names.m_dbGrid, nullptr);
    ShowWindow(names.m_hWnd, SW_SHOW);
    SetForegroundWindow(names.m_hWnd);
    // Giving the grid the focus passes it to the editor over the current cell, Name in row 0.
    SetFocus(names.m_dbGrid->m_hWnd);
    Settle();
    ASSERT_EQ(GetFocus(), names.txtName.m_hWnd);
    EXPECT_EQ(TextOf(names.txtName.m_hWnd), "Ada");
    Key(VK_DOWN);
    Type("Bo");
    Key(VK_TAB);
    // Team is a plain text box here, so the stored 2 shows as text rather than as a team name.
    EXPECT_EQ(TextOf(names.txtTeam.m_hWnd), "2");
    Key(VK_DOWN);
    // Leaving the row writes "Bo" over Brian. The other fields and rows are unchanged.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1|Ada|1|1", "2|Bo|0|2", "3|Cleo|1|"}));
}

}  // namespace
