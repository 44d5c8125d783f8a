#pragma once

#include <QDateTime>
#include <memory>

#include "ecommerce/ylosWindowRuns.h"
#include "framework/forms/ui/fwModulWizard.h"

namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::ecommerce {

class TylosSyncPedidos;
class TylosWindowRun;

// "Recibir Pedidos de ylos": receives the pending web orders and, as chosen,
// synchronises products, publishes stocks and synchronises customers; the
// orders received are listed and open in the sales order card.
class TkvYL010 final : public TfwModuleWizard {
    Q_OBJECT
public:
    explicit TkvYL010(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvYL010() override;

    // "Pedidos": "Pedido", "Nombre", "Fecha" of the last run.
    TfwMemoryDataSet *Pedidos() const { return m_pedidos; }
    TylosSyncPedidos &OrderJob() const { return *m_orders; }
    // The jobs of the later steps (tests put their own).
    TylosWindowJobs Jobs;

    void BuildResult() override;
    void ProcessSelected() override;

protected:
    void mfOnCreate() override;
    void ShowGridPage() override;
    void ShowDetail() override;

private:
    void addReceivedOrder(const QString &numero);

    TfwConnection *m_connection = nullptr;
    std::unique_ptr<TylosSyncPedidos> m_orders;
    TfwMemoryDataSet *m_pedidos = nullptr;
    std::unique_ptr<TylosWindowRun> m_run;
    QDateTime m_received;
};

} // namespace talvo::ecommerce
