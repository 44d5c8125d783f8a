// The shop's product pictures offscreen: each picture format of IMAGENES is
// shown, a missing size leaves the picture empty without a word, the size
// chosen is stored per user, a stopped server tells its text in the error
// strip until a lookup succeeds again, and the product card opens the window
// once the link names the shop's database.
#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "ecommerce/YlosLinks.h"
#include "ecommerce/YlosSettings.h"
#include "ecommerce/ui/kvPR008IyLos.h"
#include "framework/forms/ui/fwModulJPG.h"
#include "framework/util/fwExecut.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/WebShopParams.h"
#include "masterdata/dmProductos.h"
#include "products/ui/kvPR002.h"
#include "products/ui/kvPR009.h"
#include "shell/core/CompanyParameters.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"
#include "tests/support/shop/YlosSettingsBuilders.h"

namespace talvo::ecommerce {
namespace {

// Opens the shop's picture window on products whose pictures lie in a private shop database and
// checks what is shown, stored and reported. SetUp fills IMAGENES with pictures of different
// sizes, publishes the link and registers it; the tests then move between records, change the
// size, stop the server or go through the product card. The size of the picture shown tells which
// row was read. The desktop and the product link are replaced for each test and put back
// afterwards.
const QString kPictureShopDb = QStringLiteral("tienda_imagenes");

// Stands in for the desktop and keeps each address and error text in a list, so a click can be
// checked without a browser. OpenUrl returns true, which tells the caller that the page was
// opened.
class PageDesktop final : public TfwDesktop {
public:
    bool OpenUrl(const QUrl &url) override
    {
        urls << url.toString();
        return true;
    }
    void ShowError(const QString &text) override { errors << text; }
    QStringList urls, errors;
};

// A picture of the size in the format, as a file of it holds it.
QByteArray pictureFile(const QSize &size, const char *format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is passed by name. If Qt has no
    // writer for it, as can happen with TIFF when its image plugin is absent, the expectation
    // fails and names the format.
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(picture)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

class ProductPictureWindowTest : public test::ProductWindowTest<ProductPictureWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenProductsDatabase(QStringLiteral("ecommerce_imagenes"));
        RegisterModuleClass<TkvPR008IyLos>(QStringLiteral("TkvPR008IyLos"));
    }
    void SetUp() override
    {
        ProductWindowTest::SetUp();
        // The desktop set here is a member of the fixture, so TearDown has to put the previous one
        // back before the fixture is destroyed.
        m_previousDesktop = SetDesktop(&m_desktop);
        test::writeProductCardFixture(*s_db);
        // One test stores the large size; without this clearing, a later test would not open with
        // "normal" as it expects.
        test::clearStoredWindowValues(*s_db, QStringLiteral("TkvPR008IyLos"));
        ReloadCompanySettings(m_conn.get());
        if (!test::TShopServer::Instance().Running())
            test::TShopServer::Instance().Start();
        test::TShopServer::Instance().CreateShopDatabase(kPictureShopDb);
        const auto picture = [](const QString &code, const QString &size, const QByteArray &bytes) {
            test::InsertShopRow(kPictureShopDb, QStringLiteral("IMAGENES"),
                {{QStringLiteral("CODIMG"), code}, {QStringLiteral("TIPO"), size},
                    {QStringLiteral("CONTENIDO"), bytes}});
        };
        // The sizes identify the rows: 4x3 is P1 normal, 8x6 P1 large, 5x2 P2 and 3x7 P3. P1 has
        // no "thumb", P3 has one that cannot be read, and P4 has no row.
        picture(QStringLiteral("P1"), QStringLiteral("normal"), pictureFile(QSize(4, 3), "png"));
        picture(QStringLiteral("P1"), QStringLiteral("large"), pictureFile(QSize(8, 6), "png"));
        picture(QStringLiteral("P2"), QStringLiteral("normal"), pictureFile(QSize(5, 2), "jpeg"));
        picture(QStringLiteral("P3"), QStringLiteral("normal"), pictureFile(QSize(3, 7), "tiff"));
        picture(QStringLiteral("P3"), QStringLiteral("thumb"), QByteArray("not a picture"));
        publishLink(kPictureShopDb);
        m_previousLink = MasterDataServices::Get(&TMasterDataServices::productECommerceLink);
        // The link gets functions instead of values, so a later publishLink is seen at the next
        // call without registering again. The link in force before is saved first, for TearDown.
        RegisterShopLinks(
            [] { return YlosLinkSettingsOf(kvRegistroEmpresaActiva()); }, [] { return TPrestaShopParams(); });
    }
    void TearDown() override
    {
        test::settle();
        RegisterProductECommerceLink(m_previousLink);
        if (!test::TShopServer::Instance().Running())
            test::TShopServer::Instance().Start();
        SetDesktop(m_previousDesktop);
        ProductWindowTest::TearDown();
    }
    static void publishLink(const QString &database)
    {
        // An empty database name is a valid argument: it publishes a link without a shop database,
        // which sends the card to its other picture window. The back-office address ends in a
        // question mark, so the product's code can follow it as a parameter.
        TYlosLinkSettings settings;
        settings.ConnectDatabase = database;
        settings.ConnectHostName = QStringLiteral("tienda");
        settings.ConnectUser = QLatin1String(test::kShopUser);
        settings.ConnectPassword = QLatin1String(test::kShopPassword);
        settings.URLBackoffice = QStringLiteral("http://tienda/backoffice/index.html?");
        PublishCompanySettings([settings](TkvRegistroEmpresa &record) { PutYlosLinkSettings(record, settings); });
    }
    static void close(TfwModuleForm *w)
    {
        w->Free();
        test::settle();
    }
    // The window of the class the card opened; none when it opened none.
    template<class W> static W *opened()
    {
        // Looks at each top-level widget and then inside it, so the window is found whether it
        // stands alone or is embedded in another. The first match is returned, so a test closes
        // one window before it looks for the next of a related kind.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *w = qobject_cast<W *>(top))
                return w;
            if (auto *w = top->findChild<W *>())
                return w;
        }
        return nullptr;
    }
    static QString shownCode(TkvPR008IyLos *w) { return w->Products()->Codigo->AsString(); }
    // A null picture has the size 0x0, not the invalid size of a default QSize, so 0x0 is what a
    // product without a picture must give.
    static QSize shownSize(TkvPR008IyLos *w) { return w->Image()->Picture().size(); }

