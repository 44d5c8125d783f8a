// Remittances on PostgreSQL: adding bills (and the refusals that undo the
// whole addition, also against another session), processing, posting and
// moving back to draft with the bills and journal they leave, failures that
// leave everything as it was, the numbers, and the bank files written from a
// remittance (schemas, golden text files, the values taken from customers,
// suppliers and accounts).
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/treasury/LockWait.h"
#include "tests/treasury/bankfiles/BankFileTestSupport.h"
#include "treasury/RemittanceBankFile.h"
#include "treasury/Remittances.h"

namespace talvo {
namespace {

// A user of both remittance cards.
const TfwContext kRemCompany {.Company = 1,
    .Rights = {.Modules = {QLatin1String(RemittanceCardCode(TRemittanceSide::Collection)),
                   QLatin1String(RemittanceCardCode(TRemittanceSide::Payment))}}};
constexpr auto kCollection = TRemittanceSide::Collection;
constexpr auto kPayment = TRemittanceSide::Payment;

class RemittancesTest : public test::LedgerTest<RemittancesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_remittances")); }

    void SetUp() override
    {
        test::LedgerTest<RemittancesTest>::SetUp();
        m_messages = std::make_unique<TfwScriptedMessages>();
        m_previous = SetMessageService(m_messages.get());
        reset();
    }
    void TearDown() override
    {
        SetMessageService(m_previous);
        ClearCompanySettings();
        test::LedgerTest<RemittancesTest>::TearDown();
    }

