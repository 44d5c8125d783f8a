// The week's trading: a day at the till, a web order, goods stored and
// cleared and a warehouse order.
#include <QTest>

#include "framework/data/fwFields.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "pos/ui/TileBoard.h"
#include "pos/ui/kvTP303.h"
#include "pos/ui/kvTP303T.h"
#include "pos/ui/kvTP304.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/endtoend/LabelPrinter.h"
#include "tests/endtoend/WorkingWeek.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TillDayBuilders.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/ui/kvCX020.h"
#include "treasury/ui/kvCX030.h"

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

void WorkingWeekTest::AWebOrderServed()
{
}

void WorkingWeekTest::StoreAndClearGoods()
{
}

void WorkingWeekTest::SendAWarehouseOrder()
{
}

} // namespace talvo::endtoend
