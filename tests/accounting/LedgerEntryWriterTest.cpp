// The journal-entry writer on PostgreSQL: what a written entry holds, the
// stops that leave nothing behind, the company it writes into, and many
// sessions writing at once.
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "accounting/AccountingServices.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGFacturas.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwUtilsDates.h"
#include "shell/core/CompanyParameters.h"
#include "platform/sql/SqlSession.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Amounts are given as text so that values such as 10.5 are read as decimals and do not pass
// through a floating-point number.
Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// The expected month 3, the counters of 2024 and the missed deadline in StoppedWriteLeavesNothing
// all depend on this date.
const QDate kEntryDate(2024, 3, 15);

// Records every copy it is asked for.
class FakeCloner final : public TkvClonarIntracomunitario {
public:
    // Keeps a reference to the fixture's list, because a new cloner is made for each request and
    // the record of the calls has to outlive it.
    explicit FakeCloner(QStringList &calls)
        : m_calls(calls)
    {
    }
    // Writes down the invoice key, whether there are VAT lines (1 or 0) and the fiscal year, so
    // the text shows that all three datasets stand on the right records when the copy is asked
    // for.
    void Execute(TdcLDGFacturasCab &header, TdcLDGFacturasIVA &lines, TdcLDGEjercicios &years) override
    {
        m_calls << QStringLiteral("%1/%2/%3 lines %4 year %5")
                       .arg(header.Ejercicio->AsInteger())
                       .arg(header.Libro->AsInteger())
                       .arg(header.Numero->AsInteger())
                       .arg(lines.IsEmpty() ? 0 : 1)
                       .arg(years.Ejercicio->AsInteger());
    }

private:
    QStringList &m_calls;
};

// Gives each test two companies with the same chart of accounts and an open year, and replaces the
// intra-community copy by one that only records its calls.
class LedgerEntryWriterTest : public test::LedgerTest<LedgerEntryWriterTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_writer")); }
    void SetUp() override
    {
        test::LedgerTest<LedgerEntryWriterTest>::SetUp();
        // The database serves the whole suite, so whatever the previous test wrote is removed
        // first, lines before their headers.
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGFacturasIVA; "
                                  "DELETE FROM LDGFacturasCab; DELETE FROM LDGCentros; DELETE FROM LDGCuentas; "
                                  "DELETE FROM LDGEjercicios; DELETE FROM Efectos; DELETE FROM TiposIRPF"));
        // Writing an empty parameter list also removes settings left by an earlier test, such as
        // the active SII.
        for (int company : {1, 2}) {
            setParameters(company, {});
            test::writeSmallChart(*s_db, company);
            test::writeFiscalYear(*s_db, {.company = company});
        }
        // C1 is the one centre the tests can name with success; C9 in the first test is unknown
        // because of this.
        test::writeCentre(*s_db, 1, QStringLiteral("C1"));
        // The factory captures the fixture, so it must be taken out again in TearDown before the
        // fixture is destroyed.
        AccountingServices::Replace(
            &TAccountingServices::intraCommunityCloner,
            [this](TfwConnection &) { return std::make_unique<FakeCloner>(m_clonerCalls); }, "test");
    }
    void TearDown() override
    {
        // Removed before the base class tears down; a factory left here would point to a fixture
        // that no longer exists when a later test writes an invoice.
        AccountingServices::Replace(&TAccountingServices::intraCommunityCloner, nullptr, "test");
        test::LedgerTest<LedgerEntryWriterTest>::TearDown();
    }
    // Can be called again for the same company within a test; the new list takes the place of the
    // old one.
    static void setParameters(int company, const QStringList &parameters)
    {
        test::FxMasterCompany row;
        row.id = company;
        row.parameters = parameters;
        test::writeCompany(*s_db, row);
    }
    // Gives one text per row with the columns joined by a bar, which is the form of the expected
    // lists below.
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Reads entries/purchase invoices/sales invoices. The coalesce is needed because concat_ws
    // leaves out NULL values, and the remaining counters would then move to the wrong place. A new
    // year reads 1/0/0, so its first entry gets number 2.
    static QString counters(int company = 1)
    {
        return value(QStringLiteral("SELECT concat_ws('/', ContadorAsientos, coalesce(ContadorFrasCompra, 0), "
                                    "coalesce(ContadorFrasVenta, 0)) "
                                    "FROM LDGEjercicios WHERE Empresa = %1 AND Ejercicio = 2024")
                         .arg(company))
            .toString();
    }
    static int count(const QString &table) { return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    // 43000001 D 121 with an issued invoice of two rates, 57200001 H 121.
    static std::unique_ptr<TAsiento> invoiceEntry(
        QChar book = QLatin1Char('R'), int kind = 0, QDate recorded = kEntryDate)
    {
        // Two VAT lines of 50 plus 10.5 make up the 121 of the invoice, the same amount as on the
        // customer and bank lines, so the entry balances. The recorded date is separate from the
        // entry's date, which lets a test move the invoice out of its permitted period and leave
        // the entry where it is.
        auto asiento = std::make_unique<TAsiento>();
        asiento->SetFecha(kEntryDate);
        asiento->Comentario = QStringLiteral("Factura F-7");
        TLineaAsiento *customer = asiento->AddLine();
        customer->Cuenta = QStringLiteral("43000001");
        customer->Signo = QLatin1Char('D');
        customer->Importe = money("121");
        customer->Concepto = QStringLiteral("N/Fra. F-7");
        customer->Documento = QStringLiteral("F-7");
        TAsientoIVA *vat = customer->GetIVA();
        vat->Libro = book;
        vat->TipoFactura = kind;
        vat->Cuenta = QStringLiteral("43000001");
        vat->Nombre = QStringLiteral("Cliente Uno");
        vat->NIF = QStringLiteral("B11111111");
        vat->Documento = QStringLiteral("F-7");
        vat->Fecha = recorded;
        vat->ImporteFactura = money("121");
        vat->AddLine(QStringLiteral("47700000"), money("50"), money("21"), money("10.5"), Currency(), Currency());
        vat->AddLine(QStringLiteral("47700000"), money("50"), money("21"), money("10.5"), Currency(), Currency());
        TLineaAsiento *bank = asiento->AddLine();
        bank->Cuenta = QStringLiteral("57200001");
        bank->Signo = QLatin1Char('H');
        bank->Importe = money("121");
        return asiento;
    }

    // The writer has no owner and is freed by the caller. It works on the fixture's connection, so
    // it takes part in a transaction opened there.
    std::unique_ptr<TLDGAsiento> writer() { return std::make_unique<TLDGAsiento>(nullptr, m_conn.get()); }

    // An entry made of such lines has no credit side. Write accepts it; these tests do not send it
    // through WriteAndCheck.
    static void addDebitOfOne(TAsiento &asiento, const QString &account)
    {
        TLineaAsiento *line = asiento.AddLine();
        line->Cuenta = account;
        line->Signo = QLatin1Char('D');
        line->Importe = money("1");
    }
    // Written inside a transaction of the caller's, which commits.
    void writeInCallersTransaction(const TAsiento &asiento)
    {
        // The commit also tests the writer: if a statement that failed inside Write had left the
        // transaction unusable, nothing would be stored.
        TfwTransaction caller(*m_conn);
        TResultadoAsiento result;
        writer()->Write(1, asiento, 0, QString(), result);
        caller.Commit();
    }

    // Filled by the recording cloners, whichever writer asked for them.
    QStringList m_clonerCalls;
};

