// The copy of standing orders and the import of lines (TpuCopiarPedido):
// several orders in one run, the run undone by one missing customer, a copy
// as a credit note, prices looked up again, lines appended after the last
// one, the client-side sort and the point-of-sale figures of the source day.
#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "sales/SalesTexts.h"
#include "sales/kvVE240.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

// Orders and two of the delivery notes sit on the source day, while the copy asks for the new day,
// so a date or a daily total taken from the wrong one shows up in the results.
const QDate kSourceDay(2026, 5, 6);
const QDate kNewDay(2026, 6, 1);

// One database serves the whole suite. Products and the special price are written once and stay,
// while documents, counters and customers are rebuilt before each test, so a test may alter those
// freely but must leave products and prices as they are.
class SalesOrderCopyTest : public test::DataConnectionTest<SalesOrderCopyTest> {
protected:
    static void SetUpTestSuite()
    {
        // The price row covers customer 1 with P001 only: price 7 and discount 5, against a
        // product price of 10. P002 has no such row, so a fresh lookup falls back to 10 there.
        OpenDatabase(QStringLiteral("sales_order_copy"),
            QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2);"
                           "INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, Precio, Dto1) VALUES"
                           " (1, 1, 'P001', 7, 5)"));
        for (const char *code : {"P001", "P002"}) {
            test::FxProduct product;
            product.code = QString::fromLatin1(code);
            product.salesPrice = QStringLiteral("10");
            test::writeProduct(*s_db, product);
        }
    }

    void SetUp() override
    {
        test::DataConnectionTest<SalesOrderCopyTest>::SetUp();
        // Emptying Contadores makes numbering start over, which is why tests can expect A000001 by
        // name. Customers are cleared too because one test deletes customer 2, and the loop below
        // writes both back.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab; "
                                  "DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab; "
                                  "DELETE FROM Contadores; DELETE FROM Clientes"));
        for (int code : {1, 2}) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.name = QStringLiteral("Cliente %1").arg(code);
            test::writeCustomer(*s_db, customer);
        }
    }

    // A standing order with lines 5 (P001, 3 units, served and linked to a
    // purchase order) and 7 (P002, 2 units).
    void writeStandingOrder(const QString &numero, int cliente, int conforme = 1)
    {
        // Price 9 on P001 matches neither the product's 10 nor the customer's 7, so a kept price
        // can be told from one looked up again.
        test::FxSalesHeader h;
        h.kind = test::FxSalesKind::Order;
        h.numero = numero;
        h.cliente = cliente;
        h.fecha = kSourceDay;
        test::FxSalesLine a = LineOf(5, QStringLiteral("P001"));
        a.unidades = QStringLiteral("3");
        a.precio = QStringLiteral("9");
        test::FxSalesLine b = LineOf(7, QStringLiteral("P002"));
        b.unidades = QStringLiteral("2");
        test::writeSalesDocument(*s_db, h, {a, b});
        s_db->exec(
            QStringLiteral("UPDATE DocumentosVentasCab SET Conforme = %1, Comentario = 'Fijo' WHERE Numero = '%2';"
                           "UPDATE DocumentosVentasLin SET PedidoCompraNumero = 'PC1', CantEnviada = 3,"
                           " DtoCantidad = 4, Descripcion = 'Pan' WHERE Numero = '%2' AND Linea = 5")
                .arg(conforme)
                .arg(numero));
    }

    // The process is created with m_owner as its owner and tests never delete it. Tests read the
    // incidences themselves instead of having them shown. The series given here matters to the
    // credit note test, which passes 3 and finds 3 stored in the new header.
    TpuCopiarPedido *process(int serieAbonos = 0)
    {
        auto *p = new TpuCopiarPedido(m_owner.get(), TestEnvironment(), serieAbonos);
        p->ShowIncidencesAtEnd = false;
        p->TipoDoc = sdkOrder;
        p->FechaPedidos = kNewDay;
        return p;
    }

    // Runs the process over the source numbers; the numbers it made.
    QStringList copy(TpuCopiarPedido &p, const QStringList &sources, bool *committed = nullptr)
    {
        // Both callbacks refer to these locals, so they are valid only while this call runs. A
        // second copy() on the same process is fine because it sets both again before executing;
        // calling Execute(false) directly afterwards is not.
        int next = 0;
        QStringList made;
        // The end is tested before the list is indexed. With two sources, the first two calls hand
        // out S1 and S2 and the third only sets done; an empty list ends at the first call.
        p.OnNextItem = [&](TfwProcessUnit *, bool &done) {
            done = next >= sources.size();
            if (!done)
                p.NumeroOrigen = sources.at(next++);
        };
        // NumeroCreado holds one number at a time, so it has to be collected after each item.
        p.OnItemProcessed = [&](TfwProcessUnit *) { made << p.NumeroCreado; };
        // With false the process asks OnNextItem for its sources; the import test passes true and
        // sets NumeroOrigen itself.
        const bool ok = p.Execute(false);
        if (committed)
            *committed = ok;
        return made;
    }

    // Each row comes back as one string with its columns joined by '|', in the order of the
    // SELECT.
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }

    // Keeps the order in which the process reported them, whatever their severity.
    QStringList incidences(const TpuCopiarPedido &p)
    {
        QStringList out;
        for (int i = 0; i < p.Incidences()->Count(); ++i)
            out << p.Incidences()->Items(i)->Text;
        return out;
    }
};

