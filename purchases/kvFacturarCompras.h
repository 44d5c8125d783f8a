#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QString>
#include <QStringList>

#include "framework/forms/core/fwProcessUnit.h"
#include "platform/core/Currency.h"

// Purchase invoicing: delivery notes of one supplier become one registered
// supplier invoice with its VAT rows, links and payable bills, and the
// roll-back that undoes it. Sales has classes of the same names, hence the
// unit's namespace.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::kvFacturarCompras {

// The payment day n (1 to 3) of the company parameter "DiasPago": three
// two-digit days in one text ("051525"); 0 when missing or not a day.
int GetPaymentDay(const QString &diasPago, int n);

// "Facturación": one invoice per run from Albaranes, in one transaction on
// a connection of its own (TfwProcessUnit). Works on the current company.
class TpuFacturar final : public TfwProcessUnit {
    Q_OBJECT
public:
    explicit TpuFacturar(QObject *owner = nullptr);
    ~TpuFacturar() override;

    // Inputs.
    QStringList Albaranes; // one note a line; blank lines are ignored
    QDate FechaFra; // the supplier's invoice date
    QString FraProveedor; // the supplier's own invoice number
    QDate FechaRegistro; // today when created

    // Results of the invoice made.
    QString NumFactura;
    QString Nombre;
    int Serie = 0;
    // The status text of the invoice in hand; empty: not shown.
    std::function<void(const QString &text)> OnStatus;

    TfwConnection *Connection() const { return m_connection; }

    // The method a payment method `code` turns into for `amount`: its
    // replacement while its minimum is above the amount; a chain of
    // replacements stops at the first method met twice.
    QString ResolvePaymentMethod(const QString &code, Currency amount);

protected:
    void ProcessItem() override;

private:
    struct Private;
    bool checkDeliveryNoteIntrastat();
    void buildInvoice();
    void createHeader(const QString &proposed);
    void addDeliveryNote(const QString &numero);
    void finishInvoice();
    void addBill(int n, const QString &billType, int situation, Currency amount, const QDate &due);
    void error(const QString &text);

    TfwConnection *m_connection = nullptr;
    std::unique_ptr<Private> d;
};

// "Retroceso Facturación": removes one purchase invoice per item with its
// bills and VAT rows and reopens its delivery notes, all items in one
// transaction on a connection of its own. The counter keeps the number.
class TpuRetrocesoFacturacion final : public TfwProcessUnit {
    Q_OBJECT
public:
    explicit TpuRetrocesoFacturacion(QObject *owner = nullptr);
    ~TpuRetrocesoFacturacion() override;

    // The item: set by the next-item handler.
    QString NumFactura;
    // The status text of each item; empty: not shown.
    std::function<void(const QString &text)> OnStatus;

    TfwConnection *Connection() const { return m_connection; }

protected:
    void ProcessItem() override;

private:
    TfwConnection *m_connection = nullptr;
};

// Rolls back one invoice per call through its own roll-back process.
class TpuRetrocederFactura final : public QObject {
    Q_OBJECT
public:
    explicit TpuRetrocederFactura(QObject *owner = nullptr);
    ~TpuRetrocederFactura() override;

    // True when the roll-back was committed.
    bool Retroceder(const QString &numFactura);
    // Created by the first call.
    TpuRetrocesoFacturacion *Process() const { return m_process; }

private:
    QString m_numFactura;
    bool m_handedOver = false;
    TpuRetrocesoFacturacion *m_process = nullptr;
};

} // namespace talvo::kvFacturarCompras
