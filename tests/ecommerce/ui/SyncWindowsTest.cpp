// The link's reception, synchronisation, import and export windows offscreen
// with scripted answers, their jobs stood in for: the reception's checks and
// its list, the values the synchronisation keeps, the warnings whose No
// leaves each window open, and the incidence list instead of the message.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "ecommerce/YlosSettings.h"
#include "ecommerce/ui/EcommerceArea.h"
#include "ecommerce/ui/kvYL010.h"
#include "ecommerce/ui/kvYL020.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/shop/FakeSyncJobs.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"
#include "tests/support/shop/WebOrderBuilders.h"

namespace talvo::ecommerce::sync_windows_test {
namespace {

// Runs the reception, synchronisation, import and export windows with scripted boxes and recording
// jobs, and checks which jobs run, in which order, and what the user sees. openWindow swaps the
// window's jobs for fakes that write "name:operation" into calls. Orders are the exception: the
// reception reads them from the private shop database and stores them as sales documents. SetUp
// publishes a plain link for each test, and the order test replaces it with one matched to its
// masters.
const QString kDb = QStringLiteral("ventanas_ui");

void registerWindows()
{
    RegisterArea();
}

class SyncWindowsTest : public test::AreaWindowTest<SyncWindowsTest, registerWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("ecommerce_sync_windows")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        s_db->clearTables({QStringLiteral("ProductosFabricantes")});
        // Each test starts with a newly created shop database, so no order of an earlier test is
        // pending in it.
        test::TShopServer::Instance().CreateShopDatabase(kDb);
        publish(shopLink());
    }

    // What a web order needs in the program: the shared masters, the
    // company's groups and warehouse "CEN", the web centre as the user's.
    void writeOrderFixture(TYlosLinkSettings &link)
    {
        // The order test counts the headers in the table, so documents left by other tests would
        // spoil its expected count of one.
        s_db->clearTables({QStringLiteral("DocumentosVentasLin"), QStringLiteral("DocumentosVentasCab")});
        test::FxMasterCompany company;
        company.parameters = {QStringLiteral("GrupoContableProd=MERC"), QStringLiteral("GrupoContableNego=NEGO"),
            QStringLiteral("TipoIVA=GENERAL"), QStringLiteral("AlmacenCentral=CEN")};
        test::writeCompany(*s_db, company);
        test::writeWebOrderMasters(*s_db);
        // The reload must follow the writing of the company and the masters, or the program would
        // go on with the settings it had before.
        ReloadCompanySettings(m_conn.get());
        m_centre = State().UserCentre();
        State().SetUserCentre(QStringLiteral("WEB"));
        // Changes the caller's link in place and does not publish it: the caller must publish
        // afterwards, and after the reload above.
        test::matchWebOrderMasters(link);
    }
    void TearDown() override
    {
        // The centre is null in a test that did not call writeOrderFixture, and then there is
        // nothing to put back.
        if (!m_centre.isNull())
            State().SetUserCentre(m_centre);
        AreaWindowTest::TearDown();
    }
    void publish(const TYlosLinkSettings &link)
    {
        PublishCompanySettings([link](TkvRegistroEmpresa &r) { PutYlosLinkSettings(r, link); });
    }
    TYlosLinkSettings shopLink() const
    {
        TYlosLinkSettings link;
        link.ConnectDatabase = kDb;
        link.ConnectUser = QLatin1String(test::kShopUser);
        link.ConnectPassword = QLatin1String(test::kShopPassword);
        return link;
    }

    template<class W> W *openWindow(const char *className)
    {
        auto *w = open<W>(QLatin1String(className));
        // The jobs are replaced once the window exists and before it runs. A test may then
        // exchange single jobs again, for instance to let one report an incidence. The fakes hold
        // a pointer to calls, which belongs to the fixture.
        if (w)
            w->Jobs = test::FakeWindowJobs(&calls);
        return w;
    }
    static void set(TkvYLExchange *w, const char *node, const QVariant &value)
    {
        // The node must exist: Node gives null for a name the window does not have, as the export
        // test checks.
        w->Node(QLatin1String(node))->SetValue(value);
    }

    QStringList calls;
    QString m_centre;
};

