/*
 * Holds one purchase delivery note open as a header and its lines, and keeps the two consistent
 * while the user edits. The constructor creates the data components, installs the events and field
 * rules, and makes the document object last. A typed header value is first looked up in
 * OnValidate. OnChange then fills the fields that depend on it and, where lines exist,
 * ReapplyToLines carries the change down to them. Since these writes fire further rules, guard
 * flags raised by scope objects tell a rule when to stand aside. Invoicing and the series change
 * run as whole operations, after which the note is read again.
 */
#include "purchases/kvAlbaranesCompras.h"

#include <QVariantList>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/TaxIdVerification.h"
#include "masterdata/CounterNumbering.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmProveedores.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVariantes.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/qmCentros.h"
#include "masterdata/spAuxiliares.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "purchases/kvFacturarCompras.h"
#include "purchases/PurchaseDocumentTotals.h"
#include "purchases/PurchaseLineWindows.h"
#include "purchases/PurchaseNoteHelpers.h"
#include "purchases/kvPV302P.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "shell/core/SessionState.h"
#include "stock/StockDocumentRules.h"
#include "stock/StockQueries.h"
#include "stock/dmMovimientos.h"
#include "stock/kvStock.h"

// The controller's frame and header: what it owns and how it is wired, the
// note as a document (numbering, period lock), the header's field rules, the
// series change and single-note invoicing as state changes, and the
// refusals of invoiced notes. The line rules are in
// kvAlbaranesComprasLineas.cpp.
namespace talvo::purchases {

using dataset::DataSetEvent;
using dataset::DataSetState;
using namespace noteeditor;

namespace {

// States 2 and 3 close the note to editing in checkBeforeEdit. Other checks compare with plain
// numbers: invoicing refuses anything above 1 and deleting anything but 0. A note in state 1 can
// therefore be edited and invoiced, but not deleted.
constexpr int kInvoiced = 2;
constexpr int kHistory = 3;
// Written to RegimenIVA when the header takes the series the company keeps in SerieIVAExento.
constexpr int kExemptRegime = 2;
// Together with the company's IntrastatCompras setting, this regime turns the header's
// IntrastatDeclarar on; another regime turns it off.
constexpr int kIntraCommunityRegime = 4;

} // namespace

const QString TpcEdicionAlbaranesCompras::FacturadoText
    = QStringLiteral("FACTURADO: No es posible modificar un Albarán Facturado. Si desea modificarlo debera retrocerder "
                     "primero la Factura.");
// The placeholder is %s, which QString::arg does not replace (it looks for %1 to %99), so the text
// needs a printf-style or plain replacement.
const QString TpcEdicionAlbaranesCompras::NoBarcodeText
    = QStringLiteral("No existe ningun Producto con el Código de Barras: %s");
const QString TpcEdicionAlbaranesCompras::FacturadoYaText = QStringLiteral("Ya esta facturado!");
const QString TpcEdicionAlbaranesCompras::SerieNoCambiadaText
    = QStringLiteral("No ha sido posible modificar la serie de este albarán");

// ---- the document

TPurchaseNoteDocument::TPurchaseNoteDocument(
    TpcEdicionAlbaranesCompras &controller, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(&controller, connection, context)
    , m_controller(controller)
{
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    // Needs Cab and Lin to exist already. Notes are keyed by Numero, and lines are numbered in
    // Linea in steps of kLineStep.
    Attach(controller.Cab, controller.Lin, {QStringLiteral("Numero")}, numbering(), QStringLiteral("Linea"), kLineStep);
}

TfwNumbering TPurchaseNoteDocument::numbering()
{
    // The counters are passed as a callable, so the Contadores component, which is made on first
    // use, is not created just by setting up the numbering.
    return CounterNumbering(
        *this, [this] { return m_controller.Contadores(); }, [] { return int(ccAlbaranCompras); });
}

// True while ReapplyToLines walks the lines with the header still in Edit or Insert. After a
// supplier change the header has already been posted and is in Browse, so there the answer is
// false.
bool TPurchaseNoteDocument::HoldHeaderRepost() const
{
    // Header values copied to every line run inside the header's own edit,
    // which stays open for the user.
    return m_controller.Guarded(TPurchaseNoteGuard::ReaplicandoLineas)
        && m_controller.Cab->State() != DataSetState::Browse;
}

TfwRuleNotes TPurchaseNoteDocument::CheckPeriod(const QDate &date)
{
    // Returns the notes for the given date in the document's company; the caller decides what to
    // do with a refusal.
    return StockPeriodNotes(Connection(), Context().Company, date);
}

TfwRuleNotes TPurchaseNoteDocument::CheckLine()
{
    return m_controller.lineNotes();
}

void TPurchaseNoteDocument::HeaderDefaults()
{
    m_controller.headerDefaults();
}

void TPurchaseNoteDocument::LineDefaults()
{
    m_controller.lineDefaults();
}

// ---- settings

TPurchaseNoteSettings TPurchaseNoteSettings::Of(const TkvRegistroEmpresa &company, const TPurchaseSettings &purchase)
{
    // Designated initialisers must follow the order in which the struct declares its fields. A
    // setting added to the struct but not here compiles and silently keeps its default.
    return {.SerieIVAExento = company.SerieIVAExento,
        .AlmacenCentral = company.AlmacenCentral,
        .GrupoContableNego = company.GrupoContableNego,
        .GrupoContableProd = company.GrupoContableProd,
        .TipoIVA = company.TipoIVA,
        .IntrastatCompras = company.IntrastatCompras,
        .FmtMoneda = company.FmtMoneda,
        .Decimales = company.Decimales,
        .TPVCharLectorOptico = company.TPVCharLectorOptico,
        .EANPesoDigitosPrefijo = company.EANPesoDigitosPrefijo,
        .EANPesoCodigoLong = company.EANPesoCodigoLong,
        .EANPesoPesoLong = company.EANPesoPesoLong,
        .EANPesoPesoPosDecimales = company.EANPesoPesoPosDecimales,
        .Purchase = purchase};
}

TPurchaseNoteEnvironment TPurchaseNoteEnvironment::OfSession(
    TfwConnection *connection, int company, const TkvRegistroEmpresa &settings)
{
    // Gathers the user's centre and rights from the session and the settings from the company
    // record, so that the controller receives them as one argument instead of asking the session
    // itself.
    const UserSessionRights &rights = State().UserRights();
    return {.Company = company,
        .CentroUsuario = State().UserCentre(),
        .Settings = TPurchaseNoteSettings::Of(settings, TPurchaseSettings::OfCompany(connection, company)),
        .Rights
        = {.PermisoCambioCentro = rights.mayChangeCentre, .AccesoAreasRestingidas = rights.restrictedAreaAccess}};
}

// ---- guards

TPurchaseNoteGuardScope::TPurchaseNoteGuardScope(TpcEdicionAlbaranesCompras &controller, TPurchaseNoteGuard guard)
    : m_controller(controller)
    , m_guard(guard)
{
    // The flag goes up for the lifetime of the scope object, so a scope must be a named local
    // variable; an unnamed temporary would lower it again at the end of its own statement.
    controller.SetGuard(guard, true);
}

TPurchaseNoteGuardScope::~TPurchaseNoteGuardScope()
{
    // Runs when an exception leaves the block too, so a refused change does not leave the flag
    // raised. The former value is not remembered here: methods that can be re-entered test their
    // guard before opening a scope on it.
    m_controller.SetGuard(m_guard, false);
}

// ---- construction

template<class T> T *TpcEdicionAlbaranesCompras::lazy(T *&member, const char *name)
{
    // Takes the member pointer by reference, so the first call stores the new component in it and
    // later calls return the same one. The controller is the owner. The hourglass shows during
    // that first creation and not on later calls.
    if (!member) {
        TfwHourglass hourglass;
        member = TfwDataComponent::Create<T>(this, QString::fromLatin1(name), m_connection, Context());
    }
    return member;
}

TpcEdicionAlbaranesCompras::TpcEdicionAlbaranesCompras(
    QObject *owner, TfwConnection *connection, const TPurchaseNoteEnvironment &environment)
    : TfwProcedureComponent(owner)
    , m_connection(connection)
    , m_env(environment)
{
    Cab = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, QStringLiteral("Cab"), connection, Context());
    Lin = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, QStringLiteral("Lin"), connection, Context());
    // After the document selected the lines of the header's row.
    Lin->OnMasterChange = [this](TfwDataComponent &) {
        // A released invoiced note stays released only while it is current.
        if (!m_releasedNumero.isEmpty() && Cab->Numero->AsString() != m_releasedNumero)
            m_releasedNumero.clear();
        // Keeps the invoice component on the header's NumFactura whenever the lines follow a new
        // header row. The component is created further down in this constructor, so this event
        // must not fire before then.
        FacturasCompras->SelectByPKInCompany(m_env.Company, Cab->NumFactura->Value());
    };
    m_linSource = new dataset::DataSource(this);
    m_linSource->setDataSet(Lin->DataSet());
    // Posting or cancelling a line brings the lines back to Browse, and what was remembered about
    // that line's product is dropped so that the next line does not start from it.
    connect(m_linSource, &dataset::DataSource::stateChange, this, [this] {
        if (Lin->State() == DataSetState::Browse)
            forgetLineProduct();
    });

