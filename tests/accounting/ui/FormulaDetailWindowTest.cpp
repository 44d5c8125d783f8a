// "Detalle Formula" offscreen: the rows the calculation hands over, shown
// read-only; "&Detalle" refusing consolidated statements and rows without
// account, else opening the account's balance; that balance window taking
// the values it is handed; the calculation showing the window modally.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "accounting/kvCalcularInforme.h"
#include "accounting/kvLDG541.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG542D.h"
#include "accounting/ui/kvLDG542DC.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// The rows of a detail: Detalle, Importe, Cuenta, Ejercicio, Centro,
// Proyecto, ImputarIndirectos.
QVariant formulaDetailTestKey(const QString &empresas)
{
    // The table belongs to this local owner and is destroyed on return, so the key has to carry
    // the rows by itself.
    QObject owner;
    TfwMemoryDataSet *rows = CreateFormulaDetailTable(&owner);
    const auto add = [rows](const char *detalle, const char *importe, const char *cuenta) {
        rows->Append();
        rows->FieldByName(QStringLiteral("Detalle"))->setAsString(QLatin1String(detalle));
        rows->FieldByName(QStringLiteral("Importe"))->setAsCurrency(Currency::parse(QLatin1String(importe)));
        // The operator and result rows leave the account unset. It is by this that the window
        // tells them from the rows it can open a balance for.
        if (*cuenta)
            rows->FieldByName(QStringLiteral("Cuenta"))->setAsString(QLatin1String(cuenta));
        rows->FieldByName(QStringLiteral("Ejercicio"))->setAsInteger(2024);
        rows->FieldByName(QStringLiteral("Centro"))->setAsString(QStringLiteral("A01"));
        rows->FieldByName(QStringLiteral("ImputarIndirectos"))->setAsBoolean(true);
        rows->Post();
    };
    add("430  Cuenta 430", "830.5", "430");
    add("+", "0", "");
    add("400  Cuenta 400", "-1050.5", "400");
    // The result of the rows above: 830.5 - 1050.5 = -220.
    add("=", "-220", "");
    return FormulaDetailKey(*rows, empresas, QStringLiteral("3..6"));
}

class FormulaDetailWindowTest : public test::MasterDataWindowTest<FormulaDetailWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_formula_detail"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<FormulaDetailWindowTest>::SetUp();
        m_main->resize(1280, 800);
        // The company is written before the settings are reloaded, so that they are read from the
        // row just stored.
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
    }
    // Opens the window on the test rows. The key is set between creating and showing it, and the
    // caller frees the window. A non-empty empresas stands for a consolidated statement.
    QPointer<TkvLDG542D> detailWindow(const QString &empresas)
    {
        QPointer<TkvLDG542D> w = static_cast<TkvLDG542D *>(CreateModule(QStringLiteral("TkvLDG542D")));
        w->Link()->KeyValue = formulaDetailTestKey(empresas);
        w->ShowModule();
        test::settle();
        return w;
    }
};

TEST_F(FormulaDetailWindowTest, ShowsTheRowsHandedOverReadOnly)
{
    QPointer<TkvLDG542D> w = detailWindow(QString());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), "Detalle Formula");
    EXPECT_EQ(w->GetDefaultColumns(), "Detalle;Importe");
    EXPECT_EQ(w->Meses, "3..6");
    TfwMemoryDataSet *t = w->Table();
    QStringList fields;
    for (const dataset::Field *f : t->Fields())
        fields << f->FieldName();
    EXPECT_EQ(
        fields, QStringList({"Detalle", "Importe", "Cuenta", "Ejercicio", "Centro", "Proyecto", "ImputarIndirectos"}));
    QStringList rows;
    for (t->First(); !t->Eof(); t->Next())
        rows << t->FieldByName(QStringLiteral("Detalle"))->AsString() + u'|'
                + t->FieldByName(QStringLiteral("Importe"))->AsCurrency().toString(2);
    EXPECT_EQ(rows, QStringList({"430  Cuenta 430|830.50", "+|0.00", "400  Cuenta 400|-1050.50", "=|-220.00"}));

    // Edits, inserts and deletes are refused without a word.
    ASSERT_TRUE(w->ReadOnly());
    t->First();
    // Each change must be stopped by EAbort before the data set leaves Browse. The row count and
    // the empty message list afterwards show that nothing was altered and nothing was said.
    for (const auto &change :
        std::initializer_list<std::function<void()>> {[t] { t->Edit(); }, [t] { t->Append(); }, [t] { t->Delete(); }}) {
        EXPECT_THROW(change(), EAbort);
        EXPECT_EQ(t->State(), dataset::DataSetState::Browse);
    }
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_TRUE(boxes.messages.isEmpty());
    w->Free();
}

