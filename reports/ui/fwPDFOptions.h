#pragma once

#include "reports/ui/fwModulOptions.h"

// The PDF options of documents: where the file goes, whether it is signed
// with the company's certificate and whether it is mailed ("Generar PDF"),
// and the page reports' window that signs and mails a PDF already written
// ("Enviar PDF").
namespace talvo::reports {

class TfwPDFOptions : public TfwModuleOptionsForm {
    Q_OBJECT
public:
    TfwPDFOptions(QWidget *owner, const QString &settingsName);

    QString SettingsName() const { return m_settingsName; }

    // "Aceptar": closes with OK and keeps the folder and the sign flag for
    // the user under the settings name; send flag and address are not kept.
    void Execute() override;
    void LoadUserData() override;
    void PickFolder();
    void EditMailTexts();

protected:
    void mfOnCreate() override;

private:
    QString m_settingsName;
};

class TfwPDFOptionsEmailReport : public TfwModuleOptionsForm {
    Q_OBJECT
public:
    TfwPDFOptionsEmailReport(QWidget *owner, const QString &settingsName);

    QString SettingsName() const { return m_settingsName; }
    // Set by the page report before the window is shown.
    QString Language;
    QString DefaultSubject;
    QString PDFFileName;

    // Signs the file when asked, prepares the mail, keeps the sign flag.
    void Execute() override;
    void LoadUserData() override;
    void EditMailTexts();
    void SendReportByEmail(const QString &documentCode, const QString &defaultSubject, const QString &language,
        const QString &attachment, const QString &address);

protected:
    void mfOnCreate() override;

private:
    QString m_settingsName;
};

// Signs a PDF in place with the open company's certificate. A signing that
// fails stops with the signer's text and leaves the file as it was.
void SignPdfWithCompanyCertificate(const QString &fileName);
// The mail texts of a document code ("Tabla Texto Emails"), modally.
void EditDocumentMailTexts(const QString &documentCode);

} // namespace talvo::reports
