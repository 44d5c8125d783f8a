#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "manufacturing/ProductionOrderCard.h"
#include "manufacturing/dmProduccion.h"

// The output lines of a production order: what it produced and rejected,
// entered into stock on the order's date.
namespace talvo {

class TdcProductos;
class TkvStock;
class TkvPeriodoProtegidoAlmacen2;
class TkvBuscarPorEAN;

// The output lines of the header's order, on the header's connection, for
// the header's company.
class TProductionOutput : public QObject, public IpcProductionOutput {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProductionOutput)
public:
    TProductionOutput(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights);
    ~TProductionOutput() override;

    TdcOrdenesProduccionCab *Header() const { return m_header; }
    TdcOrdenesProduccionEnt *Lines() const { return m_lines; }
    const TProductionRights &Rights() const { return m_rights; }

    // Puts the questions and warnings to the user; without one warnings pass
    // and questions stop.
    TfwAsk Ask;

    // Selects the lines of the header's order and filters them.
    void SelectLines();
    // Refuses a change of the lines of an order not launched.
    void CheckLaunched() const;

    // The pallets window of the current line, installed by the window.
    std::function<void()> PalletsWindow;
    // What the window locks of its own when preparation mode is switched on.
    std::function<void()> PreparationModeOn;

    void AssignAll() override;
    void ClearOutput() override;
    void ApplyOrderLot() override;
    void AlignDatesToOrder() override;
    void CheckBeforeClose() override;
    void UpdateRejection() override;
    void SetPreparationMode(bool value) override;
    void RefreshLines() override;
    void ShowPallets() override;
    bool PreparationMode() const { return m_preparation; }
    // The fields the user may not change in preparation mode.
    static QStringList PreparationLockedFields();

    // A product code or a reader's scan typed into Producto.
    void EnterProductText(const QString &text);

    bool BulkOperation() const { return m_bulk; }

private:
    void installEvents();
    void beforeInsert();
    void newRecord();
    void beforeEdit();
    void afterEdit();
    void beforeDelete();
    void beforePost();
    void repostHeader();
    void productChanged();
    void walkLines(const std::function<void()> &step);
    TkvBuscarPorEAN *barcodes();

    TdcOrdenesProduccionCab *m_header = nullptr;
    TdcOrdenesProduccionEnt *m_lines = nullptr;
    TdcProductos *m_products = nullptr;
    TkvStock *m_stock = nullptr;
    TkvPeriodoProtegidoAlmacen2 *m_period = nullptr;
    TkvBuscarPorEAN *m_barcodes = nullptr;
    TProductionRights m_rights;
    int m_nextLine = 0;
    QString m_nextProduct;
    bool m_preparation = false;
    bool m_bulk = false;
    bool m_reposting = false;
    bool m_quantityRule = false;
    bool m_writingBarcode = false;
};

} // namespace talvo
