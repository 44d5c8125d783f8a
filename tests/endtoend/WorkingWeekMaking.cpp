// The week's making and people: a kit sold and made to order, a workshop
// work order, a rented unit and the month's payroll.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "hr/ui/kvPE151.h"
#include "hr/ui/kvPE153.h"
#include "hr/ui/kvPE161.h"
#include "hr/ui/kvPE402.h"
#include "interchange/ui/kvVE435.h"
#include "manufacturing/ProductionOrderCardRules.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/kvPR550C.h"
#include "manufacturing/kvPR550E.h"
#include "manufacturing/ui/OrderDialogs.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/kvPR550C.h"
#include "manufacturing/ui/kvPR550E.h"
#include "manufacturing/ui/kvPR551.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/fwQueryPageReport.h"
#include "rental/ContractReturn.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/kvAL301.h"
#include "rental/ui/kvAL301F.h"
#include "rental/ui/kvAL301I.h"
#include "rental/ui/kvAL301L.h"
#include "rental/ui/kvAL310.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "sales/ui/kvVE202.h"
#include "sales/ui/kvVE290.h"
#include "sales/ui/kvVE391.h"
#include "treasury/ui/kvCA640C.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/endtoend/ListingPreview.h"
#include "tests/endtoend/WalkSteps.h"
#include "tests/endtoend/WorkingWeek.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/FakeTimeClock.h"
#include "tests/support/RentalBillingBuilders.h"
#include "tests/support/WhenShown.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "workorders/PunchClock.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/ui/kvOT002P.h"
#include "workorders/ui/kvOT002PC.h"
#include "workorders/ui/kvOT045.h"

namespace talvo::endtoend {

// The company's customer 1 orders and is invoiced by EDI through central
// C1 (codes ...024, ...031 and ...048), served from operational point PO1; kit KIT, sold at 50, is made of two
// of C1 (at 2) and one of C2 (at 3), of which 100 each came into the
// company's warehouse.
void WorkingWeekTest::writeKitMasters()
{
    // The code is kept in m_warehouse because kitStocks() filters by it and the kit step compares
    // its delivery note with it. On a company without warehouses MIN gives NULL and the assertion
    // ends this method, but not its caller, which has to look at HasFatalFailure() itself.
    m_warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(m_warehouse.isEmpty()) << "a new company has a warehouse";
    addAccounts({"43000001"});
    // The products below name the VAT type GENERAL, so it is added when the company has no type of
    // that name; an existing one keeps its rates and its account.
    exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE, CtaRepercutido) SELECT 1, 'GENERAL', 21,"
                        " 5.2, '47700001' WHERE NOT EXISTS (SELECT 1 FROM TiposIVA WHERE Empresa = 1"
                        " AND Nombre = 'GENERAL')"));
    // The pair joins the customer's group NAC with the products' group MERC. CloseAWorkOrder
    // inserts the same pair into the same database, so without ON CONFLICT DO NOTHING the later of
    // the two steps would fail on a duplicate key.
    exec(QStringLiteral("INSERT INTO GruposContablesCtas (Empresa, GrupoContableNegocio, GrupoContableProducto,"
                        " CtaVentas) VALUES (1, 'NAC', 'MERC', '70000001') ON CONFLICT DO NOTHING"));
    // The codes of the central and of the operational point are looked for at the end of
    // SellAKitMadeToOrder in the EDI header file, together with the customer's EDI_Factura. A code
    // changed here has to be changed in that list too.
    exec(QStringLiteral("INSERT INTO CentralesCompra (Empresa, Codigo, EAN) VALUES (1, 'C1', '8400000000055')"));
    exec(QStringLiteral("INSERT INTO PuntosOperacionales (Empresa, Codigo, EAN) VALUES (1, 'PO1', '8400000000017')"));
    exec(QStringLiteral("INSERT INTO FormasPago (Empresa, Codigo, Descripcion, EquivalenciaEDI)"
                        " VALUES (1, 'GIROEDI', 'Giro', '42')"));
    // FacturarA is the customer's own code, so the invoice is expected under customer 1.
    // FormaPago, CentralCompras and CuentaContable name the payment method, the central and the
    // account written just above.
    exec(QStringLiteral(
        "INSERT INTO Clientes (Empresa, Codigo, Nombre, NombreFiscal, FormaPago, Estatus, Bloqueado, FacturarA,"
        " TipoNIF, NIF, DirFiscal1, Poblacion, CPostal, CuentaContable, GrupoContable, TTelefono3, AplicarIPV,"
        " Actualizado, CentralCompras, EDI_Pide, EDI_Recibe, EDI_Factura, SuCodigo) VALUES (1, 1,"
        " 'Muebles Levante', 'Muebles Levante SA', 'GIROEDI', 0, 0, 1, 1, 'A22222222', 'Calle Nueva 2', 'Huesca',"
        " '22001', '43000001', 'NAC', 6, 0, LOCALTIMESTAMP(3), 'C1', '8400000000024', '8400000000031',"
        " '8400000000048', 'PROV9')"));
    // The three products differ in code, name, type and barcode: KIT is of type PT and has a
    // barcode, while C1 and C2 are of type MP and have none. The price of 50 in TVTarifaVenta is
    // what makes four kits come to 200 on the invoice. Product C1 and purchasing central C1 share
    // a code but live in different tables.
    for (const char *code : {"KIT", "C1", "C2"})
        exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, TipoIVA, GrupoContable,"
                            " TCCosteEstandard, TCDto1, TCDto2, TCRecargo1, TCRecargo2, IPV, UltimoCoste,"
                            " TVTarifaVenta, TVMargen, TVBaseCalculo, TVRedondeo, Estatus, Bloqueado, DimVariantes,"
                            " CantPorEnvase, PermiteDtoClieProd, PermiteComision, AvisaFaltaStock, EnviarATPV,"
                            " FechaAlta, UnidadMedidaBase, CodBarras) VALUES (1, '%1', 'Producto %1', '%2',"
                            " 'GENERAL', 'MERC', 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 3, 0, 0, 0, 1, 1, 1, 0, 1,"
                            " LOCALTIMESTAMP(3), 'UD', '%3')")
                 .arg(QLatin1String(code), code == QLatin1String("KIT") ? QStringLiteral("PT") : QStringLiteral("MP"),
                     code == QLatin1String("KIT") ? QStringLiteral("8412345678905") : QString()));
    // These quantities are per kit: an order of four needs 4 x 2 = 8 of C1 and 4 x 1 = 4 of C2,
    // which is what the production order is later checked for. The line numbers also fix the row
    // order, C1 before C2, that the typing at the station relies on.
    exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, Explosionar,"
                        " AccesoRestringido, Imprimir, MinutosParaProceso, NoIncluirEnCoste) VALUES"
                        " (1, 'KIT', 10000, 'C1', 2, 0, 0, 1, 0, 0), (1, 'KIT', 20000, 'C2', 1, 0, 0, 1, 0, 0)"));
    exec(QStringLiteral("INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Serie, Fecha, Motivo,"
                        " Estado) VALUES (1, 0, 1, 1, CURRENT_DATE - 1, 'Existencias iniciales', 0)"));
    // One arg() call fills both '%1' places with the warehouse. The prices, 2 for C1 and 3 for C2,
    // are the costs from which the finished kit is later valued at 7.5.
    exec(QStringLiteral("INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto,"
                        " Descripcion, Almacen, UnidadMedida, Unidades, Cantidad, Precio, PrecioNeto, Importe)"
                        " VALUES (1, 0, 1, 1, 0, 'C1', 'Producto C1', '%1', 'UD', 100, 100, 2, 2, 200),"
                        " (1, 0, 1, 2, 0, 'C2', 'Producto C2', '%1', 'UD', 100, 100, 3, 3, 300)")
             .arg(m_warehouse));
    // No statement here writes ProductosStocks, so this checks that the journal lines have reached
    // the stock table. KIT has no row there yet and is absent from the list; after it has been
    // made and sold it shows as "KIT|0" instead.
    ASSERT_EQ(kitStocks(), (QStringList {"C1|100", "C2|100"}));
}

