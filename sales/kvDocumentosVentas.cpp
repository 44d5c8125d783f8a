/*
 * Runs the editing of a sales document: a base editor ties header, lines, customer, stock, credit
 * and totals together, and the editor for quotes and orders adds their key, counters, delivery
 * dates and history lock. Opening a key selects the header row, the document object reads its
 * lines, and linesSelected then brings customer, credit and totals into step. Rules and events
 * share the editor's guards, which tell a change made by code from one made by the user.
 * Construction has a fixed order: the derived constructor creates Cab and Lin, and build() then
 * installs the events and attaches the document object.
 */
#include "sales/kvDocumentosVentas.h"

#include <QDir>
#include <QVariantList>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwCalculoMultiplesCristal.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmVariantes.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/qmCentros.h"
#include "masterdata/spAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "sales/SalesLineRules.h"
#include "sales/SalesTexts.h"
#include "sales/SalesViews.h"
#include "documents/TotalesFra.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "stock/StockQueries.h"
#include "stock/dmMovimientos.h"
#include "stock/kvStock.h"

namespace talvo::sales {

using dataset::DataSetEvent;
using dataset::DataSetState;
using namespace controller;

namespace {

// Each quote keeps its linked files in a folder of its own under this one.
const char kQuoteFilesFolder[] = "Presupuestos Ventas";

// Lines are numbered this far apart.
constexpr int kLineStep = 10000;

// The total with VAT, under the name each kind's card reads.
const char kTotalVariable[] = "TotalConIVA";

// One calculated total of the card. The format is a pointer to a settings member, so the table can
// stay constant while each editor looks up the format in its own settings.
struct TVariableField {
    const char *name;
    const char *label;
    QString TSalesDocumentSettings::*format;
};
// createVariables finds the total with VAT by comparing pointers, not text, so its row has to use
// kTotalVariable itself; an equal literal in its place would not be sure to match.
const TVariableField kVariableFields[] = {
    {"SumaImportes", "Suma Importes", &TSalesDocumentSettings::FmtMoneda},
    {"CosteTotal", "Coste Total", &TSalesDocumentSettings::FmtPrecioCoste},
    {"MargenTotal", "Margen Total", &TSalesDocumentSettings::FmtMargen},
    {"BeneficioTotal", "Beneficio Total", &TSalesDocumentSettings::FmtMoneda},
    {"SumaSuplidos", "Suma Suplidos", &TSalesDocumentSettings::FmtMoneda},
    {"ImporteIVA", "Importe IVA", &TSalesDocumentSettings::FmtMoneda},
    {kTotalVariable, "Total Con IVA", &TSalesDocumentSettings::FmtMoneda},
};

} // namespace

// ---- settings

TSalesDocumentSettings TSalesDocumentSettings::Of(const TkvRegistroEmpresa &company, const UserSessionRights &rights)
{
    TSalesDocumentSettings s;
    s.Fill = TSalesFillSettings::Of(company);
    s.Lookup.PromocionesVentasActivas = company.PromocionesVentasActivas;
    s.Lookup.CalculoComisiones = company.CalculoComisiones;
    s.Lookup.SepSubCategorias = company.SepSubCategorias;
    // The cash customer goes into both Lookup and Credit because each helper is handed only its
    // own part of the settings: the price and commission searches get Lookup, the available credit
    // gets Credit.
    s.Lookup.TPVClienteContado = company.TPVClienteContado;
    s.Credit.TPVClienteContado = company.TPVClienteContado;
    s.Credit.AccesoAreasRestingidas = rights.restrictedAreaAccess;
    s.AlmacenCentral = company.AlmacenCentral;
    s.GrupoContableNego = company.GrupoContableNego;
    s.TipoIVA = company.TipoIVA;
    s.IntrastatVentas = company.IntrastatVentas;
    s.Decimales = company.Decimales;
    s.FmtMoneda = company.FmtMoneda;
    s.FmtPrecioCoste = company.FmtPrecioCoste;
    s.FmtMargen = company.FmtMargen;
    s.PedidosVentasAutoRellenarCantEnviar = company.PedidosVentasAutoRellenarCantEnviar;
    s.TipoCalculoMArgen = company.TipoCalculoMArgen;
    // Line posting and numbering.
    s.GrupoContableProd = company.GrupoContableProd;
    s.AvisaMargenMinimo = company.AvisaMargenMinimo;
    s.PermiteVentaACosteZero = company.PermiteVentaACosteZero;
    s.PermiteMargenMinimo = company.PermiteMargenMinimo;
    s.MargenMinimo = company.MargenMinimo;
    // Comes from the installation's registry and not from the company record; a value that is not
    // stored reads as 0 and leaves the option off.
    s.VentasOfrecerProductoAlternativo
        = TfwApplicationRegistry(InstallationKey()).ReadInteger(QStringLiteral("VentasOfrecerProductoAlternativo"), 0)
        != 0;
    s.TPVCharLectorOptico = company.TPVCharLectorOptico;
    s.EANPesoDigitosPrefijo = company.EANPesoDigitosPrefijo;
    s.EANPesoCodigoLong = company.EANPesoCodigoLong;
    s.EANPesoPesoLong = company.EANPesoPesoLong;
    s.EANPesoPesoPosDecimales = company.EANPesoPesoPosDecimales;
    s.AvisaLimiteCredito = company.AvisaLimiteCredito;
    return s;
}

// The single session right restrictedAreaAccess decides three of the five permissions: restricted
// areas, taking a document back and changing its series. Granting it to a user therefore opens all
// three at once.
TSalesDocumentRights TSalesDocumentRights::Of(const UserSessionRights &rights)
{
    return {.PermisoCambioCentro = rights.mayChangeCentre,
        .AccesoAreasRestingidas = rights.restrictedAreaAccess,
        .PermisoCambiarPrecios = rights.mayChangePrices,
        .PermisoRetroceder = rights.restrictedAreaAccess,
        .PermisoCambiarSerie = rights.restrictedAreaAccess};
}

TSalesDocumentEnvironment TSalesDocumentEnvironment::OfSession(int company, const TkvRegistroEmpresa &settings)
{
    // The same rights go into Settings and Rights, so the credit check and the field restrictions
    // judge the user alike.
    const UserSessionRights &rights = State().UserRights();
    return {.Company = company,
        .CentroUsuario = State().UserCentre(),
        .Settings = TSalesDocumentSettings::Of(settings, rights),
        .Rights = TSalesDocumentRights::Of(rights)};
}

// ---- guards

TSalesGuardScope::TSalesGuardScope(TpcSalesEditor &controller, TSalesGuard guard)
    : m_controller(controller)
    , m_guard(guard)
    , m_previous(controller.Guarded(guard))
{
    // The old value was read in the initialiser list, before this line; read afterwards it would
    // be true in any case and the guard would never be released.
    controller.SetGuard(guard, true);
}

// Puts back the value found at the start instead of clearing the guard. When scopes on one guard
// are nested, the inner one found true and leaves true, and the outer one brings back false. As a
// destructor it also runs when an exception leaves the block, so a failed post does not leave a
// guard on.
TSalesGuardScope::~TSalesGuardScope()
{
    m_controller.SetGuard(m_guard, m_previous);
}

// ---- construction

const QString TpcEdicionDocumentosVentas::HistoryLockText
    = QStringLiteral("HISTÓRICO.       (Para poder realizar cambios, es necesario retrocederlo)");

// Only stores its arguments, because Cab and Lin do not exist yet; the derived constructor creates
// them and then calls build(). totalField is kept as a bare pointer, so it has to be a literal or
// something else that outlives the editor.
TpcSalesEditor::TpcSalesEditor(
    QObject *owner, TfwConnection *connection, const TSalesDocumentEnvironment &environment, const char *totalField)
    : TfwProcedureComponent(owner)
    , m_connection(connection)
    , m_env(environment)
    , m_totalField(totalField)
{
}

TpcSalesEditor::~TpcSalesEditor() = default;

// Second half of the construction, to be called from the derived constructor once Cab and Lin are
// set. It can't move into the base constructor: the overrides it relies on, such as
// headerKeyFields(), are not reachable there, since a virtual call during base construction does
// not get to the derived class.
void TpcSalesEditor::build()
{
    TfwConnection *connection = m_connection;
    Clientes = TfwDataComponent::Create<TdcClientes>(
        this, QStringLiteral("Clientes"), connection, TfwContext {.Company = m_env.Company});
    // After the document selected the lines of the header's row. "Asignar
    // Automático" follows the header's state; the card reads CanAssignNumber
    // when the header moves.
    Lin->OnMasterChange = [this](TfwDataComponent &) { linesSelected(); };
    LinSource = new dataset::DataSource(this);
    LinSource->setDataSet(Lin->DataSet());
    // A line that returns to Browse, by post or by cancel, ends the work on its product; dropping
    // what was remembered keeps it from being taken for the next line's.
    connect(LinSource, &dataset::DataSource::stateChange, this, [this] {
        if (Lin->State() == DataSetState::Browse)
            forgetProduct();
    });

    m_totalesFra = std::make_unique<TTotalesFra>(connection, m_env.Company);
    TotalesFra = m_totalesFra.get();
    BuscarDatosCentro = new TkvBuscarDatosCentro(this, connection, m_env.Company);
    // These stand for a user without a centre and for a centre whose search fails: series 1, and
    // no warehouse taken from a centre.
    SerieCentro = 1;
    CentroUsuario = m_env.CentroUsuario;
    if (!CentroUsuario.trimmed().isEmpty()) {
        BuscarDatosCentro->Centro = CentroUsuario;
        if (BuscarDatosCentro->Execute(false)) {
            SerieCentro = BuscarDatosCentro->Serie;
            AlmacenCentro = BuscarDatosCentro->Almacen;
        }
    }

    ProductosStocks = TfwDataComponent::Create<TdcProductosStocks>(
        this, QStringLiteral("ProductosStocks"), connection, TfwContext {.Company = m_env.Company});
    Stock = new TkvStock(this, connection, m_env.Company);
    CreditoDisponible = new TcCreditoDisponibleCliente(this, connection, m_env.Company, m_env.Settings.Credit);

    createVariables();

    // The editor's own events first: the document's rules run after them.
    installHeaderEvents();
    applyRights();
    installHeaderFieldRules();
    installLineProductRules();
    installLineQuantityRules();
    installLineEvents();
    m_document = new TSalesDocument(*this, *connection, TfwContext {.Company = m_env.Company});
    // m_ask is read at the moment a question comes up, so a SetAsk made after construction still
    // reaches the document.
    m_document->Resolver = [this](const TfwRuleNotes &notes) { return AskSalesDocumentNotes(notes, m_ask); };
    installLineDeleteChecks();
}

void TpcSalesEditor::SetAsk(const TfwAsk &ask)
{
    m_ask = ask;
    // Stock holds its own copy of the callback and has to be given each new one; the document's
    // resolver reads m_ask and needs nothing here.
    Stock->Ask = ask;
}

// ---- the document

TSalesDocument::TSalesDocument(TpcSalesEditor &editor, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(&editor, connection, context)
    , m_editor(editor)
{
    // The header is stored without waiting for lines. A header in edit is posted again before a
    // line changes, except while HoldHeaderRepost objects.
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    // The key fields come from the editor, which lets one document class serve kinds whose headers
    // have different keys. Lines are numbered through Linea: 10000, 20000 and so on.
    Attach(editor.Cab, editor.Lin, editor.headerKeyFields(), numbering(), QStringLiteral("Linea"), kLineStep);
}

// Tells the document how to draw a number and how to return it. Both callbacks capture this
// document and go to the editor's counters, so the structure must not be used after the document
// is gone.
TfwNumbering TSalesDocument::numbering()
{
    TfwNumbering numbering;
    numbering.TakenWhen = TfwNumbering::When::OnFirstLine;
    numbering.KeepsNumber = true;
    numbering.Take = [this](int series, const QDate &date) {
        TfwHourglass hourglass;
        QString number;
        // A kind without a counter gets an empty number back, and UltimoNumero and UltimaSerie
        // keep what the last real numbering left in them.
        if (const int counter = m_editor.counterCode(); counter != 0) {
            m_editor.Contadores()->NextNumber(counter, series, date, false, QString(), Context().Company, number);
            m_editor.UltimoNumero = number;
            m_editor.UltimaSerie = series;
        }
        return number;
    };
    // True only if the counter took the number back. For a kind without a counter the test ends at
    // the first condition, so the counters component is not even created.
    numbering.GiveBack = [this](int series, const QDate &date, const QString &text) {
        const int counter = m_editor.counterCode();
        return counter != 0
            && m_editor.Contadores()->UndoLastNumber(TCounterCode(counter), series, date, text, Context().Company);
    };
    return numbering;
}

// Both conditions are needed. While propagateDeliveryDate writes the lines, the repost before a
// line change would post the header in the middle of the user's edit; with the header in Browse
// there is no open edit to protect and the repost may go ahead.
bool TSalesDocument::HoldHeaderRepost() const
{
    // A header rule copying its values to the lines runs inside the
    // header's own edit, which stays open for the user.
    const bool headerRule
        = m_editor.Guarded(TSalesGuard::PropagandoFechaEntrega) || m_editor.Guarded(TSalesGuard::AplicandoALineas);
    return headerRule && m_editor.Cab->State() != DataSetState::Browse;
}

TfwRuleNotes TSalesDocument::CheckPeriod(const QDate &date)
{
    return m_editor.periodNotes(date);
}

TfwRuleNotes TSalesDocument::CheckLine()
{
    return m_editor.linePostingChecks();
}

// ---- state changes

bool TpcSalesEditor::SetState(int estado)
{
    // A caller has to expect three outcomes: true when the state was changed, an exception when a
    // rule refused it, and false when it was not carried out and there is no refusal to report.
    TSalesDocumentStateSet change(*this, estado);
    if (change.Run())
        return true;
    // Undone whole: the document as it is stored.
    if (Cab->State() != DataSetState::Browse)
        Cab->Cancel();
    // Read after the cancel above because RaiseStop leaves the method: raising first would leave
    // the header in edit.
    const TfwRuleNotes &notes = change.LastNotes();
    if (notes.Refused())
        RaiseStop(notes.RefusalText());
    return false;
}

TSalesDocumentStateSet::TSalesDocumentStateSet(TpcSalesEditor &editor, int estado)
    : TfwDocumentStateChange(&editor, *editor.Document())
    , m_editor(editor)
    , m_estado(estado)
{
    // Cab posts on the document's connection, so the change has to work on that one too if undoing
    // it is to cover the post.
    UseDocumentConnection();
    // The header's own post checks what any post does.
    ChecksPeriod = false;
}

void TSalesDocumentStateSet::Change()
{
    TdcSalesHeader *cab = m_editor.Cab;
    // Without this guard checkBeforeEdit would abort the Edit() of a document in Estado 1, and it
    // could not be taken back to another state. The scope ends with the method, also when Post()
    // throws.
    const TSalesGuardScope allowed(m_editor, TSalesGuard::PermitirCambioHistorico);
    cab->Edit();
    cab->Estado->setAsInteger(m_estado);
    cab->Post();
}

void TSalesDocument::HeaderDefaults()
{
    m_editor.NewHeaderDefaults();
}

void TSalesDocument::LineDefaults()
{
    m_editor.newLineDefaultsShared();
}

// The sequence is binding: components first, then the base pointers and m_toDeliver, then build(),
// which uses them all, and last the rules that belong to quotes and orders alone.
TpcEdicionDocumentosVentas::TpcEdicionDocumentosVentas(
    QObject *owner, TfwConnection *connection, const TSalesDocumentEnvironment &environment)
    : TpcSalesEditor(owner, connection, environment, "TotalConIVA")
{
    Cab = TfwDataComponent::Create<TdcDocumentosVentasCab>(
        this, QStringLiteral("Cab"), connection, TfwContext {.Company = environment.Company});
    Lin = TfwDataComponent::Create<TdcDocumentosVentasLin>(
        this, QStringLiteral("Lin"), connection, TfwContext {.Company = environment.Company});
    // The derived class has its own Cab and Lin with the concrete types, which hide the base
    // members of the same name. Both pairs must point to the same objects, since the base methods
    // see only their own pair.
    TpcSalesEditor::Cab = Cab;
    TpcSalesEditor::Lin = Lin;
    // Names the fields that hold the quantity to deliver for this kind, so shared code can reach
    // them without knowing the concrete line class. Filled before build(), which installs the
    // quantity rules.
    m_toDeliver = {.Cantidad = Lin->CantAEnviar, .Unidades = Lin->UnidadesAEnviar, .Envases = Lin->EnvasesAEnviar};
    build();
    installOwnRules();
    installLineEntryRules();
    installDocumentActions();
}

TpcEdicionDocumentosVentas::~TpcEdicionDocumentosVentas() = default;

void TpcSalesEditor::createVariables()
{
    Variables = new TfwMemoryDataSet(this);
    Variables->setName(QStringLiteral("Variables"));
    // The fields have to be there before Open(); labels and formats follow in a second loop on the
    // opened set. The total takes the name given by m_totalField, the others keep the name in the
    // table.
    for (const TVariableField &def : kVariableFields) {
        auto *field = new dataset::BCDField(Variables);
        field->setFieldName(QString::fromLatin1(def.name == kTotalVariable ? m_totalField : def.name));
        field->setSize(4);
        field->setDataSet(Variables);
    }
    Variables->Open();
    for (const TVariableField &def : kVariableFields) {
        dataset::Field *field
            = Variables->FieldByName(QString::fromLatin1(def.name == kTotalVariable ? m_totalField : def.name));
        field->setDisplayLabel(QString::fromUtf8(def.label));
        field->setDisplayFormat(m_env.Settings.*def.format);
    }
    // The set holds this one row, which carries the totals of the current document.
    Variables->Append();
}

void TpcSalesEditor::applyRights()
{
    // Closes a field to the user's typing; code can still write it, as NewHeaderDefaults does with
    // Centro. A field without an annex is left as it is. Nothing here opens a field again, so
    // rights are settled once, when the editor is built.
    const auto closeToTyping = [](dataset::Field *field) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->EditRestriction = TfwEditRestriction::Never;
    };
    const TSalesDocumentRights &rights = m_env.Rights;
    if (!rights.PermisoCambioCentro) {
        closeToTyping(Cab->Centro);
        closeToTyping(Lin->Almacen);
    }
    if (!rights.AccesoAreasRestingidas)
        closeToTyping(Cab->Conforme);
    if (!rights.PermisoCambiarPrecios) {
        for (dataset::Field *field : priceRightFields())
            closeToTyping(field);
    }
}

// ---- members made on first use

TdcDocumentosVentasCab *TpcEdicionDocumentosVentas::CabBusqueda()
{
    // The member has the base type, and the cast holds because the object stored there is the one
    // created below. It is a header component of its own, so a search moves its row and leaves the
    // document being edited where it is.
    auto *finder = static_cast<TdcDocumentosVentasCab *>(m_cabBusqueda);
    if (!finder) {
        lazy(finder, "CabBusqueda");
        // The search has to stay within the kind being edited, quotes or orders.
        finder->SetTipoDoc(Cab->GetTipoDoc());
        // lazy filled the local variable, not the member; without this line the next call would
        // create another finder.
        m_cabBusqueda = finder;
    }
    return finder;
}

TdcSalesHeader *TpcEdicionDocumentosVentas::searchHeader()
{
    return CabBusqueda();
}

// Like the getters after it, creates the component on the first call and hands out the same one
// from then on. Code that must not create it by asking tests the member itself, as forgetProduct
// and HasMember do.
TdcClientesDirEnvio *TpcSalesEditor::ClientesDirEnvio()
{
    return lazy(m_clientesDirEnvio, "ClientesDirEnvio");
}

TdcVendedores *TpcSalesEditor::Vendedores()
{
    return lazy(m_vendedores, "Vendedores");
}

TdcMonedas *TpcSalesEditor::Monedas()
{
    return lazy(m_monedas, "Monedas");
}

TdcTiposIVA *TpcSalesEditor::TiposIVA()
{
    return lazy(m_tiposIVA, "TiposIVA");
}

TdcTiposIRPF *TpcSalesEditor::TiposIRPF()
{
    return lazy(m_tiposIRPF, "TiposIRPF");
}

TdcProyectosVentas *TpcSalesEditor::Proyectos()
{
    return lazy(m_proyectos, "Proyectos");
}

TdcProductos *TpcSalesEditor::Productos()
{
    return lazy(m_productos, "Productos");
}

TdcProductosUnidadesMed *TpcSalesEditor::ProductosUnidadesMed()
{
    return lazy(m_productosUnidadesMed, "ProductosUnidadesMed");
}

TdcContadores *TpcSalesEditor::Contadores()
{
    return lazy(m_contadores, "Contadores");
}

TdcDocumentosVentasLinComponentes *TpcEdicionDocumentosVentas::LinComponentes()
{
    auto *components = static_cast<TdcDocumentosVentasLinComponentes *>(m_linComponentes);
    if (!components) {
        lazy(components, "LinComponentes");
        m_linComponentes = components;
    }
    return components;
}

TdcSalesKitComponent *TpcEdicionDocumentosVentas::lineComponents()
{
    return LinComponentes();
}

// This helper and the searches below are created directly, with the editor as their owner, so they
// are not deleted by hand.
TspGetCotizacionMoneda *TpcSalesEditor::CotizacionMoneda()
{
    if (!m_cotizacionMoneda)
        m_cotizacionMoneda = new TspGetCotizacionMoneda(this, m_connection);
    return m_cotizacionMoneda;
}

TkvVentasBuscarPrecioYDtos *TpcSalesEditor::BuscarPrecioYDtos()
{
    if (!m_buscarPrecioYDtos)
        m_buscarPrecioYDtos = new TkvVentasBuscarPrecioYDtos(this, m_connection, m_env.Company, m_env.Settings.Lookup);
    return m_buscarPrecioYDtos;
}

TkvVentasBuscarComision *TpcSalesEditor::BuscarComision()
{
    if (!m_buscarComision)
        m_buscarComision = new TkvVentasBuscarComision(this, m_connection, m_env.Company, m_env.Settings.Lookup);
    return m_buscarComision;
}

TkvBuscarNIFDuplicado *TpcSalesEditor::BuscarNIFDuplicado()
{
    if (!m_buscarNIFDuplicado)
        m_buscarNIFDuplicado = new TkvBuscarNIFDuplicado(this, m_connection, m_env.Company);
    return m_buscarNIFDuplicado;
}

TkvBuscarPorEAN *TpcSalesEditor::BuscarPorEAN()
{
    if (!m_buscarPorEAN)
        m_buscarPorEAN = new TkvBuscarPorEAN(this, m_connection, m_env.Company);
    return m_buscarPorEAN;
}

TkvExisteVariante *TpcSalesEditor::ExisteVariante()
{
    if (!m_existeVariante)
        m_existeVariante = new TkvExisteVariante(this, m_connection, m_env.Company);
    return m_existeVariante;
}

// Takes no owner, unlike the searches above, so a unique_ptr holds it; the same goes for
// CalculoCristal.
TkvGetFechaUltimaVentaProductoCliente *TpcSalesEditor::FechaUltimaVenta()
{
    if (!m_fechaUltimaVenta)
        m_fechaUltimaVenta = std::make_unique<TkvGetFechaUltimaVentaProductoCliente>(m_connection);
    return m_fechaUltimaVenta.get();
}

TfwCalculoMultiplesCristal *TpcSalesEditor::CalculoCristal()
{
    if (!m_calculoCristal)
        m_calculoCristal = std::make_unique<TfwCalculoMultiplesCristal>();
    return m_calculoCristal.get();
}

// Looks at the members and not through the getters, because a getter would create the very thing
// asked about. Two tables are needed since the first two helpers are not handled as QObjects. An
// unknown name answers false, just like a member not made yet, so a new lazy member needs a row
// here.
bool TpcSalesEditor::HasMember(const QString &name) const
{
    const std::pair<const char *, const void *> plain[]
        = {{"FechaUltimaVenta", m_fechaUltimaVenta.get()}, {"CalculoCristal", m_calculoCristal.get()}};
    for (const auto &[memberName, member] : plain) {
        if (name == QLatin1String(memberName))
            return member != nullptr;
    }
    const std::pair<const char *, const QObject *> members[]
        = {{"CabBusqueda", m_cabBusqueda}, {"ClientesDirEnvio", m_clientesDirEnvio}, {"Vendedores", m_vendedores},
            {"Monedas", m_monedas}, {"TiposIVA", m_tiposIVA}, {"TiposIRPF", m_tiposIRPF}, {"Proyectos", m_proyectos},
            {"Productos", m_productos}, {"ProductosUnidadesMed", m_productosUnidadesMed}, {"Contadores", m_contadores},
            {"LinComponentes", m_linComponentes}, {"CotizacionMoneda", m_cotizacionMoneda},
            {"BuscarPrecioYDtos", m_buscarPrecioYDtos}, {"BuscarComision", m_buscarComision},
            {"BuscarNIFDuplicado", m_buscarNIFDuplicado}, {"BuscarPorEAN", m_buscarPorEAN},
            {"ExisteVariante", m_existeVariante}};
    for (const auto &[memberName, member] : members) {
        if (name == QLatin1String(memberName))
            return member != nullptr;
    }
    return false;
}

// ---- life cycle

void TpcSalesEditor::OpenDocument(const QVariant &key)
{
    // The key is the header's key, optionally followed by a line number. With TipoDoc and Numero
    // as header key, a list of three parts selects the header by the first two and the line by the
    // third. A key with too few parts is ignored and the current document stays.
    const int keyFields = int(headerKeyFields().size());
    const QVariantList parts = KeyValues(key);
    if (parts.size() < keyFields)
        return;
    const QVariantList headerKey = parts.mid(0, keyFields);
    // No such header: it opens empty, ready for a new one; the document
    // selects the lines of the row.
    Cab->SelectByPKInCompany(m_env.Company, keyFields == 1 ? headerKey.first() : QVariant(headerKey));
    // Relies on the header selection above having read the lines already. Card may be null, in
    // which case the line is still located but nothing gets the focus.
    if (parts.size() > keyFields && Lin->DataSet()->Locate(QStringLiteral("Linea"), parts.at(keyFields))) {
        if (Card)
            Card->FocusField(Lin->Producto);
    }
}

// The values follow the order of headerKeyFields(), which is the order OpenDocument expects;
// Refresh passes this list straight back to it.
QVariantList TpcSalesEditor::HeaderKey() const
{
    QVariantList key;
    for (const QString &name : headerKeyFields())
        key << Cab->DataSet()->FieldByName(name)->Value();
    return key;
}

// Runs whenever the lines of a header row have been selected. What was remembered for the previous
// document goes first, then the customer is read for the new row, and the totals come last, when
// everything around them belongs to the same document.
void TpcSalesEditor::linesSelected()
{
    forgetProduct();
    m_vatTypes.Forget();
    Clientes->SelectByPKInCompany(m_env.Company, Cab->VenCliente->Value());
    CreditoDisponible->Reset();
    UpdateTotals();
}

void TpcSalesEditor::ReopenLines()
{
    m_document->ReadLines();
}

void TpcSalesEditor::Refresh()
{
    // The key carries no line part, so the document is read again without returning to a
    // particular line.
    OpenDocument(HeaderKey());
}

// Both fields are needed because quotes and orders draw from separate counters, and a number alone
// would not tell one from the other. The length of this list also tells OpenDocument where the
// header key ends and the line number starts.
QStringList TpcEdicionDocumentosVentas::headerKeyFields() const
{
    return {QStringLiteral("TipoDoc"), QStringLiteral("Numero")};
}

void TpcEdicionDocumentosVentas::GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text)
{
    // The header keeps the card's own text, which counts the lines.
    if (dataSet == Lin->DataSet())
        text = QStringLiteral("¿Borrar Línea?");
}

