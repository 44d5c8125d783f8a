#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// How much more a customer may buy on credit, and the check that warns of
// unpaid bills and of a credit limit exceeded before a sale goes on.
namespace talvo {

struct TkvRegistroEmpresa;
class TfwConnection;
class TfwQuery;
class TkvEstadoCarteraCliente;
class TkvGetDatosClienteAFacturar;

// A customer's delivery notes not yet invoiced ("Edición" and "Impreso"),
// with VAT and outlays, in the company's currency. Set Cliente, then Execute.
class TkvVentasPdteFacturarConIVA final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvVentasPdteFacturarConIVA)
public:
    TkvVentasPdteFacturarConIVA(QObject *owner, TfwConnection *connection, int company);
    ~TkvVentasPdteFacturarConIVA() override;
    int Cliente = 0;
    Currency Execute();

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

// A customer's orders in "Edición" still to serve, with VAT and outlays, in
// the company's currency. Set Cliente, then Execute.
class TkvVentasPdteServirConIVA final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvVentasPdteServirConIVA)
public:
    TkvVentasPdteServirConIVA(QObject *owner, TfwConnection *connection, int company);
    ~TkvVentasPdteServirConIVA() override;
    int Cliente = 0;
    Currency Execute();

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

// Who is checked and what the user may do about it.
struct TCreditCheckSettings {
    int TPVClienteContado = 0; // the counter-sale customer, never checked
    bool AccesoAreasRestingidas = false; // may go on past the limit
};
// The counter-sale customer of `company`'s settings and the logged-in
// user's right.
TCreditCheckSettings SessionCreditCheckSettings(const TkvRegistroEmpresa &company);

class TcCreditoDisponibleCliente final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TcCreditoDisponibleCliente)
public:
    TcCreditoDisponibleCliente(
        QObject *owner, TfwConnection *connection, int company, const TCreditCheckSettings &settings);
    ~TcCreditoDisponibleCliente() override;

    // Checks a sale of `importe` more to the customer. The first check of a
    // customer warns of unpaid bills; a credit limit exceeded asks whether
    // to cancel, to see the customer's statement or to go on. Cancelling
    // and seeing the statement abort silently (EAbort); going on needs the
    // restricted-areas right, and spares the customer further checks until
    // Reset.
    // The questions and warnings go through `ask` (without one, the cautious
    // reading: the sale stops at the limit).
    void Check(int cliente, Currency importe, const TfwAsk &ask);
    // Forgets the last customer checked.
    void Reset();
    // The customer's available credit: 0 for the counter-sale customer or
    // without a credit limit.
    Currency GetAvailableCredit(int cliente);

private:
    // The available credit and the unpaid amount; false without a limit.
    bool readCredit(int cliente, Currency &available, Currency &unpaid);

    TCreditCheckSettings m_settings;
    int m_company = 0;
    TkvEstadoCarteraCliente *m_portfolio = nullptr;
    TkvGetDatosClienteAFacturar *m_customer = nullptr;
    TkvVentasPdteFacturarConIVA *m_toInvoice = nullptr;
    TkvVentasPdteServirConIVA *m_toServe = nullptr;
    int m_lastCustomer = 0;
    bool m_hasLast = false;
    bool m_goOn = false; // the user went on for the last customer
};

} // namespace talvo
