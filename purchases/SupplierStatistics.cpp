/*
 * Adds up one supplier's purchases by month for a given company and year, with a single grouped
 * query that is prepared once and run again with new parameters on each call.
 */
#include "purchases/SupplierStatistics.h"

#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/Field.h"

namespace talvo::purchases {

TSupplierStatisticsQueries::TSupplierStatisticsQueries(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_months(new TfwQuery(this))
{
    m_months->SetDBConnection(connection);
    // Notes and lines are matched on company as well as number, so equal numbers in two companies
    // do not mix.
    m_months->SetSQLText(QStringLiteral(
        "SELECT c.ComProveedor, Month(c.Fecha) AS CAL_Compras_MES,"
        " SUM(l.Importe * c.Cotizacion) AS CAL_IMPORTE_NETO_DL, SUM(l.ImporteDtos * c.Cotizacion) AS"
        " CAL_IMPORTE_DTOS_DL FROM AlbaranesComprasCab c INNER JOIN AlbaranesComprasLin l ON c.Empresa = l.Empresa"
        " AND c.Numero = l.Numero WHERE c.Empresa = :PARAM_EMPRESA AND c.ComProveedor = :PARAM_Proveedor"
        " AND Year(c.Fecha) = :PARAM_ANYO GROUP BY c.ComProveedor, Month(c.Fecha)"));
}

TSupplierYearPurchases TSupplierStatisticsQueries::YearPurchases(int company, int supplier, int year)
{
    TSupplierYearPurchases purchases;
    purchases.year = year;
    // The query is closed before its parameters change, so Open runs it with the new values.
    m_months->Close();
    m_months->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    m_months->ParamByName(QStringLiteral("PARAM_Proveedor"))->setValue(supplier);
    m_months->ParamByName(QStringLiteral("PARAM_ANYO"))->setValue(year);
    m_months->Open();
    dataset::Field *month = m_months->FieldByName(QStringLiteral("CAL_Compras_MES"));
    dataset::Field *amount = m_months->FieldByName(QStringLiteral("CAL_IMPORTE_NETO_DL"));
    for (m_months->First(); !m_months->Eof(); m_months->Next()) {
        const int n = month->AsInteger();
        // Months run from 1 but the array from 0: March, 3, goes to months[2]. The test keeps
        // other values from writing outside the array.
        if (n >= 1 && n <= 12)
            purchases.months[n - 1] += amount->AsCurrency();
    }
    purchases.Sum();
    m_months->Close();
    return purchases;
}

} // namespace talvo::purchases
