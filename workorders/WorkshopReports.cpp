/*
 * Defines the workshop's line reports: productive and unproductive hours by employee, punched
 * against invoiced hours by employee and task type with a detail by work order, and a plain list
 * of operations. Each constructor opens a connection, registers the source tables and sets the key
 * and the design columns; DoSetupQuery then adds the joins and, for the hours reports, the
 * grouping. While lines are produced, the hours reports add each line to running sums by summary
 * level, which the calculated columns read for the total bands. A double click on a line opens
 * another window through its key.
 */
#include "workorders/WorkshopReports.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/PresenceReports.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/QueryReportColumns.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

namespace {

const QString rpEmployees = QStringLiteral("RHEmpleados");
const QString rpPunches = QStringLiteral("OTMarcajes");
const QString rpCentres = QStringLiteral("RHCentros");
const QString rpSchedules = QStringLiteral("RHHorariosCab");
const QString rpTaskTypes = QStringLiteral("OTTareasTipos");
const QString rpCodigo = QStringLiteral("Codigo");
const QString rpTipoTarea = QStringLiteral("TipoTarea");
const QString rpFechaInicio = QStringLiteral("FechaInicio");
const QString rpHours = QStringLiteral("#,##0.00;; ");
const QString rpPercent = QStringLiteral("#,##0.0%;; ");
constexpr int rpWhite = 16777215;
using L = reports::TLineSummaryLevel;

// A missing data set, a missing column and a Null all count as zero hours, so callers can add the
// result without checks of their own.
Currency fieldHours(const dataset::DataSet *rows, const QString &name)
{
    const dataset::Field *f = rows ? rows->FindField(name) : nullptr;
    return f && !f->IsNull() ? f->AsCurrency().roundHalfAwayFromZero(4) : Currency();
}

// The filter on the punches' start the user set, to hand to a drill-down.
void addStartFilter(const reports::TfwQueryLineReport &report, QVariantList &filters)
{
    // A blank expression adds nothing. A filter travels as three texts: table, field and
    // expression.
    if (const TfwQueryFilter *f = report.Filters()->Find(rpPunches, rpFechaInicio);
        f && !f->Expression.trimmed().isEmpty())
        filters << QVariant(QStringList {rpPunches, rpFechaInicio, f->Expression});
}

// Expressions that sum are not grouped by.
void markAggregates(TfwQueryMaker &maker)
{
    // The test is on the text "Sum(" in any letter case, so an expression that wraps the sum, such
    // as CAST(Sum(...) as Money), is caught too. Columns already marked stay marked.
    for (const auto &c : maker.Cols())
        if (c->ColType() == qcExpression && c->Expression().contains(QStringLiteral("Sum("), Qt::CaseInsensitive))
            c->Aggregate = true;
}

} // namespace

} // namespace talvo::workorders