TEST_F(FormulaDetailWindowTest, DetailOpensTheBalanceOfTheRowsAccount)
{
    struct Opened {
        QString cls;
        QVariant key;
        bool modal = false;
    };
    auto opened = std::make_shared<QList<Opened>>();
    // Takes the place of the real opener and only notes what it is asked to open, so no balance
    // window appears. The one installed before is kept and put back at the end, as the opener is
    // shared by all code that opens windows.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([opened](const QString &cls, const QVariant &key, bool modal) {
              *opened << Opened {cls, key, modal};
              return QVariant();
          });
    struct Case {
        const char *empresas;
        int row;
        const char *refusal; // empty: the balance opens
    };
    // The rows count from 0: account 430, "+", account 400, "=". The first case stands on a row
    // with an account, so its refusal can come only from the consolidation.
    const Case cases[] = {
        {"2", 0, "No es psoible ver el Detalle cuando se consolidan empresas"},
        {"", 1, "Seleccione una linea con cuenta para ver el Detalle"},
        {"", 3, "Seleccione una linea con cuenta para ver el Detalle"},
        {"", 2, ""},
    };
    for (const Case &c : cases) {
        opened->clear();
        QPointer<TkvLDG542D> w = detailWindow(QLatin1String(c.empresas));
        ASSERT_TRUE(w);
        w->Table()->First();
        for (int i = 0; i < c.row; ++i)
            w->Table()->Next();
        // For the case that opens the balance the expected text is empty, meaning that nothing was
        // raised.
        EXPECT_EQ(test::RaisedText([&] { w->ShowDetail(); }), QLatin1String(c.refusal)) << c.row;
        if (*c.refusal) {
            EXPECT_TRUE(opened->isEmpty()) << c.row;
        } else {
            ASSERT_EQ(opened->size(), 1);
            EXPECT_EQ(opened->at(0).cls, "TkvLDG542DC");
            EXPECT_TRUE(opened->at(0).modal);
            TLDGSingleBalanceKey key;
            ASSERT_TRUE(ReadSingleBalanceKey(opened->at(0).key, key));
            // The row's account 400 is passed on as the pattern "400*". Year, centre and the
            // indirect costs flag come from the row too, while the months are those of the window.
            EXPECT_EQ(key.Cuenta, "400*");
            EXPECT_EQ(key.Ejercicio, 2024);
            EXPECT_EQ(key.Mes, "3..6");
            EXPECT_EQ(key.Centro, "A01");
            EXPECT_TRUE(key.ImputarIndirectos);
        }
        w->Free();
    }
    // The menu item runs the same, its refusal shown to the user.
    QPointer<TkvLDG542D> w = detailWindow(QStringLiteral("2"));
    auto *action = w->findChild<QAction *>(QStringLiteral("DetalleAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "&Detalle");
    // Called directly, ShowDetail raises its refusal; run through the action, the same text has to
    // arrive as a message box instead.
    action->trigger();
    test::settle();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, "No es psoible ver el Detalle cuando se consolidan empresas");
    w->Free();
    SetModuleWindowOpener(previous);
}

TEST_F(FormulaDetailWindowTest, TheBalanceWindowTakesTheValuesOfItsKey)
{
    QPointer<TkvLDG542DC> w = static_cast<TkvLDG542DC *>(CreateModule(QStringLiteral("TkvLDG542DC")));
    w->Link()->KeyValue = SingleBalanceKey(
        {.Cuenta = "430*", .Ejercicio = 2024, .Mes = "3..6", .Centro = "A01", .ImputarIndirectos = true});
    w->ShowModule();
    test::settle();
    EXPECT_EQ(w->Ejercicio, 2024);
    EXPECT_EQ(w->Mes, "3..6");
    EXPECT_EQ(w->Centro, "A01");
    EXPECT_TRUE(w->ImputarIndirectos);
    EXPECT_EQ(w->Balances()->Option(QStringLiteral("Mes")).toString(), "3..6");
    EXPECT_EQ(w->Balances()->Option(QStringLiteral("Ejercicio")).toInt(), 2024);
    // The account is not an option like month and year: it arrives as the single field filter of
    // the window, with its pattern unchanged.
    ASSERT_EQ(w->FieldFilters()->Count(), 1);
    EXPECT_EQ(w->FieldFilters()->GetItem(0)->Expression, "430*");
    w->Free();
}

TEST_F(FormulaDetailWindowTest, TheCalculationShowsTheDetailModally)
{
    test::writeFixtureLedger(*s_db);
    test::writeFinancialStatement(
        *s_db, {.code = "B1", .name = "Balance", .lines = {{.line = 1, .formulaI = "S430+S400"}}});
    // The opener found here is kept for the end, and the application's own is installed, so that
    // the calculation opens the real window.
    const TfwModuleWindowOpener previous = SetModuleWindowOpener(nullptr);
    InstallModuleWindowOpener();
    QObject owner;
    TLDGCalcularInforme engine(&owner, m_conn.get(), SessionContext());
    // The statement has to be calculated first, as the detail below is asked for one of its lines.
    // Its formula S430+S400 gives the four rows expected: 430, "+", 400 and "=".
    engine.Calculate({.Codigo = "B1", .Ejercicio = test::kFixtureJulyYear});

    // Read and closed once it shows.
    auto seen = std::make_shared<QStringList>();
    const test::DeferredContext context = test::NewDeferredContext();
    // A repeating timer, because the window may not be visible yet at the first turn of the event
    // loop. It belongs to the context and ends with it.
    auto *poll = new QTimer(context.get());
    QObject::connect(poll, &QTimer::timeout, context.get(), [seen, poll] {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *w = qobject_cast<TkvLDG542D *>(widget);
            if (!w || !w->isVisible())
                continue;
            // Stopped before anything else, so that it cannot fire again while the window is being
            // read and closed.
            poll->stop();
            TfwMemoryDataSet *t = w->Table();
            for (t->First(); !t->Eof(); t->Next())
                *seen << t->FieldByName(QStringLiteral("Detalle"))->AsString();
            *seen << (w->ReadOnly() ? QStringLiteral("read-only") : QStringLiteral("editable")) << w->Meses;
            w->CloseModule();
            // Leaves the loop at once: the list of widgets was taken before closing and may now
            // name some that are gone.
            return;
        }
    });
    poll->start(10);
    // Returns only when the modal window has been closed by the timer above, so the texts are
    // complete when they are compared.
    engine.ShowLineDetail({.Linea = 1});
    SetModuleWindowOpener(previous);
    // No months were given to Calculate, and the window then shows the range "0..12".
    EXPECT_EQ(*seen, QStringList({"430  Cuenta 430", "+", "400  Cuenta 400", "=", "read-only", "0..12"}));
}

} // namespace
} // namespace talvo