// Needs m_warehouse, so writeKitMasters() must have run. trim_scale drops the trailing zeros of
// the stored decimals, so 100.0000 compares as "100", and ordering by product gives C1, C2, KIT
// whatever order the rows were written in.
QStringList WorkingWeekTest::kitStocks()
{
    return rows(QStringLiteral("SELECT Producto, trim_scale(StockActual) FROM ProductosStocks WHERE Empresa = 1"
                               " AND Producto IN ('KIT', 'C1', 'C2') AND Almacen = '%1' ORDER BY Producto")
                    .arg(m_warehouse));
}

// The questions and boxes put since the last look; an error box fails.
QStringList WorkingWeekTest::askedSinceLastLook()
{
    // The boxes come first and the option questions after them, so the list is not in the order
    // they were put. In the kit step the launch question is answered before the preparation
    // question, yet it is listed last because it is an option request.
    QStringList asked;
    for (const TfwMessageRequest &box : newBoxes()) {
        // ADD_FAILURE marks the test as failed without leaving the method, so the text of the
        // error box is still returned and the caller's comparison shows it as well.
        if (box.type == mtError)
            ADD_FAILURE() << box.text.toStdString();
        asked << box.text;
    }
    // m_optionsSeen is the index of the first option request not yet reported. Moving it to the
    // end of the list afterwards makes the next call report only later ones: with 3 requests seen
    // and 5 in the list, this call adds numbers 3 and 4 and leaves the mark at 5.
    for (qsizetype i = m_optionsSeen; i < m_messages.optionRequests.size(); ++i)
        asked << m_messages.optionRequests.at(i).message;
    m_optionsSeen = m_messages.optionRequests.size();
    return asked;
}

