// Production orders copied on PostgreSQL: a launched order as a new planned
// one, a closed one whole with its lines and pallets, the copy into another
// company that lacks a product, a company the user's group is barred from.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "manufacturing/kvPR550D.h"
#include "shell/core/CompanyOpening.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// The two dates differ so that the copied order shows which one it took: a planned copy must carry
// the requested 2026-07-01 and not today's 2026-06-15.
const QDate kDuplicateToday(2026, 6, 15);
const QDate kNuevaFecha(2026, 7, 1);

// The companies, products and the barred group are written once for the suite; the two source
// orders are rebuilt before each test. OPL is launched and OPC closed, with otherwise matching
// components and lines, so the tests differ mainly in source state, target company and group.
// Results are read back with SQL.
class OrderDuplicateTest : public test::DataConnectionTest<OrderDuplicateTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("order_duplicate"));
        test::TestDatabase &db = *s_db;
        // Only company 1 is given a manufacturer number here. The codes of copied pallets are
        // built from it, as the last test checks.
        test::writeCompany(db, test::FxMasterCompany {.parameters = {QStringLiteral("NumeroEANFabricante=8412345")}});
        test::writeCompany(db, test::FxMasterCompany {.id = 2, .name = QStringLiteral("Empresa Dos")});
        test::writeCompany(db, test::FxMasterCompany {.id = 3, .name = QStringLiteral("Empresa Tres")});
        // Company 2 has the kit and A, not B; company 3 is barred to VENTAS.
        for (int company : {1, 2, 3}) {
            test::writeWarehouse(db, test::FxWarehouse {.company = company});
            for (const char *code : {"KIT", "A"})
                test::writeProductionProduct(db, {.code = QString::fromLatin1(code), .company = company});
        }
        test::writeProductionProduct(db, {.code = QStringLiteral("B")});
        test::writeProductionProduct(db, {.code = QStringLiteral("B"), .company = 3});
        // A row in this table denies access, it does not grant it: VENTAS is refused in company 3,
        // while COMPRAS, which has no row, may write there.
        db.exec(QStringLiteral("INSERT INTO UsuariosGruposEmpresa (Grupo, Empresa) VALUES ('VENTAS', 3)"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<OrderDuplicateTest>::SetUp();
        test::clearProductionOrders(*s_db);
        // With the counters emptied, the first number drawn adds a row to Contadores. The
        // refused-copy tests rely on this, because they compare row counts and would not notice an
        // existing counter moving on.
        s_db->exec(QStringLiteral("DELETE FROM Contadores; DELETE FROM Movimientos"));
        // OPL launched: two components, their lines and the output line.
        test::writeProductionOrder(
            *s_db, {.number = QStringLiteral("OPL"), .quantity = QStringLiteral("5"), .state = 1});
        // OPC closed: consumed and produced, two pallets.
        test::writeProductionOrder(*s_db,
            {.number = QStringLiteral("OPC"),
                .quantity = QStringLiteral("5"),
                .date = QStringLiteral("2026-03-02"),
                .state = 2});
        // Both orders get the same component list and lines. The needed amounts follow from five
        // kits: 5 x 2 = 10 of A and 5 x 3 = 15 of B. On the closed order the consumed and produced
        // amounts equal the needed ones and carry dates; on the launched one they are zero and
        // undated.
        for (const char *numero : {"OPL", "OPC"}) {
            const QString n = QString::fromLatin1(numero);
            const bool closed = n == QStringLiteral("OPC");
            test::writeOrderComponent(*s_db, n, {.line = 1, .product = QStringLiteral("A"), .quantity = 2});
            test::writeOrderComponent(*s_db, n, {.line = 2, .product = QStringLiteral("B"), .quantity = 3});
            test::writeConsumptionLine(*s_db, n,
                {.line = 10000,
                    .product = QStringLiteral("A"),
                    .needed = QStringLiteral("10"),
                    .consumed = closed ? QStringLiteral("10") : QStringLiteral("0"),
                    .date = closed ? QStringLiteral("2026-03-02") : QString()});
            test::writeConsumptionLine(*s_db, n,
                {.line = 20000,
                    .product = QStringLiteral("B"),
                    .needed = QStringLiteral("15"),
                    .consumed = closed ? QStringLiteral("15") : QStringLiteral("0"),
                    .date = closed ? QStringLiteral("2026-03-02") : QString()});
            test::writeOutputLine(*s_db, n,
                {.product = QStringLiteral("KIT"),
                    .needed = QStringLiteral("5"),
                    .produced = closed ? QStringLiteral("5") : QStringLiteral("0"),
                    .date = closed ? QStringLiteral("2026-03-03") : QString()});
        }
        // Prices and amounts are made non-zero, such as 10 of A at 3 = 30 and 5 kits at 9 = 45,
        // and the pallets get states 2 and 1. Zeros found in a copy are then the work of the copy
        // and not values carried over from the source.
        s_db->exec(QStringLiteral(
            "UPDATE OrdenesProduccionCon SET Precio = 3, Importe = 30;"
            " UPDATE OrdenesProduccionEnt SET Precio = 9, Importe = 45;"
            " INSERT INTO OrdenesProduccionPalets (Empresa, Numero, Linea, NumeroOrden, SSCC, Estado, TipoPalet,"
            " CantPorPalet, FechaCreado, FechaModificado, Operador) VALUES"
            " (1, 'OPC', 100000, 1, '384000000000000011', 2, 'EUR', 40, now(), now(), 1),"
            " (1, 'OPC', 100000, 2, '384000000000000028', 1, 'EUR', 40, now(), now(), 1)"));
    }

    // The caller owns the returned object, which has no other owner. Its Today is replaced by a
    // fixed date, so numbering does not depend on the day the tests run. The group decides which
    // companies may be written to.
    std::unique_ptr<TOrderDuplicate> duplicator(const QString &group = QStringLiteral("ADMIN"))
    {
        auto d = std::make_unique<TOrderDuplicate>(nullptr, m_conn.get(), TfwContext {.Company = 1, .User = 4}, group);
        d->Today = [] { return kDuplicateToday; };
        return d;
    }

    // A target company of 0 leaves the copy in the company of the source, as the launched-order
    // test shows with company 1.
    static TOrderDuplicateRequest request(const char *numero, bool consumo, int empresa = 0)
    {
        return {.Numero = QString::fromLatin1(numero),
            .Fecha = kNuevaFecha,
            .IncluirConsumo = consumo,
            .EmpresaDestino = empresa};
    }

    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    static QString count(const char *table)
    {
        return rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).value(0);
    }
    // What every table holds: nothing written by a refused copy changes it.
    static QStringList counts()
    {
        QStringList out;
        for (const char *table : {"OrdenesProduccionCab", "OrdenesProduccionCabComponentes", "OrdenesProduccionCon",
                 "OrdenesProduccionEnt", "OrdenesProduccionPalets", "Contadores"})
            out << count(table);
        return out;
    }
};

