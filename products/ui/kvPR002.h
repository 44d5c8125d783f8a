#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"

class QAction;

// The product card: one product of Productos at a time with its stock row in
// the card's warehouse, its field rules and its commands.
namespace talvo {

class TdcContadores;
class TdcProductos;
class TdcProductosCategorias;
class TdcProductosStocks;
class TdcProductosTarifas;
class TdcProductosVariantes;
class TdcProveedores;
class TkvBuscarPorEAN;
class TkvExisteProducto;
class TkvTieneMovimientos;
class TProductCodeCounter;
class TProductModelCopy;
class TPR002Variables;

// "Producto".
class TkvPR002 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPR002(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR002() override;

    TdcProductos *Products() const { return m_products; }
    TdcProductosStocks *Stocks() const { return m_stocks; }
    dataset::DataSet *Variables() const;
    // The warehouse of the stock row, fixed for the window's life.
    QString Warehouse() const { return m_warehouse; }
    TProductCodeCounter *CodeCounter() const { return m_codeCounter; }

    // A new product from a purchase line: the card on a new row with the
    // code (empty: the automatic one), the reference and the usual supplier,
    // shown modally; the code of the row the card ends on.
    QString CreateNewProduct(const QString &codigo, const QString &referencia, int preveedorHabitual);

    void AssignAutomaticCode();
    void AssignAutomaticEAN();
    // A code typed in Codigo: navigates, never renames.
    void CodeChanged(const QString &code);
    // A price typed with VAT sets the tariff without it.
    void SetPriceWithVAT(const QString &text);
    void SelectStockRow();
    void RefreshDerivedData();
    void RunSpecialTariffRecalculation();
    void OpenMeasuresNameBuilder();
    void OpenClassification();

    // Commands.
    void CopyProductFrom(const QString &source);
    void CopyPrevious();
    void CopyModel();
    void Duplicate();
    void CalculateKitCost();
    void OpenECommerce();
    bool ECommerceAvailable() const;
    void OpenLedger();
    void OpenHistory();
    void OpenImage();
    void OpenLinkedFiles();
    void OpenUnitsOfMeasure();
    void OpenUnitsOf(const QString &unit);
    void OpenQuantityDiscounts();
    void OpenStocks();
    void FindByReference();
    void OpenExplorer();

    void Find() override;
    void GoToKey() override;
    // The fields the card's rules work on whose labels fit the standard
    // layout's label column, in one column.
    QString BuildDefaultLayout() const override;

    QString PreviousCode() const { return m_previousCode; }
    bool TariffsPending() const { return m_tariffsPending; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hookFields();
    void hookEvents();
    void buildCommands();
    void applyReadOnlyMode();
    bool editing() const;
    void postFirst();
    void validateCode(const QString &code);
    void validateBarcode(const QString &value);
    void validateTraceability(int value);
    void aliasFollowsName(const QString &newName);
    void showCategoryDescription();
    QString supplierName(int number);
    void checkRestrictedAccess();
    void checkPlantProtection();
    void costChanged();
    // Opens a window of the product by class name; `withKey` hands over the
    // code, `withMaster` the products component.
    void openProductWindow(const QString &className, bool withMaster, bool withKey, bool modal);
    // A new row with the code (empty: the automatic one), the reference and
    // the usual supplier of a purchase line.
    void startNewProduct(const QString &codigo, const QString &referencia, int preveedorHabitual);

    TdcProductos *m_products = nullptr;
    TdcProductosStocks *m_stocks = nullptr;
    TPR002Variables *m_variables = nullptr;
    TkvExisteProducto *m_exists = nullptr;
    TkvBuscarPorEAN *m_barcodes = nullptr;
    TkvTieneMovimientos *m_movements = nullptr;
    TdcProductosCategorias *m_categories = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    TdcContadores *m_counters = nullptr;
    TProductCodeCounter *m_codeCounter = nullptr;
    TProductModelCopy *m_modelCopy = nullptr;

    QString m_warehouse;
    QString m_previousCode;
    QString m_nameBefore;
    QString m_scannedProduct;
    bool m_scanned = false;
    bool m_tariffsPending = false;
    bool m_recalculating = false;
    bool m_assigningEAN = false;
    bool m_openedForNew = false;
    bool m_priceWithVAT = false;
    bool m_classificationOpen = false;
    bool m_moving = false;
    bool m_readOnly = false;

    QAction *m_actAutomaticCode = nullptr;
    QAction *m_actCopyPrevious = nullptr;
    QAction *m_actCopyModel = nullptr;
    QAction *m_actDuplicate = nullptr;
    QAction *m_actECommerce = nullptr;
};

} // namespace talvo
