/*
 * Builds the starting files of new projects, forms and plain classes as text in memory, returned
 * as NewFile entries that each carry a path, bytes and a project kind. C++ text comes from line
 * lists joined with CRLF endings, and the {Class}, {Form}, {Base}, {Project} and {Title}
 * placeholders are substituted only once a whole text is assembled. A form is first built in a
 * corvane::FormDocument inside one edit step. Its class then starts as header and source skeletons
 * with empty named regions. Handlers are placed into those texts, and RegenerateFormClass fills
 * the regions from the form's description. NewProjectFiles pairs a main.cpp whose generated code
 * hard-codes frmMain/CMain (and frmChild/CChild for MDI) with form files created under exactly
 * those names.
 */
#include "ProjectTemplates.h"

#include <stdexcept>

#include "FormClassCode.h"
#include "FormDocument.h"
#include "FormEditing.h"
#include "HandlerCode.h"
#include "PropertySet.h"

namespace quil::builder {
namespace {

// Every generated file uses CRLF; Join and each EmptyRegion call use this so region lines and
// surrounding lines end alike.
constexpr std::string_view kEnding = "\r\n";

// Lines joined with the line end C++ files are written with.
std::string Join(std::initializer_list<std::string_view> lines) {
    std::string text;
    // Each line, the last one included, gets an ending, so Join({"a", "b"}) is "a\r\nb\r\n" and
    // joined pieces can be concatenated with no separator added.
    for (const std::string_view line : lines) {
        text += line;
        text += kEnding;
    }
    return text;
}

// Replaces every occurrence, resuming the search just past the inserted value so that text inside
// a value is never rescanned; e.g. "{Class}" at offset 0 replaced by "CMain" resumes the search at
// offset 5.
std::string Replace(std::string text, std::string_view placeholder, std::string_view value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

std::string BaseClassName(FormBase base) {
    // Window and any value not listed fall through to QuilWindow.
    switch (base) {
    case FormBase::Dialog: return "QuilDialog";
    case FormBase::MdiFrame: return "QuilMDIWindow";
    case FormBase::Window: break;
    }
    return "QuilWindow";
}

std::string EmptyRegion(std::string_view name, std::string_view indent) {
    // A named region with no content lines at the given indent; RegenerateFormClass later fills
    // the form classes' regions.
    return RegionText(name, {}, indent, kEnding);
}

// The header includes the base class's runtime header, puts an includes region at file level and a
// members region in the public section, and declares the PreCreateWindow override that
// FormSourceSkeleton defines.
std::string FormHeaderSkeleton(std::string_view className, std::string_view formName, std::string_view base) {
    std::string text = Join({
        "// {Class}: the class of the form {Form}. The regions marked \"Quillon generated\" follow the",
        "// form and are written again each time it is saved; the rest of this file is yours.",
        "#pragma once",
        "",
        "#include \"quil/{Base}.h\"",
    });
    text += EmptyRegion(kIncludesRegion, "");
    text += Join({"", "class {Class} : public {Base} {", "public:"});
    text += EmptyRegion(kMembersRegion, "    ");
    text += Join({"", "    BOOL PreCreateWindow(CREATESTRUCTA& params) override;", "};"});
    text = Replace(text, "{Class}", className);
    text = Replace(text, "{Form}", formName);
    return Replace(text, "{Base}", base);
}

// The source has event-table and shape-table regions at file level, then PreCreateWindow with a
// controls region placed before the call to the base implementation, so code generated there runs
// first.
std::string FormSourceSkeleton(std::string_view className, std::string_view base) {
    std::string text = Join({"#include \"{Class}.h\"", ""});
    text += EmptyRegion(kEventTableRegion, "");
    text += kEnding;
    text += EmptyRegion(kShapeTableRegion, "");
    text += Join({"", "BOOL {Class}::PreCreateWindow(CREATESTRUCTA& params) {"});
    text += EmptyRegion(kControlsRegion, "    ");
    text += Join({"    return {Base}::PreCreateWindow(params);", "}"});
    text = Replace(text, "{Class}", className);
    return Replace(text, "{Base}", base);
}

// Adds a handler to the class or fails loudly: the templates must always be complete.
void Place(ClassTexts& texts, std::string_view className, const HandlerSpec& spec) {
    // PlaceHandler returns new texts plus a problem message; the texts are replaced only when the
    // message is empty, otherwise the fixed template cannot be completed and logic_error is
    // thrown.
    HandlerPlacement placed = PlaceHandler(texts, className, spec);
    if (!placed.problem.empty()) throw std::logic_error("template handler: " + placed.problem);
    texts = std::move(placed.texts);
}

corvane::ControlId AddButton(corvane::FormDocument& form, std::string_view caption, const corvane::Rect& rect,
                             std::string_view flag) {
    // The control is named "cmd" plus its caption ("OK" -> "cmdOK"), and its Click handler name is
    // built from that name, which is what the Place calls in NewFormFiles must match. The flag
    // property (Default or Cancel) is set to true.
    const corvane::ControlId id = corvane::CreateControl(form, "Control!Button", rect);
    corvane::PropertySet button(form, id);
    const std::string name = std::string("cmd") + std::string(caption);
    button.SetPropertyValue("(Name)", name, false);
    button.SetPropertyValue("Caption", caption, false);
    button.SetPropertyValue(flag, "-1 - True", false);
    button.SetEventHandler(HandlerName(name, "Click"), "Click");
    return id;
}

// Assembles main.cpp around an Application class: extra includes come before the runtime headers,
// the body goes inside the class, and WinMain runs it. {Title} becomes CppStringLiteral of the
// project name so kTitle compiles for any name, while {Project} is pasted as is into the leading
// comment.
std::string MainSource(std::string_view projectName, std::string_view includes, std::string_view body) {
    std::string text = Join({
        "// {Project}: the application object. It creates the main form; the program runs until",
        "// that form is closed.",
        "#include <windows.h>",
        "",
    });
    text += includes;
    text += Join({
        "#include \"quil/QuilApp.h\"",
        "#include \"quil/QuilPrompt.h\"",
        "",
        "namespace {",
        "",
        "constexpr char kTitle[] = {Title};",
        "",
        "class Application : public QuilApp {",
        "public:",
    });
    text += body;
    text += Join({
        "};",
        "",
        "}  // namespace",
        "",
        "int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {",
        "    Application application;",
        "    return application.Run(instance, previous, commandLine, show);",
        "}",
    });
    text = Replace(text, "{Project}", projectName);
    return Replace(text, "{Title}", CppStringLiteral(projectName));
}

std::string WindowMain(std::string_view projectName) {
    // The names "frmMain" and CMain in this code must match the form files NewProjectFiles
    // creates; if creation fails, a message is shown, the form is released and InitInstance
    // returns FALSE.
    const std::string body = Join({
        "    BOOL InitInstance() override {",
        "        mainForm_ = std::make_unique<CMain>();",
        "        if (!mainForm_->CreateFromDescription(nullptr, \"frmMain\")) {",
        "            QuilMessageBox(nullptr, \"The form frmMain could not be created.\", kTitle, MB_OK | MB_ICONERROR);",
        "            mainForm_.reset();",
        "            return FALSE;",
        "        }",
        "        ShowWindow(mainForm_->m_hWnd, m_showCommand);",
        "        m_pMainWnd = mainForm_.get();",
        "        return TRUE;",
        "    }",
        "",
        "    void ExitInstance() override { mainForm_.reset(); }",
        "",
        "private:",
        "    std::unique_ptr<CMain> mainForm_;",
    });
    return MainSource(projectName, Join({"#include <memory>", "", "#include \"CMain.h\""}), body);
}

std::string DialogMain(std::string_view projectName) {
    // A dialog application has no main window: the program ends when the dialog does.
    const std::string body = Join({
        "    BOOL InitInstance() override {",
        "        CMain dialog;",
        "        if (dialog.DoModal(nullptr, \"frmMain\") < 0)",
        "            QuilMessageBox(nullptr, \"The form frmMain could not be created.\", kTitle, MB_OK | MB_ICONERROR);",
        "        return TRUE;",
        "    }",
    });
    // No <memory> is needed because the dialog is a local object that lives only for DoModal; a
    // negative result shows a message, yet InitInstance still returns TRUE.
    return MainSource(projectName, Join({"#include \"CMain.h\""}), body);
}

std::string MdiMain(std::string_view projectName) {
    // The frame is created, shown and made the main window before NewChild opens the first child
    // from frmChild; a child is kept in children_ only when CreateChild accepted it.
    const std::string body = Join({
        "    BOOL InitInstance() override {",
        "        frame_ = std::make_unique<CMain>();",
        "        if (!frame_->CreateFromDescription(nullptr, \"frmMain\")) {",
        "            QuilMessageBox(nullptr, \"The form frmMain could not be created.\", kTitle, MB_OK | MB_ICONERROR);",
        "            frame_.reset();",
        "            return FALSE;",
        "        }",
        "        ShowWindow(frame_->m_hWnd, m_showCommand);",
        "        m_pMainWnd = frame_.get();",
        "        NewChild();",
        "        return TRUE;",
        "    }",
        "",
        "    void ExitInstance() override {",
        "        frame_.reset();",
        "        children_.clear();",
        "    }",
        "",
        "    // A new document window inside the frame.",
        "    void NewChild() {",
        "        auto child = std::make_unique<CChild>();",
        "        if (frame_->CreateChild(*child, \"frmChild\")) children_.push_back(std::move(child));",
        "    }",
        "",
        "private:",
        "    std::unique_ptr<CMain> frame_;",
        "    std::vector<std::unique_ptr<CChild>> children_;",
    });
    return MainSource(projectName,
                      Join({"#include <memory>", "#include <vector>", "", "#include \"CChild.h\"", "#include \"CMain.h\""}),
                      body);
}

void AddFiles(std::vector<NewFile>& files, std::vector<NewFile> more) {
    // Moves each entry of more onto the end of files, keeping their order.
    for (NewFile& file : more) files.push_back(std::move(file));
}

}  // namespace

std::string_view ProjectKindName(ProjectKind kind) {
    switch (kind) {
    case ProjectKind::WindowApplication: return "Window application";
    case ProjectKind::DialogApplication: return "Dialog application";
    case ProjectKind::MdiApplication: return "MDI application";
    case ProjectKind::EmptyProject: return "Empty project";
    }
    // A value outside the four enumerators gets an empty name.
    return "";
}

std::string ClassNameForForm(std::string_view formName) {
    std::string_view stem = formName;
    // The "frm" prefix is dropped only when an upper-case letter follows it: "frmMain" -> "CMain",
    // but "frmain" -> "Cfrmain" and "frm" alone -> "Cfrm".
    if (stem.size() > 3 && stem.substr(0, 3) == "frm" && stem[3] >= 'A' && stem[3] <= 'Z') stem.remove_prefix(3);
    return "C" + std::string(stem);
}

std::vector<NewFile> NewFormFiles(std::string_view formName, std::string_view className, FormBase base,
                                  std::string_view caption, FormRole role) {
    const std::string baseName = BaseClassName(base);
    corvane::FormDocument form;
    form.NewForm(formName);
    {
        // All edits are grouped in one step named "New form" that ends at the closing brace, and
        // only then is the form marked saved.
        corvane::EditStep step(form, "New form");
        corvane::PropertySet properties(form, corvane::kFormId);
        properties.SetPropertyValue("Caption", caption, false);
        // The user property ___CClass records the class name inside the form.
        properties.SetPropertyValue("___CClass", className, false);
        properties.SetEventHandler("PreCreateWindow", "PreCreateWindow");
        // Only main forms that are not dialogs route WM_DESTROY to OnDestroy; the matching C++
        // handler is placed below under the same condition.
        if (role == FormRole::Main && base != FormBase::Dialog) properties.SetEventHandler("OnDestroy", "WM_DESTROY");
        if (base == FormBase::Dialog) {
            // Dialog layout: 320 by 160, OK at x 136..216 and Cancel at x 224..304, each 80 wide
            // and 25 high (y 88..113), with 8 units between them and 16 to the right edge.
            properties.SetPropertyValue("(Width)", "320", false);
            properties.SetPropertyValue("(Height)", "160", false);
            properties.SetPropertyValue("MaxButton", "0 - False", false);
            properties.SetPropertyValue("MinButton", "0 - False", false);
            AddButton(form, "OK", corvane::Rect{136, 88, 216, 113}, "Default");
            AddButton(form, "Cancel", corvane::Rect{224, 88, 304, 113}, "Cancel");
        }
    }
    form.MarkSaved();

    // Each Place call rewrites both skeleton texts, so the order is skeletons, then handlers, then
    // regeneration.
    ClassTexts texts{FormHeaderSkeleton(className, formName, baseName), FormSourceSkeleton(className, baseName)};
    if (role == FormRole::Main && base != FormBase::Dialog) {
        HandlerSpec destroy;
        FormEventHandler("WM_DESTROY", destroy);
        // FormEventHandler supplies the rest of the spec; the body posts the quit message before
        // calling the base OnDestroy.
        destroy.bodyLines = {"PostQuitMessage(0);  // closing the main window ends the program",
                             "return " + baseName + "::OnDestroy();"};
        Place(texts, className, destroy);
    }
    if (base == FormBase::Dialog) {
        // These handler names come from the same HandlerName call that AddButton used, so the
        // methods line up with the buttons' Click events; each one ends the dialog with IDOK or
        // IDCANCEL.
        Place(texts, className, HandlerSpec{HandlerName("cmdOK", "Click"), "void", {}, false, {"EndDialog(IDOK);"}});
        Place(texts, className,
              HandlerSpec{HandlerName("cmdCancel", "Click"), "void", {}, false, {"EndDialog(IDCANCEL);"}});
    }
    // Regeneration fills the generated regions from the form's description; any problem throws,
    // and only the first one is reported.
    const Regeneration generated = RegenerateFormClass(DescribeForm(form), className, texts);
    if (!generated.problems.empty()) throw std::logic_error("template class: " + generated.problems.front());

    const std::string stem(formName);
    const std::string classStem(className);
    // Kinds follow NewFile's numbering: form 3, definition 2, implementation 1, and 0 for the
    // .dtx, which the project does not list.
    return {
        {stem + ".form", form.SaveText(), 3},
        {stem + ".dtx", form.SaveBlobs(), 0},
        {classStem + ".h", generated.texts.header, 2},
        {classStem + ".cpp", generated.texts.source, 1},
    };
}

std::vector<NewFile> NewClassFiles(std::string_view className) {
    std::string header = Join({
        "// {Class}",
        "#pragma once",
        "",
        "class {Class} {",
        "public:",
        "    {Class}();",
        "    ~{Class}();",
        "};",
    });
    std::string source = Join({
        "#include \"{Class}.h\"",
        "",
        "{Class}::{Class}() {}",
        "",
        "{Class}::~{Class}() {}",
    });
    const std::string stem(className);
    // The header is kind 2 and the source kind 1; the class has only a constructor and a
    // destructor.
    return {{stem + ".h", Replace(header, "{Class}", className), 2}, {stem + ".cpp", Replace(source, "{Class}", className), 1}};
}

std::vector<NewFile> NewProjectFiles(ProjectKind kind, std::string_view projectName) {
    std::vector<NewFile> files;
    switch (kind) {
    case ProjectKind::WindowApplication:
        // main.cpp always comes first, then each form's four files; the form and class names
        // passed here are the ones the generated main code refers to.
        files.push_back({"main.cpp", WindowMain(projectName), 1});
        AddFiles(files, NewFormFiles("frmMain", "CMain", FormBase::Window, projectName, FormRole::Main));
        break;
    case ProjectKind::DialogApplication:
        files.push_back({"main.cpp", DialogMain(projectName), 1});
        AddFiles(files, NewFormFiles("frmMain", "CMain", FormBase::Dialog, projectName, FormRole::Main));
        break;
    case ProjectKind::MdiApplication:
        files.push_back({"main.cpp", MdiMain(projectName), 1});
        AddFiles(files, NewFormFiles("frmMain", "CMain", FormBase::MdiFrame, projectName, FormRole::Main));
        // The MDI child is a Secondary Window form captioned "Document", so it gets no
        // quit-on-destroy handler.
        AddFiles(files, NewFormFiles("frmChild", "CChild", FormBase::Window, "Document", FormRole::Secondary));
        break;
    case ProjectKind::EmptyProject:
        // An empty project yields no files.
        break;
    }
    return files;
}

}  // namespace quil::builder
