// The account statement window offscreen: opening on an account or a line,
// the header and its message bar, loading more lines, the customer and
// supplier restriction, ticking from the window.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include "accounting/AccountStatement.h"
#include "accounting/LedgerTicking.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG531.h"
#include "accounting/ui/kvLDG531T.h"
#include "accounting/ui/kvLDG533.h"
#include "accounting/dmLDGTemporal.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/StatementBuilders.h"

namespace talvo {
namespace {

QString statementRaised(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

class StatementWindowTest : public test::MasterDataWindowTest<StatementWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_statement_window"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<StatementWindowTest>::SetUp();
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2023, .state = 1});
        test::writeFiscalYear(*s_db, {.year = 2024});
        State().SetUserRights(UserSessionRights());
    }
    void TearDown() override
    {
        State().SetUserRights(UserSessionRights());
        test::MasterDataWindowTest<StatementWindowTest>::TearDown();
    }
    void entry(int year, int number, std::vector<test::FxEntryLine> lines)
    {
        test::writeJournalEntry(
            *s_db, {.year = year, .number = number, .date = QDate(year, 3, number), .lines = std::move(lines)});
    }
    static int lineRows(TkvLDG531 &w)
    {
        int n = 0;
        TfwMemoryDataSet *v = w.LinesView();
        for (v->First(); !v->Eof(); v->Next())
            if (!v->FieldByName(QStringLiteral("Numero"))->IsNull())
                ++n;
        return n;
    }
};

