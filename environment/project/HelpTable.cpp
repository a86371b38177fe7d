/*
 * Turns an add-in's answer, a two-dimensional SAFEARRAY of variants or strings held in a
 * ComVariant, into caption and file rows. Rows run from 1 up to the first dimension's upper bound.
 * Column 1 gives the caption and column 2 the file.
 */
#include "project/HelpTable.h"

std::vector<HelpTableRow> ReadHelpTable(const ComVariant& answer) {
    std::vector<HelpTableRow> rows;
    if (!(answer.Type() & VT_ARRAY)) return rows;
    // With VT_BYREF the variant holds a pointer to the array pointer, so it is dereferenced once
    // more.
    SAFEARRAY* table = (answer.Type() & VT_BYREF) ? *answer.Get()->pparray : answer.Get()->parray;
    if (!table || SafeArrayGetDim(table) != 2) return rows;
    LONG upper = 0;
    if (FAILED(SafeArrayGetUBound(table, 1, &upper))) return rows;
    const VARTYPE elementType = static_cast<VARTYPE>(answer.Type() & VT_TYPEMASK);
    auto cell = [&](LONG row, LONG column) {
        LONG indices[2] = {row, column};
        ComVariant value;
        if (elementType == VT_VARIANT) {
            SafeArrayGetElement(table, indices, value.Get());
        } else if (elementType == VT_BSTR) {
            QuilBstr text;
            if (SUCCEEDED(SafeArrayGetElement(table, indices, text.Put()))) value = ComVariant::Text(text.Text());
        }
        return value.AsText();
    };
    for (LONG row = 1; row <= upper; ++row) rows.push_back({cell(row, 1), cell(row, 2)});
    return rows;
}