// Delivery note `note` invoiced in "Facturar Albaranes": "Siguiente >",
// its check clicked, "Siguiente >" and "Finalizar"; the invoice's number,
// empty when it was not made.
QString WorkingWeekTest::invoiceNote(const QString &note)
{
    QString invoice;
    // The ASSERT macros return without a value, so they cannot stand directly in a method that
    // returns a QString. A failed one leaves this lambda only, the number found so far is
    // returned, and callers therefore assert that it is not empty.
    [&] {
        auto *w = fromMenu<sales::TkvVE391>(QStringLiteral("VE391"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        ASSERT_EQ(w->CurrentPage(), TfwWizardPage::Grid) << m_messages.texts().join(u'\n').toStdString();
        // The row is found by the note's number instead of by position, so other notes waiting to
        // be invoiced do not matter and are not ticked.
        ASSERT_TRUE(tickRow(w->Grid(), w->CheckColumn(), rowShowing(w->Grid(), w->CheckColumn(), "Numero", note)))
            << note.toStdString() << " no está en la lista";
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        ASSERT_EQ(w->CurrentPage(), TfwWizardPage::Finish);
        // The answer is prepared before "Finalizar" is clicked, because the list of invoices made
        // opens as a modal window from that click and the code after it would have to wait for the
        // list to close.
        const test::DeferredContext answering
            = test::answerModals<sales::TkvVE391A>({[&invoice, this](sales::TkvVE391A *list) {
                  // The number is read while the list is open, as it comes from the list's own
                  // dataset. value(0) gives an empty string when there are no rows, where at(0)
                  // would be out of range.
                  invoice = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumFactura")).value(0);
                  // Posted as made; nothing printed, and leaving so is
                  // confirmed.
                  m_messages.answer(TfwScriptedMessages::result(mrYes));
                  // The Yes is queued before the key is sent, since the question is put while
                  // Escape is being handled. If the list stays open even so, the failure is
                  // recorded and the list is closed by code, so that its modal loop does not hold
                  // up the rest of the test.
                  QTest::keyClick(list, Qt::Key_Escape);
                  test::settle();
                  if (list->isVisible()) {
                      ADD_FAILURE() << "Escape no cierra las facturas generadas: "
                                    << m_messages.texts().join(u'\n').toStdString();
                      list->CloseWithResult(mrCancel);
                  }
              }});
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        noErrors("facturar el albarán");
        close(w);
    }();
    return invoice;
}

// Follows four kits from sale to EDI file, each part finding its document by the number the part
// before left in `pedido`, `made`, `note` or `invoice`. Stock goes from C1 100 and C2 100 to C1
// 91, C2 96 and KIT 4 when the production order is closed, and KIT falls to 0 when the delivery
// note is made. A failed ASSERT ends the step there, since the later parts have no document to
// work on.
void WorkingWeekTest::SellAKitMadeToOrder()
{
    // The steps of the week share one program and its list of messages, so option questions put
    // before this step are skipped here and cannot turn up in the lists compared below.
    m_optionsSeen = m_messages.optionRequests.size();
    writeKitMasters();
    // An ASSERT that fails inside writeKitMasters() returns from that method only; without this
    // check the step would go on with half of its data missing.
    if (HasFatalFailure())
        return;

    // The order of four kits: "Pedido" > "Nuevo", the customer and the
    // operational point PO1 it is served at typed, the kits' line typed in
    // the lines grid, "Guardar". A new order is accepted as it is made.
    auto *orderCard = fromMenu<sales::TkvSalesDocumentCard>(QStringLiteral("VE202"));
    ASSERT_NE(orderCard, nullptr);
    ASSERT_TRUE(test::clickWindowMenuItem(orderCard, QStringLiteral("Pedido"), QStringLiteral("Nuevo")));
    type(orderCard, "VenCliente", QStringLiteral("1"));
    type(orderCard, "PuntoOperacional", QStringLiteral("PO1"));
    noErrors("cabecera del pedido");
    {
        TfwDBGrid *grid = orderCard->LinesGrid();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(
            typeNewLine(grid, {{"Producto", QStringLiteral("KIT")}, {"Cantidad", QStringLiteral("4")}}), QString());
    }
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("pedido del conjunto");
    // The order's number is read from the card's header after the save, and the queries below, as
    // well as the check of the production order's Documento, are built on it.
    const QString pedido = orderCard->Controller()->Cab->Numero->AsString();
    ASSERT_FALSE(pedido.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT VenCliente, PuntoOperacional, Conforme FROM DocumentosVentasCab"
                                  " WHERE Empresa = 1 AND TipoDoc = 2 AND Numero = '%1'")
                       .arg(pedido)),
        QStringList {QStringLiteral("1|PO1|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, trim_scale(Unidades) FROM DocumentosVentasLin"
                                  " WHERE Empresa = 1 AND TipoDoc = 2 AND Numero = '%1' AND Producto <> ''"
                                  " ORDER BY Linea")
                       .arg(pedido)),
        QStringList {QStringLiteral("KIT|4")});

    // "Crear Orden Producción" from the order line: "Aceptar" makes the
    // order, shown in its card, where it is launched and confirmed for
    // preparation from the "O.P." menu.
    QString made;
    QStringList launched;
    // Both answers are in place before the menu is clicked, as the dialog and the card that
    // follows it are modal. `made` and `launched` are declared earlier so that they outlive the
    // handlers that write to them: locals are destroyed in reverse order.
    const test::DeferredContext dialog = test::answerModals<manufacturing::TkvVE202OP>(
        {[](manufacturing::TkvVE202OP *d) { EXPECT_TRUE(test::clickButton(d->btnOk())); }});
    const test::DeferredContext card = test::answerModals<TkvPR550>({[&made, &launched, this](TkvPR550 *o) {
        made = o->Controller()->Cab->Numero->AsString();
        // Answers are queued ahead of the click that puts the question. Estado is then read
        // between the two menu choices, so the "1" in `launched` is the state left by launching
        // alone, before the preparation is confirmed.
        m_messages.answer(TfwScriptedMessages::option(0)); // "&Si, Lanzar"
        EXPECT_TRUE(test::clickWindowMenuItem(o, QStringLiteral("O.P."), QStringLiteral("Lanzar ...")));
        launched << QString::number(o->Controller()->Cab->Estado->AsInteger());
        m_messages.answer(TfwScriptedMessages::result(mrYes));
        EXPECT_TRUE(test::clickWindowMenuItem(
            o, QStringLiteral("O.P."), ConfirmationCaption(TOrderConfirmation::Preparation, false)));
        launched << askedSinceLastLook();
        closeWithEscape(o, "la orden de producción");
    }});
    ASSERT_TRUE(
        test::clickWindowMenuItem(orderCard, QStringLiteral("&Líneas"), QStringLiteral("Crear Orden Producción")));
    // The handler fills `made` when the card appears. If it never does, the wait runs out and the
    // assertion below stops the step before any query is built with an empty number.
    test::waitUntil([&made] { return !made.isEmpty(); });
    noErrors("crear y lanzar la orden");
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(launched,
        (QStringList {QStringLiteral("1"), ConfirmationQuestion(TOrderConfirmation::Preparation, false),
            QStringLiteral("¿Confirma el Lanzamiento de esta Orden?")}));
    close(orderCard);
    // The production order must point back to the sale: Documento is the order's number, followed
    // by customer 1, the kit, the four units and the launched state. ValidadoFecha is compared as
    // set or not set, because its value depends on when the test runs.
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoDocumento, Documento, Cliente, CodConjunto, trim_scale(Cantidad),"
                                  " Estado, ValidadoFecha IS NOT NULL FROM OrdenesProduccionCab WHERE Numero = '%1'")
                       .arg(made)),
        QStringList {QStringLiteral("1|") + pedido + QStringLiteral("|1|KIT|4|1|true")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, trim_scale(CantNecesaria) FROM OrdenesProduccionCon"
                                  " WHERE Numero = '%1' ORDER BY Linea")
                       .arg(made)),
        (QStringList {"C1|8", "C2|4"}));

    // On the shop floor: the preparation station brings the order with
    // "Buscar", and one more of C1 than needed and what C2 needs are typed
    // as taken.
    {
        auto *station = fromMenu<manufacturing::TkvPR551>(QStringLiteral("PR551"));
        ASSERT_NE(station, nullptr);
        // `picked` becomes true only after the finder's query has opened and its first row has
        // taken the double click. Until the query is open there are no rows to click. The order's
        // number is asserted afterwards, which proves that the first row was the right one.
        bool picked = false;
        {
            const test::DeferredContext finding = test::answerModals<TkvPR511D>({[&picked](TkvPR511D *find) {
                if (test::waitUntil([find] { return find->ResultOpen(); }))
                    picked = doubleClickRow(find->Grid(), 0);
            }});
            ASSERT_TRUE(test::clickTool(m_form, "actFind"));
            test::waitUntil([&picked] { return picked; });
        }
        ASSERT_TRUE(picked) << "el buscador de la estación no trae la orden";
        ASSERT_EQ(station->Controller()->Cab->Numero->AsString(), made);
        // The embedded module is looked up by its class name, and qobject_cast gives null when it
        // is not there or is of another type, so the assertion covers both cases.
        auto *consumption
            = qobject_cast<manufacturing::TkvPR550C *>(station->FindDockModule(QStringLiteral("TkvPR550C")));
        ASSERT_NE(consumption, nullptr);
        TfwDBGrid *cells = consumption->Grid();
        ASSERT_NE(cells, nullptr);
        // Nine are typed where eight are needed, so that the later figures tell the quantity
        // really taken from the planned one. With the planned 8 the stock of C1 would end at 92
        // and the kit would cost 7, where the checks expect 91 and 7.5.
        ASSERT_EQ(typeIntoCell(cells, 0, "CantConsumida", QStringLiteral("9")), QString());
        // "Guardar" is not clicked at the station: moving down, and later up, leaves the row just
        // typed in. The query made after the station is closed checks that both quantities were
        // stored.
        pressInGrid(cells, Qt::Key_Down);
        ASSERT_EQ(typeIntoCell(cells, 1, "CantConsumida", QStringLiteral("4")), QString());
        pressInGrid(cells, Qt::Key_Up);
        noErrors("consumo en la estación");
        shot("semana_consumo");
        close(station);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, trim_scale(CantConsumida) FROM OrdenesProduccionCon"
                                  " WHERE Numero = '%1' ORDER BY Linea")
                       .arg(made)),
        (QStringList {"C1|9", "C2|4"}));

    // The four made typed into the order's output, found again by "Buscar",
    // and the order closed: 30 consumed over 4 made is 7.5 each.
    {
        auto *finder = fromMenu<TkvPR511>(QStringLiteral("PR511"));
        ASSERT_NE(finder, nullptr);
        QLineEdit *text = finder->SearchEdit();
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(test::ensureActive(text));
        // The click puts the cursor in the search box before the keys are sent. The result is
        // waited for before its first row is opened, and the order's number is compared
        // afterwards, so a search that brought another order first would stop the step.
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(4, text->height() / 2));
        QTest::keyClicks(text, QStringLiteral("prod kit"));
        ASSERT_TRUE(test::clickButton(finder->ExecuteButton()));
        test::waitUntil([finder] { return finder->ResultOpen(); });
        ASSERT_TRUE(doubleClickRow(finder->Grid(), 0));
        auto *o = shownWindow<TkvPR550>(QStringLiteral("TkvPR550"));
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->Controller()->Cab->Numero->AsString(), made);
        auto *output = qobject_cast<manufacturing::TkvPR550E *>(o->FindDockModule(QStringLiteral("TkvPR550E")));
        ASSERT_NE(output, nullptr);
        ASSERT_NE(output->Grid(), nullptr);
        // The output is typed and saved before the order is closed, since the close is expected to
        // value the kit by dividing the cost of what was consumed by the quantity entered here.
        ASSERT_EQ(typeIntoCell(output->Grid(), 0, "Cantidad", QStringLiteral("4")), QString());
        pressInGrid(output->Grid(), Qt::Key_Return);
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
        noErrors("resultado");
        m_messages.answer(TfwScriptedMessages::option(0)); // "&Si, Cerrar"
        ASSERT_TRUE(test::clickWindowMenuItem(o, QStringLiteral("O.P."), QStringLiteral("Cerrar ...")));
        EXPECT_EQ(askedSinceLastLook(), QStringList {QStringLiteral("¿Confirma el Cierre de la Orden de Producción?")});
        noErrors("cerrar la orden");
        shot("semana_orden_cerrada");
        close(o);
        close(finder);
    }
    // The price comes from what was typed at the station: 9 x 2 = 18 for C1 and 4 x 3 = 12 for C2,
    // 30 together, over 4 kits. Estado has gone from 1 when launched to 2 when closed.
    EXPECT_EQ(rows(QStringLiteral("SELECT o.Estado, e.Producto, trim_scale(e.Cantidad), trim_scale(e.Precio)"
                                  " FROM OrdenesProduccionCab o JOIN OrdenesProduccionEnt e ON e.Empresa = o.Empresa"
                                  " AND e.Numero = o.Numero WHERE o.Numero = '%1'")
                       .arg(made)),
        QStringList {QStringLiteral("2|KIT|4|7.5")});
    // In these rows Tipo 0 is goods coming in and 1 goods going out, so sorting by Tipo puts the
    // finished kit before its components. The 9 of C1 shows that the movement follows consumption
    // and not need.
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Producto, trim_scale(Unidades) FROM Movimientos WHERE Empresa = 1"
                                  " AND Origen = 3 AND Documento = '%1' ORDER BY Tipo, Producto")
                       .arg(made)),
        (QStringList {"0|KIT|4", "1|C1|9", "1|C2|4"}));
    EXPECT_EQ(kitStocks(), (QStringList {"C1|91", "C2|96", "KIT|4"}));

    // The order served into a delivery note from the kits made.
    QString note;
    {
        auto *w = fromMenu<sales::TkvVE290>(QStringLiteral("VE290"));
        ASSERT_NE(w, nullptr);
        // Every order waiting is served, so exactly one note is expected; a second one would mean
        // that another sales order had been left open by an earlier step.
        const QStringList notes = serveEveryOrder(w);
        ASSERT_EQ(notes.size(), 1) << m_messages.texts().join(u'\n').toStdString();
        note = notes.at(0);
        noErrors("servir el pedido");
        close(w);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, Almacen, trim_scale(Unidades) FROM AlbaranesVentasLin"
                                  " WHERE Empresa = 1 AND Numero = '%1'")
                       .arg(note)),
        QStringList {QStringLiteral("KIT|") + m_warehouse + QStringLiteral("|4")});
    // Selling the kit takes the finished units only. The components went out when the production
    // order was closed, so C1 and C2 must not move again here.
    EXPECT_EQ(kitStocks(), (QStringList {"C1|91", "C2|96", "KIT|0"}));

    const QString invoice = invoiceNote(note);
    ASSERT_FALSE(invoice.isEmpty());
    // Four kits at 50 make the net 200. The join through NumFactura shows that the delivery note
    // carries the invoice's number, and a single row means that it is the only note on that
    // invoice.
    EXPECT_EQ(rows(QStringLiteral("SELECT f.Cliente, trim_scale(f.ImporteNeto), a.Estado FROM FacturasVentas f"
                                  " JOIN AlbaranesVentasCab a ON a.Empresa = f.Empresa AND a.NumFactura = f.Numero"
                                  " WHERE f.Empresa = 1 AND f.Numero = '%1'")
                       .arg(invoice)),
        QStringList {QStringLiteral("1|200|2")});

    // "EDI: Envio de Facturas": the folder typed, the invoice ticked,
    // "Finalizar" writes the customer's files and stamps the invoice.
    {
        // The folder and what is in it are deleted when this block ends, so the files have to be
        // read inside it. The database check can wait until after the block.
        QTemporaryDir edi;
        ASSERT_TRUE(edi.isValid());
        auto *w = fromMenu<TkvVE435>(QStringLiteral("VE435"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(test::typeIntoSheet(w->FilterSheet(), QStringLiteral("Carpeta Destino"), edi.path()));
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        test::waitUntil([w] { return w->RunMaker()->GetQuery()->Active(); });
        ASSERT_TRUE(tickRow(w->Grid(), w->CheckColumn(), rowShowing(w->Grid(), w->CheckColumn(), "Numero", invoice)))
            << invoice.toStdString() << " no está entre las facturas EDI";
        m_messages.answer(TfwScriptedMessages::option(1)); // "&No Imprimir"
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        const QString flag = QDir(edi.path()).filePath(QStringLiteral("salida.flg"));
        // The wait is for the flag file and the header file is required only after it, so a header
        // still being written is not read by mistake as long as the flag comes last.
        test::waitUntil([&flag] { return QFile::exists(flag); });
        test::settle();
        noErrors("factura EDI");
        const QString header = QDir(edi.path()).filePath(QStringLiteral("CABFAC.TXT"));
        ASSERT_TRUE(QFile::exists(header)) << QDir(edi.path()).entryList(QDir::Files).join(u',').toStdString();
        QFile file(header);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Latin-1 gives a character for any byte, so accented names in the file cannot make the
        // decoding fail. The codes searched for are the customer's invoicing code, the central's
        // and the operational point's, in that order.
        const QString written = QString::fromLatin1(file.readAll());
        for (const char *code : {"8400000000048", "8400000000055", "8400000000017"})
            EXPECT_TRUE(written.contains(QLatin1String(code))) << code << " not in " << written.toStdString();
        EXPECT_TRUE(written.contains(invoice)) << written.toStdString();
        close(w);
    }
    EXPECT_EQ(
        value(QStringLiteral("SELECT EDIFechaEnvio IS NOT NULL FROM FacturasVentas WHERE Numero = '%1'").arg(invoice)),
        QStringLiteral("true"));
    noErrors("conjunto vendido");
}

// Closes one workshop order and follows it to its invoice. Labour is 1.5 x 30 = 45 and the filters
// 2 x 12 = 24, so the invoice is 69 net. The filters leave stock when they are loaded, from 5 to
// 3, and neither the close nor the delivery note may take them out again. The step writes its own
// masters, so it does not need the kit step's customer or products.
void WorkingWeekTest::CloseAWorkOrder()
{
    // The result is dropped on purpose: it moves the mark past the boxes of earlier steps, so that
    // they are not taken for this one's.
    newBoxes();
    // Looked up again instead of taken from m_warehouse, which is filled only by the kit step's
    // masters.
    const QString warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(warehouse.isEmpty());
    // Customer 430 posting to its own account; operator 7 (Ana) punches
    // mechanics; order 100 is an hour and a half of labour at 30 and two
    // filters at 12, of which five are in stock.
    addAccounts({"43000430"});
    exec(QStringLiteral("INSERT INTO GruposContablesCtas (Empresa, GrupoContableNegocio, GrupoContableProducto,"
                        " CtaVentas) VALUES (1, 'NAC', 'MERC', '70000001'), (1, 'NAC', 'GEN', '70000001')"
                        " ON CONFLICT DO NOTHING"));
    exec(QStringLiteral("INSERT INTO OTOrdenTipos (Empresa, Codigo, Nombre) VALUES (1, 'GEN', 'General')"));
    exec(QStringLiteral("INSERT INTO FormasPago (Empresa, Codigo, Descripcion) VALUES (1, 'TALLER', 'Al recoger')"));
    exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                        " TipoNIF, NIF, CuentaContable, GrupoContable, TTelefono3, AplicarIPV, Actualizado) VALUES"
                        " (1, 430, 'Talleres Norte', 'TALLER', 0, 0, 430, 1, 'B12345674', '43000430', 'NAC', 6, 0,"
                        " LOCALTIMESTAMP(3))"));
    exec(QStringLiteral("INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Alias, Estatus, FechaAlta)"
                        " VALUES (1, 7, 'Ana', 'Ana', 0, now())"));
    exec(QStringLiteral("INSERT INTO OTOperarios (Empresa, Empleado, Planificar) VALUES (1, 7, 1)"));
    exec(QStringLiteral("INSERT INTO OTTareasTipos (Empresa, Codigo, Descripcion, PedirOT)"
                        " VALUES (1, 'MEC', 'Mecanica', 1)"));
    // The VAT type is the company's first by name, and the order's lines get the same one further
    // down, so this step does not depend on a type called GENERAL.
    exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
                        " Bloqueado, DimVariantes, GrupoContable, TipoIVA) VALUES (1, 'FIL', 'Filtro de aceite', 'MP',"
                        " 'UD', 0, 0, 0, 'MERC', (SELECT MIN(Nombre) FROM TiposIVA WHERE Empresa = 1))"));
    exec(QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad) VALUES"
                        " (1, 'FIL', 'UD', 1)"));
    exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                        " Cantidad) VALUES (1, CURRENT_DATE - 30, 0, 0, 'FIL', '%1', 5, 5)")
             .arg(warehouse));
    // The counter is added only when series 1 has none with this code; a second row, or a reset of
    // UltimoUsado, could make numbers already given come round again.
    exec(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento,"
                        " Activo) SELECT 1, 9, 1, '2000-01-01', '0', 1, 1 WHERE NOT EXISTS (SELECT 1 FROM"
                        " Contadores WHERE Empresa = 1 AND Codigo = 9 AND Serie = 1)"));
    const QSqlDatabase db = m_db->Database();
    // Both lines carry number 10000, which is no clash: lines are numbered within their kind, 0
    // for labour and 1 for products. The filter line wants its two units loaded, and that is what
    // the products grid does before the order is closed.
    test::writeWorkOrder(db,
        {.number = QStringLiteral("100"),
            .customer = 430,
            .date = QDate::currentDate().toString(Qt::ISODate),
            .description = QStringLiteral("Cambio de aceite"),
            .warehouse = warehouse,
            .lines = {{.kind = 0,
                          .line = 10000,
                          .code = QStringLiteral("MO"),
                          .description = QStringLiteral("Mano de obra"),
                          .quantity = QStringLiteral("1.5"),
                          .price = QStringLiteral("30"),
                          .task = 1,
                          .invoiceTo = 430},
                {.kind = 1,
                    .line = 10000,
                    .code = QStringLiteral("FIL"),
                    .description = QStringLiteral("Filtro de aceite"),
                    .quantity = QStringLiteral("2"),
                    .price = QStringLiteral("12"),
                    .warehouse = warehouse,
                    .task = 1,
                    .invoiceTo = 430,
                    .toLoad = QStringLiteral("2"),
                    .units = QStringLiteral("2")}}});
    test::setWorkOrderColumns(db, 2, QStringLiteral("100"),
        {{QStringLiteral("Serie"), 1}, {QStringLiteral("Conforme"), 1},
            {QStringLiteral("TipoOT"), QStringLiteral("GEN")},
            {QStringLiteral("VenNombre"), QStringLiteral("Talleres Norte")},
            {QStringLiteral("GrupoContable"), QStringLiteral("NAC")},
            {QStringLiteral("FormaPago"), QStringLiteral("TALLER")}});
    // Limited to TipoLinea 0 so that only the labour line gets the task type. The punch made below
    // is expected to carry MEC although no task type is typed at the clock.
    exec(QStringLiteral("UPDATE OTOrdenLin SET TipoTarea = 'MEC' WHERE Empresa = 1 AND Numero = '100'"
                        " AND TipoLinea = 0"));
    exec(QStringLiteral("UPDATE OTOrdenLin SET TipoIVA = (SELECT MIN(Nombre) FROM TiposIVA WHERE Empresa = 1)"
                        " WHERE Empresa = 1 AND Numero = '100'"));

    // Ana punches in on the order at eight and ends her day at half past
    // nine on the clock.
    {
        auto *clock = fromMenu<workorders::TkvOT045>(QStringLiteral("OT045"));
        ASSERT_NE(clock, nullptr);
        const QDate day = QDate::currentDate();
        // The clock's time source is replaced, so the punches fall at 08:00 and 09:30 however late
        // the test runs, and the hours are exactly 1.50. `day` is read once and copied into both
        // functions, which keeps the two punches on one date even if midnight passes in between.
        clock->Clock()->Now = [day] { return QDateTime(day, QTime(8, 0)); };
        type(clock, "Operario", QStringLiteral("7"));
        type(clock, "OT", QStringLiteral("100"));
        // F4 goes to the widget that has the focus, as a real key press would, and to the window
        // itself when none has it. The cast gives both branches of the conditional the same
        // pointer type.
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : static_cast<QWidget *>(clock), Qt::Key_F4);
        test::settle();
        noErrors("fichar la entrada");
        clock->Clock()->Now = [day] { return QDateTime(day, QTime(9, 30)); };
        type(clock, "Operario", QStringLiteral("7"));
        ASSERT_TRUE(test::clickWindowMenuItem(clock, QStringLiteral("&Marcaje"), QStringLiteral("Fin Jornada")));
        noErrors("fin de jornada");
        close(clock);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Operario, OT, TipoTarea, to_char(Horas, 'FM0.00') FROM OTMarcajes"
                                  " WHERE OT = '100'")),
        QStringList {QStringLiteral("7|100|MEC|1.50")});

    // The order typed into its card; the two filters loaded through the
    // products grid's button; "OT" > "Cerrar", confirmed, writes its note.
    auto *w = fromMenu<workorders::TkvOT002>(QStringLiteral("OT002"));
    ASSERT_NE(w, nullptr);
    type(w, "Numero", QStringLiteral("100"));
    ASSERT_EQ(w->Controller()->Numero(), QStringLiteral("100"));
    auto *products = qobject_cast<workorders::TkvOT002P *>(w->FindDockModule(QStringLiteral("TkvOT002P")));
    ASSERT_NE(products, nullptr);
    ASSERT_NE(products->Grid(), nullptr);
    // An ASSERT that fails inside the handler leaves only the handler. `loaded` is set after the
    // save has been clicked, so when anything before it fails it stays false and the assertion
    // after the block stops the step.
    bool loaded = false;
    {
        const test::DeferredContext loading
            = test::answerModals<workorders::TkvOT002PC>({[&loaded, this](workorders::TkvOT002PC *l) {
                  TfwDBGrid *cells = l->Grid();
                  ASSERT_NE(cells, nullptr);
                  ASSERT_TRUE(test::clickOnScreen(cells->viewport(), QPoint(20, 10)));
                  pressInGrid(cells, Qt::Key_Down);
                  ASSERT_EQ(typeIntoCell(cells, 0, "Cantidad", QStringLiteral("2")), QString());
                  pressInGrid(cells, Qt::Key_Return);
                  ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
                  loaded = true;
                  closeWithEscape(l, "los productos cargados");
              }});
        ASSERT_TRUE(pressCellButton(products->Grid(), "CALCantCargada"));
        test::waitUntil([&loaded] { return loaded; });
    }
    ASSERT_TRUE(loaded);
    noErrors("cargar los filtros");
    // The sum runs over the product's warehouses: five came in with the opening movement and two
    // were loaded, which leaves three before the order is closed.
    EXPECT_EQ(value(QStringLiteral("SELECT trim_scale(sum(StockActual)) FROM ProductosStocks WHERE Empresa = 1"
                                   " AND Producto = 'FIL'")),
        QStringLiteral("3"));

    const QString menu = QStringLiteral("&OT");
    m_messages.answer(TfwScriptedMessages::result(mrYes)); // "¿Confirma Cierre?"
    ASSERT_TRUE(test::clickWindowMenuItem(w, menu, QStringLiteral("Cerrar")));
    // The wait asks the database for the closed state instead of looking at the window. If the
    // order does not close, the wait runs out and the missing delivery note stops the step a few
    // lines below.
    test::waitUntil(
        [this] { return value(QStringLiteral("SELECT Estado FROM OTOrdenCab WHERE Numero = '100'")) == u"1"; });
    noErrors("cerrar la OT");
    shot("semana_ot_cerrada");
    // The note the close wrote opens in its card.
    if (auto *noteCard = shownWindow<TfwModuleForm>(QStringLiteral("TkvVE302")))
        close(noteCard);
    close(w);
    const QString note = value(QStringLiteral("SELECT Albaran FROM OTOrdenAlbaranes WHERE Numero = '100'"));
    ASSERT_FALSE(note.isEmpty());
    // Lines without an amount, such as plain text lines, are left out, so only the two that charge
    // something are compared.
    EXPECT_EQ(rows(QStringLiteral("SELECT Descripcion, trim_scale(CantAFacturar), trim_scale(Importe)"
                                  " FROM AlbaranesVentasLin WHERE Numero = '%1' AND Importe <> 0 ORDER BY Linea")
                       .arg(note)),
        (QStringList {"Mano de obra|1.5|45", "Filtro de aceite|2|24"}));
    // The loading took the filters out of stock: the note does not again.
    EXPECT_EQ(value(QStringLiteral("SELECT trim_scale(sum(StockActual)) FROM ProductosStocks WHERE Empresa = 1"
                                   " AND Producto = 'FIL'")),
        QStringLiteral("3"));

    const QString invoice = invoiceNote(note);
    ASSERT_FALSE(invoice.isEmpty());
    // 45 of labour and 24 of filters make the net 69, and the note must carry the invoice's
    // number, as in the kit step.
    EXPECT_EQ(rows(QStringLiteral("SELECT f.Cliente, trim_scale(f.ImporteNeto), a.Estado FROM FacturasVentas f"
                                  " JOIN AlbaranesVentasCab a ON a.Empresa = f.Empresa AND a.NumFactura = f.Numero"
                                  " WHERE f.Empresa = 1 AND f.Numero = '%1'")
                       .arg(invoice)),
        QStringList {QStringLiteral("430|69|2")});
    noErrors("orden de taller");
}

