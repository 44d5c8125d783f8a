#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModelRecordDialog.h"

class QAction;

// The supplier card: one supplier of the company at a time, the hub of its
// companion windows, histories and new purchase documents.
namespace talvo {
class TdcEfectos;
class TdcProveedores;
} // namespace talvo

namespace talvo::purchases {

class TSupplierCard;

// "Proveedor".
class TkvPV002 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPV002(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV002() override;

    TdcProveedores *Suppliers() const { return m_suppliers; }
    TSupplierCard *Card() const { return m_card; }

    void AssignAutomaticCode();
    void CopyFromModel();
    void PostalCodeSearch();
    void VerifyTaxId();
    void ShowStatusBar();
    void SendMail();
    void OpenExplorer();
    void OpenLinkedFiles();
    void OpenAccountStatement();
    // Opens a companion window by class name: the supplier row is posted
    // first and the card's supplier component is its master.
    void OpenSubForm(const QString &className);
    // A new purchase document of the supplier in the card of `className`.
    void NewPurchaseDocument(const QString &className);

    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

    bool ReadOnly() const;
    QAction *AutomaticCodeAction() const { return m_actAutomaticCode; }
    QAction *CopyModelAction() const { return m_actCopyModel; }
    QAction *VerifyTaxIdAction() const { return m_actVerifyTaxId; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    void buildMenus();
    void hookFields();
    void postFirst();
    void openWindow(const QString &className, const QVariant &key, bool withMaster, bool modal);
    void showSuppliers(const QList<int> &codes);

    TdcProveedores *m_suppliers = nullptr;
    TSupplierCard *m_card = nullptr;
    QAction *m_actAutomaticCode = nullptr;
    QAction *m_actCopyModel = nullptr;
    QAction *m_actVerifyTaxId = nullptr;
};

// "Copiar Proveedor Modelo": the model supplier for the one being inserted.
class TkvPV002M : public TfwModelRecordDialog {
    Q_OBJECT
public:
    explicit TkvPV002M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// "Efectos Proveedor": the supplier's pending payables by due date,
// read-only; a row opens its bill card.
class TkvPV002T : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPV002T(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProveedores *Suppliers() const { return m_suppliers; }
    TdcEfectos *Bills() const { return m_bills; }
    void SelectRow() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;

private:
    void selectBills();

    TfwConnection *m_connection = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    TdcEfectos *m_bills = nullptr;
};

} // namespace talvo::purchases
