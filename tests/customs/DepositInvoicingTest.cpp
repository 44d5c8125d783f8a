// The storage invoicing of deposit lines: the window's proposal for entries
// and exits (fortnights unrounded, a lot without entry from the zero date),
// the stored prices read with their decimal comma, and on PostgreSQL the
// notes it writes line by line with the note number in the invoiced line
// and the lot's first entry, all kept or all undone.
#include <QDateTime>
#include <QLocale>

#include "customs/DepositInvoicing.h"
#include "customs/dmDepositoAlmacen.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwRuleNotes.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/CustomsBuilders.h"
#include "tests/support/DepositBillingBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::customs {
namespace {

using testsupport::C;

// Gives midnight in 2026, so two dates built with it lie whole calendar days apart: day(3, 2) to
// day(4, 2) is 31 days, the stay most of the expected amounts below rest on.
QDateTime day(int month, int d)
{
    return QDateTime(QDate(2026, month, d), QTime(0, 0));
}

// The locale varies because a comma is the decimal sign in Spanish and German but not in English.
// Reading by the default locale could give the right price under two of the three languages and
// still fail in the other.
TEST(DepositInvoiceRules, StoredPricesKeepTheirDecimalCommaUnderAnyLocale)
{
    // A default-constructed QLocale copies the default in force now. It is taken before the loop
    // because setDefault changes the whole process, and later tests would otherwise run under
    // German.
    const QLocale before;
    for (const QLocale::Language language : {QLocale::English, QLocale::Spanish, QLocale::German}) {
        QLocale::setDefault(QLocale(language));
        // Built after the default locale is switched, so that the preset prices are also made, not
        // just read, under each language.
        const TDepositInvoiceStored stored;
        EXPECT_EQ(TDepositInvoiceStored::Amount(stored.DepositoPrecio), C("0.01")) << int(language);
        EXPECT_EQ(TDepositInvoiceStored::Amount(stored.AlmacenajePrecio), C("2.7")) << int(language);
        // The way back: an amount turned into stored text and read again must come out unchanged,
        // whatever the language.
        EXPECT_EQ(TDepositInvoiceStored::Amount(TDepositInvoiceStored::AmountText(C("3.25"))), C("3.25"));
    }
    QLocale::setDefault(before);
}

// Two choices are checked apart. The deposit charges depend on whether the lot's first entry
// carries a note, and take that entry's quantity (12, even when 10 leave). The storage depends on
// the line being an exit, and takes its units with the sign turned (-10 gives 10).
TEST(DepositInvoiceRules, TheProposalFollowsTheLineAndItsFirstEntry)
{
    struct Case {
        const char *name;
        int tipoMov;
        const char *unidades;
        bool entryFound;
        const char *entryNote;
        bool gastos;
        double depositoCant;
        bool almacenaje;
        double almacenajeCant;
        const char *quincenas;
    };
    // The fortnights come from the days between entry and exit: 31 / 15 = 2.0667 to four decimals,
    // not rounded up to 3. An entry line proposes no storage, so its quantity and fortnights stay
    // at 0.
    const Case cases[] = {
        {"an exit 31 days after an uninvoiced entry", 1, "-10", true, "", true, 12, true, 10, "2.0667"},
        {"an exit of a lot whose entry was invoiced", 1, "-10", true, "A-7", false, 0, true, 10, "2.0667"},
        {"an entry line of an uninvoiced lot", 0, "12", true, "", true, 12, false, 0, "0"},
        {"an entry line of an invoiced lot", 0, "12", true, "A-7", false, 0, false, 0, "0"},
    };
    for (const Case &c : cases) {
        TDepositInvoiceSource source;
        source.TipoMov = c.tipoMov;
        source.Unidades = C(c.unidades);
        source.Fecha = day(4, 2);
        TDepositFirstEntry entry;
        if (c.entryFound) {
            entry.Numero = QStringLiteral("D1");
            entry.Linea = 10000;
            entry.Fecha = day(3, 2);
            entry.Cantidad = C("12");
            entry.Albaran = QString::fromLatin1(c.entryNote);
        }
        TDepositInvoiceOptions o;
        PresetDepositInvoice(o, source, entry);
        // The note is dated by the line being invoiced, 2 April, and not by the entry of 2 March.
        EXPECT_EQ(o.Fecha, day(4, 2)) << c.name;
        EXPECT_EQ(o.FacturarGastos, c.gastos) << c.name;
        EXPECT_DOUBLE_EQ(o.DepositoCant, c.depositoCant) << c.name;
        EXPECT_EQ(o.FacturarAlmacenaje, c.almacenaje) << c.name;
        EXPECT_DOUBLE_EQ(o.AlmacenajeCant, c.almacenajeCant) << c.name;
        EXPECT_EQ(o.AlmacenajeQuincenas, C(c.quincenas)) << c.name;
        // The period is compared only where storage is proposed; for entry lines this table says
        // nothing about Desde and Hasta.
        if (c.almacenaje) {
            EXPECT_EQ(o.Desde, day(3, 2)) << c.name;
            EXPECT_EQ(o.Hasta, day(4, 2)) << c.name;
        }
    }
}

// With a default TDepositFirstEntry there is no note number, so the deposit charges are still
// proposed, but with quantity 0 because there is no entry to take it from.
TEST(DepositInvoiceRules, ALotWithoutEntryCountsFromTheZeroDate)
{
    TDepositInvoiceSource source;
    source.TipoMov = 1;
    source.Unidades = C("-3");
    // Chosen 15 days after 30 December 1899, so that counting from the zero date gives exactly one
    // fortnight.
    source.Fecha = QDateTime(QDate(1900, 1, 14), QTime(0, 0));
    TDepositInvoiceOptions o;
    PresetDepositInvoice(o, source, TDepositFirstEntry());
    EXPECT_TRUE(o.FacturarGastos);
    EXPECT_DOUBLE_EQ(o.DepositoCant, 0);
    EXPECT_EQ(o.Desde.date(), QDate(1899, 12, 30));
    EXPECT_EQ(o.AlmacenajeQuincenas, C("1"));
    // Part days count too: from 2 March at midnight to 9 March at noon is 7.5 days, and 7.5 / 15 =
    // 0.5.
    EXPECT_DOUBLE_EQ(DepositFortnights(day(3, 2), QDateTime(QDate(2026, 3, 9), QTime(12, 0))), 0.5);
    EXPECT_EQ(DepositReinvoiceQuestion(QStringLiteral("A-7")),
        QStringLiteral("Esta línea ya tiene asignado el albaran: A-7, ¿Desea volverla a Facturar?"));
}

// ---- on the database

const test::FxDeposit kDeposit {.number = QStringLiteral("D1"), .customer = 7, .invoiceTo = 7};
const test::FxDepositLine kEntry {.line = 10000,
    .kind = 0,
    .date = QStringLiteral("2026-03-02"),
    .product = QStringLiteral("MERC"),
    .units = QStringLiteral("10")};
// Takes out all ten units of kEntry, 31 days after they came in. The expected quantities, period
// and fortnights further down depend on this pair, so a change of date or units here must be
// carried into those texts.
const test::FxDepositLine kExit {.line = 20000,
    .kind = 1,
    .date = QStringLiteral("2026-04-02"),
    .product = QStringLiteral("MERC"),
    .units = QStringLiteral("-10")};

// The company, customer and products are written once for the suite, while deposits, notes and
// line marks are cleared before each test. A test may therefore expect the complete list of notes
// to be its own.
class DepositInvoicingTest : public test::DataConnectionTest<DepositInvoicingTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_deposit_invoicing"));
        test::writeCompany(
            *s_db, {.parameters = {QStringLiteral("TipoIVA=NORMAL"), QStringLiteral("GrupoContableNego=NEGO")}});
        // The name must match the TipoIVA parameter above and the vatType of the products below.
        test::writeVatTypes(*s_db, {{QStringLiteral("NORMAL"), QStringLiteral("21"), QStringLiteral("5.2")}});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Aduanas Siete")});
        // Two codes for the deposit charges, one for storage and one for the goods. The failure
        // tests rely on NOEXISTE not being in this list.
        for (const char *code : {"GDEP", "GDEP2", "ALMQ", "MERC"})
            test::writeProduct(*s_db,
                {.code = QLatin1String(code),
                    .name = QStringLiteral("Producto ") + QLatin1String(code),
                    .vatType = QStringLiteral("NORMAL")});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        CurrentUserId = 7;
        // A refusal is set through the database connection the suite shares, so one left behind
        // would make the marks of a later test fail. It is lifted here as well as in TearDown.
        test::liftDepositLineRefusal(*s_db);
        test::clearDeposits(*s_db);
        test::clearDepositNotes(*s_db);
        test::writeDeposit(*s_db, kDeposit);
    }
    void TearDown() override
    {
        test::liftDepositLineRefusal(*s_db);
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    // The window's values as the run proposes them for line `linea`, the
    // stored codes and prices, and the texts the sheet shows.
    struct Run {
        TDepositInvoiceOptions options;
        TDepositInvoiceSource source;
        TDepositFirstEntry entry;
    };
    // Reads the deposit and the line from the database at each call, so a second call sees the
    // marks left by an earlier run. The line must exist, or the select raises.
    Run propose(int linea)
    {
        auto *cab = create<TdcDepositoAlmacenCab>();
        auto *lin = create<TdcDepositoAlmacenLin>();
        cab->SelectByPKOrRaise(kDeposit.number);
        lin->SelectByPKOrRaise(QVariantList {kDeposit.number, linea});
        Run r;
        r.source = TDepositInvoiceSource::Of(*cab, *lin);
        TkvGetPrimeraEntradaPartida first(nullptr, m_conn.get());
        r.entry = TDepositFirstEntry::Read(first, 1, r.source);
        r.options.DepositoCodigo = QStringLiteral("GDEP");
        r.options.DepositoCodigo2 = QStringLiteral("GDEP2");
        r.options.DepositoPrecio = C("0.01");
        r.options.AlmacenajeCodigo = QStringLiteral("ALMQ");
        r.options.AlmacenajePrecio = C("2.7");
        PresetDepositInvoice(r.options, r.source, r.entry);
        // The texts are fixed, not worked out from the proposal. They fit the exit of 2 April; for
        // an entry line they don't matter, as no storage is billed.
        r.options.DesdeTexto = QStringLiteral("02-03-2026");
        r.options.HastaTexto = QStringLiteral("02-04-2026");
        r.options.AlmacenajePrecioTexto = QStringLiteral("2,7");
        r.options.AlmacenajeQuincenasTexto = QStringLiteral("2,0667");
        return r;
    }
    // Lets whatever the run throws reach the test, unlike InvoiceDepositLine, which tells the
    // failure through its ask callback and returns an empty number.
    QString invoice(const Run &r)
    {
        TpuDepositInvoice invoice(nullptr, m_conn.get(), SessionContext());
        return invoice.CreateStorageDeliveryNote(r.options, r.source, r.entry);
    }
    // Expected marks in line order, for a deposit that holds both lines; an empty text stands for
    // a line without note.
    static QStringList marks(const char *entry, const char *exit)
    {
        return {QStringLiteral("10000|") + QLatin1String(entry), QStringLiteral("20000|") + QLatin1String(exit)};
    }
    // Customer 7 and number D1 are those of kDeposit, so this fits only its notes. The date is the
    // invoiced line's.
    static QString header(const QString &numero, const char *date)
    {
        return numero + QStringLiteral("|1|7|") + QLatin1String(date) + QStringLiteral("|L1|D1||ModuloDeposito|A1|C1");
    }
};

