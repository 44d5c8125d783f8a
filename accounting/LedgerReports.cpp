/*
 * Builds the ledger's line reports: the chart listing, the entry lines behind a balance, the
 * general ledger and the journal. The constructors set up sources, columns and options,
 * DoSetupQuery adds joins and conditions, and DoBeforeGenerate brings counters and totals back to
 * their start. Where a report has a "_Saldo" column, lines are added to totals kept per summary
 * level, and the column shows the balance of the level it is asked for. The functions at the end
 * serve balance reports that supply their own calculated columns.
 */
#include "accounting/LedgerReports.h"

#include "accounting/AccountSearch.h"
#include "accounting/LedgerFieldHelpers.h"
#include "accounting/LedgerReportOptions.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"

namespace talvo {

namespace {

const QString kReportAccounts = QStringLiteral("LDGCuentas");
const QString kReportHeaders = QStringLiteral("LDGAsientosCab");
const QString kReportLines = QStringLiteral("LDGAsientosLin");
const QString kLevelsOption = QStringLiteral("Niveles");
const QString kTotalsOption = QStringLiteral("SoloTotales");

TfwConnection *reportConnection(QObject *owner, TfwConnection *given)
{
    // A connection passed in is used as it stands, without being opened here; otherwise the report
    // gets one of its own, created under the owner and opened at once.
    if (given)
        return given;
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

// A key of a clicked line: null for a total line.
bool hasKey(const QVariant &key)
{
    // A key of several fields comes as a list, and its first value alone decides: (null, 5) counts
    // as no key, as does an empty list.
    if (key.typeId() == QMetaType::QVariantList) {
        const QVariantList values = key.toList();
        return !values.isEmpty() && !values.first().isNull() && !values.first().toString().isEmpty();
    }
    return key.isValid() && !key.isNull() && !key.toString().isEmpty();
}

// The line's Debe and Haber into the accumulators.
void addLineAmounts(const reports::TfwQueryLineReport &report, TLDGSaldosPorNivel &totals)
{
    // A column that is not selected, or has no field yet, counts as zero, so Debe and Haber must
    // be among the selected columns for the balance to be right.
    const auto amount = [&](const char *name) {
        const TfwQueryCol *col = report.SelectColumns()->Find(kReportLines, QLatin1String(name));
        return col && col->Field() ? col->Field()->AsCurrency() : Currency();
    };
    totals.Add(amount("Debe"), amount("Haber"));
}

// The calculated "_Saldo" column of a report.
void addBalanceColumn(reports::TfwQueryLineReport &report, std::function<Currency(reports::TLineSummaryLevel)> balance)
{
    reports::TfwQueryReportCol *column = report.CalculatedColumns()->Add(QStringLiteral("_Saldo"));
    column->Title()->SetCaption(QStringLiteral("Saldo"));
    column->ContentsType = reports::TLineContentsType::ctCurrency;
    column->Alignment = reports::TTextAlignment::taRightJustify;
    column->Format = ledger::AmountFormat();
    // The balance function is copied into the handler. The reports here pass functions that use
    // the report itself, so the column must not be calculated after the report is gone.
    column->OnCalcValue = [balance](reports::TLineReportCol &col, reports::TLineSummaryLevel level) {
        col.SetValueAsCurrency(balance(level));
    };
}

const QString kListingDateOption = QStringLiteral("FechaListado");
const QString kPageOption = QStringLiteral("Pagina");
const QString kPrintGroup = QStringLiteral("Impresion");

} // namespace

// ---- balances per summary level

void TLDGSaldosPorNivel::Clear()
{
    for (int i = 0; i < 6; ++i) {
        Debe[i] = Currency();
        Haber[i] = Currency();
    }
}

void TLDGSaldosPorNivel::Add(const Currency &debe, const Currency &haber)
{
    // A line goes into all six levels at once, so each level can be reset without disturbing the
    // others. After a debit of 100 and a credit of 30 every level stands at 70; resetting level 2
    // makes that one 0 and leaves the other five at 70.
    for (int i = 0; i < 6; ++i) {
        Debe[i] += debe;
        Haber[i] += haber;
    }
}

void TLDGSaldosPorNivel::Reset(reports::TLineSummaryLevel level)
{
    // A level outside 0 to 5 is moved to the nearest end, so 7 works on slot 5 and the arrays are
    // never read or written past their end. Balance uses the same rule, so both reach the same
    // slot.
    const int i = qBound(0, int(level), 5);
    Debe[i] = Currency();
    Haber[i] = Currency();
}

Currency TLDGSaldosPorNivel::Balance(reports::TLineSummaryLevel level) const
{
    const int i = qBound(0, int(level), 5);
    // Debit less credit: a debit of 100 against a credit of 130 gives -30, so a credit balance is
    // negative.
    return Debe[i] - Haber[i];
}

// ---- chart listing

TqrLDGListadoCuentas::TqrLDGListadoCuentas(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *c = reportConnection(this, connection);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kReportAccounts, c, context);
    Cuentas->SetGroupMode(true);
    GetSources().Add(Cuentas);
    GetKeyCols().AssignKeyFields(Cuentas);
    DrillDownColumns()->AssignKeyFields(Cuentas);
    SelectColumns()->Add(kReportAccounts, QStringLiteral("Cuenta"));
    SelectColumns()->Add(kReportAccounts, QStringLiteral("Titulo"));
    DesignTitle << QStringLiteral("Listado Plan Contable");

