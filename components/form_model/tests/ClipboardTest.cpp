// Cut, copy, paste and duplicate: controls travel between documents with new names where
// needed and with their pictures; the payload's text is readable; the private format
// round-trips and refuses what is not one.
#include <gtest/gtest.h>

#include <string>

#include "FormClipboard.h"
#include "FormEditing.h"
#include "PropertySet.h"
#include "TestSupport.h"

using namespace corvane;
using namespace corvane::testing;
using namespace std::string_literals;

namespace {

// value_or(0) gives 0 for a name the document does not have.
ControlId Id(const FormDocument& document, std::string_view name) { return document.FindByName(name).value_or(0); }

// Find is dereferenced unchecked, so every id given must exist in the document.
std::vector<std::string> Names(const FormDocument& document, const std::vector<ControlId>& ids) {
    std::vector<std::string> names;
    for (const ControlId id : ids) names.emplace_back(document.Find(id)->Name());
    return names;
}

class ClipboardBetweenForms : public ::testing::Test {
protected:
    // Each test gets a fresh pair: the welcome sample with its blob table as the source, and the
    // small form as the target.
    void SetUp() override {
        welcome_ = RepositoryForm("samples/welcome/welcome.form");
        LoadOrFail(source, welcome_.text, welcome_.blobs, true);
        LoadOrFail(target, SmallForm());
    }
    FormFile welcome_;
    FormDocument source;
    FormDocument target;
};

}  // namespace

TEST(Clipboard, CopiedTextIsTheControlsBlocksWithTheirOwnPictureNumbers) {
    const FormFile sample = RepositoryForm("samples/forms/Sample.form");
    FormDocument source;
    LoadOrFail(source, sample.text, sample.blobs, true);
    // The image shows the form's second picture; the ActiveX control names it too.
    ASSERT_EQ(PropertySet(source, Id(source, "axThing")).AddUserProperty("Icon2", "BLOB:2"), kSetOk);
    const ClipboardPayload payload = CopyControls(source, {Id(source, "axThing"), Id(source, "imgIcon")});
    ASSERT_EQ(payload.blobs.size(), 1u) << "one picture, carried once";
    EXPECT_EQ(payload.blobs[0], *source.Blobs().Get(2));
    // In text order, CR LF line ends, references counted in the payload.
    EXPECT_EQ(payload.text.rfind("BeginControl Control!Image\r\n(Name)= imgIcon\r\n", 0), 0u);
    EXPECT_NE(payload.text.find("Picture= BLOB:1\r\n"), std::string::npos);
    // Both references are renumbered to the payload's own table, so blob 2 becomes BLOB:1 and no
    // BLOB:2 remains.
    EXPECT_NE(payload.text.find("Icon2= BLOB:1\r\n"), std::string::npos);
    EXPECT_EQ(payload.text.find("BLOB:2"), std::string::npos);
    EXPECT_NE(payload.text.find("Sub= IDispatchStart\r\nInner= inner value\r\n"), std::string::npos);
    // "EndControl\r\n" is 12 characters long, so the text must end with a whole closing line.
    EXPECT_EQ(payload.text.substr(payload.text.size() - 12), "EndControl\r\n");
    // Every CR is counted, and so is every CR LF pair. Equal counts mean no CR stands alone.
    std::size_t returns = 0, lineEnds = 0;
    for (std::size_t i = 0; i < payload.text.size(); ++i) {
        returns += payload.text[i] == '\r';
        lineEnds += payload.text.compare(i, 2, "\r\n") == 0;
    }
    EXPECT_EQ(returns, lineEnds);
}

