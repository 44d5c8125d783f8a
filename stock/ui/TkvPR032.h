#pragma once

#include "framework/forms/ui/fwModuleFormTabs.h"
#include "stock/ui/StockRowsWindow.h"

namespace talvo {

class TfwConnection;
class TdcProductos;

// A product's stock rows per warehouse (ProductosStocks), ordered by
// warehouse. Picking a row gives its warehouse.
class TkvPR032E : public TkvStockRowsWindow {
    Q_OBJECT
public:
    explicit TkvPR032E(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    QString RowsSql() const override;
    QString RowsColumns() const override;
};

// A product's stock per warehouse, batch and expiry (non-zero only).
class TkvPR032L : public TkvStockRowsWindow {
    Q_OBJECT
public:
    explicit TkvPR032L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    QString RowsSql() const override;
    QString RowsColumns() const override;
};

// A product's stock per warehouse and variant (non-zero only).
class TkvPR032V : public TkvStockRowsWindow {
    Q_OBJECT
public:
    explicit TkvPR032V(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    QString RowsSql() const override;
    QString RowsColumns() const override;
};

// "Stocks" of a product (key: its code, or [code]): tabs by warehouse, batch
// and variant. Opened in mode "LOOKUP", picking a row on any tab closes it
// with the row's warehouse as its result.
class TkvPR032 : public TfwModuleFormTabs {
    Q_OBJECT
public:
    explicit TkvPR032(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductos *Products() const { return m_products; }
    // The list on the tab shown.
    TkvStockRowsWindow *RowsPage() const;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void TabChanged(int index) override;

private:
    void pickWarehouse(const QString &warehouse);

    TfwConnection *m_connection = nullptr;
    TdcProductos *m_products = nullptr;
};

} // namespace talvo
