// The stock windows other windows open by class name: each created with the
// key kinds its openers pass, showing a fixture's rows, and giving back what
// its opener reads.
#include <QMetaObject>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>

#include "framework/data/fwDBQuery.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "masterdata/dmProductos.h"
#include "stock/dmMovimientos.h"
#include "shell/core/ViewRegeneration.h"
#include "stock/StockViews.h"
#include "stock/ui/TkvPR002F.h"
#include "stock/ui/TkvPR032.h"
#include "stock/ui/TkvPR901.h"
#include "tests/stock/ui/StockWindowTest.h"

namespace talvo {
namespace {

// Drives the stock windows against one database shared by the suite, whose movements are chosen so
// that the expected stocks can be worked out by hand. Modal windows are operated from a zero-delay
// timer queued before the blocking call, so the steps run inside the modal loop and must end by
// closing the window. Grid texts are then compared with the fixture's sums, and the picked value
// with what the opener receives. Tests that write rows or register regenerations undo that at
// their end, because the database and the registrations outlive a single test.
class StockWindowsTest : public test::StockWindowTest<StockWindowsTest> {
protected:
    // Runs once for the suite, so each test reads the same rows and a test that changes them has
    // to restore them.
    static void SetUpTestSuite()
    {
        // Units of Tipo 0 add and those of Tipo 1 subtract: batch L1 in A1 is 10 - 4 = 6, and A2
        // holds 5 + 3 + 2 - 2 = 8. Batch CERO nets 2 - 2 = 0, to prove that a used-up batch is not
        // listed. The final UPDATE inserts nothing, so it relies on the A1 row of ProductosStocks
        // being there once the movements are in.
        OpenStockDatabase(QStringLiteral("stock_ui_windows"),
            QStringLiteral(
                "INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (1, 'C', 'Camisa'), (2, 'C', 'Camisa 2');"
                " INSERT INTO Almacenes (Empresa, Codigo, Descripcion, Activo) VALUES (1, 'A1', 'Uno', 1),"
                " (1, 'A2', 'Dos', 1);"
                " INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Atributo1, Atributo2,"
                " NumeroSerie, FechaCaducidad, Unidades) VALUES"
                " (1, '2024-01-10', 0, 0, 'C', 'A1', 'AZUL', 'M', 'L1', '2024-12-31', 10),"
                " (1, '2024-02-01', 1, 5, 'C', 'A1', 'AZUL', 'M', 'L1', '2024-12-31', 4),"
                " (1, '2024-01-10', 0, 0, 'C', 'A2', 'AZUL', 'L', 'L2', '2024-06-30', 5),"
                " (1, '2024-01-10', 0, 0, 'C', 'A2', 'ROJO', 'M', '', NULL, 3),"
                " (1, '2024-01-10', 0, 0, 'C', 'A2', 'ROJO', 'M', 'CERO', '2024-12-31', 2),"
                " (1, '2024-01-11', 1, 0, 'C', 'A2', 'ROJO', 'M', 'CERO', '2024-12-31', 2),"
                " (2, '2024-01-10', 0, 0, 'C', 'B9', '', '', '', NULL, 7);"
                " UPDATE ProductosStocks SET StockMinimo = 2, Ubicacion = 'P-1' WHERE Empresa = 1 AND Almacen ="
                " 'A1'"));
        // The pending quantities are written straight into their summary tables, with no orders
        // behind them. Company 2 gets 40 against 4 in company 1, so a mix-up of companies shows in
        // the figures.
        s_db->exec(QStringLiteral(
            "INSERT INTO VistaProductosPdtServir (Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, "
            "Unidades,"
            " Lineas) VALUES (1, 'A1', 'C', '', '', '', 4, 1), (2, 'B9', 'C', '', '', '', 40, 1);"
            " INSERT INTO VistaProductosPdtRecibir (Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3,"
            " Unidades, Lineas) VALUES (1, 'A2', 'C', '', '', '', 1, 1)"));
    }
    // Moves the list to the row whose column reads `value`.
    static void goTo(TkvStockRowsWindow *w, const QString &column, const QString &value)
    {
        // These are the window's own rows, so stopping here leaves its current row on the match,
        // ready for SelectRow. An empty value matches the row without a batch.
        TfwQuery *rows = w->Rows();
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(column)->AsString() == value)
                return;
        // The failure is not fatal: the caller goes on with the rows past their end.
        ADD_FAILURE() << "no row " << value.toStdString();
    }
};

// Checks that the ways of passing product and warehouse lead to the same list, and that the
// warehouse changes the marking of rows but not which ones are listed.
TEST_F(StockWindowsTest, BatchPickerByItsOpenersKeysGivesBatchExpiryWarehouseAndStock)
{
    // The row without expiry comes first, then the earlier date. CERO is missing because its stock
    // is zero.
    const QStringList allRows {
        QStringLiteral("||A2|3"), QStringLiteral("L2|30-06-2024|A2|5"), QStringLiteral("L1|31-12-2024|A1|6")};
    // The result holds batch, expiry, warehouse and stock in that order; silver holds one flag for
    // each listed row, in list order.
    struct Case {
        const char *name;
        QVariant key;
        QString setProduct, setWarehouse;
        QString pick; // batch of the row picked
        QVariantList result;
        QList<bool> silver;
    };
    // With A1 given, the two A2 rows are flagged and the A1 row is not: true, true, false. With A2
    // it is the reverse, and with no warehouse no row is flagged. An empty pick chooses the row
    // without a batch, whose expiry comes back as a null date.
    const QList<Case> cases {
        {"SetProducto and SetAlmacen", QVariant(), QStringLiteral("C"), QStringLiteral("A1"), QStringLiteral("L1"),
            {QStringLiteral("L1"), QDateTime(QDate(2024, 12, 31), QTime(0, 0)), QStringLiteral("A1"), 6.0},
            {true, true, false}},
        {"SetProducto alone", QVariant(), QStringLiteral("C"), QString(), QString(),
            {QString(), QDateTime(), QStringLiteral("A2"), 3.0}, {false, false, false}},
        {"product key", QStringLiteral("C"), QString(), QString(), QStringLiteral("L2"),
            {QStringLiteral("L2"), QDateTime(QDate(2024, 6, 30), QTime(0, 0)), QStringLiteral("A2"), 5.0},
            {false, false, false}},
        {"[product, warehouse] key", QVariantList {QStringLiteral("C"), QStringLiteral("A2")}, QString(), QString(),
            QStringLiteral("L2"),
            {QStringLiteral("L2"), QDateTime(QDate(2024, 6, 30), QTime(0, 0)), QStringLiteral("A2"), 5.0},
            {false, false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A guarded pointer, because the form is read again after the modal loop and the test must
        // notice if it was deleted by then.
        QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvPR002F"));
        // Other areas reach the setters by name.
        if (!c.setProduct.isEmpty()) {
            ASSERT_TRUE(QMetaObject::invokeMethod(form, "SetProducto", Q_ARG(QString, c.setProduct)));
        }
        if (!c.setWarehouse.isEmpty()) {
            ASSERT_TRUE(QMetaObject::invokeMethod(form, "SetAlmacen", Q_ARG(QString, c.setWarehouse)));
        }
        // The link's key is left untouched in the setter cases, so that the setters alone supply
        // the product.
        if (!c.key.isNull())
            form->Link()->KeyValue = c.key;
        QStringList rows;
        QList<bool> silver;
        // As the timer's context object it cancels a call still pending when the case ends, since
        // the lambda refers to locals of this iteration.
        QObject caseScope;
        QTimer::singleShot(0, &caseScope, [&] {
            auto *picker = static_cast<TkvPR002F *>(form.data());
            rows = test::GridRows(picker->Grid());
            // This walk moves the current row to the end, so the row to pick is looked up after
            // it.
            for (picker->Rows()->First(); !picker->Rows()->Eof(); picker->Rows()->Next())
                silver << picker->IsOtherWarehouseRow();
            goTo(picker, QStringLiteral("NumeroSerie"), c.pick);
            picker->SelectRow();
        });
        EXPECT_EQ(form->ShowModuleModal(), int(mrOk));
        EXPECT_EQ(rows, allRows);
        EXPECT_EQ(silver, c.silver);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->Link()->ResultValue.toList(), c.result);
        // The same four values must also be readable as properties by name, for openers that don't
        // use the result list.
        EXPECT_EQ(form->property("Lote"), c.result[0]);
        EXPECT_EQ(form->property("FechaCaducidad"), c.result[1]);
        EXPECT_EQ(form->property("Almacen"), c.result[2]);
        EXPECT_EQ(form->property("SelectedStock"), c.result[3]);
        form->Free();
    }
}

// A product code and a list holding just that code must give the same three pages.
TEST_F(StockWindowsTest, StocksTabsShowWarehouseBatchAndVariantRows)
{
    const QList<QVariant> keys {QStringLiteral("C"), QVariantList {QStringLiteral("C")}};
    for (const QVariant &key : keys) {
        QList<QStringList> pages;
        QStringList tabs;
        const QVariant result = openModal(QStringLiteral("TkvPR032"), key, [&](TfwModuleForm *form) {
            auto *w = static_cast<TkvPR032 *>(form);
            tabs = w->GetTabs();
            // RowsPage follows the current tab, so each page is read after its switch has settled
            // and before the next one.
            for (int i = 0; i < 3; ++i) {
                w->SetTabIndex(i);
                test::settle();
                pages << test::GridRows(w->RowsPage()->Grid());
            }
            // Outside "LOOKUP" picking a row keeps the window open.
            w->RowsPage()->SelectRow();
            EXPECT_TRUE(w->isVisible());
            w->CloseModule();
        });
        EXPECT_EQ(
            tabs, QStringList({QStringLiteral("Almacenes"), QStringLiteral("Lotes"), QStringLiteral("Variantes")}));
        // Stops here if the window never showed, as the pages are indexed below.
        ASSERT_EQ(pages.size(), 3);
        // A1 has stock 6, location P-1, minimum 2 and 4 pending to serve; A2 has stock 8 and 1
        // pending to receive. Zero quantities read as blanks.
        EXPECT_EQ(pages[0], QStringList({QStringLiteral("A1|6|P-1|2|4|"), QStringLiteral("A2|8||||1")}));
        // Ordered by warehouse and then batch, unlike the batch picker, and again without CERO.
        EXPECT_EQ(pages[1],
            QStringList({QStringLiteral("A1|L1|31-12-2024|6"), QStringLiteral("A2|||3"),
                QStringLiteral("A2|L2|30-06-2024|5")}));
        // Batches are added up within a variant: ROJO M in A2 is 3 + 2 - 2 = 3.
        EXPECT_EQ(pages[2],
            QStringList(
                {QStringLiteral("A1|AZUL|M||6"), QStringLiteral("A2|AZUL|L||5"), QStringLiteral("A2|ROJO|M||3")}));
        // Picking a row in this mode leaves no result behind for the opener.
        EXPECT_TRUE(result.isNull());
    }
}

// Each tab has to give the warehouse, whatever else its rows are split by.
TEST_F(StockWindowsTest, StocksInLookupModeGiveThePickedRowsWarehouse)
{
    for (int tab : {0, 1, 2}) {
        SCOPED_TRACE(tab);
        QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvPR032"));
        // The mode and the key are set before the window is shown modally.
        form->Link()->SetMode(QStringLiteral("LOOKUP"));
        form->Link()->KeyValue = QStringLiteral("C");
        QObject caseScope;
        QTimer::singleShot(0, &caseScope, [&] {
            auto *w = static_cast<TkvPR032 *>(form.data());
            w->SetTabIndex(tab);
            test::settle();
            // The last row is in A2 on each tab and the first in A1, so a result that ignored the
            // move would differ.
            w->RowsPage()->GetGridDataSet()->Last();
            w->RowsPage()->SelectRow();
        });
        EXPECT_EQ(form->ShowModuleModal(), int(mrOk));
        ASSERT_TRUE(form);
        EXPECT_EQ(form->Link()->ResultValue.toString(), QStringLiteral("A2"));
        form->Free();
    }
}

// A [company, product] list chooses the company, while a plain code falls back on the session's
// company 1.
TEST_F(StockWindowsTest, WarehouseStocksOfTheKeysCompanyAndThePickedWarehouse)
{
    struct Case {
        const char *name;
        QVariant key;
        QString productName;
        QStringList rows;
        QString picked; // the last row's warehouse
    };
    const QStringList ownRows {QStringLiteral("A1|6|P-1|2|4|"), QStringLiteral("A2|8||||1")};
    const QList<Case> cases {
        {"another company", QVariantList {2, QStringLiteral("C")}, QStringLiteral("Camisa 2"),
            {QStringLiteral("B9|7|||40|")}, QStringLiteral("B9")},
        {"the current company", QVariantList {1, QStringLiteral("C")}, QStringLiteral("Camisa"), ownRows,
            QStringLiteral("A2")},
        {"a product code", QStringLiteral("C"), QStringLiteral("Camisa"), ownRows, QStringLiteral("A2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList rows, hidden;
        QString caption, productName;
        const QVariant result = openModal(QStringLiteral("TkvPR032E"), c.key, [&](TfwModuleForm *form) {
            auto *w = static_cast<TkvPR032E *>(form);
            rows = test::GridRows(w->Grid());
            caption = w->ModuleCaption();
            productName = w->Products()->Nombre->AsString();
            // Collects the fields that are not visible, in this order, so the comparison below
            // fails if either one becomes visible.
            for (dataset::Field *f :
                std::initializer_list<dataset::Field *> {w->Stocks()->CosteMedio, w->Stocks()->CALValorExistencias})
                if (!f->Visible())
                    hidden << f->FieldName();
            // For company 2 the last row is its single one, B9; for company 1 it is A2.
            w->GetGridDataSet()->Last();
            w->SelectRow();
        });
        EXPECT_EQ(caption, QStringLiteral("Stocks"));
        EXPECT_EQ(productName, c.productName);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(hidden, QStringList({QStringLiteral("CosteMedio"), QStringLiteral("CALValorExistencias")}));
        EXPECT_EQ(result.toString(), c.picked);
    }
}

// Rows are kept on the window's own connection, in the company shown.
TEST_F(StockWindowsTest, WarehouseStockRowsAddedAndChangedBelongToTheCompanyShown)
{
    auto *w = static_cast<TkvPR032E *>(CreateModule(QStringLiteral("TkvPR032E")));
    w->Link()->KeyValue = QVariantList {2, QStringLiteral("C")};
    w->ShowModule();
    test::settle();
    TdcProductosStocks *stocks = w->Stocks();
    // The window must not share the fixture's connection, so what it posts is checked below
    // through a different one.
    EXPECT_NE(stocks->Connection(), m_conn.get());
    // B9 is the one row of company 2, so the edit lands on it without any positioning.
    stocks->Edit();
    stocks->Ubicacion->setAsString(QStringLiteral("Z-9"));
    stocks->Post();
    // Company and product are not filled in here: the query below finds B1 under company 2 and
    // product C only if the window supplied both.
    stocks->Append();
    stocks->Almacen->setAsString(QStringLiteral("B1"));
    stocks->StockMinimo->setAsCurrency(Currency::fromInt(3));
    stocks->Post();
    w->CloseModule();
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Empresa, Almacen, COALESCE(Ubicacion, ''), StockMinimo FROM"
                                      " ProductosStocks WHERE Producto = 'C' AND Almacen IN ('B1', 'B9') ORDER BY"
                                      " Almacen")));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toString(), q.value(2).toString())
                    .arg(q.value(3).toDouble());
    // B1 keeps an empty location and its minimum of 3; B9 has the new location and its minimum
    // still at 0.
    EXPECT_EQ(rows, QStringList({QStringLiteral("2|B1||3"), QStringLiteral("2|B9|Z-9|0")}));
    // Puts the shared rows back, as the test of the key's company expects B9 alone and without a
    // location.
    s_db->exec(QStringLiteral("DELETE FROM ProductosStocks WHERE Almacen = 'B1';"
                              " UPDATE ProductosStocks SET Ubicacion = NULL WHERE Almacen = 'B9'"));
}

