// Cash desks: the balance and question queries, the permission check and the
// desk proposal, the sample rows, the collection of a counter invoice, the
// registration of a manual movement (its rights, once only) and of a count,
// a movement and a count of one desk registering at once, and a desk held
// leaving the other desks free.
#include <gtest/gtest.h>

#include <QDateTime>

#include <atomic>
#include <thread>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/treasury/LockWait.h"
#include "treasury/CashDeskPosting.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"
#include "masterdata/dmConta.h"
#include "treasury/kvCaja.h"

namespace talvo {
namespace {

// Drives the cash desk queries and registrations against a database, from single balances up to
// two sessions working on one desk. CashDeskTest::reset() empties the cash, bill and entry tables,
// and the static helpers insert desks, methods, movements and counts by plain SQL, so a test can
// begin in a chosen state without registering anything first. CashCollectionTest and CashCountTest
// add desk C1 and three payment methods. The locking tests keep a transaction open on one
// connection, wait until a thread with its own connection is blocked or finished, commit, and read
// the thread's results after the join.
const int kCashYear = QDate::currentDate().year();
// The session's user of the suite, with the movement card's right.
const TfwContext kCashier {.Company = 1, .User = 7, .Rights = {.Modules = {QLatin1String(kCashMovementCardCode)}}};

// One payment line of a movement. A sign of 0 is money in and 1 is money out; the amount is pasted
// into the SQL as it stands, so it must be a plain number.
struct FxLine {
    const char *method;
    int sign; // TipoOperacion
    const char *amount;
    const char *account = "57000001"; // nullptr: NULL
};

class CashDeskTest : public test::DataConnectionTest<CashDeskTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_cashdesks")); }

    void SetUp() override
    {
        test::DataConnectionTest<CashDeskTest>::SetUp();
        // The session user's number and name are globals. The number must agree with kCashier and
        // with the users listed for a desk, and it shows up as Operador in the sample rows; the
        // name appears in the permission message.
        CurrentUserId = 7;
        CurrentUserName = QStringLiteral("cajero");
        reset();
    }

    static void reset()
    {
        // Called from SetUp and again by the tests that run several cases, since these tables
        // would otherwise keep the rows of the case before.
        s_db->exec(QStringLiteral(
            "DELETE FROM Cajas; DELETE FROM CajasUsuarios; DELETE FROM CajasFormasPago; DELETE FROM CajasOperaciones;"
            " DELETE FROM CajasMovimientos; DELETE FROM CajasMovimientosDocumentos;"
            " DELETE FROM CajasMovimientosFormasPago; DELETE FROM CajasMovimientosCierre;"
            " DELETE FROM CajasMovimientosCierreLineas; DELETE FROM Efectos; DELETE FROM LDGAsientosLin;"
            " DELETE FROM LDGAsientosCab; DELETE FROM Contadores"));
        test::writeCompany(*s_db, test::FxMasterCompany());
        // The fiscal year is the current one because movement() dates its rows with CURRENT_DATE.
        // With the entry counter at 0 the first entry posted is number 1, which the tests then
        // read.
        test::writeFiscalYear(*s_db, test::FxFiscalYear {.year = kCashYear, .entryCounter = 0});
        test::writeSmallChart(*s_db);
        // Adds the accounts of the cash tests together with shorter codes above them, such as 570
        // and 5700. Codes that writeSmallChart has already written are skipped by ON CONFLICT.
        for (const char *account :
            {"570", "5700", "57000001", "57000002", "57201001", "6", "62", "629", "6291", "62910000"})
            s_db->exec(QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) VALUES (1, '%1', 'Cuenta %1')"
                                      " ON CONFLICT DO NOTHING")
                           .arg(QLatin1String(account)));
    }

    // With `post` at 0 the desk registers movements without a journal entry. Cash goes to 57000001
    // and count differences to 57000002.
    static void desk(const char *code, int post = 1)
    {
        s_db->exec(QStringLiteral("INSERT INTO Cajas (Empresa, Codigo, Descripcion, Contabilizar, CuentaCaja,"
                                  " CuentaDiferencias) VALUES (1, '%1', 'Caja %1', %2, '57000001', '57000002')")
                       .arg(QLatin1String(code))
                       .arg(post));
    }

    // Type 0 is cash and has no account, so the desk's is used; type 1 is a card with an account
    // of its own; type 3 is credit and has none either.
    static void methods()
    {
        s_db->exec(QStringLiteral("INSERT INTO CajasFormasPago (Empresa, Codigo, Tipo, Cuenta) VALUES"
                                  " (1, 'EFECTIVO', 0, NULL), (1, 'TARJETA', 1, '57201001'), (1, 'CREDITO', 3, NULL)"));
    }

    // Writes the movement directly in the state asked for, 0 open or 1 registered, so no entry is
    // posted and no check runs. A null `cierre` is stored as NULL and "" as an empty string; both
    // mean that no count has taken the movement in. The texts are pasted between quotes, so a
    // quote inside one must be passed doubled.
    static void movement(const QString &numero, const char *caja, int estado, const char *cierre,
        const QList<FxLine> &lines, int kind = 2)
    {
        s_db->exec(QStringLiteral("INSERT INTO CajasMovimientos (Empresa, Numero, TipoMovimiento, Caja, Estado,"
                                  " NumeroCierre, Fecha, Hora, TipoOperacion) VALUES (1, '%1', %2, '%3', %4, %5,"
                                  " CURRENT_DATE, now(), 0)")
                       .arg(numero)
                       .arg(kind)
                       .arg(QLatin1String(caja))
                       .arg(estado)
                       .arg(cierre ? QStringLiteral("'%1'").arg(QLatin1String(cierre)) : QStringLiteral("NULL")));
        for (const FxLine &l : lines)
            s_db->exec(
                QStringLiteral("INSERT INTO CajasMovimientosFormasPago (Empresa, Numero, FormaPago, Moneda,"
                               " Importe, Cuenta, TipoOperacion) VALUES (1, '%1', '%2', '', %3, %4, %5)")
                    .arg(numero, QLatin1String(l.method), QLatin1String(l.amount))
                    .arg(l.account ? QStringLiteral("'%1'").arg(QLatin1String(l.account)) : QStringLiteral("NULL"))
                    .arg(l.sign));
    }

    // The date is the same for each count, so two counts of a desk can only be told apart in time
    // by `hora`.
    static void count(const char *numero, const char *caja, int estado, const char *hora, const char *saldo,
        const char *method = "EFECTIVO")
    {
        s_db->exec(
            QStringLiteral("INSERT INTO CajasMovimientosCierre (Empresa, Numero, Caja, Estado, FormaPago, Cuenta,"
                           " Fecha, Hora, SaldoFinal) VALUES (1, '%1', '%2', %3, '%4', '57000001', '2026-05-04',"
                           " '2026-05-04 %5', %6)")
                .arg(QLatin1String(numero), QLatin1String(caja))
                .arg(estado)
                .arg(QLatin1String(method), QLatin1String(hora), QLatin1String(saldo)));
    }

    // One text per row, with the columns joined by bars.
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
};

// ---- query objects

