// The Intrastat declaration on PostgreSQL: which notes each flow gathers and
// how their lines merge into declaration rows, the pending notes, the period
// and postal-code checks, and the file the tax agency's program imports.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/util/fwTxtFil.h"
#include "interchange/IntrastatDeclaration.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/IntrastatBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::interchange {
namespace {

using test::FxIntrastatFlow;
using test::FxIntrastatLine;
using test::FxIntrastatNote;

// The period is a filter expression, day first, with ".." joining the two ends of the range.
// Gather turns it into a date condition, and the caption and file name tests reuse it as plain
// text.
const QString kMarch = QStringLiteral("01/03/2024..31/03/2024");

// The base fixture supplies s_db, m_conn and m_owner. A test writes its notes with
// writeIntrastatNote, calls Gather on a TkvIntrastat and then compares the resulting rows, the
// pending list or the written file.
class IntrastatDeclarationTest : public test::DataConnectionTest<IntrastatDeclarationTest> {
protected:
    // One database serves the whole suite, so whatever a test writes stays there until SetUp
    // deletes it.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("intrastat_declaration")); }

    void SetUp() override
    {
        test::DataConnectionTest<IntrastatDeclarationTest>::SetUp();
        // The tests reuse note numbers such as A000001 and compare complete row lists, so a note
        // left from an earlier test would add a row or change a sum. Both flows are emptied,
        // whichever one the test uses.
        s_db->exec(QStringLiteral(
            "DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab; DELETE FROM FacturasVentas; "
            "DELETE FROM AlbaranesComprasLin; DELETE FROM AlbaranesComprasCab; DELETE FROM FacturasCompras"));
        // This code is where the province "28" in the expected rows comes from: 28001 gives 28. A
        // test that needs another code must set it after SetUp and before Gather.
        useCompanyPostalCode(QStringLiteral("28001"));
        // The confirm function is static and outlives a test. It is cleared here and again in
        // TearDown, because a test may install a lambda that captures its own local variables,
        // which are gone once the test ends.
        TfwCustomTextFile::SetConfirmFunction({});
    }
    void TearDown() override
    {
        TfwCustomTextFile::SetConfirmFunction({});
        test::DataConnectionTest<IntrastatDeclarationTest>::TearDown();
    }

    static void useCompanyPostalCode(const QString &code)
    {
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("CPostal=") + code}});
    }

    // Tests never delete the returned object; m_owner is handed over as its owner. Company 1 in
    // the context is what keeps notes of other companies out of the rows.
    TkvIntrastat *intrastat() { return new TkvIntrastat(m_owner.get(), m_conn.get(), TfwContext {.Company = 1}); }

    // Each row as "Declarar|EstadoMiembro|Provincia|Incoterms|CodigoNC|Regimen|MasaNeta|Importe|Albaranes".
    static QStringList rows(const TkvIntrastat &intrastat)
    {
        // The loop moves the cursor of the object's own data set, so it goes back to the first row
        // before returning. QString::number on a double keeps six significant digits: 22.5 stays
        // "22.5", but 1234567.89 would become "1.23457e+06", so tests using this helper need small
        // amounts. Albaranes stands last because it contains "|" itself: "C000001|C000002" is one
        // field.
        QStringList out;
        TfwMemoryDataSet *set = intrastat.DataSet();
        const auto value = [set](const char *name) { return set->FieldByName(QLatin1String(name)); };
        for (set->First(); !set->Eof(); set->Next())
            out << QStringList {QString::number(value("Declarar")->AsInteger()), value("EstadoMiembro")->AsString(),
                value("Provincia")->AsString(), value("CondicionesdeEntrega")->AsString(),
                value("CodigoNC")->AsString(), QString::number(value("RegimenEstadistico")->AsInteger()),
                QString::number(value("MasaNeta")->AsCurrency().toDouble()),
                QString::number(value("ImporteFactura")->AsCurrency().toDouble()), value("Albaranes")->AsString()}
                       .join(u'|');
        set->First();
        return out;
    }

    // An empty factura makes a note without invoice. The note starts with one line already in
    // place, and the expected rows show what it adds by default: a net mass of 10 and an amount of
    // 100.
    static FxIntrastatNote arrival(const char *numero, const char *factura, const QDate &fecha = QDate(2024, 3, 5))
    {
        FxIntrastatNote note;
        note.flow = FxIntrastatFlow::Purchases;
        note.numero = QLatin1String(numero);
        note.numFactura = QLatin1String(factura);
        note.fecha = fecha;
        return note;
    }
    // The flow is left at its default, which is the one gathered as Dispatches. The code goes into
    // the first line only; a line appended later brings its own defaults.
    static FxIntrastatNote dispatch(const char *numero, const QDate &fecha, const char *codigoNC = "84713000")
    {
        FxIntrastatNote note;
        note.numero = QLatin1String(numero);
        note.fecha = fecha;
        note.lines.first().codigoNC = QLatin1String(codigoNC);
        return note;
    }

    // Runs the step and returns the text of its MessageError, or an empty string if it ends
    // normally. Other exceptions, dataset::Abort among them, pass through and fail the test.
    static QString refusal(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
};

