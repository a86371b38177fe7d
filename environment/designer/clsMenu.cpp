/*
 * Reads captions with "&" markers, and builds and searches the menu tree. Each menu owns its
 * items, and each item may own a sub-menu that points back to it as holder.
 */
#include "designer/clsMenu.h"

#include <utility>

// "&File" gives an underlined F followed by "ile". "A&&B" gives "A&B" with nothing underlined. A
// trailing "&" is dropped.
std::vector<CaptionGlyph> CaptionGlyphs(const std::wstring& caption) {
    std::vector<CaptionGlyph> glyphs;
    glyphs.reserve(caption.size());
    bool underlineNext = false;
    for (size_t i = 0; i < caption.size(); ++i) {
        const wchar_t c = caption[i];
        if (c == L'&' && !underlineNext && i + 1 < caption.size()) {
            if (caption[i + 1] == L'&') {
                glyphs.push_back({L'&', false});
                ++i;
                continue;
            }
            underlineNext = true;
            continue;
        }
        if (c == L'&' && !underlineNext) continue;  // a marker with nothing after it
        glyphs.push_back({c, underlineNext});
        underlineNext = false;
    }
    return glyphs;
}

std::wstring TrueText(const std::wstring& caption) {
    std::wstring text;
    for (const CaptionGlyph& glyph : CaptionGlyphs(caption)) text += glyph.character;
    return text;
}

std::wstring clsMenuItem::GetTrueText() const { return TrueText(Text); }

// Climbs through each menu's holder until it reaches a menu with none, which is the bar's own
// menu.
const clsMenuItem& clsMenuItem::TopItem() const {
    const clsMenuItem* item = this;
    while (item->Parent->Holder()) item = item->Parent->Holder();
    return *item;
}

const clsMenuItem* clsMenu::Find(long id) const {
    for (const auto& item : SubItems) {
        if (item->id == id) return item.get();
        // An item is checked before its sub-menu, so the first match in depth-first order wins.
        if (item->SubMenu)
            if (const clsMenuItem* found = std::as_const(*item->SubMenu).Find(id)) return found;
    }
    return nullptr;
}

clsMenuItem& clsMenu::Append(const std::wstring& text, long id, long flags) {
    auto item = std::make_unique<clsMenuItem>(*this);
    item->Text = text;
    item->id = id;
    item->Grayed = (flags & 2) != 0;
    item->Checked = (flags & 1) != 0;
    // The drop-down grows: its size is computed again when it next opens.
    MaxWidth = MaxHeight = 0;
    SubItems.push_back(std::move(item));
    return *SubItems.back();
}

clsMenuItem& clsMenu::AddItem(long parentId, const std::wstring& text, long id, long flags) {
    // The parent is searched at any depth below this menu.
    clsMenuItem* parent = Find(parentId);
    if (!parent) return Append(text, id, flags);
    if (!parent->SubMenu) parent->SubMenu = std::make_unique<clsMenu>(parent);
    return parent->SubMenu->Append(text, id, flags);
}
