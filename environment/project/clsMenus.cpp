#include "project/clsMenus.h"

#include <algorithm>

#include "quil/QuilOwners.h"

namespace {

bool IsTrue(const std::wstring& result) {
    return !result.empty() && result != L"0" && result != L"False" && result != L"false";
}

// A picture from another process can only be drawn here as a copy: it is saved into a
// stream of ours and loaded again.
QuilComPtr<IPicture> LocalCopyOfPicture(IUnknown* picture) {
    QuilComPtr<IPersistStream> persist;
    if (FAILED(picture->QueryInterface(IID_IPersistStream, persist.PutVoid()))) return {};
    QuilComPtr<IStream> stream;
    QuilComPtr<IPicture> copy;
    if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())) && SUCCEEDED(persist->Save(stream.Get(), TRUE))) {
        const LARGE_INTEGER start{};
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
        if (FAILED(OleLoadPicture(stream.Get(), 0, FALSE, IID_IPicture, copy.PutVoid()))) copy.Reset();
    }
    return copy;
}

}  // namespace

void clsMenus::AddMenu(const std::wstring& menuName, short menuType, long addInId) {
    if (menuType < 1 || menuType > 3) return;
    std::vector<Entry>& list = lists_[ListIndex(menuType)];
    for (const Entry& entry : list)
        if (entry.caption == menuName) return;
    short index = 0;
    for (const Entry& entry : list) index = std::max(index, entry.index);
    ++index;  // item 0 of each array is never used
    list.push_back(Entry{menuName, addInId, -1, index});
    if (menuType == 1) return;
    MenuItem* separator = menus_.Find(Separator(menuType));
    MenuItem* parent = separator ? menus_.ParentOf(*separator) : nullptr;
    if (!parent) return;
    // Project items go first, above their separator; Tools items last, below theirs.
    size_t position = parent->children.size();
    if (menuType == 2) {
        position = 0;
        while (position < parent->children.size() && parent->children[position]->name == ItemArray(menuType)) ++position;
    }
    MenuItem& item = menus_.Insert(*parent, position, ItemArray(menuType),
                                   !menuName.empty() && menuName[0] == L'-' ? L"-" : menuName, index);
    item.separator = !menuName.empty() && menuName[0] == L'-';
    item.visible = true;
    item.enabled = false;
    separator->visible = true;
}

void clsMenus::DeleteMenu(const std::wstring& menuName, short menuType, long) {
    if (menuType < 1 || menuType > 3) return;
    std::vector<Entry>& list = lists_[ListIndex(menuType)];
    const auto found = std::find_if(list.begin(), list.end(), [&](const Entry& entry) { return entry.caption == menuName; });
    if (found == list.end()) return;
    const short index = found->index;
    list.erase(found);
    if (menuType == 1) return;
    menus_.Remove(ItemArray(menuType), index);
    if (list.empty()) menus_.SetVisible(Separator(menuType), false);
}

void clsMenus::SetMenuHelpText(const std::wstring& caption, const std::wstring& helpText) {
    helpTexts_.emplace(caption, helpText);  // an existing text stays
}

std::wstring clsMenus::MenuHelpText(const std::wstring& caption) const {
    const auto found = helpTexts_.find(caption);
    return found == helpTexts_.end() ? L"" : found->second;
}

void clsMenus::EnableMenu(short menuType) {
    if (menuType < 1 || menuType > 3) return;
    long previousId = 0;
    bool exists = false;
    bool first = true;
    // A copy: while an add-in answers, messages may run and another add-in change the list.
    const std::vector<Entry> entries = lists_[ListIndex(menuType)];
    for (const Entry& entry : entries) {
        if (first || entry.addInId != previousId) exists = addIns_.AddInExists(entry.addInId);
        first = false;
        previousId = entry.addInId;
        if (!exists) continue;
        const bool enabled = IsTrue(addIns_.SendToAddIn(entry.addInId, 130, entry.caption));
        std::vector<Entry>& list = lists_[ListIndex(menuType)];
        const auto still = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.caption == entry.caption; });
        if (still == list.end()) continue;  // deleted meanwhile
        still->enabled = enabled ? -1 : 0;
        if (menuType != 1) menus_.SetEnabled(ItemArray(menuType), enabled, still->index);
    }
}

void clsMenus::DispatchMenuEvent(short menuType, const std::wstring& caption) {
    if (menuType < 1 || menuType > 3) return;
    for (const Entry& entry : lists_[ListIndex(menuType)]) {
        if (entry.caption != caption) continue;
        const long addInId = entry.addInId;  // the list may change while the add-in answers
        if (addIns_.AddInExists(addInId)) addIns_.SendToAddIn(addInId, 131, caption);
        return;
    }
}

bool clsMenus::AddToolbarButton(const std::wstring& buttonName, IUnknown* picture, const std::wstring& buttonText) {
    if (!toolbar_) return false;
    if (toolbar_->HasAddInButton(buttonName)) return true;
    // The picture's identity is its IUnknown, whatever interface the add-in passed.
    QuilComPtr<IUnknown> identity;
    QuilComPtr<IPicture> asPicture;
    if (picture) {
        picture->QueryInterface(IID_IUnknown, identity.PutVoid());
        picture->QueryInterface(IID_IPicture, asPicture.PutVoid());
    }
    int image = identity ? toolbar_->FindPicture(identity.Get()) : -1;
    if (image < 0 && asPicture) image = toolbar_->AddPicture(identity.Get(), asPicture.Get());
    if (image < 0 && picture) {
        // A picture in another process cannot draw on our screen: it is drawn from a copy.
        if (QuilComPtr<IPicture> copy = LocalCopyOfPicture(picture)) image = toolbar_->AddPicture(identity.Get(), copy.Get());
    }
    toolbar_->AddButton(buttonName, image, buttonText);
    return true;
}

void clsMenus::RemoveToolbarButton(const std::wstring& buttonName) {
    if (!toolbar_) return;
    int image = -1;
    if (!toolbar_->RemoveButton(buttonName, &image)) return;
    // A picture two buttons share stays until the last of them goes.
    if (image >= 0 && !toolbar_->ImageInUse(image)) toolbar_->RemovePicture(image);
}
