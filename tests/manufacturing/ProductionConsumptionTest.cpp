// The consumption lines of an order: who may delete a line, what a post
// clears and checks and in which order, the bulk commands and their
// questions, line insertion and duplication, and the line selection.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR550C.h"
#include "manufacturing/kvPR550E.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Each test stores an order with chosen lines through open(), which puts a TProductionConsumption
// on the shared header, then runs a command or edits a line and compares the rows read back by
// SQL. Questions never block: the Ask callback keeps the note in m_asked and replies from
// m_answers. Refusals come as MessageError, which stopText() turns into text to compare. The
// database lasts for the whole suite, so each order needs a number of its own.
const QString ShortageCaption = QStringLiteral("Aviso de Stock");

class ProductionConsumptionTest : public test::DataConnectionTest<ProductionConsumptionTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_consumption"));
        test::TestDatabase &db = *s_db;
        test::FxMasterCompany company;
        // Negative stock is warned about yet permitted, so a shortage leads to a question and a
        // yes lets the post through. The '#' is the reader prefix that the typed product test
        // relies on.
        company.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("AvisaStockNegativo=-1"),
            QStringLiteral("PermiteSalidaStockNegativo=-1"), QStringLiteral("TPVCharLectorOptico=#")};
        test::writeCompany(db, company);
        test::writeWarehouse(db, {1, QStringLiteral("Central"), QStringLiteral("Central"), {}, true});
        for (const char *code : {"KIT", "A", "B", "C", "D", "BLOQ"})
            test::writeProductionProduct(db, {.code = QString::fromLatin1(code)});
        // Kept out of the loop because it alone has variant dimensions, which a consumed line must
        // fill in.
        test::writeProductionProduct(db, {.code = QStringLiteral("VAR"), .variantDimensions = 2});
        // The second UPDATE has no WHERE, so each product written above warns of a shortage. A has
        // its barcode on the product itself and 4 units to a package, while B is found by the code
        // of its unit CAJA; the scan test needs both kinds.
        db.exec(
            QStringLiteral("UPDATE Productos SET Bloqueado = 1 WHERE Codigo = 'BLOQ';"
                           " UPDATE Productos SET AvisaFaltaStock = 1;"
                           " UPDATE Productos SET CodBarras = '8412345678905', CantPorEnvase = 4 WHERE Codigo = 'A';"
                           " INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, EAN)"
                           " VALUES (1, 'B', 'CAJA', 'CJ-B')"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<ProductionConsumptionTest>::SetUp();
        // Needs the connection from the base SetUp, and comes before the header so that the header
        // and the rules are built with the settings loaded.
        ReloadCompanySettings(m_conn.get());
        m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
            m_owner.get(), QStringLiteral("Cab"), m_conn.get(), context());
    }
    void TearDown() override
    {
        // The settings are dropped after the base TearDown, so they still stand while it runs.
        test::DataConnectionTest<ProductionConsumptionTest>::TearDown();
        ClearCompanySettings();
    }

    static TfwContext context()
    {
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        return c;
    }

    // An order in `state` with its lines, and the lines' rules standing on it.
    TProductionConsumption *open(
        const QString &numero, const QList<test::FxConsumptionLine> &lines, int state = 1, bool rights = false)
    {
        // The rows go in before SelectByPK below, which reads the order.
        test::writeProductionOrder(*s_db, {.number = numero, .state = state});
        for (const test::FxConsumptionLine &line : lines)
            test::writeConsumptionLine(*s_db, numero, line);
        // Attached before the header moves to the order, so the rules are in place when it is
        // selected. Successive calls share m_header: opening another order moves it away from the
        // previous one, so a test finishes with one order before it opens the next.
        auto *rules = new TProductionConsumption(m_owner.get(), m_header, {.AccesoAreasRestingidas = rights});
        // Answers are used up from the front, and an empty list answers 1, which accepts. A test
        // that wants a refusal must put a 0 in m_answers before the question comes.
        rules->Ask = [this](const TfwRuleNote &note) {
            m_asked << note;
            return m_answers.isEmpty() ? 1 : m_answers.takeFirst();
        };
        m_header->SelectByPK(numero);
        return rules;
    }

    static QStringList rows(const QString &sql) { return test::FirstColumn(s_db->connection(), sql); }
    // "Linea Producto CantNecesaria CantConsumida" of the stored lines.
    static QStringList stored(const QString &numero,
        const QString &columns = QStringLiteral("Linea || ' ' || COALESCE(Producto, '-') || ' ' ||"
                                                " CantNecesaria || ' ' || CantConsumida"))
    {
        // Sorted by line number, as the tests compare whole lists by position. In SQL a NULL
        // joined with || makes the whole text NULL, so columns that can be empty need COALESCE.
        return rows(QStringLiteral("SELECT %1 FROM OrdenesProduccionCon WHERE Numero = '%2' ORDER BY Linea")
                        .arg(columns, numero));
    }
    // The line commands act on the current line, so callers assert this result before they run
    // one.
    static bool locate(TProductionConsumption *rules, int linea)
    {
        return rules->Lines()->DataSet()->Locate(QStringLiteral("Linea"), linea);
    }
    // An empty result means that run() ended without a MessageError. Other exceptions, such as
    // EAbort, pass through and fail the test, so they need EXPECT_THROW.
    static QString stopText(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
    // Counted by caption, since m_asked also holds other notes.
    int shortageQuestions() const
    {
        int n = 0;
        for (const TfwRuleNote &note : m_asked)
            n += note.Caption == ShortageCaption ? 1 : 0;
        return n;
    }

    TdcOrdenesProduccionCab *m_header = nullptr;
    // Grows for the whole test, across several open() calls; a test that looks at positions or at
    // the last note clears it first.
    QList<TfwRuleNote> m_asked;
    QList<int> m_answers;
};

