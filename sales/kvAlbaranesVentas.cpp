/*
 * Runs the delivery-note editor: what the general sales editor needs to know about notes, and the
 * actions from adding a product to printing, charging and invoicing. The note's state steers it:
 * checkBeforeEdit decides by it what may change, and actions read it to choose between doing,
 * reprinting and refusing. A sale at the till goes from AddProduct to PassThroughCash, which
 * collects the payment, invoices the note and starts the next sale. The base and this class work
 * on the same header and lines, through Cab and Lin. Cash desk, display and point of sale come
 * from DeliveryNoteServices() and may be absent.
 */
#include "sales/kvAlbaranesVentas.h"

#include <QVariantList>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwDocumentStateChange.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/DeliveryNoteServices.h"
#include "sales/SalesEditorPrivate.h"
#include "sales/SalesLineRules.h"
#include "sales/SalesTexts.h"
#include "documents/TotalesFra.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvFacturarVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "stock/StockDocumentRules.h"
#include "stock/kvStock.h"

namespace talvo::sales {

using dataset::DataSetState;
using namespace controller;

namespace {

// The states of a note.
constexpr int kPrinted = 1;
// The values are ordered and compared with > and >=: 0 is still open, 1 printed, 2 invoiced, and
// anything above 2 is treated as historic.
constexpr int kInvoiced = 2;

// Charging cannot go on without a cash desk, so a missing one stops the action with a message
// instead of handing back null.
ISalesCashDeskOwner &cashDesk()
{
    ISalesCashDeskOwner *desk = DeliveryNoteServices().CashDesk.get();
    if (!desk)
        throw EStop(QStringLiteral("La caja no está disponible."));
    return *desk;
}

// For the steps that need the installed process, such as its dialogs. invoiceNote does not come
// through here, because it has a process of its own to fall back on.
ISalesDeliveryInvoicing &invoicing()
{
    ISalesDeliveryInvoicing *process = DeliveryNoteServices().Invoicing.get();
    if (!process)
        throw EStop(QStringLiteral("La facturación de albaranes no está disponible."));
    return *process;
}

// Null when no display is installed. The display is an extra, so callers test the pointer and
// carry on without it.
ISalesCustomerDisplay *display()
{
    return DeliveryNoteServices().Display.get();
}

} // namespace

const QString TpcEdicionAlbaranesVentas::FacturadoText
    = QStringLiteral("FACTURADO: No es posible modificar un Albarán Facturado. Si desea modificarlo debera retrocerder "
                     "primero la Factura.");
const QString TpcEdicionAlbaranesVentas::HistoricoText
    = QStringLiteral("HISTÓRICO: No es posible modificar un Albarán en Histórico");
const QString TpcEdicionAlbaranesVentas::ImpresoText
    = QStringLiteral("IMPRESO: Si desea modificarlo debera cambiarlo ha estado Edición.");
const QString TpcEdicionAlbaranesVentas::NoRightText = QStringLiteral("No tiene permiso para realizar esta acción");

// A copy of the values at this moment: an editor already built does not see later changes to the
// company's record.
TDeliveryNoteSettings TDeliveryNoteSettings::Of(const TkvRegistroEmpresa &company)
{
    return {.SerieTPV = company.SerieTPV,
        .SerieAbonos = company.SerieAbonos,
        .TPVClienteContado = company.TPVClienteContado,
        .TPVImporteMaxSinNIF = company.TPVImporteMaxSinNIF,
        .FormaPagoContado = company.FormaPagoContado,
        .ControlarProductosFitosanitarios = company.ControlarProductosFitosanitarios};
}

// The name handed to the base is the one of the total with VAT, the same field that total() reads.
TpcEdicionAlbaranesVentas::TpcEdicionAlbaranesVentas(QObject *owner, TfwConnection *connection,
    const TSalesDocumentEnvironment &environment, const TDeliveryNoteSettings &settings)
    : TpcSalesEditor(owner, connection, environment, "TotalAlbaranConIVA")
    , m_note(settings)
{
    AlbaranesVentasCab = TfwDataComponent::Create<TdcAlbaranesVentasCab>(
        this, QStringLiteral("Cab"), connection, TfwContext {.Company = environment.Company});
    AlbaranesVentasLin = TfwDataComponent::Create<TdcAlbaranesVentasLin>(
        this, QStringLiteral("Lin"), connection, TfwContext {.Company = environment.Company});
    // The same components under the base's general type; the typed pointers stay for the fields
    // that only a delivery note has, such as NumFactura.
    Cab = AlbaranesVentasCab;
    Lin = AlbaranesVentasLin;
    m_desglosarBases = new kvFacturarVentas::TkvDesglosarBasesAlbaran(this, connection);
    build();
    makeRulesSuspendable();
    // Without a point-of-sale service this changes nothing and the members keep their initial
    // values.
    LoadPOSSettings();
}

TpcEdicionAlbaranesVentas::~TpcEdicionAlbaranesVentas() = default;

// ---- what a note does of its own

QStringList TpcEdicionAlbaranesVentas::headerKeyFields() const
{
    return {QStringLiteral("Numero")};
}

int TpcEdicionAlbaranesVentas::counterCode() const
{
    return ccAlbaranVentas;
}

// The date is checked against the stock period, since the lines of a note move stock.
TfwRuleNotes TpcEdicionAlbaranesVentas::periodNotes(const QDate &date)
{
    return StockPeriodNotes(*m_connection, m_env.Company, date);
}

void TpcEdicionAlbaranesVentas::fillFromCustomer()
{
    FillDeliveryNoteFromCustomer(*Cab, *Clientes, m_env.Settings.Fill);
}

void TpcEdicionAlbaranesVentas::fillShipTo()
{
    FillDeliveryNoteShipTo(*Cab, *Clientes, *ClientesDirEnvio());
}

TfwSmallintField *TpcEdicionAlbaranesVentas::intrastatDeclarar() const
{
    return AlbaranesVentasCab->IntrastatDeclarar;
}

// Created at the first search and kept in the base's pointer. The cast holds only while that
// pointer is given nothing but this type.
TdcSalesHeader *TpcEdicionAlbaranesVentas::searchHeader()
{
    auto *finder = static_cast<TdcAlbaranesVentasCab *>(m_cabBusqueda);
    if (!finder) {
        lazy(finder, "CabBusqueda");
        m_cabBusqueda = finder;
    }
    return finder;
}

// Same pattern as searchHeader: made on first use, then the same object is returned.
TdcSalesKitComponent *TpcEdicionAlbaranesVentas::lineComponents()
{
    auto *components = static_cast<TdcAlbaranesVentasLinComponentes *>(m_linComponentes);
    if (!components) {
        lazy(components, "LinComponentes");
        m_linComponentes = components;
    }
    return components;
}

void TpcEdicionAlbaranesVentas::newLineDefaults()
{
    // A new line has no stored movement to count back.
    Stock->ClearPrevious();
}

TfwBCDField *TpcEdicionAlbaranesVentas::saleLimitQuantity() const
{
    return Lin->Cantidad;
}

void TpcEdicionAlbaranesVentas::storedTotals(TTotalesFra &totals)
{
    m_desglosarBases->Calculate(m_env.Company, Cab->Numero->AsString(), totals);
}

// With 5 units stored and the line changed to 8, only 3 more are needed. Product, warehouse,
// serial number, attributes and expiry date are taken too, so the 5 are counted back where they
// were taken from.
void TpcEdicionAlbaranesVentas::afterLineEdit()
{
    // The stored line's movement is counted back when the edited line is
    // checked: only the difference has to be in stock.
    Stock->SetPrevious(Lin->Producto->AsString(), Lin->Almacen->AsString(), Lin->NumeroSerie->AsString(),
        Lin->Atributo1->AsString(), Lin->Atributo2->AsString(), Lin->Atributo3->AsString(),
        Lin->FechaCaducidad->AsDateTime().date(), ValueOf(Lin->Unidades));
}

void TpcEdicionAlbaranesVentas::afterLinePostingChecks(bool inserting)
{
    // An earlier edit may have left its movement in Stock; counted back for a new line, it would
    // make units look available that are not.
    if (inserting)
        Stock->ClearPrevious();
    // Text and free lines move no stock.
    if (!LineHasProduct(*Lin))
        return;
    // Positive units leave the warehouse; a return (negative units) enters it.
    Stock->Check(Lin->Producto->AsString(), Lin->Almacen->AsString(), Lin->NumeroSerie->AsString(),
        Lin->Atributo1->AsString(), Lin->Atributo2->AsString(), Lin->Atributo3->AsString(),
        Lin->FechaCaducidad->AsDateTime().date(), ValueOf(Lin->Unidades), Cab->Fecha->AsDateTime().date(),
        Lin->DimVariantes->AsInteger(), true, true);
}

// ---- point of sale

void TpcEdicionAlbaranesVentas::LoadPOSSettings()
{
    // The settings are read once per call; ApplyPOSSettings can also be given them directly.
    if (ISalesPointOfSale *pos = DeliveryNoteServices().PointOfSale.get())
        ApplyPOSSettings(pos->LoadSettings());
}

void TpcEdicionAlbaranesVentas::ApplyPOSSettings(const TPointOfSaleSettings &settings)
{
    m_salesmanRequired = settings.VendedorObligatorio;
    // A desk name of blanks alone counts as none and becomes "CENTRAL", so later steps have a desk
    // to look for.
    m_cashDesk = settings.Caja.trimmed().isEmpty() ? QStringLiteral("CENTRAL") : settings.Caja;
    m_quickMode = settings.ModoRapido;
    m_displayOn = settings.VisorActivo != 0;
    m_defaultSalesman = settings.Vendedor.trimmed();
    // Called for "off" as well as "on", so that the display follows a change of the setting.
    if (ISalesCustomerDisplay *d = display())
        d->Activate(m_displayOn);
}

void TpcEdicionAlbaranesVentas::ShowDisplayWelcome()
{
    if (ISalesCustomerDisplay *d = display())
        d->ShowWelcome();
}

void TpcEdicionAlbaranesVentas::CloseCustomerDisplay()
{
    if (ISalesCustomerDisplay *d = display())
        d->Close();
}

// ---- life cycle

void TpcEdicionAlbaranesVentas::NewHeaderDefaults()
{
    // The general defaults go first, so that the till's own customer, series and salesman replace
    // them.
    TpcSalesEditor::NewHeaderDefaults();
    if (m_posMode) {
        // Zero means not configured here and for the series. The customer is set first, so series
        // and salesman have the last word over anything that setting the customer may fill.
        if (m_note.TPVClienteContado != 0)
            Cab->VenCliente->setAsInteger(m_note.TPVClienteContado);
        if (m_note.SerieTPV != 0)
            Cab->Serie->setAsInteger(m_note.SerieTPV);
        if (!m_defaultSalesman.isEmpty())
            Cab->Vendedor->setAsString(m_defaultSalesman);
        if (m_salesmanRequired && Card) {
            try {
                Card->FocusField(Cab->Vendedor);
            } catch (...) {
                // The focus is a help; a card that cannot give it loses nothing.
            }
        }
    }
    // Outside the till too: each new note greets on the display when there is one.
    ShowDisplayWelcome();
}

// State 0 passes. At the till a printed note is refused outright; elsewhere the user may agree to
// change it. Invoiced and historic notes are refused everywhere, unless the guard is open.
void TpcEdicionAlbaranesVentas::checkBeforeEdit(bool editing)
{
    // Opened by the editor for its own changes, as PassThroughCash does to store the payment
    // method on a printed note.
    if (Guarded(TSalesGuard::PermitirCambioHistorico))
        return;
    // The number's own box stays open: typing another number moves to it.
    if (editing && Card && Card->HasFocus(Cab->Numero))
        return;
    const int estado = Cab->Estado->AsInteger();
    // The reason goes to the card's message bar when there is a card; the change is aborted either
    // way.
    const auto refuse = [this](const QString &text) {
        if (Card)
            Card->ShowMessageBar(text);
        Abort();
    };
    if (estado == kInvoiced)
        refuse(FacturadoText);
    // State 2 has been dealt with just above, so this is reached with 3 or more.
    if (estado > kPrinted)
        refuse(HistoricoText);
    if (estado == kPrinted) {
        if (m_posMode)
            refuse(ImpresoText);
        if (!AskYes(m_ask, QStringLiteral("El Albarán está Impreso. ¿Desea modificarlo?"), 2))
            Abort();
    }
}

void TpcEdicionAlbaranesVentas::checkHeaderBeforePost()
{
    // Asked only at the till, and only when its settings make the salesman compulsory.
    if (m_posMode && m_salesmanRequired && blankText(Cab->Vendedor))
        RaiseFieldError(Cab->Vendedor, QStringLiteral("No puede quedarse sin rellenar."));
    // A note saved without customer is a counter sale.
    if (Cab->State() == DataSetState::Insert && (Cab->VenCliente->IsNull() || Cab->VenCliente->AsInteger() == 0)
        && m_note.TPVClienteContado != 0)
        Cab->VenCliente->setAsInteger(m_note.TPVClienteContado);
}

// Reads the figure already calculated and works nothing out itself, so callers that depend on
// pending edits run UpdateTotals() first.
Currency TpcEdicionAlbaranesVentas::total() const
{
    return Variables->FieldByName(QStringLiteral("TotalAlbaranConIVA"))->AsCurrency();
}

// The message about credit notes only informs; the line is already stored. With 5 as the series
// for credit notes and 3 for the till, a total of -12 in series 1 brings it up, while series 3 and
// 5 stay quiet.
void TpcEdicionAlbaranesVentas::LinesAfterPost()
{
    const int serie = Cab->Serie->AsInteger();
    if (total() < Currency() && m_note.SerieAbonos > 0 && serie != m_note.SerieAbonos && serie != m_note.SerieTPV)
        Tell(m_ask, QStringLiteral("Los abonos se deben realizar en la serie ") + SeriesLetter(m_note.SerieAbonos),
            TfwRuleLook::Usual, QStringLiteral("ABONO"));
    if (ISalesCustomerDisplay *d = display())
        d->ShowLines(Lin->Descripcion->AsString(), Lin->Importe->DisplayText());
}

void TpcEdicionAlbaranesVentas::GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text)
{
    // A line still being edited is stored first, so the deletion starts from stored data.
    if (Lin->IsEditing())
        Lin->Post();
    // False, because the exemption for the number's box is meant for typing another number and
    // must not let a deletion through.
    checkBeforeEdit(false);
    // The header keeps the card's own text, which counts the lines.
    if (dataSet == Lin->DataSet())
        text = QStringLiteral("¿Borrar Línea?");
}