TEST_F(SyncWindowsTest, TheReceptionRefusesItsChoicesBeforeReading)
{
    // Each case breaks one rule. The first asks for products but has no date; the second has a
    // date but asks for stocks (1) without products (0).
    const struct {
        const char *desde;
        int productos, stocks;
        const char *refusal;
    } cases[] = {
        {"", 1, 0, "Debe Indicar una Fecha de Inicio"},
        {"01/06/2024", 0, 1, "Es necesario seleccionar la sincronización de Productos si desea el envio de stocks"},
    };
    auto *w = openWindow<TkvYL010>("TkvYL010");
    ASSERT_NE(w, nullptr);
    for (const auto &c : cases) {
        w->Options()->FindField(QStringLiteral("DesdeFecha"))->SetValue(QLatin1String(c.desde));
        w->Options()->FindField(QStringLiteral("SyncProductos"))->SetValue(c.productos);
        w->Options()->FindField(QStringLiteral("EnviarStocks"))->SetValue(c.stocks);
        EXPECT_EQ(test::RaisedText([w] { w->BuildResult(); }), QString::fromUtf8(c.refusal));
        // A refusal leaves the window on its filters, so the next case can fill in the same
        // window.
        EXPECT_EQ(w->ActivePage(), QStringLiteral("Filters"));
    }
    // Both refusals came before any job was started.
    EXPECT_TRUE(calls.isEmpty());
    w->CloseModule();
}

TEST_F(SyncWindowsTest, NothingPendingListsOneRowThatOpensNothing)
{
    auto *w = openWindow<TkvYL010>("TkvYL010");
    ASSERT_NE(w, nullptr);
    // This job leaves an incidence in the log, while the customers' job stays silent; that is why
    // the list read below has one row, "Productos".
    w->Jobs.productos = test::FakeJobMaker(QStringLiteral("Productos"), &calls, {.logKind = 0});
    w->Options()->FindField(QStringLiteral("DesdeFecha"))->SetValue(QStringLiteral("01/06/2024"));
    // The value sets the direction: 2 sends and 3 receives, so products give SendChanges here and
    // customers, with 3, give ReceiveChanges.
    w->Options()->FindField(QStringLiteral("SyncProductos"))->SetValue(2);
    w->Options()->FindField(QStringLiteral("EnviarStocks"))->SetValue(0);
    w->Options()->FindField(QStringLiteral("SyncClientes"))->SetValue(3);
    // The incidences of the run come up after it, modally.
    QStringList shown;
    // The answer has to be ready before Run, because a modal dialog holds its caller until
    // something closes it.
    const auto incidences = test::answerModals<TkvIncidencias>({[&shown](TkvIncidencias *i) {
        TfwMemoryDataSet *t = i->Table();
        for (t->First(); !t->Eof(); t->Next())
            shown << t->FieldByName(QStringLiteral("Incidencia"))->AsString();
        i->CloseWithResult(mrOk);
    }});
    w->Run();
    test::settle();
    EXPECT_EQ(calls, QStringList({"Productos:SendChanges", "Clientes:ReceiveChanges"}));
    EXPECT_EQ(shown, QStringList({"Productos"}));
    EXPECT_EQ(w->ActivePage(), QStringLiteral("Grid"));
    TfwMemoryDataSet *rows = w->Pedidos();
    // The count is one although no order came: the row is a notice with an empty order number and
    // its text in the name column.
    ASSERT_EQ(rows->RecordCount(), 1);
    rows->First();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Pedido"))->AsString(), QString());
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Nombre"))->AsString(),
        QStringLiteral("No hay pedidos pendientes desde 01/06/2024"));
    // The date moved to the time the reception returned (the date typed: no order read).
    const QString desde = w->Options()->ValueOf(QStringLiteral("DesdeFecha")).toString();
    EXPECT_EQ(desde, DateTimeToStr(QDateTime(QDate(2024, 6, 1), QTime(0, 0))));
    // The windows are counted after the incidence list has closed; an unchanged count after Return
    // shows that the notice row opens no order.
    const int windows = int(QApplication::topLevelWidgets().size());
    QTest::keyClick(w->Grid(), Qt::Key_Return);
    test::settle();
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windows);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    w->CloseModule();
}

