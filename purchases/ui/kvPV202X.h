#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Pendientes de Recibir": the other pending purchase-order lines of a
// product, read-only; key [company, product, order, line] (that line left
// out). A row opens its order.
namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

namespace talvo::purchases {

class TkvPV202X final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPV202X(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV202X() override;

    TfwQuery *Query() const { return m_query; }
    void LoadData() override;

protected:
    void mfOnCreate() override;
    void SelectRow() override;

private:
    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
};

} // namespace talvo::purchases