// Arrivals come sorted by their keys: equal keys merge, whichever note they
// come from, and list every note; only notes invoiced as intra-community
// take part, on the invoice's date unless the note's is asked for.
TEST_F(IntrastatDeclarationTest, ArrivalsMergeEqualKeysOfInvoicedNotes)
{
    // Two lines of one note share their key but differ in mass and amount. The first keeps the
    // default amount of 100, so the note adds 10 + 2.5 = 12.5 of mass and 100 + 50 = 150 of
    // amount.
    FxIntrastatNote twoLines = arrival("C000001", "FC000001");
    twoLines.lines = {FxIntrastatLine {.linea = 10000, .masaNeta = QStringLiteral("10")},
        FxIntrastatLine {.linea = 20000, .masaNeta = QStringLiteral("2.5"), .importeFacturado = QStringLiteral("50")}};
    test::writeIntrastatNote(*s_db, twoLines);
    test::writeIntrastatNote(*s_db, arrival("C000002", "FC000002"));
    FxIntrastatNote otherGoods = arrival("C000003", "FC000003");
    otherGoods.lines.first().codigoNC = QStringLiteral("73181595");
    otherGoods.lines.first().regimen = QStringLiteral("3");
    test::writeIntrastatNote(*s_db, otherGoods);
    // Not invoiced, invoiced as national, invoiced in April.
    test::writeIntrastatNote(*s_db, arrival("C000004", ""));
    // For arrivals the VAT regime that counts is the invoice's, so that is the field changed here.
    // The note stays out of both gatherings below, by invoice date and by note date.
    FxIntrastatNote national = arrival("C000005", "FC000005");
    national.regimenIVAFactura = 0;
    test::writeIntrastatNote(*s_db, national);
    // The note keeps its date of 5 March while its invoice falls on 2 April, so the two ways of
    // dating give different results for it.
    FxIntrastatNote april = arrival("C000006", "FC000006");
    april.fechaFactura = QDate(2024, 4, 2);
    test::writeIntrastatNote(*s_db, april);

    TkvIntrastat *i = intrastat();
    EXPECT_TRUE(i->Gather({.Flow = TIntrastatFlow::Arrivals, .Period = kMarch}));
    // C000003 was written last but comes first, as 73181595 sorts before 84713000. The merged row
    // adds 10 + 2.5 + 10 = 22.5 and 100 + 50 + 100 = 250. C000001 is listed twice because each
    // merged line adds its note number, without removing repeats.
    EXPECT_EQ(rows(*i),
        (QStringList {QStringLiteral("1|DE|28|EXW|73181595|3|10|100|C000003"),
            QStringLiteral("1|DE|28|EXW|84713000|1|22.5|250|C000001|C000001|C000002")}));

    // By note date the April invoice counts too; the note without invoice never does.
    EXPECT_TRUE(i->Gather({.Flow = TIntrastatFlow::Arrivals, .Period = kMarch, .By = TIntrastatDate::Note}));
    // C000006 now joins the merged row: 22.5 + 10 = 32.5 and 250 + 100 = 350. The second Gather
    // replaces the earlier rows; had it added to them, there would be more than two.
    EXPECT_EQ(rows(*i),
        (QStringList {QStringLiteral("1|DE|28|EXW|73181595|3|10|100|C000003"),
            QStringLiteral("1|DE|28|EXW|84713000|1|32.5|350|C000001|C000001|C000002|C000006")}));
}

