#pragma once

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFieldList.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "goodsstorage/MFSProductos.h"
#include "reports/ui/fwModLRep.h"

class QAction;

// The storage-product windows: the search, the card, the listing, the two
// lot-stock pickers, the processing tolerances of a company product and
// the storage-time tariffs.
namespace talvo {
class TfwConnection;
class TdcProductos;
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSProductos;
class TdcMFSProcesos;
class TdcMFSTarifasPermanencia;

// "Buscar Productos MFS": shown modally it returns the chosen product's
// key, else it opens the card on it.
class TkvMF010 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvMF010(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TdcMFSProductos *m_products = nullptr;
};

// "Producto MFS".
class TkvMF002 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvMF002(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcMFSProductos *Products() const { return m_products; }
    TMFSProductCard *Card() const { return m_card; }
    QAction *AssignAction() const { return m_assign; }
    QAction *CopyAction() const { return m_copy; }
    void NewProduct();
    void AssignAutomaticCode();
    void CopyPrevious();
    void OpenLinkedFiles();
    void Find() override;
    void GoToKey() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcMFSProductos *m_products = nullptr;
    TMFSProductCard *m_card = nullptr;
    QAction *m_assign = nullptr;
    QAction *m_copy = nullptr;
};

// "Listado Productos MFS".
class TkvMF011 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// The lot-stock pickers: the opener sets the filter, shows the window
// modally and, on OK, reads the pick.
class TkvMFStockPicker : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TMFSPickerFilter Filter;
    TMFSPickedLot Picked;
    TMFSStockPicker *Picker() const { return m_picker; }
    void SelectRow() override;

protected:
    TkvMFStockPicker(TMFSStockPicker::Kind kind, QWidget *owner, bool embedded, QObject *master);
    void mfOnCreate() override;
    void LoadData() override;

private:
    TMFSStockPicker::Kind m_kind;
    TMFSStockPicker *m_picker = nullptr;
};

// "... Stocks por Partidas": the lots of one product.
class TkvMF002F final : public TkvMFStockPicker {
    Q_OBJECT
public:
    explicit TkvMF002F(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// "... Stocks Cliente por Partida": the lots of one customer.
class TkvMF002C final : public TkvMFStockPicker {
    Q_OBJECT
public:
    explicit TkvMF002C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// "MFS" + product: the processing tolerances of a company product.
class TkvMF016 : public TfwModuleFieldList {
    Q_OBJECT
public:
    explicit TkvMF016(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcProductos *Product() const { return m_product; }
    TdcMFSProcesos *Tolerances() const { return m_tolerances; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcProductos *m_product = nullptr;
    TdcMFSProcesos *m_tolerances = nullptr;
};

// "Tarifas Permanencia Stock".
class TkvMF017 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvMF017(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcMFSTarifasPermanencia *Tariffs() const { return m_tariffs; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TdcMFSTarifasPermanencia *m_tariffs = nullptr;
};

} // namespace talvo::goodsstorage
