/*
 * Builds two option sheets and runs the accounting calls behind them, one posting the VAT
 * settlement entry and one closing the VAT period. In both windows mfOnCreate makes the nodes,
 * SetPeriod proposes a date in them, and Execute reads the nodes back, so a date the user edits
 * wins over the proposal. One table describes the four account nodes, and creating, loading,
 * reading and storing them all walk that table. SettlementDebtorAccount creates a settlement
 * window it does not show, to learn which account the user's settings yield.
 */
#include "tax/ui/kvLDG568A.h"

#include <QVariantList>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/ui/fwModules.h"
#include "tax/kvLDGTotalesFacturas.h"

namespace talvo::tax {

namespace {

const QString kEntryDateNode = QStringLiteral("FechaAsiento");
const QString kCloseDateNode = QStringLiteral("Periodo");

// The name serves both as the node's name and as the key of the stored user value, so renaming an
// entry loses the account saved under it. DebtorAccount looks up one of these names as a literal
// and has to change with it.
struct TSettlementAccountNode {
    const char *caption;
    const char *name;
    QString TSettlementAccounts::*member;
};
const TSettlementAccountNode kSettlementAccountNodes[] = {
    {"Cuenta H.P. Deudor por IVA", "CtaHPDeudorPorIVA", &TSettlementAccounts::Deudor},
    {"Cuenta H.P. Acreedor por IVA", "CtaHPAcreedorPorIVA", &TSettlementAccounts::Acreedor},
    {"Cuenta H.P. IVA Soportado", "CtaHPIVASoportado", &TSettlementAccounts::Soportado},
    {"Cuenta H.P. IVA Repercutido", "CtaHPIVARepercutido", &TSettlementAccounts::Repercutido},
};

// SetPeriod tests the returned date before using it, as the period text need not yield one.
QDate settlementLastDay(const QString &periodFilter)
{
    TDeclarationPeriod period;
    GetDeclarationPeriod(periodFilter, period);
    return period.ToDate;
}

} // namespace

// ---- settlement entry

void TkvLDG568A::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Asiento Liquidación IVA"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Fecha Asiento"), kEntryDateNode, ntDate);
    const TSettlementAccounts defaults;
    for (const TSettlementAccountNode &a : kSettlementAccountNodes) {
        TfwDataSheetNode *node = sheet->AddNode(QLatin1String(a.caption), QLatin1String(a.name), ntButtonText);
        node->SetValue(defaults.*a.member);
        // An invalid or empty pick leaves the node as it was, so leaving the picker without a
        // choice does not blank the account.
        node->OnButtonClick = [](TfwDataSheetNode *n) {
            const QVariant picked = PickModuleKey(QStringLiteral("TkvLDG512D"), n->GetValue());
            if (picked.isValid() && !picked.toString().isEmpty())
                n->SetValue(picked.toString());
        };
    }
    sheet->EndUpdate();
    sheet->FullExpand();
}

void TkvLDG568A::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    const TSettlementAccounts defaults;
    // The fallback is the same built-in account that mfOnCreate put in the node, so a user with
    // nothing stored keeps the defaults.
    for (const TSettlementAccountNode &a : kSettlementAccountNodes)
        DataSheet()->FindNode(QLatin1String(a.name))->SetValue(ReadString(QLatin1String(a.name), defaults.*a.member));
}

QString TkvLDG568A::DebtorAccount() const
{
    return DataSheet()->FindNode(QStringLiteral("CtaHPDeudorPorIVA"))->GetValue().toString();
}

void TkvLDG568A::SetPeriod(const QString &periodFilter)
{
    m_period = periodFilter;
    const QDate last = settlementLastDay(periodFilter);
    // A period ending on 31 March proposes 1 April of the same year. An invalid last day, or one
    // in the year 9999, leaves the date node untouched.
    if (last.isValid() && last.year() < 9999)
        DataSheet()->FindNode(kEntryDateNode)->SetValue(last.addDays(1));
}

void TkvLDG568A::Execute()
{
    TSettlementAccounts accounts;
    for (const TSettlementAccountNode &a : kSettlementAccountNodes)
        accounts.*a.member = DataSheet()->FindNode(QLatin1String(a.name))->GetValue().toString().trimmed();
    const QDate date = DataSheet()->FindNode(kEntryDateNode)->GetValue().toDate();
    // The date is checked before anything is posted, so an empty one stops the run with no entry
    // written and no account stored.
    if (!date.isValid())
        RaiseStop(QStringLiteral("Fecha Asiento: No puede quedarse sin rellenar."));
    const TSettlementEntryResult written = WriteSettlementEntry(
        static_cast<TfwConnection *>(SessionConnection), CurrentCompany, m_period, date, accounts);
    // Storing comes after the entry is written, so a run that fails there keeps the accounts saved
    // earlier. The values stored are the trimmed ones used for the entry.
    for (const TSettlementAccountNode &a : kSettlementAccountNodes)
        WriteString(QLatin1String(a.name), accounts.*a.member);
    SetModalResult(mrOk);
    // The new entry opens by its year and number, in that key order. Without a positive number
    // nothing opens, yet the window still closes with mrOk.
    if (written.Numero > 0) {
        TfwModuleForm *entry = CreateModule(QStringLiteral("TkvLDG521"));
        entry->Link()->KeyValue = QVariantList {int(written.Ejercicio), written.Numero};
        ShowModuleModalOwned(entry);
    }
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

QString SettlementDebtorAccount()
{
    // LoadUserData has to run before DebtorAccount, which otherwise reads the built-in default
    // from the node. The account is copied out before Free, and the catch block frees the window
    // when loading throws.
    auto *window = static_cast<TkvLDG568A *>(CreateModule(QStringLiteral("TkvLDG568A")));
    QString account;
    try {
        window->LoadUserData();
        account = window->DebtorAccount();
    } catch (...) {
        window->Free();
        throw;
    }
    window->Free();
    return account;
}

// ---- period close

void TkvLDG568C::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cerrar Periodo IVA"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Contabilización IVA Cerrado hasta el"), kCloseDateNode, ntDate);
    sheet->EndUpdate();
}

void TkvLDG568C::SetPeriod(const QString &periodFilter)
{
    const QDate proposed
        = ProposedVATCloseDate(static_cast<TfwConnection *>(SessionConnection), CurrentCompany, periodFilter);
    // Without a valid proposal the node is emptied, and Execute then refuses to close until the
    // user enters a date.
    DataSheet()->FindNode(kCloseDateNode)->SetValue(proposed.isValid() ? QVariant(proposed) : QVariant());
}

void TkvLDG568C::Execute()
{
    const QDate date = DataSheet()->FindNode(kCloseDateNode)->GetValue().toDate();
    if (!date.isValid())
        RaiseStop(QStringLiteral("Contabilización IVA Cerrado hasta el: No puede quedarse sin rellenar."));
    CloseVATPeriod(static_cast<TfwConnection *>(SessionConnection), CurrentCompany, date);
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo::tax