// Dispatches come in note-date order: a row merges only with the one just
// before it, so a different key on the 2nd splits the 1st from the 3rd.
TEST_F(IntrastatDeclarationTest, DispatchesMergeOnlyConsecutiveEqualKeys)
{
    // The notes are written in the order 3, 1, 2, so the expected order 1, 2, 3 cannot come from
    // the order of insertion.
    test::writeIntrastatNote(*s_db, dispatch("A000003", QDate(2024, 3, 3)));
    test::writeIntrastatNote(*s_db, dispatch("A000001", QDate(2024, 3, 1)));
    test::writeIntrastatNote(*s_db, dispatch("A000002", QDate(2024, 3, 2), "73181595"));
    FxIntrastatNote national = dispatch("A000004", QDate(2024, 3, 4));
    // For dispatches it is the note's own regime that is changed, unlike the arrivals test, which
    // changes the invoice's.
    national.regimenIVA = 0;
    test::writeIntrastatNote(*s_db, national);
    FxIntrastatNote otherCompany = dispatch("A000005", QDate(2024, 3, 4));
    otherCompany.company = 2;
    test::writeIntrastatNote(*s_db, otherCompany);

    TkvIntrastat *i = intrastat();
    EXPECT_TRUE(i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note}));
    EXPECT_EQ(rows(*i),
        (QStringList {QStringLiteral("1|DE|28|EXW|84713000|1|10|100|A000001"),
            QStringLiteral("1|DE|28|EXW|73181595|1|10|100|A000002"),
            QStringLiteral("1|DE|28|EXW|84713000|1|10|100|A000003")}));

    // Two notes of equal keys one after the other do merge.
    test::writeIntrastatNote(*s_db, dispatch("A000002", QDate(2024, 3, 2)));
    EXPECT_TRUE(i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note}));
    // Writing A000002 again replaced it, so its 73181595 line is gone. All three notes now share
    // one key and follow each other: 3 x 10 = 30 and 3 x 100 = 300.
    EXPECT_EQ(rows(*i), QStringList {QStringLiteral("1|DE|28|EXW|84713000|1|30|300|A000001|A000002|A000003")});
}

// What a row declares: the note's flag and a goods code; the sales lines'
// regime is text, read as a number.
TEST_F(IntrastatDeclarationTest, DeclareFlagAndRegimeOfEachLine)
{
    // A goods code of blanks counts as none: the row is kept with an empty code and Declarar 0. In
    // the regime, " 2" reads as 2 and an empty text as 0. Regime 0 does not clear the flag at this
    // stage; WriteFile is what refuses such a row.
    const struct {
        int declarar;
        const char *codigoNC;
        const char *regimen;
        const char *row;
    } cases[] = {
        {1, "84713000", "1", "1|DE|28|EXW|84713000|1|10|100|A000001"},
        {1, "84713000", " 2", "1|DE|28|EXW|84713000|2|10|100|A000001"},
        {1, "", "1", "0|DE|28|EXW||1|10|100|A000001"},
        {1, "  ", "1", "0|DE|28|EXW||1|10|100|A000001"},
        {0, "84713000", "1", "0|DE|28|EXW|84713000|1|10|100|A000001"},
        {1, "84713000", "", "1|DE|28|EXW|84713000|0|10|100|A000001"},
    };
    TkvIntrastat *i = intrastat();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        FxIntrastatNote note = dispatch("A000001", QDate(2024, 3, 1), c.codigoNC);
        note.declarar = c.declarar;
        note.lines.first().regimen = QLatin1String(c.regimen);
        // Each pass overwrites the same note and gathers again, so exactly one row is expected
        // every time.
        test::writeIntrastatNote(*s_db, note);
        i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note});
        EXPECT_EQ(rows(*i), QStringList {QLatin1String(c.row)});
    }
}

