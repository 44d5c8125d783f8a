#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// The stock of a container: entries minus exits of its dated movements, in
// total or per product and place. A movement without Fecha is pending and
// counts nowhere.
namespace talvo {
class TfwConnection;
class TfwQuery;
namespace dataset {
class Field;
}
} // namespace talvo

namespace talvo::customs {

// Whether a stock group's balances can stand: none negative, and either all
// three zero or all three different from zero.
bool GDAStockCuadra(double bultos, double unidades, double cantidad);

// The base of the two stock queries: one query on the connection given, or
// on a reading connection of its own opened when first used.
class TqpGDAStockQuery : public QObject {
    Q_OBJECT
public:
    TfwQuery *Query() const { return m_query; }

protected:
    TqpGDAStockQuery(QObject *owner, TfwConnection *connection, const QString &name);
    void EnsureConnected();

private:
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
};

// Bultos, Unidades and Cantidad of one container (a single row).
class TqpStockContenedor : public TqpGDAStockQuery {
    Q_OBJECT
public:
    explicit TqpStockContenedor(QObject *owner, TfwConnection *connection = nullptr);
    // Opens (or re-queries) the stock of container `numero` of the current
    // company.
    void Open(int numero);
    dataset::Field *Bultos() const;
    dataset::Field *Cantidad() const;
};

// One row per product, warehouse, package, tariff heading, zone and location
// of a container in deposit ("En Deposito") whose balances are not all 0,
// ordered by product and package.
class TqpStockContenedorPorProducto : public TqpGDAStockQuery {
    Q_OBJECT
public:
    enum Column : int {
        Producto = 0,
        ProductoNombre,
        Almacen,
        Envase,
        Unidades,
        Cantidad,
        PartidaArencelaria,
        PartidaArencelariaNombre,
        Zona,
        Bultos,
        Ubicacion,
    };

    explicit TqpStockContenedorPorProducto(QObject *owner, TfwConnection *connection = nullptr);
    // The current stock (every dated movement).
    void Open(int numero);
    // The stock before `moment`: a movement dated exactly then is not counted.
    void OpenBefore(int numero, const QDateTime &moment);
    dataset::Field *Field(Column column) const;
    // Whether every group of the open result can stand (GDAStockCuadra).
    bool StockCuadra() const;

private:
    void OpenWith(int numero, const QDateTime *moment);
};

} // namespace talvo::customs
