// The kit controller without its card: line numbers and moves, the cost
// totals with restricted lines, the cost update, the component change; then
// the kit duplication and the where-used tree.
#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/KitDuplication.h"
#include "products/KitEditing.h"
#include "products/KitQueries.h"
#include "shell/core/CompanyOpening.h"
#include "shell/core/RestrictedArea.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/VariantKitBuilders.h"
#include "shell/core/ShellServices.h"

namespace talvo {
namespace {

TEST(KitCostTest, DifferencesBelowATenThousandthAreZero)
{
    const struct {
        double kit, components, total, difference;
    } cases[] = {
        {6, 6.00005, 6, 0},
        {6, 5.99995, 6, 0},
        {6.5, 6, 6, 0.5},
        {0, 0.123456, 0.123456, -0.1235},
        {7, 0, 0, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.components);
        const TKitCostComparison r = CompareKitCost(c.kit, c.components);
        EXPECT_DOUBLE_EQ(r.total, c.total);
        EXPECT_DOUBLE_EQ(r.difference, c.difference);
    }
}

// Stands in for the card window the controller reports to. It keeps the message texts and counts
// the other calls, so a test can check what the controller asked of its window without opening
// one.
class TRecordingKitCard final : public IKitCardWindow {
public:
    void ShowKitMessage(const QString &text) override { messages << text; }
    void SaveKitChanges() override { ++saves; }
    void RefreshKitData() override { ++refreshes; }
    void FocusKitCode() override { ++focus; }
    QStringList messages;
    int saves = 0;
    int refreshes = 0;
    int focus = 0;
};

// The tests below rely on these fixture rows: KIT costs 6 and holds A x 2 and B x 1, K2 holds KIT
// x 3, OLD holds A x 1, and EMPTY has no lines. B is the restricted component. Changing the
// fixture kit changes the expected numbers in nearly every test here.
class KitEditingTest : public test::DataConnectionTest<KitEditingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_kit_editing")); }
    void SetUp() override
    {
        test::DataConnectionTest<KitEditingTest>::SetUp();
        // Two companies are needed because the duplication test copies kits from company 1 to
        // company 2.
        for (int id : {1, 2}) {
            test::FxMasterCompany company;
            company.id = id;
            test::writeCompany(*s_db, company);
        }
        test::writeKitFixture(*s_db);
        // Group and company rows decide which destinations a duplication may use, so the table
        // starts empty and the duplication test adds the one row it wants.
        s_db->exec(QStringLiteral("DELETE FROM UsuariosGruposEmpresa"));
        // The reader looks at m_right when it is called, not when it is installed, so a test can
        // change the user's right halfway through.
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [this] { return m_right; }, "restrictedAreaRightReader");
    }
    void TearDown() override
    {
        // The installed reader holds a pointer to this fixture, so it must be taken out before the
        // fixture object goes away.
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        test::DataConnectionTest<KitEditingTest>::TearDown();
    }
    TpcEdicionConjuntos *editor(const QString &kit = QStringLiteral("KIT"))
    {
        auto *e = new TpcEdicionConjuntos(m_owner.get(), SessionContext());
        // The window and the question handler are set before GoToKit, because opening a kit can
        // already send messages: the restricted kit's warning is expected in m_card as soon as
        // this helper returns.
        e->SetOwnerWindow(&m_card);
        e->Ask = WindowAsk();
        e->GoToKit(kit);
        return e;
    }
    // Walks the lines through the controller's own data set, so rows hidden from the user are left
    // out. The cursor ends past the last line; a test that needs a current line afterwards has to
    // place it again with goLine.
    static QStringList shownLines(TpcEdicionConjuntos *e)
    {
        QStringList out;
        dataset::DataSet *ds = e->Lines()->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            out << QString::number(e->Lines()->Linea->AsInteger());
        return out;
    }
    // The index is a position counted from 0 in the data set's order, not a line number: index 1
    // of 10000 and 20000 stands on 20000.
    static void goLine(TpcEdicionConjuntos *e, int index)
    {
        dataset::DataSet *ds = e->Lines()->DataSet();
        ds->First();
        for (int i = 0; i < index; ++i)
            ds->Next();
    }
    bool m_right = true;
    TRecordingKitCard m_card;
};

