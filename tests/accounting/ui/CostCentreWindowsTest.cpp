// The analytic centres window and the distribution of an indirect centre
// offscreen at 1280x800 with scripted answers: the closing questions keep
// the window open on "No", the rows are written when it closes, and a
// failure between the removal and the insert keeps the old rows.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "accounting/dmLDGCentros.h"
#include "accounting/kvLDG581.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG581.h"
#include "accounting/ui/kvLDG581R.h"
#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Tests how the shares of an indirect centre are edited, questioned and stored. Centre F starts
// with 60 % to D1 and 40 % to D2, and the tests change these rows in the window's working set. The
// database is written only when the window closes, after a question if the sum is not 100, so the
// tests compare the stored rows after a close. Answers are queued before the call that asks for
// them.
class CostCentreWindowsTest : public test::MasterDataWindowTest<CostCentreWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_cost_centre_windows"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<CostCentreWindowsTest>::SetUp();
        m_main->resize(1280, 800);
        s_db->clearTables({QStringLiteral("LDGCentros"), QStringLiteral("LDGCentrosIndirectosReparto")});
        // Analytic accounting is on here, and the settings are reloaded afterwards so that the
        // windows see it.
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("ContableAnaliticaActivada=True")}});
        ReloadCompanySettings(m_conn.get());
        // D2 is written before D1 on purpose: the centres window is expected to list by code, not
        // in the order of insertion. F, with type 1, is the indirect one.
        test::writeCentres(*s_db,
            {{.code = QStringLiteral("D2"), .description = QStringLiteral("Taller")},
                {.code = QStringLiteral("D1"), .description = QStringLiteral("Tienda")},
                {.code = QStringLiteral("F"), .description = QStringLiteral("Generales"), .type = 1}});
        test::writeCentreShares(*s_db,
            {{.indirect = QStringLiteral("F"), .direct = QStringLiteral("D1"), .percent = QStringLiteral("60")},
                {.indirect = QStringLiteral("F"), .direct = QStringLiteral("D2"), .percent = QStringLiteral("40")}});
    }
    // Reads F's shares from the database and not from the window, as "D1|60 D2|40", so a change
    // that is only on screen does not show.
    static QString stored()
    {
        const QStringList all = rows(QStringLiteral("SELECT CentroDirecto, PorcentajeReparto FROM "
                                                    "LDGCentrosIndirectosReparto WHERE CentroIndirecto = 'F' ORDER BY "
                                                    "CentroDirecto"));
        return all.join(u' ');
    }
    // Leaves the row in edit without posting, as a user does who closes while still in the cell. A
    // null percent clears the cell, which is not the same as 0. A failed ASSERT here leaves only
    // this helper and the test goes on.
    static void setPercent(TkvLDG581R *w, const char *centre, const char *percent)
    {
        TdcLDGRepartoTrabajo *rows = w->Reparto()->Rows();
        ASSERT_TRUE(rows->DataSet()->Locate(QStringLiteral("CentroDirecto"), QLatin1String(centre)));
        rows->DataSet()->Edit();
        if (percent)
            rows->PorcentajeReparto->setAsCurrency(Currency::parse(QLatin1String(percent)));
        else
            rows->PorcentajeReparto->Clear();
    }
};