    Comun = new TComunDocumentosCompras(this, connection, m_env.Company, m_env.Settings.Purchase);
    Comun->OrderMode = false;
    Stock = new TkvStock(this, connection, m_env.Company);
    HayStockPdtRecibir = new TkvHayStockPdtRecibirProveedor(this, connection);
    FacturasCompras
        = TfwDataComponent::Create<TdcFacturasCompras>(this, QStringLiteral("FacturasCompras"), connection, Context());
    BuscarDatosCentro = new TkvBuscarDatosCentro(this, connection, m_env.Company);
    // These values stay in force when the user has no centre or the lookup fails: series 1 and no
    // warehouse. The header's Centro rule overwrites them when another centre is found.
    SerieCentro = 1;
    AlmacenCentro.clear();
    if (!m_env.CentroUsuario.trimmed().isEmpty()) {
        BuscarDatosCentro->Centro = m_env.CentroUsuario;
        if (BuscarDatosCentro->Execute(false)) {
            SerieCentro = BuscarDatosCentro->Serie;
            AlmacenCentro = BuscarDatosCentro->Almacen;
        }
    }
    ProductosStocks
        = TfwDataComponent::Create<TdcProductosStocks>(this, QStringLiteral("ProductosStocks"), connection, Context());
    createVariables();

    // The controller's own events first: the document's rules run after them.
    installHeaderEvents();
    installHeaderFieldRules();
    installLineEntryRules();
    installLineEvents();
    installLineCommands();
    applyRights();
    // The field rules above are installed before this pointer is set, and Numero's OnChange tests
    // it for null. Moving this line up would change the order in which the controller's events and
    // the document's rules run.
    m_document = new TPurchaseNoteDocument(*this, *connection, Context());
    // Whenever the document reports changed lines, the line sum and then the tax totals are
    // computed again.
    connect(m_document, &TfwDocument::LinesChanged, this, [this](int) { SumLineAmounts(); });
}

// Nothing is released by hand: the objects created with this controller as owner go with it as
// QObject children.
TpcEdicionAlbaranesCompras::~TpcEdicionAlbaranesCompras() = default;

void TpcEdicionAlbaranesCompras::createVariables()
{
    // A dataset in memory with a single record, holding the line sum and the tax totals. The
    // fields are defined before Open, and the record appended here is the one SumLineAmounts later
    // edits in place.
    Variables = new TfwMemoryDataSet(this);
    Variables->setName(QStringLiteral("Variables"));
    auto *field = new dataset::BCDField(Variables);
    field->setFieldName(QStringLiteral("SumaImportes"));
    field->setSize(4);
    field->setDataSet(Variables);
    TPurchaseStoredTotals::DefineVariables(*Variables, m_env.Settings.FmtMoneda);
    Variables->Open();
    dataset::Field *suma = Variables->FieldByName(QStringLiteral("SumaImportes"));
    suma->setDisplayLabel(QStringLiteral("Suma Importes"));
    suma->setDisplayFormat(m_env.Settings.FmtMoneda);
    Variables->Append();
    // Starts at zero, so SumaImportes() has a value to read before any note has been opened.
    suma->setAsCurrency(Currency());
    Variables->Post();
    m_storedTotals = new TPurchaseStoredTotals(this, m_connection, TPurchaseStoredTotals::Kind::DeliveryNotes);
}

