-- The touch-button templates of the point of sale: a template's ordered
-- groups and each group's ordered buttons, each selling a product.
CREATE TABLE TPVPlantillas (
  Empresa smallint NOT NULL,
  CodPlantilla varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  FechaCreacion timestamp(3),
  FechaModificacion timestamp(3),
  Usuario smallint,
  PRIMARY KEY (Empresa, CodPlantilla)
)
GO
CREATE TABLE TPVPlantillasGrupos (
  Empresa smallint NOT NULL,
  CodPlantilla varchar(20) COLLATE es_ci NOT NULL,
  Posicion integer NOT NULL,
  DescripcionGrupo varchar(40) COLLATE es_ci,
  PRIMARY KEY (Empresa, CodPlantilla, Posicion)
)
GO
CREATE TABLE TPVPlantillasGruposAcciones (
  Empresa smallint NOT NULL,
  CodPlantilla varchar(20) COLLATE es_ci NOT NULL,
  PosicionGrupo integer NOT NULL,
  Posicion integer NOT NULL,
  Tipo smallint NOT NULL DEFAULT 0,
  Accion smallint DEFAULT 0,
  CodProducto varchar(30) COLLATE es_ci,
  Unidades double precision,
  PRIMARY KEY (Empresa, CodPlantilla, PosicionGrupo, Posicion)
)
GO
