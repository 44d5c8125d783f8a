#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include "platform/core/Currency.h"

// The prices a product was bought at from a supplier, for the line editors'
// price history.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TfwQuery;
class TfwQueryMaker;
namespace dataset {
class DataSet;
} // namespace dataset

namespace purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;

// The most recent lines the history lists.
constexpr int PurchasePriceHistoryRows = 255;

// What a row of the history hands back to the line: its price and three
// discounts.
struct TPurchasePriceChoice {
    Currency precioCompra;
    Currency dtoLinea1;
    Currency dtoLinea2;
    Currency dtoCantidad;

    // [PrecioCompra, DtoLinea1, DtoLinea2, DtoCantidad] as Currency.
    QVariantList ToList() const;
    // The values of the history's current row.
    static TPurchasePriceChoice OfRow(dataset::DataSet &rows);
};

// The supplier's delivery-note lines of the product, the latest first, at
// most PurchasePriceHistoryRows of them; the columns carry the labels and
// formats of the notes' components.
class TkvHistoricoPreciosProveedor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvHistoricoPreciosProveedor)
public:
    TkvHistoricoPreciosProveedor(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvHistoricoPreciosProveedor() override;

    void Open(int company, int proveedor, const QString &producto);
    TfwQuery *Rows() const;

private:
    TdcAlbaranesComprasCab *m_headers = nullptr;
    TdcAlbaranesComprasLin *m_lines = nullptr;
    TfwQueryMaker *m_maker = nullptr;
};

} // namespace purchases
} // namespace talvo
