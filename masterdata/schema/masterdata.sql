CREATE TABLE Contadores (
  Empresa smallint NOT NULL,
  Codigo smallint NOT NULL,
  Serie smallint NOT NULL DEFAULT 0,
  FechaInicio timestamp(3) NOT NULL,
  UltimoUsado varchar(20) COLLATE es_ci,
  FechaUltUsado timestamp(3),
  Incremento smallint,
  Activo smallint,
  Actualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Codigo, Serie, FechaInicio)
)
GO

CREATE TABLE Proveedores (
  Empresa smallint NOT NULL,
  Codigo integer NOT NULL,
  Nombre varchar(100) COLLATE es_ci NOT NULL,
  NombreFiscal varchar(100) COLLATE es_ci,
  Alias varchar(50) COLLATE es_ci,
  Responsable varchar(50) COLLATE es_ci,
  Estatus smallint,
  Categoria varchar(20) COLLATE es_ci,
  Actividad varchar(20) COLLATE es_ci,
  CuentaContable varchar(20) COLLATE es_ci,
  NIF varchar(20) COLLATE es_ci,
  TipoNIF smallint,
  DirFiscal1 varchar(100) COLLATE es_ci,
  DirFiscal2 varchar(100) COLLATE es_ci,
  Poblacion varchar(50) COLLATE es_ci,
  CPostal varchar(15) COLLATE es_ci,
  Estado varchar(50) COLLATE es_ci,
  Pais varchar(20) COLLATE es_ci,
  DireccionPostal varchar(255) COLLATE es_ci,
  Idioma varchar(20) COLLATE es_ci,
  FormatoDocumentos varchar(50) COLLATE es_ci,
  CtaPago varchar(20) COLLATE es_ci,
  Telefono1 varchar(20) COLLATE es_ci,
  Telefono2 varchar(20) COLLATE es_ci,
  Telefono3 varchar(20) COLLATE es_ci,
  TTelefono3 smallint,
  Fax varchar(20) COLLATE es_ci,
  EMail1 varchar(100) COLLATE es_ci,
  EMail2 varchar(100) COLLATE es_ci,
  PaginaWeb varchar(100) COLLATE es_ci,
  MensajeAviso varchar(255) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  FormaPago varchar(20) COLLATE es_ci,
  Banco varchar(20) COLLATE es_ci,
  DiaPago1 smallint,
  DiaPago2 smallint,
  DiaPago3 smallint,
  TipoFra smallint,
  RegimenIVA smallint,
  TipoIRPF varchar(20) COLLATE es_ci,
  PlazoEntrega smallint,
  Comprador varchar(20) COLLATE es_ci,
  GrupoContable varchar(20) COLLATE es_ci,
  Dto numeric(19,4),
  Transportista varchar(20) COLLATE es_ci,
  Portes varchar(20) COLLATE es_ci,
  IncotermsCodigo varchar(20) COLLATE es_ci,
  IncotermsPoblacion varchar(50) COLLATE es_ci,
  IntrastatNaturaleza varchar(20) COLLATE es_ci,
  IntrastatModoTransporte varchar(20) COLLATE es_ci,
  IntrastatPuerto varchar(20) COLLATE es_ci,
  Vacaciones varchar(8) COLLATE es_ci,
  Serie smallint,
  FacturarA integer,
  Operador smallint,
  FechaAlta timestamp(3),
  Aniversario timestamp(3),
  Actualizado timestamp(3),
  Moneda varchar(20) COLLATE es_ci,
  Bloqueado smallint,
  AplicarIPV smallint,
  NuestroCodigo varchar(50) COLLATE es_ci,
  LibreClave1 varchar(20) COLLATE es_ci,
  LibreClave2 varchar(20) COLLATE es_ci,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ProveedoresCtaPago (
  Empresa smallint NOT NULL,
  Proveedor integer NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  IBAN varchar(50) COLLATE es_ci,
  NumeroCuenta varchar(34) COLLATE es_ci,
  Swift varchar(11) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  Actualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Proveedor, Codigo)
)
GO
CREATE TABLE ProveedoresCategorias (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(50) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ProveedoresNotas (
  Empresa smallint NOT NULL,
  Proveedor integer NOT NULL,
  Notas text COLLATE es_ci,
  PRIMARY KEY (Empresa, Proveedor)
)
GO
CREATE TABLE ProveedoresVinculos (
  Empresa smallint NOT NULL,
  Proveedor integer NOT NULL,
  Nombre varchar(50) COLLATE es_ci NOT NULL,
  Tipo smallint,
  Vinculo varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Proveedor, Nombre)
)
GO
CREATE TABLE ProveedoresContactos (
  Empresa smallint NOT NULL,
  Proveedor integer NOT NULL,
  Contador integer NOT NULL,
  Nombre varchar(50) COLLATE es_ci,
  Departamento varchar(50) COLLATE es_ci,
  Direccion1 varchar(100) COLLATE es_ci,
  Direccion2 varchar(100) COLLATE es_ci,
  Poblacion varchar(50) COLLATE es_ci,
  CPostal varchar(15) COLLATE es_ci,
  Estado varchar(50) COLLATE es_ci,
  Pais varchar(20) COLLATE es_ci,
  Telefono1 varchar(20) COLLATE es_ci,
  Telefono2 varchar(20) COLLATE es_ci,
  Fax varchar(20) COLLATE es_ci,
  EMail varchar(100) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Proveedor, Contador)
)
GO
CREATE TABLE Promociones (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(100) COLLATE es_ci NOT NULL,
  FechaInicio timestamp(3) NOT NULL,
  FechaFin timestamp(3) NOT NULL,
  UnidadesPedidoMinimo double precision NOT NULL,
  TipoPromocion smallint,
  Precio numeric(19,4),
  Dto1 numeric(19,4),
  Dto2 numeric(19,4),
  Dto3 numeric(19,4),
  UnidadesCalculoSinCargo double precision,
  UnidadesSinCargo double precision,
  MostrarMensajeAviso smallint,
  Clientes smallint,
  Estado smallint,
  Comentario varchar(255) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  FechaModificado timestamp(3) NOT NULL,
  CreadoPorUsuario smallint,
  ModificadoPorUsuario smallint,
  LibreTexto1 varchar(100) COLLATE es_ci,
  LibreTexto2 varchar(100) COLLATE es_ci,
  LibreFecha1 timestamp(3),
  LibreFecha2 timestamp(3),
  LibreEntero1 integer,
  LibreNumerico1 numeric(19,4),
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE PromocionesClientes (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Cliente integer NOT NULL,
  ClienteNombre varchar(100) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  CreadoPorUsuario smallint,
  PRIMARY KEY (Empresa, Codigo, Cliente)
)
GO
CREATE TABLE PromocionesProductos (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  NombreProducto varchar(100) COLLATE es_ci,
  Atributo1 varchar(20) COLLATE es_ci,
  Atributo2 varchar(20) COLLATE es_ci,
  Atributo3 varchar(20) COLLATE es_ci,
  Atributo4 varchar(20) COLLATE es_ci,
  FechaCreado timestamp(3) NOT NULL,
  CreadoPorUsuario smallint,
  PRIMARY KEY (Empresa, Codigo, Producto)
)
GO