// The new number is halfway to the line before, or to 0 when there is none: 10000 gives 5000, and
// 10000 with 20000 gives 15000. The step from the line before is held to 10000, so between 10000
// and 50000 the result is 20000 and not 30000. Neighbours such as 10000 and 10001 leave no whole
// number free, and the insertion is refused.
TEST_F(KitEditingTest, InsertedLinesTakeTheNumberBetweenTheCurrentLineAndTheOneBefore)
{
    const QString noRoom = QStringLiteral("No es posible insertar una nueva línea aquí, porque no hay ningun número de "
                                          "línea libre entre la línea actual y la anterior.");
    const struct {
        std::vector<int> lines;
        int current; // index of the current line
        const char *inserted; // or empty when refused
    } cases[] = {
        {{10000}, 0, "5000"},
        {{10000, 20000}, 1, "15000"},
        {{10000, 10001}, 1, ""},
        {{10000, 50000}, 1, "20000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.back());
        // The cases share one kit, so the lines of the case before must go first; the editor is
        // then opened after the new lines are written.
        test::deleteKitLines(*s_db, QStringLiteral("EMPTY"));
        for (int line : c.lines)
            test::writeKitLine(*s_db, QStringLiteral("EMPTY"), line, QStringLiteral("A"), QStringLiteral("1"));
        TpcEdicionConjuntos *e = editor(QStringLiteral("EMPTY"));
        goLine(e, c.current);
        QStringList expected;
        for (int line : c.lines)
            expected << QStringLiteral("%1=A x 1").arg(line);
        // An empty text starts with the terminating zero character, so this test is false for the
        // refused case.
        if (*c.inserted) {
            e->InsertLine();
            expected << QStringLiteral("%1=EMPTY").arg(QString::fromLatin1(c.inserted));
            // The user stands on the new line.
            EXPECT_EQ(QString::number(e->Lines()->Linea->AsInteger()), QString::fromLatin1(c.inserted));
        } else {
            // The exception is caught by hand because its text is compared too, and ADD_FAILURE
            // covers the case where nothing is thrown.
            try {
                e->InsertLine();
                ADD_FAILURE() << "a line was inserted";
            } catch (const MessageError &err) {
                EXPECT_EQ(err.message(), noRoom);
            }
        }
        // These rows come from the table, so an inserted line must already be stored by InsertLine
        // itself, with no component and quantity 0. Its row, such as "15000= x 0", is rewritten as
        // "15000=EMPTY" to match the expected list. In the refused case the list must hold just
        // the original lines.
        QStringList rows = test::kitLineRows(*s_db, QStringLiteral("EMPTY"));
        for (QString &row : rows)
            if (row.endsWith(QStringLiteral("= x 0")))
                row = row.section(u'=', 0, 0) + QStringLiteral("=EMPTY");
        // Sorted by the number before the equals sign, as an integer: compared as text, "5000"
        // would come after "10000".
        std::sort(rows.begin(), rows.end(), [](const QString &a, const QString &b) {
            return a.section(u'=', 0, 0).toInt() < b.section(u'=', 0, 0).toInt();
        });
        // The inserted number was appended last to the expected list, so it needs the same
        // ordering before the comparison.
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            return a.section(u'=', 0, 0).toInt() < b.section(u'=', 0, 0).toInt();
        });
        EXPECT_EQ(rows, expected);
    }
}

