// The rental masters walked from the menu of a new installation at
// 1280x800, as a user does: "Alquiler" > "Tarifas" > "Entrar" opens the
// tariff card, "Nueva" from its "Acciones" menu gives the first number of
// the tariffs' counter (36) and the tariff typed is saved; "Productos" >
// "Entrar" opens the product card, "Nuevo" gives the first number of the
// products' counter (37) and the product typed on that tariff is saved.
// Both rows and both counters are checked in the database. Every other
// master window of the area opens from its menu entry with its caption.
#include "platform/dataset/core/DataSet.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/kvAL001.h"
#include "rental/ui/kvAL011.h"
#include "tests/endtoend/FreshProgram.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class RentalProductWalkTest : public FreshProgramTest { };

TEST_F(RentalProductWalkTest, TypesATariffAndAProductWithTheirNumbers)
{
    auto *tariffCard = fromMenu<rental::TkvAL001>(QStringLiteral("AL001"));
    ASSERT_NE(tariffCard, nullptr);
    EXPECT_EQ(tariffCard->ModuleCaption(), QStringLiteral("Tarifas Alquiler"));
    noErrors("abrir la tarifa");
    ASSERT_TRUE(test::clickWindowMenuItem(tariffCard, QStringLiteral("Acci&ones"), QStringLiteral("Nueva")));
    rental::TdcALTarifasCab *tariffs = tariffCard->Tariffs();
    ASSERT_EQ(tariffs->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(tariffs->Codigo->AsString(), QStringLiteral("00001"));
    type(tariffCard, "Descripcion", QStringLiteral("Grua diaria"));
    type(tariffCard, "Categoria", QStringLiteral("GRUAS"));
    type(tariffCard, "TipoIVA", QStringLiteral("G"));
    type(tariffCard, "GrupoContable", QStringLiteral("ALQ"));
    shot("tarifa");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Codigo, Descripcion, Categoria, Estatus FROM ALTarifasCab WHERE Empresa = 1")),
        QStringList {QStringLiteral("00001|Grua diaria|GRUAS|0")});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 36")),
        QStringLiteral("00001"));
    noErrors("guardar la tarifa");
    close(tariffCard);

    auto *productCard = fromMenu<rental::TkvAL011>(QStringLiteral("AL011"));
    ASSERT_NE(productCard, nullptr);
    EXPECT_EQ(productCard->ModuleCaption(), QStringLiteral("Productos Alquiler"));
    noErrors("abrir el producto");
    ASSERT_TRUE(test::clickWindowMenuItem(productCard, QStringLiteral("Acci&ones"), QStringLiteral("Nuevo")));
    rental::TdcALProductos *products = productCard->Products();
    ASSERT_EQ(products->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(products->Codigo->AsString(), QStringLiteral("00001"));
    type(productCard, "Descripcion", QStringLiteral("Grua 20M"));
    type(productCard, "Tarifa", QStringLiteral("00001"));
    shot("producto");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, Tarifa, Estatus FROM ALProductos WHERE Empresa = 1")),
        QStringList {QStringLiteral("00001|Grua 20M|00001|0")});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 37")),
        QStringLiteral("00001"));
    noErrors("guardar el producto");
    close(productCard);
}

TEST_F(RentalProductWalkTest, OpensEveryMasterWindowFromTheMenu)
{
    const struct {
        const char *code;
        const char *caption;
    } windows[] = {
        {"AL002", "Buscar Tarifas Alquiler"},
        {"AL004", "Categorías Tarifas Alquiler"},
        {"AL005", "Listado Tarifas Alquiler"},
        {"AL016", "Tabla Características Alquiler"},
        {"AL017", "Tabla Accesorios Alquiler"},
        {"AL020", "Tabla Contadores Medición"},
        {"AL021", "Servicios Alquiler"},
        {"AL022", "Buscar Servicios Alquiler"},
        {"AL025", "Listado Servicios Alquiler"},
        {"AL080", "Calendario Fiestas"},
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
