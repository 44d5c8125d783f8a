// The stock query objects on a small fixture: barcodes of products, units and
// variants; existence and movements; stock by variant; available batches;
// a batch's production date; a journal line filled from its product.
#include <QSqlQuery>

#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "stock/StockQueries.h"
#include "stock/dmDiarioMovProductos.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Runs the stock query objects against one fixture and compares their answers with figures worked
// out from the inserted rows. OpenDatabase loads the rows once for the suite; a test then builds
// its object on m_conn and checks the result, directly or by walking the returned data set. The
// rows include another company, an inactive warehouse, an expired batch, an empty batch number and
// a batch that nets to zero, so a missing filter shows up as a wrong total. A change to one
// movement can therefore move the expected figures of several tests.
class StockQueriesTest : public test::DataConnectionTest<StockQueriesTest> {
protected:
    // Tipo 0 adds stock and Tipo 1 takes it away, so batch L1 of company 1 holds 10 + 2 + 1 - 4 =
    // 9 and batch CERO holds 2 - 2 = 0. Products A and B share a barcode, which A's PACK unit
    // repeats, so the order of the barcode search is visible. The 100 units of company 2 would
    // stand out in a total that forgot the company.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("stock_queries"),
            QStringLiteral(
                "INSERT INTO Productos (Empresa, Codigo, Nombre, CodBarras, Atributo1, Atributo2, DimVariantes) VALUES"
                " (1, 'B', 'Beta', '8410000000017', NULL, NULL, 0), (1, 'A', 'Alfa', '8410000000017', 'ROJO',"
                " 'XL', 0), (1, 'C', 'Camisa', NULL, NULL, NULL, 2), (2, 'Z', 'Otra', '9999', NULL, NULL, 0);"
                " INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, EAN) VALUES"
                " (1, 'B', 'CAJA', '8410000000024'), (1, 'A', 'PACK', '8410000000017');"
                " INSERT INTO ProductosVariantesPrecios (Empresa, CodProducto, ClaveVariante, CodBarras) VALUES"
                " (1, 'C', 'AZUL:M', '8410000000031'), (1, 'C', 'AZUL:L', '8410000000048');"
                " INSERT INTO Almacenes (Empresa, Codigo, Descripcion, Activo) VALUES (1, 'A1', 'Uno', 1),"
                " (1, 'A2', 'Dos', 1), (1, 'BAJA', 'Inactivo', 0);"
                " INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Atributo1, Atributo2,"
                " NumeroSerie, FechaCaducidad, Unidades) VALUES"
                " (1, '2024-01-10', 0, 3, 'C', 'A1', 'AZUL', 'M', 'L1', '2024-12-31', 10),"
                " (1, '2024-01-05', 0, 3, 'C', 'A1', 'AZUL', 'M', 'L1', '2024-12-31', 2),"
                " (1, '2024-01-02', 0, 4, 'C', 'A1', 'AZUL', 'M', 'L1', '2024-12-31', 1),"
                " (1, '2024-02-01', 1, 5, 'C', 'A1', 'AZUL', 'M', 'L1', '2024-12-31', 4),"
                " (1, '2024-01-10', 0, 0, 'C', 'A2', 'AZUL', 'L', 'L2', '2024-06-30', 5),"
                " (1, '2024-01-10', 0, 0, 'C', 'A2', 'ROJO', 'M', 'L0', '2024-06-30', 3),"
                " (1, '2024-01-10', 0, 0, 'C', 'A1', 'ROJO', 'M', 'VIEJO', '2023-12-31', 6),"
                " (1, '2024-01-10', 0, 0, 'C', 'A1', 'ROJO', 'M', '', '2024-12-31', 7),"
                " (1, '2024-01-10', 0, 0, 'C', 'BAJA', 'ROJO', 'M', 'L9', '2024-12-31', 8),"
                " (1, '2024-01-10', 0, 0, 'C', 'A2', 'ROJO', 'M', 'CERO', '2024-12-31', 2),"
                " (1, '2024-01-11', 1, 0, 'C', 'A2', 'ROJO', 'M', 'CERO', '2024-12-31', 2),"
                " (2, '2024-01-10', 0, 0, 'C', 'A1', 'AZUL', 'M', 'L1', '2024-12-31', 100)"));
    }
};

