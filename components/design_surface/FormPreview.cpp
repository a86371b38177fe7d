/*
 * Opens a modeless runtime window that shows the form as it will run. The document's text and blob
 * table are saved and handed to the runtime's form reader. A PreviewForm supplies the control
 * objects and shape table that the generated form class would carry. It collects them in its
 * constructor and registers them in PreCreateWindow, before the base class creates the window from
 * the reader.
 */
#include "FormPreview.h"

#include <memory>
#include <string>
#include <vector>

#include "RuntimeHost.h"
#include "ShapeTable.h"
#include "quil/QuilWindow.h"
#include "quil/form/ControlKinds.h"

namespace corvane {
namespace {

class PreviewForm final : public QuilWindow {
public:
    explicit PreviewForm(const FormDocument& document) {
        shapes_.Build(document);
        // names_, kinds_ and controls_ are filled together, so one index names the same control in
        // all three when PreCreateWindow registers them.
        for (std::size_t i = 0; i < document.ControlCount(); ++i) {
            const FormBlock& block = document.ControlAt(i);
            const quil::form::ControlKind* kind = quil::form::FindControlKind(block.Kind());
            // ActiveX controls have no member: the runtime makes them from their kind.
            if (!kind || !kind->runtimeClass) continue;
            if (std::unique_ptr<QuilControl> control = NewRuntimeControl(block.Kind())) {
                names_.emplace_back(block.Name());
                kinds_.emplace_back(kind->shortName);
                controls_.push_back(std::move(control));
            }
        }
    }
    ~PreviewForm() override {
        // The controls go first, as a form class's member objects do.
        controls_.clear();
    }

    BOOL PreCreateWindow(CREATESTRUCTA& params) override {
        for (std::size_t i = 0; i < controls_.size(); ++i)
            AddControl(controls_[i].get(), kinds_[i].c_str(), names_[i].c_str());  // past 255, as the runtime allows
        SetShapeTable(shapes_.Records());
        return QuilWindow::PreCreateWindow(params);
    }

private:
    ShapeTable shapes_;
    std::vector<std::unique_ptr<QuilControl>> controls_;
    std::vector<std::string> names_, kinds_;
};

}  // namespace

HWND ShowFormPreview(const FormDocument& document, HWND owner) {
    const std::string text = document.SaveText();
    // When the blob table cannot be read, four zero bytes go to the reader in its place.
    const std::string blobs = document.Blobs().Readable() ? document.SaveBlobs() : std::string(4, '\0');
    QuilComPtr<QuilFormReader> reader = QuilFormReader::Create();
    if (!reader->OpenBytes(text.data(), text.size(), blobs.data(), blobs.size())) return nullptr;
    auto preview = std::make_unique<PreviewForm>(document);
    if (!preview->CreateFromReader(owner, reader.Get())) {
        // A window made before the failure is destroyed here, before the unique_ptr deletes its
        // object.
        if (preview->m_hWnd) DestroyWindow(preview->m_hWnd);
        return nullptr;
    }
    const HWND window = preview->m_hWnd;
    preview->SetAutoDelete(true);
    preview.release();  // it deletes itself when its window is destroyed
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

}  // namespace corvane