    reports::TfwQueryReportCol *pyramid = CalculatedColumns()->Add(QStringLiteral("_CuentaPiramidal"));
    pyramid->Title()->SetCaption(QStringLiteral("Cuenta Piramidal"));
    pyramid->Width = 300;
    // Only level slNone gets a text; for the other summary levels the handler returns without
    // setting a value. Cuenta and Titulo must stay among the selected columns, as both are read
    // here.
    pyramid->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level != reports::TLineSummaryLevel::slNone)
            return;
        const TfwQueryCol *code = SelectColumns()->Find(kReportAccounts, QStringLiteral("Cuenta"));
        const TfwQueryCol *title = SelectColumns()->Find(kReportAccounts, QStringLiteral("Titulo"));
        column.SetValueAsString(
            PyramidAccountText(code->Field()->AsString().trimmed(), title->Field()->AsString(), AccountParameters()));
    };
    // The calculated column of this name supplies the text, and this entry places it in the
    // report's design.
    reports::TfwQueryReportCol *shown = DesignColumns()->Add(QStringLiteral("_CuentaPiramidal"));
    shown->Title()->SetCaption(QStringLiteral("Cuenta Piramidal"));
    shown->Width = 300;
    GetOrder().Add(kReportAccounts, QStringLiteral("Cuenta"));

    TfwInputField *levels = Options()->Add(kLevelsOption, kLevelsOption, TfwInputField::vtTextButton);
    levels->SetValue(QString());
    levels->OnButtonClick = [this](TfwInputField &) { ChooseLevels(); };
}

QString TqrLDGListadoCuentas::Niveles() const
{
    // A report without the option reads as an empty text, the same as no levels chosen.
    const TfwInputField *option = Options()->FindField(kLevelsOption);
    return option ? option->GetValue().toString() : QString();
}

void TqrLDGListadoCuentas::SetNiveles(const QString &levels)
{
    Options()->FindField(kLevelsOption)->SetValue(levels);
}

void TqrLDGListadoCuentas::ChooseLevels()
{
    ChooseReportLevels(*Options(), Niveles());
}

void TqrLDGListadoCuentas::DoSetupQuery(TfwQueryMaker *maker)
{
    // The levels are read when the query is set up, so a choice made after construction still
    // takes effect.
    AddAccountLevelsFilter(*maker, Niveles(), AccountParameters());
}

void TqrLDGListadoCuentas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    if (hasKey(key))
        OpenModuleWindow(QStringLiteral("TkvLDG511"), key);
}

// ---- balance drill-down

TqrLDGBalancesDrillDown::TqrLDGBalancesDrillDown(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *c = reportConnection(this, connection);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kReportAccounts, c, context);
    Cabecera = TfwDataComponent::Create<TdcLDGAsientosCab>(this, kReportHeaders, c, context);
    Lineas = TfwDataComponent::Create<TdcLDGAsientosLin>(this, kReportLines, c, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Cuentas, Cabecera, Lineas})
        GetSources().Add(source);
    // The keys are those of the entry line, so a row stands for one line and a click hands over
    // that line's key.
    GetKeyCols().AssignKeyFields(Lineas);
    DrillDownColumns()->AssignKeyFields(Lineas);
    // Both amounts are selected apart from the design columns below, because the totals look them
    // up among the selected columns.
    SelectColumns()->Add(kReportLines, QStringLiteral("Debe"));
    SelectColumns()->Add(kReportLines, QStringLiteral("Haber"));
    DesignTitle << QStringLiteral("Detalle Saldo");

    addBalanceColumn(*this, [this](reports::TLineSummaryLevel level) { return Balance(level); });
    for (const char *f : {"Ejercicio", "Numero", "Fecha"})
        DesignColumns()->Add(QLatin1String(f), kReportHeaders);
    for (const char *f : {"Cuenta", "Concepto", "Debe", "Haber"})
        DesignColumns()->Add(QLatin1String(f), kReportLines);
    DesignColumns()->Add(QStringLiteral("_Saldo"))->Title()->SetCaption(QStringLiteral("Saldo"));
    // Date, entry number and line fix the sequence of the rows, and with it each intermediate
    // value of the balance that builds up row by row.
    GetOrder().Add(kReportHeaders, QStringLiteral("Fecha"));
    GetOrder().Add(kReportLines, QStringLiteral("Numero"));
    GetOrder().Add(kReportLines, QStringLiteral("Linea"));
    Options()->Add(QStringLiteral("Solo Totales"), kTotalsOption, TfwInputField::vtBoolean)->SetValue(false);
}