// Product and description decide alone: a line with just a quantity still counts as untyped, and
// its callers may drop it.
bool TpcEdicionAlbaranesVentas::untypedNewLine() const
{
    return Lin->State() == DataSetState::Insert && blankText(Lin->Producto) && blankText(Lin->Descripcion);
}

// Three outcomes: the blank line waiting at the end takes the product, the last line grows when it
// holds the same product, or a line is appended. Zero units mean that the quantity is still to be
// typed, so such a call never adds to an existing line.
void TpcEdicionAlbaranesVentas::AddProduct(const QString &producto, Currency units)
{
    // From the product's choice to the line's posting the rules read the
    // product, its stock and its cost more than once: one read serves them.
    const sql::SqlSession::ReadMemo reads(m_connection->ADOConnection());
    dataset::DataSet *lines = Lin->DataSet();
    const bool blankNewLine = untypedNewLine();
    // The last line stored, read beside a new line at the end.
    const auto lastStoredProduct = [&] {
        // Reads another row without leaving the new line. Positions count from 0, so with 3 stored
        // lines the last is 2; -1 returns reading to the current row.
        lines->setReadPosition(lines->RecordCount() - 1);
        const QString last = Lin->Producto->AsString();
        lines->setReadPosition(-1);
        return last;
    };
    const bool readyLineAtEnd = blankNewLine && lines->currentPosition() == lines->RecordCount();
    // With units given and the same product on the last stored line, the blank line is not used:
    // the other branch drops it and adds to the stored one.
    if (readyLineAtEnd
        && (units == Currency() || lines->RecordCount() == 0
            || lastStoredProduct().compare(producto, Qt::CaseInsensitive) != 0)) {
        // The new line left ready at the end takes the product, as when it
        // is typed in: its header was saved and its number given when it
        // was begun.
        Lin->Producto->setAsString(producto);
        Lin->Unidades->setAsCurrency(units);
    } else {
        // A new line nobody typed in is dropped, not stored empty.
        if (blankNewLine)
            Lin->Cancel();
        if (Lin->IsEditing())
            Lin->Post();
        lines->Last();
        // Only the last line is compared. The same product further up gets a new line, which keeps
        // the order in which things were passed over the counter.
        const bool sameProduct
            = !lines->IsEmpty() && Lin->Producto->AsString().compare(producto, Qt::CaseInsensitive) == 0;
        if (units != Currency() && sameProduct) {
            Lin->Edit();
            // A last line of 2 units and a call with 3 give 5.
            Lin->Unidades->setAsCurrency(ValueOf(Lin->Unidades) + units);
        } else {
            Lin->Append();
            Lin->Producto->setAsString(producto);
            Lin->Unidades->setAsCurrency(units);
        }
    }
    // With a quantity the line is complete, so it is stored and the next one made ready. Without
    // one it stays open and the cursor goes to the quantity.
    if (ValueOf(Lin->Cantidad) != Currency()) {
        Lin->Post();
        Lin->Append();
        if (Card)
            Card->SelectFirstLineColumn(true);
    } else if (Card) {
        Card->FocusField(Lin->Cantidad);
    }
}

