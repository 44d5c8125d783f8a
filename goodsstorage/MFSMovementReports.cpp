/*
 * Builds the goods storage reports, a movement journal, an inventory and two views of stock by
 * process, together with the SQL they join and the windows their rows open. The constructors name
 * the sources, options and columns; DoSetupQuery then turns the state of the report into joins and
 * filters, and DoDrillDown passes on the drill-down columns, which are read by position. The SQL
 * builders only return text. Stock in that SQL is derived as the movements of Tipo 0 minus those
 * of Tipo 1, and only the journal keeps running totals from row to row.
 */
#include "goodsstorage/MFSMovementReports.h"

#include <QDateTime>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/dmMFS.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/kvCA625.h"

namespace talvo::goodsstorage {

namespace {

const QString kMovTable = QStringLiteral("MFSMovimientos");
const QString kProdTable = QStringLiteral("MFSProductos");
const QString kCustTable = QStringLiteral("Clientes");
const QString kStockTable = QStringLiteral("Inventario");
const QString kLastProcessTable = QStringLiteral("Permanencia");
const QString kCodigoField = QStringLiteral("Codigo");
const QString kProductoField = QStringLiteral("Producto");
const QString kTotalsOnlyOption = QStringLiteral("SoloTotales");
const QString kWarehouseOption = QStringLiteral("Almacen");
const QString kInProductionOption = QStringLiteral("EnProduccion");
const QString kDateOption = QStringLiteral("FechaCalculo");
const QString kNoStockOption = QStringLiteral("MostrarSinStock");
const QString kLineBreak = QStringLiteral("\r\n");
// Tipo 0 adds, Tipo 1 subtracts and any other value counts as 0. Entries of 10 and 5 with an exit
// of 15 give 0, which the HAVING clauses then drop. The column names carry no table, so the text
// fits only a select where Tipo and Unidades are unambiguous.
const QString kItemNetUnits
    = QStringLiteral("SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END) - SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 END)");

// The component belongs to the report and is registered under `name`, which must be the table name
// that the joins, columns and filters use.
template<class Dc>
Dc *addLedgerSource(
    reports::TfwQueryLineReport &report, TfwConnection *connection, const TfwContext &context, const QString &name)
{
    auto *dc = TfwDataComponent::Create<Dc>(&report, name, connection, context);
    report.GetSources().Add(dc);
    return dc;
}

// The connection is owned by the report and already open, as the sources are created on it right
// away.
TfwConnection *ledgerConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

void addLedgerTotalsOption(reports::TfwQueryLineReport &report)
{
    report.Options()->Add(QStringLiteral("Solo Totales"), kTotalsOnlyOption, TfwInputField::vtBoolean);
}

// A missing option gives an invalid QVariant, which converts to false, 0, an empty text or an
// invalid date. To the callers an option that isn't there is therefore the same as one left unset.
QVariant ledgerOption(const reports::TfwQueryLineReport &report, const QString &name)
{
    const TfwInputField *f = report.Options()->FindField(name);
    return f ? f->GetValue() : QVariant();
}

void applyLedgerTotalsOnly(reports::TfwQueryLineReport &report)
{
    report.SetTotalsOnly(ledgerOption(report, kTotalsOnlyOption).toBool());
}

// A column of a derived table a view may show, under its own name (so that
// the drill-down values bind to it).
void addStockColumn(reports::TfwQueryLineReport &report, const QString &table, const QString &field,
    const QString &name, FilterFieldType type, const QString &title)
{
    // Table "Inventario" with field "Unidades" becomes the expression Inventario.Unidades. The
    // table must be the alias of a subquery joined in DoSetupQuery, otherwise the query can't
    // resolve it.
    report.ExpressionColumns()->AddExpression(name, table + u'.' + field, title, type);
}

// Raw marks the expression as SQL that follows the field, operator included, such as ">0" or "is
// null and ...", rather than filter text to be parsed. Pass fixed text only, not a user's input.
void addLedgerRawFilter(TfwQueryMaker &maker, const QString &table, const QString &field, const QString &expression)
{
    TfwQueryFilter *f = maker.Filters().Add(table, field);
    f->Raw = true;
    f->Expression = expression;
}

// Lots and packages may be empty (NULL): an item without a package is the
// same item on both sides.
QString sameOrBothNull(const QString &left, const QString &right)
{
    // In SQL a plain "=" between two NULLs is not true, so without the second half items without
    // lot or package would drop out of the match. A NULL and an empty string still count as
    // different.
    return QStringLiteral("(%1 = %2 OR (%1 IS NULL AND %2 IS NULL))").arg(left, right);
}

QString drillText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

// ---- drill-down

TMFSMovementTarget MFSMovementTarget(const QVariant &values)
{
    // Expects a list of exactly two values, origin then document. Anything else gives a target
    // with an empty class name, which OpenMFSMovementOrigin takes as nothing to open.
    if (values.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList v = values.toList();
    // A null origin has to be caught here, because toInt() would turn it into 0 and open an entry.
    if (v.size() != 2 || v.at(0).isNull())
        return {};
    const QVariant documento = v.at(1);
    // The key {1, 25} opens TkvMF040 with {1, 25}, while {3, 25} opens TkvMF050 with {25} alone,
    // since that window's key has no kind. An origin outside 0 to 3 opens nothing.
    switch (v.at(0).toInt()) {
    case 0:
        return {QStringLiteral("TkvMF030"), QVariantList {0, documento}};
    case 1:
        return {QStringLiteral("TkvMF040"), QVariantList {1, documento}};
    case 2:
    case 3:
        return {QStringLiteral("TkvMF050"), QVariantList {documento}};
    default:
        return {};
    }
}

void OpenMFSMovementOrigin(const QVariant &values)
{
    if (const TMFSMovementTarget target = MFSMovementTarget(values); !target.className.isEmpty())
        OpenModuleWindow(target.className, target.key);
}

// Turns the filter into presets on the movements table, one per field. With soloEnProduccion off
// the value is an empty text and not "0", as "0" would be a condition of its own.
QVariant MFSStatementKey(const TMFSStatementFilter &filter)
{
    const auto on = [](const char *field, const QString &value) {
        return treasury::TPresetFilter {kMovTable, QLatin1String(field), value};
    };
    return treasury::PresetFiltersKey({on("Cliente", QString::number(filter.cliente)), on("Producto", filter.producto),
        on("Partida", filter.partida), on("Envase", filter.envase),
        on("EnProduccion", filter.soloEnProduccion ? QStringLiteral("1") : QString())});
}

void OpenMFSStatement(const TMFSStatementFilter &filter)
{
    TfwHourglass hourglass;
    OpenModuleWindow(QStringLiteral("TkvMF071S"), MFSStatementKey(filter), true);
}

// ---- statements

QString MFSWarehouseCondition(const QString &text)
{
    // Blank text gives an empty string, and the SQL builders test for that to leave the condition
    // out altogether.
    if (text.trimmed().isEmpty())
        return QString();
    TfwFieldFilterParser parser;
    // The field is written as plain Almacen, without a table, so one condition fits the inventory
    // subquery as well as the last process subquery.
    parser.SetUseFieldNameAsIs(true);
    // Text the parser can't read ends in RaiseStop with the parser's own message, so a mistyped
    // filter is reported instead of being ignored.
    if (!parser.Parse(text, kWarehouseOption, FilterFieldType::String))
        RaiseStop(parser.ErrorText());
    return parser.SQLText();
}

QString MFSStockItemsSql(int company)
{
    // One row per company, customer, warehouse, product, lot and package, so an item kept in two
    // warehouses gives two rows. NOEXPAND makes SQL Server read the indexed view itself instead of
    // the tables beneath it. The HAVING looks at units alone: an item with 0 units is left out
    // whatever its quantity, and a negative one stays in.
    return QStringLiteral(
               "\tSELECT Empresa, Cliente, Almacen, Producto, Partida, Envase, \r\n"
               "\tUnidades = SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN Unidades ELSE "
               "0 END),\r\n"
               "\tCantidad = SUM(CASE Tipo WHEN 0 THEN Cantidad ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN Cantidad ELSE "
               "0 END)\r\n"
               "\tFROM VistaMFSProductosStocks WITH(NOEXPAND)")
        + QStringLiteral("   WHERE") + kLineBreak + QStringLiteral("     ") + QStringLiteral(" Empresa = ")
        + QString::number(company) + kLineBreak
        + QStringLiteral("\tGROUP BY Empresa, Cliente, Almacen, Producto, Partida, Envase ") + kLineBreak
        + QStringLiteral("\tHAVING ((") + kItemNetUnits + QStringLiteral(" <> 0) )");
}

// Sums the stock per item, from the view when `fecha` is invalid and from the movements otherwise.
// For 31 January the bound is "before 1 February 00:00", so a movement at 23:59 on the 31st still
// counts. `almacen` must be a finished SQL condition, as MFSWarehouseCondition returns it, because
// it goes into the text unchanged.
QString MFSInventorySql(int company, bool soloEnProduccion, const QString &almacen, const QDate &fecha)
{
    QString sql = QStringLiteral(
        "   SELECT\tEmpresa, Cliente, Almacen, Producto, Partida, Envase,\r\n"
        "       Unidades = SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 "
        "END),\r\n"
        "       Cantidad = SUM(CASE Tipo WHEN 0 THEN Cantidad ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN Cantidad ELSE 0 "
        "END)\r\n");
    // The view has no dates: a past date reads the movements themselves.
    sql += fecha.isValid() ? QStringLiteral("   FROM MFSMovimientos ")
                           : QStringLiteral("   FROM VistaMFSProductosStocks ");
    sql += QStringLiteral("   WHERE") + kLineBreak + QStringLiteral("     ") + QStringLiteral(" Empresa = ")
        + QString::number(company);
    if (soloEnProduccion)
        sql += QStringLiteral(" AND (EnProduccion = 1) ");
    // The parentheses keep an OR inside the warehouse condition from undoing the company condition
    // before it.
    if (!almacen.isEmpty())
        sql += QStringLiteral(" AND (") + almacen + u')';
    // The whole day counts: every movement before the next day's midnight.
    if (fecha.isValid())
        sql += QStringLiteral(" AND ") + QStringLiteral(" ( Fecha < ")
            + SqlDateTimeLiteralNoMs(QDateTime(fecha.addDays(1), QTime(0, 0))) + u')';
    sql += kLineBreak;
    // Only a net of exactly 0 units is dropped here. Negative stock passes, and DoSetupQuery
    // decides with its own filter whether it is shown.
    return sql + QStringLiteral("    GROUP BY Empresa, Cliente, Almacen, Producto, Partida, Envase") + kLineBreak
        + QStringLiteral("    HAVING (") + kLineBreak + QStringLiteral("       \t     (") + kItemNetUnits
        + QStringLiteral(" <> 0) ") + kLineBreak + QStringLiteral("       \t     )") + kLineBreak;
}

// Joins, as Permanencia, the latest date of a Tipo 0 movement with Origen 3 for the item. The left
// join keeps stock that never had such a movement, with a NULL date. The ON clause names
// MFSProductos and Inventario, so this text has to follow the join that brings Inventario in.
QString MFSLastProcessJoin(int company, const QString &almacen)
{
    QString sql = QStringLiteral("   LEFT JOIN (")
        + QStringLiteral("   SELECT Empresa, Cliente, Producto, Partida, Envase, FechaProceso=Max(Fecha) ") + kLineBreak
        + QStringLiteral("   FROM MFSMovimientos ") + QStringLiteral("   WHERE") + kLineBreak + QStringLiteral("     ")
        + QStringLiteral(" Empresa = ") + QString::number(company) + QStringLiteral(" AND Origen = 3 AND Tipo = 0 ");
    // The same condition as in the inventory, so a date from a warehouse that was filtered out
    // doesn't appear beside the stock. Almacen is not in the GROUP BY; without the condition the
    // date is the latest over all warehouses.
    if (!almacen.isEmpty())
        sql += QStringLiteral(" AND ") + u'(' + almacen + u')';
    return sql + kLineBreak + QStringLiteral("    GROUP BY Empresa,Cliente, Producto, Partida, Envase") + kLineBreak
        + QStringLiteral("   ) Permanencia ON ( MFSProductos.Empresa = Permanencia.Empresa) AND ") + kLineBreak
        + QStringLiteral("     (MFSProductos.Codigo = Permanencia.Producto) AND ") + kLineBreak
        + QStringLiteral("     (Inventario.Cliente = Permanencia.Cliente) AND") + kLineBreak + QStringLiteral("     ")
        + sameOrBothNull(QStringLiteral("Inventario.Partida"), QStringLiteral("Permanencia.Partida"))
        + QStringLiteral(" AND") + kLineBreak + QStringLiteral("     ")
        + sameOrBothNull(QStringLiteral("Inventario.Envase"), QStringLiteral("Permanencia.Envase")) + kLineBreak;
}

// The right join keeps the stock items and attaches the movements that belong to them; movements
// of items whose net is 0 find no partner and disappear. The alias Inventario must match
// kStockTable, through which the report's columns and filters refer to it.
QString MFSStockItemsJoin(int company)
{
    QString sql = QStringLiteral("RIGHT JOIN (") + kLineBreak + MFSStockItemsSql(company)
        + QStringLiteral(") Inventario ON")
        + QStringLiteral(
            " (MFSMovimientos.Empresa = Inventario.Empresa) AND (MFSMovimientos.Cliente = Inventario.Cliente)")
        + QStringLiteral(" AND (MFSMovimientos.Producto = Inventario.Producto)");
    // Lot and package may be NULL on both sides, so they need sameOrBothNull, while company,
    // customer and product are compared with a plain "=".
    for (const char *f : {"Partida", "Envase"})
        sql += QStringLiteral(" AND ")
            + sameOrBothNull(
                QStringLiteral("MFSMovimientos.") + QLatin1String(f), QStringLiteral("Inventario.") + QLatin1String(f));
    return sql;
}

// ---- the movement journal

namespace kvMF071 {

// Sets up the journal: stored columns come from the query, and the six names starting with an
// underscore are computed row by row from Tipo, Unidades and Cantidad.
TqrConsultaMovimientos::TqrConsultaMovimientos(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *connection = ledgerConnection(this);
    addLedgerSource<TdcMFSMovimientos>(*this, connection, context, kMovTable);
    addLedgerSource<TdcMFSProductos>(*this, connection, context, kProdTable);
    addLedgerSource<TdcClientes>(*this, connection, context, kCustTable);
    // Origen before Documento is the order in which MFSMovementTarget reads the pair.
    for (const char *f : {"Origen", "Documento"})
        DrillDownColumns()->Add(kMovTable, QLatin1String(f));
    GetKeyCols().Add(kMovTable, QStringLiteral("Numero"));
    // What the computed columns read, whatever the view shows.
    for (const char *f : {"Tipo", "Unidades", "Cantidad"})
        SelectColumns()->Add(kMovTable, QLatin1String(f));
    addLedgerTotalsOption(*this);

    // The number format comes from the company's parameters, so it is read once the connection is
    // open and then shared by the six computed columns.
    const QString format = CompanySettings(*connection, context)->FmtStocks;
    const auto add = [this, &format](const char *name, const char *title) {
        reports::TfwQueryReportCol *c = CalculatedColumns()->Add(QLatin1String(name));
        c->Title()->SetCaption(QString::fromUtf8(title));
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Format = format;
        return c;
    };
    // Entries and exits on detail lines only.
    const auto movement = [this](int tipo, const char *field) {
        // QLatin1String holds only a pointer, and the lambda outlives this constructor, so `field`
        // has to be a string literal, as in the four calls below.
        return [this, tipo, field = QLatin1String(field)](
                   reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            // Kind 0 fills the entry column and every other kind, including the -1 for a missing
            // one, the exit column. An exit of 4 units leaves _UnidadesEntradas unset and puts 4
            // in _UnidadesSalidas.
            if (level == reports::TLineSummaryLevel::slNone && (movementKind() == 0) == (tipo == 0))
                column.SetValueAsCurrency(movementValue(field));
        };
    };
    add("_UnidadesEntradas", "Unidades Entradas")->OnCalcValue = movement(0, "Unidades");
    add("_UnidadesSalidas", "Unidades Salidas")->OnCalcValue = movement(1, "Unidades");
    add("_UnidadesAcumuladas", "Saldo Unidades")->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              // On a detail line this is the balance since the start of the report, on a group's
              // total the net of that group, because ResetTotals clears the group levels and not
              // the detail level.
              column.SetValueAsCurrency(m_units.Value(level));
          };
    add("_CantidadEntradas", "Cantidad Entrada")->OnCalcValue = movement(0, "Cantidad");
    add("_CantidadSalidas", "Cantidad Salida")->OnCalcValue = movement(1, "Cantidad");
    add("_CantidadAcumuladas", "Saldo Cantidad")->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              column.SetValueAsCurrency(m_quantities.Value(level));
          };

    for (const char *f : {"Fecha", "Origen", "Documento", "Cliente", "Producto", "Partida", "Envase"})
        DesignColumns()->Add(QLatin1String(f), kMovTable);
    for (const char *f : {"_UnidadesEntradas", "_UnidadesSalidas"})
        DesignColumns()->Add(QLatin1String(f));
    // A group's total shows its net.
    DesignColumns()->Add(QStringLiteral("_UnidadesAcumuladas"))->Total = true;
}

// A column absent from the query and a NULL value both give zero, so neither disturbs the totals.
Currency TqrConsultaMovimientos::movementValue(const QString &field) const
{
    const TfwQueryCol *c = Maker()->Cols().Find(kMovTable, field);
    const dataset::Field *f = c ? c->Field() : nullptr;
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// Returns -1 when the kind is unknown, since 0 already means an entry.
int TqrConsultaMovimientos::movementKind() const
{
    const TfwQueryCol *c = Maker()->Cols().Find(kMovTable, QStringLiteral("Tipo"));
    const dataset::Field *f = c ? c->Field() : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : -1;
}

// Left joins, so a movement whose product or customer record is gone stays in the journal and in
// its balances.
void TqrConsultaMovimientos::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kMovTable, kProductoField, kProdTable, kCodigoField, jtLeft);
    maker->Joins().Add(kMovTable, QStringLiteral("Cliente"), kCustTable, kCodigoField, jtLeft);
}

void TqrConsultaMovimientos::DoBeforeGenerate(reports::TLineReport *)
{
    applyLedgerTotalsOnly(*this);
    // ResetTotals leaves the detail level alone, so it must be cleared here; otherwise a second
    // run would begin with the balance of the first.
    m_units.ResetAll();
    m_quantities.ResetAll();
}

void TqrConsultaMovimientos::AccumulateTotals()
{
    const int tipo = movementKind();
    // The kind goes along with the value, as units and quantities are stored without regard to
    // direction and the accumulator has to tell entries from exits.
    m_units.Add(tipo, movementValue(QStringLiteral("Unidades")));
    m_quantities.Add(tipo, movementValue(QStringLiteral("Cantidad")));
}

void TqrConsultaMovimientos::ResetTotals(reports::TLineSummaryLevel level)
{
    // The detail level runs from the start of the report.
    if (level == reports::TLineSummaryLevel::slNone)
        return;
    // Only the level given starts again; the groups around it keep adding up.
    m_units.Reset(level);
    m_quantities.Reset(level);
}

void TqrConsultaMovimientos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // A band means a summary line, which has no single movement behind it.
    if (!band)
        OpenMFSMovementOrigin(key);
}

} // namespace kvMF071