TEST_F(CashDeskTest, BalanceOfADeskAndMethod)
{
    // The balance is the final balance of the last registered count for the desk and method, plus
    // the registered movements no count has taken in, with money out subtracted. Without a count
    // it starts from zero.
    const struct {
        const char *name;
        std::function<void()> rows;
        const char *balance;
    } cases[] = {
        {"never counted, no movement", [] {}, "0.00"},
        {"never counted: the registered movements",
            [] {
                // 50 in and 20 out leave 30; the 9 paid by card belongs to another method and
                // stays out.
                movement(QStringLiteral("1"), "C1", 1, nullptr, {{"EFECTIVO", 0, "50"}, {"TARJETA", 0, "9"}});
                movement(QStringLiteral("2"), "C1", 1, nullptr, {{"EFECTIVO", 1, "20"}});
            },
            "30.00"},
        {"an open movement stays out",
            [] {
                movement(QStringLiteral("1"), "C1", 1, nullptr, {{"EFECTIVO", 0, "30"}});
                // State 0 keeps these 100 out of the balance until the movement is registered.
                movement(QStringLiteral("2"), "C1", 0, nullptr, {{"EFECTIVO", 0, "100"}});
            },
            "30.00"},
        {"a tied movement is inside its count",
            [] {
                // The 50 carries A1 and is already inside the 200. The second movement has an
                // empty count number, which is treated like NULL, so the balance is 200 + 10 =
                // 210.
                count("A1", "C1", 1, "10:00:00", "200");
                movement(QStringLiteral("1"), "C1", 1, "A1", {{"EFECTIVO", 0, "50"}});
                movement(QStringLiteral("2"), "C1", 1, "", {{"EFECTIVO", 0, "10"}});
            },
            "210.00"},
        {"two counts of one day: the later hour",
            [] {
                // The later count is inserted first, so the order of insertion cannot give the
                // right answer by chance. A3 is passed over because it is open and A4 because it
                // counts another method.
                count("A2", "C1", 1, "11:00:00", "150");
                count("A1", "C1", 1, "10:00:00", "100");
                count("A3", "C1", 0, "12:00:00", "999");
                count("A4", "C1", 1, "13:00:00", "777", "TARJETA");
            },
            "150.00"},
        {"another desk's rows do not count",
            [] {
                count("A1", "C2", 1, "10:00:00", "100");
                movement(QStringLiteral("1"), "C2", 1, nullptr, {{"EFECTIVO", 0, "50"}});
            },
            "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.rows();
        TkvGetSaldoActualCaja saldo(nullptr, m_conn.get());
        EXPECT_EQ(saldo.Execute(1, QStringLiteral("C1"), QStringLiteral("EFECTIVO")).toString(2), c.balance);
    }
}

TEST_F(CashDeskTest, DeskAndMethodCodesReachTheStatementsAsLiterals)
{
    // The helper pastes the code into its SQL, so the doubled quote stores O'B. The query below
    // receives the plain O'B and has to find that row.
    movement(QStringLiteral("1"), "O''B", 1, nullptr, {{"EFECTIVO", 0, "5"}});
    TkvGetSaldoActualCaja saldo(nullptr, m_conn.get());
    EXPECT_EQ(saldo.Execute(1, QStringLiteral("O'B"), QStringLiteral("EFECTIVO")).toString(2), "5.00");
    // Taken as part of the statement, this text would match each row and bring in the 5.00; as a
    // literal it names a desk that does not exist, so the balance is zero.
    EXPECT_EQ(saldo.Execute(1, QStringLiteral("x' OR '1'='1"), QStringLiteral("EFECTIVO")).toString(2), "0.00");
    TkvHayArqueosRegistrados registered(nullptr, m_conn.get());
    EXPECT_FALSE(registered.Execute(1, QStringLiteral("x' OR '1'='1")));
}

TEST_F(CashDeskTest, MovementTotalsAndOpenQuestions)
{
    // Only lines with a real account add to the payments: 50 + 20 = 70. The 30 on credit has the
    // word CREDITO in place of an account, and the 7 has NULL.
    movement(QStringLiteral("1"), "C1", 0, nullptr,
        {{"EFECTIVO", 0, "50"}, {"TARJETA", 0, "20", "57201001"}, {"CREDITO", 0, "30", "CREDITO"},
            {"OTRO", 0, "7", nullptr}});
    // The documents to settle are summed separately from the payments: 60 + 40 = 100.
    s_db->exec(QStringLiteral("INSERT INTO CajasMovimientosDocumentos (Empresa, Numero, Linea, ImporteALiquidar)"
                              " VALUES (1, '1', 1, 60), (1, '1', 2, 40)"));
    TkvGetTotalesFormasPago payments(nullptr, m_conn.get());
    EXPECT_EQ(payments.Execute(1, QStringLiteral("1")).toString(2), "70.00");
    // A blank movement number gives zero and raises no error.
    EXPECT_EQ(payments.Execute(1, QStringLiteral(" ")).toString(2), "0.00");
    TkvGetTotalesDocumentosALiquidar documents(nullptr, m_conn.get());
    EXPECT_EQ(documents.Execute(1, QStringLiteral("1")).toString(2), "100.00");
    EXPECT_EQ(documents.Execute(1, QStringLiteral("2")).toString(2), "0.00");

    TkvHayMovimientosSinRegistrar open(nullptr, m_conn.get());
    // Both results start with values no movement has, so the checks show that Execute overwrites
    // them in each outcome.
    QString numero = QStringLiteral("x");
    int kind = 9;
    EXPECT_TRUE(open.Execute(1, QStringLiteral("C1"), numero, kind));
    EXPECT_EQ(numero, "1");
    EXPECT_EQ(kind, 2);
    // With no desk, or no open movement, the number comes back empty and the kind as -1; nothing
    // of the earlier answer remains.
    EXPECT_FALSE(open.Execute(1, QStringLiteral(""), numero, kind));
    EXPECT_EQ(numero, "");
    EXPECT_EQ(kind, -1);
    EXPECT_FALSE(open.Execute(1, QStringLiteral("C2"), numero, kind));

    count("A1", "C1", 0, "10:00:00", "0");
    TkvHayArqueosSinRegistrar openCount(nullptr, m_conn.get());
    // The argument works both ways. Going in, it names the count to leave out of the search, so A1
    // does not find itself; coming out, it holds the number of the open count that was found.
    QString own = QStringLiteral("A1");
    EXPECT_FALSE(openCount.Execute(1, QStringLiteral("C1"), own));
    QString any;
    EXPECT_TRUE(openCount.Execute(1, QStringLiteral("C1"), any));
    EXPECT_EQ(any, "A1");
    TkvHayArqueosRegistrados registered(nullptr, m_conn.get());
    // A1 exists but is open, so the desk still has no registered count. Only A0, written with
    // state 1, changes the answer.
    EXPECT_FALSE(registered.Execute(1, QStringLiteral("C1")));
    count("A0", "C1", 1, "09:00:00", "0");
    EXPECT_TRUE(registered.Execute(1, QStringLiteral("C1")));
}

TEST_F(CashDeskTest, TyingAPeriodTwiceKeepsTheFirstCount)
{
    // Movements 1 and 2 are registered and untied, one with NULL and one with an empty string, and
    // both must be tied. Movement 3 is open and movement 4 is on another desk, so neither is
    // touched.
    movement(QStringLiteral("1"), "C1", 1, nullptr, {{"EFECTIVO", 0, "5"}});
    movement(QStringLiteral("2"), "C1", 1, "", {{"EFECTIVO", 0, "5"}});
    movement(QStringLiteral("3"), "C1", 0, nullptr, {{"EFECTIVO", 0, "5"}});
    movement(QStringLiteral("4"), "C2", 1, nullptr, {{"EFECTIVO", 0, "5"}});
    TkvRegistrarArqueoEnMovimientos tie(nullptr, m_conn.get());
    tie.Execute(1, QStringLiteral("C1"), QStringLiteral("A1"));
    // By now the desk has no untied registered movement left, so A2 changes nothing and the rows
    // keep A1.
    tie.Execute(1, QStringLiteral("C1"), QStringLiteral("A2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, COALESCE(NumeroCierre, '-') FROM CajasMovimientos ORDER BY Numero")),
        QStringList({"1|A1", "2|A1", "3|-", "4|-"}));
    // A desk of "" and a count number of " " are both refused as missing, each with its own
    // message, before any movement is tied.
    for (const auto &[caja, arqueo, text] : {std::tuple {"", "A1", "Debe indicar el Código de la Caja"},
             std::tuple {"C1", " ", "Debe indicar el Nº de Arqueo"}}) {
        try {
            tie.Execute(1, QString::fromUtf8(caja), QString::fromUtf8(arqueo));
            ADD_FAILURE() << "no stop";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(text));
        }
    }
}

