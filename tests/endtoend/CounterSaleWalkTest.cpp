// The counter sale walked on a new installation at 1280x800: "Ventas" >
// "TPV" > "Entrar " opens the sale window on a new sale, two clicks on a
// product tile make one line of two units, the "CAJA" tile opens the
// payment window, whose "Conforme" tile takes the total in cash: the
// invoice and the desk's movement are written and the ticket printed; a
// second sale prints a ticket of its own. And
// the delivery-note card of the same installation invoices a note through
// its dialog and moves another to a chosen series, none of its seams
// missing. The customer, product, template and desk are written by SQL on
// the test's connection, as no window of the first start makes them.
#include <QTest>

#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "pos/ui/TileBoard.h"
#include "pos/ui/fwModuleTPVCash.h"
#include "pos/ui/kvTP303.h"
#include "pos/ui/kvTP303T.h"
#include "pos/ui/kvTP304.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranesVentas.h"
#include "sales/ui/kvVE302.h"
#include "sales/ui/kvVE302C.h"
#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/LabelPrinter.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class CounterSaleWalkTest : public FreshProgramTest {
protected:
    // The counter customer 99 without tax data paying "CONTADO" (one bill at once), product
    // P001 at 10 + 21 % VAT, the template "Default" with one button of it,
    // the desk "CENTRAL" and the company's counter-sale parameters; the
    // invoices are not posted here.
    void writeMasters()
    {
        exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) SELECT 1, 'GENERAL', 21, 5.2"
                            " WHERE NOT EXISTS (SELECT 1 FROM TiposIVA WHERE Empresa = 1 AND Nombre = 'GENERAL')"));
        exec(QStringLiteral("DELETE FROM FormasPago WHERE Empresa = 1 AND Codigo = 'CONTADO'"));
        exec(QStringLiteral("INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos,"
                            " TipoEfecto, Financiacion, ImporteMinimo, DescuentaAbonos, PorcIRPF)"
                            " VALUES (1, 'CONTADO', 1, 0, 0, 'RECIBO', 0, 0, 0, 0)"));
        exec(QStringLiteral(
            "INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA, TipoNIF,"
            " TTelefono3, AplicarIPV, CuentaContable, Actualizado) VALUES (1, 99, 'Contado', 'CONTADO', 0, 0, 99,"
            " 0, 6, 0, '43000099', LOCALTIMESTAMP(3))"));
        exec(QStringLiteral(
            "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard, TCDto1,"
            " TCDto2, TCRecargo1, TCRecargo2, IPV, UltimoCoste, TVTarifaVenta, TVMargen, TVBaseCalculo,"
            " TVRedondeo, Estatus, Bloqueado, DimVariantes, CantPorEnvase, PermiteDtoClieProd, PermiteComision,"
            " AvisaFaltaStock, EnviarATPV, FechaAlta, UnidadMedidaBase) VALUES (1, 'P001', 'Pan de Pueblo',"
            " 'GENERAL', 'MERC', 4, 0, 0, 0, 0, 0, 0, 10, 0, 0, 3, 0, 0, 0, 1, 1, 1, 0, 1, LOCALTIMESTAMP(3), 'UD')"));
        exec(QStringLiteral("INSERT INTO TPVPlantillas (Empresa, CodPlantilla, Descripcion)"
                            " VALUES (1, 'Default', 'Plantilla Estandard')"));
        exec(QStringLiteral("INSERT INTO TPVPlantillasGrupos (Empresa, CodPlantilla, Posicion, DescripcionGrupo)"
                            " VALUES (1, 'Default', 1000, 'Panadería')"));
        exec(
            QStringLiteral("INSERT INTO TPVPlantillasGruposAcciones (Empresa, CodPlantilla, PosicionGrupo, Posicion,"
                           " Tipo, Accion, CodProducto, Unidades) VALUES (1, 'Default', 1000, 1000, 0, 0, 'P001', 1)"));
        exec(QStringLiteral("INSERT INTO Cajas (Empresa, Codigo, Descripcion, Contabilizar, CajonActivo, CuentaCaja)"
                            " SELECT 1, 'CENTRAL', 'Caja Central', 0, 0, '57000001'"
                            " WHERE NOT EXISTS (SELECT 1 FROM Cajas WHERE Empresa = 1 AND Codigo = 'CENTRAL')"));
        exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo) SELECT 1, 'Central'"
                            " WHERE NOT EXISTS (SELECT 1 FROM Centros WHERE Empresa = 1 AND Codigo = 'Central')"));
        addAccounts({"43000099", "57000001"});
        const struct {
            const char *name, *value;
        } parameters[]
            = {{"TPVClienteContado", "99"}, {"FormaPagoContado", "CONTADO"}, {"AutoContabilizarFacturasVentas", "0"}};
        for (const auto &p : parameters)
            SetCompanyParameter(m_db.get(), 1, QLatin1String(p.name), QLatin1String(p.value));
        ReloadCompanySettings(m_db.get());
    }
    static void click(pos::TTileBoard *board, int col = 0)
    {
        ASSERT_TRUE(test::ensureActive(board));
        QTest::mouseClick(board, Qt::LeftButton, Qt::NoModifier, board->CellRect(col, 0).center());
        test::settle();
    }
};

