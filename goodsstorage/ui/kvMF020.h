#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// "Stock Cliente": a customer chosen in a work record, with the stock of
// its lots embedded below (TkvMF020ST); the rows open the movement
// statement and the storage periods of their lot.
namespace talvo::goodsstorage {

class TMFSCalcularStockCliente;
class TMFSCustomerStockCard;
class TkvMF020ST;

class TkvMF020 : public TfwMFDataRO {
    Q_OBJECT
public:
    explicit TkvMF020(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TMFSCustomerStockCard *Card() const { return m_card; }
    QList<TkvMF020ST *> StockGrids() const;
    QString BuildDefaultLayout() const override;
    void ExecuteCommand(int code) override;
    void LoadUserData() override;
    void SaveUserData() override;

    void OpenMovements();
    void PrintStock();
    // The storage periods of the current stock row: its history, or a new
    // period from its last calculation.
    void OpenStoragePeriods(bool addPeriod);
    // Through the customers in key order, with the warning at either end.
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void ReloadCardData() override;
    void DataChanged() override;

private:
    TMFSCustomerStockCard *m_card = nullptr;
};

// "Stock ": the calculator's stock of its host card, read-only.
class TkvMF020ST : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvMF020ST(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TMFSCalcularStockCliente *Calculator() const { return m_calculator; }
    // The movement statement of the current row.
    void SelectRow() override;

protected:
    void mfOnCreate() override;

private:
    TMFSCalcularStockCliente *m_calculator = nullptr;
};

} // namespace talvo::goodsstorage