void TpcSalesEditor::DeleteDocument()
{
    // The exception goes on to the caller after the cleanup, so a refused delete is still
    // reported.
    try {
        Cab->Delete();
    } catch (...) {
        // The document showed the lines again, back in the database with the
        // header: leave the header's edit.
        Cab->Cancel();
        throw;
    }
}

void TpcSalesEditor::forgetProduct()
{
    ProductoAnterior.clear();
    m_validatedProduct.clear();
    // A component that holds no row has nothing to forget: selecting the
    // blank key again would only read the same emptiness from the server,
    // twice for every new line; one that holds a row lets it go without
    // asking the server either.
    const auto forget = [](TfwDataComponent &dc, const QVariant &blank) {
        // Only a component that is open and empty is skipped; one that is not open yet takes the
        // blank key as well.
        if (!dc.Active() || !dc.IsEmpty())
            dc.SelectBlankKey(blank);
    };
    // Tests the member instead of calling Productos(), which would create the component just to
    // empty it.
    if (m_productos)
        forget(*m_productos, QString());
    // ProductosStocks exists from build() on, so it needs no test; its key has two parts, hence
    // two blanks.
    forget(*ProductosStocks, QVariantList {QString(), QString()});
}

bool TpcSalesEditor::CanAssignNumber() const
{
    return Cab->State() == DataSetState::Insert;
}

