// The quick-help file: a plain text list of what a library offers (classes, their member
// functions and variables, free functions), one record a line, tab-separated. README.md
// describes the format; the writer and the reader here are its only definition in code.
//
// Reading is strict and never trusts the input: a file that is not a quick-help file, a
// record with the wrong number of fields, or a file cut short (the closing record counts the
// records) is refused with a message that names the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quil::quickhelp {

enum class RecordKind : std::uint8_t { Class, Alias, Function, Variable };

struct QuickHelpRecord {
    RecordKind kind = RecordKind::Function;
    std::string scope;   // Function, Variable: the class or namespace ("" at file scope);
                         // Alias: the class the alias names
    std::string name;    // the class, alias, function or variable name
    std::string type;    // Class: "class", "struct", "union", "interface", "namespace";
                         // Function: return type; Variable: its type
    std::string detail;  // Class: base classes, comma-separated; Function: the parameter
                         // list in parentheses and any trailing qualifiers ("(int x) const")
};

inline constexpr std::string_view kQuickHelpSignature = "QuillonQuickHelp";
inline constexpr int kQuickHelpVersion = 1;

struct QuickHelpReadResult {
    bool ok = false;
    std::string error;  // "line 12: a function record has 4 fields, not 5"
    std::vector<QuickHelpRecord> records;
};

QuickHelpReadResult ReadQuickHelpText(std::string_view text);

// The whole file as text. Tabs, line breaks and other control characters inside fields
// become spaces, so that every record stays one line and reads back.
std::string WriteQuickHelpText(const std::vector<QuickHelpRecord>& records);

}  // namespace quil::quickhelp
