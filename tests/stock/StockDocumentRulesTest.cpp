// The stock journal and transfer as documents, without any window: the
// period lock and the stock check as notes, the shortage as a question, and
// the context's company rather than the session's.
#include <QSqlQuery>
#include <QSqlRecord>

#include "framework/data/fwExceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockDocumentRules.h"
#include "stock/dmDiarioMovProductos.h"
#include "stock/dmTraspasosProductos.h"
#include "stock/kvStock.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Drives the stock journal and the stock transfer through their datasets, the way an entry form
// would, and checks what posting a line does. A test opens a document with start(), leaves a
// filled line pending with line(), and then posts it to see whether it is stored, refused with a
// text, or put to the document's Resolver as a question. The companies, warehouses and products
// are written once per suite, while documents, movements, stocks and counters are reset before
// each test. The expected number of a first document and the stock on hand both rest on that
// reset.
QString lockText(const QDate &date)
{
    return QStringLiteral("Periodo Bloqueado: No se Permite Modificar o Realizar nuevos movimientos de Almacen con "
                          "fecha inferior al ")
        + DateToStr(date);
}

// Holds two companies with opposite rules on negative stock, so that a check made with the wrong
// company's settings gives a visibly different answer. The helpers build documents in steps, which
// lets a test look at the state between filling a line and posting it.
class StockDocumentRulesTest : public test::DataConnectionTest<StockDocumentRulesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("stock_document_rules"));
        // Company 1 lets stock go negative and warns; company 2 refuses it.
        test::FxMasterCompany one;
        one.parameters = {QStringLiteral("AvisaStockNegativo=-1"), QStringLiteral("PermiteSalidaStockNegativo=-1")};
        test::writeCompany(*s_db, one);
        test::FxMasterCompany two;
        two.id = 2;
        two.parameters = {QStringLiteral("PermiteSalidaStockNegativo=0")};
        test::writeCompany(*s_db, two);
        // The two lock dates differ so that they can be told apart: 1 May 2024 is open in company
        // 1 and locked in company 2.
        s_db->exec(QStringLiteral("UPDATE Empresa SET PeriodoProtegido = '2024-01-01' WHERE ID = 1;"
                                  "UPDATE Empresa SET PeriodoProtegido = '2024-06-01' WHERE ID = 2"));
        // The last value marks the warehouse as active, and BAJA is the inactive one. A1 exists in
        // both companies, whereas P1 belongs to company 1 and P2 to company 2.
        test::writeWarehouse(*s_db, {1, QStringLiteral("A1"), QStringLiteral("Uno"), QString(), true});
        test::writeWarehouse(*s_db, {1, QStringLiteral("A2"), QStringLiteral("Dos"), QString(), true});
        test::writeWarehouse(*s_db, {1, QStringLiteral("BAJA"), QStringLiteral("De baja"), QString(), false});
        test::writeWarehouse(*s_db, {2, QStringLiteral("A1"), QStringLiteral("Uno"), QString(), true});
        test::FxProduct p1;
        p1.code = QStringLiteral("P1");
        test::writeProduct(*s_db, p1);
        test::FxProduct p2;
        p2.company = 2;
        p2.code = QStringLiteral("P2");
        test::writeProduct(*s_db, p2);
    }
    // The SELECT pairs two companies with three counter codes and so writes six counters, each
    // with A000000 as the last number used. The next number is then A000001, which the tables
    // store as 1000001. The company settings are loaded again at the end so that they match this
    // test's connection and data.
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM DiarioMovProductosLin; DELETE FROM DiarioMovProductosCab;"
                                  " DELETE FROM TraspasosProductosLin; DELETE FROM TraspasosProductosCab;"
                                  " DELETE FROM Movimientos; DELETE FROM ProductosStocks; DELETE FROM Contadores;"
                                  "INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado,"
                                  " Incremento, Activo) SELECT e, c, 1, '2020-01-01', 'A000000', 1, 1"
                                  " FROM (VALUES (1), (2)) AS x(e), (VALUES (13), (14), (15)) AS k(c)"));
        ReloadCompanySettings(m_conn.get());
    }
    // The settings are cleared before the base class takes down what SetUp built, in the reverse
    // order of SetUp.
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    // The document is created with m_owner as its owner, so the tests keep a plain pointer and do
    // not delete it. The company goes in through the context, which is what lets one test work in
    // company 2 while the session stays in company 1.
    TStockJournalDocument *journal(int company = 1)
    {
        return new TStockJournalDocument(m_owner.get(), *m_conn, TfwContext {company, 0, 1});
    }
    // NewDocument comes first because it opens the header record that the date is then written to.
    // The document has its number after this, before anything is posted.
    static void start(TfwDocument *doc, const QDate &fecha)
    {
        doc->NewDocument();
        doc->Header()->DataSet()->FieldByName(QStringLiteral("Fecha"))->setAsDateTime(fecha.startOfDay());
    }
    // Fills a new line and leaves it unposted, so the caller decides when to post and which
    // outcome to expect. Type 0 is an entry and type 1 an exit. Unidades and Cantidad get the same
    // value, so no unit conversion enters into these tests.
    static void line(TStockJournalDocument *doc, int tipo, const char *producto, const char *almacen, int unidades)
    {
        dataset::DataSet *lines = doc->Lin()->DataSet();
        lines->Append();
        doc->Lin()->Tipo->setAsInteger(tipo);
        doc->Lin()->Producto->setAsString(QLatin1String(producto));
        doc->Lin()->Almacen->setAsString(QLatin1String(almacen));
        doc->Lin()->Unidades->setAsCurrency(Currency::fromInt(unidades));
        doc->Lin()->Cantidad->setAsCurrency(Currency::fromInt(unidades));
    }
    // The refusal's text of an action; empty when it went through.
    static QString refusal(const std::function<void()> &action)
    {
        // Only an EStop becomes a text. Another kind of exception passes through and fails the
        // test, so an unexpected error cannot be taken for a refusal.
        try {
            action();
        } catch (const EStop &e) {
            return e.message();
        }
        return QString();
    }
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    static QStringList journalLines()
    {
        return rows(QStringLiteral("SELECT Empresa, Numero, Linea, Tipo, Producto, Unidades FROM DiarioMovProductosLin"
                                   " ORDER BY Empresa, Numero, Linea"));
    }
};

