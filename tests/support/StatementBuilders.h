#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the ledgers the account statement and its ticking are tried on.

// Many lines of one account in one journal entry, written in one statement:
// line n (from 1) is a debit of n when n is odd, a credit of n/2 when even,
// with document "D<n / 3>". Each line's balance is thus known by arithmetic.
struct FxManyLines {
    int company = 1;
    int year = 2024;
    int number = 1;
    QDate date = QDate(2024, 3, 1);
    int state = 1; // Estado
    int type = 1; // Tipo
    int month = 3; // Mes
    QString account = QStringLiteral("57200001");
    int count = 1;
};
void writeManyLines(TestDatabase &db, const FxManyLines &lines);

// The tick of one journal line: Punteo and FechaValor (null date: NULL).
void setLineTick(TestDatabase &db, int company, int year, int number, int line, int punteo, const QDate &fechaValor);
// "Punteo|FechaValor" of every line of an account, by year, entry and line
// (FechaValor as yyyy-MM-dd, empty when NULL).
QStringList lineTicks(TestDatabase &db, const QString &account, int company = 1);

} // namespace talvo::test
