#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "reports/fwQueryPageReport.h"

// "Etiqueta Stock Producto": labels of one product, warehouse, batch and
// expiry date with a free text, over a page format the users design.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProductosStocks;
namespace dataset {
class MemTable;
} // namespace dataset
} // namespace talvo

namespace talvo::products {

// What the stock label sheet holds.
struct TStockLabel {
    QString codigo = {};
    QString texto = {};
    QString almacen = {};
    QString lote = {};
    QDateTime caducidad = {}; // invalid: none
    double stock = 0;
    int copias = 1;
};

// What a refresh of the sheet reads in the context's company: the stock of
// the product in the warehouse when it has a row there, and the product's name (empty when
// there is no such product).
struct TStockLabelRefresh {
    bool hasStock = false;
    double stock = 0;
    QString name = {};
};
TStockLabelRefresh ReadStockLabel(
    TfwConnection &connection, const TfwContext &context, const QString &codigo, const QString &almacen);

// trim(code + " " + batch).
QString ProductAndLot(const QString &codigo, const QString &lote);
// trim(code + " " + batch + the expiry as "ddmmyy"), the date right after the
// batch; without an expiry date the date part is empty.
QString ProductLotAndExpiry(const QString &codigo, const QString &lote, const QDateTime &caducidad);

namespace kvPR023E {

class TqrLiniaEtiquetas : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    // `connection` none: the session's.
    TqrLiniaEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    ~TqrLiniaEtiquetas() override;

    TdcProductos *Productos = nullptr;
    TdcProductosStocks *Stocks = nullptr;
    dataset::MemTable *Calculados() const { return m_calculated; }

    // The one label to print (replacing any other).
    void SetLabel(const TStockLabel &label);
    // The product's allergens in order, ", "-joined.
    QString ProductAllergens(const QString &codigo) const;

protected:
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    dataset::MemTable *m_calculated = nullptr;
    QList<TStockLabel> m_labels;
};

} // namespace kvPR023E
} // namespace talvo::products