TEST_F(SalesOrderCopyTest, TwoOrdersCopiedInOneRun)
{
    writeStandingOrder(QStringLiteral("S1"), 1);
    writeStandingOrder(QStringLiteral("S2"), 2);
    TpuCopiarPedido *p = process();
    bool committed = false;
    EXPECT_EQ(copy(*p, {QStringLiteral("S1"), QStringLiteral("S2")}, &committed),
        (QStringList {QStringLiteral("A000001"), QStringLiteral("A000002")}));
    EXPECT_TRUE(committed);
    // The name is that of the last order handled, customer 2, and not of the first.
    EXPECT_EQ(p->NombreCliente, QStringLiteral("Cliente 2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, VenCliente, to_char(Fecha, 'YYYY-MM-DD'),"
                                  " to_char(FechaEntrega, 'YYYY-MM-DD'), Comentario, COALESCE(EsAbono, 0)"
                                  " FROM DocumentosVentasCab WHERE Numero IN ('A000001', 'A000002') ORDER BY Numero")),
        (QStringList {QStringLiteral("A000001|1|2026-06-01|2026-06-01|Fijo|0"),
            QStringLiteral("A000002|2|2026-06-01|2026-06-01|Fijo|0")}));
    // Lines renumbered from 10000; description, price and quantity discount
    // kept; served quantities and the purchase link start over.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Descripcion, PrecioVenta, DtoCantidad, Cantidad,"
                                  " CantAEnviar, CantEnviada, COALESCE(PedidoCompraNumero, ''),"
                                  " to_char(FechaEntrega, 'YYYY-MM-DD')"
                                  " FROM DocumentosVentasLin WHERE Numero = 'A000001' ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P001|Pan|9|4|3|3|0||2026-06-01"),
            QStringLiteral("20000|P002||10|0|2|2|0||2026-06-01")}));
}

TEST_F(SalesOrderCopyTest, MissingCustomerUndoesTheWholeRun)
{
    writeStandingOrder(QStringLiteral("S1"), 1);
    writeStandingOrder(QStringLiteral("S2"), 2);
    writeStandingOrder(QStringLiteral("S3"), 1, 0);
    // Deleted only after the orders are written, so S2 is a stored order whose customer no longer
    // exists.
    s_db->exec(QStringLiteral("DELETE FROM Clientes WHERE Codigo = 2"));
    TpuCopiarPedido *p = process();
    bool committed = true;
    // S1 is valid and goes first, so there is finished work to undo. NADA comes after the failing
    // S2, and its message proves that the run goes on to report later sources.
    copy(*p, {QStringLiteral("S1"), QStringLiteral("S3"), QStringLiteral("S2"), QStringLiteral("NADA")}, &committed);
    EXPECT_FALSE(committed);
    const QStringList texts = incidences(*p);
    EXPECT_TRUE(texts.contains(QStringLiteral("S3: Documento no Conforme"))) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("2: Cliente Inexistente."))) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("NADA: Número de Documento Inexistente")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Proceso Abortado!")));
    // Four texts are checked but three errors counted, so not every incidence counts as an error.
    EXPECT_EQ(p->Incidences()->ErrorCount(), 3);
    // The three headers are the sources themselves; the copy of S1 is gone.
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM DocumentosVentasCab")), 3);
    // The number taken for S1's copy is given back as well, so an undone run leaves no gap in the
    // numbering.
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM Contadores WHERE UltimoUsado <> ''")), 0);
}

TEST_F(SalesOrderCopyTest, CreditNoteInTheCreditSeriesWithZeroQuantities)
{
    writeStandingOrder(QStringLiteral("S1"), 1);
    TpuCopiarPedido *p = process(3);
    p->ComoAbono = true;
    EXPECT_EQ(copy(*p, {QStringLiteral("S1")}), QStringList {QStringLiteral("C000001")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Serie, EsAbono FROM DocumentosVentasCab WHERE Numero = 'C000001'")),
        QStringList {QStringLiteral("3|1")});
    // DISTINCT folds both lines into one row only if all their quantities agree, so a single row
    // of zeros covers the whole document. The four decimals appear because the database itself
    // turns the numbers into text.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Cantidad || '|' || Unidades || '|' || CantAEnviar || '|' ||"
                                  " CantAFacturar FROM DocumentosVentasLin WHERE Numero = 'C000001'")),
        QStringList {QStringLiteral("0.0000|0.0000|0.0000|0.0000")});
}

