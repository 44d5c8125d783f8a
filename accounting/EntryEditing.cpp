/*
 * Holds the rules for typing, numbering, totalling and deleting a journal entry, attached as
 * handlers to a header data set (Cab) and a lines data set (Lin). A change to a field or record
 * runs its handler, which may refuse it, fill other fields or refresh the totals in Variables.
 * Lines take their key from the header, so the header is posted and numbered before a line is
 * inserted or edited. Remembered carries the last typed values from one line to the next, while
 * Silent lets the code's own changes pass without questions or refusals.
 */
#include "accounting/EntryEditing.h"
#include "accounting/AccountingServices.h"
#include "accounting/LedgerFieldHelpers.h"

#include <QVariantList>

#include <utility>

#include "accounting/dmLDG.h"
#include "accounting/LedgerInvoiceCard.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/dmLDGFacturas.h"
#include "accounting/dmLDGModelos.h"
#include "accounting/kvBuscarContrapartida.h"
#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/kvParserModelos.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

constexpr int kLineStep = 10000;

// Anything but H counts as debit, including an empty sign; blanks and case are ignored, so " h "
// is a credit.
bool isDebit(const QString &sign)
{
    return sign.trimmed().toUpper() != QLatin1String("H");
}

// Other origins give an empty text; CheckHeaderDelete uses it for 1 and 2 only.
const char *originText(int origen)
{
    switch (origen) {
    case 1:
        return "Factura Ventas";
    case 2:
        return "Factura Compras";
    default:
        return "";
    }
}

