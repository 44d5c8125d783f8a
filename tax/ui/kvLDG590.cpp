/*
 * Checks an identifier and fiscal name with the agency from a small options sheet and, when the
 * opener allows it, replaces the name for the current company. VerifyTaxIdWithAgencyWindow creates
 * the window, fills the sheet through Preset and shows it modally. Execute reads the sheet, sends
 * the check and acts on its outcome. Rename reads the sheet again, so it writes whatever name the
 * sheet holds at that moment. m_offerRename gates the offer of a rename, and m_replaced carries
 * the result back to the opener.
 */
#include "tax/ui/kvLDG590.h"

#include <QPushButton>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tax/kvLDG590Rules.h"

namespace talvo::tax {

TkvLDG590::TkvLDG590(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvLDG590::~TkvLDG590() = default;

void TkvLDG590::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Vertificar NIF en en Agencia Triburaria"));
    TfwDataSheet *sheet = DataSheet();
    TfwDataSheetNode *kind = sheet->AddNode(QStringLiteral("Tipo ID"), QStringLiteral("TipoID"), ntList);
    // The order of the items is part of the logic: Preset selects by position and Execute treats
    // any position other than 0 as the intra-community kind.
    kind->Items() = QStringList {QStringLiteral("NIF"), QStringLiteral("NIF-IVA (Intracomunitario)")};
    kind->SetValue(0);
    sheet->AddNode(QStringLiteral("NIF"), QStringLiteral("NIF"), ntString);
    sheet->AddNode(QStringLiteral("Nombre Fiscal"), QStringLiteral("Nombre"), ntString);
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Verificar"));
    QString product = talvo::State().ApplicationTitle();
    if (product.isEmpty())
        product = SessionState::DefaultApplicationTitle();
    btnUser()->setText(QStringLiteral("Actualizar Nombre en ") + product);
    btnUser()->setFixedWidth(220);
    btnUser()->show();
    // Stays disabled until Execute has an outcome that permits a rename, and then only if the
    // opener offered one.
    btnUser()->setEnabled(false);
    // The file only: the password is read when a check runs and dropped after it.
    m_certificateFile = TkvParametrosEmpresa(SessionConnection, CurrentCompany).GetCertificadoDigital().trimmed();
}

void TkvLDG590::Preset(int kind, const QString &nif, const QString &name, bool offerRename)
{
    // Translates the record's kind into a list position: kind 2 selects item 1 (NIF-IVA), any
    // other kind item 0 (NIF).
    DataSheet()->FindNode(QStringLiteral("TipoID"))->SetValue(kind == 2 ? 1 : 0);
    DataSheet()->FindNode(QStringLiteral("NIF"))->SetValue(nif);
    DataSheet()->FindNode(QStringLiteral("Nombre"))->SetValue(name);
    m_offerRename = offerRename;
}

QString TkvLDG590::nodeText(const QString &name) const
{
    return DataSheet()->FindNode(name)->GetValue().toString();
}

void TkvLDG590::Execute()
{
    // The identifier goes as typed; an empty one stops before any request.
    const QString nif = nodeText(QStringLiteral("NIF"));
    TTaxIdSender sender;
    sender.CompanyTaxId = kvRegistroEmpresaActiva().NIF.trimmed();
    sender.CertificateFile = m_certificateFile;
    TTaxIdCheck check;
    {
        // The inner block ends the hourglass before the outcome is shown, so the message boxes
        // below do not appear under a wait cursor.
        TfwHourglass hourglass;
        QString password = TkvParametrosEmpresa(SessionConnection, CurrentCompany).GetCertificadoContrasenya();
        // The local password is overwritten on both ways out, after a normal return and before an
        // exception travels on to the caller.
        try {
            check = CheckTaxIdWithAgency(DataSheet()->FindNode(QStringLiteral("TipoID"))->GetValue().toInt() != 0, nif,
                nodeText(QStringLiteral("Nombre")), sender, password);
        } catch (...) {
            password.fill(QChar(0));
            throw;
        }
        password.fill(QChar(0));
    }
    switch (check.Outcome) {
    case TTaxIdOutcome::Identified:
        ShowInformation(QStringLiteral("NIF y Nombre Identificados correctamente."));
        if (m_offerRename)
            btnUser()->setEnabled(true);
        break;
    case TTaxIdOutcome::OtherName: {
        const QString text = OtherNameText(check.AgencyName);
        if (!m_offerRename) {
            ShowInformation(text);
            break;
        }
        if (ConfirmYes(text + QStringLiteral("\r\n¿Desea sustituirlo?"), QString(), 1)) {
            btnUser()->setEnabled(true);
            // The agency's name must be in the sheet before Rename runs, because Rename takes the
            // name from there. Rename then asks its own question; declining that one leaves the
            // new name in the sheet but nothing stored.
            DataSheet()->FindNode(QStringLiteral("Nombre"))->SetValue(check.AgencyName);
            Rename();
        }
        break;
    }
    case TTaxIdOutcome::NotIdentified:
        ShowWarning(QStringLiteral("ERROR: NIF o Nombre no identificados"));
        break;
    }
}

void TkvLDG590::DoUserButtonClick(QObject *sender)
{
    if (sender == btnUser())
        Rename();
}

void TkvLDG590::Rename()
{
    const QString name = nodeText(QStringLiteral("Nombre"));
    if (!ConfirmYes(RenameQuestion(name), QString(), 1))
        return;
    QString report;
    {
        TfwHourglass hourglass;
        report = RenameFiscalName(*SessionConnection, CurrentCompany, nodeText(QStringLiteral("NIF")), name);
    }
    if (report.isEmpty())
        ShowWarning(QStringLiteral("No se han encontrado datos con este NIF"));
    else
        ShowInformation(report);
    m_replaced = true;
}

bool VerifyTaxIdWithAgencyWindow(int kind, const QString &nif, const QString &name, bool offerRename)
{
    const QString refusal = TaxIdKindRefusal(kind);
    if (!refusal.isEmpty())
        RaiseStop(refusal);
    auto *window = static_cast<TkvLDG590 *>(CreateModule(QStringLiteral("TkvLDG590")));
    bool replaced = false;
    // The window is filled in the first callback and its result copied out in the second, so
    // nothing here touches the window after the modal call returns.
    ShowModuleModalOwned(
        window, [&] { window->Preset(kind, nif, name, offerRename); },
        [&](int) { replaced = window->NamesReplaced(); });
    return replaced;
}

} // namespace talvo::tax