// Lines and VAT lines numbered by 10 000; an unknown account goes to
// CuentaError, an unknown centre is dropped; the header is a draft of the
// entry's date with the next number of its year.
TEST_F(LedgerEntryWriterTest, WrittenEntryAndItsLines)
{
    auto asiento = invoiceEntry();
    // Neither the account nor the centre of this line exists, which shows the two treatments side
    // by side: the code is kept in CuentaError, the centre is lost.
    TLineaAsiento *third = asiento->AddLine();
    third->Cuenta = QStringLiteral("43999999");
    third->Signo = QLatin1Char('D');
    third->Importe = money("1");
    third->Centro = QStringLiteral("C9");
    // Lines are counted from zero, so this is the bank line.
    asiento->GetLinea(1)->Centro = QStringLiteral("C1");
    asiento->GetLinea(1)->Efecto = 12;
    TResultadoAsiento result;
    // The third and fourth arguments reach the header as Origen and OrigenDocumento.
    writer()->Write(1, *asiento, 1, QStringLiteral("F-7"), result);

    EXPECT_EQ(result.Empresa, 1);
    EXPECT_EQ(result.Ejercicio, 2024);
    // The counter of a new year stands at 1, so the first entry is number 2; the invoice counters
    // start from 0, so the first record is number 1.
    EXPECT_EQ(result.Numero, 2);
    EXPECT_EQ(result.Libro, 1);
    EXPECT_EQ(result.NumeroRegistro, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado, Tipo, Mes, to_char(Fecha, 'YYYY-MM-DD HH24:MI'), Origen, "
                                  "OrigenDocumento, Comentario FROM LDGAsientosCab")),
        QStringList {"2|0|1|3|2024-03-15 00:00|1|F-7|Factura F-7"});
    // FacturaLibro on a line is the book plus one: 2 for the issued book 1, while 0 means that the
    // line has no invoice. The debits add up to 122 against 121, and Write stores the entry all
    // the same.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Linea, coalesce(Cuenta, '-'), coalesce(CuentaError, '-'), "
                            "coalesce(Centro, '-'), Signo, Importe, coalesce(FacturaLibro, 0), "
                            "coalesce(FacturaNumero, 0), coalesce(Efecto, 0) FROM LDGAsientosLin ORDER BY Linea")),
        (QStringList {
            "10000|43000001|-|-|D|121|2|1|0", "20000|57200001|-|C1|H|121|0|0|12", "30000|-|43999999|-|D|1|0|0|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Libro, Numero, Tipo, coalesce(TipoOperacion349, 0), Asiento, Documento, "
                                  "Nombre, to_char(FechaEmision, 'YYYY-MM-DD') FROM LDGFacturasCab")),
        QStringList {"1|1|0|0|2|F-7|Cliente Uno|2024-03-15"});
    // Two VAT lines with the same account, rate and amounts stay two rows and are not merged.
    EXPECT_EQ(rows(QStringLiteral("SELECT Lin, Base, CuotaIVA FROM LDGFacturasIVA ORDER BY Lin")),
        (QStringList {"10000|50|10.5", "20000|50|10.5"}));
    EXPECT_EQ(counters(), QStringLiteral("2/0/1"));
}

