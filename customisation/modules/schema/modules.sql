-- The modules users define (reports, processes, forms), shared by every company.
CREATE TABLE _CustomerModules (
  Name varchar(50) COLLATE es_ci NOT NULL,
  Description varchar(100) COLLATE es_ci,
  AreaMenu smallint NOT NULL DEFAULT 0,
  Type smallint NOT NULL DEFAULT 0,
  Object text COLLATE es_ci,
  Created timestamp(3),
  Modified timestamp(3),
  UserId integer,
  PRIMARY KEY (Name)
)
GO
-- One row per customised table; its fields and event scripts hang from it.
CREATE TABLE _CustomerDC (
  TableName varchar(100) COLLATE es_ci NOT NULL,
  Created timestamp(3),
  Modified timestamp(3),
  UserId integer,
  PRIMARY KEY (TableName)
)
GO
-- The key columns of a table described wholly by its custom fields.
ALTER TABLE _CustomerDCFields ADD COLUMN PrimaryKey smallint NOT NULL DEFAULT 0
GO