TEST_F(StockQueriesTest, BarcodesResolveProductThenUnitThenVariant)
{
    struct Case {
        const char *code;
        bool found;
        QString product, unit, a1, a2, a3;
    };
    // The fourth code has spaces around it and must still match, so the lookup trims its input.
    // The last one contains quotes and must be compared as plain text, finding nothing. For a miss
    // all five result strings must be empty; a null QString and an empty one compare equal, so {}
    // covers both.
    const Case cases[] = {
        // A product barcode wins over a unit's; equal product barcodes give the lowest code.
        {"8410000000017", true, QStringLiteral("A"), {}, {}, {}, {}},
        {"8410000000024", true, QStringLiteral("B"), QStringLiteral("CAJA"), {}, {}, {}},
        {"8410000000031", true, QStringLiteral("C"), {}, QStringLiteral("AZUL"), QStringLiteral("M"), {}},
        {" 8410000000048 ", true, QStringLiteral("C"), {}, QStringLiteral("AZUL"), QStringLiteral("L"), {}},
        {"9999", false, {}, {}, {}, {}, {}}, // another company's
        {"", false, {}, {}, {}, {}, {}},
        {"x' OR ''='", false, {}, {}, {}, {}, {}},
    };
    // The company is fixed here for all later calls, and Execute leaves its results in the
    // object's own members, which is why one object is reused for the whole table.
    TkvBuscarPorEAN ean(m_owner.get(), m_conn.get(), 1);
    for (const Case &c : cases) {
        // A previous hit must not leak into this one's results.
        ASSERT_TRUE(ean.Execute(QStringLiteral("8410000000031")));
        EXPECT_EQ(ean.Execute(QString::fromLatin1(c.code)), c.found) << c.code;
        EXPECT_EQ(ean.Producto, c.product) << c.code;
        EXPECT_EQ(ean.UnidadMedida, c.unit) << c.code;
        EXPECT_EQ(QStringList({ean.Atributo1, ean.Atributo2, ean.Atributo3}), QStringList({c.a1, c.a2, c.a3}))
            << c.code;
    }
}

// TkvExisteProducto takes its company when built, TkvTieneMovimientos takes it with each call, so
// one object of the latter answers for both companies.
TEST_F(StockQueriesTest, ExistenceAndMovementsByCompany)
{
    TkvExisteProducto exists(m_owner.get(), m_conn.get(), 1);
    TkvTieneMovimientos moves(m_owner.get(), m_conn.get());
    EXPECT_TRUE(exists.Execute(QStringLiteral("A")));
    // Codes match without regard to case: only 'A' is stored.
    EXPECT_TRUE(exists.Execute(QStringLiteral("a")));
    // Z exists, but in company 2.
    EXPECT_FALSE(exists.Execute(QStringLiteral("Z")));
    EXPECT_FALSE(exists.Execute(QString()));
    EXPECT_TRUE(moves.Execute(1, QStringLiteral("C")));
    EXPECT_FALSE(moves.Execute(1, QStringLiteral("A")));
    // Company 2 has a movement of C and no product C, so the answer comes from the movements and
    // not from the product table.
    EXPECT_TRUE(moves.Execute(2, QStringLiteral("C")));
    EXPECT_FALSE(moves.Execute(2, QStringLiteral("B")));
}

// Movements are found by product through a number made from the code as
// the common collation sees it: a code typed in another case, with accents
// and an eñe, still finds them, and the lookups go through the indexes.
TEST_F(StockQueriesTest, MovementsOfAProductAreFoundInAnyCaseThroughTheIndex)
{
    // The row has a product code of its own, so it adds nothing to the totals of C that other
    // tests expect.
    s_db->exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades)"
                              " VALUES (1, '2024-03-01', 0, 0, 'Ñandú-x', 'A1', 4)"));
    TkvTieneMovimientos moves(m_owner.get(), m_conn.get());
    EXPECT_TRUE(moves.Execute(1, QStringLiteral("ñANDÚ-X")));
    // Case is ignored but accents and the eñe are not: NANDU-X is a different code.
    EXPECT_FALSE(moves.Execute(1, QStringLiteral("NANDU-X")));

    QSqlQuery plan(s_db->connection());
    // On a table this small the planner would choose a sequential scan whatever indexes exist. The
    // setting belongs to the session, so it covers both EXPLAIN statements run on this connection.
    ASSERT_TRUE(plan.exec(QStringLiteral("SET enable_seqscan = off")));
    // The key is compared to reach the index and the code itself to settle the match, since two
    // codes may give the same number.
    ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN SELECT Numero FROM Movimientos WHERE Empresa = 1 AND"
                                         " talvo_code_key(Producto) = talvo_code_key('ñandú-X') AND"
                                         " Producto = 'ñandú-X'")));
    QString text;
    while (plan.next())
        text += plan.value(0).toString() + u'\n';
    EXPECT_TRUE(text.contains(QLatin1String("ix_movimientos_producto")) && text.contains(QLatin1String("Index Cond")))
        << text.toStdString();
    // section() returns the text before the first "Filter", or all of it when there is none.
    // Finding hashtext there shows that the key is part of the index condition and is not merely
    // checked on rows already read.
    EXPECT_TRUE(text.section(QLatin1String("Filter"), 0, 0).contains(QLatin1String("hashtext"))) << text.toStdString();

    // A line's movements, as the line triggers look them up.
    ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN SELECT Numero FROM Movimientos WHERE Empresa = 1 AND Origen = 0 AND"
                                         " talvo_document_key(Documento) = talvo_document_key('7') AND"
                                         " Documento COLLATE \"C\" = '7' AND DocumentoLin = 1")));
    // Without this the first plan's text would still be there and could satisfy the checks on the
    // second.
    text.clear();
    while (plan.next())
        text += plan.value(0).toString() + u'\n';
    EXPECT_TRUE(text.contains(QLatin1String("ix_movimientos_origen")) && text.contains(QLatin1String("Index Cond")))
        << text.toStdString();
    EXPECT_TRUE(text.section(QLatin1String("Filter"), 0, 0).contains(QLatin1String("hashtext"))) << text.toStdString();
}