// Switches a flag on for the length of a scope, off on every exit.
class FlagOn final {
public:
    explicit FlagOn(bool &flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    // Puts back the value found at the start instead of plain false, so an inner guard does not
    // switch off a flag that an outer one still needs.
    ~FlagOn() { m_flag = m_was; }
    FlagOn(const FlagOn &) = delete;
    FlagOn &operator=(const FlagOn &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

// Runs `rule` on the data set's event together with the handler already
// there: before it when `first`, else after it.
void chainEvent(
    dataset::DataSet *ds, dataset::DataSetEvent event, std::function<void(dataset::DataSet &)> rule, bool first = false)
{
    // The handler is fetched before setEvent replaces it, and the new one calls it. Calls for the
    // same event therefore nest, and a rule added later with `first` runs ahead of those added
    // before. An exception in whichever part runs first keeps the other from running.
    dataset::DataSet::EventHandler own = ds->event(event);
    ds->setEvent(event, [own, rule = std::move(rule), first](dataset::DataSet &d) {
        if (first)
            rule(d);
        if (own)
            own(d);
        if (!first)
            rule(d);
    });
}

// Whether a VAT-book invoice has cancelled bills.
class CancelledInvoiceBills final : public TLDGQueryObject {
public:
    CancelledInvoiceBills(QObject *owner, TfwConnection *connection, int company)
        : TLDGQueryObject(owner, connection, company,
            QStringLiteral("SELECT COUNT(*) FROM Efectos WHERE Empresa = :PARAM_EMPRESA"
                           " AND FraContableEjercicio = :PARAM_EJERCICIO AND FraContableLibro = :PARAM_LIBRO"
                           " AND FraContableNumero = :PARAM_NUMERO AND Cancelado <> 0"))
    {
    }
    // COUNT(*) gives one row even when nothing matches, so FirstValue is 0 for an invoice without
    // cancelled bills.
    bool Execute(int ejercicio, int libro, int numero)
    {
        SetCompanyParam();
        m_query->ParamByName(QStringLiteral("PARAM_EJERCICIO"))->setValue(ejercicio);
        m_query->ParamByName(QStringLiteral("PARAM_LIBRO"))->setValue(libro);
        m_query->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
        Run();
        return FirstValue().toInt() > 0;
    }
};

} // namespace

// Can come back empty; beforeLineDelete tests it before calling.
TEntryBillRelease EntryBillRelease()
{
    return AccountingServices::Get(&TAccountingServices::entryBillRelease);
}

// One text for both places that refuse: CheckEditable and GetDeleteConfirmation.
QString JournalEntryRefusalText()
{
    return QStringLiteral("ASIENTO EN EL DIARIO. Si desea modificarlo debera pasarlo al \"Borrador\"");
}

// The data sets and queries take this object as owner. The handlers are bound last because they
// use Cab and Lin at once and the other helpers as soon as an event fires.
TpcEdicionAsientos::TpcEdicionAsientos(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    Remembered.Fecha = QDate::currentDate();
    Cab = TfwDataComponent::Create<TdcLDGAsientosCab>(this, QStringLiteral("Asientos"), connection, m_context);
    Lin = TfwDataComponent::Create<TdcLDGAsientosLin>(this, QStringLiteral("AsientosLin"), connection, m_context);
    // The two side columns get their text from the handlers set in bindLineRules.
    Lin->SetCalcDebeHaber(false);
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("Ejercicios"), connection, m_context);
    m_findYear = new TLDGBuscarEjercicio(this, connection, m_context.Company);
    m_totals = new TLDGTotalesAsiento(this, connection, m_context.Company);
    m_diagnosis = new TkvDiagnosisAsiento(this, connection);
    m_diagnosis->SetEntry(Cab, Lin);
    m_modelCab
        = TfwDataComponent::Create<TdcLDGModelosAsientoCab>(this, QStringLiteral("Modelo"), connection, m_context);
    m_modelLin
        = TfwDataComponent::Create<TdcLDGModelosAsientoLin>(this, QStringLiteral("ModeloLin"), connection, m_context);
    m_counterpart = new TkvBuscarContrapartida(this, connection);
    m_accountBalance = new TLDGSaldoActualSubCuenta(this, connection);
    m_lastLine = new TLDGBuscarUltimaLineaAsiento(this, connection, m_context.Company);
    m_parser = std::make_unique<TModeloParser>();
    // Ask is read when the parser has a question, not now, so a callback assigned after
    // construction is still used.
    m_parser->Ask = [this](const TfwRuleNote &note) { return AskNote(Ask, note); };
    BillSelection = EntryBillSelectionWindow();
    AccountBills = EntryAccountBillsWindow();
    BillRelease = EntryBillRelease();
    bindHeaderRules();
    bindLineRules();
}

// Rules added with `first` run before the data set's own handler, so they can refuse or fill in
// values ahead of it; the others follow it.
void TpcEdicionAsientos::bindHeaderRules()
{
    using dataset::DataSetEvent;
    dataset::DataSet *header = Cab->DataSet();
    chainEvent(header, DataSetEvent::OnNewRecord, [this](dataset::DataSet &) {
        // Without Silent, setting the type would ask the user to confirm a change and the change
        // handler could move the date.
        FlagOn silent(Silent);
        Cab->Tipo->setAsInteger(1);
        // Setting the date runs its validation and change handlers, which look up the fiscal year
        // and may raise.
        try {
            Cab->Fecha->setAsDateTime(QDateTime(Remembered.Fecha, QTime(0, 0)));
        } catch (...) {
            // A default date outside every fiscal year is left for the user to type.
        }
    });
    // The grid shows no lines of the entry left while a new one is typed.
    chainEvent(header, DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { loadLines(-1, -1); });
    chainEvent(header, DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        // While a model is being applied, the remembered invoice has to survive the new header.
        if (!ApplyingModel)
            Remembered.Factura = {};
        // The default the new header shows is typed over at once.
        if (SelectFocusedText)
            SelectFocusedText();
        // The load in BeforeInsert ran while Cab still stood on the earlier entry, so its totals
        // were that entry's. This one reads them with the new header current.
        loadLines(-1, -1);
    });
    // BeforeInsert emptied the lines, so after a cancel those of the entry Cab returns to are
    // loaded again.
    chainEvent(header, DataSetEvent::AfterCancel, [this](dataset::DataSet &) { ReloadLines(); });
    chainEvent(header, DataSetEvent::AfterDelete, [this](dataset::DataSet &) { ReloadLines(); });
    chainEvent(header, DataSetEvent::BeforeEdit, [this](dataset::DataSet &) {
        // A number typed into the number box navigates, even from a journal entry.
        if (NumberBoxEditing && NumberBoxEditing())
            return;
        CheckEditable();
    });
    chainEvent(
        header, DataSetEvent::BeforePost,
        [this](dataset::DataSet &ds) {
            // An edited header keeps its number and leaves the remembered texts alone; only a new
            // one goes on.
            if (ds.State() != dataset::DataSetState::Insert)
                return;
            // A number the user typed is kept; zero asks for the next one of the year.
            if (Cab->Numero->AsInteger() == 0)
                AssignAutomaticNumber();
            // The texts and amount to repeat belong to one entry and start empty with the next.
            // The remembered date stays, as it is the default for the next header.
            Remembered.Cuenta.clear();
            Remembered.Concepto.clear();
            Remembered.Documento.clear();
            Remembered.Importe = {};
        },
        true);
    // An incomplete or empty date is let through here and ignored by the change handler too, so
    // the year and month stay as they were.
    Cab->Fecha->OnValidate = [this](dataset::Field &field) {
        const QDate fecha = field.AsDateTime().date();
        if (fecha.isValid())
            validateHeaderDate(fecha);
    };
    Cab->Fecha->OnChange = [this](dataset::Field &field) {
        const QDate fecha = field.AsDateTime().date();
        if (fecha.isValid())
            headerDateChanged(fecha);
    };
    Cab->Ejercicio->OnChange = [this](dataset::Field &) { recomputeMonth(); };
    // Declining aborts the assignment; SetHeaderType turns that into false. Changes made under
    // Silent are not asked about.
    Cab->Tipo->OnValidate = [this](dataset::Field &) {
        if (!Silent && !AskYes(Ask, QStringLiteral("¿Confirma el cambio de Tipo de Asiento?"), 2))
            Abort();
    };
    Cab->Tipo->OnChange = [this](dataset::Field &) {
        if (Silent)
            return;
        const int tipo = Cab->Tipo->AsInteger();
        int year = Cab->Ejercicio->AsInteger();
        if (year == 0)
            year = Cab->Fecha->AsDateTime().date().year();
        // Type 1 keeps its date, and without a year record there is no date to move to, so in both
        // cases just the month is computed anew.
        if (tipo == 1 || !m_years->SelectByPK(QVariantList {year})) {
            recomputeMonth();
            return;
        }
        // In a year from 1 January to 31 December, type 0 moves the entry to 1 January and types
        // other than 0 and 1 to 31 December. Assigning the date then runs the date handlers, as if
        // it had been typed.
        const QDate date
            = tipo == 0 ? m_years->FechaApertura->AsDateTime().date() : m_years->FechaCierre->AsDateTime().date();
        Cab->Fecha->setAsDateTime(QDateTime(date, QTime(0, 0)));
    };
    Cab->Numero->OnSetText = [this](dataset::Field &, const QString &text) { typedHeaderNumber(text); };
    // The lines go one by one, each through the line rules (a bill is set
    // back to pending), before their header.
    chainEvent(
        header, DataSetEvent::BeforeDelete,
        [this](dataset::DataSet &) {
            // An entry tied to an invoice is refused before the first line goes. The flag set next
            // makes beforeLineDelete skip its editable check and the posting of a header that is
            // about to disappear.
            CheckHeaderDelete();
            FlagOn deleting(m_deletingHeader);
            dataset::DataSet *lines = Lin->DataSet();
            if (!lines->Active())
                return;
            // Each Delete leaves another line current, so the loop needs no Next and ends when the
            // set is empty.
            lines->First();
            while (!lines->IsEmpty())
                lines->Delete();
        },
        true);
}

