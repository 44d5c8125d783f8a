/*
 * Prints one fiscal year's journal as sums per account, grouped by accounting month.
 * TLDGDiarioResumido owns the data: Open selects the year and runs the grouped query, and
 * MonthLabel then reads that selected year's dates. TqrLDGReport opens it before the layout is
 * configured, steps through its rows in QueryEndData and DataGoNext, and closes the query after
 * generating. The calculated columns and the month band read the query's current row, so they
 * depend on its position. m_groupMonth and m_label carry the current month from the group
 * expression to the heading and on to the total line.
 */
#include "accounting/kvLDG536.h"

#include "accounting/LedgerQueries.h"
#include "accounting/LedgerReportOptions.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/AccountCodes.h"

namespace talvo {

namespace {

// Ordering by month first keeps each month's rows together, which the report's month band needs:
// it groups on the month of the row at hand. The title is in the GROUP BY just because it is
// selected unsummed. The left joins keep rows that lack a match, so account, title and sums can
// come back NULL.
const QString kSummaryJournalSql = QStringLiteral(
    "SELECT LDGAsientosLin.Cuenta, LDGCuentas.Titulo, LDGAsientosCab.Mes, SUM(LDGAsientosLin.Debe) AS Debe, "
    "SUM(LDGAsientosLin.Haber) AS Haber FROM LDGAsientosCab LEFT JOIN LDGAsientosLin ON LDGAsientosLin.Empresa = "
    "LDGAsientosCab.Empresa AND LDGAsientosLin.Ejercicio = LDGAsientosCab.Ejercicio AND LDGAsientosLin.Numero = "
    "LDGAsientosCab.Numero LEFT JOIN LDGCuentas ON LDGCuentas.Empresa = LDGAsientosLin.Empresa AND "
    "LDGCuentas.Cuenta = LDGAsientosLin.Cuenta WHERE LDGAsientosCab.Empresa = :PARAM_EMPRESA AND "
    "LDGAsientosCab.Estado = 1 AND LDGAsientosCab.Ejercicio = :PARAM_EJERCICIO AND LDGAsientosCab.Mes >= "
    ":PARAM_DESDE_MES AND LDGAsientosCab.Mes <= :PARAM_HASTA_MES GROUP BY LDGAsientosCab.Mes, "
    "LDGAsientosLin.Cuenta, LDGCuentas.Titulo ORDER BY LDGAsientosCab.Mes, LDGAsientosLin.Cuenta");

// Positions in the select list above, used with Fields().at(). Reordering the select without this
// enum would put values under the wrong headings with no error.
enum SummaryJournalColumn { sjCuenta, sjTitulo, sjMes, sjDebe, sjHaber };

const QString kSummaryJournalPrintGroup = QStringLiteral("Impresion");
const QString kSummaryJournalPeriodGroup = QStringLiteral("Periodo");

void setSummaryJournalParam(TfwQuery *query, const char *name, const QVariant &value)
{
    query->ParamByName(QString::fromLatin1(name))->setValue(value);
}

} // namespace

// ---- the query

TLDGDiarioResumido::TLDGDiarioResumido(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
{
    // The query and the fiscal-year component share this one connection.
    TfwConnection *c = ledger::QueryConnection(this, connection);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(c);
    m_query->SetSQLText(kSummaryJournalSql);
    // Prepared once here; each Open just binds new values to the four parameters.
    m_query->Prepare();
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("LDGEjercicios"), c, context);
}

void TLDGDiarioResumido::Open(int empresa, int ejercicio, int fromMonth, int toMonth)
{
    // Comes first for two reasons: a missing year stops the run before the query is touched, and
    // MonthLabel later reads the opening and closing dates from the row selected here.
    m_years->SelectByPKInCompanyOrRaise(empresa, ejercicio);
    setSummaryJournalParam(m_query, "PARAM_EMPRESA", empresa);
    setSummaryJournalParam(m_query, "PARAM_EJERCICIO", ejercicio);
    setSummaryJournalParam(m_query, "PARAM_DESDE_MES", fromMonth);
    setSummaryJournalParam(m_query, "PARAM_HASTA_MES", toMonth);
    ledger::OpenOrRequery(*m_query);
}

// Valid after Open, since the dates come from the fiscal year that Open selected.
QString TLDGDiarioResumido::MonthLabel(int mes) const
{
    return SummaryJournalMonthLabel(
        mes, m_years->FechaApertura->AsDateTime().date(), m_years->FechaCierre->AsDateTime().date());
}

QString SummaryJournalMonthLabel(int mes, const QDate &opening, const QDate &closing)
{
    int month = 0;
    int year = 0;
    // Called for months 0 and 13 too, because their labels also need a calendar year. If it yields
    // month 3 and year 2024 and the third long month name is "marzo", the label is "MARZO 2024";
    // with no such name in the settings it falls back to "3 2024".
    EntryMonthToCalendar(mes, month, year, opening, closing);
    QString label;
    if (mes == 0)
        label = QStringLiteral("APERTURA");
    else if (mes == 13)
        label = QStringLiteral("CIERRE");
    else if (month >= 1 && month <= 12 && formatSettings().longMonthNames.size() >= month)
        label = formatSettings().longMonthNames.at(month - 1).toUpper();
    else
        label = QString::number(month);
    return label + u' ' + QString::number(year);
}

// ---- the report

namespace kvLDG536 {

TqrLDGReport::TqrLDGReport(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
    , m_company(context.Company)
{
    TfwConnection *c = connection;
    // Without a connection from the caller the report opens one, parented to itself so that it is
    // destroyed along with the report.
    if (!c) {
        c = new TfwConnection(this);
        c->Open();
    }
    m_diario = new TLDGDiarioResumido(this, c, context);
    // The rows come from m_diario through QueryEndData and DataGoNext, not from a query built by
    // the base class.
    FeedFromEvents = true;
    DesignTitle << QStringLiteral("Diario Resumido");

    // Adds a column twice under one name: as a calculated column, which supplies the value, and as
    // a design column, which puts it in the default layout. The two names must match.
    const auto addColumn = [this](const char *name, const char *title, int column, bool amount) {
        reports::TfwQueryReportCol *calc = CalculatedColumns()->Add(QLatin1String(name));
        calc->Title()->SetCaption(QLatin1String(title));
        if (amount) {
            calc->ContentsType = reports::TLineContentsType::ctCurrency;
            calc->Alignment = reports::TTextAlignment::taRightJustify;
            calc->Format = QStringLiteral("#,##0.00;; ");
        } else {
            calc->DataSize = column == sjCuenta ? 15 : 100;
        }
        // Column and amount are captured by value because the handler runs long after addColumn
        // has returned. A NULL amount prints as zero and a NULL text, such as the title of an
        // account missing from the chart, as an empty string.
        calc->OnCalcValue = [this, column, amount](reports::TLineReportCol &col, reports::TLineSummaryLevel level) {
            // Totals are the engine's sums of the amount columns.
            if (level != reports::TLineSummaryLevel::slNone)
                return;
            const dataset::Field *f = m_diario->Query()->Fields().at(column);
            if (amount)
                col.SetValueAsCurrency(f->IsNull() ? Currency() : f->AsCurrency());
            else
                col.SetValueAsString(f->IsNull() ? QString() : f->AsString().trimmed());
        };
        reports::TfwQueryReportCol *shown = DesignColumns()->Add(QLatin1String(name));
        shown->Title()->SetCaption(QLatin1String(title));
        shown->Alignment = calc->Alignment;
        // Just the amounts are totalled; account and title have nothing to sum.
        shown->Total = amount;
    };
    // The call order is the column order. The month gets no column, as the group heading shows it.
    addColumn("_Cuenta", "Cuenta", sjCuenta, false);
    addColumn("_Titulo", "Titulo", sjTitulo, false);
    addColumn("_Debe", "Debe", sjDebe, true);
    addColumn("_Haber", "Haber", sjHaber, true);

    // The second argument is the name the accessors below look up, the first is the caption: the
    // field captioned "Meses" is read back as "Mes".
    TfwInputField *year = Options()->Add(QStringLiteral("Ejercicio"), QStringLiteral("Ejercicio"),
        TfwInputField::vtInteger, kSummaryJournalPeriodGroup, QStringLiteral("Periodo Cálculo"));
    year->SetValue(QDate::currentDate().year());
    year->SetLookupClass(QStringLiteral("TluLDGEjercicios"));
    TfwInputField *months = Options()->Add(QStringLiteral("Meses"), QStringLiteral("Mes"), TfwInputField::vtText,
        kSummaryJournalPeriodGroup, QStringLiteral("Periodo Cálculo"));
    // With this default the run covers months 0 to 13, since DoBeforeConfigure extends a range
    // that ends at 12.
    months->SetValue(QStringLiteral("00..12"));
    FillMonthRangeChoices(&months->GetItems());
    months->OnButtonClick = [this](TfwInputField &) { ChooseMonths(); };
    Options()->Add(QStringLiteral("Fecha "), QStringLiteral("FechaListado"), TfwInputField::vtDate,
        kSummaryJournalPrintGroup, QStringLiteral("Impresión"));
    Options()->Add(QStringLiteral("Nº Página"), QStringLiteral("Pagina"), TfwInputField::vtInteger,
        kSummaryJournalPrintGroup, QStringLiteral("Impresión"));
}

int TqrLDGReport::Ejercicio() const
{
    return Options()->ValueOf(QStringLiteral("Ejercicio")).toInt();
}

QString TqrLDGReport::Mes() const
{
    return Options()->ValueOf(QStringLiteral("Mes")).toString();
}

QDate TqrLDGReport::FechaListado() const
{
    return ReportOptionDate(*Options(), QStringLiteral("FechaListado"));
}

int TqrLDGReport::Pagina() const
{
    return Options()->ValueOf(QStringLiteral("Pagina")).toInt();
}

void TqrLDGReport::SetOption(const QString &name, const QVariant &value)
{
    SetReportOption(*Options(), name, value);
}

void TqrLDGReport::ChooseMonths()
{
    ChooseReportMonths(*Options(), Mes());
}

// Reads the row the query stands on, so the query must be open and not past its last row.
int TqrLDGReport::currentMonth() const
{
    return m_diario->Query()->Fields().at(sjMes)->AsInteger();
}

void TqrLDGReport::QueryEndData(bool &endData)
{
    endData = m_diario->Query()->Eof();
}

void TqrLDGReport::DataGoNext()
{
    m_diario->Query()->Next();
}

// Opens the data with the options as they stand at this run, so changed options take effect
// without rebuilding the report.
void TqrLDGReport::DoBeforeConfigure()
{
    quint16 from = 0;
    quint16 to = 12;
    // Fills from and to by reference. A range 0..12 becomes 0..13 below and 12..12 becomes 12..13,
    // while 1..3 stays as it is and leaves out opening and closing entries.
    ParseMonthRange(Mes(), from, to);
    // A range reaching the last month takes in the closing entries.
    if (to == 12)
        to = 13;
    m_diario->Open(m_company, Ejercicio(), from, to);
    // -1 is no accounting month, so nothing of an earlier run is left in the group state.
    m_groupMonth = -1;
    m_label.clear();
}

// Builds the month heading and its total line, then ties them to each other by band name.
void TqrLDGReport::DoAfterConfigure()
{
    reports::TLineReport *engine = LineReport();
    if (!engine)
        return;
    const QFont base = DesignFont()->toQFont();
    reports::TLineReportBand &group = engine->AddBand();
    group.Enabled = true;
    group.ForceNewPage = true;
    group.MarginLinesTop = 1;
    QFont underlined = base;
    underlined.setUnderline(true);
    group.SetFont(underlined);
    group.FontColor = QColor(0, 0, 128);
    // A change in this value starts a new group. The month is also kept in m_groupMonth for the
    // heading's text.
    group.OnGetGroupByExpression = [this](reports::TLineReportBand &, QString &value) {
        m_groupMonth = currentMonth();
        value = QString::number(m_groupMonth);
    };
    // The label is stored as well as printed. The total line uses this copy, so it still names the
    // finished month even when the query already stands on the next month's first row.
    group.OnFillBand = [this](reports::TLineReportBand &, QString &text) {
        m_label = m_diario->MonthLabel(m_groupMonth);
        text = m_label;
    };
    reports::TLineReportBand &total = engine->AddBand();
    total.SetStyle(reports::TLineBandStyle::bsSummary);
    total.UnderlineStyle = reports::TReportEngineUnderlineStyle::usTotal;
    total.SummaryLevel = reports::TLineSummaryLevel::sl2;
    total.MarginLinesBottom = 1;
    total.ShowCount = false;
    total.SetFont(base);
    total.FontColor = QColor(Qt::gray);
    total.GroupBand = group.Name;
    // The footer closes the month whose heading printed last.
    total.OnFillBand = [this](reports::TLineReportBand &, QString &text) {
        text = QString(9, u' ') + QStringLiteral("TOTAL ") + m_label + QStringLiteral(" .............");
    };
    // The other half of the link: the total band names its group and the group names its footer.
    group.FooterBand = total.Name;
}

void TqrLDGReport::DoBeforeGenerate(reports::TLineReport *report)
{
    if (!report)
        return;
    report->ListingDate = FechaListado();
    // The option is the number of the first page, the engine takes an offset: page 5 gives 4, and
    // an empty, zero or negative value gives 0.
    report->PageOffset = Pagina() > 0 ? Pagina() - 1 : 0;
}

void TqrLDGReport::DoAfterGenerate()
{
    // Frees the result set once printed; the next run opens it again through DoBeforeConfigure.
    m_diario->Query()->Close();
}

} // namespace kvLDG536
} // namespace talvo
