// Tab order among the members of a form: pure rules over tab words, so they can be
// checked without windows.
#pragma once

#include <windows.h>

namespace quil::tab {

struct Candidate {
    DWORD tabWord;
    bool canFocus;
};

enum class Direction { Forward, Backward };

// The member that Tab (Forward) or Shift+Tab (Backward) moves to from member current
// (-1 when no member is current), or -1 when no member can take the focus. Members are
// ordered by tab index, ties by member order, and the order wraps around.
int Next(const Candidate* members, int count, int current, Direction direction);

// The tab-stop member with the smallest tab index that can take the focus, or -1.
int First(const Candidate* members, int count);

}  // namespace quil::tab
