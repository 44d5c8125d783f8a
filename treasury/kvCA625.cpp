/*
 * Spreads the pending amounts of one side of the portfolio over due-date periods, with one report
 * line per account. DoSetupQuery asks for sums by account and period, and DoAfterOpenQuery turns
 * the periods found into columns. FilterRecord then folds the consecutive rows of an account into
 * m_periods, from which the column callbacks read the amounts of the line being printed. A click
 * goes the opposite way: DrillDownFilters turns the column and account back into filters for a
 * listing. The order of these steps matters, because each run rebuilds m_periods and the columns
 * that index it.
 */
#include "treasury/kvCA625.h"

#include "treasury/PortfolioReportParts.h"

#include <algorithm>

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProveedores.h"
#include "masterdata/dmVendedores.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/dmEfectos.h"

namespace talvo::treasury {

namespace {

const QString kEfectos = QStringLiteral("Efectos");
const QString kIntervalo = QStringLiteral("IntervaloPeriodos");
const QString kSoloTotales = QStringLiteral("SoloTotales");
const QString kIncluirCancelados = QStringLiteral("IncluirCancelados");
const QString kTotal = QStringLiteral("_TotalImporte");
const QString kPeriodo = QStringLiteral("Periodo");
const QString kValor = QStringLiteral("VALOR");
constexpr int kPeriodTag = 1;

} // namespace

QString PeriodExpression(TPeriodInterval interval)
{
    return reports::PeriodExpression(interval, QStringLiteral("Efectos.FechaVto"));
}

// The three parts are stored by position, so this order must stay in step with PresetFiltersOf.
QVariant PresetFiltersKey(const QList<TPresetFilter> &filters)
{
    QVariantList list;
    for (const TPresetFilter &f : filters)
        list << QVariant(QVariantList {f.table, f.field, f.expression});
    return list;
}

// A key that is not a list gives no filters, and an entry without exactly three parts is skipped,
// so a plain key such as a document number yields an empty result.
QList<TPresetFilter> PresetFiltersOf(const QVariant &key)
{
    QList<TPresetFilter> out;
    if (key.typeId() != QMetaType::QVariantList)
        return out;
    for (const QVariant &item : key.toList()) {
        const QVariantList parts = item.toList();
        if (parts.size() == 3)
            out.push_back({parts.at(0).toString(), parts.at(1).toString(), parts.at(2).toString()});
    }
    return out;
}

TqrEstadistica::TqrEstadistica(int cartera, const TfwContext &context, TfwConnection *connection, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_viewOrder(std::make_unique<TfwQueryOrder>())
{
    // A connection opened here is owned by the report and goes away with it; one passed in stays
    // with the caller.
    if (!connection) {
        connection = new TfwConnection(this);
        connection->Open();
    }
    m_command = new TfwDBCommand(this);
    m_command->SetDBConnection(connection);
    Efectos = TfwDataComponent::Create<TdcEfectos>(this, kEfectos, connection, context);
    Cuentas = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), connection, context);
    Bancos = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("Bancos"), connection, context);
    TiposEfecto = TfwDataComponent::Create<TdcTiposEfecto>(this, QStringLiteral("TiposEfecto"), connection, context);
    FormasPago = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), connection, context);
    Vendedores = TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("Vendedores"), connection, context);
    GetKeyCols().Add(kEfectos, QStringLiteral("Cuenta"));
    DrillDownColumns()->Add(kEfectos, QStringLiteral("Cuenta"));
    UseFilterRecord = true;
    DesignColumns()->Add(QStringLiteral("Cuenta"), kEfectos);
    DesignColumns()->Add(QStringLiteral("Titulo"), QStringLiteral("LDGCuentas"));
    for (const char *f : {"Cuenta", "FechaVto", "Banco", "FormaPago"})
        Filters()->Add(kEfectos, QLatin1String(f));

    // The position of each text is the number that interval() casts to TPeriodInterval, so the
    // items must keep the order of that enum. The default 2 is months.
    TfwInputField *intervalo = Options()->Add(QStringLiteral("Intervalo Periodos"), kIntervalo, TfwInputField::vtList);
    intervalo->GetItems() << QStringLiteral("Dias") << QStringLiteral("Semanas") << QStringLiteral("Meses")
                          << QStringLiteral("Trimestres") << QStringLiteral("Años");
    intervalo->SetValue(2);
    Options()->Add(QStringLiteral("Solo Totales"), kSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
    Options()->Add(QStringLiteral("Incluir Cancelados"), kIncluirCancelados, TfwInputField::vtBoolean)->SetValue(false);
    addTotalColumn();
    // Comes after the data components are created, because it writes to Efectos and adds the
    // others as sources.
    SetCartera(cartera);
}

