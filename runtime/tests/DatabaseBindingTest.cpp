// Controls bound to fields on a real form shaped like a generated one (a window that is
// also the recordset), and the runtime pieces the generated code leans on.
#include <gtest/gtest.h>

#include <olectl.h>

#include <string>

#include "Fixture.h"
#include "quil/QuilControls.h"
#include "quil/QuilDao.h"
#include "quil/QuilFormReader.h"
#include "quil/QuilWindow.h"

namespace {

using quil::database::testing::TemporaryFolder;

// Form text that QuilFormReader parses for OrdersForm; it is passed with sizeof minus one so the
// terminating NUL is not read as form data.
const char kOrdersForm[] =
    "BeginForm Form\r\n(Name)= frmOrders\r\n(Height)= 120\r\n(Width)= 300\r\n"
    "BeginControl Control!TextBox\r\n(Name)= txtPrice\r\n(Top)= 8\r\n(Left)= 8\r\n(Height)= 21\r\n(Width)= 100\r\n"
    "Text= \r\nMiscBits1= 8388736\r\nBeginUserProp\r\nTabIndex= 0\r\nTabStop= -1 - True\r\nVisible= -1 - True\r\n"
    "EndUserProp\r\nEndControl\r\n"
    "BeginControl Control!ComboBox\r\n(Name)= cboCustomer\r\n(Top)= 40\r\n(Left)= 8\r\n(Height)= 21\r\n(Width)= 120\r\n"
    "MiscBits1= 3\r\nBeginUserProp\r\nTabIndex= 1\r\nTabStop= -1 - True\r\nVisible= -1 - True\r\nEndUserProp\r\n"
    "EndControl\r\nEndForm\r\n";

// Plays both roles of a generated form: the window that owns the controls, and the recordset whose
// current row those controls show. That is why the binding helpers can take the form itself as the
// recordset.
class OrdersForm : public QuilWindow, public QuilDaoRecordset {
public:
    QuilTextBox txtPrice;
    QuilComboBox cboCustomer;

    // The recordset opens in the base initializer, so a current row exists before Create builds
    // any window.
    explicit OrdersForm(QuilDaoDatabase& database) : QuilDaoRecordset(database, "Order [Details]") {}

    // Runs during window creation. Registering both members first, by class and under the same
    // names the form text gives them, lets the reader's controls be created into these members.
    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        AddControl(txtPrice, "TextBox", "txtPrice");
        AddControl(cboCustomer, "ComboBox", "cboCustomer");
        return QuilWindow::PreCreateWindow(params);
    }

    bool Create() {
        const char emptyBlobTable[4] = {};
        QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
        if (!reader->OpenBytes(kOrdersForm, sizeof kOrdersForm - 1, emptyBlobTable, sizeof emptyBlobTable)) return false;
        // CreateFromReader returns a Windows BOOL, so comparing with FALSE turns any non-zero
        // value into true.
        return CreateFromReader(nullptr, reader.Get()) != FALSE;
    }
};

class DatabaseBindingTest : public ::testing::Test {
protected:
    // Each test writes its own fixture file into a fresh temporary folder, so edits made by one
    // test are never seen by the next.
    void SetUp() override {
        file_ = folder_.path() / "fixture.db";
        quil::database::testing::WriteFixture(file_);
        database_ = std::make_unique<QuilDaoDatabase>(quil::database::testing::Utf8(file_).c_str());
    }

    // Members are destroyed in reverse order, so database_ closes the file before folder_ goes
    // away.
    TemporaryFolder folder_;
    std::filesystem::path file_;
    std::unique_ptr<QuilDaoDatabase> database_;
};

TEST_F(DatabaseBindingTest, ABoundListIsFilledFromATableAndFollowsTheField) {
    OrdersForm form(*database_);
    ASSERT_TRUE(form.Create());
    // Fills the combo box from Customers, taking the text from Name and the item data from ID; the
    // second item is the second customer, Brian, whose ID is 2.
    QuilDaoFillBoundList(*database_, form.cboCustomer, "Customers", "ID", "Name");
    ASSERT_EQ(form.cboCustomer.GetCount(), 2);
    QuilString text;
    form.cboCustomer.GetItemText(1, text);
    EXPECT_EQ(text, "Brian");
    EXPECT_EQ(form.cboCustomer.GetItemData(1), 2);

    // Selects the item whose item data equals the Customer field of the form's current row; index
    // 0 means that value matches the first customer's ID.
    QuilDaoSetBoundList(&form, "Customer", form.cboCustomer);
    EXPECT_EQ(form.cboCustomer.GetListIndex(), 0);
    ASSERT_TRUE(form.Edit());
    form.SetCollect_Int("Customer", 2);
    QuilDaoSetBoundList(&form, "Customer", form.cboCustomer);
    EXPECT_EQ(form.cboCustomer.GetListIndex(), 1);
    // A Null field matches no item, so the selection is cleared to -1 rather than left at the last
    // index.
    form.SetCollect_VARIANT("Customer", *QuilVariant::Null().Get());
    QuilDaoSetBoundList(&form, "Customer", form.cboCustomer);
    EXPECT_EQ(form.cboCustomer.GetListIndex(), -1);

    // Filling with the "<list>" table and empty field names leaves the existing two items in
    // place.
    QuilDaoFillBoundList(*database_, form.cboCustomer, "<list>", "", "");
    EXPECT_EQ(form.cboCustomer.GetCount(), 2);
}

