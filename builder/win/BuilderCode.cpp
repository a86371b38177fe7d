// Form classes: their generated regions after a save, new event handlers, new members.
#include <fstream>
#include <iterator>

#include "ActiveXEvents.h"
#include "ActiveXWrappers.h"
#include "Builder.h"
#include "ComSupport.h"
#include "FormClassCode.h"
#include "FormDocument.h"
#include "FormFiles.h"
#include "FormMenu.h"

namespace quil::builder::win {
namespace {

// Loads the form file into form. On failure it fills error with a message naming the path and the
// loader's reason, and returns false so the caller decides where to print it.
bool LoadForm(corvane::FormDocument& form, const std::filesystem::path& path, std::wstring& error) {
    std::string reason;
    if (corvane::LoadFormFile(form, path, reason)) return true;
    error = L"The form " + path.wstring() + L" cannot be read: " + Wide(reason);
    return false;
}

// The commands of the form's designed menu, from the menu file beside the form.
std::vector<MenuCommand> MenuCommandsOf(const corvane::FormDocument& form, const std::filesystem::path& formPath) {
    // MenuFileName turns the form's Menu property into a file name. An empty result means the form
    // has no menu, so the generated code gets an empty command list.
    const std::string menuFile = MenuFileName(form.Form().Value("Menu"));
    if (menuFile.empty()) return {};
    std::string text;
    bool ok = false;
    {
        // The stream lives in its own block so the file is closed as soon as its bytes are copied.
        // ok records whether it opened before anything is read.
        std::ifstream in(formPath.parent_path() / Wide(menuFile), std::ios::binary);
        ok = static_cast<bool>(in);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    FormMenu menu;
    std::string error;
    // A missing or unparsable menu file yields no commands rather than an error, so regeneration
    // still goes ahead without menu commands.
    if (!ok || !ReadMenuFile(text, menu, error)) return {};
    return MenuCommands(menu);
}

}  // namespace

// Prints "what:" and then each problem indented by four spaces. An empty list prints nothing, so
// callers can pass results without checking them first.
void Builder::ShowProblems(const std::vector<std::string>& problems, const std::wstring& what) {
    if (problems.empty()) return;
    Print(what + L":");
    for (const std::string& problem : problems) Print(L"    " + Wide(problem));
}

ActiveXWrapperLookup Builder::WrapperLookup(const std::filesystem::path& folder) {
    // The lambda captures this and a copy of folder, so it must not outlive the Builder. Each call
    // makes sure a wrapper for kindKey exists in folder and prints any problem. When a header was
    // newly written, it reports the header and adds it to the project before returning the
    // wrapper, which may be empty.
    return [this, folder](std::string_view kindKey) -> std::optional<ActiveXWrapper> {
        const WrapperOutcome outcome = EnsureActiveXWrapper(kindKey, folder, FindWrapperTools(module_));
        if (!outcome.problem.empty()) Print(outcome.problem);
        if (outcome.written) {
            Print(L"The wrappers of the control " + Wide(kindKey) + L" were written to " + outcome.header.wstring() + L".");
            AddHeaderToProject(outcome.header);
        }
        return outcome.wrapper;
    };
}

void Builder::AddHeaderToProject(const std::filesystem::path& header) {
    const std::optional<ProjectSnapshot> project = OpenProject();
    // Without a project snapshot or a project object nothing is added. A header already listed,
    // compared by full path without regard to case, is not added a second time.
    if (!project || !project_) return;
    for (const std::filesystem::path& listed : project->fullPaths)
        if (_wcsicmp(listed.c_str(), header.c_str()) == 0) return;
    QuilComPtr<IQuilProjectFiles> projectFiles;
    if (FAILED(project_->get_Files(projectFiles.Put())) || !projectFiles) return;
    constexpr long kHeaderFile = 2;
    QuilComPtr<IQuilProjectFile> entry;
    // The result of Add is not checked. The project is saved afterwards in any case, and the saved
    // flag is not read.
    projectFiles->Add(QuilBstr(header.wstring()).Get(), kHeaderFile, entry.Put());
    VARIANT_BOOL saved = VARIANT_FALSE;
    project_->Save(&saved);
}

// The steps run in this order: find the class files, load the form, describe it, read both texts,
// regenerate, write only what changed, then report problems. Any failure before regeneration
// prints a message and returns without writing anything.
void Builder::RegenerateFormClass(const std::wstring& className, const std::filesystem::path& formPath) {
    const std::optional<ClassFiles> files = FindClassFiles(project_.Get(), className);
    if (!files) {
        Print(L"The class " + className + L" has no header and implementation file in the project: the code of its form "
              L"was not generated.");
        return;
    }
    corvane::FormDocument form;
    std::wstring error;
    if (!LoadForm(form, formPath, error)) {
        Print(error);
        return;
    }
    // Wrappers are looked up in the folder of the class header, so any wrapper header written by
    // the lookup lands beside it.
    const FormClassModel model = DescribeForm(form, ActiveXEvent, WrapperLookup(files->header.parent_path()));
    const SourceAccess access(documents_.Get(), project_.Get());
    ClassTexts texts;
    if (!access.Read(files->header, texts.header) || !access.Read(files->source, texts.source)) {
        Print(L"The files of the class " + className + L" cannot be read.");
        return;
    }
    // The generated regions are rebuilt from the model, the UTF-8 class name, the current texts
    // and the menu's commands. The result tells which of the two texts changed.
    const Regeneration result =
        quil::builder::RegenerateFormClass(model, Utf8(className), texts, MenuCommandsOf(form, formPath));
    // Only changed texts are written, so saving a form whose code is already current leaves both
    // files untouched. A failed header write does not stop the source write; each error is printed
    // on its own.
    if (result.headerChanged && !access.Write(files->header, result.texts.header, error)) Print(error);
    if (result.sourceChanged && !access.Write(files->source, result.texts.source, error)) Print(error);
    ShowProblems(result.problems, L"The generated code of " + className);
}

// Runs after a form is saved. An object with no class name is ignored silently. The form file
// comes from the design surface, or failing that from the project's form for the class.
void Builder::FormSaved(const VARIANT& classObject, const VARIANT& surface) {
    const std::wstring className = ClassNameOf(VariantObject(classObject).Get());
    if (className.empty()) return;
    std::filesystem::path formPath = FormFileOf(VariantObject(surface).Get());
    if (formPath.empty()) {
        const std::optional<ProjectSnapshot> project = OpenProject();
        if (project) formPath = FormOfClass(*project, className);
    }
    if (formPath.empty()) {
        Print(L"No form of the project belongs to the class " + className + L".");
        return;
    }
    RegenerateFormClass(className, formPath);
}

// Reads both texts and lets PlaceHandler compute the new ones. The header is written only if
// something was declared and the source only if something was defined. It stops at the first
// failure, printing it and returning false.
bool Builder::PlaceInClass(const ClassFiles& files, const HandlerSpec& spec, bool show) {
    const SourceAccess access(documents_.Get(), project_.Get());
    ClassTexts texts;
    if (!access.Read(files.header, texts.header) || !access.Read(files.source, texts.source)) {
        Print(L"The files of the class " + files.className + L" cannot be read.");
        return false;
    }
    const HandlerPlacement placed = PlaceHandler(texts, Utf8(files.className), spec);
    if (!placed.problem.empty()) {
        Print(Wide(placed.problem));
        return false;
    }
    std::wstring error;
    if (placed.declared && !access.Write(files.header, placed.texts.header, error)) {
        Print(error);
        return false;
    }
    if (placed.defined && !access.Write(files.source, placed.texts.source, error)) {
        Print(error);
        return false;
    }
    // show opens the source at the handler's body. A bodyLine of zero or less means there is no
    // line to show.
    if (show && documents_ && placed.bodyLine > 0)
        documents_->PresentToUser(QuilBstr(files.source.wstring()).Get(), placed.bodyLine);
    return true;
}

// Returns spec.name followed by ParameterList(spec.params) as text for the caller. Every failure
// returns "0" instead.
std::wstring Builder::NewHandler(const VARIANT& eventName, const VARIANT& classObject, const VARIANT& propertySet) {
    const std::wstring failed = L"0";
    const std::string event = Utf8(VariantText(eventName));
    const std::wstring className = ClassNameOf(VariantObject(classObject).Get());
    if (event.empty() || className.empty()) return failed;

    // The control: a property set answers its name and kind; a plain name is looked up in
    // the form.
    std::string control, kind;
    if (QuilComPtr<IDispatch> properties = VariantObject(propertySet)) {
        QuilVariant value;
        if (LateGet(properties.Get(), L"GetName", value)) control = Utf8(value.AsText());
        if (LateGet(properties.Get(), L"GetClass", value)) kind = Utf8(value.AsText());
    } else {
        control = Utf8(VariantText(propertySet));
    }
    const std::optional<ClassFiles> files = FindClassFiles(project_.Get(), className);
    if (!files) {
        Print(L"The class " + className + L" has no header and implementation file in the project.");
        return failed;
    }
    // When no kind is known yet, it is taken from the class's form. An empty control name, or the
    // form's own name, means the form itself; any other name takes that control's Kind. A missing
    // or unreadable form leaves kind empty, which then fails as an unknown event.
    if (kind.empty()) {
        const std::optional<ProjectSnapshot> project = OpenProject();
        const std::filesystem::path formPath = project ? FormOfClass(*project, className) : std::filesystem::path();
        corvane::FormDocument form;
        std::wstring error;
        if (!formPath.empty() && LoadForm(form, formPath, error)) {
            if (control.empty() || control == form.Form().Name()) kind = "Form";
            else if (const std::optional<corvane::ControlId> id = form.FindByName(control))
                kind = std::string(form.Find(*id)->Kind());
        }
    }
    HandlerSpec spec;
    // For form events FormEventHandler fills the whole spec. Control events get their name from
    // HandlerName(control, event) and their parameters from the event's signature.
    if (kind == "Form") {
        if (!FormEventHandler(event, spec)) {
            Print(L"The form has no event " + Wide(event) + L".");
            return failed;
        }
    } else {
        const std::optional<EventSignature> signature =
            kind.substr(0, 8) == "Control!" ? BuiltInEvent(kind, event) : ActiveXEvent(kind, event);
        // The control's name goes into the handler's name, so it must be a C++ identifier as well
        // as the event being known.
        if (!signature || !IsCppIdentifier(control)) {
            Print(L"The event " + Wide(event) + L" of " + Wide(control) + L" (" + Wide(kind) + L") is not known.");
            return failed;
        }
        spec.name = HandlerName(control, event);
        spec.params = signature->params;
    }
    if (!PlaceInClass(*files, spec, true)) return failed;
    return Wide(spec.name + ParameterList(spec.params));
}

// Asks the user for a new member and places it in the class. Unlike the form paths, its errors
// appear in message boxes rather than in the output window.
void Builder::AddMember(MemberKind kind, const VARIANT& classObject) {
    const std::wstring className = ClassNameOf(VariantObject(classObject).Get());
    if (className.empty()) return;
    const std::optional<ClassFiles> files = FindClassFiles(project_.Get(), className);
    if (!files) {
        ui_->Message(Owner(), L"The class " + className + L" has no header and implementation file in the project.",
                     MB_OK | MB_ICONERROR);
        return;
    }
    const std::optional<MemberAnswer> answer = ui_->AskMember(Owner(), kind, className);
    if (!answer) return;
    if (!IsCppIdentifier(Utf8(answer->name))) {
        ui_->Message(Owner(), L"'" + answer->name + L"' is no C++ name.", MB_OK | MB_ICONERROR);
        return;
    }
    if (kind == MemberKind::Function) {
        HandlerSpec spec;
        spec.name = Utf8(answer->name);
        spec.returnType = Utf8(answer->type);
        // The parameter text the user typed becomes a single entry with an empty first field,
        // passed through as typed.
        if (!answer->parameters.empty()) spec.params.push_back({"", Utf8(answer->parameters)});
        // A non-void function gets "return {};" so its body has a return statement; a void one
        // gets an empty line.
        spec.bodyLines = {spec.returnType == "void" ? "" : "return {};"};
        // The result is ignored, because PlaceInClass has already printed any failure.
        PlaceInClass(*files, spec, true);
        return;
    }
    // A member variable touches only the header. The source is neither read nor written, and the
    // header is opened at its first line afterwards.
    const SourceAccess access(documents_.Get(), project_.Get());
    ClassTexts texts;
    if (!access.Read(files->header, texts.header)) return;
    const HandlerPlacement placed = PlaceMemberVariable(texts, Utf8(className), Utf8(answer->type), Utf8(answer->name));
    std::wstring error;
    if (!placed.problem.empty()) ui_->Message(Owner(), Wide(placed.problem), MB_OK | MB_ICONERROR);
    else if (!access.Write(files->header, placed.texts.header, error)) ui_->Message(Owner(), error, MB_OK | MB_ICONERROR);
    else if (documents_) documents_->PresentToUser(QuilBstr(files->header.wstring()).Get(), 1);
}

}  // namespace quil::builder::win
