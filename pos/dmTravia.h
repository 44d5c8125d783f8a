#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// Excursion sales: the guides, the tours with their accounts and prices, and
// the sales imported from the guides' reports. The three tables live in the
// schema "travia" of the program's database, so a sale and its journal
// entry are written on one connection and in one transaction.
namespace talvo {
class TfwConnection;
}

namespace talvo::pos {

enum TExcursionVATRegime : int { kRegimenGeneral = 0, kRegimenAgencias = 1 };

// The schema of the excursion tables; every session finds its tables.
QString ExcursionSchema();

// The check made each time the main window has opened its connection to the
// program's database: empty when the excursion tables can be reached, else
// the warning to show (the program goes on).
QString OpenExcursionDatabase(TfwConnection &connection);
QString ExcursionDatabaseWarning(const QString &error);

class TdcGuides : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcGuides(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Name = nullptr;
    TfwStringField *Code = nullptr;
    TfwStringField *Account = nullptr;
    TfwStringField *AccountUnits = nullptr;
    TfwStringField *AccountCenter = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// What a tour holds and a sale copies of it: the income, unit, stock and
// purchase accounts, the prices and the VAT.
class TdcTourData : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *AccountAdult = nullptr;
    TfwStringField *AccountChild = nullptr;
    TfwStringField *AccountInfant = nullptr;
    TfwBCDField *VAT = nullptr;
    TfwSmallintField *VATRegime = nullptr;
    TfwStringField *VATAccount = nullptr;
    TfwSmallintField *ControlUnits = nullptr;
    TfwStringField *AccountAdultUnitsIn = nullptr;
    TfwStringField *AccountChildUnitsIn = nullptr;
    TfwStringField *AccountInfantUnitsIn = nullptr;
    TfwStringField *AccountAdultUnitsOut = nullptr;
    TfwStringField *AccountChildUnitsOut = nullptr;
    TfwStringField *AccountInfantUnitsOut = nullptr;
    TfwStringField *AccountAdultStock = nullptr;
    TfwStringField *AccountChildStock = nullptr;
    TfwStringField *AccountInfantStock = nullptr;
    TfwStringField *AccountAdultPurchases = nullptr;
    TfwStringField *AccountChildPurchases = nullptr;
    TfwStringField *AccountInfantPurchases = nullptr;
    TfwBCDField *CostPriceAdult = nullptr;
    TfwBCDField *CostPriceChild = nullptr;
    TfwBCDField *CostPriceInfant = nullptr;
    TfwBCDField *SalesPriceAdult = nullptr;
    TfwBCDField *SalesPriceChild = nullptr;
    TfwBCDField *SalesPriceInfant = nullptr;

    // Copies every field above from `other`.
    void CopyTourData(const TdcTourData &other);

protected:
    using TfwDataComponent::TfwDataComponent;
    // The income accounts, VAT and regime: a tour's are required, a sale
    // takes whatever its tour had.
    void AddIncomeFields(bool required);
    void AddUnitFields();
    void AddPriceFields();
};

class TdcTours : public TdcTourData {
    Q_OBJECT
public:
    explicit TdcTours(QObject *owner)
        : TdcTourData(owner)
    {
    }

    TfwStringField *Name = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

class TdcSales : public TdcTourData {
    Q_OBJECT
public:
    explicit TdcSales(QObject *owner)
        : TdcTourData(owner)
    {
    }

    TfwLargeintField *Id = nullptr;
    TfwStringField *Guide = nullptr;
    TfwStringField *ZReport = nullptr;
    TfwDateTimeField *ZrDate = nullptr;
    TfwDateTimeField *SalesDate = nullptr;
    TfwDateTimeField *TourDate = nullptr;
    TfwStringField *OnlineVoucher = nullptr;
    TfwStringField *TourName = nullptr;
    TfwStringField *Hotel = nullptr;
    TfwStringField *Room = nullptr;
    TfwStringField *Market = nullptr;
    TfwIntegerField *Adult = nullptr;
    TfwIntegerField *Child = nullptr;
    TfwIntegerField *Infant = nullptr;
    TfwStringField *CndStatus = nullptr;
    TfwBCDField *Payment = nullptr;
    TfwBCDField *Discount = nullptr;
    TfwBCDField *GTplm = nullptr;
    TfwBCDField *Refund = nullptr;
    TfwBCDField *Total = nullptr;
    TfwBCDField *TotalCostPriceAdult = nullptr;
    TfwBCDField *TotalCostPriceChild = nullptr;
    TfwBCDField *TotalCostPriceInfant = nullptr;
    TfwBCDField *TotalSalesPriceAdult = nullptr;
    TfwBCDField *TotalSalesPriceChild = nullptr;
    TfwBCDField *TotalSalesPriceInfant = nullptr;
    TfwStringField *GuideAccount = nullptr;
    TfwStringField *GuideAccountUnits = nullptr;
    TfwStringField *AccountCenter = nullptr;
    TfwSmallintField *UserCode = nullptr;
    TfwDateTimeField *InsertDate = nullptr;
    TfwDateTimeField *EditDate = nullptr;
    TfwSmallintField *AccountingEntryYear = nullptr;
    TfwIntegerField *AccountingEntryNo = nullptr;

    // Whether the company has a sale of that report.
    bool ZReportExists(const QString &zReport);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TluGuides : public TfwLookUpOf<TdcGuides> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluGuides(QObject *owner = nullptr);
};

class TluTours : public TfwLookUpOf<TdcTours> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluTours(QObject *owner = nullptr);
};

} // namespace talvo::pos
