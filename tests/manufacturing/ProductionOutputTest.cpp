// The output lines of an order: the rejection rule, the package and quantity
// rules, what a post checks (the order's date, "es 0", the stock entry on
// the order's date), who may delete a line, new lines and the bulk commands.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "framework/data/fwExceptions.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR550E.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Runs the output rules of an order against a test database, using two products with different
// packages, tolerances and barcodes. The open helper stores an order with its lines, attaches the
// rules to the shared header and only then selects the order; tests work on the lines through
// rules->Lines(). Questions the rules raise go to a handler that records them and replies from a
// queue, so a test must fill the queue before the action that asks. Results are read from the
// fields while editing, or from the database after a post.
class ProductionOutputTest : public test::DataConnectionTest<ProductionOutputTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_output"));
        test::TestDatabase &db = *s_db;
        test::FxMasterCompany company;
        // The first parameter gives new lines their warehouse. The second sets the character that
        // marks typed text as coming from a reader, as in "#CJ-O".
        company.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("TPVCharLectorOptico=#")};
        test::writeCompany(db, company);
        test::writeWarehouse(db, {1, QStringLiteral("Central"), QStringLiteral("Central"), {}, true});
        for (const char *code : {"KIT", "OTRO"})
            test::writeProductionProduct(db, {.code = QString::fromLatin1(code)});
        // KIT gets 6 per package and tolerances of 1 to 8, which the editing test expects back.
        // OTRO can be found by its own barcode or by the EAN of its CAJA unit, which the test of
        // typed products tells apart.
        db.exec(QStringLiteral("UPDATE Productos SET CantPorEnvase = 6, RechazoToleranciaMin = 1,"
                               " RechazoToleranciaMax = 8 WHERE Codigo = 'KIT';"
                               " UPDATE Productos SET CodBarras = '8412345678905' WHERE Codigo = 'OTRO';"
                               " INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, EAN)"
                               " VALUES (1, 'OTRO', 'CAJA', 'CJ-O')"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<ProductionOutputTest>::SetUp();
        // The stock entry test leaves a protected period in the shared database. It is removed
        // before each test, or orders of March 2026 could be refused as locked.
        s_db->exec(QStringLiteral("UPDATE Empresa SET PeriodoProtegido = NULL WHERE ID = 1"));
        // The settings are held in memory, so a change made by SQL counts only after this reload.
        // It needs the connection that the base SetUp provides.
        ReloadCompanySettings(m_conn.get());
        m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
            m_owner.get(), QStringLiteral("Cab"), m_conn.get(), context());
    }
    void TearDown() override
    {
        test::DataConnectionTest<ProductionOutputTest>::TearDown();
        ClearCompanySettings();
    }

    static TfwContext context()
    {
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        return c;
    }

    TProductionOutput *open(const QString &numero, const QList<test::FxOutputLine> &lines, int state = 1,
        const QString &date = QStringLiteral("2026-03-02"), const QString &lot = {})
    {
        // The order and its lines must be stored before the header is selected at the end, since
        // that selection is what brings them in.
        test::writeProductionOrder(*s_db, {.number = numero, .date = date, .state = state, .lot = lot});
        for (const test::FxOutputLine &line : lines)
            test::writeOutputLine(*s_db, numero, line);
        auto *rules = new TProductionOutput(m_owner.get(), m_header, {.AccesoAreasRestingidas = true});
        // An empty queue answers 1, which lets the action go on; a test queues 0 to refuse. Each
        // question is recorded first, so it can be checked even when the action is then aborted.
        rules->Ask = [this](const TfwRuleNote &note) {
            m_asked << note;
            return m_answers.isEmpty() ? 1 : m_answers.takeFirst();
        };
        // Selected only after the rules and their question handler are in place, so that the rules
        // are attached when the order arrives.
        m_header->SelectByPK(numero);
        return rules;
    }

    static QStringList rows(const QString &sql) { return test::FirstColumn(s_db->connection(), sql); }
    static QStringList stored(const QString &numero, const QString &columns)
    {
        // Passing both values in one arg call substitutes them together, so a percent sign in the
        // columns is not taken for a place marker. The sort makes the list comparable line by
        // line.
        return rows(QStringLiteral("SELECT %1 FROM OrdenesProduccionEnt WHERE Numero = '%2' ORDER BY Linea")
                        .arg(columns, numero));
    }
    static QString stopText(const std::function<void()> &run)
    {
        // Only messages are turned into text. A test that expects an abort checks for EAbort
        // itself.
        try {
            run();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
    static QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

    TdcOrdenesProduccionCab *m_header = nullptr;
    QList<TfwRuleNote> m_asked;
    QList<int> m_answers;
};

// The share is rejected / produced x 100, so 10 of 200 is 5. The result is 0 when the share lies
// within the two tolerances, limits included, and 1 when it is below or above.
TEST_F(ProductionOutputTest, TheRejectionIsAShareOfTheProducedQuantityJudgedByTheTolerances)
{
    struct Case {
        const char *produced;
        const char *rejected;
        double min;
        double max;
        double percent;
        int result;
    };
    // With nothing produced but something rejected the share is taken as 100, which avoids a
    // division by zero. That passes with a maximum of 100 and fails with 50. A share of 0 also
    // fails when the minimum is 2.
    const Case cases[] = {
        {"0", "12.5", 0, 100, 100, 0},
        {"0", "12.5", 0, 50, 100, 1},
        {"200", "10", 0, 10, 5, 0},
        {"200", "10", 6, 10, 5, 1},
        {"200", "0", 2, 10, 0, 1},
        {"200", "0", 0, 10, 0, 0},
    };
    TProductionOutput *rules = open(QStringLiteral("REJ"), {{.line = 100000, .product = "KIT", .needed = "200"}});
    TdcOrdenesProduccionEnt &l = *rules->Lines();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.produced) + " " + c.rejected);
        l.Edit();
        // Set after Edit, because Edit puts the product's tolerances of 1 and 8 into a line that
        // has none. The quantities come last and bring about the calculation.
        l.PorcToleranciaMin->setAsFloat(c.min);
        l.PorcToleranciaMax->setAsFloat(c.max);
        l.Cantidad->setAsCurrency(Currency::parse(QString::fromLatin1(c.produced)));
        l.CantidadRechazo->setAsCurrency(Currency::parse(QString::fromLatin1(c.rejected)));
        EXPECT_DOUBLE_EQ(l.PorcRechazo->AsFloat(), c.percent);
        EXPECT_EQ(l.ResultadoRechazo->AsInteger(), c.result);
        // The rejected units follow the rejected quantity one to one on this line.
        EXPECT_EQ(l.UnidadesRechazo->AsCurrency(), Currency::parse(QString::fromLatin1(c.rejected)));
        // Nothing is stored, so each case starts from the same line.
        l.Cancel();
    }
}