// Only GDEP carries an amount, the entry's 10 units at 0.01; GDEP2 is written with quantity and
// price 0. The blank sixth line takes a number too, which is why storage lines that follow start
// at 70000.
const QStringList kDepositLines {QStringLiteral("10000||DUA: |0.0000|0.0000|A1"),
    QStringLiteral("20000||CONT.: L1|0.0000|0.0000|A1"), QStringLiteral("30000|||0.0000|0.0000|A1"),
    QStringLiteral("40000|GDEP|Producto GDEP|10.0000|0.0100|A1"),
    QStringLiteral("50000|GDEP2|Producto GDEP2|0.0000|0.0000|A1"), QStringLiteral("60000|||0.0000|0.0000|A1")};

// `first` is 10000 when storage is billed alone and 70000 after the six deposit lines. The unit
// price is the fortnights times the price, rounded to cents: 2.7 * 2.0667 = 5.58009, so 5.58.
QStringList storageLines(int first)
{
    const auto n = [first](int i) { return QString::number(first + i * 10000); };
    return {n(0) + QStringLiteral("|ALMQ|Producto ALMQ|10.0000|5.5800|A1"),
        n(1) + QStringLiteral("||02-03-2026..02-04-2026|0.0000|0.0000|A1"),
        n(2) + QStringLiteral("||2,7 * 2,0667 (15 days) = 5,58|0.0000|0.0000|A1"),
        n(3) + QStringLiteral("|||0.0000|0.0000|A1")};
}

