// The text rules of quick help in a code document: which characters break words, how
// strings are left out, and what the text before the cursor asks for — a word to complete
// ("Sho"), the members of an object after "." "->" or "::" ("wnd->"), or those members that
// start with what follows the operator ("wnd->Sh").
//
// Columns are 1-based, as the editor counts them; positions returned are 1-based with 0
// for none.
#pragma once

#include <string>
#include <string_view>

namespace quil::quickhelp {

class ClassSources;

// The 26 break characters: space , + = - * / \ . & ! ? : { } [ ] ; ( ) > < | # % ^.
bool IsBreakCharacter(char c);

// Position of the last break character of text, 0 when it has none.
std::size_t LastBreak(std::string_view text);

struct StringsRemoved {
    std::string text;
    bool endsOutsideString = true;
};

// Drops every quote and apostrophe and the text between an opening one and the next quote
// of either kind. A backslash hides the character after it; outside strings the backslash
// itself stays.
StringsRemoved RemoveStrings(std::string_view text);

enum class WordMode {
    None = 0,
    Word = 1,                  // "Sho": a word on its own
    MemberWord = 2,            // "wnd->Sh": the start of a member after an operator
    Members = 3,               // "wnd->": everything after the operator
};

struct HeadShape {
    WordMode mode = WordMode::None;
    std::string object;  // the word before the operator (modes 2 and 3)
    std::string word;    // the text after the last break character (modes 1 and 2)
};

// How the text before the cursor ends (strings already removed).
HeadShape ClassifyHead(std::string_view head);

struct WordInfo {
    WordMode mode = WordMode::None;  // None: nothing to list or look up
    std::string filter;     // what listed names must start with, the whole word at the cursor
    std::string className;  // the class whose members are asked for, or empty
    std::string typed;      // the part of the word already typed before the cursor
};

// The analysis behind the member list and help for the word at the cursor. line is the
// cursor line's text, column the cursor's column; the quick-help file must be loaded
// (the caller's first step, whose failure means no analysis). Class names are resolved
// through sources.
WordInfo AnalyseWord(std::string_view line, int column, ClassSources& sources);

// The rest of the word the cursor stands in: from the column to the next break character.
std::string WordRestAfter(std::string_view line, int column);

}  // namespace quil::quickhelp