// ---- the inventory

namespace kvMF072 {

// Sets up the inventory. Customer, lot, package and amounts are expression columns, because they
// come from the Inventario subquery and not from a registered source.
TqrIventario::TqrIventario(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *connection = ledgerConnection(this);
    addLedgerSource<TdcMFSProductos>(*this, connection, context, kProdTable);
    addLedgerSource<TdcClientes>(*this, connection, context, kCustTable);
    addStockColumn(*this, kStockTable, QStringLiteral("Cliente"), QStringLiteral("Cliente"), FilterFieldType::Integer,
        QStringLiteral("Cliente"));
    addStockColumn(*this, kStockTable, QStringLiteral("Partida"), QStringLiteral("Partida"), FilterFieldType::String,
        QStringLiteral("Partida"));
    addStockColumn(*this, kStockTable, QStringLiteral("Envase"), QStringLiteral("Envase"), FilterFieldType::String,
        QStringLiteral("Envase"));
    addStockColumn(*this, kStockTable, QStringLiteral("Unidades"), QStringLiteral("Unidades"), FilterFieldType::BCD,
        QStringLiteral("Unidades"));
    addStockColumn(*this, kStockTable, QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), FilterFieldType::BCD,
        QStringLiteral("Cantidad"));
    addStockColumn(*this, kLastProcessTable, QStringLiteral("FechaProceso"), QStringLiteral("FechaProceso"),
        FilterFieldType::DateTime, QStringLiteral("Fecha Proceso"));
    // DATEDIFF counts the midnights passed: goods processed yesterday at 23:00 show 1 at 01:00
    // today. Without a process date the result is NULL and the cell stays empty.
    ExpressionColumns()->AddExpression(QStringLiteral("DiasStock"),
        QStringLiteral("DATEDIFF(day, Permanencia.FechaProceso, getdate())"), QStringLiteral("Dias en Stock"),
        FilterFieldType::Integer);

