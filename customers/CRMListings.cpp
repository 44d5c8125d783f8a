/*
 * Sets up three CRM line reports whose constructors declare sources, columns and filters, and
 * whose setup hooks add joins, conditions and grouping just before a query runs. The activity and
 * customer listings leave the reading of rows to their base classes. The results analysis turns
 * rows into columns: DoSetupQuery groups and orders them, DoAfterOpenQuery makes a column per
 * result found, and FilterRecord folds consecutive rows into one line's counts. Its column
 * callbacks then read those counts, so m_names and m_counts must stay parallel and the hooks must
 * run in that order.
 */
#include "customers/CRMListings.h"

#include <algorithm>

#include "customers/dmCRM.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmVendedores.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/SessionState.h"

namespace talvo::customers {

namespace {

const QString kActividades = QStringLiteral("CRMActividades");
const QString kVendedor = QStringLiteral("Vendedor");
const QString kTipo = QStringLiteral("Tipo");
const QString kResultado = QStringLiteral("Resultado");
const QString kCount = QStringLiteral("CALResultados");
const QString kTotal = QStringLiteral("_TotalActividades");
const QString kResultPrefix = QStringLiteral("__");
constexpr int kResultTag = 30;

// The result a result column counts ("__" + the result).
QString resultOfColumn(const QString &columnName)
{
    // The 2 skips the two underscores of the prefix: "__VENTA" gives "VENTA". The total column's
    // name starts with a single underscore, so it gives an empty result.
    return columnName.startsWith(kResultPrefix) ? columnName.mid(2, 100) : QString();
}

reports::TfwQueryReportCol *addCountColumn(
    reports::TfwQueryReportColumns &columns, const QString &name, const QString &title, int width)
{
    reports::TfwQueryReportCol *c = columns.Add(name);
    c->Title()->SetCaption(title);
    c->ContentsType = reports::TLineContentsType::ctInteger;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->Width = width;
    return c;
}

} // namespace

QString CRMActivitySalesmanCondition(const UserSessionRights &rights)
{
    const QString salesman = rights.crmUser.trimmed();
    // Both the right and a non-blank salesman code are needed for a limit. With the right set, a
    // code of " 07 " is trimmed and compared as 07.
    if (salesman.isEmpty() || !rights.crmActivities)
        return QString();
    return QStringLiteral("CRMActividades.Vendedor = ") + sql::quotedString(salesman);
}

// ---- activities

namespace kvCRM005 {

TqrClientes::TqrClientes(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    CRMActividades = TfwDataComponent::Create<TdcCRMActividades>(this, kActividades, connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    ClientesCategorias = TfwDataComponent::Create<TdcClientesCategorias>(
        this, QStringLiteral("ClientesCategorias"), connection, context);
    Zonas = TfwDataComponent::Create<TdcZonas>(this, QStringLiteral("Zonas"), connection, context);
    Vendedores = TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("Vendedores"), connection, context);
    Actividades = TfwDataComponent::Create<TdcActividades>(this, QStringLiteral("Actividades"), connection, context);
    FormasPago = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {
             CRMActividades, Clientes, ClientesCategorias, Zonas, Vendedores, Actividades, FormasPago})
        GetSources().Add(source);
    GetKeyCols().Add(kActividades, QStringLiteral("Numero"));
    DrillDownColumns()->Add(kActividades, QStringLiteral("Numero"));
    DesignTitle << QStringLiteral("Listado de Actividades");
    for (const char *f : {"FechaInicio", "Vendedor", "Tipo", "ClienteNombre", "Descripcion", "Resultado"})
        DesignColumns()->Add(QLatin1String(f), kActividades);
    for (const char *f : {"FechaInicio", "Vendedor", "Tipo", "Estado", "Resultado", "Cliente"})
        Filters()->Add(kActividades, QLatin1String(f));
}

void TqrClientes::DoSetupQuery(TfwQueryMaker *maker)
{
    const QString clientes = QStringLiteral("Clientes");
    const QString codigo = QStringLiteral("Codigo");
    // Left joins keep an activity that has no customer, or whose customer lacks a category, zone
    // or payment method. The salesman is joined from the activity itself, not from the customer.
    maker->Joins().Add(kActividades, QStringLiteral("Cliente"), clientes, codigo, jtLeft);
    maker->Joins().Add(clientes, QStringLiteral("Categoria"), QStringLiteral("ClientesCategorias"), codigo, jtLeft);
    maker->Joins().Add(kActividades, kVendedor, QStringLiteral("Vendedores"), codigo, jtLeft);
    maker->Joins().Add(clientes, QStringLiteral("Zona"), QStringLiteral("Zonas"), codigo, jtLeft);
    maker->Joins().Add(clientes, QStringLiteral("Actividad"), QStringLiteral("Actividades"), codigo, jtLeft);
    maker->Joins().Add(clientes, QStringLiteral("FormaPago"), QStringLiteral("FormasPago"), codigo, jtLeft);
    // The rights are read at query setup rather than in the constructor, so the condition follows
    // the session's rights at that moment.
    if (const QString condition = CRMActivitySalesmanCondition(State().UserRights()); !condition.isEmpty())
        treasury::AddRawFilter(maker, condition);
}

void TqrClientes::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    if (key.isValid() && !key.isNull())
        OpenModuleWindow(QStringLiteral("TkvCRM003"), key);
}

} // namespace kvCRM005