void TpcEdicionAsientos::bindLineRules()
{
    dataset::DataSet *lines = Lin->DataSet();
    dataset::DataSet::EventHandler afterPost = lines->event(dataset::DataSetEvent::AfterPost);
    // The data set's own handler comes first, then the editor's, which may go on to open an
    // invoice or apply a model.
    lines->setEvent(dataset::DataSetEvent::AfterPost, [this, afterPost](dataset::DataSet &ds) {
        if (afterPost)
            afterPost(ds);
        afterLinePosted();
    });
    // Typed texts go through the editor's rules ("." repeats, searches).
    Lin->Cuenta->OnSetText = [this](dataset::Field &, const QString &text) { SetAccountText(text); };
    Lin->Cuenta->OnValidate = [this](dataset::Field &) { validateLineAccount(); };
    Lin->Cuenta->OnChange = [this](dataset::Field &) { lineAccountChanged(); };
    Lin->Concepto->OnSetText = [this](dataset::Field &, const QString &text) { SetConceptText(text); };
    Lin->Documento->OnSetText = [this](dataset::Field &, const QString &text) { SetDocumentText(text); };
    // Text that is no number becomes 0, which the other rules read as no model.
    Lin->Modelo->OnSetText = [this](dataset::Field &, const QString &text) { SetModelo(text.trimmed().toInt()); };
    Lin->Signo->OnSetText = [](dataset::Field &field, const QString &text) { field.setAsString(text.toUpper()); };
    // One amount and a sign, shown and typed in two columns.
    const auto sideText = [this](int side) {
        // The column of the other side stays blank: a line with sign H and 50 shows nothing in
        // CALDebe and 50 in CALHaber. The formatted amount is for display only; editing starts
        // from the field's plain text.
        return [this, side](dataset::Field &, QString &text, bool displayText) {
            text.clear();
            if (DebitCreditSide(Lin->Signo->AsString()) != side)
                return;
            text = displayText ? FormatCurr(ledger::AmountFormat(), Lin->Importe->AsCurrency()) : Lin->Importe->Text();
        };
    };
    Lin->CALDebe->OnGetText = sideText(0);
    Lin->CALHaber->OnGetText = sideText(1);
    Lin->CALDebe->OnSetText = [this](dataset::Field &, const QString &text) { TypeAmount(0, text); };
    Lin->CALHaber->OnSetText = [this](dataset::Field &, const QString &text) { TypeAmount(1, text); };

    using dataset::DataSetEvent;
    chainEvent(lines, DataSetEvent::BeforeInsert, [this](dataset::DataSet &ds) {
        // The order matters. A refusal must come before anything changes, the sort is dropped
        // before the current line is read, and the header is posted so that OnNewRecord finds its
        // number.
        CheckEditable();
        unsortLines();
        repostHeader();
        // Worked out here because Linea still belongs to the line the cursor is on; once the
        // insertion starts, that line is no longer current.
        m_nextLine = ds.IsEmpty() ? kLineStep : Lin->Linea->AsInteger() + kLineStep;
    });
    // The key comes from the header, which repostHeader has already saved, so the line cannot
    // carry a number that is still zero.
    chainEvent(lines, DataSetEvent::OnNewRecord, [this](dataset::DataSet &) {
        Lin->Ejercicio->setAsInteger(Cab->Ejercicio->AsInteger());
        Lin->Numero->setAsInteger(Cab->Numero->AsInteger());
        Lin->Linea->setAsInteger(m_nextLine);
        Lin->Importe->setAsCurrency(Currency());
    });
    chainEvent(lines, DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        StartLineEdit();
        clearAccountFigures();
        m_firstColumn = true;
    });
    // The header is saved before the line opens, as for an insertion, so no line is edited under
    // an unsaved header.
    chainEvent(lines, DataSetEvent::BeforeEdit, [this](dataset::DataSet &) {
        CheckEditable();
        repostHeader();
    });
    chainEvent(lines, DataSetEvent::AfterEdit, [this](dataset::DataSet &) { StartLineEdit(); });
    chainEvent(
        lines, DataSetEvent::BeforePost,
        [this](dataset::DataSet &) {
            // A changed line is no longer ticked against the bank.
            if (Lin->Punteo->AsInteger() > 0) {
                Lin->Punteo->setAsInteger(0);
                Lin->FechaValor->Clear();
            }
        },
        true);
    // StartLineEdit kept the totals as they were before the line was touched; an abandoned line
    // gives them back without a new query.
    chainEvent(lines, DataSetEvent::AfterCancel, [this](dataset::DataSet &) {
        Variables.TotalDebe = m_editTotalDebe;
        Variables.TotalHaber = m_editTotalHaber;
        Variables.Diferencia = m_editTotalDebe - m_editTotalHaber;
        clearAccountFigures();
    });
    // Runs ahead of the data set's own handler, so a refused line has not been touched by it.
    chainEvent(
        lines, DataSetEvent::BeforeDelete, [this](dataset::DataSet &) { beforeLineDelete(); }, true);
    chainEvent(lines, DataSetEvent::AfterDelete, [this](dataset::DataSet &) {
        refreshTotals();
        clearAccountFigures();
    });
    chainEvent(lines, DataSetEvent::AfterScroll, [this](dataset::DataSet &) { lineBecameCurrent(); });
}

void TpcEdicionAsientos::lineBecameCurrent()
{
    // Set before the early return, so a new current line counts as freshly entered even while a
    // model is being applied.
    m_firstColumn = true;
    if (ApplyingModel || !Lin->DataSet()->Active())
        return;
    // The three lookups are made together on first use, so testing one of them is enough.
    if (!m_accountName) {
        m_accountName = new TLDGGetNombreCuenta(this, m_connection, m_context.Company);
        m_modelName = TfwDataComponent::Create<TdcLDGModelosAsientoCab>(
            this, QStringLiteral("ModeloLinea"), m_connection, m_context);
        m_centreName
            = TfwDataComponent::Create<TdcLDGCentros>(this, QStringLiteral("CentroLinea"), m_connection, m_context);
    }
    m_accountName->Execute(Lin->Cuenta->AsString(), Variables.CuentaTitulo);
    const int modelo = Lin->Modelo->IsNull() ? 0 : Lin->Modelo->AsInteger();
    // A null or zero model, or one that is not found, leaves the name empty so that the previous
    // line's name does not linger. The centre below works the same way.
    Variables.Modelo = modelo > 0 && m_modelName->SelectByPK(QVariantList {modelo})
        ? m_modelName->Descripcion->AsString()
        : QString();
    const QString centre = Lin->Centro->AsString().trimmed();
    Variables.Centro = !centre.isEmpty() && m_centreName->SelectByPK(QVariantList {centre})
        ? m_centreName->Descripcion->AsString()
        : QString();
}

