#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace talvo::test {

class TestDatabase;

// Builders of the ledger rows the accounting tests share.

// One fiscal year of LDGEjercicios (1 January to 31 December unless given).
struct FxFiscalYear {
    int company = 1;
    int year = 2024;
    QDate opening {}; // null: 1 January of the year
    QDate closing {}; // null: 31 December of the year
    int state = 0; // Estado: 0 open, 1 closed
    int entryCounter = 1; // ContadorAsientos
};
// Writes the year, replacing a row of the same company and year.
void writeFiscalYear(TestDatabase &db, const FxFiscalYear &year);

// The small chart of 8-digit sub-accounts in 5 levels: the groups 4, 43,
// 430, 4300 with the customers 43000001 and 43000002, the supplier group
// 40, 400, 4000 with 40000001, and the bank 5, 57, 572, 5720, 57200001.
QStringList smallChartCodes();
// Writes the small chart into `company`, titles "Cuenta <code>".
void writeSmallChart(TestDatabase &db, int company = 1);

// One account of LDGCuentas; empty texts are written as NULL.
struct FxAccount {
    int company = 1;
    QString code {};
    QString title {};
    int status = 0; // Estatus: 0 active, 1 withdrawn
    QString nif {};
    QString tradeName {}; // NombreComercial
    QString freeText1 {}; // LibreTexto1
};
// Writes the accounts, replacing rows of the same company and code.
void writeAccounts(TestDatabase &db, const std::vector<FxAccount> &accounts);
// The codes of a company's accounts in code order.
QStringList accountCodes(TestDatabase &db, int company = 1);
// The title of an account (empty when there is no such account).
QString accountTitle(TestDatabase &db, const QString &code, int company = 1);

// One line of a journal entry: the account, "D" or "H", the amount as text
// ("100.5", so that it reaches the database exactly) and the document
// (NULL when empty).
struct FxEntryLine {
    QString account {};
    QString sign {};
    QString amount {};
    QString document {};
    int model = 0; // Modelo (NULL when 0)
    int modelLine = 0; // ModeloLinea (NULL when 0)
    QString conceptText {}; // Concepto (NULL when empty)
    int invoiceBook = 0; // FacturaLibro (NULL when 0): 1 received, 2 issued
    int invoiceNumber = 0; // FacturaNumero (NULL when 0)
};
// One journal entry of LDGAsientosCab and its lines (numbered from 1).
struct FxJournalEntry {
    int company = 1;
    int year = 2024;
    int number = 1;
    QDate date = QDate(2024, 1, 15);
    int state = 1; // Estado: 0 draft, 1 in the journal
    int type = 1; // Tipo: 0 opening, 1 normal, 2 closing
    int month = 1; // Mes
    std::vector<FxEntryLine> lines {};
};
// Deletes every entry header and line of the company.
void clearJournalEntries(TestDatabase &db, int company = 1);
// The company's fixed assets as "a|b|..." rows of the given columns
// ("Codigo;CuentaAcumulado"), in code order.
QStringList storedAssets(TestDatabase &db, const QString &columns, int company = 1);
// Writes the entry, replacing the header and lines of the same key.
void writeJournalEntry(TestDatabase &db, const FxJournalEntry &entry);
// A company's entry lines of one entry as "Linea|Cuenta|Signo|Importe"
// (the amount with two decimals), in line order.
QStringList journalEntryLines(TestDatabase &db, int year, int number, int company = 1);
// The numbers of a company's entry headers of one year, in number order.
QStringList journalEntryNumbers(TestDatabase &db, int year = 2024, int company = 1);

// One line of a model entry.
struct FxModelLine {
    int line = 10000;
    QString description {};
    QString account {}; // a sub-account, a prefix or empty
    int sign = 0; // 0 none, 1 debit, 2 credit
    QString formula {}; // Importe; empty: asked when applied
    int book = 0; // LibroFras
    int vatKind = 0; // TipoIVA
    int portfolio = 0; // Cartera: 0 none, 1 payments, 2 collections
    int condition = 0; // Condicion: 1 only when not zero
};
// One model-entry header (shared by every company) and its lines.
struct FxModelEntry {
    int code = 1;
    QString description {};
    std::vector<FxModelLine> lines {};
};
// Replaces every model entry (and their lines) with `models`.
void writeModelEntries(TestDatabase &db, const std::vector<FxModelEntry> &models);
// A model's lines as "line|account|sign|formula", in line order.
QStringList modelLines(TestDatabase &db, int code);

