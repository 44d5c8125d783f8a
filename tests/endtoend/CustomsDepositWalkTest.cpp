// The customs deposits walked from the menu of a new installation at
// 1280x800: "Depositos Aduana" > "Entrar" opens the card, "Nuevo" from its
// "Acciones" menu and a customer typed give the first deposit number of the
// counter 26, and an entry line typed into the lines grid is stored with its
// lot and units; the search, the movements and the inventory open from
// their entries.
#include <QTest>

#include "customs/dmDepositoAlmacen.h"
#include "customs/kvDepositoAlmacen.h"
#include "customs/ui/kvPR601.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class CustomsDepositWalkTest : public FreshProgramTest { };

TEST_F(CustomsDepositWalkTest, TypesADepositWithAnEntryAndOpensTheOtherWindows)
{
    // A customer and a product, as their own windows would leave them.
    exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                        " TipoNIF, TipoFra, TTelefono3, AplicarIPV, Actualizado) VALUES (1, 7, 'Aduanas Siete',"
                        " 'CONTADO', 0, 0, 7, 1, 0, 6, 0, LOCALTIMESTAMP(3))"));
    exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, Estatus, Bloqueado, FechaAlta)"
                        " SELECT 1, 'MERC', 'Mercancia', min(Nombre), 0, 0, now() FROM TiposIVA WHERE Empresa = 1"));

    auto *card = fromMenu<customs::TkvPR601>(QStringLiteral("PR601"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->ModuleCaption().startsWith(QStringLiteral("Depositos Aduana")));
    noErrors("abrir el deposito");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("&Acciones"), QStringLiteral("Nuevo")));
    customs::TdcDepositoAlmacenCab *h = card->Controller()->Cab();
    ASSERT_EQ(h->DataSet()->State(), dataset::DataSetState::Insert);
    type(card, "VenCliente", QStringLiteral("7"));
    EXPECT_EQ(h->VenNombre->AsString(), QStringLiteral("Aduanas Siete"));
    shot("PR601");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar el deposito");
    const QString numero
        = value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 26"));
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, VenCliente FROM DepositoAlmacenCab WHERE Empresa = 1")),
        QStringList {numero + QStringLiteral("|7")});

    // An entry typed into the lines: product, lot, quantity and situation.
    TfwDBGrid *grid = card->LinesGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::ensureActive(grid));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::keyClick(grid, Qt::Key_Down);
    test::settle();
    const int row = grid->currentIndex().row();
    for (const auto &[field, text] : {std::pair {"Producto", "MERC"}, std::pair {"Partida", "L1"},
             std::pair {"Cantidad", "5"}, std::pair {"Situacion", "Revisado"}}) {
        const QString missing = typeIntoCell(grid, row, field, QString::fromUtf8(text));
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
        pressInGrid(grid, Qt::Key_Return);
    }
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    test::settle();
    noErrors("línea tecleada");
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, TipoMov, Producto, Partida, CAST(Unidades AS numeric(19,2)),"
                                  " Situacion FROM DepositoAlmacenLin WHERE Empresa = 1")),
        QStringList {numero + QStringLiteral("|0|MERC|L1|5.00|3")});
    close(card);

    const struct {
        const char *code, *className, *caption;
    } windows[] {
        {"PR610", "TkvPR610", "Buscar Depositos Aduana"},
        {"PR631", "TkvPR631", "Movimientos de Depositos"},
        {"PR652", "TkvPR652", "Inventario Depositos"},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.code);
        auto *form = fromMenu<TfwModuleForm>(QString::fromLatin1(w.code));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ClassName(), QLatin1String(w.className));
        EXPECT_EQ(form->ModuleCaption(), QString::fromUtf8(w.caption));
        shot(w.code);
        noErrors(w.code);
        close(form);
    }
}

} // namespace
} // namespace talvo::endtoend