    // The company, its chart, bank, customer, supplier and bills, and no
    // remittance, entry or counter.
    void reset()
    {
        m_messages->messages.clear();
        s_db->exec(QStringLiteral(
            "DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGCuentas; DELETE FROM "
            "LDGEjercicios; "
            "DELETE FROM Efectos; DELETE FROM Bancos; DELETE FROM Clientes; DELETE FROM Proveedores; "
            "DELETE FROM RemesasCobros; DELETE FROM RemesasPagos; DELETE FROM Contadores; DELETE FROM Paises"));
        test::FxMasterCompany company;
        company.nif = QStringLiteral("12345678Z");
        company.name = QStringLiteral("Empresa de Pruebas");
        company.parameters = {QStringLiteral("Poblacion=Valencia"), QStringLiteral("DomicilioFiscal=Calle Mayor 1"),
            QStringLiteral("CPostal=46001")};
        test::writeCompany(*s_db, company);
        test::writeSmallChart(*s_db, 1);
        for (const char *code : {"431", "4310", "43100001", "5", "52", "520", "5208", "52080001"})
            test::writeAccount(*s_db, 1, QString::fromLatin1(code), QStringLiteral("Cuenta"));
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2026, .entryCounter = 0});
        test::writeBank(*s_db,
            {.discountedAccount = QStringLiteral("43100001"),
                .debtAccount = QStringLiteral("52080001"),
                .ccc = QStringLiteral("ES9121000418450200051332"),
                .swift = QStringLiteral("CAIXESBBXXX"),
                .suffix = QStringLiteral("001"),
                .riskAccount = QStringLiteral("12345678901234567890"),
                .creditorId = QStringLiteral("ID-1")});
        ReloadCompanySettings(m_conn.get());
        test::FxMasterCustomer customer;
        customer.code = 7;
        customer.name = QStringLiteral("Cliente Siete");
        customer.fiscalName = QStringLiteral("Cliente Siete SL");
        test::writeCustomer(*s_db, customer);
        test::FxSupplier supplier;
        supplier.code = 9;
        supplier.name = QStringLiteral("Proveedor Nueve");
        supplier.fiscalName = QStringLiteral("Proveedor Nueve SA");
        test::writeSupplier(*s_db, supplier);
        s_db->exec(QStringLiteral(
            "UPDATE Clientes SET CuentaContable = '43000001', DirFiscal1 = 'Calle Uno', DirFiscal2 = '3º', "
            "Poblacion = 'Paris', CPostal = '75001', Pais = 'fr' WHERE Codigo = 7; "
            "UPDATE Proveedores SET CuentaContable = '40000001', DirFiscal1 = 'Avenida Dos', Poblacion = 'Sevilla', "
            "CPostal = '41001' WHERE Codigo = 9; "
            "UPDATE LDGCuentas SET DirFiscal1 = 'Plaza Tres', Poblacion = 'Bilbao', CPostal = '48001' "
            "WHERE Cuenta IN ('43000002', '40000001')"));
        test::writeCountry(*s_db, QStringLiteral("FR"), QStringLiteral(" fx "));
        writeBills();
    }

    // Receivables 900001 (customer 7, due 20-04), 900002 (an account of
    // nobody, due 01-04) and 900005 (customer 7, due 12-04); payables 900003
    // (supplier 9) and 900004 (no supplier, no document).
    static void writeBills()
    {
        const struct {
            int number;
            int side;
            const char *document;
            const char *account;
            const char *name;
            const char *amount;
            QDate due;
            int partner;
            const char *iban;
        } rows[] = {
            {900001, 0, "A-25", "43000001", "Cliente Siete", "1234.5", {2026, 4, 20}, 7, "ES7620770024003102575766"},
            {900002, 0, "F-2", "43000002", "Cliente Dos", "50.50", {2026, 4, 1}, 0, "ES1000492352082414205416"},
            {900005, 0, "F-5", "43000001", "Cliente Siete", "25", {2026, 4, 12}, 7, "ES6621000418401234567891"},
            {900003, 1, "FP-3", "40000001", "Proveedor Nueve", "80", {2026, 4, 15}, 9, "ES0700120345030000067890"},
            {900004, 1, "FP-4", "40000001", "Proveedor Sin Ficha", "20", {2026, 4, 16}, 0, "ES7620770024003102575766"},
        };
        for (const auto &r : rows) {
            test::FxBill bill;
            bill.number = r.number;
            bill.side = r.side;
            bill.document = QString::fromLatin1(r.document);
            bill.account = QString::fromLatin1(r.account);
            bill.name = QString::fromUtf8(r.name);
            bill.amount = QString::fromLatin1(r.amount);
            bill.dueDate = r.due;
            bill.partner = r.partner;
            bill.ccc = QString::fromLatin1(r.iban);
            bill.mandateType = 0;
            bill.mandateReference = QStringLiteral("MANDATO-%1").arg(r.number);
            bill.mandateSigned = r.number == 900002 ? QDate() : QDate(2020, 1, 15);
            bill.debitType = r.number == 900005 ? QStringLiteral("FRST") : QString();
            test::writeBill(*s_db, bill);
        }
    }

    static void header(int side, const QString &number, int type = 0, QDate discount = {}, int state = 0)
    {
        test::FxRemittance r;
        r.side = side;
        r.number = number;
        r.type = type;
        r.secondDate = discount;
        r.state = state;
        test::writeRemittance(*s_db, r);
    }

    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    static QStringList entryLines(int number)
    {
        return rows(QStringLiteral("SELECT coalesce(Cuenta, CuentaError), Signo, to_char(Importe, 'FM9999990.00'), "
                                   "Concepto, Documento, coalesce(Efecto, 0) FROM LDGAsientosLin "
                                   "WHERE Empresa = 1 AND Ejercicio = 2026 AND Numero = %1 ORDER BY Linea")
                        .arg(number));
    }
    static int entryCount() { return value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")).toInt(); }
    static QStringList billStates(const QList<int> &bills)
    {
        QStringList out;
        for (const int bill : bills)
            out << test::billRemittanceState(*s_db, bill);
        return out;
    }
    // Every row a failed step must leave as it was.
    static QStringList snapshot()
    {
        return rows(QStringLiteral(
                   "SELECT Numero, coalesce(Remesa, ''), Estado, Cancelado, coalesce(Banco, ''), "
                   "coalesce(MedioCobroPago, -1), coalesce(to_char(FechaCobroPago, 'YYYY-MM-DD'), ''), "
                   "coalesce(to_char(FechaCancel, 'YYYY-MM-DD HH24:MI:SS'), '') FROM Efectos ORDER BY Numero"))
            + rows(QStringLiteral("SELECT Numero, Estado, coalesce(AsientoNumero, 0) FROM RemesasCobros "
                                  "UNION ALL SELECT Numero, Estado, coalesce(AsientoNumero, 0) FROM RemesasPagos "
                                  "ORDER BY 1"))
            + rows(QStringLiteral("SELECT Numero, Linea, Cuenta, Importe FROM LDGAsientosLin ORDER BY 1, 2"));
    }

    TRemittanceFileRun fileRun() const
    {
        TRemittanceFileRun run;
        run.Company = RemittanceFileCompany(*m_conn, kRemCompany);
        run.Now = [] { return test::fixedNow(); };
        run.Ask = WindowAsk();
        int id = 0;
        run.NewPaymentId = [id]() mutable { return QStringLiteral("PMT%1").arg(++id); };
        return run;
    }

    std::unique_ptr<TfwScriptedMessages> m_messages;
    TfwMessageService *m_previous = nullptr;
};

