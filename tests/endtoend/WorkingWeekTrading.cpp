// The week's trading: a day at the till, a web order, goods stored and
// cleared and a warehouse order.
#include <QTest>

#include <QCheckBox>
#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <optional>

#include "customs/GDAContainer.h"
#include "customs/GdaMovementEditor.h"
#include "customs/dmGDA.h"
#include "customs/qmGDA.h"
#include "customs/ui/kvGD031.h"
#include "customs/ui/kvGD031M.h"
#include "ecommerce/YlosSettings.h"
#include "ecommerce/ui/kvYL010.h"
#include "framework/data/fwFields.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFSEntradasSalidas.h"
#include "goodsstorage/ui/kvMF030.h"
#include "goodsstorage/ui/kvMF047.h"
#include "goodsstorage/ui/kvMF084.h"
#include "platform/dataset/core/DataSet.h"
#include "pos/ui/TileBoard.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/ui/kvPV202.h"
#include "pos/ui/kvTP303.h"
#include "pos/ui/kvTP303T.h"
#include "pos/ui/kvTP304.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "sales/SalesWebOrders.h"
#include "sales/kvAlbaranesVentas.h"
#include "sales/ui/SalesDialogs.h"
#include "sales/ui/kvVE202.h"
#include "sales/ui/kvVE290.h"
#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/endtoend/LabelPrinter.h"
#include "tests/endtoend/WalkSteps.h"
#include "tests/endtoend/WorkingWeek.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/ScopedSettings.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TillDayBuilders.h"
#include "tests/support/WarehouseBuilders.h"
#include "tests/support/WarehouseStandIn.h"
#include "tests/support/WhenShown.h"
#include "tests/support/shop/WebOrderBuilders.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/ui/kvCX020.h"
#include "treasury/ui/kvCX030.h"
#include "warehouse/MecaluxRun.h"
#include "warehouse/ui/kvPR910.h"
#include "warehouse/ui/kvPR910L.h"