TEST_F(CounterSaleWalkTest, ASaleByTileClicksPaidInCash)
{
    writeMasters();
    // The only printer: the user's settings name none, so the ticket goes there.
    WalkLabelPrinter printer;
    auto *w = fromMenu<pos::TkvTP303>(QStringLiteral("TP303"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("TPV"));
    auto *tiles = w->findChild<pos::TkvTP303T *>();
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->ButtonsBoard()->Tiles().Count(), 1);
    EXPECT_EQ(tiles->ButtonsBoard()->Tiles().Items(0).Caption, QStringLiteral("Pan de Pueblo"));
    click(tiles->ButtonsBoard());
    click(tiles->ButtonsBoard());
    noErrors("botones");
    const QString note = w->Controller()->Cab->Numero->AsString();
    ASSERT_FALSE(note.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, Unidades::float FROM AlbaranesVentasLin WHERE Empresa = 1")),
        QStringList {QStringLiteral("P001|2")});
    shot("tpv_venta");

    // "CAJA": the payment window comes with the total in cash; "Conforme".
    QString caption;
    const test::DeferredContext paying = test::answerModals<pos::TkvTP304>({[&caption, this](pos::TkvTP304 *pay) {
        caption = pay->ModuleCaption();
        shot("tpv_caja");
        click(pay->ActionBoard());
    }});
    click(tiles->ActionsBoard());
    test::waitUntil([this] { return !rows(QStringLiteral("SELECT Numero FROM FacturasVentas")).isEmpty(); });
    noErrors("pasar por caja");
    EXPECT_EQ(caption, QStringLiteral("Caja: CENTRAL"));
    const QStringList invoices = rows(QStringLiteral("SELECT Numero, TotalFactura::float FROM FacturasVentas"));
    ASSERT_EQ(invoices.size(), 1) << m_messages.texts().join(u'\n').toStdString();
    const QString factura = invoices[0].section(u'|', 0, 0);
    EXPECT_EQ(invoices[0].section(u'|', 1), QStringLiteral("24.2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, NumFactura FROM AlbaranesVentasCab WHERE Numero = '%1'").arg(note)),
        QStringList {QStringLiteral("2|") + factura});
    EXPECT_EQ(
        rows(QStringLiteral("SELECT m.Caja, m.Documento, f.Importe::float FROM CajasMovimientos m"
                            " JOIN CajasMovimientosFormasPago f ON f.Empresa = m.Empresa AND f.Numero = m.Numero")),
        QStringList {QStringLiteral("CENTRAL|") + factura + QStringLiteral("|24.2")});
    ASSERT_EQ(printer.JobCount(), 1) << m_messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(printer.Jobs().value(0).pages.join(u' ').contains(factura))
        << printer.Jobs().value(0).pages.join(u'\n').toStdString();
    // The next sale is ready.
    EXPECT_TRUE(w->Controller()->Cab->Numero->AsString().isEmpty());

    // A second sale of one unit: its ticket, printed with the report the
    // till kept from the first, shows its own invoice and total only.
    click(tiles->ButtonsBoard());
    const test::DeferredContext payingAgain
        = test::answerModals<pos::TkvTP304>({[](pos::TkvTP304 *pay) { click(pay->ActionBoard()); }});
    click(tiles->ActionsBoard());
    test::waitUntil([this] { return rows(QStringLiteral("SELECT Numero FROM FacturasVentas")).size() == 2; });
    noErrors("segunda venta");
    const QStringList second = rows(
        QStringLiteral("SELECT Numero, TotalFactura::float FROM FacturasVentas WHERE Numero <> '%1'").arg(factura));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].section(u'|', 1), QStringLiteral("12.1"));
    ASSERT_EQ(printer.JobCount(), 2) << m_messages.texts().join(u'\n').toStdString();
    const QString ticket = printer.Jobs().value(1).pages.join(u' ');
    EXPECT_TRUE(ticket.contains(second[0].section(u'|', 0, 0))) << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(QStringLiteral("12,10"))) << ticket.toStdString();
    EXPECT_FALSE(ticket.contains(factura)) << ticket.toStdString();
    EXPECT_FALSE(ticket.contains(QStringLiteral("24,20"))) << ticket.toStdString();
    close(w);
}

