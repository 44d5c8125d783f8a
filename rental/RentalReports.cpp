/*
 * Builds the rental listings on one pattern: a constructor opens or borrows a connection and
 * registers sources, options and columns, DoSetupQuery adds the joins and helper columns to the
 * query, and callbacks work out per row what the SQL does not. Free functions hold the SQL texts
 * and the stock arithmetic, and the report classes wire them in. Most figures come from the
 * movements table, where Tipo 0 brings units in and Tipo 1 takes them out, while Origen separates
 * purchases (0), rentals (2), repairs (3) and revisions (6). Joins, columns and row readers find
 * one another by name, so a renamed alias has to change everywhere.
 */
#include "rental/RentalReports.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProyectos.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::rental {

namespace {

const QString kProductos = QStringLiteral("ALProductos");
const QString kMovimientos = QStringLiteral("ALMovimientos");
const QString kContadores = QStringLiteral("ALProductosContadores");
const QString kTarifas = QStringLiteral("ALTarifasCab");
const QString kCategorias = QStringLiteral("ALTarifasCategorias");
const QString kContratosCab = QStringLiteral("ALContratosCab");
const QString kContratosLin = QStringLiteral("ALContratosLin");
const QString kPresupuestosCab = QStringLiteral("ALPresupuestosCab");
const QString kPresupuestosLin = QStringLiteral("ALPresupuestosLin");
const QString kCodigo = QStringLiteral("Codigo");
const QString kProducto = QStringLiteral("Producto");
const QString kSoloTotales = QStringLiteral("SoloTotales");
const QString kAlmacen = QStringLiteral("Almacen");
const QString kReadingFormat = QStringLiteral("#,###.##;; ");

// Creates a data component for the report and registers it as a source. An empty caption leaves
// the component's own one in place; the contract and quote listings pass captions to rename their
// header and lines.
template<class Dc>
Dc *addSource(reports::TfwQueryLineReport &report, TfwConnection *connection, const TfwContext &context,
    const QString &name, const QString &caption = QString())
{
    auto *dc = TfwDataComponent::Create<Dc>(&report, name, connection, context);
    if (!caption.isEmpty())
        dc->Caption = caption;
    report.GetSources().Add(dc);
    return dc;
}

// Reads a report key that may arrive as a list of column values or as a single value. A list such
// as {"A1", "B2"} yields "A1", and an empty list yields an empty string, because value(0) falls
// back to an invalid QVariant.
QString firstValue(const QVariant &values)
{
    return values.typeId() == QMetaType::QVariantList ? values.toList().value(0).toString() : values.toString();
}

// Pairs with applyTotalsOnly through the name kSoloTotales; the option starts switched off.
void addTotalsOnlyOption(reports::TfwQueryLineReport &report)
{
    report.Options()->Add(QStringLiteral("Solo Totales"), kSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

// Copies the option into the report right before generation, so a change made between two runs
// takes effect. A report that lacks the option is treated as if it were off.
void applyTotalsOnly(reports::TfwQueryLineReport &report)
{
    const TfwInputField *f = report.Options()->FindField(kSoloTotales);
    report.SetTotalsOnly(f && f->GetValue().toBool());
}

// Adds a condition tied to no table and field: Raw marks the expression as complete SQL, unlike
// the "<=1" of the contract listing, which is applied to a named column.
void addRawFilter(TfwQueryMaker &maker, const QString &condition)
{
    TfwQueryFilter *f = maker.Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression = condition;
}

// A derived table under `name`, joined on the product's code.
void joinDerived(TfwQueryMaker &maker, const QString &name, const QString &subquery)
{
    // The join is left, so a product with no row in the subquery stays in the report with null
    // columns. Anything computed from those columns has to allow for null, as the profitability
    // expression does with ISNULL.
    maker.Joins().Add(kProductos, kCodigo, name, kProducto, jtLeft)->SubQuery = subquery;
}

// Adds a right-aligned currency column filled by a callback, and returns it so that the caller can
// still set details such as Format.
reports::TfwQueryReportCol *addAmountColumn(reports::TfwQueryLineReport &report, const QString &name,
    const QString &caption, std::function<void(reports::TLineReportCol &)> value)
{
    reports::TfwQueryReportCol *c = report.CalculatedColumns()->Add(name);
    c->Title()->SetCaption(caption);
    c->ContentsType = reports::TLineContentsType::ctCurrency;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    // The callback runs for detail rows alone. At a summary level it would read whatever row
    // happens to be current, which is not the figure of the group.
    c->OnCalcValue = [value = std::move(value)](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        if (level == reports::TLineSummaryLevel::slNone)
            value(column);
    };
    return c;
}

void openProductCard(const QString &code)
{
    if (!code.trimmed().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvAL011"), code);
}

} // namespace

// ---- finder --------------------------------------------------------------

QString RentalProductSearchCondition(const QString &text)
{
    // The fields carry their table name, so the condition fits only queries that select from
    // ALProductos. A match is looked for in the code, the description and the serial number.
    return SimpleSearchCondition({{QStringLiteral("ALProductos.Codigo")}, {QStringLiteral("ALProductos.Descripcion")},
                                     {QStringLiteral("ALProductos.NumSerie")}},
        text, true);
}

// ---- inventory -----------------------------------------------------------

TRentalInventory RentalInventoryOf(const QList<TRentalStockRow> &rows)
{
    // Folds one product's rows into a single inventory line. Each row is expected to hold the net
    // quantity of one origin, entries less exits, as RentalInventoryStockSql selects it.
    TRentalInventory out;
    Currency compras;
    Currency unidadesCompradas;
    Currency reparaciones;
    for (const TRentalStockRow &r : rows) {
        switch (r.origen) {
        // Units out on rental have more exits than entries, so their net is negative and
        // subtracting it gives a positive count: 5 out and 2 back arrive as -3 and make alquilado
        // 3. The stock total is left alone, so rented units still count as stock.
        case 2:
            out.alquilado -= r.cantidad;
            break;
        // Same sign reversal as for rentals, but the amounts are kept too, since they become the
        // repair cost below.
        case 3:
            out.enReparacion -= r.cantidad;
            reparaciones += r.importe;
            break;
        case 6:
            out.revision -= r.cantidad;
            break;
        // Any origin not handled above changes the stock itself. Only purchases also feed the
        // average price, so units that entered or left another way do not distort it.
        default:
            out.stock += r.cantidad;
            if (r.origen == 0) {
                compras += r.importe;
                unidadesCompradas += r.cantidad;
            }
            break;
        }
    }
    // Values the present stock at the average purchase price. With 10 units bought for 1000 and 4
    // gone through another origin, stock is 6 and the cost is 1000 * 6 / 10 = 600. The test avoids
    // dividing by zero for a product without purchases, whose cost keeps its initial value.
    if (unidadesCompradas != Currency())
        out.costeCompra
            = Currency::fromDouble(compras.toDouble() * out.stock.toDouble() / unidadesCompradas.toDouble());
    // The repair amount is the units' whole repair cost.
    if (out.stock != Currency())
        out.costeReparacion = reparaciones;
    return out;
}

// Selects one row per product and origin with the net quantity: 10 units in and 4 out give 6.
// Importe is added up whatever the Tipo, so the amounts are not netted the way the quantities are.
QString RentalInventoryStockSql(int company, const QString &almacen, const QDate &fecha)
{
    QString sql = QStringLiteral("SELECT Producto, Origen, Cantidad = (SUM(CASE Tipo WHEN 0 THEN Cantidad ELSE 0 "
                                 "END) - SUM(CASE Tipo WHEN 1 THEN Cantidad ELSE 0 END)), "
                                 "       Importe = Sum(Importe) FROM ALMovimientos WHERE Empresa = ")
        + QString::number(company);
    // A blank warehouse means no restriction, and the stock is then summed over the whole company.
    if (!almacen.trimmed().isEmpty())
        sql += QStringLiteral("      AND Almacen = ") + sql::quotedString(almacen.trimmed());
    // Comparing with the start of the next day keeps movements that carry a time on the chosen
    // day: asking for 31 March selects everything before 1 April. An invalid date, or one not
    // later than 30 December 1899, the zero day of Delphi-style dates, sets no limit.
    if (fecha.isValid() && fecha > QDate(1899, 12, 30))
        sql += QStringLiteral("      AND Fecha < ") + SqlDateTimeLiteral(fecha.addDays(1));
    return sql + QStringLiteral(" GROUP BY Producto, Origen");
}

// ---- revisions and profitability -----------------------------------------

QString RentalRevisionsSubquery(int company)
{
    // One row per product with the number of its revision movements and the first and last date.
    // COUNT(*) counts movement rows, not units. The column aliases are the ones TqrReportAlquiler
    // refers to.
    return QStringLiteral(" SELECT Producto, NRevisiones = COUNT(*), FechaPrimeraRevision = Min(Fecha), "
                          "FechaUltimaRevision = Max(Fecha) FROM ALMovimientos WHERE Empresa = ")
        + QString::number(company) + QStringLiteral(" AND Origen = 6 GROUP BY Producto");
}

// Net stock per product taken from a view instead of the movements table, with no date limit and
// no split by origin. NOEXPAND makes SQL Server read the view's own index, so the view must keep
// its clustered index or the query fails.
QString RentalAvailableStockSubquery(int company, const QString &almacen)
{
    QString sql = QStringLiteral(" SELECT Producto, Stock = (SUM(CASE Tipo WHEN 0 THEN Cantidad ELSE 0 END) - "
                                 "SUM(CASE Tipo WHEN 1 THEN Cantidad ELSE 0 END))"
                                 " FROM VistaProductosStocksAlquiler WITH(NOEXPAND) WHERE Empresa = ")
        + QString::number(company);
    if (!almacen.trimmed().isEmpty())
        sql += QStringLiteral("   AND Almacen = ") + sql::quotedString(almacen.trimmed());
    return sql + QStringLiteral(" GROUP BY Producto");
}

// Builds the SQL for what is left until the next revision. For Tipo 2 the readings are day
// numbers, so today's number is subtracted; for other types it is the current counter. With the
// last revision at 1000, one due every 500 and a counter of 1200, the result is 1500 - 1200 = 300;
// at 1600 it is -100, meaning overdue.
QString RentalRevisionDueExpression(const QDate &today)
{
    // A counter that was never revised starts from 0. The interval has no ISNULL, so a missing
    // interval makes the whole result null.
    const QString next = QStringLiteral(
        "(ISNULL(ALProductosContadores.UltimaRevision, 0) + ALProductosContadores.RevisarCadaCantidad)");
    return QStringLiteral("CASE WHEN ALProductosContadores.Tipo = 2 THEN ") + next + QStringLiteral(" - ")
        + QString::number(RentalDayNumber(today)) + QStringLiteral(" ELSE ") + next
        + QStringLiteral(" - ISNULL(ALProductosContadores.Cantidad, 0) END");
}

// Shows a reading in the unit of its counter: Tipo 2 values are day numbers and become dates, and
// the others are printed as numbers. It uses the same Tipo rule as RentalRevisionDueExpression,
// and the two must stay in step.
QString RentalReadingText(int tipo, double value)
{
    if (tipo == 2)
        return RentalDateOfDayNumber(value).toString(QStringLiteral("dd-MM-yyyy"));
    return FormatFloat(kReadingFormat, value);
}

// Returns the derived table for one block of the profitability report, grouped by product so that
// joining it adds no extra rows per product.
QString RentalProfitSubquery(TRentalProfitTable table, int company)
{
    const QString empresa = QString::number(company);
    switch (table) {
    case TRentalProfitTable::Compras:
        return QStringLiteral(" SELECT Producto, FechaUltimaCompra = Max(Fecha), ImporteCompras = Sum(Importe)"
                              " FROM ALMovimientos WHERE Empresa = ")
            + empresa + QStringLiteral(" AND Origen = 0 GROUP BY Producto");
    // The date alias is the same as in the purchases table. The report tells the two apart by
    // table name and offers this one as FechaUltimaReparacion.
    case TRentalProfitTable::Reparaciones:
        return QStringLiteral(" SELECT Producto, FechaUltimaCompra = Max(Fecha), ImporteReparaciones = Sum(Importe)"
                              " FROM ALMovimientos WHERE Empresa = ")
            + empresa + QStringLiteral(" AND Origen = 3 GROUP BY Producto");
    // Tipo 1 restricts this to units going out, so returns are not counted as new rentals. The
    // figure adds up Cantidad, so one movement of 3 units counts as 3.
    case TRentalProfitTable::Alquileres:
        return QStringLiteral(" SELECT Producto, NAlquileres = Sum(Cantidad), FechaPrimerAlquiler = Min(Fecha), "
                              "FechaUltimoAlquiler = Max(Fecha) FROM ALMovimientos WHERE Empresa = ")
            + empresa + QStringLiteral(" AND Origen = 2 AND Tipo = 1 GROUP BY Producto");
    // Take a line with compensation 50 and three periods of 100: ALQ reduces the periods to one
    // row of 300, so the line gives 300 and 50. Joining the periods directly would give 300 and
    // 150. The left join keeps lines that have no periods yet.
    case TRentalProfitTable::Facturacion:
        // The rent is summed per line first, so that a line's compensation
        // counts once and not once per rental period.
        return QStringLiteral(" SELECT ALContratosLin.Producto, ImporteAlquileres = Sum(ALQ.Importe), "
                              "ImporteImdemnizacion = Sum(ALContratosLin.Imdemnizacion) FROM ALContratosLin"
                              " LEFT JOIN (SELECT Empresa, Numero, Linea, Importe = Sum(Importe) FROM "
                              "ALContratosAlquileres WHERE Empresa = ")
            + empresa
            + QStringLiteral(" GROUP BY Empresa, Numero, Linea) ALQ ON (ALQ.Empresa = ALContratosLin.Empresa AND "
                             "ALQ.Numero = ALContratosLin.Numero AND ALQ.Linea = ALContratosLin.Linea)"
                             " WHERE ALContratosLin.Empresa = ")
            + empresa + QStringLiteral(" GROUP BY ALContratosLin.Producto");
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case TRentalProfitTable::FacturacionContadores:
        break;
    }
    return QStringLiteral(" SELECT ALContratosLin.Producto, ImporteContadores = Sum(ALContratosLinContadores.Importe)"
                          " FROM ALContratosLinContadores LEFT JOIN ALContratosLin ON "
                          "(ALContratosLinContadores.Empresa = ALContratosLin.Empresa AND "
                          "ALContratosLinContadores.Numero = ALContratosLin.Numero AND "
                          "ALContratosLinContadores.Linea = ALContratosLin.Linea) WHERE "
                          "ALContratosLinContadores.Empresa = ")
        + empresa + QStringLiteral(" GROUP BY ALContratosLin.Producto");
}

// The left-joined tables have no row for a product without such activity, and one null would blank
// the whole sum, hence an ISNULL around each term. Rent 1200, compensation 50, purchases 800 and
// repairs 100 give 350. Counter income is offered as a separate column and is not part of this
// figure.
const QString kRentalProfitabilityExpression
    = QStringLiteral("ISNULL(#FACTURACION.ImporteAlquileres, 0) + ISNULL(#FACTURACION.ImporteImdemnizacion, 0) - "
                     "ISNULL(#COMPRAS.ImporteCompras, 0) - ISNULL(#REPARACIONES.ImporteReparaciones, 0)");

// ---- movement history ----------------------------------------------------

namespace kvAL014 {

namespace {
// Aliases under which DoSetupQuery selects the type and quantity of the movement, so that the
// calculations find them whichever columns the listing shows.
const QString kMovTipo = QStringLiteral("MovTipo");
const QString kMovCantidad = QStringLiteral("MovCantidad");
} // namespace

// Picks the card to open for a movement. The values come in the order the constructor adds the
// drill-down columns: Origen, Documento, Tipo, Producto. A rental movement (origin 2) opens its
// document, and any other opens the product.
TRentalDrillTarget MovementDrillTarget(const QVariant &values)
{
    const QVariantList v = values.toList();
    const int origen = v.value(0).toInt();
    const QString key = (origen == 2 ? v.value(1) : v.value(3)).toString().trimmed();
    // A blank document or product gives an empty target, which DoDrillDown takes as nothing to
    // open. An empty key list ends here too, since the missing origin reads as 0 and the missing
    // product as blank.
    if (key.isEmpty())
        return {};
    return {origen == 2 ? QStringLiteral("TkvAL301") : QStringLiteral("TkvAL011"), key};
}

TqrLineReport::TqrLineReport(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    // The connection has the report as its parent, so Qt deletes it together with the report.
    auto *connection = new TfwConnection(this);
    connection->Open();
    addSource<TdcALMovimientos>(*this, connection, context, kMovimientos);
    addSource<TdcALProductos>(*this, connection, context, kProductos);
    // The order is a contract with MovementDrillTarget, which reads these values by position;
    // inserting or moving a column changes which card opens.
    for (const char *f : {"Origen", "Documento", "Tipo", "Producto"})
        DrillDownColumns()->Add(kMovimientos, QLatin1String(f));
    GetKeyCols().Add(kMovimientos, QStringLiteral("Numero"));
    addTotalsOnlyOption(*this);
    const QString format = CompanySettings(*connection, context)->FmtStocks;
    // Makes the callback for one direction: 0 for entries, 1 for exits. The captured report gives
    // access to the current row.
    const auto quantity = [this](int sign) {
        return [this, sign](reports::TLineReportCol &column) {
            const int tipo = int(rowNumberOf(kMovTipo));
            // True when column and movement have the same direction. Tipo 0 fills the entries
            // column and any other type fills the exits column, while the opposite column is left
            // unset for that row.
            if ((sign == 0) == (tipo == 0))
                column.SetValueAsCurrency(Currency::fromDouble(rowNumberOf(kMovCantidad)));
        };
    };
    addAmountColumn(*this, QStringLiteral("_UnidadesEntradas"), QStringLiteral("Unidades Entradas"), quantity(0))
        ->Format
        = format;
    addAmountColumn(*this, QStringLiteral("_UnidadesSalidas"), QStringLiteral("Unidades Salidas"), quantity(1))->Format
        = format;
    // Set up by hand and not through addAmountColumn, because the balance must also be written at
    // summary levels, where that helper does nothing.
    reports::TfwQueryReportCol *saldo = CalculatedColumns()->Add(QStringLiteral("_UnidadesAcumuladas"));
    saldo->Title()->SetCaption(QStringLiteral("Saldo Unidades"));
    saldo->ContentsType = reports::TLineContentsType::ctCurrency;
    saldo->Alignment = reports::TTextAlignment::taRightJustify;
    saldo->Format = format;
    saldo->OnCalcValue = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
        column.SetValueAsCurrency(m_balances.Value(level));
    };
    for (const char *f : {"Fecha", "Producto", "Almacen", "Origen", "Tipo", "Cantidad"})
        DesignColumns()->Add(QLatin1String(f), kMovimientos);
    DesignColumns()->Add(QStringLiteral("_UnidadesAcumuladas"));
}

// Reads a field of the current query row as a number. No open data, an unknown field and a null
// value all give 0, so a mistyped name shows up as zeros and not as an error.
double TqrLineReport::rowNumberOf(const QString &field) const
{
    dataset::DataSet *rows = Maker()->QueryData();
    dataset::Field *f = rows ? rows->FindField(field) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

void TqrLineReport::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kMovimientos, kProducto, kProductos, kCodigo, jtLeft);
    // Helper columns for rowNumberOf; their aliases must match the names it is called with.
    maker->Cols().AddExpression(kMovTipo, QStringLiteral("ALMovimientos.Tipo"), kMovTipo, FilterFieldType::SmallInt);
    maker->Cols().AddExpression(
        kMovCantidad, QStringLiteral("ALMovimientos.Cantidad"), kMovCantidad, FilterFieldType::BCD);
}

void TqrLineReport::DoBeforeGenerate(reports::TLineReport *)
{
    applyTotalsOnly(*this);
    // The balances live in the report object, so without this a second run would start from the
    // final balance of the first.
    m_balances.ResetAll();
}

// Passes the quantity unsigned together with its type, so the direction is settled inside the
// balances and not here.
void TqrLineReport::AccumulateTotals()
{
    m_balances.Add(int(rowNumberOf(kMovTipo)), Currency::fromDouble(rowNumberOf(kMovCantidad)));
}

// Clears the balance of a finished group. The slNone level is left out on purpose of the reset: it
// carries the running balance of the detail rows, which has to continue from one group to the
// next.
void TqrLineReport::ResetTotals(reports::TLineSummaryLevel level)
{
    if (level != reports::TLineSummaryLevel::slNone)
        m_balances.Reset(level);
}

void TqrLineReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // Only drills that arrive without a band open a card.
    if (band)
        return;
    if (const TRentalDrillTarget target = MovementDrillTarget(key); !target.className.isEmpty())
        OpenModuleWindow(target.className, target.key);
}

} // namespace kvAL014

