-- The rental area: rental units with their meters, warehouses,
-- accessories and characteristics, the meter types, the services, the
-- movement ledger of the units, the tariffs, and the quotes and contracts
-- with their lines, services and calculated rental periods. Every table is
-- per company. Only keys are NOT NULL besides the movement columns the
-- stock summary groups by: the components refuse the other empty required
-- columns with their own messages.

CREATE TABLE ALProductosTablaAccesorios (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE ALProductosTablaCaracteristicas (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE ALContadores (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Tipo smallint NOT NULL DEFAULT 0,
  CantIncluida double precision,
  FrarPorTramosDe double precision,
  CodProducto varchar(30) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE ALTarifasCategorias (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE ALTarifasCab (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Categoria varchar(20) COLLATE es_ci,
  TipoIVA varchar(20) COLLATE es_ci,
  Fianza numeric(19,4) DEFAULT 0,
  PorcSeguro numeric(19,4),
  GrupoContable varchar(20) COLLATE es_ci,
  Comentario text COLLATE es_ci,
  Estatus smallint DEFAULT 0,
  FechaAlta timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreNumerico2 numeric(19,4),
  LibreEntero1 integer,
  LibreEntero2 integer,
  LibreFecha1 timestamp(3),
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE ALTarifasLin (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Periodo smallint NOT NULL,
  Precio numeric(19,4),
  Minimo integer DEFAULT 1,
  MinimoPeriodo smallint,
  Comentario varchar(255) COLLATE es_ci,
  FechaAlta timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Codigo, Periodo),
  FOREIGN KEY (Empresa, Codigo) REFERENCES ALTarifasCab (Empresa, Codigo) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE TABLE ALProductos (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(250) COLLATE es_ci,
  NumSerie varchar(50) COLLATE es_ci,
  Inmovilizado integer,
  Estatus smallint DEFAULT 0,
  Bloqueado smallint DEFAULT 0,
  Tipo smallint DEFAULT 0,
  Tarifa varchar(20) COLLATE es_ci,
  Comentario text COLLATE es_ci,
  MensajeAviso varchar(255) COLLATE es_ci,
  FechaAlta timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreNumerico2 numeric(19,4),
  LibreEntero1 integer,
  LibreEntero2 integer,
  LibreFecha1 timestamp(3),
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE INDEX ALProductos_Tarifa ON ALProductos (Empresa, Tarifa)
GO

CREATE TABLE ALProductosContadores (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  CodContador varchar(20) COLLATE es_ci NOT NULL,
  Tipo smallint DEFAULT 0,
  Cantidad double precision,
  RevisarCadaCantidad double precision,
  UltimaRevision double precision,
  PRIMARY KEY (Empresa, Codigo, CodContador),
  FOREIGN KEY (Empresa, Codigo) REFERENCES ALProductos (Empresa, Codigo) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE TABLE ALProductosAlmacenes (
  Empresa smallint NOT NULL,
  Producto varchar(20) COLLATE es_ci NOT NULL,
  Almacen varchar(20) COLLATE es_ci NOT NULL,
  Ubicacion varchar(30) COLLATE es_ci,
  PRIMARY KEY (Empresa, Producto, Almacen),
  FOREIGN KEY (Empresa, Producto) REFERENCES ALProductos (Empresa, Codigo) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE TABLE ALProductosAccesorios (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Tipo smallint DEFAULT 1,
  Accesorio varchar(20) COLLATE es_ci NOT NULL,
  Cantidad numeric(19,4) DEFAULT 1,
  PRIMARY KEY (Empresa, Codigo, Accesorio),
  FOREIGN KEY (Empresa, Codigo) REFERENCES ALProductos (Empresa, Codigo) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE TABLE ALProductosCaracteristicas (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Caracteristica varchar(20) COLLATE es_ci NOT NULL,
  PRIMARY KEY (Empresa, Codigo, Caracteristica),
  FOREIGN KEY (Empresa, Codigo) REFERENCES ALProductos (Empresa, Codigo) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE TABLE ALServicios (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(250) COLLATE es_ci,
  TipoIVA varchar(20) COLLATE es_ci,
  Estatus smallint DEFAULT 0,
  Bloqueado smallint DEFAULT 0,
  Precio numeric(19,4) DEFAULT 0,
  Coste numeric(19,4) DEFAULT 0,
  GrupoContable varchar(20) COLLATE es_ci,
  Comentario text COLLATE es_ci,
  MensajeAviso varchar(255) COLLATE es_ci,
  FechaAlta timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreNumerico2 numeric(19,4),
  LibreEntero1 integer,
  LibreEntero2 integer,
  LibreFecha1 timestamp(3),
  PRIMARY KEY (Empresa, Codigo)
)
GO

-- The ledger of the rental units: Tipo 0 enters the warehouse, 1 leaves
-- it, 2 (a revision) counts in no stock. The number is the server's.

CREATE TABLE ALMovimientos (
  Empresa smallint NOT NULL,
  Numero bigint GENERATED BY DEFAULT AS IDENTITY,
  Producto varchar(20) COLLATE es_ci NOT NULL,
  Almacen varchar(20) COLLATE es_ci NOT NULL,
  Fecha timestamp(3),
  Origen smallint NOT NULL,
  CodigoOrigen integer,
  NombreOrigen varchar(100) COLLATE es_ci,
  Tipo smallint NOT NULL,
  Cantidad numeric(19,4),
  PrecioNeto numeric(19,4) DEFAULT 0,
  Importe numeric(19,4),
  Documento varchar(30) COLLATE es_ci,
  DocumentoLin integer,
  Comentario text COLLATE es_ci,
  FechaFinGarantia timestamp(3),
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreNumerico2 numeric(19,4),
  LibreEntero1 integer,
  LibreEntero2 integer,
  LibreFecha1 timestamp(3),
  Operador smallint,
  FechaAlta timestamp(3),
  FechaActualizado timestamp(3),
  PRIMARY KEY (Empresa, Producto, Numero)
)
GO

CREATE INDEX ALMovimientos_Fecha ON ALMovimientos (Empresa, Producto, Fecha)
GO

-- Contracts and quotes: the customer explorer reads their first columns
-- (headers by customer, lines' price and quantity to invoice).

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
  NumeroAnterior varchar(20) COLLATE es_ci,
  NumeroSiguiente varchar(20) COLLATE es_ci,
  NumeroPresupuesto varchar(20) COLLATE es_ci,
  Serie smallint,
  Hora smallint,
  FechaPrevDevolucion timestamp(3),
  FechaDevolucion timestamp(3),
  HoraDevolucion smallint,
  TipoContrato smallint DEFAULT 0,
  PrimeraFechaFactura timestamp(3),
  FechaExpiracion timestamp(3),
  FechaUltimaFacturacion timestamp(3),
  Centro varchar(20) COLLATE es_ci,
  TipoNIF smallint,
  SuReferencia varchar(50) COLLATE es_ci,
  FraCliente integer,
  EntregaNombre varchar(100) COLLATE es_ci,
  EntregaNIF varchar(20) COLLATE es_ci,
  EntregaTelefono varchar(20) COLLATE es_ci,
  DevuelveNombre varchar(100) COLLATE es_ci,
  DevuelveNIF varchar(20) COLLATE es_ci,
  DevuelveTelefono varchar(20) COLLATE es_ci,
  EnvNombre varchar(100) COLLATE es_ci,
  EnvDirec1 varchar(100) COLLATE es_ci,
  EnvDirec2 varchar(100) COLLATE es_ci,
  EnvPoblacion varchar(50) COLLATE es_ci,
  EnvCPostal varchar(15) COLLATE es_ci,
  EnvEstado varchar(50) COLLATE es_ci,
  EnvPais varchar(20) COLLATE es_ci,
  EnvResponsable varchar(50) COLLATE es_ci,
  FormaPago varchar(20) COLLATE es_ci,
  CtaPago varchar(20) COLLATE es_ci,
  RegimenIVA smallint,
  TipoFra smallint,
  DiasAfacturar smallint DEFAULT 0,
  DtoCliente numeric(19,4),
  Fianza smallint DEFAULT 1,
  GrupoContable varchar(20) COLLATE es_ci,
  Zona varchar(20) COLLATE es_ci,
  ServidoPor varchar(20) COLLATE es_ci,
  RecepcionadoPor varchar(20) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  Transportista varchar(20) COLLATE es_ci,
  Moneda varchar(20) COLLATE es_ci,
  MonedaDecimales smallint,
  NumPedido varchar(50) COLLATE es_ci,
  Comentario text COLLATE es_ci,
  Portes varchar(20) COLLATE es_ci,
  TransMatricula varchar(20) COLLATE es_ci,
  TransNombre varchar(100) COLLATE es_ci,
  TransNIF varchar(20) COLLATE es_ci,
  TransTelefono varchar(20) COLLATE es_ci,
  TransLocalizador varchar(50) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreClave1 varchar(20) COLLATE es_ci,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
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
  Producto varchar(20) COLLATE es_ci,
  Descripcion varchar(250) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  TipoIVA varchar(20) COLLATE es_ci,
  GrupoContable varchar(20) COLLATE es_ci,
  Cantidad numeric(19,4),
  Tarifa varchar(20) COLLATE es_ci,
  TarifaPeriodo smallint,
  DtoLinea1 numeric(19,4),
  DtoLinea2 numeric(19,4),
  DtoCliente numeric(19,4),
  Minimo integer,
  PeriodoMinimo smallint,
  Fianza numeric(19,4),
  PorcSeguro numeric(19,4),
  IVA numeric(19,4),
  RE numeric(19,4),
  CantidadARealquilar numeric(19,4),
  Imdemnizacion numeric(19,4),
  ObservacionesRecepcion varchar(255) COLLATE es_ci,
  Actualizado timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  Memo text COLLATE es_ci,
  PRIMARY KEY (Empresa, Numero, Linea),
  FOREIGN KEY (Empresa, Numero) REFERENCES ALContratosCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE INDEX ALContratosLin_Producto ON ALContratosLin (Empresa, Producto)
GO

CREATE TABLE ALContratosLinContadores (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  CodContador varchar(20) COLLATE es_ci NOT NULL,
  ContSalida double precision,
  ContEntrada double precision,
  Tipo smallint DEFAULT 0,
  CantAFacturar numeric(19,4),
  CantIncluida double precision,
  FrarPorTramosDe double precision,
  CodProducto varchar(30) COLLATE es_ci,
  Importe numeric(19,4),
  Comentario varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Numero, Linea, CodContador),
  FOREIGN KEY (Empresa, Numero, Linea) REFERENCES ALContratosLin (Empresa, Numero, Linea) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE TABLE ALContratoServicios (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Fecha timestamp(3),
  Codigo varchar(20) COLLATE es_ci,
  Descripcion varchar(250) COLLATE es_ci,
  Cantidad double precision,
  CantidadAFacturar double precision,
  Precio numeric(19,4),
  Dto1 double precision DEFAULT 0,
  Dto2 double precision DEFAULT 0,
  Importe numeric(19,4) DEFAULT 0,
  Coste numeric(19,4),
  GrupoContable varchar(20) COLLATE es_ci,
  TipoIVA varchar(20) COLLATE es_ci,
  IVA numeric(19,4),
  RE numeric(19,4),
  Albaran varchar(20) COLLATE es_ci,
  AlbaranLinea integer,
  Comentario varchar(255) COLLATE es_ci,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Numero, Linea),
  FOREIGN KEY (Empresa, Numero) REFERENCES ALContratosCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE TABLE ALContratosAlquileres (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Fecha timestamp(3) NOT NULL,
  Cierre smallint NOT NULL DEFAULT 0,
  Cantidad numeric(19,4),
  Precio numeric(19,4),
  DtoLinea1 numeric(19,4) DEFAULT 0,
  DtoLinea2 numeric(19,4) DEFAULT 0,
  DtoCliente numeric(19,4),
  CantidadSeguro numeric(19,4) DEFAULT 0,
  PorcSeguro numeric(19,4),
  ImporteSeguro numeric(19,4),
  ImporteAlquiler numeric(19,4),
  ImporteCalculado numeric(19,4),
  Importe numeric(19,4),
  Albaran varchar(20) COLLATE es_ci,
  AlbaranLinea integer,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Numero, Linea, Fecha, Cierre),
  FOREIGN KEY (Empresa, Numero) REFERENCES ALContratosCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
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
  FechaEntrega timestamp(3),
  NumeroContrato varchar(20) COLLATE es_ci,
  Serie smallint,
  Hora smallint,
  FechaPrevDevolucion timestamp(3),
  TipoContrato smallint DEFAULT 0,
  Centro varchar(20) COLLATE es_ci,
  TipoNIF smallint,
  SuReferencia varchar(50) COLLATE es_ci,
  FraCliente integer,
  EntregaNombre varchar(100) COLLATE es_ci,
  EntregaNIF varchar(20) COLLATE es_ci,
  EntregaTelefono varchar(20) COLLATE es_ci,
  EnvNombre varchar(100) COLLATE es_ci,
  EnvDirec1 varchar(100) COLLATE es_ci,
  EnvDirec2 varchar(100) COLLATE es_ci,
  EnvPoblacion varchar(50) COLLATE es_ci,
  EnvCPostal varchar(15) COLLATE es_ci,
  EnvEstado varchar(50) COLLATE es_ci,
  EnvPais varchar(20) COLLATE es_ci,
  EnvResponsable varchar(50) COLLATE es_ci,
  FormaPago varchar(20) COLLATE es_ci,
  CtaPago varchar(20) COLLATE es_ci,
  RegimenIVA smallint,
  TipoFra smallint,
  DiasAfacturar smallint DEFAULT 0,
  DtoCliente numeric(19,4),
  Fianza smallint DEFAULT 1,
  GrupoContable varchar(20) COLLATE es_ci,
  Zona varchar(20) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  Transportista varchar(20) COLLATE es_ci,
  Moneda varchar(20) COLLATE es_ci,
  MonedaDecimales smallint,
  Comentario text COLLATE es_ci,
  Portes varchar(20) COLLATE es_ci,
  TransMatricula varchar(20) COLLATE es_ci,
  TransNombre varchar(100) COLLATE es_ci,
  TransNIF varchar(20) COLLATE es_ci,
  TransTelefono varchar(20) COLLATE es_ci,
  TransLocalizador varchar(50) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreClave1 varchar(20) COLLATE es_ci,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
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
  Producto varchar(20) COLLATE es_ci,
  Descripcion varchar(250) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  TipoIVA varchar(20) COLLATE es_ci,
  GrupoContable varchar(20) COLLATE es_ci,
  Cantidad numeric(19,4),
  Tarifa varchar(20) COLLATE es_ci,
  TarifaPeriodo smallint,
  DtoLinea1 numeric(19,4),
  DtoLinea2 numeric(19,4),
  DtoCliente numeric(19,4),
  Minimo integer,
  PeriodoMinimo smallint,
  Fianza numeric(19,4),
  PorcSeguro numeric(19,4),
  IVA numeric(19,4),
  RE numeric(19,4),
  Actualizado timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  Memo text COLLATE es_ci,
  PRIMARY KEY (Empresa, Numero, Linea),
  FOREIGN KEY (Empresa, Numero) REFERENCES ALPresupuestosCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

CREATE TABLE ALPresupuestosServicios (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Codigo varchar(20) COLLATE es_ci,
  Descripcion varchar(250) COLLATE es_ci,
  Cantidad double precision,
  CantidadAFacturar double precision,
  Precio numeric(19,4),
  Dto1 double precision DEFAULT 0,
  Dto2 double precision DEFAULT 0,
  Importe numeric(19,4) DEFAULT 0,
  Coste numeric(19,4),
  GrupoContable varchar(20) COLLATE es_ci,
  TipoIVA varchar(20) COLLATE es_ci,
  IVA numeric(19,4),
  RE numeric(19,4),
  Comentario varchar(255) COLLATE es_ci,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Numero, Linea),
  FOREIGN KEY (Empresa, Numero) REFERENCES ALPresupuestosCab (Empresa, Numero) ON DELETE CASCADE ON UPDATE CASCADE
)
GO

-- The units of each rental product per warehouse, origin and kind of
-- movement, kept from the ledger by triggers.
SELECT talvo_summary_create('vistaproductosstocksalquiler', ARRAY['empresa', 'almacen', 'producto', 'origen', 'tipo'],
  'SELECT Empresa, Almacen, Producto, Origen, Tipo, SUM(Cantidad) AS Cantidad, COUNT(*) AS NumMovi'
  ' FROM ALMovimientos GROUP BY Empresa, Almacen, Producto, Origen, Tipo',
  ARRAY['almovimientos'])
GO
CREATE INDEX vistaproductosstocksalquiler_producto ON vistaproductosstocksalquiler (empresa, producto)
GO

-- The value of the quotes and contracts per customer and state (made empty
-- with the customer summaries): lines joined to their headers, so a
-- document without lines is absent.
SELECT talvo_summary_attach('vistaalpresupuestosclientes',
  'SELECT C.Empresa, C.VenCliente, C.Estado, SUM(L.Precio * L.CantAFacturar * C.Cotizacion) AS Importe,'
  ' COUNT(*) AS NumMovi FROM ALPresupuestosLin L JOIN ALPresupuestosCab C ON C.Empresa = L.Empresa'
  ' AND C.Numero = L.Numero GROUP BY C.Empresa, C.VenCliente, C.Estado',
  ARRAY['alpresupuestoslin', 'alpresupuestoscab'])
GO
SELECT talvo_summary_attach('vistaalcontratosclientes',
  'SELECT C.Empresa, C.VenCliente, C.Estado, SUM(L.Precio * L.CantAFacturar * C.Cotizacion) AS Importe,'
  ' COUNT(*) AS NumMovi FROM ALContratosLin L JOIN ALContratosCab C ON C.Empresa = L.Empresa'
  ' AND C.Numero = L.Numero GROUP BY C.Empresa, C.VenCliente, C.Estado',
  ARRAY['alcontratoslin', 'alcontratoscab'])
GO

-- Units out and back on contracts: the ledger rows of origin 2 (rental) of
-- a contract are kept here from its lines, never written by the program.
-- Every stored line whose product is a rental unit (not a service, Tipo 2)
-- has an exit (Tipo 1) of its Cantidad in its warehouse (the header's when
-- the line names none) on the contract's Fecha; a finished contract (Estado
-- 2) adds the return (Tipo 0) of the same units on its FechaDevolucion (its
-- Fecha when it has none).
-- Documento is the contract, DocumentoLin the line. The rows of a contract
-- are rebuilt whenever one of its lines or the header's columns they carry
-- change, in the writing statement's transaction, so a rent-again contract
-- written with the finish keeps its units out without a gap.
CREATE FUNCTION talvo_rental_contract_movements(p_empresa smallint, p_numero text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM ALMovimientos
  WHERE Empresa = p_empresa AND Origen = 2 AND Documento COLLATE "C" = p_numero;
  INSERT INTO ALMovimientos (Empresa, Producto, Almacen, Fecha, Origen, CodigoOrigen, NombreOrigen, Tipo, Cantidad,
    Documento, DocumentoLin, FechaAlta)
  SELECT l.Empresa, l.Producto, COALESCE(NULLIF(rtrim(l.Almacen), ''), c.Almacen, ''),
    CASE k.Tipo WHEN 1 THEN c.Fecha ELSE COALESCE(c.FechaDevolucion, c.Fecha) END, 2, c.VenCliente, c.VenNombre, k.Tipo,
    l.Cantidad, c.Numero, l.Linea, LOCALTIMESTAMP(3)
  FROM ALContratosLin l
  JOIN ALContratosCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero
  JOIN ALProductos p ON p.Empresa = l.Empresa AND p.Codigo = l.Producto
  CROSS JOIN (VALUES (1), (0)) AS k(Tipo)
  WHERE l.Empresa = p_empresa AND l.Numero COLLATE "C" = p_numero
    AND COALESCE(p.Tipo, 0) <> 2 AND COALESCE(l.Cantidad, 0) <> 0
    AND (k.Tipo = 1 OR c.Estado = 2);
END
$$
GO

CREATE FUNCTION ALContratosLin_Movimientos() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  d record;
BEGIN
  IF TG_OP = 'INSERT' THEN
    FOR d IN SELECT DISTINCT Empresa, Numero::text AS Numero FROM talvo_new_rows LOOP
      PERFORM talvo_rental_contract_movements(d.Empresa, d.Numero);
    END LOOP;
  ELSIF TG_OP = 'DELETE' THEN
    FOR d IN SELECT DISTINCT Empresa, Numero::text AS Numero FROM talvo_old_rows LOOP
      PERFORM talvo_rental_contract_movements(d.Empresa, d.Numero);
    END LOOP;
  ELSE
    FOR d IN SELECT Empresa, Numero::text AS Numero FROM talvo_new_rows
             UNION SELECT Empresa, Numero::text FROM talvo_old_rows LOOP
      PERFORM talvo_rental_contract_movements(d.Empresa, d.Numero);
    END LOOP;
  END IF;
  RETURN NULL;
END
$$
GO
SELECT talvo_statement_triggers('ALContratosLin', 'ALContratosLin_Movimientos')
GO

-- The header's date, state, return date, warehouse and customer move its
-- rows; a renumbered contract takes them along; a deleted one removes them.
CREATE FUNCTION ALContratosCab_Movimientos() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'DELETE' THEN
    PERFORM talvo_rental_contract_movements(OLD.Empresa, OLD.Numero::text);
  ELSE
    IF NEW.Numero COLLATE "C" IS DISTINCT FROM OLD.Numero COLLATE "C" THEN
      PERFORM talvo_rental_contract_movements(OLD.Empresa, OLD.Numero::text);
    END IF;
    PERFORM talvo_rental_contract_movements(NEW.Empresa, NEW.Numero::text);
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER ALContratosCab_Movimientos
AFTER UPDATE OF Numero, Fecha, Estado, FechaDevolucion, Almacen, VenCliente, VenNombre OR DELETE ON ALContratosCab
FOR EACH ROW EXECUTE FUNCTION ALContratosCab_Movimientos()
GO
