// The back-office pages opened from the cards: the address of each, with
// its query values percent-encoded, whatever the user's decimal separator.

#include <gtest/gtest.h>

#include <QLocale>
#include <QUrl>
#include <clocale>

#include "ecommerce/YlosLinks.h"
#include "ecommerce/YlosSettings.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwExecut.h"
#include "framework/data/fwRegist.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/WebShopParams.h"
#include "sales/SalesServices.h"
#include "shell/core/ProgramStart.h"
#include "tests/taxlib/TributorTestSupport.h"

using namespace talvo;
using namespace talvo::ecommerce;

namespace {

// Takes the place of the program's desktop, so that opening a page records its address instead of
// starting a browser, and errors are kept for the failure messages.
class LinkPagesDesktop final : public TfwDesktop {
public:
    bool OpenUrl(const QUrl &url) override
    {
        // The fully encoded form is needed to check the escapes; the default form of toString
        // shows some of them decoded, such as %20 as a blank.
        urls << url.toString(QUrl::FullyEncoded);
        return true;
    }
    void ShowError(const QString &text) override { errors << text; }
    QStringList urls, errors;
};

// Spanish number formats: a comma is the decimal separator.
class YlosLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = SetDesktop(&m_desktop);
        // The default must be copied before it is changed. Qt and the C library keep separate
        // number formats, so both are set to Spanish: code that formats through either one would
        // put a comma in the address.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
    }
    void TearDown() override
    {
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(m_locale);
        // m_desktop is a member of the fixture, so the former desktop has to be back before the
        // fixture is destroyed.
        SetDesktop(m_previous);
    }
    // The one address opened since the last call.
    QString Opened()
    {
        // value(0) gives an empty text when nothing was opened, so the test fails with the
        // collected errors instead of reading past the list. Clearing it lets the next call expect
        // exactly one address again.
        EXPECT_EQ(m_desktop.urls.size(), 1) << m_desktop.errors.join(u'\n').toStdString();
        const QString url = m_desktop.urls.value(0);
        m_desktop.urls.clear();
        return url;
    }

    LinkPagesDesktop m_desktop;
    TfwDesktop *m_previous = nullptr;
    QLocale m_locale;
};