void TpcEdicionAlbaranesCompras::refreshTaxTotals()
{
    // Stays at its initial values when no note is open and is written all the same, so the
    // previous note's totals do not remain on show. Otherwise the totals are asked for by note
    // number, rounded with the note's own currency decimals or, if those are null, the company's.
    TPurchaseTaxTotals totals;
    if (Cab->Active() && !Cab->IsEmpty())
        totals = m_storedTotals->Calculate(m_env.Company, 0, Cab->Numero->AsString(),
            Cab->MonedaDecimales->IsNull() ? m_env.Settings.Decimales : Cab->MonedaDecimales->AsInteger());
    TPurchaseStoredTotals::WriteVariables(*Variables, totals);
}

void TpcEdicionAlbaranesCompras::applyRights()
{
    // Closes a field to typing through its annex and skips a field that has none. Code still
    // writes these fields: headerDefaults sets Centro, and the Warehouse action sets the lines'
    // Almacen.
    const auto closeToTyping = [](dataset::Field *field) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->EditRestriction = TfwEditRestriction::Never;
    };
    if (!m_env.Rights.PermisoCambioCentro) {
        closeToTyping(Cab->Centro);
        closeToTyping(Lin->Almacen);
    }
    if (!m_env.Rights.AccesoAreasRestingidas)
        closeToTyping(Cab->Conforme);
}

// ---- members made on first use

TdcProveedores *TpcEdicionAlbaranesCompras::Proveedores()
{
    return lazy(m_proveedores, "Proveedores");
}

TdcVendedores *TpcEdicionAlbaranesCompras::Vendedores()
{
    return lazy(m_vendedores, "Vendedores");
}

TdcMonedas *TpcEdicionAlbaranesCompras::Monedas()
{
    return lazy(m_monedas, "Monedas");
}

TdcTiposIVA *TpcEdicionAlbaranesCompras::TiposIVA()
{
    return lazy(m_tiposIVA, "TiposIVA");
}

TdcTiposIRPF *TpcEdicionAlbaranesCompras::TiposIRPF()
{
    return lazy(m_tiposIRPF, "TiposIRPF");
}

TdcProductos *TpcEdicionAlbaranesCompras::Productos()
{
    return lazy(m_productos, "Productos");
}

TdcProductosUnidadesMed *TpcEdicionAlbaranesCompras::ProductosUnidadesMed()
{
    return lazy(m_productosUnidadesMed, "ProductosUnidadesMed");
}

TdcContadores *TpcEdicionAlbaranesCompras::Contadores()
{
    return lazy(m_contadores, "Contadores");
}

TdcProyectos *TpcEdicionAlbaranesCompras::Proyectos()
{
    return lazy(m_proyectos, "Proyectos");
}

TdcAlbaranesComprasCab *TpcEdicionAlbaranesCompras::CabBusqueda()
{
    // A second header component for searches. Looking for another note through Cab would move the
    // user off the current one; the callers here close this one when they finish.
    return lazy(m_cabBusqueda, "CabBusqueda");
}

TspGetCotizacionMoneda *TpcEdicionAlbaranesCompras::CotizacionMoneda()
{
    // Does not go through lazy(), which builds data components with TfwDataComponent::Create. The
    // object is kept between calls, so its inputs and its result must be reset before each use.
    if (!m_cotizacionMoneda)
        m_cotizacionMoneda = new TspGetCotizacionMoneda(this, m_connection);
    return m_cotizacionMoneda;
}

TkvExisteVariante *TpcEdicionAlbaranesCompras::ExisteVariante()
{
    if (!m_existeVariante)
        m_existeVariante = new TkvExisteVariante(this, m_connection, m_env.Company);
    return m_existeVariante;
}

TkvBuscarPorEAN *TpcEdicionAlbaranesCompras::BuscarPorEAN()
{
    if (!m_buscarPorEAN)
        m_buscarPorEAN = new TkvBuscarPorEAN(this, m_connection, m_env.Company);
    return m_buscarPorEAN;
}

// ---- life cycle

void TpcEdicionAlbaranesCompras::OpenDocument(const QVariant &key)
{
    // The key is a note number, optionally followed by a line number. A key of a number and 30
    // opens that note and moves to the line whose Linea is 30; with the number alone no line is
    // looked for.
    const QVariantList parts = KeyValues(key);
    if (parts.isEmpty())
        return;
    // No such note: the header opens empty, ready for a new one.
    Cab->SelectByPKInCompany(m_env.Company, parts.first());
    // The header must be selected first, because the lines searched here are those of its row.
    // Card is tested last, so the line becomes current even without a card and just the focusing
    // is skipped.
    if (parts.size() > 1 && Lin->DataSet()->Locate(QStringLiteral("Linea"), parts.at(1)) && Card)
        Card->FocusField(Lin->Producto);
}

void TpcEdicionAlbaranesCompras::Refresh()
{
    // Reads the note again by the number now in the header, with no line in the key, so the former
    // line position is not asked for.
    OpenDocument(Cab->Numero->Value());
}

void TpcEdicionAlbaranesCompras::ReopenLines()
{
    m_document->ReadLines();
}

void TpcEdicionAlbaranesCompras::DeleteConfirmText(dataset::DataSet *dataSet, QString &text)
{
    // Applies to header and lines alike: a line cannot be deleted either unless the note is in
    // state 0. The refusal has an empty text and asks for a sound, and Abort() then stops the
    // deletion.
    if (Cab->Estado->AsInteger() != 0) {
        TfwRuleNotes refused;
        AskNote(Ask, refused.Refuse(QString()).Shown(TfwRuleLook::Sound));
        Abort();
    }
    if (dataSet == Cab->DataSet()) {
        if (Card)
            text = Card->HeaderDeleteText(Lin->Active() ? Lin->DataSet()->RecordCount() : 0);
    } else if (dataSet == Lin->DataSet()) {
        text = QStringLiteral("¿Borrar Línea?");
    }
}

void TpcEdicionAlbaranesCompras::AllowEditInvoiced()
{
    // Must be set before Edit(), which fires BeforeEdit and so checkBeforeEdit. The release holds
    // for this number until the lines follow a header with another one.
    m_releasedNumero = Cab->Numero->AsString();
    if (Cab->State() == DataSetState::Browse)
        Cab->Edit();
}

