// The duplicate of a delivery note and the import of a note's lines: the
// comments on both notes, sources that are invoiced or historical left
// alone, what a copied line keeps and resets, a copy into another company
// that lists every finding and stores nothing, and an import that appends
// after the last line with packs for its units.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "sales/DeliveryNoteDuplicate.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/StockMirror.h"

namespace talvo::sales {
namespace {

// Both dates differ from the source's 2024-01-15. kToday stands in for the clock and kNewDate goes
// into the request, so a copy dated 2026-09-01 took its date from the request.
const QDate kToday(2026, 8, 3);
const QDate kNewDate(2026, 9, 1);

// The tests share one database opened for the suite. Master data is written once and not restored
// between tests, so a test that changes it needs its undo in SetUp, as is done for
// Almacenes.Activo.
class DeliveryNoteDuplicateTest : public test::DataConnectionTest<DeliveryNoteDuplicateTest> {
protected:
    // Company 2 gets customer 1, one warehouse and product P001. It lacks P002, P003 and the
    // warehouse TDA, and the copies into it rely on these gaps for their errors, so adding one of
    // them here changes the expected incidences.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_note_duplicate"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeCompany(*s_db, test::FxMasterCompany {.id = 2, .name = QStringLiteral("Empresa Dos")});
        for (int company : {1, 2}) {
            test::writeCustomer(*s_db, test::FxMasterCustomer {.company = company, .code = 1});
            test::writeWarehouse(*s_db, test::FxWarehouse {.company = company});
            test::writeProduct(*s_db, test::FxProduct {.company = company, .code = QStringLiteral("P001")});
        }
        test::writeProduct(*s_db, test::FxProduct {.code = QStringLiteral("P002")});
        test::writeProduct(*s_db, test::FxProduct {.code = QStringLiteral("P003")});
        test::writeWarehouse(*s_db, test::FxWarehouse {.company = 1, .code = QStringLiteral("TDA")});
        s_db->exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Almacen, Serie) VALUES"
                                  " (1, 'TIENDA', 'TDA', 1), (1, 'OFICINA', '', 1)"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<DeliveryNoteDuplicateTest>::SetUp();
        // Children are deleted before their parents. Emptying Contadores restarts the numbering,
        // which lets the tests expect A000001 by name. Activo goes back to 1 because two tests
        // switch warehouses off.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLinComponentes; DELETE FROM AlbaranesVentasLin;"
                                  " DELETE FROM AlbaranesVentasCab; DELETE FROM Contadores;"
                                  " UPDATE Almacenes SET Activo = 1; DELETE FROM Movimientos;"
                                  " DELETE FROM ProductosStocks"));
        // Company 1 has stock of its products; company 2 has none and warns
        // of the shortage.
        for (const char *product : {"P001", "P002"})
            for (const char *warehouse : {"Central", "TDA"})
                s_db->exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen,"
                                          " Unidades, Cantidad, PrecioNeto) VALUES (1, '2024-01-02', 0, 0, '%1',"
                                          " '%2', 100, 100, 4)")
                               .arg(QLatin1String(product), QLatin1String(warehouse)));
    }

    // Note N1 of customer 1: line 10000 of P001 with pending quantities, a
    // packaging link and a kit component; line 20000 without product; line
    // 30000 of `third`.
    void writeSource(
        int estado, const QString &comment = QStringLiteral("Fijo"), const QString &third = QStringLiteral("P002"))
    {
        test::FxSalesHeader h;
        h.numero = QStringLiteral("N1");
        h.estado = estado;
        test::writeSalesDocument(*s_db, h, {LineOf(10000), LineOf(20000, QString()), LineOf(30000, third)});
        // Operator 9 and the stamp of 2020 differ from what a run writes, so a change to the
        // source shows. The header UPDATE has no WHERE and touches all notes present: call this
        // before writing another note. A null comment is stored as NULL, which keeps "no comment"
        // apart from real text.
        s_db->exec(
            QStringLiteral("UPDATE AlbaranesVentasCab SET Comentario = %1, FechaActualizado = '2020-01-01',"
                           " Operador = 9, NumFactura = 'F9', NumPedido = 'P7', ImpresoPackingList = 1;"
                           "UPDATE AlbaranesVentasLin SET Descripcion = 'Pan', VinculoOrigen = 2,"
                           " Envases = 3 WHERE Linea = 10000;"
                           "INSERT INTO AlbaranesVentasLinComponentes (Empresa, Numero, Linea,"
                           " LineaComponente, Producto, Cantidad) VALUES (1, 'N1', 10000, 10000, 'P003', 2)")
                .arg(comment.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + comment + QLatin1Char('\'')));
    }

    std::unique_ptr<TDeliveryNoteDuplicate> duplicator()
    {
        auto d = std::make_unique<TDeliveryNoteDuplicate>(nullptr, m_conn.get(), 1, 5, QStringLiteral("ADMIN"));
        d->Today = [] { return kToday; };
        return d;
    }

    // The defaults ask for a plain copy: company 0 keeps the note in company 1, an empty centre
    // leaves centre and warehouse as they are, and series 0 keeps the source's series 1, which
    // numbers with the letter A.
    static TDeliveryNoteDuplicateRequest request(int empresa = 0, const QString &centro = QString(), int serie = 0)
    {
        return {.Numero = QStringLiteral("N1"),
            .Fecha = kNewDate,
            .SerieDestino = serie,
            .Centro = centro,
            .EmpresaDestino = empresa};
    }

    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    QStringList headers()
    {
        return rows(QStringLiteral("SELECT Empresa, Numero, Serie, Estado, to_char(Fecha, 'YYYY-MM-DD'),"
                                   " COALESCE(Comentario, ''), COALESCE(NumFactura, ''), COALESCE(NumPedido, ''),"
                                   " COALESCE(ImpresoPackingList, 0), Operador, COALESCE(Centro, ''), Almacen"
                                   " FROM AlbaranesVentasCab ORDER BY Empresa, Numero"));
    }
    QStringList mirror()
    {
        return test::StockMirrorDifferences(
            s_db->connection(), QStringLiteral("5"), test::DeliveryNoteMovementMirror());
    }

    TfwScriptedMessages messages;
};

