#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

// Small stock queries other areas call: barcode lookup, product existence,
// movements, stock per variant and per batch, a batch's production date, and
// the filling of a stock-journal line from its product. Each runs on the
// connection it is created with (the session's when none is given) in the
// current company unless it takes the company.
namespace talvo {

class TfwConnection;
class TfwQuery;
class TdcDiarioMovProductosLin;
class TdcProductos;
namespace dataset {
class DataSet;
}

// Resolves a barcode: the product's own barcode first, then a unit of
// measure's barcode (giving the unit), then a variant's barcode (giving the
// three attributes). Equal barcodes resolve to the lowest product code.
class TkvBuscarPorEAN : public QObject {
    Q_OBJECT
public:
    // The rows of `company`.
    TkvBuscarPorEAN(QObject *owner, TfwConnection *connection, int company);

    // False for an empty code or one without a match; the results are
    // cleared first either way.
    bool Execute(const QString &code);

    QString Producto;
    QString UnidadMedida;
    QString Atributo1;
    QString Atributo2;
    QString Atributo3;

private:
    int m_company = 0;
    TfwQuery *m_query;
};

// Whether a product of that code exists in the current company.
class TkvExisteProducto : public QObject {
    Q_OBJECT
public:
    // The rows of `company`.
    TkvExisteProducto(QObject *owner, TfwConnection *connection, int company);
    bool Execute(const QString &code);

private:
    int m_company = 0;
    TfwQuery *m_query;
};

// Whether the product has stock movements in the company.
class TkvTieneMovimientos : public QObject {
    Q_OBJECT
public:
    explicit TkvTieneMovimientos(QObject *owner = nullptr, TfwConnection *connection = nullptr);
    bool Execute(int company, const QString &product);

private:
    TfwQuery *m_query;
};

// Whether another purchase-order line of the product is still pending: an
// order below "Histórico" whose line has not been received in full, of a
// product without variants, other than line `linea` of order `pedido`.
class TkvTienePedidosPendientes : public QObject {
    Q_OBJECT
public:
    explicit TkvTienePedidosPendientes(QObject *owner = nullptr, TfwConnection *connection = nullptr);
    bool Execute(int company, const QString &product, const QString &pedido, int linea);

private:
    TfwQuery *m_query;
};

// The product's stock grouped by the three variant attributes: columns
// Atributo1, Atributo2, Atributo3 and Stock (entries minus exits).
class TkvGetStockVariantes : public QObject {
    Q_OBJECT
public:
    explicit TkvGetStockVariantes(QObject *owner = nullptr, TfwConnection *connection = nullptr);
    // Null for an empty product.
    dataset::DataSet *Open(int company, const QString &product);

private:
    TfwQuery *m_query;
};

// The product's stock grouped by warehouse and the three attributes, summed
// on demand for any combination.
class TqmStockProductoPorVariantes : public QObject {
    Q_OBJECT
public:
    explicit TqmStockProductoPorVariantes(QObject *owner = nullptr, TfwConnection *connection = nullptr);
    void Open(int company, const QString &product);
    // The sum of the groups matching every non-empty argument (an empty one
    // matches any value); 0 when closed.
    double StockOf(
        const QString &warehouse, const QString &atributo1, const QString &atributo2, const QString &atributo3) const;
    void Close();
    dataset::DataSet *DataSet() const;

private:
    TfwQuery *m_query;
};

// The batches of a product available on a date: non-zero stock in an active
// warehouse, a batch, expiry on or after the date; ordered by expiry, batch
// and warehouse. Columns NumeroSerie, FechaCaducidad, Almacen, Stock.
class TqpLotesDisponibles : public QObject {
    Q_OBJECT
public:
    // The rows of `company`.
    TqpLotesDisponibles(QObject *owner, TfwConnection *connection, int company);
    // An empty warehouse lists every warehouse's batches.
    dataset::DataSet *Open(const QString &warehouse, const QString &product, const QDate &date);
    dataset::DataSet *DataSet() const;

private:
    int m_company = 0;
    TfwQuery *m_query;
};

// The date of a batch's first production entry.
class TkvGetFechaProduccionLote : public QObject {
    Q_OBJECT
public:
    // The rows of `company`.
    TkvGetFechaProduccionLote(QObject *owner, TfwConnection *connection, int company);
    // Null (0) when the product or the batch is blank or no entry is found; a
    // null expiry matches the batch under any expiry.
    QDateTime Execute(const QString &product, const QDateTime &expiry, const QString &batch);

private:
    int m_company = 0;
    TfwQuery *m_query;
};

// Copies the product's name and, for a product without variants, its
// attributes into a stock-journal line being edited; a product with variant
// dimensions gives the line its dimension count and leaves the attributes for
// the user to choose.
void FillStockJournalLineFromProduct(TdcDiarioMovProductosLin &line, TdcProductos &product);

} // namespace talvo
