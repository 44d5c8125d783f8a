// An order's component rows without a screen: the import from a text file
// (what it writes, its texts, all or nothing), the checks of a row change,
// the rows a user without the restricted-area right sees, and the file
// line's reading.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR550DC.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// The folder comes from the environment variable TALVO_SOURCE_DIR. When it is unset the variable
// reads as an empty string, and the path starts at /tests, so the import tests depend on the
// runner setting it.
QString componentFile(const char *name)
{
    return qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/manufacturing/data/")
        + QLatin1String(name);
}

// One database with its products serves the whole suite, and each test starts from order OP1 of
// kit KIT. A test seeds rows, calls open(), acts through m_rows or m_components, then compares
// stored(), what the table holds, with shownLines(), what the user is shown.
class OrderComponentsTest : public test::DataConnectionTest<OrderComponentsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_order_components"));
        // "." is written as a product like the others because the description file has a row for
        // it. The expected texts rely on each product being named "Nombre" plus its code, as in
        // "Nombre TUBO".
        for (const char *code : {".", "TUBO", "CAJA", "P01", "P02", "P03", "P04", "P05", "KIT", "KITR"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
        s_db->exec(QStringLiteral("UPDATE Productos SET AccesoRestringido = 1 WHERE Codigo = 'KITR'"));
    }

    // The order is removed and written again, so no row or state of an earlier test reaches the
    // next one, although the database is shared.
    void SetUp() override
    {
        test::DataConnectionTest<OrderComponentsTest>::SetUp();
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .kit = QStringLiteral("KIT")});
    }

    // The header on `numero` and its rows as a user with or without the right sees them.
    void open(const QString &numero = QStringLiteral("OP1"), bool right = true)
    {
        const TfwContext context {.Company = 1, .User = 1};
        m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
            m_owner.get(), QStringLiteral("Cab") + numero, m_conn.get(), context);
        m_rows = TfwDataComponent::Create<TdcOrdenesProduccionCabComponentes>(
            m_owner.get(), QStringLiteral("Componentes") + numero, m_conn.get(), context);
        // The right is fixed when the object is created, so a test that compares both kinds of
        // user calls open() twice. The second call only repoints the three members and deletes
        // nothing itself.
        m_components = new TOrderComponents(m_owner.get(), m_rows, m_header, {.AccesoAreasRestingidas = right});
        m_components->ShowMessage = [this](const QString &text) { messages << text; };
        // Selecting comes last: the notice about a restricted kit is raised while the order is
        // being selected, so ShowMessage must already be connected or the text would be lost.
        m_header->SelectByPK(numero);
    }

    static QStringList stored(const QString &numero = QStringLiteral("OP1"))
    {
        // COALESCE turns NULL into an empty text, so a row without description and attribute reads
        // "10000|P01|1||". The ORDER BY lets the tests compare whole lists.
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT LineaComponente, Producto, Cantidad, COALESCE(Descripcion, ''),"
                           " COALESCE(Atributo1, '') FROM OrdenesProduccionCabComponentes WHERE Numero = '%1'"
                           " ORDER BY LineaComponente")
                .arg(numero));
    }
    // Walks the dataset itself, so rows hidden from the user are missing here while stored() still
    // lists them. It leaves the cursor past the last row.
    QStringList shownLines() const
    {
        QStringList lines;
        dataset::DataSet *ds = m_rows->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            lines << m_rows->LineaComponente->AsString() + u' ' + m_rows->Producto->AsString();
        return lines;
    }
    // Keeps the order in which the incidences were added. The tests pass kind 2 for warnings and
    // kind 1 for errors.
    static QStringList texts(const TfwIncidenceCollection &incidences, quint8 kind)
    {
        QStringList out;
        for (int i = 0; i < incidences.Count(); ++i)
            if (incidences.Items(i)->Kind == kind)
                out << incidences.Items(i)->Text;
        return out;
    }

    TdcOrdenesProduccionCab *m_header = nullptr;
    TdcOrdenesProduccionCabComponentes *m_rows = nullptr;
    TOrderComponents *m_components = nullptr;
    QStringList messages;
};