namespace talvo::workorders::kvOT050 {

namespace {
const QString rpHrsMarcajes = QStringLiteral("HrsMarcajes");
const QString rpProductive = QStringLiteral("_TotalHorasProductivas");
const QString rpUnproductive = QStringLiteral("_TotalHorasImproductivas");
} // namespace

// The sources are registered under their table names, the names that the joins in DoSetupQuery and
// the columns refer to. They share the report's own connection, which is its child and goes with
// it.
TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_viewOrder(std::make_unique<TfwQueryOrder>())
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    GetSources().Add(TfwDataComponent::Create<hr::TdcRHEmpleados>(this, rpEmployees, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcOTMarcajes>(this, rpPunches, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<hr::TdcRHCentros>(this, rpCentres, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<hr::TdcRHHorariosCab>(this, rpSchedules, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcOTTareasTipos>(this, rpTaskTypes, m_connection, context));
    // FilterRecord rejects no line here; it is needed because it gathers the hours of each line.
    UseFilterRecord = true;
    // The employee's code is both the key of a line and what a drill-down receives.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(rpEmployees, rpCodigo);
    SelectColumns()->Add(rpPunches, QStringLiteral("Operario"));
    Options()
        ->Add(QStringLiteral("Solo Totales"), QStringLiteral("SoloTotales"), TfwInputField::vtBoolean)
        ->SetValue(false);

    using Get = Currency (*)(const TProductivitySums &);
    // One row for each calculated column. The getter takes the sums as its argument, so the same
    // function serves a detail line and a total band.
    const struct {
        const char *name, *title;
        bool percent;
        Get get;
    } columns[] {
        {"_TotalHorasProductivas", "Total Hrs. Productivas", false,
            [](const TProductivitySums &s) { return s.productive; }},
        {"_TotalHorasImproductivas", "Total Hrs. Improductivas", false,
            [](const TProductivitySums &s) { return s.unproductive; }},
        {"_TotalHorasMarcajes", "Total Hrs. Marcajes", false, [](const TProductivitySums &s) { return s.all; }},
        {"_PorcHorasProductivas", "% Horas Produc.", true,
            [](const TProductivitySums &s) { return hr::PercentOf(s.productive, s.all); }},
        {"_PorcHorasImproductivas", "% Horas Improd.", true,
            [](const TProductivitySums &s) { return hr::PercentOf(s.unproductive, s.all); }},
    };
    for (const auto &c : columns) {
        reports::TfwQueryReportCol *col = hr::AmountColumn(
            *this, QLatin1String(c.name), QString::fromUtf8(c.title), c.percent ? rpPercent : rpHours, 90);
        // Copied because the handler outlives the constructor, while the table that c refers to
        // does not.
        const Get get = c.get;
        col->OnCalcValue
            = [this, get](reports::TLineReportCol &column, L level) { column.SetValueAsCurrency(get(sumsAt(level))); };
    }
    DesignTitle << QStringLiteral("Informe Productividad");
    DesignColumns()->Add(rpCodigo, rpEmployees);
    DesignColumns()->Add(QStringLiteral("Alias"), rpEmployees);
    // Totalled: a total band shows each from its level's sums.
    for (const auto &c : columns)
        DesignColumns()->Add(QLatin1String(c.name))->Total = true;
}

TqrReport::~TqrReport() = default;

// Rebuilds the slots, one for each task type and a last one for punches without a type. Their
// order here becomes the order of the columns that DoAfterOpenQuery adds, and a slot's index is
// what those columns hold on to.
void TqrReport::LoadTaskTypes()
{
    m_slots.clear();
    // Owns the data component for the length of this method, so it is destroyed on return.
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcOTTareasTipos>(
        &owner, QStringLiteral("TaskTypes"), m_connection, TfwContext {.Company = Company()});
    // Every task type has its column: a company may keep any number.
    if (dc->SelectAll(Company(), QStringLiteral("Grupo, Codigo")))
        for (dc->First(); !dc->Eof(); dc->Next())
            m_slots.append({.code = dc->Codigo->AsString().trimmed(),
                .description = dc->Descripcion->AsString(),
                .unproductive = dc->Grupo->AsInteger() != 0});
    // Its code stays empty, which is what FindTaskType is asked for when a punch has a Null or
    // blank task type.
    m_slots.append({.description = QStringLiteral("(Sin Motivo)")});
}

// Returns the index of the first slot with this code, ignoring letter case, or -1. The caller
// trims the code, as LoadTaskTypes trims those of the slots.
int TqrReport::FindTaskType(const QString &code) const
{
    for (int i = 0; i < m_slots.size(); ++i)
        if (m_slots.at(i).code.compare(code, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Adds up the slots of the current line, so it holds good only after FilterRecord has filled them.
// Slots with 5 and 1 productive hours and 2 unproductive ones give 6, 2 and 8 in all.
TProductivitySums TqrReport::LineSums() const
{
    TProductivitySums s;
    for (const TTaskTypeSlot &slot : m_slots)
        (slot.unproductive ? s.unproductive : s.productive) += slot.hours;
    s.all = s.productive + s.unproductive;
    return s;
}

// The detail line is worked out afresh from the slots; another level is read from its running
// sums, with the level's own value as the index.
TProductivitySums TqrReport::sumsAt(L level) const
{
    return level == L::slNone ? LineSums() : m_levels[size_t(level)];
}

void TqrReport::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(m_connection);
    // Done before the query is opened, because the columns built afterwards and the sorting of
    // hours by task type both work on the slots.
    LoadTaskTypes();
    // The database sums the hours, so a row holds the total of one group of punches and not a
    // single punch.
    maker->Cols()
        .AddExpression(rpHrsMarcajes, QStringLiteral("Sum(OTMarcajes.Horas)"), rpHrsMarcajes, FilterFieldType::BCD)
        ->Aggregate
        = true;
    // FilterRecord reads both columns back from the rows, so they are added even when the design
    // leaves them out, but not twice.
    for (const auto &[table, field] : {std::pair {rpPunches, rpTipoTarea}, std::pair {rpEmployees, rpCodigo}})
        if (!maker->Cols().Find(table, field))
            maker->Cols().Add(table, field);
    // Left joins keep a punch whose employee, task type, centre or schedule is not found.
    maker->Joins().Add(rpPunches, QStringLiteral("Operario"), rpEmployees, rpCodigo, jtLeft);
    maker->Joins().Add(rpPunches, rpTipoTarea, rpTaskTypes, rpCodigo, jtLeft);
    maker->Joins().Add(rpEmployees, QStringLiteral("Centro"), rpCentres, rpCodigo, jtLeft);
    maker->Joins().Add(rpEmployees, QStringLiteral("Horario"), rpSchedules, rpCodigo, jtLeft);
    // Has to come before the grouping, which must not group by an expression that sums.
    markAggregates(*maker);
    hr::GroupByLineColumns(*maker, *this, rpEmployees, rpCodigo);
    // A line is made of its employee's consecutive rows.
    hr::KeepLineRowsTogether(*maker, *this, rpEmployees, rpCodigo, *m_viewOrder);
}

void TqrReport::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    // Sets the order from m_viewOrder, which DoSetupQuery handed to KeepLineRowsTogether along
    // with the query.
    maker->Order().Assign(*m_viewOrder);
    // Cleared before the check for an empty result, so that the columns of an earlier run do not
    // remain or pile up.
    FixedColumns()->clear();
    dataset::DataSet *rows = maker->QueryData();
    if (!rows || rows->IsEmpty())
        return;
    // White applies when the design has no such total column. Otherwise the colour given there to
    // the productive or unproductive total is carried to the columns of its task types.
    TColor productive(rpWhite), unproductive(rpWhite);
    for (int i = 0; i < DesignColumns()->Count(); ++i) {
        const reports::TfwQueryReportCol *c = DesignColumns()->GetItem(i);
        if (c->FieldName == rpProductive)
            productive = c->Color;
        else if (c->FieldName == rpUnproductive)
            unproductive = c->Color;
    }
    for (int i = 0; i < m_slots.size(); ++i) {
        const TTaskTypeSlot &slot = m_slots.at(i);
        // The slot without a code needs a column name of its own, since the code serves as the
        // name of the others.
        reports::TfwQueryReportCol *c
            = FixedColumns()->Add(slot.code.isEmpty() ? QStringLiteral("_SinMotivo") : slot.code);
        c->Title()->SetCaption(QStringLiteral("Hrs. ") + slot.description);
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Width = 90;
        c->Format = rpHours;
        c->Total = true;
        // The slot without a code takes the unproductive colour.
        c->Color = !slot.unproductive && !slot.code.isEmpty() ? productive : unproductive;
        // Keeps the index and not a reference to the slot, because LoadTaskTypes rebuilds the
        // list; the bounds check covers a list that has become shorter. Only the detail line gets
        // a value here, as m_levels holds no sums by task type.
        c->OnCalcValue = [this, i](reports::TLineReportCol &column, L level) {
            if (level == L::slNone && i < m_slots.size())
                column.SetValueAsCurrency(m_slots.at(i).hours);
        };
    }
}

void TqrReport::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(hr::ReportOption(*this, QStringLiteral("SoloTotales")).toBool());
    // Without this, a second generation would add to the totals of the first.
    m_levels.fill(TProductivitySums {});
}

// Collects one employee's rows into the slots, turning several rows into a single report line. It
// relies on the employee's rows being consecutive, which DoSetupQuery arranges.
void TqrReport::FilterRecord(const QVariant &, bool &reject)
{
    // Set on each path, including the early return, so a line is kept even when it has no hours.
    reject = false;
    // Emptied before the check on the fields, so that the hours of the previous line cannot show
    // on this one.
    for (TTaskTypeSlot &slot : m_slots)
        slot.hours = Currency();
    dataset::DataSet *rows = Maker()->QueryData();
    dataset::Field *employee = rows->FindField(rpCodigo);
    dataset::Field *type = rows->FindField(rpTipoTarea);
    if (!employee || !type || !rows->FindField(rpHrsMarcajes))
        return;
    // A code in no slot is left out of the line and its totals.
    hr::ForEachLineRow(*rows, *employee, [&] {
        // A Null type becomes an empty code and lands in the last slot. An employee with rows of
        // 3.5 hours for one type, 1 for another and 0.5 without a type fills three slots, and
        // LineSums gives 5 in all.
        const int slot = FindTaskType(type->IsNull() ? QString() : type->AsString().trimmed());
        if (slot >= 0)
            m_slots[slot].hours += fieldHours(rows, rpHrsMarcajes);
    });
}

// Adds the current line once to each level. The levels run side by side, so clearing an inner
// group leaves the sums of the outer ones as they are. It reads the slots, so it has to follow
// FilterRecord for the same line.
void TqrReport::AccumulateTotals()
{
    const TProductivitySums s = LineSums();
    for (TProductivitySums &level : m_levels) {
        level.productive += s.productive;
        level.unproductive += s.unproductive;
        level.all += s.all;
    }
}

void TqrReport::ResetTotals(L level)
{
    // slNone is the detail line, which sumsAt never reads from m_levels.
    if (level != L::slNone)
        m_levels[size_t(level)] = TProductivitySums {};
}

void TqrReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariant employee = FirstKeyValue(key);
    // A band is a total and stands for no single employee; a line without an employee has nothing
    // to open either.
    if (band || !employee.isValid() || employee.isNull())
        return;
    QVariantList filters {QVariant(QStringList {rpPunches, QStringLiteral("Operario"), employee.toString()})};
    // Carries the user's period along, so that the punches opened are limited by the same start
    // dates as the line.
    addStartFilter(*this, filters);
    OpenModuleWindow(QStringLiteral("TkvOT048D"), QVariantMap {{QStringLiteral("FieldFilters"), filters}}, false);
}

} // namespace talvo::workorders::kvOT050

namespace talvo::workorders::kvOT051 {

namespace {
const QString rpEstadoOT = QStringLiteral("EstadoOT");
// Names given to the two derived tables that DoSetupQuery joins; the expressions below refer to
// them by these names.
const QString rpInvoiced = QStringLiteral("OTTotalHorasFacturadas");
const QString rpPunched = QStringLiteral("OTTotalHorasMarcajes");
const QString rpCalcPunched = QStringLiteral("CalculoHorasMarcajes");
const QString rpCalcInvoiced = QStringLiteral("CalculoHorasFacturadas");
const QString rpSumPunched = QStringLiteral("CAST(Sum(OTMarcajes.Horas) as Money)");
// Shares the invoiced hours of an order and task among its punches in proportion to their hours.
// With 10 hours invoiced, 8 punched in total and 2 of them in this group, 2 * 100 / 8 = 25, then
// 10 * 25 / 100 = 2.5 hours. No invoiced hours count as 0, and a missing punched total is replaced
// by 1.
const QString rpSumInvoiced = QStringLiteral(
    "CAST( Sum(ISNULL(OTTotalHorasFacturadas.Horas, 0) * (OTMarcajes.Horas * 100 / ISNULL(OTTotalHorasMarcajes.Horas, "
    "1) ) ) / 100 as Money)");
// The same proportion applied to the amount: 300 invoiced with 2 of 8 hours punched gives 75.
const QString rpSumAmount
    = QStringLiteral("CAST( Sum(ISNULL(OTTotalHorasFacturadas.Importe, 0) * (OTMarcajes.Horas * 100 / "
                     "ISNULL(OTTotalHorasMarcajes.Horas, 1) ) ) / 100 as Money)");
} // namespace

// Builds the derived table with one row for each order and task type. That uniqueness matters: a
// second row for the same pair would make the join count the punches twice.
QString InvoicedHoursTable(int company, bool includeOpen)
{
    QStringList lines {
        QStringLiteral("SELECT OTOrdenCab.Numero, OTOrdenLin.TipoTarea, Horas=Sum(OTOrdenLin.CantAFacturar), "
                       "Importe=Sum(OTOrdenLin.Importe)"),
        QStringLiteral("FROM OTOrdenCab"),
        QStringLiteral("LEFT JOIN OTOrdenLin ON (OTOrdenCab.Empresa = OTOrdenLin.Empresa) AND"),
        QStringLiteral("(OTOrdenCab.Clase = OTOrdenLin.Clase) AND"),
        QStringLiteral("(OTOrdenCab.Numero = OTOrdenLin.Numero)"),
        QStringLiteral("WHERE OTOrdenCab.Empresa = ") + QString::number(company),
        QStringLiteral("AND (OTOrdenCab.Clase = 2) "),
    };
    // Without open orders, those whose Estado is below 1 are left out.
    if (!includeOpen)
        lines << QStringLiteral("AND (OTOrdenCab.Estado >= 1) ");
    // Keeps operation lines that have a task type, since a Null one could not match a punch in the
    // join. These conditions on the line also drop headers without lines, in spite of the LEFT
    // JOIN.
    lines << QStringLiteral("AND (OTOrdenLin.TipoLinea = 0) ")
          << QStringLiteral("AND (OTOrdenLin.TipoTarea IS NOT NULL)")
          << QStringLiteral("GROUP BY OTOrdenCab.Numero, OTOrdenLin.TipoTarea");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The divisor of the shares: the hours punched on an order and task by the whole company. The
// report's filters do not reach into it, so a period holding 2 of 8 punched hours still gets a
// quarter of what was invoiced, not the whole.
QString PunchedHoursTable(int company)
{
    return QStringList {QStringLiteral("SELECT OTMarcajes.OT, OTMarcajes.TipoTarea, Horas=Sum(OTMarcajes.Horas)"),
               QStringLiteral("FROM OTMarcajes"), QStringLiteral("WHERE Empresa = ") + QString::number(company),
               QStringLiteral("GROUP BY OTMarcajes.OT, OTMarcajes.TipoTarea")}
               .join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\n");
}

TqrInforme::TqrInforme(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    GetSources().Add(TfwDataComponent::Create<hr::TdcRHEmpleados>(this, rpEmployees, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcOTMarcajes>(this, rpPunches, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<hr::TdcRHCentros>(this, rpCentres, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcOTTareasTipos>(this, rpTaskTypes, m_connection, context));
    // A virtual call made while the base is being built cannot reach a derived class, so the
    // detail report calls its own version from its own constructor.
    TqrInforme::setKey();
    Options()
        ->Add(QStringLiteral("Incluir OT Pdtes. de Cerrar"), rpEstadoOT, TfwInputField::vtBoolean)
        ->SetValue(false);

    // Columns offered to the user. They combine the same two sums, so the difference and the
    // efficiency are worked out by the database from the figures the hour columns show.
    const struct {
        const char *name;
        QString expression;
        const char *label;
    } offered[] {
        {"HorasMarcajes", rpSumPunched, "Horas Marcajes"},
        {"HorasFacturadas", rpSumInvoiced, "Horas Facturadas"},
        {"DiferenciaHoras", rpSumInvoiced + QStringLiteral(" - ") + rpSumPunched, "Diferencia Horas"},
        {"ImporteFacturado", rpSumAmount, "Importe Facturado"},
        {"PorcFacturado",
            QStringLiteral("( ") + rpSumInvoiced + QStringLiteral(" / ") + rpSumPunched + QStringLiteral(" ) * 100"),
            "% Eficiencia"},
    };
    for (const auto &c : offered)
        ExpressionColumns()
            ->AddExpression(QLatin1String(c.name), c.expression, QString::fromUtf8(c.label), FilterFieldType::BCD)
            ->Aggregate
            = true;
    // Selected whatever the design shows, because the efficiency column and the totals read both
    // values back from the row by these names.
    for (const auto &[name, expression] :
        {std::pair {rpCalcPunched, rpSumPunched}, std::pair {rpCalcInvoiced, rpSumInvoiced}})
        SelectColumns()->AddExpression(name, expression, name, FilterFieldType::BCD)->Aggregate = true;

    reports::TfwQueryReportCol *efficiency = hr::AmountColumn(*this, QStringLiteral("_PorcEficiencia"),
        QStringLiteral("% Eficiencia"), CompanySettings(*Maker())->FmtMargen, 0);
    efficiency->OnCalcValue = [this](reports::TLineReportCol &column, L level) {
        // A total takes its percentage from the summed hours, not from an average of the lines.
        // Lines of 5 invoiced for 10 punched and 2 for 2 give 7 for 12, about 58.3, and not 75.
        const TLevel v = level == L::slNone ? TLevel {lineValue(rpCalcPunched), lineValue(rpCalcInvoiced)}
                                            : m_levels[size_t(level)];
        column.SetValueAsCurrency(hr::PercentOf(v.invoiced, v.punched));
    };

    DesignTitle << QStringLiteral("Informe Eficiencia");
    for (const char *f : {"Operario", "TipoTarea"})
        DesignColumns()->Add(QLatin1String(f), rpPunches);
    for (const char *f : {"HorasMarcajes", "HorasFacturadas", "DiferenciaHoras", "_PorcEficiencia"})
        DesignColumns()->Add(QLatin1String(f))->Total = true;
}

// The order of the two fields matters: DoDrillDown reads the employee as the first key value and
// the task type as the second.
void TqrInforme::setKey()
{
    GetKeyCols().Clear();
    DrillDownColumns()->Clear();
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        for (const QString &field : {QStringLiteral("Operario"), rpTipoTarea})
            cols->Add(rpPunches, field);
}

bool TqrInforme::IncludeOpenOrders() const
{
    return hr::ReportOption(*this, rpEstadoOT).toBool();
}

void TqrInforme::SetIncludeOpenOrders(bool value)
{
    Options()->FindField(rpEstadoOT)->SetValue(value);
}

// Reads the row the query stands on, so it holds only while that line is being produced.
Currency TqrInforme::lineValue(const QString &name) const
{
    return fieldHours(Maker()->QueryData(), name);
}

void TqrInforme::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(m_connection);
    maker->Joins().Add(rpPunches, QStringLiteral("Operario"), rpEmployees, rpCodigo, jtLeft);
    maker->Joins().Add(rpPunches, rpTipoTarea, rpTaskTypes, rpCodigo, jtLeft);
    maker->Joins().Add(rpEmployees, QStringLiteral("Centro"), rpCentres, rpCodigo, jtLeft);
    // Matches on order and task type together. As a right join it drops punches whose pair is not
    // in the invoiced table, so leaving out open orders also removes the hours punched on them.
    TfwQueryJoin *invoiced = maker->Joins().Add(
        rpPunches, QStringLiteral("OT;TipoTarea"), rpInvoiced, QStringLiteral("Numero;TipoTarea"), jtRight);
    // Written anew for each setup, because the company and the option on open orders are part of
    // its text.
    invoiced->SubQuery = InvoicedHoursTable(maker->CompanyNumber, IncludeOpenOrders());
    TfwQueryJoin *punched = maker->Joins().Add(
        rpPunches, QStringLiteral("OT;TipoTarea"), rpPunched, QStringLiteral("OT;TipoTarea"), jtLeft);
    punched->SubQuery = PunchedHoursTable(maker->CompanyNumber);
    // Punches of zero hours carry no share of what was invoiced.
    maker->Filters().Add(rpPunches, QStringLiteral("Horas"))->Expression = QStringLiteral("<>0");
    // The line's key is read back from the rows, so it is selected and grouped.
    for (const auto &k : GetKeyCols())
        if (!maker->Cols().Find(k->TableName, k->FieldName))
            maker->Cols().Add(k->TableName, k->FieldName);
    // Has to run before the grouping, which tells by the mark which columns to leave out.
    markAggregates(*maker);
    // The grouping is rebuilt from nothing: the report's own groups first, in their order, then
    // the plain columns selected. SQL requires a selected column that is not aggregated to be
    // grouped by, and the searches avoid naming one twice.
    maker->Group().Clear();
    for (const TfwQueryCols *groups : {GroupBy(), GroupBy2()})
        for (const auto &g : *groups)
            if (!maker->Group().Find(g->TableName, g->FieldName))
                maker->Group().Add(g->TableName, g->FieldName);
    for (const auto &c : maker->Cols())
        if (!c->Aggregate && c->ColType() != qcExpression && !maker->Group().Find(c->TableName, c->FieldName))
            maker->Group().Add(c->TableName, c->FieldName);
}

void TqrInforme::DoBeforeGenerate(reports::TLineReport *)
{
    // Starts each generation from zero, as the levels keep their sums from one run to the next.
    m_levels.fill(TLevel {});
}

// Hours are added up and not percentages, which is what lets the efficiency column work out a
// total's ratio.
void TqrInforme::AccumulateTotals()
{
    const Currency punched = lineValue(rpCalcPunched);
    const Currency invoiced = lineValue(rpCalcInvoiced);
    for (TLevel &level : m_levels) {
        level.punched += punched;
        level.invoiced += invoiced;
    }
}

void TqrInforme::ResetTotals(L level)
{
    if (level != L::slNone)
        m_levels[size_t(level)] = TLevel {};
}

void TqrInforme::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariantList values = KeyValues(key);
    // Total bands and lines without an employee open nothing.
    if (band || values.isEmpty() || values.value(0).isNull())
        return;
    QVariantList filters {QVariant(QStringList {rpPunches, QStringLiteral("Operario"), values.value(0).toString()}),
        QVariant(QStringList {rpPunches, rpTipoTarea, values.value(1).toString()})};
    addStartFilter(*this, filters);
    // The option on open orders goes along with the filters, so that the detail can count the same
    // orders as the line it was opened from.
    OpenModuleWindow(QStringLiteral("TkvOT051D"),
        QVariantMap {{QStringLiteral("FieldFilters"), filters}, {rpEstadoOT, IncludeOpenOrders()}}, false);
}

// The base constructor has already set its key and design columns; both are replaced here, while
// its sources, expressions, title and efficiency column are kept.
TqrInformeDetalle::TqrInformeDetalle(const TfwContext &context, QObject *owner)
    : TqrInforme(context, owner)
{
    TqrInformeDetalle::setKey();
    DesignColumns()->clear();
    DesignColumns()->Add(QStringLiteral("OT"), rpPunches);
    for (const char *f : {"HorasMarcajes", "HorasFacturadas", "DiferenciaHoras", "_PorcEficiencia"})
        DesignColumns()->Add(QLatin1String(f))->Total = true;
}

// One line for each work order. Both lists are cleared first, since the base has already filled
// them with employee and task type.
void TqrInformeDetalle::setKey()
{
    GetKeyCols().Clear();
    DrillDownColumns()->Clear();
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(rpPunches, QStringLiteral("OT"));
}

void TqrInformeDetalle::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QString number = FirstKeyValue(key).toString().trimmed();
    if (band || number.isEmpty())
        return;
    // The card's key is the class and the number. Class 2 is the one InvoicedHoursTable selects,
    // so the lines of this report belong to it.
    OpenModuleWindow(QStringLiteral("TkvOT002"), QVariantList {2, number}, false);
}

} // namespace talvo::workorders::kvOT051

namespace talvo::workorders::kvOT032 {

namespace {
const QString rpOperations = QStringLiteral("OTOperaciones");
const QString rpOperationTypes = QStringLiteral("OTOperacionesTipos");
} // namespace

// A list without sums: the query returns its rows as they are, so this report needs none of the
// level totals of the others.
TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    GetSources().Add(TfwDataComponent::Create<TdcOTOperaciones>(this, rpOperations, m_connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcOTOperacionesTipos>(this, rpOperationTypes, m_connection, context));
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(rpOperations, rpCodigo);
    DesignTitle << QStringLiteral("Listado de Operaciones");
    for (const char *f : {"Codigo", "Descripcion", "Tipo", "UT"})
        DesignColumns()->Add(QLatin1String(f), rpOperations);
    // Both tables have a Descripcion, so the table name is what tells this column, the type's,
    // from the operation's own.
    DesignColumns()->Add(QStringLiteral("Descripcion"), rpOperationTypes);
}

void TqrReport::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->SetConnection(m_connection);
    // A left join, so that an operation without a known type is still listed.
    maker->Joins().Add(rpOperations, QStringLiteral("Tipo"), rpOperationTypes, rpCodigo, jtLeft);
}

void TqrReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariant code = FirstKeyValue(key);
    // Only a detail line with a code opens the card, which receives that code as its key.
    if (band || !code.isValid() || code.isNull())
        return;
    OpenModuleWindow(QStringLiteral("TkvOT031"), code, false);
}

} // namespace talvo::workorders::kvOT032
