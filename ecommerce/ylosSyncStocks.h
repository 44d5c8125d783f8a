#pragma once

#include <QString>
#include <memory>

#include "ecommerce/ylosSyncOneWay.h"

// The stock of one warehouse published into the shop's ARTICULO.STOCK: the
// products with stock warnings, the shop's articles flagged ERP_SYNC, only
// the figures that changed.
namespace talvo {
class TfwQuery;
}

namespace talvo::ecommerce {

class TYlosArticuloStockSync;

// The program's stock, pending deliveries and pending receipts of every
// product with stock warnings in one warehouse: Codigo, Actualizado, Stock,
// StockPdtServir, StockPdtRecibir (null where a summary has no row).
class TdcProductosStocksSync : public QObject {
    Q_OBJECT
public:
    // The products of `company`.
    TdcProductosStocksSync(QObject *owner, TfwConnection *connection, int company);

    // The statement of the warehouse, written in the server dialect the
    // translator carries; the warehouse travels as a quoted literal. An
    // empty warehouse raises "Para sincronizar stocks debe indicar un
    // Almacen".
    static QStringList StocksStatement(int company, const QString &warehouse);
    void OpenStocks(const QString &warehouse);
    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

// The figure the shop shows: stock minus pending deliveries plus pending
// receipts, or the stock alone (`stockOnly`), each figure rounded half to
// even before the sum.
int PublishedStock(double stock, double toServe, double toReceive, bool stockOnly);

class TylosSyncStocks final : public TylosSyncOneWay {
    Q_OBJECT
public:
    TylosSyncStocks(QObject *owner, const TylosSyncSetup &setup);
    ~TylosSyncStocks() override;

    // Publishes the stock of the warehouse `PedidosAlmacenTalvo`; both
    // arguments are ignored. Writes STOCK and leaves the shop's TS as it is.
    void SendChanges(int mode, const QDateTime &since) override;

    TdcProductosStocksSync &Stocks() const { return *m_stocks; }

private:
    TdcProductosStocksSync *m_stocks = nullptr;
    std::unique_ptr<TYlosArticuloStockSync> m_remote;
};

} // namespace talvo::ecommerce