// Defined here and not in the header, where TfwQueryOrder is just declared: the unique_ptr needs
// the complete type to delete it.
TqrEstadistica::~TqrEstadistica() = default;

// Runs once at construction and again after the period columns of a run are added, which places
// the total behind them.
void TqrEstadistica::addTotalColumn()
{
    reports::TfwQueryReportCol *total
        = AddMoneyColumn(*this, kTotal, QStringLiteral("Total"), 120, CompanySettings(*Efectos)->FmtMoneda, true);
    total->Total = true;
    total->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        // m_periods holds the amounts of a single line, so at a summary level a sum over it would
        // show the last account's figure. The callback sets no value there.
        if (level != reports::TLineSummaryLevel::slNone)
            return;
        Currency sum;
        for (const Period &p : m_periods)
            sum = sum + p.amount;
        column.SetValueAsCurrency(sum);
    };
}

// Side 0 is receivables; other values take the payables title and suppliers. The sources are
// rebuilt because the party table changes with the side.
void TqrEstadistica::SetCartera(int cartera)
{
    m_cartera = cartera;
    Efectos->SetCartera(cartera);
    DesignTitle
        = QStringList {cartera == 0 ? QStringLiteral("Riesgo en Cobros") : QStringLiteral("Previsión de Pagos")};
    rebuildSources();
}

void TqrEstadistica::rebuildSources()
{
    // Cleared first so that switching sides does not leave both customers and suppliers in the
    // list, or add the shared sources twice.
    GetSources().Clear();
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {Efectos, Cuentas, Bancos, TiposEfecto, FormasPago, Vendedores})
        GetSources().Add(dc);
    if (m_cartera == 0)
        GetSources().Add(Clientes);
    else
        GetSources().Add(Proveedores);
}

QString TqrEstadistica::ListingClass() const
{
    return m_cartera == 1 ? QStringLiteral("TkvCA425D") : QStringLiteral("TkvCA625D");
}

TPeriodInterval TqrEstadistica::interval() const
{
    const TfwInputField *f = Options()->FindField(kIntervalo);
    const int value = f ? f->GetValue().toInt() : 2;
    // A value outside 0 to 4 falls back to months instead of being cast to an enum value that does
    // not exist.
    return value >= 0 && value <= 4 ? TPeriodInterval(value) : TPeriodInterval::Months;
}

QStringList TqrEstadistica::PeriodKeys() const
{
    QStringList keys;
    for (const Period &p : m_periods)
        keys << p.key;
    return keys;
}

// Gives -1 for a period without a column, which happens when the run found more than MaxPeriods.
int TqrEstadistica::periodIndex(const QString &key) const
{
    for (int i = 0; i < m_periods.size(); ++i)
        if (m_periods.at(i).key == key)
            return i;
    return -1;
}