// 0 stands for a kind without a counter: the numbering then gives no number, AssignNumber does
// nothing and posting does not insist on a series.
int TpcEdicionDocumentosVentas::counterCode() const
{
    const int kind = Cab->GetTipoDoc();
    return kind == sdkQuote ? ccPresupuestoVentas : kind == sdkOrder ? ccPedidoVentas : 0;
}

// Enabled is worked out when the list is made, so the menu has to be asked for anew each time it
// is shown. The actions read the header only when they are chosen and so see the series of that
// moment.
QList<TSalesMenuItem> TpcSalesEditor::NumeroMenu()
{
    return {
        {.Caption = QStringLiteral("Asignar Automático"),
            .Default = true,
            .Enabled = CanAssignNumber(),
            .Action = [this] { AssignNumber(); }},
        {.Caption = QStringLiteral("Contadores..."),
            .Action =
                [this] {
                    OpenModuleWindow(QStringLiteral("TkvGN031"), QVariantList {counterCode(), Cab->Serie->Value()});
                }},
    };
}

QList<TSalesMenuItem> TpcSalesEditor::ProyectoMenu()
{
    return {{.Caption = QStringLiteral("Ficha"), .Default = true, .Action = [this] {
                 OpenModuleWindow(QStringLiteral("TkvPY002"), Cab->Proyecto->Value());
             }}};
}