// The VAT-book kind of each book for the register's invoice kind, and the
// intra-community copy of a received invoice only.
TEST_F(LedgerEntryWriterTest, InvoiceKindByBook)
{
    // Kinds 4 and 6 are the ones whose stored Tipo depends on the book: 4 gives 2 for a received
    // invoice and 4 for an issued one, 6 gives 6 and 5. Only kind 4 sets an operation for the 349,
    // and only its received form is copied.
    const struct {
        char book;
        int kind;
        int libro;
        int tipo;
        int operation349;
        bool copied;
    } cases[] = {
        {'S', 4, 0, 2, 1, true},
        {'R', 4, 1, 4, 2, false},
        {'S', 5, 0, 3, 0, false},
        {'R', 5, 1, 3, 0, false},
        {'S', 6, 0, 6, 0, false},
        {'R', 6, 1, 5, 0, false},
        {'S', 7, 0, 7, 0, false},
        {'R', 7, 1, 7, 0, false},
        {'S', 8, 0, 8, 0, false},
        {'X', 8, 1, 8, 0, false}, // any book but "S" is the issued one
        {'S', 1, 0, 0, 0, false},
        {'R', 0, 1, 0, 0, false},
    };
    // One writer serves all the cases, so values left over from one entry would show in the next.
    auto w = writer();
    for (const auto &c : cases) {
        // Emptied for each case, so the list holds at most the copy made by this write.
        m_clonerCalls.clear();
        TResultadoAsiento result;
        w->Write(1, *invoiceEntry(QLatin1Char(c.book), c.kind), 1, QString(), result);
        const QString trace = QStringLiteral("%1 %2").arg(QLatin1Char(c.book)).arg(c.kind);
        EXPECT_EQ(result.Libro, c.libro) << trace.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT concat_ws('/', Tipo, coalesce(TipoOperacion349, 0)) FROM LDGFacturasCab "
                                       "WHERE Libro = %1 AND Numero = %2")
                            .arg(result.Libro)
                            .arg(result.NumeroRegistro))
                      .toString(),
            QStringLiteral("%1/%2").arg(c.tipo).arg(c.operation349))
            << trace.toStdString();
        // The line names the book plus one, so 0 stays free for a line without an invoice.
        EXPECT_EQ(value(QStringLiteral("SELECT FacturaLibro FROM LDGAsientosLin WHERE Numero = %1 AND Linea = 10000")
                            .arg(result.Numero))
                      .toInt(),
            c.libro == 0 ? 1 : 2)
            << trace.toStdString();
        EXPECT_EQ(m_clonerCalls,
            c.copied ? QStringList {QStringLiteral("2024/0/%1 lines 1 year 2024").arg(result.NumeroRegistro)}
                     : QStringList())
            << trace.toStdString();
    }
    // Each book numbered from its own counter.
    EXPECT_EQ(counters(), QStringLiteral("13/6/6"));
}

// Two invoice lines: consecutive registration numbers, the result the
// second; withholding only with an amount; the bills of the line get the
// record, a number the portfolio lacks is skipped.
TEST_F(LedgerEntryWriterTest, TwoRecordsWithholdingAndBills)
{
    // Bill 7 exists in both companies and bill 8 is not named by the entry, so a link that ignored
    // the company or the number would show in the rows below.
    s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Numero, Cuenta) VALUES (1, 7, '40000001'), "
                              "(1, 8, '40000001'), (2, 7, '40000001')"));
    auto asiento = invoiceEntry(QLatin1Char('S'));
    // Base and percentage are given without an amount, so the first record must be stored with all
    // three withholding fields at zero.
    TAsientoIVA *first = asiento->GetLinea(0)->GetIVA();
    first->IRPFBase = money("100");
    first->IRPFPorc = money("15");
    // The second invoice line has a zero amount, which keeps the entry balanced at 121, and its
    // register has no VAT lines; it still gets a record of its own.
    TLineaAsiento *second = asiento->AddLine();
    second->Cuenta = QStringLiteral("40000001");
    second->Signo = QLatin1Char('H');
    second->Importe = money("0");
    TAsientoIVA *vat = second->GetIVA();
    vat->Libro = QLatin1Char('S');
    vat->Fecha = kEntryDate;
    vat->IRPFBase = money("200");
    vat->IRPFImporte = money("30");
    vat->IRPFPorc = money("15");
    second->GetEfectos()->Add()->Numero = 7;
    // Company 1 has no bill 9; it is passed over without an error and the link of bill 7 is still
    // made.
    second->GetEfectos()->Add()->Numero = 9;
    TResultadoAsiento result;
    writer()->Write(1, *asiento, 2, QString(), result);

    // The result describes the last record written, number 2, and the first one is not reported
    // there.
    EXPECT_EQ(result.Libro, 0);
    EXPECT_EQ(result.NumeroRegistro, 2);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Numero, IRPFBase, IRPFImporte, IRPFPorc FROM LDGFacturasCab ORDER BY Numero")),
        (QStringList {"1|0|0|0", "2|200|30|15"}));
    // The bill takes the year, book and number of the second record, because it hangs on the
    // second line. A received invoice has book 0, so the number is what tells a linked bill from
    // an untouched one.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Numero, FraContableEjercicio, FraContableLibro, FraContableNumero "
                                  "FROM Efectos ORDER BY Empresa, Numero")),
        (QStringList {"1|7|2024|0|2", "1|8|0|0|0", "2|7|0|0|0"}));
    EXPECT_EQ(counters(), QStringLiteral("2/2/0"));
}