TEST_F(ProductionOutputTest, PackagesChangeUnitsAndQuantityOnly)
{
    TProductionOutput *rules = open(QStringLiteral("PKG"), {{.line = 100000, .product = "KIT", .needed = "10"}});
    TdcOrdenesProduccionEnt &l = *rules->Lines();
    l.Edit();
    l.CantPorEnvase->setAsFloat(4);
    l.Precio->setAsCurrency(Currency::fromInt(2));
    l.CantidadRechazo->setAsCurrency(Currency::fromInt(1));
    // The amount and the share are remembered before the packages change. Comparing with them
    // later shows that this path recalculates neither.
    const Currency amount = l.Importe->AsCurrency();
    const double percent = l.PorcRechazo->AsFloat();
    // 3 packages of 4 give 12, written to both the units and the quantity. Entering the quantity
    // directly would also have recalculated the amount.
    l.Envases->setAsFloat(3);
    EXPECT_EQ(l.Unidades->AsCurrency(), Currency::fromInt(12));
    EXPECT_EQ(l.Cantidad->AsCurrency(), Currency::fromInt(12));
    EXPECT_EQ(l.Importe->AsCurrency(), amount);
    EXPECT_DOUBLE_EQ(l.PorcRechazo->AsFloat(), percent);
    // 2 rejected packages of 4 give 8. The share still holds the value from a rejected quantity of
    // 1, as packages do not touch it.
    l.EnvasesRechazados->setAsFloat(2);
    EXPECT_EQ(l.UnidadesRechazo->AsCurrency(), Currency::fromInt(8));
    EXPECT_EQ(l.CantidadRechazo->AsCurrency(), Currency::fromInt(8));
    EXPECT_DOUBLE_EQ(l.PorcRechazo->AsFloat(), percent);
    l.Cancel();

    // The produced quantity gives its units, packages, date and amount.
    l.Edit();
    l.CantPorEnvase->setAsFloat(4);
    l.Precio->setAsCurrency(Currency::fromInt(2));
    // This is the opposite direction: 8 units make 8 / 4 = 2 packages, and the amount is 8 x 2 =
    // 16. The line had no date, so it takes today's.
    l.Cantidad->setAsCurrency(Currency::fromInt(8));
    EXPECT_EQ(l.Unidades->AsCurrency(), Currency::fromInt(8));
    EXPECT_DOUBLE_EQ(l.Envases->AsFloat(), 2);
    EXPECT_EQ(l.Importe->AsCurrency(), Currency::fromInt(16));
    EXPECT_EQ(l.Fecha->AsDate(), QDate::currentDate());
    l.Cancel();
}