TEST_F(SyncWindowsTest, AWebOrderIsReceivedOnceAndTheDateMovesToIt)
{
    TYlosLinkSettings link = shopLink();
    writeOrderFixture(link);
    publish(link);
    test::writeShopWebOrder(kDb);
    const QDateTime changed = test::shopWebOrderChanged();

    auto *w = openWindow<TkvYL010>("TkvYL010");
    ASSERT_NE(w, nullptr);
    w->Options()->FindField(QStringLiteral("DesdeFecha"))->SetValue(QStringLiteral("01/06/2024"));
    // With the three choices at 0 the run is left with the orders alone.
    for (const char *name : {"SyncProductos", "EnviarStocks", "SyncClientes"})
        w->Options()->FindField(QLatin1String(name))->SetValue(0);
    // One answer for each of the two runs below, should both bring up their list.
    const auto incidences = test::answerModals<TkvIncidencias>(
        {[](TkvIncidencias *i) { i->CloseWithResult(mrOk); }, [](TkvIncidencias *i) { i->CloseWithResult(mrOk); }});
    w->Run();
    test::settle();
    TfwMemoryDataSet *rows = w->Pedidos();
    ASSERT_EQ(rows->RecordCount(), 1);
    rows->First();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Pedido"))->AsString(), test::webOrderNumber());
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Nombre"))->AsString(), QStringLiteral("Ana Gil"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Fecha"))->AsDateTime(), QDateTime(QDate(2024, 6, 3), QTime(10, 0)));
    const QString desde = w->Options()->ValueOf(QStringLiteral("DesdeFecha")).toString();
    // The date moves to the time the order was changed in the shop, which is kept apart from the
    // order's own date in the Fecha column.
    EXPECT_EQ(desde, DateTimeToStr(changed));
    EXPECT_EQ(s_db->rowCount(QStringLiteral("DocumentosVentasCab")), 1);

    // The next run reads the order again from its time and adds nothing.
    w->PriorButton()->click();
    w->Run();
    test::settle();
    // The order still falls within the date and is read again, but it is recognised, so the count
    // stays at one.
    EXPECT_EQ(s_db->rowCount(QStringLiteral("DocumentosVentasCab")), 1);
    // The dataset is the same object as after the first run: its order row has given way to the
    // notice row, whose text carries the date the first run left.
    ASSERT_EQ(rows->RecordCount(), 1);
    rows->First();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Nombre"))->AsString(),
        QStringLiteral("No hay pedidos pendientes desde ") + desde);
    w->CloseModule();
}

TEST_F(SyncWindowsTest, TheSynchronisationOffersWhatItStoredAfterARun)
{
    auto *w = openWindow<TkvYL020>("TkvYL020");
    ASSERT_NE(w, nullptr);
    // Confirmation is on at first; the test turns it off, which brings up the warning and gives a
    // value that differs from the default when stored.
    EXPECT_TRUE(w->Node(QStringLiteral("NodoConfirmarCambios"))->GetValue().toBool());
    set(w, "SyncCategorias", 2);
    set(w, "SyncProductos", 3);
    set(w, "SyncClientes", 1);
    set(w, "NodoConfirmarCambios", false);

    // No to the warning of unconfirmed changes: nothing runs, the window stays as it was.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->Execute();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->NodeValue(QStringLiteral("SyncProductos")), 3);

    // Yes goes to the warning and Enter to the closing message, in the order in which they appear.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
    // The window may be gone after a completed run, so a guarded pointer decides below whether it
    // still has to be closed.
    QPointer<TkvYL020> alive = w;
    w->Execute();
    test::settle();
    // Categories only sent: nothing is received for families or subfamilies.
    EXPECT_EQ(calls,
        QStringList({"Familias:SendChanges", "SubFam:SendChanges", "Productos:ReceiveChanges", "Clientes:SendChanges",
            "Clientes:ReceiveChanges"}));
    // The texts count from the start of the test: index 0 is the warning answered No, 1 the
    // warning answered Yes and 2 the closing message.
    EXPECT_EQ(boxes.texts().value(2), QStringLiteral("Sincronización Terminada"));
    EXPECT_TRUE(boxes.texts().value(1).startsWith(QStringLiteral("Ha indicado que no desea confirmar los cambios.")));
    if (alive)
        alive->CloseModule();
    test::settle();

    // A new window has to read the values back from the store, so this separates stored values
    // from those merely left in the first window.
    auto *again = openWindow<TkvYL020>("TkvYL020");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->NodeValue(QStringLiteral("SyncCategorias")), 2);
    EXPECT_EQ(again->NodeValue(QStringLiteral("SyncProductos")), 3);
    EXPECT_EQ(again->NodeValue(QStringLiteral("SyncClientes")), 1);
    EXPECT_FALSE(again->Node(QStringLiteral("NodoConfirmarCambios"))->GetValue().toBool());
    again->CloseModule();
}