void TpcEdicionAlbaranesVentas::Refresh()
{
    // Back to the same line, wherever other sessions' lines put it now.
    const QVariant linea = Lin->Active() && !Lin->IsEmpty() ? Lin->Linea->Value() : QVariant();
    QVariantList key = HeaderKey();
    if (linea.isValid())
        key << linea;
    OpenDocument(key);
}

void TpcEdicionAlbaranesVentas::NewSale()
{
    // The new note's fields read its customer and the like one after
    // another: one read serves them.
    const sql::SqlSession::ReadMemo reads(m_connection->ADOConnection());
    // Closing first lets go of the note on screen, so the append starts from an empty header.
    Cab->Close();
    Cab->OpenAndAppend();
}

// ---- actions

void TpcEdicionAlbaranesVentas::requireRight(bool right) const
{
    // Checked here as well as by the card's menu: any caller is refused alike.
    if (!right)
        RaiseStop(NoRightText);
}

void TpcEdicionAlbaranesVentas::RollBack()
{
    requireRight(m_env.Rights.PermisoRetroceder);
    // The state is read only after pending edits are saved, so the decision rests on the stored
    // note.
    if (Card)
        Card->SavePendingEdits();
    const int estado = Cab->Estado->AsInteger();
    // An invoiced note goes back by undoing its invoice. The note is read again whatever the
    // outcome, because that process works on the database and not on the editor's records.
    if (estado == kInvoiced) {
        rollBackInvoice(AlbaranesVentasCab->NumFactura->AsString());
        Refresh();
        return;
    }
    // Open and historic notes have nothing to take back here and return without a message; a
    // printed one goes to 0 after the question.
    if (estado != kPrinted || !AskYes(m_ask, QStringLiteral("¿Confirma Retroceso?")))
        return;
    SetState(0);
}