void TpcEdicionAsientos::clearAccountFigures()
{
    Variables.CuentaDebe = {};
    Variables.CuentaHaber = {};
    Variables.CuentaSaldo = {};
}

// The balance is debit minus credit, so an account with more credit shows a negative figure.
void TpcEdicionAsientos::showAccountFigures(const QString &account)
{
    TDebeHaber balance;
    m_accountBalance->Execute(m_context.Company, account, balance);
    Variables.CuentaDebe = balance.Debe;
    Variables.CuentaHaber = balance.Haber;
    Variables.CuentaSaldo = balance.Debe - balance.Haber;
}

// A new line is numbered after the current one: with the user's sort on
// the grid that could be any line, so the lines go back to their order.
void TpcEdicionAsientos::unsortLines()
{
    // Does nothing when no sort is set, and then the cursor stays where the user left it.
    dataset::DataSet *lines = Lin->DataSet();
    if (lines->Sort().isEmpty())
        return;
    // The grid gets the first chance to drop its own sort; the data set's sort is cleared directly
    // if one remains.
    if (ClearLinesSort)
        ClearLinesSort();
    if (!lines->Sort().isEmpty())
        lines->setSort(QString());
    // Back in Linea order, the last record has the highest number, and BeforeInsert counts on from
    // it.
    lines->Last();
}

// The header saved (a new one numbered) before its lines change; a journal
// entry refuses.
void TpcEdicionAsientos::repostHeader()
{
    CheckEditable();
    if (Cab->IsEditing())
        PostHeader();
}

// The checks may raise, so they stand before the bill is released. The header is posted last, and
// not at all when it is itself being deleted.
void TpcEdicionAsientos::beforeLineDelete()
{
    if (!m_deletingHeader)
        CheckEditable();
    // The invoice's refusals come first: a refused deletion leaves the bill as it was.
    CheckLineDelete();
    // Null and 0 both mean that the line has no bill.
    const int bill = Lin->Efecto->IsNull() ? 0 : Lin->Efecto->AsInteger();
    if (bill != 0 && BillRelease)
        BillRelease(m_connection, bill);
    if (!m_deletingHeader)
        repostHeader();
}

TpcEdicionAsientos::~TpcEdicionAsientos() = default;

// An unknown number is no error here: Cab ends up empty and ReloadLines then shows no lines.
void TpcEdicionAsientos::OpenEntry(int ejercicio, int numero)
{
    Cab->SelectByPK(QVariantList {ejercicio, numero});
    ReloadLines();
}

void TpcEdicionAsientos::ReloadLines()
{
    // A missing header loads no lines.
    const bool found = Cab->DataSet()->Active() && !Cab->IsEmpty();
    loadLines(found ? Cab->Ejercicio->AsInteger() : -1, found ? Cab->Numero->AsInteger() : -1);
}

// Every change of the shown entry passes through here, so the totals are refreshed together with
// the lines.
void TpcEdicionAsientos::loadLines(int year, int number)
{
    Lin->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, 0, QStringLiteral("Linea"),
        QVariantList {year, number}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
    refreshTotals();
}

// Counts the loaded lines, and gives 0 while the set is closed so callers need no check of their
// own.
int TpcEdicionAsientos::lineCount() const
{
    return Lin->DataSet() && Lin->DataSet()->Active() ? Lin->DataSet()->RecordCount() : 0;
}

// ---- header

qint16 TpcEdicionAsientos::FiscalYearForDate(const QDate &fecha)
{
    // A date that no year covers may still get one: the year after the first open one is created
    // when the date falls in it. If 2024 is the first open year and runs from 1 January to 31
    // December, 15 March 2025 creates 2025 with the same days, while a date in 2026 creates
    // nothing.
    qint16 year = m_findYear->Execute(false, fecha);
    if (year != 0)
        return year;
    if (!m_firstOpenYear)
        m_firstOpenYear = new TLDGBuscarPrimerEjercicioActivo(this, m_connection, m_context.Company);
    const qint16 first = m_firstOpenYear->Execute();
    if (first != 0 && m_years->SelectByPK(QVariantList {int(first)})) {
        const QDate opening = m_years->FechaApertura->AsDateTime().date();
        const QDate closing = m_years->FechaCierre->AsDateTime().date();
        // Only a year that opens on 1 January is extended this way; other fiscal years are not
        // created here.
        if (opening.month() == 1 && opening.day() == 1) {
            const QDate nextOpening = opening.addYears(1);
            const QDate nextClosing = closing.addYears(1);
            if (fecha >= nextOpening && fecha <= nextClosing) {
                m_years->OpenAndAppend();
                m_years->Ejercicio->setAsInteger(first + 1);
                m_years->FechaApertura->setAsDateTime(QDateTime(nextOpening, QTime(0, 0)));
                m_years->FechaCierre->setAsDateTime(QDateTime(nextClosing, QTime(0, 0)));
                m_years->Post();
            }
        }
    }
    // Searched again because the year may just have been posted above.
    return m_findYear->Execute(true, fecha);
}

// The assignment runs the same validation and change rules as a typed date.
void TpcEdicionAsientos::SetHeaderDate(const QDate &fecha)
{
    Cab->Fecha->setAsDateTime(QDateTime(fecha, QTime(0, 0)));
}

void TpcEdicionAsientos::validateHeaderDate(const QDate &fecha)
{
    // May create the next fiscal year, even though this is only a validation. headerDateChanged
    // can then find that year with a plain search.
    const qint16 year = FiscalYearForDate(fecha);
    m_years->CheckEntryDate(year, Cab->Tipo->AsInteger(), fecha);
    // The lines hold the year in their own key, so moving the header alone to another year would
    // part it from them. An entry without lines may change year freely.
    if (lineCount() > 0 && year != Cab->Ejercicio->AsInteger())
        RaiseStop(QStringLiteral("No es posible cambiar la fecha de un asiento con líneas, si esta fecha supone un "
                                 "cambio de ejercicio. \r\n\r\nNOTA: Si desea cambiar un asiento de ejercicio, "
                                 "duplique el asiento con la acción Asiento-Duplicar (o pulse ctrl+D) "));
}