// An exit 31 days after an invoiced entry: 2.0667 fortnights at 2,7 make
// 5.58 a unit; the exit alone takes the note's number.
TEST_F(DepositInvoicingTest, AnExitOfAnInvoicedLotBillsItsStorage)
{
    test::FxDepositLine entry = kEntry;
    // Any number will do to make the lot count as invoiced; no such note is stored, so the list of
    // notes below holds the new one alone.
    entry.deliveryNote = QStringLiteral("A-OLD");
    test::writeDepositLine(*s_db, kDeposit, entry);
    test::writeDepositLine(*s_db, kDeposit, kExit);
    const Run r = propose(20000);
    // Asserted before invoicing because the expected lines hold only for this proposal; with the
    // deposit charges on, six more lines would come first.
    ASSERT_FALSE(r.options.FacturarGastos);
    ASSERT_EQ(r.options.AlmacenajeQuincenas, C("2.0667"));
    const QString numero = invoice(r);
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(test::depositNotes(*s_db), QStringList {header(numero, "2026-04-02")});
    EXPECT_EQ(test::depositNoteLines(*s_db, numero), storageLines(10000));
    // The entry keeps its old number: without deposit charges on the note, the run leaves the
    // first entry's mark as it was.
    EXPECT_EQ(test::depositLineNotes(*s_db, kDeposit.number), marks("A-OLD", numero.toLatin1().constData()));
}

