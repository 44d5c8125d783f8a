#pragma once

#include "platform/core/Currency.h"
#include "reports/ui/fwModulOptions.h"

// "Crear Pedido de Compra": the purchase order for a work-order product line
// (its master: the card's product lines), on a connection of its own. The
// sheet proposes the product's suppliers and the chosen supplier's recent
// open order; Aceptar writes the line and closes with the order's number.
namespace talvo::workorders {

class TOTPurchaseFromLine;

class TkvOT002CP final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvOT002CP(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvOT002CP() override;

    // The work order, the line's product and its pending units.
    void Prepare(const QString &op, const QString &product, Currency pending);
    void Execute() override;
    QString OrderNumber() const { return m_number; }
    TOTPurchaseFromLine *Logic() const { return m_logic; }

protected:
    void mfOnCreate() override;

private:
    void showValues();
    void readValues();

    TOTPurchaseFromLine *m_logic = nullptr;
    QString m_number;
    bool m_showing = false;
};

} // namespace talvo::workorders