void TpcEdicionAlbaranesVentas::ChangeSeries()
{
    requireRight(m_env.Rights.PermisoCambiarSerie);
    if (Card)
        Card->SavePendingEdits();
    const int estado = Cab->Estado->AsInteger();
    // A note not yet stored, without number, or invoiced and beyond cannot move; nothing is asked
    // in that case.
    if (Cab->State() == DataSetState::Insert || estado > kPrinted || blankText(Cab->Numero))
        return;
    int serie = Cab->Serie->AsInteger();
    // The current series goes in as the proposal and the chosen one comes back in the same
    // variable.
    if (invoicing().ChooseSeries(Cab->Numero->AsString(), serie, serie))
        ChangeSeries(serie);
}

void TpcEdicionAlbaranesVentas::ChangeSeries(int serie)
{
    requireRight(m_env.Rights.PermisoCambiarSerie);
    const QString old = Cab->Numero->AsString();
    // The tests of the other overload are repeated, since this one can be called without it. The
    // current series is turned away too, as it would only spend a number.
    if (serie <= 0 || serie == Cab->Serie->AsInteger() || old.trimmed().isEmpty()
        || Cab->State() == DataSetState::Insert || Cab->Estado->AsInteger() > kPrinted)
        return;
    TfwHourglass hourglass;
    TSalesNoteSeriesChange change(*this, serie);
    // The number is known only after a successful run; it and the series are then remembered as
    // the last used.
    if (change.Run()) {
        UltimoNumero = change.NewNumber();
        UltimaSerie = serie;
        return;
    }
    // Undone whole: the note as it is stored.
    for (TfwDataComponent *dc : {static_cast<TfwDataComponent *>(Lin), static_cast<TfwDataComponent *>(Cab)})
        if (dc->State() != DataSetState::Browse)
            dc->Cancel();
    // A refusal is raised only now, after the pending edits were cancelled, so the message appears
    // over a settled editor.
    const TfwRuleNotes &notes = change.LastNotes();
    if (notes.Refused())
        RaiseStop(notes.RefusalText());
}

