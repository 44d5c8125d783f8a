-- Containers of customer goods under customs control, each a numbered file
-- with its dated movements (entry, exit, transfer, exit to and return from
-- inward processing), inspections, irregularities and billing lines; the
-- tariff headings, the storage tariffs with their priced lines and the
-- locations of each zone. A movement without Fecha is pending and counts in
-- no stock. All tables are per company.

CREATE TABLE GDAContenedores (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Matricula varchar(30) COLLATE es_ci,
  Origen smallint NOT NULL DEFAULT 0,
  DVD varchar(60) COLLATE es_ci,
  NumeroReserva varchar(60) COLLATE es_ci,
  Cliente integer NOT NULL,
  ClienteNombre varchar(100) COLLATE es_ci,
  Estado smallint NOT NULL DEFAULT 0,
  Situacion smallint NOT NULL DEFAULT 0,
  FechaLlegadaPrevista timestamp(3),
  EstadoDocumentacion smallint NOT NULL DEFAULT 0,
  PartidaArencelaria varchar(20) COLLATE es_ci,
  PartidaArencelariaNombre varchar(100) COLLATE es_ci,
  Producto varchar(20) COLLATE es_ci,
  ProductoNombre varchar(100) COLLATE es_ci,
  Bultos double precision,
  Envase varchar(20) COLLATE es_ci,
  Unidades double precision,
  Cantidad double precision,
  CantidadBruta double precision,
  Valor numeric(19,4),
  Zona smallint,
  ProcedenciaNombre varchar(100) COLLATE es_ci,
  ProcedenciaDireccion varchar(100) COLLATE es_ci,
  ProcedenciaDireccion2 varchar(100) COLLATE es_ci,
  ProcedenciaPoblacion varchar(60) COLLATE es_ci,
  ProcedenciaCP varchar(20) COLLATE es_ci,
  ProcedenciaEstado varchar(20) COLLATE es_ci,
  ProcedenciaPais varchar(20) COLLATE es_ci,
  ProcedenciaResponsable varchar(60) COLLATE es_ci,
  ProcedenciaTelefono varchar(30) COLLATE es_ci,
  ProcedenciaReferencia varchar(60) COLLATE es_ci,
  Tarifa varchar(20) COLLATE es_ci NOT NULL,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  OperadorCreado smallint NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  OperadorModificado smallint NOT NULL,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreTexto3 varchar(100) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  PRIMARY KEY (Empresa, Numero)
)
GO

CREATE INDEX IX_GDAContenedores_Cliente ON GDAContenedores (Empresa, Cliente)
GO

CREATE TABLE GDAMovimientos (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Linea integer NOT NULL,
  Fecha timestamp(3),
  Tipo smallint NOT NULL DEFAULT 0,
  OrigenDestino smallint NOT NULL DEFAULT 0,
  Producto varchar(20) COLLATE es_ci NOT NULL,
  ProductoNombre varchar(100) COLLATE es_ci NOT NULL,
  PartidaArencelaria varchar(20) COLLATE es_ci,
  PartidaArencelariaNombre varchar(100) COLLATE es_ci,
  DVDSalida varchar(60) COLLATE es_ci,
  Bultos double precision NOT NULL DEFAULT 0,
  Envase varchar(20) COLLATE es_ci NOT NULL,
  Unidades double precision NOT NULL DEFAULT 0,
  Cantidad double precision NOT NULL DEFAULT 0,
  CantidadBruta double precision,
  Valor numeric(19,4),
  Almacen varchar(20) COLLATE es_ci NOT NULL,
  Zona smallint,
  Ubicacion varchar(20) COLLATE es_ci NOT NULL,
  FechaSolicitudAutorizacion timestamp(3),
  FechaAutorizado timestamp(3),
  SReferencia varchar(60) COLLATE es_ci,
  Transportista varchar(20) COLLATE es_ci,
  Matricula varchar(30) COLLATE es_ci,
  Conductor varchar(100) COLLATE es_ci,
  ConductorNIF varchar(20) COLLATE es_ci,
  Precintos varchar(255) COLLATE es_ci,
  Operarios varchar(255) COLLATE es_ci,
  OperarioControl integer,
  DestinatarioCodigo integer,
  DestinatarioNombre varchar(100) COLLATE es_ci,
  DestinatarioDireccion varchar(100) COLLATE es_ci,
  DestinatarioDireccion2 varchar(100) COLLATE es_ci,
  DestinatarioPoblacion varchar(60) COLLATE es_ci,
  DestinatarioCP varchar(20) COLLATE es_ci,
  DestinatarioEstado varchar(20) COLLATE es_ci,
  DestinatarioPais varchar(20) COLLATE es_ci,
  DestinatarioResponsable varchar(60) COLLATE es_ci,
  DestinatarioTelefono varchar(30) COLLATE es_ci,
  DestinatarioReferencia varchar(60) COLLATE es_ci,
  CMR varchar(60) COLLATE es_ci,
  Situacion smallint,
  Comentario varchar(255) COLLATE es_ci,
  Facturado smallint NOT NULL DEFAULT 0,
  RPAOperacion varchar(100) COLLATE es_ci,
  RPAResultado varchar(255) COLLATE es_ci,
  RPAMerma varchar(100) COLLATE es_ci,
  RPADuracionPrevista varchar(60) COLLATE es_ci,
  RPALineaSalida integer,
  AlmacenOrigenDestino varchar(20) COLLATE es_ci,
  AlmacenOrigenDestinoZona smallint,
  AlmacenOrigenDestinoUbicacion varchar(20) COLLATE es_ci,
  TraspasoVinculado integer,
  FechaCreado timestamp(3) NOT NULL,
  OperadorCreado smallint NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  OperadorModificado smallint NOT NULL,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreTexto3 varchar(100) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  PRIMARY KEY (Empresa, Numero, Linea)
)
GO

