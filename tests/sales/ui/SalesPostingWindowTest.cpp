// "Asiento Facturas Ventas" offscreen: the invoices it offers, one failing
// invoice of the selection posting none, a clean run posting all in draft
// and ending in the draft-entries check, and the posting accounts dialog.
#include <QPushButton>
#include <QTimer>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE413.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

// Stands in for the ledger's "Asientos Generados": notes how many entries
// it was given and closes at once.
class FakePostedEntries : public TfwModuleFormGrid {
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;
    // Static because the window is created from its class name, so the test never holds the
    // instance. The value -1 means that no list was shown; zero would mean a list shown with no
    // entries.
    static inline int shownRows = -1;

protected:
    void PrepareShow() override
    {
        shownRows = MainDataSet() ? MainDataSet()->RecordCount() : -1;
        // The close is queued for the event loop, so PrepareShow returns before the window goes
        // away; a direct call would close it in the middle of being shown.
        QTimer::singleShot(0, this, [this] { CloseModule(); });
    }
};

class SalesPostingWindowTest : public test::AreaWindowTest<SalesPostingWindowTest, sales::RegisterSalesWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("sa_posting_window"));
        // The fake goes under the class name the posting run opens for its results; that is how a
        // run reaches it and changes shownRows.
        RegisterModuleClass<FakePostedEntries>(
            QStringLiteral("TkvLDGResultadoAsientos"), TfwModuleAccessRule {TfwModuleAccess::Free, {}, {}});
    }
    void SetUp() override
    {
        test::AreaWindowTest<SalesPostingWindowTest, sales::RegisterSalesWindows>::SetUp();
        // The database is opened once for the suite, so rows of the previous test are cleared
        // before the chart, the year and the invoices are written.
        test::clearPostingRows(*s_db);
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 0});
        test::FxMasterCustomer customer;
        customer.account = QStringLiteral("43000001");
        test::writeCustomer(*s_db, customer);
        test::writePostingVatType(
            *s_db, QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("5.2"), QStringLiteral("47700001"));
        // Accounts are defined for NAC.MERC alone. An invoice of group EXP therefore finds none,
        // which is the failure the first test needs.
        test::writePostingAccountGroup(
            *s_db, QStringLiteral("NAC"), QStringLiteral("MERC"), QStringLiteral("70000001"));
        // Three to post, the second of a group without accounts; one posted
        // and one rolled back that are never offered.
        const struct {
            const char *numero;
            int estado;
            const char *grupo;
        } invoices[] = {
            {"A000001", 1, "NAC"},
            {"A000002", 2, "EXP"},
            {"A000003", 1, "NAC"},
            {"A000004", 3, "NAC"},
            {"A000005", 0, "NAC"},
        };
        for (const auto &i : invoices) {
            test::FxPostingInvoice invoice;
            invoice.numero = QString::fromLatin1(i.numero);
            invoice.estado = i.estado;
            invoice.notes = {{.numero = QStringLiteral("AL-") + invoice.numero, .grupo = QString::fromLatin1(i.grupo)}};
            test::writePostingInvoice(*s_db, invoice);
        }
        // A static outlives the fixture object, so the count of an earlier test would otherwise
        // still be here.
        FakePostedEntries::shownRows = -1;
        // Windows asked for through the opener are only noted by class name, and an empty value is
        // returned. The lambda captures this fixture, so TearDown has to put the previous opener
        // back before the fixture is destroyed.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &, bool) {
            opened << className;
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        test::AreaWindowTest<SalesPostingWindowTest, sales::RegisterSalesWindows>::TearDown();
    }

    static QStringList states() { return test::salesInvoiceStates(*s_db); }
    TkvVE413 *run()
    {
        TkvVE413 *w = open<TkvVE413>(QStringLiteral("TkvVE413"));
        w->NextButton()->click();
        test::settle();
        return w;
    }

    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(SalesPostingWindowTest, OneFailingInvoicePostsNoneThenAllPostTogether)
{
    // A QPointer turns null when the window is destroyed, which lets the test tell a window that
    // stayed from one that closed.
    QPointer<TkvVE413> w = run();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Asiento Facturas Ventas"));
    EXPECT_EQ(test::ColumnValues(w->RunMaker()->GetQuery(), QStringLiteral("Numero")),
        QStringList({"A000001", "A000002", "A000003"}));

    w->SelectAll();
    w->FinishButton()->click();
    test::settle();
    EXPECT_EQ(boxes.texts(), QStringList({"Grupo de Cuentas no definidas: EXP.MERC"}));
    // A000001 and A000003 have their accounts and still keep state 1: the failure of A000002 holds
    // back the whole selection, and no entry is left behind.
    EXPECT_EQ(states(), QStringList({"A000001|1", "A000002|2", "A000003|1", "A000004|3", "A000005|0"}));
    EXPECT_TRUE(test::entryOriginsAndStates(*s_db).isEmpty());
    EXPECT_EQ(FakePostedEntries::shownRows, -1);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(w);

    // Supplying the missing group is the only change before the second click; the rows ticked by
    // SelectAll are used again without a new selection.
    test::writePostingAccountGroup(*s_db, QStringLiteral("EXP"), QStringLiteral("MERC"), QStringLiteral("70200001"));
    w->FinishButton()->click();
    test::settle();
    EXPECT_EQ(states(), QStringList({"A000001|3", "A000002|3", "A000003|3", "A000004|3", "A000005|0"}));
    // After the bar comes the state of the entry, 0 for draft. A000004 and A000005 were not in the
    // selection, so they have no entry.
    EXPECT_EQ(test::entryOriginsAndStates(*s_db), QStringList({"A000001|0", "A000002|0", "A000003|0"}));
    EXPECT_EQ(FakePostedEntries::shownRows, 3);
    EXPECT_EQ(opened, QStringList({"TkvLDG522"}));
    EXPECT_FALSE(w) << "the window closes after opening the check";
}

TEST_F(SalesPostingWindowTest, ParametersDialogKeepsTheAccountsForEveryone)
{
    auto *dialog = open<TkvVE413B>(QStringLiteral("TkvVE413B"));
    EXPECT_EQ(dialog->ModuleCaption(), QStringLiteral("Asiento Ventas Parametros"));
    dialog->SetParameters({});
    TfwDataSheet *sheet = dialog->DataSheet();
    EXPECT_EQ(sheet->FindNode(QStringLiteral("CuentaPPago"))->GetValue().toString(), QStringLiteral("66530001"));
    EXPECT_EQ(sheet->FindNode(QStringLiteral("CuentaPPago"))->GetCaption(), QStringLiteral("Cuenta P.Pago"));
    EXPECT_EQ(sheet->FindNode(QStringLiteral("CuentaImpuestoEspecial"))->EditModule, QStringLiteral("TkvLDG512C"));
    sheet->FindNode(QStringLiteral("CuentaSuplidos"))->SetValue(QStringLiteral("44000001"));
    sheet->FindNode(QStringLiteral("ContabilizarExistencias"))->SetValue(true);
    dialog->Execute();
    test::settle();
    // Two values were changed and CuentaFinan was not: reading all three shows that Execute takes
    // over the edits and keeps the rest.
    const kvAsientoVentas::TAsientoParametros chosen = dialog->Parameters();
    EXPECT_EQ(chosen.CuentaSuplidos, QStringLiteral("44000001"));
    EXPECT_TRUE(chosen.ContabilizarExistencias);
    EXPECT_EQ(chosen.CuentaFinan, QStringLiteral("76900001"));
}

} // namespace
} // namespace talvo