TEST_F(ProductionOutputTest, ALineDatedBeforeTheOrderIsRefusedAndOneWithoutDateSkipsTheDateChecks)
{
    TProductionOutput *rules = open(QStringLiteral("DAT"), {{.line = 100000, .product = "KIT", .needed = "10"}});
    TdcOrdenesProduccionEnt &l = *rules->Lines();
    l.Edit();
    l.Cantidad->setAsCurrency(Currency::fromInt(5));
    // The date is set after the quantity, because entering a quantity fills an empty date with
    // today's. 1 March is one day before the order's date.
    l.Fecha->setValue(day(2026, 3, 1));
    EXPECT_EQ(
        stopText([&] { l.Post(); }), QStringLiteral("La Fecha de Entrada no puede ser inferior a la Fecha de la OP"));
    l.Cancel();

    // Without a date nothing is asked, with one a quantity of 0 is confirmed first.
    l.Edit();
    // Changes a field that has no part in the quantity rules, so that there is something to post
    // while the date stays empty.
    l.Comentario->setAsString(QStringLiteral("sin fecha"));
    l.Post();
    EXPECT_TRUE(m_asked.isEmpty());
    l.Edit();
    l.Fecha->setValue(day(2026, 3, 3));
    // The 0 declines the confirmation, and the post then ends in an abort instead of a message.
    m_answers = {0};
    EXPECT_THROW(l.Post(), EAbort);
    ASSERT_EQ(m_asked.size(), 1);
    EXPECT_EQ(m_asked.first().Text, QStringLiteral("Cantidad Producida: es 0"));
    l.Cancel();
    // The aborted post stored nothing: the line still has no date, although the earlier post of
    // the comment went through.
    EXPECT_EQ(stored(QStringLiteral("DAT"), QStringLiteral("COALESCE(CAST(Fecha AS date)::text, '-')")),
        QStringList {QStringLiteral("-")});
}