// The stops of a VAT register leave nothing of the entry: no header, line,
// record or bill link, and the counters as they were; inside a caller's
// transaction the caller's own work stays and can be committed.
TEST_F(LedgerEntryWriterTest, StoppedWriteLeavesNothing)
{
    // Both messages are compared whole, so any change to the program's text has to be made here
    // too.
    const QString deadline
        = QStringLiteral("La Fecha del Registro Contable de la Factura esta fuera del Plazo de Presentación del SII");
    const QString future = QStringLiteral("La Fecha del Registro de unaa Factura de Recibida no puede ser del Futuro");
    // The first two cases turn the SII on and use the fixed date of 2024, which is past the
    // deadline. The third leaves it off and uses a received invoice dated three days ahead, so its
    // stop does not depend on the SII.
    const struct {
        const char *name;
        QStringList parameters;
        char book;
        QDate recorded;
        QString stop;
    } cases[] = {
        {"issued, out of the SII deadline", {"SII_Activo=1"}, 'R', kEntryDate, deadline},
        {"received, out of the SII deadline", {"SII_Activo=1"}, 'S', kEntryDate, deadline},
        {"received in the future", {}, 'S', Today().addDays(3), future},
    };
    s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Numero, Cuenta) VALUES (1, 7, '43000001')"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setParameters(1, c.parameters);
        // Each stop is tried twice: with the writer in charge of the transaction, and inside one
        // that the caller has already begun.
        for (bool inCallerTransaction : {false, true}) {
            auto asiento = invoiceEntry(QLatin1Char(c.book), 0, c.recorded);
            // The bill and the new account 43000009 give the write something to leave behind
            // outside the entry's own tables.
            asiento->GetLinea(0)->GetEfectos()->Add()->Numero = 7;
            asiento->GetCuentas()->Add()->SetCuenta(QStringLiteral("43000009"));
            auto w = writer();
            TResultadoAsiento result;
            std::unique_ptr<TfwTransaction> caller;
            if (inCallerTransaction) {
                // The caller changes a row before the write. If the stop undid the whole
                // transaction instead of the writer's part, the mark would be lost.
                caller = std::make_unique<TfwTransaction>(*m_conn);
                m_conn->ADOConnection().execute(
                    QStringLiteral("UPDATE Efectos SET Documento = 'caller' WHERE Numero = 7"));
            }
            // RaisedText returns the message of the exception, or an empty text if there was none,
            // so a write that goes through also fails this check.
            EXPECT_EQ(test::RaisedText([&] { w->Write(1, *asiento, 1, QString(), result); }), c.stop);
            // The caller commits after the stop, and the checks that follow look at what that
            // commit has kept.
            if (caller)
                caller->Commit();
            EXPECT_EQ(count(QStringLiteral("LDGAsientosCab")) + count(QStringLiteral("LDGAsientosLin"))
                    + count(QStringLiteral("LDGFacturasCab")) + count(QStringLiteral("LDGFacturasIVA")),
                0);
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGCuentas WHERE Cuenta = '43000009'")).toInt(), 0);
            EXPECT_EQ(value(QStringLiteral("SELECT FraContableNumero FROM Efectos")).toInt(), 0);
            // The numbers taken for the stopped entry are given back, so the next entry leaves no
            // gap.
            EXPECT_EQ(counters(), QStringLiteral("1/0/0"));
            EXPECT_EQ(value(QStringLiteral("SELECT coalesce(Documento, '-') FROM Efectos")).toString(),
                inCallerTransaction ? QStringLiteral("caller") : QStringLiteral("-"));
        }
        // Clears the mark for the next case, whose first pass expects none.
        s_db->exec(QStringLiteral("UPDATE Efectos SET Documento = NULL"));
    }
    // Within the deadline (today's issued invoice) the same entry is written.
    setParameters(1, {QStringLiteral("SII_Activo=1")});
    // The setup writes the year 2024 only, and an entry dated today needs a fiscal year of its
    // own. The counters of that year are new, so the invoice gets number 1 even after the stops
    // above.
    test::writeFiscalYear(*s_db, {.year = Today().year()});
    auto today = invoiceEntry(QLatin1Char('R'), 0, Today());
    today->SetFecha(Today());
    TResultadoAsiento result;
    writer()->Write(1, *today, 1, QString(), result);
    EXPECT_EQ(result.NumeroRegistro, 1);
}