bool TqrLDGBalancesDrillDown::SoloTotales() const
{
    const TfwInputField *option = Options()->FindField(kTotalsOption);
    return option && option->GetValue().toBool();
}

void TqrLDGBalancesDrillDown::SetSoloTotales(bool value)
{
    Options()->FindField(kTotalsOption)->SetValue(value);
}

Currency TqrLDGBalancesDrillDown::Balance(reports::TLineSummaryLevel level) const
{
    return m_totals.Balance(level);
}

void TqrLDGBalancesDrillDown::DoSetupQuery(TfwQueryMaker *maker)
{
    // Both joins are inner: a line whose account is not in the chart, or whose header is absent,
    // does not appear and adds nothing to the balance.
    maker->Joins().Add(kReportAccounts, QStringLiteral("Cuenta"), kReportLines, QStringLiteral("Cuenta"), jtInner);
    maker->Joins().Add(
        kReportLines, QStringLiteral("Ejercicio;Numero"), kReportHeaders, QStringLiteral("Ejercicio;Numero"), jtInner);
    // Drafts never count in a balance.
    TfwQueryFilter *posted = maker->Filters().Add(QString(), QString());
    posted->Raw = true;
    // The condition names the header source in plain text, so it must change together with
    // kReportHeaders.
    posted->Expression = QStringLiteral("LDGAsientosCab.Estado = 1");
}

void TqrLDGBalancesDrillDown::DoBeforeGenerate(reports::TLineReport *)
{
    // Without this a second run of the same report object would start from the balances left by
    // the first.
    m_totals.Clear();
    if (SoloTotales())
        SetTotalsOnly(true);
}

void TqrLDGBalancesDrillDown::AccumulateTotals()
{
    addLineAmounts(*this, m_totals);
}

void TqrLDGBalancesDrillDown::ResetTotals(reports::TLineSummaryLevel level)
{
    // Only the given level starts again from zero; the levels around it go on adding up.
    m_totals.Reset(level);
}

void TqrLDGBalancesDrillDown::DoDrillDown(
    reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // Clicks that come with a band are ignored, as are total lines without a key; the others open
    // the entry window on the line's key.
    if (!band && hasKey(key))
        OpenModuleWindow(QStringLiteral("TkvLDG521"), key);
}

// ---- general ledger and journal

TqrLDGAsientosReport::TqrLDGAsientosReport(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
{
    // Kept in a member because the general ledger's constructor creates its fiscal-year source on
    // the same connection.
    m_connection = reportConnection(this, connection);
    Cabecera = TfwDataComponent::Create<TdcLDGAsientosCab>(this, kReportHeaders, m_connection, context);
    Lineas = TfwDataComponent::Create<TdcLDGAsientosLin>(this, kReportLines, m_connection, context);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, kReportAccounts, m_connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Cabecera, Lineas, Cuentas})
        GetSources().Add(source);
    GetKeyCols().AssignKeyFields(Lineas);
    DrillDownColumns()->AssignKeyFields(Lineas);
    Options()->Add(QStringLiteral("Solo Totales"), kTotalsOption, TfwInputField::vtBoolean)->SetValue(false);
    Options()->Add(
        QStringLiteral("Fecha "), kListingDateOption, TfwInputField::vtDate, kPrintGroup, QStringLiteral("Impresión"));
    Options()->Add(
        QStringLiteral("Nº Página"), kPageOption, TfwInputField::vtInteger, kPrintGroup, QStringLiteral("Impresión"));
}

bool TqrLDGAsientosReport::SoloTotales() const
{
    const TfwInputField *option = Options()->FindField(kTotalsOption);
    return option && option->GetValue().toBool();
}

