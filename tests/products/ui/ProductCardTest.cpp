// The product card offscreen on a database: the automatic code and its
// counter, the automatic EAN, scanned and typed codes, the price typed with
// VAT, traceability, the read-only user and restricted products; the copy of
// the previous product; the duplication dialog.
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "masterdata/ProductWindowKeys.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataAware.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductCardRules.h"
#include "products/ProductDuplication.h"
#include "products/ui/ProductWindows.h"
#include "products/ui/kvPR002.h"
#include "products/ui/kvPR002D.h"
#include "shell/core/CompanyOpening.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductBuilders.h"

namespace talvo {
namespace {

using Db = test::TestDatabase;

// Drives the product card and its duplication dialog against a test database, then compares the
// product shown, the texts the user gets and the rows stored. SetUp makes the test's connection
// and user those of the session, writes three companies, a warehouse and the sample products, and
// loads the company settings; TearDown undoes the session state. Tests work between openCard and
// closeCard, and boxes collects the messages. Where a window runs modally, a timer set up
// beforehand does the user's part, because the call returns only when that window closes.
class ProductCardTest : public test::DataConnectionTest<ProductCardTest> {
protected:
    using Base = test::DataConnectionTest<ProductCardTest>;
    static void SetUpTestSuite()
    {
        // CreateModule finds the windows by class name, so they are registered before a test asks
        // for one.
        RegisterProductWindows();
        OpenDatabase(QStringLiteral("products_card"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Settings go to a file in this test's own temporary directory. What a test writes there,
        // such as the F3 setting or the shop link, is gone for the next one.
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        Base::SetUp();
        m_previousSession = SessionConnection;
        // m_conn is ready only after the base SetUp. The old session connection is kept so that
        // TearDown can put it back before the base class takes its own things down.
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1280, 800));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 1;
        // Confirmations asked by fields are sent through the ordinary message box, so that boxes
        // can answer and record them. OK counts as yes and any other result as no.
        SetFieldConfirmation([](const QString &text, int defaultButton) {
            return ShowMessageBox(
                       text, QString(), mtConfirmation, MsgButtons({mbOK, mbCancel}), defaultButton, false, 0)
                == mrOk;
        });
        // Company 1 is the one worked in, 2 receives copies and 3 is the barred destination. Only
        // company 1 has parameters: "#" marks a scanned code, and the five-digit manufacturer
        // number leaves seven digits of an EAN-13 for the counter.
        for (int id : {1, 2, 3}) {
            test::FxMasterCompany company;
            company.id = id;
            if (id == 1)
                company.parameters
                    = {QStringLiteral("TPVCharLectorOptico=#"), QStringLiteral("NumeroEANFabricante=84123"),
                        QStringLiteral("AlmacenCentral=Central"), QStringLiteral("GrupoContableProd=MERC")};
            test::writeCompany(*s_db, company);
        }
        test::writeWarehouse(*s_db, test::FxWarehouse());
        test::writeProductCardFixture(*s_db);
        // Loaded after the companies are written, so that the settings in memory include the
        // parameters above.
        ReloadCompanySettings(m_conn.get());
        m_previousRights = State().UserRights();
    }
    void TearDown() override
    {
        // Pending work is finished while the window, the connection and the settings it may use
        // are still there.
        test::settle();
        State().SetUserRights(m_previousRights);
        ClearCompanySettings();
        SetFieldConfirmation(nullptr);
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        Base::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    TkvPR002 *openCard(const QString &key)
    {
        auto *card = static_cast<TkvPR002 *>(CreateModule(QStringLiteral("TkvPR002")));
        // The key has to be on the link before the card is shown, as showing it loads the product.
        if (!key.isEmpty())
            card->Link()->KeyValue = key;
        card->ShowModule();
        test::settle();
        return card;
    }
    static void closeCard(TkvPR002 *card)
    {
        // Unsaved changes are dropped first, so a test may leave the card in the middle of an
        // insert.
        card->CancelChanges();
        card->Free();
        test::settle();
    }
    QStringList texts() const
    {
        // Texts come in the order they were shown, including the stops added with recordStop, so
        // one list checks both kinds.
        QStringList out;
        for (const TfwMessageRequest &m : boxes.messages)
            out << m.text;
        return out;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    UserSessionRights m_previousRights;
};

// Runs a step that may stop with a message; the message is what the user reads.
QString stopOf(const std::function<void()> &step)
{
    // An empty result means that the step ran to its end. Exceptions of another type are not
    // caught here and reach the caller.
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

// A stop as the user reads it, kept with the boxes shown.
void recordStop(TfwScriptedMessages &boxes, const QString &text)
{
    // Only the text is filled in, which is the part that texts compares.
    TfwMessageRequest request;
    request.text = text;
    boxes.messages << request;
}

TEST_F(ProductCardTest, CardRules)
{
    // The counters of company 1 as "2=00007,34=41", read first.
    const auto counters = [](Db &db) { return QStringList {test::counterStates(db, 1)}; };
    // Each case opens a product, acts on the card and then has three things checked: the product
    // shown, the rows read and the texts. Counter 2 numbers the products and counter 34 the
    // barcodes. The fixture leaves them at 00007 and 41, so the next automatic code is 00008 and
    // the next barcode number 42.
    const struct {
        const char *name;
        const char *open;
        std::function<void(TfwScriptedMessages &, TkvPR002 *)> act;
        const char *shown; // the card's product afterwards
        std::function<QStringList(Db &)> read; // rows read afterwards
        QStringList rows;
        QStringList texts; // messages and stops
    } cases[] = {
        {"automatic code kept", "P1",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                // The insert takes number 00008 and Post keeps it, so the counter ends at 00008 as
                // well.
                card->AppendMainRecord();
                card->Products()->Nombre->setAsString(QStringLiteral("Nuevo"));
                card->Products()->TipoIVA->setAsString(QStringLiteral("GENERAL"));
                card->Products()->Post();
            },
            "00008", [counters](Db &db) { return counters(db) + test::productCodesNamed(db, QStringLiteral("Nuevo")); },
            {"2=00008,34=41", "00008"}, {}},
        {"automatic code given back on cancel", "P1",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->AppendMainRecord();
                // The code is already there before anything is saved, so the cancel has a number
                // to return: the counter ends at 00007 again and leaves no gap.
                EXPECT_EQ(card->Products()->Codigo->AsString(), QStringLiteral("00008"));
                card->Products()->Cancel();
            },
            "P1", counters, {"2=00007,34=41"}, {}},
        {"automatic code given back when saved under a typed code", "P1",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->AppendMainRecord();
                // The typed code takes the place of 00008 before the save. The product is stored
                // as MIO and the unused number goes back to the counter.
                card->Products()->Codigo->setAsString(QStringLiteral("MIO"));
                card->Products()->Nombre->setAsString(QStringLiteral("Nuevo"));
                card->Products()->TipoIVA->setAsString(QStringLiteral("GENERAL"));
                card->Products()->Post();
            },
            "MIO", [counters](Db &db) { return counters(db) + test::productCodesNamed(db, QStringLiteral("Nuevo")); },
            {"2=00007,34=41", "MIO"}, {}},
        {"automatic number that exists is given back at once", "P1",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                // Written behind the card's back, so that the next automatic number is already
                // taken. The insert stays open with an empty code and the counter remains at
                // 00007; closeCard then drops the insert.
                test::writeBareProduct(*s_db, 1, QStringLiteral("00008"), QStringLiteral("Ya"));
                card->AppendMainRecord();
                EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Insert);
            },
            "", counters, {"2=00007,34=41"}, {}},
        {"automatic EAN", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                // P2 has no barcode, so no question comes. The code is 84123, the number 42 in
                // seven digits and the check digit: 84123 0000042 has the weighted sum 40, a
                // multiple of ten, and so ends in 0.
                card->AssignAutomaticEAN();
                card->Products()->Post();
            },
            "P2", [counters](Db &db) { return counters(db) << test::productBarcode(db, QStringLiteral("P2")); },
            {"2=00007,34=42", "8412300000420"}, {}},
        {"automatic EAN replaces a barcode only when asked", "P1",
            [](TfwScriptedMessages &boxes, TkvPR002 *card) {
                // The answer must be queued before the step that asks. After No the barcode stays
                // and counter 34 is still at 41, so no number was spent.
                boxes.answer(TfwScriptedMessages::result(mrNo));
                card->AssignAutomaticEAN();
            },
            "P1", [counters](Db &db) { return counters(db) << test::productBarcode(db, QStringLiteral("P1")); },
            {"2=00007,34=41", "8412300000017"}, {"¿Sustituir el Código Actual?"}},
        {"scanned code opens its product", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                // On an existing product, a value set in the code field looks up another product
                // and renames nothing. The barcode after "#" is that of P1, so the card moves
                // there, and the list of codes read afterwards is unchanged.
                card->Products()->Edit();
                card->Products()->Codigo->setAsString(QStringLiteral("#8412300000017"));
            },
            "P1", [](Db &db) { return test::productCodes(db, 1); }, {"P1", "P2", "P3", "P4"}, {}},
        {"unknown scan stops and leaves the card", "P2",
            [](TfwScriptedMessages &boxes, TkvPR002 *card) {
                card->Products()->Edit();
                // The stop is caught here so that the Cancel below still runs. It is then
                // recorded, because it came as an exception and not as a box.
                recordStop(
                    boxes, stopOf([card] { card->Products()->Codigo->setAsString(QStringLiteral("#8412300000099")); }));
                card->Products()->Cancel();
            },
            "P2", [](Db &db) { return test::productCodes(db, 1); }, {"P1", "P2", "P3", "P4"},
            {"No existe ningun Producto con el Código de Barras: 8412300000099"}},
        {"typed existing code navigates", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->Products()->Edit();
                card->Products()->Codigo->setAsString(QStringLiteral("P1"));
            },
            "P1", [](Db &db) { return test::productCodeNames(db, 1); },
            {"P1|Tornillo", "P2|Tuerca", "P3|Arandela", "P4|Secreto"}, {}},
        {"typed unknown code warns and keeps the product", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->Products()->Edit();
                card->Products()->Codigo->setAsString(QStringLiteral("ZZ"));
                // An unknown code ends the edit by itself, with a warning box and no exception, so
                // the test has no edit to cancel.
                EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Browse);
            },
            "P2", [](Db &db) { return test::productCodes(db, 1); }, {"P1", "P2", "P3", "P4"},
            {"Codigo Inexistente: ZZ"}},
        {"price typed with VAT", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                // The price is given as typed text and without calling Edit first. What is stored
                // is the price before tax: 121 / 1.21 = 100.
                card->Products()->CALPrecioConIVA->setText(QStringLiteral("121"));
                card->Products()->Post();
            },
            "P2", [](Db &db) { return QStringList {test::productSalePrice(db, QStringLiteral("P2"))}; }, {"100.0000"},
            {}},
        {"alias follows the name it equalled", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                // The alias of P2 equals its name, so it changes along with it. That of P1 is
                // TORN, which differs from Tornillo, and so it survives the new name.
                card->Products()->Edit();
                card->Products()->Nombre->setAsString(QStringLiteral("Tuerca M8"));
                card->Products()->Post();
                card->Products()->SelectByPKOrRaise(QStringLiteral("P1"));
                card->Products()->Edit();
                card->Products()->Nombre->setAsString(QStringLiteral("Tornillo M8"));
                card->Products()->Post();
            },
            "P1",
            [](Db &db) {
                return test::productAliases(db, {QStringLiteral("P1"), QStringLiteral("P2")});
            },
            {"P1|TORN", "P2|Tuerca M8"}, {}},
        {"traceability stays on once the product moved", "P3",
            [](TfwScriptedMessages &boxes, TkvPR002 *card) {
                card->Products()->Edit();
                // P3 already has movements, so switching traceability off is refused when the
                // field is set. The Post that follows must still store 1.
                recordStop(boxes, stopOf([card] { card->Products()->Trazabilidad->setAsInteger(0); }));
                card->Products()->Post();
            },
            "P3", [](Db &db) { return QStringList {test::productTraceability(db, QStringLiteral("P3"))}; }, {"1"},
            {"No es posible desactivar la trazabilidad, porque el producto ya tiene movimientos"}},
        {"traceability changes freely without movements", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                card->Products()->Edit();
                card->Products()->Trazabilidad->setAsInteger(1);
                card->Products()->Post();
            },
            "P2", [](Db &db) { return QStringList {test::productTraceability(db, QStringLiteral("P2"))}; }, {"1"}, {}},
        {"read-only user changes nothing", "P2",
            [](TfwScriptedMessages &, TkvPR002 *card) {
                // Each change is refused silently.
                for (const auto &change : std::initializer_list<std::function<void()>> {
                         [card] { card->Products()->Edit(); }, [card] { card->AppendMainRecord(); },
                         [card] { card->Products()->Append(); }, [card] { card->Products()->Delete(); }}) {
                    // A silent refusal arrives as EAbort, and only that is swallowed. Another
                    // exception leaves the step and is reported as a failure by the loop over the
                    // cases.
                    try {
                        change();
                    } catch (const EAbort &) {
                    }
                }
                EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Browse);
            },
            "P2",
            [](Db &db) {
                // Four products and counter 00007 show that the refused inserts and the refused
                // delete left neither a row nor a used number.
                return QStringList {QString::number(test::productCount(db, 1)) + u'|' + test::counterLastUsed(db, 2)};
            },
            {"4|00007"}, {}},
        {"restricted product shows an empty card", "P4", [](TfwScriptedMessages &, TkvPR002 *) {}, "",
            [](Db &db) { return QStringList {QString::number(test::productCodeCount(db, QStringLiteral("P4")))}; },
            {"1"}, {"Acceso Restringido a este Conjunto"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases add products and move the counters, so the fixture is written again to bring back
        // four products and the counters 00007 and 41.
        test::writeProductCardFixture(*s_db);
        UserSessionRights rights;
        // The two special sets of rights are chosen by the text of the case's name, so renaming
        // either case means changing it here too.
        rights.restrictedAreaAccess = QByteArray(c.name) != "restricted product shows an empty card";
        rights.productPermission = QByteArray(c.name) == "read-only user changes nothing" ? 1 : 0;
        // The rights have to be in place before the card opens, because the restricted product is
        // refused while it loads. For the same reason the messages are cleared before openCard and
        // not after it.
        State().SetUserRights(rights);
        boxes.messages.clear();
        TkvPR002 *card = openCard(QString::fromLatin1(c.open));
        // An exception becomes a failure of this case alone: the checks still run, the card is
        // closed and the next case follows.
        try {
            c.act(boxes, card);
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        // An inactive or empty dataset reads as an empty code. The same empty text results from an
        // open insert without a code, as in the case of the number that exists.
        EXPECT_EQ(card->Products()->DataSet()->Active() && !card->Products()->IsEmpty()
                ? card->Products()->Codigo->AsString()
                : QString(),
            QString::fromLatin1(c.shown));
        EXPECT_EQ(c.read(*s_db), c.rows);
        EXPECT_EQ(texts(), c.texts);
        // Closing cancels an insert that is still open, so the card and the tables are compared
        // before this.
        closeCard(card);
    }
}

// A long description saves: the alias that follows it is cut to its 30
// characters, and keeps following the next name; a description the program
// copies in beyond the name's 100 is cut too. The name's editor stops at 100.
TEST_F(ProductCardTest, ALongDescriptionSavesWithItsAliasCut)
{
    test::writeProductCardFixture(*s_db);
    UserSessionRights rights;
    rights.restrictedAreaAccess = true;
    State().SetUserRights(rights);
    QString typed;
    // The phrase has 41 characters, so three rounds give 123, cut to exactly 100. The cut falls on
    // the last letter of "hexagonal" and not on a space, so the text does not end in a blank.
    while (typed.size() < 100)
        typed += QStringLiteral("Tornillo hexagonal DIN 933 inoxidable A2 ");
    typed.truncate(100);
    TkvPR002 *card = openCard(QStringLiteral("P2"));
    TdcProductos *products = card->Products();
    EXPECT_EQ(EditorMaxLength(products->Nombre), 100);
    EXPECT_EQ(EditorMaxLength(products->Alias), 30);
    // Gives two entries, first the code with the name and then the code with the alias, both read
    // from the database and not from the card.
    const auto stored = [] {
        return test::productCodeNames(*s_db, 1, QStringLiteral("P2"))
            + test::productAliases(*s_db, {QStringLiteral("P2")});
    };
    products->Edit();
    // Entered as text, the way an editor does it, with exactly the longest name allowed.
    products->Nombre->setText(typed);
    products->Post();
    EXPECT_EQ(stored(), (QStringList {QStringLiteral("P2|") + typed, QStringLiteral("P2|") + typed.left(30)}));
    products->Edit();
    // The stored alias is now just the first 30 characters of the name, not equal to it. It must
    // still count as following the name, and so it becomes Tuerca as well.
    products->Nombre->setText(QStringLiteral("Tuerca"));
    products->Post();
    EXPECT_EQ(stored(), (QStringList {QStringLiteral("P2|Tuerca"), QStringLiteral("P2|Tuerca")}));
    products->Edit();
    // Set as a value, so the editor's limit plays no part: 101 characters go in and 100 are
    // stored.
    products->Nombre->setAsString(typed + QStringLiteral("X"));
    products->Post();
    EXPECT_EQ(stored(), (QStringList {QStringLiteral("P2|") + typed, QStringLiteral("P2|") + typed.left(30)}));
    // Both cuts happen silently, without a message or a question.
    EXPECT_EQ(texts(), QStringList());
    closeCard(card);
}

TEST_F(ProductCardTest, FirstViewAddsTheStockRowOfTheCardsWarehouse)
{
    // The fixture gives P2 no stock row, so the one found below comes from opening the card: just
    // viewing a product can write to the database.
    EXPECT_EQ(test::stockWarehouses(*s_db, QStringLiteral("P2")), QStringList());
    TkvPR002 *card = openCard(QStringLiteral("P2"));
    EXPECT_EQ(card->Warehouse(), QStringLiteral("Central"));
    EXPECT_EQ(test::stockWarehouses(*s_db, QStringLiteral("P2")), QStringList {"Central"});
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    closeCard(card);
}

TEST_F(ProductCardTest, CopyPreviousSavesTheCopyWithItsTariffsAndVariants)
{
    TkvPR002 *card = openCard(QStringLiteral("P1"));
    card->AppendMainRecord();
    EXPECT_EQ(card->PreviousCode(), QStringLiteral("P1"));
    // No Post follows, yet the checks below read the copy from the tables: CopyPrevious saves by
    // itself. The copy keeps the new code 00008 that the insert took, not the code of P1.
    card->CopyPrevious();
    EXPECT_EQ(card->Products()->Codigo->AsString(), QStringLiteral("00008"));
    const QString copy = QStringLiteral("00008");
    EXPECT_EQ(test::productSummaries(*s_db, copy), QStringList {"Tornillo|TORN|-|2.5000"});
    EXPECT_EQ(test::productTariffs(*s_db, copy), QStringLiteral("T1=10.0000,T2=11.0000,T3=12.0000"));
    EXPECT_EQ(test::variantAttributes(*s_db, copy), QStringLiteral("AZUL,ROJO"));
    EXPECT_EQ(test::counterLastUsed(*s_db, 2), copy);

    // A model that matches nothing changes nothing.
    card->AppendMainRecord();
    // The insert stays open and empty after a model that is not found, so the user can go on
    // filling it in.
    card->CopyProductFrom(QStringLiteral("NADA"));
    EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Insert);
    EXPECT_TRUE(card->Products()->Nombre->AsString().isEmpty());
    card->Products()->Cancel();
    // The four products of the fixture and the copy; the cancelled insert adds none.
    EXPECT_EQ(test::productCount(*s_db, 1), 5);
    closeCard(card);
}

