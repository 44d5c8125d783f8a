-- Help texts the users write, per module window, menu entry, table and
-- field, and per language (formatted texts).
CREATE TABLE HelpModulo (
  Modulo varchar(100) COLLATE es_ci NOT NULL,
  Idioma varchar(3) COLLATE es_ci NOT NULL,
  Texto text COLLATE es_ci,
  Notas text COLLATE es_ci,
  PRIMARY KEY (Modulo, Idioma)
)
GO
CREATE TABLE HelpModuloTemas (
  Modulo varchar(100) COLLATE es_ci NOT NULL,
  Idioma varchar(3) COLLATE es_ci NOT NULL,
  Tema varchar(100) COLLATE es_ci NOT NULL,
  Texto text COLLATE es_ci,
  PRIMARY KEY (Modulo, Idioma, Tema)
)
GO
CREATE TABLE HelpTabla (
  Tabla varchar(100) COLLATE es_ci NOT NULL,
  Idioma varchar(3) COLLATE es_ci NOT NULL,
  Texto text COLLATE es_ci,
  PRIMARY KEY (Tabla, Idioma)
)
GO
CREATE TABLE HelpTablaCampos (
  Tabla varchar(100) COLLATE es_ci NOT NULL,
  Idioma varchar(3) COLLATE es_ci NOT NULL,
  Campo varchar(100) COLLATE es_ci NOT NULL,
  Texto text COLLATE es_ci,
  PRIMARY KEY (Tabla, Idioma, Campo)
)
GO
