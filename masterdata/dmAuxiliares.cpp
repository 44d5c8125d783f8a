/*
 * Describes the small master tables as data and runs them through shared classes.
 * makeAuxiliaryTables holds one entry per table with its key, caption, columns and lookup
 * settings; AuxiliaryTables builds that list once and AuxiliaryTable finds an entry by table name.
 * A TdcAuxiliar takes its entry at construction and derives its table parameters and fields from
 * it, and a few subclasses add defaults, value texts or checks by looking fields up by name.
 * TluAuxiliar reads the same entries to build a lookup list: PrepareList has to run before
 * OpenList, because it creates the component that OpenList selects from. TluTarifas stands apart,
 * with its own query and two reserved rows added in memory.
 */
#include "masterdata/dmAuxiliares.h"

#include <QHash>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "shell/core/Routines.h"

namespace talvo {

namespace {

// The table texts are UTF-8 literals, so accented labels need this conversion. A null pointer
// becomes a null QString, which lets callers pass an optional text, such as an entry's edit
// module, without testing it first.
QString auxText(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// The code and description pair most members have.
std::vector<TAuxColumn> codeAndDescription(unsigned codeFlags, int width = 30)
{
    // The flags apply to Codigo alone; Descripcion gets none. A width of 0 leaves the display
    // width as the field has it, because defineColumn sets only widths above 0. For example,
    // codeAndDescription(R | C, 0) gives a required code column and a description with no width of
    // its own.
    return {{"Codigo", TAuxFieldType::Text, "Código", codeFlags},
        {"Descripcion", TAuxFieldType::Text, "Descripción", 0, width}};
}

// Appends a table's extra columns after the common pair. The left operand is taken by value, so
// the addition changes a copy, and the order is kept, which matters because DefineFields creates
// the fields in column order.
std::vector<TAuxColumn> operator+(std::vector<TAuxColumn> a, const std::vector<TAuxColumn> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Other code depends on these entries by name. The subclasses below fetch columns such as
// CtaVentas and Serie through FieldByName, so a renamed column must be changed there too. Grupo
// and CalculoIRPF in TiposIRPF and Serie in Centros must also stay Smallint, since those fields
// are cast to TfwSmallintField without a runtime check. The table names have to match the ones
// that the component and list classes pass to their constructors.
std::vector<TAuxTable> makeAuxiliaryTables()
{
    using T = TAuxFieldType;
    // Short names keep the column rows readable. Flags are combined with | and defineColumn tests
    // them one by one with &, so R | C | K means a required code that can be edited only while the
    // row is being inserted.
    constexpr unsigned R = acRequired;
    constexpr unsigned C = acCode;
    constexpr unsigned N = acBlankIsNull;
    constexpr unsigned K = acKeyEdit;
    constexpr unsigned H = acHidden;
    constexpr const char *kPercent = "#0.0#;; ";
    // The account columns of TiposIVA and TiposIRPF open the first module, those of
    // GruposContablesCtas the second. Check which one the neighbouring columns use before adding
    // an account column.
    constexpr const char *kSubaccounts = "TkvLDG512C";
    constexpr const char *kAccounts = "TkvLDG512D";
    // The designated members must appear in the order in which TAuxTable declares them, or the
    // code does not compile; a member that is not named keeps its default. An entry without lookup
    // texts, such as Empleados, describes an editing component only, while one with lookupKey,
    // lookupShown and lookupOrder can also feed a TluAuxiliar.
    return {
        {.table = "Paises",
            .key = "Codigo",
            .perCompany = false,
            .caption = "Paises",
            .lookup = "TluPaises",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN001",
            .lookupOrder = "Codigo",
            .columns = {{"Codigo", T::Text, "Código", R | C}, {"Descripcion", T::Text, "Nombre", 0, 30},
                {"CodigoIntraestat", T::Text, "Cód. Intraestat"}, {"CodigoFiscal", T::Text, "Cód. Fiscal"}}},
        {.table = "CodigosPostales",
            .key = "Pais;Codigo",
            .perCompany = false,
            .caption = "Codigos Postales",
            .columns = {{"Pais", T::Text, "País"}, {"Codigo", T::Text, "Código"},
                {"Poblacion", T::Text, "Población", 0, 40}, {"Estado", T::Text, "Provincia"}}},
        {.table = "Idiomas",
            .key = "Codigo",
            .perCompany = false,
            .caption = "Idiomas",
            .lookup = "TluIdiomas",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo",
            .editModule = "TkvGN028",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R | C)},
        {.table = "Transportistas",
            .key = "Codigo",
            .caption = "Transportistas",
            .lookup = "TluTransportistas",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN002",
            .lookupOrder = "Codigo",
            .columns = {{"Codigo", T::Text, "Código", R | C | K}, {"Descripcion", T::Text, "Nombre", 0, 30},
                {"NIF", T::Text, "NIF"}, {"Direccion1", T::Text, "Direccion1"}, {"Direccion2", T::Text, "Direccion2"},
                {"Poblacion", T::Text, "Poblacion", 0, 20},
                {.name = "CPostal", .type = T::Text, .label = "CPostal", .editModule = "TkvGN039B"},
                {"Estado", T::Text, "Provincia", C | N},
                {.name = "Pais", .type = T::Text, .label = "Pais", .flags = C | N, .lookup = "TluPaises"},
                {"Responsable", T::Text, "Responsable", 0, 20}, {"Telefono1", T::Text, "Telefono1", 0, 12},
                {"Telefono2", T::Text, "Telefono2", 0, 12}, {"Fax", T::Text, "Fax", 0, 12},
                {"EMail1", T::Text, "EMail1"}, {"Matricula", T::Text, "Matrícula"},
                {"Comentario", T::Text, "Comentario", 0, 60}, {"PaginaWEB", T::Text, "Página Internet", 0, 30}}},
        {.table = "TransportistasTarifas",
            .key = "Transportista;Codigo",
            .caption = "Tarifas Transportistas",
            .columns = {{"Transportista", T::Text, "Transportista", R | C | K}, {"Codigo", T::Text, "Código", C | R},
                {"Descripcion", T::Text, "Descripción", 0, 30}, {"Precio", T::Float, "Precio", R},
                {"Comentario", T::Text, "Comentario", 0, 30}}},
        {.table = "Rutas",
            .key = "Codigo",
            .caption = "Rutas",
            .lookup = "TluRutas",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN034",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R | C | K)},
        {.table = "Portes",
            .key = "Codigo",
            .caption = "Portes",
            .lookup = "TluPortes",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN037",
            .lookupOrder = "Codigo",
            .columns
            = codeAndDescription(R | C | K) + std::vector<TAuxColumn> {{"Comentario", T::Text, "Comentario", 0, 50}}},
        {.table = "Zonas",
            .key = "Codigo",
            .caption = "Zonas",
            .lookup = "TluZonas",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN016",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R | C | K)},
        {.table = "TiposIVA",
            .key = "Nombre",
            .caption = "Tipos IVA",
            .lookup = "TluTiposIVA",
            .lookupKey = "Nombre",
            .lookupShown = "Nombre;IVA",
            .editModule = "TkvGN009",
            .lookupOrder = "Nombre",
            .columns = {{"Nombre", T::Text, "Nombre", R | C},
                {.name = "IVA", .type = T::Fixed, .label = "% IVA", .width = 4, .format = kPercent},
                {.name = "RE", .type = T::Fixed, .label = "% RE", .width = 4, .format = kPercent},
                {"TipoCalculado", T::Smallint, "Tipo Calculado", H},
                {.name = "CtaSoportado",
                    .type = T::Text,
                    .label = "Cuenta Soportado",
                    .flags = C,
                    .width = 10,
                    .editModule = kSubaccounts},
                {.name = "CtaRepercutido",
                    .type = T::Text,
                    .label = "Cuenta Repercutido",
                    .flags = C,
                    .width = 10,
                    .editModule = kSubaccounts},
                {.name = "CtaSoportadoRE",
                    .type = T::Text,
                    .label = "Cuenta Sopor. RE",
                    .flags = C,
                    .width = 10,
                    .editModule = kSubaccounts},
                {.name = "CtaRepercutidoRE",
                    .type = T::Text,
                    .label = "Cuenta Reper. RE",
                    .flags = C,
                    .width = 10,
                    .editModule = kSubaccounts},
                {"RetencionIRPF", T::Boolean, "Retención IRPF", 0, 10}}},
        {.table = "TiposIRPF",
            .key = "Codigo",
            .caption = "Tipos IRPF",
            .lookup = "TluTiposIRPF",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion;PorcIRPF",
            .editModule = "TkvGN053",
            .lookupOrder = "Codigo",
            .columns = {{"Codigo", T::Text, "Código", C | K}, {"Descripcion", T::Text, "Descripción"},
                {.name = "PorcIRPF", .type = T::Fixed, .label = "% IRPF", .width = 4, .format = kPercent},
                {"Grupo", T::Smallint, "Grupo", 0, 12}, {"CalculoIRPF", T::Smallint, "Tipo Cálculo", 0, 12},
                {.name = "CtaVentas",
                    .type = T::Text,
                    .label = "Cta. Contable Ventas",
                    .flags = C,
                    .width = 10,
                    .editModule = kSubaccounts},
                {.name = "CtaCompras",
                    .type = T::Text,
                    .label = "Cta. Contable Compras",
                    .flags = C,
                    .width = 10,
                    .editModule = kSubaccounts}}},
        // Its list is TluTarifas, a query of its own. Tipo 2 marks the
        // tariffs the point-of-sale manager receives.
        {.table = "Tarifas",
            .key = "Codigo",
            .caption = "Tarifas",
            .editModule = "TkvGN004",
            .columns = codeAndDescription(C | K) + std::vector<TAuxColumn> {{"Tipo", T::Smallint, "Tipo"}}},
        {.table = "GruposContablesNegocio",
            .key = "Codigo",
            .caption = "Grupos Contables Negocio",
            .lookup = "TluGruposContablesNegocio",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN008",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R | C, 0)},
        {.table = "GruposContablesProductos",
            .key = "Codigo",
            .caption = "Grupos Contables Productos",
            .lookup = "TluGruposContablesProductos",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN030",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R | C, 0)},
        {.table = "GruposContablesCtas",
            .key = "Contador",
            .caption = "Tabla Configuración Cuentas Contables",
            .columns = {{"Contador", T::Integer, "Contador"},
                {.name = "GrupoContableNegocio",
                    .type = T::Text,
                    .label = "G.C. Negoció",
                    .flags = H | C | N,
                    .lookup = "TluGruposContablesNegocio"},
                {.name = "GrupoContableProducto",
                    .type = T::Text,
                    .label = "G.C. Producto",
                    .flags = C | N,
                    .lookup = "TluGruposContablesProductos"},
                {.name = "CtaVentas", .type = T::Text, .label = "Cta. Ventas", .editModule = kAccounts},
                {.name = "CtaCompras", .type = T::Text, .label = "Cta. Compras", .editModule = kAccounts},
                {.name = "CtaExistencias",
                    .type = T::Text,
                    .label = "Cta. Existencias",
                    .flags = H,
                    .editModule = kAccounts},
                {.name = "CtaCostes", .type = T::Text, .label = "Cta. Costes", .flags = H, .editModule = kAccounts}}},
        {.table = "UnidadesMedida",
            .key = "Codigo",
            .caption = "Unidades Medida",
            .lookup = "TluUnidadesMedida",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN003",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(C | K)},
        {.table = "Monedas",
            .key = "Codigo",
            .perCompany = false,
            .caption = "Monedas",
            .lookup = "TluMonedas",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Simbolo",
            .editModule = "TkvGN012",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R | C | K)
                + std::vector<TAuxColumn> {{"Simbolo", T::Text, "Símbolo"},
                    {"DecimalesImportes", T::Smallint, "Decimales en Importes"},
                    {"AutoConversionTarifa", T::Boolean, "Auto-Conversion Tarifa", H}}},
        {.table = "MonedasFracciones",
            .key = "CodigoMoneda;CodigoFraccion",
            .perCompany = false,
            .caption = "Monedas Fracciones",
            .columns = {{"CodigoMoneda", T::Text, "Cód. Moneda"}, {"CodigoFraccion", T::Text, "Cod. Fracción"},
                {"Valor", T::Fixed, "Valor"}}},
        {.table = "MonedasCotizaciones",
            .key = "Moneda;Fecha",
            .perCompany = false,
            .caption = "Monedas Cotizaciones",
            .columns = {{"Fecha", T::DateTime, "Fecha"},
                {.name = "Moneda", .type = T::Text, .label = "Moneda", .flags = N, .lookup = "TluMonedas"},
                {"Cotizacion", T::Float, "Cotización"}}},
        {.table = "TablasClasificacion",
            .key = "Tabla;Codigo",
            .caption = "Tablas Clasificación",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .lookupOrder = "Codigo",
            .columns = {{"Tabla", T::Text, "Tabla", R | C}, {"Codigo", T::Text, "Código", R | C | K},
                {"Descripcion", T::Text, "Descripción", 0, 30}}},
        {.table = "Centros",
            .key = "Codigo",
            .caption = "Centros",
            .lookup = "TluCentros",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN032",
            .lookupOrder = "Codigo",
            .columns = {{"Codigo", T::Text, "Código", C | K}, {"Descripcion", T::Text, "Descripción", 0, 30},
                {.name = "Almacen", .type = T::Text, .label = "Almacen", .flags = C | N, .lookup = "TluAlmacenes"},
                {"Serie", T::Smallint, "Serie", R | acLeft, 3},
                {.name = "CentroContable",
                    .type = T::Text,
                    .label = "Centro Contable",
                    .flags = C | N,
                    .editModule = "TkvLDG582"},
                {"CambioTarifaSiTotalUnidadesEsSuperiorA", T::Fixed, "Cambiar Tarifa si Total Unidades es Superior a"},
                {.name = "CambioTarifaNombre",
                    .type = T::Text,
                    .label = "Cambio Tarifa Nombre",
                    .flags = C | N,
                    .lookup = "TluTarifas"}}},
        {.table = "PedidosPeriocidad",
            .key = "Codigo",
            .caption = "Periocidad Pedidos",
            .lookup = "TluPedidosPeriocidad",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN033",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(C | K, 0)},
        {.table = "Empleados",
            .key = "Codigo",
            .caption = "Empleados",
            .columns = {{"Codigo", T::Text, "Codigo"}, {"Nombre", T::Text, "Nombre", 0, 30},
                {"Comentario", T::Text, "Comentario", 0, 30}}},
        {.table = "CentralesCompra",
            .key = "Codigo",
            .caption = "EDI - Centrales Compra",
            .lookup = "TluCentralesCompra",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN026",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R | C) + std::vector<TAuxColumn> {{"EAN", T::Text, "EAN", R, 13}}},
        {.table = "PuntosOperacionales",
            .key = "Codigo",
            .caption = "Puntros Operacionales (EDI)",
            .lookup = "TluPuntosOperacionales",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN027",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R | C) + std::vector<TAuxColumn> {{"EAN", T::Text, "EAN", R, 13}}},
        {.table = "Actividades",
            .key = "Codigo",
            .caption = "Actividades",
            .lookup = "TluActividades",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN036",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R | C)},
        {.table = "CodigosAnalisis",
            .key = "Codigo",
            .caption = "BIO Códigos Análisis",
            .lookup = "TluCodigosAnalisis",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo",
            .editModule = "TkvGN038",
            .lookupOrder = "Codigo",
            .columns = {{"Codigo", T::Text, "Variable"}, {"CodigoInterno", T::Text, "Código Interno"},
                {"Orden", T::Smallint, "Orden"}}},
        {.table = "IntraestatCodigosNC",
            .key = "Codigo",
            .perCompany = false,
            .caption = "Codigos NC Intraestat",
            .lookup = "TluIntraestatCodigosNC",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN042",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R, 50)},
        {.table = "IntrastatModoTransporte",
            .key = "Codigo",
            .perCompany = false,
            .caption = "Modos Transporte Intrastat",
            .lookup = "TluIntrastatModoTransporte",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN048",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R, 50)},
        {.table = "IntrastatNaturalezaTransaccion",
            .key = "Codigo",
            .perCompany = false,
            .caption = "Naturaleza Transacción Intrastat",
            .lookup = "TluIntrastatNaturalezaTransaccion",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN049",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R, 120)},
        {.table = "IntrastatPuerto",
            .key = "Codigo",
            .perCompany = false,
            .caption = "Puertos Intrastat",
            .lookup = "TluIntrastatPuerto",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN050",
            .lookupOrder = "Codigo",
            .columns = codeAndDescription(R, 50)},
        {.table = "Incoterms",
            .key = "Codigo",
            .perCompany = false,
            .caption = "Incoterms",
            .lookup = "TluIncoterms",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN043",
            .lookupOrder = "Codigo",
            .columns
            = {{"Codigo", T::Text, "Código", C | K, 6}, {"DescripcionIngles", T::Text, "Descripciónn Ingles", 0, 60},
                {"Descripcion", T::Text, "Descripción", 0, 60}}},
        {.table = "BancosBIC",
            .key = "CodigoBIC",
            .perCompany = false,
            .caption = "Tabla Bancos (BIC)",
            .lookup = "TluBancosBIC",
            .lookupKey = "CodigoBIC",
            .lookupShown = "CodigoBIC;Nombre",
            .editModule = "TkvGN044",
            .lookupOrder = "CodigoBIC",
            .lookupOnSessionConnection = true,
            .columns = {{.name = "CodigoBIC",
                            .type = T::Text,
                            .label = "Cód. BIC",
                            .flags = C | acUpper,
                            .width = 18,
                            .lookup = "TluBancosBIC"},
                {"CodigoEntidadEs", T::Text, "Cód. Entidad ES", C | acUpper, 5}, {"Nombre", T::Text, "Nombre", 0, 80}}},
        {.table = "Alergenos",
            .key = "Nombre",
            .perCompany = false,
            .caption = "Alérgenos",
            .lookup = "TluAlergenos",
            .lookupKey = "Nombre",
            .lookupShown = "Nombre",
            .editModule = "TkvGN047",
            .lookupOrder = "Nombre",
            .lookupOnSessionConnection = true,
            .columns = {{"Nombre", T::Text, "Nombre"}, {"Descripcion", T::Text, "Descripción"}}},
        {.table = "Palets",
            .key = "Codigo",
            .perCompany = false,
            .caption = "Palets",
            .lookup = "TluPalets",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN051",
            .lookupOrder = "Codigo",
            .lookupOnSessionConnection = true,
            .columns = {{"Codigo", T::Text, "Código", R}, {"Descripcion", T::Text, "Descripción"},
                {"CodigoBarras", T::Text, "Código Barras", N}}},
        {.table = "ClasificacionFitosanitarios",
            .key = "Codigo",
            .perCompany = false,
            .caption = "Tabla Clasificación Fitosanitarios",
            .lookup = "TluClasificacionFitosanitarios",
            .lookupKey = "Codigo",
            .lookupShown = "Codigo;Descripcion",
            .editModule = "TkvGN052",
            .lookupOrder = "Codigo",
            .lookupOnSessionConnection = true,
            .dropDownRows = 20,
            .columns = {{"Codigo", T::Text, "Codigo", 0, 8}, {"Descripcion", T::Text, "Descripción", 0, 30}}},
    };
}

// Lists of this unit by class name; any other list is named by text and
// resolved by the window layer.
const QMetaObject *ownLookupClass(const QString &name)
{
    // The hash is filled on the first call and then reused. A list class of this unit has to be
    // added here to be bound by its meta-object; otherwise defineColumn records its name as text.
    static const QHash<QString, const QMetaObject *> classes = [] {
        QHash<QString, const QMetaObject *> h;
        for (const QMetaObject *m : {&TluPaises::staticMetaObject, &TluGruposContablesNegocio::staticMetaObject,
                 &TluGruposContablesProductos::staticMetaObject, &TluTarifas::staticMetaObject,
                 &TluMonedas::staticMetaObject, &TluBancosBIC::staticMetaObject}) {
            // className gives the name with its namespace, as in talvo::TluPaises, while the
            // column entries name the bare class. Taking the last section after :: makes the key
            // TluPaises, so the two match.
            h.insert(QString::fromLatin1(m->className()).section(QStringLiteral("::"), -1), m);
        }
        return h;
    }();
    return classes.value(name);
}

void defineColumn(TfwDataComponent &dc, dataset::Field *field, const TAuxColumn &c)
{
    Q_UNUSED(dc);
    field->setDisplayLabel(auxText(c.label));
    if (c.width > 0)
        field->setDisplayWidth(c.width);
    if (c.flags & acRequired)
        field->setRequired(true);
    if (c.flags & acHidden)
        field->setVisible(false);
    if (c.flags & acLeft)
        field->setAlignment(dataset::Alignment::Left);
    // A field without an annex stops here. Its label, width, required, visible and alignment
    // settings are in place, but code handling, edit limits, lookup, edit module and display
    // format are applied past this point.
    TfwFieldAnnex *annex = FieldAnnexOf(field);
    if (!annex)
        return;
    if (c.flags & acCode)
        annex->SetIsCode(true);
    // These two are assigned either way, so a missing flag switches the behaviour off. The code
    // setting above differs: it is only turned on here, and without acCode the annex keeps what it
    // had.
    annex->UpperCase = (c.flags & acUpper) != 0;
    annex->EmptyMeansNull = (c.flags & acBlankIsNull) != 0;
    if (c.flags & acReadOnly)
        annex->EditRestriction = TfwEditRestriction::Never;
    // Tested after acReadOnly, so with both flags set WhileInserting replaces Never. With neither
    // flag the annex keeps its own restriction.
    if (c.flags & acKeyEdit)
        annex->EditRestriction = TfwEditRestriction::WhileInserting;
    // Fills one of two members: the class when ownLookupClass knows the name, as with TluPaises,
    // or the plain name when it returns null, as with the TluAlmacenes that Centros uses. A column
    // may have an edit module without a lookup, like CPostal in Transportistas, so that is tested
    // on its own.
    if (c.lookup) {
        const QString name = auxText(c.lookup);
        if (const QMetaObject *m = ownLookupClass(name))
            annex->LookupListClass = m;
        else
            annex->LookupListClassName = name;
    }
    if (c.editModule)
        annex->EditModule = auxText(c.editModule);
    if (c.format)
        field->setDisplayFormat(auxText(c.format));
}

} // namespace

const std::vector<TAuxTable> &AuxiliaryTables()
{
    // Initialised at the first call and not changed afterwards. The components and lists keep bare
    // pointers to its entries, so the vector must stay as it is for the whole run; adding an entry
    // later could move the others.
    static const std::vector<TAuxTable> tables = makeAuxiliaryTables();
    return tables;
}

const TAuxTable *AuxiliaryTable(const QString &table)
{
    // A linear search that ignores case, so monedas finds the Monedas entry. The result points
    // into the shared vector and must not be deleted, and a name without an entry gives a null
    // pointer.
    for (const TAuxTable &t : AuxiliaryTables()) {
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

const QStringList &IrpfGroupNames()
{
    // The position in the list counts: the blank text takes 0, Profesionales 1 and Atribución de
    // cargos 7. TdcTiposIRPF attaches the texts to the smallint column Grupo, and a text inserted
    // in the middle would shift the ones after it.
    static const QStringList names {QString(), QStringLiteral("Profesionales"), QStringLiteral("Alquileres"),
        QStringLiteral("Agricolas y Ganaderas"), QStringLiteral("Estimación Objetiva"), QStringLiteral("Consejeros"),
        QStringLiteral("Intereses de préstamos no bancarios"), QStringLiteral("Atribución de cargos")};
    return names;
}

const QStringList &IrpfBaseNames()
{
    // Base Imponible stands at 0 and Base Imp. + Cuota IVA at 1. TdcTiposIRPF uses these as the
    // texts of CalculoIRPF, which it starts at 0 in a new row.
    static const QStringList names {QStringLiteral("Base Imponible"), QStringLiteral("Base Imp. + Cuota IVA")};
    return names;
}

// ---- the data components

TdcAuxiliar::TdcAuxiliar(QObject *owner, const char *table)
    : TfwDataComponent(owner)
    , m_definition(AuxiliaryTable(QString::fromLatin1(table)))
{
    // The table name must be one that AuxiliaryTable finds, because GetParams and DefineFields
    // read the entry through this pointer.
    Q_ASSERT(m_definition);
}

void TdcAuxiliar::GetParams(TfwDCParams &params)
{
    // Everything comes from the entry, so a new table needs no GetParams of its own. A key of
    // several fields is written with semicolons, such as Pais;Codigo, and PerCompany is false for
    // tables like Monedas whose entry says so.
    params.TableName = auxText(m_definition->table);
    params.PrimaryKeyFields = auxText(m_definition->key);
    params.PerCompany = m_definition->perCompany;
    Caption = auxText(m_definition->caption);
}

void TdcAuxiliar::DefineFields()
{
    // Fields are created in the order of the entry's columns, and each gets its settings right
    // after it is created. Subclasses that extend this method call it first, since their fields do
    // not exist until the loop has run.
    for (const TAuxColumn &c : m_definition->columns) {
        const QString name = auxText(c.name);
        dataset::Field *field = nullptr;
        // There is no default case, so field stays null for a type that is not listed. A new
        // TAuxFieldType therefore needs its own case here before a column uses it, because
        // defineColumn works on the field straight away.
        switch (c.type) {
        case TAuxFieldType::Text:
            field = AddStringField(name);
            break;
        case TAuxFieldType::Smallint:
            field = AddSmallintField(name);
            break;
        // A boolean column is a smallint whose annex is marked as boolean. Code that sets one uses
        // integers, as TdcTiposIVA does when it writes 1 to RetencionIRPF.
        case TAuxFieldType::Boolean: {
            TfwSmallintField *f = AddSmallintField(name);
            f->GetAnnex()->SetBoolean(true);
            field = f;
            break;
        }
        case TAuxFieldType::Integer:
            field = AddIntegerField(name);
            break;
        case TAuxFieldType::Fixed:
            field = AddBCDField(name);
            break;
        case TAuxFieldType::Float:
            field = AddFloatField(name);
            break;
        case TAuxFieldType::DateTime:
            field = AddDateTimeField(name);
            break;
        }
        defineColumn(*this, field, c);
    }
}

void TdcTiposIVA::DataNewRecord()
{
    // The base runs first and the defaults are then written over whatever it has set.
    // CtaSoportadoRE and CtaRepercutidoRE get no value here.
    TdcAuxiliar::DataNewRecord();
    DataSet()->FieldByName(QStringLiteral("CtaSoportado"))->setAsString(QStringLiteral("47200001"));
    DataSet()->FieldByName(QStringLiteral("CtaRepercutido"))->setAsString(QStringLiteral("47700001"));
    DataSet()->FieldByName(QStringLiteral("RetencionIRPF"))->setAsInteger(1);
}

void TdcTiposIRPF::DefineFields()
{
    // The base call creates the fields, so it has to come before the FieldByName calls. The casts
    // rely on the entry declaring Grupo and CalculoIRPF as Smallint, for which the base calls
    // AddSmallintField.
    TdcAuxiliar::DefineFields();
    static_cast<TfwSmallintField *>(DataSet()->FieldByName(QStringLiteral("Grupo")))
        ->SetEnumText(MakeEnumText(IrpfGroupNames()));
    static_cast<TfwSmallintField *>(DataSet()->FieldByName(QStringLiteral("CalculoIRPF")))
        ->SetEnumText(MakeEnumText(IrpfBaseNames()));
}

void TdcTiposIRPF::DataNewRecord()
{
    TdcAuxiliar::DataNewRecord();
    DataSet()->FieldByName(QStringLiteral("PorcIRPF"))->setAsInteger(0);
    // 0 is the position of Base Imponible in IrpfBaseNames. Grupo gets no default in this method.
    DataSet()->FieldByName(QStringLiteral("CalculoIRPF"))->setAsInteger(0);
    DataSet()->FieldByName(QStringLiteral("CtaVentas"))->setAsString(QStringLiteral("47300002"));
    DataSet()->FieldByName(QStringLiteral("CtaCompras"))->setAsString(QStringLiteral("47510002"));
}

void TdcGruposContablesCtas::DataNewRecord()
{
    TdcAuxiliar::DataNewRecord();
    // Four account columns are filled, including CtaExistencias and CtaCostes. The table entry
    // marks those two as hidden, so a new row carries values there that are not visible by
    // default.
    DataSet()->FieldByName(QStringLiteral("CtaVentas"))->setText(QStringLiteral("7.1"));
    DataSet()->FieldByName(QStringLiteral("CtaCompras"))->setText(QStringLiteral("6.1"));
    DataSet()->FieldByName(QStringLiteral("CtaCostes"))->setText(QStringLiteral("602.1"));
    DataSet()->FieldByName(QStringLiteral("CtaExistencias"))->setText(QStringLiteral("325.1"));
}

void TdcCentros::DefineFields()
{
    TdcAuxiliar::DefineFields();
    // The column holds a number and SeriesEnumText supplies the texts for it. The cast needs Serie
    // to stay Smallint in the Centros entry.
    static_cast<TfwSmallintField *>(DataSet()->FieldByName(QStringLiteral("Serie")))->SetEnumText(SeriesEnumText());
}

void TdcCentros::Validate()
{
    dataset::Field *series = DataSet()->FieldByName(QStringLiteral("Serie"));
    if (series->IsNull())
        RaiseFieldError(series, QStringLiteral("Debe indicar una serie"));
    const int value = series->AsInteger();
    // The number stands for a letter, with 1 for A and 26 for Z, so 0 and 27 are refused.
    if (value < 1 || value > 26)
        RaiseFieldError(series, QStringLiteral("La serie debe estar entre A y Z"));
}

// ---- the lookup lists

TluAuxiliar::TluAuxiliar(QObject *owner, const char *table, TAuxComponentFactory factory)
    : TfwLookUpList(owner)
    , m_definition(AuxiliaryTable(QString::fromLatin1(table)))
    , m_factory(factory)
{
    Q_ASSERT(m_definition);
    // An entry without an edit module passes an empty text. That is the case for
    // TablasClasificacion, whose list class sets its own module afterwards.
    SetEditModule(auxText(m_definition->editModule));
    // 0 keeps the list's own row count; ClasificacionFitosanitarios asks for 20.
    if (m_definition->dropDownRows > 0)
        SetDropDownRows(m_definition->dropDownRows);
}

void TluAuxiliar::PrepareList()
{
    TfwLookUpList::PrepareList();
    // The component is created on the first preparation and reused after that, so its connection
    // is chosen once. Entries with lookupOnSessionConnection, such as Palets and BancosBIC, read
    // on the session's connection; the others take the one from ReadConnection.
    if (!m_dc) {
        TfwConnection *connection = SessionConnection;
        if (!m_definition->lookupOnSessionConnection)
            connection = ReadConnection();
        m_dc = m_factory(this, connection, ListContext());
    }
    SetListDataSet(m_dc->DataSet());
    SetKeyField(auxText(m_definition->lookupKey));
    SetListField(auxText(m_definition->lookupShown));
}

bool TluAuxiliar::OpenList()
{
    // The component outlives a single opening, so the context is handed over again each time;
    // otherwise the select could still run under the one given at creation. PrepareList must have
    // created m_dc by now.
    m_dc->SetContext(ListContext());
    return m_dc->SelectAll(auxText(m_definition->lookupOrder));
}

TluTablasClasificacion::TluTablasClasificacion(QObject *owner, const QString &tableCode, const QString &editModule)
    : TluAuxiliar(owner, "TablasClasificacion", &CreateAuxiliary<TdcTablasClasificacion>)
    , m_tableCode(tableCode)
{
    // Runs after the base constructor, so it replaces the empty module that the shared entry
    // gives. One table holds several classifications, and each list can name an editing window of
    // its own.
    SetEditModule(editModule);
}

bool TluTablasClasificacion::OpenList()
{
    // Without a table code there is nothing to select, and the list reports that it did not open
    // instead of showing the rows of different classifications together.
    if (m_tableCode.isEmpty())
        return false;
    // Only rows whose Tabla equals the code are selected. With code X01 a row keyed X01;A is
    // listed and one keyed X02;A is not, though both have the Codigo A.
    return Component()->SelectWhere(
        QStringLiteral("Tabla"), 0, QStringLiteral("Codigo"), m_tableCode, QStringLiteral("="));
}

TluTarifas::TluTarifas(QObject *owner)
    : TfwLookUpList(owner)
{
    SetEditModule(QStringLiteral("TkvGN004"));
}

void TluTarifas::PrepareList()
{
    TfwLookUpList::PrepareList();
    // The query is made once and OpenList supplies its company parameter. The statement has no
    // ORDER BY, so the tariffs come in whatever order the database returns them.
    if (!m_query) {
        m_query = new TfwQuery(this);
        m_query->SetDBConnection(SessionConnection);
        m_query->SetSQLText(QStringLiteral("Select Codigo, Descripcion From Tarifas Where Empresa = :PARAM_EMPRESA"));
    }
    SetListDataSet(m_query);
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Descripcion"));
}

bool TluTarifas::OpenList()
{
    // Closing first drops the rows of the last opening, together with the reserved rows added to
    // them, so they do not pile up. The company is then set afresh, since it may differ from the
    // last time.
    m_query->Close();
    m_query->SetDBConnection(SessionConnection);
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    m_query->Open();
    // In memory from here: the reserved rows below are never written.
    m_query->Detach();
    m_query->FieldByName(QStringLiteral("Codigo"))->setDisplayWidth(15);
    m_query->FieldByName(QStringLiteral("Descripcion"))->setDisplayWidth(35);
    // Two extra choices that are offered whatever the company's own tariffs are. The texts pass
    // through fromLatin1 below, so they must stay plain ASCII; an accented letter stored as UTF-8
    // would come out as two wrong characters.
    const std::pair<const char *, const char *> reserved[] = {
        {TariffPurchaseCode, "Tarifa de Compra del producto sin Dtos."},
        {TariffNetCostCode, "Coste Neto del Producto"},
    };
    // Each reserved row is appended and posted on its own, after the tariffs read from the table.
    // A company with three tariffs gets five rows, and one with none still gets two.
    for (const auto &[code, description] : reserved) {
        m_query->Append();
        m_query->FieldByName(QStringLiteral("Codigo"))->setAsString(QString::fromLatin1(code));
        m_query->FieldByName(QStringLiteral("Descripcion"))->setAsString(QString::fromLatin1(description));
        m_query->Post();
    }
    // Appending leaves the cursor on the last reserved row, so it goes back to the first for the
    // caller.
    m_query->First();
    return true;
}

} // namespace talvo
