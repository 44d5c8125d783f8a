/*
 * Declares a grid window that joins an order header to the rules for its consumption lines. The
 * commands are public, so a window that embeds this one can run the same methods as the menu.
 */
#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Consumo": the consumption lines of a production order, embedded in the
// order's card and in the shop-floor windows.
namespace talvo {
class TdcOrdenesProduccionCab;
class TProductionConsumption;
} // namespace talvo

namespace talvo::manufacturing {

class TkvPR550C : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR550C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Null until mfOnCreate has run.
    TProductionConsumption *Consumption() const { return m_rules; }

    void AssignLine();
    void AssignAll();
    void ClearConsumption();
    void InsertLine();
    void DuplicateLine();
    void CheckBeforeClose();
    void ImportFromReader();
    void CreatePurchaseOrder();
    void PrintPreparationLabels();
    void PrintStockLabels();
    void SetPreparationMode(bool value);
    void ShowStocks();
    void ShowExtract();
    void ShowExplorer();
    void ShowProductCard();
    void ShowComponents();
    void ShowHistory();
    void PickBatch();
    void PickWarehouse();
    void ShowTransfer();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void buildMenus();
    void lockForPreparation();
    void openForLine(const QString &className, const QVariant &key, bool modal);

    // Must be set before the rules are created; it also supplies the order number for labels and
    // purchase orders.
    TdcOrdenesProduccionCab *m_header = nullptr;
    // Created in mfOnCreate and used by the commands without a null test.
    TProductionConsumption *m_rules = nullptr;
    bool m_shared = false;
};

} // namespace talvo::manufacturing