// Notes in "Edición" or "Impreso" are pending invoicing; "Facturado" ones
// are not. The pending list holds each note once, sorted.
TEST_F(IntrastatDeclarationTest, NotesNotInvoicedArePending)
{
    // Gather's result and Pending() go together: true with an empty list, or false with the
    // numbers of the notes still to be invoiced. The case with estado 2 must stay last, because
    // the checks after the loop count on A000001 being left as invoiced.
    const struct {
        int estado;
        bool invoiced;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    TkvIntrastat *i = intrastat();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.estado);
        FxIntrastatNote note = dispatch("A000001", QDate(2024, 3, 1));
        note.estado = c.estado;
        // A second line makes the note match twice, which would list its number twice if the
        // pending notes were collected line by line.
        note.lines << FxIntrastatLine {.linea = 20000};
        test::writeIntrastatNote(*s_db, note);
        EXPECT_EQ(
            i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note}), c.invoiced);
        EXPECT_EQ(i->Pending(), c.invoiced ? QStringList() : QStringList {QStringLiteral("A000001")});
    }
    FxIntrastatNote earlier = dispatch("A000002", QDate(2024, 3, 1));
    earlier.estado = 0;
    earlier.lines << FxIntrastatLine {.linea = 20000};
    test::writeIntrastatNote(*s_db, earlier);
    // This note has the later date but the lower number. It comes first in the list, so the order
    // is by number and not by date.
    FxIntrastatNote later = dispatch("A000000", QDate(2024, 3, 9));
    later.estado = 1;
    test::writeIntrastatNote(*s_db, later);
    EXPECT_FALSE(i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note}));
    EXPECT_EQ(i->Pending(), (QStringList {QStringLiteral("A000000"), QStringLiteral("A000002")}));
}

// A period that gives no condition would declare every note ever made: it
// is refused with the parser's text and the rows gathered before stay.
TEST_F(IntrastatDeclarationTest, APeriodThatGivesNoConditionIsRefused)
{
    test::writeIntrastatNote(*s_db, dispatch("A000001", QDate(2024, 3, 1)));
    // The note from 2023 is what reveals a lost condition. After a refusal the count must still be
    // 1: 2 would mean that all dates were gathered, and 0 that the old rows were cleared before
    // the period was checked.
    test::writeIntrastatNote(*s_db, dispatch("A000002", QDate(2023, 3, 1), "73181595"));
    TkvIntrastat *i = intrastat();
    i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note});
    ASSERT_EQ(i->DataSet()->RecordCount(), 1);
    for (const char *period : {"01/13/2024", "mañana por la tarde", "01/03/2024..x", "  ", ""}) {
        SCOPED_TRACE(period);
        // The expected text comes from a parser run on the same period, so the test follows the
        // parser's wording instead of repeating it.
        TfwFieldFilterParser parser;
        ASSERT_FALSE(parser.Parse(QString::fromUtf8(period), QStringLiteral("Fecha"), FilterFieldType::DateTime));
        // An empty text has to be ruled out first, since refusal() also returns an empty string
        // when nothing is thrown and the comparison below would then pass without any refusal.
        ASSERT_FALSE(parser.ErrorText().isEmpty());
        EXPECT_EQ(
            refusal([&] { i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = QString::fromUtf8(period)}); }),
            parser.ErrorText());
        EXPECT_EQ(i->DataSet()->RecordCount(), 1);
    }
}

