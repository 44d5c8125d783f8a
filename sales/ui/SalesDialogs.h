#pragma once

#include <memory>

#include "reports/ui/fwModulOptions.h"

// The dialogs the quote and order cards open: "Duplicar Documento Venta",
// "Cambiar Estado en web ylos" and "Crear Pedido de Compra". Each lays out
// its sheet and hands the values to its logic in the sales library.
namespace talvo::sales {

class TSalesDocumentDuplicate;
class TSalesPurchaseOrders;
class TSalesWebOrderState;

// Key [kind, number]. On success it opens the new document's card modally
// (asking about prices) or, in another company, says where it was made.
class TkvVE202DU final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvVE202DU(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE202DU() override;

    void Execute() override;
    void LoadUserData() override;
    void SaveUserData() override;
    QString NewNumber() const { return m_newNumber; }

protected:
    void mfOnCreate() override;

private:
    std::unique_ptr<TSalesDocumentDuplicate> m_duplicate;
    QString m_newNumber;
};

// Key [mode, number]: mode 1 proposes "Tramitado" (after a delivery note).
class TkvVE202Y final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvVE202Y(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE202Y() override;

    // Reads the order and its web order into the sheet.
    void Prepare(const QString &numero);
    void Execute() override;
    TSalesWebOrderState *State() const { return m_state.get(); }

protected:
    void mfOnCreate() override;
    void ModuleShown() override;

private:
    std::unique_ptr<TSalesWebOrderState> m_state;
    bool m_proposeTramitado = false;
    bool m_prepared = false;
};

// Key [order number, line, product]; its result the purchase order used.
class TkvVE202OPC final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvVE202OPC(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE202OPC() override;

    void SuggestSuppliers(const QString &producto);
    void Execute() override;
    QString PurchaseOrder() const { return m_result; }

protected:
    void mfOnCreate() override;
    void ModuleShown() override;

private:
    std::unique_ptr<TSalesPurchaseOrders> m_orders;
    QString m_numero;
    int m_linea = 0;
    QString m_result;
    bool m_settingOrder = false;
};

} // namespace talvo::sales
