#pragma once

#include <QString>
#include <memory>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"

// The dialogs around a production order: the order made from a sales order
// line (TkvVE202OP), its duplicate (TkvPR550D), the consumption transfer
// (TkvPR550T), the purchase order for a missing component (TkvPR516PC) and
// the list of purchase orders a run created (TkvPR516Lista). Each lays out
// its sheet and hands the values to its logic in the manufacturing library.
namespace talvo {
class TfwConnection;
class TOrderFromSalesLine;
class TOrderDuplicate;
class TConsumptionTransfer;
class TPurchaseOrderFromComponent;
class TdcListaPedidos;
} // namespace talvo

namespace talvo::manufacturing {

// "Crear Orden de Producción"; key [sales order, line, warehouse].
class TkvVE202OP final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvVE202OP(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE202OP() override;

    void Execute() override;
    QString NewNumber() const { return m_newNumber; }

protected:
    void mfOnCreate() override;
    void ModuleShown() override;

private:
    TfwConnection *m_connection = nullptr;
    std::unique_ptr<TOrderFromSalesLine> m_maker;
    QString m_newNumber;
};

// "Duplicar Orden de Producción"; key the order copied. "Incluir Consumo"
// and "Empresa Destino" are kept per user.
class TkvPR550D final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR550D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR550D() override;

    void Execute() override;
    void LoadUserData() override;
    void SaveUserData() override;
    QString NewNumber() const { return m_newNumber; }
    TOrderDuplicate *Duplicate() const { return m_duplicate.get(); }

protected:
    void mfOnCreate() override;

private:
    std::unique_ptr<TOrderDuplicate> m_duplicate;
    QString m_newNumber;
};

// "Crear Traspaso Consumo Producción"; key the order.
class TkvPR550T final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR550T(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR550T() override;

    void Execute() override;
    QString TransferNumber() const { return m_transfer; }

protected:
    void mfOnCreate() override;

private:
    std::unique_ptr<TConsumptionTransfer> m_process;
    QString m_transfer;
};

// "Crear Pedido de Compra": the opener sets the product, and may set the
// warehouse and the nodes "Cantidad" and "OP".
class TkvPR516PC final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR516PC(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR516PC() override;

    // Stores the product and proposes its suppliers.
    Q_INVOKABLE void SetProduct(const QString &producto);
    Q_INVOKABLE void SetWarehouse(const QString &almacen);
    Q_INVOKABLE void SetNodeValue(const QString &name, const QVariant &value);
    void Execute() override;
    QString PurchaseOrder() const { return m_result; }
    TPurchaseOrderFromComponent *Orders() const { return m_orders.get(); }

protected:
    void mfOnCreate() override;
    void ModuleShown() override;
    void DoUserButtonClick(QObject *sender) override;

private:
    TfwConnection *m_connection = nullptr;
    std::unique_ptr<TPurchaseOrderFromComponent> m_orders;
    QString m_producto;
    QString m_result;
    bool m_settingOrder = false;
};

// "Pedidos Creados": the TdcListaPedidos handed as master; a double click
// opens the purchase order.
class TkvPR516Lista final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR516Lista(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SelectRow() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::manufacturing
