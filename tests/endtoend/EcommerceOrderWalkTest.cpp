// A web order received from the menu of a new installation at 1280x800:
// "Recibir Pedidos de ylos" opened with the link set to the private shop
// server, the start date typed and "Siguiente >" clicked; the order is
// listed, written as a sales order of the program with its line, the date
// moves to the order's change time, the shop's order is left as it was, and
// Enter on the listed order opens its card.
#include <QTemporaryDir>
#include <QTest>

#include "ecommerce/YlosSettings.h"
#include "ecommerce/ui/kvYL010.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/core/FormatDateTime.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "sales/ui/kvVE202.h"
#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/ShopWalk.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/ScopedSettings.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/shop/WebOrderBuilders.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using ecommerce::TkvYL010;

const QString kOrderShopDb = QStringLiteral("tienda_pedidos");

class EcommerceOrderWalkTest : public ShopWalkTest {
protected:
    void SetUp() override
    {
        ShopWalkTest::SetUp();
        if (HasFatalFailure())
            return;
        test::TShopServer::Instance().CreateShopDatabase(kOrderShopDb);
        test::writeShopWebOrder(kOrderShopDb);
        m_program = std::make_unique<test::TestDatabase>(m_db->Database());
        test::writeWebOrderMasters(*m_program);
        const struct {
            const char *name, *value;
        } parameters[] = {{"GrupoContableProd", "MERC"}, {"GrupoContableNego", "NEGO"}, {"TipoIVA", "GENERAL"},
            {"AlmacenCentral", "CEN"}};
        for (const auto &p : parameters)
            SetCompanyParameter(m_db.get(), 1, QLatin1String(p.name), QLatin1String(p.value));
        // The link as its settings window stores it, then the company's
        // record read again, as a company opened afterwards has it.
        ecommerce::TYlosLinkSettings link;
        test::linkToShopWebOrders(link, kOrderShopDb);
        ecommerce::StoreYlosLinkSettings(nullptr, link);
        ReloadCompanySettings(m_db.get());
    }
    void TearDown() override
    {
        m_program.reset();
        ShopWalkTest::TearDown();
    }
    QString orderColumn(const char *column)
    {
        return test::salesDocumentHeaderColumn(
            *m_program, test::FxSalesKind::Order, test::webOrderNumber(), QLatin1String(column));
    }
    QStringList lineColumn(const char *column)
    {
        return test::salesDocumentLineColumn(
            *m_program, test::FxSalesKind::Order, test::webOrderNumber(), QLatin1String(column));
    }

    // The key that enciphers the shop's password is made in the user's settings.
    QTemporaryDir m_settingsDir;
    test::ScopedSettingsFolder m_settings {m_settingsDir.path()};
    std::unique_ptr<test::TestDatabase> m_program;
};

TEST_F(EcommerceOrderWalkTest, AWebOrderBecomesASalesOrderFromTheMenu)
{
    auto *w = fromMenu<TkvYL010>(QStringLiteral("YL010"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recibir Pedidos de ylos"));
    newBoxes();
    ASSERT_TRUE(test::typeIntoSheet(
        w->OptionSheet(), QStringLiteral("Recibir Pedidos desde Fecha"), QStringLiteral("01/06/2024")));
    shot("recibir_pedidos_ylos");

    // Whatever the run collects comes up after it in the incidence list.
    QStringList incidences;
    const test::DeferredContext answering = test::answerModals<TkvIncidencias>({[&incidences](TkvIncidencias *list) {
        TfwMemoryDataSet *t = list->Table();
        for (t->First(); !t->Eof(); t->Next())
            incidences << t->FieldByName(QStringLiteral("Incidencia"))->AsString();
        list->CloseModule();
    }});
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    ASSERT_TRUE(test::waitUntil([w] { return w->ActivePage() == QStringLiteral("Grid"); }));
    test::settle();
    noErrors("recepción");
    EXPECT_TRUE(incidences.isEmpty()) << incidences.join(u'\n').toStdString();
    shot("pedidos_recibidos_ylos");

    // The list: the order received, under the name it ships to.
    TfwMemoryDataSet *listed = w->Pedidos();
    QStringList shown;
    for (listed->First(); !listed->Eof(); listed->Next())
        shown << listed->FieldByName(QStringLiteral("Pedido"))->AsString() + u'|'
                + listed->FieldByName(QStringLiteral("Nombre"))->AsString();
    EXPECT_EQ(shown, QStringList {test::webOrderNumber() + QStringLiteral("|Ana Gil")});
    EXPECT_EQ(
        w->Options()->ValueOf(QStringLiteral("DesdeFecha")).toString(), DateTimeToStr(test::shopWebOrderChanged()));

    // The sales order and its line in the program's database.
    EXPECT_EQ(m_program->rowCount(QStringLiteral("DocumentosVentasCab")), 1);
    EXPECT_EQ(orderColumn("VenCliente"), QStringLiteral("25"));
    EXPECT_EQ(orderColumn("Fecha").left(10), QStringLiteral("2024-06-03"));
    EXPECT_EQ(orderColumn("Almacen"), QStringLiteral("CEN"));
    EXPECT_EQ(orderColumn("EnvNombre"), QStringLiteral("Ana Gil"));
    EXPECT_EQ(orderColumn("EnvPais"), QStringLiteral("724"));
    EXPECT_EQ(orderColumn("FormaPago"), QStringLiteral("TC"));
    EXPECT_EQ(orderColumn("GrupoContable"), QStringLiteral("NEGO"));
    EXPECT_EQ(orderColumn("WebEstatus"), QStringLiteral("0"));
    const QStringList products = lineColumn("Producto");
    ASSERT_FALSE(products.isEmpty());
    EXPECT_EQ(products.first(), QStringLiteral("P1"));
    EXPECT_EQ(lineColumn("Descripcion").value(0), QStringLiteral("Camiseta"));
    EXPECT_DOUBLE_EQ(lineColumn("Unidades").value(0).toDouble(), 2);
    EXPECT_DOUBLE_EQ(lineColumn("PrecioVenta").value(0).toDouble(), 10);
    EXPECT_DOUBLE_EQ(lineColumn("Importe").value(0).toDouble(), 20);
    EXPECT_EQ(lineColumn("TipoIVA").value(0), QStringLiteral("GENERAL"));
    EXPECT_DOUBLE_EQ(lineColumn("IVA").value(0).toDouble(), 21);
    EXPECT_EQ(lineColumn("Almacen").value(0), QStringLiteral("CEN"));

    // Nothing is written back to the shop: the order stays pending, its time as it was.
    const QVariantMap order = test::shopWebOrder(kOrderShopDb);
    EXPECT_EQ(order.value(QStringLiteral("ESTADO")).toInt(), 0);
    EXPECT_EQ(order.value(QStringLiteral("TS")).toDateTime(), test::shopWebOrderChanged());

    // Enter on the listed order opens the order's card.
    TfwDBGrid *grid = w->Grid();
    ASSERT_NE(grid, nullptr);
    listed->First();
    ASSERT_TRUE(test::ensureActive(grid));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    auto *card = shownWindow<sales::TkvVE202>(QStringLiteral("TkvVE202"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Controller()->Cab->Numero->AsString(), test::webOrderNumber());
    shot("pedido_ylos");
    noErrors("ficha del pedido");
}

} // namespace
} // namespace talvo::endtoend