// An entry of a lot never invoiced: the deposit charges with the entry's
// quantity, and the entry (its own first entry) marked.
TEST_F(DepositInvoicingTest, AnEntryOfAnUninvoicedLotBillsTheDepositCharges)
{
    test::writeDepositLine(*s_db, kDeposit, kEntry);
    const Run r = propose(10000);
    ASSERT_TRUE(r.options.FacturarGastos);
    ASSERT_FALSE(r.options.FacturarAlmacenaje);
    const QString numero = invoice(r);
    EXPECT_EQ(test::depositNotes(*s_db), QStringList {header(numero, "2026-03-02")});
    EXPECT_EQ(test::depositNoteLines(*s_db, numero), kDepositLines);
    // The invoiced line and the first entry are the same row here, so a single mark is expected
    // and marks(), which lists two lines, does not apply.
    EXPECT_EQ(test::depositLineNotes(*s_db, kDeposit.number), QStringList {QStringLiteral("10000|") + numero});
}

// The first exit of a lot never invoiced: one note with both charges, its
// number in the exit and in the entry.
TEST_F(DepositInvoicingTest, TheFirstExitOfAnUninvoicedLotBillsBothCharges)
{
    test::writeDepositLine(*s_db, kDeposit, kEntry);
    test::writeDepositLine(*s_db, kDeposit, kExit);
    const QString numero = invoice(propose(20000));
    // The storage lines go on from the deposit's last number: 10000 to 60000, then 70000 to
    // 100000.
    EXPECT_EQ(test::depositNoteLines(*s_db, numero), kDepositLines + storageLines(70000));
    const QByteArray n = numero.toLatin1();
    EXPECT_EQ(test::depositLineNotes(*s_db, kDeposit.number), marks(n.constData(), n.constData()));
}

// The note is still created and the exit marked, but the entry stays unmarked, since its charges
// were not billed. A later proposal for the lot would offer them again.
TEST_F(DepositInvoicingTest, WithBothChargesOffTheNoteHasItsHeaderAlone)
{
    test::writeDepositLine(*s_db, kDeposit, kEntry);
    test::writeDepositLine(*s_db, kDeposit, kExit);
    Run r = propose(20000);
    r.options.FacturarGastos = false;
    r.options.FacturarAlmacenaje = false;
    const QString numero = invoice(r);
    EXPECT_EQ(test::depositNotes(*s_db), QStringList {header(numero, "2026-04-02")});
    EXPECT_TRUE(test::depositNoteLines(*s_db, numero).isEmpty());
    EXPECT_EQ(test::depositLineNotes(*s_db, kDeposit.number), marks("", numero.toLatin1().constData()));
}