TEST_F(OrderDuplicateTest, ALaunchedOrderBecomesAPlannedOneOnTheNewDateWithItsComponentsAndNoLines)
{
    auto d = duplicator();
    QString numero;
    // Run returns whether the order was copied and hands back the new number in its second
    // argument. ASSERT stops the test here, since the queries below all search by that number.
    ASSERT_TRUE(d->Run(request("OPL", false), numero));
    ASSERT_FALSE(numero.isEmpty());
    // The state falls from 1 to 0 and the date is the requested one, while kit, quantity and
    // warehouse stay as in the source.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Estado, Fecha::date, CodConjunto, Cantidad, Unidades,"
                                  " AlmacenProduccion FROM OrdenesProduccionCab WHERE Numero = '%1'")
                       .arg(numero)),
        QStringList {QStringLiteral("1|0|2026-07-01|KIT|5|5|Central")});
    EXPECT_EQ(rows(QStringLiteral("SELECT LineaComponente, Producto, Cantidad FROM OrdenesProduccionCabComponentes"
                                  " WHERE Numero = '%1' ORDER BY LineaComponente")
                       .arg(numero)),
        (QStringList {QStringLiteral("1|A|2"), QStringLiteral("2|B|3")}));
    // Consumption and output lines are left behind when consumption is not requested, although OPL
    // has two of the first and one of the second.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionCon WHERE Numero = '%1'").arg(numero)),
        QStringList {QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionEnt WHERE Numero = '%1'").arg(numero)),
        QStringList {QStringLiteral("0")});
    // Numbered from counter 20 of the source's series, today.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empresa, Serie, UltimoUsado FROM Contadores WHERE Codigo = 20")),
        QStringList {QStringLiteral("1|1|") + numero});
}

TEST_F(OrderDuplicateTest, RefusedCopiesWriteNothing)
{
    const QStringList before = counts();
    struct Case {
        const char *name;
        TOrderDuplicateRequest request;
        QString group;
        QString text;
    };
    // OPL is launched, so asking for its consumption is refused even for ADMIN. The second case
    // leaves consumption out, so that the barred company is the only reason to refuse.
    const Case cases[] = {
        {"consumption of an order not closed", request("OPL", true), QStringLiteral("ADMIN"),
            DuplicateNeedsClosedOrderText()},
        {"a company the group is barred from", request("OPL", false, 3), QStringLiteral("VENTAS"),
            CompanyNotAllowedText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto d = duplicator(c.group);
        // The number starts as "x" so that finding it empty afterwards proves Run clears it, even
        // when it ends in an exception.
        QString numero = QStringLiteral("x");
        try {
            d->Run(c.request, numero);
            // Reached only when Run returns without raising EStop, which would otherwise let the
            // case pass unnoticed.
            ADD_FAILURE() << "copied";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), c.text);
        }
        EXPECT_TRUE(numero.isEmpty());
        EXPECT_EQ(counts(), before);
    }
    // The loop compares the message with the function that produces it, so the wording itself is
    // pinned here once.
    EXPECT_EQ(DuplicateNeedsClosedOrderText(), QStringLiteral("La OP debe estar Cerrada si desea incluir el consumo"));
    // Another group may write into company 3; a missing source is the data layer's error.
    QString numero;
    // This copy succeeds and does write rows, so it has to come after the loop that compares the
    // counts. Company 3 has KIT, A and B, so no product is lacking.
    EXPECT_TRUE(duplicator(QStringLiteral("COMPRAS"))->Run(request("OPL", false, 3), numero));
    EXPECT_THROW(duplicator()->Run(request("NOEXISTE", false), numero), EfwDCRecordNotFound);
}

