#pragma once

#include <QStringList>

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// "Copiar Pedidos" (standing orders copied to a new date), "Documentos
// Generados" (what a copy made) and "Importar Líneas" (the lines of another
// quote or order appended to the card's document). The copying is
// TpuCopiarPedido's.
namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::sales {

class TdcDocumentosVentasCab;
class TpuCopiarPedido;

class TkvVE240 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvVE240(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE240() override;

    void BuildQuery() override;
    void BeforeQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;

    // Copies the orders in one run; true when committed.
    bool CopyOrders(const QStringList &numbers);
    // The new orders' date from the option ("Hoy", "A", "1505" ...).
    QDate NewOrdersDate() const;
    TfwMemoryDataSet *Resultado() const { return m_result; }
    TpuCopiarPedido *Process() const { return m_process; }

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcDocumentosVentasCab *m_orders = nullptr;
    TfwMemoryDataSet *m_result = nullptr;
    TpuCopiarPedido *m_process = nullptr;
    QStringList m_numbers;
    qsizetype m_next = 0;
};

// "Documentos Generados": the rows of a copy run, read-only.
class TkvVE240A final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvVE240A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void SetList(TfwMemoryDataSet *list);
    void SelectRow() override;

protected:
    void mfOnCreate() override;
};

// "Importar Líneas": key [target number, kind, customer (0: any)].
class TkvVE202L final : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvVE202L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE202L() override;

    void BuildQuery() override;
    void RowChosen() override;
    // Appends the source document's lines to the target; true when committed.
    bool ImportFrom(const QString &numeroOrigen);
    TpuCopiarPedido *Process() const { return m_process; }

protected:
    void mfOnCreate() override;
    void PrepareShow() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcDocumentosVentasCab *m_documents = nullptr;
    TpuCopiarPedido *m_process = nullptr;
    bool m_presetDone = false;
};

} // namespace talvo::sales
