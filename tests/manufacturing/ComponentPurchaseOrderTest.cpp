// Purchase orders for a missing component on PostgreSQL: the proposals the
// dialog shares with the sales orders, the "2;" key of the order finder,
// the line written with the production order's series, centre and number,
// and the purchase orders refused before anything is written.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "manufacturing/kvPR516PC.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Order dates are counted back from this day and the dialog is told that it is today, so the ages
// in the tests do not depend on the real calendar.
const QDate kPurchaseToday(2026, 7, 20);

// Master data and production orders are written once for the suite; purchase orders, counters and
// the user's centre are set again for each test. A test builds a dialog, passes it a request as
// the user would type it, and reads the tables back as text rows.
class ComponentPurchaseOrderTest : public test::DataConnectionTest<ComponentPurchaseOrderTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("component_purchase_order"));
        test::TestDatabase &db = *s_db;
        test::writeWarehouse(db, {});
        test::writeWarehouse(db, {.code = QStringLiteral("Tienda"), .name = QStringLiteral("Tienda")});
        // Each supplier has a part: 12 is the usual one for P001, 40 the last one, and 50 has no
        // tie to the product.
        for (const auto &[code, name] :
            {std::pair {12, "Habitual SA"}, std::pair {40, "Ultimo SL"}, std::pair {50, "Otro SA"}})
            test::writeSupplier(db, {.code = code, .name = QString::fromLatin1(name)});
        test::writeVatTypes(db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}});
        test::writeProduct(db, {.code = QStringLiteral("P001"), .name = QStringLiteral("Tornillo")});
        // Centre TIENDA, with warehouse Tienda and series 3, supplies the values expected when a
        // production order gives none. The column names are spelled as the table has them.
        db.exec(
            QStringLiteral("UPDATE Productos SET PreveedorHabitual = 12, ProveedorUltimo = 40 WHERE Codigo = 'P001';"
                           " INSERT INTO Centros (Empresa, Codigo, Almacen, Serie) VALUES (1, 'TIENDA', 'Tienda', 3)"));
        test::writeProductionOrder(db, {.number = QStringLiteral("OP2")});
        // There is no WHERE, so this must run before OP3 is written; otherwise OP3 would get the
        // centre and project as well.
        db.exec(QStringLiteral("UPDATE OrdenesProduccionCab SET Serie = 2, Centro = 'C1', Proyecto = 'PRY'"));
        test::writeProductionOrder(db, {.number = QStringLiteral("OP3")});
        // OP3 has a series but no centre, for the case where the two come from different places.
        db.exec(QStringLiteral("UPDATE OrdenesProduccionCab SET Serie = 2, Centro = NULL WHERE Numero = 'OP3'"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<ComponentPurchaseOrderTest>::SetUp();
        PublishCompanySettings([](TkvRegistroEmpresa &record) {
            record.Decimales = 2;
            record.GrupoContableNego = QStringLiteral("NAC");
        });
        // The session outlives the test, so the centre found here is kept and TearDown puts it
        // back.
        m_centre = State().UserCentre();
        State().SetUserCentre(QStringLiteral("TIENDA"));
        // With the counters emptied, a test can tell whether a request used up a number.
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("Contadores")});
        // Age is given in days before the fixed date. Each order starts with a single line, 10000,
        // for P001.
        const auto order = [](const char *numero, int proveedor, int daysOld, int estado) {
            test::writePurchaseDocument(*s_db,
                {.kind = test::FxPurchaseKind::Order,
                    .numero = QString::fromLatin1(numero),
                    .fecha = kPurchaseToday.addDays(-daysOld),
                    .estado = estado,
                    .proveedor = proveedor,
                    .centro = QStringLiteral("Central")},
                {{.linea = 10000, .producto = QStringLiteral("P001")}});
        };
        // The four orders differ in what decides a proposal. PC3 is the one that fits: supplier
        // 40, three days old, state 0.
        order("PC3", 40, 3, 0);
        // Right for supplier 12 in all but its age of eight days.
        order("PC8", 12, 8, 0);
        // Recent and open, but it belongs to supplier 50, so a request for supplier 40 must be
        // refused.
        order("PCX", 50, 1, 0);
        // Newer than PC3 and from the same supplier, but in state 2: it would be the likely
        // proposal if the state were ignored.
        order("PCC", 40, 1, 2);
        // PC3's line is still to be received.
        s_db->exec(QStringLiteral("UPDATE DocumentosComprasLin SET TotCantRecibida = 0 WHERE Numero = 'PC3'"));
    }
    void TearDown() override
    {
        State().SetUserCentre(m_centre);
        test::DataConnectionTest<ComponentPurchaseOrderTest>::TearDown();
    }

    // The caller owns the dialog, which has no parent window. Its clock is replaced before it is
    // handed over, so no proposal is made with the real date.
    std::unique_ptr<TPurchaseOrderFromComponent> dialog()
    {
        auto d = std::make_unique<TPurchaseOrderFromComponent>(
            nullptr, m_conn.get(), TfwContext {.Company = 1, .User = 1}, QStringLiteral("TIENDA"));
        d->Today = [] { return kPurchaseToday; };
        return d;
    }

    // Supplier and order are passed as typed text, which leaves trimming and reading the code to
    // Execute. An empty op means that there is no production order.
    static TComponentPurchaseRequest request(const char *proveedor, const char *pedido, const char *op = "")
    {
        return {.Producto = QStringLiteral("P001"),
            .Cantidad = Currency::parse(QStringLiteral("5")),
            .OP = QString::fromLatin1(op),
            .Proveedor = QString::fromLatin1(proveedor),
            .PedidoCompra = QString::fromLatin1(pedido),
            .Almacen = QStringLiteral("Central")};
    }

    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Order lines only, with a dash for a null origin or project. The fixed sorting lets two calls
    // be compared as whole lists.
    static QStringList lines()
    {
        return rows(QStringLiteral("SELECT Numero, Linea, Cantidad, COALESCE(NumeroOP, '-'), COALESCE(Proyecto, '-')"
                                   " FROM DocumentosComprasLin WHERE TipoDoc = 2 ORDER BY Numero, Linea"));
    }

    QString m_centre;
};