TEST_F(ClipboardBetweenForms, PastingIntoAnotherFormRenamesAndBringsThePictures) {
    source.SetSelection({Id(source, "imgLogo"), Id(source, "cmdOK"), Id(source, "txtName")});
    const ClipboardPayload payload = CopySelection(source);
    const std::string targetBefore = target.SaveText();
    const std::string blobsBefore = target.SaveBlobs();

    const std::vector<ControlId> pasted = Paste(target, payload);
    // cmdOK and txtName are taken in the small form; imgLogo is free.
    EXPECT_EQ(Names(target, pasted), (std::vector<std::string>{"imgLogo", "txtName1", "cmdOK1"}));
    EXPECT_EQ(target.Selection(), pasted);
    EXPECT_EQ(target.Blobs().Count(), 1);
    EXPECT_EQ(*target.Blobs().Get(1), *source.Blobs().Get(1));
    PropertySet image(target, pasted[0]);
    EXPECT_EQ(image.GetPropertyText("Picture"), "BLOB:1");
    EXPECT_EQ(image.GetPropertyValue("Picture"), "(Bitmap)");
    // Tab indexes follow the form's last (0 and 1); bindings stay with the form they came from.
    EXPECT_EQ(PropertySet(target, pasted[1]).GetPropertyValue("TabIndex"), "2");
    EXPECT_EQ(PropertySet(target, pasted[2]).GetPropertyValue("TabIndex"), "3");
    // The new lines end as the target's do; geometry and other lines are kept.
    const std::string text = target.SaveText();
    // The target's file ends lines with a bare CR, so no CR LF may appear after the paste.
    EXPECT_EQ(text.find("\r\n"), std::string::npos);
    EXPECT_EQ(PropertySet(target, pasted[2]).GetPropertyValue("Caption"), "OK");
    EXPECT_EQ(ControlRect(*target.Find(pasted[2])), ControlRect(*source.Find(Id(source, "cmdOK"))));

    // One step: undo takes everything back, the blob table included.
    EXPECT_EQ(target.History().UndoCount(), 1u);
    EXPECT_EQ(target.UndoLabel(), "Paste");
    target.Undo();
    EXPECT_EQ(target.SaveText(), targetBefore);
    EXPECT_EQ(target.SaveBlobs(), blobsBefore);
    target.Redo();
    EXPECT_EQ(target.SaveText(), text);
}

TEST_F(ClipboardBetweenForms, EventBindingsStayBehind) {
    const ClipboardPayload payload = CopyControls(target, {Id(target, "cmdOK")});
    EXPECT_NE(payload.text.find("Click= When_cmdOKClick"), std::string::npos);
    FormDocument other;
    LoadOrFail(other, "BeginForm Form\r(Name)= frmOther\rEndForm\r");
    const std::vector<ControlId> pasted = Paste(other, payload);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(other.Find(pasted[0])->Name(), "cmdOK");
    EXPECT_EQ(PropertySet(other, pasted[0]).GetEventHandler("Click"), "");
    // The Click line is in the payload, but the pasted control keeps an empty events block.
    EXPECT_NE(other.SaveText().find("BeginEvents\rEndEvents\rEndControl\rEndForm\r"), std::string::npos);
}

TEST_F(ClipboardBetweenForms, CutFromOneDocumentPasteIntoAnother) {
    source.SetSelection({Id(source, "cmdAbout"), Id(source, "imgLogo")});
    const std::size_t before = source.ControlCount();
    const ClipboardPayload payload = CutSelection(source);
    EXPECT_EQ(source.ControlCount(), before - 2);
    EXPECT_EQ(source.History().UndoCount(), 1u);
    EXPECT_EQ(source.UndoLabel(), "Cut");
    // Through the private format, as the system clipboard carries it.
    ClipboardPayload carried;
    // The payload goes through the private format as the system clipboard would carry it, and it
    // must come back equal.
    ASSERT_TRUE(DecodeClipboard(EncodeClipboard(payload), carried));
    EXPECT_EQ(carried, payload);
    const std::vector<ControlId> pasted = Paste(target, carried, 10, 20);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(ControlRect(*target.Find(Id(target, "imgLogo"))), (Rect{22, 32, 70, 80}));
    EXPECT_EQ(PropertySet(target, Id(target, "imgLogo")).GetPropertyValue("Picture"), "(Bitmap)");
    source.Undo();
    // Undoing the Cut restores the welcome form byte for byte.
    EXPECT_EQ(source.SaveText(), welcome_.text);
}

