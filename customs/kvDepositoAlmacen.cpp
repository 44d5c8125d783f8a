/*
 * Drives the editing of a customs deposit, a header with its lines: field events fill, price and
 * check the data, and commands close or reopen the deposit. TDepositDocument connects both tables
 * to the document framework and hands its hooks back to TpcEdicionDepositoAlmacen, which holds the
 * rules. Header changes reach the lines through RecalculateLines, while product details, stock and
 * the running sum go to the one-row set m_variables. Boolean members set through
 * QScopedValueRollback keep field events from answering one another. The document has to be
 * attached before the line rules are installed, because those chain onto the handlers already in
 * place.
 */
#include "customs/kvDepositoAlmacen.h"

#include <QScopedValueRollback>

#include "customs/dmDepositoAlmacen.h"
#include "customs/CustomsQuestions.h"
#include "customs/DepositValues.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/CounterNumbering.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/qmCentros.h"
#include "masterdata/spAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"

namespace talvo::customs {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;

namespace {

// RegimenIVA: with equivalence surcharge, exempt, special, intra-community,
// import.
constexpr int kConRecargo = 1;
constexpr int kExento = 2;
constexpr int kEspecial = 3;
constexpr int kIntracomunitario = 4;
constexpr int kImportacion = 5;

const QString kNotFilled = QStringLiteral("No puede quedarse sin rellenar.");

// Copies a value that is not null.
void copyNotNull(const Field *from, Field *to)
{
    // A null source leaves the target as it was, unlike a plain setValue, which would overwrite
    // it.
    if (!from->IsNull())
        to->setValue(from->Value());
}

// A regime whose lines carry no VAT type without a product.
bool regimeWithoutVAT(int regime)
{
    // Regimes 0, 1 and 3 give false. For those, lineBeforePost demands a VAT type on a priced
    // line, and RecalculateLines keeps or defaults the type of a line without a product.
    return regime == kExento || regime == kIntracomunitario || regime == kImportacion;
}

// Runs `step` with the data set's controls disabled, restored on every exit.
struct ControlsOff {
    DataSet *ds;
    explicit ControlsOff(DataSet *d)
        : ds(d)
    {
        ds->DisableControls();
    }
    ~ControlsOff() { ds->EnableControls(); }
    // A copy would enable the controls a second time when it was destroyed, upsetting the balance
    // with the single disable.
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;
};

// The one row of the card's figures.
class TDepositVariables final : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    TDepositVariables(QObject *owner, const QString &name)
        : TfwMemoryDataComponent(owner, name)
    {
    }
    // Read while the fields are created, so it has to be set before BuildFields; a later change
    // would not reach SumaImportes.
    QString MoneyFormat;

protected:
    void CreateFields() override
    {
        Field *sum = AddBCDField(QStringLiteral("SumaImportes"));
        sum->setDisplayLabel(QStringLiteral("Suma Importes"));
        sum->setDisplayFormat(MoneyFormat);
        Field *stock = AddBCDField(QStringLiteral("StockActual"));
        stock->setDisplayLabel(QStringLiteral("Stock Actual"));
        stock->setDisplayFormat(QStringLiteral(";;#,###"));
        AddStringField(QStringLiteral("ReferenciaProducto"), 20)
            ->setDisplayLabel(QStringLiteral("Referencia Producto"));
        AddStringField(QStringLiteral("CategoriaProducto"), 30)->setDisplayLabel(QStringLiteral("Categoria Producto"));
        AddStringField(QStringLiteral("ComentarioProducto"), 120)
            ->setDisplayLabel(QStringLiteral("Comentario Producto"));
    }
};

} // namespace

QString DepositClosedText()
{
    return QStringLiteral("Deposito Cerrado");
}

QString DepositMissingNumberText()
{
    return QStringLiteral("Numero Inexistente: ");
}

QString DepositStockText()
{
    // The %1 takes the lot of the refused line, filled in by lineBeforePost.
    return QStringLiteral("Stock Insuficiente para la salida de la Partida: %1");
}

QString DepositCloseSituationText()
{
    // The situation's name is taken from the shared list at kRevisado, the same value CloseDeposit
    // compares with, so the message and the check stay in step.
    return QStringLiteral("No sera posible cerrar este deposito hasta que todas las entradas esten en situación ")
        + DepositSituationTexts().at(kRevisado);
}

QString DepositCloseStockText()
{
    return QStringLiteral("No es posible cerrar este deposito porque el stock de la partida: %1 no es cero.");
}

// ---- the fillers

