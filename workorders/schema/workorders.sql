-- The workshop: vehicle or machine files and their masters, the work-order
-- documents of three classes (appointments, quotes, work orders) with their
-- lines, product loadings and delivery-note links, the operators' punches,
-- the loadings' stock movements and the per-customer summary.

-- Masters of the files.
CREATE TABLE OTExpedientesTipos (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE OTExpedientesSituacion (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE OTMarcas (
  Empresa smallint NOT NULL,
  Marca varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  CodigoProveedor integer,
  CodigoGarantia integer,
  CodigoClienteInterno integer,
  MarcaOperaciones varchar(20) COLLATE es_ci,
  MarcaRecambios varchar(20) COLLATE es_ci,
  PrecioManodeObraGarantia numeric(19,4),
  Parametros text COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreClave1 varchar(20) COLLATE es_ci,
  LibreClave2 varchar(20) COLLATE es_ci,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Marca)
)
GO

-- The vehicle or machine files (the campaigns' member selection and the CRM
-- activities read them too).
CREATE TABLE OTExpedientes (
  Empresa smallint NOT NULL,
  ID varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Tipo varchar(20) COLLATE es_ci,
  Situacion varchar(20) COLLATE es_ci,
  Matricula varchar(30) COLLATE es_ci,
  Marca varchar(20) COLLATE es_ci,
  CodigoModelo varchar(20) COLLATE es_ci,
  Modelo varchar(50) COLLATE es_ci,
  Version varchar(50) COLLATE es_ci,
  Color varchar(20) COLLATE es_ci,
  Serie varchar(30) COLLATE es_ci,
  Origen varchar(30) COLLATE es_ci,
  Km integer,
  FechaCompra timestamp(3),
  FechaMatriculacion timestamp(3),
  FechaVenta timestamp(3),
  FechaFinGarantia timestamp(3),
  FechaProxRevision timestamp(3),
  VentaPropia smallint NOT NULL DEFAULT 0,
  Cliente integer,
  Proyecto varchar(20) COLLATE es_ci,
  Direccion varchar(20) COLLATE es_ci,
  Estatus smallint NOT NULL DEFAULT 0,
  ClienteAnterior integer,
  Bloqueado smallint NOT NULL DEFAULT 0,
  MensajeAviso varchar(255) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  Vendedor varchar(50) COLLATE es_ci,
  Observaciones varchar(255) COLLATE es_ci,
  CodigoMantenimiento varchar(20) COLLATE es_ci,
  ExpedienteOrigenTipo smallint,
  ExpedienteOrigenNumero integer,
  PrecioCoste numeric(19,4),
  PrecioVenta numeric(19,4),
  FechaCesion timestamp(3),
  ClienteCesion integer,
  Estado smallint,
  GrupoContable varchar(20) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreClave1 varchar(20) COLLATE es_ci,
  LibreClave2 varchar(20) COLLATE es_ci,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, ID)
)
GO
CREATE INDEX OTExpedientes_Cliente ON OTExpedientes (Empresa, Cliente)
GO
CREATE INDEX OTExpedientes_Matricula ON OTExpedientes (Empresa, Matricula)
GO

