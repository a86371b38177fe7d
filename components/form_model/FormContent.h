// A whole form description split into the designer's blocks, and written back. Splitting
// follows the runtime's reader (lines end at a carriage return; BeginForm, BeginControl and
// EndForm are found the same way), except that shapes get blocks of their own: for the
// designer they are drawn objects like any control. Nothing is dropped or rewritten, so
// WriteFormContent(ParseFormContent(bytes)) == bytes for any bytes at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FormBlock.h"

namespace corvane {

struct FormContent {
    std::vector<FormLine> head;      // lines before BeginForm: the reader ignores them
    bool hasForm = false;            // false when no BeginForm line was found (all lines are in head)
    FormBlock form;                  // BeginForm up to the first control or EndForm
    std::vector<FormBlock> controls; // in text order: creation order and z-order, back to front
    std::vector<FormLine> tail;      // EndForm and everything after it
};

// Splits any bytes; control ids are 1, 2, ... in text order.
FormContent ParseFormContent(std::string_view bytes);
// Joins the lines again. A line without a line end that is no longer the last one gets
// newLineEnding.
std::string WriteFormContent(const FormContent& content, std::string_view newLineEnding);
// The lines of a text, split as the reader splits them.
std::vector<FormLine> SplitLines(std::string_view bytes);
// The line end new lines of this text should use: "\r\n" when its first line ends so,
// otherwise a single carriage return.
std::string DominantLineEnding(const std::vector<FormLine>& lines);

}  // namespace corvane