// Numbers are counted per series, so an empty series and series 0 are both refused before a number
// is drawn.
void TpcSalesEditor::checkSeriesToNumber()
{
    if (Cab->Serie->IsNull() || Cab->Serie->AsInteger() == 0)
        RaiseFieldError(Cab->Serie, QStringLiteral("No puede quedarse sin rellenar."), Cab->Numero);
}

// "Asignar Automático": the new header's number now, from the document's
// numbering (given back if the header is cancelled).
void TpcSalesEditor::AssignNumber()
{
    checkSeriesToNumber();
    if (counterCode() == 0 || Cab->State() != DataSetState::Insert)
        return;
    // Marks the number as being set by the numbering for as long as TakeNumber runs, so that rules
    // can tell it from a typed one.
    const TSalesGuardScope assigning(*this, TSalesGuard::AsignandoNumero);
    m_document->TakeNumber();
}

// Wraps the handlers that are there now so that m_rulesSuspended can switch them off together.
// Each wrapper holds its own copy of the old handler, taken before the field's member is
// overwritten; otherwise it would call itself. It has to run after the rules are installed,
// because a handler assigned later replaces the wrapper and no longer heeds the flag.
void TpcSalesEditor::makeRulesSuspendable()
{
    for (dataset::DataSet *ds : {Cab->DataSet(), Lin->DataSet()}) {
        for (dataset::Field *field : ds->Fields()) {
            if (auto change = field->OnChange) {
                field->OnChange = [this, change](dataset::Field &f) {
                    if (!m_rulesSuspended)
                        change(f);
                };
            }
            if (auto validate = field->OnValidate) {
                field->OnValidate = [this, validate](dataset::Field &f) {
                    if (!m_rulesSuspended)
                        validate(f);
                };
            }
            // This handler can't simply be skipped: it is what stores the typed text, so while
            // rules are suspended the text goes straight into the field or it would be lost.
            if (auto setText = field->OnSetText) {
                field->OnSetText = [this, setText](dataset::Field &f, const QString &text) {
                    if (m_rulesSuspended)
                        f.setAsString(text);
                    else
                        setText(f, text);
                };
            }
        }
    }
}