void FillDepositFromCustomer(TdcDepositoAlmacenCab &cab, TdcClientes &customers, int exemptSeries)
{
    const TdcClientes &c = customers;
    const int customer = IntegerOf(cab.VenCliente);
    cab.VenNombre->setValue(c.Nombre->Value());
    cab.VenDirec1->setValue(c.DirFiscal1->Value());
    cab.VenDirec2->setValue(c.DirFiscal2->Value());
    cab.VenCPostal->setValue(c.CPostal->Value());
    cab.VenPoblacion->setValue(c.Poblacion->Value());
    cab.VenEstado->setValue(c.Estado->Value());
    cab.VenPais->setValue(c.Pais->Value());
    cab.VenResponsable->setValue(c.Responsable->Value());
    cab.VenTelefono->setValue(c.Telefono1->Value());
    cab.Agente->setValue(c.Vendedor->Value());
    cab.Moneda->setValue(c.Moneda->Value());
    // The exempt series outranks the customer's own regime: with exempt series 9, a header in
    // series 9 becomes regime 2 even if the customer has regime 0. An exempt series of 0 means
    // none is configured.
    cab.RegimenIVA->setAsInteger(
        exemptSeries != 0 && IntegerOf(cab.Serie) == exemptSeries ? kExento : IntegerOf(c.RegimenIVA));
    cab.FormaPago->setValue(c.FormaPago->Value());
    cab.CtaPago->setValue(c.CtaPago->Value());
    // The free fields are copied only where the customer has a value, so what the header already
    // holds survives.
    copyNotNull(c.LibreClave1, cab.LibreClave1);
    copyNotNull(c.LibreClave2, cab.LibreClave2);
    copyNotNull(c.LibreTexto1, cab.LibreTexto1);
    copyNotNull(c.LibreTexto2, cab.LibreTexto2);
    copyNotNull(c.LibreFecha1, cab.LibreFecha1);
    copyNotNull(c.LibreEntero1, cab.LibreEntero1);
    copyNotNull(c.LibreNumerico1, cab.LibreNumerico1);

    // The invoicing customer: its own rule leaves the component on it.
    const int invoiced = IntegerOf(c.FacturarA);
    // A customer with FacturarA 0 is invoiced to itself: customer 12 with 0 gives FraCliente 12,
    // with 40 it gives 40.
    cab.FraCliente->setAsInteger(invoiced != 0 ? invoiced : customer);
    // Needed when no rule on FraCliente has moved the component, for instance if the function is
    // called on a header without the controller's handlers.
    if (IntegerOf(cab.FraCliente) != IntegerOf(c.Codigo))
        customers.SelectByPKOrRaise(IntegerOf(cab.FraCliente));
    if (IntegerOf(c.FacturarA) == customer) {
        cab.NIF->setValue(c.NIF->Value());
    } else {
        // The seller's terms, copied above, have priority; the invoicing customer only fills those
        // left blank.
        for (const auto &[from, to] : {std::pair {c.Moneda, cab.Moneda}, std::pair {c.FormaPago, cab.FormaPago},
                 std::pair {c.CtaPago, cab.CtaPago}})
            if (IsBlankValue(to) && !IsBlankValue(from))
                to->setValue(from->Value());
    }
    cab.TipoFra->setValue(c.TipoFra->Value());
    cab.AgrupaAlbaranes->setValue(c.AgruparAlbaranes->Value());
    // The customer's series is applied only to a header being inserted, since the rule on Serie
    // refuses any change to a stored one. The number is cleared with it because it goes with the
    // series.
    if (cab.State() == DataSetState::Insert && IntegerOf(c.Serie) != 0) {
        cab.Serie->setAsInteger(IntegerOf(c.Serie));
        cab.Numero->Clear();
    }
}

// Copies descriptive data only. The VAT type is set apart by SetDepositLineTipoIVA because it also
// depends on the header's regime, and the units per measure are set by ApplyLineProduct.
void FillDepositLineFromProduct(TdcDepositoAlmacenLin &lin, const TdcProductos &p)
{
    lin.Descripcion->setValue(p.Nombre->Value());
    lin.Atributo1->setValue(p.Atributo1->Value());
    lin.Atributo2->setValue(p.Atributo2->Value());
    lin.Atributo3->setValue(p.Atributo3->Value());
    lin.Atributo4->setValue(p.Atributo4->Value());
    copyNotNull(p.LibreClave1, lin.LibreClave1);
    copyNotNull(p.LibreClave2, lin.LibreClave2);
    copyNotNull(p.LibreTexto1, lin.LibreTexto1);
    copyNotNull(p.LibreFecha1, lin.LibreFecha1);
    copyNotNull(p.LibreEntero1, lin.LibreEntero1);
    copyNotNull(p.LibreNumerico1, lin.LibreNumerico1);
    // The sales unit is preferred and the base unit is the fallback, the same choice
    // CheckLineProduct makes when it validates a new product.
    lin.UnidadMedida->setValue(
        IsBlankValue(p.UnidadMedidaVenta) ? p.UnidadMedidaBase->Value() : p.UnidadMedidaVenta->Value());
}

// Only the VAT type is written here. With the controller's rules installed, the change event of
// TipoIVA then reads the percentages, including the surcharge, which is why regimes 0 and 1 can
// share a branch.
void SetDepositLineTipoIVA(const TdcDepositoAlmacenCab &cab, TdcDepositoAlmacenLin &lin, const TdcProductos &p)
{
    switch (IntegerOf(cab.RegimenIVA)) {
    case 0:
    case kConRecargo:
        lin.TipoIVA->setValue(p.TipoIVA->Value());
        break;
    case kEspecial:
        // A product without a special type keeps its normal one under the special regime, so the
        // line is not left blank for that reason.
        lin.TipoIVA->setValue(IsBlankValue(p.TipoIVAEspecial) ? p.TipoIVA->Value() : p.TipoIVAEspecial->Value());
        break;
    default:
        lin.TipoIVA->Clear();
        break;
    }
}

// ---- the document

// The deposit as a document of the kit: the header stored alone and
// numbered by counter 26 at that write, re-posted before every line change
// so that its lock and stamps govern the lines; the controller's rules as
// the document's hooks.
class TDepositDocument final : public TfwDocument {
    Q_OBJECT
public:
    TDepositDocument(TpcEdicionDepositoAlmacen &controller, TfwConnection &connection, const TfwContext &context)
        : TfwDocument(&controller, connection, context)
        , m_controller(controller)
    {
    }
    // The write modes are set before Attach. The counter component is fetched through a lambda, so
    // it is not created until the numbering asks for it.
    void AttachDeposit(TdcDepositoAlmacenCab *cab, TdcDepositoAlmacenLin *lin)
    {
        SetHeaderWrite(TfwHeaderWrite::Alone);
        SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
        TfwNumbering numbering = CounterNumbering(
            *this, [this] { return m_controller.Counters(); }, [] { return int(ccDeposito); });
        Attach(cab, lin, {QStringLiteral("Numero")}, numbering, QStringLiteral("Linea"), kDepositLineStep);
    }

protected:
    // Lines re-posted by a header rule leave the header's edit open.
    bool HoldHeaderRepost() const override { return m_controller.m_recalculating; }
    void HeaderDefaults() override { m_controller.headerDefaults(); }
    void LineDefaults() override { m_controller.lineNewRecord(); }
    // Broken rules leave lineBeforePost as raised errors, so the returned notes are empty whenever
    // this returns at all.
    TfwRuleNotes CheckLine() override
    {
        m_controller.lineBeforePost();
        return {};
    }

private:
    // A plain reference to the owner; the controller's destructor deletes the document explicitly,
    // while the controller is still there.
    TpcEdicionDepositoAlmacen &m_controller;
};

// ---- TpcEdicionDepositoAlmacen

