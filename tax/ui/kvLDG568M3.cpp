/*
 * Gathers the options of model 303, calculates the settlement with the carried credit and writes
 * the result as a text file. SetPeriod must come first: it keeps the period text and debtor
 * account and proposes the credit. Execute calculates from the kept text, while the year and
 * period code passed to the file come from the nodes. One settlement object supplies the proposed
 * credit, the figures in the file and the result quoted in the mail, which ties the order of the
 * steps.
 */
#include "tax/ui/kvLDG568M3.h"

#include <QFileInfo>
#include <QVariant>

#include "framework/forms/ui/fwSheetNodeValues.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmBancos.h"
#include "platform/core/FormatFloat.h"
#include "reports/DocumentOutputSources.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDG568M3Rules.h"
#include "tax/kvLDGTotalesFacturas.h"
#include "tax/kvLDG568L.h"
#include "tax/ui/kvLDG568A.h"
#include "tax/ui/kvLDG568L.h"

namespace talvo::tax {

namespace {

// The refund, bank, exemption and folder names double as keys of the stored settings, so a rename
// loses the saved value. Year and period are node names only.
const QString k303YearNode = QStringLiteral("Ejercicio");
const QString k303PeriodNode = QStringLiteral("Periodo");
const QString k303RefundNode = QStringLiteral("DevolucionMensual");
const QString k303BankNode = QStringLiteral("Banco");
const QString k303ExemptNode = QStringLiteral("Exonerado390");
const QString k303FolderNode = QStringLiteral("CarpetaDestino");

} // namespace

void TkvLDG568M3::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Generar Modelo 303"));
    SetButtonsKind(reports::bkDialog);
    m_settlement = new TLDGLiquidacionIVA(this, static_cast<TfwConnection *>(SessionConnection), CurrentCompany);
    m_settlement->Ask = WindowAsk();
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Ejercicio"), k303YearNode, ntInteger);
    TfwDataSheetNode *period = sheet->AddNode(QStringLiteral("Periodo"), k303PeriodNode, ntString);
    QStringList codes;
    ListTaxPeriodCodes(codes);
    period->Items() = codes;
    // This node has an empty name, so FindNode cannot serve to reach it; m_carried is the way to
    // it for the other methods. The caption is built without an account until SetPeriod knows one.
    m_carried = sheet->AddNode(CarriedCreditCaption(QString()), QString(), ntCurrency);
    m_carried->ButtonStyle = 1;
    m_carried->SetValue(QVariant::fromValue(Currency()));
    m_carried->OnButtonClick = [this](TfwDataSheetNode *) {
        // The account is tested at the click, so before SetPeriod, or when no debtor account is
        // set, the button does nothing.
        if (m_account.isEmpty())
            return;
        TfwModuleForm *statement = CreateModule(QStringLiteral("TkvLDG531"));
        statement->Link()->KeyValue = m_account;
        statement->ShowModule();
    };
    sheet->AddNode(QStringLiteral("Ins. Rég. Devolución Mensual"), k303RefundNode, ntBoolean)->SetValue(false);
    sheet->AddNode(QStringLiteral("Cód. Banco Domiciliación"), k303BankNode, ntString)->LookupClass
        = QStringLiteral("TluBancos");
    sheet->AddNode(QStringLiteral("Exonerado de Presentar M.390"), k303ExemptNode, ntBoolean)->SetValue(false);
    TfwDataSheetNode *folder = sheet->AddNode(QStringLiteral("Carpeta Destino Archivo"), k303FolderNode, ntButtonText);
    folder->OnButtonClick = [](TfwDataSheetNode *n) {
        const QString chosen = BrowseForFolder();
        if (!chosen.isEmpty())
            n->SetValue(chosen);
    };
    sheet->EndUpdate();
    sheet->FullExpand();
}

void TkvLDG568M3::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    TfwDataSheet *sheet = DataSheet();
    // Each setting falls back on what its node already holds, so with nothing stored the two check
    // values stay at the false given on creation.
    sheet->FindNode(k303FolderNode)
        ->SetValue(ReadCommonString(k303FolderNode, sheet->FindNode(k303FolderNode)->GetValue().toString()));
    sheet->FindNode(k303RefundNode)
        ->SetValue(ReadCommonBool(k303RefundNode, sheet->FindNode(k303RefundNode)->GetValue().toBool()));
    sheet->FindNode(k303BankNode)
        ->SetValue(ReadCommonString(k303BankNode, sheet->FindNode(k303BankNode)->GetValue().toString()));
    sheet->FindNode(k303ExemptNode)
        ->SetValue(ReadCommonBool(k303ExemptNode, sheet->FindNode(k303ExemptNode)->GetValue().toBool()));
}

void TkvLDG568M3::SetPeriod(const QString &periodFilter)
{
    m_period = periodFilter;
    TDeclarationPeriod period;
    GetDeclarationPeriod(periodFilter, period);
    DataSheet()->FindNode(k303YearNode)->SetValue(period.Year);
    DataSheet()->FindNode(k303PeriodNode)->SetValue(period.PeriodCode);
    // The account has to be fetched before the caption and the balance, which both depend on it.
    // It comes from the settlement entry window's settings, so an account changed there takes
    // effect here at the next SetPeriod.
    m_account = SettlementDebtorAccount();
    m_carried->SetCaption(CarriedCreditCaption(m_account));
    // This replaces any amount typed before, so a call for another period discards the user's
    // edit.
    m_carried->SetValue(QVariant::fromValue(m_settlement->GetCuotaACompensar(periodFilter, m_account)));
}

