// Delivery notes written from code (TpuAlbaranVenta): line numbering per
// note, the VAT type and description rules, prices from the search for the
// quantity written, the accounting groups, the customer and period refusals,
// and the caller's transaction deciding what stays.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranVenta.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::sales {
namespace {

using testsupport::C;

// Each test writes delivery notes through a TpuAlbaranVenta and then reads the tables back with
// SQL, or checks the line still being edited. The suite database holds the VAT types, the
// warehouse, the company and product P001, written once; SetUp clears notes, counters, customers
// and quantity discounts, so numbering starts again at A000001. The order of calls is
// CreateHeader, Post of the header, then the lines, since both header and product lines come back
// unposted and the caller decides between Post and Cancel. kDay dates the notes and is also the
// limit in the protected period test.
const QDate kDay(2026, 4, 10);

class SalesDeliveryNoteCreatorTest : public test::DataConnectionTest<SalesDeliveryNoteCreatorTest> {
protected:
    static void SetUpTestSuite()
    {
        // The three types have different rates, so the IVA stored on a line tells which rule chose
        // it: 10 for the product's type, 21 for the company's, 4 for the one passed.
        OpenDatabase(QStringLiteral("sales_note_creator"),
            QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2),"
                           " (1, 'REDUCIDO', 10, 1.4), (1, 'SUPER', 4, 0.5);"
                           "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central')"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::FxProduct product;
        product.code = QStringLiteral("P001");
        product.name = QStringLiteral("Tornillo");
        product.vatType = QStringLiteral("REDUCIDO");
        product.salesPrice = QStringLiteral("10");
        test::writeProduct(*s_db, product);
    }

    void SetUp() override
    {
        test::DataConnectionTest<SalesDeliveryNoteCreatorTest>::SetUp();
        // Without the delete of Contadores the notes would go on from the last number of an
        // earlier test. The protected date is cleared because one test sets it and would otherwise
        // stop the others.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
                                  " DELETE FROM Contadores; DELETE FROM Clientes; DELETE FROM ProductosDtosVenta;"
                                  " UPDATE Empresa SET PeriodoProtegido = NULL WHERE ID = 1"));
        // The settings have to be read again after the UPDATE above; reloaded before it, they
        // would still carry the protected date of an earlier test.
        ReloadCompanySettings(m_conn.get());
        test::FxMasterCustomer customer;
        customer.code = 1;
        customer.name = QStringLiteral("Cliente Uno");
        customer.warning = QStringLiteral("Llamar antes");
        test::writeCustomer(*s_db, customer);
    }

    TSalesDocumentEnvironment environment()
    {
        // Each value ends up in a column the first test reads. The groups differ on purpose: NEGO
        // belongs on the header and PROD on the lines, so a mix-up shows.
        TSalesDocumentEnvironment env = TestEnvironment();
        env.CentroUsuario = QStringLiteral("Norte");
        env.Settings.TipoIVA = QStringLiteral("GENERAL");
        env.Settings.GrupoContableNego = QStringLiteral("NEGO");
        env.Settings.GrupoContableProd = QStringLiteral("PROD");
        env.Settings.AlmacenCentral = QStringLiteral("Central");
        return env;
    }

    // Each call makes a new creator on the fixture's owner and connection, so a mode set on one,
    // such as PricedMode, does not carry over to the next.
    TpuAlbaranVenta *creator() { return new TpuAlbaranVenta(m_owner.get(), m_conn.get(), environment()); }

    // A line of `producto` with the quantity and price given, posted.
    static void addLine(TpuAlbaranVenta &c, const QString &producto, const QString &descripcion, const char *cantidad,
        const char *precio, const QString &tipoIVA = QString())
    {
        // One quantity fills the three quantity arguments. The "3" is the manual cost, passed for
        // product lines too, so that the first test can show it dropped there and kept on free
        // lines.
        c.AddLine(producto, {}, {}, {}, descripcion, {}, C(cantidad), C(cantidad), C(cantidad), C(precio), C("0"),
             C("0"), C("3"), tipoIVA)
            ->Post();
    }

    // A row comes back as one string with its columns joined by "|", hence the COALESCE in the
    // queries for columns that may be null.
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
};

