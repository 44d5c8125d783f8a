-- Tables that hang off a product: kit components, suppliers, classification,
-- notes and links, batches, allergens, phytosanitary classes and phases.
CREATE TABLE ProductosConjuntos (
  Empresa smallint NOT NULL,
  Conjunto varchar(30) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Elemento varchar(30) COLLATE es_ci,
  AccesoRestringido smallint,
  Imprimir smallint,
  Explosionar smallint,
  UnidadMedida varchar(20) COLLATE es_ci,
  Cantidad double precision,
  MinutosParaProceso double precision,
  NoIncluirEnCoste smallint,
  PRIMARY KEY (Empresa, Conjunto, Linea)
)
GO
CREATE INDEX ProductosConjuntos_Elemento ON ProductosConjuntos (Empresa, Elemento)
GO
CREATE TABLE ProductosProveedores (
  Empresa smallint NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  Proveedor integer NOT NULL,
  CantMinima double precision,
  Referencia varchar(30) COLLATE es_ci,
  TCCosteEstandard numeric(19,4),
  TCDto1 numeric(19,4),
  TCDto2 numeric(19,4),
  PlazoEntrega smallint,
  UnidadMedida varchar(20) COLLATE es_ci,
  IntrastatPaisOrigen varchar(5) COLLATE es_ci,
  FechaActualizacion timestamp(3),
  Comentario varchar(255) COLLATE es_ci,
  Operador smallint,
  PRIMARY KEY (Empresa, Producto, Proveedor)
)
GO
CREATE INDEX ProductosProveedores_Proveedor ON ProductosProveedores (Empresa, Proveedor)
GO
CREATE TABLE ProductosCategorias (
  Empresa smallint NOT NULL,
  Codigo varchar(60) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci,
  GrupoContable varchar(20) COLLATE es_ci,
  PublicarWeb smallint,
  FechaCreada timestamp(3),
  FechaModificada timestamp(3),
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ProductosAtributos1 (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ProductosAtributos2 (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ProductosAtributos3 (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ProductosAtributos4 (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ProductosTipos (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  EsRecurso smallint,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ProductosTemporadas (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(60) COLLATE es_ci,
  DiaMesInicio varchar(10) COLLATE es_ci,
  DiaMesFin varchar(10) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ProductosFabricantes (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Nombre varchar(60) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ProductosNotas (
  Empresa smallint NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  Notas text COLLATE es_ci,
  PRIMARY KEY (Empresa, Producto)
)
GO
CREATE TABLE ProductosImagenes (
  Empresa smallint NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  Imagen bytea,
  PRIMARY KEY (Empresa, Producto)
)
GO
CREATE TABLE ProductosVinculos (
  Empresa smallint NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  Nombre varchar(60) COLLATE es_ci NOT NULL,
  Tipo smallint,
  Vinculo varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Producto, Nombre)
)
GO
CREATE TABLE ProductosTraducciones (
  Empresa smallint NOT NULL,
  Codigo varchar(30) COLLATE es_ci NOT NULL,
  Idioma varchar(20) COLLATE es_ci NOT NULL,
  Nombre varchar(100) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo, Idioma)
)
GO
CREATE TABLE ProductosLotes (
  Empresa smallint NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  Lote varchar(30) COLLATE es_ci NOT NULL,
  FechaCaducidad timestamp(3) NOT NULL,
  Bloqueado smallint NOT NULL DEFAULT 0,
  Fecha timestamp(3),
  Motivo varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Producto, Lote, FechaCaducidad)
)
GO
CREATE TABLE ProductosLotesMotivosBloqueo (
  Empresa smallint NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  Lote varchar(30) COLLATE es_ci NOT NULL,
  FechaCaducidad timestamp(3) NOT NULL,
  Fecha timestamp(3) NOT NULL,
  Bloqueado smallint,
  Motivo varchar(255) COLLATE es_ci,
  Usuario smallint,
  PRIMARY KEY (Empresa, Producto, Lote, FechaCaducidad, Fecha)
)
GO
CREATE TABLE ProductosAlergenos (
  Empresa smallint NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  Alergeno varchar(60) COLLATE es_ci NOT NULL,
  PRIMARY KEY (Empresa, Producto, Alergeno)
)
GO
CREATE TABLE ProductosClasificacionFitosanitarios (
  Empresa smallint NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  ClasificacionFitosanitario varchar(8) COLLATE es_ci NOT NULL,
  PRIMARY KEY (Empresa, Producto, ClasificacionFitosanitario)
)
GO
CREATE TABLE ProductosFasesFabricacion (
  Empresa smallint NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Orden integer,
  Nombre varchar(60) COLLATE es_ci,
  TipoProductos varchar(255) COLLATE es_ci,
  Aplicacble smallint,
  CreadoPor smallint,
  FechaCreado timestamp(3),
  ActualizadoPor smallint,
  Actualizado timestamp(3),
  PRIMARY KEY (Empresa, Producto, Codigo)
)
GO
-- The instructions of a phase, one line each; the phases window keeps them.
CREATE TABLE ProductosFasesFabricacionInstrucciones (
  Empresa smallint NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  Fase varchar(20) COLLATE es_ci NOT NULL,
  Linea integer NOT NULL,
  Descripcion varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Producto, Fase, Linea)
)
GO