TEST_F(StatementWindowTest, OpensOnAnAccountWithItsHeaderAndLines)
{
    entry(2023, 1, {{"43000001", "D", "50"}});
    entry(2024, 1, {{"43000001", "D", "100"}, {"57200001", "H", "100"}});
    entry(2024, 2, {{"43000001", "H", "30"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("43000001"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Account(), QStringLiteral("43000001"));
    EXPECT_EQ(w->Header()->Texto[1]->AsString(), QStringLiteral("Cuenta 43000001"));
    EXPECT_EQ(w->Header()->Money[2]->AsCurrency(), Currency::fromInt(70));
    EXPECT_EQ(lineRows(*w), 2);
    // Oldest first in the view, the newest last and on its balance.
    TfwMemoryDataSet *v = w->LinesView();
    v->First();
    EXPECT_EQ(v->FieldByName(QStringLiteral("Concepto"))->AsString(), StatementYearPromptConcept(2023));
    v->Last();
    EXPECT_EQ(v->FieldByName(QStringLiteral("Saldo"))->AsCurrency(), Currency::fromInt(70));
    EXPECT_TRUE(w->MessageText().isEmpty());

    w->LoadMoreLines();
    EXPECT_EQ(lineRows(*w), 3);
    v->First();
    EXPECT_EQ(v->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(), 2023);

    w->SetAccount(QStringLiteral("572.1"));
    EXPECT_EQ(w->Account(), QStringLiteral("57200001"));
    EXPECT_EQ(lineRows(*w), 1);
    EXPECT_EQ(
        statementRaised([&] { w->SetAccount(QStringLiteral("430")); }), QStringLiteral("Debe indicar una Subcuenta"));
    w->Free();
}

TEST_F(StatementWindowTest, OpensOnOneLine)
{
    entry(2024, 1, {{"57200001", "D", "1"}, {"57200001", "D", "2"}});
    entry(2024, 2, {{"57200001", "D", "3"}});
    QPointer<TkvLDG531> w
        = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QVariantList {QStringLiteral("57200001"), 2024, 1, 2});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->LinesView()->FieldByName(QStringLiteral("Linea"))->AsInteger(), 2);
    EXPECT_EQ(w->LinesView()->FieldByName(QStringLiteral("Numero"))->AsInteger(), 1);
    w->Free();
}

TEST_F(StatementWindowTest, CustomerSupplierVariantKeepsToItsAccount)
{
    entry(2024, 1, {{"43000001", "D", "100"}, {"43000002", "H", "100"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531D"), QStringLiteral("43000001"));
    ASSERT_TRUE(w);
    EXPECT_EQ(lineRows(*w), 1);
    const QString refused = QStringLiteral("No tiene permisos para realizar esta acción");
    EXPECT_EQ(statementRaised([&] { w->NavigateRecord(2); }), refused);
    EXPECT_EQ(statementRaised([&] { w->SetAccount(QStringLiteral("43000002")); }), refused);
    EXPECT_EQ(statementRaised([&] { w->SetAccount(QStringLiteral("57200001")); }),
        QStringLiteral("La Cuenta a consultar no pertence a ningun grupo previsto para Clientes o Proveedores"));
    EXPECT_EQ(w->Account(), QStringLiteral("43000001"));

    UserSessionRights rights;
    rights.restrictedAreaAccess = true;
    State().SetUserRights(rights);
    w->NavigateRecord(2);
    EXPECT_EQ(w->Account(), QStringLiteral("43000002"));
    w->Free();
}

TEST_F(StatementWindowTest, TickingFromTheWindowFollowsTheTotals)
{
    entry(2024, 1, {{"57200001", "D", "100"}, {"57200001", "H", "100"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
    ASSERT_TRUE(w);
    w->SetTickingMode(true);
    EXPECT_EQ(w->TickTotals().DebeCountNP, 1);
    w->LinesView()->Last();
    w->ToggleTick();
    EXPECT_EQ(w->TickTotals().HaberCount, 1);
    EXPECT_EQ(test::lineTicks(*s_db, QStringLiteral("57200001")).at(1).left(2), QStringLiteral("1|"));
    w->LinesView()->Last();
    w->ToggleTick();
    EXPECT_EQ(test::lineTicks(*s_db, QStringLiteral("57200001")), (QStringList {"0|", "0|"}));
    EXPECT_EQ(w->TickTotals().HaberCount, 0);
    w->Free();
}

TEST_F(StatementWindowTest, ConciliarTicksTheLinesChosenInTheGrid)
{
    entry(2024, 1, {{"57200001", "D", "100"}, {"57200001", "H", "100"}, {"57200001", "D", "5"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
    ASSERT_TRUE(w);
    ASSERT_NE(w->Grid(), nullptr);
    TfwBookmarkList *selected = w->Grid()->SelectedRows();
    ASSERT_NE(selected, nullptr);
    TfwMemoryDataSet *v = w->LinesView();
    // One line only: told how to choose two, nothing ticked.
    boxes.answer(TfwScriptedMessages::enter());
    w->ReconcileSelected();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.texts(), QStringList {ReconcileTwoLinesText()});
    EXPECT_EQ(boxes.messages.front().caption, QStringLiteral("CONCILIACIÓN"));
    for (v->First(); !v->Eof(); v->Next())
        if (v->FieldByName(QStringLiteral("Linea"))->AsInteger() != 3)
            selected->setCurrentRowSelected(true);
    w->ReconcileSelected();
    const QStringList ticks = test::lineTicks(*s_db, QStringLiteral("57200001"));
    ASSERT_EQ(ticks.size(), 3);
    EXPECT_TRUE(ticks[0].startsWith(QStringLiteral("1|")));
    EXPECT_TRUE(ticks[1].startsWith(QStringLiteral("1|")));
    EXPECT_EQ(ticks[2], QStringLiteral("0|"));
    EXPECT_EQ(selected->Count(), 0);
    w->Free();
}

TEST_F(StatementWindowTest, BulkTickReloadsTheLines)
{
    entry(2024, 1, {{"57200001", "D", "100"}, {"57200001", "H", "40"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
    ASSERT_TRUE(w);
    w->SetTickingMode(true);
    boxes.answer({TfwScriptedMessages::text(QStringLiteral("31-12-2024")), TfwScriptedMessages::result(mrYes)});
    w->BulkTick(true);
    TfwMemoryDataSet *v = w->LinesView();
    int ticked = 0;
    for (v->First(); !v->Eof(); v->Next())
        ticked += v->FieldByName(QStringLiteral("Punteo"))->AsInteger();
    EXPECT_EQ(ticked, 2);
    EXPECT_EQ(w->TickTotals().DebeCount + w->TickTotals().HaberCount, 2);
    w->Free();
}

TEST_F(StatementWindowTest, TickingWindowShowsTheTotalsAndEndsTickingWhenClosed)
{
    entry(2023, 1, {{"57200001", "D", "7"}});
    entry(2024, 1, {{"57200001", "D", "100"}, {"57200001", "H", "40"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("57200001"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->TickingWindow(), nullptr);
    w->SetTickingMode(true);
    QPointer<TkvLDG531Punteo> t = w->TickingWindow();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ModuleCaption(), QStringLiteral("Puntear Extracto"));
    // Unticked lines of every year; the current balance is the open years'.
    EXPECT_EQ(t->LabelText(QStringLiteral("lblDebeCountNP")), QStringLiteral("2"));
    EXPECT_EQ(t->LabelText(QStringLiteral("lblSaldoNP")), QStringLiteral("67,00"));
    EXPECT_EQ(t->LabelText(QStringLiteral("lblSaldoActual")), QStringLiteral("60,00"));
    EXPECT_EQ(t->LabelText(QStringLiteral("lblDebeCount")), QStringLiteral("0"));
    // The grid has its tick column while ticking.
    bool tickColumn = false;
    for (int i = 0; i < w->Grid()->ColumnCount(); ++i)
        tickColumn = tickColumn || w->Grid()->ColumnAt(i)->FieldName() == QLatin1String("Punteo");
    EXPECT_TRUE(tickColumn);

    // Each tick moves one line between the two blocks.
    TfwMemoryDataSet *v = w->LinesView();
    v->Last();
    ASSERT_EQ(v->FieldByName(QStringLiteral("Haber"))->AsCurrency(), Currency::fromInt(40));
    w->ToggleTick();
    EXPECT_EQ(t->LabelText(QStringLiteral("lblHaberCount")), QStringLiteral("1"));
    EXPECT_EQ(t->LabelText(QStringLiteral("lblSaldo")), QStringLiteral("-40,00"));
    EXPECT_EQ(t->LabelText(QStringLiteral("lblSaldoDiferencia")), QStringLiteral("-100,00"));
    EXPECT_EQ(t->LabelText(QStringLiteral("lblHaberCountNP")), QStringLiteral("0"));

    // The options run the statement's filter; "Terminar" leaves ticking.
    t->ChooseFilter(1);
    int shown = 0;
    for (v->First(); !v->Eof(); v->Next())
        ++shown;
    EXPECT_EQ(shown, 2); // the ticked line and the year prompt
    t->FinishButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->TickingMode());
    EXPECT_FALSE(t);
    EXPECT_EQ(w->TickingWindow(), nullptr);

    // Closing the statement closes its ticking window.
    w->SetTickingMode(true);
    t = w->TickingWindow();
    ASSERT_TRUE(t);
    w->CloseModule();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(t);
    EXPECT_FALSE(w);
}

TEST_F(StatementWindowTest, GridKeysMoveBetweenAccountsAndEscEmptiesOrCloses)
{
    entry(2024, 1, {{"43000001", "D", "10"}, {"43000002", "H", "10"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"));
    ASSERT_TRUE(w);
    w->SetAccount(QStringLiteral("43000001"));
    const auto press = [&](int key, const QString &text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w->Grid(), &event);
    };
    press(Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(w->Account(), QStringLiteral("43000002"));
    press(Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(w->Account(), QStringLiteral("43000001"));
    // Opened without an account: Esc empties it and the window stays.
    press(Qt::Key_Escape, QString());
    EXPECT_TRUE(w->Account().isEmpty());
    ASSERT_TRUE(w);
    w->Free();

    QPointer<TkvLDG531> opened = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("43000001"));
    ASSERT_TRUE(opened);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(opened->Grid(), &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(opened);
}

TEST_F(StatementWindowTest, OpenItemsShowTheLoadedLinesOfUnsettledDocuments)
{
    // The invoice of F0 lies in a closed year the statement has not loaded.
    entry(2023, 1, {{"43000001", "D", "80", "F0"}});
    entry(2024, 1, {{"43000001", "D", "121", "F1"}, {"43000001", "D", "121", "F2"}});
    entry(2024, 2, {{"43000001", "H", "121", "F1"}, {"43000001", "H", "100", "F2"}, {"43000001", "H", "80", "F0"}});
    QPointer<TkvLDG531> w = open<TkvLDG531>(QStringLiteral("TkvLDG531"), QStringLiteral("43000001"));
    ASSERT_TRUE(w);
    const test::DeferredContext reading = test::NewDeferredContext();
    QStringList open;
    QStringList all;
    QString caption;
    QTimer::singleShot(0, reading.get(), [&open, &all, &caption] {
        TkvLDG533 *items = nullptr;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *candidate = qobject_cast<TkvLDG533 *>(widget))
                items = candidate;
        if (!items)
            return;
        caption = items->windowTitle();
        const auto amount = [](TfwMemoryDataSet *t, const char *name) {
            const dataset::Field *f = t->FieldByName(QLatin1String(name));
            return f->IsNull() || f->AsCurrency() == Currency() ? QString() : f->AsCurrency().toString(0);
        };
        const auto rows = [items, amount] {
            QStringList out;
            TfwMemoryDataSet *t = items->Shown();
            for (t->First(); !t->Eof(); t->Next())
                out << t->FieldByName(QStringLiteral("Documento"))->AsString().trimmed() + u':' + amount(t, "Debe")
                        + u'/' + amount(t, "Haber");
            return out;
        };
        items->SetOrder(1);
        open = rows();
        items->SetFilter(false);
        all = rows();
        items->CloseWithResult(mrCancel);
    });
    w->ShowOpenItems();
    EXPECT_TRUE(caption.contains(QStringLiteral("Documentos Vivos"))) << caption.toStdString();
    // By amount: the part-paid F2 with both lines, F0's payment alone.
    EXPECT_EQ(open.size(), 3) << open.join(u' ').toStdString() << "/" << all.join(u' ').toStdString();
    EXPECT_TRUE(open.contains(QStringLiteral("F0:/80")));
    EXPECT_TRUE(open.contains(QStringLiteral("F2:121/")));
    EXPECT_TRUE(open.contains(QStringLiteral("F2:/100")));
    // Every loaded line and the year prompt, by document.
    EXPECT_EQ(all.size(), 6);
    EXPECT_TRUE(all.first().startsWith(u':'));
    w->Free();
}

} // namespace
} // namespace talvo