TEST_F(SalesDeliveryNoteCreatorTest, LinesAreNumberedPerNoteWithTheirVatAndDescription)
{
    TpuAlbaranVenta *c = creator();
    TdcAlbaranesVentasCab *cab = c->CreateHeader(1, 1, kDay, false);
    // The header is stored before the first line is added, as the lines take its number.
    cab->Post();
    // The product's type whatever is passed; the company's for a free line
    // without one; the passed one for a free line that has it.
    addLine(*c, QStringLiteral("P001"), QString(), "2", "10", QStringLiteral("SUPER"));
    addLine(*c, QString(), QStringLiteral("Portes"), "1", "5");
    // Unlike AddLine, AddTextLine needs no Post from the caller. The text takes the next number,
    // 30000, with quantity 0 and the company's VAT type.
    c->AddTextLine(QStringLiteral("Entregar por la tarde"));
    addLine(*c, QString(), QStringLiteral("Montaje"), "1", "20", QStringLiteral("SUPER"));
    // A description passed for a product line replaces the product's name, while the VAT type
    // still comes from the product.
    addLine(*c, QStringLiteral("P001"), QStringLiteral("Tornillo largo"), "1", "10");
    // Read before the next CreateHeader, because the creator then moves on to the second note.
    const QString first = cab->Numero->AsString();

    c->CreateHeader(1, 1, kDay, false)->Post();
    // Line numbers go up in steps of 10000 and start again with each note, so this one is 10000
    // and not 60000.
    c->AddTextLine(QStringLiteral("Otro"));
    const QString second = c->Header()->Numero->AsString();

    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, VenCliente, VenNombre, Centro, GrupoContable, Almacen, Estado"
                                  " FROM AlbaranesVentasCab ORDER BY Numero")),
        (QStringList {QStringLiteral("A000001|1|1|Cliente Uno|Norte|NEGO|Central|0"),
            QStringLiteral("A000002|1|1|Cliente Uno|Norte|NEGO|Central|0")}));
    EXPECT_EQ(first, QStringLiteral("A000001"));
    EXPECT_EQ(second, QStringLiteral("A000002"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea, COALESCE(Producto, ''), Descripcion, COALESCE(TipoIVA, ''),"
                                  " IVA, GrupoContable, Almacen, Cantidad, Importe FROM AlbaranesVentasLin"
                                  " ORDER BY Numero, Linea")),
        (QStringList {QStringLiteral("A000001|10000|P001|Tornillo|REDUCIDO|10|PROD|Central|2|20"),
            QStringLiteral("A000001|20000||Portes|GENERAL|21|PROD|Central|1|5"),
            QStringLiteral("A000001|30000||Entregar por la tarde|GENERAL|21|PROD|Central|0|0"),
            QStringLiteral("A000001|40000||Montaje|SUPER|4|PROD|Central|1|20"),
            QStringLiteral("A000001|50000|P001|Tornillo largo|REDUCIDO|10|PROD|Central|1|10"),
            QStringLiteral("A000002|10000||Otro|GENERAL|21|PROD|Central|0|0")}));
    // The manual cost is kept on free lines only.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, COALESCE(PrecioCosteManualDL, 0) FROM AlbaranesVentasLin"
                                  " WHERE Numero = 'A000001' AND Linea IN (10000, 20000) ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|0"), QStringLiteral("20000|3")}));
    QString warning;
    c->GetCustomerWarning(warning);
    EXPECT_EQ(warning, QStringLiteral("Llamar antes"));
}

TEST_F(SalesDeliveryNoteCreatorTest, PricedModeSearchesThePriceOfTheQuantityWritten)
{
    // From 10 units on, P001 costs 9.5 with a 2 % discount instead of its tariff of 10. SetUp
    // deletes this step again for the next test.
    s_db->exec(QStringLiteral("INSERT INTO ProductosDtosVenta (Empresa, Producto, CantMinima, PrecioVenta, Dto)"
                              " VALUES (1, 'P001', 10, 9.5, 2); UPDATE Clientes SET PermiteDtoCant = 1"));
    struct Case {
        bool priced;
        const char *cantidad;
        const char *precio, *dtoCantidad, *importe;
    };
    // The first amount is 12 x 9.5 = 114 less 2 % (2.28), which gives 111.72; the others are 5 x
    // 10 = 50 and 12 x 7 = 84.
    const Case cases[] = {
        {true, "12", "9.5", "2", "111.72"}, // the quantity step of 10 applies to 12
        {true, "5", "10", "0", "50"}, // below the step: the tariff
        {false, "12", "7", "0", "84"}, // outside the mode the arguments, no search
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.cantidad);
        TpuAlbaranVenta *c = creator();
        c->PricedMode = k.priced;
        c->CreateHeader(1, 1, kDay, false)->Post();
        // The price passed is 7, which is neither the step's nor the tariff's, so a 7 on the line
        // can only come from the argument.
        TdcAlbaranesVentasLin *lin = c->AddLine(QStringLiteral("P001"), {}, {}, {}, {}, {}, C(k.cantidad),
            C(k.cantidad), C(k.cantidad), C("7"), C("0"), C("0"), C("0"), {});
        EXPECT_EQ(lin->PrecioVenta->AsCurrency(), C(k.precio));
        EXPECT_EQ(lin->DtoCantidad->AsCurrency(), C(k.dtoCantidad));
        EXPECT_EQ(lin->Importe->AsCurrency(), C(k.importe));
        // The figures are there before posting, so the line is dropped instead of stored.
        lin->Cancel();
    }
}