TEST_F(ProductionOutputTest, TheStockEntryIsCheckedOnTheOrdersDate)
{
    // The lock falls between the order's date and the line's: the entry is
    // refused as the order's.
    TProductionOutput *rules = open(QStringLiteral("STK"), {{.line = 100000, .product = "KIT", .needed = "10"}});
    // The order is of 2 March and the line of 6 March, with the lock at 4 March. Judged by its own
    // date the line would pass, so a refusal can only come from the order's date.
    s_db->exec(QStringLiteral("UPDATE Empresa SET PeriodoProtegido = '2026-03-04' WHERE ID = 1"));
    ReloadCompanySettings(m_conn.get());
    TdcOrdenesProduccionEnt &l = *rules->Lines();
    l.Edit();
    l.Fecha->setValue(day(2026, 3, 6));
    l.Cantidad->setAsCurrency(Currency::fromInt(10));
    EXPECT_TRUE(stopText([&] { l.Post(); }).startsWith(QStringLiteral("Periodo Bloqueado")));
    l.Cancel();
    // With the lock moved back to 1 March the order's date is free, and the very same entry is
    // stored.
    s_db->exec(QStringLiteral("UPDATE Empresa SET PeriodoProtegido = '2026-03-01' WHERE ID = 1"));
    ReloadCompanySettings(m_conn.get());
    l.Edit();
    l.Fecha->setValue(day(2026, 3, 6));
    l.Cantidad->setAsCurrency(Currency::fromInt(10));
    l.Post();
    EXPECT_EQ(stored(QStringLiteral("STK"), QStringLiteral("Cantidad || ' ' || Unidades")),
        QStringList {QStringLiteral("10.0000 10.0000")});
}

TEST_F(ProductionOutputTest, OnlyAHandLineIsDeletedAndANewLineCopiesProductAndTheOrdersBatch)
{
    TProductionOutput *rules = open(QStringLiteral("NEW"), {{.line = 100000, .product = "KIT", .needed = "10"}}, 1,
        QStringLiteral("2026-03-02"), QStringLiteral("LOTE9"));
    TdcOrdenesProduccionEnt &l = *rules->Lines();
    // The line that came with the order cannot be deleted, while the one appended below can.
    EXPECT_EQ(stopText([&] { l.Delete(); }), QStringLiteral("No es posible eliminar esta línea."));

    l.Append();
    // The new number is the last one plus 10000, so 100000 is followed by 110000.
    EXPECT_EQ(l.Linea->AsInteger(), 110000);
    EXPECT_EQ(l.Producto->AsString(), QStringLiteral("KIT"));
    EXPECT_EQ(l.Descripcion->AsString(), QStringLiteral("Nombre KIT"));
    EXPECT_EQ(l.NumeroSerie->AsString(), QStringLiteral("LOTE9"));
    EXPECT_EQ(l.Almacen->AsString(), QStringLiteral("Central"));
    // The package size is not copied from the product, which has 6; a new line starts with 1.
    EXPECT_DOUBLE_EQ(l.CantPorEnvase->AsFloat(), 1);
    l.Post();
    // Puts the cursor on the new line first. A delete on the order's own line would be refused.
    ASSERT_TRUE(l.DataSet()->Locate(QStringLiteral("Linea"), 110000));
    l.Delete();
    EXPECT_EQ(stored(QStringLiteral("NEW"), QStringLiteral("Linea")), QStringList {QStringLiteral("100000")});

    // A planned order takes no line.
    TProductionOutput *planned = open(QStringLiteral("PLN"), {{.line = 100000, .product = "KIT"}}, 0);
    EXPECT_EQ(stopText([&] { planned->Lines()->Append(); }), QStringLiteral("O.P. NO LANZADA"));
}

