#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "reports/ui/fwModelRecordDialog.h"

class QAction;
class QMenu;

// The customer card: one customer of the company at a time, the hub of its
// sub-windows, histories and new sales documents.
namespace talvo {
class TdcClientes;
class TdcContadores;
class TdcFormasPago;
} // namespace talvo

namespace talvo::customers {

class TCustomerCard;

// "Cliente".
class TkvVE002 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvVE002(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE002() override;

    TdcClientes *Customers() const { return m_customers; }
    TdcFormasPago *PaymentMethods() const { return m_paymentMethods; }
    TCustomerCard *Card() const { return m_card; }
    // For the prospect card.
    TdcClientes *GetAuxClientes();
    TdcContadores *GetContadores();

    void AssignAutomaticCode();
    void CopyFromModel();
    void PostalCodeSearch();
    void VerifyTaxId();
    void RefreshPaymentMethod();
    void ShowStatusBar();
    void SendMail();
    void OpenECommerce();
    void OpenExplorer();
    void OpenLinkedFiles();
    void OpenAccountStatement();
    // Opens a sub-window of the customer by class name: the customer row is
    // posted first and the card's customer component is its master.
    void OpenSubForm(const QString &className);
    // A new sales document of the customer in the card of `className`.
    void NewSalesDocument(const QString &className);

    void Find() override;
    void GoToKey() override;
    // The columns the card's rules work on whose labels fit the standard
    // layout's label column, in one column.
    QString BuildDefaultLayout() const override;

    bool ReadOnly() const { return m_readOnly; }
    bool SalesmanRestricted() const;
    QAction *AutomaticCodeAction() const { return m_actAutomaticCode; }
    QAction *CopyModelAction() const { return m_actCopyModel; }
    QAction *ECommerceAction() const { return m_actECommerce; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    void buildMenus();
    void hookFields();
    void applyReadOnlyMode();
    bool editing() const;
    void postFirst();
    void openWindow(const QString &className, const QVariant &key, bool withMaster, bool modal);

    TdcClientes *m_customers = nullptr;
    TdcFormasPago *m_paymentMethods = nullptr;
    TCustomerCard *m_card = nullptr;
    bool m_readOnly = false;
    QAction *m_actAutomaticCode = nullptr;
    QAction *m_actCopyModel = nullptr;
    QAction *m_actECommerce = nullptr;
};

// "Copiar Cliente Modelo": the model customer for the one being inserted.
class TkvVE002M : public TfwModelRecordDialog {
    Q_OBJECT
public:
    explicit TkvVE002M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

} // namespace talvo::customers