CREATE TABLE GDAFacturacion (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Linea integer NOT NULL,
  LineaMovimiento integer NOT NULL DEFAULT 0,
  Producto varchar(20) COLLATE es_ci,
  ProductoNombre varchar(100) COLLATE es_ci,
  Tarifa varchar(20) COLLATE es_ci,
  Descripcion varchar(100) COLLATE es_ci NOT NULL,
  Fecha timestamp(3) NOT NULL,
  DesdeFechaDeposito timestamp(3),
  HastaFechaDeposito timestamp(3),
  Calculo smallint NOT NULL DEFAULT 0,
  Motivo smallint NOT NULL DEFAULT 0,
  Envase varchar(20) COLLATE es_ci,
  Zona smallint,
  Dias double precision,
  Bultos double precision,
  Unidades double precision,
  Cantidad double precision,
  Precio double precision NOT NULL DEFAULT 0,
  Importe numeric(19,4) NOT NULL DEFAULT 0,
  Almacen varchar(20) COLLATE es_ci,
  Albaran varchar(20) COLLATE es_ci,
  AlbaranLinea integer,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  Operador smallint NOT NULL,
  PRIMARY KEY (Empresa, Numero, Linea)
)
GO

CREATE TABLE GDAInspecciones (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Fecha timestamp(3) NOT NULL,
  IDAgente varchar(60) COLLATE es_ci,
  NombreAgente varchar(100) COLLATE es_ci,
  Cant double precision,
  Comentario varchar(255) COLLATE es_ci,
  Facturado smallint NOT NULL DEFAULT 0,
  FechaCreado timestamp(3) NOT NULL,
  OperadorCreado smallint NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  OperadorModificado smallint NOT NULL,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreTexto3 varchar(100) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  PRIMARY KEY (Empresa, Numero, Fecha)
)
GO

CREATE TABLE GDAIrregularidades (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Fecha timestamp(3) NOT NULL,
  Operacion varchar(60) COLLATE es_ci,
  Incidencia varchar(255) COLLATE es_ci,
  Causa varchar(255) COLLATE es_ci,
  AccionesARealizar varchar(255) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  OperadorCreado smallint NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  OperadorModificado smallint NOT NULL,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreTexto3 varchar(100) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  PRIMARY KEY (Empresa, Numero, Fecha)
)
GO

CREATE TABLE GDAPartidasArencelarias (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  Operador smallint NOT NULL,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreTexto3 varchar(100) COLLATE es_ci,
  LibreNumerico1 numeric(19,4),
  LibreEntero1 integer,
  LibreFecha1 timestamp(3),
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE GDATarifas (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Nombre varchar(100) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  Operador smallint NOT NULL,
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE GDATarifasLin (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Motivo smallint NOT NULL DEFAULT 0,
  Calculo smallint NOT NULL DEFAULT 0,
  PrecioNormal double precision NOT NULL DEFAULT 0,
  PrecioRefrigerado double precision NOT NULL DEFAULT 0,
  PrecioTempControlada double precision NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, Codigo, Linea)
)
GO

CREATE TABLE GDAUbicaciones (
  Empresa smallint NOT NULL,
  Zona smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Nombre varchar(100) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  Operador smallint NOT NULL,
  PRIMARY KEY (Empresa, Zona, Codigo)
)
GO