-- Operators and advisers: two roles of the company's employees.
CREATE TABLE OTOperarios (
  Empresa smallint NOT NULL,
  Empleado integer NOT NULL,
  -- A salted hash of the punch-clock password, never the password.
  ContrasenyaFichador varchar(200) COLLATE es_ci,
  Planificar smallint NOT NULL DEFAULT 1,
  PRIMARY KEY (Empresa, Empleado)
)
GO
CREATE TABLE OTAsesores (
  Empresa smallint NOT NULL,
  Empleado integer NOT NULL,
  PRIMARY KEY (Empresa, Empleado)
)
GO
CREATE TABLE OTOrdenTipos (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Nombre varchar(100) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO

-- The operation catalogue, its types and their tariffs per work centre.
CREATE TABLE OTOperacionesTipos (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE OTOperaciones (
  Empresa smallint NOT NULL,
  Codigo varchar(30) COLLATE es_ci NOT NULL,
  Tipo varchar(20) COLLATE es_ci,
  Descripcion varchar(100) COLLATE es_ci,
  UT double precision NOT NULL DEFAULT 0,
  Marca varchar(20) COLLATE es_ci,
  GrupoContable varchar(20) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE OTOperacionesTarifas (
  Empresa smallint NOT NULL,
  Centro varchar(20) COLLATE es_ci NOT NULL,
  Tipo varchar(20) COLLATE es_ci NOT NULL,
  Precio numeric(19,4),
  Coste numeric(19,4),
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Centro, Tipo)
)
GO
CREATE TABLE OTTareasTipos (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Grupo smallint NOT NULL DEFAULT 0,
  PedirOT smallint NOT NULL DEFAULT 0,
  Facturacion smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, Codigo)
)
GO

-- The documents' headers: Clase 0 appointment, 1 quote, 2 work order.
-- Hora, HoraPrevista and HoraEntrega hold hours x 100 + minutes.
CREATE TABLE OTOrdenCab (
  Empresa smallint NOT NULL,
  Clase smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Serie smallint,
  Fecha timestamp(3),
  Hora smallint,
  Estado smallint NOT NULL DEFAULT 0,
  Entregado smallint NOT NULL DEFAULT 0,
  Conforme smallint,
  Centro varchar(20) COLLATE es_ci,
  TipoOT varchar(20) COLLATE es_ci,
  Expediente varchar(20) COLLATE es_ci,
  TipoExpediente varchar(20) COLLATE es_ci,
  SituacionExpedienteInicio varchar(20) COLLATE es_ci,
  SituacionExpedienteFinal varchar(20) COLLATE es_ci,
  Matricula varchar(30) COLLATE es_ci,
  Marca varchar(20) COLLATE es_ci,
  CodigoModelo varchar(20) COLLATE es_ci,
  Modelo varchar(50) COLLATE es_ci,
  Version varchar(50) COLLATE es_ci,
  Color varchar(20) COLLATE es_ci,
  Descripcion varchar(100) COLLATE es_ci,
  FechaFinGarantia timestamp(3),
  EnGarantia smallint,
  NivelUrgencia smallint,
  FechaPrevista timestamp(3),
  HoraPrevista smallint,
  FechaEntrega timestamp(3),
  HoraEntrega smallint,
  OTDestino varchar(20) COLLATE es_ci,
  OTPrevista varchar(20) COLLATE es_ci,
  OTPresupuesto varchar(20) COLLATE es_ci,
  FechaImpresion timestamp(3),
  SiniestroCia varchar(60) COLLATE es_ci,
  SiniestroExpediente varchar(30) COLLATE es_ci,
  SiniestroComentario text COLLATE es_ci,
  OperarioAsignado integer,
  RequerimientosCliente text COLLATE es_ci,
  TrabajosRealizados text COLLATE es_ci,
  TrabajosPendientes text COLLATE es_ci,
  KM integer,
  NivelDeposito smallint,
  ClienteGarantia integer,
  ProveedorGarantia integer,
  CodigoClienteInterno integer,
  PrecioManodeObraGarantia numeric(19,4),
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
  TipoNIF smallint,
  NIF varchar(20) COLLATE es_ci,
  EMail varchar(100) COLLATE es_ci,
  SuReferencia varchar(50) COLLATE es_ci,
  Proyecto varchar(20) COLLATE es_ci,
  FraCliente integer,
  TraCodigo varchar(20) COLLATE es_ci,
  TraNombre varchar(100) COLLATE es_ci,
  TraDirec1 varchar(100) COLLATE es_ci,
  TraDirec2 varchar(100) COLLATE es_ci,
  TraPoblacion varchar(50) COLLATE es_ci,
  TraCPostal varchar(15) COLLATE es_ci,
  TraEstado varchar(50) COLLATE es_ci,
  TraPais varchar(20) COLLATE es_ci,
  TraResponsable varchar(50) COLLATE es_ci,
  TraTelefono varchar(20) COLLATE es_ci,
  FormaPago varchar(20) COLLATE es_ci,
  CtaPago varchar(20) COLLATE es_ci,
  RegimenIVA smallint,
  Tarifa varchar(20) COLLATE es_ci,
  DtoCliente numeric(19,4),
  GrupoContable varchar(20) COLLATE es_ci,
  GrupoContableExpediente varchar(20) COLLATE es_ci,
  TipoFra smallint,
  AgrupaAlbaranes smallint,
  Asesor integer,
  Zona varchar(20) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  Moneda varchar(20) COLLATE es_ci,
  Cotizacion double precision NOT NULL DEFAULT 1,
  MonedaDecimales smallint,
  Comentario text COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  LibreClave1 varchar(20) COLLATE es_ci,
  LibreClave2 varchar(20) COLLATE es_ci,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Clase, Numero)
)
GO
CREATE INDEX OTOrdenCab_VenCliente ON OTOrdenCab (Empresa, VenCliente)
GO
CREATE INDEX OTOrdenCab_Expediente ON OTOrdenCab (Empresa, Expediente)
GO