TSalesNoteSeriesChange::TSalesNoteSeriesChange(TpcEdicionAlbaranesVentas &controller, int serie)
    : TfwDocumentStateChange(&controller, *controller.Document())
    , m_controller(controller)
    , m_serie(serie)
{
    // The counter's component and the note's rows on the note's connection.
    UseDocumentConnection();
}

// Takes a number from the new series for the note's own date, then rewrites the key in the header
// and in each table that hangs from it.
void TSalesNoteSeriesChange::Change()
{
    const int company = Document().Context().Company;
    // The first key value is the number, as headerKeyFields names no other field. It is kept
    // because the WHERE clauses below still look for the old one.
    const QString old = Key().value(0).toString();
    m_controller.Contadores()->NextNumber(
        ccAlbaranVentas, m_serie, m_controller.Cab->Fecha->AsDateTime().date(), false, QString(), company, m_numero);
    // The note and everything keyed by its number move together.
    // The header first: the lines' movements take its date and project.
    TfwDBCommand command;
    command.SetDBConnection(ProcessConnection.data());
    command.SetCommandText(QStringLiteral("UPDATE AlbaranesVentasCab SET Numero = :Nuevo, Serie = :Serie"
                                          " WHERE Empresa = :Empresa AND Numero = :Numero"));
    command.Execute({{QStringLiteral("Nuevo"), m_numero}, {QStringLiteral("Serie"), m_serie},
        {QStringLiteral("Empresa"), company}, {QStringLiteral("Numero"), old}});
    // These tables take only the new number; the series is stored in the header alone. A further
    // table keyed by the note's number would have to be added here, or its rows would stay behind
    // under the old one.
    const QString tables[] = {QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasLinComponentes"),
        QStringLiteral("AlbaranesVentasEmbalajes"), QStringLiteral("AlbaranesVentasEmbalajesContenido")};
    const sql::SqlParams params {
        {QStringLiteral("Nuevo"), m_numero}, {QStringLiteral("Empresa"), company}, {QStringLiteral("Numero"), old}};
    // A table name cannot be a parameter, so it is joined into the text from the fixed list above;
    // the values stay parameters.
    for (const QString &table : tables) {
        command.SetCommandText(QStringLiteral("UPDATE ") + table
            + QStringLiteral(" SET Numero = :Nuevo WHERE Empresa = :Empresa AND Numero = :Numero"));
        command.Execute(params);
    }
}

// The old number no longer finds the note, so the editor opens it under the new one.
void TSalesNoteSeriesChange::ShowChanged()
{
    m_controller.OpenDocument(m_numero);
}

