// The Norma 43 import on PostgreSQL over the files of tests/treasury/n43,
// written by make-fixtures.py, whose .expected files are python3-csb43's
// strict reading of the sound ones: the stored rows must equal that
// reading, and every refusal leaves the statement as it was (the caller's
// transaction is rolled back).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include "accounting/dmBancosMovimientos.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/kvLDGImportN43.h"

namespace talvo {
namespace {

// B1's account: after "ES91" come bank 2100, branch 0418, the check digits 45 and a ten-digit
// account number. A header record holds the same numbers without the 45, which is why the import
// can compare only the rest.
const QString kIban = QStringLiteral("ES9121000418450200051332");

QString fixture(const QString &name)
{
    // The path hangs on the TALVO_SOURCE_DIR variable. When it is unset the text starts at
    // "/tests", no fixture is found there, and the readers below report a file that does not open.
    return qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/treasury/n43/") + name;
}

// One stored statement line, as text.
struct TRow {
    // Both dates are ISO text, such as "2026-03-01", and empty when the stored field is null.
    QString date = {};
    QString valueDate = {};
    QString sign = {};
    // The amount carries no sign and has two decimals; `sign` alone tells a debit "D" from a
    // credit "H".
    QString amount = {};
    QString common = {};
    // The two concept texts come from the concept tables and not from the file, so readExpected()
    // leaves them empty. They compare equal as long as a test writes no concepts.
    QString commonText = {};
    QString own = {};
    QString ownText = {};
    QString document = {};
    QString detail = {}; // ConceptoOperacion
    bool operator==(const TRow &) const = default;
};

// GoogleTest finds this function by its name and prints a row that differs as text with bars, in
// the field order of the .expected lines, instead of as raw bytes.
void PrintTo(const TRow &r, std::ostream *os)
{
    *os << QStringList {r.date, r.valueDate, r.sign, r.amount, r.common, r.commonText, r.own, r.ownText, r.document,
        r.detail}
               .join(u'|')
               .toStdString();
}

// The rows csb43 read: the opening balances of the headers, and the
// movements with the sign our convention gives (a charge, negative for
// csb43, is "D").
struct TReading {
    QList<Currency> openings; // csb43's sign: a debit balance is negative
    QList<TRow> movements;
};

// Lines of the .expected file are split at "|" and told apart by their first field: "11" is a
// header, "22" a movement, and other kinds are passed over. A file that does not open is reported
// but does not end the test, as an ASSERT cannot stand in a function that returns a value; the
// reading is then empty.
TReading readExpected(const QString &name)
{
    TReading reading;
    QFile file(fixture(name + QStringLiteral(".expected")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList p = in.readLine().split(u'|');
        if (p.value(0) == QLatin1String("11")) {
            reading.openings << Currency::parse(p.value(5));
        } else if (p.value(0) == QLatin1String("22")) {
            const Currency amount = Currency::parse(p.value(3));
            // A movement of -12.34 becomes sign "D" and amount "12.34"; one of 12.34 becomes "H"
            // with the same amount. A zero would count as "H".
            reading.movements << TRow {.date = p.value(1),
                .valueDate = p.value(2),
                .sign = amount < Currency() ? QStringLiteral("D") : QStringLiteral("H"),
                .amount = (amount < Currency() ? -amount : amount).toString(2),
                .common = p.value(4),
                .own = p.value(5),
                .document = p.value(6),
                .detail = p.value(7)};
        }
    }
    return reading;
}

// The tests prepare their tables through s_db and import through m_conn. They compare what rows()
// and balance() read back with readExpected(), so a check covers what was committed and not what
// the importer still holds in memory.
class N43ImportTest : public test::DataConnectionTest<N43ImportTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("tr_n43_import"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // The continuity question depends on the lines already stored, so each test has to start
        // from a bank without any. The concept tables are emptied as well: a concept left by
        // another test would fill commonText and ownText, and rows would stop matching the
        // .expected reading.
        s_db->clearTables({QStringLiteral("BancosMovimientos"), QStringLiteral("BancosEntidadesConceptosN43"),
            QStringLiteral("BancosEntidades")});
        // Written anew for each test, because one of them gives B1 an account with other check
        // digits.
        test::writeBank(*s_db, {.code = QStringLiteral("B1"), .name = QStringLiteral("Caixa"), .ccc = kIban});
        movements = create<TdcBancosMovimientos>(QStringLiteral("BancosMovimientos"));
    }

    // Imports inside a transaction of its own, committed on success; the
    // error text of a refusal (empty on success).
    QString import(const QString &file, bool swap = false, const QString &bank = QStringLiteral("B1"))
    {
        return importPath(fixture(file + QStringLiteral(".n43")), swap, bank);
    }
    // A refusal leaves the try block before Commit(), so the transaction object is destroyed
    // uncommitted and its work is rolled back. The importer is declared after the transaction and
    // is therefore destroyed first. Success is an empty text, so tests compare with QString(); an
    // exception with an empty message would look the same.
    QString importPath(const QString &path, bool swap = false, const QString &bank = QStringLiteral("B1"))
    {
        try {
            TfwTransaction transaction(*m_conn);
            TkvLDGN43 importer(nullptr, m_conn.get(), SessionContext());
            // The importer's question goes through the application's messages, where a
            // TfwScriptedMessages object in the test supplies the answer and records what was
            // asked.
            importer.Ask = WindowAsk();
            importer.Import(bank, path, swap);
            transaction.Commit();
            return QString();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }

    // Selects afresh at each call, so that rows committed since the last one are seen. The order
    // by NumOperacion matters, as the tests compare by position: the opening row first, then the
    // movements in file order. There is no filter by bank; the tests only ever store lines for B1.
    QList<TRow> rows()
    {
        QList<TRow> out;
        movements->SelectAll(QStringLiteral("NumOperacion"));
        for (movements->First(); !movements->Eof(); movements->Next()) {
            // A null date becomes an empty text, as for the value date of an opening row, and the
            // time of day is dropped.
            const auto date = [](TfwDateTimeField *f) {
                return f->IsNull() ? QString() : f->AsDateTime().date().toString(Qt::ISODate);
            };
            out << TRow {.date = date(movements->FechaOperacion),
                .valueDate = date(movements->FechaValorOperacion),
                .sign = movements->SignoOperacion->AsString(),
                .amount = movements->ImporteOperacion->AsCurrency().toString(2),
                .common = movements->CodConceptoComun->AsString(),
                .commonText = movements->ConceptoComun->AsString(),
                .own = movements->CodConceptoPropio->AsString(),
                .ownText = movements->ConceptoPropio->AsString(),
                .document = movements->DocumentoOperacion->AsString(),
                .detail = movements->ConceptoOperacion->AsString()};
        }
        return out;
    }

    // Debits count as positive: a bank whose only line is a "D" of 1000.00 gives 1000, and an "H"
    // of 1500.00 gives -1500.
    Currency balance()
    {
        TkvSaldoActualBanco saldo(nullptr, m_conn.get());
        return saldo.Execute(1, QStringLiteral("B1"));
    }

    // The row that a first import stores for the header's balance. Value date, concept codes and
    // document stay empty here, so comparing with it also checks that the import leaves them
    // empty.
    static TRow opening(const QString &date, const QString &sign, const QString &amount)
    {
        return {.date = date, .sign = sign, .amount = amount, .detail = QStringLiteral("SALDO ANTERIOR")};
    }

    TdcBancosMovimientos *movements = nullptr;
};

// Covers a bank without lines: the opening balance becomes a row of its own in front of the
// movements, concept texts are looked up by code, and the resulting balance agrees with csb43's
// once the sign is turned.
TEST_F(N43ImportTest, AFirstImportStoresTheOpeningBalanceAndWhatCsb43Reads)
{
    test::writeBankEntity(*s_db, QStringLiteral("0000"), QStringLiteral("Comunes"));
    test::writeBankEntity(*s_db, QStringLiteral("2100"), QStringLiteral("CaixaBank"));
    // The common concept is filed under entity "0000" with a code of two characters, the bank's
    // own one under its entity "2100" with a code of three. Swapping the entities would leave the
    // texts without a match.
    test::writeBankConcept(*s_db, QStringLiteral("0000"), QStringLiteral("02"), QStringLiteral("ABONARE"));
    test::writeBankConcept(*s_db, QStringLiteral("2100"), QStringLiteral("015"), QStringLiteral("COMISION PROPIA"));
    TfwScriptedMessages messages;
    EXPECT_EQ(import(QStringLiteral("ten-movements")), QString());
    EXPECT_TRUE(messages.optionRequests.isEmpty()) << "a first import asks nothing";

    const TReading expected = readExpected(QStringLiteral("ten-movements"));
    QList<TRow> wanted {opening(QStringLiteral("2026-03-01"), QStringLiteral("D"), QStringLiteral("1000.00"))};
    // The .expected file has only the codes, so the texts are added here. Each of the ten
    // movements carries the same pair, "02" and "015".
    for (TRow row : expected.movements) {
        row.commonText = QStringLiteral("ABONARE");
        row.ownText = QStringLiteral("COMISION PROPIA");
        wanted << row;
    }
    EXPECT_EQ(rows(), wanted);
    // Our balance (debits minus credits) is csb43's with the other sign.
    Currency movementsTotal;
    for (const TRow &r : expected.movements)
        movementsTotal += r.sign == QLatin1String("D") ? Currency::parse(r.amount) : -Currency::parse(r.amount);
    // The file opens with a debit of 1000.00, which csb43 gives as -1000.00. Turning its sign
    // yields +1000.00, to which the debits are added and from which the credits are taken.
    EXPECT_EQ(balance(), -expected.openings.at(0) + movementsTotal);

    // One time stamp for the whole import.
    s_db->exec(QStringLiteral("SELECT 1"));
    movements->SelectAll(QStringLiteral("NumOperacion"));
    const QDateTime stamp = movements->FechaCreado->AsDateTime();
    for (movements->First(); !movements->Eof(); movements->Next())
        EXPECT_EQ(movements->FechaCreado->AsDateTime(), stamp);
}

// The same files are refused twice, first on an empty bank and then on one with lines, because the
// second way passes through the continuity question and must still end without a trace.
TEST_F(N43ImportTest, RefusedFilesLeaveTheStatementUnchanged)
{
    const QString wrong = QStringLiteral("Contenido del Fichero Incorrecto");
    const struct {
        const char *file;
        QString error;
    } cases[] = {
        {"first-line-22", wrong},
        {"ten-movements-bad-count", wrong + QStringLiteral(". El número de líneas no corresponde con el previsto")},
        {"other-account",
            QStringLiteral("La cuenta bancaria (2100-0418-0200099999) del fichero no coincide con la del banco "
                           "destino: B1 - Caixa - ES91 2100 0418 4502 0005 1332")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(import(QLatin1String(c.file)), c.error);
        EXPECT_TRUE(rows().isEmpty());
    }
    // After a refusal on a bank with lines, its lines are as they were.
    ASSERT_EQ(import(QStringLiteral("opening-zero")), QString());
    // Two rows, the opening one of 0.00 and one movement. They were committed by an import of
    // their own, so the rollback of a later refusal must not touch them.
    const QList<TRow> before = rows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // A file counted after the mismatch question: the user goes on.
        TfwScriptedMessages messages;
        // The record count is only compared after the question, so the file with the bad count
        // gets that far and needs "go on" to reach its refusal.
        messages.answer(TfwScriptedMessages::option(1));
        EXPECT_EQ(import(QLatin1String(c.file)), c.error);
        EXPECT_EQ(rows(), before);
    }
    // No bank "NOHAY" is written in SetUp(). Only the fact of a refusal is checked, not its
    // wording.
    EXPECT_NE(import(QStringLiteral("ten-movements"), false, QStringLiteral("NOHAY")), QString());
}

TEST_F(N43ImportTest, TenMovementsNeedElevenRecordsInTheFileEnd)
{
    // 12 lines: the header, ten movements and the account end, then the
    // file end counting 12 records; bad-count says 13.
    EXPECT_EQ(import(QStringLiteral("ten-movements")), QString());
    // Ten movements and the opening row taken from the header; the account end and the file end
    // store nothing.
    EXPECT_EQ(rows().size(), 11);
}

// Zero is a balance like any other: the row is written with "D" and "0.00". Leaving it out would
// shift the movements, which other tests look for from index 1 on.
TEST_F(N43ImportTest, AnOpeningBalanceOfZeroIsStoredToo)
{
    EXPECT_EQ(import(QStringLiteral("opening-zero")), QString());
    const QList<TRow> stored = rows();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0], opening(QStringLiteral("2026-01-01"), QStringLiteral("D"), QStringLiteral("0.00")));
    EXPECT_EQ(stored[1], readExpected(QStringLiteral("opening-zero")).movements.at(0));
}

// The option has to turn the opening balance together with the movements. Turning only one of them
// would give a balance that is neither csb43's figure nor its opposite.
TEST_F(N43ImportTest, TheSwapOptionTurnsEverySignRound)
{
    const TReading expected = readExpected(QStringLiteral("key2"));
    EXPECT_EQ(expected.openings.at(0), Currency::parse(QStringLiteral("1500")));
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        // Without this the second round would find the lines of the first, and the import would
        // stop at the continuity question instead of storing an opening row.
        s_db->clearTables({QStringLiteral("BancosMovimientos")});
        EXPECT_EQ(import(QStringLiteral("key2"), swap), QString());
        QList<TRow> wanted {opening(
            QStringLiteral("2026-02-01"), swap ? QStringLiteral("D") : QStringLiteral("H"), QStringLiteral("1500.00"))};
        for (TRow row : expected.movements) {
            if (swap)
                row.sign = row.sign == QLatin1String("D") ? QStringLiteral("H") : QStringLiteral("D");
            wanted << row;
        }
        EXPECT_EQ(rows(), wanted);
        // Key "2" opens at -1500.00 without the swap, +1500.00 with it.
        const Currency movementsTotal
            = swap ? Currency::parse(QStringLiteral("-15.50")) : Currency::parse(QStringLiteral("15.50"));
        // Without the swap -1500.00 + 15.50 = -1484.50; with it 1500.00 - 15.50 = 1484.50. The two
        // results differ in sign alone.
        EXPECT_EQ(balance(),
            (swap ? Currency::parse(QStringLiteral("1500")) : Currency::parse(QStringLiteral("-1500")))
                + movementsTotal);
    }
    EXPECT_EQ(N43Sign(QStringLiteral("1"), false), QStringLiteral("D"));
    EXPECT_EQ(N43Sign(QStringLiteral("1"), true), QStringLiteral("H"));
    EXPECT_EQ(N43Sign(QStringLiteral("2"), false), QStringLiteral("H"));
    // With the swap a blank key gives "D", just as key "2" does. In a movement record a blank key
    // does not come this far, since the layout check refuses it first.
    EXPECT_EQ(N43Sign(QStringLiteral(" "), true), QStringLiteral("D"));
}

