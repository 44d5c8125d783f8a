#pragma once

#include "framework/forms/ui/fwModuleFormTabs.h"
#include "stock/ui/StockRowsWindow.h"

namespace talvo {

class TfwConnection;
class TdcProductos;
class TdcProductosStocks;

// "Stocks": a product's stock rows per warehouse (ProductosStocks), ordered by
// warehouse, on a connection of its own. The product is the product component
// passed as master, else the key [company, product] (a product code or
// [product]: the current company); rows are those of the product's company.
// Picking a row gives its warehouse. The buttons of the stock, average cost
// and pending columns open that row's line report.
class TkvPR032E : public TkvStockPickWindow {
    Q_OBJECT
public:
    explicit TkvPR032E(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductos *Products() const { return m_products; }
    TdcProductosStocks *Stocks() const { return m_stocks; }
    // The company whose rows are shown.
    int Company() const;

    // The line report a column's button opens; empty for other columns.
    static QString ColumnReportClass(const QString &fieldName);
    // Opens the report of `fieldName`'s column on the product and the
    // current row's warehouse, as a normal window.
    void OpenColumnReport(const QString &fieldName);

protected:
    void mfOnCreate() override;
    void LoadUserData() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void selectStocks();
    void markReportColumns();

    TfwConnection *m_connection = nullptr;
    TdcProductos *m_products = nullptr;
    TdcProductosStocks *m_stocks = nullptr;
    // The key's company, for a product of its own.
    int m_company = 0;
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
    TkvStockPickWindow *RowsPage() const;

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