// KIT ends at 20000, so the appended line gets 30000. The number, the kit code and the print mark
// are filled in on Append, before anything is posted, and Cancel then drops the line.
TEST_F(KitEditingTest, NewLinesFollowTheLastByTenThousand)
{
    TpcEdicionConjuntos *e = editor();
    e->Lines()->Last();
    e->Lines()->Append();
    EXPECT_EQ(e->Lines()->Linea->AsInteger(), 30000);
    EXPECT_EQ(e->Lines()->Conjunto->AsString(), QStringLiteral("KIT"));
    EXPECT_EQ(e->Lines()->Imprimir->AsInteger(), 1);
    e->Lines()->Cancel();
}

TEST_F(KitEditingTest, MovingSwapsWithTheNeighbourAndNothingPastTheEnds)
{
    // A third line gives the last one a neighbour to swap with while the first stays out of the
    // exchange.
    test::writeKitLine(*s_db, QStringLiteral("KIT"), 30000, QStringLiteral("K2"), QStringLiteral("4"));
    const QStringList start = test::kitLineRows(*s_db, QStringLiteral("KIT"));
    TpcEdicionConjuntos *e = editor();
    // True moves a line towards the start and false towards the end, so these two calls push the
    // first line up and the last line down. Both must leave the table as it was.
    goLine(e, 0);
    e->MoveLine(true);
    goLine(e, 2);
    e->MoveLine(false);
    EXPECT_EQ(test::kitLineRows(*s_db, QStringLiteral("KIT")), start);

    // The numbers stay where they are and the contents change places: K2 x 4 goes from 30000 to
    // 20000, and B x 1 takes 30000.
    goLine(e, 2);
    e->MoveLine(true);
    EXPECT_EQ(test::kitLineRows(*s_db, QStringLiteral("KIT")),
        QStringList({QStringLiteral("10000=A x 2"), QStringLiteral("20000=K2 x 4"), QStringLiteral("30000=B x 1")}));
    // The cursor moved with the line.
    EXPECT_EQ(e->Lines()->Linea->AsInteger(), 20000);
    EXPECT_EQ(e->Lines()->Elemento->AsString(), QStringLiteral("K2"));
}

TEST_F(KitEditingTest, TotalsCountHiddenRestrictedLines)
{
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        // Set before the editor is made, since the lines are filtered for the user when the kit is
        // opened.
        m_right = right;
        TpcEdicionConjuntos *e = editor();
        EXPECT_EQ(shownLines(e),
            right ? QStringList({QStringLiteral("10000"), QStringLiteral("20000")})
                  : QStringList({QStringLiteral("10000")}));
        // 2 x 2.5 + 1 x 1 against the kit's 6; at last cost 2 x 3 + 1 x 1 (B
        // has no last cost) against 7.
        EXPECT_DOUBLE_EQ(e->Variables()->SumaEscandalloCoste->AsFloat(), 6);
        EXPECT_EQ(e->Variables()->DiferenciaCoste->AsCurrency(), Currency());
        EXPECT_DOUBLE_EQ(e->Variables()->TotalAUltimoCoste->AsFloat(), 7);
        EXPECT_EQ(e->Variables()->DiferenciaAUltimoCoste->AsCurrency(), Currency());
    }
}

TEST_F(KitEditingTest, ARestrictedKitShowsNoLinesToUsersWithoutTheRight)
{
    // Here the restriction is on the kit itself and not on one of its components, so the whole
    // list is withheld and not a single line.
    s_db->exec(QStringLiteral("UPDATE Productos SET AccesoRestringido = 1 WHERE Codigo = 'KIT'"));
    m_right = false;
    TpcEdicionConjuntos *e = editor();
    EXPECT_TRUE(shownLines(e).isEmpty());
    EXPECT_TRUE(m_card.messages.contains(QStringLiteral("Acceso Restringido a este Conjunto")));
    // An empty kit's totals: nothing summed, the differences its costs.
    EXPECT_DOUBLE_EQ(e->Variables()->SumaEscandalloCoste->AsFloat(), 0);
    // With nothing summed the difference is the kit's full cost, 6 - 0 = 6. This is unlike a
    // hidden component, whose cost stays in the sum.
    EXPECT_EQ(e->Variables()->DiferenciaCoste->AsCurrency(), Currency::fromInt(6));
    EXPECT_THROW(e->Kit()->Edit(), EAbort);
}

