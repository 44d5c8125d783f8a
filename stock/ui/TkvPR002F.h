#pragma once

#include <QDateTime>

#include "stock/ui/StockRowsWindow.h"

namespace talvo {

// The stock-by-batch picker of a product: its non-zero stock per warehouse,
// batch and expiry, the rows of other warehouses than the one set drawn in
// silver. OK gives the row's batch, expiry (null when none), warehouse and
// stock, also as the result [batch, expiry, warehouse, stock]. Windows of
// other areas set the product and warehouse by name (invokable), or pass the
// key: a product code or [product, warehouse].
class TkvPR002F : public TkvStockRowsWindow {
    Q_OBJECT
    Q_PROPERTY(QString Lote READ Lote)
    Q_PROPERTY(QDateTime FechaCaducidad READ FechaCaducidad)
    Q_PROPERTY(QString Almacen READ Almacen)
    Q_PROPERTY(double SelectedStock READ SelectedStock)
public:
    explicit TkvPR002F(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    Q_INVOKABLE void SetProducto(const QString &product) { m_givenProduct = product; }
    Q_INVOKABLE void SetAlmacen(const QString &warehouse) { m_givenWarehouse = warehouse; }

    QString Lote() const { return m_lote; }
    QDateTime FechaCaducidad() const { return m_expiry; }
    QString Almacen() const { return m_almacen; }
    double SelectedStock() const { return m_stock; }
    // Whether the current row is drawn in silver.
    bool IsOtherWarehouseRow() const;

    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void ResolveProduct() override;
    QString RowsSql() const override;
    QString RowsColumns() const override;

private:
    QString m_givenProduct;
    QString m_givenWarehouse;
    QString m_lote;
    QDateTime m_expiry;
    QString m_almacen;
    double m_stock = 0;
};

} // namespace talvo
