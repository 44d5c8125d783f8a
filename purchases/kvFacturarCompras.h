#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QString>
#include <QStringList>

#include "documents/InvoicingRun.h"
#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// Purchase invoicing: delivery notes of one supplier become one registered
// supplier invoice with its VAT rows, links and payable bills, and the
// roll-back that undoes it. Sales has classes of the same names, hence the
// unit's namespace.
namespace talvo {
class TfwConnection;
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::kvFacturarCompras {

// The payment day n (1 to 3) of the company parameter "DiasPago": three
// two-digit days in one text ("051525"); 0 when missing or not a day.
int GetPaymentDay(const QString &diasPago, int n);

// "Facturación": one invoice per run from Albaranes (documents'
// TInvoicingRun). Works for the context's company and user.
class TpuFacturar final : public documents::TInvoicingRun {
    Q_OBJECT
public:
    explicit TpuFacturar(const TfwContext &context, QObject *owner = nullptr);
    ~TpuFacturar() override;

    // Inputs (and Albaranes).
    QDate FechaFra; // the supplier's invoice date
    QString FraProveedor; // the supplier's own invoice number
    QDate FechaRegistro; // today when created

    // The status text of the invoice in hand; empty: not shown.
    std::function<void(const QString &text)> OnStatus;

    // The company and user the run works for.
    TfwContext Context;

protected:
    const TkvRegistroEmpresa &RunSettings() const override;
    int RunCompany() const override { return Context.Company; }
    QDate RunDate() const override { return FechaRegistro; }
    void createHeader(const QString &proposed) override;
    void addDeliveryNote(const QString &numero) override;
    void finishInvoice() override;

private:
    struct Private;
    void addBill(int n, const QString &billType, int situation, Currency amount, const QDate &due);

    std::unique_ptr<Private> d;
};

// "Retroceso Facturación": removes one purchase invoice per item with its
// bills and VAT rows and reopens its delivery notes, all items in one
// transaction on a connection of its own. The counter keeps the number.
// Works on the invoices of company `company`.
class TpuRetrocesoFacturacion final : public documents::TInvoiceRollBack {
    Q_OBJECT
public:
    explicit TpuRetrocesoFacturacion(int company, QObject *owner = nullptr);
    ~TpuRetrocesoFacturacion() override;

protected:
    void ProcessItem() override;
};

// Rolls back one invoice of company `company` per call through its own
// roll-back process.
class TpuRetrocederFactura final : public documents::TInvoiceRollBackCall {
    Q_OBJECT
public:
    explicit TpuRetrocederFactura(int company, QObject *owner = nullptr);
    ~TpuRetrocederFactura() override;

    // True when the roll-back was committed.
    bool Retroceder(const QString &numFactura);
    // Created by the first call.
    TpuRetrocesoFacturacion *Process() const { return m_process; }

private:
    int m_company = 0;
    TpuRetrocesoFacturacion *m_process = nullptr;
};

} // namespace talvo::kvFacturarCompras
