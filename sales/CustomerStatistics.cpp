/*
 * Gathers one customer's credit position by running a chain of queries on the caller's connection
 * and combining their results. The customer query comes first, because it gives the ledger account
 * the portfolio query needs; the two pending-sales queries go by customer code instead. The
 * available credit is worked out last, from all of them.
 */
#include "sales/CustomerStatistics.h"

#include "framework/util/fwPriceCalc.h"
#include "masterdata/kvOCartera.h"
#include "sales/cCreditoDisponibleCliente.h"

namespace talvo {

TCustomerCreditFigures ReadCustomerCreditFigures(TfwConnection *connection, int company, int cliente)
{
    TCustomerCreditFigures f;
    TkvGetDatosClienteAFacturar customer(nullptr, connection);
    if (!customer.Execute(company, cliente, f.cuenta, f.limiteCredito, f.nombre))
        return f;
    f.found = true;
    TkvEstadoCarteraCliente portfolio(nullptr, connection, company);
    portfolio.Execute(company, f.cuenta);
    f.pdteCobrar = portfolio.PdteCobrar;
    f.pdteImpagados = portfolio.PdteImpagados;
    f.circulante = portfolio.Circulante;
    f.pdteAbonos = portfolio.PdteAbonos;
    f.aCuenta = portfolio.ACuenta;
    TkvVentasPdteFacturarConIVA toInvoice(nullptr, connection, company);
    toInvoice.Cliente = cliente;
    f.pdteFacturar = toInvoice.Execute();
    TkvVentasPdteServirConIVA toServe(nullptr, connection, company);
    toServe.Cliente = cliente;
    f.pdteServir = toServe.Execute();
    f.creditoDisponible = CalcAvailableCredit(f.limiteCredito, f.circulante, f.pdteCobrar, f.pdteImpagados,
        f.pdteFacturar, f.pdteServir, f.pdteAbonos, f.aCuenta);
    // With a limit of 1000 and 250 left this gives 750; with -200 left it gives 1200, more than
    // the limit.
    f.creditoConsumido = f.limiteCredito - f.creditoDisponible;
    return f;
}

} // namespace talvo
