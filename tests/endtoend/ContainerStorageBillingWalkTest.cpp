// Container storage billing walked from the menu of a new installation at
// 1280x800: "GDA" > "Contenedores" > "Facturar Almacenaje" lists the one
// container in deposit, the tick-all box and "Siguiente >" lead to the
// billing date, "Finalizar" bills its storage into one delivery note whose
// card opens (closed here) and the window closes; the billing line then
// carries the note.
#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <memory>

#include "customs/ui/kvGD041.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "sales/ui/kvVE302.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/support/WhenShown.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// Seeds a container with one entry and no exit, takes the billing window through its pages and
// compares the stored note, billing line and note texts. The order matters: the list must be open
// before its rows are ticked, and the callback that closes the note's card must be registered
// before the finish button is clicked. The database is read once the card has shown and the window
// is gone.
class ContainerStorageBillingWalkTest : public FreshProgramTest { };

TEST_F(ContainerStorageBillingWalkTest, BillsOneContainerToItsNote)
{
    exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                        " TipoNIF, Actualizado) VALUES (1, 7, 'Importadora Sur', 'CONTADO', 0, 0, 7, 1, now())"));
    // Adds the VAT rate only if the new installation lacks it, so a GENERAL row already there is
    // neither duplicated nor changed.
    exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) SELECT 1, 'GENERAL', 21, 5.2"
                        " WHERE NOT EXISTS (SELECT 1 FROM TiposIVA WHERE Empresa = 1 AND Nombre = 'GENERAL')"));
    exec(QStringLiteral("INSERT INTO GDATarifas (Empresa, Codigo, Nombre, FechaCreado, FechaModificado, Operador)"
                        " VALUES (1, 'T1', 'General', now(), now(), 1)"));
    exec(QStringLiteral(
        "INSERT INTO GDATarifasLin (Empresa, Codigo, Linea, Descripcion, Motivo, Calculo, PrecioNormal,"
        " PrecioRefrigerado, PrecioTempControlada) VALUES (1, 'T1', 1, 'Almacenaje', 1, 0, 10, 12, 14)"));
    exec(QStringLiteral("INSERT INTO GDAContenedores (Empresa, Numero, Matricula, Origen, Cliente, ClienteNombre,"
                        " Estado, Situacion, EstadoDocumentacion, Tarifa, Zona, FechaCreado, OperadorCreado,"
                        " FechaModificado, OperadorModificado) VALUES (1, 1, 'MSKU1234567', 1, 7, 'Importadora Sur',"
                        " 1, 2, 1, 'T1', 0, now(), 1, now(), 1)"));
    // The entry is marked as invoiced and dated three days back, which leaves storage as the
    // charge to bill and gives the 3 in Dias below.
    exec(QStringLiteral("INSERT INTO GDAMovimientos (Empresa, Numero, Linea, Fecha, Tipo, OrigenDestino, Producto,"
                        " ProductoNombre, Bultos, Unidades, Cantidad, Envase, Almacen, Zona, Ubicacion, Facturado,"
                        " FechaCreado,"
                        " OperadorCreado, FechaModificado, OperadorModificado) VALUES (1, 1, 1,"
                        " CAST(CURRENT_DATE - 3 AS timestamp) + interval '10 hours', 0, 0, 'P1', 'Café verde', 4,"
                        " 40, 100, 'SACO', 'A1', 0, 'U1', 1, now(), 1, now(), 1)"));

    auto *w = fromMenu<customs::TkvGD041>(QStringLiteral("GD041"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Facturar Almacenaje"));
    noErrors("abrir");
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    TfwQuery *listed = w->RunMaker()->GetQuery();
    // The null check comes first, so a window without a query stops the test here instead of
    // crashing on the record count.
    ASSERT_TRUE(listed && listed->Active());
    EXPECT_EQ(listed->RecordCount(), 1);
    shot("GD041");
    // Clicks 8 pixels from the left edge at half height, where the box is drawn; the centre of a
    // check box wider than its text may not react.
    QTest::mouseClick(w->CheckAll(), Qt::LeftButton, {}, QPoint(8, w->CheckAll()->height() / 2));
    test::settle();
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    noErrors("seleccionar");

    // Shared with the callback, so the count stays valid for as long as the callback exists.
    auto cards = std::make_shared<int>(0);
    const test::DeferredContext closing = test::whenShown<sales::TkvVE302>([cards](sales::TkvVE302 *card) {
        ++*cards;
        card->CloseModule();
    });
    // The window closes itself after billing and may be deleted. The guarded pointer then turns
    // null, so the wait can ask for its visibility without touching a destroyed object.
    QPointer<customs::TkvGD041> alive(w);
    ASSERT_TRUE(test::clickButton(w->FinishButton()));
    test::waitUntil([&] { return *cards > 0 && !(alive && alive->isVisible()); });
    // A count of 2 would mean that the one container had been split over several notes or its card
    // opened twice.
    EXPECT_EQ(*cards, 1);
    noErrors("facturar");
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, VenCliente, VinculoOrigen, VinculoDocumento FROM AlbaranesVentasCab"
                                  " WHERE Empresa = 1")),
        QStringList {QStringLiteral("A000001|7|3|1")});
    // Three days in deposit still give 10.00, the tariff's PrecioNormal: with this tariff line the
    // price is charged once and not per day. The last value ties the line to the note checked
    // above.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Motivo, Dias, CAST(Importe AS numeric(12, 2)), Albaran FROM"
                                  " GDAFacturacion WHERE Empresa = 1 AND Numero = 1")),
        QStringList {QStringLiteral("1|1|3|10.00|A000001")});
    // A null description becomes an empty text, so such a line still shows up in the comparison.
    const QStringList texts = rows(QStringLiteral("SELECT COALESCE(Descripcion, '') FROM AlbaranesVentasLin WHERE "
                                                  "Empresa = 1 AND Numero = 'A000001' ORDER BY Linea"));
    // Stops the test on another number of lines, since the reads by position below need all three.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts.at(0), QStringLiteral("Matricula: MSKU1234567"));
    EXPECT_EQ(texts.at(1), QStringLiteral("Café verde"));
    // Only the start of the storage line is compared; a mismatch prints the whole text.
    EXPECT_TRUE(texts.at(2).startsWith(QStringLiteral(" - Almacenaje "))) << texts.at(2).toStdString();
}

} // namespace
} // namespace talvo::endtoend