void TpcEdicionAlbaranesCompras::checkBeforeEdit()
{
    // The number's own box stays open: typing another number moves to it.
    if (Card && Card->HasFocus(Cab->Numero))
        return;
    // Lets commands such as EditComment and the series change open the header whatever its state.
    if (Guarded(TPurchaseNoteGuard::EjecutandoComando))
        return;
    const int estado = Cab->Estado->AsInteger();
    // With Estado 2 and the released number equal to the header's, editing goes on; on another
    // invoiced note the numbers differ and the edit is refused. An empty released number never
    // counts as a match, so a header without a number is not released by accident.
    const bool released = !m_releasedNumero.isEmpty() && m_releasedNumero == Cab->Numero->AsString();
    if ((estado == kInvoiced || estado == kHistory) && !released) {
        if (Card)
            Card->ShowMessageBar(FacturadoText);
        // Leaves BeforeEdit by an exception, so the header does not enter Edit. The message needs
        // a card, the refusal does not.
        Abort();
    }
}

void TpcEdicionAlbaranesCompras::headerDefaults()
{
    // The company's warehouse must be written before Centro. Centro's OnChange replaces it with
    // the centre's warehouse when there is one; in the reverse order the company's would win. The
    // same rule also gives the new note the centre's series.
    Cab->Almacen->setAsString(m_env.Settings.AlmacenCentral);
    Cab->Centro->setAsString(m_env.CentroUsuario);
    Cab->GrupoContable->setAsString(m_env.Settings.GrupoContableNego);
}

// The number, the period lock, the header stored alone and the delete of its
// lines are the document's (TPurchaseNoteDocument).
void TpcEdicionAlbaranesCompras::installHeaderEvents()
{
    dataset::DataSet *ds = Cab->DataSet();
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        // Zero means there is no former supplier, so choosing the first supplier of a new note
        // neither posts the header nor touches lines.
        ProveedorAnterior = 0;
        forgetLineProduct();
    });
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { checkBeforeEdit(); });
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        // Remembers the supplier as it was when the edit began; ComProveedor's OnChange compares
        // the new one with it.
        ProveedorAnterior = Cab->ComProveedor->IsNull() ? 0 : Cab->ComProveedor->AsInteger();
    });
}

// ---- header field rules

