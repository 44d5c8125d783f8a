// The duplicate of a quote or order: what the copy keeps and resets, the
// notes on both documents, a historical source left alone, and a copy into
// another company that lists every missing code and stores nothing.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "sales/SalesDocumentDuplicate.h"
#include "sales/SalesTexts.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::sales {
namespace {

// Fixed dates keep the results independent of the clock. The date asked for the copy differs from
// today's, so a header dated by the clock would show up in the comparison.
const QDate kToday(2026, 8, 3);
const QDate kNewDate(2026, 9, 1);

// Companies, customers, products, warehouses and centres are shared by the suite, while each test
// writes its own source document. A test that changes the shared rows has to restore them.
class SalesDocumentDuplicateTest : public test::DataConnectionTest<SalesDocumentDuplicateTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_duplicate"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeCompany(*s_db, test::FxMasterCompany {.id = 2, .name = QStringLiteral("Empresa Dos")});
        // Company 2 receives the customer, a warehouse and P001, which is enough to accept a copy
        // whose lines use no other product.
        for (int company : {1, 2}) {
            test::writeCustomer(*s_db, test::FxMasterCustomer {.company = company, .code = 1});
            test::writeWarehouse(*s_db, test::FxWarehouse {.company = company});
            test::writeProduct(*s_db, test::FxProduct {.company = company, .code = QStringLiteral("P001")});
        }
        // P002 and P003 are written without naming company 2, so a line using either of them
        // cannot be copied there.
        test::writeProduct(*s_db, test::FxProduct {.code = QStringLiteral("P002")});
        test::writeProduct(*s_db, test::FxProduct {.code = QStringLiteral("P003")});
        test::writeWarehouse(*s_db, test::FxWarehouse {.company = 1, .code = QStringLiteral("TDA")});
        // TIENDA has a warehouse of its own and OFICINA an empty one, giving the two cases for
        // what a centre does to the copy's warehouse.
        s_db->exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Almacen, Serie) VALUES"
                                  " (1, 'TIENDA', 'TDA', 1), (1, 'OFICINA', '', 1)"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<SalesDocumentDuplicateTest>::SetUp();
        // Rows are removed from the components up to the headers. Clearing the counters makes the
        // first copy of each test A000001.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLinComponentes; DELETE FROM DocumentosVentasLin;"
                                  " DELETE FROM DocumentosVentasCab; DELETE FROM Contadores"));
    }

    // Order O1 of customer 1: line 10000 of P001 served, linked and with a
    // kit component; line 20000 without product; line 30000 of `third`.
    void writeSource(int estado, const QString &third = QStringLiteral("P002"))
    {
        // Only the state and the third product vary between tests. The rest of the header comes
        // from the builder, including the date 2024-01-15 that the expected rows show for O1.
        test::FxSalesHeader h;
        h.kind = test::FxSalesKind::Order;
        h.numero = QStringLiteral("O1");
        h.estado = estado;
        test::writeSalesDocument(*s_db, h, {LineOf(10000), LineOf(20000, QString()), LineOf(30000, third)});
        // The header update has no WHERE and the line update filters by line number alone, which
        // works because O1 is the only document at this point. The values are chosen to be
        // noticeable, so a field that should be reset but was copied, such as CantEnviada 1, shows
        // up in the comparison.
        s_db->exec(QStringLiteral(
            "UPDATE DocumentosVentasCab SET Comentario = 'Fijo', FechaActualizado = '2020-01-01', Operador = 9,"
            " PresupuestoOrigen = 'Q7';"
            "UPDATE DocumentosVentasLin SET CantEnviada = 1, UnidadesEnviadas = 1, NumeroOP = 'OP1',"
            " PedidoCompraNumero = 'PC1', TPVUniVendidas = 3, Descripcion = 'Pan' WHERE Linea = 10000;"
            "INSERT INTO DocumentosVentasLinComponentes (Empresa, TipoDoc, Numero, Linea, LineaComponente, Producto,"
            " Cantidad) VALUES (1, 2, 'O1', 10000, 10000, 'P003', 2)"));
    }

    // Works from company 1 as operator 5, while the source carries operator 9, so the expected
    // rows tell who made each document. Today is replaced before Run is called, so the duplicate
    // sees the fixed date.
    std::unique_ptr<TSalesDocumentDuplicate> duplicator()
    {
        auto d = std::make_unique<TSalesDocumentDuplicate>(nullptr, m_conn.get(), 1, 5, QStringLiteral("ADMIN"));
        d->Today = [] { return kToday; };
        return d;
    }

    // With empresa 0 the copy stays in the source's company, and with an empty centro it keeps the
    // source's centre and warehouse.
    TSalesDuplicateRequest request(int empresa = 0, const QString &centro = QString())
    {
        return {.TipoDoc = sdkOrder,
            .Numero = QStringLiteral("O1"),
            .Fecha = kNewDate,
            .SerieDestino = 0,
            .Centro = centro,
            .EmpresaDestino = empresa};
    }

    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Each header becomes one text with its columns joined by a bar. Missing values are turned
    // into empty text, so a document without a centre shows two bars together before the
    // warehouse. A000001 sorts before O1, so the copy comes first within a company.
    QStringList headers()
    {
        return rows(QStringLiteral("SELECT Empresa, Numero, Estado, to_char(Fecha, 'YYYY-MM-DD'), Comentario,"
                                   " COALESCE(PresupuestoOrigen, ''), Operador, COALESCE(Centro, ''), Almacen"
                                   " FROM DocumentosVentasCab ORDER BY Empresa, Numero"));
    }
};