TEST_F(CounterSaleWalkTest, NoteCardInvoicesAndChangesSeriesWithItsSeamsInPlace)
{
    writeMasters();
    for (const char *numero : {"AL-1", "AL-2"}) {
        exec(QStringLiteral(
            "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Serie, Fecha, Estado, VenCliente, FraCliente, Almacen,"
            " RegimenIVA, MonedaDecimales, Cotizacion, PreciosConIVAIncluido, Conforme, FormaPago, Moneda, VenNombre,"
            " NIF, TipoNIF, Centro, FechaCreado, FechaActualizado) VALUES (1, '%1', 1, CURRENT_DATE, 0, 99, 99,"
            " (SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1), 0, 2, 1, 0, 1, 'CONTADO', 'EUR', 'Contado',"
            " '12345678Z', 1, 'Central', LOCALTIMESTAMP(3), LOCALTIMESTAMP(3))")
                 .arg(QLatin1String(numero)));
        exec(QStringLiteral("INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Descripcion, Unidades,"
                            " Cantidad, CantAFacturar, PrecioVenta, TipoIVA, IVA, RE, Importe, ImporteConIVA)"
                            " VALUES (1, '%1', 10000, 'P001', 'Pan de Pueblo', 1, 1, 1, 10, 'GENERAL', 21, 0, 10,"
                            " 12.1)")
                 .arg(QLatin1String(numero)));
    }
    auto *card = fromMenu<sales::TkvVE302>(QStringLiteral("VE302"));
    ASSERT_NE(card, nullptr);
    card->Controller()->OpenDocument(QStringLiteral("AL-1"));
    {
        const test::DeferredContext answering
            = test::answerModals<sales::TkvVE302C>({[](sales::TkvVE302C *dialog) { dialog->Execute(); }});
        card->Command(QStringLiteral("Factura..."))->trigger();
        test::waitUntil([this] { return !rows(QStringLiteral("SELECT Numero FROM FacturasVentas")).isEmpty(); });
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado FROM AlbaranesVentasCab WHERE Numero = 'AL-1'")),
        QStringList {QStringLiteral("2")})
        << m_messages.texts().join(u'\n').toStdString();

    card->Controller()->OpenDocument(QStringLiteral("AL-2"));
    m_messages.answer(TfwScriptedMessages::option(2));
    card->Command(QStringLiteral("Cambiar la Serie..."))->trigger();
    test::settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT Serie FROM AlbaranesVentasCab WHERE Numero <> 'AL-1'")),
        QStringList {QStringLiteral("3")})
        << m_messages.texts().join(u'\n').toStdString();
    for (const QString &text : m_messages.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("no está disponible"))) << text.toStdString();
    noErrors("albarán");
    close(card);
}

} // namespace
} // namespace talvo::endtoend
