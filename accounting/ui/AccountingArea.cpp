#include "accounting/ui/AccountingArea.h"

#include "accounting/AccountingParameters.h"
#include "accounting/LedgerCompanyData.h"
#include "accounting/kvLDGCuentasIE.h"
#include "accounting/kvLDGInformesIE.h"
#include "accounting/kvLDGModelosAsientoIE.h"
#include "accounting/LedgerRegeneration.h"
#include "accounting/dmBancosMovimientos.h"
#include "accounting/ui/LedgerBookLookups.h"
#include "accounting/ui/kvLDG500.h"
#include "accounting/ui/kvLDG511.h"
#include "accounting/ui/kvLDG512.h"
#include "accounting/ui/kvLDG521.h"
#include "accounting/ui/kvLDG522.h"
#include "accounting/ui/kvLDG531.h"
#include "accounting/ui/kvLDG531P2.h"
#include "accounting/ui/kvLDG532.h"
#include "accounting/ui/kvLDG533.h"
#include "accounting/ui/kvLDG536.h"
#include "accounting/ui/kvLDG579.h"
#include "accounting/ui/kvLDG591.h"
#include "accounting/ui/kvLDG541.h"
#include "accounting/ui/kvLDG542.h"
#include "accounting/ui/kvLDG542D.h"
#include "accounting/ui/kvLDG544.h"
#include "accounting/ui/kvLDG585.h"
#include "accounting/ui/kvLDG581.h"
#include "accounting/ui/kvLDG584.h"
#include "accounting/ui/kvLDG516.h"
#include "accounting/ui/kvLDG516A.h"
#include "accounting/ui/kvLDG516B.h"
#include "accounting/ui/kvLDG516C.h"
#include "accounting/ui/kvLDG516I.h"
#include "accounting/ui/kvLDGBalanceWindows.h"
#include "accounting/ui/kvLDGJournalTables.h"
#include "accounting/ui/kvLDGResultadoAsientos.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"

namespace talvo::accounting {

void RegisterArea()
{
    RegisterAccountingParameters();
    // A new company's first fiscal year.
    RegisterLedgerCompanyData();
    RegisterBankStatementData();
    RegisterJournalWindows();
    RegisterLedgerBookLookups();
    RegisterPostedEntriesWindow();
    RegisterDraftDiagnosisWindow();
    RegisterLedgerRegenerations(WindowAskText());
    RegisterModelChartImport();
    RegisterEntryModelsLoader();
    RegisterReportModelsLoader();
    RegisterAccountSearchScreens();
    RegisterAccountCard();
    RegisterChartOfAccountsWindow();
    RegisterBalanceWindows();
    RegisterStatementWindows();
    RegisterOpenItemsWindow();
    RegisterStatementPrintWindow();
    RegisterLedgerBookWindows();
    RegisterEntryWindows();
    RegisterTrialBalanceWindows();
    // The summarised journal and the comparative of two years.
    RegisterSummaryJournalWindow();
    RegisterComparativeWindow();
    // The analytic centres, their distribution and the results by centre.
    RegisterCostCentreWindows();
    RegisterCentreResultsWindow();
    // The formula detail of a calculated financial statement.
    RegisterFormulaDetailWindow();
    // The statement generator, its structure editor and the two printouts.
    RegisterStatementGeneratorWindows();
    // Budgets: entering them and the budget balance.
    RegisterBudgetWindows();
    // Fixed assets: the card, its finder, the schedule, the batch and the inventory.
    RegisterAssetCard();
    RegisterAssetSearch();
    RegisterAssetScheduleWindow();
    RegisterAssetAmortisationWindow();
    RegisterAssetInventoryWindow();
    // Year-end closing and reopening, and the accounting utilities.
    RegisterYearEndWindows();
    RegisterLedgerUtilityWindows();
}

} // namespace talvo::accounting
