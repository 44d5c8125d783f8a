/*
 * Puts two page reports into windows: each mfOnCreate creates its report and hands it to the base
 * window, and Settlement and Summary cast Report() back to that class. SetPeriod works on that
 * report, so it can run only after mfOnCreate. The settlement window also keeps the carried
 * credit's caption and amount in step with the debtor account.
 */
#include "tax/ui/kvLDG568L.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/core/FormatFloat.h"
#include "tax/kvLDG568L.h"
#include "tax/ui/kvLDG568A.h"

namespace talvo::tax {

// Amounts such as 0 or 150 return true without a question, because the comparison short-circuits;
// -150 opens the dialog and its answer is returned.
bool ConfirmCarriedCredit(Currency carried)
{
    return carried >= Currency()
        || ConfirmYesWarning(
            QStringLiteral("¿Confirma la Cuota a Compensar: ") + CurrToStr(carried) + u'?', QString(), 2);
}

// ---- settlement

void TkvLDG568L::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Liquidación IVA"));
    auto report = reports::TfwQueryPageReport::Create<TqrLiquidacionIVA>(SessionContext(), nullptr);
    // The raw pointer outlives the move into SetReport below, since only ownership changes hands
    // and the object stays the same. The button handler relies on this and reads the account at
    // the click, so it follows the latest SetPeriod.
    TqrLiquidacionIVA *settlement = report.get();
    settlement->Settlement()->Ask = WindowAsk();
    if (TfwInputField *carried = settlement->Options().FindField(QStringLiteral("CuotaACompensar")))
        carried->OnButtonClick = [settlement](TfwInputField &) {
            if (settlement->DebtorAccount().isEmpty())
                return;
            TfwModuleForm *statement = CreateModule(QStringLiteral("TkvLDG531"));
            statement->Link()->KeyValue = settlement->DebtorAccount();
            statement->ShowModule();
        };
    SetReport(std::move(report));
}

TqrLiquidacionIVA *TkvLDG568L::Settlement() const
{
    return static_cast<TqrLiquidacionIVA *>(Report());
}

void TkvLDG568L::SetPeriod(const QString &periodFilter)
{
    Settlement()->SetPeriod(periodFilter, SettlementDebtorAccount());
    // A sheet already built shows the new account and amount.
    const TfwInputField *carried = Settlement()->Options().FindField(QStringLiteral("CuotaACompensar"));
    // A missing node is no error, as the report's own field already holds the new caption and
    // amount.
    if (TfwDataSheetNode *node = Sheet()->FindNode(carried->Name())) {
        node->SetCaption(carried->Caption());
        node->SetValue(carried->GetValue());
    }
}

bool TkvLDG568L::RunReport()
{
    // A declined question returns false before the base class starts the report.
    if (!ConfirmCarriedCredit(Settlement()->CuotaACompensar()))
        return false;
    return TfwModulePageReport::RunReport();
}

// ---- summary

void TkvLDG568R::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Resumen IVA"));
    SetReport(reports::TfwQueryPageReport::Create<TqrResumenIVA>(SessionContext(), nullptr));
}

TqrResumenIVA *TkvLDG568R::Summary() const
{
    return static_cast<TqrResumenIVA *>(Report());
}

void TkvLDG568R::SetPeriod(const QString &periodFilter)
{
    Summary()->SetPeriod(periodFilter);
}

} // namespace talvo::tax