// The state decides what happens to the source: in 0 and 1 its comment receives the number of the
// copy, in 2 and 3 it stays as it was. The copy names its source in all four states.
TEST_F(DeliveryNoteDuplicateTest, CommentsOnTheCopyAndOnTheSourceByItsState)
{
    struct Case {
        int estado;
        QString comment;
        QString copy;
        QString source;
    };
    // The new text follows the old one after ". ", so "Fijo" becomes "Fijo. Duplicado del Nº: N1".
    // With a NULL comment there is nothing to join and the text stands alone, without a leading
    // dot.
    const QList<Case> cases {
        {0, QStringLiteral("Fijo"), QStringLiteral("Fijo. Duplicado del Nº: N1"),
            QStringLiteral("Fijo. Generado Duplicado en al Nº: A000001")},
        {1, QString(), QStringLiteral("Duplicado del Nº: N1"), QStringLiteral("Generado Duplicado en al Nº: A000001")},
        {2, QStringLiteral("Fijo"), QStringLiteral("Fijo. Duplicado del Nº: N1"), QStringLiteral("Fijo")},
        {3, QString(), QStringLiteral("Duplicado del Nº: N1"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.estado);
        // gtest has already run this once for the test. Without the repeat, the N1 of the previous
        // case would still be there and the counter would go on to A000002.
        SetUp();
        writeSource(c.estado, c.comment);
        QString made;
        ASSERT_TRUE(duplicator()->Run(request(), made));
        EXPECT_EQ(made, QStringLiteral("A000001"));
        // The copy: new number, date, operator; Edición; no invoice nor
        // packing-list mark; the source's order kept.
        EXPECT_EQ(headers(),
            (QStringList {QStringLiteral("1|A000001|1|0|2026-09-01|%1||P7|0|5||Central").arg(c.copy),
                QStringLiteral("1|N1|1|%1|2024-01-15|%2|F9|P7|1|9||Central").arg(c.estado).arg(c.source)}));
        // The source's update stamp is kept.
        EXPECT_EQ(rows(QStringLiteral("SELECT to_char(FechaActualizado, 'YYYY-MM-DD') FROM AlbaranesVentasCab"
                                      " WHERE Numero = 'N1'")),
            QStringList {QStringLiteral("2020-01-01")});
    }
}

TEST_F(DeliveryNoteDuplicateTest, LinesKeepTheirNumbersAndKitComponentsAndMoveStock)
{
    writeSource(0);
    QString made;
    // Series 3 overrides the source's series 1, and the letter of the number follows it: C instead
    // of A.
    ASSERT_TRUE(duplicator()->Run(request(0, QString(), 3), made));
    EXPECT_EQ(made, QStringLiteral("C000001"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, COALESCE(Producto, ''), COALESCE(Descripcion, ''), Unidades,"
                                  " COALESCE(VinculoOrigen, 0), COALESCE(Envases, 0) FROM AlbaranesVentasLin"
                                  " WHERE Numero = 'C000001' ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P001|Pan|1|0|3"), QStringLiteral("20000|||1|0|0"),
            QStringLiteral("30000|P002||1|0|0")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, LineaComponente, Producto FROM AlbaranesVentasLinComponentes"
                                  " WHERE Numero = 'C000001'")),
        QStringList {QStringLiteral("10000|10000|P003")});
    EXPECT_EQ(mirror(), QStringList());
}