Currency TkvLDG568M3::CarriedCredit() const
{
    // Reads the node and not the proposal, so an amount the user has changed is the one that
    // counts.
    return NodeMoney(m_carried);
}

void TkvLDG568M3::Execute()
{
    TfwDataSheet *sheet = DataSheet();
    // Read once, so the amount the user confirms is the same one handed to Calculate below.
    const Currency carried = CarriedCredit();
    if (!ConfirmCarriedCredit(carried))
        return;
    const QString folder = sheet->FindNode(k303FolderNode)->GetValue().toString().trimmed();
    // The file name is built on this folder, so an empty one stops the run before any calculation.
    // Blanks alone count as empty because of the trim.
    if (folder.isEmpty())
        RaiseStop(sheet->FindNode(k303FolderNode)->GetCaption() + QStringLiteral(": No puede quedarse sin rellenar."));

    TModel303Options options {.Year = sheet->FindNode(k303YearNode)->GetValue().toInt(),
        .Period = sheet->FindNode(k303PeriodNode)->GetValue().toString(),
        .MonthlyRefund = sheet->FindNode(k303RefundNode)->GetValue().toBool(),
        .Bank = sheet->FindNode(k303BankNode)->GetValue().toString().trimmed(),
        .Exempt390 = sheet->FindNode(k303ExemptNode)->GetValue().toBool()};
    // Without a bank code the lookup is skipped. A code that is not found leaves Swift and Account
    // unset, while Bank still carries the code. Both texts are taken from the record before the
    // component is released.
    if (!options.Bank.isEmpty()) {
        auto *banks = TfwDataComponent::Create<TdcBancos>(this, QString(), SessionConnection, SessionContext());
        if (banks->SelectByPK(options.Bank)) {
            options.Swift = banks->Swift->AsString();
            options.Account = banks->CCC->AsString();
        }
        banks->deleteLater();
    }

    // Must precede BuildModel303Text and the mail body, which both read their amounts from this
    // object.
    m_settlement->Calculate(m_period, carried);
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    const TkvParametrosEmpresa parameters(nullptr, CurrentCompany);
    // A fiscal type of 1 marks the declarant as a natural person and any other value does not. The
    // surnames, given name, fiscal name and company name are passed in either case.
    const TModel303Declarant declarant {.TaxId = company.NIF,
        .NaturalPerson = parameters.GetTipoFiscal() == 1,
        .Surname1 = parameters.GetPersonaFisicaApellido1(),
        .Surname2 = parameters.GetPersonaFisicaApellido2(),
        .GivenName = parameters.GetPersonaFisicaNombre(),
        .FiscalName = parameters.GetNombreFiscal(),
        .CompanyName = company.Nombre,
        .CashBasisRegime = company.RegimenCriterioIVACaja};
    // Negative values stop while the text is built, before the file exists.
    const QString text = BuildModel303Text(*m_settlement, declarant, options);
    const QString fileName = Model303FileName(folder, options.Year, options.Period, company.Nombre);
    WriteModel303File(fileName, text);
    // Set once the file is written and before the offer, so a run stopped earlier leaves the
    // previous name, and the dialog's outcome has no effect on it.
    m_written = fileName;
    offerFile(fileName);
    SetModalResult(mrOk);
    // Reached only after the file was written; a declined credit, an empty folder or a stop while
    // building the text leaves the stored settings as they were.
    storeSettings();
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

void TkvLDG568M3::offerFile(const QString &fileName)
{
    // Taken from the written file and not from the node: /docs/303/a.txt gives /docs/303. The
    // dialog shows this folder and the second option opens it.
    const QString folder = QFileInfo(fileName).absolutePath();
    TfwOptionsDialog dialog;
    dialog.Caption = QStringLiteral("Declaración 303");
    dialog.SetMessage(QStringLiteral("Declaración 303"));
    dialog.Options = {QStringLiteral("Enviar por EMail"), QStringLiteral("Abrir Carpeta con el Archivo Generado"),
        QStringLiteral("Salir")};
    dialog.OptionsDesc = {QString(), folder, QString()};
    // Counting from 0, this preselects opening the folder, and the branches below use the same
    // positions.
    dialog.OptionIndex = 1;
    if (!dialog.Execute())
        return;
    if (dialog.OptionIndex == 0) {
        const QString company = kvRegistroEmpresaActiva().Nombre;
        // The mail quotes the RESULTADO amount, which is why this method belongs after Calculate
        // in Execute.
        SendMail(reports::MailThroughAccount(), QString(), QString(), QStringLiteral("Declaración 303 de ") + company,
            Model303MailBody(m_settlement->Amount(QStringLiteral("RESULTADO"))), fileName);
    } else if (dialog.OptionIndex == 1) {
        ShellOpen(QStringLiteral("explore"), folder, QString(), QString(), 1, true);
    }
}

// Year, period and carried credit are left out, because SetPeriod sets them for each period. The
// keys and types have to match those LoadUserData reads.
void TkvLDG568M3::storeSettings()
{
    TfwDataSheet *sheet = DataSheet();
    WriteCommonString(k303FolderNode, sheet->FindNode(k303FolderNode)->GetValue().toString());
    WriteCommonBool(k303RefundNode, sheet->FindNode(k303RefundNode)->GetValue().toBool());
    WriteCommonString(k303BankNode, sheet->FindNode(k303BankNode)->GetValue().toString());
    WriteCommonBool(k303ExemptNode, sheet->FindNode(k303ExemptNode)->GetValue().toBool());
}

} // namespace talvo::tax