namespace talvo::endtoend {

namespace {

// The tile of `key` on the board clicked where it shows; false when the
// board shows no such tile.
bool clickTile(pos::TTileBoard *board, const QString &key)
{
    if (!test::ensureActive(board))
        return false;
    for (int row = 0; row < board->RowCount(); ++row)
        for (int col = 0; col < board->ColCount(); ++col)
            if (const pos::TTile *tile = board->TileAt(col, row); tile && tile->Key == key) {
                QTest::mouseClick(board, Qt::LeftButton, Qt::NoModifier, board->CellRect(col, row).center());
                test::settle();
                return true;
            }
    return false;
}

// The row of the count's grid that shows the denomination `valor`; -1 when none does.
int denominationRow(TfwDBGrid *grid, Currency valor)
{
    const int column = walkColumn(grid, "Valor");
    for (int row = 0; column >= 0 && row < grid->model()->rowCount(); ++row) {
        QString shown = grid->model()->index(row, column).data().toString();
        if (shown.contains(u','))
            shown.remove(u'.').replace(u',', u'.');
        if (Currency::parse(shown.trimmed()) == valor)
            return row;
    }
    return -1;
}

// What a step run inside the payment window saw or missed.
struct TillPayment {
    QString caption;
    QString missed;
    bool done = false;
};

} // namespace

// The shop's till: three sales made from its buttons, one paid in cash, one
// split between cash and card and one returning a line in cash; then the
// desk's cash counted and registered from the sale window's "Caja" menu.
void WorkingWeekTest::ADayAtTheTill()
{
    SCOPED_TRACE("ADayAtTheTill");
    test::TestDatabase db(m_db->Database());
    test::FxTillDay day;
    day.products = {{.code = QStringLiteral("TPV-PAN"), .name = QStringLiteral("Pan de Pueblo"), .price = "10"},
        {.code = QStringLiteral("TPV-CAFE"), .name = QStringLiteral("Cafe Molido"), .price = "5"}};
    const QString warehouse = value(QStringLiteral("SELECT min(Codigo) FROM Almacenes WHERE Empresa = 1"));
    if (!warehouse.isEmpty())
        day.warehouse = warehouse;
    test::writeTillDay(db, day);
    const struct {
        const char *name, *value;
    } parameters[] = {{"TPVClienteContado", "900"}, {"FormaPagoContado", "CONTADO"}, {"SerieTPV", "5"}};
    for (const auto &p : parameters)
        SetCompanyParameter(m_db.get(), 1, QLatin1String(p.name), QLatin1String(p.value));
    ReloadCompanySettings(m_db.get());
    newBoxes();

    WalkLabelPrinter printer;
    auto *w = fromMenu<pos::TkvTP303>(QStringLiteral("TP303"));
    ASSERT_NE(w, nullptr);
    auto *tiles = w->findChild<pos::TkvTP303T *>();
    ASSERT_NE(tiles, nullptr);
    pos::TTileBoard *buttons = tiles->ButtonsBoard();
    shot("semana_tpv");

    // Pays the sale on screen: `cash` typed into the cash field (empty: the
    // whole total in cash) and the rest placed on the card, then "Conforme".
    const auto passThroughCash = [&](const QString &cash) {
        auto paid = std::make_shared<TillPayment>();
        const test::DeferredContext paying = test::answerModals<pos::TkvTP304>({[paid, cash](pos::TkvTP304 *pay) {
            paid->caption = pay->ModuleCaption();
            if (!cash.isEmpty()) {
                QTest::keyClicks(pay->AmountEdit(0), cash);
                test::settle();
                if (!clickTile(pay->PaymentBoard(), QStringLiteral("1")))
                    paid->missed = QStringLiteral("sin botón de la tarjeta");
            }
            QTest::mouseClick(
                pay->ActionBoard(), Qt::LeftButton, Qt::NoModifier, pay->ActionBoard()->CellRect(0, 0).center());
            test::settle();
            paid->done = true;
        }});
        const int before = value(QStringLiteral("SELECT count(*) FROM FacturasVentas WHERE Empresa = 1")).toInt();
        EXPECT_TRUE(clickTile(tiles->ActionsBoard(), QStringLiteral("3")));
        test::waitUntil([&] {
            return value(QStringLiteral("SELECT count(*) FROM FacturasVentas WHERE Empresa = 1")).toInt() > before;
        });
        EXPECT_TRUE(paid->done);
        EXPECT_EQ(paid->missed, QString());
        EXPECT_EQ(paid->caption, QStringLiteral("Caja: CENTRAL"));
        noErrors("pasar por caja");
    };

    // Two loaves in cash.
    ASSERT_TRUE(clickTile(buttons, QStringLiteral("TPV-PAN")));
    ASSERT_TRUE(clickTile(buttons, QStringLiteral("TPV-PAN")));
    noErrors("botones");
    passThroughCash({});
    // Two packs of coffee and a loaf: 20 in cash, the rest by card.
    ASSERT_TRUE(clickTile(buttons, QStringLiteral("TPV-CAFE")));
    ASSERT_TRUE(clickTile(buttons, QStringLiteral("TPV-CAFE")));
    ASSERT_TRUE(clickTile(buttons, QStringLiteral("TPV-PAN")));
    passThroughCash(QStringLiteral("20"));
    // A loaf brought back: its button, the units made -1 in the line, the
    // money given back in cash.
    ASSERT_TRUE(clickTile(buttons, QStringLiteral("TPV-PAN")));
    TfwDBGrid *lines = nullptr;
    for (TfwDBGrid *grid : w->findChildren<TfwDBGrid *>())
        if (grid->isVisible() && walkColumn(grid, "Cantidad") >= 0)
            lines = grid;
    ASSERT_NE(lines, nullptr);
    // The empty line that follows it is let go first.
    pressInGrid(lines, Qt::Key_Escape);
    ASSERT_EQ(typeIntoCell(lines, 0, "Cantidad", QStringLiteral("-1")), QString());
    // A line given back has a negative margin: the warning is confirmed.
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    pressInGrid(lines, Qt::Key_Return);
    noErrors("devolución");
    passThroughCash({});
    shot("semana_tpv_ventas");

    // The simplified invoices of the point-of-sale series, each posted, and
    // the tickets printed.
    EXPECT_EQ(test::tillInvoices(db, day.desk), QStringList {QStringLiteral("5|3|36.3|3")})
        << m_messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(printer.JobCount(), 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT l.Producto, trim_scale(sum(l.Unidades)) FROM AlbaranesVentasLin l"
                                  " JOIN AlbaranesVentasCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero"
                                  " WHERE l.Empresa = 1 AND c.Estado = 2 AND l.Producto IN ('TPV-PAN', 'TPV-CAFE')"
                                  " GROUP BY 1 ORDER BY 1")),
        (QStringList {QStringLiteral("TPV-CAFE|2"), QStringLiteral("TPV-PAN|2")}));

    // The count: "Caja" > "Arqueo", a new count of the desk, the till's cash
    // typed by denomination, registered.
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Caja"), QStringLiteral("Arqueo")));
    auto *count = shownWindow<TkvCX030>(QStringLiteral("TkvCX030"));
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(test::clickWindowMenuItem(count, QStringLiteral("Arqueo"), QStringLiteral("Nuevo")));
    noErrors("nuevo arqueo");
    EXPECT_EQ(count->Arqueo()->Caja->AsString(), day.desk);
    TkvCX030D *denominations = count->LinesWindow();
    ASSERT_NE(denominations, nullptr);
    TfwDBGrid *grid = denominations->Grid();
    ASSERT_NE(grid, nullptr);
    // 32.10 in the till: 24.20 and 20 taken, 12.10 given back.
    const struct {
        const char *valor, *cant;
    } counted[] = {{"0.1", "1"}, {"2", "1"}, {"10", "1"}, {"20", "1"}};
    for (const auto &c : counted) {
        const int row = denominationRow(grid, Currency::parse(QLatin1String(c.valor)));
        ASSERT_GE(row, 0) << c.valor;
        const int cant = walkColumn(grid, "Cant");
        ASSERT_TRUE(test::clickCell(grid, grid->model()->index(row, cant))) << c.valor;
        // The row taken, the cursor is walked to the quantity and it is typed.
        for (int moves = 0; grid->currentIndex().column() < cant && moves < 4; ++moves)
            pressInGrid(grid, Qt::Key_Right);
        ASSERT_EQ(grid->currentIndex().row(), row) << c.valor;
        QTest::keyClicks(grid, QLatin1String(c.cant).left(1));
        test::settle();
        QLineEdit *editor = test::InplaceLine(grid->InplaceEditor());
        ASSERT_NE(editor, nullptr) << c.valor;
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(editor, QLatin1String(c.cant));
        pressInGrid(grid, Qt::Key_Return);
    }
    // Leaving the last line stores it.
    pressInGrid(grid, Qt::Key_Up);
    noErrors("contar");
    const auto total = [count](const char *name) {
        return count->Variables()->FieldByName(QLatin1String(name))->AsCurrency().toString(2);
    };
    EXPECT_EQ(total("SaldoCuenta"), QStringLiteral("32.10"));
    EXPECT_EQ(total("TotalCaja"), QStringLiteral("32.10"));
    shot("semana_arqueo");
    newBoxes();
    m_messages.answer(TfwScriptedMessages::result(mrYes)); // "¿Confirma el Registro del Arqueo?"
    {
        const test::DeferredContext report
            = test::answerModals<TkvCX020>({[](TkvCX020 *movements) { movements->CloseModule(); }});
        ASSERT_TRUE(test::clickWindowBarCommand(count, QStringLiteral("Registrar")));
        test::waitUntil([this] {
            return value(QStringLiteral("SELECT Estado FROM CajasMovimientosCierre WHERE Empresa = 1"
                                        " AND Caja = 'CENTRAL'"))
                == QStringLiteral("1");
        });
    }
    noErrors("registrar el arqueo");
    const QString numero = count->Arqueo()->Numero->AsString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado, trim_scale(SaldoInicial), trim_scale(SaldoFinal),"
                                  " trim_scale(SaldoDiferencia) FROM CajasMovimientosCierre"
                                  " WHERE Empresa = 1 AND Caja = 'CENTRAL'")),
        QStringList {numero + QStringLiteral("|1|32.1|32.1|0")});
    // Every sale's movement tied to the count, the cash and the card as the
    // invoices were paid; the next period opens on what was counted.
    EXPECT_EQ(test::tillDeskLines(db, day.desk),
        (QStringList {QStringLiteral("CENTRAL|1||EFECTIVO|0"),
            QStringLiteral("CENTRAL|1|") + numero + QStringLiteral("|EFECTIVO|32.1"),
            QStringLiteral("CENTRAL|1|") + numero + QStringLiteral("|TARJETA|4.2")}));
    // Posted: the entries of the desk's movements put on the desk's cash
    // account what was counted and on the card's what was charged.
    EXPECT_EQ(test::tillDeskPostings(db, day.desk),
        (QStringList {QStringLiteral("EFECTIVO|32.1"), QStringLiteral("TARJETA|4.2")}));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM CajasMovimientos WHERE Empresa = 1 AND Caja = 'CENTRAL'"
                                   " AND Documento IS NOT NULL AND coalesce(AsientoNumero, 0) = 0")),
        QStringLiteral("0"));
    close(count);
    close(w);
}