TEST_F(DeliveryNoteDuplicateTest, CentreWarehouseGoesToHeaderAndLines)
{
    writeSource(1);
    QString made;
    // The centre is sent with blanks around it and stored as "TIENDA". Its warehouse TDA replaces
    // the source's Central in the header and in the lines, the one without product included.
    ASSERT_TRUE(duplicator()->Run(request(0, QStringLiteral(" TIENDA ")), made));
    EXPECT_EQ(rows(QStringLiteral("SELECT Centro, Almacen FROM AlbaranesVentasCab WHERE Numero = 'A000001'")),
        QStringList {QStringLiteral("TIENDA|TDA")});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Almacen FROM AlbaranesVentasLin WHERE Numero = 'A000001'")),
        QStringList {QStringLiteral("TDA")});

    // A centre without warehouse changes only the centre.
    ASSERT_TRUE(duplicator()->Run(request(0, QStringLiteral("OFICINA")), made));
    EXPECT_EQ(rows(QStringLiteral("SELECT Centro, Almacen FROM AlbaranesVentasCab WHERE Numero = 'A000002'")),
        QStringList {QStringLiteral("OFICINA|Central")});
    // An unknown centre stops the run.
    EXPECT_THROW(duplicator()->Run(request(0, QStringLiteral("NADA")), made), MessageError);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab")), QStringList {QStringLiteral("3")});
}

TEST_F(DeliveryNoteDuplicateTest, AnotherCompanyListsEveryFindingAndStoresNothing)
{
    writeSource(0, QStringLiteral("Fijo"), QStringLiteral("P003"));
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasLin SET Producto = 'P002' WHERE Linea = 20000;"
                              "UPDATE AlbaranesVentasLin SET Almacen = 'TDA' WHERE Linea = 30000"));
    auto d = duplicator();
    QString made;
    EXPECT_FALSE(d->Run(request(2), made));
    EXPECT_TRUE(made.isEmpty());
    QStringList texts;
    for (int i = 0; i < d->Incidences()->Count(); ++i)
        texts << d->Incidences()->Items(i)->Text;
    // The shortage of the first line is a warning; the missing codes are
    // errors, in line order.
    ASSERT_EQ(texts.size(), 4) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(d->Incidences()->Items(0)->Kind, ikWarning);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Stock insuficiente")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("P002")));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("TDA")));
    EXPECT_TRUE(texts[3].contains(QStringLiteral("P003")));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(d->Incidences()->Items(i)->Kind, ikError);
    // In state 0 a successful run adds the copy's number to the source's comment, so a bare "Fijo"
    // shows that the source was left alone.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Numero, COALESCE(Comentario, '') FROM AlbaranesVentasCab")),
        QStringList {QStringLiteral("1|N1|Fijo")});
    // A counter row may exist, but none may hold a used number: a failed run must leave no gap in
    // the numbering.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Contadores WHERE UltimoUsado <> ''")),
        QStringList {QStringLiteral("0")});
    EXPECT_EQ(mirror(), QStringList());
}