TEST_F(ProductionConsumptionTest, OnlyAHandLineOrAHolderOfTheRightOutsidePreparationDeletesALine)
{
    struct Case {
        const char *needed;
        bool rights;
        bool preparation;
        bool deleted;
    };
    // A needed quantity of 0 marks the line added by hand, which can be deleted with or without
    // preparation mode. With 5 needed the right is required, and preparation mode takes even that
    // away, as the fourth case shows.
    const Case cases[] = {
        {"5", false, false, false},
        {"0", false, false, true},
        {"5", true, false, true},
        {"5", true, true, false},
        {"0", false, true, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        // Raised after the trace was set, so trace 0 belongs to order DEL1 and trace 4 to DEL5.
        const QString numero = QStringLiteral("DEL%1").arg(++n);
        TProductionConsumption *rules
            = open(numero, {{.line = 10000, .product = "A", .needed = QString::fromLatin1(c.needed)}}, 1, c.rights);
        if (c.preparation) {
            // Stored behind the header's back, hence the Refresh. Without this date preparation
            // mode refuses changes with a different message, the one order ED3 gets in the next
            // test.
            s_db->exec(
                QStringLiteral("UPDATE OrdenesProduccionCab SET ValidadoFecha = '2026-03-02' WHERE Numero = '%1'")
                    .arg(numero));
            m_header->Refresh();
            rules->SetPreparationMode(true);
        }
        const QString text = stopText([&] { rules->Lines()->Delete(); });
        // Both sides are checked: a refusal must leave the row stored, and a deletion must raise
        // no message.
        EXPECT_EQ(stored(numero).isEmpty(), c.deleted);
        EXPECT_EQ(text, c.deleted ? QString() : QStringLiteral("No tiene permiso para realizar esta acción"));
    }
}

TEST_F(ProductionConsumptionTest, AnOrderNotLaunchedOrNotConfirmedForPreparationRefusesChanges)
{
    TProductionConsumption *planned = open(QStringLiteral("ED1"), {{.line = 10000, .product = "A"}}, 0);
    EXPECT_EQ(stopText([&] { planned->Lines()->Edit(); }), QStringLiteral("O.P. NO LANZADA"));
    // The bulk command meets the same refusal as a single edit.
    EXPECT_EQ(stopText([&] { planned->AssignAll(); }), QStringLiteral("O.P. NO LANZADA"));

    // A closed order's lines stay editable.
    TProductionConsumption *closed = open(QStringLiteral("ED2"), {{.line = 10000, .product = "A"}}, 2);
    EXPECT_EQ(stopText([&] { closed->Lines()->Edit(); }), QString());
    // Leaves edit mode before the header moves on to the next order.
    closed->Lines()->Cancel();

    TProductionConsumption *prepared = open(QStringLiteral("ED3"), {{.line = 10000, .product = "A"}}, 1);
    // The order is launched, so the first refusal does not apply; what is lacking is the
    // confirmation date.
    prepared->SetPreparationMode(true);
    EXPECT_EQ(stopText([&] { prepared->Lines()->Edit(); }), QStringLiteral("O.P No confirmada para la Preparación"));
}

TEST_F(ProductionConsumptionTest, NothingConsumedClearsTheBatchAndSkipsTheStockCheck)
{
    // The blocked product is the probe: the stock check would refuse it, so a post that succeeds
    // shows that the check was skipped.
    TProductionConsumption *rules = open(QStringLiteral("ZERO"), {{.line = 10000, .product = "BLOQ", .needed = "2"}});
    TdcOrdenesProduccionCon &l = *rules->Lines();
    l.Edit();
    // The batch, the expiry date and a process quantity of 3 are typed while the consumed quantity
    // stays 0. The post empties the first two and sets the third to 0.
    l.NumeroSerie->setAsString(QStringLiteral("L1"));
    l.FechaCaducidad->setValue(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    l.CantProceso->setAsCurrency(Currency::fromInt(3));
    l.Post();
    EXPECT_EQ(stored(QStringLiteral("ZERO"),
                  QStringLiteral("COALESCE(NumeroSerie, '-') || ' ' || COALESCE(CAST(FechaCaducidad AS text), '-')"
                                 " || ' ' || COALESCE(CantProceso, 0)")),
        QStringList {QStringLiteral("- - 0.0000")});

    // The same line consumed goes through the stock check, which refuses the blocked product.
    l.Edit();
    l.CantConsumida->setAsCurrency(Currency::fromInt(2));
    EXPECT_NE(stopText([&] { l.Post(); }), QString());
    // A refused post leaves the line in edit mode with its changes, so it has to be cancelled.
    l.Cancel();
    EXPECT_EQ(stored(QStringLiteral("ZERO")), QStringList {QStringLiteral("10000 BLOQ 2.0000 0.0000")});
}

TEST_F(ProductionConsumptionTest, AVariantLineWithoutAttributesIsRefusedBeforeTheStockCheck)
{
    TProductionConsumption *rules
        = open(QStringLiteral("VAR1"), {{.line = 10000, .product = "VAR", .needed = "1", .variantDimensions = 2}});
    TdcOrdenesProduccionCon &l = *rules->Lines();
    l.Edit();
    l.CantConsumida->setAsCurrency(Currency::fromInt(1));
    const QString text = stopText([&] { l.Post(); });
    l.Cancel();
    EXPECT_TRUE(text.contains(QStringLiteral("VAR es un producto con variantes. Debe rellenar algún atributo o haga "
                                             "clic en el botón del campo cantidad ")))
        << text.toStdString();
    // The shortage question belongs to the stock check, so its absence shows that the missing
    // attributes stopped the post earlier.
    EXPECT_EQ(shortageQuestions(), 0);
}

TEST_F(ProductionConsumptionTest, AssignAllNeverAsksAboutAShortageASinglePostDoes)
{
    // The middle line needs nothing, so it must stay at 0 and must not stop the run before D.
    TProductionConsumption *rules = open(QStringLiteral("ALL"),
        {{.line = 10000, .product = "B", .needed = "2"}, {.line = 20000, .product = "C", .needed = "0"},
            {.line = 30000, .product = "D", .needed = "3"}});
    rules->AssignAll();
    EXPECT_EQ(shortageQuestions(), 0);
    EXPECT_EQ(stored(QStringLiteral("ALL")),
        (QStringList {QStringLiteral("10000 B 2.0000 2.0000"), QStringLiteral("20000 C 0.0000 0.0000"),
            QStringLiteral("30000 D 3.0000 3.0000")}));
    // The run goes through the lines and then returns to the first one.
    EXPECT_EQ(rules->Lines()->Linea->AsInteger(), 10000);

    TProductionConsumption *single = open(QStringLiteral("ONE"), {{.line = 10000, .product = "B", .needed = "2"}});
    // The same product and quantity as the first line above, now posted singly: one question,
    // answered 1 by default, and the quantity is stored.
    single->AssignLine();
    EXPECT_EQ(shortageQuestions(), 1);
    EXPECT_EQ(stored(QStringLiteral("ONE")), QStringList {QStringLiteral("10000 B 2.0000 2.0000")});
}

TEST_F(ProductionConsumptionTest, ClearingStopsAtALineLinkedToATransferKeepingWhatItCleared)
{
    const QString date = QStringLiteral("2026-03-02");
    TProductionConsumption *rules = open(QStringLiteral("CLR"),
        {{.line = 10000, .product = "A", .needed = "1", .consumed = "1", .date = date},
            {.line = 20000, .product = "B", .needed = "1", .consumed = "1", .date = date},
            {.line = 30000, .product = "C", .needed = "1", .consumed = "1", .date = date, .transfer = "T7"},
            {.line = 40000, .product = "D", .needed = "1", .consumed = "1", .date = date}});
    // The lines are cleared in order and the run ends at 30000, the one with a transfer. Nothing
    // is rolled back: 10000 and 20000 keep their cleared quantity and date, while 40000, though
    // free of any transfer, is never reached.
    EXPECT_EQ(stopText([&] { rules->ClearConsumption(); }),
        QStringLiteral("No es posible continuar porque en Consumo el producto \"C Nombre C\" esta vinculado a un "
                       "traspaso. Si desea continuar debera desvincular-los"));
    EXPECT_EQ(stored(QStringLiteral("CLR"),
                  QStringLiteral("Linea || ' ' || CantConsumida || ' ' || COALESCE(CAST(Fecha AS date)::text, '-')")),
        (QStringList {QStringLiteral("10000 0.0000 -"), QStringLiteral("20000 0.0000 -"),
            QStringLiteral("30000 1.0000 2026-03-02"), QStringLiteral("40000 1.0000 2026-03-02")}));
}

TEST_F(ProductionConsumptionTest, ADuplicateGoesAfterTheCurrentLineOrBeforeTheLastOne)
{
    struct Case {
        int from;
        int copy;
    };
    // The copy takes the number halfway to a neighbour: from 10000, with 20000 next, it is 15000.
    // The last line has none after it, so the copy of 30000 goes halfway back to 20000, at 25000.
    for (const Case c : {Case {10000, 15000}, Case {30000, 25000}}) {
        const QString numero = QStringLiteral("DUP%1").arg(c.from);
        TProductionConsumption *rules = open(numero,
            {{.line = 10000, .product = "A", .needed = "1"}, {.line = 20000, .product = "B", .needed = "1"},
                {.line = 30000, .product = "C", .needed = "1"}});
        ASSERT_TRUE(locate(rules, c.from));
        const QString product = rules->Lines()->Producto->AsString();
        rules->DuplicateLine();
        EXPECT_EQ(rules->Lines()->Linea->AsInteger(), c.copy);
        // The copy keeps the product and its description but not the needed quantity, which drops
        // from 1 to 0. By the deletion rule it therefore counts as a line added by hand.
        EXPECT_EQ(
            rows(QStringLiteral("SELECT Producto || ' ' || COALESCE(CantNecesaria, 0.0000) || ' ' || Descripcion FROM"
                                " OrdenesProduccionCon WHERE Numero = '%1' AND Linea = %2")
                     .arg(numero)
                     .arg(c.copy)),
            QStringList {product + QStringLiteral(" 0.0000 Nombre ") + product});
        EXPECT_EQ(stored(numero).size(), 4);
    }
}

TEST_F(ProductionConsumptionTest, InsertingPutsALineBetweenTheCurrentOneAndTheOneBefore)
{
    TProductionConsumption *rules = open(QStringLiteral("INS"),
        {{.line = 10000, .product = "A", .needed = "1"}, {.line = 20000, .product = "B", .needed = "1"}});
    ASSERT_TRUE(locate(rules, 20000));
    rules->InsertLine();
    // Halfway between 10000 and 20000. The row is already stored at this point, without a Post
    // from the test.
    EXPECT_EQ(rules->Lines()->Linea->AsInteger(), 15000);
    EXPECT_EQ(stored(QStringLiteral("INS"), QStringLiteral("Linea")),
        (QStringList {QStringLiteral("10000"), QStringLiteral("15000"), QStringLiteral("20000")}));

    // A new line typed on the middle line takes its number + 10000, already taken.
    ASSERT_TRUE(locate(rules, 10000));
    rules->Lines()->Append();
    EXPECT_EQ(rules->Lines()->Linea->AsInteger(), 20000);
    // The number is given at Append without a look at the other lines, so the clash with the
    // stored 20000 comes up at Post.
    EXPECT_NE(stopText([&] { rules->Lines()->Post(); }), QString());
    rules->Lines()->Cancel();
}

TEST_F(ProductionConsumptionTest, TheTypeListEndsAtItsFirstEmptyEntryAndRestrictedLinesStayHidden)
{
    struct Case {
        const char *types;
        bool rights;
        QStringList shown;
    };
    // "MP||EMB" stops at the gap, so EMB is ignored and just A shows. In " |MP" the first entry is
    // blank, so the list ends before it starts and the lines are not filtered at all. D is of type
    // MP too, but it is restricted and shows just with the right.
    const Case cases[] = {
        {"MP||EMB", false, {"A"}},
        {"MP|EMB", false, {"A", "B"}},
        {"", false, {"A", "B", "C"}},
        {"", true, {"A", "B", "C", "D"}},
        {" |MP", true, {"A", "B", "C", "D"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.types);
        const QString numero = QStringLiteral("TYP%1").arg(++n);
        TProductionConsumption *rules = open(numero,
            {{.line = 10000, .product = "A", .type = "MP"}, {.line = 20000, .product = "B", .type = "EMB"},
                {.line = 30000, .product = "C", .type = "OTRO"},
                {.line = 40000, .product = "D", .type = "MP", .restricted = true}},
            1, c.rights);
        // Setting the filter does not select again by itself here; SelectLines applies it.
        rules->ProductTypeFilter = QString::fromLatin1(c.types);
        rules->SelectLines();
        EXPECT_EQ(test::ColumnValues(rules->Lines()->DataSet(), QStringLiteral("Producto")), c.shown);
    }
    // The types go into the SQL as quoted text, so a quote inside one must be doubled.
    EXPECT_EQ(ProductTypeFilterText(QStringLiteral("MP|O'K")),
        QStringLiteral("(TipoProducto = 'MP' or TipoProducto = 'O''K')"));
}

TEST_F(ProductionConsumptionTest, ARestrictedOrderShowsNoLinesToAUserWithoutTheRight)
{
    TProductionConsumption *rules = open(QStringLiteral("RST"), {{.line = 10000, .product = "A"}});
    // Restricted after the header has read it, so the Refresh below is needed for the rules to see
    // the change.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET AccesoRestringido = 1 WHERE Numero = 'RST'"));
    m_asked.clear();
    m_header->Refresh();
    rules->SelectLines();
    EXPECT_TRUE(rules->Lines()->IsEmpty());
    // The empty grid is explained by a note sent through Ask, not by an exception.
    ASSERT_FALSE(m_asked.isEmpty());
    EXPECT_EQ(m_asked.last().Text, QStringLiteral("Acceso Restringido a esta O.P."));
}

TEST_F(ProductionConsumptionTest, TheProductToLocateIsFoundOnceWithoutRegardToCase)
{
    TProductionConsumption *rules = open(QStringLiteral("LOC"),
        {{.line = 10000, .product = "A"}, {.line = 20000, .product = "B"}, {.line = 30000, .product = "B"}});
    rules->LocateProduct = QStringLiteral("b");
    rules->SelectLines();
    // The first of the two B lines is taken. The request is cleared once used, so the second
    // SelectLines stays on the first line instead of jumping to B again.
    EXPECT_EQ(rules->Lines()->Linea->AsInteger(), 20000);
    EXPECT_TRUE(rules->LocateProduct.isEmpty());
    rules->SelectLines();
    EXPECT_EQ(rules->Lines()->Linea->AsInteger(), 10000);
}

TEST_F(ProductionConsumptionTest, TheCloseAsksAboutUnassignedLinesAndOffersTheOrderDate)
{
    // Declining the close of an order with a line without date stops it.
    TProductionConsumption *open1 = open(QStringLiteral("CLS1"),
        {{.line = 10000, .product = "A", .needed = "1"}, {.line = 20000, .product = "B", .date = "2026-03-05"}});
    // The 0 declines the question about the line without a date. The close then stops with EAbort,
    // which carries no message for the user, so stopText() would not catch it.
    m_answers = {0};
    EXPECT_THROW(open1->CheckBeforeClose(), EAbort);

    // Confirmed, the lines of another day or without one take the order's date.
    TProductionConsumption *open2 = open(QStringLiteral("CLS2"),
        {{.line = 10000, .product = "A", .needed = "1"}, {.line = 20000, .product = "B", .date = "2026-03-05"},
            {.line = 30000, .product = "C", .date = "2026-03-02"}});
    m_asked.clear();
    // One yes for the unassigned line and one for the date. The answers are used in the order of
    // the questions, so a new question in between would shift them.
    m_answers = {1, 1};
    open2->CheckBeforeClose();
    ASSERT_EQ(m_asked.size(), 2);
    EXPECT_EQ(m_asked.at(1).Text, QStringLiteral("¿Desea que la fecha de Consumo sea igual a la fecha de la OP?"));
    // The note proposes 2, not the 1 answered here, so changing the dates has to be chosen.
    EXPECT_EQ(m_asked.at(1).DefaultAnswer, 2);
    // The line without a date and the one of 5 March both move to the order's 2 March; the third
    // already had it.
    EXPECT_EQ(stored(QStringLiteral("CLS2"), QStringLiteral("CAST(Fecha AS date)::text")),
        (QStringList {QStringLiteral("2026-03-02"), QStringLiteral("2026-03-02"), QStringLiteral("2026-03-02")}));
}

TEST_F(ProductionConsumptionTest, TheReaderImportFillsAFreeLineAppendsTheRestAndAsksOnAFailure)
{
    TProductionConsumption *rules = open(QStringLiteral("RDR"),
        {{.line = 10000, .product = "A", .needed = "2"}, {.line = 20000, .product = "B", .needed = "1"}});
    // One row for each outcome: "a" matches the free line of A whatever the case, NOEXISTE fails,
    // and C is not on the order and needs a new line.
    const QList<TReaderConsumptionRow> read {
        {.CodigoProducto = QStringLiteral("a"), .Lote = QStringLiteral("L1"), .CantidadEntrada = Currency::fromInt(2)},
        {.CodigoProducto = QStringLiteral("NOEXISTE"), .CantidadEntrada = Currency::fromInt(1)},
        {.CodigoProducto = QStringLiteral("C"), .CantidadEntrada = Currency::fromInt(4)},
    };
    m_answers = {1, 1, 1, 1};
    rules->ImportFromReader(QStringLiteral("Central"), read);
    // The failed row does not stop the import: C, read after it, is still appended. B was not read
    // and stays at 0, and the batch L1 is stored with the quantity of A.
    EXPECT_EQ(
        stored(QStringLiteral("RDR"),
            QStringLiteral("Linea || ' ' || Producto || ' ' || CantConsumida || ' ' || COALESCE(NumeroSerie, '-')")),
        (QStringList {QStringLiteral("10000 A 2.0000 L1"), QStringLiteral("20000 B 0.0000 -"),
            QStringLiteral("50000 C 4.0000 -")}));
    // Searched for among the notes rather than by position, since the import may ask other things
    // too.
    bool asked = false;
    for (const TfwRuleNote &note : m_asked)
        asked = asked
            || note.Text.startsWith(QStringLiteral("ATENCIÓN: El Producto: \"NOEXISTE\" no se ha podido importar"));
    EXPECT_TRUE(asked);
}

TEST_F(ProductionConsumptionTest, TheProductTypedIsAReaderScanABarcodeOrACode)
{
    struct Case {
        const char *typed;
        const char *product; // null: refused
        const char *unit;
    };
    // The prefix marks a scan, but a barcode is also recognised without it. The code of a unit
    // fills in that unit, the barcode of a product leaves the unit empty, and a plain code, in
    // either case, brings UD. The refusal quotes the code without its prefix.
    const Case cases[] = {
        {"#CJ-B", "B", "CAJA"},
        {"#8412345678905", "A", ""},
        {"8412345678905", "A", ""},
        {"c", "C", "UD"},
        {"#NADA", nullptr, nullptr},
    };
    TProductionConsumption *rules = open(QStringLiteral("TXT"), {{.line = 10000, .product = "D"}});
    TdcOrdenesProduccionCon &l = *rules->Lines();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        l.Edit();
        const QString text = stopText([&] { l.Producto->setText(QString::fromLatin1(c.typed)); });
        if (!c.product) {
            EXPECT_EQ(text, QStringLiteral("No existe ningun Producto con el Código de Barras: NADA"));
        } else {
            EXPECT_EQ(text, QString());
            EXPECT_EQ(l.Producto->AsString(), QString::fromLatin1(c.product));
            EXPECT_EQ(l.UnidadMedida->AsString(), QString::fromLatin1(c.unit));
            EXPECT_EQ(l.Descripcion->AsString(), QStringLiteral("Nombre ") + QString::fromLatin1(c.product));
        }
        // Drops the typed product, so each case starts again from the stored D and a refused text
        // leaves nothing behind.
        l.Cancel();
    }
}

TEST_F(ProductionConsumptionTest, QuantityAndPackagesFollowEachOtherAndTheProcessQuantityIsBounded)
{
    TProductionConsumption *rules = open(QStringLiteral("PKG"), {{.line = 10000, .product = "D", .needed = "8"}});
    TdcOrdenesProduccionCon &l = *rules->Lines();
    l.Edit();
    // Changing the product brings its package size with it, the 4 set for A in the suite's setup;
    // the sums below rest on it.
    l.Producto->setAsString(QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(l.CantPorEnvase->AsFloat(), 4);
    // 8 consumed / 4 per package = 2 packages, and the process quantity follows to 8. The other
    // way round, 3 packages * 4 = 12 consumed.
    l.CantConsumida->setAsCurrency(Currency::fromInt(8));
    EXPECT_DOUBLE_EQ(l.EnvasesConsumidos->AsFloat(), 2);
    EXPECT_EQ(l.CantProceso->AsCurrency(), Currency::fromInt(8));
    l.EnvasesConsumidos->setAsFloat(3);
    EXPECT_EQ(l.CantConsumida->AsCurrency(), Currency::fromInt(12));
    EXPECT_NE(stopText([&] { l.CantPorEnvase->setAsFloat(-1); }), QString());
    // The refused -1 leaves the earlier size in place.
    EXPECT_DOUBLE_EQ(l.CantPorEnvase->AsFloat(), 4);

    // The upper bound is tested at Post, not when the field is set: 20 is above the 12 consumed.
    // The line stays in edit mode, so 12, exactly at the bound, can be set and posted.
    l.CantProceso->setAsCurrency(Currency::fromInt(20));
    EXPECT_EQ(
        stopText([&] { l.Post(); }), QStringLiteral("La Cant. a Procesar no puede ser superior a la Cant. Proceso"));
    l.CantProceso->setAsCurrency(Currency::fromInt(12));
    l.Post();
    EXPECT_EQ(stored(QStringLiteral("PKG"),
                  QStringLiteral("Producto || ' ' || CantConsumida || ' ' || EnvasesConsumidos || ' ' || CantProceso")),
        QStringList {QStringLiteral("A 12.0000 3 12.0000")});
}

TEST_F(ProductionConsumptionTest, ChangingALinkedTransferNumberWarnsOnce)
{
    TProductionConsumption *rules = open(
        QStringLiteral("TRF"), {{.line = 10000, .product = "A", .transfer = "T1"}, {.line = 20000, .product = "B"}});
    TdcOrdenesProduccionCon &l = *rules->Lines();
    l.Edit();
    l.NumeroTraspaso->setAsString(QStringLiteral("T2"));
    ASSERT_EQ(m_asked.size(), 1);
    EXPECT_EQ(m_asked.first().Text,
        QStringLiteral("ATENCION: Al modificar el campo \"Núm. Traspaso\" se pierde el vinculo con el Traspaso"));
    l.Cancel();
    l.Next();
    l.Edit();
    l.NumeroTraspaso->setAsString(QStringLiteral("T3"));
    EXPECT_EQ(m_asked.size(), 1);
    l.Cancel();
}

TEST_F(ProductionConsumptionTest, AHeaderRepostedForALineChangeLeavesTheOtherGridWhereItStood)
{
    TProductionConsumption *consumption = open(QStringLiteral("TWO"), {{.line = 10000, .product = "A"}});
    test::writeOutputLine(*s_db, QStringLiteral("TWO"), {.line = 100000, .product = "KIT"});
    test::writeOutputLine(*s_db, QStringLiteral("TWO"), {.line = 110000, .product = "KIT"});
    auto *output = new TProductionOutput(m_owner.get(), m_header, {.AccesoAreasRestingidas = true});
    output->SelectLines();
    // Placed on the second output line, because a grid thrown back to its start would land on
    // 100000 and be noticed.
    ASSERT_TRUE(output->Lines()->DataSet()->Locate(QStringLiteral("Linea"), 110000));
    TdcOrdenesProduccionCon &l = *consumption->Lines();
    l.Edit();
    l.Comentario->setAsString(QStringLiteral("visto"));
    // Both sets of lines hang on the same header, which is posted again for this change. That must
    // not select the output lines anew and lose their position.
    l.Post();
    EXPECT_EQ(output->Lines()->Linea->AsInteger(), 110000);
}

} // namespace
} // namespace talvo
