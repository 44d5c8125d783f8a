-- The least of the work-order area the production orders read: the
-- operators' time punches, each booked on a production order (OP). The
-- work-order area adds the rest to it.
CREATE TABLE OTMarcajes (
  Empresa smallint NOT NULL,
  Operario integer NOT NULL,
  NombreOperario varchar(100) COLLATE es_ci,
  FechaInicio timestamp(3) NOT NULL,
  FechaFin timestamp(3),
  TipoTarea varchar(20) COLLATE es_ci,
  Horas double precision,
  OP varchar(20) COLLATE es_ci,
  PRIMARY KEY (Empresa, Operario, FechaInicio)
)
GO
CREATE INDEX OTMarcajes_OP ON OTMarcajes (Empresa, OP)
GO