// Centro comes from the session's user and is empty for a user without one; warehouse and group
// come from the company.
void TpcSalesEditor::NewHeaderDefaults()
{
    Cab->Almacen->setAsString(m_env.Settings.AlmacenCentral);
    Cab->Centro->setAsString(CentroUsuario);
    Cab->GrupoContable->setAsString(m_env.Settings.GrupoContableNego);
}

void TpcEdicionDocumentosVentas::checkHeaderBeforePost()
{
    // The limit counts only when both dates are filled in, and the limit day itself is allowed:
    // with a limit on the 10th, delivery on the 10th passes and on the 11th is refused.
    const QDateTime tope = Cab->FechaTopeEntrega->AsDateTime();
    if (!Cab->FechaTopeEntrega->IsNull() && tope.isValid() && !Cab->FechaEntrega->IsNull()
        && Cab->FechaEntrega->AsDateTime() > tope)
        RaiseFieldError(Cab->FechaTopeEntrega, QStringLiteral("Su valor es inferior al permitido"), Cab->Numero);
}

void TpcEdicionDocumentosVentas::checkBeforeEdit(bool editing)
{
    // Estado 1 is the history state. Only the guard set during a state change, or the exception
    // for the number's box, lets an edit through.
    if (Cab->Estado->AsInteger() != 1 || Guarded(TSalesGuard::PermitirCambioHistorico))
        return;
    // The number's own box stays open: typing another number moves to it.
    if (editing && Card && Card->HasFocus(Cab->Numero))
        return;
    if (Card)
        Card->ShowMessageBar(HistoryLockText);
    // Stops the edit or delete before it begins. The reason is shown only through the card, so
    // without a card the caller sees just the abort.
    Abort();
}

