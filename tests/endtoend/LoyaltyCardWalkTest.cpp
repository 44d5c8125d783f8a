// Loyalty cards walked from the menu of a new installation at 1280x800:
// "Ventas" > "Tarjetas Fidelización" > "Tipos Tarjetas" takes a card type
// typed into its grid; "Entrar" opens the card file, "Nueva" from its
// "Tarjeta" menu proposes that single type and the card typed into the
// card's edits is saved; "Buscar" and "Listado Movimientos" open.
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "pos/dmTarjetas.h"
#include "pos/ui/LoyaltyWindows.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class LoyaltyCardWalkTest : public FreshProgramTest { };

TEST_F(LoyaltyCardWalkTest, TypeThenCardFromTheMenu)
{
    // "Tipos Tarjetas": a type typed into the grid and saved.
    auto *types = fromMenu<pos::TkvTAR001>(QStringLiteral("TAR001"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->ModuleCaption(), QStringLiteral("Tipos de Tarjetas de Fidelización"));
    noErrors("abrir los tipos");
    TfwDBGrid *grid = types->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::ensureActive(grid));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetInsert"));
    QTest::keyClicks(grid, QStringLiteral("O"));
    test::settle();
    QLineEdit *line = test::InplaceLine(grid->InplaceEditor());
    ASSERT_NE(line, nullptr) << "sin editor en la fila nueva";
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(line, QStringLiteral("ORO"));
    QTest::keyClick(line, Qt::Key_Return);
    test::settle();
    EXPECT_EQ(typeIntoCell(grid, 0, "Descripcion", QStringLiteral("Tarjeta Oro")), QString());
    pressInGrid(grid, Qt::Key_Return);
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, NumeroSerie FROM TarjetasTipos WHERE Empresa = 1")),
        QStringList {QStringLiteral("ORO|Tarjeta Oro|0")});
    shot("tipos_tarjetas");
    close(types);
    noErrors("guardar el tipo");

    // "Entrar": a new card takes the only type; number and customer typed.
    auto *card = fromMenu<pos::TkvTAR010>(QStringLiteral("TAR010"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Tarjeta Fidelización"));
    noErrors("abrir la ficha");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Tarjeta"), QStringLiteral("Nueva")));
    ASSERT_EQ(card->Cards()->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(card->Cards()->TipoTarjeta->AsString(), QStringLiteral("ORO"));
    type(card, "Numero", QStringLiteral("A100"));
    type(card, "CodigoCliente", QStringLiteral("7"));
    shot("tarjeta");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoTarjeta, Numero, CodigoCliente, Estatus, Bloqueada,"
                                  " CreadoPorUsuario IS NOT NULL FROM Tarjetas WHERE Empresa = 1")),
        QStringList {QStringLiteral("ORO|A100|7|0|0|true")});
    close(card);
    noErrors("guardar la tarjeta");

    // "Buscar" and "Listado Movimientos" open.
    auto *find = fromMenu<pos::TkvTAR011>(QStringLiteral("TAR011"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->ModuleCaption(), QStringLiteral("Buscar Tarjetas de Fidelización"));
    shot("buscar_tarjetas");
    close(find);
    noErrors("buscar");
    auto *listing = fromMenu<pos::TkvTAR016>(QStringLiteral("TAR016"));
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->ModuleCaption(), QStringLiteral("Histórico Movimientos de Tarjetas"));
    shot("listado_movimientos");
    close(listing);
    noErrors("listado");
}

} // namespace
} // namespace talvo::endtoend
