/*
 * Maps a command line to the switch code QuilApp acts on: 2 registers, 3 unregisters, 1 marks a
 * start for automation, and anything else or null gives 0.
 */
#include "quil/QuilComManager.h"

#include "quil/form/FormText.h"

int QuilSwitchCode(const char* commandLine) {
    struct Switch { const char* text; int code; };
    static const Switch kSwitches[] = {
        {"/regserver", 2},   {"-regserver", 2},   {"regserver", 2},   {"/register", 2},   {"-register", 2},
        {"register", 2},     {"/unregserver", 3}, {"-unregserver", 3}, {"unregserver", 3}, {"/unregister", 3},
        {"-unregister", 3},  {"unregister", 3},   {"automation", 1},  {"-embedding", 1},
    };
    if (!commandLine) return 0;
    for (const Switch& s : kSwitches)
        if (quil::form::EqualsNoCase(commandLine, s.text)) return s.code;
    return 0;
}
