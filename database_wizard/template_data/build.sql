-- Builds TablemakerData.sqlite from the readable sources beside this script (run by the
-- sqlite3 shell from this folder; its readfile() reads the template files). Every text
-- ends its lines with CR LF, as the files the wizard writes do, whatever line ends the
-- checked-out sources have.
.bail on
PRAGMA foreign_keys = OFF;
BEGIN;
.read schema.sql
.read data_types.sql
.read fetch.sql

INSERT INTO tblHowToCreate (Name, Text)
SELECT name, CAST(readfile('templates/' || name || '.txt') AS TEXT)
FROM (SELECT 'H Class File' AS name UNION ALL SELECT 'CPP Class File'
      UNION ALL SELECT 'H Window Form File' UNION ALL SELECT 'CPP Window Form File'
      UNION ALL SELECT 'H Window Grid Form File' UNION ALL SELECT 'CPP Window Grid Form File');

-- Form descriptions: the fields' controls, the label before each, and the forms' heads.
-- An MDI child looks like a form; the MDI is in its class.
INSERT INTO tblControls (Name, "How To Create")
SELECT name, CAST(readfile('forms/' || file || '.txt') AS TEXT)
FROM (SELECT 'QuilLabel_Caption' AS name, 'QuilLabel_Caption' AS file
      UNION ALL SELECT 'QuilTextBox', 'QuilTextBox' UNION ALL SELECT 'QuilLabel', 'QuilLabel'
      UNION ALL SELECT 'QuilComboBox', 'QuilComboBox' UNION ALL SELECT 'QuilCheckBox', 'QuilCheckBox'
      UNION ALL SELECT 'QuilRadioButton', 'QuilRadioButton' UNION ALL SELECT 'QuilListBox', 'QuilListBox'
      UNION ALL SELECT 'QuilImage', 'QuilImage'
      UNION ALL SELECT 'QuilTextBox for Grid', 'QuilTextBox for Grid'
      UNION ALL SELECT 'QuilComboBox for Grid', 'QuilComboBox for Grid'
      UNION ALL SELECT 'QuilCheckBox for Grid', 'QuilCheckBox for Grid'
      UNION ALL SELECT 'Form', 'Form' UNION ALL SELECT 'MDIWindow', 'Form'
      UNION ALL SELECT 'GridForm', 'GridForm' UNION ALL SELECT 'GridMDIForm', 'GridForm');

-- The blob table of a form: a 32-bit count, the 32-bit sizes, then the blobs back to back
-- (little-endian). Pictures 1 and 2 are the "record as read" and "record being edited"
-- marks, 822 bytes each. A grid form has no pictures: an empty table.
INSERT INTO tblDTXData (Name, Data) VALUES
    ('Form DTX data', CAST(X'02000000' || X'36030000' || X'36030000'
                           || readfile('pictures/read.bmp') || readfile('pictures/write.bmp') AS BLOB)),
    ('Grid Form DTX Data', X'00000000');

UPDATE tblHowToCreate SET Text = replace(replace(Text, char(13) || char(10), char(10)), char(10), char(13) || char(10));
UPDATE tblControls SET "How To Create" =
    replace(replace("How To Create", char(13) || char(10), char(10)), char(10), char(13) || char(10));
-- A template's last line ends where the file ends: no line break after it.
UPDATE tblHowToCreate SET Text = substr(Text, 1, length(Text) - 2) WHERE Text LIKE '%' || char(13) || char(10);
UPDATE tblControls SET "How To Create" = substr("How To Create", 1, length("How To Create") - 2)
    WHERE "How To Create" LIKE '%' || char(13) || char(10);

-- The ADO wrapper has the same shape as the DAO one under its own names.
INSERT INTO tblHowToCreate_ADO (Name, Text)
SELECT Name, replace(replace(replace(replace(replace(replace(replace(Text,
    'quil/QuilDao.h', 'quil/QuilADO.h'),
    'QuilDao', 'QuilADO'),
    'GetCollect_', 'GetFieldVal_'),
    'SetCollect_', 'SetFieldVal_'),
    'GetEditMode()', 'get_EditMode()'),
    'dbEditNone', 'adEditNone'),
    'Edit()', 'BeginEdit()')
FROM tblHowToCreate;
INSERT INTO tblControls_ADO SELECT * FROM tblControls;
INSERT INTO tblFetch_ADO ("Member Type", "How To Get", "How To Set")
SELECT "Member Type", replace("How To Get", 'GetCollect_', 'GetFieldVal_'), replace("How To Set", 'SetCollect_', 'SetFieldVal_')
FROM tblFetch;

COMMIT;
