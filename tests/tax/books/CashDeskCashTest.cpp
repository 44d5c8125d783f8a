// The cash taken at the cash desks per tax identifier over a year and per
// document over a period, on PostgreSQL.
#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/Field.h"
#include "tax/kvLDG347Caja.h"
#include "tax/kvLDGTotalesFacturas.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

// One payment line of a movement. With the defaults, `{.amount = "100"}` is 100 of cash coming in;
// a refund sets `sign` to 1 and keeps the amount positive, so the sign never goes into the text.
// Designated initializers must follow this member order.
struct FxPayment {
    QString method = QStringLiteral("EFECTIVO");
    int sign = 0; // 0 money in
    QString amount;
};

// Rows are written through `s_db` with fixed SQL and builders, while the classes under test read
// them through `m_conn`.
class CashDeskCashTest : public test::LedgerTest<CashDeskCashTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_cashdeskcash")); }

    void SetUp() override
    {
        test::LedgerTest<CashDeskCashTest>::SetUp();
        // The database is opened once for the suite but this runs before each test, and numbers
        // such as M1 come back in several tests, so the tables have to start empty.
        s_db->exec(
            QStringLiteral("DELETE FROM CajasMovimientosFormasPago; DELETE FROM CajasMovimientosDocumentos; "
                           "DELETE FROM CajasMovimientos; DELETE FROM CajasFormasPago; DELETE FROM FacturasVentas; "
                           "DELETE FROM LDGCuentas"));
        // Two methods of type 0 and one of type 1. Only amounts paid by the type 0 methods appear
        // in the expected totals; EFECTIVO2 lets one movement hold two cash lines under different
        // methods.
        test::writeCashMethod(*s_db, QStringLiteral("EFECTIVO"), 0);
        test::writeCashMethod(*s_db, QStringLiteral("TARJETA"), 1);
        test::writeCashMethod(*s_db, QStringLiteral("EFECTIVO2"), 0);
        // Each account has its own NIF, so a result row shows which account the money was taken
        // from.
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("43000001"), .title = QStringLiteral("Uno"), .nif = QStringLiteral("11111111H")},
                {.code = QStringLiteral("43000002"),
                    .title = QStringLiteral("Dos"),
                    .nif = QStringLiteral("22222222J")}});
        // F1 carries a NIF that belongs to neither account, which tells a total taken by invoice
        // from one taken by account. F2 has none, for the cases that must skip it.
        invoice(QStringLiteral("F1"), QStringLiteral("B12345678"));
        invoice(QStringLiteral("F2"), QString());
    }

    static void invoice(const QString &numero, const QString &nif)
    {
        test::writeSalesInvoice(*s_db, {.numero = numero});
        // An empty `nif` is stored as SQL NULL and not as an empty text, so the quotes are added
        // only around a real value.
        s_db->exec(QStringLiteral("UPDATE FacturasVentas SET NIF = %1 WHERE Numero = '%2'")
                       .arg(nif.isEmpty() ? QStringLiteral("NULL") : u'\'' + nif + u'\'', numero));
    }

    // A collection movement (kind 0) with one document and its payment
    // lines; `document` empty writes a NULL Documento.
    static void movement(const QString &numero, const QDateTime &at, const QString &account, const QString &document,
        const std::vector<FxPayment> &payments, int kind = 0, int state = 1)
    {
        test::FxCashMovement m {.numero = numero, .kind = kind, .state = state, .at = at};
        for (const FxPayment &p : payments)
            m.lines.push_back({.method = p.method, .sign = p.sign, .amount = p.amount});
        test::writeCashMovement(*s_db, m);
        // Fecha is set here with its time of day, whatever the builder stored. The year-end case
        // depends on it: 23:59 on 31 December and 00:00 on 1 January must fall in different years.
        s_db->exec(QStringLiteral("UPDATE CajasMovimientos SET Fecha = '%1' WHERE Numero = '%2'")
                       .arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), numero));
        // The account is stored on the document row, so a movement without a document still needs
        // one; it is what ties the cash to an account and its NIF.
        addDocument(numero, 1, account, document);
    }

    static void addDocument(const QString &numero, int line, const QString &account, const QString &document)
    {
        s_db->exec(QStringLiteral("INSERT INTO CajasMovimientosDocumentos (Empresa, Numero, Linea, Documento, Cuenta) "
                                  "VALUES (1, '%1', %2, %3, '%4')")
                       .arg(numero)
                       .arg(line)
                       .arg(document.isEmpty() ? QStringLiteral("NULL") : u'\'' + document + u'\'', account));
    }

    // "NIF|Importe" rows of a yearly query.
    static QStringList rowsOf(TMovimientosEfectivoCajaYear &cash, int year)
    {
        // Opening again with another year is allowed on the same object; the first test does so
        // for 2026 and then 2027. Rows keep the order of the query, so the expected lists also
        // check that order.
        cash.Open(1, year);
        QStringList rows;
        TfwQuery *q = cash.Query();
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("NIF"))->AsString() + u'|'
                    + q->FieldByName(QStringLiteral("Importe"))->AsCurrency().toString(2);
        return rows;
    }

    // The default of 10:00 keeps a movement well away from the day limits; only the year-end case
    // gives its own time.
    static QDateTime at(int y, int m, int d, int h = 10, int min = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, min));
    }
};

