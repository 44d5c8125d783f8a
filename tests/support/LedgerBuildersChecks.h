#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the rows entry checks, deletion and account renumbering read,
// beside the entries of LedgerBuilders.h.

// What a written journal line carries beyond account, sign and amount.
struct FxLineDetail {
    int company = 1;
    int year = 2024;
    int number = 1;
    int line = 1; // as writeJournalEntry numbers them, from 1
    QString centre {}; // Centro; empty: NULL
    QString accountError {}; // CuentaError; empty: NULL
    int invoiceBook = 0; // FacturaLibro: 0 none, 1 received, 2 issued
    int invoiceNumber = 0; // FacturaNumero; 0: NULL
};
void setLineDetail(TestDatabase &db, const FxLineDetail &detail);

// Fecha of an entry header, time of day included.
void setEntryDateTime(TestDatabase &db, int company, int year, int number, const QDateTime &when);
// OrigenDocumento of an entry header.
void setEntryOriginDocument(TestDatabase &db, int company, int year, int number, const QString &document);
// FechaProtegido of a fiscal year (null: none).
void setFiscalYearProtectedDate(TestDatabase &db, int company, int year, const QDate &date);
// FechaBloqueo of an account (null: not locked).
void setAccountLockDate(TestDatabase &db, int company, const QString &account, const QDate &date);
// One account of LDGCuentas, replacing one of the same code.
void writeAccount(TestDatabase &db, int company, const QString &code, const QString &title);
// A cost centre of LDGCentros.
void writeCentre(TestDatabase &db, int company, const QString &code);

// "year/number:Estado" of every entry header of `company`, by key.
QStringList entryStates(TestDatabase &db, int company = 1);

// A link of bank-statement operation `operation` to a journal line.
void writeBankLink(TestDatabase &db, int company, int operation, int year, int number, int line);
// "operation:year/number/line" of every bank link of `company`, in key order.
QStringList bankLinks(TestDatabase &db, int company);

// One VAT-book record of LDGFacturasCab.
struct FxVatRecord {
    int company = 1;
    int year = 2024;
    int book = 1; // Libro: 0 received, 1 issued
    int number = 1;
    QDate date = QDate(2024, 1, 15);
    QString document = QStringLiteral("F-1");
    QString account = QStringLiteral("43000001");
    int siiState = 0; // SII_Estado
    QString csv {}; // SII_CSV; empty: NULL
    QString name {}; // Nombre
    QDate submittedOn {}; // SII_TS_Presentacion; null: NULL
};
// Writes the record, replacing one of the same key.
void writeVatRecord(TestDatabase &db, const FxVatRecord &record);

// One row in each table outside the journal that names an account: a
// customer, a supplier, a bank, a fixed asset (its three accounts) and a
// bill (Efectos.Cuenta, FechaFra `billDate`), each numbered `key`.
struct FxAccountHolders {
    int company = 1;
    int key = 1;
    QString account {};
    QDateTime billDate = QDateTime(QDate(2024, 1, 15), QTime(0, 0));
};
void writeAccountHolders(TestDatabase &db, const FxAccountHolders &holders);

// "table.column=count" for each account column the renumbering rewrites that
// holds `account` in `company`, in a fixed order; zero counts left out.
QStringList accountReferences(TestDatabase &db, int company, const QString &account);

} // namespace talvo::test
