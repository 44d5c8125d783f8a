#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "accounting/kvAsiento.h"
#include "documents/InvoicePosting.h"
#include "framework/data/fwContext.h"
#include "framework/forms/core/fwProcessUnit.h"

// The journal entry of a purchase invoice: built in memory from the invoice,
// its delivery notes, VAT rows and bills, and written to the ledger as a
// draft (origin 2). Sales has a unit with the same class names, hence the
// namespace; what both build alike is documents' TInvoicePosting.
namespace talvo {
class TfwConnection;
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::kvAsientoCompras {

// The posting accounts that do not come from master data.
struct TAsientoParametros {
    QString CuentaPPago = QStringLiteral("76530001"); // credit of a positive financing amount
    QString CuentaFinan = QStringLiteral("66900001"); // debit of a negative financing amount
    QString CuentaSuplidos = QStringLiteral("40700001"); // outlays

    bool operator==(const TAsientoParametros &) const = default;
};

// The three values stored for every user of the installation under the
// window `module` (defaults above for those not stored). Without a
// connection one of its own is used.
void LoadParameters(TfwConnection *connection, const QString &module, TAsientoParametros &parametros);
void SaveParameters(TfwConnection *connection, const QString &module, const TAsientoParametros &parametros);

// "Asientos": posts one purchase invoice per item (NumFactura, set by the
// next-item handler or before a single run), all in one transaction on a
// connection of its own. Works for the context's company, with its settings.
class TpuAsiento final : public TfwProcessUnit, public documents::TInvoicePosting {
    Q_OBJECT
public:
    TpuAsiento(QObject *owner, const TfwContext &context);
    ~TpuAsiento() override;

    // Inputs.
    QString NumFactura;
    QDate FechaAsiento; // today when created
    TAsientoParametros Parametros;

    // The results of the last invoice posted and its entry are those of
    // TInvoicePosting.
    TfwConnection *Connection() const { return m_connection; }

protected:
    void BeforeProcess() override;
    void ProcessItem() override;

private:
    struct Invoice;
    struct Supplier;
    QString collectPurchases(const Invoice &invoice);
    void addVatRegister(TLineaAsiento &line, const Invoice &invoice, const Supplier &supplier);
    void fillVatRegister(TAsientoIVA &vat, const Invoice &invoice, const Supplier &supplier);
    void addBills(TLineaAsiento &line, const Invoice &invoice, const Supplier &supplier);
    void addPurchaseLines(const Invoice &invoice, const QString &centre);
    TLineaAsiento *addLine(const Invoice &invoice, const QString &cuenta, char signo, Currency importe,
        const QString &documento, const QString &centro = QString());
    void write(const Invoice &invoice);
    // The settings of the company the run posts for, read once.
    const TkvRegistroEmpresa &settings();

    std::shared_ptr<const TkvRegistroEmpresa> m_settings;
};

} // namespace talvo::kvAsientoCompras