// Expected for 2026: account 43000001 has 100 in M1 less 40 in M3, which is 60; account 43000002
// has -30 in M2 plus 10 in M4, which is -20.
TEST_F(CashDeskCashTest, perAccountSumsSignedCashOfMovementsWithoutDocument)
{
    movement(QStringLiteral("M1"), at(2026, 3, 1), QStringLiteral("43000001"), QString(),
        {{.amount = QStringLiteral("100")}});
    // A refund lowers the total and may turn it negative.
    movement(QStringLiteral("M2"), at(2026, 4, 1), QStringLiteral("43000002"), QString(),
        {{.sign = 1, .amount = QStringLiteral("30")}});
    // The 500 by card shares the movement with a cash refund of 40. Only the 40 may count, so the
    // method is judged line by line and not per movement.
    movement(QStringLiteral("M3"), at(2026, 4, 2), QStringLiteral("43000001"), QString(),
        {{.sign = 1, .amount = QStringLiteral("40")},
            {.method = QStringLiteral("TARJETA"), .amount = QStringLiteral("500")}});
    // The last minute of the year belongs to it; the first of the next does not.
    movement(QStringLiteral("M4"), at(2026, 12, 31, 23, 59), QStringLiteral("43000002"), QString(),
        {{.amount = QStringLiteral("10")}});
    // Large on purpose: 1000 slipping into 2026 would be plain to see, and it is the whole total
    // of 2027.
    movement(QStringLiteral("M5"), at(2027, 1, 1, 0, 0), QStringLiteral("43000002"), QString(),
        {{.amount = QStringLiteral("1000")}});
    // Not posted, not a collection, or with a document: none counts here.
    movement(QStringLiteral("M6"), at(2026, 5, 1), QStringLiteral("43000001"), QString(),
        {{.amount = QStringLiteral("7")}}, 0, 0);
    // Kind 2 with the default state, so the kind alone keeps it out.
    movement(QStringLiteral("M7"), at(2026, 5, 1), QStringLiteral("43000001"), QString(),
        {{.amount = QStringLiteral("7")}}, 2);
    // Posted and of kind 0 like the counted ones; naming F1 is the only thing that leaves it out
    // of the totals by account.
    movement(QStringLiteral("M8"), at(2026, 5, 1), QStringLiteral("43000001"), QStringLiteral("F1"),
        {{.amount = QStringLiteral("7")}});

    TMovimientosEfectivoCajaPorCuenta cash(nullptr, m_conn.get());
    EXPECT_EQ(
        rowsOf(cash, 2026), (QStringList {QStringLiteral("11111111H|60.00"), QStringLiteral("22222222J|-20.00")}));
    EXPECT_EQ(rowsOf(cash, 2027), (QStringList {QStringLiteral("22222222J|1000.00")}));
}

// Joining payments to document rows repeats a payment for each document, so a plain sum would give
// 160 for M1 and 100 for M2. The expected totals hold each payment once.
TEST_F(CashDeskCashTest, aMovementWithTwoDocumentsOrTwoEqualCashLinesCountsOnce)
{
    // Two cash lines of one movement with one amount are one distinct row.
    movement(QStringLiteral("M0"), at(2026, 6, 1), QStringLiteral("43000002"), QString(),
        {{.amount = QStringLiteral("15")}, {.method = QStringLiteral("EFECTIVO2"), .amount = QStringLiteral("15")}});
    // One payment of 80 with two document rows, both with a NULL document, so it stays in the
    // totals by account.
    movement(QStringLiteral("M1"), at(2026, 6, 1), QStringLiteral("43000001"), QString(),
        {{.amount = QStringLiteral("80")}});
    addDocument(QStringLiteral("M1"), 2, QStringLiteral("43000001"), QString());
    movement(QStringLiteral("M2"), at(2026, 6, 2), QStringLiteral("43000001"), QStringLiteral("F1"),
        {{.amount = QStringLiteral("50")}});
    // The same invoice twice on one movement: the 50 must not become 100 in the totals by invoice.
    addDocument(QStringLiteral("M2"), 2, QStringLiteral("43000001"), QStringLiteral("F1"));

    // M0 gives 15 and not 30, although its two lines use different methods. M2 is missing here
    // because it names a document.
    TMovimientosEfectivoCajaPorCuenta perAccount(nullptr, m_conn.get());
    EXPECT_EQ(
        rowsOf(perAccount, 2026), (QStringList {QStringLiteral("11111111H|80.00"), QStringLiteral("22222222J|15.00")}));
    TMovimientosEfectivoCajaPorFraVentas perInvoice(nullptr, m_conn.get());
    EXPECT_EQ(rowsOf(perInvoice, 2026), (QStringList {QStringLiteral("B12345678|50.00")}));
}