    PageDesktop m_desktop;
    TfwDesktop *m_previousDesktop = nullptr;
    TProductECommerceLink m_previousLink;
};

TEST_F(ProductPictureWindowTest, EachFormatIsShownAndAMissingPictureSaysNothing)
{
    auto *w = open<TkvPR008IyLos>(QStringLiteral("TkvPR008IyLos"), QStringLiteral("P1"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Producto Imagen"));
    EXPECT_EQ(w->ImageSize(), QStringLiteral("normal"));
    EXPECT_TRUE(w->actNormal->isChecked());
    struct Case {
        const char *code;
        QSize size;
    };
    // In key order: PNG, JPEG, TIFF, then a product without a picture.
    const Case cases[] = {{"P1", QSize(4, 3)}, {"P2", QSize(5, 2)}, {"P3", QSize(3, 7)}, {"P4", QSize(0, 0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(shownCode(w), QLatin1String(c.code));
        EXPECT_EQ(shownSize(w), c.size);
        EXPECT_FALSE(w->ErrorPanel()->isVisibleTo(w)) << w->ErrorPanel()->Label()->text().toStdString();
        // Four calls for four products: three move from P1 to P4, and the fourth finds no next
        // record.
        w->GoToRecord(2);
    }
    // Past the last product: the beep, and the window stays on it.
    EXPECT_EQ(shownCode(w), QStringLiteral("P4"));
    // A single sound in the whole run shows that the missing picture of P4 did not beep, just the
    // step past the end.
    EXPECT_EQ(boxes.sounds, QList<TMsgDlgType>({mtWarning}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    close(w);
}

TEST_F(ProductPictureWindowTest, TheSizeChosenIsStoredAndAnUnreadablePictureGoesToTheStrip)
{
    auto *w = open<TkvPR008IyLos>(QStringLiteral("TkvPR008IyLos"), QStringLiteral("P1"));
    // The three size actions exclude one another, and the picture is read again at once: from 4x3
    // to 8x6 without moving to another record.
    w->actGrande->trigger();
    EXPECT_EQ(w->ImageSize(), QStringLiteral("large"));
    EXPECT_EQ(shownSize(w), QSize(8, 6));
    EXPECT_FALSE(w->actNormal->isChecked());
    close(w);

    // The next opening takes the stored size ("Tamanyo" 2).
    w = open<TkvPR008IyLos>(QStringLiteral("TkvPR008IyLos"), QStringLiteral("P1"));
    EXPECT_TRUE(w->actGrande->isChecked());
    EXPECT_FALSE(w->actNormal->isChecked());
    EXPECT_FALSE(w->actPequena->isChecked());
    EXPECT_EQ(w->ImageSize(), QStringLiteral("large"));
    EXPECT_EQ(shownSize(w), QSize(8, 6));
    // P1 has no small picture: empty, no word.
    w->actPequena->trigger();
    EXPECT_EQ(w->ImageSize(), QStringLiteral("thumb"));
    EXPECT_TRUE(w->Image()->Empty());
    EXPECT_FALSE(w->ErrorPanel()->isVisibleTo(w));
    // P3's small picture is not a picture file: the reader's text in the strip.
    w->GoToRecord(2);
    // The chosen size survives a move. P2 has no small picture either, so the first step passes
    // over it quietly and this one reaches the bytes of P3 that no reader takes.
    w->GoToRecord(2);
    ASSERT_EQ(shownCode(w), QStringLiteral("P3"));
    EXPECT_TRUE(w->Image()->Empty());
    EXPECT_TRUE(w->ErrorPanel()->isVisibleTo(w));
    EXPECT_FALSE(w->ErrorPanel()->Label()->text().isEmpty());
    // Neither the missing nor the unreadable picture may interrupt the user with a box.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    close(w);
}

TEST_F(ProductPictureWindowTest, AStoppedServerShowsItsTextUntilALookupSucceedsAgain)
{
    auto *w = open<TkvPR008IyLos>(QStringLiteral("TkvPR008IyLos"), QStringLiteral("P1"));
    ASSERT_EQ(shownSize(w), QSize(4, 3));
    // P1 is already on screen here, so the failure comes from the lookup that the next move
    // starts.
    test::TShopServer::Instance().Stop();
    w->GoToRecord(2);
    EXPECT_EQ(shownCode(w), QStringLiteral("P2"));
    // The record moves on although the lookup fails, and the old picture must go; otherwise P2
    // would be shown with the picture of P1.
    EXPECT_TRUE(w->Image()->Empty());
    EXPECT_TRUE(w->ErrorPanel()->isVisibleTo(w));
    const QString text = w->ErrorPanel()->Label()->text();
    EXPECT_FALSE(text.isEmpty());
    // Rules out that the strip shows the bare name lblError in place of a message.
    EXPECT_NE(text, QStringLiteral("lblError"));
    EXPECT_FALSE(text.contains(QLatin1String(test::kShopPassword)));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();

    // The rows of the shop outlive the stop, so P3 can be read after the restart. The same window
    // recovers with its next lookup and hides the strip itself.
    test::TShopServer::Instance().Start();
    w->GoToRecord(2);
    EXPECT_EQ(shownCode(w), QStringLiteral("P3"));
    EXPECT_EQ(shownSize(w), QSize(3, 7));
    EXPECT_FALSE(w->ErrorPanel()->isVisibleTo(w)) << w->ErrorPanel()->Label()->text().toStdString();
    close(w);
}

// The card shares its products: the picture follows the card, and a click
// opens the back-office page of the product shown.
TEST_F(ProductPictureWindowTest, TheCardOpensTheShopPicturesWhileTheLinkNamesTheDatabase)
{
    auto *card = open<TkvPR002>(QStringLiteral("TkvPR002"), QStringLiteral("P1"));
    card->OpenImage();
    test::settle();
    auto *w = opened<TkvPR008IyLos>();
    ASSERT_NE(w, nullptr);
    // Both windows hold the same dataset object, so the card's GoToRecord below moves the picture
    // too, without a call to the picture window.
    EXPECT_EQ(w->Products(), card->Products());
    EXPECT_EQ(shownSize(w), QSize(4, 3));
    card->GoToRecord(2);
    EXPECT_EQ(shownCode(w), QStringLiteral("P2"));
    EXPECT_EQ(shownSize(w), QSize(5, 2));
    // The address is built from the current product: after the move to P2 it must end in P2,
    // although the window was opened on P1.
    QTest::mouseClick(w->Image(), Qt::LeftButton);
    ASSERT_EQ(m_desktop.urls.size(), 1);
    EXPECT_TRUE(m_desktop.urls.value(0).endsWith(QStringLiteral("CODART=P2"))) << m_desktop.urls.value(0).toStdString();
    close(w);

    // Without the shop's database the card keeps to the company's picture files.
    publishLink(QString());
    // The open card is kept on purpose: OpenImage chooses the window anew at each call, so the
    // changed settings take effect without reopening the card.
    EXPECT_FALSE(ShowsYlosProductPictures());
    card->OpenImage();
    test::settle();
    auto *files = opened<TkvPR008I>();
    ASSERT_NE(files, nullptr);
    close(files);
    card->CancelChanges();
    close(card);
}

} // namespace
} // namespace talvo::ecommerce
