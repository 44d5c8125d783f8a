// The periodic payments of the financial planning: the tax-date rule, the
// JSON text the list is stored as, and the list's amounts, dates, defaults
// and row rules over a small ledger.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "framework/data/fwDB.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "treasury/DataSetJSON.h"
#include "treasury/kvCA428P.h"

namespace talvo {
namespace {

// Kind 1 is quarterly: 20 April, 20 July, 20 October and 30 January. Kind 2 is monthly, on the
// 20th, except in January, when it is the 30th. The day itself still counts: 20 April gives 20
// April, and 21 April gives 20 July. After 20 December both kinds move on to 30 January of the
// next year.
TEST(NextTaxDateTest, FollowsTheSettlementCalendar)
{
    const struct {
        QDate today;
        int kind;
        QDate expected;
    } cases[] = {
        {{2026, 1, 31}, 1, {2026, 4, 20}},
        {{2026, 1, 21}, 1, {2026, 1, 30}},
        {{2026, 1, 30}, 2, {2026, 1, 30}},
        {{2026, 1, 21}, 2, {2026, 1, 30}},
        {{2026, 4, 20}, 1, {2026, 4, 20}},
        {{2026, 4, 21}, 1, {2026, 7, 20}},
        {{2026, 7, 21}, 1, {2026, 10, 20}},
        {{2026, 10, 21}, 1, {2027, 1, 30}},
        {{2026, 12, 21}, 2, {2027, 1, 30}},
        {{2026, 12, 20}, 2, {2026, 12, 20}},
        {{2026, 5, 21}, 2, {2026, 6, 20}},
        {{2026, 2, 1}, 2, {2026, 2, 20}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextTaxDate(c.kind, c.today), c.expected) << c.today.toString().toStdString() << " kind " << c.kind;
}

// The list lives in memory while its amounts come from the ledger in the database, so a test fills
// the list with row() and the ledger, where needed, through s_db. rows() then turns the list into
// text to compare.
class PeriodicListTest : public test::DataConnectionTest<PeriodicListTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_periodicos")); }
    void SetUp() override
    {
        test::DataConnectionTest<PeriodicListTest>::SetUp();
        // The database is opened once for the suite, so ledger entries of one test would otherwise
        // add to the amounts of another.
        for (const char *table : {"LDGEjercicios", "LDGAsientosCab", "LDGAsientosLin", "LDGCuentas"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        list = TfwMemoryDataComponent::Create<TdcPeriodicos>(&m_owner, QStringLiteral("Periodicos"));
        list->SetConnection(m_conn.get());
        list->SetCompany(1);
        list->EmptyTable();
    }

    // An empty account or amount and an invalid date are not assigned, so the field stays null.
    // Null and given values are treated differently by the stored text and by the row rules.
    void row(int tipo, const QString &cuenta, const QString &descripcion, int pagoCobro, const QString &importe,
        int liquidacion, const QDate &fecha)
    {
        dataset::DataSet *ds = list->DataSet();
        ds->Append();
        list->Tipo->setAsInteger(tipo);
        if (!cuenta.isEmpty())
            list->Cuenta->setAsString(cuenta);
        list->Descripcion->setAsString(descripcion);
        list->PagoCobro->setAsInteger(pagoCobro);
        if (!importe.isEmpty())
            list->Importe->setAsCurrency(Currency::parse(importe));
        list->Liquidacion->setAsInteger(liquidacion);
        if (fecha.isValid())
            list->Fecha->setAsDateTime(QDateTime(fecha, QTime(0, 0)));
        ds->Post();
    }

    // Fields are joined in their own order, with amounts as the field formats them, such as
    // "1250,5". Dates lose their time here, so a test that cares about the time must read the
    // field itself.
    static QStringList rows(TdcPeriodicos &l)
    {
        QStringList out;
        dataset::DataSet *ds = l.DataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList parts;
            for (dataset::Field *f : ds->Fields())
                parts << (f->DataType() == dataset::FieldType::DateTime && !f->IsNull()
                        ? f->AsDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                        : f->AsString());
            out << parts.join(u'|');
        }
        return out;
    }

    QObject m_owner;
    TdcPeriodicos *list = nullptr;
};

// The text is compared character for character, down to its runs of blanks. Values are quoted
// strings, numbers included, with a decimal comma; nulls are written as "". Quotes, backslashes
// and tabs are escaped.
const QString kTwoRows = QStringLiteral(
    "{  \"DataSet\": [    {      \"Tipo\": \"1\",      \"Cuenta\": \"\",      \"Descripcion\": \"Alquiler "
    "\\\"local\\\" "
    "C:\\\\ofi\\tx\",      \"PagoCobro\": \"1\",      \"Importe\": \"1250,5\",      \"Liquidacion\": \"0\",      "
    "\"Fecha\": \"2026-02-05 00:00:00\"    }    ,    {      \"Tipo\": \"0\",      \"Cuenta\": \"4720\",      "
    "\"Descripcion\": \"IVA\",      \"PagoCobro\": \"0\",      \"Importe\": \"\",      \"Liquidacion\": \"1\",      "
    "\"Fecha\": \"\"    }  ]}");

TEST_F(PeriodicListTest, WritesTheStoredTextAndReadsItBack)
{
    row(1, QString(), QStringLiteral("Alquiler \"local\" C:\\ofi\tx"), 1, QStringLiteral("1250.5"), 0, {2026, 2, 5});
    row(0, QStringLiteral("4720"), QStringLiteral("IVA"), 0, QString(), 1, QDate());
    const QString text = DataSetToJSON(list->DataSet());
    EXPECT_EQ(text, kTwoRows);

    // A second list without a connection is enough, as reading the text only fills fields.
    auto *back = TfwMemoryDataComponent::Create<TdcPeriodicos>(&m_owner);
    back->EmptyTable();
    JSONToDataSet(text, back->DataSet());
    EXPECT_EQ(rows(*back), rows(*list));
    EXPECT_EQ(rows(*back).value(0), QStringLiteral("1||Alquiler \"local\" C:\\ofi\tx|1|1250,5|0|2026-02-05"));

    // Python's parser is an independent check that the text is valid JSON and that the escapes
    // give back the original. Where it is missing the test counts as skipped, though the
    // comparisons above have already run.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 not found";
    QProcess p;
    p.start(python,
        {QStringLiteral("-c"),
            QStringLiteral("import json,sys; d=json.loads(sys.stdin.read()); "
                           "print(d['DataSet'][0]['Descripcion'], end='')")});
    p.write(text.toUtf8());
    // Python reads until the end of its input. Without closing the channel it would go on waiting,
    // and so would the unlimited wait that follows.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("Alquiler \"local\" C:\\ofi\tx"));
}

TEST_F(PeriodicListTest, EmptyListAndForeignTexts)
{
    EXPECT_EQ(DataSetToJSON(list->DataSet()), QStringLiteral("{  \"DataSet\": [  ]}"));
    EXPECT_EQ(DataSetToJSON(nullptr), QString());
    JSONToDataSet(QStringLiteral("{  \"DataSet\": [  ]}"), list->DataSet());
    EXPECT_EQ(list->RecordCount(), 0);

    row(1, QString(), QStringLiteral("Nómina"), 1, QStringLiteral("10"), 0, {2026, 3, 1});
    const QStringList before = rows(*list);
    // None of these raises an error or changes the list. The third has a sound "DataSet", but
    // behind another member, and is ignored as well: the name has to come first.
    const char *foreign[] = {
        "no es JSON",
        "[{\"Tipo\": \"1\"}]",
        "{\"Otros\": [], \"DataSet\": [{\"Tipo\": \"1\"}]}",
        "{\"DataSet\": ",
        "",
    };
    for (const char *text : foreign) {
        JSONToDataSet(QString::fromUtf8(text), list->DataSet());
        EXPECT_EQ(rows(*list), before) << text;
    }
    // The name is read in any case; members without a field, empty values and
    // elements that are no object still give a row each.
    auto *other = TfwMemoryDataComponent::Create<TdcPeriodicos>(&m_owner);
    other->EmptyTable();
    JSONToDataSet(QStringLiteral("{\"dataset\": [{\"Tipo\": \"1\", \"Nada\": \"x\", \"Cuenta\": \"\", "
                                 "\"Importe\": \"7,25\", \"Fecha\": \"2026-05-06 07:08:09\"}, 3]}"),
        other->DataSet());
    // One row for the object and one for the bare 3, which has no members to fill it.
    ASSERT_EQ(other->RecordCount(), 2);
    other->DataSet()->First();
    EXPECT_TRUE(other->Cuenta->IsNull());
    EXPECT_EQ(other->Importe->AsCurrency().toString(), "7.2500");
    // The time of day survives the reading; rows() would not show it.
    EXPECT_EQ(other->Fecha->AsDateTime(), QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));

    // A value that does not convert stops the read with its error and leaves
    // no half-read row.
    EXPECT_ANY_THROW(JSONToDataSet(QStringLiteral("{\"DataSet\": [{\"Fecha\": \"ayer\"}]}"), other->DataSet()));
    EXPECT_EQ(other->RecordCount(), 2);
    // The row being added was given up, not left open in edit, so the dataset can be used again at
    // once.
    EXPECT_EQ(other->DataSet()->State(), dataset::DataSetState::Browse);
}

// Rows with Tipo 0 take amount and date from the ledger and the calendar, replacing what was typed
// in; rows with Tipo 1 keep their own.
TEST_F(PeriodicListTest, AmountsDatesAndDefaults)
{
    test::writeFiscalYear(*s_db, {.year = 2026});
    test::writeSmallChart(*s_db);
    test::writeJournalEntry(*s_db,
        {.year = 2026,
            .number = 1,
            .date = QDate(2026, 1, 10),
            .lines = {{"43000001", "D", "300"}, {"43000002", "D", "50"}, {"57200001", "H", "350"}}});
    // A fixed day makes the dates predictable: from 21 May, settlement 2 gives 20 June, 3 gives 31
    // May and 4 gives 30 June.
    list->FixedToday = QDate(2026, 5, 21);
    row(0, QStringLiteral("43*"), QStringLiteral("Clientes"), 0, QStringLiteral("1"), 4, QDate());
    row(0, QStringLiteral("57200001"), QStringLiteral("Banco"), 0, QString(), 3, QDate());
    row(1, QStringLiteral("57200001"), QStringLiteral("Fijo"), 2, QStringLiteral("99"), 0, {2026, 9, 9});
    row(0, QStringLiteral("49999999"), QStringLiteral("No existe"), 0, QStringLiteral("5"), 2, QDate());
    list->RecalculateAll();
    // "43*" adds up both accounts that begin with 43, 300 + 50 = 350, in place of the 1 entered.
    // The bank account has a credit of 350 and gives -350. An account that does not exist gives 0
    // and raises no error.
    EXPECT_EQ(rows(*list),
        (QStringList {
            "0|43*|Clientes|0|350|4|2026-06-30",
            "0|57200001|Banco|0|-350|3|2026-05-31",
            "1|57200001|Fijo|2|99|0|2026-09-09",
            "0|49999999|No existe|0|0|2|2026-06-20",
        }));

    // The previous rows are replaced by five that hold only account and settlement; amount and
    // date stay empty until they are recalculated.
    list->ResetDefaults();
    EXPECT_EQ(
        rows(*list), (QStringList {"0|4720||||1|", "0|4770||||1|", "0|4751||||1|", "0|4650||||3|", "0|4760||||3|"}));
}

// With Tipo 1, PagoCobro must be filled and a settlement such as 2 is refused; with Tipo 0,
// PagoCobro must stay 0. A row without a settlement needs a date. An empty `field` in a case means
// that the row is accepted.
TEST_F(PeriodicListTest, RowRulesOfTheEditWindow)
{
    const struct {
        int tipo, pagoCobro, liquidacion;
        QDate fecha;
        const char *field;
        const char *message;
    } cases[] = {
        {1, 1, 0, {2026, 1, 1}, "", ""},
        {0, 0, 1, {2026, 1, 1}, "", ""},
        {1, 1, 2, {2026, 1, 1}, "Liquidacion", "No se puede rellenar"},
        {1, 0, 0, {2026, 1, 1}, "PagoCobro", "No puede quedarse sin rellenar."},
        {0, 2, 0, {2026, 1, 1}, "PagoCobro", "No se puede rellenar"},
        {0, 0, 0, QDate(), "Fecha", "No puede quedarse sin rellenar."},
    };
    for (const auto &c : cases) {
        // Leaves the row added next as the only one, and it is the current row that
        // CheckPeriodicRow() looks at.
        list->EmptyTable();
        row(c.tipo, QStringLiteral("4720"), QString(), c.pagoCobro, QString(), c.liquidacion, c.fecha);
        const TPeriodicRowError error = CheckPeriodicRow(*list);
        EXPECT_EQ(error.field ? error.field->FieldName() : QString(), QLatin1String(c.field)) << c.tipo << c.pagoCobro;
        EXPECT_EQ(error.message, QString::fromUtf8(c.message));
    }
}

} // namespace
} // namespace talvo
