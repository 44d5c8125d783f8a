#pragma once

#include <functional>

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModLRep.h"

// The customers and products of a promotion and the promotion listings: by
// promotion, by product and by customer.
namespace talvo {
class TfwConnection;
class TdcPromociones;
class TfwDataComponent;
} // namespace talvo

namespace talvo::customers {

class TPromotionCardRules;
class TPromotionCustomers;
class TPromotionProducts;

// "Promociones Ventas": the promotion card.
class TkvVE081 : public TfwMFData {
    Q_OBJECT
public:
    using TfwMFData::TfwMFData;

    TdcPromociones *Promotions() const { return m_promotions; }
    TPromotionCardRules *Rules() const { return m_rules; }

    void Find() override;
    void GoToKey() override;
    void SelectCustomers();
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadCardData() override;
    void NavigateRecord(int direction) override;
    void DataChanged() override;
    void AfterShowModule() override;

private:
    void codeChanged();

    TdcPromociones *m_promotions = nullptr;
    TPromotionCardRules *m_rules = nullptr;
    bool m_movingCode = false;
};

// "Buscar Promociones Ventas": also the lookup of every promotion code.
class TkvVE080 : public TfwModuleQuery {
    Q_OBJECT
public:
    using TfwModuleQuery::TfwModuleQuery;

    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcPromociones *m_promotions = nullptr;
};

// What the customers' and products' grids share: the promotion as master
// (the caller's when it hands one, else its own selected by the link key),
// its rows as detail, navigation over promotions.
class TkvPromotionRowsGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TdcPromociones *Promotion() const { return m_promotion; }
    void LoadData() override;
    void NavigateRecord(int direction) override;

protected:
    // Binds the promotion and the grid's rows; `select` picks the rows of a code.
    void bindRows(TfwDataComponent *rows, std::function<void(const QString &code)> select);

private:
    TdcPromociones *m_promotion = nullptr;
    TfwDataComponent *m_rows = nullptr;
    bool m_shared = false;
};

// "Promoción a Clientes".
class TkvVE082 : public TkvPromotionRowsGrid {
    Q_OBJECT
public:
    using TkvPromotionRowsGrid::TkvPromotionRowsGrid;
    void mfOnCreate() override;
    TPromotionCustomers *Customers() const { return m_customers; }

    void IncludeCustomerGroup();
    void PickCustomers();
    void ExcludeAllCustomers();

private:
    TPromotionCustomers *m_customers = nullptr;
};

// "Productos en Promoción".
class TkvVE083 : public TkvPromotionRowsGrid {
    Q_OBJECT
public:
    using TkvPromotionRowsGrid::TkvPromotionRowsGrid;
    void mfOnCreate() override;
    TPromotionProducts *Products() const { return m_products; }

    void PickProducts();

private:
    TPromotionProducts *m_products = nullptr;
};

// "Listado de Promociones de Ventas".
class TkvVE084 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado de Productos en Promoción".
class TkvVE085 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado de Clientes con Promociones".
class TkvVE086 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// TkvVE080, TkvVE081, TkvVE082, TkvVE083, TkvVE084, TkvVE085 and TkvVE086.
void RegisterPromotionWindows();

} // namespace talvo::customers