// The accounts of the entry: a new one is created, one that only differs in
// letter case is left alone, under the cash-basis regime a difference of
// RegimenIVA alone is not written; one that cannot be written is skipped
// and its lines keep the code in CuentaError.
TEST_F(LedgerEntryWriterTest, AccountsToCreate)
{
    // The stored tax number is in lower case and the entries give it in upper case, so letter case
    // is tested on two fields. The year 2000 in Actualizada marks a row that has not been written
    // since.
    s_db->exec(QStringLiteral(
        "UPDATE LDGCuentas SET Titulo = 'José Ñúñez', NIF = 'b11111111', RegimenIVA = 0, Actualizada = '2000-01-01' "
        "WHERE Cuenta IN ('43000001', '43000002')"));
    // The year of the last update shows whether the writer touched the row, even where the data
    // would look the same.
    const auto stamp = [](const char *account) {
        return value(QStringLiteral("SELECT concat_ws('|', Titulo, RegimenIVA, to_char(Actualizada, 'YYYY')) FROM "
                                    "LDGCuentas WHERE Empresa = 1 AND Cuenta = '%1'")
                         .arg(QLatin1String(account)))
            .toString();
    };
    const auto fill = [](TAsientoCuenta *item, const char *code, const char *title, int regime) {
        item->SetCuenta(QString::fromUtf8(code));
        item->Titulo = QString::fromUtf8(title);
        item->NIF = QStringLiteral("B11111111");
        item->RegimenIVA = regime;
        item->GestionFicha = 1;
        item->GestionCodigo = 5;
    };
    // Under the cash-basis regime a different RegimenIVA is no reason to write by itself, but it
    // is stored along with another change: the last case ends with regime 1 because its title
    // differs.
    const struct {
        const char *name;
        bool cashBasis;
        const char *title;
        int regime;
        QString stored;
    } cases[] = {
        {"same data in other case", false, "JOSÉ ÑÚÑEZ", 0, "José Ñúñez|0|2000"},
        {"another regime", false, "José Ñúñez", 1, "José Ñúñez|1|"},
        {"another regime, cash basis", true, "José Ñúñez", 1, "José Ñúñez|0|2000"},
        {"another title, cash basis", true, "José Núñez", 1, "José Núñez|1|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the account back before each case, since the case before may have changed its
        // title, regime and date.
        s_db->exec(QStringLiteral("UPDATE LDGCuentas SET Titulo = 'José Ñúñez', RegimenIVA = 0, Actualizada = "
                                  "'2000-01-01' WHERE Empresa = 1 AND Cuenta = '43000001'"));
        setParameters(1, c.cashBasis ? QStringList {QStringLiteral("RegimenCriterioIVACaja=1")} : QStringList());
        TAsiento asiento;
        asiento.SetFecha(kEntryDate);
        fill(asiento.GetCuentas()->Add(), "43000001", c.title, c.regime);
        TResultadoAsiento result;
        writer()->Write(1, asiento, 0, QString(), result);
        // A row that was written carries the current year, which the table cannot name. The year
        // is then cut off behind the last bar, so "José Ñúñez|1|" stands for an updated row, while
        // an untouched one keeps its 2000.
        QString stored = stamp("43000001");
        if (!stored.endsWith(QStringLiteral("2000")))
            stored = stored.left(stored.lastIndexOf(u'|') + 1);
        EXPECT_EQ(stored, c.stored);
    }

    // Inside a caller's transaction: a new account, one with a title longer
    // than its column (stored cut to it), one the server refuses, an empty
    // code; the caller still commits.
    setParameters(1, {});
    // Makes the server itself refuse one account. In PostgreSQL a failed statement blocks the rest
    // of its transaction unless it is rolled back to a savepoint, so this shows that the refusal
    // stays confined to that account.
    s_db->exec(QStringLiteral("ALTER TABLE LDGCuentas ADD CONSTRAINT prueba_refusada CHECK (Cuenta <> '43000007')"));
    TAsiento asiento;
    asiento.SetFecha(kEntryDate);
    fill(asiento.GetCuentas()->Add(), "43000005", "Nueva", 2);
    // Seventy characters go in and sixty are expected back; the long title is no reason to skip
    // the account.
    fill(asiento.GetCuentas()->Add(), "43000006", QString(70, u'x').toUtf8().constData(), 0);
    fill(asiento.GetCuentas()->Add(), "43000007", "Refusada", 0);
    fill(asiento.GetCuentas()->Add(), " ", "Sin código", 0);
    // One line for each of the three accounts shows which of them exist once the write is done.
    for (const char *account : {"43000005", "43000006", "43000007"})
        addDebitOfOne(asiento, QString::fromLatin1(account));
    writeInCallersTransaction(asiento);
    // The constraint belongs to the database that the whole suite shares, so it must not remain
    // for the tests that follow.
    s_db->exec(QStringLiteral("ALTER TABLE LDGCuentas DROP CONSTRAINT prueba_refusada"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Cuenta, Titulo, GestionFicha, GestionCodigo, RegimenIVA FROM LDGCuentas "
                                  "WHERE Empresa = 1 AND Cuenta IN ('43000005', '43000006', '43000007') ORDER BY 1")),
        (QStringList {
            "43000005|Nueva|1|5|2", QStringLiteral("43000006|") + QString(60, u'x') + QStringLiteral("|1|5|0")}));
    // The highest entry number is the one just written, and its three lines are the ones read.
    EXPECT_EQ(rows(QStringLiteral("SELECT coalesce(Cuenta, '-'), coalesce(CuentaError, '-') FROM LDGAsientosLin "
                                  "ORDER BY Numero DESC, Linea LIMIT 3")),
        (QStringList {"43000005|-", "43000006|-", "-|43000007"}));
}

// An account another session's transaction is bringing up to date is left
// to it: the write neither waits for that transaction nor fails, its lines
// name the account, and the session's own transaction goes on.
TEST_F(LedgerEntryWriterTest, AccountLockedByAnotherSessionIsLeftToIt)
{
    // A second connection with the values of the same session; its open transaction holds the row
    // lock on the account during the write below.
    TfwConnection other(Session().Snapshot());
    other.Open();
    other.ADOConnection().BeginTrans();
    other.ADOConnection().execute(
        QStringLiteral("UPDATE LDGCuentas SET Titulo = 'Otra sesión' WHERE Empresa = 1 AND Cuenta = '43000001'"));

    TAsiento asiento;
    asiento.SetFecha(kEntryDate);
    TAsientoCuenta *item = asiento.GetCuentas()->Add();
    item->SetCuenta(QStringLiteral("43000001"));
    item->Titulo = QStringLiteral("Cliente Uno Nuevo");
    addDebitOfOne(asiento, QStringLiteral("43000001"));
    // The other transaction is committed after this call and by the same thread, so a write that
    // waited for the lock without limit would never return.
    writeInCallersTransaction(asiento);
    other.ADOConnection().CommitTrans();
    // The title of the other session stands: the writer gave up its own change and did not put it
    // in afterwards.
    EXPECT_EQ(rows(QStringLiteral("SELECT Titulo FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = '43000001'")),
        QStringList {"Otra sesión"});
    // The account exists although its row is locked, so its code goes to Cuenta and not to
    // CuentaError.
    EXPECT_EQ(rows(QStringLiteral("SELECT coalesce(Cuenta, '-') FROM LDGAsientosLin")), QStringList {"43000001"});
    // Waits are the session's own again afterwards.
    EXPECT_EQ(testsupport::QueryRows(m_conn->Database(), QStringLiteral("SHOW lock_timeout")), QStringList {"0"});
}