// A web order of the shop's own database received from the menu as a sales
// order, served from its card into a delivery note, and the state the
// serving proposes written back into the shop's order.
void WorkingWeekTest::AWebOrderServed()
{
    SCOPED_TRACE("AWebOrderServed");
    // The key that enciphers the shop's password is made in the user's settings.
    QTemporaryDir settingsDir;
    ASSERT_TRUE(settingsDir.isValid());
    const test::ScopedSettingsFolder settings(settingsDir.path());
    test::TestDatabase db(m_db->Database());
    const QString warehouse = value(QStringLiteral("SELECT min(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(warehouse.isEmpty());
    const QString shopDb = QStringLiteral("semana_tienda");
    test::TShopServer::Instance().CreateShopDatabase(shopDb);
    test::writeShopWebOrder(shopDb);
    // The shop's customer and product on the program's side; the VAT types
    // the link matches to the shop's letters, added to the company's.
    test::FxMasterCustomer customer;
    customer.code = 25;
    customer.name = QStringLiteral("Ana Gil");
    customer.paymentMethod = QStringLiteral("TR");
    test::writeCustomer(db, customer);
    test::writeBareProduct(db, 1, QStringLiteral("P1"), QStringLiteral("Camiseta"));
    for (const char *vat : {"REDUCIDO|10", "SUPER|4", "EXENTO|0"}) {
        const QStringList parts = QString::fromLatin1(vat).split(u'|');
        exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) SELECT 1, '%1', %2, 0"
                            " WHERE NOT EXISTS (SELECT 1 FROM TiposIVA WHERE Empresa = 1 AND Nombre = '%1')")
                 .arg(parts.at(0), parts.at(1)));
    }
    ecommerce::TYlosLinkSettings link;
    test::linkToShopWebOrders(link, shopDb);
    link.PedidosAlmacenTalvo = warehouse;
    ecommerce::StoreYlosLinkSettings(nullptr, link);
    ReloadCompanySettings(m_db.get());
    newBoxes();

    // "Recibir Pedidos de ylos" from the order's day on.
    auto *w = fromMenu<ecommerce::TkvYL010>(QStringLiteral("YL010"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(test::typeIntoSheet(
        w->OptionSheet(), QStringLiteral("Recibir Pedidos desde Fecha"), QStringLiteral("01/06/2024")));
    ASSERT_TRUE(test::clickButton(w->NextButton()));
    ASSERT_TRUE(test::waitUntil([w] { return w->ActivePage() == QStringLiteral("Grid"); }));
    test::settle();
    noErrors("recibir el pedido web");
    // The order's line, and the blank line that closes a received order's lines.
    const QString order = test::webOrderNumber();
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT c.VenCliente, c.Almacen, c.WebEstatus, l.Producto, l.Descripcion, trim_scale(l.Unidades),"
                  " trim_scale(l.Importe) FROM DocumentosVentasCab c JOIN DocumentosVentasLin l"
                  " ON l.Empresa = c.Empresa AND l.TipoDoc = c.TipoDoc AND l.Numero = c.Numero"
                  " WHERE c.Empresa = 1 AND c.Numero = '%1' ORDER BY l.Linea")
                       .arg(order)),
        (QStringList {QStringLiteral("25|") + warehouse + QStringLiteral("|0|P1|Camiseta|2|20"),
            QStringLiteral("25|") + warehouse + QStringLiteral("|0|||0|0")}));

    // The listed order clicked and Enter opens its card.
    TfwDBGrid *list = w->Grid();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(test::clickCell(list, list->model()->index(0, 0)));
    QTest::keyClick(list, Qt::Key_Return);
    auto *card = shownWindow<sales::TkvVE202>(QStringLiteral("TkvVE202"));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->Controller()->Cab->Numero->AsString(), order);

    // "Crear Albarán...": today's date typed as the note's and "Aceptar";
    // the serving then proposes "Tramitado", its follow-up text typed and
    // "Aceptar".
    const QDate today = QDate::currentDate();
    auto proposed = std::make_shared<int>(-1);
    const test::DeferredContext dating = test::answerModals<sales::TkvVE202c>({[today](sales::TkvVE202c *d) {
        EXPECT_TRUE(test::typeIntoSheet(
            d->DataSheet(), QStringLiteral("Fecha Albarán"), today.toString(QStringLiteral("dd/MM/yyyy"))));
        EXPECT_TRUE(test::clickButton(d->btnOk()));
    }});
    const test::DeferredContext stating = test::answerModals<sales::TkvVE202Y>({[proposed](sales::TkvVE202Y *d) {
        *proposed = d->DataSheet()->FindNode(QStringLiteral("NuevoEstado"))->AsInteger();
        EXPECT_TRUE(test::typeIntoSheet(
            d->DataSheet(), sales::TSalesWebOrderState::ObservacionesCaption, QStringLiteral("Enviado por agencia")));
        EXPECT_TRUE(test::clickButton(d->btnOk()));
    }});
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Pedido"), QStringLiteral("Crear Albarán...")));
    ASSERT_TRUE(test::waitUntil([proposed] { return *proposed >= 0; }));
    test::settle();
    noErrors("servir el pedido web");
    EXPECT_EQ(*proposed, 1);

    // The note of the order's lines, from the web order's warehouse.
    const QString note = value(QStringLiteral("SELECT min(c.Numero) FROM AlbaranesVentasCab c WHERE c.Empresa = 1"
                                              " AND c.VenCliente = 25"));
    ASSERT_FALSE(note.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, Descripcion, Almacen, trim_scale(Unidades), trim_scale(Importe)"
                                  " FROM AlbaranesVentasLin WHERE Empresa = 1 AND Numero = '%1' ORDER BY Linea")
                       .arg(note)),
        (QStringList {QStringLiteral("P1|Camiseta|") + warehouse + QStringLiteral("|2|20"),
            QStringLiteral("||") + warehouse + QStringLiteral("|0|0")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, trim_scale(Unidades) FROM Movimientos WHERE Empresa = 1"
                                  " AND Producto = 'P1' AND Almacen = '%1'")
                       .arg(warehouse)),
        QStringList {QStringLiteral("1|2")});
    // The state on both sides: the order's and the shop's row.
    EXPECT_EQ(rows(QStringLiteral("SELECT WebEstatus, ComentarioCliente FROM DocumentosVentasCab"
                                  " WHERE Empresa = 1 AND Numero = '%1'")
                       .arg(order)),
        QStringList {QStringLiteral("1|Enviado por agencia")});
    const QVariantMap shop = test::shopWebOrder(shopDb);
    EXPECT_EQ(shop.value(QStringLiteral("ESTADO")).toInt(), 1);
    EXPECT_EQ(shop.value(QStringLiteral("SITUACION")).toString(), QStringLiteral("Enviado por agencia"));
    m_form.CloseModuleWindows();
    test::settle();
}