TEST_F(OrderComponentsTest, ImportWritesTheFileAfterTheLastRowWithItsDescriptionWarnings)
{
    // The gap at 20000 is deliberate test data: the import has to continue from the highest
    // number, 30000, in steps of 10000, giving 40000 to 70000 and leaving the gap empty.
    test::writeOrderComponent(*s_db, QStringLiteral("OP1"), {.line = 10000, .product = QStringLiteral("P01")});
    test::writeOrderComponent(*s_db, QStringLiteral("OP1"), {.line = 30000, .product = QStringLiteral("P02")});
    open();
    TfwIncidenceCollection incidences;
    // Starting at -1 makes a Begin that is never called differ from any real line count.
    int total = -1;
    int steps = 0;
    EXPECT_TRUE(m_components->Import(componentFile("componentes_descripciones.txt"), incidences,
        {.Begin = [&](int lines) { total = lines; }, .Step = [&] { ++steps; }}));
    EXPECT_EQ(total, 5);
    EXPECT_EQ(steps, 4);
    // The file's own description is stored even when it differs from the product's, and an empty
    // one stays empty instead of being filled in, as row 70000 shows.
    EXPECT_EQ(stored(),
        (QStringList {"10000|P01|1||", "30000|P02|1||", "40000|.|2.5|Cualquier texto|",
            QStringLiteral("50000|TUBO|1|Tubo 3/4\" latón|ROJO"), "60000|CAJA|4|Nombre caja|", "70000|CAJA|3||"}));
    // "." and a description that differs in case and blanks only give none.
    EXPECT_EQ(texts(incidences, 2),
        (QStringList {QStringLiteral("Línea: 3 - Las descripciones del Producto TUBO no coinciden. TALVO=[Nombre TUBO]"
                                     " / Fichero=[Tubo 3/4\" latón]"),
            QStringLiteral(
                "Línea: 5 - Las descripciones del Producto CAJA no coinciden. TALVO=[Nombre CAJA] / Fichero=[]")}));
    // Differing descriptions are warnings only, which is why Import returned true and the rows
    // were written.
    EXPECT_EQ(incidences.ErrorCount(), 0);
}

TEST_F(OrderComponentsTest, ImportWithAnyErrorWritesNothing)
{
    // A case with no expected errors is one where Import must succeed. The title-only file is such
    // a case: it has nothing to write, yet that counts as success and not as an error.
    const struct {
        const char *file;
        QStringList errors;
    } cases[] = {
        {"componentes_solo_titulo.txt", {}},
        {"componentes_cincuenta.txt", {QStringLiteral("Línea: 28 - No Existe en TALVO el Producto: NOEXISTE")}},
        {"componentes_cantidad_erronea.txt", {QStringLiteral("Línea: 3 - Error leyendo la cantiddad")}},
    };
    for (const auto &c : cases) {
        // OP1 is written afresh for each case, so a row left behind by one file cannot be mistaken
        // for the work of the next.
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .kit = QStringLiteral("KIT")});
        open();
        TfwIncidenceCollection incidences;
        EXPECT_EQ(m_components->Import(componentFile(c.file), incidences), c.errors.isEmpty()) << c.file;
        EXPECT_EQ(texts(incidences, 1), c.errors) << c.file;
        EXPECT_EQ(incidences.WarningCount(), 0) << c.file;
        EXPECT_EQ(stored(), QStringList()) << c.file;
        // The connection is shared by the cases, so a transaction left open by a refused import
        // would carry over into the next one.
        EXPECT_FALSE(m_conn->InTransaction()) << c.file;
    }
}