// Without the company's postal code the user is told and the provinces stay
// empty.
TEST_F(IntrastatDeclarationTest, AMissingPostalCodeIsToldAndLeavesNoProvince)
{
    useCompanyPostalCode(QString());
    test::writeIntrastatNote(*s_db, dispatch("A000001", QDate(2024, 3, 1)));
    QStringList told;
    TkvIntrastat *i = intrastat();
    // The warning goes to the callback and does not stop the gathering: the result is still true
    // and the row keeps Declarar 1. WriteFile would stop at that row later, as it does for any row
    // to declare without a province.
    EXPECT_TRUE(i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note},
        [&told](const TfwRuleNote &note) {
            told << note.Text;
            return 1;
        }));
    EXPECT_EQ(told, QStringList {QString::fromUtf8(kIntrastatPostalCodeWarning)});
    EXPECT_EQ(rows(*i), QStringList {QStringLiteral("1|DE||EXW|84713000|1|10|100|A000001")});
}

// The file: 13 fields a line, numbers with a decimal comma and no trailing
// zeros, rows not to declare left out.
TEST_F(IntrastatDeclarationTest, TheFileWritesTheRowsToDeclare)
{
    // The values need different treatment: 2.125 keeps its three decimals, 1250.456 is rounded to
    // two as 1250,46, and 100 is written without decimals.
    FxIntrastatNote note = dispatch("A000001", QDate(2024, 3, 1));
    note.puerto = QStringLiteral("ESBCN");
    note.lines.first().masaNeta = QStringLiteral("1234.5");
    note.lines.first().unidadSuplementaria = QStringLiteral("2.125");
    note.lines.first().importeFacturado = QStringLiteral("100");
    note.lines.first().valorEstadistico = QStringLiteral("1250.456");
    test::writeIntrastatNote(*s_db, note);
    // Without a goods code this note gets Declarar 0. It is still a row of the data set, is
    // counted by RowsNotDeclared and is absent from the file.
    test::writeIntrastatNote(*s_db, dispatch("A000002", QDate(2024, 3, 2), ""));
    TkvIntrastat *i = intrastat();
    i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note});
    ASSERT_EQ(i->DataSet()->RecordCount(), 2);
    EXPECT_EQ(i->RowsNotDeclared(), 1);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("intrastat.txt"));
    i->WriteFile(path);
    QFile file(path);
    // The file is opened without QIODevice::Text, so Qt leaves the line end as it is and the
    // comparison really checks for "\r\n".
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text, QByteArray("DE;28;EXW;11;3;ESBCN;84713000;DE;1;1234,5;2,125;100;1250,46\r\n"));
    EXPECT_EQ(text.trimmed().split(';').size(), 13);
}

// The number patterns of the file, each row's last four fields.
TEST_F(IntrastatDeclarationTest, FileNumbersKeepAtMostTheirDecimals)
{
    // Mass and units keep at most three decimals, the two amounts at most two. They are rounded
    // first and then lose their trailing zeros: 1234567.8915 gives 1234567,892, 99.999 gives 100
    // and 0.004 gives 0. There is no thousands separator, and a negative amount keeps its sign.
    const struct {
        const char *masa, *unidades, *importe, *valor, *fields;
    } cases[] = {
        {"1234.5", "0", "100", "100", "1234,5;0;100;100"},
        {"1234567.8915", "12.3456", "99.999", "0.004", "1234567,892;12,346;100;0"},
        {"0.0004", "1", "-5.5", "0.1", "0;1;-5,5;0,1"},
        {"0", "0", "0", "0", "0;0;0;0"},
    };
    TkvIntrastat *i = intrastat();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fields);
        FxIntrastatNote note = dispatch("A000001", QDate(2024, 3, 1));
        note.lines.first().masaNeta = QLatin1String(c.masa);
        note.lines.first().unidadSuplementaria = QLatin1String(c.unidades);
        note.lines.first().importeFacturado = QLatin1String(c.importe);
        note.lines.first().valorEstadistico = QLatin1String(c.valor);
        test::writeIntrastatNote(*s_db, note);
        i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note});
        // FileLine formats the current row of the data set, which after Gather is the only one
        // here, so no file is needed. The four numbers start at index 9 of the 13 fields.
        const QStringList fields = i->FileLine().split(u';');
        ASSERT_EQ(fields.size(), 13);
        EXPECT_EQ(fields.mid(9).join(u';'), QLatin1String(c.fields));
    }
}

