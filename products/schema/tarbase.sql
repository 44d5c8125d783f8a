-- The suppliers' base-tariff catalogue: one brand row and its articles,
-- shared by every company of the database (no Empresa column).
CREATE TABLE TarbaseCab (
  Marca varchar(20) COLLATE es_ci NOT NULL,
  Nombre varchar(100) COLLATE es_ci,
  Proveedor integer NOT NULL,
  GrupoContable varchar(20) COLLATE es_ci,
  Categoria varchar(60) COLLATE es_ci,
  Margen double precision,
  SiglasCodigo varchar(10) COLLATE es_ci,
  Modulo varchar(255) COLLATE es_ci,
  Formato varchar(2000) COLLATE es_ci,
  TipoIVA varchar(20) COLLATE es_ci,
  FechaUltimaCarga timestamp(3),
  FechaCreado timestamp(3) NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  Operador smallint NOT NULL,
  PRIMARY KEY (Marca)
)
GO
CREATE TABLE TarbaseLin (
  Marca varchar(20) COLLATE es_ci NOT NULL,
  Referencia varchar(30) COLLATE es_ci NOT NULL,
  Descripcion varchar(250) COLLATE es_ci,
  Atribuo1 varchar(12) COLLATE es_ci,
  Atribuo2 varchar(12) COLLATE es_ci,
  Atribuo3 varchar(12) COLLATE es_ci,
  Atribuo4 varchar(12) COLLATE es_ci,
  Tarifa numeric(19,4),
  Dto1 numeric(19,4),
  Dto2 numeric(19,4),
  PVP numeric(19,4),
  PVP_IVA_Incluido numeric(19,4),
  CantMinima double precision,
  EAN varchar(20) COLLATE es_ci,
  TipoIVA varchar(20) COLLATE es_ci,
  PorcIVA numeric(19,4),
  CodFabricante varchar(20) COLLATE es_ci,
  UnidadesEnvase double precision,
  SustituyeA varchar(30) COLLATE es_ci,
  SustituidaPor varchar(30) COLLATE es_ci,
  Notas varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  PRIMARY KEY (Marca, Referencia)
)
GO
-- The finder compares the barcode whenever the search text is all digits.
CREATE INDEX TarbaseLin_EAN ON TarbaseLin (EAN)
GO
