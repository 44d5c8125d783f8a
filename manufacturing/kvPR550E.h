#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "manufacturing/ProductionLines.h"

// The output lines of a production order: what it produced and rejected,
// entered into stock on the order's date.
namespace talvo {

// The output lines of the header's order, on the header's connection, for
// the header's company.
class TProductionOutput : public TProductionLines<TdcOrdenesProduccionEnt>, public IpcProductionOutput {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProductionOutput)
public:
    TProductionOutput(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights);
    ~TProductionOutput() override;

    // Selects the lines of the header's order and filters them.
    void SelectLines() override;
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
    // The fields the user may not change in preparation mode.
    static QStringList PreparationLockedFields();

    // A product code or a reader's scan typed into Producto.
    void EnterProductText(const QString &text) override;

    bool BulkOperation() const { return m_bulk; }

private:
    void installEvents();
    void beforeInsert() override;
    void newRecord() override;
    void beforeEdit() override;
    void afterEdit() override;
    void beforeDelete() override;
    void beforePost() override;
    void productChanged() override;
    // Walks the lines as one bulk operation.
    void walkLines(const std::function<void()> &step);

    QString m_nextProduct;
};

} // namespace talvo
