-- The cash desks of a company: the desks, who may operate them, the payment
-- methods and manual operations they take, their movements (documents and
-- payment lines) and the counts that close their periods.
CREATE TABLE Cajas (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  Centro varchar(20) COLLATE es_ci,
  Contabilizar smallint NOT NULL DEFAULT 1,
  CajonActivo smallint NOT NULL DEFAULT 0,
  DispositivoCajon varchar(250) COLLATE es_ci,
  CuentaCaja varchar(20) COLLATE es_ci,
  CuentaDiferencias varchar(20) COLLATE es_ci,
  FechaCreacion timestamp(3),
  FechaModificacion timestamp(3),
  Operador smallint,
  LibreTexto1 varchar(60) COLLATE es_ci,
  LibreTexto2 varchar(60) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE CajasUsuarios (
  Empresa smallint NOT NULL,
  Caja varchar(20) COLLATE es_ci NOT NULL,
  Usuario smallint NOT NULL,
  PRIMARY KEY (Empresa, Caja, Usuario)
)
GO
CREATE TABLE CajasFormasPago (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  Tipo smallint NOT NULL DEFAULT 4,
  Limite numeric(19,4),
  Cuenta varchar(20) COLLATE es_ci,
  FechaCreacion timestamp(3),
  FechaModificacion timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE CajasOperaciones (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  Operacion smallint NOT NULL DEFAULT 0,
  Cuenta varchar(20) COLLATE es_ci,
  ImporteMaximo numeric(19,4),
  FechaCreacion timestamp(3),
  FechaModificacion timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE CajasMovimientos (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  TipoMovimiento smallint NOT NULL DEFAULT 0,
  Caja varchar(20) COLLATE es_ci,
  NumeroCierre varchar(20) COLLATE es_ci,
  Estado smallint NOT NULL DEFAULT 0,
  Fecha timestamp(3),
  Hora timestamp(3),
  CuentaCaja varchar(20) COLLATE es_ci,
  CodOperacion varchar(20) COLLATE es_ci,
  DescripcionOperacion varchar(60) COLLATE es_ci,
  CuentaContrapartida varchar(20) COLLATE es_ci,
  TipoOperacion smallint NOT NULL DEFAULT 0,
  Documento varchar(250) COLLATE es_ci,
  ImporteMaximo numeric(19,4),
  SaldoArqueo numeric(19,4),
  Centro varchar(20) COLLATE es_ci,
  CentroContable varchar(20) COLLATE es_ci,
  Vendedor varchar(20) COLLATE es_ci,
  AsientoEjercicio smallint,
  AsientoNumero integer,
  Comentario varchar(250) COLLATE es_ci,
  FechaCreacion timestamp(3),
  FechaModificacion timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Numero)
)
GO
CREATE INDEX CajasMovimientos_Caja ON CajasMovimientos (Empresa, Caja, Estado, NumeroCierre)
GO
CREATE TABLE CajasMovimientosDocumentos (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  TipoMovimiento smallint NOT NULL DEFAULT 0,
  TipoDocumento smallint NOT NULL DEFAULT 1,
  Efecto integer,
  Documento varchar(20) COLLATE es_ci,
  Cuenta varchar(20) COLLATE es_ci,
  Nombre varchar(100) COLLATE es_ci,
  ImportePdte numeric(19,4),
  ImporteALiquidar numeric(19,4) NOT NULL DEFAULT 0,
  SaldoCuenta numeric(19,4),
  Serie smallint,
  PRIMARY KEY (Empresa, Numero, Linea)
)
GO
-- A document's desk movements: the printed invoice looks up the one that
-- paid it, undoing an invoice those that name it.
CREATE INDEX CajasMovimientosDocumentos_Documento ON CajasMovimientosDocumentos (Empresa, Documento)
GO
CREATE TABLE CajasMovimientosFormasPago (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  FormaPago varchar(20) COLLATE es_ci NOT NULL,
  Moneda varchar(12) COLLATE es_ci NOT NULL DEFAULT '',
  Importe numeric(19,4),
  Cuenta varchar(20) COLLATE es_ci,
  TipoOperacion smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, Numero, FormaPago, Moneda)
)
GO
CREATE TABLE CajasMovimientosCierre (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Caja varchar(20) COLLATE es_ci,
  Fecha timestamp(3),
  Hora timestamp(3),
  Estado smallint NOT NULL DEFAULT 0,
  FormaPago varchar(20) COLLATE es_ci,
  Cuenta varchar(20) COLLATE es_ci,
  SaldoInicial numeric(19,4),
  SaldoFinal numeric(19,4),
  SaldoDiferencia numeric(19,4),
  Vendedor varchar(20) COLLATE es_ci,
  AsientoEjercicio smallint,
  AsientoNumero integer,
  Comentario varchar(250) COLLATE es_ci,
  FechaCreacion timestamp(3),
  FechaModificacion timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Numero)
)
GO
CREATE TABLE CajasMovimientosCierreLineas (
  Empresa smallint NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Moneda varchar(12) COLLATE es_ci NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Cant numeric(19,4),
  Valor numeric(19,4),
  Importe numeric(19,4),
  PRIMARY KEY (Empresa, Numero, Moneda, Codigo)
)
GO
