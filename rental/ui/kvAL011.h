#pragma once

#include "rental/RentalCardRules.h"
#include "rental/ui/RentalWindows.h"

class QAction;

// The rental product card with its stock panel, and the eight grids of
// what hangs from a product: purchases, sales, repairs, revisions and
// disposals (rows of the movement ledger), accessories, characteristics and
// meters.
namespace talvo {
class TTextCodeCounter;
}

namespace talvo::rental {
class TALGetStock;
class TDSStocks;
class TdcALMovimientos;
class TdcALProductos;
class TdcALProductosAccesorios;
class TdcALProductosAlmacenes;
class TdcALProductosCaracteristicas;
class TdcALProductosContadores;
class TdcALContadores;
class TdcALTarifasCab;

// "Productos Alquiler": a new product is numbered by counter 37.
class TkvAL011 : public TkvALCard {
    Q_OBJECT
public:
    explicit TkvAL011(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcALProductos *Products() const { return m_products; }
    TdcALProductosAlmacenes *ProductWarehouses() const { return m_productWarehouses; }
    TdcALTarifasCab *Tariff() const { return m_tariff; }
    TDSStocks *StockPanel() const { return m_panel; }
    TTextCodeCounter *CodeCounter() const { return m_counter; }
    QString Warehouse() const { return m_warehouse; }
    QString PreviousCode() const { return m_previousCode; }
    QAction *CopyPreviousAction() const { return m_actCopyPrevious; }
    // The standard page, a page with the stock panel and the location, and
    // a page for each of the product's grids.
    QString BuildDefaultLayout() const override;

    // Commands.
    void CopyPrevious();
    void OpenMovements();
    void OpenRented();
    void OpenLinkedFiles();
    // The stock panel and the tariff of the current product.
    void RefreshProductData();

protected:
    void mfOnCreate() override;
    void DataChanged() override;

private:
    void refreshStock();
    void warehouseChanged(const QString &warehouse);
    void openListing(const QString &className, const QString &table, const QString &productField);

    TdcALProductos *m_products = nullptr;
    TdcALProductos *m_check = nullptr;
    TdcALProductosAlmacenes *m_productWarehouses = nullptr;
    TdcALTarifasCab *m_tariff = nullptr;
    TALGetStock *m_stock = nullptr;
    TDSStocks *m_panel = nullptr;
    TTextCodeCounter *m_counter = nullptr;
    QString m_warehouse;
    QString m_previousCode;
    QAction *m_actCopyPrevious = nullptr;
};

// A grid of the rows of one rental product: the card's product component
// when it brings one, else its own selected by the link key.
class TkvAL011Grid : public TkvALDetailGrid {
    Q_OBJECT
public:
    TdcALProductos *Products() const;

protected:
    TkvAL011Grid(QWidget *owner, bool embedded, QObject *master);
    // From mfOnCreate: the caption, default columns, the detail (made by
    // `make` on the connection given), its product field and order.
    void SetUpProductGrid(const QString &caption, const QString &columns, TfwDataComponent *detail,
        const QString &productField, const QString &order);
    // The connection the detail goes on.
    TfwConnection *DetailConnection();

private:
    TdcALProductos *m_given = nullptr;
};

// The movement grids: the party's name from CodigoOrigen, the amount and
// price that follow each other, the zero-amount warning where asked.
class TkvAL011Movements : public TkvAL011Grid {
    Q_OBJECT
public:
    TdcALMovimientos *Movements() const { return m_movements; }

protected:
    TkvAL011Movements(QWidget *owner, bool embedded, QObject *master);
    void SetUpMovements(const QString &caption, const QString &columns, TdcALMovimientos *movements,
        TMovementParty party, bool warnZeroAmount);

private:
    TdcALMovimientos *m_movements = nullptr;
};

// "Compra Productos de Alquiler".
class TkvAL011C : public TkvAL011Movements {
    Q_OBJECT
public:
    explicit TkvAL011C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Venta Productos de Alquiler".
class TkvAL011V : public TkvAL011Movements {
    Q_OBJECT
public:
    explicit TkvAL011V(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Reparación Productos de Alquiler".
class TkvAL011R : public TkvAL011Movements {
    Q_OBJECT
public:
    explicit TkvAL011R(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Revisiones Productos de Alquiler".
class TkvAL011RE : public TkvAL011Movements {
    Q_OBJECT
public:
    explicit TkvAL011RE(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Bajas Productos de Alquiler".
class TkvAL011B : public TkvAL011Movements {
    Q_OBJECT
public:
    explicit TkvAL011B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Accesorios Productos de Alquiler".
class TkvAL011AC : public TkvAL011Grid {
    Q_OBJECT
public:
    explicit TkvAL011AC(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcALProductosAccesorios *Accessories() const { return m_accessories; }

protected:
    void mfOnCreate() override;

private:
    TdcALProductosAccesorios *m_accessories = nullptr;
};

// "Características Productos de Alquiler".
class TkvAL011CA : public TkvAL011Grid {
    Q_OBJECT
public:
    explicit TkvAL011CA(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Contadores Producto": the meters, overdue ones in red.
class TkvAL011CO : public TkvAL011Grid {
    Q_OBJECT
public:
    explicit TkvAL011CO(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcALProductosContadores *Meters() const { return m_meters; }

protected:
    void mfOnCreate() override;

private:
    TdcALProductosContadores *m_meters = nullptr;
    TdcALContadores *m_types = nullptr;
};

} // namespace talvo::rental