void TpcEdicionAsientos::headerDateChanged(const QDate &fecha)
{
    const qint16 year = m_findYear->Execute(true, fecha);
    Remembered.Fecha = fecha;
    Cab->Ejercicio->setAsInteger(year); // its change computes the month
    if (lineCount() == 0)
        return;
    if (!m_linkedInvoices)
        m_linkedInvoices = new TLDGBuscarLineasVinculadasAFacturas(this, m_connection, m_context.Company);
    // The user is asked only when linked lines exist; declining keeps the new date and leaves the
    // invoices unopened.
    if (m_linkedInvoices->Execute(year, Cab->Numero->AsInteger()) == 0
        || !AskYes(Ask,
            QStringLiteral(
                "Este Asiento contiene líneas vinculadas a Facturas. ¿Desea revisar la fecha de las facturas?")))
        return;
    // ShowLineInvoice works on the current line, so the cursor really walks through the set and
    // ends past the last line.
    dataset::DataSet *lines = Lin->DataSet();
    for (lines->First(); !lines->Eof(); lines->Next())
        if (!Lin->FacturaNumero->IsNull() && Lin->FacturaNumero->AsInteger() != 0)
            ShowLineInvoice();
}

void TpcEdicionAsientos::recomputeMonth()
{
    // Without the year's record there are no opening and closing dates to compute from, so the
    // month gets the fixed value 99.
    if (!m_years->SelectByPK(QVariantList {Cab->Ejercicio->AsInteger()})) {
        Cab->Mes->setAsInteger(99);
        return;
    }
    Cab->Mes->setAsInteger(CalcEntryMonth(Cab->Tipo->AsInteger(), Cab->Fecha->AsDateTime().date(),
        m_years->FechaApertura->AsDateTime().date(), m_years->FechaCierre->AsDateTime().date()));
}

// False means the confirmation was declined and the type is unchanged. Other errors pass on to the
// caller.
bool TpcEdicionAsientos::SetHeaderType(int tipo)
{
    try {
        Cab->Tipo->setAsInteger(tipo);
    } catch (const dataset::Abort &) {
        return false;
    }
    return true;
}

// A number typed into the header: it moves to that entry, or numbers the
// new one.
void TpcEdicionAsientos::typedHeaderNumber(const QString &text)
{
    const QString typed = text.trimmed();
    // Empty text counts as 0, which on a new header means that it is numbered automatically when
    // posted.
    const int numero = typed.isEmpty() ? 0 : Cab->Numero->convert(typed).toInt();
    if (Silent) {
        Cab->Numero->setAsInteger(numero);
        return;
    }
    // After a successful move Cab stands on another entry, so the typed number must not be written
    // into it.
    if (NavigateToNumber(numero))
        return;
    // Only a new header takes the typed number. A saved entry keeps its own, and the user is sent
    // back to the number box.
    if (Cab->State() == dataset::DataSetState::Insert)
        Cab->Numero->setAsInteger(numero);
    else if (FocusNumber)
        FocusNumber();
}

bool TpcEdicionAsientos::NavigateToNumber(int numero)
{
    const int year = Cab->Ejercicio->AsInteger();
    const bool inserting = Cab->State() == dataset::DataSetState::Insert;
    // Zero on a new header is a request for automatic numbering and not a search.
    if (inserting && numero == 0)
        return false;
    // The search uses a data set of its own, so Cab and its pending changes are untouched until
    // the answer is known.
    if (!m_probe)
        m_probe = TfwDataComponent::Create<TdcLDGAsientosCab>(
            this, QStringLiteral("AsientoBuscado"), m_connection, m_context);
    const bool exists = m_probe->SelectByPK(QVariantList {year, numero});
    if (inserting && !exists)
        return false; // the new entry keeps the typed number
    // A new header whose number is free has already returned. What is left either moves away or
    // failed to find its entry, and pending header changes are dropped in both cases.
    if (exists || !inserting)
        Cab->Cancel();
    if (!exists) {
        Tell(Ask, QStringLiteral("Numero Inexistente: ") + QString::number(numero));
        return false;
    }
    OpenEntry(year, numero);
    return true;
}

void TpcEdicionAsientos::AssignAutomaticNumber()
{
    // A saved header keeps its number, so calling this in any other state has no effect.
    if (Cab->State() != dataset::DataSetState::Insert)
        return;
    FlagOn silent(Silent);
    // Each year counts its own entries, so the year must be known first; when it is still 0 it is
    // taken from the date.
    if (Cab->Ejercicio->AsInteger() == 0)
        Cab->Ejercicio->setAsInteger(m_findYear->Execute(true, Cab->Fecha->AsDateTime().date()));
    // m_years also serves the date and month rules and may stand on another year, so it is placed
    // on the entry's year before its counter is used.
    m_years->SelectByPKOrRaise(QVariantList {Cab->Ejercicio->AsInteger()});
    Cab->Numero->setAsInteger(m_years->NextEntryNumber());
}

void TpcEdicionAsientos::CheckEditable()
{
    // Estado 0 is a draft; other values are in the journal and closed to changes. Silent lifts the
    // refusal for changes made by the code itself.
    if (Silent || Cab->Estado->AsInteger() == 0)
        return;
    if (ShowStatus)
        ShowStatus(JournalEntryRefusalText());
    // Abort raises, so the data set operation that called this check stops as well.
    Abort();
}

void TpcEdicionAsientos::PostHeader()
{
    Cab->Post(); // a new header is numbered before it is posted
}

// ---- lines

void TpcEdicionAsientos::refreshTotals()
{
    TDebeHaber totals;
    // The sums are asked for by the entry's key and not added up from Lin; without a header they
    // stay zero. While a line is being typed, runningTotals takes over.
    if (Cab->DataSet() && Cab->DataSet()->Active() && !Cab->IsEmpty())
        m_totals->Execute(qint16(Cab->Ejercicio->AsInteger()), Cab->Numero->AsInteger(), totals);
    Variables.TotalDebe = totals.Debe;
    Variables.TotalHaber = totals.Haber;
    Variables.Diferencia = totals.Debe - totals.Haber;
}

void TpcEdicionAsientos::AppendLine()
{
    CheckEditable();
    // A header still being typed is saved first, because the line needs its final number.
    if (Cab->State() != dataset::DataSetState::Browse)
        PostHeader();
    appendLineAfterLast();
}