TEST_F(StockQueriesTest, StockByVariantsAndStockOfWithEmptyMeaningAny)
{
    TkvGetStockVariantes variants(m_owner.get(), m_conn.get());
    // An empty product gives no data set at all, so callers have to test for null before walking
    // the rows.
    EXPECT_EQ(variants.Open(1, QString()), nullptr);
    dataset::DataSet *rows = variants.Open(1, QStringLiteral("C"));
    ASSERT_NE(rows, nullptr);
    QStringList got;
    for (rows->First(); !rows->Eof(); rows->Next())
        got << rows->FieldByName(QStringLiteral("Atributo1"))->AsString() + u'/'
                + rows->FieldByName(QStringLiteral("Atributo2"))->AsString() + u'='
                + QString::number(rows->FieldByName(QStringLiteral("Stock"))->AsFloat());
    // Each figure adds up all warehouses of company 1, the inactive one included: ROJO/M is 3 + 6
    // + 7 + 8 + 0 = 24, where the 8 lies in BAJA.
    EXPECT_EQ(got, QStringList({QStringLiteral("AZUL/L=5"), QStringLiteral("AZUL/M=9"), QStringLiteral("ROJO/M=24")}));

    TqmStockProductoPorVariantes stock(m_owner.get(), m_conn.get());
    EXPECT_EQ(stock.StockOf(QString(), QString(), QString(), QString()), 0) << "closed";
    stock.Open(1, QStringLiteral("C"));
    struct Case {
        const char *warehouse, *a1, *a2;
        double stock;
    };
    // An empty argument leaves that column unfiltered. A1 holds 9 + 6 + 7 = 22, A2 holds 5 + 3 + 0
    // = 8, AZUL is 9 + 5 = 14 and M is 9 + 24 = 33. The lower-case a2 must find A2, and a
    // combination without movements gives 0, not an error.
    const Case cases[] = {
        {"", "", "", 38},
        {"A1", "", "", 22},
        {"a2", "", "", 8},
        {"", "AZUL", "", 14},
        {"", "", "M", 33},
        {"A2", "ROJO", "M", 3},
        {"A1", "AZUL", "L", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stock.StockOf(QString::fromLatin1(c.warehouse), QString::fromLatin1(c.a1), QString::fromLatin1(c.a2),
                      QString()),
            c.stock)
            << c.warehouse << ' ' << c.a1 << ' ' << c.a2;
    stock.Close();
    // After Close the object answers 0 again, as it did before Open, and does not keep the old
    // total of 38.
    EXPECT_EQ(stock.StockOf(QString(), QString(), QString(), QString()), 0);
}

TEST_F(StockQueriesTest, AvailableBatchesInExpiryOrderWithoutExpiredEmptyZeroOrInactive)
{
    TqpLotesDisponibles batches(m_owner.get(), m_conn.get(), 1);
    // Reopens the same object for each call and copies the rows into strings before returning, so
    // no result depends on a data set that the next Open replaces.
    auto list = [&](const QString &warehouse, QDate date) {
        QStringList out;
        dataset::DataSet *rows = batches.Open(warehouse, QStringLiteral("C"), date);
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("NumeroSerie"))->AsString() + u' '
                    + rows->FieldByName(QStringLiteral("FechaCaducidad"))->AsDateTime().date().toString(Qt::ISODate)
                    + u' ' + rows->FieldByName(QStringLiteral("Almacen"))->AsString() + u' '
                    + QString::number(rows->FieldByName(QStringLiteral("Stock"))->AsFloat());
        return out;
    };
    // A batch is still available on its expiry date: L0 and L2 expire on the very day asked for.
    // They share that date and come in batch number order, ahead of L1, which expires later. VIEJO
    // has expired, one row has no batch number, L9 lies in an inactive warehouse and CERO has no
    // stock left.
    EXPECT_EQ(list(QString(), QDate(2024, 6, 30)),
        QStringList({QStringLiteral("L0 2024-06-30 A2 3"), QStringLiteral("L2 2024-06-30 A2 5"),
            QStringLiteral("L1 2024-12-31 A1 9")}));
    // VIEJO expired on 2023-12-31, one day before the date asked for, so only L1 remains in A1.
    EXPECT_EQ(list(QStringLiteral("A1"), QDate(2024, 1, 1)), QStringList({QStringLiteral("L1 2024-12-31 A1 9")}));
    // L0 and L2 expired the day before, and CERO, still in date, nets to zero: the result is an
    // open data set without rows, not null.
    EXPECT_EQ(list(QStringLiteral("A2"), QDate(2024, 7, 1)), QStringList());
}