// Whatever fails, after the note's lines or in either mark, nothing stays:
// no note, no mark, and the lines are proposed again as before.
TEST_F(DepositInvoicingTest, AFailureLeavesNoNoteAndNoMark)
{
    struct Case {
        const char *name;
        const char *storageProduct;
        int refusedLine; // 0: none
    };
    // The failures fall at different points of the run. The unknown product is the storage one,
    // whose lines are numbered after the deposit's. Of the two marks one is written after the
    // other, so refusing each in turn covers the case where the other is already made.
    const Case cases[] = {
        {"a product code that does not exist", "NOEXISTE", 0},
        {"the invoiced line's mark refused", "ALMQ", 20000},
        {"the first entry's mark refused", "ALMQ", 10000},
    };
    test::writeDepositLine(*s_db, kDeposit, kEntry);
    test::writeDepositLine(*s_db, kDeposit, kExit);
    // The cases share the same two rows, so each starts from what the previous failure left.
    for (const Case &c : cases) {
        Run r = propose(20000);
        r.options.AlmacenajeCodigo = QLatin1String(c.storageProduct);
        if (c.refusedLine != 0)
            test::refuseDepositLineUpdate(*s_db, kDeposit.number, c.refusedLine);
        EXPECT_ANY_THROW(invoice(r)) << c.name;
        // Lifted before the next case, which would otherwise fail on this refusal and not on its
        // own cause.
        test::liftDepositLineRefusal(*s_db);
        EXPECT_TRUE(test::depositNotes(*s_db).isEmpty()) << c.name;
        EXPECT_EQ(test::depositLineNotes(*s_db, kDeposit.number), marks("", "")) << c.name;
        const Run again = propose(20000);
        EXPECT_TRUE(again.options.FacturarGastos) << c.name;
    }
    // Once the fault is gone the same line bills in full.
    const QString numero = invoice(propose(20000));
    // Exactly one note after three failures and one success.
    EXPECT_EQ(test::depositNotes(*s_db).size(), 1);
    const QByteArray n = numero.toLatin1();
    EXPECT_EQ(test::depositLineNotes(*s_db, kDeposit.number), marks(n.constData(), n.constData()));
}

// The run stops before the window on a closed deposit and on "No" to billing
// a line again; a refused note is told as a warning and changes nothing.
TEST_F(DepositInvoicingTest, TheRunAsksBeforeTheWindowAndTellsAFailure)
{
    // The closed deposit holds an exit that was never billed, so nothing but its state can stop
    // that run.
    test::FxDeposit closed = kDeposit;
    closed.number = QStringLiteral("D2");
    closed.state = 1;
    test::writeDeposit(*s_db, closed);
    test::writeDepositLine(*s_db, closed, kExit);
    test::FxDepositLine billed = kExit;
    billed.deliveryNote = QStringLiteral("A-OLD");
    test::writeDepositLine(*s_db, kDeposit, kEntry);
    test::writeDepositLine(*s_db, kDeposit, billed);

    QStringList asked;
    int answer = 0;
    // Records every text and returns the `answer` of the moment, which is captured by reference
    // and changed between runs. For the question about billing again, 0 declines and 1 goes on,
    // the reverse of the close question in the controller tests.
    const TfwAsk ask = [&](const TfwRuleNote &note) {
        asked << note.Text;
        return answer;
    };
    int shown = 0;
    QString code;
    // Takes the place of the window: counts how often it is opened, puts in the storage product
    // under test and returns true to accept.
    const auto values = [&](TDepositInvoiceOptions &o) {
        ++shown;
        o.AlmacenajeCodigo = code;
        return true;
    };
    TkvGetPrimeraEntradaPartida first(nullptr, m_conn.get());
    const auto run = [&](const QString &numero) {
        auto *cab = create<TdcDepositoAlmacenCab>();
        auto *lin = create<TdcDepositoAlmacenLin>();
        cab->SelectByPKOrRaise(numero);
        lin->SelectByPKOrRaise(QVariantList {numero, 20000});
        return InvoiceDepositLine(m_conn.get(), SessionContext(), ask, *cab, *lin, first, values);
    };
    // A closed deposit ends the run with an empty number before anything is asked or shown.
    EXPECT_TRUE(run(QStringLiteral("D2")).isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(shown, 0);

    EXPECT_TRUE(run(kDeposit.number).isEmpty());
    EXPECT_EQ(asked, QStringList {DepositReinvoiceQuestion(QStringLiteral("A-OLD"))});
    EXPECT_EQ(shown, 0);

    answer = 1;
    code = QStringLiteral("NOEXISTE");
    EXPECT_TRUE(run(kDeposit.number).isEmpty());
    EXPECT_EQ(shown, 1);
    // One question from the declined run, then the question again and the warning from this one.
    // Asserted because last() below needs a list that is not empty.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked.last().contains(QStringLiteral("NOEXISTE"))) << asked.last().toStdString();
    EXPECT_TRUE(test::depositNotes(*s_db).isEmpty());
    // The exit keeps the number it had before the run, and the entry is still without one.
    EXPECT_EQ(test::depositLineNotes(*s_db, kDeposit.number), marks("", "A-OLD"));
}

} // namespace
} // namespace talvo::customs