// A line one step after the last, with the header's key and no amount, in edit.
void TpcEdicionAsientos::appendLineAfterLast()
{
    // The insertion rule counts on from the current line, so the cursor must be on the last one.
    if (lineCount() > 0)
        Lin->DataSet()->Last();
    Lin->Append(); // keyed and numbered by the insertion rules
}

// Sets the totals that the open line is measured against. With totals of 300 and 200, editing a
// debit of 100 gives bases of 200 and 200, and typing 150 then shows 350 debit. A line being
// inserted is not in the totals yet, so nothing is taken off.
void TpcEdicionAsientos::StartLineEdit()
{
    // Kept apart from the bases for AfterCancel, which must bring back the totals including the
    // line's old amount.
    m_editTotalDebe = Variables.TotalDebe;
    m_editTotalHaber = Variables.TotalHaber;
    m_debitBase = Variables.TotalDebe;
    m_creditBase = Variables.TotalHaber;
    if (Lin->State() == dataset::DataSetState::Edit) {
        const Currency amount = Lin->Importe->AsCurrency();
        if (isDebit(Lin->Signo->AsString()))
            m_debitBase -= amount;
        else
            m_creditBase -= amount;
        const QString account = Lin->Cuenta->AsString().trimmed();
        if (!account.isEmpty())
            showAccountFigures(account);
        // The line's model, with its lines, for the rules that follow.
        if (const int modelo = Lin->Modelo->IsNull() ? 0 : Lin->Modelo->AsInteger(); modelo > 0)
            loadModelLines(modelo);
    }
}

void TpcEdicionAsientos::PostLine()
{
    Lin->Post(); // the after-post rules run from the line's event
}

void TpcEdicionAsientos::afterLinePosted()
{
    // Comes first, because the test below needs the difference with the posted line in it.
    refreshTotals();
    // While the entry is unbalanced, or a model is running, a model line's concept is kept for the
    // next line. Once debit equals credit the concept is forgotten, so the next line starts with
    // its account's name.
    if (ApplyingModel || Variables.Diferencia != Currency()) {
        if (Lin->Modelo->AsInteger() > 0 && !Lin->Concepto->AsString().isEmpty())
            Remembered.Concepto = Lin->Concepto->AsString();
    } else {
        Remembered.Concepto.clear();
    }
    if (!Lin->Documento->AsString().isEmpty())
        Remembered.Documento = Lin->Documento->AsString();
    // Under Silent the method ends here, before the steps that open an invoice or start a model.
    if (Silent)
        return;
    const int book = Lin->FacturaLibro->AsInteger();
    if (book == 1 || book == 2)
        OpenLineInvoice(book == 2);
    // Only the entry's last line starts its model, so posting an earlier line again does not add
    // the model's lines a second time. Lines posted while a model is being applied do not start
    // another one.
    if (!ApplyingModel && Lin->Modelo->AsInteger() > 0
        && m_lastLine->Execute(qint16(Cab->Ejercicio->AsInteger()), Cab->Numero->AsInteger())
            == Lin->Linea->AsInteger())
        ApplyModel();
}

// Three outcomes: a code, an empty string when the text was cleared, and no value when the search
// is unavailable or was left without a choice. Every code typed in full or chosen is remembered
// for the next ".".
std::optional<QString> TpcEdicionAsientos::AccountFromText(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed == QLatin1String("."))
        return Remembered.Cuenta;
    if (typed.isEmpty())
        return QString();
    QString search = typed;
    if (typed.at(0).isDigit()) {
        const QString code = ExpandAccountCode(typed, SubaccountLength);
        // A code of full length is taken without looking in the chart of accounts; that check
        // comes when it is assigned to the line. A shorter one becomes the text to search for.
        if (code.size() >= SubaccountLength) {
            Remembered.Cuenta = code;
            return code;
        }
        search = code;
    }
    if (!SearchSubaccount)
        return std::nullopt;
    const std::optional<QString> chosen = SearchSubaccount(search);
    if (chosen)
        Remembered.Cuenta = *chosen;
    return chosen;
}

void TpcEdicionAsientos::SetAccountText(const QString &text)
{
    const std::optional<QString> code = AccountFromText(text);
    // No value is a search without a choice and stops the edit, while an empty code goes on and
    // clears the account.
    if (!code)
        Abort();
    Lin->Cuenta->setAsString(*code);
}

// A refused code leaves the line's account as it was.
void TpcEdicionAsientos::validateLineAccount()
{
    const QString account = Lin->Cuenta->AsString().trimmed();
    // A model's account may be a group the user completes later.
    if (account.isEmpty() || m_writingModelPrefix)
        return;
    // Only an account of exactly SubaccountLength characters can be posted to, so longer codes and
    // groups are refused before the chart is asked.
    if (account.size() != SubaccountLength)
        RaiseStop(QStringLiteral("Cuenta Incorrecta"));
    if (!m_accounts)
        m_accounts
            = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("CuentaLinea"), m_connection, m_context);
    // Leaves m_accounts on the account, and lineAccountChanged uses that record instead of
    // selecting it again.
    m_accounts->SelectByPKOrRaise(QVariantList {account});
}

void TpcEdicionAsientos::lineAccountChanged()
{
    TfwHourglass hourglass;
    const QString account = Lin->Cuenta->AsString().trimmed();
    if (account.isEmpty()) {
        Variables.CuentaTitulo.clear();
        return;
    }
    // May still be missing here, as validation returns early for a model's prefix and does not
    // create it.
    if (!m_accounts)
        m_accounts
            = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("CuentaLinea"), m_connection, m_context);
    const bool selected = m_accounts->DataSet()->Active() && !m_accounts->IsEmpty()
        && m_accounts->Cuenta->AsString().trimmed() == account;
    if (!selected && !m_accounts->SelectByPK(QVariantList {account})) {
        // For an ordinary line the strict selection raises with its own message; a model's prefix
        // goes on with empty figures.
        if (!m_writingModelPrefix)
            m_accounts->SelectByPKOrRaise(QVariantList {account});
        // A model's group that is no account of the chart: nothing to show.
        Variables.CuentaTitulo.clear();
        clearAccountFigures();
        return;
    }
    const QString titulo = m_accounts->Titulo->AsString();
    Variables.CuentaTitulo = AccountDisplayName(titulo, m_accounts->NombreComercial->AsString());
    // Texts are filled in for a new line or an entry with at most one. Changing the account of a
    // line in a longer entry keeps what the user wrote there.
    if (!ApplyingModel && (Lin->State() == dataset::DataSetState::Insert || lineCount() <= 1))
        lineTextDefaults(account, titulo, Variables.CuentaTitulo);
    // A centre belongs only to analytic accounts, so one left over from the previous account is
    // removed.
    if (!Lin->Centro->AsString().trimmed().isEmpty() && !IsAnalyticAccount(account, accountParams()))
        Lin->Centro->Clear();
    showAccountFigures(account);
    modelFormulaAmount();
}