// ---- permission, proposal and sample rows

TEST_F(CashDeskTest, PermissionAndProposedDesk)
{
    // A desk with no listed user is open to all; once somebody is listed, only the listed users
    // may operate it. The proposal follows another rule: a single desk is proposed even to a user
    // who may not operate it, and with several desks the user must be listed for exactly one.
    const struct {
        const char *name;
        QStringList desks;
        QList<std::pair<const char *, int>> users;
        bool mayOperateC1;
        const char *proposed;
    } cases[] = {
        {"no listed user: everyone; the only desk proposed", {"C1"}, {}, true, "C1"},
        {"another user listed", {"C1"}, {{"C1", 3}}, false, "C1"},
        {"the user listed", {"C1"}, {{"C1", 3}, {"C1", 7}}, true, "C1"},
        {"two desks, listed for one", {"C1", "C2"}, {{"C2", 7}}, true, "C2"},
        {"two desks, listed for both", {"C1", "C2"}, {{"C1", 7}, {"C2", 7}}, true, ""},
        {"two desks, listed for none", {"C1", "C2"}, {{"C1", 3}}, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        for (const QString &d : c.desks)
            desk(d.toLatin1().constData());
        for (const auto &[caja, user] : c.users)
            s_db->exec(QStringLiteral("INSERT INTO CajasUsuarios (Empresa, Caja, Usuario) VALUES (1, '%1', %2)")
                           .arg(QLatin1String(caja))
                           .arg(user));
        TkvUsuarioConPermisoParaCaja permission(nullptr, m_conn.get());
        // A blank desk passes. An exception here would leave the test, as the call is outside the
        // try.
        permission.Check(1, QStringLiteral(" "), 7);
        // Both outcomes are checked: the line after Check is reached only with permission, and the
        // handler only without it.
        try {
            permission.Check(1, QStringLiteral("C1"), 7);
            EXPECT_TRUE(c.mayOperateC1);
        } catch (const EStop &e) {
            EXPECT_FALSE(c.mayOperateC1);
            EXPECT_EQ(e.message(), "El Usuario: cajero no tiene permiso para operar con la caja: C1");
        }
        TkvCajaParaUsuario proposal(nullptr, m_conn.get());
        // The start value shows that an empty proposal is really written and not merely left
        // alone.
        QString caja = QStringLiteral("x");
        proposal.Execute(1, 7, caja);
        EXPECT_EQ(caja, QString::fromLatin1(c.proposed));
    }
}

TEST_F(CashDeskTest, SampleRowsAndASecondLoad)
{
    LoadCashDeskSampleData(*m_conn, 1);
    // The creation time changes with each run, so only its presence is compared. Operador holds
    // the session user set in SetUp.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, Contabilizar, CuentaCaja, CuentaDiferencias,"
                                  " FechaCreacion IS NOT NULL, Operador FROM Cajas")),
        QStringList({"CENTRAL|CAJA CENTRAL|1|57000001|57000001|true|7"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, Tipo, COALESCE(Cuenta, '-'), Limite"
                                  " FROM CajasFormasPago ORDER BY Codigo")),
        QStringList({"CHEQUE|CHEQUE|2|57201003|0", "CREDITO|CREDITO|3|-|0", "EFECTIVO|DINERO EN EFECTIVO|0|-|2500",
            "TARJETA|TARJETA CRÉDITO|1|57201001|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, Operacion, COALESCE(Cuenta, '-')"
                                  " FROM CajasOperaciones ORDER BY Codigo")),
        QStringList({"AJUSTE|AJUSTE FORMA DE PAGO|0|-", "CORREOS|GASTOS POR CORREOS|1|62908000",
            "GASOLINA|GASTOS POR GASOLINA|1|62910050", "MENSAJERIA|GASTOS MENSAJERIA|1|62910020",
            "TRASPASO A|TRASPASO A CAJA CENTRAL|1|57000001", "VARIOS|VARIOS|1|62910000"}));

    // One of the four sample methods stays behind, so the next load runs into a code that already
    // exists.
    s_db->exec(QStringLiteral("DELETE FROM CajasFormasPago WHERE Codigo <> 'CHEQUE'"));
    auto *methods = create<TdcCajasFormasPago>(QStringLiteral("dcCajasFormasPago"));
    EXPECT_ANY_THROW(methods->LoadSampleData(1));
    // The load fails as a whole: the three methods that were free to be inserted are not there
    // either.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM CajasFormasPago")), QStringList({"CHEQUE"}));

    // This credit method has a code other than CREDITO, so the lookup can only leave it out by its
    // type.
    s_db->exec(QStringLiteral("INSERT INTO CajasFormasPago (Empresa, Codigo, Tipo) VALUES (1, 'FIADO', 3)"));
    TluCajasFormasPagoNoCredito lookup;
    lookup.SetCompany(CurrentCompany);
    lookup.PrepareList();
    ASSERT_TRUE(lookup.OpenList());
    EXPECT_EQ(test::ColumnValues(lookup.Component()->DataSet(), QStringLiteral("Codigo")), QStringList({"CHEQUE"}));
}

// ---- collection of a counter invoice

class CashCollectionTest : public CashDeskTest {
protected:
    void SetUp() override
    {
        // The base SetUp goes first, because its reset() deletes desks and payment methods.
        CashDeskTest::SetUp();
        desk("C1");
        methods();
    }

    // The bill is always number 1, the one record() names in Efecto. Its account is FxBill's
    // default, and the expected entries find it as 43000001.
    static void bill(const char *amount)
    {
        test::FxBill b;
        b.number = 1;
        b.document = QStringLiteral("A000001");
        b.name = QStringLiteral("Cliente");
        b.amount = QString::fromLatin1(amount);
        test::writeBill(*s_db, b);
    }

