/*
 * Builds two printable lists of the invoices of one VAT book, issued or received: one with a row
 * per VAT line, the other without VAT lines. In both, the book chosen through SetBook ends up as a
 * filter in the query and picks the card a drill-down opens. The first list also reworks its rows
 * once the query is open, so that invoice data shows once per invoice, and then numbers the
 * invoices while the report runs. Both share the option, filter and drill-down helpers at the top.
 */
#include "tax/kvLDG563.h"

#include "accounting/dmLDG.h"
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"

namespace talvo {

namespace {

const QString kInvoices = QStringLiteral("LDGFacturasCab");
const QString kVatLines = QStringLiteral("LDGFacturasIVA");
const QString kAccounts = QStringLiteral("LDGCuentas");
const QString kListingTotalsOption = QStringLiteral("SoloTotales");
const QString kListingDateOption = QStringLiteral("FechaListado");
const QString kListingPageOption = QStringLiteral("Pagina");

// A connection passed in is used as it is and stays the caller's. Without one, a new connection is
// opened whose owner is the report, so it goes when the report goes.
TfwConnection *listingConnection(QObject *owner, TfwConnection *given)
{
    if (given)
        return given;
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

// Tells whether a drill-down key names a record. Only the first part is tested; an empty list, a
// null or an empty text there means there is nothing to open.
bool listingKey(const QVariant &key)
{
    const QVariantList values = key.toList();
    return !values.isEmpty() && !values.first().isNull() && !values.first().toString().isEmpty();
}

// The expression goes into the query as raw SQL, built from a fixed column name and the number 1
// (issued) or 0 (received), so no quoting is needed.
void addBookFilter(TfwQueryMaker *maker, bool issued)
{
    TfwQueryFilter *book = maker->Filters().Add(QString(), QString());
    book->Raw = true;
    book->Expression = QStringLiteral("LDGFacturasCab.Libro = ") + QString::number(issued ? 1 : 0);
}

} // namespace

// With printOptions the date and page fields are added together; ApplyVatListingOptions relies on
// that pairing.
void AddVatListingOptions(reports::TfwQueryLineReport &report, bool printOptions)
{
    report.Options()
        ->Add(QStringLiteral("Solo Totales"), kListingTotalsOption, TfwInputField::vtBoolean)
        ->SetValue(false);
    if (!printOptions)
        return;
    const QString group = QStringLiteral("Impresion");
    report.Options()
        ->Add(QStringLiteral("Fecha Impresión"), kListingDateOption, TfwInputField::vtDate, group,
            QStringLiteral("Impresión"))
        ->SetRestoreValue(false);
    report.Options()
        ->Add(QStringLiteral("Nº Página"), kListingPageOption, TfwInputField::vtInteger, group,
            QStringLiteral("Impresión"))
        ->SetRestoreValue(false);
}

// Runs before each generation to carry the option values over to the report. `lines` may be null
// for a list that has no print options; then only the totals option counts.
void ApplyVatListingOptions(reports::TfwQueryLineReport &report, reports::TLineReport *lines)
{
    const TfwInputField *totals = report.Options()->FindField(kListingTotalsOption);
    if (totals && totals->GetValue().toBool())
        report.SetTotalsOnly(true);
    const TfwInputField *dateOption = report.Options()->FindField(kListingDateOption);
    if (!lines || !dateOption)
        return;
    const QVariant date = dateOption->GetValue();
    // The option's value may come as a date with time or as a plain date; both end as a date.
    lines->ListingDate = date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
    // FindField is not checked for null here because the page option exists whenever the date
    // option does. The offset is what gets added to pages counted from 1: a first page of 5 gives
    // 4, while blank, zero or negative gives 0.
    const int page = report.Options()->FindField(kListingPageOption)->GetValue().toInt();
    lines->PageOffset = page > 0 ? page - 1 : 0;
}

void OpenVatListingInvoice(bool issued, const QVariant &key)
{
    if (listingKey(key))
        OpenModuleWindow(issued ? QStringLiteral("TkvLDG565") : QStringLiteral("TkvLDG561"), key);
}

namespace kvLDG563 {

TqrListadoLibroIVA::TqrListadoLibroIVA(const TfwContext &context, QObject *owner, TfwConnection *connection)
    : reports::TfwQueryLineReport(owner)
    , m_connection(listingConnection(this, connection))
{
    // The sources are children of the report and share its connection, which the initialiser list
    // has already set.
    Cabecera = TfwDataComponent::Create<TdcLDGFacturasCab>(this, kInvoices, m_connection, context);
    Lineas = TfwDataComponent::Create<TdcLDGFacturasIVA>(this, kVatLines, m_connection, context);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kAccounts, m_connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Cabecera, Lineas, Cuentas})
        GetSources().Add(source);
    GetKeyCols().AssignKeyFields(Cabecera);
    DrillDownColumns()->AssignKeyFields(Cabecera);
    // Year and number are always selected, whatever columns the design shows: DoAfterOpenQuery and
    // currentInvoice need both to tell one invoice from the next.
    SelectColumns()->Add(kInvoices, QStringLiteral("Ejercicio"));
    SelectColumns()->Add(kInvoices, QStringLiteral("Numero"));
    // For a line with base 100, VAT 21 and surcharge 5.20 this gives 126.20. An invoice without
    // VAT lines gets NULL, since the left join leaves all three operands null.
    ExpressionColumns()->AddExpression(QStringLiteral("_BASE_CON_IVA"),
        QStringLiteral("LDGFacturasIVA.Base + LDGFacturasIVA.CuotaIVA + LDGFacturasIVA.CuotaRE"),
        QStringLiteral("Base + Cuotas IVA"), FilterFieldType::Currency);
    // DATEPART takes m for the month and q for the quarter, so an invoice of 15 May gives 5 here
    // and 2 in the next column.
    ExpressionColumns()->AddExpression(QStringLiteral("MesFactura"),
        QStringLiteral("DATEPART(m, LDGFacturasCab.Fecha)"), QStringLiteral("Mes"), FilterFieldType::Integer);
    ExpressionColumns()->AddExpression(QStringLiteral("TrimestreFactura"),
        QStringLiteral("DATEPART(q, LDGFacturasCab.Fecha)"), QStringLiteral("Trimestre"), FilterFieldType::Integer);
    reports::TfwQueryReportCol *order = CalculatedColumns()->Add(QStringLiteral("_ContadorRegistro"));
    order->Title()->SetCaption(QStringLiteral("Nº Orden"));
    order->ContentsType = reports::TLineContentsType::ctString;
    order->Alignment = reports::TTextAlignment::taRightJustify;
    order->Width = 50;
    // Shows the state AccumulateTotals left for the current row: the order number on an invoice's
    // first row, blank on its further rows and on summary levels.
    order->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        column.SetValueAsString(
            level == reports::TLineSummaryLevel::slNone && m_firstOfInvoice ? QString::number(m_counter) : QString());
    };
    ShowUser = false;
    DesignTitle << QStringLiteral("Libro de Facturas");
    for (const char *f : {"Fecha", "Documento", "Cuenta", "Nombre", "NIF", "ImporteFactura"})
        DesignColumns()->Add(QLatin1String(f), kInvoices);
    for (const char *f : {"Base", "PorcIVA", "CuotaIVA", "PorcRE", "CuotaRE"})
        DesignColumns()->Add(QLatin1String(f), kVatLines);
    GetOrder().Add(kInvoices, QStringLiteral("Fecha"));
    GetOrder().Add(kInvoices, QStringLiteral("Ejercicio"));
    GetOrder().Add(kInvoices, QStringLiteral("Numero"));
    AddVatListingOptions(*this, true);
}