void TpcEdicionAlbaranesCompras::installHeaderFieldRules()
{
    TdcAlbaranesComprasCab &cab = *Cab;
    const int company = m_env.Company;

    cab.Numero->OnChange = [this](dataset::Field &) {
        // Only a number the user typed moves: not one the document writes.
        if (!Guarded(TPurchaseNoteGuard::AsignandoNumero) && !(m_document && m_document->SettingNumber()))
            moveToTypedNumber();
    };
    // Leaves one case open for a change of series: a new header that has no number yet. A stored
    // note changes series through ChangeSeries, which copies it under a new number.
    cab.Serie->OnValidate = [this](dataset::Field &) {
        if (Cab->State() == DataSetState::Edit)
            RaiseStop(
                QStringLiteral("No es posible cambiar el Número de un Documento,  cuando ha sido guardado o se han "
                               "introducido líneas."));
        if (!blankText(Cab->Numero))
            RaiseStop(QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    };
    cab.Serie->OnChange = [this](dataset::Field &field) {
        // Zero means the company has no exempt series. The rule works one way: moving off the
        // exempt series does not bring the former regime back here.
        const int exempt = m_env.Settings.SerieIVAExento;
        if (exempt != 0 && !field.IsNull() && field.AsInteger() == exempt)
            Cab->RegimenIVA->setAsInteger(kExemptRegime);
    };
    cab.Centro->OnValidate = [this](dataset::Field &field) {
        if (blankText(&field))
            return;
        // OnValidate comes before OnChange, so by the time the rule below runs, SerieCentro and
        // AlmacenCentro describe the centre just typed.
        BuscarDatosCentro->Centro = field.AsString();
        if (BuscarDatosCentro->Execute(true)) {
            SerieCentro = BuscarDatosCentro->Serie;
            AlmacenCentro = BuscarDatosCentro->Almacen;
        }
    };
    cab.Centro->OnChange = [this](dataset::Field &field) {
        if (blankText(&field))
            return;
        // Clearing Numero fires its own OnChange, which ends in moveToTypedNumber; in Insert with
        // an empty number that does nothing, so the new header stays open.
        if (Cab->State() == DataSetState::Insert && Cab->Serie->AsInteger() != SerieCentro) {
            // The number goes first: a numbered header refuses another series.
            Cab->Numero->Clear();
            Cab->Serie->setAsInteger(SerieCentro);
        }
        if (!AlmacenCentro.trimmed().isEmpty())
            Cab->Almacen->setAsString(AlmacenCentro);
    };
    cab.ComProveedor->OnValidate = [this](dataset::Field &) {
        if (Guarded(TPurchaseNoteGuard::PosteandoCabecera))
            return;
        TfwHourglass hourglass;
        ConfirmSupplierChange();
    };
    cab.ComProveedor->OnChange = [this](dataset::Field &) {
        // While the header is being posted by this same rule, further changes of the field are
        // ignored, so the post cannot start the supplier logic again.
        if (Guarded(TPurchaseNoteGuard::PosteandoCabecera))
            return;
        {
            TfwHourglass hourglass;
            ApplySupplier();
        }
        const int proveedor = Cab->ComProveedor->IsNull() ? 0 : Cab->ComProveedor->AsInteger();
        // Example: a note with three lines goes from supplier 10 to 20. ProveedorAnterior is 10,
        // so the header is posted and the three lines get the new VAT type and discount. On a new
        // note it is 0 and the block is skipped.
        if (ProveedorAnterior != 0 && ProveedorAnterior != proveedor && Lin->Active() && !Lin->IsEmpty()) {
            {
                const TPurchaseNoteGuardScope posting(*this, TPurchaseNoteGuard::PosteandoCabecera);
                try {
                    Cab->Post();
                } catch (...) {
                    // A failed post drops the header's edit before the error goes on, so the note
                    // does not stay open with the new supplier over lines of the old one.
                    Cab->Cancel();
                    throw;
                }
            }
            // ApplySupplier ran with AplicandoProveedor raised, which keeps the RegimenIVA and
            // DtoProveedor rules from walking the lines one after the other. Both actions are made
            // up for here in a single pass.
            ReapplyToLines({TPurchaseLineAction::VAT, TPurchaseLineAction::SupplierDiscount});
        }
        ProveedorAnterior = proveedor;
    };
    cab.Comprador->OnValidate = [this, company](dataset::Field &field) {
        if (!blankText(&field))
            selectOrRaise(*Vendedores(), company, field.AsString());
    };
    // The rate depends on the date as well as on the currency, so either change looks it up again.
    cab.Fecha->OnChange = [this](dataset::Field &) { UpdateExchangeRate(); };
    cab.Moneda->OnValidate = [this, company](dataset::Field &field) {
        // A blank currency means the company's own: its decimals are used here, and
        // UpdateExchangeRate gives a rate of 1.
        if (blankText(&field)) {
            Cab->MonedaDecimales->setAsInteger(m_env.Settings.Decimales);
            return;
        }
        selectOrRaise(*Monedas(), company, field.AsString());
        Cab->MonedaDecimales->setValue(Monedas()->DataSet()->FieldByName(QStringLiteral("DecimalesImportes"))->Value());
    };
    cab.Moneda->OnChange = [this](dataset::Field &) { UpdateExchangeRate(); };
    cab.RegimenIVA->OnChange = [this](dataset::Field &field) {
        TfwSmallintField *declarar = Cab->IntrastatDeclarar;
        // Regime 4 sets the declaration to 1 if the company declares Intrastat for purchases. In
        // other cases it goes to 0 only if it holds a nonzero value, so a null stays null and the
        // field is not changed needlessly.
        if (!field.IsNull() && field.AsInteger() == kIntraCommunityRegime && m_env.Settings.IntrastatCompras)
            declarar->setAsInteger(1);
        else if (!declarar->IsNull() && declarar->AsInteger() != 0)
            declarar->setAsInteger(0);
        if (!Guarded(TPurchaseNoteGuard::ReaplicandoLineas) && !Guarded(TPurchaseNoteGuard::AplicandoProveedor))
            ReapplyToLines({TPurchaseLineAction::VAT});
    };
    cab.TipoIRPF->OnValidate = [this, company](dataset::Field &field) {
        if (!blankText(&field))
            selectOrRaise(*TiposIRPF(), company, field.AsString());
    };
    cab.DtoProveedor->OnChange = [this](dataset::Field &) {
        // Skipped while a supplier is being applied, since ComProveedor's rule reapplies the
        // discount itself, and while the lines are already being walked.
        if (!Guarded(TPurchaseNoteGuard::ReaplicandoLineas) && !Guarded(TPurchaseNoteGuard::AplicandoProveedor))
            ReapplyToLines({TPurchaseLineAction::SupplierDiscount});
    };
    cab.Almacen->OnValidate = [this](dataset::Field &field) {
        // A header without a stored warehouse accepts a first value. Otherwise a change is refused
        // once there are lines, ignoring case: "a1" to "A1" passes, "A1" to "B1" does not.
        const QVariant old = field.OldValue();
        if (!old.isValid() || old.isNull())
            return;
        if (old.toString().compare(field.AsString(), Qt::CaseInsensitive) != 0 && Lin->Active() && !Lin->IsEmpty())
            RaiseStop(QStringLiteral("No es posible modificar el almacen en la cabecera del albarán una vez se han "
                                     "introducido líneas. Si desea modificarlo debera cambirarlo en cada línea"));
    };
    cab.Almacen->OnChange = [this](dataset::Field &) {
        // Where lines exist, what gets past the validation is a first value or a change of case;
        // that value is then copied to each line.
        if (!Guarded(TPurchaseNoteGuard::ReaplicandoLineas) && !Guarded(TPurchaseNoteGuard::AplicandoProveedor))
            ReapplyToLines({TPurchaseLineAction::Warehouse});
    };
    cab.NIF->OnSetText = [this](dataset::Field &, const QString &text) {
        // Uses the id type and country as they stand in the header at this moment; changing either
        // later does not bring the typed text back through here.
        SetTypedTaxId(Cab->NIF, Cab->TipoNIF->AsInteger(), Cab->ComPais->AsString(), text, 1);
    };
    cab.ProvAlbaran->OnValidate = [this](dataset::Field &) {
        if (!Guarded(TPurchaseNoteGuard::EjecutandoComando))
            checkProvAlbaran();
    };
    FieldAnnexOf(cab.Comentario)->OnButtonClick = [this](TfwFieldAnnex &) { EditComment(); };
    FieldAnnexOf(cab.NumFactura)->OnButtonClick = [this](TfwFieldAnnex &) {
        if (!blankText(Cab->NumFactura))
            OpenModuleWindow(QStringLiteral("TkvPV402"), Cab->NumFactura->AsString());
    };
}

void TpcEdicionAlbaranesCompras::moveToTypedNumber()
{
    // Copied before anything else, because Cancel() puts the stored number back in the field.
    const QString number = Cab->Numero->AsString().trimmed();
    TdcAlbaranesComprasCab *finder = CabBusqueda();
    // Closes the search component on each way out, including an exception from opening the other
    // note.
    struct CloseFinder {
        TdcAlbaranesComprasCab *dc;
        ~CloseFinder() { dc->Close(); }
    } closeFinder {finder};
    if (Cab->State() == DataSetState::Edit) {
        // Typing a number on a stored note means going to that note, never renumbering this one,
        // so the edit is dropped first. If the number does not exist, the user is told and stays
        // on the current note.
        Cab->Cancel();
        if (finder->SelectByPKInCompany(m_env.Company, number)) {
            Cab->SelectByPKInCompanyOrRaise(m_env.Company, number);
        } else {
            Tell(Ask, QStringLiteral("Numero Inexistente: ") + number);
            if (Card)
                Card->FocusField(Cab->Numero);
        }
    } else if (Cab->State() == DataSetState::Insert && !number.isEmpty()) {
        // On a new note, an existing number gives up the insert and opens that note. An unknown
        // number is kept as the number of the note being entered.
        if (finder->SelectByPKInCompany(m_env.Company, number)) {
            Cab->Cancel();
            Cab->SelectByPKInCompanyOrRaise(m_env.Company, number);
        }
    }
}

void TpcEdicionAlbaranesCompras::checkProvAlbaran()
{
    const QString typed = Cab->ProvAlbaran->AsString().trimmed();
    if (typed.isEmpty())
        return;
    TdcAlbaranesComprasCab *finder = CabBusqueda();
    struct CloseFinder {
        TdcAlbaranesComprasCab *dc;
        ~CloseFinder() { dc->Close(); }
    } closeFinder {finder};
    // Fields, values and operators pair up by position: same supplier, same supplier's note
    // number, and a Numero other than this note's, so that a note does not find itself.
    finder->SelectWhere(m_env.Company,
        QStringList {QStringLiteral("ComProveedor"), QStringLiteral("ProvAlbaran"), QStringLiteral("Numero")}, 1,
        QStringLiteral("Numero"), QVariantList {Cab->ComProveedor->Value(), typed, Cab->Numero->AsString()},
        QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("<>")});
    if (finder->IsEmpty())
        return;
    const QString other = finder->Numero->AsString();
    const QString fecha = DateToStr(finder->Fecha->AsDateTime().date());
    // A notice, not a refusal: the typed number is kept whatever the answer, and a yes opens the
    // other note in its own window.
    if (AskYes(Ask,
            QStringLiteral("Ya existe otro albarán de este proveedor con la misma numeración y con fecha ") + fecha
                + QStringLiteral(". ¿Desea verlo?"),
            2, TfwRuleLook::Caution))
        OpenModuleWindow(QStringLiteral("TkvPV302"), other);
}