    // Builds what CollectInvoice receives. `total` is the amount to settle and `payments` what was
    // handed over by type, so the two may differ, as when a 100 note pays 50.
    static TcxRegistroCaja record(
        const char *total, const QList<std::pair<int, const char *>> &payments, bool post = true)
    {
        TcxRegistroCaja r;
        r.PasarPorCaja = true;
        r.TotalCaja = Currency::parse(QLatin1String(total));
        r.Efecto = 1;
        r.Contabilizar = post;
        r.Caja = QStringLiteral("C1");
        r.CuentaCaja = QStringLiteral("57000001");
        for (const auto &[tipo, amount] : payments) {
            // Turns the type into one of the codes methods() inserts; a type other than 0 or 1
            // becomes CREDITO.
            const char *code = tipo == 0 ? "EFECTIVO" : tipo == 1 ? "TARJETA" : "CREDITO";
            r.FormasPago << TcxFormaPago {
                .FormaPago = QLatin1String(code), .Importe = Currency::parse(QLatin1String(amount)), .Tipo = tipo};
        }
        return r;
    }

    static QStringList billState()
    {
        return rows(QStringLiteral("SELECT ImportePdte, Cancelado, Estado, COALESCE(MedioCobroPago, 0),"
                                   " COALESCE(CancelacionAsientoNumero, 0) FROM Efectos"));
    }
};

TEST_F(CashCollectionTest, CollectsTheBillInsideTheCallersTransaction)
{
    // Change and credit do not enter the desk. A 100 note against 50 is recorded as a payment of
    // 50, and 25 by card with 25 on credit records the 25 alone and leaves 25 of the bill pending.
    // When the whole amount is on credit there is no movement and no entry, and the bill is not
    // touched.
    const struct {
        const char *name;
        const char *bill;
        TcxRegistroCaja record;
        QStringList payments; // FormaPago|Importe|Cuenta
        QStringList bills; // ImportePdte|Cancelado|Estado|MedioCobroPago|CancelacionAsientoNumero
        QStringList entry; // Cuenta|Signo|Importe
    } cases[] = {
        {"50 paid with a 100 note", "50", record("50", {{0, "100"}}), {"EFECTIVO|50|57000001"}, {"50|1|3|2|1"},
            {"10000|43000001||H|50.00|Cliente|A000001||", "20000|57000001||D|50.00|Cliente|A000001||"}},
        {"half card, half credit", "50", record("50", {{1, "25"}, {3, "25"}}), {"TARJETA|25|57201001"}, {"25|0|0|2|0"},
            {"10000|43000001||H|25.00|Cliente|A000001||", "20000|57201001||D|25.00|Cliente|A000001||"}},
        {"a desk that does not post", "50", record("50", {{0, "50"}}, false), {"EFECTIVO|50|57000001"}, {"50|1|3|2|0"},
            {}},
        {"wholly on credit: nothing written", "50", record("50", {{3, "50"}}), {}, {"50|0|0|0|0"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears only what a collection writes and keeps the desk and the methods from SetUp. Both
        // counters start over, so each case gets movement 000000001 and entry 1.
        s_db->exec(QStringLiteral("DELETE FROM CajasMovimientos; DELETE FROM CajasMovimientosDocumentos;"
                                  " DELETE FROM CajasMovimientosFormasPago; DELETE FROM LDGAsientosLin;"
                                  " DELETE FROM LDGAsientosCab; DELETE FROM Contadores;"
                                  " UPDATE LDGEjercicios SET ContadorAsientos = 0"));
        bill(c.bill);
        // A copy, because the row of the table is const and CollectInvoice is given a record it
        // may change.
        TcxRegistroCaja r = c.record;
        {
            // The collection does not commit by itself here: the caller owns the transaction, and
            // without this Commit the rows would be undone at the end of the block.
            TfwTransaction transaction(*m_conn);
            CreateCashDesk(m_conn.get(), SessionContext())->CollectInvoice(r);
            transaction.Commit();
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT FormaPago, Importe, Cuenta FROM CajasMovimientosFormasPago"
                                      " ORDER BY FormaPago")),
            c.payments);
        EXPECT_EQ(billState(), c.bills);
        EXPECT_EQ(test::entryLineRows(*s_db, 1, kCashYear, 1), c.entry);
        // The case wholly on credit leaves no movement to look at.
        if (!c.payments.isEmpty()) {
            // The last column asks whether the entry number is missing, so it reads false for a
            // desk that posts and true for one that does not.
            EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado, TipoMovimiento, CodOperacion, Documento,"
                                          " CuentaContrapartida, DescripcionOperacion, AsientoNumero IS NULL"
                                          " OR AsientoNumero = 0 FROM CajasMovimientos")),
                QStringList({QStringLiteral("000000001|1|0|COBRO|A000001|43000001|Cliente|%1")
                                 .arg(c.record.Contabilizar ? "false" : "true")}));
        }
    }
}

TEST_F(CashCollectionTest, AMismatchStopsAndTheRollBackLeavesNoRow)
{
    // The bill has 60 pending while the record settles 50, and this difference is what stops the
    // collection.
    bill("60");
    TcxRegistroCaja r = record("50", {{0, "50"}});
    {
        // There is no Commit in this block. The exception is caught inside it, and the transaction
        // then rolls back when it goes out of scope.
        TfwTransaction transaction(*m_conn);
        try {
            CreateCashDesk(m_conn.get(), SessionContext())->CollectInvoice(r);
            ADD_FAILURE() << "no stop";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), CashTotalMismatchText());
        }
    }
    // Rows written before the mismatch was noticed would show up here if the rollback had missed
    // them.
    for (const char *table :
        {"CajasMovimientos", "CajasMovimientosDocumentos", "CajasMovimientosFormasPago", "LDGAsientosCab"})
        EXPECT_EQ(s_db->rowCount(QLatin1String(table)), 0) << table;
    EXPECT_EQ(billState(), QStringList({"60|0|0|0|0"}));
}

