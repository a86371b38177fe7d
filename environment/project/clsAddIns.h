// clsAddIns: the add-in host. Add-ins are automation objects created from the ProgIDs in
// "QuilAdds.ini"; the host connects each one, and from then on talks to them through one
// late-bound member, OnEvent, with an event code and up to three arguments.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/ComVariant.h"
#include "project/AddInCall.h"
#include "project/clsMenus.h"
#include "quil/QuilOwners.h"
#include "base/PrivateIni.h"

// The project explorer's list of help files, which add-ins fill at load.
class HelpListTarget {
public:
    virtual ~HelpListTarget() = default;
    virtual void AddHelpEntry(const std::wstring& text, int picture, const std::wstring& tag, bool select) = 0;
    virtual void ClearHelpList() = 0;
};

// Watches every call into an add-in: the host tells it when a call starts and ends.
class AddInCallWatch {
public:
    virtual ~AddInCallWatch() = default;
    virtual void CallStarted(const std::wstring& progId, long eventCode) = 0;
    virtual void CallEnded() = 0;
};

class clsAddIns final : public AddInEventTarget {
public:
    struct Slot {
        QuilComPtr<IDispatch> object;
        std::wstring longName;
        long id = 0;
        std::wstring progId;
    };

    explicit clsAddIns(PrivateIni addInFile) : file_(std::move(addInFile)) {}
    ~clsAddIns() override { UnloadAddins(); }
    clsAddIns(const clsAddIns&) = delete;
    clsAddIns& operator=(const clsAddIns&) = delete;

    // (Re)loads every add-in, connecting each with the document manager, the project
    // component and the main window.
    void LoadAddIns(IDispatch* documents, IDispatch* project);
    // Disconnects (events 23 and 251) and releases every add-in.
    void UnloadAddins() { RemoveAll__(); }

    void SetCurrentAddIn(long id);
    // The current add-in, chosen by the project's builder id when none is; null when none.
    IDispatch* AddIn();
    IDispatch* GetAddinById(long id) const;
    // 1-based; null outside 1..count.
    IDispatch* GetAddinByIndex(int index) const;
    std::wstring GetAddinProgID(int index) const;
    int count() const { return static_cast<int>(slots_.size()); }
    const PrivateIni& AddInFile() const { return file_; }
    const std::vector<Slot>& Slots() const { return slots_; }

    // Sends the event to the current add-in; "0" when there is none or the call fails
    // (the failure goes to the event log).
    ComVariant DispatchAddInEvent(long code, const ComVariant& p1 = ComVariant(), const ComVariant& p2 = ComVariant(),
                                  const ComVariant& p3 = ComVariant());
    ComVariant DispatchAddInEvent_ToAddin(IDispatch* addIn, long code, const ComVariant& p1 = ComVariant(),
                                          const ComVariant& p2 = ComVariant(), const ComVariant& p3 = ComVariant());
    // Asks the add-in its long name; empty when it does not answer.
    static std::wstring LongNameOf(IDispatch* addIn);

    // AddInEventTarget (the menu handler)
    bool AddInExists(long addInId) override { return GetAddinById(addInId) != nullptr; }
    std::wstring SendToAddIn(long addInId, long eventCode, const std::wstring& caption) override;

    // The open project's builder id (the project component answers once it exists).
    std::function<long()> builderId = [] { return 0L; };
    // Creates an add-in object from its ProgID; null when that fails.
    std::function<IDispatch*(const std::wstring& progId)> createObject = CreateByProgId;
    // The third object every add-in is handed.
    QuilComPtr<IDispatch> mainWindow;
    HWND owner = nullptr;
    HelpListTarget* helpList = nullptr;
    AddInCallWatch* watch = nullptr;

    static IDispatch* CreateByProgId(const std::wstring& progId);

private:
    void RemoveAll__();
    // One call of OnEvent with missing arguments passed as empty texts.
    bool SendEvent(IDispatch* addIn, long code, const ComVariant* p1, const ComVariant* p2, const ComVariant* p3,
                   ComVariant* result, AddInFailure* failure);
    bool Call(IDispatch* addIn, const wchar_t* member, long code, std::vector<VARIANT> arguments, ComVariant* result,
              AddInFailure* failure);
    std::wstring ProgIdOf(IDispatch* addIn) const;
    // References to the loaded add-ins, for loops that call them (a call may run messages).
    std::vector<QuilComPtr<IDispatch>> LoadedObjects() const;
    bool MemberIdOf(IDispatch* addIn, const wchar_t* member, DISPID* id, AddInFailure* failure);
    void ListHelpFiles(IDispatch* addIn);

    PrivateIni file_;
    std::vector<Slot> slots_;
    QuilComPtr<IDispatch> current_;
    std::wstring connecting_;  // the add-in being connected, not yet in its slot
    unsigned generation_ = 0;  // counts loads and unloads
    std::map<std::pair<IDispatch*, std::wstring>, DISPID> memberIds_;
};
