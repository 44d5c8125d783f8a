#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// What a new company starts with, and the steps of the company window that
// other areas own (warehouses, treasury, ledger, signing, interchange). Each
// area fills its own slot when it is linked in; the window skips an empty slot.
namespace talvo {

class TfwConnection;

// The parameters text a new company starts with (every line ends with CR LF):
// the starting values of the declared parameters (StartingCompanyParameters).
QString DefaultCompanyParameters();

// What the very first company of a database is proposed as.
constexpr int FirstCompanyNumber = 1;
QString FirstCompanyName();

// The code a further company is proposed with: one above the highest.
int ProposedCompanyNumber(TfwConnection &connection);
// The refusal of a new company whose code is taken.
QString DuplicateCompanyText(int code);

// Whether the database holds any company yet.
bool DatabaseHasCompany(TfwConnection &connection);

// The decimals of a new company's amounts: cents, as the euro has.
constexpr int NewCompanyDecimals = 2;

// What the company window saves as a new company's Empresa row.
struct TNewCompany {
    int code = 0;
    QString name {};
    QString nif {};
    QDate protectedPeriod {}; // none when not valid
    QString parameters {}; // the Parametros text
};

// Creates a company on `connection` in one transaction: its Empresa row,
// then the areas' steps in this order: base rows, cash desks, the fiscal
// year `fiscalYear`, withholding types. Any failure rolls all of it back and
// goes on to the caller, so no company is ever left half made; only a
// failing fiscal year is undone alone and skipped (it can be added later in
// the ledger). A code already taken is refused (EStop) before anything is written.
void CreateCompany(TfwConnection &connection, const TNewCompany &company, int fiscalYear);

// Imports the model chart of accounts into a new company and, when
// `subaccountLength` is above the model's 8 digits, lengthens its
// sub-accounts, in one transaction. False, with nothing kept, when the
// lengthening did not succeed; other failures roll back and go on to the
// caller. Does nothing (true) without an importer.
bool ImportCompanyModelChart(TfwConnection &connection, int company, int subaccountLength);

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
    // Switches analytic accounting on in the company for the account groups
    // of the ";" list.
    std::function<void(TfwConnection &connection, int company, const QString &groups)> activateAnalytics;

    // A new company's data, in the order they run.
    // The base rows, one entry an area, run in the order the areas added them
    // (AddCompanyBaseRows).
    struct TBaseRows {
        QString area;
        std::function<void(TfwConnection &connection, int company)> insert;
    };
    std::vector<TBaseRows> insertBaseRows;
    std::function<void(TfwConnection &connection, int company)> createCashDesks;
    std::function<void(TfwConnection &connection, int company, int year)> addFiscalYear;
    std::function<void(TfwConnection &connection, int company)> createWithholdingTypes;
    // The model chart of accounts imported into the company (8-digit sub-accounts).
    std::function<void(TfwConnection &connection, int company)> importModelChart;
};

// The program's slots; an area assigns its members at start.
TCompanyWindowSlots &CompanyWindowSlots();

// Adds an area's base rows of a new company after those added before;
// adding the same area again replaces its entry in place.
void AddCompanyBaseRows(const QString &area, std::function<void(TfwConnection &connection, int company)> insert);

} // namespace talvo