TEST_F(CashCollectionTest, SummaryTextsOfAMovementOfSeveralDocuments)
{
    // Different document numbers are joined with '/', and a number that occurs twice is written
    // once. Different accounts become VARIAS and different names VARIOS. The payment's concept
    // depends on the count of document rows and not on their numbers: two rows of F1 already give
    // the movement's own text, with no document.
    const struct {
        const char *name;
        QList<std::tuple<const char *, const char *, const char *>> documents; // Documento, Cuenta, Nombre
        const char *summary; // Documento|CuentaContrapartida|DescripcionOperacion
        const char *paymentConcept;
    } cases[] = {
        {"one document", {{"F1", "43000001", "Ana"}}, "F1|43000001|Ana", "Ana|F1"},
        {"same account and name", {{"F1", "43000001", "Ana"}, {"F2", "43000001", "Ana"}}, "F1/F2|43000001|Ana",
            "MOVIMIENTO CAJA Nº M1|"},
        {"different accounts and names", {{"F1", "43000001", "Ana"}, {"F2", "43000002", "Luis"}}, "F1/F2|VARIAS|VARIOS",
            "MOVIMIENTO CAJA Nº M1|"},
        {"one number twice", {{"F1", "43000001", "Ana"}, {"F1", "43000001", "Ana"}}, "F1|43000001|Ana",
            "MOVIMIENTO CAJA Nº M1|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_db->exec(QStringLiteral("DELETE FROM CajasMovimientos; DELETE FROM CajasMovimientosDocumentos;"
                                  " DELETE FROM CajasMovimientosFormasPago; DELETE FROM LDGAsientosLin;"
                                  " DELETE FROM LDGAsientosCab"));
        // The payment starts at 0 and gets its real amount further down, once the number of
        // documents is known.
        movement(QStringLiteral("M1"), "C1", 0, nullptr, {{"EFECTIVO", 0, "0"}}, 0);
        int line = 0;
        for (const auto &[documento, cuenta, nombre] : c.documents) {
            ++line;
            s_db->exec(QStringLiteral("INSERT INTO CajasMovimientosDocumentos (Empresa, Numero, Linea, Efecto,"
                                      " Documento, Cuenta, Nombre, ImporteALiquidar) VALUES (1, 'M1', %1, 0, '%2',"
                                      " '%3', '%4', 10)")
                           .arg(line)
                           .arg(QLatin1String(documento), QLatin1String(cuenta), QLatin1String(nombre)));
        }
        // Each document settles 10, so two documents need a payment of 20. The payment has to
        // equal the sum of the documents.
        s_db->exec(QStringLiteral("UPDATE CajasMovimientosFormasPago SET Importe = %1").arg(line * 10));
        auto *m = create<TdcCajasMovimientos>();
        auto *e = create<TdcEfectos>();
        auto *f = create<TdcCajasMovimientosFormasPago>();
        auto *d = create<TdcCajasMovimientosDocumentos>();
        ASSERT_TRUE(m->SelectByPK(QStringLiteral("M1")));
        TkvCajaRegistar registrar(nullptr);
        {
            TfwTransaction transaction(*m_conn);
            // Register writes into the caller's transaction, so its work is kept only by the
            // Commit that follows.
            EXPECT_TRUE(registrar.Register(true, *m, *e, *f, *d));
            transaction.Commit();
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT Documento, CuentaContrapartida, DescripcionOperacion, Estado"
                                      " FROM CajasMovimientos")),
            QStringList({QString::fromUtf8(c.summary) + QStringLiteral("|1")}));
        // 57000001 is the account of the payment line, so this reads the payment's side of the
        // entry and not the documents' side.
        EXPECT_EQ(rows(QStringLiteral("SELECT Concepto, COALESCE(Documento, '') FROM LDGAsientosLin"
                                      " WHERE Cuenta = '57000001'")),
            QStringList({QString::fromUtf8(c.paymentConcept)}));
    }
}

// ---- manual movement

