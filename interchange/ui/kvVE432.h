#pragma once

#include "framework/forms/ui/fwModulWizard.h"
#include "interchange/ui/kvEDIDocumentosGenerados.h"

namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::interchange {

// "Recepción Informe de Ventas": the folder, series and warehouse; the
// report files found there; the reception into historical delivery notes,
// whose list then shows in "Documentos Generados".
class TkvVE432 final : public TfwModuleWizard {
    Q_OBJECT
public:
    explicit TkvVE432(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE432() override;

    void BuildResult() override;
    void ProcessSelected() override;

    // "AlbaransPendientes": one Archivo per file listed.
    TfwMemoryDataSet *Pendientes() const { return m_pendientes; }
    // "Resultado" of the last reception.
    TfwMemoryDataSet *Resultado() const { return m_resultado; }

protected:
    void mfOnCreate() override;

private:
    void pickFolder();

    TfwConnection *m_connection = nullptr;
    TfwMemoryDataSet *m_pendientes = nullptr;
    TfwMemoryDataSet *m_resultado = nullptr;
};

// "Documentos Generados" of the sales report reception: its delivery notes.
class TkvVE432A final : public TkvEDIDocumentosGenerados {
    Q_OBJECT
public:
    using TkvEDIDocumentosGenerados::TkvEDIDocumentosGenerados;
};

} // namespace talvo::interchange
