/*
 * Runs the two windows that decide how a PDF is filed, signed and mailed, with the signing and
 * mailing steps behind them. AskPDFOptions opens the first window and copies its answers into the
 * calling form, which signs and sends through later calls; the second window signs and mails an
 * existing PDF as soon as it is accepted. The settings name has two roles: it prefixes the stored
 * user settings and it is the document code of the mail texts. LoadUserData needs the nodes that
 * mfOnCreate adds, because their values are its defaults.
 */
#include "reports/ui/fwPDFOptions.h"

#include <QPointer>
#include <functional>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "platform/sign/DigitalSigner.h"
#include "reports/DocumentOutputSources.h"
#include "reports/dmTextoEmails.h"

namespace talvo::reports {

namespace {

// These names key the sheet's nodes, and the folder and sign names are also appended to the
// settings name for storage: settings name ABC keeps its folder under ABCCarpeta. Changing either
// text loses sight of what users have saved.
const QString kPdfFolderNode = QStringLiteral("Carpeta");
const QString kPdfSignNode = QStringLiteral("Firmar");
const QString kPdfSendNode = QStringLiteral("EnviarPorEmail");
const QString kPdfAddressNode = QStringLiteral("DireccionEmail");
const QString kPdfMailTextsNode = QStringLiteral("TextoEmail");
// The window that edits the mail texts; it belongs to the master data.
const QString kMailTextsWindow = QStringLiteral("TkvGN046");

// The "eMail" group's address and texts nodes, after an optional send node.
void addMailNodes(TfwDataSheet *sheet, bool withSendNode, std::function<void()> editTexts)
{
    TfwDataSheetNode *group = sheet->AddNode(QStringLiteral("eMail"), QStringLiteral("email"), ntGroup);
    // Sending starts ticked in every new window, as LoadUserData restores no value for it.
    if (withSendNode)
        sheet->AddChildNode(group, QStringLiteral("Enviar"), ntBoolean, kPdfSendNode)->SetValue(true);
    sheet->AddChildNode(group, QStringLiteral("Dirección"), ntString, kPdfAddressNode);
    TfwDataSheetNode *texts = sheet->AddChildNode(group, QStringLiteral("Parámetros"), ntButtonText, kPdfMailTextsNode);
    // The node keeps its own copy of the callback, which runs long after this function has
    // returned.
    texts->OnButtonClick = [editTexts = std::move(editTexts)](TfwDataSheetNode *) { editTexts(); };
}

TfwDataSheetNode *pdfNode(const TfwModuleOptionsForm *form, const QString &name)
{
    return form->DataSheet()->NodeByName(name);
}

} // namespace

void SignPdfWithCompanyCertificate(const QString &fileName)
{
    sign::TDigitalSigner signer;
    {
        TCompanyCertificate certificate = CompanyCertificate();
        signer.CertificateFile = certificate.file;
        // Moved straight into the signer, which wipes it after the job.
        signer.CertificatePassword = std::move(certificate.password);
    }
    try {
        // The signer writes a temporary file and replaces the target only when complete.
        signer.SignPDF(fileName, fileName);
    } catch (const sign::SignError &e) {
        // What the user reads, shown as the framework's stop rather than an unexpected error.
        throw EStop(e.message());
    }
}

void EditDocumentMailTexts(const QString &documentCode)
{
    // The window may be gone when the modal call returns; the QPointer is then null and Free is
    // skipped.
    QPointer<TfwModuleForm> form = CreateModule(kMailTextsWindow);
    form->Link()->KeyValue = documentCode;
    form->ShowModuleModal();
    if (form)
        form->Free();
}

// ---- base steps

bool TfwModuleOptionsForm::AskPDFOptions(const QString &settingsName)
{
    // Returns true only for an accepted window. Otherwise the address, folder and both flags of
    // this form keep their earlier values, though PDFSettingsName has already changed.
    TfwHourglass hourglass;
    PDFSettingsName = settingsName;
    QPointer<TfwPDFOptions> options = new TfwPDFOptions(nullptr, settingsName);
    // Creation has to be finished first: the lookups below need the nodes that mfOnCreate adds.
    detail::finishCreate(options, QStringLiteral("TfwPDFOptions"));
    TfwDataSheetNode *address = pdfNode(options, kPdfAddressNode);
    address->SetValue(EmailAddress);
    if (!EmailLookupClass.isEmpty())
        address->LookupClass = EmailLookupClass;
    int result = mrCancel;
    {
        // The hourglass above lasts for the whole function; this lifts it just while the user
        // answers.
        TfwNormalCursorWhileAsking asking;
        result = options->ShowModuleModal();
    }
    // The address pointer leads into the window's sheet, so it must not be read once the window is
    // gone.
    if (!options)
        return false;
    const bool confirmed = result == mrOk;
    if (confirmed) {
        // The answers live in the window's nodes and are copied out before Free.
        EmailAddress = address->GetValue().toString();
        DestinationFolder = pdfNode(options, kPdfFolderNode)->GetValue().toString();
        SendByEmail = pdfNode(options, kPdfSendNode)->GetValue().toBool();
        SignDigitally = pdfNode(options, kPdfSignNode)->GetValue().toBool();
    }
    options->Free();
    return confirmed;
}

void TfwModuleOptionsForm::SendDocumentByEmail(const QString &documentCode, const QString &defaultSubject,
    const QString &documentName, const QString &language, const QString &attachment, const QString &address)
{
    const TDocumentMail mail = BuildDocumentMail(Session().Connection(), SessionContext(), documentCode, defaultSubject,
        documentName, language, CurrentCompanyName());
    SendMail(MailThroughAccount(), address, QString(), mail.subject, mail.body, attachment);
}

void TfwModuleOptionsForm::SignPDFWithCompanyCertificate(const QString &fileName)
{
    SignPdfWithCompanyCertificate(fileName);
}

// ---- "Generar PDF"

TfwPDFOptions::TfwPDFOptions(QWidget *owner, const QString &settingsName)
    : TfwModuleOptionsForm(owner)
    , m_settingsName(settingsName)
{
}

void TfwPDFOptions::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Generar PDF"));
    SetButtonsKind(bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *folder = sheet->AddNode(QStringLiteral("Carpeta Destino"), kPdfFolderNode, ntButtonText);
    folder->SetValue(GetMyDocumentsFolder());
    folder->OnButtonClick = [this](TfwDataSheetNode *) { PickFolder(); };
    sheet->AddNode(QStringLiteral("Firmar Digitalmente"), kPdfSignNode, ntBoolean)->SetValue(false);
    addMailNodes(sheet, true, [this] { EditMailTexts(); });
    sheet->EndUpdate();
    sheet->FullExpand();
}

void TfwPDFOptions::LoadUserData()
{
    TfwModuleOptionsForm::LoadUserData();
    TfwDataSheetNode *folder = pdfNode(this, kPdfFolderNode);
    // The node's present value is the fallback, so a user with nothing stored keeps the documents
    // folder set by mfOnCreate.
    folder->SetValue(ReadString(m_settingsName + kPdfFolderNode, folder->GetValue().toString()));
    TfwDataSheetNode *sign = pdfNode(this, kPdfSignNode);
    sign->SetValue(ReadBool(m_settingsName + kPdfSignNode, sign->GetValue().toBool()));
}

// Neither signs nor mails. It stores two settings and closes with mrOk, the result on which
// AskPDFOptions reads the nodes.
void TfwPDFOptions::Execute()
{
    const QString folder = pdfNode(this, kPdfFolderNode)->GetValue().toString();
    const bool sign = pdfNode(this, kPdfSignNode)->GetValue().toBool();
    WriteString(m_settingsName + kPdfFolderNode, folder);
    WriteBool(m_settingsName + kPdfSignNode, sign);
    CloseWithResult(mrOk);
}

void TfwPDFOptions::PickFolder()
{
    const QString chosen = BrowseForFolder();
    // An empty result keeps the folder already in the node.
    if (!chosen.isEmpty())
        pdfNode(this, kPdfFolderNode)->SetValue(chosen);
}

void TfwPDFOptions::EditMailTexts()
{
    EditDocumentMailTexts(m_settingsName);
}

// ---- "Enviar PDF"

TfwPDFOptionsEmailReport::TfwPDFOptionsEmailReport(QWidget *owner, const QString &settingsName)
    : TfwModuleOptionsForm(owner)
    , m_settingsName(settingsName)
{
}

void TfwPDFOptionsEmailReport::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Enviar PDF"));
    SetButtonsKind(bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Firmar Digitalmente"), kPdfSignNode, ntBoolean)->SetValue(false);
    // There is no send node here, since accepting this window is itself the order to send.
    addMailNodes(sheet, false, [this] { EditMailTexts(); });
    sheet->EndUpdate();
    sheet->FullExpand();
}

void TfwPDFOptionsEmailReport::LoadUserData()
{
    TfwModuleOptionsForm::LoadUserData();
    TfwDataSheetNode *sign = pdfNode(this, kPdfSignNode);
    sign->SetValue(ReadBool(m_settingsName + kPdfSignNode, sign->GetValue().toBool()));
}

void TfwPDFOptionsEmailReport::Execute()
{
    const bool sign = pdfNode(this, kPdfSignNode)->GetValue().toBool();
    // A failed signing stops here: no mail, the window stays open.
    if (sign)
        SignPdfWithCompanyCertificate(PDFFileName);
    // Signing works in place on PDFFileName, so it has to come before this call for the signed
    // file to be the one attached. An exception from the mail step leaves the stored flag
    // unchanged and skips the close.
    SendReportByEmail(
        m_settingsName, DefaultSubject, Language, PDFFileName, pdfNode(this, kPdfAddressNode)->GetValue().toString());
    WriteBool(m_settingsName + kPdfSignNode, sign);
    CloseWithResult(mrOk);
}

void TfwPDFOptionsEmailReport::SendReportByEmail(const QString &documentCode, const QString &defaultSubject,
    const QString &language, const QString &attachment, const QString &address)
{
    // Unlike the mail built in SendDocumentByEmail, this one is given no document name.
    const TDocumentMail mail = BuildReportMail(
        Session().Connection(), SessionContext(), documentCode, defaultSubject, language, CurrentCompanyName());
    SendMail(MailThroughAccount(), address, QString(), mail.subject, mail.body, attachment);
}

void TfwPDFOptionsEmailReport::EditMailTexts()
{
    EditDocumentMailTexts(m_settingsName);
}

} // namespace talvo::reports
