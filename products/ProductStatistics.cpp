/*
 * Answers two questions about a product with two parameterised queries created once and reused.
 * Each call sets the parameters, requeries, reads the rows into a plain result and closes the
 * query, so the result does not depend on the cursor afterwards. The database does the grouping by
 * month or by origin, and the code only places each group in its slot. Both methods share the
 * queries' parameters and cursors, so one object serves one call at a time.
 */
#include "products/ProductStatistics.h"

#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Values of Movimientos.Origen that LastDates tells apart; other origins count only towards the
// last movement.
constexpr int kOriginPurchase = 4;
constexpr int kOriginSale = 5;

TfwQuery *newStatisticsQuery(QObject *owner, TfwConnection *connection, const QString &sql)
{
    auto *q = new TfwQuery(owner);
    q->SetDBConnection(connection);
    q->SetSQLText(sql);
    return q;
}

// A requery that fails once (a dropped cursor, a stale plan) is run again
// after closing the query; a second failure goes to the caller.
void requery(TfwQuery *q)
{
    try {
        q->Close();
        q->Open();
    } catch (const std::exception &) {
        q->Close();
        q->Open();
    }
}

} // namespace

// The sales date comes from the note's header and the units from its lines, joined by company and
// number. The second query returns one row per origin.
TProductStatisticsQueries::TProductStatisticsQueries(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_sales(newStatisticsQuery(this, connection,
          QStringLiteral("SELECT l.Producto, Month(c.Fecha) AS CAL_VENTAS_MES, SUM(l.Unidades) AS CAL_UNIDADES"
                         " FROM AlbaranesVentasLin l INNER JOIN AlbaranesVentasCab c ON c.Empresa = l.Empresa"
                         " AND c.Numero = l.Numero WHERE c.Empresa = :PARAM_EMPRESA AND l.Producto = :PARAM_PRODUCTO"
                         " AND Year(c.Fecha) = :PARAM_ANYO GROUP BY l.Producto, Month(c.Fecha)")))
    , m_dates(newStatisticsQuery(this, connection,
          QStringLiteral("SELECT Origen, Max(Fecha) From Movimientos WHERE Empresa = :PARAM_EMPRESA AND Producto ="
                         " :PARAM_PRODUCTO GROUP BY Origen")))
{
}

TProductYearSales TProductStatisticsQueries::YearSales(int company, const QString &product, int year)
{
    TProductYearSales sales;
    sales.year = year;
    m_sales->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    m_sales->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(product);
    m_sales->ParamByName(QStringLiteral("PARAM_ANYO"))->setValue(year);
    requery(m_sales);
    dataset::Field *month = m_sales->FieldByName(QStringLiteral("CAL_VENTAS_MES"));
    dataset::Field *units = m_sales->FieldByName(QStringLiteral("CAL_UNIDADES"));
    for (m_sales->First(); !m_sales->Eof(); m_sales->Next()) {
        const int n = month->AsInteger();
        // The month is used as an array index, so a value outside 1 to 12 is dropped instead of
        // writing out of bounds. Month 3 goes to months[2].
        if (n >= 1 && n <= 12)
            sales.months[n - 1] += units->AsCurrency();
    }
    // Summed only after the loop, when the months hold their final units.
    sales.Sum();
    m_sales->Close();
    return sales;
}

TProductLastDates TProductStatisticsQueries::LastDates(int company, const QString &product)
{
    TProductLastDates dates;
    m_dates->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    m_dates->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(product);
    requery(m_dates);
    for (m_dates->First(); !m_dates->Eof(); m_dates->Next()) {
        // Fields are read by position because Max(Fecha) has no alias in the query.
        const int origin = m_dates->Fields().at(0)->AsInteger();
        const QDateTime latest = m_dates->Fields().at(1)->AsDateTime();
        if (!latest.isValid())
            continue;
        // The first valid date is taken as it is, later ones only if newer. With origin 4 on day
        // 10, origin 5 on day 15 and origin 7 on day 20, the last movement is day 20, the purchase
        // day 10 and the sale day 15.
        if (!dates.lastMovement.isValid() || latest > dates.lastMovement)
            dates.lastMovement = latest;
        // A plain assignment is enough, since GROUP BY gives each origin a single row.
        if (origin == kOriginPurchase)
            dates.lastPurchase = latest;
        else if (origin == kOriginSale)
            dates.lastSale = latest;
    }
    m_dates->Close();
    return dates;
}

} // namespace talvo
