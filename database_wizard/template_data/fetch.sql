-- How a recordset class reads a field into a member and writes it back, for each C++ type
-- of tblDataTypes. %var% is the member, %field% the field's name in double quotes.
-- The ADO twin (tblFetch_ADO) is made from these rows in build.sql.
INSERT INTO tblFetch ("Member Type", "How To Get", "How To Set") VALUES
    ('QuilString', '%var% = GetCollect_String(%field%);', 'SetCollect_String(%field%, %var%);'),
    ('QuilVariant', '%var% = GetCollect_Variant(%field%);', 'SetCollect_Variant(%field%, %var%);'),
    ('VARIANT', 'GetCollect_VARIANT(%field%, &%var%);', 'SetCollect_VARIANT(%field%, %var%);'),
    ('BOOL', '%var% = GetCollect_BOOL(%field%);', 'SetCollect_BOOL(%field%, %var%);'),
    ('BYTE', '%var% = static_cast<BYTE>(GetCollect_Int(%field%));', 'SetCollect_Int(%field%, %var%);'),
    ('short', '%var% = static_cast<short>(GetCollect_Int(%field%));', 'SetCollect_Int(%field%, %var%);'),
    ('long', '%var% = GetCollect_Int(%field%);', 'SetCollect_Int(%field%, %var%);'),
    ('float', '%var% = static_cast<float>(GetCollect_Double(%field%));', 'SetCollect_Double(%field%, %var%);'),
    ('double', '%var% = GetCollect_Double(%field%);', 'SetCollect_Double(%field%, %var%);');