TEST_F(ProductionOutputTest, TheBulkCommandsAssignClearTakeTheBatchAndAlignTheDates)
{
    TProductionOutput *rules = open(QStringLiteral("BLK"),
        {{.line = 100000, .product = "KIT", .needed = "10"}, {.line = 110000, .product = "KIT", .needed = "0"}}, 1,
        QStringLiteral("2026-03-02"), QStringLiteral("L24"));
    const QString columns
        = QStringLiteral("Linea || ' ' || Cantidad || ' ' || Unidades || ' ' || COALESCE(NumeroSerie, '-')");
    // Each line gets its needed amount as quantity and units, so the second stays at 0. The batch
    // is not touched, and nothing is asked.
    rules->AssignAll();
    EXPECT_TRUE(m_asked.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("BLK"), columns),
        (QStringList {QStringLiteral("100000 10.0000 10.0000 -"), QStringLiteral("110000 0.0000 0.0000 -")}));

    // The line with 0 units raises the question, and the answer 0 stops the closing with an abort.
    m_answers = {0};
    EXPECT_THROW(rules->CheckBeforeClose(), EAbort);
    EXPECT_EQ(m_asked.last().Text,
        QStringLiteral("En la tabla del Resultado hay líneas con Unidades = 0 ¿Confirma el Cierre?"));

    // The order's batch goes to both lines, including the one with nothing produced, and the
    // quantities stay as they were.
    rules->ApplyOrderLot();
    EXPECT_EQ(stored(QStringLiteral("BLK"), columns),
        (QStringList {QStringLiteral("100000 10.0000 10.0000 L24"), QStringLiteral("110000 0.0000 0.0000 L24")}));

    // Only the dated line of another day is asked about, once.
    m_asked.clear();
    rules->AlignDatesToOrder();
    ASSERT_EQ(m_asked.size(), 1);
    EXPECT_EQ(m_asked.first().Text,
        QStringLiteral("La Fecha Entrada es diferente a la fecha de la OP ¿Desea que sean iguales?"));
    // The first line moves to the order's date. The second has no date and keeps none, as aligning
    // does not fill empty dates.
    EXPECT_EQ(stored(QStringLiteral("BLK"), QStringLiteral("COALESCE(CAST(Fecha AS date)::text, '-')")),
        (QStringList {QStringLiteral("2026-03-02"), QStringLiteral("-")}));

    // Clearing resets quantities, units, batch and date but keeps both lines in the order.
    rules->ClearOutput();
    EXPECT_EQ(stored(QStringLiteral("BLK"), columns + QStringLiteral(" || ' ' || COALESCE(CAST(Fecha AS text), '-')")),
        (QStringList {QStringLiteral("100000 0.0000 0.0000 - -"), QStringLiteral("110000 0.0000 0.0000 - -")}));
}

TEST_F(ProductionOutputTest, EditingTakesTheProductsTolerancesWhenTheLineHasNone)
{
    TProductionOutput *rules = open(QStringLiteral("TOL"), {{.line = 100000, .product = "KIT", .needed = "10"}});
    TdcOrdenesProduccionEnt &l = *rules->Lines();
    // The line was written without tolerances, so Edit takes 1 and 8 from the product. They are in
    // the row being edited only, and Cancel drops them again.
    l.Edit();
    EXPECT_DOUBLE_EQ(l.PorcToleranciaMin->AsFloat(), 1);
    EXPECT_DOUBLE_EQ(l.PorcToleranciaMax->AsFloat(), 8);
    l.Cancel();
}

TEST_F(ProductionOutputTest, TheProductTypedIsAReaderScanOrACodeButNeverABarcode)
{
    struct Case {
        const char *typed;
        const char *product; // null: refused
        const char *unit;
    };
    // "#CJ-O" is read as a scan and gives both the product and the unit of that EAN. "otro" is
    // found as a code regardless of case. The bare barcode is refused although OTRO carries it,
    // and so is a scan that matches nothing.
    const Case cases[] = {
        {"#CJ-O", "OTRO", "CAJA"},
        {"otro", "OTRO", "UD"},
        {"8412345678905", nullptr, nullptr},
        {"#NADA", nullptr, nullptr},
    };
    TProductionOutput *rules = open(QStringLiteral("TXT"), {{.line = 100000, .product = "KIT"}});
    TdcOrdenesProduccionEnt &l = *rules->Lines();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        l.Edit();
        // setText takes the same path as typing, where the text is interpreted; the refusal comes
        // from here and not from a post.
        const QString text = stopText([&] { l.Producto->setText(QString::fromLatin1(c.typed)); });
        if (c.product) {
            EXPECT_EQ(text, QString());
            EXPECT_EQ(l.Producto->AsString(), QString::fromLatin1(c.product));
            EXPECT_EQ(l.UnidadMedida->AsString(), QString::fromLatin1(c.unit));
        } else {
            EXPECT_NE(text, QString());
            // A refused text must leave the line's former product in place.
            EXPECT_EQ(l.Producto->AsString(), QStringLiteral("KIT"));
        }
        l.Cancel();
    }
}

} // namespace
} // namespace talvo
