#include "shell/core/CompanyCreation.h"

#include <QObject>

#include <algorithm>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "shell/core/CompanyParameterDeclarations.h"

namespace talvo {

QString DefaultCompanyParameters()
{
    return StartingCompanyParameters();
}

bool DatabaseHasCompany(TfwConnection &connection)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetSQLText(QStringLiteral("SELECT TOP 1 ID FROM Empresa"));
    q.Open();
    return !q.Eof();
}

int ProposedCompanyNumber(TfwConnection &connection)
{
    const QVariant highest = connection.ADOConnection().scalar(QStringLiteral("SELECT MAX(ID) FROM Empresa"));
    return highest.isNull() ? FirstCompanyNumber : std::max(highest.toInt() + 1, FirstCompanyNumber);
}

QString DuplicateCompanyText(int code)
{
    return QStringLiteral("Ya existe una empresa con el código %1. Indique otro código.").arg(code);
}

QString FirstCompanyName()
{
    return QStringLiteral("EMPRESA 1");
}

namespace {

// Runs `work` inside one more transaction level of `connection`: kept when it
// returns true, undone when it returns false or throws. A step that failed
// with levels of its own still open is unwound with it.
bool ccInOneTransaction(TfwConnection &connection, const std::function<bool()> &work)
{
    TfwTransaction transaction(connection);
    if (!work())
        return false;
    transaction.Commit();
    return true;
}

void ccWriteCompanyRow(TfwConnection &connection, const TNewCompany &company)
{
    QObject owner;
    auto *empresa = TfwDataComponent::Create<TdcEmpresa>(
        &owner, QStringLiteral("dcNewCompany"), &connection, {.Company = company.code});
    empresa->OpenAndAppend();
    empresa->ID->setValue(company.code);
    empresa->Nombre->setValue(company.name);
    empresa->NIF->setValue(company.nif);
    // Left empty the session would round every amount to whole units.
    empresa->Decimales->setValue(NewCompanyDecimals);
    if (company.protectedPeriod.isValid())
        empresa->PeriodoProtegido->setValue(company.protectedPeriod.startOfDay());
    empresa->Parametros->setValue(company.parameters);
    empresa->Post();
}

} // namespace

void CreateCompany(TfwConnection &connection, const TNewCompany &company, int fiscalYear)
{
    const TCompanyWindowSlots areas = CompanyWindowSlots();
    // Said in the user's words before the database refuses the key.
    if (!connection.ADOConnection()
             .scalar(QStringLiteral("SELECT ID FROM Empresa WHERE ID = :ID"), {{QStringLiteral("ID"), company.code}})
             .isNull())
        throw EStop(DuplicateCompanyText(company.code));
    ccInOneTransaction(connection, [&] {
        ccWriteCompanyRow(connection, company);
        for (const TCompanyWindowSlots::TBaseRows &rows : areas.insertBaseRows) {
            if (rows.insert)
                rows.insert(connection, company.code);
        }
        if (areas.createCashDesks)
            areas.createCashDesks(connection, company.code);
        if (areas.addFiscalYear) {
            try {
                ccInOneTransaction(connection, [&] {
                    areas.addFiscalYear(connection, company.code, fiscalYear);
                    return true;
                });
            } catch (const EAbort &) {
                throw;
            } catch (const std::exception &) {
                // Undone on its own: the company is usable without its first
                // fiscal year, which the ledger can add later.
            }
        }
        if (areas.createWithholdingTypes)
            areas.createWithholdingTypes(connection, company.code);
        return true;
    });
}

bool ImportCompanyModelChart(TfwConnection &connection, int company, int subaccountLength)
{
    const TCompanyWindowSlots areas = CompanyWindowSlots();
    if (!areas.importModelChart)
        return true;
    return ccInOneTransaction(connection, [&] {
        areas.importModelChart(connection, company);
        return subaccountLength <= 8 || !areas.lengthenSubaccounts
            || areas.lengthenSubaccounts(connection, company, 8, subaccountLength);
    });
}

TCompanyWindowSlots &CompanyWindowSlots()
{
    static TCompanyWindowSlots areas;
    return areas;
}

void AddCompanyBaseRows(const QString &area, std::function<void(TfwConnection &connection, int company)> insert)
{
    std::vector<TCompanyWindowSlots::TBaseRows> &list = CompanyWindowSlots().insertBaseRows;
    for (TCompanyWindowSlots::TBaseRows &rows : list) {
        if (rows.area == area) {
            rows.insert = std::move(insert);
            return;
        }
    }
    list.push_back({area, std::move(insert)});
}

} // namespace talvo