// ---- customers and prospects

namespace kvCRM016 {

TqrClientes::TqrClientes(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : talvo::TqrClientes(connection, context, owner)
{
    // The base here is the customers listing of the outer namespace, not the activity listing of
    // the same name above. These settings are made after its constructor has run, and the title is
    // assigned instead of appended so that it replaces the one already there.
    IncludeProspects = true;
    CardClass = QStringLiteral("TkvCRM001");
    DesignTitle = QStringList {QStringLiteral("Listado de Clientes/Prospectos")};
}

} // namespace kvCRM016

// ---- results analysis

namespace kvCRM030 {

TqrInforme::TqrInforme(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_viewOrder(std::make_unique<TfwQueryOrder>())
{
    CRMActividades = TfwDataComponent::Create<TdcCRMActividades>(this, kActividades, connection, context);
    Vendedores = TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("Vendedores"), connection, context);
    GetSources().Add(CRMActividades);
    GetSources().Add(Vendedores);
    // The order of these two columns is relied on by DoDrillDown, which reads the salesman at
    // position 0 and the type at position 1.
    DrillDownColumns()->Clear();
    DrillDownColumns()->Add(kActividades, kVendedor);
    DrillDownColumns()->Add(kActividades, kTipo);
    // FilterRecord looks these fields up by name, so they are selected even when the view doesn't
    // show them. Without any one of them no result would be counted.
    for (const QString &f : {kTipo, kVendedor, kResultado})
        SelectColumns()->Add(kActividades, f);
    UseFilterRecord = true;
    reports::TfwQueryReportCol *total
        = addCountColumn(*CalculatedColumns(), kTotal, QStringLiteral("Total Actividades"), 50);
    // Only the detail level is computed here; at a summary level the callback leaves the column's
    // value untouched.
    total->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level == reports::TLineSummaryLevel::slNone)
            column.SetValueAsInteger(lineTotal());
    };
    DesignTitle << QStringLiteral("CRM - Análisis Resultados");
    DesignColumns()->Add(kVendedor, kActividades);
    DesignColumns()->Add(kTipo, kActividades);
    reports::TfwQueryReportCol *shownTotal = DesignColumns()->Add(kTotal);
    shownTotal->Title()->SetCaption(total->Title()->GetCaption());
    shownTotal->Alignment = total->Alignment;
    shownTotal->Width = total->Width;
    // DoAfterOpenQuery reads this flag back from the view's column and gives it to the result
    // columns, so they are totalled when this one is.
    shownTotal->Total = true;
    for (const char *f : {"Vendedor", "Tipo", "FechaInicio", "FechaFinalizada"})
        Filters()->Add(kActividades, QLatin1String(f));
}

