-- The tables of Tablemaker's template database. The wizard looks rows up by the key named
-- PrimaryKey (and tblDataTypes also by its index "Data Type"); it reads only the columns
-- named here. The "_ADO" tables have the shapes of their DAO twins.

CREATE TABLE tblHowToCreate (
    Name TEXT NOT NULL,     -- "H Class File", "CPP Class File", "H Window Form File", ...
    Text TEXT,              -- the file's template, placeholders in %...%
    CONSTRAINT PrimaryKey PRIMARY KEY (Name)
);

CREATE TABLE tblControls (
    Name TEXT NOT NULL,     -- a control class, a control class + " for Grid", "QuilLabel_Caption",
                            -- "Form", "MDIWindow", "GridForm" or "GridMDIForm"
    "How To Create" TEXT,   -- its lines of a form description
    CONSTRAINT PrimaryKey PRIMARY KEY (Name)
);

CREATE TABLE tblFetch (
    "Member Type" TEXT NOT NULL,  -- the C++ type of a recordset class's member
    "How To Get" TEXT,            -- a statement reading field %field% into member %var%
    "How To Set" TEXT,            -- a statement writing member %var% into field %field%
    CONSTRAINT PrimaryKey PRIMARY KEY ("Member Type")
);

CREATE TABLE tblHowToCreate_ADO (Name TEXT NOT NULL, Text TEXT, CONSTRAINT PrimaryKey PRIMARY KEY (Name));
CREATE TABLE tblControls_ADO (Name TEXT NOT NULL, "How To Create" TEXT, CONSTRAINT PrimaryKey PRIMARY KEY (Name));
CREATE TABLE tblFetch_ADO ("Member Type" TEXT NOT NULL, "How To Get" TEXT, "How To Set" TEXT,
                           CONSTRAINT PrimaryKey PRIMARY KEY ("Member Type"));

CREATE TABLE tblDTXData (
    Name TEXT NOT NULL,     -- "Form DTX data", "Grid Form DTX Data"
    Data BLOB,              -- a blob table: the pictures a form's BLOB:n properties name
    CONSTRAINT PrimaryKey PRIMARY KEY (Name)
);

CREATE TABLE tblDataTypes (
    "Data Type" INTEGER NOT NULL,  -- a DAO field type code
    Choice INTEGER NOT NULL,       -- 0: what a field of the type gets; 1, 2...: what else it may get
    "C Name" TEXT,                 -- the member's C++ type in a recordset class
    "Control Class" TEXT,          -- the member's control on a form
    "DAO Name" TEXT,               -- the type's name as the wizard shows it
    CONSTRAINT PrimaryKey PRIMARY KEY ("Data Type", Choice)
);
CREATE INDEX "Data Type" ON tblDataTypes ("Data Type");