    GetKeyCols().Add(kProdTable, kCodigoField);
    DrillDownColumns()->Add(kProdTable, kCodigoField);
    // These follow Codigo, which gives the order product, customer, lot, package that DoDrillDown
    // reads by index. The table name is empty because they are expression columns, found by their
    // own names.
    for (const char *f : {"Cliente", "Partida", "Envase"})
        DrillDownColumns()->Add(QString(), QLatin1String(f));

    TfwInputField *almacen = Options()->Add(QStringLiteral("Almacen"), kWarehouseOption, TfwInputField::vtText);
    almacen->SetLookupClass(QStringLiteral("TluAlmacenes"));
    almacen->SetFilterKind(TfwInputField::fkFieldFilter);
    TfwInputField *mostrar
        = Options()->Add(QStringLiteral("Mostrar Stock"), kInProductionOption, TfwInputField::vtList);
    // The order matters: soloEnProduccion() compares the option's value with 1, the index of the
    // second item.
    mostrar->GetItems() = QStringList {QStringLiteral("Todo"), QStringLiteral("Solo En Producción")};
    Options()->Add(QStringLiteral("Fecha Cálculo"), kDateOption, TfwInputField::vtDate);
    Options()->Add(QStringLiteral("Mostrar Sin Stock"), kNoStockOption, TfwInputField::vtBoolean)->SetValue(false);
    addLedgerTotalsOption(*this);

