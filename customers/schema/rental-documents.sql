-- The least of the rental area the customer explorer reads: the contracts'
-- and the rental quotes' headers and lines. The rental area adds the rest
-- to them.
CREATE TABLE ALContratosCab (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Estado smallint NOT NULL DEFAULT 0,
  Fecha timestamp(3),
  VenCliente integer,
  VenNombre varchar(100) COLLATE es_ci,
  VenDirec1 varchar(100) COLLATE es_ci,
  VenDirec2 varchar(100) COLLATE es_ci,
  VenPoblacion varchar(50) COLLATE es_ci,
  VenCPostal varchar(15) COLLATE es_ci,
  VenEstado varchar(50) COLLATE es_ci,
  VenPais varchar(20) COLLATE es_ci,
  VenResponsable varchar(50) COLLATE es_ci,
  VenTelefono varchar(20) COLLATE es_ci,
  NIF varchar(20) COLLATE es_ci,
  Proyecto varchar(20) COLLATE es_ci,
  EnvCodigo varchar(20) COLLATE es_ci,
  Cotizacion numeric(19,6) NOT NULL DEFAULT 1,
  PRIMARY KEY (Empresa, Numero)
)
GO
CREATE INDEX ALContratosCab_VenCliente ON ALContratosCab (Empresa, VenCliente)
GO
CREATE TABLE ALContratosLin (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Precio numeric(19,6),
  CantAFacturar numeric(19,4),
  PRIMARY KEY (Empresa, Numero, Linea)
)
GO
CREATE TABLE ALPresupuestosCab (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Estado smallint NOT NULL DEFAULT 0,
  Fecha timestamp(3),
  VenCliente integer,
  VenNombre varchar(100) COLLATE es_ci,
  VenDirec1 varchar(100) COLLATE es_ci,
  VenDirec2 varchar(100) COLLATE es_ci,
  VenPoblacion varchar(50) COLLATE es_ci,
  VenCPostal varchar(15) COLLATE es_ci,
  VenEstado varchar(50) COLLATE es_ci,
  VenPais varchar(20) COLLATE es_ci,
  VenResponsable varchar(50) COLLATE es_ci,
  VenTelefono varchar(20) COLLATE es_ci,
  NIF varchar(20) COLLATE es_ci,
  Proyecto varchar(20) COLLATE es_ci,
  EnvCodigo varchar(20) COLLATE es_ci,
  Cotizacion numeric(19,6) NOT NULL DEFAULT 1,
  PRIMARY KEY (Empresa, Numero)
)
GO
CREATE INDEX ALPresupuestosCab_VenCliente ON ALPresupuestosCab (Empresa, VenCliente)
GO
CREATE TABLE ALPresupuestosLin (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Precio numeric(19,6),
  CantAFacturar numeric(19,4),
  PRIMARY KEY (Empresa, Numero, Linea)
)
GO

-- The per-customer amounts of work orders, rental contracts and rental
-- quotes, made empty with their final columns: the work-order and rental
-- areas give them their definitions and sources with talvo_summary_attach,
-- as the stock summaries are given theirs.
SELECT talvo_summary_create('vistaot_clientes', ARRAY['empresa', 'vencliente', 'clase', 'estado'],
  'SELECT 0::smallint AS Empresa, 0::integer AS VenCliente, 0::smallint AS Clase, 0::smallint AS Estado,'
  ' 0::numeric AS Importe, 0::bigint AS NumMovi WHERE false',
  ARRAY[]::text[])
GO
SELECT talvo_summary_create('vistaalcontratosclientes', ARRAY['empresa', 'vencliente', 'estado'],
  'SELECT 0::smallint AS Empresa, 0::integer AS VenCliente, 0::smallint AS Estado, 0::numeric AS Importe,'
  ' 0::bigint AS NumMovi WHERE false',
  ARRAY[]::text[])
GO
SELECT talvo_summary_create('vistaalpresupuestosclientes', ARRAY['empresa', 'vencliente', 'estado'],
  'SELECT 0::smallint AS Empresa, 0::integer AS VenCliente, 0::smallint AS Estado, 0::numeric AS Importe,'
  ' 0::bigint AS NumMovi WHERE false',
  ARRAY[]::text[])
GO