// The number, the header stored alone, the lines following it and the
// delete of its lines are the document's (TSalesDocument).
void TpcSalesEditor::installHeaderEvents()
{
    dataset::DataSet *ds = Cab->DataSet();
    // A new header has no earlier customer, hence 0. The date already on the row becomes the old
    // date against which headerDateChanged compares the first change.
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        ClienteAnterior = 0;
        FechaAnterior = Cab->Fecha->Value();
        forgetProduct();
        m_vatTypes.Forget();
    });
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { checkBeforeEdit(true); });
    // Keeps customer and date as they were before the user touches them, so the change rules can
    // compare old with new; an empty customer counts as 0.
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        ClienteAnterior = Cab->VenCliente->IsNull() ? 0 : Cab->VenCliente->AsInteger();
        FechaAnterior = Cab->Fecha->Value();
    });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        // The header's own checks come first, so a refused header takes no
        // number from the counter.
        checkHeaderBeforePost();
        // The series is asked for only if the new header still lacks a number and its kind has a
        // counter; a number typed by hand passes without this check.
        if (Cab->State() == DataSetState::Insert && blankText(Cab->Numero) && counterCode() != 0)
            checkSeriesToNumber();
    });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        // Must stay ahead of beforeHeaderDelete, which removes the linked files of a quote: for a
        // document in history the abort here keeps them.
        checkBeforeEdit(false);
        beforeHeaderDelete();
    });
}