TqrInforme::~TqrInforme() = default;

// Adds up the counts FilterRecord left for the current line, so it must be read before the next
// line is gathered. Counts of 3, 0 and 2 give 5. A result without a column is not part of the sum.
int TqrInforme::lineTotal() const
{
    int sum = 0;
    for (int count : m_counts)
        sum += count;
    return sum;
}

void TqrInforme::DoSetupQuery(TfwQueryMaker *maker)
{
    // COUNT over a column skips nulls, so activities without a result add 0. The aggregate mark
    // keeps this expression out of the GROUP BY built below.
    maker->Cols().AddExpression(kCount, QStringLiteral("COUNT(RESULTADO)"), kCount, FilterFieldType::Integer)->Aggregate
        = true;
    maker->Joins().Add(kActividades, kVendedor, QStringLiteral("Vendedores"), QStringLiteral("Codigo"), jtLeft);
    // DrillDownFilters repeats this state, so the listing opened from a line covers the same kind
    // of activities; change both together.
    treasury::AddRawFilter(maker, QStringLiteral("CRMActividades.Estado = 1"));

    // Adds a field once, since a view group may also be a selected column.
    const auto groupBy = [maker](const QString &table, const QString &field) {
        if (!maker->Group().Find(table, field))
            maker->Group().Add(table, field);
    };
    maker->Group().Clear();
    for (TfwQueryCols *groups : {GroupBy(), GroupBy2()})
        for (const auto &g : *groups)
            groupBy(g->TableName, g->FieldName);
    // SQL wants the selected columns that are not aggregates in the GROUP BY, so whatever columns
    // the view brings are added here, expressions by their own text.
    for (const auto &c : maker->Cols()) {
        if (c->Aggregate)
            continue;
        if (c->ColType() == qcExpression) {
            if (!maker->Group().Find(QString(), c->FieldName))
                maker->Group().AddExpression(c->FieldName, c->Expression());
        } else {
            groupBy(c->TableName, c->FieldName);
        }
    }

    // A line gathers the consecutive rows of its salesman and type: the
    // view's groups first, then those two, then the view's own order.
    m_viewOrder->Assign(maker->Order());
    // The maker's own order is rewritten here, which is why it was saved first. A view ordered by
    // Resultado and without groups ends up as Vendedor, Tipo, Resultado.
    maker->Order().Clear();
    for (TfwQueryCols *groups : {GroupBy(), GroupBy2()})
        for (const auto &g : *groups)
            maker->Order().Add(g->TableName, g->FieldName);
    maker->Order().Add(kActividades, kVendedor);
    maker->Order().Add(kActividades, kTipo);
    maker->Order().AddCopiesOf(*m_viewOrder);
}

