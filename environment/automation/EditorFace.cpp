// The editor of a code document as add-ins see it. The face keeps only the document's
// lifeline: once the document has gone, every call fails with "The document was closed".
#include <memory>

#include "automation/EnvironmentFaces.h"
#include "base/FaceGuard.h"
#include "editor/frmDocument.h"
#include "quil/QuilAutomationObject.h"

namespace {

// Error number raised, with the text below, whenever a call finds the document gone.
constexpr long kDocumentClosed = 8002;

// Runs body on the document while it lives; afterwards the call fails with a clear text.
template <typename Out, typename Body>
HRESULT WithLiveDocument(const std::shared_ptr<frmDocument*>& lifeline, Out* out, Body&& body) {
    // The out pointer is checked before anything else, so a null one gives E_POINTER even when the
    // document is still open. Calls with no out value pass the face's own this pointer, which is
    // never null, so for them this check always passes.
    if (!out) return E_POINTER;
    return FaceGuard([&] {
        // The shared slot is read afresh on every call rather than once at construction. A null in
        // the slot, or a document whose Handle() is null, counts as closed.
        frmDocument* document = *lifeline;
        if (!document || !document->Handle()) return RaiseAutomationError(kDocumentClosed, L"The document was closed");
        // The body runs only after both checks have passed. It writes the caller's out value
        // itself, and the call then reports S_OK.
        body(*document);
        return S_OK;
    });
}

// The code editor of one document as add-ins reach it. Every method except the file name and
// visibility properties goes through With, which looks up the document's tBox() on each call, so a
// face held past the document's life raises kDocumentClosed instead of touching a dead editor. The
// face holds only the shared lifeline slot, never the document or editor itself.
class EditorFace final : public QuilAutomationObject<IQuilEditor, &IID_IQuilEditor> {
public:
    // The face takes its own share of the slot, which keeps the slot alive but not the document it
    // points to.
    explicit EditorFace(std::shared_ptr<frmDocument*> lifeline) : lifeline_(std::move(lifeline)) {}