// Call before the query is set up. m_issued drives the filter and the drill-down, and the header
// component must be on the same book.
void TqrListadoLibroIVA::SetBook(bool issued)
{
    m_issued = issued;
    Cabecera->SetBook(issued);
}

void TqrListadoLibroIVA::DoSetupQuery(TfwQueryMaker *maker)
{
    // Left joins keep an invoice that has no VAT lines or no matching account. An invoice with
    // three VAT lines comes back as three rows that repeat its header, which DoAfterOpenQuery then
    // blanks.
    maker->Joins().Add(kInvoices, QStringLiteral("Ejercicio;Libro;Numero"), kVatLines,
        QStringLiteral("Ejercicio;Libro;Numero"), jtLeft);
    maker->Joins().Add(kInvoices, QStringLiteral("Cuenta"), kAccounts, QStringLiteral("Cuenta"), jtLeft);
    addBookFilter(maker, m_issued);
}

// Reads the year and number of the row the query stands on. A column that is missing or has no
// field yields a null part.
QVariantList TqrListadoLibroIVA::currentInvoice() const
{
    QVariantList key;
    for (const char *name : {"Ejercicio", "Numero"}) {
        const TfwQueryCol *col = SelectColumns()->Find(kInvoices, QLatin1String(name));
        key << (col && col->Field() ? col->Field()->Value() : QVariant());
    }
    return key;
}