TEST_F(StockDocumentRulesTest, AShortageIsAQuestionTheCallerAnswers)
{
    TStockJournalDocument *doc = journal();
    QList<TfwRuleNotes> asked;
    bool answer = false;
    // The answer is captured by reference, so setting it to true later changes the reply of this
    // same resolver. The notes are collected to show how often and about what it was asked.
    doc->Resolver = [&asked, &answer](const TfwRuleNotes &notes) {
        asked << notes;
        return answer;
    };
    start(doc, QDate(2024, 3, 1));
    EXPECT_EQ(doc->NumberText(), "A000001");
    line(doc, 0, "P1", "A1", 10);
    doc->Lin()->DataSet()->Post();
    EXPECT_TRUE(asked.isEmpty()) << "an entry is never short";

    // The stock is the 10 units just posted, so an exit of 12 is short by 2.
    line(doc, 1, "P1", "A1", 12);
    EXPECT_THROW(doc->Lin()->DataSet()->Post(), EAbort) << "the caller said no";
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked.at(0).Notes().size(), 1);
    const TfwRuleNote question = asked.at(0).Notes().at(0);
    EXPECT_EQ(question.Kind, TfwRuleKind::Question);
    EXPECT_EQ(
        question.Text, QStringLiteral("Stock insuficiente: hay 10 y se necesitan 12.\r\nProducto: P1\r\nAlmacen: A1"));
    EXPECT_EQ(question.Options, StockShortageOptions());
    EXPECT_EQ(question.Subject.toString(), "P1");
    EXPECT_EQ(journalLines(), QStringList {"1|1000001|1|0|P1|10"});

    answer = true;
    // The refused line is still pending with its values, so posting again needs no new input. With
    // the answer now yes the exit is stored, and the stock falls to 10 - 12 = -2.
    doc->Lin()->DataSet()->Post();
    EXPECT_EQ(journalLines(), QStringList({"1|1000001|1|0|P1|10", "1|1000001|2|1|P1|12"}));

    // Without anyone to ask, a shortage stops the line.
    doc->Resolver = nullptr;
    line(doc, 1, "P1", "A1", 1);
    EXPECT_THROW(doc->Lin()->DataSet()->Post(), EAbort);
    // The stopped line is still being edited and has to be dropped. The two lines stored earlier
    // must remain.
    doc->Lin()->DataSet()->Cancel();
    EXPECT_EQ(journalLines().size(), 2);
}

