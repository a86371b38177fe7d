/*
 * Holds the current prompter, which is a static system one until SetPrompter swaps in another.
 */
#include "shell/Prompter.h"

namespace {
SystemPrompter g_system;
Prompter* g_current = &g_system;
}  // namespace

Prompter& CurrentPrompter() { return *g_current; }

Prompter* SetPrompter(Prompter* prompter) {
    Prompter* previous = g_current;
    g_current = prompter ? prompter : &g_system;
    return previous;
}
