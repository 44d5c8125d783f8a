// The delivery-note label window offscreen: one entry per line with a
// description, its label count the units rounded half to even.
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "purchases/ui/PurchaseNotePrintWindows.h"
#include "purchases/ui/PurchaseWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

// Prints purchase lines as labels through the TkvPV302E window and reads back what its sheet
// offers. The fixture opens one database for the suite and stores a company and a product once.
// The test then writes a document with three lines, describes two of them, presets a filter on the
// document number and shows the window. The entries are read from the children of the sheet's
// master node, so the check covers the path from the stored lines to the label counts.
class PurchaseNotePrintWindowsTest
    : public test::AreaWindowTest<PurchaseNotePrintWindowsTest, RegisterPurchaseWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("purchase_note_print_windows"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeProduct(*s_db, test::FxProduct {});
    }
};

TEST_F(PurchaseNotePrintWindowsTest, LabelsCountTheUnitsOfLinesWithDescription)
{
    test::FxPurchaseHeader h;
    h.numero = QStringLiteral("C-1");
    QList<test::FxPurchaseLine> lines;
    for (const auto &[linea, unidades] : {std::pair {1, "2.5"}, std::pair {2, "3.5"}, std::pair {3, "4"}}) {
        test::FxPurchaseLine l;
        l.linea = linea;
        l.unidades = QString::fromLatin1(unidades);
        lines << l;
    }
    test::writePurchaseDocument(*s_db, h, lines);
    test::setPurchaseLineDescription(*s_db, h.numero, 1, QStringLiteral("Tornillo"));
    test::setPurchaseLineDescription(*s_db, h.numero, 2, QStringLiteral("Tuerca"));

    auto *w = static_cast<TkvPV302E *>(CreateModule(QStringLiteral("TkvPV302E")));
    // Names a file this test never writes, so no saved view can alter what is listed.
    w->Views()->DefaultsFile = m_dir.filePath(QStringLiteral("none.xml"));
    // The filter has to be in place before ShowModule, which loads the entries.
    PresetFiltersOf(w)->Add(QStringLiteral("AlbaranesComprasLin"), QStringLiteral("Numero"), h.numero);
    w->ShowModule();
    test::settle();
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Etiquetas Compras"))) << w->windowTitle().toStdString();
    EXPECT_FALSE(w->AskPrinter);
    TfwDataSheetNode *master = w->Sheet()->FindNode(QStringLiteral("__MasterNode"));
    // Stops here on a missing node, because the loop below dereferences it.
    ASSERT_TRUE(master);
    QStringList entries;
    for (int i = 0; i < master->ChildCount(); ++i)
        entries << master->Child(i)->GetCaption() + QStringLiteral("|")
                + QString::number(master->Child(i)->AsInteger());
    // The line without description gets no entry.
    EXPECT_EQ(entries, (QStringList {QStringLiteral("Tornillo|2"), QStringLiteral("Tuerca|4")}));
    w->Free();
}

} // namespace
} // namespace talvo::purchases
