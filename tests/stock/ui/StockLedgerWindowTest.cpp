// The product ledger window: opened by class name with each key kind its
// openers pass, its rows by date and number with the running stock.
#include "stock/ui/kvPR030.h"

#include <QLineEdit>
#include <QPushButton>

#include "tests/stock/ui/StockWindowTest.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// The movements are written once and both tests only read them, so there is no reset between
// tests. A test that added movements would change the running stock expected by the other.
class StockLedgerWindowTest : public test::StockWindowTest<StockLedgerWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        // The rows are out of date order on purpose. Numbers 20 and 9 share 2024-01-05, so the
        // number has to break the tie and 9 comes first. The A2 row and the row of company 2 would
        // raise the stock if the warehouse or company filter failed.
        OpenStockDatabase(QStringLiteral("stock_ui_pr030"),
            QStringLiteral(
                "INSERT INTO Movimientos (Empresa, Numero, Fecha, Tipo, Origen, Documento, Producto, Almacen,"
                " NumeroSerie, FechaCaducidad, Unidades) VALUES"
                " (1, 20, '2024-01-05', 1, 5, 'V7', 'P1', 'A1', 'L1', '2025-01-01', 4),"
                " (1, 21, '2024-01-01', 0, 4, 'C3', 'P1', 'A1', 'L1', '2025-01-01', 10),"
                " (1, 22, '2024-01-03', 0, 1, '1000001', 'P1', 'A1', 'L2', NULL, 2.5),"
                " (1, 9, '2024-01-05', 0, 2, '2000004', 'P1', 'A1', 'L2', NULL, 1),"
                " (1, 23, '2024-01-02', 0, 4, 'C4', 'P1', 'A2', 'L1', '2025-01-01', 50),"
                " (2, 24, '2024-01-02', 0, 4, 'C5', 'P1', 'A1', 'L1', '2025-01-01', 70)"));
        test::FxProduct product;
        product.code = QStringLiteral("P1");
        product.name = QStringLiteral("Tornillo");
        test::writeProduct(*s_db, product);
    }
};

TEST_F(StockLedgerWindowTest, ShowsTheMovementsOfEachKeyKindWithTheRunningStock)
{
    // Fecha|Origen|Documento|Almacén|Lote|Caducidad|Descripción|Entradas|Salidas|Stock
    struct Case {
        const char *name;
        QVariant key;
        QStringList rows;
        QString caption;
    };
    // The stock column adds up over the rows shown: 10 + 2.5 + 1 - 4 = 9.5 for the warehouse, but
    // 10 - 4 = 6 for batch L1 alone. A 0 in place of the expiry selects the movements without one.
    // An unknown product gives no rows, and its caption carries the code without a name.
    const QList<Case> cases {
        {"product and warehouse", QVariantList {"P1", "A1"},
            {"01-01-2024|Compra|C3|A1|L1|01-01-2025||10,00||10,00", "03-01-2024|Regulariz|A000001|A1|L2|||2,50||12,50",
                "05-01-2024|Traspaso|B000004|A1|L2|||1,00||13,50", "05-01-2024|Venta|V7|A1|L1|01-01-2025|||4,00|9,50"},
            "Extracto Movimientos: P1 Tornillo (A1)"},
        {"batch and expiry", QVariantList {"P1", "A1", "L1", QDateTime(QDate(2025, 1, 1), QTime(0, 0))},
            {"01-01-2024|Compra|C3|A1|L1|01-01-2025||10,00||10,00", "05-01-2024|Venta|V7|A1|L1|01-01-2025|||4,00|6,00"},
            "Extracto Movimientos: P1 Tornillo (A1)"},
        {"batch without expiry", QVariantList {"P1", "A1", "L2", 0},
            {"03-01-2024|Regulariz|A000001|A1|L2|||2,50||2,50", "05-01-2024|Traspaso|B000004|A1|L2|||1,00||3,50"},
            "Extracto Movimientos: P1 Tornillo (A1)"},
        {"unknown product", QVariantList {"NO", "A1"}, {}, "Extracto Movimientos: NO (A1)"},
    };
    for (const Case &c : cases) {
        QStringList rows;
        QString caption;
        // Rows and caption are copied out inside the callback, before CloseModule, because the
        // window is not to be used once openModal has returned.
        openModal(QStringLiteral("TkvPR030"), c.key, [&](TfwModuleForm *form) {
            auto *ledger = static_cast<TkvPR030 *>(form);
            rows = test::GridRows(ledger->Grid());
            caption = ledger->ModuleCaption();
            ledger->CloseModule();
        });
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(caption, c.caption) << c.name;
    }
}

TEST_F(StockLedgerWindowTest, OpenedWithoutAProductTheBarChoosesIt)
{
    // As the menu opens it: no key, nothing shown yet.
    TfwModuleForm *form = CreateModule(QStringLiteral("TkvPR030"));
    form->ShowModule();
    test::settle();
    auto *ledger = static_cast<TkvPR030 *>(form);
    EXPECT_TRUE(ledger->ProductEdit()->isVisibleTo(ledger));
    EXPECT_TRUE(test::GridRows(ledger->Grid()).isEmpty());
    struct Case {
        const char *product, *warehouse;
        int rows; // after the choice
        QString warning;
    };
    // The cases run in order on one window, so each starts from the rows the previous one left:
    // the unknown product still shows the 4 rows of P1 in A1. Without a warehouse the A2 movement
    // joins them, 4 + 1 = 5, and the row of company 2 stays out.
    const Case cases[] {
        {"", "A1", 0, QStringLiteral("Indique el producto del que desea ver el extracto.")}, {"P1", "A1", 4, {}},
        {"NO", "A1", 4, QStringLiteral("No existe el producto: NO")}, // the rows shown stay
        {"p1", "", 5, {}}, // every warehouse; codes compare without case
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.product);
        // boxes keeps the messages of earlier cases, so the count taken before the click separates
        // those this case raises.
        const qsizetype before = boxes.messages.size();
        ledger->ProductEdit()->setText(QString::fromUtf8(c.product));
        ledger->WarehouseEdit()->setText(QString::fromUtf8(c.warehouse));
        ledger->ShowButton()->click();
        test::settle();
        EXPECT_EQ(test::GridRows(ledger->Grid()).size(), c.rows);
        const QStringList shown = boxes.texts().mid(before);
        EXPECT_EQ(shown, c.warning.isEmpty() ? QStringList() : QStringList {c.warning});
    }
    // The caption keeps the code as it was typed, with the name found for it, and has no brackets
    // when no warehouse is given.
    EXPECT_EQ(ledger->ModuleCaption(), QStringLiteral("Extracto Movimientos: p1 Tornillo"));
    ledger->Free();
}

} // namespace
} // namespace talvo