namespace {

// An item of a submenu of a window's bar menu picked as its user does: the
// bar menu dropped, the submenu opened from it and the item clicked. False
// when any of them is not there.
bool clickWindowSubmenuItem(QWidget *window, const QString &menuTitle, const QString &subTitle, const QString &itemText)
{
    for (QToolButton *b : window->findChildren<QToolButton *>()) {
        if (!b->menu() || !b->isVisible() || b->text().trimmed() != menuTitle)
            continue;
        for (QAction *sub : b->menu()->actions()) {
            if (!sub->menu() || sub->text().trimmed() != subTitle)
                continue;
            for (QAction *item : sub->menu()->actions()) {
                if (item->text().trimmed() != itemText)
                    continue;
                QMenu *top = b->menu();
                const test::DeferredContext opening = test::NewDeferredContext();
                auto *poll = new QTimer(opening.get());
                poll->setInterval(20);
                QObject::connect(poll, &QTimer::timeout, opening.get(), [poll, top, sub] {
                    if (!top->isVisible())
                        return;
                    poll->stop();
                    QTest::mouseClick(top, Qt::LeftButton, Qt::NoModifier, top->actionGeometry(sub).center());
                });
                poll->start();
                if (!test::ensureActive(b))
                    return false;
                return test::pickFromDroppedMenu(sub->menu(), item, [b] { QTest::mouseClick(b, Qt::LeftButton); });
            }
        }
    }
    return false;
}

} // namespace