-- The documents' lines: TipoLinea 0 operations, 1 products.
CREATE TABLE OTOrdenLin (
  Empresa smallint NOT NULL,
  Clase smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  TipoLinea smallint NOT NULL DEFAULT 0,
  Linea integer NOT NULL,
  Tarea integer,
  Codigo varchar(30) COLLATE es_ci,
  TipoOperacion varchar(20) COLLATE es_ci,
  TipoTarea varchar(20) COLLATE es_ci,
  Facturacion smallint NOT NULL DEFAULT 0,
  Descripcion text COLLATE es_ci,
  Atributo1 varchar(20) COLLATE es_ci,
  Atributo2 varchar(20) COLLATE es_ci,
  Atributo3 varchar(20) COLLATE es_ci,
  Atributo4 varchar(20) COLLATE es_ci,
  UnidadMedida varchar(20) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  TipoIVA varchar(20) COLLATE es_ci,
  GrupoContable varchar(20) COLLATE es_ci,
  Unidades numeric(19,4),
  Cantidad numeric(19,4),
  UnidadesACargar numeric(19,4),
  CantidadACargar numeric(19,4),
  CantAFacturar numeric(19,4),
  ClienteAFacturar integer,
  PrecioVenta numeric(19,4),
  DtoLinea1 numeric(19,4),
  DtoLinea2 numeric(19,4),
  DtoCantidad numeric(19,4),
  DtoCliente numeric(19,4),
  PrecioCosteDL numeric(19,4),
  PrecioCosteManualDL numeric(19,4),
  Importe numeric(19,4),
  ImporteCoste numeric(19,4),
  ImporteSuplidos numeric(19,4),
  ImporteConIVA numeric(19,4),
  IVA numeric(19,4),
  RE numeric(19,4),
  IPV numeric(19,4),
  CantPorUnidadMedida numeric(19,4),
  CantPorEnvase double precision,
  FechaInicioOperacion timestamp(3),
  FechaFinOperacion timestamp(3),
  Operario integer,
  PresupuestoCompra varchar(20) COLLATE es_ci,
  PedidoCompra varchar(20) COLLATE es_ci,
  AlbaranVenta varchar(20) COLLATE es_ci,
  AlbaranVentaLin integer,
  DimVariantes smallint,
  LibreClave1 varchar(20) COLLATE es_ci,
  LibreClave2 varchar(20) COLLATE es_ci,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Clase, Numero, TipoLinea, Linea)
)
GO

-- One row for each loading of stock into a product line; Fecha (the moment
-- of the loading) tells the rows of one line apart.
CREATE TABLE OTOrdenLinProductos (
  Empresa smallint NOT NULL,
  Clase smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  TipoLinea smallint NOT NULL,
  Linea integer NOT NULL,
  Fecha timestamp(3) NOT NULL,
  Almacen varchar(20) COLLATE es_ci,
  NumeroSerie varchar(30) COLLATE es_ci,
  FechaCaducidad timestamp(3),
  Unidades double precision,
  Cantidad double precision,
  CantPorEnvase double precision,
  Envases double precision,
  PrecioCosteDL numeric(19,4),
  PrecioCosteManualDL numeric(19,4),
  ImporteCoste numeric(19,4),
  AlbaranCompra varchar(20) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Clase, Numero, TipoLinea, Linea, Fecha)
)
GO

-- The sales delivery notes a work order was closed into.
CREATE TABLE OTOrdenAlbaranes (
  Empresa smallint NOT NULL,
  Clase smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Albaran varchar(20) COLLATE es_ci NOT NULL,
  PRIMARY KEY (Empresa, Clase, Numero, Albaran)
)
GO

-- The operators' punches on work orders (OT), production orders (OP) and
-- projects; open while FechaFin is null.
CREATE TABLE OTMarcajes (
  Empresa smallint NOT NULL,
  Operario integer NOT NULL,
  NombreOperario varchar(100) COLLATE es_ci,
  FechaInicio timestamp(3) NOT NULL,
  FechaFin timestamp(3),
  OT varchar(20) COLLATE es_ci,
  OP varchar(20) COLLATE es_ci,
  Proyecto varchar(20) COLLATE es_ci,
  Tarea integer,
  TipoTarea varchar(20) COLLATE es_ci,
  DescripcionTarea varchar(100) COLLATE es_ci,
  Operacion varchar(30) COLLATE es_ci,
  TipoOperacion varchar(20) COLLATE es_ci,
  Horas numeric(19,4),
  Modo smallint NOT NULL DEFAULT 0,
  Creado timestamp(3),
  Actualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Operario, FechaInicio)
)
GO
CREATE INDEX OTMarcajes_OP ON OTMarcajes (Empresa, OP)
GO
CREATE INDEX OTMarcajes_OT ON OTMarcajes (Empresa, OT)
GO

