// "Asientos Generados" offscreen: opening an entry of the list.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "accounting/PostedEntries.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDGResultadoAsientos.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/DeferredSteps.h"

namespace talvo {
namespace {

// Stands in for the entry card: remembers the keys it was opened on.
class FakeEntryCard : public TfwModuleForm {
    Q_OBJECT
public:
    using TfwModuleForm::TfwModuleForm;
    // Static because the module opener creates the card by its class name and the test never holds
    // a pointer to it. It outlives each card, so it is emptied before each test and each case.
    static inline QStringList opened;

protected:
    void showEvent(QShowEvent *event) override
    {
        TfwModuleForm::showEvent(event);
        // The key arrives as a list, and its parts are joined with a slash: year 2024 and number 7
        // become "2024/7".
        const QVariantList key = Link()->KeyValue.toList();
        QStringList parts;
        for (const QVariant &v : key)
            parts << v.toString();
        opened << parts.join(u'/');
        // The card closes itself on the next turn of the event loop, because freeing it here would
        // destroy it inside its own show event. With the card as context, the call is dropped if
        // the card goes first.
        QTimer::singleShot(0, this, [this] { Free(); });
    }
};

// Runs the list window with the real module opener, but with FakeEntryCard registered under the
// class name the window opens. A row therefore goes from OpenEntry through the opener to the fake
// card, whose static list tells the test which key arrived.
class PostedEntriesWindowTest : public test::MasterDataWindowTest<PostedEntriesWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        RegisterModuleClass<FakeEntryCard>(
            QStringLiteral("TkvLDG521"), TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
        OpenDatabase(QStringLiteral("ldg_posted_entries"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<PostedEntriesWindowTest>::SetUp();
        FakeEntryCard::opened.clear();
        // Passing null removes the opener in place and returns it, so TearDown can restore it. The
        // standard one is then installed, since these tests need windows to be really created.
        m_opener = SetModuleWindowOpener(nullptr);
        InstallModuleWindowOpener();
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_opener);
        test::MasterDataWindowTest<PostedEntriesWindowTest>::TearDown();
    }
    TfwModuleWindowOpener m_opener;
};

TEST_F(PostedEntriesWindowTest, ListFieldsInOrder)
{
    QObject owner;
    TfwMemoryDataSet *list = CreatePostedEntriesList(&owner);
    // The list comes back already open, and rows can be added without another call.
    ASSERT_TRUE(list->Active());
    EXPECT_EQ(list->objectName(), QStringLiteral("ListaAsientos"));
    QStringList fields;
    for (dataset::Field *f : list->Fields())
        fields << f->FieldName() + u':' + f->DisplayLabel();
    EXPECT_EQ(fields,
        (QStringList {"Titulo:Titulo Asiento", "Fecha:Fecha", "Empresa:Empresa", "Ejercicio:Ejercicio",
            "Numero:Número Asiento"}));
    EXPECT_EQ(list->FieldByName(QStringLiteral("Titulo"))->Size(), 50);
    EXPECT_EQ(list->FieldByName(QStringLiteral("Titulo"))->DisplayWidth(), 30);
    EXPECT_EQ(list->FieldByName(QStringLiteral("Fecha"))->Alignment(), dataset::Alignment::Center);
}

// Each row opens the card on its key; another company's entry is refused
// with a message and a row without entry opens nothing.
TEST_F(PostedEntriesWindowTest, OpeningRows)
{
    QObject owner;
    TfwMemoryDataSet *list = CreatePostedEntriesList(&owner);
    // The three rows cover the three outcomes: an entry of company 1, one of company 2, and one
    // with number 0, which means no entry was made.
    const QDateTime day(QDate(2024, 3, 15), QTime(0, 0));
    AddPostedEntry(*list, 1, 2024, 7, day, QStringLiteral("Factura F-7"));
    AddPostedEntry(*list, 2, 2024, 3, day, QStringLiteral("Factura exenta E-1"));
    AddPostedEntry(*list, 1, 2024, 0, day, QStringLiteral("Sin asiento"));

    QPointer<TkvLDGResultadoAsientos> w
        = static_cast<TkvLDGResultadoAsientos *>(CreateModule(QStringLiteral("TkvLDGResultadoAsientos")));
    // The cast does not check the class; it only keeps a null result null, which is caught here.
    ASSERT_FALSE(w.isNull());
    // The list is handed over before the window is shown, so the grid has its three rows from the
    // start.
    w->SetList(list);
    w->ShowModule();
    test::settle();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Asientos Generados"));
    EXPECT_TRUE(w->Grid()->ReadOnly());
    EXPECT_EQ(w->Grid()->model()->rowCount(), 3);

    const QString otherCompany
        = QStringLiteral("Este Asiento pertenece a otra Empresa. Para Visualizarlo debe cambiar de Empresa");
    const struct {
        int row;
        QString refusal;
        QStringList opened;
    } cases[] = {
        {0, QString(), {"2024/7"}},
        {1, otherCompany, {}},
        {2, QString(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        FakeEntryCard::opened.clear();
        // OpenEntry works on the list's current row, so the case's row is reached by stepping from
        // the first.
        list->First();
        for (int i = 0; i < c.row; ++i)
            list->Next();
        EXPECT_EQ(test::RaisedText([&] { w->OpenEntry(); }), c.refusal);
        // The card records its key only when shown, so pending events must run before the
        // comparison.
        test::settle();
        EXPECT_EQ(FakeEntryCard::opened, c.opened);
    }
    w->Free();
    test::settle();
    EXPECT_TRUE(list->Active()); // the caller's list is left open
    EXPECT_EQ(list->RecordCount(), 3);
}

TEST_F(PostedEntriesWindowTest, ShowingAnEmptyListModally)
{
    QObject owner;
    TfwMemoryDataSet *list = CreatePostedEntriesList(&owner);
    // Starts at -1 so that a window never seen cannot pass for one that showed 0 rows.
    int rowsShown = -1;
    const test::DeferredContext closing = test::NewDeferredContext();
    // ShowPostedEntries returns only after the window closes, so whatever closes it must be
    // running beforehand. The timer belongs to the context and goes with it.
    auto *poll = new QTimer(closing.get());
    QObject::connect(poll, &QTimer::timeout, closing.get(), [poll, &rowsShown] {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *window = qobject_cast<TkvLDGResultadoAsientos *>(widget);
            // On an early tick the window may not exist or not be visible yet; the timer then
            // simply tries again 20 ms later.
            if (!window || !window->isVisible())
                continue;
            // Stopped before closing, so no later tick finds the same window again.
            poll->stop();
            rowsShown = window->Grid()->model()->rowCount();
            window->CloseModule();
            // Leaves the loop at once, since closing may destroy widgets that are still in the
            // list being walked.
            return;
        }
    });
    poll->start(20);
    ShowPostedEntries(list);
    EXPECT_EQ(rowsShown, 0);
    EXPECT_TRUE(list->Active());
}

} // namespace
} // namespace talvo

#include "PostedEntriesWindowTest.moc"