TEST_F(StockDocumentRulesTest, RefusalsOfTheHeaderAndTheLinesKeepTheDocumentOut)
{
    struct Case {
        const char *name;
        QDate fecha;
        const char *almacen;
        QString refusal;
    };
    // Each case breaks one rule and keeps the rest valid. The first date is one day before company
    // 1's lock, the closest date that must be refused.
    const Case cases[] = {
        {"a date before the period lock", QDate(2023, 12, 31), "A1", lockText(QDate(2024, 1, 1))},
        {"an inactive warehouse", QDate(2024, 3, 1), "BAJA",
            QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos en el Almacén: BAJA.")},
        {"an unknown warehouse", QDate(2024, 3, 1), "ZZ", QStringLiteral("El Almacén no existe: ZZ.")},
    };
    for (const Case &c : cases) {
        TStockJournalDocument *doc = journal();
        start(doc, c.fecha);
        line(doc, 0, "P1", c.almacen, 1);
        // It is the posting of the line that brings out the refusal, even when the fault lies in
        // the header's date.
        EXPECT_EQ(refusal([&] { doc->Lin()->DataSet()->Post(); }), c.refusal) << c.name;
        // The header must still be a new, unsaved record after the refusal, so that the user could
        // correct it and no document without lines is left in the table.
        EXPECT_EQ(doc->Header()->DataSet()->State(), dataset::DataSetState::Insert) << c.name;
        EXPECT_TRUE(rows(QStringLiteral("SELECT Numero FROM DiarioMovProductosCab")).isEmpty()) << c.name;
        // The pending line goes first and then the header it belongs to. Cancelling the unsaved
        // header is also what returns its number, which the counter check after the loop relies
        // on.
        doc->Lin()->DataSet()->Cancel();
        doc->Header()->DataSet()->Cancel();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 13")),
        QStringList {"A000000"})
        << "every number given back";
}

TEST_F(StockDocumentRulesTest, TheDocumentWorksInTheCompanyOfItsContext)
{
    // The session stays in company 1 throughout.
    ASSERT_EQ(int(CurrentCompany), 1);
    TStockJournalDocument *doc = journal(2);
    // This date would pass company 1's lock of 1 January, so the refusal can only come from the
    // settings of company 2.
    start(doc, QDate(2024, 5, 1));
    line(doc, 0, "P2", "A1", 5);
    EXPECT_EQ(refusal([&] { doc->Lin()->DataSet()->Post(); }), lockText(QDate(2024, 6, 1)))
        << "company 2's period lock";
    // Correcting the header's date is enough: the same pending line then posts without being
    // entered again.
    doc->Header()->DataSet()->FieldByName(QStringLiteral("Fecha"))->setAsDateTime(QDate(2024, 7, 1).startOfDay());
    doc->Lin()->DataSet()->Post();

    // The stock in company 2 is 5, so an exit of 9 is short. Here the shortage is a plain refusal
    // caught as EStop, not a question, because this company does not permit negative stock.
    line(doc, 1, "P2", "A1", 9);
    EXPECT_EQ(refusal([&] { doc->Lin()->DataSet()->Post(); }),
        QStringLiteral("Stock insuficiente: hay 5 y se necesitan 9.\r\nNo se permiten salidas con Stock Negativo."))
        << "company 2 refuses negative stock where company 1 allows it";
    doc->Lin()->DataSet()->Cancel();
    line(doc, 0, "P1", "A1", 1);
    EXPECT_EQ(refusal([&] { doc->Lin()->DataSet()->Post(); }), QStringLiteral("El Producto no existe: P1."))
        << "company 1's product is unknown in company 2";
    doc->Lin()->DataSet()->Cancel();

    EXPECT_EQ(journalLines(), QStringList {"2|1000001|1|0|P2|5"});
    // Posting the journal line also wrote its movement, and in company 2. The two refused lines
    // must have left none.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Producto, Unidades FROM Movimientos")), QStringList {"2|P2|5"});
    // Company 1's counter has to stay where it was, as the number was taken from the counter of
    // the document's company.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, UltimoUsado FROM Contadores WHERE Codigo = 13 ORDER BY 1")),
        QStringList({"1|A000000", "2|A000001"}));

    // The stock check on its own, for a product of another company.
    TkvStock other(nullptr, m_conn.get(), 2);
    // Asking for 5 out of 5 is the limit case: using up the whole stock is not a shortage.
    EXPECT_TRUE(other.Check(QStringLiteral("P2"), QStringLiteral("A1"), {}, {}, {}, {}, {}, Currency::fromInt(5),
        QDate(2024, 7, 2), 0, false, true));
    EXPECT_EQ(other.GetStock(QStringLiteral("P2"), QStringLiteral("A1")), Currency::fromInt(5));
    TkvStock session(nullptr, m_conn.get(), 1);
    // The 5 units belong to company 2, so the same check in company 1 fails even for a single
    // unit.
    EXPECT_FALSE(session.Check(QStringLiteral("P2"), QStringLiteral("A1"), {}, {}, {}, {}, {}, Currency::fromInt(1),
        QDate(2024, 7, 2), 0, false, true));
}

