// What storage work is billed into: the delivery note of a finished
// production order (its process for the net weight, a blank line and the
// products used, all in the warehouse given, written whole or not at all),
// and the storage-time notes, one per customer, each customer's note and the
// marks of its periods kept or undone together.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "goodsstorage/MFSOrderInvoicing.h"
#include "goodsstorage/MFSStorageBilling.h"
#include "sales/SalesEditor.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::goodsstorage {
namespace {

const QDate kDay(2026, 4, 10);

class OrderBillingTest : public test::DataConnectionTest<OrderBillingTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("goods_order_billing"),
            QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2),"
                           " (1, 'REDUCIDO', 10, 1.4);"
                           "INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central'),"
                           " (1, 'A1', 'Nave uno'), (1, 'A2', 'Nave dos')"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        const struct {
            const char *code, *name, *vat, *price;
        } products[] = {
            {"LAVADO", "Lavado de aceituna", "GENERAL", "0.05"},
            {"SACO", "Saco de rafia", "REDUCIDO", "1.5"},
            {"ETIQ", "Etiqueta", "GENERAL", "0.1"},
        };
        for (const auto &p : products) {
            test::FxProduct product;
            product.code = QString::fromLatin1(p.code);
            product.name = QString::fromLatin1(p.name);
            product.vatType = QString::fromLatin1(p.vat);
            product.salesPrice = QString::fromLatin1(p.price);
            test::writeProduct(*s_db, product);
        }
        for (int code : {1, 3, 7}) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.name = QStringLiteral("Cliente ") + QString::number(code);
            test::writeCustomer(*s_db, customer);
        }
    }

    void SetUp() override
    {
        test::DataConnectionTest<OrderBillingTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
                                  " DELETE FROM Contadores"));
        test::clearGoodsStorage(*s_db);
        ReloadCompanySettings(m_conn.get());
        test::FxStorageProduct olive;
        test::writeStorageProduct(*s_db, olive);
    }

    static sales::TSalesDocumentEnvironment environment()
    {
        sales::TSalesDocumentEnvironment env;
        env.Company = 1;
        env.CentroUsuario = QStringLiteral("Norte");
        env.Settings.TipoIVA = QStringLiteral("GENERAL");
        env.Settings.GrupoContableNego = QStringLiteral("NEGO");
        env.Settings.GrupoContableProd = QStringLiteral("PROD");
        env.Settings.AlmacenCentral = QStringLiteral("Central");
        env.Settings.Decimales = 2;
        return env;
    }

    // A closed order of customer 7 in centre C1 with its input in A1 and A2.
    test::FxStorageOrder closedOrder(const QString &pesoNeto)
    {
        test::FxStorageOrder order;
        order.state = 2;
        test::writeStorageOrder(*s_db, order);
        test::setStorageOrderColumns(*s_db, order.number, {{QStringLiteral("PesoNeto"), pesoNeto}});
        return order;
    }

    QString invoice(const QString &almacen, QString &failure)
    {
        TMFSDeliveryNoteRequest request {.Orden = QStringLiteral("OP1"), .Serie = 1, .Fecha = kDay, .Almacen = almacen};
        // Shortages are put to the user, who goes on with the exit.
        return CreateDeliveryNote(*m_conn, environment(), request, failure, [this](const TfwRuleNote &note) {
            asked << note.Text;
            return 1;
        });
    }

    QStringList rows(const QString &sql) const { return testsupport::QueryRows(s_db->connection(), sql); }
    QStringList asked;
    QStringList noteLines() const
    {
        return rows(QStringLiteral(
            "SELECT Numero, Linea, COALESCE(Producto, ''), COALESCE(Descripcion, ''), Cantidad, CantAFacturar,"
            " Unidades, COALESCE(NumeroSerie, ''), COALESCE(to_char(FechaCaducidad, 'YYYY-MM-DD'), ''), Almacen,"
            " COALESCE(TipoIVA, ''), PrecioVenta FROM AlbaranesVentasLin ORDER BY Numero, Linea"));
    }
};