// The concept and document a line gets with its account.
void TpcEdicionAsientos::lineTextDefaults(const QString &account, const QString &titulo, const QString &name)
{
    // With nothing remembered, the account's name stands in for the concept, so the branches below
    // need no empty case.
    const QString rememberedConcept = Remembered.Concepto.isEmpty() ? name : Remembered.Concepto;
    // The first line opens the entry and takes its account's name as concept, whatever is
    // remembered.
    if (Lin->Linea->AsInteger() == kLineStep && !titulo.trimmed().isEmpty()) {
        Remembered.Cuenta = account;
        Lin->Concepto->setAsString(name);
    } else if (account != Remembered.Cuenta) {
        // An unbalanced entry goes on with the same concept.
        Lin->Concepto->setAsString(Variables.Diferencia != Currency() ? rememberedConcept : name);
    } else {
        // An account typed, searched or repeated through SetAccountText already equals
        // Remembered.Cuenta, because AccountFromText stores it first. Such lines come here and
        // repeat the remembered concept.
        Lin->Concepto->setAsString(rememberedConcept);
        if (!Lin->Modelo->IsNull() && Lin->Modelo->AsInteger() > 0)
            Remembered.Cuenta = account;
    }
    Lin->Documento->setAsString(Remembered.Documento);
}

void TpcEdicionAsientos::TypeAmount(int side, const QString &text)
{
    // The sign goes first, because SetImporte ends in runningTotals, which adds the amount to the
    // side the sign names.
    Lin->Signo->setAsString(side == 0 ? QStringLiteral("D") : QStringLiteral("H"));
    const Currency amount = CleanStrToCurr(text);
    // Remembered as typed, before rounding; AccountEnter offers it again on a later line.
    Remembered.Importe = amount;
    SetImporte(amount);
}

void TpcEdicionAsientos::SetImporte(Currency amount)
{
    // Writing the field can lead back into this method; the nested call is dropped so that the
    // outer one finishes with its own amount.
    if (m_inAmount)
        return;
    FlagOn guard(m_inAmount);
    // With Decimales at 2, 12.347 is stored as 12.35, and the totals use the stored value.
    const Currency rounded = RoundCurrency(Decimales, amount);
    Lin->Importe->setAsCurrency(rounded);
    runningTotals();
}

// Adds the open line to the bases from StartLineEdit. With bases of 200 and 200, a credit of 50
// gives 200 and 250 and a difference of -50. Since it starts from the bases each time, changing
// sign or amount repeatedly does not count the line twice.
void TpcEdicionAsientos::runningTotals()
{
    const Currency amount = Lin->Importe->AsCurrency();
    const bool debit = isDebit(Lin->Signo->AsString());
    Variables.TotalDebe = debit ? m_debitBase + amount : m_debitBase;
    Variables.TotalHaber = debit ? m_creditBase : m_creditBase + amount;
    Variables.Diferencia = Variables.TotalDebe - Variables.TotalHaber;
}

void TpcEdicionAsientos::SetConceptText(const QString &text)
{
    // A single "." repeats the last concept and leaves the remembered one as it is. Other text,
    // even empty, replaces it.
    if (text.trimmed() == QLatin1String(".")) {
        Lin->Concepto->setAsString(Remembered.Concepto);
        return;
    }
    Lin->Concepto->setAsString(text);
    Remembered.Concepto = text;
}

void TpcEdicionAsientos::SetDocumentText(const QString &text)
{
    if (text.trimmed() == QLatin1String(".")) {
        Lin->Documento->setAsString(Remembered.Documento);
        return;
    }
    Lin->Documento->setAsString(text);
    // An emptied document is remembered too, so the next line starts without one.
    Remembered.Documento = text;
}

bool TpcEdicionAsientos::SignKey(QChar key)
{
    const QChar k = key.toUpper();
    // False leaves the key to the caller; nothing has been changed by then.
    if (k != QLatin1Char('C') && k != QLatin1Char('D') && k != QLatin1Char('H'))
        return false;
    // The key also works on a line that is not open yet, after the same check as any other edit.
    if (Lin->State() == dataset::DataSetState::Browse) {
        CheckEditable();
        Lin->Edit();
        StartLineEdit();
    }
    if (k != QLatin1Char('C')) {
        Lin->Signo->setAsString(QString(k));
        runningTotals();
        return true;
    }
    // C balances the entry with this line. Bases of 300 debit and 180 credit give d = 120, so the
    // line becomes H 120; 150 and 200 give -50, so it becomes D 50. Equal bases give D 0.
    const Currency d = m_debitBase - m_creditBase;
    if (d > Currency()) {
        Lin->Signo->setAsString(QStringLiteral("H"));
        SetImporte(d);
    } else {
        Lin->Signo->setAsString(QStringLiteral("D"));
        SetImporte(-d);
    }
    // C completes the line, so it is posted at once, while D and H leave it open for the amount.
    PostLine();
    return true;
}

// ---- the lines grid's events