TEST_F(SyncWindowsTest, NoToTheWarningLeavesTheImportAndExportOpen)
{
    // Both windows are driven through their common type TkvYLExchange, so one body checks the same
    // refusal in each.
    const char *windows[] = {"TkvYL021", "TkvYL022"};
    for (const char *className : windows) {
        SCOPED_TRACE(className);
        auto *w = openWindow<TkvYLExchange>(className);
        ASSERT_NE(w, nullptr);
        set(w, "SyncProductos", 1);
        boxes.answer(TfwScriptedMessages::result(mrNo));
        w->Execute();
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_TRUE(w->isVisible());
        // The choice typed in is still there after No, so the user can correct it and run again.
        EXPECT_EQ(w->NodeValue(QStringLiteral("SyncProductos")), 1);
        EXPECT_EQ(boxes.messages.back().type, mtWarning);
        w->CloseModule();
    }
}

TEST_F(SyncWindowsTest, AnImportWithOnlyInformationShowsTheListInsteadOfTheMessage)
{
    auto *w = openWindow<TkvYL021>("TkvYL021");
    ASSERT_NE(w, nullptr);
    // Two jobs with one incidence each give the two rows expected in the list.
    w->Jobs.fabricantes = test::FakeJobMaker(QStringLiteral("Fabricante"), &calls, {.logKind = 0});
    w->Jobs.paises = test::FakeJobMaker(QStringLiteral("Paises"), &calls, {.logKind = 0});
    set(w, "SyncFabricantes", 1);
    set(w, "SyncPaises", 1);
    // One answer is enough, for the warning: the list takes the place of the closing message.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // The start value of -1 cannot come from a table, so it would show that the list never
    // appeared.
    int rows = -1;
    bool pastLast = false;
    const auto incidences = test::answerModals<TkvIncidencias>({[&rows, &pastLast](TkvIncidencias *i) {
        rows = i->Table()->RecordCount();
        // Read before the dialog closes: the list opens with its cursor past the last row.
        pastLast = i->Table()->Eof();
        i->CloseWithResult(mrOk);
    }});
    w->Execute();
    test::settle();
    // The import takes everything with ReceiveAll, where the synchronisation asks for changes.
    EXPECT_EQ(calls, QStringList({"Fabricante:ReceiveAll", "Paises:ReceiveAll"}));
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(pastLast);
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Importación Finalizada")));
    // The import kept the program's rows and only read the shop.
    EXPECT_EQ(test::FakeProgramRows(*s_db), QStringList({"Fabricante", "Paises"}));
}

TEST_F(SyncWindowsTest, TheExportHasNoSpecialNodesWithTheSwitchOff)
{
    auto *w = openWindow<TkvYL022>("TkvYL022");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->SpecialExport());
    // The special nodes are not created at all, so code that reads them must allow for null.
    EXPECT_EQ(w->Node(QStringLiteral("SyncTarifas")), nullptr);
    EXPECT_EQ(w->Node(QStringLiteral("SyncStocksEspecial")), nullptr);
    set(w, "SyncClientes", 1);
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
    w->Execute();
    test::settle();
    EXPECT_EQ(calls, QStringList({"Clientes:SendAll"}));
    // Index 0 is the warning answered Yes, so the closing message comes second.
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("Exportación Finalizada"));
}

} // namespace
} // namespace talvo::ecommerce::sync_windows_test