TEST_F(CashDeskTest, ManualMovementRegistration)
{
    // Without a counterpart account the money in must equal the money out, and each payment line
    // gives one entry line: 30 + 20 against 50 makes three. With a counterpart each payment line
    // gives two, its own and the counterpart's, and no balance between lines is needed.
    const struct {
        const char *name;
        QList<FxLine> lines;
        const char *counterpart;
        int post;
        const char *error; // empty: registers
        int entryLines;
    } cases[] = {
        {"50 in and 50 out", {{"EFECTIVO", 0, "50"}, {"TARJETA", 1, "50", "57201001"}}, "", 1, "", 2},
        {"30 + 20 in against 50 out",
            {{"EFECTIVO", 0, "30"}, {"OTRO", 0, "20", "57000002"}, {"TARJETA", 1, "50", "57201001"}}, "", 1, "", 3},
        {"50 against 40", {{"EFECTIVO", 0, "50"}, {"TARJETA", 1, "40", "57201001"}}, "", 1,
            "AJUSTE: No cuadra. \r\n\r\nEn este tipo de procesos sin cuenta de contrapartida, tiene que haber al menos "
            "una línea con ingreo y otra línea con reintegro",
            0},
        {"no line", {}, "", 1, "No hay líneas en la forma de Pago", 0},
        {"a counterpart: two lines each", {{"EFECTIVO", 1, "12"}}, "62910000", 1, "", 2},
        {"a desk that does not post", {{"EFECTIVO", 1, "12"}}, "62910000", 0, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        desk("C1", c.post);
        movement(QStringLiteral("M1"), "C1", 0, nullptr, c.lines);
        // movement() leaves these columns unset, so they are filled in here. An empty counterpart
        // makes the movement one that must balance by itself.
        s_db->exec(QStringLiteral("UPDATE CajasMovimientos SET DescripcionOperacion = 'AJUSTE',"
                                  " CuentaContrapartida = '%1', CuentaCaja = '57000001'")
                       .arg(QLatin1String(c.counterpart)));
        auto *m = create<TdcCajasMovimientos>();
        // The kind is set before the movement is selected, in the same order in each test that
        // loads one.
        m->SetTipoMovimiento(kMovimientoProceso);
        ASSERT_TRUE(m->SelectByPK(QStringLiteral("M1")));
        TkvProcesoCaja proceso(nullptr, *m_conn, SessionContext());
        try {
            // Both calls sit in one try, so a refusal from either is compared with the expected
            // text, and Register is not reached when the lines are refused.
            proceso.CheckLines(*m);
            proceso.Register(kCashier, *m);
            EXPECT_STREQ(c.error, "");
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
        }
        const bool registered = *c.error == '\0';
        // A refused movement keeps state 0 and no entry number. A registered one gets entry 1 if
        // its desk posts, and stays at 0 if it does not.
        EXPECT_EQ(rows(QStringLiteral("SELECT Estado, COALESCE(AsientoNumero, 0) FROM CajasMovimientos")),
            QStringList(
                {registered ? QStringLiteral("1|%1").arg(c.post && c.entryLines ? 1 : 0) : QStringLiteral("0|0")}));
        EXPECT_EQ(test::entryLineRows(*s_db, 1, kCashYear, 1).size(), c.entryLines);
    }
}

// Registering takes the movement card's right from the context and the
// desk's permission for the context's user; a refusal writes nothing.
TEST_F(CashDeskTest, RegisteringNeedsTheCardsRightAndTheDesksPermission)
{
    const QString card = QLatin1String(kCashMovementCardCode);
    const QString otherUsersDesk = CashDeskPermissionText(QStringLiteral("cajero"), QStringLiteral("C1"));
    // The rights belong to one card: having the count's does not help with a movement. Having the
    // card's right is not enough either when the desk lists other users, here user 5 while user 7
    // registers.
    const struct {
        const char *name;
        TfwUserGrants rights;
        int listedUser; // 0: the desk is open to every user
        QString refusal; // empty: registers
    } cases[] = {
        {"no right", {}, 0, NoRightText()},
        {"the count's right only", {.Modules = {QStringLiteral("CX030")}}, 0, NoRightText()},
        {"the card's right, a desk open to all", {.Modules = {card}}, 0, {}},
        {"the card's right, the user's desk", {.Modules = {card}}, 7, {}},
        {"the card's right, another user's desk", {.Modules = {card}}, 5, otherUsersDesk},
        {"an administrator, a desk open to all", {.Administrator = true}, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        desk("C1");
        if (c.listedUser)
            s_db->exec(QStringLiteral("INSERT INTO CajasUsuarios (Empresa, Caja, Usuario) VALUES (1, 'C1', %1)")
                           .arg(c.listedUser));
        movement(QStringLiteral("M1"), "C1", 0, nullptr, {{"EFECTIVO", 1, "12"}});
        s_db->exec(QStringLiteral("UPDATE CajasMovimientos SET DescripcionOperacion = 'VARIOS',"
                                  " CuentaContrapartida = '62910000', CuentaCaja = '57000001'"));
        auto *m = create<TdcCajasMovimientos>();
        m->SetTipoMovimiento(kMovimientoProceso);
        ASSERT_TRUE(m->SelectByPK(QStringLiteral("M1")));
        TkvProcesoCaja proceso(nullptr, *m_conn, SessionContext());
        // Differs from the session's context given to the constructor, so the outcome shows which
        // of the two Register goes by.
        const TfwContext context {.Company = 1, .User = 7, .Rights = c.rights};
        // RaisedText gives the message of the error raised and an empty text when there is none,
        // so one comparison serves both outcomes.
        EXPECT_EQ(test::RaisedText([&] { proceso.Register(context, *m); }), c.refusal);
        EXPECT_EQ(rows(QStringLiteral("SELECT Estado, COALESCE(AsientoNumero, 0) FROM CajasMovimientos")),
            QStringList({c.refusal.isEmpty() ? QStringLiteral("1|1") : QStringLiteral("0|0")}));
        EXPECT_EQ(s_db->rowCount(QStringLiteral("LDGAsientosCab")), c.refusal.isEmpty() ? 1 : 0);
        // Checked after a refusal too: the dataset must not be left in an edit that was started
        // and not finished.
        EXPECT_EQ(m->State(), dataset::DataSetState::Browse);
    }
}

// One movement registers once: a second session that read it open waits for
// the first registration and is then refused, and so is the card that
// registered it when asked again; one entry stays.
TEST_F(CashDeskTest, AMovementRegistersOnce)
{
    desk("C1");
    movement(QStringLiteral("M1"), "C1", 0, nullptr, {{"EFECTIVO", 1, "12"}});
    s_db->exec(QStringLiteral("UPDATE CajasMovimientos SET DescripcionOperacion = 'VARIOS',"
                              " CuentaContrapartida = '62910000', CuentaCaja = '57000001'"));
    auto *m = create<TdcCajasMovimientos>();
    m->SetTipoMovimiento(kMovimientoProceso);
    ASSERT_TRUE(m->SelectByPK(QStringLiteral("M1")));
    TkvProcesoCaja proceso(nullptr, *m_conn, SessionContext());
    // This outer transaction keeps the registration uncommitted, and with it the locks it took,
    // until the second session has been seen waiting.
    auto outer = std::make_unique<TfwTransaction>(*m_conn);
    proceso.Register(kCashier, *m);

    QString refusal;
    std::atomic<bool> done {false};
    // Taken once in the main thread and captured by the second session, which makes its own
    // connection and datasets.
    const TfwContext context = SessionContext();
    std::thread other([&refusal, &done, &context] {
        TfwConnection connection;
        connection.Open();
        QObject owner;
        auto *stale = TfwDataComponent::Create<TdcCajasMovimientos>(&owner, QStringLiteral("m"), &connection, context);
        stale->SetTipoMovimiento(kMovimientoProceso);
        // Still reads the movement as open, because the first registration is not committed. The
        // refusal must therefore come from a new look at the row once the wait is over.
        stale->SelectByPK(QStringLiteral("M1"));
        TkvProcesoCaja otherCard(nullptr, connection, context);
        refusal = test::RaisedText([&] { otherCard.Register(kCashier, *stale); });
        // Set even when the registration did not have to wait, so the main thread does not go on
        // looking for a waiter that will not come.
        done.store(true);
    });
    test::waitForLockWaiter([] { return rows(QLatin1String(test::kLockWaitersQuery)).value(0).toInt(); }, done);
    // The commit releases the second session, so it has to come before join(); the other way round
    // both threads would wait for each other.
    outer->Commit();
    outer.reset();
    other.join();
    EXPECT_EQ(refusal, CashMovementRegisteredText());
    // The first card still holds the movement it registered, and it is refused with the same text
    // as the second session.
    EXPECT_EQ(test::RaisedText([&] { proceso.Register(kCashier, *m); }), CashMovementRegisteredText());
    EXPECT_EQ(s_db->rowCount(QStringLiteral("LDGAsientosCab")), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, AsientoNumero FROM CajasMovimientos")), QStringList({"1|1"}));
}

TEST_F(CashDeskTest, DeletingTheNewestOpenMovementGivesItsNumberBack)
{
    desk("C1");
    auto *contadores = create<TdcContadores>();
    QStringList numbers;
    // The numbers come from the real counter and are not made up, because deletion compares the
    // movement's number with the last one issued.
    for (int i = 0; i < 2; ++i) {
        QString numero;
        contadores->NextNumber(
            kContadorCaja, 0, QDate::currentDate(), false, QString::fromLatin1(kContadorCajaInicial), 0, numero);
        numbers << numero;
        movement(numero, "C1", 0, nullptr, {{"EFECTIVO", 0, "5"}});
    }
    ASSERT_EQ(numbers, QStringList({"000000001", "000000002"}));
    const auto lastIssued = [] {
        return rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = %1").arg(kContadorCaja));
    };
    auto *m = create<TdcCajasMovimientos>();
    m->SetTipoMovimiento(kMovimientoProceso);
    TkvProcesoCaja proceso(nullptr, *m_conn, SessionContext());

    // An older one: deleted with its line, the counter keeps its number.
    ASSERT_TRUE(m->SelectByPK(numbers.at(0)));
    // 000000001 is not the last number issued, so the counter stays at 000000002 and a gap is left
    // in the numbering.
    EXPECT_TRUE(proceso.Delete(*m, *contadores));
    EXPECT_EQ(lastIssued(), QStringList({"000000002"}));
    // The newest: its number is given back.
    ASSERT_TRUE(m->SelectByPK(numbers.at(1)));
    EXPECT_TRUE(proceso.Delete(*m, *contadores));
    // The counter goes back by one, to 000000001, although that movement was deleted before. It
    // does not look for the highest number still in use.
    EXPECT_EQ(lastIssued(), QStringList({"000000001"}));
    EXPECT_EQ(s_db->rowCount(QStringLiteral("CajasMovimientos")), 0);
    EXPECT_EQ(s_db->rowCount(QStringLiteral("CajasMovimientosFormasPago")), 0);

    // A registered movement is not deleted.
    movement(QStringLiteral("000000003"), "C1", 1, nullptr, {{"EFECTIVO", 0, "5"}});
    ASSERT_TRUE(m->SelectByPK(QStringLiteral("000000003")));
    // The refusal is a false result and not an exception, and the payment line stays in place with
    // its movement.
    EXPECT_FALSE(proceso.Delete(*m, *contadores));
    EXPECT_EQ(s_db->rowCount(QStringLiteral("CajasMovimientosFormasPago")), 1);
}

// ---- counts

class CashCountTest : public CashDeskTest {
protected:
    void SetUp() override
    {
        CashDeskTest::SetUp();
        desk("C1");
        methods();
    }

    // A new open count of C1 with its denominations.
    TdcCajasMovimientosCierre *newCount(TkvArqueoCaja &arqueo, TdcCajasMovimientosCierreLineas *&lines)
    {
        auto *c = create<TdcCajasMovimientosCierre>();
        c->OpenAndAppend();
        // The numbers run A1, A2 and so on within a test. gtest makes a new fixture object for
        // each test, so they start again at A1.
        c->Numero->setAsString(QStringLiteral("A%1").arg(++m_counts));
        c->Caja->setAsString(QStringLiteral("C1"));
        c->FormaPago->setAsString(QStringLiteral("EFECTIVO"));
        c->Cuenta->setAsString(QStringLiteral("57000001"));
        // The count is posted before its denominations are filled in, since these are written
        // under its number.
        c->Post();
        lines = create<TdcCajasMovimientosCierreLineas>();
        // The lines go back to the caller through the reference, ready for countOf() to enter
        // quantities.
        arqueo.FillDenominations(c->Numero->AsString(), *lines);
        return c;
    }

    // Counts `quantity` of the denomination of value `value`.
    static void countOf(TdcCajasMovimientosCierreLineas &lines, const char *value, int quantity)
    {
        // Stops at the first denomination with this value; the quantity replaces what was there
        // and is not added to it.
        for (lines.First(); !lines.Eof(); lines.Next())
            if (lines.Valor->AsCurrency() == Currency::parse(QLatin1String(value))) {
                lines.Edit();
                lines.Cant->setAsCurrency(Currency::fromInt(quantity));
                // The amount is worked out here, as setting the quantity alone is not relied on:
                // six of 20 are stored as 120.
                lines.Importe->setAsCurrency(lines.Valor->AsCurrency() * quantity);
                lines.Post();
                return;
            }
        ADD_FAILURE() << "no denomination " << value;
    }

    int m_counts = 0;
};

TEST_F(CashCountTest, FirstCountFromTheLedgerBalance)
{
    // With no earlier count, the first one takes its initial balance from the desk's account in
    // the ledger, which this entry brings to 300.
    test::FxJournalEntry opening;
    opening.year = kCashYear;
    opening.number = 1;
    opening.date = QDate(kCashYear, 1, 2);
    opening.lines = {{QStringLiteral("57000001"), QStringLiteral("D"), QStringLiteral("300")},
        {QStringLiteral("43000001"), QStringLiteral("H"), QStringLiteral("300")}};
    test::writeJournalEntry(*s_db, opening);
    // The opening entry was written by hand as number 1, so the counter is moved past it and the
    // count's own entry becomes number 2.
    s_db->exec(QStringLiteral("UPDATE LDGEjercicios SET ContadorAsientos = 1"));

    TkvArqueoCaja arqueo(nullptr, *m_conn, SessionContext());
    TdcCajasMovimientosCierreLineas *lines = nullptr;
    TdcCajasMovimientosCierre *count = newCount(arqueo, lines);
    EXPECT_EQ(s_db->rowCount(QStringLiteral("CajasMovimientosCierreLineas")), 15);
    // 1 x 200 + 6 x 20 = 320 counted, against 300 in the ledger, gives a difference of 20.
    countOf(*lines, "200", 1);
    countOf(*lines, "20", 6);
    const TCashCountTotals totals = arqueo.Totals(*count);
    EXPECT_EQ(totals.SaldoCuenta.toString(2), "300.00");
    EXPECT_EQ(totals.TotalCaja.toString(2), "320.00");
    EXPECT_EQ(totals.Diferencia.toString(2), "20.00");

    arqueo.Register(*count);
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, SaldoInicial, SaldoFinal, SaldoDiferencia, AsientoNumero"
                                  " FROM CajasMovimientosCierre")),
        QStringList({"1|300|320|20|2"}));
    // There is more money than expected, so the cash account is debited by 20 and the differences
    // account takes the other side.
    EXPECT_EQ(test::entryLineRows(*s_db, 1, kCashYear, 2),
        QStringList({"10000|57000001||D|20.00|Diferencias en Arqueo Caja |A1||",
            "20000|57000002||H|20.00|Diferencias en Arqueo Caja |A1||"}));
    // Registering a count writes two movements. Kind 3 holds the difference and is tied to the
    // count. Kind 4 stays untied and opens the next period: it carries the counted 320 in
    // SaldoArqueo and a payment line of 0.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT M.TipoMovimiento, M.DescripcionOperacion, M.Estado,"
                            " COALESCE(M.NumeroCierre, '-'), COALESCE(M.SaldoArqueo, 0), L.FormaPago,"
                            " L.TipoOperacion, L.Importe FROM CajasMovimientos M JOIN CajasMovimientosFormasPago L"
                            " ON L.Empresa = M.Empresa AND L.Numero = M.Numero ORDER BY M.Numero")),
        QStringList({"3|ARQUEO|1|A1|0|EFECTIVO|0|20", "4|ARQUEO ANTERIOR|1|-|320|EFECTIVO|0|0"}));
    TkvGetSaldoActualCaja saldo(nullptr, m_conn.get());
    // 320 from the count plus 0 from the untied carry-over. The 20 of the difference is tied to A1
    // and is not added a second time.
    EXPECT_EQ(saldo.Execute(1, QStringLiteral("C1"), QStringLiteral("EFECTIVO")).toString(2), "320.00");

    // No difference: no entry, still the "ARQUEO" movement with a line of 0.
    TdcCajasMovimientosCierre *second = newCount(arqueo, lines);
    // The same 320 is counted again. The expected balance is now 320 as well, so the difference is
    // zero.
    countOf(*lines, "200", 1);
    countOf(*lines, "20", 6);
    arqueo.Register(*second);
    EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(AsientoNumero, 0), SaldoInicial FROM CajasMovimientosCierre"
                                  " WHERE Numero = 'A2'")),
        QStringList({"0|320"}));
    // The kind is part of the condition so that the carry-over movement, which also has a line of
    // 0, cannot answer in its place.
    EXPECT_EQ(rows(QStringLiteral("SELECT L.Importe FROM CajasMovimientos M JOIN CajasMovimientosFormasPago L"
                                  " ON L.Numero = M.Numero WHERE M.NumeroCierre = 'A2' AND M.TipoMovimiento = 3")),
        QStringList({"0"}));
}