// ---- contract listings ---------------------------------------------------

namespace {

// The sources the contract and quote listings share: the header and lines
// as the user sees them named, customers, units, services and projects.
template<class Cab, class Lin>
void addDocumentSources(reports::TfwQueryLineReport &report, TfwConnection *connection, const TfwContext &context,
    const QString &cab, const QString &cabCaption, const QString &lin, const QString &linCaption)
{
    addSource<Cab>(report, connection, context, cab, cabCaption);
    addSource<Lin>(report, connection, context, lin, linCaption);
    addSource<TdcClientes>(report, connection, context, QStringLiteral("Clientes"));
    addSource<TdcALProductos>(report, connection, context, kProductos);
    addSource<TdcALServicios>(report, connection, context, QStringLiteral("ALServicios"));
    addSource<TdcProyectos>(report, connection, context, QStringLiteral("Proyectos"));
    // The document number goes into both the row key and the drill-down key, and as the first
    // column of the latter it is what drillToDocument reads through firstValue.
    for (TfwQueryCols *cols : {&report.GetKeyCols(), report.DrillDownColumns()})
        cols->Add(cab, QStringLiteral("Numero"));
    addTotalsOnlyOption(report);
}

// Every join left: the lines on the document, the customer, the line's unit
// and its service (by the line's tariff), the project.
void addDocumentJoins(TfwQueryMaker *maker, const QString &cab, const QString &lin)
{
    // The result has one row per line: a document with three lines appears three times, and one
    // without lines appears once with empty line columns. Figures taken from the header therefore
    // repeat on each of those rows.
    maker->Joins().Add(cab, QStringLiteral("Numero"), lin, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(cab, QStringLiteral("VenCliente"), QStringLiteral("Clientes"), kCodigo, jtLeft);
    maker->Joins().Add(lin, kProducto, kProductos, kCodigo, jtLeft);
    maker->Joins().Add(lin, QStringLiteral("Tarifa"), QStringLiteral("ALServicios"), kCodigo, jtLeft);
    maker->Joins().Add(cab, QStringLiteral("Proyecto"), QStringLiteral("Proyectos"), kCodigo, jtLeft);
}

// The document of a drilled row opened on its card.
void drillToDocument(const QString &cardClass, reports::TLineReportBand *band, const QVariant &key)
{
    // Same rule as in the movement history: nothing opens for a band, nor for a blank number.
    if (band)
        return;
    if (const QString numero = firstValue(key).trimmed(); !numero.isEmpty())
        OpenModuleWindow(cardClass, numero);
}

} // namespace

TqrALContratos::TqrALContratos(const TfwContext &context, bool openOnly, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_openOnly(openOnly)
{
    // Opened before the sources are created, because they all share this connection.
    auto *connection = new TfwConnection(this);
    connection->Open();
    addDocumentSources<TdcALContratosCab, TdcALContratosLin>(*this, connection, context, kContratosCab,
        QStringLiteral("Contrato Cabecera"), kContratosLin, QStringLiteral("Contrato Líneas"));
    // Counts up to the return date or, while there is none, up to now. DATEDIFF with day counts
    // midnights crossed, so a unit returned on the day it left gives 0 and one returned the next
    // morning gives 1.
    ExpressionColumns()->AddExpression(QStringLiteral("DiasAlquilado"),
        QStringLiteral("DATEDIFF(day, ALContratosCab.Fecha, ISNULL(ALContratosCab.FechaDevolucion, GETDATE()))"),
        QStringLiteral("Días Alquilado"), FilterFieldType::Integer);
    // Days left until the expected return: 3 when it is due in three days, -2 when it is two days
    // late. Contracts in state 2 show 0 and drop out of the countdown.
    ExpressionColumns()->AddExpression(QStringLiteral("DiasDevolucion"),
        QStringLiteral("CASE WHEN ALContratosCab.Estado = 2 THEN 0 ELSE DATEDIFF(day, GETDATE(), "
                       "ALContratosCab.FechaPrevDevolucion) END"),
        QStringLiteral("Días para Devolución"), FilterFieldType::Integer);
    for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre", "Estado"})
        DesignColumns()->Add(QLatin1String(f), kContratosCab);
    for (const char *f : {"Producto", "Descripcion"})
        DesignColumns()->Add(QLatin1String(f), kContratosLin);
    DesignColumns()->Add(QStringLiteral("DiasAlquilado"));
}

void TqrALContratos::DoSetupQuery(TfwQueryMaker *maker)
{
    addDocumentJoins(maker, kContratosCab, kContratosLin);
    // Restricts the listing to states 0 and 1 when the caller asked for open contracts. The flag
    // is fixed at construction and is not an option the user can change.
    if (m_openOnly)
        maker->Filters().Add(kContratosCab, QStringLiteral("Estado"))->Expression = QStringLiteral("<=1");
}

void TqrALContratos::DoBeforeGenerate(reports::TLineReport *)
{
    applyTotalsOnly(*this);
}

void TqrALContratos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    drillToDocument(QStringLiteral("TkvAL301"), band, key);
}

// ---- quotes listing

TqrALPresupuestos::TqrALPresupuestos(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    // Follows the contract listing through the same shared helpers, but has no day columns and no
    // filter on the state.
    auto *connection = new TfwConnection(this);
    connection->Open();
    addDocumentSources<TdcALPresupuestosCab, TdcALPresupuestosLin>(*this, connection, context, kPresupuestosCab,
        QStringLiteral("Presupuesto Cabecera"), kPresupuestosLin, QStringLiteral("Presupuesto Líneas"));
    for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre", "Estado", "NumeroContrato"})
        DesignColumns()->Add(QLatin1String(f), kPresupuestosCab);
    for (const char *f : {"Producto", "Descripcion", "Cantidad", "Precio"})
        DesignColumns()->Add(QLatin1String(f), kPresupuestosLin);
}

void TqrALPresupuestos::DoSetupQuery(TfwQueryMaker *maker)
{
    addDocumentJoins(maker, kPresupuestosCab, kPresupuestosLin);
}

void TqrALPresupuestos::DoBeforeGenerate(reports::TLineReport *)
{
    applyTotalsOnly(*this);
}

void TqrALPresupuestos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    drillToDocument(QStringLiteral("TkvAL201"), band, key);
}

