// Undo and redo: gesture sequences whose every undo gives back the bytes before the
// gesture (all the way to the file as it was) and whose redo gives the edited bytes again;
// a drag is one step; controls deleted and re-created are found by their ids; the dirty
// flag follows the saved point.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "FormClipboard.h"
#include "FormEditing.h"
#include "PropertySet.h"
#include "TestSupport.h"

using namespace corvane;
using namespace corvane::testing;
using namespace std::string_literals;

namespace {

// A labelled action on the document; the label shows in failure traces.
struct Gesture {
    const char* what;
    std::function<void(FormDocument&)> run;
};

// Unknown names give id 0, so a gesture on a missing name passes 0 on.
ControlId Id(const FormDocument& document, std::string_view name) { return document.FindByName(name).value_or(0); }

// Text and .dtx bytes together, so a picture change that touches only the blobs still counts as a
// change.
struct Saved {
    std::string text, blobs;
    bool operator==(const Saved&) const = default;
};
Saved SavedBytes(const FormDocument& document) { return {document.SaveText(), document.SaveBlobs()}; }

// A 62-byte file starting with BM, which the picture gesture reads from the memory file system.
std::string Bitmap() {
    std::string bytes = "BM"s + std::string(60, '\x11');
    return bytes;
}

// Brackets the moves in one step, so six moves of (3, -2) become one undo entry that shifts the
// controls by (18, -12) in all.
void Drag(FormDocument& document, std::vector<ControlId> ids, int steps, int dx, int dy) {
    document.BeginStep("Move");
    for (int i = 0; i < steps; ++i) MoveControls(document, ids, dx, dy);
    document.EndStep();
}

// Runs the gestures, checks that each is one step, then undoes and redoes them one by one
// against the bytes recorded after each.
void CheckSequence(const std::vector<Gesture>& gestures, FileSystem* files = nullptr) {
    // after[0] is the loaded file and after[k + 1] the bytes after gesture k, so undoing gesture k
    // must give after[k] and redoing it after[k + 1].
    const FormFile welcome = RepositoryForm("samples/welcome/welcome.form");
    FormDocument document;
    // When a file system is given, gestures that read picture files go through it.
    if (files) document.SetFileSystem(files);
    LoadOrFail(document, welcome.text, welcome.blobs, true);
    std::vector<Saved> after{SavedBytes(document)};
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.what);
        const std::size_t steps = document.History().UndoCount();
        gesture.run(document);
        EXPECT_EQ(document.History().UndoCount(), steps + 1) << "one gesture, one step";
        after.push_back(SavedBytes(document));
        EXPECT_NE(after.back(), after[after.size() - 2]) << "the gesture changed the form";
    }
    EXPECT_TRUE(document.Dirty());
    // k-- > 0 counts from the last gesture down to 0 without unsigned wrap-around.
    for (std::size_t k = gestures.size(); k-- > 0;) {
        SCOPED_TRACE(std::string("undo ") + gestures[k].what);
        // Every step must carry a non-empty label.
        EXPECT_EQ(document.UndoLabel().empty(), false);
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(SavedBytes(document), after[k]);
    }
    EXPECT_FALSE(document.CanUndo());
    // Once every gesture is undone, the bytes are the file's and the document counts as saved
    // again.
    EXPECT_EQ(document.SaveText(), welcome.text);
    EXPECT_EQ(document.SaveBlobs(), welcome.blobs);
    EXPECT_FALSE(document.Dirty());
    for (std::size_t k = 0; k < gestures.size(); ++k) {
        SCOPED_TRACE(std::string("redo ") + gestures[k].what);
        ASSERT_TRUE(document.Redo());
        EXPECT_EQ(SavedBytes(document), after[k + 1]);
    }
    EXPECT_FALSE(document.CanRedo());
    // Redoing past the saved point makes the document dirty again.
    EXPECT_TRUE(document.Dirty());
}

}  // namespace

// Later gestures act on what earlier ones left: caption it and the drag use the selection the
// drawn button ended in.
TEST(Undo, DrawingAndArranging) {
    CheckSequence({
        {"draw a button", [](FormDocument& d) { CreateControl(d, "Control!Button", {20, 240, 100, 265}); }},
        {"drag it", [](FormDocument& d) { Drag(d, d.Selection(), 6, 3, -2); }},
        {"caption it", [](FormDocument& d) { PropertySet(d, d.Selection()[0]).SetPropertyValue("Caption", "&Help", true); }},
        {"select two and align them",
         [](FormDocument& d) {
             d.SetSelection({Id(d, "cmdOK"), Id(d, "cmd1")});
             AlignControls(d, AlignEdge::Top);
         }},
        {"size them", [](FormDocument& d) { SizeControls(d, SizeRule::Widest); }},
        {"bring to front", [](FormDocument& d) { BringToFront(d, {Id(d, "lblTitle")}); }},
        {"send to back", [](FormDocument& d) { SendToBack(d, {Id(d, "cmdClose"), Id(d, "txtName")}); }},
        {"reorder tabs", [](FormDocument& d) { MoveInTabOrder(d, Id(d, "cmdClose"), 0); }},
        {"delete two", [](FormDocument& d) { DeleteControls(d, {Id(d, "cmd1"), Id(d, "lblName")}); }},
        {"draw a shape", [](FormDocument& d) { CreateControl(d, "Shape!RoundRect", {0, 0, 40, 40}); }},
    });
}