// A movement registering on a desk while its count registers is either inside
// the count or in the next period, never tied without being counted.
TEST_F(CashCountTest, MovementAndCountOfOneDeskRegisteringAtOnce)
{
    // Either of the two may get the desk first, so the test accepts both orders and repeats the
    // race several times.
    constexpr int kRounds = 8;
    TkvArqueoCaja arqueo(nullptr, *m_conn, SessionContext());
    const Currency ten = Currency::fromInt(10);
    Currency before; // the desk's balance before the round
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString numero = QStringLiteral("P%1").arg(round);
        // 10 in by cash and 10 out by card balance without a counterpart account, and only the 10
        // in cash changes the balance being followed.
        movement(numero, "C1", 0, nullptr, {{"EFECTIVO", 0, "10"}, {"TARJETA", 1, "10", "57201001"}});
        // Limited to this round's movement, since those of the earlier rounds are still in the
        // table.
        s_db->exec(QStringLiteral("UPDATE CajasMovimientos SET DescripcionOperacion = 'AJUSTE' WHERE Numero = '%1'")
                       .arg(numero));
        TdcCajasMovimientosCierreLineas *lines = nullptr;
        TdcCajasMovimientosCierre *count = newCount(arqueo, lines);
        // The counted amount grows with the round, 15 in round 3 for example, so the final balance
        // is a different one each time.
        countOf(*lines, "5", round);

        std::atomic<bool> go {false};
        const TfwContext context = SessionContext();
        std::thread other([&numero, &go, &context] {
            TfwConnection connection;
            connection.Open();
            QObject owner;
            auto *m = TfwDataComponent::Create<TdcCajasMovimientos>(&owner, QStringLiteral("m"), &connection, context);
            m->SetTipoMovimiento(kMovimientoProceso);
            m->SelectByPK(numero);
            TkvProcesoCaja proceso(nullptr, connection, context);
            // The thread has done all its preparation by the time it spins here, which brings the
            // two registrations close together once `go` is set.
            while (!go.load())
                std::this_thread::yield();
            proceso.Register(kCashier, *m);
        });
        go.store(true);
        arqueo.Register(*count);
        other.join();
        const QString tie = rows(
            QStringLiteral("SELECT COALESCE(NumeroCierre, '') FROM CajasMovimientos WHERE Numero = '%1'").arg(numero))
                                .value(0);
        // Tied to this count: inside its expected balance; untied: in the next period.
        EXPECT_TRUE(tie.isEmpty() || tie == count->Numero->AsString()) << tie.toStdString();
        // Tied, the movement must be in the count's initial balance: with 15 before the round, 25
        // is expected. Untied, the initial balance must still be 15.
        EXPECT_EQ(count->SaldoInicial->AsCurrency(), before + (tie.isEmpty() ? Currency() : ten));
        // The next round starts from the amount counted, plus the 10 when the movement fell into
        // the new period. The balance query has to agree with this after each round.
        before = count->SaldoFinal->AsCurrency() + (tie.isEmpty() ? ten : Currency());
        TkvGetSaldoActualCaja saldo(nullptr, m_conn.get());
        EXPECT_EQ(saldo.Execute(1, QStringLiteral("C1"), QStringLiteral("EFECTIVO")), before);
    }
}

