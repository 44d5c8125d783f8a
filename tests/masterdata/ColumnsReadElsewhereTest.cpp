// The master tables keep the columns that other areas read by name: a rename
// or a dropped column fails here first.
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ColumnPresence.h"

namespace talvo {
namespace {

// Table, then the columns other areas read from it by name.
const struct {
    // Both fields point at string literals, which last for the whole program, so nothing here is
    // built or freed at run time. The struct has no name and the array takes its length from its
    // rows, so a new table needs one more row and no other change. The table name goes to the
    // check exactly as written and also labels a failure.
    const char *table;
    // One string holds the column list, with exactly a comma and a space between names, because
    // the test splits on that pair. Pieces on several source lines are joined with nothing in
    // between, so an unfinished piece must end in a comma and a space: without them,
    // CuentaRiesgoCedente and DirFiscal1 in Bancos would fuse into one name. The last piece must
    // not end that way, or the split yields an extra empty name. An empty string also splits into
    // one empty name, so a row needs at least one column.
    const char *columns;
} kMasterDataColumns[] = {
    {"Actividades", "Codigo"},
    {"Almacenes",
        "Activo, Codigo, CodigoTienda, Comentario, Descripcion, Grupo, Poblacion, Responsable, Telefono1, Telefono2"},
    {"AlmacenesInspecciones", "Comentario, PorcAcidez, PorcHumedad, PorcImpurezas"},
    {"AlmacenesInspeccionesAnalisis", "Valor"},
    {"Bancos",
        "CCC, Codigo, CPostal, CuentaContable, CuentaDeudasPorEfectos, CuentaEfecDescontados, CuentaRiesgoCedente, "
        "DirFiscal1, EMail1, EMail2, Estado, IdentificadorCedente, NIF, Nombre, PaginaWeb, Pais, Poblacion, "
        "RemesaSufijo, Responsable, Swift, Telefono1, Telefono2"},
    {"BancosBIC", "CodigoBIC, CodigoEntidadEs, Nombre"},
    {"CategoriasDtos", "Dto1, Dto2"},
    {"CentralesCompra", "Codigo"},
    {"Centros", "Almacen, CentroContable, Codigo, Descripcion"},
    {"CentrosAdministrativos", "Codigo, CPostal, Direccion, Estado, Nombre, Pais, Poblacion"},
    {"Clientes",
        "Actividad, Actualizado, AgruparAlbaranes, Alias, AlmacenTPV, AplicarIPV, Bloqueado, Categoria, "
        "CentralCompras, Codigo, Comentario, CPostal, CtaPago, CuentaContable, DiaPago1, DiaPago2, DiaPago3, "
        "DireccionPostal, DirEnvio, DirFiscal1, DirFiscal2, Dto, EDI_Factura, EDI_Pide, EDI_Recibe, EMail1, EMail2, "
        "EnviarATPV, Estado, Estatus, FacturarA, Fax, FechaAlta, FormaPago, FormatoDocumentos, GrupoContable, "
        "HorarioReparto, Idioma, IncotermsCodigo, IncotermsPoblacion, IntrastatModoTransporte, IntrastatNaturaleza, "
        "IntrastatPuerto, LibreClave1, LibreClave2, LibreEntero1, LibreFecha1, LibreNumerico1, LibreTexto1, "
        "LibreTexto2, LimiteCredito, MensajeAviso, Moneda, NIF, NoCarnetManipulador, Nombre, NombreFiscal, Operador, "
        "PaginaWeb, Pais, PartidaContable, PermiteComision, PermiteDtoCant, PermiteDtoCategoria, "
        "PersonaFisicaApellido1, PersonaFisicaApellido2, PersonaFisicaNombre, Poblacion, Portes, Prorroga, "
        "RecargoEnergetico, RegimenIVA, Responsable, RGPD_DS_FechaActivacion, RGPD_DS_FechaRecepcion, RGPD_DS_Motivo, "
        "RGPD_RD_AutorizaTratamiento, RGPD_RD_CesionDatos, RGPD_RD_Comentario, RGPD_RD_EnvioPublicidad, "
        "RGPD_RD_FechaRecepcionSolicitud, RGPD_RD_FechaSolicitud, RGPD_RD_TransferenciasInternacionales, Ruta, Serie, "
        "SuCodigo, Tarifa, Telefono1, Telefono2, Telefono3, TipoCarnetManipulador, TipoFiscal, TipoFra, TipoIRPF, "
        "TipoNIF, TipoResidenciaFiscal, Transportista, TTelefono3, Vacaciones, ValorarAlbaran, Vendedor, Zona"},
    {"ClientesCategorias", "Codigo, Descripcion"},
    {"ClientesContactos",
        "Cliente, Contador, CPostal, Departamento, Direccion1, Direccion2, EMail, Estado, Fax, Nombre, Pais, "
        "Poblacion, Telefono1, Telefono2"},
    {"ClientesCtaPago",
        "Actualizado, Cancelada, Cliente, Codigo, Comentario, ContadorUsada, IBAN, NumeroCuenta, Operador, "
        "SEPA_FechaCaducidadMandato, SEPA_FechaFirmaMandato, SEPA_ReferenciaMandato, SEPA_Sufijo, SEPA_TipoMandato, "
        "SEPA_TipoPago, Swift"},
    {"ClientesDirEnvio",
        "Cliente, Codigo, CPostal, Direccion1, Direccion2, EDI_Factura, EDI_Pide, EDI_Recibe, Estado, HorarioReparto, "
        "IncotermsCodigo, IncotermsPoblacion, IntrastatModoTransporte, IntrastatNaturaleza, IntrastatPuerto, Nombre, "
        "Pais, Poblacion, Portes, Responsable, Ruta, Telefono1, Transportista, TTelefono3"},
    {"ClientesDtos", "Dto1, Dto3, FechaFin, FechaInicio, Tarifa"},
    {"ClientesNotas", "Cliente, Notas"},
    {"ClientesPrecios",
        "Cliente, Dto1, Dto2, Dto3, FechaFin, FechaInicio, Precio, Producto, ReferenciaCliente, Tarifa"},
    {"ClientesVinculos", "Tipo, Vinculo"},
    {"CodigosAnalisis", "Codigo, CodigoInterno, Orden"},
    {"CodigosPostales", "Codigo, Estado, Pais, Poblacion"},
    {"Comisiones", "Comision, FactorDirecto, FactorIndirecto, FechaFin, FechaInicio"},
    {"ComisionesGrupos", "Codigo, Descripcion"},
    {"Contadores", "Activo, Actualizado, Codigo, FechaInicio, FechaUltUsado, Incremento, Operador, Serie, UltimoUsado"},
    {"FormasPago",
        "Codigo, Contrapartida, Cuenta, Descripcion, DescuentaAbonos, EquivalenciaEDI, FianzaAlquiler, Financiacion, "
        "NumeroPlazos, PrimerPlazo, RestoPlazos, TipoEfecto"},
    {"GruposContablesCtas", "CtaCompras, GrupoContableNegocio, GrupoContableProducto"},
    {"Monedas", "Codigo, DecimalesImportes"},
    {"MonedasFracciones", "CodigoFraccion, CodigoMoneda, Valor"},
    {"Paises", "Codigo, CodigoFiscal, CodigoIntraestat, Descripcion"},
    {"Palets", "Codigo"},
    {"Productos",
        "AccesoRestringido, Actualizado, Alias, Atributo1, Atributo2, Atributo3, Atributo4, AvisaFaltaStock, "
        "Bloqueado, CantPedidoMin, CantPorEnvase, CantVentaMax, CantVentaMin, Categoria, CodBarras, CodFabricante, "
        "Codigo, Comentario, CosteNeto, DimVariantes, EnlazarCon, EnviarATPV, EsRecurso, Estatus, FacturacionPor, "
        "FechaAlta, Fitosanitario, Grosor, GrupoContable, IntraestatCodigoNC, IntrastatPaisOrigen, IPV, LibreClave1, "
        "LibreClave2, LibreEntero1, LibreFecha1, LibreFecha2, LibreNumerico1, LibreTexto1, MensajeAviso, "
        "MinimoAFacturar, MultiploAlto, MultiploAncho, Nombre, PermiteComision, PesoBruto, PesoNeto, "
        "PreveedorHabitual, ProdAlternativo, ProveedorUltimo, RecargoEnergetico, RechazoToleranciaMax, "
        "RechazoToleranciaMin, Referencia, Suplidos, TCActualizada, TCCosteEstandard, TCDto1, TCDto2, Temporada, "
        "TipoIVA, TipoIVAEspecial, TipoProducto, Trazabilidad, TVActualizada, TVBaseCalculo, TVMargen, TVRedondeo, "
        "TVTarifaVenta, UltimoCoste, UnidadMedidaBase, UnidadMedidaCompra, UnidadMedidaVenta, VidaUtilPeriodo, "
        "VidaUtilValor, Volumen"},
    {"ProductosAlergenos", "Alergeno, Producto"},
    {"ProductosAtributos2", "Codigo"},
    {"ProductosAtributos4", "Codigo, Descripcion"},
    {"ProductosCategorias", "Codigo, Descripcion, FechaCreada, FechaModificada, GrupoContable, PublicarWeb"},
    {"ProductosClasificacionFitosanitarios", "ClasificacionFitosanitario, Empresa, Producto"},
    {"ProductosConjuntos",
        "AccesoRestringido, Cantidad, Conjunto, Elemento, Explosionar, Imprimir, Linea, MinutosParaProceso, "
        "NoIncluirEnCoste, UnidadMedida"},
    {"ProductosDtosVenta", "Dto, PrecioVenta"},
    {"ProductosFabricantes", "Codigo, Nombre"},
    {"ProductosFasesFabricacion", "Aplicacble, Nombre, Orden, TipoProductos"},
    {"ProductosImagenes", "Imagen, Producto"},
    {"ProductosNotas", "Notas, Producto"},
    {"ProductosProveedores",
        "CantMinima, Comentario, FechaActualizacion, Operador, Producto, Proveedor, Referencia, TCCosteEstandard, "
        "TCDto1, TCDto2, UnidadMedida"},
    {"ProductosTarifas",
        "Actualizado, BaseCalculo, Contador, Dto, FechaFin, FechaInicio, Margen, Moneda, Operador, PrecioVenta, "
        "Producto, Redondeo, Tarifa, Unidad"},
    {"ProductosTemporadas", "Codigo, Descripcion, DiaMesFin, DiaMesInicio"},
    {"ProductosTipos", "Codigo, Descripcion, EsRecurso"},
    {"ProductosTraducciones", "Nombre"},
    {"ProductosUnidadesMed", "Cantidad, CantPorEnvase, CantPorPalet, EAN, Producto, UnidadMedida"},
    {"ProductosVariantesPlantillas",
        "Codigo, Comentario, Descripcion, Variante1Definicion, Variante2Definicion, Variante3Definicion, "
        "Variante4Definicion"},
    {"ProductosVariantesPrecios", "CodBarras, DtoCoste1, DtoCoste2, DtoVenta, PrecioCoste, PrecioVenta, Referencia"},
    {"ProductosVinculos", "Tipo, Vinculo"},
    {"Promociones",
        "Clientes, Codigo, Comentario, CreadoPorUsuario, Descripcion, Dto1, Dto2, Dto3, Estado, FechaCreado, FechaFin, "
        "FechaInicio, FechaModificado, LibreEntero1, LibreFecha1, LibreFecha2, LibreNumerico1, LibreTexto1, "
        "LibreTexto2, ModificadoPorUsuario, MostrarMensajeAviso, Precio, TipoPromocion, UnidadesCalculoSinCargo, "
        "UnidadesPedidoMinimo, UnidadesSinCargo"},
    {"PromocionesClientes", "Cliente, ClienteNombre, Codigo, CreadoPorUsuario, FechaCreado"},
    {"PromocionesProductos",
        "Atributo1, Atributo2, Atributo3, Atributo4, Codigo, CreadoPorUsuario, FechaCreado, NombreProducto, Producto"},
    {"Proveedores",
        "Actividad, Actualizado, Alias, AplicarIPV, Banco, Bloqueado, Categoria, Codigo, Comentario, Comprador, "
        "CPostal, CtaPago, CuentaContable, DiaPago1, DiaPago2, DiaPago3, DireccionPostal, DirFiscal1, DirFiscal2, Dto, "
        "Email1, EMail1, Email2, EMail2, Estado, Estatus, FacturarA, Fax, FechaAlta, FormaPago, FormatoDocumentos, "
        "GrupoContable, Idioma, IncotermsCodigo, IncotermsPoblacion, IntrastatModoTransporte, IntrastatNaturaleza, "
        "IntrastatPuerto, LibreClave1, LibreClave2, LibreEntero1, LibreFecha1, LibreNumerico1, LibreTexto1, "
        "LibreTexto2, MensajeAviso, Moneda, NIF, Nombre, NombreFiscal, Operador, PaginaWeb, Pais, PlazoEntrega, "
        "Poblacion, Portes, RegimenIVA, Responsable, Serie, Telefono1, Telefono2, Telefono3, TipoIRPF, TipoNIF, "
        "Transportista, TTelefono3, Vacaciones"},
    {"ProveedoresCategorias", "Codigo, Descripcion"},
    {"ProveedoresContactos",
        "Comentario, Contador, CPostal, Departamento, Direccion1, Direccion2, EMail, Estado, Fax, Nombre, Pais, "
        "Poblacion, Proveedor, Telefono1, Telefono2"},
    {"ProveedoresCtaPago", "Actualizado, Codigo, Comentario, IBAN, NumeroCuenta, Operador, Proveedor, Swift"},
    {"ProveedoresNotas", "Notas, Proveedor"},
    {"ProveedoresVinculos", "Nombre, Proveedor, Tipo, Vinculo"},
    {"Proyectos",
        "Almacen, Cliente, Codigo, Comentario, Comunidad, CPostal, Descripcion, Direccion1, Direccion2, Estado, "
        "FormaPago, MetodoFacturacion, Nombre, Pais, Poblacion, Portes, ReferenciaCliente, RegimenIVA, Responsable, "
        "Ruta, TextoFactura, Transportista, UltimaCertificacion"},
    {"ProyectosVinculos", "Proyecto, Tipo"},
    {"PuntosOperacionales", "Codigo, Descripcion, EAN"},
    {"TablasClasificacion", "Descripcion"},
    {"Tarifas", "Codigo, Tipo"},
    {"TiposEfecto", "Codigo, Descripcion, TipoeFactura"},
    {"TiposIRPF", "CalculoIRPF, Codigo, CtaCompras, Grupo, PorcIRPF"},
    {"TiposIVA", "CtaRepercutido, CtaSoportado, IVA, Nombre, RE"},
    {"Transportistas", "Codigo, Descripcion, Matricula"},
    {"Vendedores", "Codigo, EMail1, GrupoComis, Nombre"},
};

// The fixture passes itself to its base template, so it gets an instantiation of its own and
// static members of that base are not shared with suites built on other fixtures. It adds no SetUp
// or TearDown: the base supplies m_conn, and the test below inserts no rows, because it asks about
// the columns of the tables and not about their content.
class MasterDataColumnsTest : public test::DataConnectionTest<MasterDataColumnsTest> {
protected:
    // googletest calls this once before the first test of the suite, not before each test. It must
    // stay static and keep this exact name, since googletest finds it by name and a misspelt one
    // would still compile. The database name differs from md_commercial and md_company, which the
    // commercial and company builder suites pass; keep the name of a new suite distinct too.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("masterdata_columns_read")); }
};

// The check runs in one direction: listed names are looked for in the database, but a column that
// is in a table and not in the list goes unnoticed. So when an area starts to read another column
// by name, that name has to be added to the table's row above. When the last reader of a column
// goes, its name can leave the list, and then the column can be dropped without a failure here.
TEST_F(MasterDataColumnsTest, EveryTableHasTheColumnsOtherAreasRead)
{
    // The expectation in the loop is not fatal, so a failing table does not end the walk: with one
    // column gone from Bancos and another from Tarifas, a single run reports both. An ASSERT would
    // stop at Bancos and hide the rest. The rows do not depend on one another, so their order
    // affects just the order of the failures. The loop variable is auto because the struct has no
    // name to write.
    for (const auto &c : kMasterDataColumns) {
        // fromLatin1 turns each byte into one character, which is exact for the plain ASCII names
        // in the array. An accented letter saved as UTF-8 takes two bytes and would arrive as two
        // wrong characters, so such a name would need fromUtf8, here and for the columns below.
        const QString table = QString::fromLatin1(c.table);
        // The pass is an empty list back. For Tarifas, "Codigo, Tipo" is split into the two names
        // Codigo and Tipo. Names go in as spelled, so Proveedores passes Email1 and EMail1 as two
        // entries. Comparing whole lists, and not a yes or no, keeps the names that came back in
        // the comparison. The streamed table name tells which row failed, since the rows share
        // this one source line.
        EXPECT_EQ(test::RefusedColumns(*m_conn, table, QString::fromLatin1(c.columns).split(QStringLiteral(", "))),
            QStringList())
            << c.table;
    }
}

} // namespace
} // namespace talvo
