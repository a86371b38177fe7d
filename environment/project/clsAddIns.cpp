/*
 * Hosts the add-ins. A load reads the ProgIDs from the add-in file, creates one object per entry,
 * and connects each with event 250, which hands it the documents, project and main window objects.
 * It then asks each add-in for its help files. Every later exchange goes through Call, which
 * resolves the member id (cached for loaded add-ins), brackets the call with the watch's notices
 * and holds a reference for its length. Since a call can run messages, generation_ lets a load
 * notice that a reload or unload overtook it. current_ is cleared by loads and unloads and chosen
 * again lazily from the builder id.
 */
#include "project/clsAddIns.h"

#include <algorithm>

#include "project/AddInList.h"
#include "project/HelpTable.h"
#include "base/EventLog.h"
#include "base/Prompter.h"

namespace {

// Used for GetId and GetLongName, which an add-in may expose as a method or a property; OnEvent is
// always invoked as a method.
constexpr WORD kMethodOrProperty = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
constexpr int kHelpPicture = 5;

// The reference points into the ComVariant, so that object must outlive the call, and whatever the
// add-in writes lands in it.
VARIANT ByReference(ComVariant& value) {
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = value.Get();
    return reference;
}

// A shallow view of the argument: the caller keeps ownership, the call only reads it.
VARIANT ArgumentOrEmptyText(const ComVariant* argument, const ComVariant& emptyText) {
    // A null pointer and an empty variant both become empty text, so an add-in never receives a
    // missing argument.
    return argument && argument->Type() != VT_EMPTY ? *argument->Get() : *emptyText.Get();
}

}  // namespace

