#pragma once

#include <QStringList>
#include <functional>

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// "Importar Albaranes de Ventas a Albaranes de Compra": another company's
// sales delivery notes listed with their totals; the ticked ones become
// purchase delivery notes of this company for one supplier, in one run of
// TpuCopiarAlbaran, listed afterwards in "Documentos Generados" (TkvPV330A).
namespace talvo {
class TfwDataComponent;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::purchases {

class TpuCopiarAlbaran;

class TkvPV330 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvPV330(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV330() override;

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override { }
    void UserValuesRestored() override { }

    // The notes (sales numbers, in this order) copied in one run; true when
    // committed. The results then show unless ShowResults replaces them.
    bool CopySelected(const QStringList &numbers);
    std::function<void(TfwMemoryDataSet *list)> ShowResults;

    // "Numero" of every purchase note of the last run, in creation order.
    TfwMemoryDataSet *ListaResultado() const { return m_lista; }
    TpuCopiarAlbaran *Process() const { return m_process; }

protected:
    void mfOnCreate() override;

private:
    TfwDataComponent *m_headers = nullptr; // the sales notes' headers and lines
    TfwDataComponent *m_lines = nullptr;
    TfwMemoryDataSet *m_lista = nullptr;
    TpuCopiarAlbaran *m_process = nullptr;
    QStringList m_numbers;
    int m_next = 0;
};

// "Documentos Generados": the purchase notes of a run; a row opens its card.
class TkvPV330A final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPV330A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void SetResultList(TfwMemoryDataSet *list);
    void SelectRow() override;
    void OpenSelected();

protected:
    void mfOnCreate() override;
};

} // namespace talvo::purchases
