-- Goods customers keep in the company's warehouse under customs control:
-- deposit headers and their entry and exit lines. Exit lines store their
-- quantities, units and amount negative, so the plain sum of a lot's units
-- is its stock. Both tables are per company.

CREATE TABLE DepositoAlmacenCab (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Serie smallint,
  Fecha timestamp(3),
  Estado smallint,
  Centro varchar(20) COLLATE es_ci,
  VenCliente integer,
  VenNombre varchar(100) COLLATE es_ci,
  VenDirec1 varchar(100) COLLATE es_ci,
  VenDirec2 varchar(100) COLLATE es_ci,
  VenPoblacion varchar(60) COLLATE es_ci,
  VenCPostal varchar(20) COLLATE es_ci,
  VenEstado varchar(20) COLLATE es_ci,
  VenPais varchar(20) COLLATE es_ci,
  VenResponsable varchar(60) COLLATE es_ci,
  VenTelefono varchar(30) COLLATE es_ci,
  NIF varchar(20) COLLATE es_ci,
  SuReferencia varchar(60) COLLATE es_ci,
  FraCliente integer,
  FormaPago varchar(20) COLLATE es_ci,
  CtaPago varchar(20) COLLATE es_ci,
  RegimenIVA smallint,
  TipoFra smallint,
  AgrupaAlbaranes smallint,
  Almacen varchar(20) COLLATE es_ci,
  Agente varchar(20) COLLATE es_ci,
  Moneda varchar(20) COLLATE es_ci,
  Cotizacion double precision,
  MonedaDecimales smallint,
  PrecioAlmacenajeDia numeric(19,4),
  PrecioDesposito numeric(19,4),
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreClave1 varchar(20) COLLATE es_ci,
  LibreClave2 varchar(20) COLLATE es_ci,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Numero)
)
GO

CREATE INDEX IX_DepositoAlmacenCab_Cliente ON DepositoAlmacenCab (Empresa, VenCliente)
GO

CREATE TABLE DepositoAlmacenLin (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  TipoMov smallint NOT NULL DEFAULT 0,
  Fecha timestamp(3),
  DUA varchar(60) COLLATE es_ci,
  Producto varchar(20) COLLATE es_ci,
  Descripcion varchar(100) COLLATE es_ci,
  Atributo1 varchar(20) COLLATE es_ci,
  Atributo2 varchar(20) COLLATE es_ci,
  Atributo3 varchar(20) COLLATE es_ci,
  Atributo4 varchar(20) COLLATE es_ci,
  UnidadMedida varchar(20) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  Partida varchar(30) COLLATE es_ci,
  FechaCaducidad timestamp(3),
  Ubicacion varchar(60) COLLATE es_ci,
  TipoIVA varchar(20) COLLATE es_ci,
  Unidades numeric(19,4),
  Cantidad numeric(19,4),
  CantidadDUA numeric(19,4),
  Precio numeric(19,4),
  Importe numeric(19,4),
  IVA numeric(19,4),
  RE numeric(19,4),
  Situacion smallint,
  Regimen varchar(60) COLLATE es_ci,
  Albaran varchar(20) COLLATE es_ci,
  Destinatario integer,
  Comentario varchar(255) COLLATE es_ci,
  CantPorUnidadMedida numeric(19,4),
  LibreClave1 varchar(20) COLLATE es_ci,
  LibreClave2 varchar(20) COLLATE es_ci,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  PRIMARY KEY (Empresa, Numero, Linea)
)
GO

-- The lot stock and first-entry queries read a lot's lines by product and lot.
CREATE INDEX IX_DepositoAlmacenLin_Partida ON DepositoAlmacenLin (Empresa, Producto, Partida)
GO
