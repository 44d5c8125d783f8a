#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What a new company starts with, and the steps of the company window that
// other areas own (warehouses, treasury, ledger, signing, interchange). Each
// area fills its own slot when it is linked in; the window skips an empty slot.
namespace talvo {

class TfwConnection;

// The parameters text a new company starts with (every line ends with CR LF).
QString DefaultCompanyParameters();

// What the very first company of a database is proposed as.
constexpr int FirstCompanyNumber = 1;
QString FirstCompanyName();

// Whether the database holds any company yet.
bool DatabaseHasCompany(TfwConnection &connection);

// The base rows of a new company, one statement a row in insertion order;
// each names the company as :@Empresa.
const QStringList &CompanyBaseRowStatements();
// Runs them one after the other on `connection`; an error stops the rest.
void InsertCompanyBaseRows(TfwConnection &connection, int company);

// The slots. Written by the user-interface thread only.
struct TCompanyWindowSlots {
    // Lookups and windows.
    // The analytic-groups window, preset with a ";" list: the chosen list on
    // OK, none when cancelled.
    std::function<std::optional<QString>(const QString &groups)> chooseAnalyticGroups;
    // Opens the certificate file with the password; raises the signer's
    // error (EStop) when it cannot.
    std::function<void(const QString &path, const QString &password)> testCertificate;

    // Accounting structure, run on the window's connection.
    // Rewrites every sub-account of the company to the new length; false
    // when it did not.
    std::function<bool(TfwConnection &connection, int company, int oldLength, int newLength)> lengthenSubaccounts;
    std::function<void(TfwConnection &connection, int company)> regenerateHigherAccounts;
    std::function<void(TfwConnection &connection)> regenerateLedgerBalanceViews;
    std::function<void(TfwConnection &connection)> regenerateBankBalanceView;
    // Switches analytic accounting on for the account groups of the ";" list.
    std::function<void(TfwConnection &connection, const QString &groups)> activateAnalytics;

    // A new company's data, in the order they run.
    std::function<void(TfwConnection &connection, int company)> insertBaseRows;
    std::function<void(TfwConnection &connection, int company)> createCashDesks;
    std::function<void(TfwConnection &connection, int company, int year)> addFiscalYear;
    std::function<void(TfwConnection &connection, int company)> createWithholdingTypes;
    // The model chart of accounts imported into the company (8-digit sub-accounts).
    std::function<void(TfwConnection &connection, int company)> importModelChart;
};

// The program's slots; an area assigns its members at start.
TCompanyWindowSlots &CompanyWindowSlots();

} // namespace talvo
