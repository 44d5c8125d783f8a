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

} // namespace talvo::test