// A row to declare without a value the file needs stops the file at that
// row, naming the field and the row's goods code; nothing is written. The
// port may stay empty.
TEST_F(IntrastatDeclarationTest, AnIncompleteRowStopsTheFile)
{
    // An empty text in the last column means that the file is written. A single blank counts as
    // empty, and so does 0 for the regime. The message ends with the goods code of the row, so it
    // is blank when the code itself is what is missing.
    const struct {
        const char *field;
        QVariant value;
        const char *text;
    } cases[] = {
        {"EstadoMiembro", QString(),
            "Estado Miembro: No puede quedarse sin rellenar. (Mercancia / Cód. N.C.: 84713000)"},
        {"Provincia", QString(), "Província: No puede quedarse sin rellenar. (Mercancia / Cód. N.C.: 84713000)"},
        {"CondicionesdeEntrega", QStringLiteral(" "),
            "Condicionesde Entrega: No puede quedarse sin rellenar. (Mercancia / Cód. N.C.: 84713000)"},
        {"NaturalezaTransaccion", QString(),
            "Naturaleza Transacción: No puede quedarse sin rellenar. (Mercancia / Cód. N.C.: 84713000)"},
        {"ModoDeTransporte", QString(),
            "Modo Transporte: No puede quedarse sin rellenar. (Mercancia / Cód. N.C.: 84713000)"},
        {"CodigoNC", QString(), "Mercancia / Cód. N.C.: No puede quedarse sin rellenar. (Mercancia / Cód. N.C.: )"},
        {"PaisOrigen", QString(), "País Origen: No puede quedarse sin rellenar. (Mercancia / Cód. N.C.: 84713000)"},
        {"RegimenEstadistico", 0,
            "Régimen Estadístico: No puede quedarse sin rellenar. (Mercancia / Cód. N.C.: 84713000)"},
        {"PuertodeCarga_Descarga", QString(), ""},
    };
    // The first row is complete and only the second is spoiled. That the file does not exist after
    // a refusal shows that a good row ahead of the bad one leaves nothing on disk either.
    test::writeIntrastatNote(*s_db, dispatch("A000001", QDate(2024, 3, 1), "73181595"));
    test::writeIntrastatNote(*s_db, dispatch("A000002", QDate(2024, 3, 2)));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("intrastat.txt"));
    TkvIntrastat *i = intrastat();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        QFile::remove(path);
        // Gathering again undoes the edit of the previous case, so only one field is wrong at a
        // time.
        i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note});
        TfwMemoryDataSet *set = i->DataSet();
        set->Last();
        set->Edit();
        // The edit does not recompute Declarar, which Gather had set to 1. That is why the case
        // without goods code reaches the check at all; gathered that way, the row would simply be
        // left out.
        set->FieldByName(QLatin1String(c.field))->setValue(c.value);
        set->Post();
        EXPECT_EQ(refusal([&] { i->WriteFile(path); }), QString::fromUtf8(c.text));
        EXPECT_EQ(QFile::exists(path), QByteArray(c.text).isEmpty());
    }
    // A row not to declare is not checked.
    i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note});
    TfwMemoryDataSet *set = i->DataSet();
    set->Last();
    set->Edit();
    set->FieldByName(QStringLiteral("PaisOrigen"))->setAsString(QString());
    set->FieldByName(QStringLiteral("Declarar"))->setAsInteger(0);
    set->Post();
    // The port case, last in the table, has just written this file. Without the removal the
    // existence check below would prove nothing, and WriteFile would find a file to replace.
    QFile::remove(path);
    EXPECT_EQ(refusal([&] { i->WriteFile(path); }), QString());
    EXPECT_TRUE(QFile::exists(path));
}

