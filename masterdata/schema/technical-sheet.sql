-- The classification tables of the technical sheets, shared by every company:
-- the characteristics by group, the kinds of nutritional analysis with their
-- reference intakes, and the norms and label texts by group.
CREATE TABLE FichaTecnicaCaracteres (
  Grupo smallint NOT NULL,
  Clave varchar(100) COLLATE es_ci NOT NULL,
  Posicion integer NOT NULL DEFAULT 1,
  PRIMARY KEY (Grupo, Clave)
)
GO
CREATE TABLE FichaTecnicaTiposAnalisisNutricional (
  Clave varchar(60) COLLATE es_ci NOT NULL,
  UnidadMedida smallint,
  ValorIRAdultos double precision,
  ValorIRNinyos double precision,
  Posicion integer NOT NULL DEFAULT 0,
  PRIMARY KEY (Clave)
)
GO
CREATE TABLE FichaTecnicaNormas (
  Grupo smallint NOT NULL,
  Clave varchar(100) COLLATE es_ci NOT NULL,
  Texto varchar(2000) COLLATE es_ci NOT NULL,
  Pais varchar(5) COLLATE es_ci,
  Posicion integer DEFAULT 0,
  PRIMARY KEY (Grupo, Clave)
)
GO