// Once the card runs modally on its new product: names it, stores it and
// closes the card.
void storeNewProductOnceModal(TkvPR002 *card, const QString &name, QObject *context)
{
    // The modal call blocks the test, so this work is prepared beforehand and runs from the modal
    // event loop. The timer belongs to context: once that is gone, it can no longer reach a card
    // that has been freed.
    auto *poll = new QTimer(context);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, context, [card, poll, name] {
        // Until the card is visible and in its modal loop, a tick does nothing and the next one,
        // 20 ms later, looks again.
        if (!card->Shown() || !card->ModalLoop())
            return;
        // Stopped before the work starts, so that events handled during the save cannot start it a
        // second time.
        poll->stop();
        EXPECT_EQ(card->Products()->State(), dataset::DataSetState::Insert);
        card->Products()->Nombre->setAsString(name);
        card->Products()->TipoIVA->setAsString(QStringLiteral("GENERAL"));
        card->Products()->Post();
        // Ends the modal loop, which lets the waiting call return in the test.
        card->CloseModule();
    });
    poll->start();
}

TEST_F(ProductCardTest, CreateNewProductReturnsTheSavedCode)
{
    auto *card = static_cast<TkvPR002 *>(CreateModule(QStringLiteral("TkvPR002")));
    const test::DeferredContext context = test::NewDeferredContext();
    // Must come before CreateNewProduct, which does not return until the card has been closed.
    storeNewProductOnceModal(card, QStringLiteral("Desde compras"), context.get());
    // The reference and the supplier number are passed in by the caller and not typed in the card.
    // The row read below shows that they were stored with the product.
    EXPECT_EQ(card->CreateNewProduct(QString(), QStringLiteral("REF-9"), 3), QStringLiteral("00008"));
    card->Free();
    test::settle();
    EXPECT_EQ(test::productSupplyNamed(*s_db, QStringLiteral("Desde compras")), QStringList {"00008|REF-9|3"});
}