TEST_F(KitEditingTest, CostUpdateWithoutTariffBaseSetsTheCostAndAsksNothing)
{
    TpcEdicionConjuntos *e = editor(QStringLiteral("K2"));
    // Declared after the kit is open, so the two empty lists below speak for UpdateKitCost alone.
    TfwScriptedMessages boxes;
    e->UpdateKitCost();
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_TRUE(boxes.optionRequests.isEmpty());
    EXPECT_FALSE(e->CostUpdateRunning());
    EXPECT_EQ(e->Kit()->TCCosteEstandard->AsCurrency(), Currency::fromInt(18)); // 3 x KIT's 6
    // The cost is first checked in the field; the table is read after Post, which stores the
    // record.
    e->Kit()->Post();
    EXPECT_EQ(test::kitStandardCost(*s_db, QStringLiteral("K2")), QStringLiteral("18"));
}

// Changing the component sets the quantity from 2 back to 0, so an amount meant for A can't pass
// unnoticed to another product. Post refuses 0, which forces the user to enter a quantity.
TEST_F(KitEditingTest, AChangedComponentNeedsItsQuantityAgain)
{
    TpcEdicionConjuntos *e = editor();
    goLine(e, 0);
    e->Lines()->Edit();
    e->Lines()->Elemento->setAsString(QStringLiteral("EMPTY"));
    EXPECT_EQ(e->Lines()->Cantidad->AsFloat(), 0);
    try {
        e->Lines()->Post();
        ADD_FAILURE() << "posted with no quantity";
    } catch (const MessageError &err) {
        EXPECT_TRUE(err.message().contains(QStringLiteral("No puede ser 0"))) << err.message().toStdString();
    }
    // The refused Post leaves the edit pending, so it is cancelled before checking that the stored
    // line is still A x 2.
    e->Lines()->Cancel();
    EXPECT_EQ(test::kitLineRows(*s_db, QStringLiteral("KIT")).value(0), QStringLiteral("10000=A x 2"));
}

// Writing a code into the kit's field moves to that kit and does not rename the current one: after
// K2 is typed, K2's single line is shown.
TEST_F(KitEditingTest, ATypedCodeNavigatesOrWarns)
{
    TpcEdicionConjuntos *e = editor();
    TfwScriptedMessages boxes;
    e->Kit()->Edit();
    e->Kit()->Codigo->setAsString(QStringLiteral("K2"));
    EXPECT_EQ(e->Kit()->Codigo->AsString(), QStringLiteral("K2"));
    EXPECT_EQ(shownLines(e), QStringList({QStringLiteral("10000")}));
    e->Kit()->Edit();
    e->Kit()->Codigo->setAsString(QStringLiteral("NOPE"));
    // An unknown code gives a message, puts K2 back in the field and sends the focus to it. The
    // focus count of 1 also shows that the successful move to K2 did not ask for it.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Codigo Inexistente: NOPE")}));
    EXPECT_EQ(e->Kit()->Codigo->AsString(), QStringLiteral("K2"));
    EXPECT_EQ(m_card.focus, 1);
    EXPECT_EQ(test::kitLineRows(*s_db, QStringLiteral("NOPE")), QStringList());
}

