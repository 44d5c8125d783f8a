/*
 * Works out how much more a customer may buy on credit and stops a sale that goes past it. Two
 * queries total the delivery notes not yet invoiced and the orders still to serve; readCredit
 * joins them with the customer's limit and portfolio figures, and both the plain enquiry and the
 * check before a sale rest on it. The check remembers the last customer and whether the user chose
 * to go on, until Reset clears both.
 */
#include "sales/cCreditoDisponibleCliente.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/kvOCartera.h"
#include "platform/core/FormatFloat.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// `from` has to name the header C and the lines L and to filter by PARAM_EMPRESA and
// PARAM_CLIENTE, which runPending sets. The query belongs to `owner`.
TfwQuery *pendingQuery(QObject *owner, TfwConnection *connection, const QString &from)
{
    auto *q = new TfwQuery(owner);
    q->SetDBConnection(connection);
    // Grouped by exchange rate so that each document currency converts once.
    q->SQL() << QStringLiteral("SELECT C.Cotizacion,")
             << QStringLiteral("  Sum(Coalesce(L.ImporteConIVA, 0) + Coalesce(L.ImporteSuplidos, 0)) AS Importe")
             << from << QStringLiteral("GROUP BY C.Cotizacion");
    return q;
}

Currency runPending(TfwQuery *q, int company, int cliente)
{
    // The query is reused for each call, so it is closed before it gets new parameters; after the
    // loop it stays open until the next run.
    q->Close();
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    q->ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(cliente);
    q->Open();
    Currency total;
    for (q->First(); !q->Eof(); q->Next()) {
        const Currency amount = q->FieldByName(QStringLiteral("Importe"))->AsCurrency();
        const double rate = q->FieldByName(QStringLiteral("Cotizacion"))->AsFloat();
        // Each group is converted and rounded half to even before it is added: 200.00 at a rate of
        // 0.5 adds 100.00. A rate of zero or below counts the amount as it is, like a rate of 1.
        total += rate > 0 && rate != 1 ? amount.mulRoundEven(rate) : amount;
    }
    return total;
}

} // namespace

TkvVentasPdteFacturarConIVA::TkvVentasPdteFacturarConIVA(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = pendingQuery(this, connection,
        QStringLiteral("FROM AlbaranesVentasCab C\n"
                       "  JOIN AlbaranesVentasLin L ON (L.Empresa = C.Empresa AND L.Numero = C.Numero)\n"
                       "WHERE C.Empresa = :PARAM_EMPRESA AND C.FraCliente = :PARAM_CLIENTE AND C.Estado < 2"));
}

TkvVentasPdteFacturarConIVA::~TkvVentasPdteFacturarConIVA() = default;

Currency TkvVentasPdteFacturarConIVA::Execute()
{
    return runPending(m_query, m_company, Cliente);
}

// The join needs TipoDoc as well as the number, since the table is shared by document types; lines
// with nothing left to send are left out.
TkvVentasPdteServirConIVA::TkvVentasPdteServirConIVA(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    // An order line's amounts are those of the quantity still to send.
    m_query = pendingQuery(this, connection,
        QStringLiteral("FROM DocumentosVentasCab C\n"
                       "  JOIN DocumentosVentasLin L ON (L.Empresa = C.Empresa AND L.TipoDoc = C.TipoDoc AND "
                       "L.Numero = C.Numero)\n"
                       "WHERE C.Empresa = :PARAM_EMPRESA AND C.TipoDoc = 2 AND C.FraCliente = :PARAM_CLIENTE AND "
                       "C.Estado = 0 AND\n"
                       "  L.CantAEnviar <> 0"));
}

TkvVentasPdteServirConIVA::~TkvVentasPdteServirConIVA() = default;

Currency TkvVentasPdteServirConIVA::Execute()
{
    return runPending(m_query, m_company, Cliente);
}

TCreditCheckSettings SessionCreditCheckSettings(const TkvRegistroEmpresa &company)
{
    TCreditCheckSettings s;
    s.TPVClienteContado = company.TPVClienteContado;
    s.AccesoAreasRestingidas = State().UserRights().restrictedAreaAccess;
    return s;
}