    HRESULT STDMETHODCALLTYPE get_Text(BSTR* value) override {
        // The string comes from AllocText, and under COM rules the caller owns and frees it.
        return With(value, [&](SourceEditor& editor) { *value = AllocText(editor.Text()); });
    }
    HRESULT STDMETHODCALLTYPE put_Text(BSTR value) override {
        // An edit like any other: it can be undone and marks the document changed.
        return With(this, [&](SourceEditor& editor) {
            // The selection is set first so that SetSelText then writes over whatever that
            // selection covers. Swapping the two lines would insert the text at the old selection
            // instead.
            editor.SetSelection(-1, -1, -1, 8192, -1);
            editor.SetSelText(FromBstr(value));
        });
    }
    // This reads the document's own m_FileName, so it goes through WithDocument and never reaches
    // for the editor.
    HRESULT STDMETHODCALLTYPE get_FileName(BSTR* value) override {
        return WithDocument(value, [&](frmDocument& document) { *value = AllocText(document.m_FileName); });
    }
    HRESULT STDMETHODCALLTYPE get_LineCount(long* value) override {
        return With(value, [&](SourceEditor& editor) { *value = editor.LineCount(); });
    }
    HRESULT STDMETHODCALLTYPE get_Line(long number, BSTR* value) override {
        // The number goes to the editor unchanged; this face does no range check on it.
        return With(value, [&](SourceEditor& editor) { *value = AllocText(editor.Line(number)); });
    }
    HRESULT STDMETHODCALLTYPE get_LineNum(long* value) override {
        return With(value, [&](SourceEditor& editor) { *value = editor.LineNum(); });
    }
    HRESULT STDMETHODCALLTYPE put_LineNum(long value) override {
        // There is no out value, so this is passed only to satisfy the null check in
        // WithLiveDocument.
        return With(this, [&](SourceEditor& editor) { editor.SetLineNum(value); });
    }
    HRESULT STDMETHODCALLTYPE get_ColNum(long* value) override {
        return With(value, [&](SourceEditor& editor) { *value = editor.ColNum(); });
    }
    HRESULT STDMETHODCALLTYPE put_ColNum(long value) override {
        return With(this, [&](SourceEditor& editor) { editor.SetColNum(value); });
    }
    HRESULT STDMETHODCALLTYPE get_Dirty(VARIANT_BOOL* value) override {
        return With(value, [&](SourceEditor& editor) { *value = ToVariantBool(editor.Dirty()); });
    }
    HRESULT STDMETHODCALLTYPE put_Dirty(VARIANT_BOOL value) override {
        // Any non-zero VARIANT_BOOL counts as true here, not only VARIANT_TRUE.
        return With(this, [&](SourceEditor& editor) { editor.SetDirty(value != VARIANT_FALSE); });
    }
    HRESULT STDMETHODCALLTYPE get_Held(VARIANT_BOOL* value) override {
        return With(value, [&](SourceEditor& editor) { *value = ToVariantBool(editor.Held()); });
    }
    HRESULT STDMETHODCALLTYPE put_Held(VARIANT_BOOL value) override {
        return With(this, [&](SourceEditor& editor) { editor.SetHeld(value != VARIANT_FALSE); });
    }
    HRESULT STDMETHODCALLTYPE get_SelText(BSTR* value) override {
        return With(value, [&](SourceEditor& editor) { *value = AllocText(editor.SelText()); });
    }
    HRESULT STDMETHODCALLTYPE put_SelText(BSTR value) override {
        return With(this, [&](SourceEditor& editor) { editor.SetSelText(FromBstr(value)); });
    }
    HRESULT STDMETHODCALLTYPE get_NoSelection(VARIANT_BOOL* value) override {
        return With(value, [&](SourceEditor& editor) { *value = ToVariantBool(editor.NoSelection()); });
    }
    HRESULT STDMETHODCALLTYPE get_hWnd(long* value) override {
        return With(value, [&](SourceEditor& editor) {
            *value = static_cast<long>(reinterpret_cast<LONG_PTR>(editor.hWnd()));
        });
    }
    // Visibility is taken from the document window's handle, not from the editor's hWnd.
    HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* value) override {
        return WithDocument(value, [&](frmDocument& document) {
            *value = ToVariantBool(IsWindowVisible(document.Handle()) != FALSE);
        });
    }
    HRESULT STDMETHODCALLTYPE SaveToFile(VARIANT_BOOL* saved) override {
        return With(saved, [&](SourceEditor& editor) { *saved = ToVariantBool(editor.SaveToFile()); });
    }
    HRESULT STDMETHODCALLTYPE MoveToLine(long number) override {
        return With(this, [&](SourceEditor& editor) { editor.MoveToLine(number); });
    }
    HRESULT STDMETHODCALLTYPE ReplaceLine(long number, BSTR text) override {
        return With(this, [&](SourceEditor& editor) { editor.ReplaceLine(number, FromBstr(text)); });
    }
    HRESULT STDMETHODCALLTYPE FindText(BSTR text, VARIANT_BOOL wholeWord, VARIANT_BOOL matchCase, VARIANT_BOOL down,
                                       VARIANT_BOOL* found) override {
        return With(found, [&](SourceEditor& editor) {
            *found = ToVariantBool(editor.FindText(FromBstr(text), wholeWord != VARIANT_FALSE,
                                                   matchCase != VARIANT_FALSE, down != VARIANT_FALSE));
        });
    }
    HRESULT STDMETHODCALLTYPE ReplaceAll(BSTR text, BSTR replacement, VARIANT_BOOL wholeWord, VARIANT_BOOL matchCase,
                                         VARIANT_BOOL down, VARIANT_BOOL selectionOnly) override {
        return With(this, [&](SourceEditor& editor) {
            editor.ReplaceAll(FromBstr(text), FromBstr(replacement), wholeWord != VARIANT_FALSE,
                              matchCase != VARIANT_FALSE, down != VARIANT_FALSE, selectionOnly != VARIANT_FALSE);
        });
    }
    HRESULT STDMETHODCALLTYPE GetSelection(long* startLine, long* startColumn, long* endLine, long* endColumn) override {
        // All four pointers are checked here because With tests only the single pointer it is
        // given, and this call passes this.
        if (!startLine || !startColumn || !endLine || !endColumn) return E_POINTER;
        return With(this, [&](SourceEditor& editor) {
            // The editor fills int slots, and they start at zero, so any slot GetSelection leaves
            // unwritten comes back to the add-in as 0.
            int values[4] = {};
            editor.GetSelection(&values[0], &values[1], &values[2], &values[3]);
            *startLine = values[0];
            *startColumn = values[1];
            *endLine = values[2];
            *endColumn = values[3];
        });
    }
    HRESULT STDMETHODCALLTYPE SetSelection(long startLine, long startColumn, long endLine, long endColumn,
                                           long flags) override {
        return With(this, [&](SourceEditor& editor) {
            editor.SetSelection(startLine, startColumn, endLine, endColumn, flags);
        });
    }
    HRESULT STDMETHODCALLTYPE Undo(VARIANT_BOOL* undone) override {
        return With(undone, [&](SourceEditor& editor) { *undone = ToVariantBool(editor.Undo()); });
    }
    HRESULT STDMETHODCALLTYPE Refresh() override {
        // A null rectangle with TRUE marks the whole client area for erasing and repainting. The
        // redraw happens later, when the window handles its paint message.
        return With(this, [&](SourceEditor& editor) { InvalidateRect(editor.hWnd(), nullptr, TRUE); });
    }

private:
    // Gives the body the document itself, for the properties that belong to the document rather
    // than to its editor.
    template <typename Out, typename Body>
    HRESULT WithDocument(Out* out, Body&& body) {
        return WithLiveDocument(lifeline_, out, std::forward<Body>(body));
    }
    template <typename Out, typename Body>
    HRESULT With(Out* out, Body&& body) {
        // Builds on WithDocument, so the closed-document check runs first. Only then is tBox()
        // reached, and the editor is fetched anew on each call.
        return WithDocument(out, [&](frmDocument& document) { body(document.tBox()); });
    }

