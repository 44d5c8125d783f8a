#pragma once

#include "manufacturing/ui/ProductionLinesWindow.h"

// "Consumo": the consumption lines of a production order, embedded in the
// order's card and in the shop-floor windows.
namespace talvo {
class TProductionConsumption;
} // namespace talvo

namespace talvo::manufacturing {

class TkvPR550C : public TkvProductionLinesWindow {
    Q_OBJECT
public:
    explicit TkvPR550C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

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
    void PickBatch() override;
    void PickWarehouse();
    void ShowTransfer();

protected:
    void mfOnCreate() override;
    void selectLines() override;

private:
    void buildMenus();
    void lockForPreparation();
    void openForLine(const QString &className, const QVariant &key, bool modal);

    TProductionConsumption *m_rules = nullptr;
};

} // namespace talvo::manufacturing