// A customer's olives stored: an entry of ten boxes typed ten days ago, an
// exit of four today that bills their storage time, and the storage-time
// billing that turns the period into a delivery note.
void WorkingWeekTest::StoreAndClearGoods()
{
    SCOPED_TRACE("StoreAndClearGoods");
    test::TestDatabase db(m_db->Database());
    const QString warehouse = value(QStringLiteral("SELECT min(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(warehouse.isEmpty());
    test::FxMasterCustomer owner;
    owner.code = 910;
    owner.name = QStringLiteral("Almazara Norte");
    owner.account = QStringLiteral("43000910");
    test::writeCustomer(db, owner);
    test::writeStorageProduct(db, {.code = QStringLiteral("WK-ACEI"), .attribute = QStringLiteral("GRANEL")});
    test::writeStorageTariff(db, {.attribute = QStringLiteral("GRANEL"), .price = QStringLiteral("0.01")});
    SetCompanyParameter(m_db.get(), 1, QStringLiteral("AlmacenCentral"), warehouse);
    ReloadCompanySettings(m_db.get());
    const QDate today = QDate::currentDate();
    newBoxes();

    // Types a document's one line into its grid and saves it.
    const auto typeLine = [&](goodsstorage::TkvMFSDocumentCard *card, const char *units, const char *quantity) {
        TfwDBGrid *grid = card->LinesGrid();
        ASSERT_NE(grid, nullptr);
        const int row = beginRow(grid);
        ASSERT_GE(row, 0);
        const std::pair<const char *, QString> cells[] = {{"Producto", QStringLiteral("WK-ACEI")},
            {"Almacen", warehouse}, {"Partida", QStringLiteral("L7")}, {"Envase", QStringLiteral("CAJA")},
            {"Unidades", QLatin1String(units)}, {"Cantidad", QLatin1String(quantity)}};
        for (const auto &[field, text] : cells) {
            if (walkColumn(grid, field) < 0)
                continue;
            ASSERT_EQ(typeIntoCell(grid, row, field, text), QString()) << field;
            pressInGrid(grid, Qt::Key_Return);
        }
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
        test::settle();
    };

    auto *entry = fromMenu<goodsstorage::TkvMF030>(QStringLiteral("MF030"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(test::clickWindowMenuItem(entry, QStringLiteral("Acci&ones"), QStringLiteral("Nueva Entrada")));
    type(entry, "Cliente", QStringLiteral("910"));
    type(entry, "Fecha", today.addDays(-10).toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar la entrada");
    typeLine(entry, "10", "250");
    noErrors("línea de la entrada");
    const QString entered = entry->Controller()->Header()->Numero->AsString();
    close(entry);

    // A new exit offers to pick the goods from stock: the line is typed instead.
    auto *exit = fromMenu<goodsstorage::TkvMF040>(QStringLiteral("MF040"));
    ASSERT_NE(exit, nullptr);
    {
        const test::DeferredContext picking
            = test::answerModals<goodsstorage::TkvMF047>({[](goodsstorage::TkvMF047 *w) { w->CloseModule(); }});
        ASSERT_TRUE(test::clickWindowMenuItem(exit, QStringLiteral("Acci&ones"), QStringLiteral("Nueva Salida")));
    }
    type(exit, "Cliente", QStringLiteral("910"));
    type(exit, "Fecha", today.toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar la salida");
    m_messages.answer(TfwScriptedMessages::result(mrYes)); // "¿Desea Facturar la Permanencia?"
    typeLine(exit, "4", "100");
    noErrors("línea de la salida");
    const QString left = exit->Controller()->Header()->Numero->AsString();
    EXPECT_EQ(m_messages.texts().filter(QStringLiteral("¿Desea Facturar la Permanencia?")).size(), 1)
        << m_messages.texts().join(u'\n').toStdString();
    close(exit);

    // The ledger of the customer's goods: six boxes left of the lot.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Tipo, Documento, trim_scale(Unidades), trim_scale(Cantidad) FROM MFSMovimientos"
                            " WHERE Empresa = 1 AND Cliente = 910 ORDER BY Tipo")),
        (QStringList {QStringLiteral("0|") + entered + QStringLiteral("|10|250"),
            QStringLiteral("1|") + left + QStringLiteral("|4|100")}));
    // The period of the boxes that left: ten days of 100 kg at 0.01.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Almacen, Partida, Dias, trim_scale(Cantidad), trim_scale(Importe::numeric),"
                            " coalesce(Albaran, '') FROM MFSHistoricoPermanencia WHERE Empresa = 1 AND Cliente = 910")),
        QStringList {warehouse + QStringLiteral("|L7|10|100|10|")});

    // "Facturar Permanencia": the period ticked and billed into a note.
    auto *billing = fromMenu<goodsstorage::TkvMF084>(QStringLiteral("MF084"));
    ASSERT_NE(billing, nullptr);
    ASSERT_TRUE(test::clickButton(billing->NextButton()));
    QTest::mouseClick(billing->CheckAll(), Qt::LeftButton, {}, QPoint(8, billing->CheckAll()->height() / 2));
    test::settle();
    ASSERT_TRUE(test::clickButton(billing->NextButton()));
    auto notes = std::make_shared<int>(-1);
    const test::DeferredContext closing
        = test::whenShown<goodsstorage::TkvMF084A>([notes](goodsstorage::TkvMF084A *list) {
              *notes = list->MainDataSet() ? list->MainDataSet()->RecordCount() : 0;
              list->CloseModule();
          });
    QPointer<goodsstorage::TkvMF084> alive(billing);
    ASSERT_TRUE(test::clickButton(billing->FinishButton()));
    test::waitUntil([&] { return *notes >= 0 && !(alive && alive->isVisible()); });
    EXPECT_EQ(*notes, 1);
    noErrors("facturar la permanencia");
    const QString note
        = value(QStringLiteral("SELECT Albaran FROM MFSHistoricoPermanencia WHERE Empresa = 1 AND Cliente = 910"));
    ASSERT_FALSE(note.isEmpty());
    // The note's heading and the lot's lines; the one priced line bills the period.
    EXPECT_EQ(rows(QStringLiteral("SELECT c.VenCliente, l.Descripcion, trim_scale(l.Importe) FROM AlbaranesVentasCab c"
                                  " JOIN AlbaranesVentasLin l ON l.Empresa = c.Empresa AND l.Numero = c.Numero"
                                  " WHERE c.Empresa = 1 AND c.Numero = '%1' AND l.Importe <> 0")
                       .arg(note)),
        QStringList {QStringLiteral("910|100,0 Kg. x 10 d. x 0,01|10")});
    EXPECT_EQ(value(QStringLiteral("SELECT l.Descripcion FROM AlbaranesVentasLin l WHERE l.Empresa = 1"
                                   " AND l.Numero = '%1' ORDER BY l.Linea LIMIT 1")
                        .arg(note)),
        QStringLiteral("Permanencia Stock"));

    // A container of the same customer: filed in the deposit with its
    // papers received, its goods entered and moved to the port warehouse.
    test::writeContainerTariff(db, QStringLiteral("WKT"), QStringLiteral("Tarifa Semana"));
    test::writeTariffHeading(db, QStringLiteral("0709"), QStringLiteral("Aceitunas"));
    test::writeContainerLocation(db, 0, QStringLiteral("U1"), QStringLiteral("Pasillo 1"));
    test::writeContainerLocation(db, 0, QStringLiteral("U2"), QStringLiteral("Pasillo 2"));
    test::writeWarehouse(db, {.code = QStringLiteral("WK2"), .name = QStringLiteral("Almacen Puerto")});
    exec(QStringLiteral("INSERT INTO Transportistas (Empresa, Codigo, Descripcion) VALUES (1, 'SEUR', 'Seur')"));
    auto *container = fromMenu<customs::TkvGD031>(QStringLiteral("GD031"));
    ASSERT_NE(container, nullptr);
    ASSERT_TRUE(test::clickWindowMenuItem(container, QStringLiteral("Contenedor"), QStringLiteral("Nuevo")));
    const std::pair<const char *, QString> filed[] = {{"Cliente", QStringLiteral("910")},
        {"Tarifa", QStringLiteral("WKT")}, {"Matricula", QStringLiteral("MSKU7070707")},
        {"DVD", QStringLiteral("26ES00460010001")}, {"Producto", QStringLiteral("WK-ACEI")},
        {"PartidaArencelaria", QStringLiteral("0709")}, {"Envase", QStringLiteral("CAJA")},
        {"Bultos", QStringLiteral("5")}, {"Unidades", QStringLiteral("10")}, {"Cantidad", QStringLiteral("200")}};
    for (const auto &[field, text] : filed)
        type(container, field, text);
    // The papers' state is a list of two: a double click steps it on.
    customs::TdcGDAContenedores *card = container->Controller()->Contenedores();
    TfwDBEdit *papers = edit(container, "EstadoDocumentacion");
    ASSERT_NE(papers, nullptr);
    ASSERT_TRUE(test::ensureActive(papers));
    QTest::mouseDClick(papers, Qt::LeftButton, Qt::NoModifier, QPoint(8, papers->height() / 2));
    test::settle();
    ASSERT_EQ(card->EstadoDocumentacion->AsInteger(), 1) << papers->text().toStdString();
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar el contenedor");
    const QString file = card->Numero->AsString();
    ASSERT_FALSE(file.isEmpty());
    ASSERT_EQ(value(QStringLiteral("SELECT EstadoDocumentacion FROM GDAContenedores WHERE Empresa = 1 AND Numero = %1"
                                   " AND Cliente = 910")
                        .arg(file)),
        QStringLiteral("1"));

    // Each movement is typed in its own window, saved and closed; one that
    // will not save is cancelled so the window never stays up. The exit
    // leaves from where the transfer put the goods: the port warehouse's
    // zone and location, as its stock row groups them; it is dated a minute
    // after the transfer, when its window opens.
    const std::pair<const char *, QString> goods[] = {{"Producto", QStringLiteral("WK-ACEI")},
        {"PartidaArencelaria", QStringLiteral("0709")}, {"Envase", QStringLiteral("CAJA")},
        {"Bultos", QStringLiteral("5")}, {"Unidades", QStringLiteral("10")}, {"Cantidad", QStringLiteral("200")}};
    const std::pair<const char *, QString> crew[]
        = {{"OperarioControl", QStringLiteral("7")}, {"Operarios", QStringLiteral("Equipo")}};
    const std::pair<const char *, QString> haulier[]
        = {{"Transportista", QStringLiteral("SEUR")}, {"Matricula", QStringLiteral("1234ABC")},
            {"Conductor", QStringLiteral("Juan")}, {"ConductorNIF", QStringLiteral("12345678Z")}};
    using Typed = std::vector<std::pair<const char *, QString>>;
    const auto join = [](std::initializer_list<Typed> parts) {
        Typed all;
        for (const Typed &p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Typed goodsTyped(std::begin(goods), std::end(goods));
    const Typed crewTyped(std::begin(crew), std::end(crew));
    const Typed haulierTyped(std::begin(haulier), std::end(haulier));
    const struct {
        const char *item;
        Typed typed;
    } movements[] = {
        {"Entrada", join({{{"Almacen", warehouse}, {"Ubicacion", QStringLiteral("U1")}}, crewTyped, haulierTyped})},
        {"Traspaso",
            join({goodsTyped,
                {{"Almacen", warehouse}, {"Ubicacion", QStringLiteral("U1")},
                    {"AlmacenOrigenDestino", QStringLiteral("WK2")},
                    {"AlmacenOrigenDestinoZona", QStringLiteral("Normal")},
                    {"AlmacenOrigenDestinoUbicacion", QStringLiteral("U2")}},
                crewTyped})},
        {"Salida",
            join({goodsTyped,
                {{"Almacen", QStringLiteral("WK2")}, {"Zona", QStringLiteral("Normal")},
                    {"Ubicacion", QStringLiteral("U2")}, {"DVDSalida", QStringLiteral("26ES00460010002")},
                    {"FechaSolicitudAutorizacion", today.toString(QStringLiteral("dd/MM/yyyy"))},
                    {"FechaAutorizado", today.toString(QStringLiteral("dd/MM/yyyy"))}},
                crewTyped, haulierTyped,
                {{"DestinatarioNombre", QStringLiteral("Conservas del Puerto")},
                    {"DestinatarioDireccion", QStringLiteral("Muelle 3")},
                    {"DestinatarioPoblacion", QStringLiteral("Valencia")},
                    {"DestinatarioCP", QStringLiteral("46024")}}})},
    };
    for (const auto &m : movements) {
        SCOPED_TRACE(m.item);
        auto saved = std::make_shared<std::optional<bool>>();
        Typed typed = m.typed;
        if (QLatin1String(m.item) == QLatin1String("Salida"))
            typed.emplace_back(
                "Fecha", QDateTime::currentDateTime().addSecs(60).toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        const test::DeferredContext typing
            = test::answerModals<customs::TkvGD031MBase>({[this, saved, typed](customs::TkvGD031MBase *w) {
                  for (const auto &[field, text] : typed)
                      type(w, field, text);
                  const bool posted = test::clickTool(m_form, "actDataSetPost")
                      && w->Editor()->Movement()->DataSet()->State() == dataset::DataSetState::Browse;
                  if (!posted) {
                      ADD_FAILURE() << "sin guardar: " << m_messages.texts().join(u'\n').toStdString();
                      m_messages.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrNo)});
                      test::clickTool(m_form, "actDataSetCancel");
                  }
                  *saved = posted;
                  if (!w->CloseModule()) {
                      m_messages.answer(TfwScriptedMessages::result(mrNo));
                      w->CloseModule();
                  }
              }});
        ASSERT_TRUE(clickWindowSubmenuItem(
            container, QStringLiteral("Movimientos"), QStringLiteral("Nueva"), QLatin1String(m.item)));
        ASSERT_TRUE(test::waitUntil([saved] { return saved->has_value(); }));
        EXPECT_TRUE(**saved);
        noErrors(m.item);
    }
    // In, moved across in a linked pair and out to the consignee: nothing
    // of it is left in either warehouse.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Linea, Tipo, OrigenDestino, Almacen, coalesce(Zona, -1), Ubicacion,"
                            " CAST(Bultos AS numeric(9,0)), CAST(Cantidad AS numeric(9,0)),"
                            " coalesce(TraspasoVinculado, 0) FROM GDAMovimientos WHERE Empresa = 1 AND Numero = %1"
                            " ORDER BY Linea")
                 .arg(file)),
        (QStringList {QStringLiteral("1|0|0|") + warehouse + QStringLiteral("|-1|U1|5|200|0"),
            QStringLiteral("2|1|3|") + warehouse + QStringLiteral("|-1|U1|5|200|3"),
            QStringLiteral("3|0|3|WK2|0|U2|5|200|2"), QStringLiteral("4|1|2|WK2|0|U2|5|200|0")}));
    EXPECT_EQ(value(QStringLiteral("SELECT DestinatarioNombre FROM GDAMovimientos WHERE Empresa = 1 AND Numero = %1"
                                   " AND Tipo = 1 AND OrigenDestino = 2 AND Fecha IS NOT NULL")
                        .arg(file)),
        QStringLiteral("Conservas del Puerto"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Almacen, sum(CASE Tipo WHEN 0 THEN Bultos ELSE -Bultos END),"
                                  " sum(CASE Tipo WHEN 0 THEN Cantidad ELSE -Cantidad END) FROM GDAMovimientos"
                                  " WHERE Empresa = 1 AND Numero = %1 GROUP BY Almacen"
                                  " HAVING sum(CASE Tipo WHEN 0 THEN Bultos ELSE -Bultos END) <> 0"
                                  " OR sum(CASE Tipo WHEN 0 THEN Cantidad ELSE -Cantidad END) <> 0")
                       .arg(file)),
        QStringList());
    container->Controller()->RefreshStock();
    EXPECT_EQ(container->Controller()->Stock()->Bultos()->AsFloat(), 0.0);
    EXPECT_EQ(container->Controller()->Stock()->Cantidad()->AsFloat(), 0.0);
    close(container);
}

