#pragma once

#include <QVariant>
#include <memory>

#include "framework/forms/ui/fwModuleStoreForm.h"
#include "reports/fwModulOptionsKinds.h"

class QFrame;
class QPushButton;

namespace talvo {

class TPageDevice;
class TfwDataSheet;

namespace reports {

// The base of the options windows: a parameter sheet over a row of bottom
// buttons. The button pressed decides the output kind (by its tag), then the
// window runs Execute, which each descendant writes. The base also chooses
// the printer, asks the PDF options, signs PDFs and mails documents.
class TfwModuleOptionsForm : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleOptionsForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleOptionsForm() override;

    TfwDataSheet *DataSheet() const { return m_sheet; }
    QFrame *DataSheetPanel() const { return m_sheetPanel; }
    QPushButton *btnOk() const { return m_btnOk; }
    QPushButton *btnCancel() const { return m_btnCancel; }
    QPushButton *btnStart() const { return m_btnStart; }
    QPushButton *btnUser() const { return m_btnUser; }
    QPushButton *btnPrint() const { return m_btnPrint; }
    QPushButton *btnView() const { return m_btnView; }
    QPushButton *btnXML() const { return m_btnXML; }
    QPushButton *btnPDF() const { return m_btnPDF; }

    TfwOptionsButtonsKind ButtonsKind() const { return m_buttonsKind; }
    void SetButtonsKind(int kind);
    TfwOptionsOutputKind OutputKind() const { return m_outputKind; }

    // The printer chosen last and the copies to print (1 to start with).
    QString PrinterName() const { return m_printerName; }
    int Copies = 1;
    // The printer SelectPrinter opened; the descendant prints on it.
    std::unique_ptr<TPageDevice> TakeChosenPrinter();

    // Results of AskPDFOptions, and what the descendant sets for it.
    QString EmailAddress;
    QString DocumentLanguage;
    QString DestinationFolder;
    bool SendByEmail = false;
    QString PDFSettingsName;
    bool SignDigitally = false;
    QString EmailLookupClass;
    QVariant EmailLookupFilter;

    // The window's action, run once per button press; empty here.
    virtual void Execute() { }
    // Sets the output kind from the button's tag and runs Execute under the
    // hourglass; an error reaches the program's handler and the window stays.
    void btnStartClick(QPushButton *button);
    void btnCancelClick();
    void btnUserClick(QObject *sender);
    void RunExecute();

    // The printer set-up dialog; its errors are ignored.
    void PrinterSetup();
    // The print dialog on the user's last printer (the default one when that
    // is no longer installed) and the window's copies. Confirmed: the printer
    // and copies chosen are kept, the name stored for the user, true.
    bool SelectPrinter();
    // The PDF options of a document ("Generar PDF") under `settingsName`:
    // confirmed, the folder, sign and send flags and the address are kept
    // here and the result is true; cancelled, nothing changes.
    virtual bool AskPDFOptions(const QString &settingsName);
    // Prepares a document's mail for the user to review, its subject and
    // body from the texts of the document code in `language`.
    virtual void SendDocumentByEmail(const QString &documentCode, const QString &defaultSubject,
        const QString &documentName, const QString &language, const QString &attachment, const QString &address);
    // Signs a PDF in place with the company's certificate; a failure stops
    // with the signer's text and leaves the file as it was.
    virtual void SignPDFWithCompanyCertificate(const QString &fileName);

    void LoadUserData() override;
    void SaveUserData() override;
    void HandleAction(QAction *action) override;

protected:
    virtual void DoUserButtonClick(QObject *sender) { Q_UNUSED(sender); }
    void ModuleShown() override;

private:
    QPushButton *addButton(const QString &name, const QString &caption, int tag);

    TfwDataSheet *m_sheet = nullptr;
    QFrame *m_sheetPanel = nullptr;
    QFrame *m_buttonPanel = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnStart = nullptr;
    QPushButton *m_btnUser = nullptr;
    QPushButton *m_btnPrint = nullptr;
    QPushButton *m_btnView = nullptr;
    QPushButton *m_btnXML = nullptr;
    QPushButton *m_btnPDF = nullptr;
    QAction *m_actProperties = nullptr;
    int m_captionWidth = -1;
    TfwOptionsButtonsKind m_buttonsKind = bkProcess;
    TfwOptionsOutputKind m_outputKind = okView;
    QString m_printerName;
    std::unique_ptr<TPageDevice> m_chosenPrinter;
};

} // namespace reports
} // namespace talvo
