/*
 * Keeps a per-thread map from each subclassed window to its ControlBinding. FindBinding hands out
 * a pointer into the map, which stays valid until RemoveBinding erases that window.
 */
#include "QuilControlBinding.h"

#include <unordered_map>

namespace quil::controls {

namespace {

std::unordered_map<HWND, ControlBinding>& Bindings() {
    thread_local std::unordered_map<HWND, ControlBinding> bindings;
    return bindings;
}

}  // namespace

ControlBinding* FindBinding(HWND window) {
    auto& bindings = Bindings();
    const auto found = bindings.find(window);
    return found == bindings.end() ? nullptr : &found->second;
}

ControlBinding& AddBinding(HWND window, QuilControl* control) {
    ControlBinding& binding = Bindings()[window];
    // Assigning resets any stale entry, so its previous procedure stays null until Subclass
    // succeeds.
    binding = ControlBinding{control, nullptr};
    return binding;
}

void RemoveBinding(HWND window) { Bindings().erase(window); }

}  // namespace quil::controls
