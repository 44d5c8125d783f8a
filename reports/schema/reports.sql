CREATE TABLE FormatosDocumentosCab (
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Codigo)
)
GO
CREATE TABLE FormatosDocumentosLin (
  Formato varchar(20) COLLATE es_ci NOT NULL,
  TipoDoc smallint NOT NULL,
  Objeto text COLLATE es_ci,
  PRIMARY KEY (Formato, TipoDoc)
)
GO
