#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "purchases/PurchaseInvoiceCardRules.h"

class QAction;

// The purchase invoice card ("Factura Compras") on a connection of its own,
// with the invoice's delivery-note lines, and its VAT window ("IVA"), which
// keeps the header's ImporteIVA equal to its rows.
namespace talvo {

class TfwDBGrid;
class TfwConnection;
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasCab;
class TdcFacturasCompras;
class TdcFacturasComprasIVA;
class TqcFacturasComprasLineas;

class TkvPV402 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPV402(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV402() override;

    TdcFacturasCompras *Invoices() const { return m_invoices; }
    TqcFacturasComprasLineas *Lines() const { return m_lines; }
    QAction *PostAction() const { return m_actPost; }
    QAction *DeleteAction() const { return m_actDeleteInvoice; }

    void LoadData() override;
    bool CanClose() override;
    QString BuildDefaultLayout() const override;

    void OpenDeliveryNote();
    void OpenBills();
    void OpenVAT();
    void OpenEntry();
    void PostInvoice();
    void RollBackInvoice();
    void ModifyInvoice();
    void DeleteInvoice();
    void PrintInvoice();
    void OpenSupplier();
    void EditObservations();
    // Sets the observations without the edit guard and saves them.
    void SetObservations(const QString &text);

protected:
    void mfOnCreate() override;
    void AfterConstruction() override;
    void Find() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void ReloadCardData() override;

private:
    void buildCommands();
    void hookEvents();
    void recordChanged();
    bool openedByInvoicing() const;

    TfwConnection *m_connection = nullptr;
    TdcFacturasCompras *m_invoices = nullptr;
    TqcFacturasComprasLineas *m_lines = nullptr;
    TdcAlbaranesComprasCab *m_shipTo = nullptr;
    TfwDBGrid *m_grid = nullptr; // the delivery-note lines the invoice covers
    TPurchaseInvoiceEditGuard m_editGuard;
    bool m_savingObservations = false;
    bool m_closingAfterRollBack = false;
    QAction *m_actPost = nullptr;
    QAction *m_actDeleteInvoice = nullptr;
};

// "IVA": the VAT rows of one invoice, the card's invoice when the card is
// the master.
class TkvPV403 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPV403(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcFacturasCompras *Invoices() const { return m_invoices; }
    TdcFacturasComprasIVA *Rows() const { return m_rows; }

    void LoadData() override;

protected:
    void mfOnCreate() override;

private:
    void selectRows();
    void recalculateVAT();

    TdcFacturasCompras *m_invoices = nullptr;
    TdcFacturasComprasIVA *m_rows = nullptr;
    bool m_shared = false;
    bool m_recalculating = false;
};

} // namespace talvo::purchases