// ---- reports keyed by product --------------------------------------------

TqrRentalProductReport::TqrRentalProductReport(const TfwContext &context, TfwConnection *session, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_company(context.Company)
    , m_connection(session)
{
    // A session passed in is borrowed: the report neither opens nor deletes it, so it must outlive
    // the report. Without one, the report creates its own connection and owns it as a child
    // object.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    addSource<TdcALProductos>(*this, m_connection, context, kProductos);
    // The product code is the first key column, which lets TqrInventario::FilterRecord and
    // DoDrillDown get it through firstValue.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(kProductos, kCodigo);
    for (const char *f : {"Codigo", "Descripcion", "NumSerie"})
        DesignColumns()->Add(QLatin1String(f), kProductos);
}

// Offered only by reports whose stock depends on a warehouse; their queries read it back through
// optionText(kAlmacen), where blank stands for all warehouses.
void TqrRentalProductReport::addWarehouseOption()
{
    TfwInputField *almacen = Options()->Add(QStringLiteral("Almacen"), kAlmacen, TfwInputField::vtText);
    almacen->SetLookupClass(QStringLiteral("TluAlmacenes"));
    almacen->SetEditModule(QStringLiteral("TkvGN015"));
}

// A report that never added the option gets an empty text, the same as an option left blank.
QString TqrRentalProductReport::optionText(const QString &name) const
{
    const TfwInputField *f = Options()->FindField(name);
    return f ? f->GetValue().toString() : QString();
}

// An option that was never added reads as off, so a check for it must make sense with false as the
// default.
bool TqrRentalProductReport::optionOn(const QString &name) const
{
    const TfwInputField *f = Options()->FindField(name);
    return f && f->GetValue().toBool();
}

QString TqrRentalProductReport::rowText(const QString &field) const
{
    dataset::DataSet *rows = Maker()->QueryData();
    dataset::Field *f = rows ? rows->FindField(field) : nullptr;
    return f ? f->AsString() : QString();
}

// Null and missing fields read as 0. FilterRecord of the revisions report relies on this: a
// product with no stock row counts as having none.
double TqrRentalProductReport::rowNumber(const QString &field) const
{
    dataset::DataSet *rows = Maker()->QueryData();
    dataset::Field *f = rows ? rows->FindField(field) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Reaches the category through the tariff, so the order is product, tariff, category. The sources
// for both tables are registered in the constructors of the derived classes, and overrides call
// this method first.
void TqrRentalProductReport::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kProductos, QStringLiteral("Tarifa"), kTarifas, kCodigo, jtLeft);
    maker->Joins().Add(kTarifas, QStringLiteral("Categoria"), kCategorias, kCodigo, jtLeft);
}

void TqrRentalProductReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (!band)
        openProductCard(firstValue(key));
}

// ---- revisions -----------------------------------------------------------

namespace {
// Join names of the derived tables, followed by the aliases of the helper columns. The expressions
// in the constructor use the join names before DoSetupQuery creates the joins, so both places take
// them from here.
const QString kRevisiones = QStringLiteral("#REVISIONES");
const QString kStocks = QStringLiteral("#STOCKS");
const QString kCTipo = QStringLiteral("CntTipo");
const QString kCUltima = QStringLiteral("CntUltimaRevision");
const QString kCCada = QStringLiteral("CntRevisarCada");
const QString kStockDisponible = QStringLiteral("StockDisponible");
} // namespace

TqrReportAlquiler::TqrReportAlquiler(const TfwContext &context, TfwConnection *session, QObject *owner)
    : TqrRentalProductReport(context, session, owner)
{
    addSource<TdcALProductosContadores>(*this, Connection(), context, kContadores);
    addSource<TdcALTarifasCab>(*this, Connection(), context, kTarifas);
    addSource<TdcALTarifasCategorias>(*this, Connection(), context, kCategorias);
    // Asks the report to pass its rows through FilterRecord, which applies the stock option.
    UseFilterRecord = true;
    ExpressionColumns()->AddExpression(QStringLiteral("NRevisiones"), kRevisiones + QStringLiteral(".NRevisiones"),
        QStringLiteral("Nº de Revisiones"), FilterFieldType::Integer);
    ExpressionColumns()->AddExpression(QStringLiteral("FechaPrimeraRevision"),
        kRevisiones + QStringLiteral(".FechaPrimeraRevision"), QStringLiteral("Fecha Primera Revisión"),
        FilterFieldType::DateTime);
    ExpressionColumns()->AddExpression(QStringLiteral("FechaUltimaRevision"),
        kRevisiones + QStringLiteral(".FechaUltimaRevision"), QStringLiteral("Fecha Última Revisión"),
        FilterFieldType::DateTime);
    ExpressionColumns()->AddExpression(QStringLiteral("Stock"), kStocks + QStringLiteral(".Stock"),
        QStringLiteral("Stock Disponible"), FilterFieldType::Float);
    // Today's day number is written into the SQL text here, so it is the date on which the report
    // object was created.
    ExpressionColumns()->AddExpression(QStringLiteral("_FaltaParaRevision"),
        RentalRevisionDueExpression(QDate::currentDate()), QStringLiteral("Falta para Revisión"),
        FilterFieldType::Float);
    // Makes the callback for either revision column; next chooses between the last reading and the
    // one that comes due.
    const auto reading = [this](bool next) {
        return [this, next](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level != reports::TLineSummaryLevel::slNone)
                return;
            // The due reading is the last one plus the interval: 1000 and 500 give 1500. For Tipo
            // 2 the same sum moves a day number forward by that many days, and RentalReadingText
            // turns it into a date.
            const double value = rowNumber(kCUltima) + (next ? rowNumber(kCCada) : 0.0);
            column.SetValueAsString(RentalReadingText(int(rowNumber(kCTipo)), value));
        };
    };
    for (const auto &[name, caption, next] : {std::tuple {"_ValorUltimaRevision", "Valor Última Revisión", false},
             std::tuple {"_ValorProximaRevision", "Próxima Revisión", true}}) {
        reports::TfwQueryReportCol *c = CalculatedColumns()->Add(QLatin1String(name));
        c->Title()->SetCaption(QString::fromUtf8(caption));
        c->Width = 90;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->OnCalcValue = reading(next);
    }
    addWarehouseOption();
    // The caption speaks of rented units, but the name is the one FilterRecord looks up. It starts
    // on, so products without available stock are listed until the user excludes them.
    Options()
        ->Add(QStringLiteral("Incluir Alquilados"), QStringLiteral("MostrarSinStock"), TfwInputField::vtBoolean)
        ->SetValue(true);
    for (const char *f : {"CodContador", "Tipo"})
        DesignColumns()->Add(QLatin1String(f), kContadores);
    for (const char *f : {"_ValorUltimaRevision", "_ValorProximaRevision", "_FaltaParaRevision"})
        DesignColumns()->Add(QLatin1String(f));
}