void TpcEdicionAlbaranesCompras::EditComment()
{
    if (Card)
        Card->SavePendingEdits();
    QString edited;
    if (!EditTextDialog(Cab->Comentario->DisplayLabel(), Cab->Comentario->AsString(), edited, true))
        return;
    // Compared before the header is opened, so closing the dialog with the text unchanged writes
    // nothing.
    if (edited == Cab->Comentario->AsString())
        return;
    // Comments may be written on invoiced notes too.
    const TPurchaseNoteGuardScope command(*this, TPurchaseNoteGuard::EjecutandoComando);
    if (Cab->State() == DataSetState::Browse)
        Cab->Edit();
    Cab->Comentario->setAsString(edited);
    // Posts the whole header row: if it was already being edited, the other pending changes are
    // stored along with the comment.
    Cab->Post();
}

// ---- supplier

void TpcEdicionAlbaranesCompras::ConfirmSupplierChange()
{
    if (Guarded(TPurchaseNoteGuard::ValidandoProveedor))
        return;
    const TPurchaseNoteGuardScope validating(*this, TPurchaseNoteGuard::ValidandoProveedor);
    const QVariant stored = Cab->ComProveedor->OldValue();
    // Asks only when a stored note moves to a different supplier; a new note, or typing the same
    // supplier again, goes straight on. A refusal aborts inside OnValidate, before OnChange can
    // fill anything.
    if (Cab->State() == DataSetState::Edit && stored.isValid() && !stored.isNull()
        && stored.toInt() != Cab->ComProveedor->AsInteger()
        && !AskYes(Ask, QStringLiteral("¿Confirma el cambio de Proveedor para este documento?"), 1))
        Abort();
    selectOrRaise(*Proveedores(), m_env.Company, Cab->ComProveedor->Value());
    // Works on the supplier row selected by the line before, so the two must stay in this order.
    Proveedores()->CheckUseInDocument();
}

void TpcEdicionAlbaranesCompras::ApplySupplier()
{
    if (Guarded(TPurchaseNoteGuard::AplicandoProveedor))
        return;
    const TPurchaseNoteGuardScope applying(*this, TPurchaseNoteGuard::AplicandoProveedor);
    try {
        selectOrRaise(*Proveedores(), m_env.Company, Cab->ComProveedor->Value());
        // Rules fired by the fields written here see AplicandoProveedor raised and leave the lines
        // alone; the caller updates them afterwards.
        FillPurchaseDeliveryNoteFromSupplier(*Cab, *Proveedores(), m_env.Settings.SerieIVAExento);
    } catch (...) {
        // The state is read before Cancel() changes it. A failed new note is replaced by a fresh
        // empty one, so the user can go on entering; a failed edit just falls back to the stored
        // row.
        const bool inserting = Cab->State() == DataSetState::Insert;
        Cab->Cancel();
        if (inserting)
            Cab->Append();
        throw;
    }
}

void TpcEdicionAlbaranesCompras::UpdateExchangeRate()
{
    // A rate of 1 is stored for a blank currency, a failed lookup or a result of 0, so Cotizacion
    // does not become 0 from here.
    double rate = 1;
    if (!blankText(Cab->Moneda)) {
        TspGetCotizacionMoneda *proc = CotizacionMoneda();
        proc->Moneda = Cab->Moneda->AsString();
        proc->Fecha = Cab->Fecha->AsDateTime();
        // The procedure object is reused, so its last result is cleared; otherwise a lookup that
        // finds nothing could return the rate of an earlier currency.
        proc->Cotizacion = 0;
        if (proc->Execute() && proc->Cotizacion != 0)
            rate = proc->Cotizacion;
    }
    Cab->Cotizacion->setAsFloat(rate);
}

// ---- numbering

// "Asignar Automático": the new note's number now, from the document's
// numbering (given back if the note is cancelled).
void TpcEdicionAlbaranesCompras::AssignNumber()
{
    // The number is drawn for a series, so a null or zero series stops here, before the state is
    // looked at.
    if (Cab->Serie->IsNull() || Cab->Serie->AsInteger() == 0)
        RaiseFieldError(Cab->Serie, QStringLiteral("No puede quedarse sin rellenar."), Cab->Numero);
    if (Cab->State() != DataSetState::Insert)
        return;
    // Marks the coming write to Numero as the program's own; without it the field's OnChange would
    // treat the number as typed and search for a note with it.
    const TPurchaseNoteGuardScope assigning(*this, TPurchaseNoteGuard::AsignandoNumero);
    m_document->TakeNumber();
}

QList<TPurchaseMenuItem> TpcEdicionAlbaranesCompras::NumeroMenu()
{
    // Enabled is worked out when the menu is built, while the action runs later; AssignNumber
    // therefore tests the state again.
    return {
        {.Caption = QStringLiteral("Asignar Automático"),
            .Default = true,
            .Enabled = Cab->State() == DataSetState::Insert,
            .Action = [this] { AssignNumber(); }},
        {.Caption = QStringLiteral("Contadores..."),
            .Action =
                [this] {
                    OpenModuleWindow(QStringLiteral("TkvGN031"), QVariantList {ccAlbaranCompras, Cab->Serie->Value()});
                }},
    };
}

