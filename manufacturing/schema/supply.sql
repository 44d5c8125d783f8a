-- Supply orders: what must be obtained of a product for a warehouse and a
-- work centre by a date, the documents (purchase or production orders) that
-- fulfil it, and the history of its state changes. Links and history go with
-- their order.
CREATE TABLE OrdenesAprovisionamiento (
  Empresa smallint NOT NULL,
  Id bigint NOT NULL,
  Tipo smallint,
  FechaOrden timestamp(3) NOT NULL,
  FechaEntrega timestamp(3) NOT NULL,
  Estado smallint NOT NULL DEFAULT 0,
  Centro varchar(20) COLLATE es_ci,
  CodVendedor varchar(20) COLLATE es_ci,
  Almacen varchar(20) COLLATE es_ci,
  Motivo varchar(255) COLLATE es_ci,
  CodProducto varchar(20) COLLATE es_ci,
  DescripcionProducto varchar(100) COLLATE es_ci,
  Atributo1 varchar(20) COLLATE es_ci,
  Atributo2 varchar(20) COLLATE es_ci,
  Atributo3 varchar(20) COLLATE es_ci,
  Atributo4 varchar(20) COLLATE es_ci,
  EsConjunto smallint,
  Cantidad numeric(19,4),
  TipoDocumento smallint,
  Documento varchar(20) COLLATE es_ci,
  Cliente integer,
  ClienteNombre varchar(100) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  VinculoEmpresa smallint,
  VinculoId bigint,
  VinculoPrincipal smallint,
  FechaCreado timestamp(3),
  FechaActualizado timestamp(3),
  CreadoPor smallint,
  ActualizadoPor smallint,
  LibreClave1 varchar(20) COLLATE es_ci,
  LibreClave2 varchar(20) COLLATE es_ci,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  LibreTexto3 varchar(100) COLLATE es_ci,
  LibreFecha2 timestamp(3),
  PRIMARY KEY (Empresa, Id)
)
GO
CREATE INDEX IX_OrdenesAprovisionamiento_Producto ON OrdenesAprovisionamiento (Empresa, CodProducto, Estado)
GO
-- A new order takes the company's next number under a lock held to the end
-- of its saving transaction.
CREATE TRIGGER OrdenesAprovisionamiento_Id BEFORE INSERT ON OrdenesAprovisionamiento
  FOR EACH ROW EXECUTE FUNCTION talvo_next_number_per_company('Id')
GO
COMMENT ON COLUMN OrdenesAprovisionamiento.Id IS 'talvo:filled'
GO
CREATE TABLE OrdenesAprovisionamientoVinculos (
  Empresa smallint NOT NULL,
  Id bigint NOT NULL,
  Tipo smallint NOT NULL,
  Documento varchar(20) COLLATE es_ci NOT NULL,
  PRIMARY KEY (Empresa, Id, Tipo, Documento),
  FOREIGN KEY (Empresa, Id) REFERENCES OrdenesAprovisionamiento (Empresa, Id) ON DELETE CASCADE ON UPDATE CASCADE
)
GO
CREATE INDEX IX_OrdenesAprovisionamientoVinculos_Documento ON OrdenesAprovisionamientoVinculos (Empresa, Documento)
GO
CREATE TABLE OrdenesAprovisionamientoHistorial (
  Empresa smallint NOT NULL,
  Id bigint NOT NULL,
  Fecha timestamp(3) NOT NULL,
  Estado smallint,
  Usuario smallint,
  Comentario varchar(1000) COLLATE es_ci,
  PRIMARY KEY (Empresa, Id, Fecha),
  FOREIGN KEY (Empresa, Id) REFERENCES OrdenesAprovisionamiento (Empresa, Id) ON DELETE CASCADE ON UPDATE CASCADE
)
GO