void TqrReportAlquiler::DoSetupQuery(TfwQueryMaker *maker)
{
    TqrRentalProductReport::DoSetupQuery(maker);
    maker->Joins().Add(kProductos, kCodigo, kContadores, kCodigo, jtLeft);
    // The subqueries are built here and not in the constructor because the warehouse option has
    // its final value only when the query is prepared.
    joinDerived(*maker, kRevisiones, RentalRevisionsSubquery(m_company));
    joinDerived(*maker, kStocks, RentalAvailableStockSubquery(m_company, optionText(kAlmacen)));
    // Keeps only counters that have a revision interval. Comparing null with 0 is not true in SQL,
    // so products without a counter are dropped as well, although the join to the counters is a
    // left one.
    addRawFilter(*maker, QStringLiteral("ALProductosContadores.RevisarCadaCantidad <> 0"));
    // Helper columns for the row readers: the first three feed the two reading columns and the
    // last one feeds FilterRecord.
    maker->Cols().AddExpression(
        kCTipo, QStringLiteral("ALProductosContadores.Tipo"), kCTipo, FilterFieldType::SmallInt);
    maker->Cols().AddExpression(
        kCUltima, QStringLiteral("ALProductosContadores.UltimaRevision"), kCUltima, FilterFieldType::Float);
    maker->Cols().AddExpression(
        kCCada, QStringLiteral("ALProductosContadores.RevisarCadaCantidad"), kCCada, FilterFieldType::Float);
    maker->Cols().AddExpression(
        kStockDisponible, kStocks + QStringLiteral(".Stock"), kStockDisponible, FilterFieldType::Float);
}

