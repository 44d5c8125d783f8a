CREATE TABLE ProductosVariantesPlantillas (
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  Variante1Definicion varchar(30) COLLATE es_ci NOT NULL,
  Variante2Definicion varchar(30) COLLATE es_ci,
  Variante3Definicion varchar(30) COLLATE es_ci,
  Variante4Definicion varchar(30) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  OperadorCreado smallint NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  OperadorModificado smallint NOT NULL,
  PRIMARY KEY (Codigo)
)
GO
CREATE TABLE ProductosVariantesPlantillasAtributos (
  CodPlantilla varchar(20) COLLATE es_ci NOT NULL,
  NumVariante smallint NOT NULL,
  Atributo varchar(30) COLLATE es_ci NOT NULL,
  PRIMARY KEY (CodPlantilla, NumVariante, Atributo)
)
GO
CREATE TABLE ProductosVariantes (
  Empresa smallint NOT NULL,
  CodProducto varchar(30) COLLATE es_ci NOT NULL,
  NumVariante smallint NOT NULL,
  Atributo varchar(30) COLLATE es_ci NOT NULL,
  PRIMARY KEY (Empresa, CodProducto, NumVariante, Atributo)
)
GO
CREATE TABLE ProductosVariantesPrecios (
  Empresa smallint NOT NULL,
  CodProducto varchar(30) COLLATE es_ci NOT NULL,
  ClaveVariante varchar(100) COLLATE es_ci NOT NULL,
  Referencia varchar(30) COLLATE es_ci,
  CodBarras varchar(30) COLLATE es_ci,
  PrecioCoste numeric(19,4),
  DtoCoste1 numeric(19,4),
  DtoCoste2 numeric(19,4),
  PrecioVenta numeric(19,4),
  DtoVenta numeric(19,4),
  PRIMARY KEY (Empresa, CodProducto, ClaveVariante)
)
GO
