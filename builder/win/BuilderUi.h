// Every dialog and question of the builder goes through here: the real dialogs in Quillon,
// or answers given beforehand (through the add-in's Answer member) in a test or a script,
// which then sees each question's text in the output log instead of a message box.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "FormMenu.h"
#include "ProjectTemplates.h"

namespace quil::builder::win {

struct NameRequest {
    std::wstring dialog;      // the name answers are given under: "FormName", "ClassName"
    std::wstring title;       // "New form"
    std::wstring prompt;      // "&Name of the form:"
    std::wstring suggestion;
    // The reason a name cannot be taken, or empty.
    std::function<std::wstring(const std::wstring&)> check;
};

enum class MemberKind { Function, Variable };

struct MemberAnswer {
    std::wstring type;        // the return type or the variable's type
    std::wstring name;
    std::wstring parameters;  // without parentheses; functions only
};

class BuilderUi {
public:
    virtual ~BuilderUi() = default;
    virtual std::optional<ProjectKind> ChooseProjectKind(HWND owner) = 0;
    virtual std::optional<std::wstring> AskName(HWND owner, const NameRequest& request) = 0;
    virtual std::optional<MemberAnswer> AskMember(HWND owner, MemberKind kind, const std::wstring& className) = 0;
    // Edits the menu in place; false when cancelled.
    virtual bool EditMenu(HWND owner, const std::wstring& menuName, FormMenu& menu) = 0;
    // A message box: IDOK, IDYES, IDNO, IDCANCEL.
    virtual int Message(HWND owner, const std::wstring& text, UINT flags) = 0;
};

// The dialogs themselves.
std::unique_ptr<BuilderUi> CreateWindowsUi(HINSTANCE resources);

// Answers given beforehand, each used once, in the order given; a dialog without one is
// shown by the inner interface. Answers: "ProjectKind" the kind's name; "FormName" and
// "ClassName" the name; "Function" "type|name|parameters"; "Variable" "type|name"; "Menu"
// the menu file's text; "Question" yes, no, ok or cancel. "cancel" cancels any of them.
class ScriptedUi final : public BuilderUi {
public:
    ScriptedUi(std::unique_ptr<BuilderUi> inner, std::function<void(const std::wstring&)> log)
        : inner_(std::move(inner)), log_(std::move(log)) {}

    void Answer(const std::wstring& dialog, const std::wstring& answer) { answers_[dialog].push_back(answer); }

    std::optional<ProjectKind> ChooseProjectKind(HWND owner) override;
    std::optional<std::wstring> AskName(HWND owner, const NameRequest& request) override;
    std::optional<MemberAnswer> AskMember(HWND owner, MemberKind kind, const std::wstring& className) override;
    bool EditMenu(HWND owner, const std::wstring& menuName, FormMenu& menu) override;
    int Message(HWND owner, const std::wstring& text, UINT flags) override;

private:
    std::optional<std::wstring> Take(const std::wstring& dialog);
    std::unique_ptr<BuilderUi> inner_;
    std::function<void(const std::wstring&)> log_;
    std::map<std::wstring, std::deque<std::wstring>> answers_;
};

}  // namespace quil::builder::win
