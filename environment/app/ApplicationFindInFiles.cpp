// File > Find in files: the dialog, reaching the output window, the status bar, the open
// project and the environment's help through the document manager and the help service.
#include "app/Application.h"

#include "findinfiles/frmFindInFiles.h"
#include "help/HelpService.h"
#include "project/clsDocuments.h"
#include "project/clsProject.h"

void QuillonApplication::WireFindInFiles() {
    FindInFilesHost host;
    host.projectFile = [this] { return project_ && project_->IsOpen() ? project_->FileName() : std::wstring(); };
    host.clearOutput = [this] { documents_->ClearOutputWindow(); };
    host.showOutput = [this] { documents_->ShowOutputWindow(); };
    host.output = [this](const std::wstring& line) { documents_->PrintOutput(line); };
    host.setStatusText = [this](const std::wstring& text, int level) { documents_->SetStatusText(text, level); };
    host.showHelp = [this](HWND dialog) { Help().CallHelp(dialog); };
    findInFiles_ = std::make_unique<frmFindInFiles>(std::move(host));
    // While a search runs the environment stays usable: the command does not start a second one.
    main_->Commands().Register(L"mnuFileFind", [this](int) {
        if (!findInFiles_->Busy()) findInFiles_->ShowModal(main_->Handle());
    });
}