void TqrEstadistica::DoSetupQuery(TfwQueryMaker *maker)
{
    // Weeks begin on Monday whatever the server's default.
    m_command->SetCommandText(QStringLiteral("SET DATEFIRST 1"));
    m_command->Execute();
    // The interval is kept for the whole run. Column names and the date ranges of a click must
    // match the periods the query produced, even if the user changes the option afterwards.
    m_runInterval = interval();
    const QString period = PeriodExpression(m_runInterval);
    // Marked as aggregate so that the grouping loop below leaves the sum out of GROUP BY.
    maker->Cols()
        .AddExpression(kValor, QStringLiteral("Sum(Efectos.ImportePdte)"), kValor, FilterFieldType::BCD)
        ->Aggregate
        = true;
    // FilterRecord recognises the end of a line by the account, so the column must be selected
    // even when the user's design does not show it.
    if (!maker->Cols().Find(kEfectos, QStringLiteral("Cuenta")))
        maker->Cols().Add(kEfectos, QStringLiteral("Cuenta"));
    maker->Cols().AddExpression(kPeriodo, period, kPeriodo);
    AddPortfolioJoins(maker, m_cartera);

    // SQL requires each selected column that is not aggregated to appear in GROUP BY. The list is
    // built from the period, the view's groups and the remaining columns, and the Find calls
    // prevent duplicates.
    maker->Group().Clear();
    maker->Group().AddExpression(kPeriodo, period);
    const auto groupBy = [maker](const QString &table, const QString &field) {
        if (!maker->Group().Find(table, field))
            maker->Group().Add(table, field);
    };
    for (TfwQueryCols *groups : {GroupBy(), GroupBy2()})
        for (const auto &g : *groups)
            groupBy(g->TableName, g->FieldName);
    for (const auto &c : maker->Cols()) {
        if (c->Aggregate || c->FieldName == kPeriodo)
            continue;
        // Expression columns are grouped by their full expression, since SQL Server does not
        // accept a column alias in GROUP BY.
        if (c->ColType() == qcExpression) {
            if (!maker->Group().Find(QString(), c->FieldName))
                maker->Group().AddExpression(c->FieldName, c->Expression());
        } else {
            groupBy(c->TableName, c->FieldName);
        }
    }

    // An account's rows must be consecutive to make one line: the view's
    // groups first, then the account, then the period.
    m_viewOrder->Assign(maker->Order());
    maker->Order().Clear();
    for (TfwQueryCols *groups : {GroupBy(), GroupBy2()})
        for (const auto &g : *groups)
            maker->Order().Add(g->TableName, g->FieldName);
    maker->Order().Add(kEfectos, QStringLiteral("Cuenta"));
    maker->Order().Add(QString(), kPeriodo);

    // Limits the query to one side. Cancelled bills are left out unless the option asks for them,
    // and DrillDownFilters repeats that choice for the listing.
    AddRawFilter(maker, QStringLiteral("Efectos.Cartera = %1").arg(m_cartera));
    if (!OptionOn(*Options(), kIncluirCancelados))
        AddRawFilter(maker, QStringLiteral("Efectos.Cancelado = 0"));
}

void TqrEstadistica::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    // The sorting by account and period was needed just to open the query, so the order saved in
    // DoSetupQuery goes back now.
    maker->Order().Assign(*m_viewOrder);
    FixedColumns()->clear();
    m_periods.clear();
    dataset::DataSet *rows = maker->QueryData();
    dataset::Field *periodo = rows->FindField(kPeriodo);
    QStringList keys;
    if (periodo) {
        // Reads the whole result once to learn its periods, then rewinds so that the report starts
        // from the first row.
        for (rows->First(); !rows->Eof(); rows->Next())
            keys << periodo->AsString();
        rows->First();
    }
    // Sorting as text gives date order because the number is padded: "2014/ 3" comes before
    // "2014/10", as a space sorts before a digit. Sorting must also precede unique, which removes
    // adjacent duplicates only.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // Keeps the first keys in sort order. Amounts of the periods cut off here reach neither a
    // column nor the total.
    if (keys.size() > MaxPeriods)
        keys.resize(MaxPeriods);
    for (int i = 0; i < keys.size(); ++i) {
        m_periods.push_back({keys.at(i), Currency()});
        reports::TfwQueryReportCol *c = AddMoneyColumn(*this, PeriodColumnName(keys.at(i), m_runInterval),
            PeriodTitle(keys.at(i), m_runInterval), 96, CompanySettings(*Efectos)->FmtMoneda, true);
        c->Total = true;
        c->Tag = kPeriodTag;
        // Captures the position and not the amount, because FilterRecord changes the amounts for
        // each line. The bounds test covers a callback that outlives its run and meets a shorter
        // m_periods.
        c->OnCalcValue = [this, i](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level == reports::TLineSummaryLevel::slNone && i < m_periods.size())
                column.SetValueAsCurrency(m_periods.at(i).amount);
        };
    }
    addTotalColumn();
}

