-- Loyalty cards: the card types (what identifies a type's chip and its
-- PINs, kept sealed), the operations each type allows, the cards of the
-- customers and their write-once movements. Every table is per company.

CREATE TABLE TarjetasTipos (
  Empresa smallint NOT NULL,
  Codigo varchar(12) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Tipo smallint NOT NULL DEFAULT 0,
  PIN_Nueva varchar(200) COLLATE es_ci,
  PIN varchar(200) COLLATE es_ci,
  ATR varchar(100) COLLATE es_ci,
  CodCliente varchar(2) COLLATE es_ci,
  CodAplicacion varchar(4) COLLATE es_ci,
  NumeroSerie smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (Empresa, Codigo)
)
GO

CREATE TABLE TarjetasOperaciones (
  Empresa smallint NOT NULL,
  TipoTarjeta varchar(12) COLLATE es_ci NOT NULL,
  Codigo varchar(12) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  Estatus smallint NOT NULL DEFAULT 0,
  Unidad smallint NOT NULL DEFAULT 0,
  Cantidad numeric(19, 4) NOT NULL DEFAULT 1,
  PRIMARY KEY (Empresa, TipoTarjeta, Codigo),
  FOREIGN KEY (Empresa, TipoTarjeta) REFERENCES TarjetasTipos (Empresa, Codigo)
)
GO

CREATE TABLE Tarjetas (
  Empresa smallint NOT NULL,
  TipoTarjeta varchar(12) COLLATE es_ci NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Estatus smallint NOT NULL DEFAULT 0,
  Bloqueada smallint NOT NULL DEFAULT 0,
  NumeroSerie integer,
  CodigoCliente integer,
  Comentario varchar(255) COLLATE es_ci,
  SustituidaPor varchar(20) COLLATE es_ci,
  SustituyeA varchar(20) COLLATE es_ci,
  FechaCreado timestamp,
  FechaModificado timestamp,
  CreadoPorUsuario smallint,
  ModificadoPorUsuario smallint,
  PRIMARY KEY (Empresa, TipoTarjeta, Numero),
  FOREIGN KEY (Empresa, TipoTarjeta) REFERENCES TarjetasTipos (Empresa, Codigo)
)
GO
CREATE INDEX Tarjetas_Cliente ON Tarjetas (Empresa, CodigoCliente)
GO

CREATE TABLE TarjetasMovimientos (
  Empresa smallint NOT NULL,
  TipoTarjeta varchar(12) COLLATE es_ci NOT NULL,
  Numero varchar(20) COLLATE es_ci NOT NULL,
  Fecha timestamp NOT NULL,
  CodigoCliente integer,
  NombreCliente varchar(100) COLLATE es_ci,
  CodOperacion varchar(12) COLLATE es_ci,
  DescOperacion varchar(100) COLLATE es_ci,
  TipoMovimiento smallint NOT NULL DEFAULT 0,
  Unidad smallint NOT NULL DEFAULT 0,
  Cantidad numeric(19, 4) NOT NULL DEFAULT 0,
  Origen smallint NOT NULL DEFAULT 1,
  Documento varchar(50) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp,
  FechaModificado timestamp,
  CreadoPorUsuario smallint,
  ModificadoPorUsuario smallint,
  PRIMARY KEY (Empresa, TipoTarjeta, Numero, Fecha),
  FOREIGN KEY (Empresa, TipoTarjeta, Numero) REFERENCES Tarjetas (Empresa, TipoTarjeta, Numero)
)
GO