TEST_F(YlosLinksTest, PagesOfTheShopsBackOffices)
{
    TYlosLinkSettings link;
    // This address already ends in "?", and the parameters follow it directly; the PrestaShop one
    // below has none and gets it added.
    link.URLBackoffice = QStringLiteral("https://tienda.example.es/backoffice/index.html?");
    link.PedidosSerieYlos = QStringLiteral("IN");
    // The empty customer token covers the case where the token parameter is left out of the
    // address altogether.
    TPrestaShopParams shop {.URL = QStringLiteral("https://ps.example.es/admin123/index.php"),
        .TokenProductos = QStringLiteral("tp"),
        .TokenClientes = QString(),
        .TokenPedidos = QStringLiteral("to")};

    // The order number is taken apart: I024000015 gives EJE 24 and NUMPED 15, while CAN comes from
    // the link's series and not from the letter. EJE is written with four decimals and a point,
    // which the Spanish formats would turn into 24,0000.
    const struct {
        const char *name;
        std::function<void()> show;
        const char *address;
    } cases[] = {
        {"ylos order", [&] { ShowYlosOrder(link, QStringLiteral("I024000015")); },
            "https://tienda.example.es/backoffice/index.html?msg=PedclicaEdit&NUMPED=15&CAN=IN&EJE=24.0000"},
        {"ylos customer", [&] { ShowYlosCustomer(link, 25); },
            "https://tienda.example.es/backoffice/index.html?msg=CustomerEdit&CODCLI=25"},
        {"ylos product", [&] { ShowYlosProduct(link, QStringLiteral("A&B#1")); },
            "https://tienda.example.es/backoffice/index.html?msg=ItemEdit&CODART=A%26B%231"},
        {"shop product", [&] { ShowPrestaShopProduct(shop, 41); },
            "https://ps.example.es/admin123/index.php?controller=AdminProducts&id_product=41&updateproduct&token=tp"},
        {"shop customer without token", [&] { ShowPrestaShopCustomer(shop, 7); },
            "https://ps.example.es/admin123/index.php?controller=AdminCustomers&id_customer=7&viewcustomer"},
        {"shop order", [&] { ShowPrestaShopOrder(shop, 9); },
            "https://ps.example.es/admin123/index.php?controller=AdminOrders&id_order=9&vieworder&token=to"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        EXPECT_EQ(Opened(), QString::fromLatin1(c.address));
    }

    // A browser's reading of the product page gives the code back whole.
    ShowYlosProduct(link, QStringLiteral("A&B#1"));
    QByteArray decoded;
    // An independent parser reads the address back. Left unescaped, "&" would start another
    // parameter and "#" would cut off the rest. The script prints without a line end so that the
    // output equals the code exactly.
    EXPECT_EQ(talvo::testing::RunTool(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                      QStringLiteral("import sys, urllib.parse as u\n"
                                     "q = u.parse_qs(u.urlsplit(sys.argv[1]).query)\n"
                                     "print(q['CODART'][0], end='')"),
                      Opened()},
                  &decoded),
        0);
    EXPECT_EQ(decoded, "A&B#1");

    const struct {
        const char *name;
        std::function<void()> show;
        const char *message;
    } unlinked[] = {
        {"product", [&] { ShowPrestaShopProduct(shop, QVariant()); }, "Producto no vinculado con PrestaShop"},
        {"customer", [&] { ShowPrestaShopCustomer(shop, QVariant()); }, "Cliente no vinculado con PrestaShop"},
        {"order", [&] { ShowPrestaShopOrder(shop, QVariant()); }, "Pedido no vinculado con PrestaShop"},
    };
    for (const auto &c : unlinked) {
        SCOPED_TRACE(c.name);
        try {
            c.show();
            ADD_FAILURE() << "no stop";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(m_desktop.urls.isEmpty());
    }
}

// The cards reach the pages of the installation's link; what else the
// product master's link holds stays.
TEST_F(YlosLinksTest, RegisteredLinksFollowTheInstallationsKind)
{
    // The registrations below change services shared by the whole process, so both sets are kept
    // here and installed again at the end.
    const auto masterData = MasterDataServices::Get();
    const auto salesServices = sales::SalesServices::Get();
    // Registered before the shop links, to show that these add their pages to the existing link
    // and do not replace it.
    TProductECommerceLink product;
    product.onLineProductos = [] { return true; };
    RegisterProductECommerceLink(product);
    TYlosLinkSettings link;
    link.URLBackoffice = QStringLiteral("https://tienda.example.es/bo?");
    link.PedidosSerieYlos = QStringLiteral("IN");
    link.URLWebService = QStringLiteral("https://tienda.example.es/ws");
    const TPrestaShopParams shop {.URL = QStringLiteral("https://ps.example.es/a")};
    TfwApplicationRegistry installation(InstallationKey());
    // The kinds run one after another without a reset, so the second pass also proves that the
    // PrestaShop order page of the first is withdrawn, and the third that neither page remains.
    const struct {
        const char *kind;
        bool prestaShopPage, ylosPage;
    } cases[] = {{"PrestaShop", true, false}, {"Ylos", false, true}, {"", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        installation.WriteString(QStringLiteral("ECommerceLink"), QString::fromLatin1(c.kind));
        // The registered functions hold copies of the settings, so they stay valid whatever
        // happens to the locals.
        RegisterShopLinks([link] { return link; }, [shop] { return shop; });
        const sales::TWebShopOrderPages pages = sales::WebShopOrderPages();
        EXPECT_EQ(bool(pages.OpenWebShopOrderPage), c.prestaShopPage);
        EXPECT_EQ(bool(pages.OpenYlosOrderPage), c.ylosPage);
        // The product pages do not depend on the kind: both can be opened even when it is empty,
        // unlike the order pages.
        EXPECT_TRUE(CanOpenYlosProduct());
        EXPECT_TRUE(CanOpenPrestaShopProduct());
        EXPECT_TRUE(bool(MasterDataServices::Get(&TMasterDataServices::productECommerceLink).onLineProductos));
        const sales::TECommerceLinkSettings settings = sales::SalesDocumentServices().ECommerce->Settings(1);
        EXPECT_EQ(settings.URLWebService, link.URLWebService);
        EXPECT_EQ(settings.PedidosSerieYlos, QStringLiteral("IN"));
    }
    // The kind is empty after the last pass, and the page still opens. The blank in the code
    // travels as %20.
    OpenYlosProduct(QStringLiteral("P 1"));
    EXPECT_EQ(Opened(), QStringLiteral("https://tienda.example.es/bo?msg=ItemEdit&CODART=P%201"));
    // The installation's value is stored outside the process state, so it is emptied separately
    // from the services put back below.
    installation.WriteString(QStringLiteral("ECommerceLink"), QString());
    MasterDataServices::Install(masterData, "all");
    sales::SalesServices::Install(salesServices, "all");
}

} // namespace
