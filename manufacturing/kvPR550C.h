#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "manufacturing/ProductionLines.h"
#include "platform/core/Currency.h"

// The consumption lines of a production order: what the shop floor took from
// stock for each component. The lines follow the order's header; every
// change is checked against the order's state and the stock.
namespace talvo::dataset {
class DataSet;
} // namespace talvo::dataset

namespace talvo {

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
// Filters the consumption lines a user sees: the restricted ones hidden
// without the restricted-area right, only the product types of `types`.
void FilterConsumptionLines(dataset::DataSet &lines, bool restrictedRight, const QString &types);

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
// for the header's company. Ask is put the stock shortage too.
class TProductionConsumption : public TProductionLines<TdcOrdenesProduccionCon>, public IpcProductionConsumption {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProductionConsumption)
public:
    TProductionConsumption(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights);
    ~TProductionConsumption() override;

    // Product types shown, "|"-separated (empty: all), taken at the next
    // selection.
    QString ProductTypeFilter;
    // The warehouses offered in preparation mode.
    QString WarehouseFilter;
    // After the next selection the lines stand on this product's first line;
    // cleared then.
    QString LocateProduct;

    // Selects the lines of the header's order and filters them.
    void SelectLines() override;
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
    // The fields the user may not change in preparation mode.
    static QStringList PreparationLockedFields();

    // A product code, a barcode or a reader's scan typed into Producto.
    void EnterProductText(const QString &text) override;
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
    void beforeInsert() override;
    void newRecord() override;
    void beforeEdit() override;
    void afterEdit() override;
    void beforeDelete() override;
    void beforePost() override;
    void checkPeriod(const QDateTime &fecha);
    void rememberLine();
    void productChanged() override;
    void quantityChanged();
    void packagesChanged();
    TkvExisteVariante *variants();

    TkvExisteVariante *m_variants = nullptr;
    bool m_inserting = false;
    bool m_aligning = false;
    bool m_transferRule = false;
};

} // namespace talvo