void TpcEdicionDocumentosVentas::beforeHeaderDelete()
{
    if (Cab->TipoDoc->AsInteger() == sdkQuote) {
        // The number comes from the record: the folder helper refuses any
        // name that would leave the company's folder.
        RemoveLinkedFilesFolder(QString::fromLatin1(kQuoteFilesFolder) + QDir::separator() + Cab->Numero->AsString());
    }
}

// ---- what quotes and orders do of their own

void TpcEdicionDocumentosVentas::fillFromCustomer()
{
    FillSalesDocumentFromCustomer(*Cab, *Clientes, m_env.Settings.Fill);
}

void TpcEdicionDocumentosVentas::fillShipTo()
{
    FillSalesDocumentShipTo(*Cab, *Clientes, *ClientesDirEnvio());
}

void TpcEdicionDocumentosVentas::headerDateChanged(const dataset::Field &field)
{
    // Delivery follows the document date when it is empty, when it equalled the old date, or when
    // it would fall before the new one. With both on the 1st, moving the date to the 5th moves
    // delivery too. A delivery on the 20th stays put then, but a document date of the 25th pulls
    // it to the 25th.
    const QDateTime fecha = field.AsDateTime();
    const bool entregaSet = !Cab->FechaEntrega->IsNull();
    const QDateTime entrega = Cab->FechaEntrega->AsDateTime();
    const bool followsOldDate = FechaAnterior.isValid() && entregaSet && entrega == FechaAnterior.toDateTime();
    if (!entregaSet || followsOldDate || entrega < fecha)
        Cab->FechaEntrega->setValue(field.Value());
}

