#pragma once

#include <QStringList>

#include "framework/forms/ui/fwModulWizard.h"
#include "interchange/ui/kvEDIDocumentosGenerados.h"

// "Recibir Pedidos EDI": the folder, the order files found in it, and the
// reception of the orders (interchange/EDIOrderReception) on the window's own
// connection; the orders made are listed in "Documentos Generados".
namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::interchange {

class TkvVE433 final : public TfwModuleWizard {
    Q_OBJECT
public:
    explicit TkvVE433(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE433() override;

    TfwMemoryDataSet *PedidosPendientes() const { return m_pending; }
    TfwMemoryDataSet *Resultado() const { return m_result; }
    QString Folder() const;

protected:
    void mfOnCreate() override;
    void BuildResult() override;
    void ProcessSelected() override;

private:
    void pickFolder();

    TfwConnection *m_connection = nullptr;
    TfwMemoryDataSet *m_pending = nullptr;
    TfwMemoryDataSet *m_result = nullptr;
    QStringList m_files;
};

// "Documentos Generados" of the order reception: its orders.
class TkvVE433A final : public TkvEDIDocumentosGenerados {
    Q_OBJECT
public:
    using TkvEDIDocumentosGenerados::TkvEDIDocumentosGenerados;
};

} // namespace talvo::interchange
