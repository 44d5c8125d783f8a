// The storage products walked from the menu of a new installation at
// 1280x800: "MFS" > "Productos" > "Entrar" opens the card, "Nuevo" and
// "Asignar Codigo Automático" from its "Acciones" menu give the first number
// of the storage-product counter (29) and the product typed is saved; the
// search lists it, the listing run with "Visualizar" shows it and the
// tariffs open from their entry.
#include <QAbstractItemView>

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwGrids.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/ui/kvMF002.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// Stores one product and then looks for it from other windows, each opened from the menu after the
// previous one is closed. The card part has to come first: the search expects exactly one row and
// the listing must contain the name typed there. The tariffs window is independent of that
// product, and only its opening, caption and lack of errors are checked.
class StorageProductWalkTest : public FreshProgramTest { };

TEST_F(StorageProductWalkTest, TypesAStorageProductAndOpensTheOtherWindows)
{
    auto *card = fromMenu<goodsstorage::TkvMF002>(QStringLiteral("MF002"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Producto MFS"));
    noErrors("abrir el producto");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Acci&ones"), QStringLiteral("Nuevo")));
    goodsstorage::TdcMFSProductos *products = card->Products();
    ASSERT_EQ(products->DataSet()->State(), dataset::DataSetState::Insert);
    // Chosen while the dataset is in Insert, as asserted just before, so the code goes into the
    // new product.
    ASSERT_TRUE(
        test::clickWindowMenuItem(card, QStringLiteral("Acci&ones"), QStringLiteral("Asignar Codigo Automático")));
    // Kept from the card before saving; the stored row and the counter are both compared with it,
    // so no fixed number is assumed.
    const QString code = products->Codigo->AsString();
    EXPECT_FALSE(code.isEmpty());
    type(card, "Nombre", QStringLiteral("Aceituna verde"));
    type(card, "Comentario", QStringLiteral("Camara 2"));
    shot("MF002");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    // The one-element list means that the company has this product and no other. Estatus was not
    // typed and is expected as 0. For Operador only the presence of a value is tested, so the
    // check does not depend on which user is working.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nombre, Comentario, Estatus, Operador IS NOT NULL FROM"
                                  " MFSProductos WHERE Empresa = 1")),
        QStringList {code + QStringLiteral("|Aceituna verde|Camara 2|0|true")});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 29")), code);
    noErrors("guardar el producto");
    close(card);

    auto *find = fromMenu<TfwModuleQuery>(QStringLiteral("MF010"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->ModuleCaption(), QStringLiteral("Buscar Productos MFS"));
    ASSERT_TRUE(test::clickButton(find->ExecuteButton()));
    test::waitUntil([find] { return find->ResultPageShown(); });
    ASSERT_TRUE(find->ResultPageShown());
    QAbstractItemView *grid = find->Grid();
    ASSERT_NE(grid, nullptr);
    // Rows may arrive after the page is shown. The model is tested first because the view can
    // still be without one.
    ASSERT_TRUE(test::waitUntil([grid] { return grid->model() && grid->model()->rowCount() > 0; }));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    shot("MF010");
    noErrors("buscar");
    close(find);

    auto *listing = fromMenu<reports::TfwModuleLinesReport>(QStringLiteral("MF011"));
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->ModuleCaption(), QStringLiteral("Listado Productos MFS"));
    reports::TfwModuleLReportPreview *preview
        = visualizeListing(listing, [this] { return m_messages.texts().join(u'\n'); });
    ASSERT_NE(preview, nullptr);
    const QStringList lines = previewLines(preview);
    // Joining the lines lets the name be found anywhere in the preview, and a failure prints the
    // whole text.
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("Aceituna verde"))) << lines.join(u'\n').toStdString();
    shot("MF011");
    noErrors("listado");
    preview->close();
    close(listing);

    // The general form type is enough here, since nothing specific to the tariffs window is
    // called.
    auto *tariffs = fromMenu<TfwModuleForm>(QStringLiteral("MF017"));
    ASSERT_NE(tariffs, nullptr);
    EXPECT_EQ(tariffs->ModuleCaption(), QStringLiteral("Tarifas Permanencia Stock"));
    shot("MF017");
    noErrors("tarifas");
    close(tariffs);
}

} // namespace
} // namespace talvo::endtoend