// Blanks the repeated invoice and account values on the second and later rows of an invoice.
// Without it, an invoice of 121 with two VAT lines would add 242 to a total of ImporteFactura
// instead of 121.
void TqrListadoLibroIVA::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    TfwQuery *rows = maker->QueryData();
    if (!rows || !rows->Active())
        return;
    // Blanked here only: the rows let go of the database and keep the edits.
    rows->Detach();
    rows->setLockType(dataset::LockType::BatchOptimistic);
    QList<dataset::Field *> blanked;
    // Blanking writes nulls into date fields, which a required field would refuse on Post.
    for (dataset::Field *f : rows->Fields())
        f->setRequired(false);
    dataset::Field *year = nullptr;
    dataset::Field *number = nullptr;
    for (const auto &col : maker->Cols()) {
        dataset::Field *f = col->Field();
        if (f && col->ColType() == qcField && col->TableName.compare(kInvoices, Qt::CaseInsensitive) == 0) {
            if (col->FieldName.compare(QLatin1String("Ejercicio"), Qt::CaseInsensitive) == 0)
                year = f;
            else if (col->FieldName.compare(QLatin1String("Numero"), Qt::CaseInsensitive) == 0)
                number = f;
        }
        // VAT line columns differ from row to row and stay. So do columns that are not plain table
        // fields, such as the month and quarter expressions.
        if (!f || col->ColType() != qcField || col->TableName.compare(kVatLines, Qt::CaseInsensitive) == 0)
            continue;
        // The number must survive on every row, because currentInvoice reads it again while the
        // report runs.
        if (col->TableName.compare(kInvoices, Qt::CaseInsensitive) == 0
            && col->FieldName.compare(QLatin1String("Numero"), Qt::CaseInsensitive) == 0)
            continue;
        using T = dataset::FieldType;
        const T type = f->DataType();
        if (type == T::String || type == T::Currency || type == T::BCD || type == T::DateTime || type == T::Memo)
            blanked << f;
    }
    if (!year || !number)
        return;
    // The whole invoice key: one number can come again in another year.
    QVariantList previous {QVariant(-99999), QVariant(-99999)};
    rows->DisableControls();
    // Only neighbouring rows are compared, so the rows of one invoice must come together, as the
    // order by date, year and number ensures.
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QVariantList key {year->Value(), number->Value()};
        if (key == previous && !blanked.isEmpty()) {
            rows->Edit();
            for (dataset::Field *f : blanked) {
                // Amounts become zero rather than null, dates null, and texts empty.
                const dataset::FieldType type = f->DataType();
                if (type == dataset::FieldType::Currency || type == dataset::FieldType::BCD)
                    f->setAsCurrency(Currency());
                else if (type == dataset::FieldType::DateTime)
                    f->setValue(QVariant());
                else
                    f->setAsString(QString());
            }
            rows->Post();
        }
        previous = key;
    }
    // Back to the first row, since the loop leaves the query at its end.
    rows->First();
    rows->EnableControls();
}

// Resets the numbering so that generating the same report again starts from 1.
void TqrListadoLibroIVA::DoBeforeGenerate(reports::TLineReport *report)
{
    m_counter = 0;
    m_lastSeen = {QVariant(-99999), QVariant(-99999)};
    m_firstOfInvoice = false;
    ApplyVatListingOptions(*this, report);
}

// Compares the current row's key with the last one seen and counts only on a change. Rows 2024/7,
// 2024/7 and 2024/8 give 1, blank and 2 in the order column.
void TqrListadoLibroIVA::AccumulateTotals()
{
    const QVariantList key = currentInvoice();
    m_firstOfInvoice = key != m_lastSeen;
    if (m_firstOfInvoice)
        ++m_counter;
    m_lastSeen = key;
}

// Opens the invoice only when no band comes with the call and the key names a record.
void TqrListadoLibroIVA::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (!band && listingKey(key))
        OpenVatListingInvoice(m_issued, key);
}

} // namespace kvLDG563

// No VAT lines among the sources, so an invoice is not repeated per rate and needs neither
// blanking nor an order counter.
TqrListadoFacturas::TqrListadoFacturas(const TfwContext &context, QObject *owner, TfwConnection *connection)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *c = listingConnection(this, connection);
    Cabecera = TfwDataComponent::Create<TdcLDGFacturasCab>(this, kInvoices, c, context);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kAccounts, c, context);
    GetSources().Add(Cabecera);
    GetSources().Add(Cuentas);
    GetKeyCols().AssignKeyFields(Cabecera);
    DrillDownColumns()->AssignKeyFields(Cabecera);
    SelectColumns()->Add(kInvoices, QStringLiteral("Numero"));
    DesignTitle << QStringLiteral("Detalle Facturas");
    for (const char *f : {"Fecha", "Documento", "Cuenta", "Nombre", "IRPFBase", "IRPFImporte", "ImporteFactura"})
        DesignColumns()->Add(QLatin1String(f), kInvoices);
    GetOrder().Add(kInvoices, QStringLiteral("Fecha"));
    // False leaves out the print date and first page; only the totals option is offered.
    AddVatListingOptions(*this, false);
}

void TqrListadoFacturas::SetBook(bool issued)
{
    m_issued = issued;
    Cabecera->SetBook(issued);
}

void TqrListadoFacturas::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kInvoices, QStringLiteral("Cuenta"), kAccounts, QStringLiteral("Cuenta"), jtLeft);
    addBookFilter(maker, m_issued);
}

void TqrListadoFacturas::DoBeforeGenerate(reports::TLineReport *)
{
    // Null because this list has no date or page to pass on.
    ApplyVatListingOptions(*this, nullptr);
}

void TqrListadoFacturas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (!band && listingKey(key))
        OpenVatListingInvoice(m_issued, key);
}

} // namespace talvo