// Rejects a row when the option is off and the available stock is zero, negative or null. The key
// is not needed, since the stock is read from the current row.
void TqrReportAlquiler::FilterRecord(const QVariant &, bool &reject)
{
    reject = !optionOn(QStringLiteral("MostrarSinStock")) && !(rowNumber(kStockDisponible) > 0.0);
}

// ---- product listing -----------------------------------------------------

namespace kvAL015 {

// Passing no session makes the base class open its own connection. The listing adds no query of
// its own; the tariff and category sources serve the joins set up by the base class.
TqrALProductos::TqrALProductos(const TfwContext &context, QObject *owner)
    : TqrRentalProductReport(context, nullptr, owner)
{
    addSource<TdcALTarifasCab>(*this, Connection(), context, kTarifas);
    addSource<TdcALTarifasCategorias>(*this, Connection(), context, kCategorias);
}

} // namespace kvAL015

// ---- inventories ---------------------------------------------------------

namespace kvAL018 {

TqrInventario::TqrInventario(const TfwContext &context, QObject *owner)
    : TqrRentalProductReport(context, nullptr, owner)
{
    addSource<TdcALTarifasCab>(*this, Connection(), context, kTarifas);
    addSource<TdcALTarifasCategorias>(*this, Connection(), context, kCategorias);
    // Needed even when the user hides nothing: FilterRecord also loads m_line, from which the
    // amount columns take their values.
    UseFilterRecord = true;
    // A second query on the same connection, used to read the stock rows into memory apart from
    // the query of the report itself.
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(Connection());
    Options()->Add(QStringLiteral("Fecha Cálculo"), QStringLiteral("FechaCalculo"), TfwInputField::vtDate);
    addWarehouseOption();
    Options()
        ->Add(QStringLiteral("Valorar Negativos"), QStringLiteral("ValorarNegativos"), TfwInputField::vtBoolean)
        ->SetValue(false);
    Options()
        ->Add(QStringLiteral("Mostrar Sin Stock"), QStringLiteral("MostrarSinStock"), TfwInputField::vtBoolean)
        ->SetValue(true);
    // Adds a column that takes one figure from m_line. The callback runs later, when a row is
    // written, so it sees the line loaded for that row and not the state at construction.
    const auto amount = [this](const char *name, const char *caption, auto value, bool cost) {
        addAmountColumn(*this, QLatin1String(name), QString::fromUtf8(caption),
            [this, value, cost](reports::TLineReportCol &column) {
                // Quantities are always written. Cost columns are written only if the line agrees
                // to show costs under the current "ValorarNegativos" setting, and are otherwise
                // left unset.
                if (!cost || m_line.ShowsCosts(optionOn(QStringLiteral("ValorarNegativos"))))
                    column.SetValueAsCurrency(value(m_line));
            });
    };
    amount(
        "_Stock", "Stock", [](const TRentalInventory &l) { return l.stock; }, false);
    amount(
        "_Alquilado", "Alquilado", [](const TRentalInventory &l) { return l.alquilado; }, false);
    amount(
        "_EnReparacion", "En Reparación", [](const TRentalInventory &l) { return l.enReparacion; }, false);
    amount(
        "_Disponible", "Disponible", [](const TRentalInventory &l) { return l.Disponible(); }, false);
    amount(
        "_CosteCompra", "Coste Compra", [](const TRentalInventory &l) { return l.costeCompra; }, true);
    amount(
        "_CosteReparacion", "Coste Reparación", [](const TRentalInventory &l) { return l.costeReparacion; }, true);
    amount(
        "_CosteTotal", "Coste Total", [](const TRentalInventory &l) { return l.CosteTotal(); }, true);
    for (const char *f : {"_Stock", "_Alquilado", "_EnReparacion", "_Disponible"})
        DesignColumns()->Add(QLatin1String(f));
}

// Loads the net stock of every product in one query and keeps it in m_stock by product code, which
// spares a query per printed row.
void TqrInventario::rebuildStock()
{
    m_stock.clear();
    const TfwInputField *fecha = Options()->FindField(QStringLiteral("FechaCalculo"));
    // An option left blank turns into an invalid date, which RentalInventoryStockSql takes as no
    // limit.
    const QDate date = fecha ? fecha->GetValue().toDate() : QDate();
    m_query->Close();
    m_query->SetSQLText(RentalInventoryStockSql(m_company, optionText(kAlmacen), date));
    m_query->Open();
    // The field objects are looked up once after opening and then give the values of whichever
    // record is current, so they must not be used after the Close below.
    dataset::Field *producto = m_query->FieldByName(QStringLiteral("Producto"));
    dataset::Field *origen = m_query->FieldByName(QStringLiteral("Origen"));
    dataset::Field *cantidad = m_query->FieldByName(QStringLiteral("Cantidad"));
    dataset::Field *importe = m_query->FieldByName(QStringLiteral("Importe"));
    // A product has one entry per origin, gathered under the same code for RentalInventoryOf to
    // fold.
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        m_stock[producto->AsString()].push_back({origen->AsInteger(), cantidad->AsCurrency(), importe->AsCurrency()});
    m_query->Close();
}

void TqrInventario::DoSetupQuery(TfwQueryMaker *maker)
{
    TqrRentalProductReport::DoSetupQuery(maker);
    // Reloaded whenever the query is set up, so the date and warehouse chosen for this run apply
    // and nothing remains from the previous one.
    rebuildStock();
}

void TqrInventario::FilterRecord(const QVariant &keyValues, bool &reject)
{
    // Must run before the columns of the row are calculated. A product without movements is not in
    // m_stock and gets an empty list, which replaces the figures of the row before it.
    m_line = RentalInventoryOf(m_stock.value(firstValue(keyValues)));
    // With the option off, only products with a positive stock remain. This is the total stock,
    // rented units included, and not the Disponible figure.
    reject = !optionOn(QStringLiteral("MostrarSinStock")) && !(m_line.stock > Currency());
}

} // namespace kvAL018