// The picture gesture reads pictures/new.bmp from the memory file system, and the bytes it brings
// in are part of the saved state the checks compare.
TEST(Undo, PropertiesPicturesAndEvents) {
    MemoryFileSystem files;
    files.files["pictures/new.bmp"] = Bitmap();
    CheckSequence(
        {
            {"picture from a file",
             [](FormDocument& d) { PropertySet(d, Id(d, "cmdAbout")).SetPropertyValue("Picture", "pictures/new.bmp", true); }},
            {"font", [](FormDocument& d) { PropertySet(d, Id(d, "txtName")).SetPropertyValue("Font", "Arial, -14, 700", true); }},
            {"style bits", [](FormDocument& d) { PropertySet(d, Id(d, "txtName")).SetPropertyValue("MultiLine", "-1", true); }},
            {"bind", [](FormDocument& d) { PropertySet(d, Id(d, "cmdOK")).SetEventHandler("When_cmdOKClick", "Click"); }},
            {"rename", [](FormDocument& d) { PropertySet(d, Id(d, "cmdOK")).SetPropertyValue("(Name)", "cmdAccept", true); }},
            {"class of the form", [](FormDocument& d) { PropertySet(d, kFormId).AddUserProperty("Author", "Ada"); }},
            {"caption on three",
             [](FormDocument& d) {
                 // Sets BackColor on three controls in one step; cmdAccept exists only because the
                 // rename ran earlier in the sequence.
                 SetPropertyOnControls(d, {Id(d, "cmdAbout"), Id(d, "cmdAccept"), Id(d, "cmdClose")}, "BackColor", "255",
                                       true);
             }},
            {"duplicate", [](FormDocument& d) {
                 d.SetSelection({Id(d, "cmdAbout"), Id(d, "imgLogo")});
                 // Duplicates the two selected controls, offset by 8 in each direction, as one
                 // step.
                 DuplicateSelection(d, 8, 8);
             }},
        },
        &files);
}

// Steps refer to controls by id, so a step recorded before a delete still applies once the delete
// is undone, and again after both are redone.
TEST(Undo, AControlDeletedAndRecreatedIsFoundByItsId) {
    const FormFile welcome = RepositoryForm("samples/welcome/welcome.form");
    FormDocument document;
    LoadOrFail(document, welcome.text, welcome.blobs, true);
    const ControlId ok = Id(document, "cmdOK");
    ASSERT_EQ(PropertySet(document, ok).SetPropertyValue("Caption", "Fine", true), kSetOk);  // step 1 names ok
    DeleteControls(document, {ok});                                                         // step 2 removes it
    const Saved edited = SavedBytes(document);
    ASSERT_TRUE(document.Undo());  // ok comes back...
    ASSERT_TRUE(document.Undo());  // ...and step 1 finds it again
    EXPECT_EQ(document.SaveText(), welcome.text);
    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(SavedBytes(document), edited);

    // A control created, changed, undone away and redone keeps its id, so the later step
    // still applies to it.
    const ControlId made = CreateControl(document, "Control!CheckBox", {10, 10, 110, 27});
    ASSERT_EQ(PropertySet(document, made).SetPropertyValue("Value", "1", true), kSetOk);
    const Saved withCheckBox = SavedBytes(document);
    document.Undo();
    document.Undo();
    // Undoing the creation removes the control, yet redoing brings it back under the same id.
    EXPECT_FALSE(document.Find(made));
    document.Redo();
    document.Redo();
    EXPECT_EQ(SavedBytes(document), withCheckBox);
    // The value reads back with its label, not as the bare 1 that was set.
    EXPECT_EQ(PropertySet(document, made).GetPropertyValue("Value"), "1 - Checked");
}

