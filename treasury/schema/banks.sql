-- The bank entities of the Spanish banking system and the texts of the
-- statement concept codes, shared by every company. The common concepts are
-- those of the entity '0000'. A deleted entity takes its concepts with it, so
-- importing the entities file again replaces an entity with its concepts.
-- Descriptions are as long as the statement columns they are copied into.
CREATE TABLE BancosEntidades (
  Entidad varchar(10) COLLATE es_ci NOT NULL,
  Nombre varchar(60) COLLATE es_ci,
  PRIMARY KEY (Entidad)
)
GO
CREATE TABLE BancosEntidadesConceptosN43 (
  Entidad varchar(10) COLLATE es_ci NOT NULL,
  Codigo varchar(10) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Entidad, Codigo),
  FOREIGN KEY (Entidad) REFERENCES BancosEntidades (Entidad) ON DELETE CASCADE
)
GO
