#pragma once

#include <QString>
#include <vector>

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "products/VariantGrid.h"

class QMenu;

// The variant windows of a product: the grid base (TkvPR002BaseV) with its
// tariff grid (TkvPR002VT), stock grid (TkvPR002VS) and selector
// (TkvPR002VU), and the variants card (TkvPR002VD). The rules live in
// TVariantGrid; these windows lay them out.
namespace talvo {

class TdcProductos;
class TdcProductosVariantes;
class TfwFieldAnnex;
class TfwLookUpList;
class TfwViewBar;

class TkvPR002BaseV : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR002BaseV(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR002BaseV() override;

    TdcProductos *Products() const { return m_products; }
    TVariantGrid *Variants() const { return m_grid; }
    TfwViewBar *ViewBar() const { return m_viewBar; }
    QMenu *ViewMenu() const { return m_viewMenu; }
    // Picks a view of the menu (1..3) and builds the grid again.
    void ChooseView(int view);
    virtual void RebuildGrid();
    virtual void AcceptSelection() { }

    void LoadData() override;
    void DataChanged() override;
    void HandleAction(QAction *action) override;
    // Posts the current row, gives the answer and closes with OK.
    void SaveAndClose();

protected:
    void mfOnCreate() override;
    void SetVariantMode(VariantGridMode mode, const QString &caption, const QString &columns);
    void AddWarehouseColumns();

private:
    void buildViewMenu();
    void updateViewCaption();

    TdcProductos *m_products = nullptr;
    TVariantGrid *m_grid = nullptr;
    TfwViewBar *m_viewBar = nullptr;
    QMenu *m_viewMenu = nullptr;
};

// "Variantes": prices, discounts, barcodes and references per variant.
class TkvPR002VT : public TkvPR002BaseV {
    Q_OBJECT
public:
    explicit TkvPR002VT(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void PostPendingEdits() override;

protected:
    void mfOnCreate() override;
};

// "Stocks Variantes": the stock of each variant, in total and per warehouse.
class TkvPR002VS : public TkvPR002BaseV {
    Q_OBJECT
public:
    explicit TkvPR002VS(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

// "Selector de Variantes": the units of several variants for a document
// line. Opened by name with [product, attribute 1, 2, 3, units]; answers
// one [product, attribute 1, 2, 3, units] per chosen variant.
class TkvPR002VU : public TkvPR002BaseV {
    Q_OBJECT
public:
    explicit TkvPR002VU(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void SetInitialVariant(const QString &a1, const QString &a2, const QString &a3, double unidades);
    void LoadUserData() override;
    void PostPendingEdits() override;
    void AcceptSelection() override;
    void LoadData() override;

protected:
    void mfOnCreate() override;
};

// "Variantes": the product's dimensions, their template and values.
class TkvPR002VD : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPR002VD(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR002VD() override;

    TdcProductos *Products() const { return m_products; }
    void ConfirmTemplateChange();
    void TemplateChanged();
    void OpenTariffs();
    void OpenStocks();
    void EditTemplate();
    bool CanClose() override;

protected:
    void mfOnCreate() override;
    void BeforeDestroy() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;

private:
    void openGrid(bool tariffs);

    struct TSavedList {
        TfwFieldAnnex *annex = nullptr;
        TfwLookUpList *list = nullptr;
        const QMetaObject *listClass = nullptr;
        QString className;
    };

    TdcProductos *m_products = nullptr;
    TdcProductosVariantes *m_values = nullptr;
    std::vector<TSavedList> m_lists;
    bool m_applying = false;
};

} // namespace talvo