// Takes a rental through its whole life and checks two figures along the way. The contract's state
// reads 1 once confirmed and 2 once the crane is returned; the units in the warehouse go from 2 to
// 1 when the line is saved and back to 2 on return. The contract starts seven days ago, so billing
// up to today gives 7 x 25 = 175.
void WorkingWeekTest::RentAUnitForAPeriod()
{
    newBoxes();
    // Customer 7 rents from centre R1, of the company's warehouse, crane
    // GRUA1 at 25 a day, of which two are in that warehouse.
    const QString warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(warehouse.isEmpty());
    // The payment method is whichever comes first by code. As MIN without GROUP BY returns one row
    // even from an empty set, the customer is inserted in any case.
    exec(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA,"
                        " TipoNIF, TipoFra, TTelefono3, AplicarIPV, Actualizado) SELECT 1, 7, 'Obras Norte',"
                        " MIN(Codigo), 0, 0, 7, 1, 0, 6, 0, LOCALTIMESTAMP(3) FROM FormasPago WHERE Empresa = 1"));
    exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES (1, 'R1',"
                        " 'Centro de alquiler', '%1', 1)")
             .arg(warehouse));
    exec(QStringLiteral("INSERT INTO ALTarifasCab (Empresa, Codigo, Descripcion, TipoIVA, Fianza, Estatus, FechaAlta)"
                        " SELECT 1, 'T1', 'Diaria', min(Nombre), 0, 0, now() FROM TiposIVA WHERE Empresa = 1"));
    exec(QStringLiteral("INSERT INTO ALTarifasLin (Empresa, Codigo, Periodo, Precio, Minimo, MinimoPeriodo, FechaAlta)"
                        " VALUES (1, 'T1', 0, 25, 1, 0, now())"));
    exec(QStringLiteral("INSERT INTO ALProductos (Empresa, Codigo, Descripcion, Estatus, Bloqueado, Tipo, Tarifa,"
                        " FechaAlta, Actualizado, Operador) VALUES (1, 'GRUA1', 'Grua telescopica', 0, 0, 0, 'T1',"
                        " now(), now(), 1)"));
    // The two cranes came in years before the contract, so they are already in the warehouse on
    // its start date, a week ago. The warehouse is the one centre R1 points to.
    exec(QStringLiteral("INSERT INTO ALMovimientos (Empresa, Producto, Almacen, Fecha, Origen, Tipo, Cantidad,"
                        " PrecioNeto, FechaAlta) VALUES (1, 'GRUA1', '%1', TIMESTAMP '2020-01-02 10:00:00', 0, 0, 2, 0,"
                        " now())")
             .arg(warehouse));
    QString contract;
    // `contract` is captured by reference because it is still empty here and gets its number when
    // the card is saved. Both helpers query again on each call, so they can be used inside waits.
    const auto contractState = [this, &contract] {
        return value(
            QStringLiteral("SELECT Estado FROM ALContratosCab WHERE Empresa = 1 AND Numero = '%1'").arg(contract));
    };
    // The stock is worked out from the movements: Tipo 0 adds and any other subtracts. With 2
    // received and 1 handed over it gives 1.
    const auto unitsIn = [this, &warehouse] {
        return value(QStringLiteral("SELECT trim_scale(sum(CASE Tipo WHEN 0 THEN Cantidad ELSE -Cantidad END))"
                                    " FROM ALMovimientos WHERE Empresa = 1 AND Producto = 'GRUA1' AND Almacen = '%1'")
                         .arg(warehouse));
    };

    // The contract typed into "Contrato Alquiler", started a week ago, with
    // one crane in its lines.
    auto *card = fromMenu<rental::TkvAL301>(QStringLiteral("AL301"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Contrato"), QStringLiteral("Nuevo")));
    rental::TdcALContratosCab *h = card->Controller()->Header();
    const QDate start = QDate::currentDate().addDays(-7);
    type(card, "Centro", QStringLiteral("R1"));
    type(card, "VenCliente", QStringLiteral("7"));
    type(card, "Fecha", start.toString(QStringLiteral("dd/MM/yyyy")));
    type(card, "FechaPrevDevolucion", QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    type(card, "EntregaNombre", QStringLiteral("Juan Perez"));
    type(card, "EntregaNIF", QStringLiteral("12345678Z"));
    type(card, "EntregaTelefono", QStringLiteral("600000000"));
    type(card, "ServidoPor", QStringLiteral("ANA"));
    // The group is typed only when the card has not filled it in, so a value brought in by the
    // customer or the centre is kept.
    if (h->GrupoContable->AsString().trimmed().isEmpty())
        type(card, "GrupoContable", QStringLiteral("ALQ"));
    // The header is saved before the lines grid is touched, and the contract's number is read
    // after that save; the line then belongs to a contract that already exists.
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar el contrato");
    contract = card->Controller()->Numero();
    ASSERT_FALSE(contract.isEmpty());
    {
        auto *lines = card->findChild<rental::TkvAL301L *>();
        ASSERT_NE(lines, nullptr);
        TfwDBGrid *grid = lines->Grid();
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(test::ensureActive(grid));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        // Down on the empty grid begins a new line. Its row is then read from the grid instead of
        // assumed, and Return after each field confirms the cell before the next one is typed.
        QTest::keyClick(grid, Qt::Key_Down);
        test::settle();
        const int row = grid->currentIndex().row();
        for (const auto &[field, text] : {std::pair {"Producto", "GRUA1"}, std::pair {"Cantidad", "1"}}) {
            ASSERT_EQ(typeIntoCell(grid, row, field, QString::fromLatin1(text)), QString());
            pressInGrid(grid, Qt::Key_Return);
        }
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
        noErrors("la grúa en el contrato");
    }
    // The crane leaves the warehouse when the line is saved, before the contract is confirmed.
    EXPECT_EQ(unitsIn(), QStringLiteral("1"));

    // "Contrato" > "Confirmar..." prints it, to PDF, and "¿Confirma el
    // Contrato?" answered Yes makes it current.
    {
        // The folder must exist until the printing is over, so it shares the block with the
        // handler that prints into it and with the click that starts the printing.
        QTemporaryDir pdfDir;
        ASSERT_TRUE(pdfDir.isValid());
        const test::DeferredContext printing = printContractToPdf(pdfDir.path());
        m_messages.answer(TfwScriptedMessages::result(mrYes)); // "¿Confirma el Contrato?"
        ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Contrato"), QStringLiteral("Confirmar...")));
        test::settle();
    }
    noErrors("confirmar el contrato");
    EXPECT_EQ(contractState(), QStringLiteral("1"));
    close(card);

    // "Facturar Contratos Alquiler" bills its first week into a delivery
    // note, which opens by itself and is closed.
    {
        auto *w = fromMenu<rental::TkvAL310>(QStringLiteral("AL310"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        QTest::mouseClick(w->CheckAll(), Qt::LeftButton, {}, QPoint(8, w->CheckAll()->height() / 2));
        test::settle();
        // Exactly this contract must be selected. Any other contract due for billing would be
        // billed in the same run and the check would fail.
        ASSERT_EQ(w->SelectedNumbers(), QStringList {contract});
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        // The flag is shared with the handler by shared_ptr, so it remains valid for whichever of
        // the two lasts longer. The handler returns false for other windows and goes on waiting
        // until the delivery note's card is shown.
        auto opened = std::make_shared<bool>(false);
        const test::DeferredContext closing = test::whenShown([opened](QWidget *widget) {
            auto *note = qobject_cast<TfwModuleForm *>(widget);
            if (!note || note->ClassName() != QLatin1String("TkvVE302"))
                return false;
            *opened = true;
            closeWithEscape(note, "el albarán del contrato");
            return true;
        });
        // The wizard may be deleted when it finishes, and QPointer then turns null where the plain
        // pointer would dangle. The wait needs both things: the note has been opened and the
        // wizard has gone.
        QPointer<rental::TkvAL310> alive(w);
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        test::waitUntil([&] { return *opened && !(alive && alive->isVisible()); });
        EXPECT_TRUE(*opened);
        noErrors("facturar el contrato");
    }
    const QStringList billed = rows(QStringLiteral("SELECT Numero, VenCliente FROM AlbaranesVentasCab WHERE Empresa = 1"
                                                   " AND VinculoDocumento = '%1'")
                                        .arg(contract));
    ASSERT_EQ(billed.size(), 1);
    const QString note = billed.at(0).section(u'|', 0, 0);
    EXPECT_EQ(billed.at(0).section(u'|', 1), QStringLiteral("7"));
    // Seven days at 25 make 175. The note's lines are added to the failure message, as the sum
    // alone would not tell which of them is wrong.
    EXPECT_EQ(
        value(QStringLiteral("SELECT trim_scale(sum(Importe)) FROM AlbaranesVentasLin WHERE Numero = '%1'").arg(note)),
        QStringLiteral("175"))
        << test::billingNoteLines(m_db->Database(), note).join(u'\n').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT FechaUltimaFacturacion::date = CURRENT_DATE FROM ALContratosCab"
                                   " WHERE Numero = '%1'")
                        .arg(contract)),
        QStringLiteral("true"));

    // The crane comes back: "Contrato" > "Finalizar...", who received it
    // typed, the lines' review "Conforme"; the return report is closed.
    card = fromMenu<rental::TkvAL301>(QStringLiteral("AL301"));
    ASSERT_NE(card, nullptr);
    type(card, "Numero", contract);
    ASSERT_EQ(card->Controller()->Numero(), contract);
    {
        // One menu click leads to three modal windows: the data sheet, the review of the lines and
        // the return report. Their handlers are therefore all in place before the click, and the
        // wait for state 2 stays inside the block so that they are still there when the windows
        // appear.
        const test::DeferredContext finishing = test::answerModals<rental::TkvAL301F>({[](rental::TkvAL301F *d) {
            EXPECT_TRUE(test::typeIntoSheet(
                d->DataSheet(), rental::TpcFinalizarContrato::RecepcionadoPorCaption, QStringLiteral("ANA")));
            EXPECT_TRUE(test::clickButton(d->btnOk()));
        }});
        const test::DeferredContext review = test::answerModals<rental::TkvAL301FL>({[](rental::TkvAL301FL *r) {
            EXPECT_TRUE(test::clickWindowMenuItem(r, QStringLiteral("Revisión"), QStringLiteral("&Conforme")));
        }});
        const test::DeferredContext report = test::answerModals<rental::TkvAL301FI>(
            {[](rental::TkvAL301FI *r) { closeWithEscape(r, "el informe de devolución"); }});
        ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Contrato"), QStringLiteral("Finalizar...")));
        test::waitUntil([&contractState] { return contractState() == u"2"; });
    }
    noErrors("devolver la grúa");
    EXPECT_EQ(contractState(), QStringLiteral("2"));
    EXPECT_EQ(unitsIn(), QStringLiteral("2"));
    close(card);
}

// Carries one employee from the time clock to the bank. The punches of one day become presence
// hours, the presence report shows them, a net pay typed by hand goes into the payroll, and the
// payroll becomes a remittance with its bank file. The hours do not feed the pay: 1450.75 is
// typed.
void WorkingWeekTest::PayTheMonth()
{
    newBoxes();
    // Luis (21) works Monday to Friday 09:00-17:00 and punches on terminal
    // 1; his pay goes by transfer; the company pays from bank B1.
    // His day: the last working day of this month before today, else its
    // first one.
    const QDate today = QDate::currentDate();
    QDate day = today.day() > 1 ? today.addDays(-1) : today;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday. On Monday the 3rd the search starts at
    // Sunday the 2nd and goes back to Saturday the 1st, where it stops so as not to leave the
    // month; the second loop then goes forward to Monday the 3rd.
    while (day.dayOfWeek() > 5 && day.day() > 1)
        day = day.addDays(-1);
    while (day.dayOfWeek() > 5)
        day = day.addDays(1);
    exec(QStringLiteral("INSERT INTO RHHorariosCab (Empresa, Codigo, Descripcion, MargenEntrada)"
                        " VALUES (1, 'OFI', 'Oficina', 15)"));
    exec(QStringLiteral("INSERT INTO RHHorariosLin (Empresa, Codigo, DesdeFecha) VALUES (1, 'OFI', '%1-01-01')")
             .arg(today.year()));
    // generate_series makes one row for each day from Monday to Friday. Times are four digits
    // without a colon, the form the punches are stored in too, and the 8 hours are what the
    // presence check expects as HorasJornada.
    exec(QStringLiteral("INSERT INTO RHHorariosLinDia (Empresa, Codigo, DesdeFecha, Dia, Tipo, HoraEntrada1,"
                        " HoraSalida1, TotalHoras) SELECT 1, 'OFI', '%1-01-01', d, 0, '0900', '1700', 8"
                        " FROM generate_series(1, 5) d")
             .arg(today.year()));
    // TerminalID is the user number the terminal's punches carry, and it ties them to this
    // employee. FormaPago must be the one chosen in "Generar Remesa", and the IBAN is looked for
    // in the bank file at the end.
    exec(QStringLiteral("INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Apellido1, Alias, Estatus, Horario,"
                        " ControlMarcajes, TerminalID, FechaAlta, FechaContrato, CodigoGestoria, FormaPago, IBAN,"
                        " Direccion1, Poblacion, CPostal) VALUES (1, 21, 'Luis', 'Mora', 'Luis Mora', 0, 'OFI', 1, 21,"
                        " now(), '2020-01-01', 'G21', 'TRANSFER', 'ES9121000418450200051332', 'Calle Uno',"
                        " 'Valencia', '46001')"));
    exec(QStringLiteral("INSERT INTO RHTerminales (Empresa, Codigo, Descripcion, IP, Activa) VALUES"
                        " (1, 1, 'Entrada', '10.0.0.21', 1)"));
    exec(QStringLiteral("INSERT INTO RHBancos (Empresa, Codigo, Nombre, IBAN, BIC, RemesaSufijo) VALUES"
                        " (1, 'B1', 'Banco Uno', 'ES7620770024003102575766', 'CAHMESMMXXX', '000')"));

    // The terminal holds his day: in at nine, out at half past five.
    test::FakeTimeClockNetwork network;
    // The simulated terminal is found by the same address as the row in RHTerminales, and the two
    // must agree. `clock` refers to an object inside `network`, which lives until the end of the
    // method, so what is left in the terminal can still be checked after the reception.
    test::FakeTimeClockTerminal &clock = network.terminal(QStringLiteral("10.0.0.21"));
    clock.punches
        = {{.user = 21, .at = QDateTime(day, QTime(9, 0))}, {.user = 21, .at = QDateTime(day, QTime(17, 30))}};

    // "Recepción Marcajes": the terminal ticked, "Finalizar".
    {
        // This window may close and be deleted by itself once it finishes, so it is held by a
        // QPointer and is closed here only if it is still there.
        QPointer<hr::TkvPE402> w = fromMenu<hr::TkvPE402>(QStringLiteral("PE402"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(test::clickButton(w->NextButton()));
        test::waitUntil([w] { return w->RunMaker()->GetQuery() && w->RunMaker()->GetQuery()->Active(); });
        ASSERT_TRUE(tickRow(w->Grid(), w->CheckColumn(), 0));
        ASSERT_TRUE(test::clickButton(w->FinishButton()));
        test::waitUntil([w] { return w.isNull() || !w->isVisible(); });
        noErrors("recibir marcajes");
        if (w)
            close(w);
    }
    const QString d = day.toString(Qt::ISODate);
    EXPECT_EQ(rows(QStringLiteral("SELECT to_char(Fecha, 'YYYY-MM-DD'), Hora, Operacion FROM RHMarcajes"
                                  " WHERE Empleado = 21 ORDER BY Hora")),
        (QStringList {d + QStringLiteral("|0900|0"), d + QStringLiteral("|1730|1")}));
    // The schedule gives 8 hours and the punches 8.5, from 09:00 to 17:30. The two columns differ,
    // so one copied into the other would show.
    EXPECT_EQ(rows(QStringLiteral("SELECT to_char(Fecha, 'YYYY-MM-DD'), trim_scale(HorasJornada),"
                                  " trim_scale(HorasReales) FROM RHPresencia WHERE Empleado = 21")),
        QStringList {d + QStringLiteral("|8|8.5")});
    // Receiving the punches must also remove them from the terminal, or the next reception would
    // find them again.
    EXPECT_TRUE(clock.punches.isEmpty());

    // "Informe Histórico Presencia" shows the day's punches and hours.
    {
        auto *w = fromMenu<reports::TfwModuleLinesReport>(QStringLiteral("PE301"));
        ASSERT_NE(w, nullptr);
        reports::TfwModuleLReportPreview *preview
            = visualizeListing(w, [this] { return m_messages.texts().join(u'\n'); });
        ASSERT_NE(preview, nullptr);
        const QStringList lines = previewLines(preview);
        shot("semana_presencia");
        bool shown = false;
        // Punches and hours must stand in the same line of the report; found in two different
        // lines they would not prove that the hours belong to that day. The report writes 8.5 with
        // a decimal comma.
        for (const QString &line : lines)
            shown = shown
                || (line.contains(QStringLiteral("E(09:00); S(17:30)")) && line.contains(QStringLiteral("8,5")));
        EXPECT_TRUE(shown) << lines.join(u'\n').toStdString();
        preview->close();
        // The preview may be deleted as it closes, so the wait holds it by a QPointer and takes
        // either null or hidden as closed.
        test::waitUntil([preview = QPointer<QWidget>(preview)] { return !preview || !preview->isVisible(); });
        close(w);
        noErrors("presencia");
    }

    // The month's payroll: "Nómina" > "Nueva" dated today, Luis's net pay
    // typed into its lines.
    auto *card = fromMenu<hr::TkvPE151>(QStringLiteral("PE151"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->Lines(), nullptr);
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Nómina"), QStringLiteral("Nueva")));
    type(card, "Fecha", today.toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar la nómina");
    // The number is not read from the card but taken as the highest one, which is the payroll just
    // saved, as no other is being made meanwhile.
    const QString payroll = value(QStringLiteral("SELECT max(Numero) FROM RHEmpleadosNomina WHERE Empresa = 1"));
    ASSERT_FALSE(payroll.isEmpty());
    {
        TfwDBGrid *grid = card->Lines()->Grid();
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(test::ensureActive(grid));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTest::keyClick(grid, Qt::Key_Down);
        test::settle();
        const int row = grid->currentIndex().row();
        // The amount is typed with a decimal comma, as a user would, and the query below expects
        // it stored as 1450.75.
        for (const auto &[field, text] : {std::pair {"CodEmpleado", "21"}, std::pair {"Neto", "1450,75"}}) {
            ASSERT_EQ(typeIntoCell(grid, row, field, QString::fromLatin1(text)), QString());
            pressInGrid(grid, Qt::Key_Return);
        }
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
        test::settle();
        noErrors("línea de la nómina");
    }
    // Only the code and the net were typed, so the name and the payment method in this row have
    // been brought from the employee's record.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodEmpleado, Nombre, FormaPago, trim_scale(Neto) FROM"
                                  " RHEmpleadosNominaLineas WHERE Empresa = 1 AND Numero = %1")
                       .arg(payroll)),
        QStringList {QStringLiteral("21|Luis Mora|TRANSFER|1450.75")});

    // "Generar Remesa" of the transfers; the remittance takes bank B1 and
    // writes its bank file.
    {
        // What the sheet and button calls return is not checked here; if the dialog is not
        // completed, the remittance's card does not open and the assertion after the block reports
        // it with the messages shown.
        const test::DeferredContext remitting = test::answerModals<hr::TkvPE151R>({[](hr::TkvPE151R *r) {
            test::typeIntoSheet(r->DataSheet(), QStringLiteral("Forma de Pago"), QStringLiteral("TRANSFER"));
            test::clickButton(r->btnOk());
        }});
        ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Nómina"), QStringLiteral("Generar Remesa")));
    }
    auto *remittance = shownWindow<hr::TkvPE161>(QStringLiteral("TkvPE161"));
    ASSERT_NE(remittance, nullptr) << m_messages.texts().join(u'\n').toStdString();
    type(remittance, "Banco", QStringLiteral("B1"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    // Declared outside the block because the bank file is read further down, and the folder is
    // deleted together with this object.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        const QString path = folder.path();
        const test::DeferredContext choosing = test::answerModals<TkvCA640C>({[path](TkvCA640C *c) {
            EXPECT_TRUE(test::typeIntoSheet(c->DataSheet(), QStringLiteral("Carpeta Destino"), path));
            EXPECT_TRUE(test::clickButton(c->btnOk()));
        }});
        ASSERT_TRUE(test::clickWindowMenuItem(
            remittance, QStringLiteral("Remesa"), QStringLiteral("Generar Archivo Bancario")));
    }
    // The file's name contains the remittance's number, so the number is fetched first; the wait
    // then looks for that one file and not for any file in the folder.
    const QString remesa = value(QStringLiteral("SELECT max(Numero) FROM RHRemesasNominas WHERE Empresa = 1"));
    const QString file = QDir(folder.path()).filePath(QStringLiteral("REMESA_PAGOS_%1.XML").arg(remesa));
    test::waitUntil([&file] { return QFile::exists(file); });
    noErrors("remesa de la nómina");
    // A single row with the full 1450.75 shows that the payroll's one line was carried over whole,
    // and the date of generation that the remittance was stamped when its file was written.
    EXPECT_EQ(rows(QStringLiteral("SELECT l.CodEmpleado, trim_scale(l.Importe), r.FechaGeneracionArchivo IS NOT NULL"
                                  " FROM RHRemesasNominasLineas l JOIN RHRemesasNominas r ON r.Empresa = l.Empresa"
                                  " AND r.Numero = l.Numero WHERE l.Empresa = 1 AND l.Numero = %1")
                       .arg(remesa)),
        QStringList {QStringLiteral("21|1450.75|true")});
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text = QString::fromUtf8(written.readAll());
    // The file must name both ends of the transfer, the employee's account and the company's, and
    // give the amount with a decimal point, unlike the comma it was typed with.
    for (const char *shown : {"ES9121000418450200051332", "1450.75", "ES7620770024003102575766"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << " not in the bank file";
    shot("semana_remesa_nomina");
    close(remittance);
    close(card);
}

} // namespace talvo::endtoend
