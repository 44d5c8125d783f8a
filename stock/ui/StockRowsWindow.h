#pragma once

#include <functional>

#include "framework/forms/ui/fwModuleFormGrid.h"

namespace talvo {

class TfwConnection;
class TfwQuery;

// A list of a product's stock rows where picking a row gives its warehouse:
// to a hosting window, or as this window's result when it closes with OK.
class TkvStockPickWindow : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    // The warehouse of the current row (empty without one).
    QString RowWarehouse() const;

    // Set by a window hosting this one: a picked row's warehouse goes to it
    // instead of closing this window.
    std::function<void(const QString &warehouse)> OnPickWarehouse;
    void SelectRow() override;
};

// A read-only list of a product's stock rows on a connection of its own; the
// product comes from a product component passed as master, else from the
// key: a product code, [product] or [company, product].
class TkvStockRowsWindow : public TkvStockPickWindow {
    Q_OBJECT
public:
    explicit TkvStockRowsWindow(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwQuery *Rows() const { return m_query; }
    int Company() const { return m_company; }
    QString Product() const { return m_product; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    // The statement over :PARAM_EMPRESA and :PARAM_PRODUCTO, and the grid's
    // default columns.
    virtual QString RowsSql() const = 0;
    virtual QString RowsColumns() const = 0;
    // Takes the product and company from the master or the key.
    virtual void ResolveProduct();
    void SetResolvedProduct(int company, const QString &product)
    {
        m_company = company;
        m_product = product;
    }

private:
    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
    int m_company = 0;
    QString m_product;
};

// The company and product of a stock list's key: [company, product],
// [product] or a product code; the current company unless the key gives one.
void ReadStockListKey(const QVariant &key, int &company, QString &product);

// Labels of the stock lists' columns.
void LabelStockColumns(TfwQuery *rows);

} // namespace talvo