TEST_F(ComponentPurchaseOrderTest, TheLastSupplierIsProposedWithItsRecentOpenOrder)
{
    auto d = dialog();
    const auto s = d->Proposals().SuggestSuppliers(QStringLiteral("P001"));
    // The usual supplier comes first in the choices, yet the last one is the value proposed.
    // Supplier 50 is not offered, although it has an open order for P001.
    EXPECT_EQ(s.Choices,
        (QStringList {QStringLiteral("12 Habitual SA (Habitual)"), QStringLiteral("40 Ultimo SL (Último)")}));
    EXPECT_EQ(s.Value, QStringLiteral("40 Ultimo SL (Último)"));
    // Three days old is proposed; eight days is too old.
    EXPECT_EQ(d->Proposals().SuggestPurchaseOrder(s.Value), QStringLiteral("PC3"));
    // Supplier 12 has only PC8, so a new order is proposed. The age limit lies somewhere between
    // three and eight days.
    EXPECT_EQ(d->Proposals().SuggestPurchaseOrder(s.Choices.first()), QStringLiteral("NUEVO"));
    EXPECT_EQ(d->CentreWarehouse(), QStringLiteral("Tienda"));
    // PC3's line, with nothing received, is what makes P001 pending. P999 has no line at all.
    EXPECT_TRUE(d->HasPendingOrders(QStringLiteral("P001")));
    EXPECT_FALSE(d->HasPendingOrders(QStringLiteral("P999")));
}