// The bank stands at 1000.00 and the next file opens at 800.00. The difference is met by a credit
// of 200.00 put between the old lines and the new movement, so that the running balance passes
// through the file's own opening figure.
TEST_F(N43ImportTest, ABalanceThatDoesNotFollowOnIsRegularisedWhenTheUserGoesOn)
{
    ASSERT_EQ(import(QStringLiteral("balance-1000")), QString());
    EXPECT_EQ(balance(), Currency::parse(QStringLiteral("1000")));
    const QList<TRow> before = rows();

    // Cancelling, the preselected option, keeps nothing.
    {
        // The inner block ends this script before the next one is set up, so the two answers and
        // their recorded questions do not mix.
        TfwScriptedMessages messages;
        messages.answer(TfwScriptedMessages::enter());
        EXPECT_EQ(import(QStringLiteral("opening-800")), QStringLiteral("Importación Cancelada"));
        // An ASSERT, because the element read next would not exist if nothing had been asked.
        ASSERT_EQ(messages.optionRequests.size(), 1);
        const TfwOptionsRequest &asked = messages.optionRequests.at(0);
        EXPECT_EQ(asked.caption, QStringLiteral("Desfase en fichero N43"));
        EXPECT_EQ(asked.options,
            QStringList({QStringLiteral("&Cancelar la importación"), QStringLiteral("&Continuar con la importación")}));
        // Only going on has a description, and it announces the balancing row. When the date does
        // not follow on either, the description is empty, as the next test shows, because no such
        // row is made.
        EXPECT_EQ(asked.descriptions,
            QStringList({QString(), QStringLiteral("Se generara un movimiento para cuadrar el Saldo")}));
        // Only the start is compared; the rest of the message after the blank line is left open
        // here.
        EXPECT_TRUE(asked.message.startsWith(QStringLiteral(
            "El Saldo Inicial en el fichero N43 no cuadra con el saldo final de la última importación.\n\n")));
        EXPECT_EQ(rows(), before);
    }
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::option(1));
    EXPECT_EQ(import(QStringLiteral("opening-800")), QString());
    const QList<TRow> stored = rows();
    ASSERT_EQ(stored.size(), 3);
    // 1000.00 - 200.00 = 800.00. The row has a value date, unlike an opening row, and no concept
    // codes or document.
    EXPECT_EQ(stored[1],
        (TRow {.date = QStringLiteral("2026-04-10"),
            .valueDate = QStringLiteral("2026-04-10"),
            .sign = QStringLiteral("H"),
            .amount = QStringLiteral("200.00"),
            .detail = QStringLiteral("REGULARIZACIÓN SALDO IMPORTACIÓN N43")}));
    EXPECT_EQ(stored[2], readExpected(QStringLiteral("opening-800")).movements.at(0));
    // The file's only movement is a debit of 30.00, so the bank ends at 830.00.
    EXPECT_EQ(balance(), Currency::parse(QStringLiteral("800")) + Currency::parse(QStringLiteral("30")));
}