// F1 gets 6001 less the refund of 1, which is 6000, under the NIF of the invoice and not the
// 11111111H of the account on the document row.
TEST_F(CashDeskCashTest, perInvoiceTakesTheInvoicesNifAndSkipsInvoicesWithoutOne)
{
    movement(QStringLiteral("M1"), at(2026, 2, 1), QStringLiteral("43000001"), QStringLiteral("F1"),
        {{.amount = QStringLiteral("6001")}});
    movement(QStringLiteral("M2"), at(2026, 2, 2), QStringLiteral("43000001"), QStringLiteral("F1"),
        {{.sign = 1, .amount = QStringLiteral("1")}});
    // F2 has no NIF, so these 300 may appear in neither result.
    movement(QStringLiteral("M3"), at(2026, 2, 3), QStringLiteral("43000002"), QStringLiteral("F2"),
        {{.amount = QStringLiteral("300")}});
    movement(
        QStringLiteral("M4"), at(2026, 2, 4), QStringLiteral("43000002"), QString(), {{.amount = QStringLiteral("5")}});

    TMovimientosEfectivoCajaPorFraVentas perInvoice(nullptr, m_conn.get());
    EXPECT_EQ(rowsOf(perInvoice, 2026), (QStringList {QStringLiteral("B12345678|6000.00")}));
    // The invoice without NIF is not counted by its account either.
    TMovimientosEfectivoCajaPorCuenta perAccount(nullptr, m_conn.get());
    // Just the 5 of M4, which has no document. The 300 of M3 do not fall back to the NIF of
    // account 43000002.
    EXPECT_EQ(rowsOf(perAccount, 2026), (QStringList {QStringLiteral("22222222J|5.00")}));
}

// Both yearly classes raise the same text, and they do so in `Open`, before any row is read by the
// test.
TEST_F(CashDeskCashTest, yearZeroIsRefused)
{
    TMovimientosEfectivoCajaPorCuenta perAccount(nullptr, m_conn.get());
    EXPECT_EQ(test::RaisedText([&] { perAccount.Open(1, 0); }), QStringLiteral("Ejercicio no puede ser 0"));
    TMovimientosEfectivoCajaPorFraVentas perInvoice(nullptr, m_conn.get());
    EXPECT_EQ(test::RaisedText([&] { perInvoice.Open(1, 0); }), QStringLiteral("Ejercicio no puede ser 0"));
}

// January holds 100 + 100 - 25 = 175 for F1. The equal amounts of M1 and M2 both count because
// they are different movements, and the 9 by card stays out.
TEST_F(CashDeskCashTest, cashOfDocumentOverAPeriod)
{
    movement(QStringLiteral("M1"), at(2026, 1, 10), QStringLiteral("43000001"), QStringLiteral("F1"),
        {{.amount = QStringLiteral("100")}});
    movement(QStringLiteral("M2"), at(2026, 1, 20), QStringLiteral("43000001"), QStringLiteral("F1"),
        {{.amount = QStringLiteral("100")}, {.method = QStringLiteral("TARJETA"), .amount = QStringLiteral("9")}});
    movement(QStringLiteral("M3"), at(2026, 1, 21), QStringLiteral("43000001"), QStringLiteral("F1"),
        {{.sign = 1, .amount = QStringLiteral("25")}});
    movement(QStringLiteral("M4"), at(2026, 2, 1), QStringLiteral("43000002"), QStringLiteral("F2"),
        {{.amount = QStringLiteral("40")}});

    // The period is written as text, "from..to", and applied to the Fecha column of
    // CajasMovimientos; the last argument is the company.
    TMovimientosEfectivoCajaPorFraVentasPeriodo january(nullptr,
        DateFilterCondition(
            QStringLiteral("01/01/2026..31/01/2026"), QStringLiteral("CajasMovimientos"), QStringLiteral("Fecha")),
        m_conn.get(), 1);
    january.Refresh();
    EXPECT_EQ(january.CashOfDocument(QStringLiteral("F1")).toString(2), QStringLiteral("175.00"));
    // The document is found whatever its letter case.
    EXPECT_EQ(january.CashOfDocument(QStringLiteral("f1")).toString(2), QStringLiteral("175.00"));
    // F2 has cash only in February, so it answers zero for January, just as a document that does
    // not exist does. Neither raises an error.
    EXPECT_EQ(january.CashOfDocument(QStringLiteral("F2")).toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(january.CashOfDocument(QStringLiteral("NOEXISTE")).toString(2), QStringLiteral("0.00"));

    movement(QStringLiteral("M5"), at(2026, 1, 30), QStringLiteral("43000002"), QStringLiteral("F2"),
        {{.amount = QStringLiteral("12")}});
    // M5 was written after the first load, so the figures are loaded again. F2 then has its 12
    // although the invoice has no NIF, which matters only to the yearly totals.
    january.Refresh();
    EXPECT_EQ(january.CashOfDocument(QStringLiteral("F2")).toString(2), QStringLiteral("12.00"));
}

} // namespace
} // namespace talvo