// Opened by class name with the new-product key of a purchase line, the
// card answers the code it stored.
TEST_F(ProductCardTest, NewProductKeyOfASupplierAnswersTheStoredCode)
{
    auto *card = static_cast<TkvPR002 *>(CreateModule(QStringLiteral("TkvPR002")));
    // The key carries the same reference and supplier as a CreateNewProduct call, for callers that
    // know the window only by its class name.
    card->Link()->KeyValue = NewProductForSupplierKey(QString(), QStringLiteral("REF-7"), 3);
    const test::DeferredContext context = test::NewDeferredContext();
    storeNewProductOnceModal(card, QStringLiteral("Por referencia"), context.get());
    card->ShowModuleModal();
    // The answer is left on the link, so it is read before the card is freed.
    EXPECT_EQ(card->Link()->ResultValue.toString(), QStringLiteral("00008"));
    card->Free();
    test::settle();
    EXPECT_EQ(test::productSupplyNamed(*s_db, QStringLiteral("Por referencia")), QStringList {"00008|REF-7|3"});
}

TEST_F(ProductCardTest, CalculateCostOfTheKitsAProductIsIn)
{
    // K1 holds two P1 (cost 2.5); its own cost is out of date.
    test::writeKit(*s_db, 1, QStringLiteral("K1"), QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("2"));
    // The kit is written once and the cases share it, so their order matters: the first two must
    // leave the old cost 1.0000 in place, and the last one changes it to 2 x 2.5 = 5. P1 keeps its
    // own cost throughout, as it is not a kit.
    const struct {
        const char *name;
        TfwScriptedMessages::Answer answer;
        const char *costs;
    } cases[] = {
        {"cancelled", TfwScriptedMessages::cancel(), "K1=1.0000,P1=2.5000"},
        {"this product only, not a kit", TfwScriptedMessages::option(0), "K1=1.0000,P1=2.5000"},
        {"and the kits it is in", TfwScriptedMessages::option(1), "K1=5.0000,P1=2.5000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TkvPR002 *card = openCard(QStringLiteral("P1"));
        // CalculateKitCost asks at once which products to calculate, so the answer is queued
        // first.
        boxes.answer(c.answer);
        card->CalculateKitCost();
        EXPECT_EQ(
            test::standardCosts(*s_db, {QStringLiteral("K1"), QStringLiteral("P1")}), QString::fromLatin1(c.costs));
        closeCard(card);
    }
}

// The card's own menus as the user reads them: each menu's caption, then its
// items with their shortcuts, "-" for a separator.
QStringList cardMenus(TkvPR002 *card)
{
    QStringList out;
    bool ours = false;
    for (QAction *top : card->ModuleMenu()->actions()) {
        // Once the Histórico menu has been met, the flag stays on. Menus before it are skipped and
        // everything from it onwards is listed, so a new menu after it appears in the expected
        // texts.
        ours = ours || top->text().trimmed() == QStringLiteral("&Histórico");
        if (!ours)
            continue;
        // An entry of the bar without a menu of its own, such as Explorar, is listed by its
        // caption alone.
        if (!top->menu()) {
            out << top->text();
            continue;
        }
        // An item with a shortcut reads "Extracto[F3]" and one without it just "Notas". Item texts
        // are not trimmed, so the blank at the end of "Usado En " is part of what is compared.
        QStringList items;
        for (QAction *a : top->menu()->actions())
            items << (a->isSeparator()
                    ? QStringLiteral("-")
                    : a->text() + (a->shortcut().isEmpty() ? QString() : u'[' + a->shortcut().toString() + u']'));
        out << top->text().trimmed() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    return out;
}

TEST_F(ProductCardTest, MenusInTheirOrderWithTheirShortcuts)
{
    TkvPR002 *card = openCard(QStringLiteral("P1"));
    EXPECT_EQ(cardMenus(card),
        (QStringList {
            QStringLiteral("&Histórico: Extracto[F3], -, Movimientos, Consumo, -, Estadísticas"),
            QStringLiteral("&Conjunto: Lista Componentes, Usado En , -, Alérgenos, -, Calcular Coste..."),
            QStringLiteral("&Producto: Notas, Imagen[Ctrl+I], -, Archivos Vinculados[Alt+F6], Vinculos, -, "
                           "Traducciones, Unidades Medida, -, eCommerce[Ctrl+Y], -, MFS, Alérgenos, Ficha "
                           "Técnica[Ctrl+1], -, Precio/Dto. por Cliente, Precio/Dto. por Cantidad, Tarifas, -, "
                           "Stocks[Ctrl+S], -, Tarifas Proveedores, Buscar por MultiReferencia[Alt+R], -, "
                           "Variantes[Alt+V]"),
            QStringLiteral("Explorar"),
            QStringLiteral("Acciones: Nuevo[F6], Asignar Código Automático, -, Copiar Anterior[Ctrl+F7], Copiar "
                           "Modelo[Alt+F7], Duplicar[Ctrl+D], -, Recalcular Tarifas Venta[Ctrl+T], -, Imprimer "
                           "Etiqueta[Ctrl+E]"),
        }));
    closeCard(card);
    // With the measures dialog on F3 the ledger has no shortcut.
    TfwApplicationRegistry(InstallationKey()).WriteInteger(QStringLiteral("NameFromMeasuresOnF3"), 1);
    // The setting is written while no card is open, and a new card is opened to pick it up.
    card = openCard(QStringLiteral("P1"));
    // value(0) gives an empty text for an empty list, so a missing menu fails the check and does
    // not end the program.
    EXPECT_TRUE(cardMenus(card).value(0).startsWith(QStringLiteral("&Histórico: Extracto, -")));
    closeCard(card);
}

TEST_F(ProductCardTest, ECommerceFollowsTheInstallationsLink)
{
    // Only P1 gets a shop number. P2 stays without one, which is what separates the two PrestaShop
    // cases.
    test::setProductECommerceId(*s_db, QStringLiteral("P1"), 77);
    // Shared with the two functions of the link, which are handed over to the registration and
    // hold their own reference to the list.
    auto opened = std::make_shared<QStringList>();
    TProductECommerceLink link;
    link.openYlosProduct = [opened](const QString &code) { *opened << QStringLiteral("ylos ") + code; };
    link.openPrestaShopProduct = [opened](const QVariant &id) { *opened << QStringLiteral("shop ") + id.toString(); };
    // The registration is global to the program and returns the link it replaces, which is
    // registered again at the end of the test.
    const TProductECommerceLink previous = RegisterProductECommerceLink(link);
    const struct {
        const char *setting;
        const char *product;
        bool enabled;
        const char *opened;
    } cases[] = {
        {"", "P1", false, nullptr},
        {"PrestaShop", "P1", true, "shop 77"},
        {"PrestaShop", "P2", false, nullptr}, // not linked to the shop
        {"ylos", "P2", true, "ylos P2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.product);
        // Written before the card opens, so that its menu item is set up for this shop.
        TfwApplicationRegistry(InstallationKey())
            .WriteString(QStringLiteral("ECommerceLink"), QString::fromLatin1(c.setting));
        opened->clear();
        TkvPR002 *card = openCard(QString::fromLatin1(c.product));
        QAction *action = card->findChild<QAction *>(QStringLiteral("eCommerceItem"));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isEnabled(), c.enabled);
        if (action->isEnabled())
            action->trigger();
        // With no call expected the list must be empty. The ylos link goes by product code, so P2
        // works there without a shop number, while PrestaShop receives the number 77 and not the
        // code P1.
        EXPECT_EQ(*opened, c.opened ? QStringList {QString::fromLatin1(c.opened)} : QStringList());
        closeCard(card);
    }
    RegisterProductECommerceLink(previous);
}

// The duplication dialog on P1: the card a same-company copy opens is read
// and closed by a deferred step.
class ProductDuplicationDialogTest : public ProductCardTest {
protected:
    TkvPR002D *openDialog()
    {
        auto *d = static_cast<TkvPR002D *>(CreateModule(QStringLiteral("TkvPR002D")));
        // The link carries the product to be copied, and has to be set before the dialog is shown.
        d->Link()->KeyValue = QStringLiteral("P1");
        d->ShowModule();
        test::settle();
        return d;
    }
};

TEST_F(ProductDuplicationDialogTest, ProposesTheCodeByDestinationCompany)
{
    TkvPR002D *dialog = openDialog();
    TfwDataSheetNode *code = dialog->DataSheet()->FindNode(QStringLiteral("Codigo"));
    TfwDataSheetNode *company = dialog->DataSheet()->FindNode(QStringLiteral("EmpresaDestino"));
    EXPECT_EQ(code->GetValue().toString(), AutomaticCodeText()); // 0 at showing: this company
    // The order is deliberate: the proposal starts as automatic, so company 2 has to change it to
    // P1, company 1 has to bring it back, and 0 has to change it again. Once set by hand, 0 no
    // longer proposes the automatic code as it did at showing.
    const struct {
        int company;
        QString code;
    } cases[] = {{2, QStringLiteral("P1")}, {1, AutomaticCodeText()}, {0, QStringLiteral("P1")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.company);
        // The new proposal is there as soon as the company is set, without waiting for events.
        company->SetValue(c.company);
        EXPECT_EQ(code->GetValue().toString(), c.code);
    }
    dialog->Free();
}

TEST_F(ProductDuplicationDialogTest, DuplicatesOrRefuses)
{
    // The code "p1" is refused as a copy onto P1, so upper and lower case do not make codes
    // different. An empty code for company 2 stores the copy under P1, the code of the original.
    // Refusals and the answer No are checked by the destination's rows being unchanged.
    const struct {
        const char *name;
        const char *group;
        int company;
        const char *code;
        int answer; // to a question, 0: none expected
        QString stop;
        QString information;
        const char *cardOn; // the card opened afterwards
        std::function<QStringList(Db &)> read; // rows read afterwards
        QStringList rows;
    } cases[] = {
        {"automatic code", "ADMIN", 0, "[Automatico]", 0, {}, {}, "00008",
            [](Db &db) {
                return test::productCodeNames(db, 1, QStringLiteral("00008"))
                    << QString::number(test::tariffCount(db, QStringLiteral("00008")));
            },
            {"00008|Tornillo", "3"}},
        {"same code refused", "ADMIN", 0, "p1", 0, SameCodeSameCompanyText(), {}, "",
            [](Db &db) { return QStringList {QString::number(test::productCount(db, 1))}; }, {"4"}},
        {"another company under the same code", "ADMIN", 2, "", 0, {},
            QStringLiteral("Se ha creado/modificado el Producto: P1 en la Empresa: 2"), "",
            [](Db &db) { return test::productCodeNames(db, 2); }, {"EXISTE|Otro", "P1|Tornillo"}},
        {"existing destination answered No", "ADMIN", 2, "EXISTE", mrNo, {}, {}, "",
            [](Db &db) { return test::productCodeNames(db, 2) << QString::number(test::companyTariffCount(db, 2)); },
            {"EXISTE|Otro", "0"}},
        {"barred company refused", "VENTAS", 3, "", 0, CompanyNotAllowedText(), {}, "",
            [](Db &db) { return QStringList {QString::number(test::productCount(db, 3))}; }, {"0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::writeProductCardFixture(*s_db);
        // The user's group decides which companies are allowed, so it is set before the dialog
        // opens. TearDown resets the user's rights.
        CurrentUserRights().groupName = QString::fromLatin1(c.group);
        boxes.messages.clear();
        // An answer is queued only where a question is expected.
        if (c.answer != 0)
            boxes.answer(TfwScriptedMessages::result(c.answer));
        TkvPR002D *dialog = openDialog();
        dialog->SetDestination(c.company, QString::fromLatin1(c.code));
        auto seen = std::make_shared<QString>();
        const test::DeferredContext context = test::NewDeferredContext();
        auto *poll = new QTimer(context.get());
        poll->setInterval(20);
        // A copy within the same company opens its card modally inside Execute, so the timer has
        // to find and close it or Execute would not return. The test is given no pointer to that
        // card, hence the search through the application's widgets. Where no card opens, the timer
        // runs on until context ends with this round of the loop.
        QObject::connect(poll, &QTimer::timeout, context.get(), [seen, poll] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *card = qobject_cast<TkvPR002 *>(w); card && card->Shown() && card->ModalLoop()) {
                    *seen = card->Products()->Codigo->AsString();
                    // After the first card found, the timer stops and the search ends, because
                    // closing the card may change the widgets being looked through.
                    poll->stop();
                    card->CloseModule();
                    return;
                }
        });
        poll->start();
        const QString stop = stopOf([dialog] { dialog->Execute(); });
        test::settle();
        EXPECT_EQ(stop, c.stop);
        EXPECT_EQ(*seen, QString::fromLatin1(c.cardOn));
        // Questions are in the same list, as in the case answered No, so only the information
        // boxes are compared.
        QStringList informations;
        for (const TfwMessageRequest &m : boxes.messages)
            if (m.type == mtInformation)
                informations << m.text;
        EXPECT_EQ(informations, c.information.isEmpty() ? QStringList() : QStringList {c.information});
        EXPECT_EQ(c.read(*s_db), c.rows);
        // After a stop the dialog is still there and the test frees it. When Execute returns
        // normally, the test does not touch the dialog again.
        if (!stop.isEmpty())
            dialog->Free();
        test::settle();
    }
}

} // namespace
} // namespace talvo