TpcEdicionDepositoAlmacen::TpcEdicionDepositoAlmacen(
    QObject *owner, const TfwContext &context, const QString &userCentre)
    : TfwProcedureComponent(owner)
    , m_context(context)
    , m_userCentre(userCentre)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_cab = TfwDataComponent::Create<TdcDepositoAlmacenCab>(
        this, QStringLiteral("DepositoAlmacenCab"), m_connection, context);
    m_lin = TfwDataComponent::Create<TdcDepositoAlmacenLin>(
        this, QStringLiteral("DepositoAlmacenLin"), m_connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), m_connection, context);
    m_centres = new TkvBuscarDatosCentro(this, m_connection, context.Company);

    auto *variables = TfwMemoryDataComponent::Create<TDepositVariables>(this, QStringLiteral("Variables"));
    const TCompanySettings settings = CompanySettings(*m_connection, context);
    variables->MoneyFormat = settings->FmtMoneda;
    variables->BuildFields();
    m_variables = variables->DataSet();
    m_variables->Open();
    // The single row stays in insert state from here on. The writers call Edit only when they find
    // the set in browse state, so they work in both cases.
    m_variables->Append();

    // The header's own events before the document's: a closed deposit is
    // refused before anything else runs.
    DataSet *cab = m_cab->DataSet();
    cab->setEvent(DataSetEvent::BeforeEdit, [this](DataSet &) { headerBeforeEdit(); });
    // Remembers the customer the stored header had when its edit began; customerChanged compares
    // with it to decide whether the lines must be reworked.
    cab->setEvent(DataSetEvent::AfterEdit, [this](DataSet &) { m_customerBefore = IntegerOf(m_cab->VenCliente); });
    cab->setEvent(DataSetEvent::BeforeDelete, [this](DataSet &) {
        if (Closed()) {
            if (ShowMessageBar)
                ShowMessageBar(DepositClosedText());
            Abort();
        }
    });
    m_document = new TDepositDocument(*this, *m_connection, context);
    m_document->AttachDeposit(m_cab, m_lin);
    // The document reports line changes here so that the shown sum follows them without each rule
    // asking for it.
    connect(m_document, &TfwDocument::LinesChanged, this, [this](int) { SumLineAmounts(); });

    // The user's centre gives the first series and warehouse.
    if (!m_userCentre.trimmed().isEmpty()) {
        m_centres->Centro = m_userCentre;
        if (m_centres->Execute(false)) {
            m_centreFound = true;
            // A centre without a series of its own counts as series 1.
            m_centreSeries = m_centres->Serie != 0 ? m_centres->Serie : 1;
            m_centreWarehouse = m_centres->Almacen;
        }
    }
    // Both calls come after AttachDeposit. The line rules wrap the event handlers they find, so
    // installed earlier they would not include the document's.
    installHeaderRules();
    installLineRules();
}

TpcEdicionDepositoAlmacen::~TpcEdicionDepositoAlmacen()
{
    // The document puts the components' events back before they go.
    delete m_document;
    m_document = nullptr;
}

TfwDocument &TpcEdicionDepositoAlmacen::Document() const
{
    return *m_document;
}

bool TpcEdicionDepositoAlmacen::Closed() const
{
    // With no deposit loaded this is false, so the rules that refuse changes let an empty card
    // through.
    return m_cab->Active() && !m_cab->IsEmpty() && m_cab->Closed();
}

int TpcEdicionDepositoAlmacen::exemptSeries() const
{
    return CompanySettings(*m_connection, m_context)->SerieIVAExento;
}

// ---- created on first use

TdcClientes *TpcEdicionDepositoAlmacen::Customers()
{
    if (!m_customers) {
        const TfwHourglass hourglass;
        m_customers = m_cab->CreateCompanion<TdcClientes>(this, QStringLiteral("Clientes"));
    }
    return m_customers;
}

TdcContadores *TpcEdicionDepositoAlmacen::Counters()
{
    if (!m_counters)
        m_counters = m_cab->CreateCompanion<TdcContadores>(this, QStringLiteral("Contadores"));
    return m_counters;
}

// Asked by customer, product and lot without a warehouse, which is what closing needs; the check
// of an exit uses LotStockInWarehouse, which adds the warehouse.
TkvGetStockPartida *TpcEdicionDepositoAlmacen::LotStock()
{
    if (!m_lotStock)
        m_lotStock = new TkvGetStockPartida(this, m_connection);
    return m_lotStock;
}

TkvGetStockPartidaAlmacen *TpcEdicionDepositoAlmacen::LotStockInWarehouse()
{
    if (!m_lotStockInWarehouse)
        m_lotStockInWarehouse = new TkvGetStockPartidaAlmacen(this, m_connection);
    return m_lotStockInWarehouse;
}

TkvGetPrimeraEntradaPartida *TpcEdicionDepositoAlmacen::FirstEntry()
{
    if (!m_firstEntry)
        m_firstEntry = new TkvGetPrimeraEntradaPartida(this, m_connection);
    return m_firstEntry;
}

// Made from the line component but kept apart from it, so moving through these lines does not move
// the card's own cursor.
TdcDepositoAlmacenLin *TpcEdicionDepositoAlmacen::InvoiceLines()
{
    if (!m_invoiceLines)
        m_invoiceLines = m_lin->CreateCompanion<TdcDepositoAlmacenLin>(this, QStringLiteral("DepositoAlmacenLinFra"));
    return m_invoiceLines;
}

TdcVendedores *TpcEdicionDepositoAlmacen::agents()
{
    if (!m_agents)
        m_agents = m_cab->CreateCompanion<TdcVendedores>(this, QStringLiteral("Vendedores"));
    return m_agents;
}

TdcMonedas *TpcEdicionDepositoAlmacen::currencies()
{
    if (!m_currencies)
        m_currencies = m_cab->CreateCompanion<TdcMonedas>(this, QStringLiteral("Monedas"));
    return m_currencies;
}

TdcTiposIVA *TpcEdicionDepositoAlmacen::vatTypes()
{
    if (!m_vatTypes)
        m_vatTypes = m_cab->CreateCompanion<TdcTiposIVA>(this, QStringLiteral("TiposIVA"));
    return m_vatTypes;
}

TdcProductosStocks *TpcEdicionDepositoAlmacen::stocks()
{
    if (!m_stocks)
        m_stocks = m_cab->CreateCompanion<TdcProductosStocks>(this, QStringLiteral("ProductosStocks"));
    return m_stocks;
}