// Returns null when the ProgID is unknown or creation fails, either in-process or as a local
// server.
IDispatch* clsAddIns::CreateByProgId(const std::wstring& progId) {
    CLSID classId;
    if (FAILED(CLSIDFromProgID(progId.c_str(), &classId))) return nullptr;
    IDispatch* object = nullptr;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

void clsAddIns::LoadAddIns(IDispatch* documents, IDispatch* project) {
    // Disconnects the old add-ins and advances generation_ before anything new is created.
    RemoveAll__();
    // While a call waits for an add-in in another process, messages run: the user may reload
    // the add-ins meanwhile. A load that finds itself overtaken stops.
    const unsigned generation = ++generation_;
    // One set of the three objects for every add-in, handed by reference: what an add-in
    // leaves in them is what the next one gets.
    ComVariant documentsArgument = ComVariant::Object(documents);
    ComVariant projectArgument = ComVariant::Object(project);
    ComVariant mainArgument = ComVariant::Object(mainWindow.Get());
    // Each entry in the file becomes one slot, even an empty one, so slot positions follow the
    // file's order for the 1-based index lookups.
    for (const std::wstring& progId : ReadAddInSlots(file_)) {
        Slot slot;
        if (progId.empty()) {
            slots_.push_back(std::move(slot));
            continue;
        }
        IDispatch* created = createObject ? createObject(progId) : nullptr;
        if (!created) {
            CurrentPrompter().Message(owner, L"Add-in '" + progId + L"' can not be loaded!", kProgramTitle,
                                      MB_OK | MB_ICONERROR);
            // A failed add-in keeps its place with id -1 and no object; GetAddinById requires an
            // object, so it never matches.
            slot.id = -1;
            slots_.push_back(std::move(slot));
            continue;
        }
        slot.object = QuilComPtr<IDispatch>(created);
        slot.progId = progId;
        // Lets ProgIdOf name this add-in to the watch while it is not yet in slots_.
        connecting_ = progId;
        const ComVariant connect = ComVariant::Long(250);
        Call(created, L"OnEvent", 250,
             {*connect.Get(), ByReference(documentsArgument), ByReference(projectArgument), ByReference(mainArgument)},
             nullptr, nullptr);
        slot.longName = LongNameOf(created);
        ComVariant id;
        if (Call(created, L"GetId", 0, {}, &id, nullptr)) id.ToLong(&slot.id);
        connecting_.clear();
        // Another load or unload ran during these calls: this slot is not kept, and the rest of
        // the load is abandoned.
        if (generation != generation_) return;
        slots_.push_back(std::move(slot));
    }
    // Copies of the references, so a reentrant unload that empties slots_ cannot pull the loop's
    // vector away.
    for (const QuilComPtr<IDispatch>& addIn : LoadedObjects()) {
        if (generation != generation_) return;
        ListHelpFiles(addIn.Get());
    }
    // The new set may hold a different add-in for the builder id, so AddIn chooses again on its
    // next call.
    current_.Reset();
}

void clsAddIns::ListHelpFiles(IDispatch* addIn) {
    const ComVariant null = ComVariant::Null();
    ComVariant result;
    // The help table is read from the answer to event 167; only the first row is added with select
    // set.
    if (!SendEvent(addIn, 167, &null, &null, &null, &result, nullptr) || !helpList) return;
    const std::vector<HelpTableRow> rows = ReadHelpTable(result);
    for (size_t row = 0; row < rows.size(); ++row)
        helpList->AddHelpEntry(rows[row].caption, kHelpPicture, rows[row].file, row == 0);
}

void clsAddIns::RemoveAll__() {
    current_.Reset();
    // Advancing generation_ makes any load in progress stop at its next check.
    ++generation_;
    // The slots are emptied first, so that nothing an add-in does while it is told to go
    // finds them half released.
    std::vector<Slot> leaving;
    leaving.swap(slots_);
    // The cache is keyed by raw pointers, which a released object's address could match again in a
    // later load.
    memberIds_.clear();
    for (Slot& slot : leaving) {
        if (!slot.object) continue;
        // Events 23 and 251 go to every add-in that has an object; their results and failures are
        // ignored.
        SendEvent(slot.object.Get(), 23, nullptr, nullptr, nullptr, nullptr, nullptr);
        SendEvent(slot.object.Get(), 251, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}  // releases every object

std::vector<QuilComPtr<IDispatch>> clsAddIns::LoadedObjects() const {
    std::vector<QuilComPtr<IDispatch>> objects;
    for (const Slot& slot : slots_)
        if (slot.object) objects.push_back(slot.object);
    return objects;
}

void clsAddIns::SetCurrentAddIn(long id) {
    current_.Reset();
    QuilComPtr<IDispatch> chosen;
    for (const QuilComPtr<IDispatch>& addIn : LoadedObjects()) {
        ComVariant answer;
        long answered = 0;
        // Asks each add-in live rather than trusting slot.id; when none answers with id, current_
        // stays null.
        if (Call(addIn.Get(), L"GetId", 0, {}, &answer, nullptr) && answer.ToLong(&answered) && answered == id)
            chosen = addIn;  // several matches: the last one wins
    }
    current_ = chosen;
}

IDispatch* clsAddIns::AddIn() {
    // When no add-in matches, current_ stays null and every call repeats the search.
    if (!current_) SetCurrentAddIn(builderId ? builderId() : 0);
    return current_.Get();
}

IDispatch* clsAddIns::GetAddinById(long id) const {
    for (const Slot& slot : slots_)
        if (slot.id == id && slot.object) return slot.object.Get();
    return nullptr;
}

IDispatch* clsAddIns::GetAddinByIndex(int index) const {
    // Maps 1..count to slots_[index-1]; an empty or failed slot gives null.
    return index >= 1 && index <= count() ? slots_[static_cast<size_t>(index - 1)].object.Get() : nullptr;
}

std::wstring clsAddIns::GetAddinProgID(int index) const {
    return index >= 1 && index <= count() ? slots_[static_cast<size_t>(index - 1)].progId : L"";
}

std::wstring clsAddIns::LongNameOf(IDispatch* addIn) {
    ComVariant name;
    if (!CallByName(addIn, L"GetLongName", kMethodOrProperty, {}, &name, nullptr)) return L"";
    return name.AsText();
}

ComVariant clsAddIns::DispatchAddInEvent(long code, const ComVariant& p1, const ComVariant& p2, const ComVariant& p3) {
    IDispatch* addIn = AddIn();
    // The text "0" is the answer used when there is no add-in or the call fails.
    if (!addIn) return ComVariant::Text(L"0");
    return DispatchAddInEvent_ToAddin(addIn, code, p1, p2, p3);
}

ComVariant clsAddIns::DispatchAddInEvent_ToAddin(IDispatch* addIn, long code, const ComVariant& p1,
                                                 const ComVariant& p2, const ComVariant& p3) {
    if (!addIn) return ComVariant::Text(L"0");
    ComVariant result;
    AddInFailure failure;
    if (!SendEvent(addIn, code, &p1, &p2, &p3, &result, &failure)) {
        LogEvent(AddInErrorText(failure), EventType::Error);
        return ComVariant::Text(L"0");
    }
    return result;
}

std::wstring clsAddIns::SendToAddIn(long addInId, long eventCode, const std::wstring& caption) {
    IDispatch* addIn = GetAddinById(addInId);
    if (!addIn) return L"0";
    return DispatchAddInEvent_ToAddin(addIn, eventCode, ComVariant::Text(caption)).AsText();
}

bool clsAddIns::SendEvent(IDispatch* addIn, long code, const ComVariant* p1, const ComVariant* p2, const ComVariant* p3,
                          ComVariant* result, AddInFailure* failure) {
    const ComVariant emptyText = ComVariant::Text(L"");
    ComVariant eventId = ComVariant::Long(code);
    // OnEvent always receives four arguments: the event code, then the three values.
    return Call(addIn, L"OnEvent", code,
                {*eventId.Get(), ArgumentOrEmptyText(p1, emptyText), ArgumentOrEmptyText(p2, emptyText),
                 ArgumentOrEmptyText(p3, emptyText)},
                result, failure);
}

bool clsAddIns::Call(IDispatch* addIn, const wchar_t* member, long code, std::vector<VARIANT> arguments,
                     ComVariant* result, AddInFailure* failure) {
    // Keep the add-in alive for the call even if it unloads the add-ins from inside it.
    QuilComPtr<IDispatch> held = QuilComPtr<IDispatch>::Share(addIn);
    if (watch) watch->CallStarted(ProgIdOf(addIn), code);
    const WORD kind = std::wstring(member) == L"OnEvent" ? DISPATCH_METHOD : kMethodOrProperty;
    DISPID id = DISPID_UNKNOWN;
    bool ok = MemberIdOf(addIn, member, &id, failure);
    if (ok) ok = CallById(addIn, id, kind, std::move(arguments), result, failure);
    if (watch) watch->CallEnded();
    return ok;
}

bool clsAddIns::MemberIdOf(IDispatch* addIn, const wchar_t* member, DISPID* id, AddInFailure* failure) {
    // Asking the name costs a round trip to an add-in in another process, so the answer is
    // kept while the add-in is loaded (member ids do not change during an object's life).
    const bool loaded = std::any_of(slots_.begin(), slots_.end(), [&](const Slot& slot) { return slot.object.Get() == addIn; });
    const auto key = std::make_pair(addIn, std::wstring(member));
    if (loaded) {
        const auto known = memberIds_.find(key);
        if (known != memberIds_.end()) {
            *id = known->second;
            return true;
        }
    }
    if (!MemberId(addIn, member, id, failure)) return false;
    if (loaded) memberIds_[key] = *id;
    return true;
}

std::wstring clsAddIns::ProgIdOf(IDispatch* addIn) const {
    for (const Slot& slot : slots_)
        if (slot.object.Get() == addIn) return slot.progId;
    // An add-in that is not in a slot can only be the one being connected; otherwise the text is
    // empty.
    return connecting_;
}