// By their effect, 0 goes to the first kit, 2 to the next and 3 to the last, in code order K2,
// KIT, OLD. Plain components such as A and B would sort before K2 but are skipped, while the
// discontinued OLD is reached.
TEST_F(KitEditingTest, NavigationReachesOnlyKits)
{
    TpcEdicionConjuntos *e = editor(QStringLiteral("K2"));
    e->NavigateKit(2);
    EXPECT_EQ(e->Kit()->Codigo->AsString(), QStringLiteral("KIT"));
    e->NavigateKit(2);
    EXPECT_EQ(e->Kit()->Codigo->AsString(), QStringLiteral("OLD"));
    e->NavigateKit(0);
    EXPECT_EQ(e->Kit()->Codigo->AsString(), QStringLiteral("K2"));
    e->NavigateKit(3);
    EXPECT_EQ(e->Kit()->Codigo->AsString(), QStringLiteral("OLD"));
    EXPECT_EQ(e->GetDeleteConfirmation(e->Lines()->DataSet()), QStringLiteral("¿Borrar Línea?"));
    EXPECT_EQ(e->GetDeleteConfirmation(e->Kit()->DataSet()), QString());
}

// ---- duplication

TEST_F(KitEditingTest, DuplicationChecksAndCopies)
{
    // Company 2 gets OLD as a product without lines, which the first copy fills. The VENTAS row is
    // what the last check of this test depends on.
    s_db->exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (2, 'OLD', 'Antiguo');"
                              " INSERT INTO UsuariosGruposEmpresa (Grupo, Empresa) VALUES ('VENTAS', 2)"));
    TKitDuplicator d(m_owner.get(), m_conn.get());
    // Folds the possible outcomes into one text to compare: "ok OLD@2" for a copy, the incidences
    // joined by semicolons, "abort" for EAbort, or the text of a MessageError.
    const auto run = [&](const TKitDuplication &request) -> QString {
        try {
            const TKitDuplicationResult r = d.Execute(request);
            return r.Copied() ? QStringLiteral("ok ") + r.code + u'@' + QString::number(r.company)
                              : r.incidences.join(u';');
        } catch (const EAbort &) {
            return QStringLiteral("abort");
        } catch (const MessageError &e) {
            return e.message();
        }
    };
    const QString admin = QStringLiteral("ADMIN");
    // Another company, empty code: the source code there.
    EXPECT_EQ(run({.group = admin, .currentCompany = 1, .destinationCompany = 2, .source = QStringLiteral("OLD")}),
        QStringLiteral("ok OLD@2"));
    EXPECT_EQ(test::kitLineRows(*s_db, QStringLiteral("OLD"), 2), QStringList({QStringLiteral("10000=A x 1")}));
    // B is missing in company 2: one incidence, nothing written.
    const QString missing
        = run({.group = admin, .currentCompany = 1, .destinationCompany = 2, .source = QStringLiteral("KIT")});
    EXPECT_TRUE(missing.contains(QStringLiteral("(De la Empresa: 2)"))) << missing.toStdString();
    // A exists in company 2, so it must not be reported; the empty list below shows that A's line
    // was not copied on its own either.
    EXPECT_EQ(missing.count(QStringLiteral("De la Empresa")), 1);
    EXPECT_TRUE(test::kitLineRows(*s_db, QStringLiteral("KIT"), 2).isEmpty());
    // Same company: a code is needed and may not be the source.
    EXPECT_EQ(
        run({.group = admin, .currentCompany = 1, .source = QStringLiteral("KIT")}), KitDestinationCodeRequiredText());
    // The code is compared without its outer spaces and without regard to case, so " kit " counts
    // as KIT.
    EXPECT_EQ(run({.group = admin,
                  .currentCompany = 1,
                  .source = QStringLiteral("KIT"),
                  .destinationCode = QStringLiteral(" kit ")}),
        KitSameDestinationText());
    EXPECT_EQ(run({.group = admin,
                  .currentCompany = 1,
                  .source = QStringLiteral("EMPTY"),
                  .destinationCode = QStringLiteral("K2")}),
        KitWithoutComponentsText());
    // Onto a kit with lines: No changes nothing, Yes replaces them.
    {
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrNo));
        EXPECT_EQ(run({.group = admin,
                      .currentCompany = 1,
                      .source = QStringLiteral("KIT"),
                      .destinationCode = QStringLiteral("K2"),
                      .ask = WindowAsk()}),
            QStringLiteral("abort"));
        EXPECT_EQ(boxes.texts(), QStringList({KitReplaceComponentsQuestion()}));
    }
    // K2 still has its own line, which covers both the refused copy from EMPTY and the answer No.
    EXPECT_EQ(test::kitLineRows(*s_db, QStringLiteral("K2")), QStringList({QStringLiteral("10000=KIT x 3")}));
    {
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrYes));
        EXPECT_EQ(run({.group = admin,
                      .currentCompany = 1,
                      .source = QStringLiteral("KIT"),
                      .destinationCode = QStringLiteral("K2"),
                      .ask = WindowAsk()}),
            QStringLiteral("ok K2@1"));
    }
    EXPECT_EQ(test::kitLineRows(*s_db, QStringLiteral("K2")),
        QStringList({QStringLiteral("10000=A x 2"), QStringLiteral("20000=B x 1")}));
    // A company the group is barred from: refused before anything is read.
    EXPECT_EQ(run({.group = QStringLiteral("VENTAS"),
                  .currentCompany = 1,
                  .destinationCompany = 2,
                  .source = QStringLiteral("NOTHING")}),
        CompanyNotAllowedText());
}