TdcProductosUnidadesMed *TpcEdicionDepositoAlmacen::units()
{
    if (!m_units)
        m_units = m_cab->CreateCompanion<TdcProductosUnidadesMed>(this, QStringLiteral("ProductosUnidadesMed"));
    return m_units;
}

TspGetCotizacionMoneda *TpcEdicionDepositoAlmacen::rates()
{
    if (!m_rates)
        m_rates = new TspGetCotizacionMoneda(this, m_connection);
    return m_rates;
}

// A second header component for looking up typed numbers. Searching with m_cab itself would
// replace the record that is being edited.
TdcDepositoAlmacenCab *TpcEdicionDepositoAlmacen::numberProbe()
{
    if (!m_numberProbe)
        m_numberProbe = m_cab->CreateCompanion<TdcDepositoAlmacenCab>(this, QStringLiteral("DepositoAlmacenCabBuscar"));
    return m_numberProbe;
}

// ---- selection

void TpcEdicionDepositoAlmacen::SelectDeposit(const QVariant &key)
{
    m_cab->SelectByPK(key);
    SelectDepositLines(m_cab->IsEmpty() ? QString() : m_cab->Numero->AsString());
}

void TpcEdicionDepositoAlmacen::SelectDepositLines(const QString &numero)
{
    // An empty number is passed as a null value instead of an empty string.
    m_lin->SelectWhere(m_context.Company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"),
        numero.isEmpty() ? QVariant() : QVariant(numero), QStringLiteral("="));
    // What was remembered for repeating a product or comparing an edited line belongs to the
    // previous deposit and must not carry over.
    m_copyProduct.clear();
    m_copyLot.clear();
    m_editProduct.clear();
    m_editUnits = Currency();
    m_editAmount = Currency();
    SumLineAmounts();
}

void TpcEdicionDepositoAlmacen::ReloadKeepingLine()
{
    // The line number is noted before the reload, because the cursor position does not outlast it.
    // With no line, or if that line is gone, the cursor ends on the first one.
    const int linea = m_lin->Active() && !m_lin->IsEmpty() ? IntegerOf(m_lin->Linea) : 0;
    SelectDeposit(m_cab->Numero->Value());
    const ControlsOff off(m_lin->DataSet());
    for (m_lin->First(); !m_lin->Eof(); m_lin->Next())
        if (IntegerOf(m_lin->Linea) == linea)
            return;
    m_lin->First();
}

Currency TpcEdicionDepositoAlmacen::SumLineAmounts()
{
    // A header still being inserted has no stored lines to add up, so its sum is zero and the
    // document is not asked.
    const bool stored = m_cab->Active() && !m_cab->IsEmpty() && m_cab->State() != DataSetState::Insert;
    const Currency sum = stored ? m_document->LineTotal(QStringLiteral("Importe")) : Currency();
    if (m_variables->State() == DataSetState::Browse)
        m_variables->Edit();
    m_variables->FieldByName(QStringLiteral("SumaImportes"))->setAsCurrency(sum);
    return sum;
}

// ---- header rules

void TpcEdicionDepositoAlmacen::headerDefaults()
{
    const TCompanySettings settings = CompanySettings(*m_connection, m_context);
    // The central warehouse goes in first. Setting Centro below fires centreChanged, which
    // replaces it with the centre's warehouse; in the opposite order the central one would win.
    m_cab->Almacen->setAsString(settings->AlmacenCentral);
    m_customerBefore = 0;
    // A centre that does not exist is left for the user to choose.
    if (m_centreFound)
        m_cab->Centro->setAsString(m_userCentre);
}

void TpcEdicionDepositoAlmacen::headerBeforeEdit()
{
    // A closed deposit can still enter edit in two cases: while ReopenDeposit is running, and
    // while the user types in the number field. The second is navigation, because goToTypedNumber
    // cancels that edit before it loads another deposit.
    if (!Closed() || m_reopening || (EditingNumber && EditingNumber()))
        return;
    if (ShowMessageBar)
        ShowMessageBar(DepositClosedText());
    Abort();
}