TEST_F(StockDocumentRulesTest, ATransferLineNeedsAnActiveDestinationAndTakesTheHeadersWarehouses)
{
    auto *doc = new TStockTransferDocument(m_owner.get(), *m_conn, TfwContext {1, 0, 1});
    start(doc, QDate(2024, 5, 2));
    doc->Cab()->AlmacenOrigen->setAsString(QStringLiteral("A1"));
    doc->Cab()->AlmacenDestino->setAsString(QStringLiteral("BAJA"));
    dataset::DataSet *lines = doc->Lin()->DataSet();
    // Appending copies both warehouses from the header into the line, so the header must be filled
    // before this. The inactive BAJA is accepted as a default and is refused only when the line is
    // posted.
    lines->Append();
    EXPECT_EQ(doc->Lin()->AlmacenOrigen->AsString(), "A1");
    EXPECT_EQ(doc->Lin()->AlmacenDestino->AsString(), "BAJA");
    EXPECT_FALSE(lines->Modified()) << "defaults are no change of the user's";
    doc->Lin()->Producto->setAsString(QStringLiteral("P1"));
    doc->Lin()->Unidades->setAsCurrency(Currency::fromInt(3));
    doc->Lin()->Cantidad->setAsCurrency(Currency::fromInt(3));
    // Refused before the shortage at the origin would be asked about.
    doc->Resolver = [](const TfwRuleNotes &) {
        ADD_FAILURE() << "nothing to ask about a refused line";
        return true;
    };
    EXPECT_EQ(refusal([&] { lines->Post(); }),
        QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos en el Almacén: BAJA."));
    // Only the line is changed and the header still says BAJA. The post below succeeds, which
    // shows that the check looks at the line's own destination.
    doc->Lin()->AlmacenDestino->setAsString(QStringLiteral("A2"));
    // P1 has no stock in this test, so moving 3 units out of A1 is a shortage. This resolver
    // agrees only if the notes really contain a question.
    doc->Resolver = [](const TfwRuleNotes &notes) { return notes.Has(TfwRuleKind::Question); };
    lines->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, AlmacenOrigen, AlmacenDestino FROM TraspasosProductosLin")),
        QStringList {"1000001|1|A1|A2"});
}

} // namespace
} // namespace talvo