    for (const char *f : {"Codigo", "Nombre"})
        DesignColumns()->Add(QLatin1String(f), kProdTable);
    for (const char *f : {"Cliente", "Partida", "Envase", "Unidades", "Cantidad", "FechaProceso", "DiasStock"})
        DesignColumns()->Add(QLatin1String(f));
}

bool TqrIventario::soloEnProduccion() const
{
    return ledgerOption(*this, kInProductionOption).toInt() == 1;
}

void TqrIventario::DoSetupQuery(TfwQueryMaker *maker)
{
    // Parsed before any join is added, so a wrong warehouse text stops the query early. The result
    // serves both subqueries below.
    const QString almacen = MFSWarehouseCondition(ledgerOption(*this, kWarehouseOption).toString());
    QDate fecha = ledgerOption(*this, kDateOption).toDate();
    // A date up to 30 December 1899 is taken as no date at all. The inventory then reads current
    // stock from the view instead of looking for movements before that day.
    if (fecha.isValid() && fecha <= QDate(1899, 12, 30))
        fecha = QDate();
    // The subquery stands in for the table Inventario. The right join keeps a stock item even when
    // its product record is missing.
    maker->Joins()
        .Add(kProdTable, QStringLiteral("Empresa;Codigo"), kStockTable, QStringLiteral("Empresa;Producto"), jtRight)
        ->SubQuery
        = MFSInventorySql(Company(), soloEnProduccion(), almacen, fecha);
    // Has to come after Inventario, to which its ON clause refers.
    maker->Joins().AddSQLDirect(MFSLastProcessJoin(Company(), almacen));
    maker->Joins().Add(
        kStockTable, QStringLiteral("Empresa;Cliente"), kCustTable, QStringLiteral("Empresa;Codigo"), jtLeft);
    // Negative stock only when asked, or among the goods of open orders.
    if (!ledgerOption(*this, kNoStockOption).toBool() && !soloEnProduccion())
        addLedgerRawFilter(*maker, kStockTable, QStringLiteral("Unidades"), QStringLiteral(">0"));
}

