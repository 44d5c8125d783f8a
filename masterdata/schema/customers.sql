-- Customers (and the CRM's prospects, with negative codes), their companion
-- tables and the commercial conditions the sales price search applies.
CREATE TABLE Clientes (
  Empresa smallint NOT NULL,
  Codigo integer NOT NULL,
  Nombre varchar(100) COLLATE es_ci NOT NULL,
  NombreFiscal varchar(100) COLLATE es_ci,
  Alias varchar(50) COLLATE es_ci,
  Responsable varchar(50) COLLATE es_ci,
  Estatus smallint,
  FacturarA integer,
  Categoria varchar(20) COLLATE es_ci,
  Actividad varchar(20) COLLATE es_ci,
  CuentaContable varchar(20) COLLATE es_ci,
  NIF varchar(20) COLLATE es_ci,
  DirFiscal1 varchar(100) COLLATE es_ci,
  DirFiscal2 varchar(100) COLLATE es_ci,
  Poblacion varchar(50) COLLATE es_ci,
  CPostal varchar(15) COLLATE es_ci,
  Estado varchar(50) COLLATE es_ci,
  Pais varchar(20) COLLATE es_ci,
  DireccionPostal varchar(255) COLLATE es_ci,
  Idioma varchar(20) COLLATE es_ci,
  DirEnvio varchar(20) COLLATE es_ci,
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
  RegimenIVA smallint,
  DiaPago1 smallint,
  DiaPago2 smallint,
  DiaPago3 smallint,
  LimiteCredito numeric(19,4),
  CodigoCYC varchar(20) COLLATE es_ci,
  Vendedor varchar(20) COLLATE es_ci,
  Tarifa varchar(20) COLLATE es_ci,
  GrupoContable varchar(20) COLLATE es_ci,
  Dto numeric(19,4),
  TipoFra smallint,
  AgruparAlbaranes smallint,
  CopiasALb smallint,
  CopiasFra smallint,
  FormatoDocumentos varchar(50) COLLATE es_ci,
  Transportista varchar(20) COLLATE es_ci,
  Portes varchar(20) COLLATE es_ci,
  IncotermsCodigo varchar(20) COLLATE es_ci,
  IncotermsPoblacion varchar(50) COLLATE es_ci,
  IntrastatNaturaleza varchar(20) COLLATE es_ci,
  IntrastatModoTransporte varchar(20) COLLATE es_ci,
  IntrastatPuerto varchar(20) COLLATE es_ci,
  Ruta varchar(20) COLLATE es_ci,
  OrdenReparto integer,
  HorarioReparto varchar(50) COLLATE es_ci,
  Zona varchar(20) COLLATE es_ci,
  Vacaciones varchar(8) COLLATE es_ci,
  Prorroga smallint,
  Serie smallint,
  Aniversario timestamp(3),
  Moneda varchar(20) COLLATE es_ci,
  Bloqueado smallint,
  PermiteDtoCant smallint,
  PermiteDtoCategoria smallint,
  PermiteComision smallint,
  AlmacenTPV varchar(20) COLLATE es_ci,
  EnviarATPV smallint,
  SuCodigo varchar(50) COLLATE es_ci,
  ValorarAlbaran smallint,
  CentralCompras varchar(20) COLLATE es_ci,
  EDI_Pide varchar(20) COLLATE es_ci,
  EDI_Recibe varchar(20) COLLATE es_ci,
  EDI_Factura varchar(20) COLLATE es_ci,
  PartidaContable varchar(20) COLLATE es_ci,
  Contrasenya varchar(50) COLLATE es_ci,
  TextoFijoEnDocumentos varchar(255) COLLATE es_ci,
  TipoIRPF varchar(20) COLLATE es_ci,
  TipoNIF smallint,
  TipoFiscal smallint,
  TipoResidenciaFiscal smallint,
  eFacturaTipo smallint,
  eFacturaCAFiscal varchar(20) COLLATE es_ci,
  eFacturaCAReceptor varchar(20) COLLATE es_ci,
  eFacturaCAPagador varchar(20) COLLATE es_ci,
  eFacturaCAComprador varchar(20) COLLATE es_ci,
  PersonaFisicaNombre varchar(50) COLLATE es_ci,
  PersonaFisicaApellido1 varchar(50) COLLATE es_ci,
  PersonaFisicaApellido2 varchar(50) COLLATE es_ci,
  TipoCarnetManipulador smallint,
  NoCarnetManipulador varchar(30) COLLATE es_ci,
  RecargoEnergetico double precision,
  AplicarIPV smallint,
  RGPD_RD_AutorizaTratamiento smallint,
  RGPD_RD_AutorizaTratamientoFecha timestamp(3),
  RGPD_RD_EnvioPublicidad smallint,
  RGPD_RD_EnvioPublicidadFecha timestamp(3),
  RGPD_RD_CesionDatos smallint,
  RGPD_RD_CesionDatosFecha timestamp(3),
  RGPD_RD_TransferenciasInternacionales smallint,
  RGPD_RD_TransferenciasInternacionalesFecha timestamp(3),
  RGPD_RD_Comentario varchar(255) COLLATE es_ci,
  RGPD_RD_FechaSolicitud timestamp(3),
  RGPD_RD_FechaRecepcionSolicitud timestamp(3),
  RGPD_DS_Motivo varchar(255) COLLATE es_ci,
  RGPD_DS_FechaRecepcion timestamp(3),
  RGPD_DS_FechaActivacion timestamp(3),
  eCommerceId integer,
  Operador smallint,
  FechaAlta timestamp(3),
  Actualizado timestamp(3),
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
CREATE INDEX Clientes_Actualizado ON Clientes (Empresa, Actualizado)
GO
CREATE TABLE ClientesDirEnvio (
  Empresa smallint NOT NULL,
  Cliente integer NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Nombre varchar(100) COLLATE es_ci,
  Responsable varchar(50) COLLATE es_ci,
  Direccion1 varchar(100) COLLATE es_ci,
  Direccion2 varchar(100) COLLATE es_ci,
  Poblacion varchar(50) COLLATE es_ci,
  CPostal varchar(15) COLLATE es_ci,
  Estado varchar(50) COLLATE es_ci,
  Pais varchar(20) COLLATE es_ci,
  Telefono1 varchar(20) COLLATE es_ci,
  Telefono2 varchar(20) COLLATE es_ci,
  Telefono3 varchar(20) COLLATE es_ci,
  TTelefono3 smallint,
  Fax varchar(20) COLLATE es_ci,
  EMail1 varchar(100) COLLATE es_ci,
  EMail2 varchar(100) COLLATE es_ci,
  Transportista varchar(20) COLLATE es_ci,
  Portes varchar(20) COLLATE es_ci,
  IncotermsCodigo varchar(20) COLLATE es_ci,
  IncotermsPoblacion varchar(50) COLLATE es_ci,
  IntrastatNaturaleza varchar(20) COLLATE es_ci,
  IntrastatModoTransporte varchar(20) COLLATE es_ci,
  IntrastatPuerto varchar(20) COLLATE es_ci,
  Ruta varchar(20) COLLATE es_ci,
  HorarioReparto varchar(50) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  EDI_Pide varchar(20) COLLATE es_ci,
  EDI_Recibe varchar(20) COLLATE es_ci,
  EDI_Factura varchar(20) COLLATE es_ci,
  Operador smallint,
  Actualizado timestamp(3),
  PRIMARY KEY (Empresa, Cliente, Codigo)
)
GO
CREATE TABLE ClientesCtaPago (
  Empresa smallint NOT NULL,
  Cliente integer NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  IBAN varchar(50) COLLATE es_ci,
  NumeroCuenta varchar(34) COLLATE es_ci,
  Swift varchar(11) COLLATE es_ci,
  SEPA_TipoMandato smallint,
  SEPA_ReferenciaMandato varchar(35) COLLATE es_ci,
  SEPA_FechaFirmaMandato timestamp(3),
  SEPA_TipoPago smallint,
  SEPA_FechaCaducidadMandato timestamp(3),
  SEPA_Sufijo varchar(3) COLLATE es_ci,
  Comentario varchar(255) COLLATE es_ci,
  ContadorUsada integer,
  Cancelada smallint,
  Actualizado timestamp(3),
  Operador smallint,
  PRIMARY KEY (Empresa, Cliente, Codigo)
)
GO
CREATE TABLE ClientesCategorias (
  Empresa smallint NOT NULL,
  Codigo varchar(20) COLLATE es_ci NOT NULL,
  Descripcion varchar(50) COLLATE es_ci,
  PRIMARY KEY (Empresa, Codigo)
)
GO
CREATE TABLE ClientesNotas (
  Empresa smallint NOT NULL,
  Cliente integer NOT NULL,
  Notas text COLLATE es_ci,
  PRIMARY KEY (Empresa, Cliente)
)
GO
CREATE TABLE ClientesVinculos (
  Empresa smallint NOT NULL,
  Cliente integer NOT NULL,
  Nombre varchar(50) COLLATE es_ci NOT NULL,
  Tipo smallint,
  Vinculo varchar(255) COLLATE es_ci,
  PRIMARY KEY (Empresa, Cliente, Nombre)
)
GO
CREATE TABLE ClientesContactos (
  Empresa smallint NOT NULL,
  Cliente integer NOT NULL,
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
  PRIMARY KEY (Empresa, Cliente, Contador)
)
GO
-- A contact added without a number takes the customer's next one; the
-- customer's rows are locked meanwhile, so two users adding at once do not
-- take the same number. The row's number is left for the inserting session
-- to read back (talvo_filled_key; the column is marked 'talvo:filled').
CREATE FUNCTION ClientesContactos_Contador() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Contador IS NULL OR NEW.Contador = 0 THEN
    PERFORM pg_advisory_xact_lock(hashtext('ClientesContactos'), NEW.Empresa * 65536 + (NEW.Cliente % 65536));
    SELECT coalesce(max(c.Contador), 0) + 1 INTO NEW.Contador
      FROM ClientesContactos c WHERE c.Empresa = NEW.Empresa AND c.Cliente = NEW.Cliente;
  END IF;
  PERFORM talvo_set_filled_key('ClientesContactos', 'Contador', NEW.Contador::text);
  RETURN NEW;
END
$$
GO
CREATE TRIGGER ClientesContactos_Contador BEFORE INSERT ON ClientesContactos
  FOR EACH ROW EXECUTE FUNCTION ClientesContactos_Contador()
GO
COMMENT ON COLUMN ClientesContactos.Contador IS 'talvo:filled'
GO
CREATE TABLE ClientesDtos (
  Empresa smallint NOT NULL,
  Cliente integer NOT NULL,
  CategoriaProducto varchar(20) COLLATE es_ci NOT NULL,
  Tarifa varchar(20) COLLATE es_ci,
  Dto1 numeric(19,4),
  Dto2 numeric(19,4),
  Dto3 numeric(19,4),
  FechaInicio timestamp(3),
  FechaFin timestamp(3),
  PRIMARY KEY (Empresa, Cliente, CategoriaProducto)
)
GO
CREATE TABLE CategoriasDtos (
  Empresa smallint NOT NULL,
  CategoriaCliente varchar(20) COLLATE es_ci NOT NULL,
  CategoriaProducto varchar(20) COLLATE es_ci NOT NULL,
  Tarifa varchar(20) COLLATE es_ci,
  Dto1 numeric(19,4),
  Dto2 numeric(19,4),
  Dto3 numeric(19,4),
  FechaInicio timestamp(3),
  FechaFin timestamp(3),
  PRIMARY KEY (Empresa, CategoriaCliente, CategoriaProducto)
)
GO
CREATE TABLE ClientesPrecios (
  Empresa smallint NOT NULL,
  Cliente integer NOT NULL,
  Producto varchar(30) COLLATE es_ci NOT NULL,
  Tarifa varchar(20) COLLATE es_ci,
  Precio numeric(19,4),
  Dto1 numeric(19,4),
  Dto2 numeric(19,4),
  Dto3 numeric(19,4),
  FechaInicio timestamp(3),
  FechaFin timestamp(3),
  ReferenciaCliente varchar(30) COLLATE es_ci,
  PRIMARY KEY (Empresa, Cliente, Producto)
)
GO
CREATE INDEX ClientesPrecios_Producto ON ClientesPrecios (Empresa, Producto, Cliente)
GO
