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