TEST_F(ClipboardBetweenForms, PastingTwiceAndDuplicatingGiveNewNames) {
    const ClipboardPayload payload = CopyControls(target, {Id(target, "cmdOK"), Id(target, "lblName")});
    EXPECT_EQ(Names(target, Paste(target, payload)), (std::vector<std::string>{"cmdOK1", "lblName1"}));
    // Pasting the same payload again moves each name's number on from 1 to 2.
    EXPECT_EQ(Names(target, Paste(target, payload)), (std::vector<std::string>{"cmdOK2", "lblName2"}));

    FormDocument document;
    LoadOrFail(document, "BeginForm Form\r(Name)= f\rEndForm\r");
    const ControlId first = CreateControl(document, "Control!Button", {8, 8, 88, 33});
    document.SetSelection({first});
    const std::vector<ControlId> copies = DuplicateSelection(document, 8, 8);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(document.Find(copies[0])->Name(), "cmd2");
    // Duplicating with offset 8, 8 moves {8, 8, 88, 33} to {16, 16, 96, 41}.
    EXPECT_EQ(ControlRect(*document.Find(copies[0])), (Rect{16, 16, 96, 41}));
    EXPECT_EQ(document.Selection(), copies);
    EXPECT_EQ(document.UndoLabel(), "Duplicate");
    // Two steps: the create and the duplicate.
    EXPECT_EQ(document.History().UndoCount(), 2u);
    document.SetSelection({});
    // With nothing selected, duplicating gives no copies.
    EXPECT_TRUE(DuplicateSelection(document, 8, 8).empty());
}

TEST_F(ClipboardBetweenForms, PlainTextFromAnEditor) {
    // What a person might paste: line feeds only, a reference to a picture that did not
    // come along, a block of an unusable kind, and a whole form around the controls.
    const ClipboardPayload typed{
        "BeginForm Form\n(Name)= frmElse\nBeginControl Control!Label\n(Name)= lblTyped\n(Top)= 5\n(Left)= 6\n"
        "(Height)= 17\n(Width)= 90\nCaption= Typed\nEndControl\nBeginControl bad kind\n(Name)= x\nEndControl\n"
        "BeginControl Control!Image\n(Name)= 9bad name\nPicture= BLOB:3\nEndControl\nEndForm\n",
        {}};
    const std::vector<ControlId> pasted = Paste(target, typed);
    ASSERT_EQ(pasted.size(), 2u);
    // The block of an unusable kind is dropped. The invalid name "9bad name" becomes img1, and the
    // surrounding form lines are ignored.
    EXPECT_EQ(Names(target, pasted), (std::vector<std::string>{"lblTyped", "img1"}));
    EXPECT_EQ(PropertySet(target, pasted[0]).GetPropertyValue("Caption"), "Typed");
    // BLOB:3 came without its picture, so the reference is cleared and the target's blob table
    // stays empty.
    EXPECT_EQ(PropertySet(target, pasted[1]).GetPropertyText("Picture"), "");
    EXPECT_EQ(target.Blobs().Count(), 0);

    // Nothing to paste: no step.
    Paste(target, ClipboardPayload{"just words\r\n", {}});
    // Text with no control blocks pastes nothing and adds no step, so only the earlier paste is
    // counted.
    EXPECT_EQ(target.History().UndoCount(), 1u);
}

TEST(ClipboardFormat, RefusesWhatIsNotAPayload) {
    // The s suffix keeps the embedded zero bytes, so the round trip covers binary blob content.
    const ClipboardPayload payload{"BeginControl Control!Label\r\nEndControl\r\n", {"BMxx", "\0\0\1\0yy"s}};
    const std::string bytes = EncodeClipboard(payload);
    ClipboardPayload decoded{"kept", {}};
    for (const std::string& bad : {""s, "BeginControl"s, bytes.substr(0, 20), bytes.substr(0, bytes.size() - 1),
                                   "X"s + bytes.substr(1)}) {
        // Each refused input (empty, a bare keyword, truncated, one byte short, or with its first
        // byte changed) must leave the output untouched.
        EXPECT_FALSE(DecodeClipboard(bad, decoded)) << bad.size();
        EXPECT_EQ(decoded.text, "kept");
    }
    ASSERT_TRUE(DecodeClipboard(bytes, decoded));
    EXPECT_EQ(decoded, payload);
}
