#pragma once

#include <memory>

#include "accounting/LedgerInvoiceCard.h"
#include "framework/forms/ui/fwMFData.h"

// "Factura Recibida" (kvLDG561) and "Factura Emitida" (kvLDG565): one
// invoice of a VAT book, its lines, cash-basis lines and bills in the
// sub-windows of its layout.
namespace talvo {
class TdcLDGFacturasCab;
class TkvLDGInvoiceCardRules;
} // namespace talvo

namespace talvo::tax {

class TkvLDG561 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvLDG561(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG561() override;

    TkvLDGInvoiceCardRules *Rules() const { return m_rules; }
    TdcLDGFacturasCab *Header() const;
    bool Issued() const { return m_issued; }

    // The card of a journal-entry line: entry mode, on the line's invoice.
    void SetEntryLine(const TLDGEntryLineInvoice &line, bool created);

    // The commands of the menus.
    void OpenAccountWindow(const QString &className);
    void ShowSIILog();
    void ResendToSII();
    void NewInvoice();
    void OpenEntry();
    void OpenPdf();
    void OpenTwin();
    void VerifyTaxId();
    void Find() override;
    void NavigateRecord(int direction) override;
    void UpdateEditActions() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    QString BuildDefaultLayout() const override;

protected:
    // The book of the card: received here, issued in kvLDG565.
    virtual bool IssuedBook() const { return false; }
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void DataChanged() override;
    bool CanClose() override;

private:
    void buildMenus();
    void hookButtons();

    TkvLDGInvoiceCardRules *m_rules = nullptr;
    bool m_issued = false;
};

class TkvLDG565 final : public TkvLDG561 {
    Q_OBJECT
public:
    using TkvLDG561::TkvLDG561;

protected:
    bool IssuedBook() const override { return true; }
};

} // namespace talvo::tax
