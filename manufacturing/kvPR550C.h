#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "manufacturing/ProductionOrderCard.h"
#include "manufacturing/dmProduccion.h"
#include "platform/core/Currency.h"

// The consumption lines of a production order: what the shop floor took from
// stock for each component. The lines follow the order's header; every
// change is checked against the order's state and the stock.
namespace talvo {

class TdcProductos;
class TkvStock;
class TkvPeriodoProtegidoAlmacen2;
class TkvBuscarPorEAN;
class TkvExisteVariante;

// One row read from a barcode reader, as the reader import groups them.
struct TReaderConsumptionRow {
    QString CodigoProducto = {};
    QString Lote = {};
    QDate FechaCaducidad = {};
    Currency CantidadEntrada = {};
    Currency CantidadSalida = {};
};

// The filter text of a list of product types ("MP|EMB"): the types up to the
// first empty entry, each compared as a quoted text; empty for none.
QString ProductTypeFilterText(const QString &types);

// What only a window does for the consumption lines: the windows its
// commands open. A command without one does nothing.
struct TProductionConsumptionWindows {
    std::function<void()> ImportFromReader = {};
    std::function<void()> CreatePurchaseOrder = {};
    std::function<void()> PrintPreparationLabels = {};
    std::function<void()> PrintStockLabels = {};
    std::function<void()> ShowStocks = {};
    std::function<void()> ShowExtract = {};
    std::function<void()> ShowExplorer = {};
    std::function<void()> ShowProductCard = {};
    // What the window locks of its own when preparation mode is switched on.
    std::function<void()> PreparationModeOn = {};
};

// The consumption lines of the header's order, on the header's connection,
// for the header's company.
class TProductionConsumption : public QObject, public IpcProductionConsumption {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProductionConsumption)
public:
    TProductionConsumption(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights);
    ~TProductionConsumption() override;

    TdcOrdenesProduccionCab *Header() const { return m_header; }
    TdcOrdenesProduccionCon *Lines() const { return m_lines; }
    const TProductionRights &Rights() const { return m_rights; }

    // Puts the questions and warnings (the stock shortage included) to the
    // user; without one warnings pass and questions stop.
    TfwAsk Ask;

    // Product types shown, "|"-separated (empty: all), taken at the next
    // selection.
    QString ProductTypeFilter;
    // The warehouses offered in preparation mode.
    QString WarehouseFilter;
    // After the next selection the lines stand on this product's first line;
    // cleared then.
    QString LocateProduct;

    // Selects the lines of the header's order and filters them.
    void SelectLines();
    // Refuses a change of the lines of an order not launched, or not yet
    // confirmed for preparation in preparation mode.
    void CheckEditable() const;

    // The windows the commands open, installed by the window.
    TProductionConsumptionWindows Windows;

    void AssignLine() override;
    void AssignAll() override;
    void ClearConsumption() override;
    void InsertLine() override;
    void DuplicateLine() override;
    void CheckBeforeClose() override;
    void SetPreparationMode(bool value) override;
    void RefreshLines() override;
    void ImportFromReader() override;
    void CreatePurchaseOrder() override;
    void PrintPreparationLabels() override;
    void PrintStockLabels() override;
    void ShowStocks() override;
    void ShowExtract() override;
    void ShowExplorer() override;
    void ShowProductCard() override;
    void SetProductTypeFilter(const QString &types) override { ProductTypeFilter = types; }
    void SetWarehouseFilter(const QString &filter) override { WarehouseFilter = filter; }
    void SetLocateProduct(const QString &code) override { LocateProduct = code; }
    bool PreparationMode() const { return m_preparation; }
    // The fields the user may not change in preparation mode.
    static QStringList PreparationLockedFields();

    // A product code, a barcode or a reader's scan typed into Producto.
    void EnterProductText(const QString &text);
    // The batch picked for the current line.
    void ApplyBatch(const QString &lote, const QDate &fechaCaducidad);
    // Writes the reader's rows into the lines of `warehouse`: a free line of
    // the product is filled, others are appended. A row that fails is put to
    // the user, who may go on.
    void ImportFromReader(const QString &warehouse, const QList<TReaderConsumptionRow> &rows);
    // Told each reader row's product code as the import reaches it.
    std::function<void(const QString &code)> ImportStep;
    // The warehouse picked in preparation mode written to the current line.
    void ApplyWarehouse(const QString &almacen);
    // What the current line still needs beyond its consumption and the stock
    // of its warehouse; 0 when nothing (or on any error).
    Currency PurchaseShortfall();

    bool BulkAssignment() const { return m_bulk; }

private:
    void installEvents();
    void beforeInsert();
    void newRecord();
    void beforeEdit();
    void afterEdit();
    void beforeDelete();
    void beforePost();
    void repostHeader();
    void checkPeriod(const QDateTime &fecha);
    void rememberLine();
    void productChanged();
    void quantityChanged();
    void packagesChanged();
    void walkLines(const std::function<void()> &step);
    TkvBuscarPorEAN *barcodes();
    TkvExisteVariante *variants();

    TdcOrdenesProduccionCab *m_header = nullptr;
    TdcOrdenesProduccionCon *m_lines = nullptr;
    TdcProductos *m_products = nullptr;
    TkvStock *m_stock = nullptr;
    TkvPeriodoProtegidoAlmacen2 *m_period = nullptr;
    TkvBuscarPorEAN *m_barcodes = nullptr;
    TkvExisteVariante *m_variants = nullptr;
    TProductionRights m_rights;
    int m_nextLine = 0;
    bool m_preparation = false;
    bool m_bulk = false;
    bool m_inserting = false;
    bool m_aligning = false;
    bool m_reposting = false;
    bool m_quantityRule = false;
    bool m_transferRule = false;
    bool m_writingBarcode = false;
};

} // namespace talvo