TcCreditoDisponibleCliente::TcCreditoDisponibleCliente(
    QObject *owner, TfwConnection *connection, int company, const TCreditCheckSettings &settings)
    : QObject(owner)
    , m_settings(settings)
    , m_company(company)
{
    m_portfolio = new TkvEstadoCarteraCliente(this, connection, m_company);
    m_customer = new TkvGetDatosClienteAFacturar(this, connection);
    m_toInvoice = new TkvVentasPdteFacturarConIVA(this, connection, company);
    m_toServe = new TkvVentasPdteServirConIVA(this, connection, company);
}

TcCreditoDisponibleCliente::~TcCreditoDisponibleCliente() = default;

void TcCreditoDisponibleCliente::Reset()
{
    m_hasLast = false;
    m_lastCustomer = 0;
    m_goOn = false;
}

// A customer not found gives false with both amounts at zero. One without a limit also gives
// false, but with `unpaid` already filled, so Check can still warn of unpaid bills.
bool TcCreditoDisponibleCliente::readCredit(int cliente, Currency &available, Currency &unpaid)
{
    available = unpaid = Currency();
    QString cuenta, nombre;
    Currency limit;
    if (!m_customer->Execute(m_company, cliente, cuenta, limit, nombre))
        return false;
    m_portfolio->Execute(m_company, cuenta);
    unpaid = m_portfolio->PdteImpagados;
    if (limit.raw() <= 0)
        return false;
    m_toInvoice->Cliente = cliente;
    m_toServe->Cliente = cliente;
    available = CalcAvailableCredit(limit, m_portfolio->Circulante, m_portfolio->PdteCobrar, m_portfolio->PdteImpagados,
        m_toInvoice->Execute(), m_toServe->Execute(), m_portfolio->PdteAbonos, m_portfolio->ACuenta);
    return true;
}

Currency TcCreditoDisponibleCliente::GetAvailableCredit(int cliente)
{
    if (cliente == m_settings.TPVClienteContado)
        return Currency();
    // The result of readCredit is not needed: without a limit `available` stays at zero.
    Currency available, unpaid;
    readCredit(cliente, available, unpaid);
    return available;
}

void TcCreditoDisponibleCliente::Check(int cliente, Currency importe, const TfwAsk &ask)
{
    if (cliente == m_settings.TPVClienteContado)
        return;
    // Only the last customer is remembered: checking A, then B, then A again warns of A's unpaid
    // bills a second time.
    const bool first = !m_hasLast || m_lastCustomer != cliente;
    if (!first && m_goOn)
        return;
    if (first) {
        m_hasLast = true;
        m_lastCustomer = cliente;
        m_goOn = false;
    }
    Currency available, unpaid;
    const bool limited = readCredit(cliente, available, unpaid);
    if (first && unpaid.raw() != 0) {
        TfwRuleNotes unpaidNote;
        AskNote(ask, unpaidNote.Refuse(QStringLiteral("I M P A G A D O S")));
    }
    // A sale that uses up the credit exactly passes: with 100.00 available, 100.00 goes on and
    // 100.01 asks, with an excess of 0.01.
    if (!limited || available - importe >= Currency())
        return;

    const QString goOn = QStringLiteral("Seguir con la operación");
    TfwRuleNotes question;
    const int answer = AskNote(ask,
        question
            .Ask(QStringLiteral("Excede el Límite de Crédito por un Importe de ")
                    + FormatFloat(QStringLiteral("#,##0.00"), (importe - available).toDouble()),
                {QStringLiteral("Cancelar operación"), QStringLiteral("Ver estado económico"),
                    m_settings.AccesoAreasRestingidas ? goOn : QStringLiteral("!") + goOn})
            .Default(0)
            .Shown(TfwRuleLook::Caution, QStringLiteral("I R R E G U L A R I D A D E S")));
    // The answer is the option's position: 0 cancels, 1 shows the statement, 2 goes on; anything
    // else cancels.
    if (answer <= 0 || answer > 2)
        Abort();
    if (answer == 1) {
        OpenModuleWindow(QStringLiteral("TkvVE002E"), cliente, true);
        Abort();
    }
    // The option is shown disabled without the right; refused here as well,
    // whatever answered the dialog.
    if (!m_settings.AccesoAreasRestingidas) {
        Tell(ask, QStringLiteral("No tiene permiso para realizar esta acción"));
        Abort();
    }
    // Reached only by option 2 with the right. From here Check returns at once for this customer,
    // whatever the amount, until Reset or another customer.
    m_goOn = true;
}

} // namespace talvo
