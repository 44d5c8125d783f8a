// The storage products walked from the menu of a new installation at
// 1280x800: "MFS" > "Productos" > "Entrar" opens the card, "Nuevo" and
// "Asignar Codigo Automático" from its "Acciones" menu give the first number
// of the storage-product counter (29) and the product typed is saved; the
// search, the listing and the tariffs open from their entries with their
// captions.
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/ui/kvMF002.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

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
    ASSERT_TRUE(
        test::clickWindowMenuItem(card, QStringLiteral("Acci&ones"), QStringLiteral("Asignar Codigo Automático")));
    const QString code = products->Codigo->AsString();
    EXPECT_FALSE(code.isEmpty());
    type(card, "Nombre", QStringLiteral("Aceituna verde"));
    type(card, "Comentario", QStringLiteral("Camara 2"));
    shot("MF002");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nombre, Comentario, Estatus, Operador IS NOT NULL FROM"
                                  " MFSProductos WHERE Empresa = 1")),
        QStringList {code + QStringLiteral("|Aceituna verde|Camara 2|0|true")});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 29")), code);
    noErrors("guardar el producto");
    close(card);

    const struct {
        const char *code;
        const char *caption;
    } windows[] = {
        {"MF010", "Buscar Productos MFS"},
        {"MF011", "Listado Productos MFS"},
        {"MF017", "Tarifas Permanencia Stock"},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.code);
        auto *window = fromMenu<TfwModuleForm>(QString::fromLatin1(w.code));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->ModuleCaption(), QString::fromUtf8(w.caption));
        shot(w.code);
        noErrors("abrir");
        close(window);
    }
}

} // namespace
} // namespace talvo::endtoend