// WriteAndCheck: a sound entry reaches the journal; one with a missing
// account raises the check's first error and stays a complete draft.
TEST_F(LedgerEntryWriterTest, WriteAndCheck)
{
    auto w = writer();
    TResultadoAsiento result;
    // State 1 on the header tells that the entry passed the check; Write alone leaves it at 0.
    w->WriteAndCheck(1, *invoiceEntry(), 1, QString(), result);
    EXPECT_EQ(
        value(QStringLiteral("SELECT Estado FROM LDGAsientosCab WHERE Numero = %1").arg(result.Numero)).toInt(), 1);

    auto asiento = invoiceEntry();
    asiento->GetLinea(1)->Cuenta = QStringLiteral("57299999");
    // The result is filled although the call raises: the queries below use its number, and the old
    // one would find the posted entry of the first call.
    EXPECT_EQ(test::RaisedText([&] { w->WriteAndCheck(1, *asiento, 1, QString(), result); }),
        QStringLiteral("Subcuenta no existe:  57299999"));
    EXPECT_EQ(rows(QStringLiteral("SELECT h.Estado, COUNT(l.Linea) FROM LDGAsientosCab h JOIN LDGAsientosLin l "
                                  "USING (Empresa, Ejercicio, Numero) WHERE h.Numero = %1 GROUP BY h.Estado")
                       .arg(result.Numero)),
        QStringList {"0|2"});
    // Unlike the stops of a VAT register, a failed check comes after the write is complete, so the
    // invoice record stays with the draft and both counters have moved.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasCab WHERE Asiento = %1").arg(result.Numero)).toInt(), 1);
    EXPECT_EQ(counters(), QStringLiteral("3/0/2"));
}

// The current company or another: the rows go to the company written into
// and the current company is the same afterwards, also after a stop.
TEST_F(LedgerEntryWriterTest, CompanyOfTheWrite)
{
    // Company 3 has a record but no fiscal year, so a write into it has to be refused.
    s_db->exec(QStringLiteral("DELETE FROM LDGEjercicios WHERE Empresa = 3"));
    setParameters(3, {});
    const struct {
        int empresa;
        int stored; // 0: refused
    } cases[] = {{1, 1}, {2, 2}, {3, 0}};
    auto w = writer();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.empresa);
        TResultadoAsiento result;
        const QString error
            = test::RaisedText([&] { w->WriteAndCheck(c.empresa, *invoiceEntry(), 1, QString(), result); });
        // Checked before the refused case leaves the loop, so it covers a write that raised as
        // well as one that went through.
        EXPECT_EQ(CurrentCompany(), 1);
        if (c.stored == 0) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("No existe ningun ejercicio para la fecha ")))
                << error.toStdString();
            continue;
        }
        EXPECT_EQ(error, QString());
        EXPECT_EQ(result.Empresa, c.stored);
        // The join demands that the invoice is in the same company as the entry and names its
        // number; the state 1 shows that the check ran in that company too.
        EXPECT_EQ(value(QStringLiteral("SELECT concat_ws('/', h.Estado, f.Numero) FROM LDGAsientosCab h JOIN "
                                       "LDGFacturasCab f ON f.Empresa = h.Empresa AND f.Asiento = h.Numero "
                                       "WHERE h.Empresa = %1 AND h.Numero = %2")
                            .arg(c.stored)
                            .arg(result.Numero))
                      .toString(),
            QStringLiteral("1/%1").arg(result.NumeroRegistro));
    }
    // Each company has counted one entry and one invoice, so neither write used the other's
    // numbers.
    EXPECT_EQ(counters(1), QStringLiteral("2/0/1"));
    EXPECT_EQ(counters(2), QStringLiteral("2/0/1"));
}

// The series named in SerieIVAExento is posted in the company of EmpresaIVAExento, and any other
// series stays in the company asked for. If the series is set without a company, the error is
// raised for that series alone: series 3 stops, series 2 still gives 1.
TEST_F(LedgerEntryWriterTest, PostingCompanyOfASeries)
{
    const QString undefined = QStringLiteral(
        "No se ha definido la empresa para las Facturas con IVA Exento. Para poder contabilizar estas facturas vaya al "
        "mantenimiento de los datos de la empresa e indique el número de empresa para esta serie.");
    const struct {
        QStringList parameters;
        int serie;
        QString result;
    } cases[] = {
        {{}, 0, "1"},
        {{}, 3, "1"},
        {{"SerieIVAExento=3", "EmpresaIVAExento=2"}, 3, "2"},
        {{"SerieIVAExento=3", "EmpresaIVAExento=2"}, 4, "1"},
        {{"SerieIVAExento=3"}, 3, undefined},
        {{"SerieIVAExento=3"}, 2, "1"},
    };
    for (const auto &c : cases) {
        setParameters(1, c.parameters);
        // The settings were read before the parameters changed, so they have to be loaded again
        // for each case.
        ReloadCompanySettings(m_conn.get());
        // The first call catches a possible error text. If there is none, the second call fetches
        // the number, so both outcomes can be compared as one string.
        QString got = test::RaisedText([&] { GetPostingCompany(*m_conn, 1, c.serie); });
        if (got.isEmpty())
            got = QString::number(GetPostingCompany(*m_conn, 1, c.serie));
        EXPECT_EQ(got, c.result) << c.parameters.join(u',').toStdString() << " serie " << c.serie;
    }
    // The last case leaves exempt-series settings loaded; they are dropped so that no later test
    // works with them.
    ClearCompanySettings();
}

