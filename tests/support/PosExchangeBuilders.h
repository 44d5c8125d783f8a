#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace talvo::test {

class TestDatabase;

// The company the sends to the shops' point-of-sale manager and to the
// handheld devices are written from: VAT types, a category, tariffs (TPV1
// of Tipo 2; MAYOR and ESPECIAL for the devices), products with tariff
// rows (one ending `today`, one without dates, two rows of MAYOR), a linked
// product (P002) and one whose link does not exist (P001), customers with special
// prices, a contact, ship-to addresses and a payment account, payment
// methods, a delivery note, an invoice and receivables. Texts hold the
// characters the files must handle: "|", a tab, line breaks, ";", double
// quotes and apostrophes. Replaces the rows the suite wrote before.
void writePosExchangeCompany(TestDatabase &db, const QDate &today);

// The shops' warehouses T07 (shop 7) and T08 (shop 8), the warehouse
// "Central" of no shop, and transfers: 1 (1 March 2026: P001 x5 and P002 x2
// into T07), 2 (2 March: P001 x3 into T07, P001 x4 and P003, not sent to
// the shops, into T08), 3 (into "Central" only) and 4 (into T07, sent
// already).
void writePosExchangeTransfers(TestDatabase &db);

// A transfer line into a warehouse: a header of its own (EnviadoATPV 0)
// with that one line, committed at once.
struct FxTransferLine {
    int number = 0;
    QDate date = {};
    QString product = {};
    QString units = QStringLiteral("1");
    QString warehouse = QStringLiteral("T07");
};
void writeTransfer(TestDatabase &db, const FxTransferLine &line);

// "number=EnviadoATPV" of the company's transfers, by number, joined by ",".
QString transferSentFlags(TestDatabase &db);

// Marks the products and customers changed at `when` ("yyyy-MM-dd hh:mm:ss"):
// the ones named, every other one an hour before it.
void setChangedAt(TestDatabase &db, const QString &when, const QStringList &products, const QList<int> &customers);

} // namespace talvo::test
