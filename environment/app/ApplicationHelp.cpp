// Help's place in the environment: the help service made with the system's viewers, and
// what reaches it: the Help menu, the explorer's help links, the forms' control help, the
// code documents' help for the word at the cursor and the object viewer's topics.
#include "app/Application.h"
#include "designer/clsForms.h"
#include "editor/clsIHelp.h"
#include "help/HelpService.h"
#include "help/HelpViewer.h"
#include "help/frmSelectHelp.h"
#include "project/clsDocuments.h"
#include "project/frmProjectEx.h"

namespace {

enum HelpCommand { kTopic = 0, kIndex = 1, kSearch = 2 };

void RunHelpCommand(HelpService& help, const std::wstring& file, int command) {
    switch (command) {
    case kTopic: help.PresentTopic(file, 0); break;
    case kIndex: help.IndexOnWords(file, L""); break;
    case kSearch: help.SearchForWords(file); break;
    default: break;
    }
}

// The explorer's help command on its selected help file; with none selected there, the
// current add-in's help files are offered instead (its only one is taken at once).
void ExplorerHelp(QuillonApplication& application, int command) {
    frmProjectEx* explorer = application.Explorer();
    if (explorer && explorer->HelpEntrySelected()) {
        if (command == kTopic) explorer->PresentHelpContext();
        else explorer->PresentIndexSearch();
        return;
    }
    if (!application.AddIns()) return;
    const std::wstring file =
        SelectHelpFile(*application.AddIns(), application.MainWindow() ? application.MainWindow()->Handle() : nullptr,
                       application.onSelectHelpShown);
    if (!file.empty()) RunHelpCommand(application.Help(), file, command);
}

}  // namespace

HelpService& QuillonApplication::Help() {
    if (!help_) {
        helpViewer_ = CreateSystemHelpViewer();
        help_ = std::make_unique<HelpService>(*helpViewer_);
        help_->mainWindow = [this] { return main_ ? main_->Handle() : HWND(nullptr); };
    }
    return *help_;
}

void QuillonApplication::UseHelpViewer(HelpViewer* viewer) {
    HelpService& help = Help();
    help.UseViewer(viewer ? *viewer : *helpViewer_);
}

void QuillonApplication::WireHelp() {
    if (explorer_)
        explorer_->presentHelp = [this](const std::wstring& file, int command) { RunHelpCommand(Help(), file, command); };
    if (forms_) forms_->presentTopic = [this](const std::wstring& file, long topic) { Help().PresentTopic(file, topic); };
    // F1 in a code document: the keyword in the help file the builder names, else the
    // environment's help for the document window.
    if (documents_ && documents_->QuickHelp()) {
        clsIHelp& quickHelp = *documents_->QuickHelp();
        quickHelp.indexOnWords = [this](const std::wstring& file, const std::wstring& words) {
            Help().IndexOnWords(file, words);
        };
        quickHelp.callHelp = [this](HWND window) { Help().CallHelp(window); };
    }
    CommandTable& commands = main_->Commands();
    commands.Register(L"mnuHelpContents", [this](int) {
        if (main_->GetActiveForm()) main_->ExecMenu__(L"mnuHelp");
        else ExplorerHelp(*this, kTopic);
    });
    commands.Register(L"mnuHelpQuillon", [this](int) { Help().CallHelpByID(0); });
    commands.Register(L"mnuHelpSearch", [this](int) { ExplorerHelp(*this, kIndex); });
}
