// Finish: the files the core makes are written, then added to the project; a file that
// can not be written is said, and the wizard stays open with every answer kept.
#include "Controls.h"
#include "FileOutput.h"
#include "Generator.h"
#include "Prompts.h"
#include "Text.h"
#include "WizardWindow.h"
#include "quil/QuilOwners.h"

namespace quil::tablemaker::win {

bool WizardWindow::Finish() {
    if (step_ != Step::Names) return false;
    ReadChoices();
    ReadNames();
    if (state_.objectName.empty() || state_.implementationFile.empty() || state_.definitionFile.empty()) {
        Ask(window_, "Enter the object's name and the names of both files!");
        return false;
    }
    if (!WriteFiles()) return false;
    DestroyWindow(window_);
    return true;
}

bool WizardWindow::WriteFiles() {
    templates_->SetLibrarySuffix(state_.LibrarySuffix());
    std::vector<GeneratedFile> files;
    std::string failure;
    {
        // Widths are measured in the wizard's own font, as the form will show its labels.
        QuilWindowDC screen(window_);
        QuilSelection font(screen.Get(), WizardFont());
        LayoutMetrics metrics;
        metrics.screenHeight = GetSystemMetrics(SM_CYSCREEN);
        metrics.textWidth = [dc = screen.Get()](std::string_view text) {
            const std::wstring wide = Wide(text);
            SIZE size{};
            GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
            return static_cast<int>(size.cx);
        };
        try {
            files = GenerateFiles(*templates_, state_, metrics);
        } catch (const database::DatabaseError& error) {
            failure = error.what();
        }
    }
    if (!failure.empty()) {
        Ask(window_, "The files could not be made:\r\n" + failure);
        return false;
    }

    // A template that failed is said; what was made of it is written all the same.
    for (const GeneratedFile& file : files)
        if (!file.error.empty()) Ask(window_, file.error);
    std::vector<std::wstring> written;
    for (const GeneratedFile& file : files) {
        const std::wstring path = Wide(file.path);
        const std::string problem = WriteWholeFile(path, file.bytes);
        if (!problem.empty()) {
            std::string text = "The file " + file.path + " could not be written:\r\n" + problem;
            text += written.empty() ? "\r\nNothing was written." : "\r\nThe files before it were written.";
            text += "\r\nNothing was added to the project; choose another place or name and press Finish again.";
            Ask(window_, text);
            return false;
        }
        written.push_back(path);
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].kind != ProjectFileKind::None) link_.AddToProject(written[i], static_cast<long>(files[i].kind));
    return true;
}

}  // namespace quil::tablemaker::win