// Validation handlers load and check the related record, and change handlers then use what was
// loaded. Several assignments here fire further handlers, so a new rule should be checked against
// m_changingCustomer, m_goingToNumber and m_recalculating.
void TpcEdicionDepositoAlmacen::installHeaderRules()
{
    TdcDepositoAlmacenCab &cab = *m_cab;
    cab.Centro->OnValidate = [this](Field &field) {
        if (IsBlankValue(&field))
            return;
        m_centres->Centro = field.AsString();
        if (m_centres->Execute(true)) {
            // Kept for centreChanged, which runs after a successful validation and applies both
            // values to the header.
            m_centreSeries = m_centres->Serie != 0 ? m_centres->Serie : 1;
            m_centreWarehouse = m_centres->Almacen;
        }
    };
    cab.Centro->OnChange = [this](Field &) { centreChanged(); };
    cab.Serie->OnValidate = [this](Field &) {
        // The series can be changed only in a new header that has no number yet.
        if (m_cab->State() == DataSetState::Edit || !IsBlankValue(m_cab->Numero))
            RaiseStop(QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    };
    cab.Serie->OnChange = [this](Field &field) {
        const int exempt = exemptSeries();
        // Entering the exempt series forces the exempt regime, whose own change event then reworks
        // the VAT of the lines.
        if (exempt != 0 && IntegerOf(&field) == exempt)
            m_cab->RegimenIVA->setAsInteger(kExento);
    };
    cab.VenCliente->OnValidate = [this](Field &field) {
        const TfwHourglass hourglass;
        Customers()->SelectByPKOrRaise(IntegerOf(&field));
        Customers()->CheckUseInDocument();
    };
    cab.VenCliente->OnChange = [this](Field &) { customerChanged(); };
    const auto invoicingCustomer = [this](Field &field) { Customers()->SelectByPKOrRaise(IntegerOf(&field)); };
    cab.FraCliente->OnValidate = invoicingCustomer;
    cab.FraCliente->OnChange = invoicingCustomer;
    cab.Agente->OnValidate = [this](Field &field) {
        if (!IsBlankValue(&field))
            agents()->SelectByPKOrRaise(field.AsString());
    };
    cab.Moneda->OnValidate = [this](Field &field) {
        if (IsBlankValue(&field)) {
            // Without a currency the company's number of decimals applies; otherwise the currency
            // record decides.
            m_cab->MonedaDecimales->setAsInteger(CompanySettings(*m_connection, m_context)->Decimales);
            return;
        }
        currencies()->SelectByPKOrRaise(field.AsString());
        m_cab->MonedaDecimales->setValue(
            currencies()->DataSet()->FieldByName(QStringLiteral("DecimalesImportes"))->Value());
    };
    cab.Moneda->OnChange = [this](Field &) { currencyRate(); };
    cab.Fecha->OnChange = [this](Field &) { currencyRate(); };
    cab.RegimenIVA->OnChange = [this](Field &) { RecalculateLines(true); };
    cab.Almacen->OnChange = [this](Field &) { RecalculateLines(false); };
    cab.Numero->OnChange = [this](Field &) {
        // Numbers set by the document, and those cleared or loaded under m_goingToNumber, are not
        // typed by the user and must not start a search.
        if (!m_document->SettingNumber() && !m_goingToNumber)
            goToTypedNumber();
    };
}

void TpcEdicionDepositoAlmacen::centreChanged()
{
    if (IsBlankValue(m_cab->Centro))
        return;
    if (m_cab->State() == DataSetState::Insert && IntegerOf(m_cab->Serie) != m_centreSeries) {
        m_cab->Serie->setAsInteger(m_centreSeries);
        // Clearing the number fires its change event; the flag keeps that from being taken as a
        // typed, empty number.
        const QScopedValueRollback<bool> blanking(m_goingToNumber, true);
        m_cab->Numero->Clear();
    }
    m_cab->Almacen->setAsString(m_centreWarehouse);
}

void TpcEdicionDepositoAlmacen::customerChanged()
{
    {
        const TfwHourglass hourglass;
        // The fill may change the regime, which would start RecalculateLines while the header is
        // half filled. The flag holds that back, and the lines are reworked once further down.
        const QScopedValueRollback<bool> changing(m_changingCustomer, true);
        const QScopedValueRollback<bool> blanking(m_goingToNumber, true);
        try {
            FillDepositFromCustomer(*m_cab, *Customers(), exemptSeries());
        } catch (...) {
            // The state is read before Cancel, which ends the insert. A failed fill thus drops the
            // whole edit, and a new deposit starts again blank before the error goes on.
            const bool inserting = m_cab->State() == DataSetState::Insert;
            m_cab->Cancel();
            if (inserting)
                m_document->NewDocument();
            throw;
        }
    }
    const int customer = IntegerOf(m_cab->VenCliente);
    // Lines are reworked only when a known customer gives way to another. Going from 12 to 15 with
    // lines present does it; the first customer of a new deposit does not, as m_customerBefore is
    // then 0.
    if (m_customerBefore != 0 && customer != m_customerBefore && m_lin->Active() && !m_lin->IsEmpty()) {
        try {
            // The header is stored first because RecalculateLines posts the lines with the
            // header's re-post held back, so the new customer would otherwise not be written
            // before them.
            m_cab->Post();
        } catch (...) {
            m_cab->Cancel();
            throw;
        }
        RecalculateLines(true);
    }
    m_customerBefore = customer;
}

void TpcEdicionDepositoAlmacen::currencyRate()
{
    double rate = 0;
    if (!IsBlankValue(m_cab->Moneda)) {
        TspGetCotizacionMoneda *r = rates();
        r->Moneda = m_cab->Moneda->AsString();
        r->Fecha = m_cab->Fecha->AsDateTime();
        r->Execute();
        rate = r->Cotizacion;
    }
    // A blank currency or a rate of 0 is stored as 1, so amounts can be converted without a zero
    // rate.
    m_cab->Cotizacion->setAsFloat(rate != 0 ? rate : 1);
}

// Treats a typed number as a request to go to that deposit. From a stored header the edit is
// cancelled, then the deposit is loaded or the user is told it does not exist. From a new header
// an existing number drops the insert and loads that deposit, while an unknown one stays as typed.
void TpcEdicionDepositoAlmacen::goToTypedNumber()
{
    const QScopedValueRollback<bool> going(m_goingToNumber, true);
    // Read before any Cancel, which would put the old number back in the field.
    const QString number = m_cab->Numero->AsString().trimmed();
    TdcDepositoAlmacenCab *probe = numberProbe();
    const bool found = !number.isEmpty() && probe->SelectByPK(number);
    probe->Close();
    if (m_cab->State() == DataSetState::Edit) {
        m_cab->Cancel();
        if (found) {
            m_cab->SelectByPKOrRaise(number);
            SelectDepositLines(number);
            return;
        }
        Tell(Ask, DepositMissingNumberText() + number);
        if (FocusNumber)
            FocusNumber();
        return;
    }
    if (m_cab->State() == DataSetState::Insert && found) {
        m_cab->Cancel();
        m_cab->SelectByPKOrRaise(number);
        SelectDepositLines(number);
    }
}

void TpcEdicionDepositoAlmacen::AssignNumber()
{
    // The series is checked before the state, so a missing one is reported on a stored header as
    // well. The number is taken only during an insert.
    if (IntegerOf(m_cab->Serie) == 0)
        RaiseFieldError(m_cab->Serie, kNotFilled, m_cab->Numero);
    if (m_cab->State() != DataSetState::Insert)
        return;
    const TfwHourglass hourglass;
    m_document->TakeNumber();
}

// ---- line rules

void TpcEdicionDepositoAlmacen::installLineRules()
{
    DataSet *ds = m_lin->DataSet();
    // Appends a step to an event without losing the handler already there. The earlier handler
    // runs first, and if it raises, the step does not run.
    const auto chain = [ds](DataSetEvent event, const std::function<void()> &step) {
        const DataSet::EventHandler previous = ds->event(event);
        ds->setEvent(event, [previous, step](DataSet &d) {
            if (previous)
                previous(d);
            step();
        });
    };
    chain(DataSetEvent::BeforeInsert, [this] { lineBeforeInsert(); });
    chain(DataSetEvent::AfterInsert, [this] {
        m_editProduct.clear();
        m_editUnits = Currency();
        m_editAmount = Currency();
    });
    chain(DataSetEvent::AfterEdit, [this] {
        if (!IsBlankValue(m_lin->Producto))
            LoadProductInfo(m_lin->Producto->AsString(), m_lin->Almacen->AsString());
        m_editProduct = m_lin->Producto->AsString();
        // The stored units are kept for lineBeforePost, which must discount them from the stock
        // when an exit is edited.
        m_editUnits = AmountOf(m_lin->Unidades);
        m_editAmount = AmountOf(m_lin->Importe);
    });
    chain(DataSetEvent::AfterPost, [this] { clearProductInfo(); });
    chain(DataSetEvent::AfterCancel, [this] { clearProductInfo(); });
    chain(DataSetEvent::AfterDelete, [this] {
        clearProductInfo();
        SumLineAmounts();
    });

    TdcDepositoAlmacenLin &lin = *m_lin;
    // The sign is corrected before the units are derived, so an exit typed as 5 is worked on as
    // -5; the amount comes last.
    lin.Cantidad->OnChange = [this](Field &field) {
        signOfExit(field);
        m_lin->Unidades->setAsCurrency(m_lin->GetExpectedUnits());
        recalculateLineAmount();
    };
    lin.CantidadDUA->OnChange = [this](Field &field) {
        signOfExit(field);
        recalculateLineAmount();
    };
    lin.Unidades->OnChange = [this](Field &field) { signOfExit(field); };
    lin.Precio->OnChange = [this](Field &) {
        // While a product is applied, the amount is calculated once at the end. While the price is
        // being derived from a typed amount, recalculating would overwrite that amount.
        if (!m_applyingProduct && !m_derivingPrice)
            recalculateLineAmount();
    };
    lin.IVA->OnChange = [this](Field &) { recalculateLineAmount(); };
    lin.RE->OnChange = [this](Field &) { recalculateLineAmount(); };
    lin.Importe->OnChange = [this](Field &field) {
        // Only an amount typed by the user goes back into the price. Amounts written by the
        // calculation or while a product is applied must not, or price and amount would keep
        // rewriting each other.
        if (m_computingAmount || m_applyingProduct)
            return;
        signOfExit(field);
        const Currency quantity = AmountOf(m_lin->CantidadDUA);
        if (quantity == Currency())
            return;
        // Amount 100 with CantidadDUA 8 gives price 12.5, and an exit of -100 and -8 gives the
        // same. With 3 the rounded price need not multiply back to 100, hence the flag that leaves
        // the typed amount alone.
        const QScopedValueRollback<bool> deriving(m_derivingPrice, true);
        m_lin->Precio->setAsCurrency(QuotientOrZero(AmountOf(&field), quantity));
    };
    lin.Producto->OnValidate = [this](Field &field) {
        if (!IsBlankValue(&field))
            CheckLineProduct(field.AsString());
    };
    lin.Producto->OnChange = [this](Field &) {
        // ApplyLineProduct compares the new code with m_editProduct to see whether the product
        // changed, so the member is updated only afterwards.
        ApplyLineProduct();
        m_editProduct = m_lin->Producto->AsString();
    };
    // The unit is checked against the product the line already has. During the filling of a new
    // product this check returns at once, because m_applyingProduct is set.
    lin.UnidadMedida->OnValidate = [this](Field &) { CheckLineProduct(m_editProduct); };
    lin.UnidadMedida->OnChange = [this](Field &) { ApplyLineProduct(); };
    lin.Almacen->OnChange = [this](Field &field) {
        if (!m_recalculating && !IsBlankValue(m_lin->Producto))
            LoadProductInfo(m_lin->Producto->AsString(), field.AsString());
    };
    lin.TipoIVA->OnValidate = [this](Field &field) {
        if (!IsBlankValue(&field))
            vatTypes()->SelectByPKOrRaise(field.AsString());
    };
    lin.TipoIVA->OnChange = [this](Field &field) {
        // Both percentages start at zero, so a blank or unknown type leaves none behind. For a
        // type with IVA 21 and RE 5.2, regime 1 gives 21 and 5.2, while regime 0 gives 21 and 0.
        m_lin->IVA->setAsCurrency(Currency());
        m_lin->RE->setAsCurrency(Currency());
        if (IsBlankValue(&field) || !vatTypes()->SelectByPK(field.AsString()))
            return;
        const DataSet *type = vatTypes()->DataSet();
        m_lin->IVA->setAsCurrency(AmountOf(type->FieldByName(QStringLiteral("IVA"))));
        if (IntegerOf(m_cab->RegimenIVA) == kConRecargo)
            m_lin->RE->setAsCurrency(AmountOf(type->FieldByName(QStringLiteral("RE"))));
    };
}

void TpcEdicionDepositoAlmacen::lineBeforeInsert()
{
    const bool any = m_lin->Active() && !m_lin->IsEmpty();
    if (any && m_lin->State() == DataSetState::Browse) {
        m_nextLine = IntegerOf(m_lin->Linea) + kDepositLineStep;
        m_copyProduct = m_lin->Producto->AsString();
        m_copyLot = m_lin->Partida->AsString();
    } else if (!any) {
        m_nextLine = kDepositLineStep;
        m_copyProduct.clear();
        m_copyLot.clear();
    }
    // The new line fills itself from the product it repeats.
    m_editProduct.clear();
}

void TpcEdicionDepositoAlmacen::lineNewRecord()
{
    const TCompanySettings settings = CompanySettings(*m_connection, m_context);
    m_lin->Linea->setAsInteger(m_nextLine > 0 ? m_nextLine : kDepositLineStep);
    if (IntegerOf(m_cab->RegimenIVA) != kExento && !settings->TipoIVA.trimmed().isEmpty())
        m_lin->TipoIVA->setAsString(settings->TipoIVA);
    // The warehouse comes before the product, because the product's events read the line's
    // warehouse to look up the stock. The product in turn may replace the default VAT type set
    // above.
    m_lin->Almacen->setValue(m_cab->Almacen->Value());
    if (!m_copyProduct.trimmed().isEmpty())
        m_lin->Producto->setAsString(m_copyProduct);
    if (!m_copyLot.trimmed().isEmpty())
        m_lin->Partida->setAsString(m_copyLot);
}

void TpcEdicionDepositoAlmacen::lineBeforePost()
{
    // Lines rewritten by RecalculateLines skip these checks, since a header change alters their
    // VAT and amount but not their units or lot.
    if (m_recalculating)
        return;
    TdcDepositoAlmacenLin &lin = *m_lin;
    // A line without a price may lack a VAT type, and so may any line in a regime without VAT.
    if (AmountOf(lin.Precio) != Currency() && !regimeWithoutVAT(IntegerOf(m_cab->RegimenIVA))
        && IsBlankValue(lin.TipoIVA))
        RaiseFieldError(lin.TipoIVA, kNotFilled, lin.Producto);
    if (lin.GetLineKind() == 0 && IsBlankValue(lin.Almacen))
        RaiseFieldError(lin.Almacen, kNotFilled, lin.Producto);
    const Currency units = AmountOf(lin.Unidades);
    // From here on the rules concern exits that move units of a product; entries, zero units and
    // lines without a product are done.
    if (IntegerOf(lin.TipoMov) != kMovSalida || units == Currency() || IsBlankValue(lin.Producto))
        return;
    if (IsBlankValue(lin.Partida))
        RaiseFieldError(lin.Partida, kNotFilled, lin.Producto);
    if (IntegerOf(lin.Destinatario) == 0)
        RaiseFieldError(lin.Destinatario, kNotFilled, lin.Producto);
    const Currency stock = LotStockInWarehouse()->Execute(m_context.Company, IntegerOf(m_cab->VenCliente),
        lin.Producto->AsString(), lin.Almacen->AsString(), lin.Partida->AsString());
    // An edited exit's stored units are in the stock already.
    const Currency before = m_lin->State() == DataSetState::Insert ? Currency() : m_editUnits;
    // Exit units are negative. With a lot stock of 10 and an exit changed from -4 to -12, the sum
    // is -12 + 10 + 4 = 2 and it passes; changed to -15 it is -1 and is refused. A new exit of -5
    // against a stock of 3 gives -2 and is refused.
    if (units + stock - before < Currency())
        RaiseStop(DepositStockText().arg(lin.Partida->AsString()));
}

// Turns a positive value on an exit line negative, so 5 becomes -5. A value already negative is
// left alone, so the change event fired by this assignment finds nothing more to do.
void TpcEdicionDepositoAlmacen::signOfExit(Field &field)
{
    if (IntegerOf(m_lin->TipoMov) == kMovSalida && AmountOf(&field) > Currency())
        field.setAsCurrency(-AmountOf(&field));
}

void TpcEdicionDepositoAlmacen::recalculateLineAmount()
{
    if (m_computingAmount)
        return;
    // CalculateImporte writes the amount, whose change event would otherwise derive a new price
    // from it.
    const QScopedValueRollback<bool> computing(m_computingAmount, true);
    m_lin->CalculateImporte(m_cab);
}

void TpcEdicionDepositoAlmacen::clearProductInfo()
{
    if (m_variables->State() == DataSetState::Browse)
        m_variables->Edit();
    m_variables->FieldByName(QStringLiteral("StockActual"))->setAsCurrency(Currency());
    for (const char *name : {"ReferenciaProducto", "CategoriaProducto", "ComentarioProducto"})
        m_variables->FieldByName(QLatin1String(name))->Clear();
}

// Validates a product with the unit the line will have. For the product the line already holds
// that is the line's own unit; for a new one it is the sales unit or, failing that, the base unit.
void TpcEdicionDepositoAlmacen::CheckLineProduct(const QString &code)
{
    if (code.trimmed().isEmpty() || m_applyingProduct || m_checkingProduct)
        return;
    const QScopedValueRollback<bool> checking(m_checkingProduct, true);
    const TfwHourglass hourglass;
    LoadProductInfo(code, m_lin->Almacen->AsString());
    m_products->CheckUseInDocument();
    QString unit;
    if (code == m_editProduct)
        unit = m_lin->UnidadMedida->AsString();
    else
        unit = IsBlankValue(m_products->UnidadMedidaVenta) ? m_products->UnidadMedidaBase->AsString()
                                                           : m_products->UnidadMedidaVenta->AsString();
    // The base unit needs no record of its own; any other unit must exist for this product or the
    // change is refused.
    if (!unit.trimmed().isEmpty() && unit != m_products->UnidadMedidaBase->AsString())
        units()->SelectByPKOrRaise(QVariantList {code, unit});
}

void TpcEdicionDepositoAlmacen::ApplyLineProduct()
{
    if (IsBlankValue(m_lin->Producto) || m_applyingProduct)
        return;
    const TfwHourglass hourglass;
    {
        // Filling the line sets fields whose own rules would call back into this method, check the
        // unit or recalculate the amount. The flag silences them until the block ends, and the
        // amount is then calculated once.
        const QScopedValueRollback<bool> applying(m_applyingProduct, true);
        struct Amount {
            TpcEdicionDepositoAlmacen *c;
            ~Amount()
            {
                try {
                    c->recalculateLineAmount();
                } catch (...) {
                }
            }
        };
        const QString code = m_lin->Producto->AsString();
        LoadProductInfo(code, m_lin->Almacen->AsString());
        // A change of unit also comes through here, with the same product. Description, attributes
        // and VAT type are then kept as the user left them, and only the factor is renewed.
        if (code != m_editProduct) {
            FillDepositLineFromProduct(*m_lin, *m_products);
            SetDepositLineTipoIVA(*m_cab, *m_lin, *m_products);
        }
        // Stays zero when the line has no unit or the product has no record for it.
        Currency factor;
        if (!IsBlankValue(m_lin->UnidadMedida)
            && units()->SelectByPK(QVariantList {code, m_lin->UnidadMedida->AsString()}))
            factor = units()->GetCantidad();
        m_lin->CantPorUnidadMedida->setAsCurrency(factor);
    }
    recalculateLineAmount();
}

// Raises if the product does not exist and otherwise leaves m_products on it, which the callers
// rely on when they copy from or check that record. A missing stock record counts as zero stock.
void TpcEdicionDepositoAlmacen::LoadProductInfo(const QString &code, const QString &warehouse)
{
    const TfwHourglass hourglass;
    m_products->SelectByPKOrRaise(code);
    Currency stock;
    if (stocks()->SelectByPK(QVariantList {code, warehouse}))
        stock = AmountOf(stocks()->StockActual);
    if (m_variables->State() == DataSetState::Browse)
        m_variables->Edit();
    m_variables->FieldByName(QStringLiteral("StockActual"))->setAsCurrency(stock);
    m_variables->FieldByName(QStringLiteral("ReferenciaProducto"))->setValue(m_products->Referencia->Value());
    m_variables->FieldByName(QStringLiteral("ComentarioProducto"))->setValue(m_products->Comentario->Value());
    m_variables->FieldByName(QStringLiteral("CategoriaProducto"))->setValue(m_products->Categoria->Value());
}

// Rewrites and posts each line after a header change; with vat true it also sets the VAT types
// again. It returns at once during its own run, during a change of customer and when there are no
// lines.
void TpcEdicionDepositoAlmacen::RecalculateLines(bool vat)
{
    if (m_recalculating || m_changingCustomer || !m_lin->Active() || m_lin->IsEmpty())
        return;
    const TfwHourglass hourglass;
    // Besides blocking re-entry, the flag switches off lineBeforePost and keeps the document from
    // re-posting the header, which may still be open for editing.
    const QScopedValueRollback<bool> recalculating(m_recalculating, true);
    const ControlsOff off(m_lin->DataSet());
    const TCompanySettings settings = CompanySettings(*m_connection, m_context);
    const int regime = IntegerOf(m_cab->RegimenIVA);
    try {
        for (m_lin->First(); !m_lin->Eof(); m_lin->Next()) {
            m_lin->Edit();
            const bool product = !IsBlankValue(m_lin->Producto);
            if (product)
                LoadProductInfo(m_lin->Producto->AsString(), m_lin->Almacen->AsString());
            if (vat && product) {
                SetDepositLineTipoIVA(*m_cab, *m_lin, *m_products);
            } else if (vat && regimeWithoutVAT(regime)) {
                m_lin->TipoIVA->Clear();
            } else if (vat) {
                const QString own = m_lin->TipoIVA->AsString();
                // The type is assigned again even if it is the same, so that its change event
                // reads the percentages for the new regime: moving from regime 0 to 1 keeps the
                // type but adds the surcharge.
                m_lin->TipoIVA->setAsString(own.trimmed().isEmpty() ? settings->TipoIVA : own);
            }
            recalculateLineAmount();
            m_lin->Post();
        }
    } catch (...) {
        // The failed line is taken out of edit before the cursor moves, since moving could try to
        // post it again.
        if (m_lin->IsEditing())
            m_lin->Cancel();
        m_lin->First();
        throw;
    }
    m_lin->First();
}

// ---- commands

void TpcEdicionDepositoAlmacen::InsertDepositLine()
{
    if (!m_lin->Active() || m_lin->IsEmpty())
        return;
    // After the reload the cursor stops on the first line whose number is not below the one
    // obtained.
    const int number = InsertLineNumber(m_lin->Linea, true);
    ReloadKeepingLine();
    const ControlsOff off(m_lin->DataSet());
    for (m_lin->First(); !m_lin->Eof(); m_lin->Next())
        if (IntegerOf(m_lin->Linea) >= number)
            return;
}

// Closes only if each entry line is in situation kRevisado and its lot has no stock left for this
// customer. Exits are not checked themselves. A refusal leaves the cursor on the offending line,
// so the user can see which one it was.
void TpcEdicionDepositoAlmacen::CloseDeposit()
{
    if (SaveChanges)
        SaveChanges();
    if (!AskSiNo(Ask, QStringLiteral("Cerrar Deposito"), QStringLiteral("¿Confirma el Cierre del Deposito?")))
        return;
    {
        const ControlsOff off(m_lin->DataSet());
        for (m_lin->First(); !m_lin->Eof(); m_lin->Next()) {
            if (IntegerOf(m_lin->TipoMov) != kMovEntrada)
                continue;
            if (IntegerOf(m_lin->Situacion) != kRevisado)
                RaiseStop(DepositCloseSituationText());
            const Currency stock = LotStock()->Execute(m_context.Company, IntegerOf(m_cab->VenCliente),
                m_lin->Producto->AsString(), m_lin->Partida->AsString());
            // The stock must be exactly zero: 2 left over refuses the closing, and so does a
            // negative figure.
            if (stock != Currency())
                RaiseStop(DepositCloseStockText().arg(m_lin->Partida->AsString()));
        }
        m_lin->First();
    }
    // The edit is opened while the deposit still counts as open, so headerBeforeEdit lets it
    // through; the new state applies from the post on.
    m_cab->Edit();
    m_cab->Estado->setAsInteger(kDepositoCerrado);
    m_cab->Post();
}

void TpcEdicionDepositoAlmacen::ReopenDeposit()
{
    if (SaveChanges)
        SaveChanges();
    if (!AskSiNo(Ask, QStringLiteral("Retroceder Deposito"), QStringLiteral("¿Confirma el Retroceso?")))
        return;
    // Without this flag headerBeforeEdit would refuse the edit of the closed deposit. It is reset
    // on leaving, even if the post fails, so the lock holds again.
    const QScopedValueRollback<bool> reopening(m_reopening, true);
    m_cab->Edit();
    m_cab->Estado->setAsInteger(kDepositoAbierto);
    m_cab->Post();
}

void TpcEdicionDepositoAlmacen::GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text)
{
    // Applies to header and lines alike: nothing of a closed deposit may be deleted, and the
    // question is not reached.
    if (Closed()) {
        TfwRuleNotes notes;
        AskNote(Ask, notes.Refuse(DepositClosedText()).Shown(TfwRuleLook::Sound));
        Abort();
    }
    // The header keeps the card's own question, which counts the lines.
    if (dataSet == m_lin->DataSet())
        text = QStringLiteral("¿Borrar Línea?");
}

void TpcEdicionDepositoAlmacen::OpenDeliveryNote()
{
    // Does nothing for a line without a delivery note or when no OpenModule callback has been set.
    if (!IsBlankValue(m_lin->Albaran) && OpenModule)
        OpenModule(QStringLiteral("TkvVE302"), m_lin->Albaran->Value());
}

} // namespace talvo::customs

#include "kvDepositoAlmacen.moc"
