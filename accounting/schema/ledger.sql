-- The ledger's tables: the chart of accounts, fiscal years and their
-- counters, the journal, its journal codes and free table. Text columns are
-- varchar(n) COLLATE es_ci, money numeric(19,4).
CREATE TABLE LDGCuentas (
  Empresa smallint NOT NULL,
  Cuenta varchar(20) COLLATE es_ci NOT NULL,
  Titulo varchar(60) COLLATE es_ci,
  Comentario varchar(250) COLLATE es_ci,
  FechaBloqueo timestamp(3),
  Estatus smallint NOT NULL DEFAULT 0,
  MensajeAviso varchar(100) COLLATE es_ci,
  GestionFicha smallint,
  GestionCodigo integer,
  NombreComercial varchar(60) COLLATE es_ci,
  Responsable varchar(60) COLLATE es_ci,
  NIF varchar(20) COLLATE es_ci,
  TipoNIF smallint,
  DirFiscal1 varchar(60) COLLATE es_ci,
  DirFiscal2 varchar(60) COLLATE es_ci,
  Poblacion varchar(60) COLLATE es_ci,
  CPostal varchar(10) COLLATE es_ci,
  Estado varchar(60) COLLATE es_ci,
  Pais varchar(5) COLLATE es_ci,
  DireccionPostal varchar(250) COLLATE es_ci,
  Telefono1 varchar(20) COLLATE es_ci,
  Telefono2 varchar(20) COLLATE es_ci,
  Telefono3 varchar(20) COLLATE es_ci,
  Fax varchar(20) COLLATE es_ci,
  EMail1 varchar(100) COLLATE es_ci,
  CuentaBanco varchar(34) COLLATE es_ci,
  IBAN varchar(34) COLLATE es_ci,
  Swift varchar(11) COLLATE es_ci,
  SEPA_TipoMandato smallint,
  SEPA_ReferenciaMandato varchar(35) COLLATE es_ci,
  SEPA_FechaFirmaMandato timestamp(3),
  SEPA_TipoPago smallint,
  SEPA_Sufijo varchar(3) COLLATE es_ci,
  FormaPago varchar(20) COLLATE es_ci,
  DiaPago1 smallint,
  DiaPago2 smallint,
  DiaPago3 smallint,
  LibreEntero1 smallint NOT NULL DEFAULT 0,
  RegimenIVA smallint NOT NULL DEFAULT 0,
  FechaCreacion timestamp(3),
  Actualizada timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreNumerico1 numeric(19,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, Cuenta)
)
GO
-- One row per fiscal year of a company, with the year's three counters: the
-- last journal-entry number and the last registration numbers of the
-- received- and issued-invoice books.
CREATE TABLE LDGEjercicios (
  Empresa smallint NOT NULL,
  Ejercicio smallint NOT NULL,
  Estado smallint NOT NULL DEFAULT 0,
  FechaApertura timestamp(3) NOT NULL,
  FechaCierre timestamp(3) NOT NULL,
  ContadorAsientos integer,
  ContadorFrasCompra integer,
  ContadorFrasVenta integer,
  FechaProtegido timestamp(3),
  Comentario varchar(250) COLLATE es_ci,
  ContadorCambiosEstado smallint NOT NULL DEFAULT 0,
  UltimaFechaCierre timestamp(3),
  UltimaFechaAbierto timestamp(3),
  UltimaFechaCierreForzoso timestamp(3),
  CreadoPor smallint,
  FechaCreado timestamp(3),
  Actualizado timestamp(3),
  ActualizadoPor smallint,
  PRIMARY KEY (Empresa, Ejercicio)
)
GO
-- Journal-entry headers: Estado 0 draft, 1 in the journal; Tipo 0 opening,
-- 1 normal, 2 closing; Mes 0..13, or 99 for a draft dated outside its year.
CREATE TABLE LDGAsientosCab (
  Empresa smallint NOT NULL,
  Ejercicio smallint NOT NULL,
  Numero integer NOT NULL,
  Estado smallint NOT NULL DEFAULT 0,
  Tipo smallint NOT NULL DEFAULT 1,
  Fecha timestamp(3) NOT NULL,
  Mes smallint NOT NULL DEFAULT 0,
  Diario smallint,
  Justificante bigint,
  Origen smallint NOT NULL DEFAULT 0,
  OrigenDocumento varchar(60) COLLATE es_ci,
  FechaCreado timestamp(3),
  CreadoPor smallint,
  Actualizado timestamp(3),
  ActualizadoPor smallint,
  Comentario varchar(250) COLLATE es_ci,
  PRIMARY KEY (Empresa, Ejercicio, Numero)
)
GO
CREATE INDEX ldgasientoscab_fecha ON LDGAsientosCab (Empresa, Fecha)
GO
-- Journal-entry lines. Debe and Haber are never written by program code:
-- the trigger below sets them from Signo and Importe on every write, so no
-- line can say one amount and count another in a balance.
CREATE TABLE LDGAsientosLin (
  Empresa smallint NOT NULL,
  Ejercicio smallint NOT NULL,
  Numero integer NOT NULL,
  Linea integer NOT NULL,
  Modelo smallint,
  ModeloLinea integer,
  Cuenta varchar(20) COLLATE es_ci,
  CuentaError varchar(20) COLLATE es_ci,
  Centro varchar(20) COLLATE es_ci,
  Proyecto varchar(20) COLLATE es_ci,
  Concepto varchar(60) COLLATE es_ci,
  Documento varchar(20) COLLATE es_ci,
  Signo varchar(1) COLLATE es_ci NOT NULL,
  Importe numeric(19,4) NOT NULL DEFAULT 0,
  Debe numeric(19,4) NOT NULL DEFAULT 0,
  Haber numeric(19,4) NOT NULL DEFAULT 0,
  FacturaLibro smallint,
  FacturaNumero integer,
  Efecto integer,
  Punteo smallint NOT NULL DEFAULT 0,
  FechaValor timestamp(3),
  LibreClave1 varchar(20) COLLATE es_ci,
  PRIMARY KEY (Empresa, Ejercicio, Numero, Linea)
)
GO
CREATE INDEX ldgasientoslin_cuenta ON LDGAsientosLin (Empresa, Cuenta)
GO
CREATE FUNCTION talvo_ldgasientoslin_debe_haber() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF upper(NEW.Signo) = 'D' THEN
    NEW.Debe := coalesce(NEW.Importe, 0);
    NEW.Haber := 0;
  ELSE
    NEW.Debe := 0;
    NEW.Haber := coalesce(NEW.Importe, 0);
  END IF;
  RETURN NEW;
