-- The files the receptions of outside files took (special orders, handheld
-- delivery notes, the handheld documents and collections), by name and
-- content. A file already recorded is not taken again, whatever happened to
-- its move after the commit. Per company.

CREATE TABLE TPVArchivosImportados (
  Empresa smallint NOT NULL,
  Proceso varchar(10) COLLATE es_ci NOT NULL,
  Archivo varchar(255) COLLATE es_ci NOT NULL,
  Huella varchar(64) COLLATE es_ci NOT NULL,
  FechaImportado timestamp(3),
  PRIMARY KEY (Empresa, Proceso, Archivo, Huella)
)
GO
