#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

#include "ecommerce/ylosSyncBase.h"

namespace talvo::sales {
class TpcEdicionDocumentosVentas;
} // namespace talvo::sales

// The web-order job: the shop's pending orders (PEDCLICA and its lines
// PEDCLILI) become the program's sales orders, written through the sales
// order editor (header before lines, as an order typed by hand). Each order
// is written in one transaction: a header that cannot be built, or an error
// that stops the order, leaves nothing of it; a refused line is logged and
// left out. An order whose program number exists is never received again.
namespace talvo::ecommerce {

class TYlosPedidosCab;
class TYlosPedidosLin;

class TylosSyncPedidos final : public TylosSyncBase {
    Q_OBJECT
public:
    TylosSyncPedidos(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncPedidos() override;

    // Receives every pending web order changed at or after `since` (null:
    // all) that the program lacks. Answers the latest TS read (`since` when
    // none), but never later than the TS of the earliest order that failed,
    // so that the next run reads that order again.
    QDateTime ReceiveOrders(const QDateTime &since);

    // (sender, program order number): an order was received.
    std::function<void(TylosSyncPedidos &sender, const QString &numero)> OnOrderReceived;
    // The shop order being received (its header row), for OnOrderReceived.
    const TYlosPedidosCab &CurrentOrder() const { return *m_cab; }

    // The order's program number stands in the key (QString).
    void CreateLocal(const QVariant &key) override;
    void UpdateLocal() override;
    void FillLocal() override;
    void ReceiveAll() override;
    // (CAN, EJE, NUMPED) as a list.
    void ReceiveOne(const QVariant &key) override;
    void CreateRemote(const QVariant &) override { }
    void UpdateRemote() override { }
    void WriteLngRow(const QString &) override { }
    void DeleteLngRow(const QString &) override { }
    void FillRemote(bool) override { }
    void ReceiveChanges(int, const QDateTime &) override { }
    void SendAll() override { }
    void SendChanges(int, const QDateTime &) override { }
    void SendOne(const QVariant &) override { }
    void DeleteRemote(const QVariant &, bool) override { }

    sales::TpcEdicionDocumentosVentas &Editor() const { return *m_editor; }

private:
    enum class Outcome { Received, Passed, Failed, Refused };
    // The current shop order: its number, then in one transaction its
    // header and lines.
    Outcome receiveCurrent();
    bool orderExists(const QString &numero) const;
    // Header and lines of the current shop order as `numero`; false when
    // its header failed (logged).
    bool createOrder(const QString &numero);
    void receiveCustomer(int codcli);
    void writeOrderLines();
    void writeProductLine();
    // A new line with its defaults (the next number, the header's key and
    // warehouse, the product group, VAT "N").
    void newOrderLine();
    // Posts the current line in a nested scope: a refusal is logged, the
    // line dropped and the order goes on.
    void postLine();
    void textLine(const QString &text);
    void blankLine();
    void closingLine(const QString &description, const QString &productSetting, bool vatOff, double amount);
    double headerVatPercent(const QString &letter) const;
    void cancelEdits();

    sales::TpcEdicionDocumentosVentas *m_editor = nullptr;
    std::unique_ptr<TYlosPedidosCab> m_cab;
    std::unique_ptr<TYlosPedidosLin> m_lin;
    std::unique_ptr<TylosSyncBase> m_customers;
    QString m_numero;
    int m_linea = 0;
};

} // namespace talvo::ecommerce