// An existing file is replaced only when the user says so.
TEST_F(IntrastatDeclarationTest, AnExistingFileIsReplacedOnlyOnYes)
{
    test::writeIntrastatNote(*s_db, dispatch("A000001", QDate(2024, 3, 1)));
    TkvIntrastat *i = intrastat();
    i->Gather({.Flow = TIntrastatFlow::Dispatches, .Period = kMarch, .By = TIntrastatDate::Note});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("intrastat.txt"));
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        {
            // The inner block closes the old file before WriteFile uses the same path, so its
            // content is on disk and the handle is released.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("anterior\r\n");
        }
        QStringList asked;
        // The function is installed anew in each pass because it captures that pass's own list and
        // answer.
        TfwCustomTextFile::SetConfirmFunction([&asked, yes](const QString &question) {
            asked << question;
            return yes;
        });
        // A "no" leaves WriteFile through dataset::Abort, which is not a MessageError and carries
        // no text to check. It is caught so that the file can be examined afterwards; after a
        // "yes" it must not arrive.
        try {
            i->WriteFile(path);
        } catch (const dataset::Abort &) {
            EXPECT_FALSE(yes);
        }
        EXPECT_EQ(asked, QStringList {path + QStringLiteral(" ya existe. ¿Desea reemplazarlo?")});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The old content does not start with "DE;28;", so this one check covers both answers:
        // kept after no, replaced after yes.
        EXPECT_EQ(file.readAll().startsWith("DE;28;"), yes);
    }
}

// What the windows show: the caption, the proposed file name, the note list
// a row opens and the question before rows are left out.
TEST(IntrastatTextsTest, CaptionFileNameAndQuestion)
{
    // A period that is already a range of dates is shown as typed.
    EXPECT_EQ(IntrastatCaption(TIntrastatFlow::Arrivals, kMarch),
        QStringLiteral("Declaración Intrastat: Introducción - 01/03/2024..31/03/2024"));
    const QString year = QString::number(QDate::currentDate().year());
    // A period in words is shown as the dates it stands for, written with dashes: "trimestre 1"
    // becomes 1 January to 31 March of the current year.
    EXPECT_EQ(IntrastatCaption(TIntrastatFlow::Dispatches, QStringLiteral("trimestre 1")),
        QStringLiteral("Declaración Intrastat: Expedición - 01-01-") + year + QStringLiteral("..31-03-") + year);
    EXPECT_EQ(IntrastatFileName(TIntrastatFlow::Dispatches, kMarch),
        QStringLiteral("Intrastat Expedición - 01/03/2024..31/03/2024"));
    // The row's Albaranes text is passed on unchanged as the values for Numero, with "|" between
    // the notes. The flow decides the window and the header table.
    EXPECT_EQ(IntrastatNoteList(TIntrastatFlow::Dispatches, QStringLiteral("A000001|A000002")),
        (TIntrastatNoteList {QStringLiteral("TkvVE301"), QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Numero"),
            QStringLiteral("A000001|A000002")}));
    EXPECT_EQ(IntrastatNoteList(TIntrastatFlow::Arrivals, QStringLiteral("C000001")),
        (TIntrastatNoteList {QStringLiteral("TkvPV301"), QStringLiteral("AlbaranesComprasCab"),
            QStringLiteral("Numero"), QStringLiteral("C000001")}));
    EXPECT_EQ(IntrastatDeclareNoQuestion(2),
        QStringLiteral(
            "¿Confirma que desea generar el archivo sin incluir 2 línea(s) marcada(s) como \"Declarar: No\" ?"));
}

} // namespace
} // namespace talvo::interchange