TEST_F(SalesDeliveryNoteCreatorTest, CustomerGroupAndRefusals)
{
    test::FxMasterCustomer blocked;
    blocked.code = 7;
    blocked.blocked = true;
    test::writeCustomer(*s_db, blocked);
    test::FxMasterCustomer withdrawn;
    withdrawn.code = 8;
    withdrawn.status = 1;
    test::writeCustomer(*s_db, withdrawn);
    test::FxMasterCustomer grouped;
    grouped.code = 9;
    test::writeCustomer(*s_db, grouped);
    s_db->exec(QStringLiteral("UPDATE Clientes SET GrupoContable = 'CLI9' WHERE Codigo = 9"));

    TpuAlbaranVenta *c = creator();
    // A customer's own group goes before the NEGO of the environment, which the customer without
    // one gets in the first test.
    EXPECT_EQ(c->CreateHeader(1, 9, kDay, false)->GrupoContable->AsString(), QStringLiteral("CLI9"));
    // Discards the unposted header; a stored one would spoil the count of 0 at the end.
    c->Header()->Cancel();
    struct Case {
        int cliente;
        const char *text;
    };
    for (const Case &k : {Case {7, "Cliente Bloqueado: 7"}, Case {8, "Este Cliente esta de Baja.: 8"}}) {
        SCOPED_TRACE(k.cliente);
        // The message is compared as well as the type, so the exception is caught by hand.
        // ADD_FAILURE does not leave the loop, so the second customer is tried even if the first
        // is accepted.
        try {
            c->CreateHeader(1, k.cliente, kDay, false);
            ADD_FAILURE() << "no refusal";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(k.text));
        }
    }
    // A customer that does not exist fails with a different exception than one that is refused.
    EXPECT_THROW(c->CreateHeader(1, 404, kDay, false), EfwDCRecordNotFound);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab")), QStringList {QStringLiteral("0")});
}

TEST_F(SalesDeliveryNoteCreatorTest, ProtectedStockDatePassesTheDayBeforeStops)
{
    // The limit is the day of the note itself. That day is still allowed and 9 April is the first
    // one refused, so the comparison must stay strict.
    s_db->exec(QStringLiteral("UPDATE Empresa SET PeriodoProtegido = '2026-04-10' WHERE ID = 1"));
    ReloadCompanySettings(m_conn.get());
    TpuAlbaranVenta *c = creator();
    EXPECT_NO_THROW(c->CreateHeader(1, 1, kDay, false)->Cancel());
    try {
        c->CreateHeader(1, 1, kDay.addDays(-1), false);
        ADD_FAILURE() << "no refusal";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Periodo Bloqueado: No se Permite Modificar o Realizar nuevos movimientos de Almacen con"
                           " fecha inferior al 10-04-2026"));
    }
}

TEST_F(SalesDeliveryNoteCreatorTest, TheCallersRollbackLeavesNothing)
{
    TpuAlbaranVenta *c = creator();
    // The transaction belongs to the caller and covers header and lines; a commit inside the
    // creator would leave rows behind after the rollback.
    m_conn->BeginTrans();
    c->CreateHeader(1, 1, kDay, false)->Post();
    addLine(*c, QStringLiteral("P001"), QString(), "2", "10");
    c->AddTextLine(QStringLiteral("Nota"));
    m_conn->RollbackTrans();
    // The counts cannot be negative, so a sum of 0 means that headers, lines and stock movements
    // are each gone.
    EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM AlbaranesVentasCab) + (SELECT COUNT(*) FROM"
                                  " AlbaranesVentasLin) + (SELECT COUNT(*) FROM Movimientos WHERE Origen = 5)")),
        QStringList {QStringLiteral("0")});
}

} // namespace
} // namespace talvo::sales