// ---- profitability -------------------------------------------------------

TqrRentabilidadAlquiler::TqrRentabilidadAlquiler(const TfwContext &context, QObject *owner)
    : TqrRentalProductReport(context, nullptr, owner)
{
    addSource<TdcALTarifasCab>(*this, Connection(), context, kTarifas);
    addSource<TdcALTarifasCategorias>(*this, Connection(), context, kCategorias);
    // One column offered to the user: the derived table and field it reads, then the name, caption
    // and type it is shown with.
    struct Offered {
        const char *table;
        const char *field;
        const char *name;
        const char *caption;
        FilterFieldType type;
    };
    // Table names must equal the join names in DoSetupQuery, and fields the aliases in
    // RentalProfitSubquery. Field and name differ for the last repair date, whose alias would
    // otherwise clash with the last purchase date.
    const Offered offered[] = {
        {"#COMPRAS", "FechaUltimaCompra", "FechaUltimaCompra", "Fecha Última Compra", FilterFieldType::DateTime},
        {"#COMPRAS", "ImporteCompras", "ImporteCompras", "Coste Compra", FilterFieldType::BCD},
        {"#REPARACIONES", "FechaUltimaCompra", "FechaUltimaReparacion", "Fecha Última Reparación",
            FilterFieldType::DateTime},
        {"#REPARACIONES", "ImporteReparaciones", "ImporteReparaciones", "Coste Reparaciones", FilterFieldType::BCD},
        {"#ALQUILERES", "NAlquileres", "NAlquileres", "Nº de Alquileres", FilterFieldType::Integer},
        {"#ALQUILERES", "FechaPrimerAlquiler", "FechaPrimerAlquiler", "Fecha Primer Alquiler",
            FilterFieldType::DateTime},
        {"#ALQUILERES", "FechaUltimoAlquiler", "FechaUltimoAlquiler", "Fecha Último Alquiler",
            FilterFieldType::DateTime},
        {"#FACTURACION", "ImporteAlquileres", "ImporteAlquileres", "Importe Alquileres", FilterFieldType::BCD},
        {"#FACTURACION", "ImporteImdemnizacion", "ImporteImdemnizacion", "Importe Imdemnizaciones",
            FilterFieldType::BCD},
        {"#FACTURACION_CONTADORES", "ImporteContadores", "ImporteContadores", "Importe Contadores",
            FilterFieldType::BCD},
    };
    // Each entry becomes an expression such as #COMPRAS.ImporteCompras. Captions go through
    // fromUtf8 because they contain accents, which QLatin1String would garble; the other texts are
    // plain ASCII.
    for (const Offered &o : offered)
        ExpressionColumns()->AddExpression(QLatin1String(o.name),
            QLatin1String(o.table) + u'.' + QLatin1String(o.field), QString::fromUtf8(o.caption), o.type);
    ExpressionColumns()->AddExpression(QStringLiteral("Rentabilidad"), kRentalProfitabilityExpression,
        QStringLiteral("Rentabilidad"), FilterFieldType::BCD);
    for (const char *f : {"ImporteCompras", "ImporteReparaciones", "ImporteAlquileres", "Rentabilidad"})
        DesignColumns()->Add(QLatin1String(f));
}

void TqrRentabilidadAlquiler::DoSetupQuery(TfwQueryMaker *maker)
{
    TqrRentalProductReport::DoSetupQuery(maker);
    // Each table holds one row per product, so the five joins neither multiply the products nor
    // inflate one another's sums. Joining the raw movements here would do both.
    joinDerived(*maker, QStringLiteral("#COMPRAS"), RentalProfitSubquery(TRentalProfitTable::Compras, m_company));
    joinDerived(
        *maker, QStringLiteral("#REPARACIONES"), RentalProfitSubquery(TRentalProfitTable::Reparaciones, m_company));
    joinDerived(*maker, QStringLiteral("#ALQUILERES"), RentalProfitSubquery(TRentalProfitTable::Alquileres, m_company));
    joinDerived(
        *maker, QStringLiteral("#FACTURACION"), RentalProfitSubquery(TRentalProfitTable::Facturacion, m_company));
    joinDerived(*maker, QStringLiteral("#FACTURACION_CONTADORES"),
        RentalProfitSubquery(TRentalProfitTable::FacturacionContadores, m_company));
}

} // namespace talvo::rental