TEST_F(SalesDocumentDuplicateTest, InsideTheCompanyWithNotesOnBoth)
{
    writeSource(0);
    auto d = duplicator();
    QString made;
    // The number of the copy comes back through the second argument. ASSERT ends the test here if
    // the run fails, because everything below reads that copy.
    ASSERT_TRUE(d->Run(request(), made));
    EXPECT_EQ(made, QStringLiteral("A000001"));
    // The copy takes the new date and operator 5 but keeps the origin quote Q7. Each note is added
    // after the existing comment Fijo and names the other document.
    EXPECT_EQ(headers(),
        (QStringList {QStringLiteral("1|A000001|0|2026-09-01|Fijo. Duplicado del Nº: O1|Q7|5||Central"),
            QStringLiteral("1|O1|0|2024-01-15|Fijo. Generado Duplicado en el Nº: A000001|Q7|9||Central")}));
    // The source's update stamp is kept.
    EXPECT_EQ(rows(QStringLiteral("SELECT to_char(FechaActualizado, 'YYYY-MM-DD') FROM DocumentosVentasCab"
                                  " WHERE Numero = 'O1'")),
        QStringList {QStringLiteral("2020-01-01")});
    // Same line numbers; served quantities, links and figures reset.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, COALESCE(Producto, ''), COALESCE(Descripcion, ''), Cantidad,"
                                  " CantEnviada, COALESCE(NumeroOP, ''), COALESCE(PedidoCompraNumero, ''),"
                                  " COALESCE(TPVUniVendidas, 0) FROM DocumentosVentasLin WHERE Numero = 'A000001'"
                                  " ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P001|Pan|1|0|||0"), QStringLiteral("20000|||1|0|||0"),
            QStringLiteral("30000|P002||1|0|||0")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, LineaComponente, Producto FROM DocumentosVentasLinComponentes"
                                  " WHERE Numero = 'A000001'")),
        QStringList {QStringLiteral("10000|10000|P003")});
}

