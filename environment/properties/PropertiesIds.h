// The properties window's child controls, timers and posted messages.
#pragma once

#include <windows.h>

namespace properties_ids {

inline constexpr int kControls = 301, kTabs = 302, kClose = 303;
// Inside the grid's picture box.
inline constexpr int kText = 311, kList = 312, kSelect = 313, kDelete = 314, kFocus = 315;

inline constexpr UINT_PTR kUpdateTimer = 1;
inline constexpr UINT kUpdateDelay = 10;  // milliseconds

// Posted to the window so that they run after the notification that caused them.
inline constexpr UINT kCommitOnLeave = WM_APP + 1;   // the text box lost the focus
inline constexpr UINT kApplyList = WM_APP + 2;       // a list entry was chosen
inline constexpr UINT kRefreshValues = WM_APP + 3;   // the form changed under the grid

}  // namespace properties_ids