// On the second import neither the file's start date nor its opening balance follows on from the
// stored lines. If the user goes on, the ten movements are stored once more with neither an
// opening row nor a balancing one: 11 rows become 21. Repeated movements are not recognised as
// duplicates.
TEST_F(N43ImportTest, TheSameFileTwiceIsCaseThreeAndStoresItsMovementsAgain)
{
    ASSERT_EQ(import(QStringLiteral("ten-movements")), QString());
    const int first = rows().size();
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::option(1));
    EXPECT_EQ(import(QStringLiteral("ten-movements")), QString());
    ASSERT_EQ(messages.optionRequests.size(), 1);
    EXPECT_TRUE(messages.optionRequests.at(0).message.startsWith(
        QStringLiteral("Ni la Fecha inicial, ni el Saldo Inicial en el fichero N43, cuadran con los de la última "
                       "importación")));
    EXPECT_EQ(messages.optionRequests.at(0).descriptions.value(1), QString());
    EXPECT_EQ(rows().size(), first + 10) << "no balance row in case 3";
}

TEST_F(N43ImportTest, ConceptRecordsAreAppendedTrimmed)
{
    EXPECT_EQ(import(QStringLiteral("two-concepts")), QString());
    const QList<TRow> stored = rows();
    ASSERT_EQ(stored.size(), 3);
    const TReading expected = readExpected(QStringLiteral("two-concepts"));
    EXPECT_EQ(stored[1], expected.movements.at(0));
    // Spelled out although the .expected file has it too, since the rule shows in
    // "000012345PERIODO": the pieces are joined after trimming, with no blank put between them.
    EXPECT_EQ(stored[1].detail, QStringLiteral("RECIBO LUZ MAYO - CONTRATO 000012345PERIODO 04-05 FACTURA 55"));
    EXPECT_EQ(stored[2], expected.movements.at(1));
}