TEST_F(OrderDuplicateTest, IntoACompanyLackingAProductNothingIsWrittenAndTheProductIsListed)
{
    const QStringList before = counts();
    auto d = duplicator();
    QString numero = QStringLiteral("x");
    // A missing product is reported by returning false and filling Incidences(), not by an
    // exception as with the refusals above.
    EXPECT_FALSE(d->Run(request("OPC", true, 2), numero));
    EXPECT_TRUE(numero.isEmpty());
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionCab WHERE Empresa = 2")),
        QStringList {QStringLiteral("0")});
    QStringList texts;
    for (int i = 0; i < d->Incidences()->Count(); ++i)
        texts << d->Incidences()->Items(i)->Text;
    // B of the component list and of line 20000; nothing about A.
    ASSERT_EQ(texts.size(), 2) << texts.join(u'\n').toStdString();
    for (const QString &text : texts) {
        EXPECT_TRUE(text.contains(QStringLiteral("B"))) << text.toStdString();
        // The quotes matter: a plain A could turn up in any other word of the message, while "A"
        // in quotes is the product code.
        EXPECT_FALSE(text.contains(QStringLiteral("\"A\""))) << text.toStdString();
    }
    EXPECT_EQ(d->Incidences()->ErrorCount(), 2);
    // The program's company is never switched for the copy.
    EXPECT_EQ(CurrentCompany, 1);
}

TEST_F(OrderDuplicateTest, AClosedOrderIsCopiedWholeAtZeroPricesAndItsPalletsGetNewCodes)
{
    auto d = duplicator();
    QString numero;
    ASSERT_TRUE(d->Run(request("OPC", true), numero)) << d->Incidences()->Count();
    // With consumption included, the closed state and the original date 2026-03-02 are kept, and
    // the requested 2026-07-01 is not applied.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Estado, Fecha::date FROM OrdenesProduccionCab WHERE Numero = '%1'").arg(numero)),
        QStringList {QStringLiteral("2|2026-03-02")});
    // Line numbers and consumed quantities are carried over, but the price of 3 and the amount of
    // 30 given in SetUp become 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, CantConsumida, Precio, Importe FROM OrdenesProduccionCon"
                                  " WHERE Numero = '%1' ORDER BY Linea")
                       .arg(numero)),
        (QStringList {QStringLiteral("10000|A|10|0|0"), QStringLiteral("20000|B|15|0|0")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Cantidad, Precio, Importe FROM OrdenesProduccionEnt"
                                  " WHERE Numero = '%1'")
                       .arg(numero)),
        QStringList {QStringLiteral("100000|5|0|0")});
    // Two pallets, new and distinct codes, not yet labelled or shipped.
    const QStringList pallets = rows(QStringLiteral("SELECT NumeroOrden, Estado, TipoPalet, SSCC FROM"
                                                    " OrdenesProduccionPalets WHERE Numero = '%1' ORDER BY NumeroOrden")
                                         .arg(numero));
    // Stops the test unless there are exactly two pallets, because at(0) and at(1) below require
    // both to exist.
    ASSERT_EQ(pallets.size(), 2);
    EXPECT_TRUE(pallets.at(0).startsWith(QStringLiteral("1|0|EUR|")));
    EXPECT_TRUE(pallets.at(1).startsWith(QStringLiteral("2|0|EUR|")));
    // The two source pallets and the two copies make four rows with four different codes, so no
    // copy reuses a code of the source.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(DISTINCT SSCC), COUNT(*) FROM OrdenesProduccionPalets")),
        QStringList {QStringLiteral("4|4")});
    // Pallet codes of the company's manufacturer number from counter 28.
    for (const QString &pallet : pallets) {
        // The code is the fourth field, index 3 for section(). It must have 18 digits and start
        // with 0 followed by the manufacturer number 8412345, whereas the source codes start with
        // 384.
        const QString sscc = pallet.section(u'|', 3);
        EXPECT_EQ(sscc.size(), 18) << sscc.toStdString();
        EXPECT_TRUE(sscc.startsWith(QStringLiteral("08412345"))) << sscc.toStdString();
    }
    // Both new codes come from the same counter, so one row is expected and not one for each
    // pallet.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(*) FROM Contadores WHERE Codigo = 28")), QStringList {QStringLiteral("1")});
}

} // namespace
} // namespace talvo