TEST_F(SalesDocumentDuplicateTest, HistoricalSourceUnchangedAndCentreWarehouse)
{
    // State 1 makes the source historical. The copy still starts at state 0, and the source's
    // comment stays as plain Fijo with no note added.
    writeSource(1);
    QString made;
    ASSERT_TRUE(duplicator()->Run(request(0, QStringLiteral("TIENDA")), made));
    EXPECT_EQ(headers(),
        (QStringList {QStringLiteral("1|A000001|0|2026-09-01|Fijo. Duplicado del Nº: O1|Q7|5|TIENDA|TDA"),
            QStringLiteral("1|O1|1|2024-01-15|Fijo|Q7|9||Central")}));
    // A single row from DISTINCT proves that all three lines moved to TDA along with the header.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Almacen FROM DocumentosVentasLin WHERE Numero = 'A000001'")),
        QStringList {QStringLiteral("TDA")});

    // A centre without warehouse changes only the centre.
    ASSERT_TRUE(duplicator()->Run(request(0, QStringLiteral("OFICINA")), made));
    // This is the second copy in the same test, so it takes the next number, A000002, even though
    // a new duplicator made it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Centro, Almacen FROM DocumentosVentasCab WHERE Numero = 'A000002'")),
        QStringList {QStringLiteral("OFICINA|Central")});
}

TEST_F(SalesDocumentDuplicateTest, AnotherCompanyListsEveryMissingCodeAndStoresNothing)
{
    writeSource(0, QStringLiteral("P003"));
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET Producto = 'P002' WHERE Linea = 20000"));
    auto d = duplicator();
    QString made;
    // Missing products are not raised as an exception: Run returns false, leaves the number empty
    // and keeps the reasons in Incidences. The duplicator is held in a variable so that they can
    // be read afterwards.
    EXPECT_FALSE(d->Run(request(2), made));
    EXPECT_TRUE(made.isEmpty());
    // ASSERT protects the two indexed reads that follow, which need both entries to exist.
    ASSERT_EQ(d->Incidences()->Count(), 2);
    EXPECT_TRUE(d->Incidences()->Items(0)->Text.contains(QStringLiteral("P002")));
    EXPECT_TRUE(d->Incidences()->Items(1)->Text.contains(QStringLiteral("P003")));
    // The source has no note either, so the failed run left both sides as they were.
    EXPECT_EQ(headers(), QStringList {QStringLiteral("1|O1|0|2024-01-15|Fijo|Q7|9||Central")});
    // Only rows with a last number are counted, so a counter row that exists but has issued
    // nothing does not fail the test.
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM Contadores WHERE UltimoUsado <> ''")), 0);
}

TEST_F(SalesDocumentDuplicateTest, AnotherCompanyWithEverythingKnown)
{
    writeSource(0, QStringLiteral("P001"));
    QString made;
    ASSERT_TRUE(duplicator()->Run(request(2), made));
    EXPECT_EQ(made, QStringLiteral("A000001"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Numero FROM DocumentosVentasCab WHERE Empresa = 2")),
        QStringList {QStringLiteral("2|A000001")});
    // All three lines arrive, including the one without product, and so does the single component.
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM DocumentosVentasLin WHERE Empresa = 2")), 3);
    EXPECT_EQ(
        CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM DocumentosVentasLinComponentes WHERE Empresa = 2")), 1);

    // A customer the target does not know stops, naming the company.
    s_db->exec(QStringLiteral("DELETE FROM Clientes WHERE Empresa = 2"));
    // Unlike missing products, a missing customer raises an exception. Only the end of the message
    // is compared, which is the part that names the target company.
    try {
        duplicator()->Run(request(2), made);
        ADD_FAILURE();
    } catch (const MessageError &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" (De la Empresa: 2)"))) << e.message().toStdString();
    }
    // The customer is put back because the master rows are shared by the suite. ADD_FAILURE does
    // not end the test, so this also runs when the expected exception did not come.
    test::writeCustomer(*s_db, test::FxMasterCustomer {.company = 2, .code = 1});
    // Company 3 was never written, and an unknown target is an error, not a list of incidences.
    EXPECT_THROW(duplicator()->Run(request(3), made), MessageError);
}

} // namespace
} // namespace talvo::sales