TEST_F(SalesOrderCopyTest, PricesLookedUpAgainDropTheQuantityDiscount)
{
    writeStandingOrder(QStringLiteral("S1"), 1);
    TpuCopiarPedido *p = process();
    p->ActualizarTarifas = true;
    copy(*p, {QStringLiteral("S1")});
    // P001 moves from 9 to the customer's 7 with discount 5, and its quantity discount of 4 falls
    // to 0. P002 has no customer price and takes the product's 10.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, PrecioVenta, DtoLinea1, DtoCantidad FROM DocumentosVentasLin"
                                  " WHERE Numero = 'A000001' ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|7|5|0"), QStringLiteral("20000|10|0|0")}));
}

TEST_F(SalesOrderCopyTest, ImportedLinesFollowTheLastLineOfTheTarget)
{
    writeStandingOrder(QStringLiteral("S1"), 1);
    test::FxSalesHeader h;
    h.kind = test::FxSalesKind::Order;
    h.numero = QStringLiteral("T1");
    h.cliente = 2;
    // The gap between 10000 and 50000 is deliberate: new lines must go on from the highest number,
    // 50000 + 10000 = 60000 and then 70000, and not fill the gap.
    test::writeSalesDocument(*s_db, h, {LineOf(10000), LineOf(50000)});
    TpuCopiarPedido *p = process();
    p->NumeroOrigen = QStringLiteral("S1");
    p->NumeroDestino = QStringLiteral("T1");
    EXPECT_TRUE(p->Execute(true));
    EXPECT_EQ(p->NumeroCreado, QStringLiteral("T1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea FROM DocumentosVentasLin WHERE Numero = 'T1' ORDER BY Linea")),
        (QStringList {
            QStringLiteral("10000"), QStringLiteral("50000"), QStringLiteral("60000"), QStringLiteral("70000")}));
    // Still S1 and T1 only: importing adds lines to the target and creates no header.
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM DocumentosVentasCab")), 2);

    // The same process runs again with only the target changed.
    p->NumeroDestino = QStringLiteral("T9");
    EXPECT_FALSE(p->Execute(true));
    EXPECT_TRUE(incidences(*p).contains(QStringLiteral("T9: Documento Destino Inexistente.")));
}

TEST_F(SalesOrderCopyTest, LinesSortedOnlyByALineField)
{
    writeStandingOrder(QStringLiteral("S1"), 1);
    TpuCopiarPedido *p = process();
    // The surrounding blanks must not stop the field from being recognised. Sorting by units puts
    // P002 (2) before P001 (3), and the new line numbers follow that order.
    p->OrdenarLineas = QStringLiteral(" Unidades ");
    copy(*p, {QStringLiteral("S1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto FROM DocumentosVentasLin WHERE Numero = 'A000001' ORDER BY Linea")),
        (QStringList {QStringLiteral("P002"), QStringLiteral("P001")}));

    // Not a line field (a statement's text least of all): the sort text, nothing stored.
    p->OrdenarLineas = QStringLiteral("Linea; DROP TABLE Clientes");
    bool committed = true;
    copy(*p, {QStringLiteral("S1")}, &committed);
    EXPECT_FALSE(committed);
    const QStringList texts = incidences(*p);
    // Only the start is compared, since further text may follow the line break.
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [](const QString &t) {
        return t.startsWith(QStringLiteral("Error Ordenando las Líneas por \"Linea; DROP TABLE Clientes\". \n"));
    })) << texts.join(u'\n').toStdString();
    // S1 and the A000001 of the first run; the refused sort added nothing.
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM DocumentosVentasCab")), 2);
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM Clientes")), 2);
}

TEST_F(SalesOrderCopyTest, PointOfSaleFiguresOfTheSourceDay)
{
    writeStandingOrder(QStringLiteral("S1"), 1);
    // The line names no product, so it takes LineOf's default, which the expected rows show to be
    // P001.
    const auto note = [](const char *numero, const QDate &fecha, const char *units) {
        test::FxSalesHeader h;
        h.numero = QString::fromLatin1(numero);
        h.fecha = fecha;
        test::FxSalesLine l = LineOf(1);
        l.unidades = QString::fromLatin1(units);
        test::writeSalesDocument(*s_db, h, {l});
    };
    note("AL1", kSourceDay, "5");
    note("AL2", kSourceDay, "-2");
    note("AL3", kNewDay, "40");
    TpuCopiarPedido *p = process();
    copy(*p, {QStringLiteral("S1")});
    // Sales and returns are kept apart, 5 and -2 instead of a net 3, and the return keeps its
    // sign. The 40 units of AL3 fall on the new day and stay out. P002 was not sold that day and
    // gets zeros.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, TPVUniVendidas, TPVUniDevueltas, TPVUniEncargosEsp"
                                  " FROM DocumentosVentasLin WHERE Numero = 'A000001' ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|5|-2|0"), QStringLiteral("20000|0|0|0")}));
}

} // namespace
} // namespace talvo::sales