// A purchase order of packaging typed in its card goes to the automated
// warehouse with the link's run ("Importación Mecalux", "Iniciar..."); the
// warehouse receives six of its ten boxes and says so in its output tables
// as the warehouse system does, and the next run serves that part of the
// order into a delivery note that enters the stock, the rest still ordered.
void WorkingWeekTest::SendAWarehouseOrder()
{
    SCOPED_TRACE("SendAWarehouseOrder");
    test::TestDatabase db(m_db->Database());
    const QString warehouse = value(QStringLiteral("SELECT min(Codigo) FROM Almacenes WHERE Empresa = 1"));
    ASSERT_FALSE(warehouse.isEmpty());
    test::writeSupplier(
        db, {.code = 70, .name = QStringLiteral("Envases del Norte"), .accountingGroup = QStringLiteral("NAC")});
    exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
                        " Bloqueado, DimVariantes, GrupoContable, TipoIVA) VALUES (1, 'WK-CAJA', 'Caja de carton',"
                        " 'Envase', 'UD', 0, 0, 0, 'MERC', (SELECT MIN(Nombre) FROM TiposIVA WHERE Empresa = 1))"));
    exec(QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad, CantPorEnvase)"
                        " VALUES (1, 'WK-CAJA', 'UD', 1, 1)"));
    // The warehouse system's database: a stand-in on the tests' server.
    test::WmsDatabase wms;
    const sql::ServerAddress cluster = test::testServer();
    const test::WmsStandInScope standIn(wms.name(), &cluster);
    newBoxes();

    // The order: ten boxes from the supplier, typed into the card.
    auto *card = fromMenu<purchases::TkvPV202>(QStringLiteral("PV202"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Pedido"), QStringLiteral("Nuevo")));
    type(card, "ComProveedor", QStringLiteral("70"));
    noErrors("proveedor del pedido");
    {
        TfwDBGrid *grid = card->LinesGrid();
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(typeNewLine(grid, {{"Producto", QStringLiteral("WK-CAJA")}, {"Cantidad", QStringLiteral("10")}}),
            QString());
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
        test::settle();
    }
    noErrors("pedido de compra");
    const QString order = card->Controller()->Header->Numero->AsString();
    ASSERT_FALSE(order.isEmpty());
    closeWithEscape(card, "el pedido de compra");
    ASSERT_EQ(rows(QStringLiteral("SELECT l.Linea, l.Producto, trim_scale(l.Cantidad), c.Conforme, c.Estado"
                                  " FROM DocumentosComprasLin l JOIN DocumentosComprasCab c ON c.Empresa = l.Empresa"
                                  " AND c.TipoDoc = l.TipoDoc AND c.Numero = l.Numero WHERE l.Empresa = 1"
                                  " AND l.TipoDoc = 2 AND l.Numero = '%1'")
                       .arg(order)),
        QStringList {QStringLiteral("10000|WK-CAJA|10|1|0")});

    // The link's window: one manual run sending purchase orders and taking
    // receptions back, for this company, to the warehouse's site S1.
    auto *link = fromMenu<warehouse::TkvPR910>(QStringLiteral("PR910"));
    ASSERT_NE(link, nullptr);
    TfwDataSheet *sheet = link->DataSheet();
    // Each value typed over what the row shows ("No" turns an exchange off),
    // kept when the next row is clicked or the run starts.
    const std::pair<const char *, const char *> typed[] = {{"Modo", "Manual"}, {"Enviar productos", "No"},
        {"Enviar empresas", "No"}, {"Enviar clientes", "No"}, {"Enviar proveedores", "No"},
        {"Recibir cierres pedidos compra", "No"}, {"Enviar albaranes de venta", "No"}, {"Recibir expediciones", "No"},
        {"Enviar palés", "No"}, {"Enviar movimientos de almacén", "No"}, {"Notificar errores", "No"},
        {"Empresa para maestros", "1"}, {"Empresas para compras", "1"}, {"Site", "S1"}};
    for (const auto &[caption, text] : typed) {
        ASSERT_TRUE(test::showSheetRow(sheet, QString::fromUtf8(caption))) << caption;
        ASSERT_TRUE(test::typeIntoSheet(sheet, QString::fromUtf8(caption), QLatin1String(text))) << caption;
    }
    shot("semana_mecalux");

    // "Iniciar..." opens a run window that runs once: its messages to the end.
    const auto runTheLink = [&]() -> QStringList {
        const qsizetype before = link->RunWindows().size();
        if (!test::clickButton(link->btnStart()))
            return {QStringLiteral("sin botón Iniciar")};
        QStringList said;
        const bool ended = test::waitUntil([&] {
            const QList<warehouse::TkvPR910L *> runs = link->RunWindows();
            if (runs.size() <= before || !runs.last()->Run())
                return false;
            said.clear();
            for (const warehouse::TmxMensajeLista &m : runs.last()->Run()->Messages())
                said << m.Proceso;
            return !said.isEmpty()
                && said.last() == QStringLiteral("Fin del proceso de importación/exportación con Mecalux");
        });
        // A run that never ended, or never started, says what was shown.
        if (!ended)
            for (const TfwMessageRequest &box : newBoxes())
                said << box.text;
        return said;
    };
    // A run that went well lists its two steps between its start and end.
    const QStringList wentWell {QStringLiteral("Inicio del proceso de importación/exportación con Mecalux"),
        QStringLiteral("Exportando pedidos de compra..."), QStringLiteral("Recepcionando pedidos de compra..."),
        QStringLiteral("Fin del proceso de importación/exportación con Mecalux")};
    const QStringList first = runTheLink();
    noErrors("primer envío a Mecalux");
    EXPECT_EQ(first, wentWell);
    // The order, its line and the batch's announcement, one batch.
    EXPECT_EQ(wms.rows(QStringLiteral("ROR01"), {"Site", "RorCode", "RorType", "SupplierCode", "Source"}),
        std::vector<QStringList>(
            {{QStringLiteral("S1"), order, QStringLiteral("Supplier"), QStringLiteral("70"), QStringLiteral("1")}}))
        << first.join(u'\n').toStdString();
    EXPECT_EQ(wms.rows(QStringLiteral("ROR01LINES"), {"LneNumber", "LneItemCode", "LneQtyExpected", "LneQtyUoMCode"}),
        std::vector<QStringList>(
            {{QStringLiteral("10000"), QStringLiteral("WK-CAJA"), QStringLiteral("10"), QStringLiteral("UD")}}));
    const std::vector<QStringList> sent = wms.rows(QStringLiteral("ROR01"), {"Batch"});
    EXPECT_EQ(wms.rows(QStringLiteral("INPUTQUEUE"), {"Batch", "Message"}),
        std::vector<QStringList>({{sent.empty() ? QString() : sent.front().value(0), QStringLiteral("ROR01")}}));

    // The warehouse received six boxes of the order line in one container,
    // lot LW-7, and announces its reception.
    const QString batch = QStringLiteral("REC-WK-1");
    wms.addOutputQueue(
        batch, QStringLiteral("REF01"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const int reception = wms.addRow(QStringLiteral("REF01"),
        {{QStringLiteral("Batch"), batch}, {QStringLiteral("ReceiptCode"), QStringLiteral("R-WK-1")},
            {QStringLiteral("Document"), QStringLiteral("ALB-ENV-1")}, {QStringLiteral("Source"), QStringLiteral("1")},
            {QStringLiteral("Status"), QStringLiteral("Closed")}});
    const int line = wms.addRow(QStringLiteral("REF01LINES"),
        {{QStringLiteral("IdParent"), reception}, {QStringLiteral("LneItemCode"), QStringLiteral("WK-CAJA")}});
    wms.addRow(QStringLiteral("REF01LINESPOTENTIALORDERS"),
        {{QStringLiteral("IdParent"), line}, {QStringLiteral("LneRecOrderCode"), order},
            {QStringLiteral("LneRecOrderNumber"), 10000}});
    wms.addRow(QStringLiteral("REF01STOCKRECEIVEDLINES"),
        {{QStringLiteral("IdParent"), line}, {QStringLiteral("LneStockQty"), QStringLiteral("6")},
            {QStringLiteral("LneStockUoMCode"), QStringLiteral("UD")},
            {QStringLiteral("LneStockAttLot"), QStringLiteral("LW-7")},
            {QStringLiteral("LneStockAttExpDate"), QDate::currentDate().addYears(2)}});

    const QStringList second = runTheLink();
    noErrors("recepción de Mecalux");
    EXPECT_EQ(second, wentWell);
    const QString said = second.join(u'\n');
    // The received part served into a delivery note of the supplier's note
    // number, entering the company's warehouse with the received lot.
    const QString note = value(QStringLiteral("SELECT Numero FROM AlbaranesComprasCab WHERE Empresa = 1"
                                              " AND ComProveedor = 70"));
    ASSERT_FALSE(note.isEmpty()) << said.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT c.ProvAlbaran, l.PedidoCompraLinea, l.Producto, l.Almacen,"
                                  " trim_scale(l.Cantidad), coalesce(l.LibreTexto1, '') FROM AlbaranesComprasCab c"
                                  " JOIN AlbaranesComprasLin l"
                                  " ON l.Empresa = c.Empresa AND l.Numero = c.Numero WHERE c.Empresa = 1"
                                  " AND c.Numero = '%1'")
                       .arg(note)),
        QStringList {QStringLiteral("ALB-ENV-1|20000|WK-CAJA|") + warehouse + QStringLiteral("|6|LW-7")})
        << said.toStdString();
    // The order keeps the four boxes still to come, pending in full again;
    // the six received left it on a line of their own, now the note's.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, trim_scale(Cantidad), trim_scale(CantRecibida),"
                                  " trim_scale(TotCantRecibida), coalesce(LibreTexto1, '') FROM DocumentosComprasLin"
                                  " WHERE Empresa = 1 AND TipoDoc = 2 AND Numero = '%1' ORDER BY Linea")
                       .arg(order)),
        QStringList {QStringLiteral("10000|4|4|0|")})
        << said.toStdString();
    // The stock of the boxes: the delivery note's movement and nothing else.
    EXPECT_EQ(rows(QStringLiteral("SELECT Almacen, trim_scale(sum(Cantidad)) FROM Movimientos WHERE Empresa = 1"
                                  " AND Producto = 'WK-CAJA' GROUP BY Almacen")),
        QStringList {warehouse + QStringLiteral("|6")});
    EXPECT_EQ(value(QStringLiteral("SELECT trim_scale(sum(StockActual)) FROM ProductosStocks WHERE Empresa = 1"
                                   " AND Producto = 'WK-CAJA'")),
        QStringLiteral("6"));
    // The warehouse's announcement is marked processed, and a run after it
    // takes the reception no more.
    const std::vector<QStringList> queue = wms.rows(QStringLiteral("OUTPUTQUEUE"), {"Batch", "ProcessedDate"});
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front().value(0), batch);
    EXPECT_NE(queue.front().value(1), QStringLiteral("<null>"));
    const QStringList third = runTheLink();
    noErrors("otra pasada de Mecalux");
    EXPECT_EQ(third, wentWell);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM AlbaranesComprasCab WHERE Empresa = 1 AND ComProveedor = 70")),
        QStringLiteral("1"))
        << third.join(u'\n').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT trim_scale(sum(Cantidad)) FROM Movimientos WHERE Empresa = 1"
                                   " AND Producto = 'WK-CAJA'")),
        QStringLiteral("6"));
    closeWithEscape(link, "el enlace Mecalux");
    noErrors("cerrar el enlace");
}

} // namespace talvo::endtoend
