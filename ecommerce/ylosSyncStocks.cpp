/*
 * Compares the program's stock of one warehouse with the shop's figures and writes to the shop
 * those that differ. SendChanges first reads the shop's articles into a hash by code, then opens
 * the program's statement through TdcProductosStocksSync and walks it, turning each row into one
 * whole number with PublishedStock. The shop side is therefore a snapshot taken before the first
 * write. A product the shop does not list is passed over, so no article is created here.
 */
#include "ecommerce/ylosSyncStocks.h"

#include <cmath>

#include "ecommerce/YlosArticulo.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwException.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo::ecommerce {

TdcProductosStocksSync::TdcProductosStocksSync(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
}

QStringList TdcProductosStocksSync::StocksStatement(int company, const QString &warehouse)
{
    // Only the test trims: a warehouse with surrounding blanks is accepted and goes into the
    // literal as it was given.
    if (warehouse.trimmed().isEmpty())
        throw EfwException(QStringLiteral("Para sincronizar stocks debe indicar un Almacen"));
    // The company goes in as digits, the warehouse as a quoted literal: no
    // typed text reaches the statement as SQL.
    const QString where = QString::number(company) + QStringLiteral(" AND Almacen = ") + sql::quotedString(warehouse);
    // The pending summaries keep a row per product and attributes: summed
    // by product, so that each product gives one row and all its units.
    const QString byProduct = QStringLiteral(" GROUP BY Producto");
    // Left joins keep a product that has no row in a summary, with a null figure. Stock adds units
    // of Tipo 0, subtracts those of Tipo 1 and counts other types as zero: 10 of Tipo 0 and 4 of
    // Tipo 1 give 6. OpenStocks joins the pieces with line breaks, so a piece needs no blank at
    // its end.
    return {
        QStringLiteral("SELECT Productos.Codigo,  Productos.Actualizado, Stock = STOCK.Stock, StockPdtServir = "
                       "STOCK_PDTE_SERVIR.Unidades, StockPdtRecibir = STOCK_PDTE_RECIBIR.Unidades"),
        QStringLiteral("FROM Productos"),
        QStringLiteral("LEFT JOIN ("),
        QStringLiteral(
            "\t\tSELECT Producto, Unidades = SUM(Unidades)  FROM VistaProductosPdtServir WITH(NOEXPAND) WHERE  "
            "Empresa = ")
            + where + byProduct,
        QStringLiteral("    ) AS STOCK_PDTE_SERVIR ON Productos.Codigo = STOCK_PDTE_SERVIR.Producto"),
        QStringLiteral("LEFT JOIN ("),
        QStringLiteral(
            "\t\tSELECT Producto, Unidades = SUM(Unidades)  FROM VistaProductosPdtRecibir WITH(NOEXPAND) WHERE  "
            "Empresa = ")
            + where + byProduct,
        QStringLiteral("    ) AS STOCK_PDTE_RECIBIR ON Productos.Codigo = STOCK_PDTE_RECIBIR.Producto"),
        QStringLiteral("LEFT JOIN ("),
        QStringLiteral("    SELECT Producto, Stock = SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END) - SUM(CASE Tipo "
                       "WHEN 1 THEN Unidades ELSE 0 END)"),
        QStringLiteral("    FROM VistaProductosStocks WITH(NOEXPAND)"),
        QStringLiteral("\t\tWHERE Empresa = ") + where,
        QStringLiteral("    GROUP BY Producto"),
        QStringLiteral("    ) AS STOCK ON Productos.Codigo = STOCK.Producto"),
        QStringLiteral("WHERE Productos.Empresa = ") + QString::number(company)
            + QStringLiteral(" AND Productos.AvisaFaltaStock = 1"),
        QStringLiteral("ORDER BY Productos.Codigo"),
    };
}

void TdcProductosStocksSync::OpenStocks(const QString &warehouse)
{
    // Built before the query closes, so that a refused warehouse leaves the open result as it was.
    const QStringList lines = StocksStatement(m_company, warehouse);
    m_query->Close();
    m_query->SetSQLText(lines.join(QLatin1Char('\n')));
    m_query->Open();
}

int PublishedStock(double stock, double toServe, double toReceive, bool stockOnly)
{
    // std::nearbyint rounds halves to the even number in the default mode.
    const auto whole = [](double value) { return std::nearbyint(value); };
    // Rounding each figure matters: stock 2.5, to serve 1.5 and to receive 0.4 become 2 - 2 + 0 =
    // 0, where rounding the sum 1.4 would give 1. A result below zero is kept, so 3 in stock with
    // 5 to serve gives -2.
    const double published = stockOnly ? whole(stock) : whole(stock) - whole(toServe) + whole(toReceive);
    return int(published);
}

TylosSyncStocks::TylosSyncStocks(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncOneWay(owner, setup)
    , m_remote(std::make_unique<TYlosArticuloStockSync>())
{
    m_stocks = new TdcProductosStocksSync(this, &Program(), Context().Company);
    m_remote->SetConnection(Platform());
}

TylosSyncStocks::~TylosSyncStocks() = default;

void TylosSyncStocks::SendChanges(int, const QDateTime &)
{
    Status(Format("Extrayendo Datos de %s", {PlatformName}), false);
    m_remote->OpenStocks();
    // The shop's figures by code, whatever the letter case.
    QHash<QString, QVariant> shopStock;
    // Codes that differ only in letter case share one entry, and the row read last wins.
    for (m_remote->First(); !m_remote->Eof(); m_remote->Next())
        shopStock.insert(
            m_remote->AsString(QStringLiteral("CODART")).toCaseFolded(), m_remote->Value(QStringLiteral("STOCK")));

    Status(Format("Extrayendo Datos de %s", {ProgramName}), false);
    m_stocks->OpenStocks(Settings().PedidosAlmacenTalvo);
    TfwQuery &q = *m_stocks->Query();
    Progress(Format("Enviando los cambios de %s en %s", {QStringLiteral("Stock"), ProgramName}), q.RecordCount());
    const bool stockOnly = Settings().StockYlosSinPendientes;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString code = q.FieldByName(QStringLiteral("Codigo"))->AsString();
        // Steps the bar before the tests below, so that skipped products also count towards the
        // total given to Progress.
        Status(Format("Leyendo %s", {code}), true);
        const int value = PublishedStock(q.FieldByName(QStringLiteral("Stock"))->AsFloat(),
            q.FieldByName(QStringLiteral("StockPdtServir"))->AsFloat(),
            q.FieldByName(QStringLiteral("StockPdtRecibir"))->AsFloat(), stockOnly);
        const auto shop = shopStock.constFind(code.toCaseFolded());
        // A null shop figure is written even when the value is 0, since toInt would read the null
        // as 0 and hide the difference.
        if (shop == shopStock.cend() || (!shop->isNull() && shop->toInt() == value))
            continue;
        Status(Format("Modificando registro: %s de %s en %s", {code, QStringLiteral("Articulo"), PlatformName}), false);
        m_remote->WriteStock(code, value);
    }
}

} // namespace talvo::ecommerce