// The journal's two code tables: LDGDiarios (numeric codes) and LDGTablaLibre1.
enum class FxCodeTable { Journals, FreeTable };
// One row of a code table; a journal's code is written as a number.
struct FxCodeRow {
    int company = 1;
    QString code {};
    QString description {};
};
// Empties both code tables of every company.
void clearCodeTables(TestDatabase &db);
void writeCodeRows(TestDatabase &db, FxCodeTable table, const std::vector<FxCodeRow> &rows);
// The stored rows as "company|code|description" (or "company|code"), by company and code.
QStringList readCodeRows(TestDatabase &db, FxCodeTable table, bool withDescription = true);

// The fixture ledger of the balance reports, on the small chart (levels of
// 1, 2, 3 and 4 characters and 8-digit sub-accounts). Amounts, every posted
// entry numbered as listed:
//
// Year 2024, 1 January to 31 December:
//   1  opening (Tipo 0, month 0, 1 January): 57200001 D 1000, 40000001 H 1000
//   2..13  month m (1..12, the 15th of month m): 43000001 D 10*m, 57200001 H 10*m
//   14 month 5: 43000002 D 50.5 (centre A01), 40000001 H 50.5 (centre A02)
//   15 closing (Tipo 2, month 13, 31 December): 40000001 D 1050.5,
//      57200001 H 220, 43000001 H 780, 43000002 H 50.5
//   drafts (Estado 0) 16 in month 5 and 17 in month 12: 43000001 D 999, 57200001 H 999
// Year 2025, opening in July: 1 July 2025 to 30 June 2026 (month 1 is July
// 2025, month 7 January 2026):
//   1  opening (month 0, 1 July 2025): 57200001 D 220, 43000001 D 780,
//      43000002 D 50.5, 40000001 H 1050.5
//   2  month 1 (15 July 2025): 43000002 D 25, 57200001 H 25
//   3  month 6 (15 December 2025): 40000001 D 100, 57200001 H 100
//   4  month 7 (15 January 2026): 57200001 D 300, 43000001 H 300
//   5  month 12 (15 June 2026): 43000001 D 40, 57200001 H 40
//   6  closing (month 13, 30 June 2026): 40000001 D 950.5, 57200001 H 355,
//      43000001 H 520, 43000002 H 75.5
//   draft 7 in month 7: 43000001 D 777, 57200001 H 777
// Centres (fixtureCentres): A01, A02 and A03 direct, B01 direct and withdrawn
// (Estatus 1), I01 indirect with a fixed distribution of 60 % to A01 and 40 %
// to A02.
constexpr int kFixtureYear = 2024;
constexpr int kFixtureJulyYear = 2025;

// One analytic centre of LDGCentros.
struct FxCentre {
    int company = 1;
    QString code {};
    QString description {};
    int type = 0; // Tipo: 0 direct, 1 indirect
    int status = 0; // Estatus: 0 active, 1 withdrawn
    QString formula {}; // Formula (NULL when empty)
};
// Writes the centres, replacing rows of the same company and code.
void writeCentres(TestDatabase &db, const std::vector<FxCentre> &centres);
// One row of an indirect centre's distribution (LDGCentrosIndirectosReparto).
struct FxCentreShare {
    int company = 1;
    QString indirect {};
    QString direct {};
    QString percent {}; // PorcentajeReparto as text, "60" or "12.5"
};
// Writes the rows, replacing one of the same company and pair of centres.
void writeCentreShares(TestDatabase &db, const std::vector<FxCentreShare> &shares);
// The centres of the fixture ledger, as listed above.
std::vector<FxCentre> fixtureCentres(int company = 1);
// The entries of the fixture ledger, as listed above (centres of the lines
// are written by writeFixtureLedger).
std::vector<FxJournalEntry> fixtureLedgerEntries(int company = 1);
// Replaces the company's chart, fiscal years, entries, centres and
// distribution with the fixture ledger.
void writeFixtureLedger(TestDatabase &db, int company = 1);

// One line of a user-defined financial statement: text, formula and print
// rule (0 "Si", 1 "No", 2 "Importe > 0", 3 "Importe < 0") of each column.
struct FxFinancialStatementLine {
    int line = 1;
    QString textI {};
    QString formulaI {};
    int printI = 0;
    QString textD {};
    QString formulaD {};
    int printD = 0;
    int style = 0; // EstiloLetra
};
// A statement of LDGInformesCab (shared by every company) with its lines.
struct FxFinancialStatement {
    QString code {};
    QString name {};
    std::vector<FxFinancialStatementLine> lines {};
};
// Writes the statement, replacing one of the same code and its lines.
void writeFinancialStatement(TestDatabase &db, const FxFinancialStatement &statement);

} // namespace talvo::test