TEST_F(DeliveryNoteDuplicateTest, AStockRefusalInTheTargetIsAnIncidenceAndNothingIsStored)
{
    writeSource(0, QStringLiteral("Fijo"), QStringLiteral("P001"));
    s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin WHERE Linea = 20000;"
                              "UPDATE Almacenes SET Activo = 0 WHERE Empresa = 2"));
    auto d = duplicator();
    QString made;
    EXPECT_FALSE(d->Run(request(2), made));
    ASSERT_GE(d->Incidences()->Count(), 1);
    EXPECT_EQ(d->Incidences()->Items(0)->Kind, ikError);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab WHERE Empresa = 2")),
        QStringList {QStringLiteral("0")});

    // With the warehouse active again the copy goes through; the shortage
    // warning alone does not stop it.
    s_db->exec(QStringLiteral("UPDATE Almacenes SET Activo = 1"));
    auto again = duplicator();
    ASSERT_TRUE(again->Run(request(2), made));
    // Two lines of P001, neither with stock in company 2, give one warning each.
    ASSERT_EQ(again->Incidences()->Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(again->Incidences()->Items(i)->Kind, ikWarning);
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Numero FROM AlbaranesVentasCab WHERE Empresa = 2")),
        QStringList {QStringLiteral("2|A000001")});
    // The component is copied although its product P003 does not exist in company 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasLinComponentes WHERE Empresa = 2")),
        QStringList {QStringLiteral("1")});
    EXPECT_EQ(mirror(), QStringList());
}

TEST_F(DeliveryNoteDuplicateTest, ImportAppendsAfterTheLastLineWithPacksForUnits)
{
    writeSource(0);
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasLin SET Unidades = 5, Envases = 0, CantPorEnvase = 0"
                              " WHERE Linea = 30000"));
    TDeliveryNoteLineImport import(nullptr, m_conn.get(), 1);
    // Into itself: a second copy of its own lines after the last one.
    ASSERT_TRUE(import.Import(QStringLiteral("N1"), QStringLiteral("N1")));
    // Copies are numbered from the last line in steps of 10000, and the lines just added are not
    // read again as source. A line with packs keeps them, so 3 stays 3. One without packs gets a
    // pack per unit with 1 in each: 5 units become 5 packs of 1, and the line without product gets
    // 1. The original lines stay unchanged.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, COALESCE(Producto, ''), Unidades, COALESCE(Envases, 0),"
                                  " COALESCE(CantPorEnvase, 0) FROM AlbaranesVentasLin WHERE Numero = 'N1'"
                                  " ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P001|1|3|1"), QStringLiteral("20000||1|0|1"),
            QStringLiteral("30000|P002|5|0|0"), QStringLiteral("40000|P001|1|3|1"), QStringLiteral("50000||1|1|1"),
            QStringLiteral("60000|P002|5|5|1")}));
    EXPECT_EQ(mirror(), QStringList());

    // A destination not in "Edición" takes nothing.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = 1"));
    EXPECT_FALSE(import.Import(QStringLiteral("N1"), QStringLiteral("N1")));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasLin")), QStringList {QStringLiteral("6")});
}

TEST_F(DeliveryNoteDuplicateTest, ImportStopsAtAStockRefusalKeepingWhatWasPosted)
{
    writeSource(0);
    test::FxSalesHeader target;
    target.numero = QStringLiteral("N2");
    test::writeSalesDocument(*s_db, target, {});
    // The third source line's warehouse is inactive.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasLin SET Almacen = 'TDA' WHERE Linea = 30000;"
                              "UPDATE Almacenes SET Activo = 0 WHERE Codigo = 'TDA'"));
    TDeliveryNoteLineImport import(nullptr, m_conn.get(), 1);
    // The refusal reaches the caller as an exception, whereas Run turns one in the target company
    // into an incidence.
    EXPECT_THROW(import.Import(QStringLiteral("N1"), QStringLiteral("N2")), MessageError);
    // The two lines before the refused one stay in N2, numbered from 10000 because it was empty.
    // Import is not all or nothing, as the duplicate is.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea FROM AlbaranesVentasLin WHERE Numero = 'N2' ORDER BY Linea")),
        (QStringList {QStringLiteral("10000"), QStringLiteral("20000")}));
}

} // namespace
} // namespace talvo::sales