void TpcEdicionDocumentosVentas::installOwnRules()
{
    // Assigning replaces any handler the field had, so this has to be the one place that sets it
    // for quotes and orders.
    Cab->FechaEntrega->OnChange = [this](dataset::Field &) { propagateDeliveryDate(); };
}

void TpcEdicionDocumentosVentas::propagateDeliveryDate()
{
    // A new header has no lines yet (see ReapplyToLines).
    if (Guarded(TSalesGuard::PropagandoFechaEntrega) || !Lin->Active() || Lin->IsEmpty()
        || Cab->State() == DataSetState::Insert)
        return;
    // Keeps the method from entering itself and, through HoldHeaderRepost, keeps the header's edit
    // open while the lines are posted.
    const TSalesGuardScope propagating(*this, TSalesGuard::PropagandoFechaEntrega);
    TfwHourglass hourglass;
    // Every line takes the header's date, including one that had been given a different date, and
    // each is posted on its own.
    for (Lin->First(); !Lin->Eof(); Lin->Next()) {
        Lin->Edit();
        Lin->FechaEntrega->setValue(Cab->FechaEntrega->Value());
        Lin->Post();
    }
}

TfwSmallintField *TpcEdicionDocumentosVentas::intrastatDeclarar() const
{
    return Cab->IntrastatDeclarar;
}

void TpcEdicionDocumentosVentas::newLineDefaults()
{
    // An empty header date is not copied, so the line keeps whatever it has.
    if (!Cab->FechaEntrega->IsNull())
        Lin->FechaEntrega->setValue(Cab->FechaEntrega->Value());
    // With the setting on, a new line starts with 1 unit and a quantity of 1 to deliver; with it
    // off, both fields are left alone.
    if (m_env.Settings.PedidosVentasAutoRellenarCantEnviar) {
        Lin->UnidadesAEnviar->setAsCurrency(Currency::fromInt(1));
        Lin->CantAEnviar->setAsCurrency(Currency::fromInt(1));
    }
}

TfwBCDField *TpcEdicionDocumentosVentas::saleLimitQuantity() const
{
    return Lin->CantAEnviar;
}

Currency TpcEdicionDocumentosVentas::lineCreditAmount(bool inserting) const
{
    // A quote commits nothing: only the customer's current risk is checked.
    return Cab->GetTipoDoc() == sdkQuote ? Currency() : TpcSalesEditor::lineCreditAmount(inserting);
}

bool TpcEdicionDocumentosVentas::creditDocument() const
{
    return Cab->EsAbono->AsInteger() == 1;
}

// Returns only for a line without a production order. For a linked one both paths raise, and
// deleting merely picks the text; there is no else because RaiseStop does not come back.
void TpcEdicionDocumentosVentas::CheckProductionOrderLink(bool deleting)
{
    if (blankText(Lin->NumeroOP))
        return;
    const QString order = Lin->NumeroOP->AsString();
    if (deleting)
        RaiseStop(QStringLiteral("No es posible borrar la línea: ") + Lin->Producto->AsString()
            + QStringLiteral(" porque esta vinculada con la OP: ") + order);
    RaiseStop(
        QStringLiteral("No es posible modificar este campo porque esta línea esta vinculada con la OP: ") + order);
}

} // namespace talvo::sales