void TqrInforme::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    // Puts the view's order back before the early return below, so that it is restored for an
    // empty result too.
    maker->Order().Assign(*m_viewOrder);
    bool total = false;
    // Without a total column in the view, the result columns are not totalled either.
    for (int i = 0; i < DesignColumns()->Count(); ++i)
        if (DesignColumns()->GetItem(i)->FieldName.compare(kTotal, Qt::CaseInsensitive) == 0)
            total = DesignColumns()->GetItem(i)->Total;
    // Columns, names and counts of an earlier run go first; an empty result therefore leaves no
    // result columns.
    FixedColumns()->clear();
    m_names.clear();
    m_counts.clear();
    dataset::DataSet *rows = maker->QueryData();
    dataset::Field *result = rows ? rows->FindField(kResultado) : nullptr;
    if (!result || rows->IsEmpty())
        return;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // No result counts nowhere.
        const QString name = result->AsString().toUpper();
        if (!name.trimmed().isEmpty())
            m_names << name;
    }
    // The scan above ended past the last row; FilterRecord starts from the current row, so the
    // data must be rewound.
    rows->First();
    // Sorting puts equal names side by side, which unique needs to drop them, and FilterRecord's
    // binary search depends on the same order. "Venta", "VISITA" and "venta" become VENTA and
    // VISITA.
    std::sort(m_names.begin(), m_names.end());
    m_names.erase(std::unique(m_names.begin(), m_names.end()), m_names.end());
    // Keeps the first names in sorted order; rows with a dropped result are then not found by
    // FilterRecord and go uncounted.
    if (m_names.size() > MaxResults)
        m_names.resize(MaxResults);
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        m_counts << 0;
        reports::TfwQueryReportCol *c
            = addCountColumn(*FixedColumns(), kResultPrefix + m_names.at(i), m_names.at(i), 80);
        c->Total = total;
        c->Tag = kResultTag;
        // The callback keeps the position, not the count, because the counts change with each
        // line. The size check covers a list that has since been cleared.
        c->OnCalcValue = [this, i](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level == reports::TLineSummaryLevel::slNone && i < m_counts.size())
                column.SetValueAsInteger(m_counts.at(i));
        };
    }
}

void TqrInforme::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
    // The columns show one line at a time, so the counts of the line before are zeroed.
    std::fill(m_counts.begin(), m_counts.end(), 0);
    dataset::DataSet *rows = Maker()->QueryData();
    dataset::Field *salesman = rows->FindField(kVendedor);
    dataset::Field *type = rows->FindField(kTipo);
    dataset::Field *result = rows->FindField(kResultado);
    dataset::Field *count = rows->FindField(kCount);
    if (!salesman || !type || !result || !count)
        return;
    // Copied as text because the fields follow the cursor, which moves in the loop.
    const QString lineSalesman = salesman->AsString();
    const QString lineType = type->AsString();
    while (!rows->Eof()) {
        if (type->AsString() != lineType || salesman->AsString() != lineSalesman) {
            // The next line starts at this row.
            rows->Prior();
            break;
        }
        const QString name = result->AsString().toUpper();
        // lower_bound returns the first name not below this one, so equality is still checked;
        // blank results and those beyond the limit fail it.
        const auto at = std::lower_bound(m_names.cbegin(), m_names.cend(), name);
        // Adds instead of assigning, since several rows may share a column: "Venta" 2 and "VENTA"
        // 1 make 3.
        if (at != m_names.cend() && *at == name)
            m_counts[at - m_names.cbegin()] += count->AsInteger();
        rows->Next();
    }
}

QList<treasury::TPresetFilter> TqrInforme::DrillDownFilters(
    const QString &columnName, const QString &salesman, const QString &type) const
{
    // The line's own values come first, then the report's filled-in filters, so a field such as
    // Vendedor can appear twice. A click on the total column passes an empty Resultado expression.
    QList<treasury::TPresetFilter> out {{kActividades, kVendedor, salesman}, {kActividades, kTipo, type},
        {kActividades, QStringLiteral("Estado"), QStringLiteral("1")},
        {kActividades, kResultado, resultOfColumn(columnName)}};
    for (const auto &f : *Filters())
        if (!f->Expression.trimmed().isEmpty())
            out.push_back({f->TableName, f->FieldName, f->Expression});
    return out;
}

void TqrInforme::DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariantList values = key.toList();
    // A click on a band, or a key without both salesman and type, opens nothing.
    if (band || values.size() < 2)
        return;
    OpenModuleWindow(QStringLiteral("TkvCRM005D"),
        treasury::PresetFiltersKey(
            DrillDownFilters(column ? column->Name : QString(), values.at(0).toString(), values.at(1).toString())));
}

} // namespace kvCRM030

} // namespace talvo::customers
