#pragma once

#include <QList>

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "goodsstorage/MFSOrderCreation.h"

// "Crear Orden Producción MFS": the customer's lots with stock, the ticked
// ones consumed whole by the new order the order window is inserting, for
// the process chosen on the last page.
namespace talvo {
class TfwConnection;
}

namespace talvo::goodsstorage {

class TdcMFSOrdenesProduccionCab;
class TdcMFSOrdenesProduccionLin;

class TkvMF057 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvMF057(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvMF057() override;

    // The order being created (its header in insert state), whose rules
    // run as the wizard fills it. Set before the wizard is shown; opened
    // with the order's controller as master, its header ("Cab") and input
    // lines ("Lin") components are taken.
    void SetOrder(TdcMFSOrdenesProduccionCab *header, TdcMFSOrdenesProduccionLin *lines);

    void BuildQuery() override;
    void BeforeFinishPage() override;
    void ProcessSelected() override;

    // The ticked rows, in the order ticked.
    QList<TMFSStockRow> SelectedRows() const;
    QString Proceso() const;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcMFSOrdenesProduccionCab *m_header = nullptr;
    TdcMFSOrdenesProduccionLin *m_lines = nullptr;
};

} // namespace talvo::goodsstorage
