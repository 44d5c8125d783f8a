#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Albaranes del Pedido": the delivery notes made from one sales order,
// read-only: those of the order's customer that carry its number.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::sales {

class TdcAlbaranesVentasCab;
class TdcDocumentosVentasCab;

class TkvVE202K final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvVE202K(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE202K() override;

    TdcDocumentosVentasCab *Orders() const { return m_orders; }
    TdcAlbaranesVentasCab *DeliveryNotes() const { return m_notes; }

    void LoadData() override;

protected:
    void mfOnCreate() override;
    void SelectRow() override;
    void NavigateRecord(int direction) override;

private:
    void selectNotes();

    TfwConnection *m_connection = nullptr;
    TdcDocumentosVentasCab *m_orders = nullptr;
    TdcAlbaranesVentasCab *m_notes = nullptr;
    bool m_shared = false;
};

} // namespace talvo::sales