// The ledger account of a customer kept in step with its record, the
// withholding group included.
TEST_F(LedgerEntryWriterTest, AccountSynchronisation)
{
    // One type with group 3 and one whose group is NULL, which has to arrive in the account as 0.
    s_db->exec(QStringLiteral("INSERT INTO TiposIRPF (Empresa, Codigo, Grupo) VALUES (1, 'P15', 3), (1, 'P0', NULL)"));
    // The same object is used throughout and its Cuenta keeps its values between calls, so each
    // case below changes one field and leaves the others as the case before set them.
    TLDGSincronizacionGestionConCuentas sync(nullptr, m_conn.get(), 1);
    // LibreEntero1 is where the account holds the withholding group.
    const auto state = [] {
        return value(
            QStringLiteral(
                "SELECT concat_ws('|', Titulo, coalesce(LibreEntero1, 0), FormaPago, DiaPago1, "
                "TipoNIF, to_char(Actualizada, 'YYYY')) FROM LDGCuentas WHERE Empresa = 1 AND Cuenta = '43000007'"))
            .toString();
    };
    // Sets the date back on all accounts; if the year still reads 2000 after Execute, the row was
    // not written.
    const auto age = [] { s_db->exec(QStringLiteral("UPDATE LDGCuentas SET Actualizada = '2000-01-01'")); };
    sync.Execute(); // no code: nothing
    sync.Cuenta.SetCuenta(QStringLiteral("43000007"));
    sync.Cuenta.Titulo = QStringLiteral("Cliente Siete");
    sync.Cuenta.TipoIRPF = QStringLiteral("P15");
    sync.Cuenta.FormaPago = QStringLiteral("CON");
    sync.Cuenta.DiaPago1 = 5;
    sync.Cuenta.TipoNIF = 2;
    // The account is not in the table yet, so this call creates it, with group 3 looked up from
    // type P15.
    sync.Execute();
    EXPECT_TRUE(state().startsWith(QStringLiteral("Cliente Siete|3|CON|5|2|"))) << state().toStdString();

    // The order matters. A title that differs in case is no reason to write, so the stored one
    // stays, but the payment day that follows writes the whole row and brings the upper-case title
    // along. The unknown type means group 0, which the row already has from P0, so nothing is
    // written.
    const struct {
        const char *name;
        std::function<void(TAsientoCuenta &)> change;
        QString stored;
    } cases[] = {
        {"nothing differs", [](TAsientoCuenta &) {}, "Cliente Siete|3|CON|5|2|2000"},
        {"title in other case", [](TAsientoCuenta &c) { c.Titulo = QStringLiteral("CLIENTE SIETE"); },
            "Cliente Siete|3|CON|5|2|2000"},
        {"payment day", [](TAsientoCuenta &c) { c.DiaPago1 = 6; }, "CLIENTE SIETE|3|CON|6|2|"},
        {"type without group", [](TAsientoCuenta &c) { c.TipoIRPF = QStringLiteral("P0"); },
            "CLIENTE SIETE|0|CON|6|2|"},
        {"unknown type", [](TAsientoCuenta &c) { c.TipoIRPF = QStringLiteral("NOPE"); },
            "CLIENTE SIETE|0|CON|6|2|2000"},
        {"back to P15", [](TAsientoCuenta &c) { c.TipoIRPF = QStringLiteral("P15"); }, "CLIENTE SIETE|3|CON|6|2|"},
        {"no code, group on the row", [](TAsientoCuenta &c) { c.TipoIRPF.clear(); }, "CLIENTE SIETE|0|CON|6|2|"},
        // A title beyond the column's 60 characters is stored cut, and the
        // same title again finds nothing to change.
        {"title longer than its column", [](TAsientoCuenta &c) { c.Titulo = QString(70, u'T'); },
            QString(60, u'T') + QStringLiteral("|0|CON|6|2|")},
        {"the same long title again", [](TAsientoCuenta &) {}, QString(60, u'T') + QStringLiteral("|0|CON|6|2|2000")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before Execute, or a date from the previous case could pass for an update made
        // by this one.
        age();
        c.change(sync.Cuenta);
        sync.Execute();
        QString stored = state();
        // As with the entry's accounts, a current year is cut off and the untouched 2000 is kept.
        if (!stored.endsWith(QStringLiteral("2000")))
            stored = stored.left(stored.lastIndexOf(u'|') + 1);
        EXPECT_EQ(stored, c.stored);
    }
}

// Six sessions post 100 entries each (three lines, two VAT records of both
// books) through WriteAndCheck, each in a transaction of its own, every
// seventh rolled back. No session sees an error; every committed entry is
// in the journal and balanced, numbers are unique per year and registration
// numbers unique per book.
TEST_F(LedgerEntryWriterTest, SixSessionsWriteAndCheck)
{
    constexpr int kSessions = 6;
    constexpr int kEntries = 100;
    // Taken once in the main thread; each session then opens its own connection from these values.
    const TfwSessionValues values = Session().Snapshot();
    // Each session writes only to its own element, so the vectors need no lock; they are read
    // after all threads have ended.
    std::vector<QString> errors(kSessions);
    std::vector<int> committed(kSessions, 0);
    // Holds the sessions back until all six are connected, so that they really write at the same
    // time.
    std::atomic<int> ready {0};
    std::vector<std::thread> sessions;
    for (int s = 0; s < kSessions; ++s) {
        sessions.emplace_back([s, &values, &errors, &committed, &ready] {
            std::unique_ptr<TfwConnection> connection;
            std::unique_ptr<TLDGAsiento> w;
            // A failure to connect is noted and the thread goes on to the counter. If it left
            // here, the other sessions would wait for it without end.
            try {
                connection = std::make_unique<TfwConnection>(values);
                connection->Open();
                w = std::make_unique<TLDGAsiento>(nullptr, connection.get());
            } catch (const std::exception &e) {
                errors[s] = QString::fromUtf8(e.what());
            }
            ++ready;
            while (ready < kSessions)
                QThread::msleep(1);
            // A session that has no writer has already reported its error and helped to release
            // the others, so it can stop.
            if (!w)
                return;
            try {
                for (int i = 0; i < kEntries; ++i) {
                    TAsiento asiento;
                    // The dates run from 15 March to 13 April 2024, so all sessions compete for
                    // the counters of the same year.
                    asiento.SetFecha(kEntryDate.addDays(i % 30));
                    // Two debits of 60.50 balance the credit of 121. Each of the two has a VAT
                    // record of 50 plus 10.5, one in the issued and one in the received book; the
                    // zero means no record.
                    const struct {
                        const char *account;
                        char sign;
                        const char *amount;
                        char book;
                    } lines[] = {
                        {"43000001", 'D', "60.50", 'R'}, {"40000001", 'D', "60.50", 'S'}, {"57200001", 'H', "121", 0}};
                    for (const auto &l : lines) {
                        TLineaAsiento *line = asiento.AddLine();
                        line->Cuenta = QString::fromLatin1(l.account);
                        line->Signo = QLatin1Char(l.sign);
                        line->Importe = money(l.amount);
                        if (l.book) {
                            TAsientoIVA *vat = line->GetIVA();
                            vat->Libro = QLatin1Char(l.book);
                            vat->Fecha = asiento.Fecha();
                            vat->AddLine(QStringLiteral("47700000"), money("50"), money("21"), money("10.5"),
                                Currency(), Currency());
                        }
                    }
                    // Made anew for each entry, so it ends with the pass of the loop, whether
                    // committed or not.
                    TfwTransaction transaction(*connection);
                    TResultadoAsiento result;
                    w->WriteAndCheck(1, asiento, 1, QStringLiteral("S%1-%2").arg(s).arg(i), result);
                    // Leaves without a commit, and the transaction is rolled back as it goes out
                    // of scope. This happens for i = 6, 13 and so on up to 97, which is 14 of the
                    // 100 entries.
                    if (i % 7 == 6)
                        continue;
                    transaction.Commit();
                    ++committed[s];
                }
            } catch (const std::exception &e) {
                errors[s] = QString::fromUtf8(e.what());
            }
            w.reset();
        });
    }
    for (std::thread &t : sessions)
        t.join();

    int total = 0;
    for (int s = 0; s < kSessions; ++s) {
        EXPECT_EQ(errors[s], QString()) << "session " << s;
        total += committed[s];
    }
    // Each session keeps 100 - 14 = 86 entries, which makes 516 for the six.
    EXPECT_EQ(total, kSessions * (kEntries - kEntries / 7));
    // The counter starts at 1, so 516 entries must have the numbers 2 to 517. The highest number
    // also shows that a rolled back entry gives its number back and leaves no gap. State 1 at both
    // ends means that no draft remains.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Numero), MIN(Numero), MAX(Numero), "
                                  "MIN(Estado), MAX(Estado) FROM LDGAsientosCab")),
        QStringList {QStringLiteral("%1|%1|2|%2|1|1").arg(total).arg(total + 1)});
    // Looks for entries that are out of balance or lack one of their three lines.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM (SELECT Numero FROM LDGAsientosLin GROUP BY Numero "
                                   "HAVING SUM(Debe) <> SUM(Haber) OR COUNT(*) <> 3) unbalanced"))
                  .toInt(),
        0);
    // In each book the count, the distinct numbers and the highest number are all 516, so the
    // records run from 1 without gaps or repeats.
    EXPECT_EQ(rows(QStringLiteral("SELECT Libro, COUNT(*), COUNT(DISTINCT Numero), MAX(Numero) FROM LDGFacturasCab "
                                  "GROUP BY Libro ORDER BY Libro")),
        (QStringList {QStringLiteral("0|%1|%1|%1").arg(total), QStringLiteral("1|%1|%1|%1").arg(total)}));
    EXPECT_EQ(counters(), QStringLiteral("%1/%2/%2").arg(total + 1).arg(total));
    // The balances the database keeps agree with the journal written.
    EXPECT_EQ(test::SummaryDifferences(s_db->connection(), QStringLiteral("LDGSubcuentasSaldos"),
                  QStringLiteral("SELECT L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro, L.Proyecto, C.Mes, "
                                 "SUM(L.Debe), SUM(L.Haber), COUNT(*) FROM LDGAsientosLin L JOIN LDGAsientosCab C "
                                 "ON C.Empresa = L.Empresa AND C.Ejercicio = L.Ejercicio AND C.Numero = L.Numero "
                                 "GROUP BY L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro, L.Proyecto, C.Mes")),
        QStringList());
}

} // namespace
} // namespace talvo