TEST_F(DatabaseBindingTest, TheControlWithTheFocusIsMarkedChanged) {
    OrdersForm form(*database_);
    ASSERT_TRUE(form.Create());
    // The window has to be shown and in the foreground before SetFocus can give the text box the
    // keyboard focus the assertion checks.
    ShowWindow(form.m_hWnd, SW_SHOW);
    SetForegroundWindow(form.m_hWnd);
    SetFocus(form.txtPrice.m_hWnd);
    ASSERT_EQ(GetFocus(), form.txtPrice.m_hWnd);
    // Only the control holding the focus gets its first tag entry moved off TAG_CLEAR; the combo
    // box keeps it.
    QuilDaoMarkChanged(&form);
    EXPECT_NE(form.txtPrice.m_tag[0], TAG_CLEAR);
    EXPECT_EQ(form.cboCustomer.m_tag[0], TAG_CLEAR);
}

QuilComPtr<IPicture> RedBitmapPicture(int width, int height) {
    // The bitmap takes the screen's format; the screen DC is needed only for that and is released
    // at once.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    PICTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.picType = PICTYPE_BITMAP;
    description.bmp.hbitmap = bitmap;
    QuilComPtr<IPicture> picture;
    // Passing TRUE hands the bitmap over to the picture, which deletes it when its last reference
    // goes. If creation fails, the returned pointer stays null, which every caller asserts
    // against.
    OleCreatePictureIndirect(&description, IID_IPicture, TRUE, picture.PutVoid());
    return picture;
}

TEST_F(DatabaseBindingTest, APictureGoesIntoAFieldAndComesBack) {
    QuilDaoRecordset records(*database_, "Customers");
    QuilImage saved;
    saved.SetImage(RedBitmapPicture(24, 16).Get());
    ASSERT_NE(saved.GetImage(), nullptr);
    ASSERT_TRUE(records.Edit());
    // Stores the picture as a byte array in the Photo field of the current row, Ada's, and the
    // Update below writes it to the file.
    QuilDaoSavePicture(&records, "Photo", saved);
    EXPECT_EQ(records.GetCollect_Variant("Photo").Type(), VT_ARRAY | VT_UI1);
    ASSERT_TRUE(records.Update());

    // A second recordset reads the row back from the file, not from the first recordset's edit
    // buffer.
    QuilDaoRecordset again(*database_, "Customers");
    QuilImage loaded;
    QuilDaoLoadPicture(&again, "Photo", loaded);
    ASSERT_NE(loaded.GetImage(), nullptr);
    OLE_XSIZE_HIMETRIC savedWidth = 0, loadedWidth = 0;
    saved.GetImage()->get_Width(&savedWidth);
    loaded.GetImage()->get_Width(&loadedWidth);
    // Widths are compared in the HIMETRIC units the picture reports, so the round trip has to keep
    // the image's size.
    EXPECT_EQ(loadedWidth, savedWidth);

    again.MoveNext();  // Brian has no picture
    // loaded still holds Ada's picture at this point, so the null check shows that loading an
    // empty field clears the image instead of leaving the old one.
    QuilDaoLoadPicture(&again, "Photo", loaded);
    EXPECT_EQ(loaded.GetImage(), nullptr);
}

// What the generated code writes: member.SetImage(NULL), text.length(), variant.vt.
TEST(GeneratedCodeNeeds, NullImagesLengthsAndVariantTypes) {
    QuilImage image;
    image.SetImage(RedBitmapPicture(4, 4).Get());
    // Both NULL and nullptr are tried, because generated code writes NULL, an integer constant,
    // and each must still clear the image.
    image.SetImage(NULL);
    EXPECT_EQ(image.GetImage(), nullptr);
    image.SetImage(RedBitmapPicture(4, 4).Get());
    image.SetImage(nullptr);
    EXPECT_EQ(image.GetImage(), nullptr);

    EXPECT_EQ(QuilString("Ada").length(), 3);
    EXPECT_EQ(QuilString().length(), 0);

    QuilVariant value;
    EXPECT_EQ(value.vt, VT_EMPTY);
    value = QuilVariant::Long(7);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 7);
    const QuilVariant copy = value;
    EXPECT_EQ(copy.Type(), VT_I4);
    // Equal size means a QuilVariant takes exactly a VARIANT's storage with no extra fields, so
    // generated code can read vt and lVal directly as above.
    EXPECT_EQ(sizeof(QuilVariant), sizeof(VARIANT));
}

}  // namespace