void TqrIventario::DoBeforeGenerate(reports::TLineReport *)
{
    applyLedgerTotalsOnly(*this);
}

// Opens the statement of the item on a detail row, rebuilding its filter from the drill-down
// values. Lot and package are trimmed and NULL becomes an empty text; a missing customer becomes
// 0.
void TqrIventario::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (band || key.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList v = key.toList();
    TMFSStatementFilter filter;
    filter.producto = drillText(v.value(0));
    filter.cliente = v.value(1).toInt();
    filter.partida = drillText(v.value(2));
    filter.envase = v.size() > 3 ? drillText(v.value(3)) : QString();
    // Carried over so that a statement opened from the production-only inventory is limited in the
    // same way.
    filter.soloEnProduccion = soloEnProduccion();
    OpenMFSStatement(filter);
}

} // namespace kvMF072

// ---- pending processes and processed goods

TqrMFSProcessInventory::TqrMFSProcessInventory(Kind kind, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_kind(kind)
{
    TfwConnection *connection = ledgerConnection(this);
    addLedgerSource<TdcMFSMovimientos>(*this, connection, context, kMovTable);
    addLedgerSource<TdcMFSProductos>(*this, connection, context, kProdTable);
    addLedgerSource<TdcClientes>(*this, connection, context, kCustTable);
    // Named StockUnidades and StockCantidad because the joined movements have an Unidades and a
    // Cantidad of their own, and the drill-down and design columns go by name.
    addStockColumn(*this, kStockTable, QStringLiteral("Unidades"), QStringLiteral("StockUnidades"),
        FilterFieldType::BCD, QStringLiteral("Stock Unidades"));
    addStockColumn(*this, kStockTable, QStringLiteral("Cantidad"), QStringLiteral("StockCantidad"),
        FilterFieldType::BCD, QStringLiteral("Stock Cantidad"));
    // The same pair and order as in the journal, so MFSMovementTarget can read both.
    for (const char *f : {"Origen", "Documento"})
        DrillDownColumns()->Add(kMovTable, QLatin1String(f));
    addLedgerTotalsOption(*this);

    for (const char *f : {"Cliente", "Producto", "Partida", "Envase", "Origen", "Documento", "ProcesoSiguiente"})
        DesignColumns()->Add(QLatin1String(f), kMovTable);
    for (const char *f : {"StockUnidades", "StockCantidad"})
        DesignColumns()->Add(QLatin1String(f));
}

void TqrMFSProcessInventory::DoSetupQuery(TfwQueryMaker *maker)
{
    // An item usually has several movements joined to its stock; DISTINCT folds the rows that
    // agree in all selected columns.
    maker->Distinct = true;
    maker->Joins().Add(kMovTable, kProductoField, kProdTable, kCodigoField, jtLeft);
    // Placed after the product join and before the customer join: the right join works on
    // movements with their products, and the customer join reads Inventario.Cliente.
    maker->Joins().AddSQLDirect(MFSStockItemsJoin(Company()));
    maker->Joins().Add(
        kStockTable, QStringLiteral("Empresa;Cliente"), kCustTable, QStringLiteral("Empresa;Codigo"), jtLeft);
    // Movements with a following process, or with Origen 0, are pending; those with none and
    // Origen 3 or more are processed. So Origen 3 is pending while ProcesoSiguiente is filled and
    // processed when it is NULL, and Origen 2 with NULL is in neither list.
    addLedgerRawFilter(*maker, kMovTable, QStringLiteral("ProcesoSiguiente"),
        m_kind == Kind::Pending ? QStringLiteral("is not null OR MFSMovimientos.Origen = ") + QString::number(0)
                                : QStringLiteral("is null and  MFSMovimientos.Origen >= ") + QString::number(3));
}

void TqrMFSProcessInventory::DoBeforeGenerate(reports::TLineReport *)
{
    applyLedgerTotalsOnly(*this);
}

void TqrMFSProcessInventory::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // Detail rows open the document behind the movement, by the same route as the journal.
    if (!band)
        OpenMFSMovementOrigin(key);
}

} // namespace talvo::goodsstorage