-- A header's delete takes its lines and delivery-note links in the same
-- statement, so no orphan remains; a header whose lines still hold loadings
-- is refused (its loaded stock goes back through the loadings first) and
-- keeps everything.
CREATE FUNCTION OTOrdenCab_Borrar() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM OTOrdenLinProductos p
      WHERE p.Empresa = OLD.Empresa AND p.Clase = OLD.Clase AND p.Numero = OLD.Numero) THEN
    RAISE EXCEPTION 'la tabla "OTOrdenLinProductos" tiene cargas del documento %', OLD.Numero
      USING ERRCODE = '23503', TABLE = 'otordenlinproductos';
  END IF;
  DELETE FROM OTOrdenLin l WHERE l.Empresa = OLD.Empresa AND l.Clase = OLD.Clase AND l.Numero = OLD.Numero;
  DELETE FROM OTOrdenAlbaranes a WHERE a.Empresa = OLD.Empresa AND a.Clase = OLD.Clase AND a.Numero = OLD.Numero;
  RETURN OLD;
END
$$
GO
CREATE TRIGGER OTOrdenCab_Borrar BEFORE DELETE ON OTOrdenCab
  FOR EACH ROW EXECUTE FUNCTION OTOrdenCab_Borrar()
GO

-- A loading moves stock: one exit of origin 8 per row, found again by the
-- order's number, the line and the loading's moment. The product, its
-- attributes and unit come from the line, the project from the header.
CREATE FUNCTION OTOrdenLinProductos_Movimientos() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  l record;
  c record;
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    PERFORM talvo_stock_line_clear(OLD.Empresa, 8::smallint, OLD.Numero, OLD.Linea, OLD.Fecha::timestamp);
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    SELECT Codigo, Descripcion, Atributo1, Atributo2, Atributo3, UnidadMedida INTO l FROM OTOrdenLin
      WHERE Empresa = NEW.Empresa AND Clase = NEW.Clase AND Numero = NEW.Numero AND TipoLinea = NEW.TipoLinea
        AND Linea = NEW.Linea;
    SELECT Proyecto INTO c FROM OTOrdenCab WHERE Empresa = NEW.Empresa AND Clase = NEW.Clase AND Numero = NEW.Numero;
    PERFORM talvo_stock_line_move(NEW.Empresa, 8::smallint, NEW.Numero, NEW.Linea, NEW.Fecha::timestamp,
      NEW.Fecha::timestamp, 1::smallint, l.Codigo, NEW.Almacen, l.Atributo1, l.Atributo2, l.Atributo3,
      l.UnidadMedida, NEW.NumeroSerie, NEW.FechaCaducidad::timestamp, NEW.Unidades::numeric, NEW.Cantidad::numeric,
      COALESCE(NEW.PrecioCosteDL, 0) + COALESCE(NEW.PrecioCosteManualDL, 0), left(l.Descripcion, 100),
      NEW.ImporteCoste, c.Proyecto);
  END IF;
  RETURN NULL;
END
$$
GO
CREATE TRIGGER OTOrdenLinProductos_Movimientos AFTER INSERT OR UPDATE OR DELETE ON OTOrdenLinProductos
  FOR EACH ROW EXECUTE FUNCTION OTOrdenLinProductos_Movimientos()
GO

-- The per-customer amounts of the workshop documents (made empty in
-- customers/schema/rental-documents.sql): lines joined to their headers, so
-- a document without lines is absent.
SELECT talvo_summary_attach('vistaot_clientes',
  'SELECT C.Empresa, C.VenCliente, C.Clase, C.Estado, SUM(L.Importe * C.Cotizacion) AS Importe,'
  ' SUM(L.ImporteSuplidos * C.Cotizacion) AS ImporteSuplidos, SUM(L.ImporteConIVA * C.Cotizacion) AS ImporteConIVA,'
  ' SUM((L.PrecioCosteDL + L.PrecioCosteManualDL) * L.Cantidad) AS Coste, COUNT(*) AS NumMovi'
  ' FROM OTOrdenLin L JOIN OTOrdenCab C ON C.Empresa = L.Empresa AND C.Clase = L.Clase AND C.Numero = L.Numero'
  ' GROUP BY C.Empresa, C.VenCliente, C.Clase, C.Estado',
  ARRAY['otordenlin', 'otordencab'])
GO
