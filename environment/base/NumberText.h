// Whole numbers from text that someone else wrote: the settings store, ini files, a
// dialog's entry. What the text holds may be anything ("1e30", "nan", twenty digits), and
// a conversion that overflows is undefined behaviour, so every such number comes through
// here. Portable (no Windows headers).
#pragma once

#include <string_view>

// The number that starts the text (after blanks): an optional sign, digits, an optional
// fraction (dropped) and an optional exponent ("1e3" is 1000). Beyond lowest..highest it
// stops at the nearer end; text that starts with no digits ("nan", "inf", "") gives fallback.
long WholeNumberIn(std::wstring_view text, long lowest, long highest, long fallback);