void TpcEdicionAlbaranesVentas::ShowSourceOrder()
{
    // A note that came from no order has a blank number here, and then no window is opened.
    const QString pedido = AlbaranesVentasCab->NumPedido->AsString().trimmed();
    if (!pedido.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvVE202"), QVariantList {sdkOrder, pedido});
}

void TpcEdicionAlbaranesVentas::ShowSourceQuote()
{
    const QString presupuesto = AlbaranesVentasCab->NumPresupuesto->AsString().trimmed();
    if (!presupuesto.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvVE102"), QVariantList {sdkQuote, presupuesto});
}

void TpcEdicionAlbaranesVentas::ShowInvoice()
{
    const QString factura = AlbaranesVentasCab->NumFactura->AsString().trimmed();
    if (!factura.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvVE402"), factura);
}

// Credit is checked on every sale, the buyer's details only when the company controls plant
// protection products and at least one line has one. It uses the current total, so the callers
// update the totals first.
void TpcEdicionAlbaranesVentas::checkBeforeSale()
{
    CheckCredit(total());
    if (!m_note.ControlarProductosFitosanitarios)
        return;
    bool plantProtection = false;
    dataset::DataSet *lines = Lin->DataSet();
    // The walk changes the current line and ends behind the last one; callers cannot count on the
    // line they were on.
    for (lines->First(); !lines->Eof(); lines->Next())
        plantProtection = plantProtection || Lin->Fitosanitario->AsInteger() == 1;
    if (!plantProtection)
        return;
    // The first blank field of this list stops the sale, with the error tied to that field.
    for (dataset::Field *field : QList<dataset::Field *> {
             Cab->NoCarnetManipulador, Cab->NIF, Cab->VenDirec1, Cab->VenPoblacion, Cab->VenTelefono}) {
        if (blankText(field))
            RaiseFieldError(field, QStringLiteral("No puede quedarse sin rellenar."));
    }
}

void TpcEdicionAlbaranesVentas::PrintDeliveryNote()
{
    UpdateTotals();
    const Currency amount = total();
    if (ISalesCustomerDisplay *d = display())
        d->ShowTotal(amount);
    const int regimen = Cab->RegimenIVA->AsInteger();
    // The limit itself is already too much: with a limit of 1000, a total of 1000 without NIF is
    // refused and 999.99 passes. A limit of zero turns the check off.
    if (blankText(Cab->NIF) && m_note.TPVImporteMaxSinNIF > Currency() && regimen != 2
        && amount >= m_note.TPVImporteMaxSinNIF)
        RaiseStop(QStringLiteral("Se ha superado el importe máximo permitido sin indicar los datos fiscales del "
                                 "cliente. Para continuar con la venta debera rellenar los campos: Nombre, Dirección "
                                 "y NIF"));
    checkBeforeSale();
    // Kept from before the window opens, because Refresh may load the note with another state.
    const int estado = Cab->Estado->AsInteger();
    const QVariant done = OpenModuleWindow(QStringLiteral("TkvVE302B"),
        QVariantList {Cab->Serie->Value(), Cab->VenCliente->Value(), Cab->Numero->Value()}, true);
    // A null result means that the window reported nothing done, so there is nothing to read
    // again.
    if (!done.isNull())
        Refresh();
    // Only a note that was open before starts the next sale; one printed again stays on screen.
    if (m_posMode && estado == 0)
        NewSale();
}

void TpcEdicionAlbaranesVentas::reprintInvoice()
{
    OpenModuleWindow(QStringLiteral("TkvVE402C"), AlbaranesVentasCab->NumFactura->Value(), true);
}

void TpcEdicionAlbaranesVentas::PrintInvoice()
{
    // Invoiced and historic notes have their invoice already, so it is printed again and none is
    // made.
    if (Cab->Estado->AsInteger() > kPrinted) {
        reprintInvoice();
        return;
    }
    // Handed over as functions, so that the invoicing dialog decides whether and when to charge
    // and to invoice, while both steps run on this note.
    const auto collect = [this](TcxRegistroCaja &registro) { return CollectAtCashDesk(registro); };
    const auto invoice = [this](const QDate &fecha, TcxRegistroCaja &registro) {
        // The number is needed only for the simplified invoice, which this path does not print.
        QString factura;
        return invoiceNote(fecha, registro, factura);
    };
    if (invoicing().AskAndInvoice(m_env.Company, Cab->Numero->AsString(), m_posMode, collect, invoice))
        Refresh();
}

// Settles the open line, checks the sale, collects, stores the cash payment method, invoices and
// prints, in that order. Payment refused or no invoice made both end in reading the note again.
void TpcEdicionAlbaranesVentas::PassThroughCash()
{
    // Nothing is collected twice: an invoiced note only has its simplified invoice printed.
    if (Cab->Estado->AsInteger() >= kInvoiced) {
        PrintSimplifiedInvoice(AlbaranesVentasCab->NumFactura->AsString());
        return;
    }
    // The line left waiting for the next product is no line of the sale;
    // one typed in is, stored before the sale's total is taken.
    if (untypedNewLine() && Lin->Importe->AsCurrency() == Currency())
        Lin->Cancel();
    else if (Lin->IsEditing())
        Lin->Post();
    TcxRegistroCaja registro;
    bool accepted = false;
    {
        TfwHourglass hourglass;
        // The total has to include the line just stored or dropped, since both the credit check
        // and the amount to collect are taken from it.
        UpdateTotals();
        checkBeforeSale();
        accepted = CollectAtCashDesk(registro);
    }
    QString factura;
    if (accepted) {
        // Stored before invoicing, so the process finds the note with the payment method it was
        // paid by.
        if (Cab->FormaPago->AsString() != m_note.FormaPagoContado) {
            // The editor's own change: a printed note takes it too.
            const TSalesGuardScope own(*this, TSalesGuard::PermitirCambioHistorico);
            Cab->Edit();
            Cab->FormaPago->setAsString(m_note.FormaPagoContado);
            Cab->Post();
        }
        // True only with an invoice number in hand, so there is always one to print.
        if (invoiceNote(QDate::currentDate(), registro, factura)) {
            PrintSimplifiedInvoice(factura);
            if (m_posMode)
                NewSale();
            return;
        }
    }
    Refresh();
}

bool TpcEdicionAlbaranesVentas::invoiceNote(const QDate &fecha, const TcxRegistroCaja &registro, QString &factura)
{
    const QString numero = Cab->Numero->AsString();
    const TfwContext &context = Document()->Context();
    // Read straight from the services, as an absent process is no error here.
    ISalesDeliveryInvoicing *installed = DeliveryNoteServices().Invoicing.get();
    // The invoicing of this area, when no owner put another in its place.
    const TSalesNoteInvoicing request {.NumAlbaran = numero,
        .Fecha = fecha,
        .Registro = registro,
        .Contabilizar = true,
        .Connection = tillInvoicingConnection()};
    const TSalesNoteInvoicingRun run
        = installed ? installed->InvoicingRun(context, request) : kvFacturarVentas::NoteInvoicingRun(context, request);
    // The process object belongs to the run, so the run is kept alive until the number has been
    // read below.
    if (!documents::InvoiceNote(this, *Document(), *run.Process))
        return false;
    // A run may come without a way to ask for the number. That and an empty number both count as
    // not invoiced.
    factura = run.NumFactura ? run.NumFactura() : QString();
    return !factura.isEmpty();
}

// At the till a connection is kept and used again from sale to sale; elsewhere null is passed and
// the request names no connection.
TfwConnection *TpcEdicionAlbaranesVentas::tillInvoicingConnection()
{
    if (!m_posMode)
        return nullptr;
    const TfwConnection &note = Document()->Connection();
    // The editor may by now show a note from another server, database or user. The kept connection
    // would then reach the wrong data, so it is dropped and made anew.
    if (m_invoicingConnection
        && (m_invoicingConnection->ServerName() != note.ServerName()
            || m_invoicingConnection->GetDefaultDatabase() != note.GetDefaultDatabase()
            || m_invoicingConnection->UserId() != note.UserId())) {
        delete m_invoicingConnection;
        m_invoicingConnection = nullptr;
    }
    if (!m_invoicingConnection)
        m_invoicingConnection = new TfwConnection(this);
    // Done at each use, since the connection may have been closed or lost since the last sale.
    m_invoicingConnection->OpenOrReopen();
    return m_invoicingConnection;
}

// The process is local and the change works on it by reference, so both live exactly as long as
// this call.
bool TpcEdicionAlbaranesVentas::rollBackInvoice(const QString &factura)
{
    kvFacturarVentas::TpuRetrocesoFacturacion process(Document()->Context().Company);
    process.NumFactura = factura;
    // Shown below when the run did not commit, as the roll-back always did.
    process.ShowIncidencesAtEnd = false;
    TfwDocumentProcessChange rollBack(this, *Document(), process);
    // The run checks the invoice's own period lock and VAT settlement.
    rollBack.SetChecksPeriod(false);
    if (rollBack.RunOrRaise())
        return true;
    // Reached only when the run did not commit and raised nothing; without incidences there is
    // nothing to show.
    if (process.Incidences()->Count() > 0)
        process.Incidences()->Show();
    return false;
}

// Fills the register only once the payment is accepted; a false result leaves it as it was.
// Series, user and desk are checked before the drawer opens.
bool TpcEdicionAlbaranesVentas::CollectAtCashDesk(TcxRegistroCaja &registro)
{
    const int serie = Cab->Serie->AsInteger();
    // With 3 as the till's series and 5 for credit notes, series 3 and 5 may be charged and 1 is
    // refused. With no till series configured, every series passes.
    if (m_note.SerieTPV != 0 && serie != m_note.SerieTPV && !(m_note.SerieAbonos > 0 && serie == m_note.SerieAbonos))
        RaiseStop(QStringLiteral("La Serie ") + SeriesLetter(serie)
            + QStringLiteral(
                " no esta permitida para Pasar por Caja. La Serie configurada en su empresa para Pasar por "
                "Caja es ")
            + SeriesLetter(m_note.SerieTPV) + QStringLiteral(" y también la serie para facturas rectificativas"));
    ISalesCashDeskOwner &desk = cashDesk();
    desk.CheckUser(m_cashDesk);
    TSalesCashDesk caja;
    if (!desk.FindDesk(m_cashDesk, caja))
        RaiseStop(QStringLiteral("Caja Inexistente: ") + m_cashDesk);
    // All three are needed: the desk has an active drawer, its device is named and something is
    // installed to open it.
    if (caja.CajonActivo && !caja.DispositivoCajon.trimmed().isEmpty() && DeliveryNoteServices().OpenDrawer)
        DeliveryNoteServices().OpenDrawer(caja.DispositivoCajon);
    const QList<TSalesPaymentMethod> methods = desk.PaymentMethods();
    const Currency amount = total();
    // The customer sees what to pay while the cashier takes it.
    if (ISalesCustomerDisplay *d = display())
        d->ShowTotal(amount);
    QList<Currency> amounts;
    if (!desk.CollectPayment(QStringLiteral("Caja: ") + m_cashDesk.toUpper(), methods, amount, amounts))
        return false;
    registro.PasarPorCaja = true;
    // A desk found without a code of its own is recorded under the name it was looked up by.
    registro.Caja = caja.Codigo.isEmpty() ? m_cashDesk : caja.Codigo;
    registro.CuentaCaja = caja.CuentaCaja;
    registro.Contabilizar = caja.Contabilizar;
    // The note's total, not the sum of the amounts taken by each method.
    registro.TotalCaja = amount;
    registro.Vendedor = Cab->Vendedor->AsString();
    registro.Centro = Cab->Centro->AsString();
    registro.FormasPago.clear();
    // Amounts and methods are paired by position, up to the end of the shorter list. Amounts of
    // 20, 0 and 5 record the first and third methods and skip the second.
    for (int i = 0; i < methods.size() && i < amounts.size(); ++i) {
        if (amounts.at(i) == Currency())
            continue;
        // Tested before adding, so the list may fill up to the maximum and only one more amount
        // raises the error. Zero amounts were skipped and do not count.
        if (registro.FormasPago.size() == TcxRegistroCaja::MaxFormasPago)
            RaiseStop(QStringLiteral("No es posible cobrar con más de 6 formas de pago"));
        const TSalesPaymentMethod &method = methods.at(i);
        registro.FormasPago << TcxFormaPago {.FormaPago = method.Codigo,
            .Importe = amounts.at(i),
            .Descripcion = method.Nombre.isEmpty() ? method.Codigo : method.Nombre,
            .Tipo = method.Tipo};
    }
    return true;
}

// Without a point-of-sale service nothing is printed, and the sale stands all the same.
void TpcEdicionAlbaranesVentas::PrintSimplifiedInvoice(const QString &numFactura)
{
    if (ISalesPointOfSale *pos = DeliveryNoteServices().PointOfSale.get())
        pos->PrintSimplifiedInvoice(numFactura);
}

// Each code makes a line of quantity 1, and a code read twice gives two lines, unlike AddProduct.
// Lines are posted one by one, so an error on the third leaves the first two stored.
void TpcEdicionAlbaranesVentas::ImportFromReader(const QStringList &codes)
{
    for (const QString &code : codes) {
        if (code.trimmed().isEmpty())
            continue;
        Lin->Append();
        Lin->Producto->setAsString(code.trimmed());
        // Copied as a value and not as text, so a header without warehouse gives the line a null
        // rather than an empty text.
        Lin->Almacen->setValue(Cab->Almacen->Value());
        Lin->Cantidad->setAsCurrency(Currency::fromInt(1));
        Lin->Post();
    }
}

// The actions keep a pointer to this editor and read the line when they are chosen, not when the
// menu is built, so the menu must not outlive the editor. The enabling of "Precios" is different:
// it is fixed at building time, from the product then on the line.
QList<TSalesMenuItem> TpcEdicionAlbaranesVentas::MenuProducto()
{
    const auto open = [this](const char *className, bool modal) {
        // Copies only the pointer to the class name, which is enough because the names passed
        // below are literals and last as long as the program.
        return [this, className, modal] {
            OpenModuleWindow(QString::fromLatin1(className), Lin->Producto->Value(), modal);
        };
    };
    TSalesMenuItem separator;
    separator.Caption = QStringLiteral("-");
    return {
        {.Caption = QStringLiteral("Ficha"), .Default = true, .Action = open("TkvPR002", false)},
        {.Caption = QStringLiteral("Explorar"), .Action = open("TkvPR011", false)},
        separator,
        {.Caption = QStringLiteral("Extracto"),
            .Action =
                [this] {
                    // The statement needs more than the product: warehouse, serial number and
                    // expiry date narrow it to the goods of this line.
                    OpenModuleWindow(QStringLiteral("TkvPR030"),
                        QVariantList {Lin->Producto->Value(), Lin->Almacen->Value(), Lin->NumeroSerie->Value(),
                            Lin->FechaCaducidad->Value()},
                        true);
                }},
        separator,
        separator,
        {.Caption = QStringLiteral("Stocks"), .Action = open("TkvPR032", true)},
        separator,
        {.Caption = QStringLiteral("Precios"),
            .Enabled = !blankText(Lin->Producto),
            .Action =
                [this] {
                    // Customer and date go along with the product, because a price depends on who
                    // buys and when.
                    OpenModuleWindow(QStringLiteral("TkvVE302K"),
                        QVariantList {Cab->VenCliente->Value(), Lin->Producto->Value(), Cab->Fecha->Value()}, true);
                }},
        separator,
        {.Caption = QStringLiteral("Consumo"), .Action = open("TkvPR002C", false)},
        {.Caption = QStringLiteral("Histórico"), .Action = open("TkvPR002H", false)},
        separator,
        {.Caption = QStringLiteral("Componentes Conjunto"), .Action = [this] { ShowKitComponents(); }},
    };
}

} // namespace talvo::sales
