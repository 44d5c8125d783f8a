// Storage-time billing walked from the menu of a new installation at
// 1280x800: "MFS" > "Almacen" > "Facturar Permanencia" lists the one pending
// period, the tick-all box and "Siguiente >" lead to the date and series,
// "Finalizar" bills it into a delivery note listed in "Albaranes Generados"
// (closed here) and the window closes; the period then carries the note.
// The period history listing (run with "Visualizar") shows the period, and
// the order listing and the two analyses open from their entries.
#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <memory>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "goodsstorage/ui/kvMF084.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/WhenShown.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// Seeds one unbilled period, bills it through the wizard with real clicks, and then compares the
// stored rows with what the windows showed. The customer, the VAT type, the product and the period
// must exist before the wizard looks for periods. The billing in turn must finish before the
// history is opened, because the preview is searched for the note number that billing wrote.
// Values that later steps need are guarded with ASSERT, which ends the test; other results use
// EXPECT, so several mismatches can show in one run.
class StorageBillingWalkTest : public FreshProgramTest { };

TEST_F(StorageBillingWalkTest, BillsAPeriodAndOpensTheOrderListings)
{
    exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                        " TipoNIF, Actualizado) VALUES (1, 1, 'Almazara Uno', 'CONTADO', 0, 0, 1, 1, now())"));
    // Adds the rate only where the installation has no GENERAL row for company 1, so the seed
    // neither duplicates nor overwrites one already there.
    exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) SELECT 1, 'GENERAL', 21, 5.2"
                        " WHERE NOT EXISTS (SELECT 1 FROM TiposIVA WHERE Empresa = 1 AND Nombre = 'GENERAL')"));
    test::writeStorageProduct(m_db->Database(), {});
    test::FxStoragePeriod period;
    period.customer = 1;
    test::writeStoragePeriod(m_db->Database(), period);

    auto *w = fromMenu<goodsstorage::TkvMF084>(QStringLiteral("MF084"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Facturar Permanencias MFS"));
    noErrors("abrir");
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    TfwQuery *listed = w->RunMaker()->GetQuery();
    ASSERT_TRUE(listed && listed->Active());
    EXPECT_EQ(listed->RecordCount(), 1);
    shot("MF084");
    // A check box reacts only inside its click area, which can be narrower than the widget. The
    // centre of a wide box may miss it, so the click goes 8 pixels from the left edge, at half
    // height.
    QTest::mouseClick(w->CheckAll(), Qt::LeftButton, {}, QPoint(8, w->CheckAll()->height() / 2));
    test::settle();
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    noErrors("seleccionar");

    // -1 means the list has not appeared yet, while 0 means it appeared without a dataset or
    // without rows. The handler holds its own share of the counter.
    auto notes = std::make_shared<int>(-1);
    const test::DeferredContext closing
        = test::whenShown<goodsstorage::TkvMF084A>([notes](goodsstorage::TkvMF084A *list) {
              *notes = list->MainDataSet() ? list->MainDataSet()->RecordCount() : 0;
              list->CloseModule();
          });
    // The wizard may be deleted as it closes. QPointer then turns null, so the visibility checks
    // below never touch a dangling pointer as w could.
    QPointer<goodsstorage::TkvMF084> alive(w);
    ASSERT_TRUE(test::clickButton(w->FinishButton()));
    // Waits for both effects, the list counted and the wizard gone; the two expectations that
    // follow tell which one is missing.
    test::waitUntil([&] { return *notes >= 0 && !(alive && alive->isVisible()); });
    EXPECT_EQ(*notes, 1);
    EXPECT_FALSE(alive && alive->isVisible()) << "the wizard closes once it billed";
    noErrors("facturar");
    EXPECT_EQ(test::storagePeriodNotes(m_db->Database()), QStringList {QStringLiteral("1|AB|L1|2026-03-01|A000001")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, VenCliente, LibreClave2 FROM AlbaranesVentasCab WHERE Empresa = 1")),
        QStringList {QStringLiteral("A000001|1|#MP#")});
    EXPECT_EQ(value(QStringLiteral("SELECT Descripcion FROM AlbaranesVentasLin WHERE Empresa = 1 AND"
                                   " Numero = 'A000001' AND Linea = 10000")),
        QStringLiteral("Permanencia Stock"));

    auto *history = fromMenu<reports::TfwModuleLinesReport>(QStringLiteral("MF083"));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->ModuleCaption(), QStringLiteral("Listado Històrico de Permanencias"));
    reports::TfwModuleLReportPreview *preview
        = visualizeListing(history, [this] { return m_messages.texts().join(u'\n'); });
    ASSERT_NE(preview, nullptr);
    const QString shown = previewLines(preview).join(u'\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("A000001"))) << shown.toStdString();
    shot("MF083");
    noErrors("historico");
    preview->close();
    close(history);

    const struct {
        const char *code, *caption;
    } listings[] = {
        {"MF055", "Listado Ordenes de Producción MFS"},
        {"MF056", "Análisis Ordenes de Producción MFS"},
        {"MF058", "Análisis por Categorias MFS"},
    };
    for (const auto &l : listings) {
        SCOPED_TRACE(l.code);
        auto *listing = fromMenu<reports::TfwModuleLinesReport>(QLatin1String(l.code));
        ASSERT_NE(listing, nullptr);
        // The captions hold accented letters in UTF-8: the "ó" of "Producción" takes two bytes,
        // which a Latin-1 conversion would turn into two wrong characters.
        EXPECT_EQ(listing->ModuleCaption(), QString::fromUtf8(l.caption));
        shot(l.code);
        noErrors(l.code);
        close(listing);
    }
}

} // namespace
} // namespace talvo::endtoend
