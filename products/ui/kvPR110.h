#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "products/KitQueries.h"

// The kit lists: the component list of one product (TkvPR102), the kit
// finder (TkvPR110) and the kits a product is used in (TkvPR002X).
namespace talvo {

class TfwConnection;
class TdcProductos;
class TdcProductosConjuntos;

// "Lista de Componentes", read-only.
class TkvPR102 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR102(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductos *Products() const { return m_products; }
    TdcProductosConjuntos *Lines() const { return m_lines; }
    void LoadData() override;
    void LoadLines();
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcProductos *m_products = nullptr;
    TdcProductosConjuntos *m_lines = nullptr;
};

// "Buscar Conjuntos": the products with component lines, each once.
class TkvPR110 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPR110(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;
    void OpenOnRow(const QString &className);
    void Explore();
    void ShowStocks();

protected:
    void mfOnCreate() override;

private:
    QString rowCode() const;

    TdcProductos *m_products = nullptr;
    TdcProductosConjuntos *m_lines = nullptr;
};

// "Usado en Conjuntos": the kits holding the product, at every level.
class TkvPR002X : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR002X(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductos *Products() const { return m_products; }
    KitUsageStatus Status() const { return m_status; }
    dataset::DataSet *Tree() const { return m_tree->DataSet(); }
    void SetStatusFilter(KitUsageStatus status);
    void ReloadTree();
    void LoadData() override;
    void SelectRow() override;
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcProductos *m_products = nullptr;
    TKitUsageQuery *m_tree = nullptr;
    KitUsageStatus m_status = KitUsageStatus::Active;
    QAction *m_activeAction = nullptr;
    QAction *m_discontinuedAction = nullptr;
};

} // namespace talvo
