// Supply orders found from the menu of a new installation at 1280x800: two
// orders entered in their card ("Ordenes Entrada"), then "Ordenes Buscar"
// opens the finder, part of a product's name typed into its search text
// and "Ejecutar" lists the one order of that product; a double click on its
// row opens its card on that order. The products and the work centre are
// written by SQL on the test's connection, as no window of the first start
// makes them.
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "manufacturing/dmOrdenesAprovisionamiento.h"
#include "manufacturing/kvPR590.h"
#include "manufacturing/ui/kvPR590.h"
#include "manufacturing/ui/kvPR591.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class SupplyOrderFindWalkTest : public FreshProgramTest {
protected:
    // Products TORNILLO and TUERCA, work centre CEN on the company's first
    // warehouse.
    void writeMasters()
    {
        const QString warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(warehouse.isEmpty()) << "a new company has a warehouse";
        exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
                            " Bloqueado, DimVariantes) VALUES (1, 'TORNILLO', 'Tornillo de acero', 'MP', 'UD', 0, 0,"
                            " 0), (1, 'TUERCA', 'Tuerca de latón', 'MP', 'UD', 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie)"
                            " VALUES (1, 'CEN', 'Centro', '%1', 1)")
                 .arg(warehouse));
    }
    // A new order of `product` typed into the card and saved.
    void enterOrder(TkvPR590 *w, const char *product, const char *quantity)
    {
        ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Orden"), QStringLiteral("Nueva")));
        ASSERT_EQ(w->Card()->Orden->DataSet()->State(), dataset::DataSetState::Insert);
        type(w, "Centro", QStringLiteral("CEN"));
        type(w, "CodVendedor", QStringLiteral("V1"));
        type(w, "CodProducto", QString::fromLatin1(product));
        type(w, "Cantidad", QString::fromLatin1(quantity));
        type(w, "FechaEntrega", QDate::currentDate().addDays(10).toString(QStringLiteral("dd-MM-yyyy")));
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
        noErrors(product);
        ASSERT_EQ(w->Card()->Orden->DataSet()->State(), dataset::DataSetState::Browse);
    }
    // The supply order cards shown.
    QList<TkvPR590 *> cards()
    {
        QList<TkvPR590 *> found;
        for (QMdiSubWindow *sub : m_form.mdiArea()->subWindowList())
            if (auto *card = qobject_cast<TkvPR590 *>(sub->widget()); card && card->isVisible())
                found << card;
        return found;
    }
};

TEST_F(SupplyOrderFindWalkTest, AnOrderFoundByPartOfItsProductNameOpensInItsCard)
{
    writeMasters();
    if (HasFatalFailure())
        return;
    {
        auto *w = fromMenu<TkvPR590>(QStringLiteral("PR590"));
        ASSERT_NE(w, nullptr);
        enterOrder(w, "TORNILLO", "5");
        enterOrder(w, "TUERCA", "8");
        if (HasFatalFailure())
            return;
        close(w);
        noErrors("cerrar ficha");
    }
    ASSERT_EQ(rows(QStringLiteral("SELECT Id, CodProducto FROM OrdenesAprovisionamiento ORDER BY Id")),
        (QStringList {QStringLiteral("1|TORNILLO"), QStringLiteral("2|TUERCA")}));

    auto *find = fromMenu<TkvPR591>(QStringLiteral("PR591"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->ModuleCaption(), QStringLiteral("Buscar Ordenes de Aprovisionamiento"));
    noErrors("abrir buscar");
    QLineEdit *text = find->SearchEdit();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(test::ensureActive(text));
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(4, text->height() / 2));
    QTest::keyClicks(text, QStringLiteral("lat"));
    ASSERT_TRUE(test::clickButton(find->ExecuteButton()));
    test::waitUntil([find] { return find->ResultOpen(); });
    ASSERT_TRUE(find->ResultOpen());
    noErrors("buscar");
    QStringList found;
    for (find->Result()->First(); !find->Result()->Eof(); find->Result()->Next())
        found << find->Result()->FieldByName(QStringLiteral("Id"))->AsString();
    EXPECT_EQ(found, QStringList {QStringLiteral("2")});
    shot("buscar_ordenes_aprovisionamiento");

    // The row double clicked: the card opens on that order.
    TfwDBGrid *grid = find->Grid();
    ASSERT_NE(grid, nullptr);
    const QModelIndex cell = grid->model()->index(0, 0);
    ASSERT_TRUE(cell.isValid());
    ASSERT_TRUE(test::ensureActive(grid));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    test::settle();
    TkvPR590 *card = nullptr;
    test::waitUntil([this, &card] {
        card = cards().value(0);
        return card != nullptr;
    });
    ASSERT_NE(card, nullptr) << "la fila no abre su ficha";
    noErrors("abrir ficha");
    EXPECT_EQ(card->Card()->Orden->Id->AsString(), QStringLiteral("2"));
    EXPECT_EQ(card->Card()->Orden->CodProducto->AsString(), QStringLiteral("TUERCA"));
    shot("orden_encontrada");
    close(card);
    close(find);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
