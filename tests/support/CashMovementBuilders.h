#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The collection and payment movements as their tests need them: document
// lines written directly, a method's limit, a bill changed behind a card's
// back, and what the cards wrote, read back as text rows of company 1.
namespace talvo::test {

class TestDatabase;

struct FxCashDocumentLine {
    QString numero = {};
    int linea = 10000;
    int efecto = 0; // 0: NULL
    QString document = {}; // Documento
    QString account = QStringLiteral("43000001"); // Cuenta
    QString pending = QStringLiteral("0"); // ImportePdte
    QString toSettle = QStringLiteral("0"); // ImporteALiquidar
};
void writeCashDocumentLine(TestDatabase &db, const FxCashDocumentLine &line);

// Sets the Limite of a payment method.
void setCashMethodLimit(TestDatabase &db, const QString &code, const QString &limit);
// What another session does to a bill meanwhile: its pending amount changed.
void changeBillPending(TestDatabase &db, int number, const QString &pending);

// "Numero|Linea|Efecto|TipoDocumento|Documento|Cuenta|ImportePdte|ImporteALiquidar" by Numero and Linea
// (amounts with two decimals).
QStringList cashDocumentRows(TestDatabase &db);
// "Numero|ImportePdte|Cancelado|Estado" of every bill by Numero (two decimals).
QStringList billPendingRows(TestDatabase &db);
// The number of journal entries of company 1.
int journalEntryCount(TestDatabase &db);

// A fresh company's desk ready to collect, on any connection: desk "C1"
// (not posting, cash account 57000001) with its method "EFECTIVO" and a
// registered first count, the accounts 57000001 and 43000001 (the method and
// the accounts where the company lacks them), and the
// receivable bill 1 "F-1" of 100 on 43000001.
void writeReadyCashDesk(const QSqlDatabase &db);

} // namespace talvo::test
