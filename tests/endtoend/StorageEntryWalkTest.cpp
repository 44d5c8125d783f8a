// An entry of customers' goods walked from the menu of a new installation
// at 1280x800, as a user does: "MFS" > "Entradas" > "Entrar" opens the
// card, "Nueva Entrada" starts one, the centre and the customer typed fill
// it (the series, the customer's name), and saving it gives the first
// number of the entries' counter (30). A line typed into the card's grid is
// stored with its lot and package, the card's sums follow it, and the
// database keeps its entry movement in the ledger. The entries' search
// and the exits' card and search open from their menu entries.
#include "framework/forms/ui/fwGrids.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFSEntradasSalidas.h"
#include "goodsstorage/ui/kvMF030.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class StorageEntryWalkTest : public FreshProgramTest { };

TEST_F(StorageEntryWalkTest, TypesAnEntryWithALine)
{
    const QString warehouse = value(QStringLiteral("SELECT min(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(warehouse.isEmpty());
    exec(QStringLiteral(
        "INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
        " TipoNIF, TipoFra, TTelefono3, AplicarIPV, Actualizado) VALUES (1, 7, 'Conservas Sur', 'CONTADO',"
        " 0, 0, 7, 1, 0, 6, 0, LOCALTIMESTAMP(3))"));
    exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES (1, 'C1',"
                        " 'Centro', '%1', 1)")
             .arg(warehouse));
    exec(QStringLiteral("INSERT INTO MFSProductos (Empresa, Codigo, Nombre, Estatus, FechaAlta) VALUES (1, 'AB',"
                        " 'Aceituna', 0, now())"));

    auto *card = fromMenu<goodsstorage::TkvMF030>(QStringLiteral("MF030"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->ModuleCaption().startsWith(QStringLiteral("Entradas Almacen MFS")));
    noErrors("abrir las entradas");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Acci&ones"), QStringLiteral("Nueva Entrada")));
    goodsstorage::TdcMFSEntradasSalidasCab *h = card->Controller()->Header();
    ASSERT_EQ(h->DataSet()->State(), dataset::DataSetState::Insert);
    type(card, "Centro", QStringLiteral("C1"));
    type(card, "Cliente", QStringLiteral("7"));
    EXPECT_EQ(h->Nombre->AsString(), QStringLiteral("Conservas Sur"));
    EXPECT_EQ(h->Serie->AsInteger(), 1);
    shot("entrada");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar la entrada");
    const QString numero
        = value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 30"));
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, Cliente, Centro FROM MFSEntradasSalidasCab WHERE Empresa = 1")),
        QStringList {QStringLiteral("0|") + numero + QStringLiteral("|7|C1")});

    // A line typed into the grid: its row, the sums and its movement.
    TfwDBGrid *grid = card->LinesGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::ensureActive(grid));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::keyClick(grid, Qt::Key_Down);
    test::settle();
    const int row = grid->currentIndex().row();
    const std::pair<const char *, const char *> cells[]
        = {{"Producto", "AB"}, {"Partida", "L1"}, {"Envase", "CAJA"}, {"Unidades", "10"}, {"Cantidad", "250"}};
    for (const auto &[field, text] : cells) {
        const QString missing = typeIntoCell(grid, row, field, QString::fromLatin1(text));
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
        pressInGrid(grid, Qt::Key_Return);
    }
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    test::settle();
    noErrors("línea tecleada");
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Descripcion, Almacen, Partida, Envase,"
                                  " CAST(Unidades AS numeric(19,2)), CAST(Cantidad AS numeric(19,2))"
                                  " FROM MFSEntradasSalidasLin WHERE Empresa = 1")),
        QStringList {QStringLiteral("10000|AB|Aceituna|") + warehouse + QStringLiteral("|L1|CAJA|10.00|250.00")});
    EXPECT_EQ(card->Controller()->SumaUnidades(), Currency::fromInt(10));
    EXPECT_EQ(rows(QStringLiteral("SELECT Origen, Tipo, Documento, DocumentoLin, Cliente, Almacen, Partida,"
                                  " CAST(Unidades AS numeric(19,2)) FROM MFSMovimientos WHERE Empresa = 1")),
        QStringList {
            QStringLiteral("0|0|") + numero + QStringLiteral("|10000|7|") + warehouse + QStringLiteral("|L1|10.00")});
    close(card);

    // The entries' search lists it; the exits' card and search open too.
    for (const char *code : {"MF031", "MF040", "MF041"}) {
        SCOPED_TRACE(code);
        auto *form = fromMenu<TfwModuleForm>(QString::fromLatin1(code));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ClassName(), QStringLiteral("Tkv") + QString::fromLatin1(code));
        shot(code);
        noErrors(code);
        close(form);
    }
}

} // namespace
} // namespace talvo::endtoend
