// Builder: the add-in object "QuilRAravevi.Builder". It answers the environment's events
// (new projects, forms and classes, generated form code after a save, event handlers,
// form menus, the Build/Rebuild/Run/Stop commands, error lines of the output window) and
// builds in the background through its build session.
//
// Every OnEvent runs on the environment's user-interface thread; no exception leaves it.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BuildSession.h"
#include "BuilderUi.h"
#include "HandlerCode.h"
#include "ProjectAccess.h"
#include "quilbuilder.h"
#include "quil/QuilAutomationObject.h"
#include "quil/QuilOwners.h"
#include "quillonenv.h"

namespace quil::builder::win {

inline constexpr long kBuilderId = 0;
inline constexpr wchar_t kBuilderName[] = L"Quillon C++ project builder";

// The builder's commands: menu captions in the Project menu, toolbar tags.
inline constexpr wchar_t kBuildCommand[] = L"Build";
inline constexpr wchar_t kRebuildCommand[] = L"Rebuild";
inline constexpr wchar_t kRunCommand[] = L"Run";
inline constexpr wchar_t kStopCommand[] = L"Stop";
inline constexpr wchar_t kMenuEditorCommand[] = L"Edit form menu...";
inline constexpr wchar_t kBuildButton[] = L"QuilBuilder.Build";
inline constexpr wchar_t kRebuildButton[] = L"QuilBuilder.Rebuild";
inline constexpr wchar_t kRunButton[] = L"QuilBuilder.Run";
inline constexpr wchar_t kStopButton[] = L"QuilBuilder.Stop";

class Builder final : public QuilAutomationObject<IQuilBuilder, &IID_IQuilBuilder>, public BuildListener {
public:
    explicit Builder(HINSTANCE module);
    ~Builder() override;

    HRESULT STDMETHODCALLTYPE OnEvent(LONG EventID, VARIANT p1, VARIANT p2, VARIANT p3, VARIANT* result) override;
    HRESULT STDMETHODCALLTYPE GetLongName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetId(LONG* id) override;
    HRESULT STDMETHODCALLTYPE GetPresentationPicture(IPictureDisp** picture) override;
    HRESULT STDMETHODCALLTYPE Build(BSTR projectFile, LONG mode, VARIANT_BOOL* started) override;
    HRESULT STDMETHODCALLTYPE WaitForBuild(LONG milliseconds, VARIANT_BOOL* ended) override;
    HRESULT STDMETHODCALLTYPE get_LastBuild(BSTR* summary) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE get_ProgramProcessId(LONG* id) override;
    HRESULT STDMETHODCALLTYPE Answer(BSTR dialog, BSTR answer) override;
    HRESULT STDMETHODCALLTYPE get_OutputText(BSTR* lines) override;

private:
    QuilVariant Dispatch(long event, const VARIANT& p1, const VARIANT& p2, const VARIANT& p3);

    // Connection (Builder.cpp)
    void Connect(const VARIANT& documents, const VARIANT& project, const VARIANT& mainWindow);
    void Disconnect();
    void AddCommands();
    void RemoveCommands();
    HWND Owner() const;
    void Print(const std::wstring& line);
    void Status(const std::wstring& text, short level);

    // Projects (BuilderProjects.cpp)
    std::wstring CreateNewProject(const std::wstring& folder, const std::wstring& name);
    void AddNewForm();
    void AddNewClass();
    bool ProjectOpen() const;
    std::optional<ProjectSnapshot> OpenProject() const;
    // Writes new files into the project's folder and lists them; false when one exists.
    bool AddNewFiles(const ProjectSnapshot& project, const std::vector<NewFile>& files);

    // Form classes and handlers (BuilderCode.cpp)
    void RegenerateFormClass(const std::wstring& className, const std::filesystem::path& formPath);
    void FormSaved(const VARIANT& classObject, const VARIANT& surface);
    std::wstring NewHandler(const VARIANT& eventName, const VARIANT& classObject, const VARIANT& propertySet);
    void AddMember(MemberKind kind, const VARIANT& classObject);
    bool PlaceInClass(const ClassFiles& files, const HandlerSpec& spec, bool show);
    void ShowProblems(const std::vector<std::string>& problems, const std::wstring& what);
    // Typed classes for the form's ActiveX controls, their headers written into the folder.
    ActiveXWrapperLookup WrapperLookup(const std::filesystem::path& folder);
    void AddHeaderToProject(const std::filesystem::path& header);

    // Form menus (BuilderMenus.cpp)
    long BuilderPropertyType(const std::wstring& property);
    void FillPropertyList(const std::wstring& property, const VARIANT& listEditor, const VARIANT& propertySet);
    bool TypedPropertyChanged(const VARIANT& list, const std::wstring& property, const std::wstring& value);
    void FormLoaded(const VARIANT& list);
    void DesignerMenuClicked(const VARIANT& surface, const VARIANT& classObject, long menuId);
    bool EditMenuFile(const std::filesystem::path& menuFile, const std::wstring& menuName);
    void FillMenuBar(IDispatch* menuBar, const std::filesystem::path& menuFile);
    std::filesystem::path FormFileOf(IDispatch* surface);
    void RegenerateMenuCommands(const std::filesystem::path& formPath);

    // Commands, build and run (BuilderCommands.cpp)
    bool CommandEnabled(const std::wstring& command) const;
    void RunCommand(const std::wstring& command);
    bool StartBuild(const std::optional<ProjectSnapshot>& project, BuildMode mode, bool runAfter);
    void RunProgram();
    void OpenOutputLine(const std::wstring& line);
    QuilVariant OtherFileChosen(const std::wstring& path);
    QuilVariant HelpFiles() const;
    // The help file that documents a class or word (event 164); empty for none.
    std::wstring HelpFileFor(const std::wstring& word) const;
    // The ActiveX components the project's forms use (BuilderComponents.cpp).
    QuilVariant ProjectComponents() const;
    void BuildLine(const std::wstring& line) override;
    void BuildEnded(const BuildOutcome& outcome) override;
    void ProgramEnded(DWORD exitCode) override;

    IPictureDisp* Picture(int which);

    HINSTANCE module_;
    QuilComPtr<IQuilDocuments> documents_;
    QuilComPtr<IQuilProject> project_;
    QuilComPtr<IDispatch> mainWindow_;
    std::unique_ptr<ScriptedUi> ui_;
    std::unique_ptr<BuildSession> session_;
    CompilerConfig config_;
    // Quick help asks for its file at every key: looked for on disk once it is found.
    std::wstring quickHelpFile_;
    bool commandsAdded_ = false;
    // What the add-in printed, for scripts that read it back: the latest lines only, so a
    // day of builds does not grow it without end.
    std::deque<std::wstring> output_;
    static constexpr size_t kKeptOutputLines = 5000;
    void KeepOutput(const std::wstring& line);
    std::wstring lastBuild_;
    std::optional<BuildOutcome> lastOutcome_;
    std::filesystem::path programFolder_;
    QuilComPtr<IPictureDisp> pictures_[5];  // by PictureIndex
};

}  // namespace quil::builder::win