TEST_F(OrderComponentsTest, ImportWritesWhateverTheOrdersState)
{
    // State 1 is a launched order, where typing a row is refused with "OP LANZADA". The import is
    // not held to that rule: it stores its four rows and shows no message.
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OPL"), .kit = QStringLiteral("KIT"), .state = 1});
    open(QStringLiteral("OPL"));
    TfwIncidenceCollection incidences;
    EXPECT_TRUE(m_components->Import(componentFile("componentes_descripciones.txt"), incidences));
    EXPECT_EQ(stored(QStringLiteral("OPL")).size(), 4);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OrderComponentsTest, RowChangesStopOnALaunchedOrClosedOrderAndNoteALinkedOne)
{
    const struct {
        int state;
        const char *documento;
        bool changes;
        const char *message;
    } cases[] = {
        {0, "", true, nullptr},
        {0, "PED7", true, "ATENCIÓN: Conjunto Vinculado con el Pedido \"PED7\""},
        {1, "", false, "OP LANZADA"},
        {2, "PED7", false, "OP CERRADA"},
    };
    for (const auto &c : cases) {
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(
            *s_db, {.number = QStringLiteral("OP1"), .kit = QStringLiteral("KIT"), .state = c.state});
        // NULLIF stores NULL for the cases with no document. No WHERE is needed, as OP1 is the
        // only order at this point.
        s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET Documento = NULLIF('%1', '')")
                       .arg(QLatin1String(c.documento)));
        test::writeOrderComponent(*s_db, QStringLiteral("OP1"), {.line = 10000, .product = QStringLiteral("P01")});
        open();
        // Drops whatever open() reported, so the first message checked below comes from changing a
        // row.
        messages.clear();
        bool appended = true;
        // The refusal arrives as EAbort, and the block spans all four calls, so the test does not
        // fix which of them raises it.
        try {
            m_rows->Append();
            m_rows->Producto->setAsString(QStringLiteral("P02"));
            m_rows->Cantidad->setAsFloat(2);
            m_rows->Post();
        } catch (const EAbort &) {
            appended = false;
        }
        bool edited = true;
        // The edit is tried even after a refused append, so each case covers both ways of changing
        // rows. First() goes back to 10000, away from the new row.
        try {
            m_rows->First();
            m_rows->Edit();
            m_rows->Cantidad->setAsFloat(5);
            m_rows->Post();
        } catch (const EAbort &) {
            edited = false;
        }
        EXPECT_EQ(appended, c.changes) << c.state;
        EXPECT_EQ(edited, c.changes) << c.state;
        // When changes are allowed, P01 goes from 1 to 5 and the new row takes 20000 and the name
        // of P02. P01 has no description because it was written straight to the table.
        EXPECT_EQ(stored(),
            c.changes ? (QStringList {"10000|P01|5||", "20000|P02|2|Nombre P02|"}) : QStringList {"10000|P01|1||"})
            << c.state;
        // Only the first message counts, and value(0) of an empty list is an empty string, which
        // matches the case without a message.
        EXPECT_EQ(messages.value(0), c.message ? QString::fromUtf8(c.message) : QString()) << c.state;
    }
}

// A hidden restricted row keeps its number: the next row goes after it.
TEST_F(OrderComponentsTest, UserWithoutTheRightSeesNoRestrictedRowAndNumbersPastThem)
{
    test::writeOrderComponent(*s_db, QStringLiteral("OP1"), {.line = 10000, .product = QStringLiteral("P01")});
    test::writeOrderComponent(
        *s_db, QStringLiteral("OP1"), {.line = 20000, .product = QStringLiteral("P02"), .restricted = true});
    open(QStringLiteral("OP1"), false);
    EXPECT_EQ(shownLines(), QStringList {QStringLiteral("10000 P01")});
    // Only 10000 is visible here. Numbering from the visible rows would give 20000, which the
    // hidden P02 row already holds, so the new row must get 30000.
    m_rows->Append();
    m_rows->Producto->setAsString(QStringLiteral("P03"));
    m_rows->Cantidad->setAsFloat(4);
    m_rows->Post();
    EXPECT_EQ(stored(), (QStringList {"10000|P01|1||", "20000|P02|1||", "30000|P03|4|Nombre P03|"}));

    // A restricted kit shows no row at all.
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OPR"), .kit = QStringLiteral("KITR")});
    // This row is not restricted itself; it is the flag on KITR that hides it, and the same row
    // appears below once the user has the right.
    test::writeOrderComponent(*s_db, QStringLiteral("OPR"), {.line = 10000, .product = QStringLiteral("P01")});
    messages.clear();
    open(QStringLiteral("OPR"), false);
    EXPECT_EQ(shownLines(), QStringList());
    EXPECT_EQ(messages, QStringList {QStringLiteral("Acceso Restringido a este Conjunto")});
    open(QStringLiteral("OPR"), true);
    EXPECT_EQ(shownLines(), QStringList {QStringLiteral("10000 P01")});
}