TEST_F(CostCentreWindowsTest, DistributionKeepsTheWindowOpenOnNoAndWritesOnYes)
{
    QPointer<TkvLDG581R> w = open<TkvLDG581R>(QStringLiteral("TkvLDG581R"), QStringLiteral("F"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Reparto Fijo Centro Indirecto - F - Generales"));
    EXPECT_EQ(w->Grid()->Columns().count(), 3);

    // 60 + 30: the question, "No" by default, keeps the window and the rows.
    setPercent(w, "D2", "30");
    // Enter takes the default button, so this also proves that "No" is the default.
    boxes.answer(TfwScriptedMessages::enter());
    EXPECT_FALSE(w->CloseModule());
    test::settle();
    // A refused close must not destroy the window either; the pointer would be null if it did.
    ASSERT_TRUE(w);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.at(0).text,
        QStringLiteral("La suma de los porcentajes de reparto fijo es igual a 90% cuando lo correcto deberia ser "
                       "igual al 100%\n\n¿Guardar los valores a pesar de la incorreción?"));
    EXPECT_EQ(stored(), QStringLiteral("D1|60 D2|40"));

    // A failure between the removal and the insert keeps the old rows and
    // the window.
    w->Reparto()->AfterDelete = [] { RaiseStop(QStringLiteral("Fallo de prueba")); };
    // The sum is still 90, so the question comes again and "Yes" lets the write begin. The hook
    // then raises once the old rows are deleted.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_FALSE(w->CloseModule());
    test::settle();
    ASSERT_TRUE(w);
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("Fallo de prueba"));
    // The deletion has been undone: removal and insert stand or fall together.
    EXPECT_EQ(stored(), QStringLiteral("D1|60 D2|40"));

    // "Yes": 0 stores a row, a cleared cell removes it.
    w->Reparto()->AfterDelete = nullptr;
    setPercent(w, "D1", nullptr);
    setPercent(w, "D2", "0");
    // The sum is now 0, so the question has to be answered once more.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_TRUE(w->CloseModule());
    test::settle();
    // D1 was cleared and has no row, while D2 keeps one with 0.
    EXPECT_EQ(stored(), QStringLiteral("D2|0"));
    // Closing may already have destroyed the window, in which case the pointer is null and nothing
    // is left to free.
    if (w)
        w->Free();
}

TEST_F(CostCentreWindowsTest, CentresWindowOpensTheDistributionAndComesBackOnTheSameCode)
{
    QPointer<TkvLDG581> w = open<TkvLDG581>(QStringLiteral("TkvLDG581"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Centros Analítica"));
    dataset::DataSet *ds = w->Centros()->DataSet();
    QStringList shown;
    for (ds->First(); !ds->Eof(); ds->Next())
        shown << w->Centros()->Codigo->AsString() + u'=' + w->Centros()->CALReparto->AsString();
    // The calculated text is a dash for direct centres and "Ok" for F, as 60 + 40 = 100.
    EXPECT_EQ(shown, (QStringList {"D1= - ", "D2= - ", "F= Ok "}));
    auto *action = w->findChild<QAction *>(QStringLiteral("actReparto"));
    ASSERT_NE(action, nullptr);

    // A direct centre has no distribution.
    ASSERT_TRUE(w->Centros()->LocateByPK(QStringLiteral("D1")));
    // The loop above ended past the last row, so the centre was located first: the action works on
    // the current one.
    action->trigger();
    test::settle();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text,
        QStringLiteral("Solo es posible establecer el reparto para los centros de tipo Indirecto"));

    // The indirect one opens its distribution; lowered to 50 % and saved,
    // it is shown incorrect and the grid stays on it.
    ASSERT_TRUE(w->Centros()->LocateByPK(QStringLiteral("F")));
    // Queued before the action is triggered, because the question comes up while the distribution
    // is being closed.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // Scheduled before the trigger so that it runs from the event loop once the distribution is
    // open. With the centres window as context, it is dropped if that window goes first.
    QTimer::singleShot(0, w.data(), [] {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *r = qobject_cast<TkvLDG581R *>(widget)) {
                TdcLDGRepartoTrabajo *rows = r->Reparto()->Rows();
                if (rows->DataSet()->Locate(QStringLiteral("CentroDirecto"), QStringLiteral("D2"))) {
                    rows->DataSet()->Edit();
                    // Gives 10, so the sum is 60 + 10 = 70 and closing asks its question.
                    rows->PorcentajeReparto->setAsCurrency(Currency::fromInt(40 - 30));
                    rows->DataSet()->Post();
                }
                r->CloseModule();
                // Stops at once, because the list of widgets is a copy and may still hold some
                // that the close has destroyed.
                return;
            }
    });
    action->trigger();
    test::settle();
    EXPECT_EQ(stored(), QStringLiteral("D1|60 D2|10"));
    EXPECT_EQ(w->Centros()->Codigo->AsString(), QStringLiteral("F"));
    // The mark is worked out again from the stored rows when the distribution closes, with no
    // refresh asked for here.
    EXPECT_EQ(w->Centros()->CALReparto->AsString(), QStringLiteral(" ¡Incorrecto! "));
    w->Free();
}

} // namespace
} // namespace talvo