QList<TPurchaseMenuItem> TpcEdicionAlbaranesCompras::ProveedorMenu()
{
    // The actions read the supplier when they are clicked, not when the menu is built.
    return {
        {.Caption = QStringLiteral("Ficha"),
            .Default = true,
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPV002"), Cab->ComProveedor->Value()); }},
        {.Caption = QStringLiteral("Explorar"),
            .Action
            = [this] { OpenModuleWindow(QStringLiteral("TkvPV015"), QVariantList {Cab->ComProveedor->Value()}); }},
        {.Caption = QStringLiteral("Estadísticas"),
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPV002E"), Cab->ComProveedor->Value(), true); }},
        {.Caption = QStringLiteral("Histórico"),
            .Action = [this] { OpenModuleWindow(QStringLiteral("TkvPV002H"), Cab->ComProveedor->Value()); }},
    };
}

// ---- bulk update of the lines

void TpcEdicionAlbaranesCompras::ReapplyToLines(const QList<TPurchaseLineAction> &actions)
{
    // The guard test comes first because writing to the lines can fire header rules that call this
    // method again. A note without lines returns before any guard is raised.
    if (Guarded(TPurchaseNoteGuard::ReaplicandoLineas) || Guarded(TPurchaseNoteGuard::AplicandoProveedor)
        || !Lin->Active() || Lin->IsEmpty())
        return;
    TfwHourglass hourglass;
    const TControlsOff controls(Lin->DataSet());
    const TPurchaseNoteGuardScope applying(*this, TPurchaseNoteGuard::ReaplicandoLineas);
    struct BackToFirst {
        TdcAlbaranesComprasLin *lin;
        ~BackToFirst()
        {
            // Moves only from Browse. If an exception left a line in Edit, moving would act on
            // that unfinished line, so the position is kept. Locals are destroyed in reverse
            // order, so this runs while the controls are still off.
            if (lin->Active() && lin->State() == DataSetState::Browse)
                lin->First();
        }
    } backToFirst {Lin};
    // Each line is opened, its product and stock selected, the actions applied in the given order,
    // the amounts recalculated and the line posted. The recalculation must follow the actions, or
    // the line would keep amounts from the old VAT or discount.
    for (Lin->First(); !Lin->Eof(); Lin->Next()) {
        Lin->Edit();
        if (!LineHasNoProduct())
            SelectProductAndStock(Lin->Producto->AsString(), Lin->Almacen->AsString());
        for (TPurchaseLineAction action : actions)
            applyToLine(action);
        RecalculateLine();
        Lin->Post();
    }
}

void TpcEdicionAlbaranesCompras::applyToLine(TPurchaseLineAction action)
{
    switch (action) {
    case TPurchaseLineAction::VAT:
        ReapplyLineTipoIVA();
        break;
    case TPurchaseLineAction::StandardCost:
        // Lines without a product have no cost to look up and are left as they are.
        if (!LineHasNoProduct())
            ApplyStandardCost();
        break;
    case TPurchaseLineAction::SupplierDiscount: {
        const TPurchaseNoteGuardScope discount(*this, TPurchaseNoteGuard::AplicandoDtoProveedor);
        Lin->DtoProveedor->setValue(Cab->DtoProveedor->Value());
        break;
    }
    case TPurchaseLineAction::Warehouse:
        Lin->Almacen->setValue(Cab->Almacen->Value());
        break;
    }
}

void TpcEdicionAlbaranesCompras::SumLineAmounts()
{
    // Without an open note the sum is zero, which is still written so that the previous note's sum
    // disappears.
    const Currency sum
        = Cab->Active() && !Cab->IsEmpty() ? m_document->LineTotal(QStringLiteral("Importe")) : Currency();
    dataset::Field *suma = Variables->FieldByName(QStringLiteral("SumaImportes"));
    Variables->Edit();
    suma->setAsCurrency(sum);
    Variables->Post();
    refreshTaxTotals();
}

Currency TpcEdicionAlbaranesCompras::SumaImportes() const
{
    // Returns the figure stored by the last SumLineAmounts; nothing is added up here.
    const dataset::Field *suma = Variables->FieldByName(QStringLiteral("SumaImportes"));
    return suma->AsCurrency();
}

// ---- commands

TfwRuleNotes TpcEdicionAlbaranesCompras::invoicingChecks() const
{
    TfwRuleNotes notes;
    // States 2 and 3 are refused, 0 and 1 pass. InvoiceDeliveryNote runs this before asking for
    // data and also hands it to InvoiceNote, so that it can be evaluated again later than the
    // dialog.
    if (Cab->Estado->AsInteger() > 1)
        notes.Refuse(FacturadoYaText);
    return notes;
}

void TpcEdicionAlbaranesCompras::InvoiceDeliveryNote()
{
    TfwHourglass hourglass;
    const TfwRuleNotes notes = invoicingChecks();
    if (notes.Refused())
        RaiseStop(notes.RefusalText());
    if (!Card)
        return;
    // Starting values for the dialog: the supplier's invoice number if the note already has one,
    // and the note's own date. Both are passed as variables the dialog can change, and the result
    // is what gets invoiced.
    QString numero = blankText(Cab->ProvFactura) ? QString() : Cab->ProvFactura->AsString();
    QDate fecha = Cab->Fecha->AsDateTime().date();
    if (!Card->AskInvoiceData(numero, fecha))
        return;
    // The status bar is cleared on every exit.
    struct ClearStatus {
        documents::IdcDocumentCard *card;
        ~ClearStatus() { card->ShowStatus(QString()); }
    } clearStatus {Card};
    const QString albaran = Cab->Numero->AsString();
    Card->ShowStatus(QStringLiteral("Facturando Albarán: ") + albaran);
    // One note is invoiced as a run with a list of a single number. NumFactura is read back from
    // the same object once the run succeeds.
    kvFacturarCompras::TpuFacturar run(m_document->Context());
    run.Albaranes = QStringList {albaran};
    run.FraProveedor = numero;
    run.FechaFra = fecha;
    if (!documents::InvoiceNote(this, *m_document, run, [this] { return invoicingChecks(); }))
        return;
    // Committed: the note is read again in its new state.
    m_document->OpenDocument(m_document->DocumentKey());
    Card->ShowNewInvoice(run.NumFactura);
}

bool TpcEdicionAlbaranesCompras::ChangeSeries()
{
    // Pending typing is saved first, since the change works from the stored note and ends by
    // reading it again.
    if (Card)
        Card->SavePendingEdits();
    const QString numero = Cab->Numero->AsString();
    const int current = Cab->Serie->IsNull() ? 0 : Cab->Serie->AsInteger();
    int nueva = 0;
    if (!ChooseSeries(Ask,
            QStringLiteral("Seleccione la nueva serie\r\npara el albarán ") + numero + QStringLiteral(":"), current,
            nueva))
        return false;

    // Raised so that the edit in applySeriesChange passes checkBeforeEdit, and the question about
    // a repeated supplier's number is not asked meanwhile.
    const TPurchaseNoteGuardScope command(*this, TPurchaseNoteGuard::EjecutandoComando);
    TfwHourglass hourglass;
    TPurchaseNoteSeriesChange change(*this, nueva);
    if (change.Run())
        return true;
    // Undone whole: the note as it is stored.
    if (Cab->State() != DataSetState::Browse)
        Cab->Cancel();
    // Uses the number taken at the start, because by now the header may stand on the copy that was
    // undone. The note is reopened before the refusal is raised, so the message appears over the
    // stored data.
    OpenDocument(numero);
    const TfwRuleNotes &notes = change.LastNotes();
    if (notes.Refused())
        RaiseStop(notes.RefusalText());
    if (Card)
        for (const TfwRuleNote &note : notes.Notes())
            if (note.Kind == TfwRuleKind::Warning)
                Card->ShowInformation(note.Text);
    // False covers a cancelled dialog and a change that ended with nothing but warnings; a refusal
    // leaves by RaiseStop.
    return false;
}

void TpcEdicionAlbaranesCompras::applySeriesChange(int before)
{
    Cab->Edit();
    // The copy took over the header's fields, including any invoice number, which does not belong
    // to the new note.
    Cab->NumFactura->Clear();
    const int exempt = m_env.Settings.SerieIVAExento;
    const int nueva = Cab->Serie->AsInteger();
    // With an exempt series 5: going from 1 to 5 sets regime 2, from 5 to 1 takes the regime from
    // the supplier's record, and from 1 to 3 leaves it alone. Writing the regime fires its
    // OnChange, which reapplies VAT to the lines.
    if (exempt != 0 && nueva == exempt) {
        Cab->RegimenIVA->setAsInteger(kExemptRegime);
    } else if (exempt != 0 && before == exempt) {
        selectOrRaise(*Proveedores(), m_env.Company, Cab->ComProveedor->Value());
        Cab->RegimenIVA->setValue(Proveedores()->RegimenIVA->Value());
    }
    // The regime's rule may have walked and posted the lines in between, so the header's state is
    // tested again before posting.
    if (Cab->State() == DataSetState::Edit)
        Cab->Post();
}

// ---- state changes

TPurchaseNoteSeriesChange::TPurchaseNoteSeriesChange(TpcEdicionAlbaranesCompras &controller, int serie)
    : TfwDocumentStateChange(&controller, *controller.Document())
    , m_controller(controller)
    , m_serie(serie)
{
    // The header's series rules are the controller's field rules.
    UseDocumentConnection();
    // The note's own post checks the period of its date, as any post does.
    ChecksPeriod = false;
}

void TPurchaseNoteSeriesChange::Change()
{
    TdcAlbaranesComprasCab *cab = m_controller.Cab;
    const int company = Document().Context().Company;
    const QString numero = Key().value(0).toString();
    // The old series and the date must be read while the header is still on the old note;
    // OpenDocument below moves it to the copy.
    const int before = cab->Serie->IsNull() ? 0 : cab->Serie->AsInteger();
    // Leaves the new number in m_numero, which the copy, the reopening and ShowChanged then use.
    m_controller.Contadores()->NextNumber(
        ccAlbaranCompras, m_serie, cab->Fecha->AsDateTime().date(), false, QString(), company, m_numero);
    // No such note any more: the counter's step goes back with the rest.
    if (!CopyPurchaseDeliveryNote(ProcessConnection.data(), company, numero, m_serie, true, m_numero))
        Withdraw(TpcEdicionAlbaranesCompras::SerieNoCambiadaText);
    Document().OpenDocument({m_numero});
    // Runs after the copy has been opened, because it edits the controller's current header.
    m_controller.applySeriesChange(before);
}

void TPurchaseNoteSeriesChange::ShowChanged()
{
    // Opens by the new number, as the note under the old one has been deleted.
    Document().OpenDocument({m_numero});
}

bool CopyPurchaseDeliveryNote(TfwConnection *connection, int company, const QString &numero, int serie,
    bool borrarAnterior, const QString &nuevoNumero)
{
    const TfwContext context {.Company = company};
    // Lives on the stack and owns the four components, so they are destroyed on each return and on
    // an exception.
    QObject owner;
    auto *oldCab
        = TfwDataComponent::Create<TdcAlbaranesComprasCab>(&owner, QStringLiteral("CabOrigen"), connection, context);
    auto *newCab
        = TfwDataComponent::Create<TdcAlbaranesComprasCab>(&owner, QStringLiteral("CabDestino"), connection, context);
    auto *oldLin
        = TfwDataComponent::Create<TdcAlbaranesComprasLin>(&owner, QStringLiteral("LinOrigen"), connection, context);
    auto *newLin
        = TfwDataComponent::Create<TdcAlbaranesComprasLin>(&owner, QStringLiteral("LinDestino"), connection, context);
    // Checked before anything is written: false means there was no such note and nothing was
    // copied.
    if (!oldCab->SelectByPKInCompany(company, numero))
        return false;
    // Normally finds nothing; it is called to open the dataset for the Append that follows.
    newCab->SelectByPKInCompany(company, nuevoNumero);
    newCab->StampUpdates = false;
    newCab->Append();
    CopyRecordFields(oldCab->DataSet(), newCab->DataSet(), QStringLiteral("Numero"), true);
    // Number, creation date and series are written after the field copy, so they replace the
    // values it brought over. The controller's rule against changing the series of a numbered
    // header is installed on its own Cab, not on this component.
    newCab->Numero->setAsString(nuevoNumero);
    newCab->FechaCreado->setAsDateTime(QDateTime::currentDateTime());
    newCab->Serie->setAsInteger(serie);
    // The header is stored before its lines, since the lines belong to it by Numero.
    newCab->Post();
    oldLin->SelectWhere(company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    newLin->SelectWhere(
        company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), nuevoNumero, QStringLiteral("="));
    // Copies the lines in order of Linea. Numero is the one field set afterwards; the rest is what
    // CopyRecordFields carries over.
    for (oldLin->First(); !oldLin->Eof(); oldLin->Next()) {
        newLin->Append();
        CopyRecordFields(oldLin->DataSet(), newLin->DataSet(), QStringLiteral("Numero"), true);
        newLin->Numero->setAsString(nuevoNumero);
        newLin->Post();
    }
    // Deletes the old note last, once the copy is complete. Without borrarAnterior both notes
    // remain.
    if (borrarAnterior)
        oldCab->Delete(); // its lines go with it (the key's cascade)
    return true;
}

} // namespace talvo::purchases