TEST_F(StockQueriesTest, ProductionDateOfABatchIsItsFirstProductionEntry)
{
    TkvGetFechaProduccionLote date(m_owner.get(), m_conn.get(), 1);
    const QDateTime expiry(QDate(2024, 12, 31), QTime(0, 0));
    // L1 has entries with Origen 3 on 10 and 5 January and one with Origen 4 on 2 January. The
    // earliest overall is therefore not the answer; the earliest with Origen 3 is.
    EXPECT_EQ(date.Execute(QStringLiteral("C"), expiry, QStringLiteral("L1")).date(), QDate(2024, 1, 5));
    // An invalid expiry means any expiry, while a valid one has to match the batch, as the next
    // check shows.
    EXPECT_EQ(date.Execute(QStringLiteral("C"), QDateTime(), QStringLiteral("L1")).date(), QDate(2024, 1, 5));
    EXPECT_FALSE(
        date.Execute(QStringLiteral("C"), QDateTime(QDate(2025, 1, 1), QTime()), QStringLiteral("L1")).isValid());
    EXPECT_FALSE(date.Execute(QStringLiteral("C"), expiry, QStringLiteral("L2")).isValid()) << "no production entry";
    EXPECT_FALSE(date.Execute(QString(), expiry, QStringLiteral("L1")).isValid());
    EXPECT_FALSE(date.Execute(QStringLiteral("C"), expiry, QStringLiteral(" ")).isValid());
}

TEST_F(StockQueriesTest, AJournalLineTakesNameAndAttributesOrTheVariantDimensions)
{
    auto *products = create<TdcProductos>();
    auto *line = create<TdcDiarioMovProductosLin>();
    // The line stays an unsaved new record throughout, and both fills write into it.
    line->OpenAndAppend();
    ASSERT_TRUE(products->SelectByPK(QStringLiteral("A")));
    FillStockJournalLineFromProduct(*line, *products);
    EXPECT_EQ(line->Descripcion->AsString(), QStringLiteral("Alfa"));
    EXPECT_EQ(line->Atributo1->AsString(), QStringLiteral("ROJO"));
    EXPECT_EQ(line->Atributo2->AsString(), QStringLiteral("XL"));
    EXPECT_EQ(line->DimVariantes->AsInteger(), 0);
    ASSERT_TRUE(products->SelectByPK(QStringLiteral("C")));
    // Filling the same line a second time is the point: C has null attributes, which must
    // overwrite ROJO and XL.
    FillStockJournalLineFromProduct(*line, *products);
    EXPECT_EQ(line->Descripcion->AsString(), QStringLiteral("Camisa"));
    EXPECT_TRUE(line->Atributo1->IsNull()) << "the previous product's attributes are gone";
    EXPECT_TRUE(line->Atributo2->IsNull());
    EXPECT_EQ(line->DimVariantes->AsInteger(), 2);
    // Drops the appended record, so the test stores no journal line.
    line->Cancel();
}

} // namespace
} // namespace talvo