// The message of whatever `step` raises; empty when it raises nothing.
QString remittanceError(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

const QList<int> kRemReceivables {900001, 900002, 900005};
const QList<int> kRemPayables {900003, 900004};

// A remittance through its life: added, processed, posted and moved back,
// with the bills, the entry and the header after each step.
TEST_F(RemittancesTest, LifecycleOfCollectionAndPaymentRemittances)
{
    const struct {
        const char *name;
        TRemittanceSide side;
        int type;
        QDate discount;
        bool alDescuento;
        QList<int> bills;
        QStringList processed;
        QStringList posted;
        QStringList entry;
    } cases[] = {
        {"collection, not discounted", kCollection, 0, {}, false, kRemReceivables,
            {"R'1|2|1|B1|0||1", "R'1|2|1|B1|0||1", "R'1|2|1|B1|0||1"},
            {"R'1|3|1|B1|0|2026-04-25|1", "R'1|3|1|B1|0|2026-04-25|1", "R'1|3|1|B1|0|2026-04-25|1"},
            {"43000002|H|50.50|COBRO FACTURA VTO: 01-04-26|F-2|900002",
                "43000001|H|25.00|COBRO FACTURA VTO: 12-04-26|F-5|900005",
                "43000001|H|1234.50|COBRO FACTURA VTO: 20-04-26|A-25|900001",
                "57200001|D|1310.00|REMESA COBRO 25-04-26|R'1|0"}},
        {"collection at discount", kCollection, 7, {2026, 4, 13}, true, {900002},
            {"|0|0||||0", "R'1|2|1|B1|0||1", "|0|0||||0"}, {"|0|0||||0", "R'1|3|1|B1|0|2026-04-25|1", "|0|0||||0"},
            {"43000002|H|50.50|COBRO FACTURA VTO: 01-04-26|F-2|900002",
                "43100001|D|50.50|Cliente Dos         01-04-2026|F-2|0",
                "52080001|H|50.50|Cliente Dos         01-04-2026|F-2|0",
                "57200001|D|50.50|REMESA COBRO 13-04-26|R'1|0"}},
        {"payment by cheque", kPayment, 0, {2026, 4, 30}, false, kRemPayables, {"R'1|2|1|B1|1||1", "R'1|2|1|B1|1||1"},
            {"R'1|3|1|B1|1|2026-04-25|1", "R'1|3|1|B1|1|2026-04-25|1"},
            {"40000001|D|80.00|PAGO FACTURA VTO: 15-04-26|FP-3|900003", "57200001|H|80.00|Proveedor Nueve|FP-3|0",
                "40000001|D|20.00|PAGO FACTURA VTO: 16-04-26|FP-4|900004",
                "57200001|H|20.00|Proveedor Sin Ficha|FP-4|0"}},
        {"payment by transfer", kPayment, 1, {2026, 4, 30}, false, {900003}, {"R'1|2|1|B1|0||1", "|0|0||||0"},
            {"R'1|3|1|B1|0|2026-04-25|1", "|0|0||||0"},
            {"40000001|D|80.00|PAGO FACTURA VTO: 15-04-26|FP-3|900003", "57200001|H|80.00|Proveedor Nueve|FP-3|0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const int side = int(c.side);
        const QList<int> all = c.side == kCollection ? kRemReceivables : kRemPayables;
        // A neighbour whose number is a prefix of this one: untouched throughout.
        header(side, QStringLiteral("R'1"), c.type, c.discount);
        header(side, QStringLiteral("R"), c.type);
        AddBillsToRemittance(*m_conn, kRemCompany, c.side, QStringLiteral("R'1"), c.bills);
        const int other = all.last() == c.bills.last() ? 0 : all.last();
        if (other)
            AddBillsToRemittance(*m_conn, kRemCompany, c.side, QStringLiteral("R"), {other});
        QList<int> expectedOrder = c.bills;
        if (c.side == kCollection && c.bills == kRemReceivables)
            expectedOrder = {900002, 900005, 900001};
        EXPECT_EQ(RemittanceBills(*m_conn, kRemCompany, c.side, QStringLiteral("R'1")), expectedOrder);

        SetRemittanceState(*m_conn, kRemCompany, c.side, QStringLiteral("R'1"), kRemittanceProcessed);
        QStringList processed = c.processed;
        if (other)
            processed.last() = QStringLiteral("R|0|0||||0");
        EXPECT_EQ(billStates(all), processed);
        EXPECT_EQ(test::remittanceState(*s_db, side, QStringLiteral("R'1")), QStringLiteral("1||"));

        const TResultadoAsiento posted = PostRemittance(*m_conn, kRemCompany, c.side, QStringLiteral("R'1"),
            {.Fecha = {2026, 4, 25}, .AlDescuento = c.alDescuento});
        EXPECT_EQ(posted.Numero, 1);
        EXPECT_EQ(entryLines(1), c.entry);
        QStringList afterPosting = c.posted;
        if (other)
            afterPosting.last() = QStringLiteral("R|0|0||||0");
        EXPECT_EQ(billStates(all), afterPosting);
        EXPECT_EQ(test::remittanceState(*s_db, side, QStringLiteral("R'1")), QStringLiteral("2|2026|1"));

        MoveRemittanceToDraft(*m_conn, kRemCompany, c.side, QStringLiteral("R'1"));
        EXPECT_EQ(entryCount(), 0);
        EXPECT_EQ(test::remittanceState(*s_db, side, QStringLiteral("R'1")), QStringLiteral("0||"));
        for (const int bill : c.bills)
            EXPECT_EQ(test::billRemittanceState(*s_db, bill), QStringLiteral("R'1|1|0||||0")) << bill;
        if (other) {
            EXPECT_EQ(test::billRemittanceState(*s_db, other), QStringLiteral("R|0|0||||0"));
        }
    }
}

// Posting takes the right of its side's card from the context: without it
// nothing of the remittance, its bills or the journal changes.
TEST_F(RemittancesTest, PostingNeedsTheRightOfTheSidesCard)
{
    const QString collections = QLatin1String(RemittanceCardCode(kCollection));
    const QString payments = QLatin1String(RemittanceCardCode(kPayment));
    const struct {
        const char *name;
        TRemittanceSide side;
        TfwUserGrants rights;
        bool posts;
    } cases[] = {
        {"collections without rights", kCollection, {}, false},
        {"collections with the payment card", kCollection, {.Modules = {payments}}, false},
        {"collections with their card", kCollection, {.Modules = {collections}}, true},
        {"payments with the collection card", kPayment, {.Modules = {collections}}, false},
        {"payments with their card", kPayment, {.Modules = {payments}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // A payment remittance by transfer, with its payment date.
        if (c.side == kCollection)
            header(0, QStringLiteral("R1"));
        else
            header(1, QStringLiteral("R1"), 1, {2026, 4, 30});
        AddBillsToRemittance(
            *m_conn, kRemCompany, c.side, QStringLiteral("R1"), {c.side == kCollection ? 900001 : 900003});
        SetRemittanceState(*m_conn, kRemCompany, c.side, QStringLiteral("R1"), kRemittanceProcessed);
        const QStringList before = snapshot();
        const TfwContext context {.Company = 1, .User = 3, .Rights = c.rights};
        EXPECT_EQ(remittanceError([&] {
            PostRemittance(*m_conn, context, c.side, QStringLiteral("R1"), {.Fecha = {2026, 4, 25}});
        }),
            c.posts ? QString() : NoRightText());
        if (c.posts) {
            EXPECT_EQ(test::remittanceState(*s_db, int(c.side), QStringLiteral("R1")), QStringLiteral("2|2026|1"));
        } else {
            EXPECT_EQ(snapshot(), before);
        }
    }
}

TEST_F(RemittancesTest, AProcessedRemittanceGoesBackWithoutAnEntry)
{
    header(0, QStringLiteral("R1"));
    AddBillsToRemittance(*m_conn, kRemCompany, kCollection, QStringLiteral("R1"), {900001});
    SetRemittanceState(*m_conn, kRemCompany, kCollection, QStringLiteral("R1"), kRemittanceProcessed);
    MoveRemittanceToDraft(*m_conn, kRemCompany, kCollection, QStringLiteral("R1"));
    EXPECT_EQ(test::billRemittanceState(*s_db, 900001), QStringLiteral("R1|1|0||||0"));
    EXPECT_EQ(test::remittanceState(*s_db, 0, QStringLiteral("R1")), QStringLiteral("0||"));
    EXPECT_EQ(entryCount(), 0);
}

// Bills that can no longer go into a remittance: the refusal names the bill
// and none of the bills of the addition stays in it.
TEST_F(RemittancesTest, AddingRefusesBillsNoLongerPendingAndFree)
{
    const struct {
        const char *name;
        std::function<void(test::FxBill &)> change;
        QString text;
    } cases[] = {
        {"settled", [](test::FxBill &b) { b.cancelled = 1; },
            "El efecto 900002 (F-2) ya no está pendiente: se ha cancelado, remesado o contabilizado. No se ha añadido "
            "ningún efecto."},
        {"remitted", [](test::FxBill &b) { b.state = 2; },
            "El efecto 900002 (F-2) ya no está pendiente: se ha cancelado, remesado o contabilizado. No se ha añadido "
            "ningún efecto."},
        {"in another remittance", [](test::FxBill &b) { b.remittance = QStringLiteral("R9"); },
            "El efecto 900002 (F-2) ya está en la remesa R9. No se ha añadido ningún efecto."},
        {"a payable", [](test::FxBill &b) { b.side = 1; },
            "El efecto 900002 (F-2) no es un efecto a cobrar. No se ha añadido ningún efecto."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        header(0, QStringLiteral("R1"));
        test::FxBill bill;
        bill.number = 900002;
        bill.document = QStringLiteral("F-2");
        bill.account = QStringLiteral("43000002");
        c.change(bill);
        test::writeBill(*s_db, bill);
        const QStringList before = snapshot();
        EXPECT_EQ(remittanceError([&] {
            AddBillsToRemittance(*m_conn, kRemCompany, kCollection, QStringLiteral("R1"), {900001, 900002});
        }),
            QString::fromUtf8(c.text.toUtf8()));
        EXPECT_EQ(snapshot(), before);
    }
    // A bill that is gone: the record-not-found error, nothing added.
    reset();
    header(0, QStringLiteral("R1"));
    const QStringList before = snapshot();
    EXPECT_FALSE(remittanceError([&] {
        AddBillsToRemittance(*m_conn, kRemCompany, kCollection, QStringLiteral("R1"), {900001, 123});
    }).isEmpty());
    EXPECT_EQ(snapshot(), before);
}

// The other session re-reads the bill while the first is adding it to its
// remittance and waits on the row; once the first commits, the waiting one
// is refused and the bill ends in exactly one remittance.
TEST_F(RemittancesTest, TwoSessionsAddingOneBillLeaveItInOneRemittance)
{
    header(0, QStringLiteral("RA"));
    header(0, QStringLiteral("RB"));
    auto outer = std::make_unique<TfwTransaction>(*m_conn);
    AddBillsToRemittance(*m_conn, kRemCompany, kCollection, QStringLiteral("RA"), {900001});

    const TfwSessionValues values = Session().Snapshot();
    std::atomic<bool> done {false};
    QString refused = QStringLiteral("<not run>");
    std::thread other([&values, &done, &refused] {
        try {
            TfwConnection connection(values);
            connection.Open();
            refused = remittanceError([&] {
                AddBillsToRemittance(connection, kRemCompany, kCollection, QStringLiteral("RB"), {900005, 900001});
            });
        } catch (const std::exception &e) {
            refused = QString::fromUtf8(e.what());
        }
        done = true;
    });
    test::waitForLockWaiter([] { return value(QString::fromLatin1(test::kLockWaitersQuery)).toInt(); }, done);
    outer->Commit();
    outer.reset();
    other.join();
    EXPECT_TRUE(refused.startsWith(QStringLiteral("El efecto 900001 (A-25) "))) << refused.toStdString();
    EXPECT_EQ(test::billRemittanceState(*s_db, 900001), QStringLiteral("RA|0|0||||0"));
    EXPECT_EQ(test::billRemittanceState(*s_db, 900005), QStringLiteral("|0|0||||0"));
    // Once committed, a later attempt is refused on the read already.
    EXPECT_EQ(remittanceError(
                  [&] { AddBillsToRemittance(*m_conn, kRemCompany, kCollection, QStringLiteral("RB"), {900001}); }),
        QStringLiteral("El efecto 900001 (A-25) ya está en la remesa RA. No se ha añadido ningún efecto."));
}

TEST_F(RemittancesTest, ExcludingFreesTheBill)
{
    header(0, QStringLiteral("R1"));
    AddBillsToRemittance(*m_conn, kRemCompany, kCollection, QStringLiteral("R1"), {900001, 900002});
    ExcludeBillFromRemittance(*m_conn, kRemCompany, 900001);
    EXPECT_EQ(RemittanceBills(*m_conn, kRemCompany, kCollection, QStringLiteral("R1")), QList<int> {900002});
    EXPECT_FALSE(remittanceError([&] { ExcludeBillFromRemittance(*m_conn, kRemCompany, 123); }).isEmpty());
}

// A failure in the middle of posting or undoing leaves header, bills and
// journal exactly as they were.
TEST_F(RemittancesTest, FailuresLeaveHeaderBillsAndJournalAsTheyWere)
{
    const struct {
        const char *name;
        std::function<void(TfwConnection &)> prepare;
        std::function<void(TfwConnection &)> step;
    } cases[] = {
        {"posting refused by the ledger (no fiscal year for the date)",
            [](TfwConnection &conn) {
                SetRemittanceState(conn, kRemCompany, kCollection, QStringLiteral("R1"), kRemittanceProcessed);
            },
            [](TfwConnection &conn) {
                PostRemittance(conn, kRemCompany, kCollection, QStringLiteral("R1"), {.Fecha = {2031, 1, 1}});
            }},
        {"posting a draft", [](TfwConnection &) {},
            [](TfwConnection &conn) {
                PostRemittance(conn, kRemCompany, kCollection, QStringLiteral("R1"), {.Fecha = {2026, 4, 25}});
            }},
        {"undoing with a bill defaulted since",
            [](TfwConnection &conn) {
                SetRemittanceState(conn, kRemCompany, kCollection, QStringLiteral("R1"), kRemittanceProcessed);
                PostRemittance(conn, kRemCompany, kCollection, QStringLiteral("R1"), {.Fecha = {2026, 4, 25}});
                s_db->exec(QStringLiteral("UPDATE Efectos SET Situacion = 1, FechaImpago = '2026-05-01', "
                                          "ImpagoAsientoNumero = 7 WHERE Numero = 900005"));
            },
            [](TfwConnection &conn) { MoveRemittanceToDraft(conn, kRemCompany, kCollection, QStringLiteral("R1")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        header(0, QStringLiteral("R1"));
        AddBillsToRemittance(*m_conn, kRemCompany, kCollection, QStringLiteral("R1"), kRemReceivables);
        c.prepare(*m_conn);
        const QStringList before = snapshot();
        EXPECT_FALSE(remittanceError([&] { c.step(*m_conn); }).isEmpty());
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(RemittancesTest, NumbersComeFromTheirCounterAndAreNeverShared)
{
    EXPECT_EQ(remittanceError([&] {
        NextRemittanceNumber(*m_conn, kRemCompany, kCollection, 0, {2026, 4, 1});
    }),
        RemittanceSeriesMissingText());
    TfwConnection other;
    other.Open();
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        numbers << NextRemittanceNumber(*m_conn, kRemCompany, kCollection, 1, {2026, 4, 1});
        numbers << NextRemittanceNumber(other, kRemCompany, kCollection, 1, {2026, 4, 1});
    }
    numbers << NextRemittanceNumber(*m_conn, kRemCompany, kPayment, 1, {2026, 4, 1});
    EXPECT_EQ(numbers, (QStringList {"A000001", "A000002", "A000003", "A000004", "A000005", "A000006", "A000001"}));
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Codigo::text, ',' ORDER BY Codigo) FROM Contadores")).toString(),
        QStringLiteral("16,17"));
}

TEST_F(RemittancesTest, DaysToDueCountFromTheDiscountDateOrElseTheDate)
{
    EXPECT_EQ(RemittanceDaysToDue({2026, 4, 10}, {}, {2026, 4, 20}), 10);
    EXPECT_EQ(RemittanceDaysToDue({2026, 4, 10}, {2026, 4, 13}, {2026, 4, 10}), -3);
}

TEST_F(RemittancesTest, CountryCodes)
{
    test::writeCountry(*s_db, QStringLiteral("PT"), QString());
    const struct {
        const char *code;
        const char *expected;
    } cases[] = {{"", "ES"}, {"fr", "FX"}, {"FR", "FX"}, {"pt", "PT"}, {"de", "DE"}};
    for (const auto &c : cases)
        EXPECT_EQ(
            SepaCountryCode(*m_conn, SessionContext(), QString::fromLatin1(c.code)), QString::fromLatin1(c.expected))
            << c.code;
}

TEST_F(RemittancesTest, SepaConceptPlaceholdersWhateverTheirCase)
{
    const struct {
        const char *format;
        const char *amount;
        const char *expected;
    } cases[] = {
        {"Fra. {numerodocumento} ({Importe})", "1234.5", "Fra. A-25 (1234,5)"},
        {"", "1234.5", "FACTURA A-25 - VTO 20-04-2026"},
        {"{NUMEROVENCIMIENTO}/{fechavencimiento} {importe} {NumeroDocumento}", "12", "2/20-04-2026 12 A-25"},
        {"{Importe}", "0.05", "0,05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SepaConcept(QString::fromLatin1(c.format), QStringLiteral("A-25"), {2026, 4, 20}, 2,
                      Currency::parse(QString::fromLatin1(c.amount))),
            QString::fromLatin1(c.expected))
            << c.format;
}

TEST_F(RemittancesTest, CollectionDatesAndAccountCodes)
{
    const QDate fecha(2026, 4, 10);
    EXPECT_EQ(BillCollectionDate(fecha, {2026, 4, 13}, {2026, 5, 1}), QDate(2026, 4, 13));
    EXPECT_EQ(BillCollectionDate(fecha, {}, {2026, 5, 1}), QDate(2026, 5, 1));
    EXPECT_EQ(BillCollectionDate(fecha, {}, {2026, 4, 1}), fecha);
    EXPECT_EQ(AccountCodeOfIban(QStringLiteral("ES9121000418450200051332")), QStringLiteral("21000418450200051332"));
    EXPECT_EQ(AccountCodeOfIban(QStringLiteral("21000418450200051332")), QStringLiteral("21000418450200051332"));
}

// The collection files of every kind of remittance: the XML against its
// schema, the text formats against golden files; "Papel" writes none.
TEST_F(RemittancesTest, CollectionBankFiles)
{
    const struct {
        const char *name;
        int type;
        QDate discount;
        const char *golden; // null: the XML, checked against its schema
        const char *file;
    } cases[] = {
        {"SEPA XML without discount date", 0, {}, nullptr, "REMESA_R1.xml"},
        {"SEPA XML with discount date", 1, {2026, 4, 13}, nullptr, "REMESA_R1.xml"},
        {"SEPA text", 4, {2026, 4, 13}, "remittance_sepa19143.txt", "REMESA_R1.TXT"},
        {"norm 19", 7, {2026, 4, 13}, "remittance_norma19.txt", "REMESA_R1.TXT"},
        {"norm 58", 8, {2026, 4, 13}, "remittance_norma58.txt", "REMESA_R1.TXT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        QTemporaryDir folder;
        header(0, QStringLiteral("R1"), c.type, c.discount);
        AddBillsToRemittance(*m_conn, kRemCompany, kCollection, QStringLiteral("R1"), kRemReceivables);
        const QList<int> bills = RemittanceBills(*m_conn, kRemCompany, kCollection, QStringLiteral("R1"));
        const QString written
            = WriteCollectionBankFile(*m_conn, kRemCompany, QStringLiteral("R1"), bills, folder.path(), fileRun());
        EXPECT_EQ(written, QDir(folder.path()).filePath(QString::fromLatin1(c.file)));
        ASSERT_FALSE(m_messages->messages.isEmpty());
        EXPECT_EQ(m_messages->messages.last().text, QStringLiteral("Archivo Generado: ") + written);
        if (c.golden) {
            test::expectGolden(written, QString::fromLatin1(c.golden));
            continue;
        }
        QString complaints;
        EXPECT_TRUE(test::schemaValid(QStringLiteral("pain.008.001.02.xsd"), written, &complaints))
            << complaints.toStdString();
        const QString xml = QString::fromUtf8(test::readBytes(written));
        EXPECT_EQ(xml.contains(QStringLiteral("<MsgId>FSDD")), !c.discount.isValid());
        EXPECT_EQ(xml.contains(QStringLiteral("<MsgId>PRE")), c.discount.isValid());
        // Customer 7: its fiscal name and the fiscal code of its country.
        EXPECT_TRUE(xml.contains(QStringLiteral("<Nm>Cliente Siete SL</Nm>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<Ctry>FX</Ctry>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<DtOfSgntr>2009-10-31</DtOfSgntr>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<SeqTp>RCUR</SeqTp>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<SeqTp>FRST</SeqTp>")));
        if (!c.discount.isValid()) {
            // Each bill on its due date, one already due on the presentation date.
            for (const char *date : {"2026-04-10", "2026-04-12", "2026-04-20"})
                EXPECT_TRUE(xml.contains(QStringLiteral("<ReqdColltnDt>%1</ReqdColltnDt>").arg(QLatin1String(date))))
                    << date;
        } else {
            EXPECT_EQ(xml.count(QStringLiteral("<ReqdColltnDt>2026-04-13</ReqdColltnDt>")), 2);
        }
    }
    // Papel: no file and no message.
    reset();
    QTemporaryDir folder;
    header(0, QStringLiteral("R1"), kPaperCollectionType);
    EXPECT_TRUE(
        WriteCollectionBankFile(*m_conn, kRemCompany, QStringLiteral("R1"), kRemReceivables, folder.path(), fileRun())
            .isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// A bank and a bill whose IBANs were stored with blanks (as typed before
// they were stored electronic) and a customer of Spain's numeric country:
// the direct-debit file has no incidence and passes the schema.
TEST_F(RemittancesTest, IbansStoredWithBlanksAndTheCountryOfSpain)
{
    s_db->exec(QStringLiteral("UPDATE Bancos SET CCC = 'ES91 2100 0418 4502 0005 1332'; "
                              "UPDATE Efectos SET CCC = 'ES76 2077 0024 0031 0257 5766' WHERE Numero = 900001; "
                              "UPDATE Clientes SET Pais = '724' WHERE Codigo = 7"));
    // The countries as the shipped file loads them: numeric code, two-letter fiscal code.
    test::writeCountry(*s_db, QStringLiteral("724"), QStringLiteral("ES"));
    header(0, QStringLiteral("R1"));
    QTemporaryDir folder;
    QString shown;
    TRemittanceFileRun run = fileRun();
    run.ShowIncidences = [&shown](const QString &text) { shown = text; };
    const QString written
        = WriteCollectionBankFile(*m_conn, kRemCompany, QStringLiteral("R1"), {900001, 900005}, folder.path(), run);
    EXPECT_EQ(shown, QString());
    ASSERT_FALSE(written.isEmpty());
    QString complaints;
    EXPECT_TRUE(test::schemaValid(QStringLiteral("pain.008.001.02.xsd"), written, &complaints))
        << complaints.toStdString();
    const QString xml = QString::fromUtf8(test::readBytes(written));
    EXPECT_TRUE(xml.contains(QStringLiteral("<IBAN>ES9121000418450200051332</IBAN>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<IBAN>ES7620770024003102575766</IBAN>")));
    // The creditor of each block and both debits.
    EXPECT_EQ(xml.count(QStringLiteral("<Ctry>ES</Ctry>")), xml.count(QStringLiteral("<Ctry>")));
    EXPECT_EQ(xml.count(QStringLiteral("<DbtrAcct>")), 2);
    // A country table loaded without the two-letter codes still gives Spain.
    s_db->exec(QStringLiteral("UPDATE Paises SET CodigoFiscal = NULL WHERE Codigo = '724'"));
    EXPECT_EQ(SepaCountryCode(*m_conn, SessionContext(), QStringLiteral("724")), QStringLiteral("ES"));
    EXPECT_EQ(
        AccountCodeOfIban(QStringLiteral("ES91 2100 0418 4502 0005 1332")), QStringLiteral("21000418450200051332"));
}

TEST_F(RemittancesTest, IncidencesDeclinedWriteNoFile)
{
    s_db->exec(QStringLiteral("UPDATE Efectos SET CCC = 'ES00' WHERE Numero = 900002"));
    header(0, QStringLiteral("R1"));
    QTemporaryDir folder;
    QString shown;
    TRemittanceFileRun run = fileRun();
    run.ShowIncidences = [&shown](const QString &text) { shown = text; };
    m_messages->answer(TfwScriptedMessages::result(mrNo));
    EXPECT_TRUE(WriteCollectionBankFile(*m_conn, kRemCompany, QStringLiteral("R1"), kRemReceivables, folder.path(), run)
                    .isEmpty());
    EXPECT_FALSE(shown.isEmpty());
    ASSERT_EQ(m_messages->messages.size(), 1);
    EXPECT_EQ(
        m_messages->messages.first().text, QStringLiteral("¿Desea generar el archivo a pesar de las Incidencias?"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// The transfer file of a payment remittance: the schema, the references
// and the addresses of a supplier without country and of a bill without
// supplier.
TEST_F(RemittancesTest, PaymentTransferFile)
{
    header(1, QStringLiteral("P1"), 1, {2026, 4, 30});
    AddBillsToRemittance(*m_conn, kRemCompany, kPayment, QStringLiteral("P1"), kRemPayables);
    // Invoicing may leave a bill without document number.
    s_db->exec(QStringLiteral("UPDATE Efectos SET Documento = NULL WHERE Numero = 900004"));
    QTemporaryDir folder;
    bool asked = false;
    const QString written = WritePaymentTransferFile(
        *m_conn, kRemCompany, QStringLiteral("P1"), kRemPayables,
        [&](QString &chosen) {
            asked = true;
            chosen = folder.path();
            return true;
        },
        fileRun());
    EXPECT_TRUE(asked);
    ASSERT_FALSE(written.isEmpty());
    QString complaints;
    EXPECT_TRUE(test::schemaValid(QStringLiteral("pain.001.001.03.xsd"), written, &complaints))
        << complaints.toStdString();
    const QString xml = QString::fromUtf8(test::readBytes(written));
    for (const char *text : {"<EndToEndId>FP-3</EndToEndId>", "<EndToEndId>900004</EndToEndId>",
             "<Nm>Proveedor Nueve SA</Nm>", "<Nm>Proveedor Sin Ficha</Nm>", "<Ctry>ES</Ctry>", "Avenida Dos",
             "Plaza Tres", "<Ustrd>FP-3 - Empresa de Pruebas"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(text))) << text;

    // A cancelled folder: no file, no message.
    m_messages->messages.clear();
    EXPECT_TRUE(WritePaymentTransferFile(
        *m_conn, kRemCompany, QStringLiteral("P1"), kRemPayables, [](QString &) { return false; }, fileRun())
                    .isEmpty());
    EXPECT_TRUE(m_messages->messages.isEmpty());
}

} // namespace
} // namespace talvo
