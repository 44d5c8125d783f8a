-- The payroll records and their payment: the area's payment methods and
-- paying banks, each month's payroll (a header and one line per employee,
-- the amounts as the payroll agency calculated them) and the remittances
-- that pay it (a header and one transfer line per payment). Lines go with
-- their header; a payroll line keeps the remittance that paid it in
-- NumeroRemesa (null or 0 while pending).
CREATE TABLE RHFormasPago (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  Tipo smallint,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE RHBancos (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Nombre varchar(60) COLLATE es_ci,
  IBAN varchar(34) COLLATE es_ci,
  BIC varchar(11) COLLATE es_ci,
  CuentaContable varchar(20) COLLATE es_ci,
  RemesaSufijo varchar(3) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE RHEmpleadosNomina (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Fecha timestamp(3) NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  AsientoEjercicio smallint,
  AsientoNumero integer,
  FechaCreada timestamp(3) NOT NULL,
  FechaActualizada timestamp(3) NOT NULL,
  Operador smallint NOT NULL,
  Comentario text COLLATE es_ci,
  Estado smallint NOT NULL DEFAULT 0,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Numero)
)
GO
CREATE TABLE RHEmpleadosNominaLineas (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  CodEmpleado integer NOT NULL,
  CodigoGestoria varchar(20) COLLATE es_ci,
  Nombre varchar(100) COLLATE es_ci,
  FormaPago varchar(20) COLLATE es_ci,
  Neto numeric(19,4) NOT NULL DEFAULT 0,
  Bruto numeric(19,4) NOT NULL DEFAULT 0,
  SSEmpresa numeric(19,4) NOT NULL DEFAULT 0,
  SSEmpleado numeric(19,4) NOT NULL DEFAULT 0,
  IRPF numeric(19,4) NOT NULL DEFAULT 0,
  Incentivos numeric(19,4) NOT NULL DEFAULT 0,
  Gratificacion numeric(19,4) NOT NULL DEFAULT 0,
  HorasExtras numeric(19,4) NOT NULL DEFAULT 0,
  Comisiones numeric(19,4) NOT NULL DEFAULT 0,
  PlusActividad numeric(19,4) NOT NULL DEFAULT 0,
  Prestamo numeric(19,4) NOT NULL DEFAULT 0,
  Anticipos numeric(19,4) NOT NULL DEFAULT 0,
  Embargos numeric(19,4) NOT NULL DEFAULT 0,
  Otros1 numeric(19,4) NOT NULL DEFAULT 0,
  Otros2 numeric(19,4) NOT NULL DEFAULT 0,
  NumeroRemesa integer,
  PRIMARY KEY (Empresa, Numero, CodEmpleado),
  FOREIGN KEY (Empresa, Numero) REFERENCES RHEmpleadosNomina (Empresa, Numero)
)
GO
CREATE TABLE RHRemesasNominas (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  FormaPago varchar(20) COLLATE es_ci,
  NumeroNomina integer,
  FechaPresentacion timestamp(3),
  FechaPago timestamp(3),
  NormaTransferencia smallint NOT NULL DEFAULT 0,
  Concepto varchar(100) COLLATE es_ci,
  Banco varchar(20) COLLATE es_ci,
  IBAN varchar(34) COLLATE es_ci,
  BIC varchar(11) COLLATE es_ci,
  Sufijo varchar(3) COLLATE es_ci,
  FechaGeneracionArchivo timestamp(3),
  FechaImpresionCheques timestamp(3),
  AsientoEjercicio smallint,
  AsientoNumero integer,
  FechaCreada timestamp(3) NOT NULL,
  FechaActualizada timestamp(3) NOT NULL,
  Operador smallint NOT NULL,
  Estado smallint NOT NULL DEFAULT 0,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Numero)
)
GO
CREATE TABLE RHRemesasNominasLineas (
  Empresa smallint NOT NULL,
  Numero integer NOT NULL,
  Linea integer NOT NULL,
  CodEmpleado integer,
  Nombre varchar(100) COLLATE es_ci NOT NULL,
  IBAN varchar(34) COLLATE es_ci,
  BIC varchar(11) COLLATE es_ci,
  Importe numeric(19,4) NOT NULL,
  Tipo varchar(4) COLLATE es_ci,
  Direccion1 varchar(100) COLLATE es_ci,
  Direccion2 varchar(100) COLLATE es_ci,
  Poblacion varchar(60) COLLATE es_ci,
  CPostal varchar(10) COLLATE es_ci,
  Estado varchar(20) COLLATE es_ci,
  Pais varchar(5) COLLATE es_ci,
  Comentario text COLLATE es_ci,
  PRIMARY KEY (Empresa, Numero, Linea),
  FOREIGN KEY (Empresa, Numero) REFERENCES RHRemesasNominas (Empresa, Numero)
)
GO
