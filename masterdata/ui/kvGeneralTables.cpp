/*
 * Serves a whole family of table windows with one class driven by descriptions. Each description
 * gives a window code, caption, component maker, columns, order and kind of connection;
 * GeneralTableMembers merges the built-in ones with those added at run time. A module class is
 * registered per description, and its factory looks the description up again before building a
 * TkvGeneralTable. That window takes a connection, makes its component, binds the grid and runs
 * the additions registered for its code. Added descriptions and additions are held by
 * MasterDataWindowServices and changed by editing a list and putting it back whole.
 */
#include "masterdata/ui/kvGeneralTables.h"

#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmCentrosAdministrativos.h"
#include "masterdata/dmClientesPrecios.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/ui/kvGN029.h"
#include "masterdata/ui/kvGN041.h"
#include "reports/dmTextoEmails.h"

namespace talvo {

namespace {

// Fixes the component class at compile time, so the descriptions can hold makers for different
// classes in one function type.
template<class T> TGeneralTableComponentMaker gtComponentMaker()
{
    return [](QObject *owner, TfwConnection *connection) -> TfwDataComponent * {
        return TfwDataComponent::Create<T>(owner, QString(), connection, SessionContext());
    };
}

TGeneralTableMember gtMember(const char *window, const char *caption, const char *component,
    TGeneralTableComponentMaker maker, const char *columns, const char *order,
    TGeneralTableConnection connection = TGeneralTableConnection::Own)
{
    TGeneralTableMember m;
    m.Window = QString::fromLatin1(window);
    // Captions hold accented letters, hence UTF-8: read as Latin-1, the "ó" of "Códigos Análisis"
    // would become two characters. The other texts are plain ASCII.
    m.Caption = QString::fromUtf8(caption);
    m.Component = QString::fromLatin1(component);
    m.MakeComponent = std::move(maker);
    m.DefaultColumns = QString::fromLatin1(columns);
    m.Order = QString::fromLatin1(order);
    m.Connection = connection;
    return m;
}

// Expands to two arguments, the class name as text and its maker, so the two cannot drift apart.
// The text is the argument as written: reports::TdcTextoEmails keeps its namespace.
#define GT_COMPONENT(T) #T, gtComponentMaker < T>()

// Builds the family's list in rising window code, an order that gtPlace relies on when it inserts.
// An empty caption means that the window shows its component's own caption. GN029 and GN041 are
// not listed, as they have classes of their own and are registered apart.
std::vector<TGeneralTableMember> gtMakeMembers()
{
    constexpr auto shared = TGeneralTableConnection::Shared;
    const char *const key = "Codigo;Descripcion";
    std::vector<TGeneralTableMember> m {
        gtMember("GN001", "Paises", GT_COMPONENT(TdcPaises), "Codigo;Descripcion;CodigoFiscal;", "Codigo"),
        gtMember("GN002", "Transportistas", GT_COMPONENT(TdcTransportistas),
            "Codigo;Descripcion;Telefono1;Telefono2;Responsable", "Codigo"),
        gtMember("GN003", "Unidades Medida", GT_COMPONENT(TdcUnidadesMedida), key, "Codigo"),
        gtMember("GN004", "Tipos Tarifas", GT_COMPONENT(TdcTarifas), key, "Codigo"),
        gtMember("GN005", "Formas de Pago", GT_COMPONENT(TdcFormasPago),
            "Codigo;Descripcion;NumeroPlazos;PrimerPlazo;RestoPlazos;TipoEfecto;Financiacion;DescuentaAbonos;",
            "Codigo", shared),
        gtMember(
            "GN007", "Tipos de Efecto", GT_COMPONENT(TdcTiposEfecto), "Codigo;Descripcion;TipoeFactura;", "Codigo"),
        gtMember("GN008", "", GT_COMPONENT(TdcGruposContablesNegocio), key, "Codigo"),
        gtMember("GN009", "", GT_COMPONENT(TdcTiposIVA),
            "Nombre;IVA;RE;CtaSoportado;CtaRepercutido;CtaSoportadoRE;CtaRepercutidoRE;RetencionIRPF;", "Nombre"),
        gtMember("GN010", "Tabla Configuración Cuentas Contables", GT_COMPONENT(TdcGruposContablesCtas),
            "GrupoContableProducto;GrupoContableNegocio;CtaVentas;CtaCompras",
            "GrupoContableProducto, GrupoContableNegocio"),
        gtMember("GN012", "Tabla de Monedas", GT_COMPONENT(TdcMonedas), "Codigo;Descripcion;Simbolo;DecimalesImportes",
            "Codigo"),
        gtMember("GN016", "Zonas", GT_COMPONENT(TdcZonas), key, "Codigo"),
        gtMember("GN017", "Clave Clientes 1", GT_COMPONENT(TdcTablasClasificacion), key, "Codigo"),
        gtMember("GN018", "Clave Clientes 2", GT_COMPONENT(TdcTablasClasificacion), key, "Codigo"),
        gtMember("GN019", "Clave Productos 1", GT_COMPONENT(TdcTablasClasificacion), key, "Codigo"),
        gtMember("GN020", "Clave Productos 2", GT_COMPONENT(TdcTablasClasificacion), key, "Codigo"),
        gtMember("GN021", "Clave Proveedores 1", GT_COMPONENT(TdcTablasClasificacion), key, "Codigo"),
        gtMember("GN022", "Clave Proveedores 2", GT_COMPONENT(TdcTablasClasificacion), key, "Codigo"),
        gtMember("GN026", "Centrales Compra", GT_COMPONENT(TdcCentralesCompra), "Codigo;Descripcion;EAN", "Codigo"),
        gtMember("GN027", "Puntos Operacionales (EDI)", GT_COMPONENT(TdcPuntosOperacionales), "Codigo;Descripcion;EAN",
            "Codigo"),
        gtMember("GN028", "Idiomas", GT_COMPONENT(TdcIdiomas), key, "Codigo"),
        gtMember("GN030", "", GT_COMPONENT(TdcGruposContablesProductos), key, "Codigo"),
        gtMember("GN031", "Contadores", GT_COMPONENT(TdcContadores),
            "Codigo;Serie;FechaInicio;UltimoUsado;FechaUltUsado;Activo;", "Codigo, Serie, FechaInicio"),
        gtMember(
            "GN032", "Centros", GT_COMPONENT(TdcCentros), "Codigo;Descripcion;Almacen;Serie;CentroContable", "Codigo"),
        gtMember("GN033", "Periocidad Pedidos", GT_COMPONENT(TdcPedidosPeriocidad), key, "Codigo"),
        gtMember("GN034", "Rutas", GT_COMPONENT(TdcRutas), key, "Codigo"),
        gtMember("GN035", "Empleados", GT_COMPONENT(TdcEmpleados), "Codigo;Nombre", "Codigo"),
        gtMember("GN036", "Actividades", GT_COMPONENT(TdcActividades), key, "Codigo"),
        gtMember("GN037", "Portes", GT_COMPONENT(TdcPortes), key, "Codigo"),
        gtMember("GN038", "Códigos Análisis", GT_COMPONENT(TdcCodigosAnalisis), "Codigo", "Codigo"),
        gtMember("GN039", "Codigos Postales", GT_COMPONENT(TdcCodigosPostales), "Pais;Codigo;Poblacion;Estado",
            "Pais, Codigo"),
        gtMember("GN040", "Descuentos por Categorias", GT_COMPONENT(TdcCategoriasDtos),
            "CategoriaCliente;CategoriaProducto;Dto1;Dto2", "CategoriaCliente, CategoriaProducto"),
        gtMember("GN042", "Codigos NC Intrastat", GT_COMPONENT(TdcIntraestatCodigosNC), key, "Codigo"),
        gtMember(
            "GN043", "Tabla Incoterms", GT_COMPONENT(TdcIncoterms), "Codigo;Descripcion;DescripcionIngles", "Codigo"),
        gtMember(
            "GN044", "Tabla Bancos (BIC)", GT_COMPONENT(TdcBancosBIC), "CodigoBIC;CodigoEntidadEs;Nombre", "CodigoBIC"),
        gtMember("GN045", "Tabla Centros Administrativos (e-Factura)", GT_COMPONENT(TdcCentrosAdministrativos), "",
            "Codigo"),
        gtMember("GN046", "Tabla Texto Emails", GT_COMPONENT(reports::TdcTextoEmails), "Idioma;Asunto;Cuerpo;",
            "Idioma", shared),
        gtMember("GN047", "Tabla Alergenos", GT_COMPONENT(TdcAlergenos), "Nombre;Descripcion", "Nombre"),
        gtMember("GN048", "Modos Transporte Intrastat", GT_COMPONENT(TdcIntrastatModoTransporte), key, "Codigo"),
        gtMember("GN049", "Naturaleza Transacción Intrastat", GT_COMPONENT(TdcIntrastatNaturalezaTransaccion), key,
            "Codigo"),
        gtMember("GN050", "Puertos Intrastat", GT_COMPONENT(TdcIntrastatPuerto), key, "Codigo"),
        gtMember("GN051", "Tabla Palets", GT_COMPONENT(TdcPalets), "Codigo;Descripcion;CodigoBarras", "Codigo"),
        gtMember(
            "GN052", "Tabla Clasificación Fitosanitarios", GT_COMPONENT(TdcClasificacionFitosanitarios), key, "Codigo"),
        gtMember("GN053", "", GT_COMPONENT(TdcTiposIRPF),
            "Codigo;Descripcion;PorcIRPF;Grupo;CalculoIRPF;CtaVentas;CtaCompras;", "Codigo", shared),
    };
    // The category discounts feed the grid only; record commands reach them
    // through the grid as the active data set.
    for (TGeneralTableMember &x : m)
        if (x.Window == QLatin1String("GN040"))
            x.MainDataSet = false;
    return m;
}

#undef GT_COMPONENT

// The family's own members; the added ones are in the window services.
const std::vector<TGeneralTableMember> &gtFamilyMembers()
{
    // Built on the first call and shared afterwards; callers that merge other members into it have
    // to work on a copy.
    static const std::vector<TGeneralTableMember> all = gtMakeMembers();
    return all;
}

// Puts `member` in `all` in window-code order; a code already present is replaced.
void gtPlace(std::vector<TGeneralTableMember> &all, const TGeneralTableMember &member)
{
    // Codes are compared without regard to case, so a member "gn005" replaces the one for GN005
    // instead of standing beside it.
    auto it = std::find_if(all.begin(), all.end(),
        [&](const TGeneralTableMember &m) { return m.Window.compare(member.Window, Qt::CaseInsensitive) == 0; });
    if (it != all.end()) {
        *it = member;
    } else {
        // Inserts before the first greater code: GN006 lands just before GN007, and GN060, greater
        // than the built-in codes, goes to the end. This keeps the list sorted only if it already
        // was.
        auto at = std::find_if(all.begin(), all.end(),
            [&](const TGeneralTableMember &m) { return m.Window.compare(member.Window, Qt::CaseInsensitive) > 0; });
        all.insert(at, member);
    }
}

QString gtWindowCode(const QString &name)
{
    // Accepts a window code or a class name: " gn005 " and "TkvGN005" both give "GN005".
    const QString upper = name.trimmed().toUpper();
    return upper.startsWith(QLatin1String("TKV")) ? upper.mid(3) : upper;
}

void gtRegisterClass(const TGeneralTableMember &m)
{
    // Only the code is captured, because the description itself may be out of date by the time a
    // window is opened.
    const QString window = m.Window;
    // The window reads its member at creation, so a member replaced later is the one built.
    RegisterModuleClass(m.ClassName(), [window](QWidget *owner, bool embedded, QObject *master) -> TfwModuleForm * {
        const std::optional<TGeneralTableMember> found = FindGeneralTableMember(window);
        // Reached when the merged list does not hold the code at opening time; throwing avoids
        // building a window without a description.
        if (!found)
            throw EClassNotFound(QStringLiteral("Tkv") + window);
        return new TkvGeneralTable(*found, owner, embedded, master);
    });
}

} // namespace

std::vector<TGeneralTableMember> GeneralTableMembers()
{
    // A copy, so the built-in list stays as it is. Added members are placed after it and therefore
    // win over a built-in one with the same code.
    std::vector<TGeneralTableMember> all = gtFamilyMembers();
    for (const TGeneralTableMember &m :
        MasterDataWindowServices::Get(&TMasterDataWindowServices::addedGeneralTableMembers))
        gtPlace(all, m);
    return all;
}

// Takes "GN005" as well as "TkvGN005". The result is a copy because the merged list it comes from
// is built for this call and gone after it.
std::optional<TGeneralTableMember> FindGeneralTableMember(const QString &window)
{
    const QString code = gtWindowCode(window);
    for (const TGeneralTableMember &m : GeneralTableMembers())
        if (m.Window.compare(code, Qt::CaseInsensitive) == 0)
            return m;
    return std::nullopt;
}

void AddGeneralTableMember(const TGeneralTableMember &member)
{
    // Edits a copy of the added members and then replaces the stored list as a whole.
    std::vector<TGeneralTableMember> added
        = MasterDataWindowServices::Get(&TMasterDataWindowServices::addedGeneralTableMembers);
    gtPlace(added, member);
    MasterDataWindowServices::Replace(
        &TMasterDataWindowServices::addedGeneralTableMembers, std::move(added), "addedGeneralTableMembers");
    // Registered after the list is replaced, so the factory can already find the member.
    gtRegisterClass(member);
}

void RegisterGeneralTableAddition(const QString &window, const QString &source, TGeneralTableAddition addition)
{
    std::vector<TGeneralTableAdditionEntry> all
        = MasterDataWindowServices::Get(&TMasterDataWindowServices::generalTableAdditions);
    // Stored in normal form, since mfOnCreate compares it exactly with the upper-case window code.
    const QString code = gtWindowCode(window);
    // Window and source together identify an addition. The same pair replaces the function and
    // keeps its place in the list; a new source for the same window is appended, so both run, in
    // the order they were registered.
    auto it = std::find_if(all.begin(), all.end(),
        [&](const TGeneralTableAdditionEntry &e) { return e.window == code && e.source == source; });
    if (it != all.end())
        it->addition = std::move(addition);
    else
        all.push_back({code, source, std::move(addition)});
    MasterDataWindowServices::Replace(
        &TMasterDataWindowServices::generalTableAdditions, std::move(all), "generalTableAdditions");
}

void RegisterGeneralTableMembers()
{
    // Covers members added before this call as well as the built-in ones.
    for (const TGeneralTableMember &m : GeneralTableMembers())
        gtRegisterClass(m);
    RegisterModuleClass<TkvGN029>(QStringLiteral("TkvGN029"));
    // The centre picker other windows open to choose a centre.
    RegisterModuleClass<TkvGN041>(QStringLiteral("TkvGN041"), {TfwModuleAccess::Free, {}, {}});
}

// ---------------------------------------------------------------------------

TkvGeneralTable::TkvGeneralTable(const TGeneralTableMember &member, QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_member(member)
{
}

TkvGeneralTable::~TkvGeneralTable() = default;

// Builds the window in a fixed order: connection, component, grid binding, additions. Each step
// uses the one before it, so moving one up would give it something that does not exist yet.
void TkvGeneralTable::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // Among the built-in members this applies to GN040, the one with MainDataSet off.
    if (!m_member.MainDataSet) {
        // Caption and columns come first here, as the grid is bound by hand.
        if (!m_member.Caption.isEmpty())
            SetModuleCaption(m_member.Caption);
        SetDefaultColumns(m_member.DefaultColumns);
    }
    // A shared member still gets a connection of its own when the session has none.
    // m_ownsConnection is set only in that branch, which tells an own connection from the borrowed
    // one.
    if (m_member.Connection == TGeneralTableConnection::Shared && SessionConnection) {
        m_connection = SessionConnection;
    } else {
        m_connection = new TfwConnection(this);
        m_ownsConnection = true;
        m_connection->Open();
    }
    m_component = m_member.MakeComponent(this, m_connection);
    // The fallback caption comes from the component, so it can be settled only once that exists.
    SetModuleCaption(m_member.Caption.isEmpty() ? m_component->GetCaption() : m_member.Caption);
    SetDefaultColumns(m_member.DefaultColumns);
    DataSets()->Add(m_component->DataSet());
    // Either way the grid shows the component's rows; the difference is whether they also become
    // the window's main data set.
    if (m_member.MainDataSet)
        SetMainDataSet(m_component->DataSet());
    else
        SetGridDataSet(m_component->DataSet());
    // Put in upper case to match the form in which RegisterGeneralTableAddition stores codes.
    const QString code = m_member.Window.toUpper();
    // Additions run last because they use the component, and may replace the row loading or add
    // menus. They run in list order, so a later one can override what an earlier one set.
    for (const TGeneralTableAdditionEntry &entry :
        MasterDataWindowServices::Get(&TMasterDataWindowServices::generalTableAdditions))
        if (entry.window == code)
            entry.addition(*this);
}

void TkvGeneralTable::SelectAllRows()
{
    // The order is the member's list of fields, such as "Codigo, Serie, FechaInicio" for GN031,
    // and no condition is applied.
    m_component->SelectAll(m_member.Order);
}

void TkvGeneralTable::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // OnLoadRows replaces the default selection instead of adding to it, so a handler has to
    // select the rows itself. The classification windows use it to load one key, and the mail
    // texts window to load one document.
    if (OnLoadRows)
        OnLoadRows(*this);
    else
        SelectAllRows();
    // Runs after either way of loading, so its handler finds the rows already selected.
    if (AfterLoadRows)
        AfterLoadRows(*this);
}

} // namespace talvo