TEST(Undo, ADragIsOneStepAndCancellingPutsEverythingBack) {
    const FormFile welcome = RepositoryForm("samples/welcome/welcome.form");
    FormDocument document;
    LoadOrFail(document, welcome.text, welcome.blobs, true);
    ChangeLog log(document);
    const std::vector<ControlId> ids = {Id(document, "cmdOK"), Id(document, "cmdClose")};
    document.SetSelection(ids);
    log.changes.clear();
    document.BeginStep("Move");
    // Each of the twenty one-pixel moves notifies, but none becomes undoable until EndStep.
    for (int i = 0; i < 20; ++i) MoveControls(document, ids, 1, 1);
    EXPECT_EQ(log.changes.size(), 20u) << "the window repaints while the drag goes on";
    EXPECT_FALSE(document.CanUndo()) << "no undo in the middle of a gesture";
    EXPECT_FALSE(document.Undo());
    document.EndStep();
    EXPECT_EQ(document.History().UndoCount(), 1u);
    EXPECT_EQ(document.UndoLabel(), "Move");
    // cmdOK sits at Left 300 in the file, so twenty moves of 1 give 320.
    EXPECT_EQ(document.Find(ids[0])->Left(), 320);

    document.BeginStep("Move");
    MoveControls(document, ids, 50, 50);
    DeleteControls(document, {ids[1]});
    CreateControl(document, "Control!Label", {0, 0, 10, 10});
    // Cancelling rolls back the move, the delete and the create, restores the selection and
    // records nothing.
    document.CancelStep();
    EXPECT_EQ(document.Find(ids[0])->Left(), 320);
    EXPECT_TRUE(document.Find(ids[1]));
    EXPECT_EQ(document.Selection(), ids);
    EXPECT_EQ(document.History().UndoCount(), 1u);
    // Only the committed drag is in the history, so one undo returns to the file.
    document.Undo();
    EXPECT_EQ(document.SaveText(), welcome.text);
}

// Each action changes nothing: a zero move, setting the control's own rectangle, a step with an
// edit but no change, and bringing forward the label that is already last.
TEST(Undo, StepsThatChangeNothingLeaveNoHistory) {
    FormDocument document;
    LoadOrFail(document, SmallForm());
    const ControlId ok = Id(document, "cmdOK");
    MoveControls(document, {ok}, 0, 0);
    SetControlRect(document, ok, ControlRect(*document.Find(ok)));
    document.BeginStep("Nothing");
    document.Edit(ok);
    document.EndStep();
    BringToFront(document, {Id(document, "lblName")});  // already in front
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.Dirty());
}

TEST(Undo, MisuseIsRefusedOrRolledBack) {
    FormDocument document;
    LoadOrFail(document, SmallForm());
    // Edit and RemoveControl called outside any step are refused with logic_error.
    EXPECT_THROW(document.Edit(kFormId), std::logic_error);
    EXPECT_THROW(document.RemoveControl(Id(document, "cmdOK")), std::logic_error);
    // An exception inside a step cancels it.
    try {
        // The step is destroyed during unwinding without being ended, which cancels it and puts
        // cmdOK back.
        EditStep step(document, "Half");
        MoveControls(document, {Id(document, "cmdOK")}, 5, 5);
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(document.InStep());
    EXPECT_EQ(document.SaveText(), SmallForm());
    EXPECT_FALSE(document.CanUndo());
    {
        EditStep step(document, "Unknown");
        // An unknown id is out_of_range even inside a step.
        EXPECT_THROW(document.Edit(999), std::out_of_range);
    }
}

TEST(Undo, ANewStepAfterUndoingDropsTheRedo) {
    FormDocument document;
    LoadOrFail(document, SmallForm());
    // Two creations with one undone; the label's step then discards the undone one, leaving two
    // steps.
    CreateControl(document, "Control!Button", {});
    CreateControl(document, "Control!Button", {});
    document.Undo();
    EXPECT_TRUE(document.CanRedo());
    CreateControl(document, "Control!Label", {});
    EXPECT_FALSE(document.CanRedo());
    EXPECT_EQ(document.History().UndoCount(), 2u);
}

// Dirty means the state differs from the saved point; once a new step discards the redo that held
// that point, no undo or redo reaches it again.
TEST(Undo, TheDirtyFlagFollowsTheSavedPoint) {
    FormDocument document;
    LoadOrFail(document, SmallForm());
    ChangeLog log(document);
    auto edit = [&] { MoveControls(document, {Id(document, "cmdOK")}, 1, 0); };
    const struct Step {
        const char* what;
        std::function<void()> run;
        bool dirty;
    } steps[] = {
        {"edit", edit, true},
        {"undo to the file", [&] { document.Undo(); }, false},
        {"redo", [&] { document.Redo(); }, true},
        {"save", [&] { document.MarkSaved(); }, false},
        {"edit again", edit, true},
        {"undo to the save", [&] { document.Undo(); }, false},
        {"undo past the save", [&] { document.Undo(); }, true},
        {"redo to the save", [&] { document.Redo(); }, false},
        {"undo past it again", [&] { document.Undo(); }, true},
        {"a new step: the saved point is gone", edit, true},
        {"undo", [&] { document.Undo(); }, true},
        {"save", [&] { document.MarkSaved(); }, false},
        {"forced dirty", [&] { document.SetDirty(true); }, true},
        {"SetDirty(false) saves the point", [&] { document.SetDirty(false); }, false},
    };
    bool dirty = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        log.changes.clear();
        step.run();
        EXPECT_EQ(document.Dirty(), step.dirty);
        // change.dirty marks a flip of the flag in either direction, so it must be reported
        // exactly when the expected flag differs from the previous one, such as on undoing back to
        // the file.
        EXPECT_EQ(log.AnyDirty(), step.dirty != dirty) << "told exactly when the flag changes";
        dirty = step.dirty;
    }
}