TEST_F(OrderComponentsTest, ConversionFactorMultipliesEveryRow)
{
    test::writeOrderComponent(
        *s_db, QStringLiteral("OP1"), {.line = 10000, .product = QStringLiteral("P01"), .quantity = 2});
    test::writeOrderComponent(
        *s_db, QStringLiteral("OP1"), {.line = 20000, .product = QStringLiteral("P02"), .quantity = 0.5});
    open();
    // The factor reaches the table without a Post by the caller: 2 x 3 = 6 and 0.5 x 3 = 1.5, with
    // the fraction kept.
    m_components->ApplyConversionFactor(3);
    EXPECT_EQ(stored(), (QStringList {"10000|P01|6||", "20000|P02|1.5||"}));
}

TEST_F(OrderComponentsTest, AnUnknownOrBlockedProductIsRefusedInARow)
{
    open();
    m_rows->Append();
    // The refusal comes when the product is assigned, before any Post. Cancel then discards the
    // row still being entered.
    EXPECT_ANY_THROW(m_rows->Producto->setAsString(QStringLiteral("NOEXISTE")));
    m_rows->Cancel();
    EXPECT_EQ(stored(), QStringList());
}

TEST(OrderComponentFileLine, FieldsAreTrimmedAndTheQuantityReadInTheSystemFormat)
{
    // The separators are set by hand so that "2,5" reads as 2.5 whatever the locale of the machine
    // running the test.
    FormatSettings spanish;
    spanish.decimalSeparator = u',';
    spanish.thousandSeparator = u'.';
    // The first column is skipped and a sixth is ignored; missing columns give empty texts. An
    // unreadable or blank quantity leaves 0 with read false, but the other fields are still
    // filled. Enclosing quotes are removed and doubled ones become one, while a lone quote stays
    // as it is.
    const struct {
        const char *text;
        double quantity;
        bool read;
        const char *product;
        const char *description;
        const char *attribute;
    } cases[] = {
        {"1\t 2,5 \t P1 \t Desc \t A ", 2.5, true, "P1", "Desc", "A"},
        {"1\t2x5\tP1", 0, false, "P1", "", ""},
        {"1\t\tP1\tx", 0, false, "P1", "x", ""},
        {"1\t3\tP1\t\"Tubo 3/4\"\" latón\"\tB\textra", 3, true, "P1", "Tubo 3/4\" latón", "B"},
        {"1\t3\tP1\t\"\"\"A\"\" y \"\"B\"\"\"", 3, true, "P1", "\"A\" y \"B\"", ""},
        {"1\t3\tP1\t\"", 3, true, "P1", "\"", ""},
        {"", 0, false, "", "", ""},
    };
    for (const auto &c : cases) {
        const TComponentFileLine line = ParseComponentFileLine(QString::fromUtf8(c.text), spanish);
        EXPECT_EQ(line.CantidadRead, c.read) << c.text;
        EXPECT_DOUBLE_EQ(line.Cantidad, c.quantity) << c.text;
        EXPECT_EQ(line.Producto, QString::fromUtf8(c.product)) << c.text;
        EXPECT_EQ(line.Descripcion, QString::fromUtf8(c.description)) << c.text;
        EXPECT_EQ(line.Atributo1, QString::fromUtf8(c.attribute)) << c.text;
    }
}

} // namespace
} // namespace talvo