void TqrEstadistica::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(OptionOn(*Options(), kSoloTotales));
}

// Called with the cursor on the first row of a line, and consumes the rest of that account's rows.
// With rows of 100 for "2014/ 1" and 50 for "2014/ 3", and a "2014/ 2" column from another
// account, the line gets 100, 0 and 50. No line is rejected.
void TqrEstadistica::FilterRecord(const QVariant &keyValues, bool &reject)
{
    reject = false;
    // Without this reset, a period the account lacks would show the previous account's amount.
    for (Period &p : m_periods)
        p.amount = Currency();
    dataset::DataSet *rows = Maker()->QueryData();
    dataset::Field *cuenta = rows->FindField(QStringLiteral("Cuenta"));
    dataset::Field *periodo = rows->FindField(kPeriodo);
    dataset::Field *valor = rows->FindField(kValor);
    if (!cuenta || !periodo || !valor)
        return;
    const QString account = keyValues.toString();
    while (!rows->Eof()) {
        // The caller's own step to the next row must land on the new account, so the cursor goes
        // back to the last row of the current one.
        if (cuenta->AsString() != account) {
            // The next line starts at this row.
            rows->Prior();
            break;
        }
        const int i = periodIndex(periodo->AsString());
        // Adds instead of assigning, since further grouped columns, such as the bank, can split
        // one period of an account over several rows.
        if (i >= 0)
            m_periods[i].amount = m_periods[i].amount + valor->AsCurrency();
        rows->Next();
    }
}

QList<TPresetFilter> TqrEstadistica::DrillDownFilters(const QString &columnName, const QString &account) const
{
    QList<TPresetFilter> out;
    // Carries over the report's non-empty filters except those on account and due date, which the
    // clicked cell supplies itself.
    for (const auto &f : *Filters()) {
        if (f->Expression.isEmpty() || f->FieldName.compare(QStringLiteral("Cuenta"), Qt::CaseInsensitive) == 0
            || f->FieldName.compare(QStringLiteral("FechaVto"), Qt::CaseInsensitive) == 0)
            continue;
        out.push_back({f->TableName, f->FieldName, f->Expression});
    }
    out.push_back({kEfectos, QStringLiteral("Cuenta"), account});
    QString range;
    QDate from;
    QDate to;
    // A column that is not a period, such as the total, matches no name and leaves the range
    // empty.
    for (const Period &p : m_periods)
        if (PeriodColumnName(p.key, m_runInterval) == columnName && PeriodDateRange(p.key, m_runInterval, from, to))
            range = DateToStr(from) + QStringLiteral("..") + DateToStr(to);
    out.push_back({kEfectos, QStringLiteral("FechaVto"), range});
    out.push_back({kEfectos, QStringLiteral("Cancelado"),
        OptionOn(*Options(), kIncluirCancelados) ? QString() : QStringLiteral("0")});
    return out;
}

void TqrEstadistica::DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    // Clicks on a band or on a line without an account open nothing. With no column, the listing
    // gets the account without a date range.
    if (band || !key.isValid() || key.toString().isEmpty())
        return;
    OpenModuleWindow(
        ListingClass(), PresetFiltersKey(DrillDownFilters(column ? column->Name : QString(), key.toString())), true);
}

} // namespace talvo::treasury