// A record of an unknown kind is counted towards the file end's total but gives no row. A file
// with several account groups puts the movements of all groups into the one chosen bank, while the
// headers after the first add no opening row.
TEST_F(N43ImportTest, UnknownRecordsCountButStoreNothingAndEveryGroupGoesToTheBank)
{
    EXPECT_EQ(import(QStringLiteral("unknown-kind")), QString());
    EXPECT_EQ(rows().size(), 11);

    // Emptied so that the second file is again a first import, which asks nothing and stores an
    // opening row.
    s_db->clearTables({QStringLiteral("BancosMovimientos")});
    EXPECT_EQ(import(QStringLiteral("several-accounts")), QString());
    const QList<TRow> stored = rows();
    ASSERT_EQ(stored.size(), 3) << "one opening row, only the first header counts";
    // Skips the opening row; the two others must be the movements csb43 reads over all the groups,
    // in that order.
    EXPECT_EQ(stored.mid(1), readExpected(QStringLiteral("several-accounts")).movements);
}

// B1 gets 99 where the usual account has 45, and 00 after "ES". Bank, branch and account number
// stay the same, and these are what a header record can be compared with.
TEST_F(N43ImportTest, OnlyTheAccountNumberNotItsCheckDigitsMustMatch)
{
    // The account's own check digits (characters 13 and 14) differ.
    test::writeBank(*s_db,
        {.code = QStringLiteral("B1"),
            .name = QStringLiteral("Caixa"),
            .ccc = QStringLiteral("ES0021000418990200051332")});
    EXPECT_EQ(import(QStringLiteral("opening-zero")), QString());
    EXPECT_EQ(rows().size(), 2);
}

