/*
 * Lets the company window create a fiscal year without calling the ledger directly: registration
 * fills the window's slot with a function that works through a short-lived, company-scoped data
 * component.
 */
#include "accounting/LedgerCompanyData.h"

#include <QObject>

#include "accounting/dmLDG.h"
#include "shell/core/CompanyCreation.h"

namespace talvo {

void AddCompanyFiscalYear(TfwConnection &connection, int company, int year)
{
    QObject owner;
    auto *years = TfwDataComponent::Create<TdcLDGEjercicios>(
        &owner, QStringLiteral("NuevoEjercicio"), &connection, TfwContext {.Company = company});
    years->AddFiscalYearForCompany(company, year);
}

void RegisterLedgerCompanyData()
{
    CompanyWindowSlots().addFiscalYear = AddCompanyFiscalYear;
}

} // namespace talvo