// The button of the stock, average cost and pending columns opens that
// column's line report, not modal, on the product and the row's warehouse.
TEST_F(StockWindowsTest, WarehouseStockColumnButtonsOpenTheirReportsOnTheRowsWarehouse)
{
    // Class name, key and modal flag of each request; the recording opener opens nothing.
    QList<std::tuple<QString, QVariant, bool>> opened;
    SetModuleWindowOpener([&](const QString &className, const QVariant &key, bool modal) {
        opened << std::tuple {className, key, modal};
        return QVariant();
    });
    auto *w = static_cast<TkvPR032E *>(CreateModule(QStringLiteral("TkvPR032E")));
    w->Link()->KeyValue = QVariantList {1, QStringLiteral("C")};
    w->ShowModule();
    test::settle();
    TfwDBGrid *grid = w->Grid();
    // A stored layout may show the hidden average cost.
    grid->Columns().add()->setFieldName(QStringLiteral("CosteMedio"));
    grid->LayoutChanged();
    grid->DoLayoutChanged();
    const struct {
        const char *field;
        const char *report;
        bool hidden;
    } buttons[] {{"StockActual", "TkvPR002S", false}, {"CosteMedio", "TkvPR002H", true},
        {"StockPdtServir", "TkvPR002P", false}, {"StockPdtRecibir", "TkvPR002R", false}};
    // Positions are looked up by field, as they depend on the grid's layout; -1 means the field
    // has no column.
    auto columnOf = [&](const QString &field) {
        for (int i = 0; i < grid->ColumnCount(); ++i)
            if (grid->ColumnAt(i)->FieldName() == field)
                return i;
        return -1;
    };
    // Puts the rows on A2, which is also row 1 of the grid model used below, so both agree on the
    // warehouse expected in the key.
    w->GetGridDataSet()->Last();
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.field);
        const int column = columnOf(QLatin1String(b.field));
        ASSERT_GE(column, 0);
        grid->setCurrentIndex(grid->model()->index(1, column));
        // Emptied for each button, so that the size check counts this click alone.
        opened.clear();
        if (b.hidden) {
            // A hidden field's cells open no editor: the grid's hook alone.
            EXPECT_EQ(grid->ColumnAt(column)->ButtonStyle(), TColumn::cbsEllipsis);
            grid->OnEditButtonClick();
        } else {
            // The in-place editor is fetched after the events have settled, and its button is
            // pressed as a user would.
            grid->ShowEditor();
            test::settle();
            auto *editor = qobject_cast<TfwDBGridInplaceEdit *>(grid->InplaceEditor());
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(editor->HasEllipsisButton());
            editor->ButtonClick();
        }
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(std::get<0>(opened[0]), QLatin1String(b.report));
        EXPECT_EQ(std::get<1>(opened[0]), QVariant(QVariantList {QStringLiteral("C"), QStringLiteral("A2")}));
        EXPECT_FALSE(std::get<2>(opened[0]));
        grid->CloseEditor();
    }
    // Other columns have no button.
    for (const char *field : {"Almacen", "Ubicacion", "StockMinimo"})
        EXPECT_NE(grid->ColumnAt(columnOf(QLatin1String(field)))->ButtonStyle(), TColumn::cbsEllipsis) << field;
    // Pressing the buttons must not leave the row in edit state.
    EXPECT_TRUE(grid->DataSet()->State() == dataset::DataSetState::Browse);

    // Through the program's opener: the stock detail opens as a window of
    // its own; a report not built yet gives the opener's message.
    InstallModuleWindowOpener();
    w->OpenColumnReport(QStringLiteral("StockActual"));
    test::settle();
    TfwModuleForm *detail = nullptr;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *form = qobject_cast<TfwModuleForm *>(widget); form && form->ClassName() == "TkvPR002S")
            detail = form;
    // Fatal, because the window is dereferenced next.
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->Shown());
    EXPECT_EQ(detail->ModuleCaption(), QStringLiteral("Detalle Stock Producto: C"));
    detail->CloseModule();
    // The opener's exception has to pass through OpenColumnReport to the caller with its message
    // intact.
    try {
        w->OpenColumnReport(QStringLiteral("StockPdtServir"));
        ADD_FAILURE() << "no error";
    } catch (const EClassNotFound &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se encuentra la clase TkvPR002P"));
    }
    w->CloseModule();
}