// A movement registered, not yet committed, holds its desk: the count of that
// desk waits for it and then counts it, so it is never tied uncounted.
TEST_F(CashCountTest, ACountWaitsForAMovementRegisteringOnItsDesk)
{
    movement(QStringLiteral("P1"), "C1", 0, nullptr, {{"EFECTIVO", 0, "10"}, {"TARJETA", 1, "10", "57201001"}});
    s_db->exec(QStringLiteral("UPDATE CajasMovimientos SET DescripcionOperacion = 'AJUSTE'"));
    TkvArqueoCaja arqueo(nullptr, *m_conn, SessionContext());
    TdcCajasMovimientosCierreLineas *lines = nullptr;
    // Only the number is kept, because the counting thread loads the count again on its own
    // connection.
    const QString numero = newCount(arqueo, lines)->Numero->AsString();

    TfwConnection movements;
    movements.Open();
    QObject owner;
    auto *m = TfwDataComponent::Create<TdcCajasMovimientos>(&owner, QStringLiteral("m"), &movements, SessionContext());
    m->SetTipoMovimiento(kMovimientoProceso);
    ASSERT_TRUE(m->SelectByPK(QStringLiteral("P1")));
    TkvProcesoCaja proceso(nullptr, movements, SessionContext());
    // Opened before Register, so that the desk stays locked after the registration has finished
    // its work.
    auto outer = std::make_unique<TfwTransaction>(movements);
    proceso.Register(kCashier, *m);

    QString saldoInicial;
    QString failure;
    std::atomic<bool> done {false};
    const TfwContext context = SessionContext();
    std::thread counting([&numero, &saldoInicial, &failure, &done, &context] {
        // An exception that leaves a thread's function ends the whole program, so it is turned
        // into text here and checked after the join.
        try {
            TfwConnection connection;
            connection.Open();
            QObject parts;
            auto *count = TfwDataComponent::Create<TdcCajasMovimientosCierre>(
                &parts, QStringLiteral("c"), &connection, context);
            count->SelectByPKOrRaise(numero);
            TkvArqueoCaja other(nullptr, connection, context);
            other.Register(*count);
            // Read after Register, when the count has worked out its initial balance, and carried
            // out of the thread as text.
            saldoInicial = count->SaldoInicial->AsCurrency().toString(2);
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        done.store(true);
    });
    // The count is waiting for a lock the movement's transaction holds.
    while (!done.load()
        && rows(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                               " AND wait_event_type = 'Lock'"))
                .value(0)
            != QLatin1String("1"))
        std::this_thread::yield();
    outer->Commit();
    outer.reset();
    counting.join();
    EXPECT_EQ(failure, "");
    // A count that had not waited would have read 0.00, because the movement's 10 was not
    // committed when it started.
    EXPECT_EQ(saldoInicial, "10.00");
    EXPECT_EQ(
        rows(QStringLiteral("SELECT NumeroCierre FROM CajasMovimientos WHERE Numero = 'P1'")), QStringList({numero}));
}

// A desk held by a registration (its transaction open) makes that desk's
// next registration wait; another desk's goes on at once.
TEST_F(CashCountTest, ADeskHeldLeavesTheOtherDesksFree)
{
    desk("C2");
    const struct {
        const char *name;
        const char *caja;
        // Whether the second session has to wait while C1 is held by the first.
        bool waits;
    } cases[] = {{"another desk", "C2", false}, {"the same desk", "C1", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TfwConnection holder;
        holder.Open();
        auto held = std::make_unique<TfwTransaction>(holder);
        // The lock is taken inside a transaction and stays until that transaction ends.
        LockCashDesk(holder, 1, QStringLiteral("C1"));

        std::atomic<bool> done {false};
        QString failure;
        const QString caja = QString::fromLatin1(c.caja);
        std::thread other([&caja, &done, &failure] {
            try {
                TfwConnection connection;
                connection.Open();
                // The second session uses a transaction too, and its Commit lets the desk go at
                // once.
                TfwTransaction transaction(connection);
                LockCashDesk(connection, 1, caja);
                transaction.Commit();
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
            done.store(true);
        });
        // Returns when a lock waiter is seen or the thread is done, which is the moment when the
        // two cases can be told apart.
        test::waitForLockWaiter([] { return rows(QLatin1String(test::kLockWaitersQuery)).value(0).toInt(); }, done);
        // Looked at while the desk is still held. After the commit below both threads would
        // finish, and the two cases would look alike.
        EXPECT_EQ(!done.load(), c.waits);
        // Frees the waiting thread in the second case, so it has to come before the join.
        held->Commit();
        held.reset();
        other.join();
        EXPECT_EQ(failure, QString());
    }
}

TEST(CashRunningBalance, CardLinesResetAndTheCarryOverRestarts)
{
    // The steps share one balance and depend on their order. After 30.00 the card line brings the
    // balance to 0.00, so the next 5 gives 5.00 and not 35.00. A line with a SaldoArqueo starts
    // again from that amount, 320.00, and 15 out leaves 305.00.
    const struct {
        const char *line;
        const char *saldoArqueo;
        int sign;
        const char *amount;
        const char *balance;
    } steps[] = {
        {"57000001", "0", 0, "50", "50.00"},
        {"57000001", "0", 1, "20", "30.00"},
        {"57201001", "0", 0, "25", "0.00"}, // a card payment: not in the till
        {"57000001", "0", 0, "5", "5.00"},
        {"57000001", "320", 0, "0", "320.00"}, // "ARQUEO ANTERIOR"
        {"57000001", "0", 1, "15", "305.00"},
    };
    TCashRunningBalance balance;
    for (const auto &s : steps)
        EXPECT_EQ(
            balance
                .Add(QLatin1String(s.line), QStringLiteral("57000001"), Currency::parse(QLatin1String(s.saldoArqueo)),
                    s.sign, Currency::parse(QLatin1String(s.amount)))
                .toString(2),
            s.balance);
    // Reset drops the 305.00 left by the last step, so the same object can start another list from
    // zero.
    balance.Reset();
    EXPECT_EQ(balance.Saldo().toString(2), "0.00");
}

} // namespace
} // namespace talvo