// ---- where used

TEST_F(KitEditingTest, WhereUsedListsEveryLevelWithTheMultipliedQuantity)
{
    TKitUsageQuery q(m_owner.get(), m_conn.get());
    // Gives each row as level, kit code, name and quantity. The query object is used again by the
    // next call, so its data set is read to the end and closed here.
    const auto rows = [&](const QString &element, KitUsageStatus status) {
        QStringList out;
        dataset::DataSet *ds = q.Open(1, element, status);
        for (ds->First(); !ds->Eof(); ds->Next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(ds->FieldByName(QStringLiteral("Nivel"))->AsInteger())
                       .arg(ds->FieldByName(QStringLiteral("Conjunto"))->AsString(),
                           ds->FieldByName(QStringLiteral("Nombre"))->AsString())
                       .arg(ds->FieldByName(QStringLiteral("Cant"))->AsFloat());
        q.Close();
        return out;
    };
    // A goes into KIT twice and KIT into K2 three times, so K2 appears at level 2 with 2 x 3 = 6.
    // OLD also uses A but is discontinued, so it is listed just under the other status.
    EXPECT_EQ(rows(QStringLiteral("A"), KitUsageStatus::Active),
        QStringList({QStringLiteral("1 KIT Mesa 2"), QStringLiteral("2 K2 Comedor 6")}));
    EXPECT_EQ(
        rows(QStringLiteral("A"), KitUsageStatus::Discontinued), QStringList({QStringLiteral("1 OLD Antiguo 1")}));
    EXPECT_TRUE(rows(QStringLiteral("EMPTY"), KitUsageStatus::Active).isEmpty());
}

// Outer spaces are dropped and the inner one becomes a wildcard, so "me sa" also finds "mesa",
// while blank input gives no condition at all. The ORs come without brackets, so a caller that
// adds other conditions with AND has to bracket the text.
TEST(KitFinderTest, SimpleSearchMatchesWordsInOrderOnFourColumns)
{
    EXPECT_EQ(KitFinderSearchCondition(QStringLiteral("  ")), QString());
    EXPECT_EQ(KitFinderSearchCondition(QStringLiteral(" me sa ")),
        QStringLiteral("Productos.Codigo LIKE '%me%sa%' OR Productos.Nombre LIKE '%me%sa%' OR Productos.Alias LIKE "
                       "'%me%sa%' OR Productos.Referencia LIKE '%me%sa%'"));
}

} // namespace
} // namespace talvo