TEST_F(StockWindowsTest, RecalculateStocksRunsEveryStockRegenerationOnItsOwnConnection)
{
    QStringList ran;
    QList<TfwConnection *> connections;
    // The name is captured by value because the returned function outlives this call; the two
    // lists are captured by reference and must outlive the registration.
    auto record = [&](const char *name) {
        return [&, name](TfwConnection &connection) {
            ran << QString::fromLatin1(name);
            connections << &connection;
        };
    };
    RegisterStockViewRegenerations();
    RegisterViewRegeneration(TViewRegeneration::RegenerateMFSStockView, record("MFS"));
    RegisterViewRegeneration(TViewRegeneration::RegenerateRentalStockView, record("Alquiler"));
    // Emptied first, so that rows found afterwards can only come from the regeneration.
    s_db->exec(QStringLiteral("DELETE FROM VistaProductosStocks"));

    auto *w = static_cast<TkvPR901 *>(OpenModule(QStringLiteral("TkvPR901")));
    test::settle();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recalcular Stocks"));
    EXPECT_EQ(w->btnStart()->text(), QStringLiteral("Iniciar Regeneración"));
    // One answer for the button's closing message and one for the separate rental run further
    // down.
    boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::enter()});
    w->btnStart()->click();
    EXPECT_EQ(ran, QStringList({QStringLiteral("MFS"), QStringLiteral("Alquiler")}));
    for (TfwConnection *c : connections)
        EXPECT_NE(c, m_conn.get());
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM VistaProductosStocks")) && q.next());
    // Seven rows, as many as the fixture has movements, those of company 2 included.
    EXPECT_EQ(q.value(0).toInt(), 7) << "the stock summary was rebuilt";
    ran.clear();
    // Run directly, it must call the rental regeneration and no other recorded one.
    w->RegenerateRentalStock();
    EXPECT_EQ(ran, QStringList({QStringLiteral("Alquiler")}));
    EXPECT_EQ(boxes.texts(),
        QStringList({QStringLiteral("Proceso Finalizado Correctamente."),
            QStringLiteral("Proceso Finalizado Correctamente.")}));
    // Empty functions replace the recorders, which refer to locals of this test.
    RegisterViewRegeneration(TViewRegeneration::RegenerateMFSStockView, {});
    RegisterViewRegeneration(TViewRegeneration::RegenerateRentalStockView, {});
    w->Free();
}

} // namespace
} // namespace talvo