// The header names the order and its centre; the process line carries the
// net weight to four decimals and the product's own name where the order
// has none; the products follow the blank line, the lot and expiry only on
// the one that has a lot; every line in the warehouse given, priced from
// the tariff.
TEST_F(OrderBillingTest, OrderNoteHasTheProcessTheBlankLineAndTheProducts)
{
    const test::FxStorageOrder order = closedOrder(QStringLiteral("1234.56789"));
    test::writeStorageInvoiceProduct(*s_db, order,
        {.line = 1,
            .product = QStringLiteral("SACO"),
            .lot = QStringLiteral("LS9"),
            .expiry = QStringLiteral("2027-01-31"),
            .quantity = QStringLiteral("3")});
    test::writeStorageInvoiceProduct(*s_db, order,
        {.line = 2,
            .product = QStringLiteral("ETIQ"),
            .description = QStringLiteral("Etiquetas del cliente"),
            .quantity = QStringLiteral("40")});

    QString failure;
    const QString numero = invoice(QStringLiteral("A2"), failure);
    EXPECT_EQ(failure, QString()) << failure.toStdString();
    EXPECT_EQ(numero, QStringLiteral("A000001"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, to_char(Fecha, 'YYYY-MM-DD'), VenCliente, NumPedido,"
                                  " Centro, Almacen, GrupoContable, LibreTexto2, Comentario, Estado"
                                  " FROM AlbaranesVentasCab")),
        (QStringList {QStringLiteral("A000001|1|2026-04-10|7|OP1|C1|Central|NEGO|MFS|OP: OP1|0")}));
    EXPECT_EQ(noteLines(),
        (QStringList {
            QStringLiteral("A000001|10000|LAVADO|Lavado de aceituna|1234.5679|1234.5679|1234.5679|||A2|GENERAL|0.05"),
            QStringLiteral("A000001|20000|||0|0|0|||A2|GENERAL|0"),
            QStringLiteral("A000001|30000|SACO|Saco de rafia|3|3|3|LS9|2027-01-31|A2|REDUCIDO|1.5"),
            QStringLiteral("A000001|40000|ETIQ|Etiquetas del cliente|40|40|40|||A2|GENERAL|0.1")}));
}

// A product that no longer exists on the third line undoes the header and
// the two lines written before it; the order is left as it was.
TEST_F(OrderBillingTest, AMissingProductLeavesNoNoteAndTheOrderAsItWas)
{
    const test::FxStorageOrder order = closedOrder(QStringLiteral("1000"));
    test::writeStorageInvoiceProduct(*s_db, order, {.line = 1, .product = QStringLiteral("BORRADO")});

    QString failure;
    EXPECT_EQ(invoice(QStringLiteral("A1"), failure), QString());
    EXPECT_TRUE(failure.contains(QStringLiteral("BORRADO"))) << failure.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab")), QStringList {QStringLiteral("0")});
    EXPECT_EQ(noteLines(), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, COALESCE(Albaran, '-') FROM MFSOrdenesProduccionCab")),
        QStringList {QStringLiteral("2|-")});
    // The counter was given back with the note: the next note takes the
    // same number.
    s_db->exec(QStringLiteral("DELETE FROM MFSOrdenesProduccionProductosAFacturar"));
    EXPECT_EQ(invoice(QStringLiteral("A1"), failure), QStringLiteral("A000001"));
}

// ---- storage time

class StorageBillingTest : public OrderBillingTest {
protected:
    static test::FxStoragePeriod period(int customer, const char *lot, const char *from, const char *to)
    {
        test::FxStoragePeriod p;
        p.customer = customer;
        p.lot = QString::fromLatin1(lot);
        p.from = QString::fromLatin1(from);
        p.to = QString::fromLatin1(to);
        p.days = QStringLiteral("30");
        p.units = QStringLiteral("10");
        p.quantity = QStringLiteral("100");
        p.amount = QStringLiteral("30");
        return p;
    }
    static TMFSPeriodKey keyOf(const test::FxStoragePeriod &p)
    {
        return {p.customer, p.warehouse, p.product, p.lot, p.package,
            QDateTime(QDate::fromString(p.from, Qt::ISODate), QTime(0, 0))};
    }
    void bill(const QList<test::FxStoragePeriod> &periods)
    {
        QList<TMFSPeriodKey> keys;
        for (const test::FxStoragePeriod &p : periods)
            keys << keyOf(p);
        billing = new TpuMFSFacturarPermanencias(m_owner.get(), m_conn.get(), environment());
        billing->Bill(keys, 1, kDay);
    }
    QStringList notes() const
    {
        return rows(QStringLiteral("SELECT Numero, VenCliente, LibreClave2 FROM AlbaranesVentasCab ORDER BY Numero"));
    }
    TpuMFSFacturarPermanencias *billing = nullptr;
};

