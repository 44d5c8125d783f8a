CREATE TABLE Contadores (
  Empresa smallint NOT NULL,
  Codigo smallint NOT NULL,
  Serie smallint NOT NULL DEFAULT 0,
  FechaInicio timestamp(3) NOT NULL,
  UltimoUsado varchar(20) COLLATE es_ci,
  FechaUltUsado timestamp(3),
  Incremento smallint,
  Activo smallint,
  Actualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Codigo, Serie, FechaInicio)
)
GO