void TqrLDGAsientosReport::SetSoloTotales(bool value)
{
    Options()->FindField(kTotalsOption)->SetValue(value);
}

QDate TqrLDGAsientosReport::FechaListado() const
{
    // Read without a check for the option, which the constructor adds; that option must stay there
    // for this method, its setter and the page number.
    const QVariant value = Options()->FindField(kListingDateOption)->GetValue();
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

void TqrLDGAsientosReport::SetFechaListado(const QDate &date)
{
    Options()->FindField(kListingDateOption)->SetValue(date);
}

int TqrLDGAsientosReport::Pagina() const
{
    return Options()->FindField(kPageOption)->GetValue().toInt();
}

void TqrLDGAsientosReport::SetPagina(int page)
{
    Options()->FindField(kPageOption)->SetValue(page);
}

void TqrLDGAsientosReport::DoSetupQuery(TfwQueryMaker *maker)
{
    // Left joins, unlike the balance detail: an entry without lines keeps its row, and so does a
    // line whose account is not in the chart. The condition below tests only the header, so it
    // does not remove such rows.
    maker->Joins().Add(
        kReportHeaders, QStringLiteral("Ejercicio;Numero"), kReportLines, QStringLiteral("Ejercicio;Numero"), jtLeft);
    maker->Joins().Add(kReportLines, QStringLiteral("Cuenta"), kReportAccounts, QStringLiteral("Cuenta"), jtLeft);
    // Only entries in the journal are printed, never drafts.
    TfwQueryFilter *posted = maker->Filters().Add(QString(), QString());
    posted->Raw = true;
    posted->Expression = QStringLiteral("LDGAsientosCab.Estado = 1");
}

void TqrLDGAsientosReport::DoBeforeGenerate(reports::TLineReport *report)
{
    if (SoloTotales())
        SetTotalsOnly(true);
    // The report may be null; the date and page settings are then skipped, while the totals
    // setting above has already been applied.
    if (report) {
        report->ListingDate = FechaListado();
        // The option holds a page number and the report takes an offset: 5 gives 4, while 1, 0, an
        // unset option and negative numbers all give 0.
        report->PageOffset = Pagina() > 0 ? Pagina() - 1 : 0;
    }
}

void TqrLDGAsientosReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (!band && hasKey(key))
        OpenModuleWindow(QStringLiteral("TkvLDG521"), key);
}

TqrLDGLibroMayor::TqrLDGLibroMayor(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqrLDGAsientosReport(owner, connection, context)
{
    // This relies on the base constructor having run first, since that is where m_connection is
    // set.
    Ejercicios
        = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("LDGEjercicios"), m_connection, context);
    // Group codes are accepted as accounts; several are chosen at once.
    Cuentas->SetGroupMode(true);
    for (TfwStringField *account : {Cuentas->Cuenta, Lineas->Cuenta})
        account->GetAnnex()->EditModule = QStringLiteral("TkvLDG512M");
    // The base class selects no amounts, so they are added here for the running balance to find.
    SelectColumns()->Add(kReportLines, QStringLiteral("Debe"));
    SelectColumns()->Add(kReportLines, QStringLiteral("Haber"));
    DesignTitle << QStringLiteral("Libro de Mayor");
    addBalanceColumn(*this, [this](reports::TLineSummaryLevel level) { return RunningBalance(level); });
}

void TqrLDGLibroMayor::DoBeforeGenerate(reports::TLineReport *report)
{
    // The base settings and the cleared totals come before the year check, so a refused run has
    // already changed them; each run sets them afresh.
    TqrLDGAsientosReport::DoBeforeGenerate(report);
    m_totals.Clear();
    // One fiscal year, given as a plain year: the text is looked up as a key.
    const TfwQueryFilter *year = Filters()->Find(kReportHeaders, QStringLiteral("Ejercicio"));
    // A missing filter and a blank one are treated alike, and both stop the report.
    const QString text = year ? year->Expression.trimmed() : QString();
    if (text.isEmpty())
        RaiseStop(QStringLiteral("Debe indicar el ejercicio para sacar el Libro de Mayor"));
    bool number = false;
    // The whole text must be one integer: " 2024 " passes once trimmed, whereas "2023..2024" fails
    // the conversion and is refused before any lookup. A valid number must still exist among the
    // fiscal years.
    const int value = text.toInt(&number);
    if (!number || !Ejercicios->SelectByPK(value))
        RaiseStop(QStringLiteral("El Ejercicio: ") + year->Expression + QStringLiteral(" no Existe para este empresa"));
}

void TqrLDGLibroMayor::AccumulateTotals()
{
    addLineAmounts(*this, m_totals);
}