bool TpcEdicionAsientos::ColumnEntered(const QString &fieldName, int from, int to)
{
    // The column entered first on a line is where the user chose to be.
    if (std::exchange(m_firstColumn, false))
        return false;
    // Only a move to the right is judged; going back, the user may stop at any column.
    if (to <= from || !Lin->DataSet()->Active())
        return false;
    const QString account = Lin->Cuenta->AsString().trimmed();
    const QString sign = Lin->Signo->AsString().trimmed();
    // Without an account and a sign it is not known yet which columns the line needs.
    if (account.isEmpty() || sign.isEmpty())
        return false;
    const bool inserting = Lin->State() == dataset::DataSetState::Insert;
    const bool debit = DebitCreditSide(sign) == 0;
    const auto is
        = [&fieldName](const char *name) { return fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Documento")) {
        // A model line that settles bills offers them when the account has any.
        if (inserting && findModelLine(Lin->Modelo->AsInteger(), Lin->ModeloLinea->AsInteger())
            && m_modelLine->Cartera->AsInteger() > 0 && m_modelLine->LibroFras->AsInteger() == 0) {
            if (!m_pendingBills)
                m_pendingBills = new TLDGSaldoCartera(this, m_connection, m_context.Company);
            // The bill window opens on the way through this column, only when the account has a
            // pending balance; the column itself still gets the focus.
            if (m_pendingBills->Execute(account) != Currency())
                SelectBills(0);
        }
        return false;
    }
    // True stands for a column the line has no use for: the credit column on a debit line, the
    // debit column on a credit one.
    if (is("CALHaber"))
        return debit;
    if (is("CALDebe"))
        return !debit;
    // On a new line the invoice number is passed over even when filled; on an existing one, only
    // when it has neither book nor number.
    if (is("FacturaNumero"))
        return inserting
            || (Lin->FacturaLibro->AsInteger() == 0
                && (Lin->FacturaNumero->IsNull() || Lin->FacturaNumero->AsInteger() == 0));
    // A centre already filled in stays reachable, even when the account is not analytic.
    if (is("Centro"))
        return Lin->Centro->AsString().trimmed().isEmpty()
            && (!AnalyticsOn || !IsAnalyticAccount(account, accountParams()));
    return is("Signo");
}

bool TpcEdicionAsientos::AccountEnter(const QString &cellText)
{
    const dataset::DataSetState state = Lin->State();
    // Only an empty cell on an open line repeats the last account; otherwise the key is left to
    // the caller.
    if ((state != dataset::DataSetState::Edit && state != dataset::DataSetState::Insert)
        || !cellText.trimmed().isEmpty())
        return false;
    Lin->Cuenta->setAsString(Remembered.Cuenta);
    // A remembered amount of zero is not written, so the line's own amount stays.
    if (Remembered.Importe != Currency())
        SetImporte(Remembered.Importe);
    return true;
}

// ---- deleting

std::optional<QString> TpcEdicionAsientos::GetDeleteConfirmation(bool header)
{
    // No value means that the deletion is refused and the reason already shown; the caller has
    // nothing to ask.
    if (Cab->Estado->AsInteger() != 0) {
        if (ShowStatus)
            ShowStatus(JournalEntryRefusalText());
        return std::nullopt;
    }
    // The header returns an empty string, which is different from no value: the deletion may go
    // on, but no question text comes from here.
    return header ? QString() : QStringLiteral("¿Borrar Línea?");
}

void TpcEdicionAsientos::CheckHeaderDelete()
{
    const int origen = Cab->Origen->AsInteger();
    const QString document = Cab->OrigenDocumento->AsString();
    // Both are needed for the refusal: an origin of 1 or 2 and a document. An entry with the
    // origin but a blank document can be deleted.
    if ((origen == 1 || origen == 2) && !document.trimmed().isEmpty())
        RaiseStop(QStringLiteral("No es posible borrar este asiento porque esta vinculado con: ")
            + QLatin1String(originText(origen)) + QStringLiteral(": ") + document);
}

void TpcEdicionAsientos::CheckLineDelete()
{
    // A line without an invoice has nothing to check and can go.
    if (Lin->FacturaNumero->IsNull() || Lin->FacturaNumero->AsInteger() == 0)
        return;
    CancelledInvoiceBills cancelled(nullptr, m_connection, m_context.Company);
    // The line and the bills number the books differently: book 1 on the line is 0 in the query,
    // and other values become 1.
    if (cancelled.Execute(
            Cab->Ejercicio->AsInteger(), Lin->FacturaLibro->AsInteger() == 1 ? 0 : 1, Lin->FacturaNumero->AsInteger()))
        RaiseStop(QStringLiteral("No es posible borrar porque la Factura tiene efectos Cancelados"));
    if (!HasSIIRecordCanceller())
        return;
    // An invoice known to SII may not just go: the agency must be told to
    // cancel it. Declined, the line stays.
    QObject owner;
    auto *invoice = TfwDataComponent::Create<TdcLDGFacturasCab>(&owner, QString(), m_connection, m_context);
    // An invoice that is not found, or not known to SII, needs no cancellation, so the line may
    // go.
    if (!invoice->SelectByPK(Lin->GetInvoiceKey()) || !invoice->IsKnownToSII())
        return;
    // Uses the invoice's own connection and the key of the line. Abort then stops the deletion
    // before beforeLineDelete releases the bill.
    if (!CancelSIIRecordOfLine(*invoice->Connection(), m_context, Lin->Ejercicio->AsInteger(), Lin->Numero->AsInteger(),
            Lin->Linea->AsInteger()))
        Abort();
}

// ---- draft and journal

bool TpcEdicionAsientos::PassToJournal(bool move)
{
    // With `move` false this is only the check, so a caller can learn whether the entry would pass
    // without changing it.
    if (!m_diagnosis->CheckEntry(true))
        return false;
    if (move)
        m_diagnosis->ToJournal();
    return true;
}

bool TpcEdicionAsientos::PassToDraft()
{
    // The menu enabling is not the only guard: the right is checked here.
    if (!RestrictedAreaAccess)
        RaiseStop(QStringLiteral("No tiene permiso para realizar esta acción"));
    if (!AskYes(Ask, QStringLiteral("¿Confirmar pasar el asiento al Borrador?")))
        return false;
    // Switched on after the question and held until the end, because the entry is still in the
    // journal and CheckEditable would otherwise refuse changes to it.
    FlagOn silent(Silent);
    // False here means that the entry stays in the journal, as it does when the user declines; a
    // missing right raises instead.
    if (!m_diagnosis->CheckLeaveJournal(true))
        return false;
    m_diagnosis->ToDraft();
    return true;
}

} // namespace talvo
