// The tab word of a member control: bits 0-15 the tab index (0xFFFF when there is none),
// and the tab-stop, default-button and cancel-button bits.
#pragma once

#include <windows.h>

inline constexpr DWORD kQuilTabIndexMask = 0xFFFF;
inline constexpr DWORD kQuilNoTabIndex = 0xFFFF;
inline constexpr DWORD kQuilTabStop = 0x80000000u;
inline constexpr DWORD kQuilTabDefault = 0x40000000u;
inline constexpr DWORD kQuilTabCancel = 0x20000000u;