void TqrLDGLibroMayor::ResetTotals(reports::TLineSummaryLevel level)
{
    // Clears one level of the running balance, so a group at that level begins at zero while the
    // enclosing ones keep their sums.
    m_totals.Reset(level);
}

TqrLDGDiario::TqrLDGDiario(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqrLDGAsientosReport(owner, connection, context)
{
    DesignTitle << QStringLiteral("Diario Asientos");
}

void TqrLDGDiario::DoBeforeGenerate(reports::TLineReport *report)
{
    // The base class sets the totals mode, date and page offset first; this method then adds only
    // what is particular to the journal.
    TqrLDGAsientosReport::DoBeforeGenerate(report);
    // In totals the journal still names each entry above its totals line.
    if (report)
        report->TotalsOnlyHeadings = true;
    // Each generation numbers its entries from 1 again, even when the same report object is run
    // twice.
    m_counter = 0;
}

void TqrLDGDiario::FillBand(reports::TLineReportBand &band, QString &text)
{
    // Entries are numbered in print order, whatever their stored numbers.
    if (band.Name == QLatin1String("Band1")) {
        // Band1 raises the counter and Band2 only repeats it, so Band1 has to be filled once for
        // each entry and before that entry's Band2. For the third entry a Band1 text "X" becomes
        // "ASIENTO: 3 - X".
        ++m_counter;
        text = QStringLiteral("ASIENTO: ") + QString::number(m_counter) + QStringLiteral(" - ") + text;
    } else if (band.Name == QLatin1String("Band2")) {
        // The text passed in is replaced, not extended: 14 spaces, the entry's number, two spaces
        // and 20 dots. Bands with other names keep their text.
        text = QString(14, u' ') + QStringLiteral("ASIENTO: ") + QString::number(m_counter) + QString(2, u' ')
            + QString(20, u'.');
    }
}

// The caller's function supplies the account code, while the title comes from the selected
// "Titulo" column of the source named by `accounts`; that column must be selected before the
// report runs.
void AddPyramidAccountColumn(
    reports::TfwQueryLineReport &report, const QString &accounts, std::function<QString()> account)
{
    reports::TfwQueryReportCol *pyramid = report.CalculatedColumns()->Add(QStringLiteral("_CuentaPiramidal"));
    pyramid->Title()->SetCaption(QStringLiteral("Cuenta Piramidal"));
    pyramid->Width = 300;
    pyramid->DataSize = 255;
    // The source name and the function are held by the handler itself, but the report is held by
    // reference, so the handler must not be called after the report has been destroyed.
    pyramid->OnCalcValue = [&report, accounts, account = std::move(account)](
                               reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level != reports::TLineSummaryLevel::slNone)
            return;
        const TfwQueryCol *title = report.SelectColumns()->Find(accounts, QStringLiteral("Titulo"));
        column.SetValueAsString(PyramidAccountText(account(), title->Field()->AsString(), AccountParameters()));
    };
}

// Call this after the calculated columns have been added: each name must already be one of them,
// because its caption and number format are taken from there. The design column is then
// right-aligned and marked for totalling.
void AddTotalledDesignColumns(reports::TfwQueryLineReport &report, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        reports::TfwQueryReportCol *column = report.DesignColumns()->Add(QLatin1String(name));
        const reports::TfwQueryReportCol *calculated = report.CalculatedColumns()->FindCalculated(QLatin1String(name));
        column->Title()->SetCaption(calculated->Title()->GetCaption());
        column->Title()->Alignment = reports::TTextAlignment::taRightJustify;
        column->Alignment = reports::TTextAlignment::taRightJustify;
        column->Format = calculated->Format;
        column->Total = true;
    }
}

// Stops on the first filter with a non-blank expression on a field other than Cuenta, and names
// that field in the message. Case does not matter: a filter on "CUENTA" passes, one on "Concepto"
// is refused, and a "Concepto" filter holding only spaces is ignored.
void RefuseBalanceFilters(const reports::TfwQueryLineReport &report)
{
    const TfwQueryFilters *filters = report.Filters();
    for (int i = 0; i < filters->Count(); ++i) {
        const TfwQueryFilter *f = filters->GetItem(i);
        if (f->FieldName.compare(QLatin1String("Cuenta"), Qt::CaseInsensitive) != 0
            && !f->Expression.trimmed().isEmpty())
            RaiseStop(QStringLiteral("No es posible utilizar el filtro: ") + f->FieldName
                + QStringLiteral(" en los Balances"));
    }
}

} // namespace talvo