// The lines of a fixture, without their line ends.
QList<QByteArray> fixtureLines(const QString &name)
{
    QFile file(fixture(name + QStringLiteral(".n43")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    // Opened without the Text flag, so a CR stays at the end of each piece and is cut off below. A
    // file that ends in a line feed gives one empty piece more, which must go or the line count
    // would be one too high.
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// Positions count from 1, as in the record layout. As many characters are replaced as are put in,
// so the later fields keep their places. The line is taken by value, which leaves the caller's
// copy as it was.
QByteArray withField(QByteArray line, int position, const QByteArray &text)
{
    return line.replace(position - 1, text.size(), text);
}

// Each case spoils a single line of a sound file and expects the whole file to be refused, with
// the line number and the offending text in the message. These checks run over the file before the
// continuity question, unlike the record count.
TEST_F(N43ImportTest, ARecordOutsideItsLayoutRefusesTheFileWithItsLineNumber)
{
    // ten-movements: the header on line 1, movements on lines 2 to 11, the
    // account end on 12 and the file end on 13.
    const QList<QByteArray> sound = fixtureLines(QStringLiteral("ten-movements"));
    // The cases below index these lines directly, up to sound[12].
    ASSERT_EQ(sound.size(), 13);
    const QString wrong = QStringLiteral("Contenido del Fichero Incorrecto. Línea ");
    const struct {
        const char *name;
        int line; // from 1
        QByteArray text;
        QString error;
    } cases[] = {
        {"letters in an amount", 3, withField(sound[2], 29, "00000000A12345"),
            wrong + QStringLiteral("3: el importe (\"00000000A12345\") debe tener 14 dígitos")},
        {"a blank opening balance", 1, withField(sound[0], 34, QByteArray(14, ' ')),
            wrong + QStringLiteral("1: el saldo inicial (\"              \") debe tener 14 dígitos")},
        {"a truncated movement", 5, sound[4].left(30),
            wrong + QStringLiteral("5: el registro 22 tiene 30 caracteres y necesita al menos 42")},
        {"a truncated header", 1, sound[0].left(40),
            wrong + QStringLiteral("1: el registro 11 tiene 40 caracteres y necesita al menos 47")},
        {"a blank value date", 4, withField(sound[3], 17, "      "),
            wrong + QStringLiteral("4: la fecha valor (\"      \") no es una fecha aammdd válida")},
        {"a blank start date", 1, withField(sound[0], 21, "      "),
            wrong + QStringLiteral("1: la fecha inicial (\"      \") no es una fecha aammdd válida")},
        {"the 30th of February", 2, withField(sound[1], 11, "260230"),
            wrong + QStringLiteral("2: la fecha de operación (\"260230\") no es una fecha aammdd válida")},
        {"a blank debit/credit key", 6, withField(sound[5], 28, " "),
            wrong + QStringLiteral("6: la clave Debe/Haber (\" \") debe ser 1 o 2")},
        {"two records run together", 7, sound[6] + sound[7].left(10),
            wrong + QStringLiteral("7: el registro tiene más de 80 caracteres")},
        {"a record count with letters", 13, withField(sound[12], 21, "00001O"),
            wrong + QStringLiteral("13: el número de registros (\"00001O\") debe tener 6 dígitos")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The same path is used for each file, so it is truncated first. The QFile is closed when the
    // lambda returns, which puts the content on disk before the importer opens it.
    const auto write = [&dir](const QList<QByteArray> &lines, const char *ending) {
        const QString path = dir.filePath(QStringLiteral("extracto.n43"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray &line : lines)
            file.write(line + ending);
        return path;
    };
    // The first round stores nothing, so the bank is still without lines when the second one
    // begins and adds its two.
    for (const bool stored : {false, true}) {
        // First into a bank without lines, then into one with lines (the
        // user goes on at the mismatch question, if asked).
        if (stored) {
            ASSERT_EQ(import(QStringLiteral("opening-zero")), QString());
        }
        const QList<TRow> before = rows();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            QList<QByteArray> lines = sound;
            // `line` counts from 1 as the messages do, while the list counts from 0.
            lines[c.line - 1] = c.text;
            TfwScriptedMessages messages;
            messages.answer(TfwScriptedMessages::option(1));
            EXPECT_EQ(importPath(write(lines, "\r\n")), c.error);
            EXPECT_TRUE(messages.optionRequests.isEmpty()) << "refused before anything is asked";
            EXPECT_EQ(rows(), before);
        }
    }

    // What banks send that is not a fault: lines trimmed of their trailing
    // blanks, lines padded with blanks beyond 80, lines ended by LF alone.
    s_db->clearTables({QStringLiteral("BancosMovimientos")});
    ASSERT_EQ(import(QStringLiteral("ten-movements")), QString());
    // The rows of the untouched file are the measure for the three variants, which differ from it
    // only in blanks and line ends.
    const QList<TRow> wanted = rows();
    QList<QByteArray> trimmed = sound;
    QList<QByteArray> padded = sound;
    // Records become shorter than 80 characters, which is accepted as long as the fields that are
    // read remain: 42 characters for a movement, 47 for a header.
    for (QByteArray &line : trimmed)
        while (line.endsWith(' '))
            line.chop(1);
    for (QByteArray &line : padded)
        line += "    ";
    const struct {
        const char *name;
        QList<QByteArray> lines;
        const char *ending;
    } accepted[] = {{"trimmed", trimmed, "\r\n"}, {"padded", padded, "\r\n"}, {"LF", sound, "\n"}};
    for (const auto &a : accepted) {
        SCOPED_TRACE(a.name);
        // Each variant has to be a first import; otherwise it would meet the rows of the one
        // before and raise the continuity question.
        s_db->clearTables({QStringLiteral("BancosMovimientos")});
        EXPECT_EQ(importPath(write(a.lines, a.ending)), QString());
        EXPECT_EQ(rows(), wanted);
    }
}

TEST(N43Records, TheLayoutOfEachKind)
{
    // Key at position 28 and amount at 29 to 42, so left(42) ends on the amount's last digit and
    // left(41) cuts into it. What follows, the document number and references, may be missing.
    const QString movement = QStringLiteral("22    0418260301260301020151000000000102500000000010000000000019REF2");
    // Start date at 21, key at 33 and opening balance at 34 to 47, which makes 47 the shortest
    // header accepted.
    const QString header = QStringLiteral("11210004180200051332260301260310100000000100000978");
    const struct {
        const char *name;
        QString line;
        bool sound;
    } cases[] = {
        {"a movement whose references are trimmed", movement, true},
        {"a movement cut after its amount", movement.left(42), true},
        {"a movement cut inside its amount", movement.left(41), false},
        {"a header cut after its opening balance", header.left(47), true},
        {"a header cut inside it", header.left(46), false},
        {"a concept line of its code alone", QStringLiteral("2301"), true},
        {"an account end, not read", QStringLiteral("33XXXX"), true},
        {"an unknown kind", QStringLiteral("99 cualquier cosa"), true},
        {"a file end", QStringLiteral("88999999999999999999000012"), true},
        {"a file end without its count", QStringLiteral("88999999999999999999"), false},
        {"a year 91 date", QStringLiteral("22    0418911231911231020151000000000102500"), true},
        {"month 13", QStringLiteral("22    0418261301260301020151000000000102500"), false},
        {"key 2", QStringLiteral("22    0418260301260301020152000000000102500"), true},
        {"key 3", QStringLiteral("22    0418260301260301020153000000000102500"), false},
        {"a minus sign in the amount", QStringLiteral("22    041826030126030102015100000000-102500"), false},
        {"80 characters and blanks", QString(80, u'9') + QStringLiteral("   "), true},
        {"81 characters", QString(81, u'9'), false},
    };
    // N43RecordFault() returns an empty text for a sound record. Amounts must consist of digits
    // alone, so a minus sign is refused, and the limit of 80 characters leaves trailing blanks
    // out.
    for (const auto &c : cases)
        EXPECT_EQ(N43RecordFault(c.line).isEmpty(), c.sound) << c.name << ": " << N43RecordFault(c.line).toStdString();
}

// A null first date means nothing to follow on from, and gives 0 even though the balances differ.
// Otherwise a first date later than the second gives 1, differing balances give 2 and both
// together 3. Equal dates follow on.
TEST(N43Continuity, TheFourCases)
{
    const QDate march1(2026, 3, 1);
    const Currency a = Currency::parse(QStringLiteral("100"));
    const Currency b = Currency::parse(QStringLiteral("90"));
    EXPECT_EQ(N43ContinuityCase(QDate(), march1, a, b), 0);
    EXPECT_EQ(N43ContinuityCase(march1, march1, a, a), 0);
    EXPECT_EQ(N43ContinuityCase(march1.addDays(1), march1, a, a), 1);
    EXPECT_EQ(N43ContinuityCase(march1, march1, a, b), 2);
    EXPECT_EQ(N43ContinuityCase(march1.addDays(1), march1, a, b), 3);
}

// The sound fixtures are statements csb43 reads in strict mode, and its
// reading is the one committed beside them.
TEST(N43Fixtures, Csb43ReadsTheSoundFilesStrictly)
{
    QProcess probe;
    // waitForFinished() is false when the interpreter cannot be started, and the exit code is not
    // 0 when the module is absent. Either way the test is skipped, as the other tests need only
    // the committed .expected files.
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import csb43")});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-csb43 is not installed";
    // make-fixtures.py is loaded by its path because the hyphen keeps a plain import statement
    // from naming it. Only files with an .expected beside them are read, so the deliberately wrong
    // ones are left out. Splitting at CR LF leaves an empty last piece, which [:-1] drops.
    const QString script = QStringLiteral(R"(
import io, os, sys
sys.path.insert(0, sys.argv[1])
import importlib.util
spec = importlib.util.spec_from_file_location("fixtures", os.path.join(sys.argv[1], "make-fixtures.py"))
fixtures = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fixtures)
bad = 0
for name in sorted(os.listdir(sys.argv[1])):
    if not name.endswith(".expected"):
        continue
    base = os.path.join(sys.argv[1], name[:-len(".expected")])
    with open(base + ".n43", "rb") as f:
        lines = f.read().decode("cp1252").split("\r\n")[:-1]
    with open(base + ".expected", encoding="utf-8") as f:
        committed = f.read().splitlines()
    if fixtures.reading(lines) != committed:
        print("differs:", name)
        bad += 1
sys.exit(1 if bad else 0)
)");
    QProcess python;
    // After "-c" and the script, the next argument is what Python sees as sys.argv[1], the
    // fixtures directory.
    python.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), script,
            qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/treasury/n43")});
    ASSERT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardOutput().toStdString()
                                    << python.readAllStandardError().toStdString();
}

} // namespace
} // namespace talvo
