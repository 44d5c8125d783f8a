#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of bank-statement lines and their reconciliation pairs.

// One line of BancosMovimientos; the amount as text ("100.5") so that it
// reaches the database exactly. Empty texts are written as NULL.
struct FxStatementLine {
    int company = 1;
    QString bank = QStringLiteral("B1"); // Banco
    QDate date = QDate(2026, 3, 1); // FechaOperacion and FechaValorOperacion
    QString sign = QStringLiteral("H"); // SignoOperacion
    QString amount = QStringLiteral("0"); // ImporteOperacion
    QString conceptText = {}; // ConceptoOperacion
    QString commonCode = QStringLiteral("04"); // CodConceptoComun
    QString ownCode = QStringLiteral("123"); // CodConceptoPropio
};
// Writes the line; its NumOperacion (numbered by the server).
int writeStatementLine(TestDatabase &db, const FxStatementLine &line);
// Deletes every statement line and pair of every company.
void clearStatementLines(TestDatabase &db);
// One pair of a statement line with a journal line.
void writeReconciliationPair(TestDatabase &db, int numOperacion, int year, int number, int line, int company = 1);
// Every pair as "NumOperacion|Ejercicio|Numero|Linea", in that order.
QStringList reconciliationPairs(TestDatabase &db);
// The NumOperacion of every statement line, in number order.
QStringList statementLineNumbers(TestDatabase &db);
// Every statement line as "Banco|FechaOperacion (yyyy-MM-dd)|SignoOperacion|
// ImporteOperacion (two decimals)|ConceptoOperacion", in number order.
QStringList statementLines(TestDatabase &db);

} // namespace talvo::test