    // The document's slot, shared with the document through Lifeline().
    std::shared_ptr<frmDocument*> lifeline_;
};

// The window of one code document as add-ins see it. Every method goes through the same lifeline
// check as the editor face, so once the document is closed each of them raises kDocumentClosed.
class DocumentWindowFace final : public QuilAutomationObject<IQuilDocumentWindow, &IID_IQuilDocumentWindow> {
public:
    explicit DocumentWindowFace(std::shared_ptr<frmDocument*> lifeline) : lifeline_(std::move(lifeline)) {}

    HRESULT STDMETHODCALLTYPE get_FileName(BSTR* value) override {
        return With(value, [&](frmDocument& document) { *value = AllocText(document.m_FileName); });
    }
    HRESULT STDMETHODCALLTYPE get_Editor(IQuilEditor** editor) override {
        // The document is known to be live at this point, so CreateEditorFace never gets null
        // here. Each read hands out a new editor face built from the same document's lifeline.
        return With(editor, [&](frmDocument& document) { *editor = CreateEditorFace(&document); });
    }
    HRESULT STDMETHODCALLTYPE get_hWnd(long* value) override {
        return With(value, [&](frmDocument& document) {
            *value = static_cast<long>(reinterpret_cast<LONG_PTR>(document.Handle()));
        });
    }
    HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* value) override {
        return With(value, [&](frmDocument& document) { *value = ToVariantBool(IsWindowVisible(document.Handle()) != FALSE); });
    }
    HRESULT STDMETHODCALLTYPE get_Tag(BSTR* value) override {
        // The text is always "doc", but asking for it still fails once the document has closed.
        return With(value, [&](frmDocument&) { *value = AllocText(L"doc"); });
    }

private:
    template <typename Out, typename Body>
    HRESULT With(Out* out, Body&& body) {
        return WithLiveDocument(lifeline_, out, std::forward<Body>(body));
    }

    std::shared_ptr<frmDocument*> lifeline_;
};

}  // namespace

IQuilEditor* CreateEditorFace(frmDocument* document) {
    // A null document gives null rather than an error. Each call builds a separate face holding
    // its own share of the lifeline.
    return document ? new EditorFace(document->Lifeline()) : nullptr;
}

IQuilDocumentWindow* CreateDocumentWindowFace(frmDocument* document) {
    return document ? new DocumentWindowFace(document->Lifeline()) : nullptr;
}