TEST(Undo, TheHistoryCanBeLimited) {
    FormDocument document;
    LoadOrFail(document, SmallForm());
    // Only the last three steps are kept: five moves take cmdOK from Left 20 to 25, and undoing
    // the three kept ones stops at 22.
    document.History().SetLimit(3);
    for (int i = 0; i < 5; ++i) MoveControls(document, {Id(document, "cmdOK")}, 1, 0);
    EXPECT_EQ(document.History().UndoCount(), 3u);
    while (document.Undo()) {
    }
    EXPECT_EQ(document.Find(Id(document, "cmdOK"))->Left(), 22);
    EXPECT_TRUE(document.Dirty()) << "the file's state is no longer in the history";
}

// A long pseudo-random walk of operations; every undo and redo lands on the bytes of the
// step it goes back or forward to.
TEST(Undo, ALongWalkUndoesAndRedoesExactly) {
    const FormFile welcome = RepositoryForm("samples/welcome/welcome.form");
    FormDocument document;
    LoadOrFail(document, welcome.text, welcome.blobs, true);
    std::uint32_t seed = 12345;
    // A linear congruential step from a fixed seed, so the walk is the same on every run; the low
    // 8 bits are dropped before the remainder.
    auto next = [&](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    const char* kinds[] = {"Control!Button", "Control!Label", "Shape!Rect", "Control!ListBox", "My.Control"};
    std::vector<Saved> states{SavedBytes(document)};
    ClipboardPayload clip;
    for (int i = 0; i < 300; ++i) {
        const std::vector<ControlId> ids = document.ControlIds();
        // With no controls left, any is 0, and the operations below must then leave the form
        // alone.
        const ControlId any = ids.empty() ? 0 : ids[next(static_cast<std::uint32_t>(ids.size()))];
        switch (next(9)) {
        case 0: CreateControl(document, kinds[next(5)], Rect{0, 0, 0, 0}); break;
        case 1: DeleteControls(document, {any}); break;
        case 2: Drag(document, {any}, 3, 1 + static_cast<int>(next(4)), 2); break;
        case 3: PropertySet(document, any).SetPropertyValue("Caption", "c" + std::to_string(i), true); break;
        case 4: BringToFront(document, {any}); break;
        case 5: SendToBack(document, {any}); break;
        // Copying makes no step; the clip is kept for later pastes, and a paste before any copy
        // uses an empty payload.
        case 6: clip = CopyControls(document, {any}); break;
        case 7: Paste(document, clip, 4, 4); break;
        case 8: PropertySet(document, any).SetEventHandler("When_" + std::to_string(i), "MouseDown"); break;
        }
        // states holds the loaded file plus one entry per step, so a step was added exactly when
        // UndoCount equals its size: with 1 entry and 0 steps, one new step gives 1 == 1.
        if (document.History().UndoCount() == states.size()) states.push_back(SavedBytes(document));
        else ASSERT_EQ(SavedBytes(document), states.back()) << "an operation that made no step changed the form";
    }
    // Most of the 300 operations must have made a step for the walk to test much.
    ASSERT_GT(states.size(), 200u);
    // Starts at the entry before the last, since the document already sits on states.back().
    for (std::size_t k = states.size() - 1; k-- > 0;) {
        ASSERT_TRUE(document.Undo());
        ASSERT_EQ(SavedBytes(document), states[k]) << "undo to step " << k;
    }
    // The walk never saved, so undoing all the way back to the file clears the dirty flag.
    EXPECT_FALSE(document.Dirty());
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(document.Redo());
        ASSERT_EQ(SavedBytes(document), states[k]) << "redo to step " << k;
    }
}