TEST_F(ComponentPurchaseOrderTest, AKeyFromTheFinderKeepsTheOrderAndShowsItsSupplier)
{
    auto d = dialog();
    QString proveedor = QStringLiteral("40 Ultimo SL (Último)");
    // The part up to the semicolon is dropped. The supplier text is also an output: it changes
    // from 40 to 50, the supplier of PCX.
    EXPECT_EQ(d->PurchaseOrderText(QStringLiteral("2;PCX"), proveedor), QStringLiteral("PCX"));
    EXPECT_EQ(proveedor, QStringLiteral("50 Otro SA"));
    // A typed number is taken as it is, the supplier untouched.
    EXPECT_EQ(d->PurchaseOrderText(QStringLiteral("PC8"), proveedor), QStringLiteral("PC8"));
    // PC8 belongs to supplier 12, so the unchanged text shows that a typed number is not looked up
    // for its supplier.
    EXPECT_EQ(proveedor, QStringLiteral("50 Otro SA"));
    // The order and its supplier go together into the line.
    EXPECT_EQ(d->Execute(request("50 Otro SA", "PCX"), QStringLiteral("Proveedor")), QStringLiteral("PCX"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea FROM DocumentosComprasLin WHERE Numero = 'PCX' ORDER BY Linea")),
        (QStringList {QStringLiteral("10000"), QStringLiteral("20000")}));
}

TEST_F(ComponentPurchaseOrderTest, ANewOrderTakesTheProductionOrdersSeriesCentreProjectAndNumber)
{
    auto d = dialog();
    const QString numero = d->Execute(request("40 Ultimo SL", "NUEVO", "OP2"), QStringLiteral("Proveedor"));
    // The number is put into the queries below, so the test stops here if there is none.
    ASSERT_FALSE(numero.isEmpty());
    // Series 2 and centre C1 come from OP2 and win over the user's 3 and TIENDA. The supplier is
    // the 40 at the start of the text, and the date is the dialog's fixed today.
    EXPECT_EQ(rows(QStringLiteral("SELECT Serie, Centro, ComProveedor, Fecha::date FROM DocumentosComprasCab"
                                  " WHERE Numero = '%1'")
                       .arg(numero)),
        QStringList {QStringLiteral("2|C1|40|2026-07-20")});
    // Looks for one row because the lines from SetUp are in the table too. If it is not there, the
    // message prints them all.
    EXPECT_TRUE(lines().contains(numero + QStringLiteral("|10000|5|OP2|PRY"))) << lines().join(u' ').toStdString();

    // Without a production order (or an unknown one): the user's centre
    // and series, "[VARIAS]" as origin.
    for (const char *op : {"", "NOEXISTE"}) {
        SCOPED_TRACE(op);
        // A bare code is enough as supplier, and the blanks around NUEVO do not turn it into an
        // order number.
        const QString other = d->Execute(request("12", " NUEVO ", op), QStringLiteral("Proveedor"));
        EXPECT_EQ(rows(QStringLiteral("SELECT Serie, Centro FROM DocumentosComprasCab WHERE Numero = '%1'").arg(other)),
            QStringList {QStringLiteral("3|TIENDA")});
        // An unknown production order is not kept as origin: NOEXISTE gives the same line as no
        // order at all, with no project.
        EXPECT_TRUE(lines().contains(other + QStringLiteral("|10000|5|[VARIAS]|-")))
            << lines().join(u' ').toStdString();
    }
    // An order without a centre gives its series and number; the centre
    // stays the user's.
    const QString noCentre = d->Execute(request("12", "NUEVO", "OP3"), QStringLiteral("Proveedor"));
    // The two values are settled separately: series 2 is still OP3's, not the 3 that goes with
    // TIENDA.
    EXPECT_EQ(rows(QStringLiteral("SELECT Serie, Centro FROM DocumentosComprasCab WHERE Numero = '%1'").arg(noCentre)),
        QStringList {QStringLiteral("2|TIENDA")});
}

TEST_F(ComponentPurchaseOrderTest, RefusedRequestsWriteNothing)
{
    // Taken before the first request, so the comparison after each case also shows what an earlier
    // refusal might have left.
    const QStringList before = lines();
    struct Case {
        const char *name;
        TComponentPurchaseRequest request;
        QString text;
    };
    TComponentPurchaseRequest zero = request("40", "NUEVO");
    // request() always asks for 5, so the zero quantity, a default Currency, is set on a copy of
    // its own.
    zero.Cantidad = Currency();
    // The first word of the supplier text is read as its code, hence the message about "Ultimo".
    // PCX fails for its supplier and PCC for its state, with the same wording; NOEXISTE appears in
    // its message without the blanks typed around it.
    const Case cases[] = {
        {"no supplier", request("  ", "NUEVO"), QStringLiteral("Debe seleccionar un Proveedor")},
        {"no supplier code", request("Ultimo SL", "NUEVO"), QStringLiteral("\"Ultimo\" no es un número entero válido")},
        {"no quantity", zero, QStringLiteral("Cantidad Incorrecta")},
        {"another supplier's order", request("40", "PCX"),
            QStringLiteral("El Pedido de Compra PCX no es un pedido pendiente del proveedor 40")},
        {"a closed order", request("40", "PCC"),
            QStringLiteral("El Pedido de Compra PCC no es un pedido pendiente del proveedor 40")},
        {"an unknown order", request("40", " NOEXISTE "),
            QStringLiteral("El Pedido de Compra NOEXISTE no es un pedido pendiente del proveedor 40")},
    };
    auto d = dialog();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            d->Execute(c.request, QStringLiteral("Proveedor"));
            // Reached only when Execute returns instead of refusing. It marks the case as failed
            // without stopping, so the remaining ones still run.
            ADD_FAILURE() << "written";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), c.text);
        }
        EXPECT_EQ(lines(), before);
    }
    // The four orders are those from SetUp.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosComprasCab")), QStringList {QStringLiteral("4")});
    // No counter row exists, so the refused requests for a new order did not use up a number
    // either.
    EXPECT_TRUE(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores")).isEmpty());
}

TEST_F(ComponentPurchaseOrderTest, TheListOfCreatedOrdersHoldsEachOrderOnce)
{
    auto *list = TfwMemoryDataComponent::Create<TdcListaPedidos>(m_owner.get());
    list->AddOrder(40, QStringLiteral("C1"));
    list->AddOrder(12, QStringLiteral("C2"));
    // Repeats the first pair. It must add no row, and the orders stay in the sequence in which
    // they were first added.
    list->AddOrder(40, QStringLiteral("C1"));
    EXPECT_EQ(test::ColumnValues(list->DataSet(), QStringLiteral("NoPedido")),
        (QStringList {QStringLiteral("C1"), QStringLiteral("C2")}));
    EXPECT_EQ(list->Proveedor->DisplayLabel(), QStringLiteral("Cód. Proveedor"));
    EXPECT_EQ(list->NoPedido->DisplayLabel(), QStringLiteral("Nº de Pedido"));
}

} // namespace
} // namespace talvo