END
$$
GO
CREATE TRIGGER ldgasientoslin_debe_haber BEFORE INSERT OR UPDATE ON LDGAsientosLin
  FOR EACH ROW EXECUTE FUNCTION talvo_ldgasientoslin_debe_haber()
GO
-- The journals entries are classified in.
CREATE TABLE LDGDiarios (
  Empresa smallint NOT NULL,
  Codigo smallint NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
-- The free code table of journal lines.
CREATE TABLE LDGTablaLibre1 (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
-- VAT books, cost centres, assets, budgets, report and entry models, scratch table
CREATE TABLE LDGFacturasCab (
  Empresa smallint NOT NULL,
  Ejercicio smallint NOT NULL,
  Libro smallint NOT NULL,
  Numero integer NOT NULL,
  Fecha timestamp(3) NOT NULL,
  FechaEmision timestamp(3) NOT NULL,
  Serie varchar(10) COLLATE es_ci,
  Documento varchar(40) COLLATE es_ci,
  HastaDocumento varchar(40) COLLATE es_ci,
  Tipo smallint NOT NULL DEFAULT 0,
  CriterioIVA smallint,
  Cuenta varchar(20) COLLATE es_ci,
  Nombre varchar(120) COLLATE es_ci,
  TipoNIF smallint,
  NIF varchar(20) COLLATE es_ci,
  Pais varchar(5) COLLATE es_ci,
  Naturaleza smallint,
  Comentario varchar(250) COLLATE es_ci,
  IRPFPorc numeric(19,4),
  IRPFBase numeric(19,4),
  IRPFImporte numeric(19,4),
  Suplidos numeric(19,4),
  ImporteMetalico numeric(19,4),
  PPagoImporte numeric(19,4),
  FinanciacionImporte numeric(19,4),
  OtrosImpuestos numeric(19,4),
  ImporteFactura numeric(19,4),
  Origen smallint,
  OrigenDocumento varchar(60) COLLATE es_ci,
  Asiento integer,
  NumeroVinculado integer,
  TipoOperacion349 smallint,
  Rectificativa349TipoOperacion smallint,
  Rectificativa349Ejercicio smallint,
  Rectificativa349Periodo varchar(10) COLLATE es_ci,
  Rectificativa349Base numeric(19,4),
  DescripcionOperacion varchar(500) COLLATE es_ci,
  SII_Estado smallint NOT NULL DEFAULT 0,
  SII_Anulado smallint NOT NULL DEFAULT 0,
  SII_EstadoHacienda smallint,
  SII_CSV varchar(40) COLLATE es_ci,
  SII_TS_Presentacion timestamp(3),
  SII_TS_UltModificacion timestamp(3),
  SII_Ejercicio smallint,
  SII_Periodo smallint,
  SII_TipoFactura varchar(4) COLLATE es_ci,
  SII_ClaveRegimen varchar(4) COLLATE es_ci,
  SII_TipoNoExenta varchar(4) COLLATE es_ci,
  SII_CausaExencion varchar(4) COLLATE es_ci,
  SII_TipoRectificativa varchar(4) COLLATE es_ci,
  CreadoPor smallint,
  FechaCreado timestamp(3),
  Actualizado timestamp(3),
  ActualizadoPor smallint,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Ejercicio, Libro, Numero)
)
GO
CREATE TABLE LDGFacturasIVA (
  Empresa smallint NOT NULL,
  Ejercicio smallint NOT NULL,
  Libro smallint NOT NULL,
  Numero integer NOT NULL,
  Lin integer NOT NULL,
  Base numeric(19,4),
  PorcIVA numeric(19,4),
  CuotaIVA numeric(19,4),
  PorcRE numeric(19,4),
  CuotaRE numeric(19,4),
  TipoBase smallint,
  BaseRectificada numeric(19,4),
  CuotaRectificada numeric(19,4),
  PorcDeducible numeric(19,4),
  CuotaDeducible numeric(19,4),
  PRIMARY KEY (Empresa, Ejercicio, Libro, Numero, Lin)
)
GO
CREATE TABLE LDGFacturasIVACaja (
  Empresa smallint NOT NULL,
  Ejercicio smallint NOT NULL,
  Libro smallint NOT NULL,
  Numero integer NOT NULL,
  Lin integer NOT NULL,
  Fecha timestamp(3),
  Importe numeric(19,4),
  Base numeric(19,4),
  IVA numeric(19,4),
  Medio smallint,
  IBAN varchar(34) COLLATE es_ci,
  Comentario varchar(250) COLLATE es_ci,
  Efecto integer,
  SII_Estado smallint NOT NULL DEFAULT 0,
  SII_CSV varchar(40) COLLATE es_ci,
  SII_TS_Presentacion timestamp(3),
  FechaCreado timestamp(3) NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  Operador smallint NOT NULL,
  PRIMARY KEY (Empresa, Ejercicio, Libro, Numero, Lin)
)
GO
CREATE TABLE LDGFacturasSIILog (
  Empresa smallint NOT NULL,
  Ejercicio smallint NOT NULL,
  Libro smallint NOT NULL,
  Numero integer NOT NULL,
  FechaEnvio timestamp(3) NOT NULL,
  Accion smallint,
  Resultado text COLLATE es_ci,
  Usuario smallint NOT NULL,
  PRIMARY KEY (Empresa, Ejercicio, Libro, Numero, FechaEnvio)
)
GO
CREATE TABLE LDGCentros (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  Tipo smallint NOT NULL DEFAULT 0,
  Formula varchar(20) COLLATE es_ci,
  Estatus smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE LDGCentrosIndirectosReparto (
  Empresa smallint NOT NULL,
  CentroIndirecto varchar(20) COLLATE es_ci NOT NULL,
  CentroDirecto varchar(20) COLLATE es_ci NOT NULL,
  PorcentajeReparto numeric(19,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, CentroIndirecto, CentroDirecto)
)
GO
CREATE TABLE LDGInmovilizado (
  Empresa smallint NOT NULL,
  Codigo integer NOT NULL,
  Nombre varchar(60) COLLATE es_ci NOT NULL,
  Estado smallint NOT NULL DEFAULT 0,
  Categoria varchar(30) COLLATE es_ci,
  FechaCompra timestamp(3) NOT NULL,
  ValorCompra numeric(19,4) NOT NULL DEFAULT 0,
  ValorPendiente numeric(19,4),
  FechaAjuste timestamp(3),
  ValorAjuste numeric(19,4),
  Anyos smallint NOT NULL DEFAULT 4,
  Metodo smallint NOT NULL DEFAULT 2,
  MetodoImporte numeric(19,4) NOT NULL DEFAULT 0,
  Periodicidad smallint NOT NULL DEFAULT 0,
  CuentaInmovilizado varchar(20) COLLATE es_ci NOT NULL,
  CentroInmovilizado varchar(20) COLLATE es_ci,
  CuentaAcumulado varchar(20) COLLATE es_ci NOT NULL,
  CentroAcumulado varchar(20) COLLATE es_ci,
  CuentaDotacion varchar(20) COLLATE es_ci NOT NULL,
  Centro varchar(20) COLLATE es_ci,
  UltimoApunteAmort smallint,
  UltimaFechaAmort timestamp(3),
  AsientoEjercicio smallint,
  AsientoNumero integer,
  NumeroSerie varchar(40) COLLATE es_ci,
  Ubicacion varchar(60) COLLATE es_ci,
  Comentario varchar(250) COLLATE es_ci,
  CreadoPor smallint,
  FechaCreado timestamp(3),
  Actualizado timestamp(3),
  ActualizadoPor smallint,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE LDGCuentasPresupuesto (
  Empresa smallint NOT NULL,
  Ejercicio smallint NOT NULL,
  Cuenta varchar(20) COLLATE es_ci NOT NULL,
  Centro varchar(20) COLLATE es_ci NOT NULL,
  Mes smallint NOT NULL,
  Debe numeric(19,4) NOT NULL DEFAULT 0,
  Haber numeric(19,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, Ejercicio, Cuenta, Centro, Mes)
)
GO
-- The budgets as the budget reports read them: every row under its own
-- code and again under each of its prefixes of one to six characters
-- shorter than the code, so that a group account sums the budgets of its
-- members. Budgets carry no project.
CREATE VIEW LDGCuentasPresupuestoAcum AS
SELECT P.Empresa, P.Ejercicio, P.Cuenta, P.Centro, CAST(NULL AS varchar(20)) COLLATE es_ci AS Proyecto, P.Mes,
  P.Debe, P.Haber
FROM LDGCuentasPresupuesto P
UNION ALL
SELECT P.Empresa, P.Ejercicio, CAST(substring(P.Cuenta FROM 1 FOR L.Largo) AS varchar(20)) COLLATE es_ci, P.Centro,
  CAST(NULL AS varchar(20)) COLLATE es_ci, P.Mes, P.Debe, P.Haber
FROM LDGCuentasPresupuesto P
CROSS JOIN (VALUES (1), (2), (3), (4), (5), (6)) AS L (Largo)
WHERE L.Largo < length(P.Cuenta)
GO
CREATE TABLE LDGInformesCab (
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Nombre varchar(100) COLLATE es_ci NOT NULL,
  CreadoPor smallint,
  FechaCreado timestamp(3) NOT NULL,
  Actualizado timestamp(3) NOT NULL,
  ActualizadoPor smallint,
  Comentario varchar(250) COLLATE es_ci,
  PRIMARY KEY (Codigo)
)
GO
CREATE TABLE LDGInformesLin (
  Codigo varchar(20) COLLATE es_ci NOT NULL REFERENCES LDGInformesCab (Codigo) ON DELETE CASCADE,
  Linea integer NOT NULL,
  TextoI varchar(100) COLLATE es_ci,
  FormulaI varchar(250) COLLATE es_ci,
  ImprimirI smallint NOT NULL DEFAULT 0,
  TextoD varchar(100) COLLATE es_ci,
  FormulaD varchar(250) COLLATE es_ci,
  ImprimirD smallint NOT NULL DEFAULT 0,
  EstiloLetra smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (Codigo, Linea)
)
GO
CREATE TABLE LDGModelosAsientoCab (
  Codigo smallint NOT NULL,
  Descripcion varchar(60) COLLATE es_ci NOT NULL,
  Grupo varchar(30) COLLATE es_ci,
  Comentario varchar(250) COLLATE es_ci,
  CreadoPor smallint,
  FechaCreado timestamp(3),
  Actualizado timestamp(3),
  ActualizadoPor smallint,
  PRIMARY KEY (Codigo)
)
GO
CREATE TABLE LDGModelosAsientoLin (
  Codigo smallint NOT NULL REFERENCES LDGModelosAsientoCab (Codigo) ON DELETE CASCADE,
  Linea integer NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  Cuenta varchar(20) COLLATE es_ci,
  Signo smallint NOT NULL DEFAULT 0,
  Importe varchar(250) COLLATE es_ci,
  LibroFras smallint NOT NULL DEFAULT 0,
  TipoIVA smallint NOT NULL DEFAULT 0,
  Cartera smallint NOT NULL DEFAULT 0,
  Condicion smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (Codigo, Linea)
)
GO
CREATE TABLE LDGTemporal (
  Contador integer NOT NULL,
  Texto1 varchar(100) COLLATE es_ci, Texto2 varchar(100) COLLATE es_ci, Texto3 varchar(100) COLLATE es_ci,
  Texto4 varchar(100) COLLATE es_ci, Texto5 varchar(100) COLLATE es_ci, Texto6 varchar(100) COLLATE es_ci,
  Texto7 varchar(100) COLLATE es_ci, Texto8 varchar(100) COLLATE es_ci, Texto9 varchar(100) COLLATE es_ci,
  Texto10 varchar(100) COLLATE es_ci, Texto11 varchar(100) COLLATE es_ci, Texto12 varchar(100) COLLATE es_ci,
  Entero1 integer, Entero2 integer, Entero3 integer, Entero4 integer, Entero5 integer, Entero6 integer,
  Entero7 integer, Entero8 integer, Entero9 integer, Entero10 integer, Entero11 integer, Entero12 integer,
  Money1 numeric(19,4), Money2 numeric(19,4), Money3 numeric(19,4), Money4 numeric(19,4),
  Money5 numeric(19,4), Money6 numeric(19,4), Money7 numeric(19,4), Money8 numeric(19,4),
  Money9 numeric(19,4), Money10 numeric(19,4), Money11 numeric(19,4), Money12 numeric(19,4),
  Float1 double precision, Float2 double precision, Float3 double precision, Float4 double precision,
  Float5 double precision, Float6 double precision, Float7 double precision, Float8 double precision,
  Float9 double precision, Float10 double precision, Float11 double precision, Float12 double precision,
  Fecha1 timestamp(3), Fecha2 timestamp(3), Fecha3 timestamp(3), Fecha4 timestamp(3),
  Fecha5 timestamp(3), Fecha6 timestamp(3), Fecha7 timestamp(3), Fecha8 timestamp(3),
  Fecha9 timestamp(3), Fecha10 timestamp(3), Fecha11 timestamp(3), Fecha12 timestamp(3),
  PRIMARY KEY (Contador)
)
GO
