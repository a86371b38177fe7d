// The commands of the menus and the toolbar, by menu item name: what each one runs. The
// main window registers its own; the document manager, the add-in host, the projects and
// the tool windows register theirs as they are made. A menu item whose command nobody has
// registered (yet) is shown disabled.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

class CommandTable {
public:
    // index: the item's place in an item array (mnuWindowEl(3)), -1 for a single item.
    using Handler = std::function<void(int index)>;

    void Register(const std::wstring& name, Handler handler) { handlers_[name] = std::move(handler); }
    void Unregister(const std::wstring& name) { handlers_.erase(name); }
    bool Has(const std::wstring& name) const { return handlers_.count(name) != 0; }
    // False when no command of that name is registered.
    bool Run(const std::wstring& name, int index = -1) const {
        const auto found = handlers_.find(name);
        if (found == handlers_.end() || !found->second) return false;
        const Handler handler = found->second;  // a command may replace itself while it runs
        handler(index);
        return true;
    }

private:
    std::unordered_map<std::wstring, Handler> handlers_;
};