// Periods of customers 3, 1 and 3 give one note per customer, customer 1
// first; each note opens with its title and marks every period of its own
// customer; the priced line carries the stored amount as its price.
TEST_F(StorageBillingTest, OneNotePerCustomerMarksItsOwnPeriods)
{
    const QList<test::FxStoragePeriod> periods {period(3, "L1", "2026-01-01", "2026-01-31"),
        period(1, "L2", "2026-02-01", "2026-02-01"), period(3, "L3", "2026-01-01", "2026-01-31")};
    for (const test::FxStoragePeriod &p : periods)
        test::writeStoragePeriod(*s_db, p);

    bill(periods);

    EXPECT_EQ(notes(), (QStringList {QStringLiteral("A000001|1|#MP#"), QStringLiteral("A000002|3|#MP#")}));
    ASSERT_EQ(billing->Notes().size(), 2);
    EXPECT_EQ(billing->Notes()[0].Numero, QStringLiteral("A000001"));
    EXPECT_EQ(billing->Notes()[1].NombreCliente, QStringLiteral("Cliente 3"));
    EXPECT_EQ(test::storagePeriodNotes(*s_db),
        (QStringList {QStringLiteral("1|AB|L2|2026-02-01|A000001"), QStringLiteral("3|AB|L1|2026-01-01|A000002"),
            QStringLiteral("3|AB|L3|2026-01-01|A000002")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, COALESCE(Descripcion, ''), Unidades, PrecioVenta"
                                  " FROM AlbaranesVentasLin WHERE Numero = 'A000001' ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|Permanencia Stock|0|0"), QStringLiteral("20000||0|0"),
            QStringLiteral("30000|Aceituna - L2 - 10 CAJA|0|0"), QStringLiteral("40000|01-02-2026|0|0"),
            QStringLiteral("50000|100,0 Kg. x 30 d. x 0,01|1|30")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Descripcion FROM AlbaranesVentasLin WHERE Numero = 'A000002'"
                                  " AND Linea = 40000")),
        QStringList {QStringLiteral("01-01-2026..31-01-2026")});
}

// The texts of a period follow the number formats: thousands, at least one
// decimal of the quantity, up to two of the days and eight of the price.
TEST(StorageBillingTexts, FiguresFollowTheirFormats)
{
    EXPECT_EQ(MFSPeriodProductText(
                  QStringLiteral("Aceituna"), QStringLiteral("L1"), Currency::fromInt(1250), QStringLiteral("SACO")),
        QStringLiteral("Aceituna - L1 - 1.250 SACO"));
    EXPECT_EQ(MFSPeriodPriceText(Currency::fromDouble(1234.5), 30.125, 0.00012345),
        QStringLiteral("1.234,5 Kg. x 30,13 d. x 0,00012345"));
    EXPECT_EQ(
        MFSPeriodDatesText(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 1, 2), QTime(13, 30))),
        QStringLiteral("01-01-2026..02-01-2026 13:30:00"));
}

// A failure in the second customer's note (a period that cannot be marked,
// after its lines were written) undoes that note and keeps its periods
// pending; the first customer stays billed. The run offers only what is
// still pending afterwards.
TEST_F(StorageBillingTest, AFailureInTheSecondCustomerKeepsTheFirstBilled)
{
    test::FxStoragePeriod broken = period(3, "L3", "2026-01-01", "2026-01-31");
    broken.days = QStringLiteral("0"); // refused when marked
    const QList<test::FxStoragePeriod> periods {
        period(3, "L1", "2026-01-01", "2026-01-31"), period(1, "L2", "2026-02-01", "2026-02-28"), broken};
    for (const test::FxStoragePeriod &p : periods)
        test::writeStoragePeriod(*s_db, p);

    EXPECT_ANY_THROW(bill(periods));

    EXPECT_EQ(notes(), QStringList {QStringLiteral("A000001|1|#MP#")});
    ASSERT_EQ(billing->Notes().size(), 1);
    EXPECT_EQ(test::storagePeriodNotes(*s_db),
        (QStringList {QStringLiteral("1|AB|L2|2026-02-01|A000001"), QStringLiteral("3|AB|L1|2026-01-01|-"),
            QStringLiteral("3|AB|L3|2026-01-01|-")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Numero FROM AlbaranesVentasLin")),
        QStringList {QStringLiteral("A000001")});
}

// A period that is gone raises the record-not-found error and bills nothing
// of its customer.
TEST_F(StorageBillingTest, AMissingPeriodIsRefused)
{
    EXPECT_THROW(bill({period(3, "L9", "2026-01-01", "2026-01-31")}), EfwDCRecordNotFound);
    EXPECT_EQ(notes(), QStringList());
}

} // namespace
} // namespace talvo::goodsstorage
