-- The least of the work-order area the campaigns' member selection reads:
-- the work-order files (vehicles or machines) of a customer and the work
-- orders' headers and lines. The work-order area adds the rest to them.
CREATE TABLE OTExpedientes (
  Empresa smallint NOT NULL,
  ID varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Cliente integer,
  Tipo varchar(20) COLLATE es_ci,
  Matricula varchar(30) COLLATE es_ci,
  Marca varchar(20) COLLATE es_ci,
  CodigoModelo varchar(20) COLLATE es_ci,
  Modelo varchar(20) COLLATE es_ci,
  Version varchar(50) COLLATE es_ci,
  Color varchar(20) COLLATE es_ci,
  PrecioVenta numeric(19,4),
  Bloqueado smallint NOT NULL DEFAULT 0,
  Estatus smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, ID)
)
GO
CREATE INDEX OTExpedientes_Cliente ON OTExpedientes (Empresa, Cliente)
GO
CREATE TABLE OTOrdenCab (
  Empresa smallint NOT NULL,
  Clase smallint NOT NULL,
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
  Expediente varchar(20) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  Serie smallint,
  PRIMARY KEY (Empresa, Clase, Numero)
)
GO
CREATE INDEX OTOrdenCab_VenCliente ON OTOrdenCab (Empresa, VenCliente)
GO
CREATE TABLE OTOrdenLin (
  Empresa smallint NOT NULL,
  Clase smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Importe numeric(19,4),
  TipoLinea smallint,
  Codigo varchar(30) COLLATE es_ci,
  Unidades numeric(19,4),
  PRIMARY KEY (Empresa, Clase, Numero, Linea)
)
GO
