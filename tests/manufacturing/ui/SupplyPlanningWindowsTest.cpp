// The supply order card with its docked links grid, the planning calendar
// and the production order lists it and the stock screens open, offscreen.
#include <QAction>
#include <QApplication>
#include <QTimer>

#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwCalendar.h"
#include "manufacturing/ProductionCalendar.h"
#include "manufacturing/ProductionOrderLists.h"
#include "manufacturing/dmOrdenesAprovisionamiento.h"
#include "manufacturing/kvPR590.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/kvPR581DD.h"
#include "manufacturing/ui/kvPR585.h"
#include "manufacturing/ui/kvPR590.h"
#include "framework/util/fwClass.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo {
namespace {

// The seeded orders carry this day. The order added by the explorer test uses 2031-04-01 instead,
// so it can't slip into the day's list whichever test runs first.
const QDate kListDay(2031, 3, 12);

// The suite's warehouses, kit and orders are written once and shared. Some tests run the list
// reports directly with a set of filters and compare the first column; others open the calendar or
// the supply card and look at the state or the filters they pass on. Both ways meet in the day's
// detail: one test checks which orders its filters select, another that the window really sends
// them.
class SupplyPlanningWindowsTest : public test::AreaWindowTest<SupplyPlanningWindowsTest, manufacturing::RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("supply_planning_ui"));
        // Two warehouses form the group NORTE and one SUR, so choosing "Grupo: NORTE" has to turn
        // into the filter "A1|A2".
        for (const char *code : {"A1", "A2"})
            test::writeWarehouse(*s_db, {.code = QString::fromLatin1(code), .group = QStringLiteral("NORTE")});
        test::writeWarehouse(*s_db, {.code = QStringLiteral("B1"), .group = QStringLiteral("SUR")});
        test::writeProductionKit(*s_db, {.code = QStringLiteral("K")});
        // OP1 and OP2 are the ones the day's detail must find. Each of the others fails on one
        // point only: OP3 by its warehouse B1, OP4 by its state 2, OP5 by its kind 1. If one
        // filter stopped working, exactly one extra order would show up.
        const struct {
            const char *number;
            const char *warehouse;
            int state;
            int kind;
        } orders[]
            = {{"OP1", "A1", 0, 0}, {"OP2", "A2", 1, 0}, {"OP3", "B1", 0, 0}, {"OP4", "A1", 2, 0}, {"OP5", "A1", 0, 1}};
        for (const auto &o : orders)
            test::writeProductionOrder(*s_db,
                {.number = QString::fromLatin1(o.number),
                    .kit = QStringLiteral("K"),
                    .warehouse = QString::fromLatin1(o.warehouse),
                    .date = kListDay.toString(Qt::ISODate),
                    .state = o.state,
                    .kind = o.kind});
    }

    static TfwContext listContext()
    {
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        return c;
    }

    // The first column of the listed rows, with the filters set.
    static QStringList listed(reports::TfwQueryLineReport &list, const QList<TProductionDayFilter> &filters)
    {
        for (const TProductionDayFilter &f : filters) {
            // The filters must already exist in the report, as this only looks them up. An unknown
            // table or field fails the test with the field's name, and the run goes on without
            // that filter.
            TfwQueryFilter *filter = list.Filters()->Find(f.Table, f.Field);
            EXPECT_NE(filter, nullptr) << f.Field.toStdString();
            if (filter)
                filter->Expression = f.Value;
        }
        // Has to be in place before Run and stay alive while the rows are read, hence a local of
        // the whole function.
        test::ScreenViewer viewer;
        list.Run();
        // Rows beginning with "B:" are left out. From the others only the text before the first
        // "|" is kept, so "OP1|x" gives "OP1". A run with no line report gives an empty list,
        // which then fails the caller's comparison.
        QStringList first;
        if (list.LineReport())
            for (const QString &row : test::screenRows(*list.LineReport()))
                if (!row.startsWith(QLatin1String("B:")))
                    first << row.section(u'|', 0, 0);
        return first;
    }
};

// The day's detail lists exactly the open normal orders of the day and
// warehouses its four filters name.
TEST_F(SupplyPlanningWindowsTest, DayFiltersListTheDaysOpenOrders)
{
    TqrOrdenesProduccionLista list(m_conn.get(), listContext());
    // The filters come from the program's own ProductionDayFilters, not from a copy in the test,
    // so a change there is checked against real orders.
    EXPECT_EQ(listed(list, ProductionDayFilters(kListDay, QStringLiteral("A1|A2"))), (QStringList {"OP1", "OP2"}));
}

// What the product explorer opens: the launched orders of a kit and
// warehouse, and the components launched orders still have to consume.
TEST_F(SupplyPlanningWindowsTest, ExplorerListsShowLaunchedOrdersAndPendingComponents)
{
    const QString head = QStringLiteral("OrdenesProduccionCab");
    TqrOrdenesProduccionLista orders(m_conn.get(), listContext());
    // With kit K and warehouse A2, only OP2 remains, and its state 1 must match the filter's
    // "Lanzada".
    EXPECT_EQ(listed(orders,
                  {{head, QStringLiteral("CodConjunto"), QStringLiteral("K")},
                      {head, QStringLiteral("AlmacenProduccion"), QStringLiteral("A2")},
                      {head, QStringLiteral("Estado"), QStringLiteral("Lanzada")}}),
        QStringList {"OP2"});

    test::writeProductionOrder(*s_db,
        {.number = QStringLiteral("OPC"),
            .kit = QStringLiteral("K"),
            .warehouse = QStringLiteral("A1"),
            .date = QStringLiteral("2031-04-01"),
            .state = 1});
    const struct {
        int line;
        const char *product;
        const char *warehouse;
        const char *needed;
        const char *consumed;
    } lines[] = {{10000, "C1", "A1", "4", "1"}, {20000, "C1", "A1", "2", "2"}, {30000, "C1", "A2", "5", "0"},
        {40000, "C2", "A1", "3", "0"}};
    for (const auto &l : lines)
        test::writeConsumptionLine(*s_db, QStringLiteral("OPC"),
            {.line = l.line,
                .product = QString::fromLatin1(l.product),
                .needed = QString::fromLatin1(l.needed),
                .consumed = QString::fromLatin1(l.consumed),
                .date = QStringLiteral("2031-04-01"),
                .warehouse = QString::fromLatin1(l.warehouse)});
    TqrComponentesPdtConsumir components(m_conn.get(), listContext());
    const QString con = QStringLiteral("OrdenesProduccionCon");
    EXPECT_EQ(listed(components,
                  {{con, QStringLiteral("Producto"), QStringLiteral("C1")},
                      {con, QStringLiteral("Almacen"), QStringLiteral("A1")},
                      {head, QStringLiteral("Estado"), QStringLiteral("Lanzada")}}),
        QStringList {"OPC"});
}

TEST_F(SupplyPlanningWindowsTest, CalendarNavigatesTheYearAndNamesItsChoice)
{
    auto *w = open<TkvPR585>(QStringLiteral("TkvPR585"));
    w->SetCalendarDate(QDate(2024, 5, 10));
    // Moves within the year of the current date: from 10 May 2024, 3 goes to its last day and 0 to
    // its first.
    w->NavigateRecord(3);
    EXPECT_EQ(w->SelectedDate(), QDate(2024, 12, 31));
    w->NavigateRecord(0);
    EXPECT_EQ(w->SelectedDate(), QDate(2024, 1, 1));
    w->SetWarehouseChoice(QStringLiteral("Grupo: NORTE"));
    // The group is resolved to its warehouses, joined by "|", which is the form the order list's
    // filter takes.
    EXPECT_EQ(w->WarehouseFilter(), QStringLiteral("A1|A2"));
    // Looks for the text inside the title, which may hold more than that. The title is shown if it
    // fails.
    EXPECT_EQ(w->windowTitle().contains(QStringLiteral("Calendario Planificación Producción: Grupo: NORTE")), true)
        << w->windowTitle().toStdString();
    w->Free();
}

// "Detalle del Dia" opens the order list with the day, the open states, the
// chosen warehouses and the normal orders.
TEST_F(SupplyPlanningWindowsTest, DayDetailReceivesTheFourFilters)
{
    auto *w = open<TkvPR585>(QStringLiteral("TkvPR585"));
    // The choice is made before the detail opens, since it supplies the warehouse filter checked
    // below.
    w->SetWarehouseChoice(QStringLiteral("Grupo: NORTE"));
    QStringList received;
    const test::DeferredContext closing = test::NewDeferredContext();
    // Queued before OpenDayDetail and run by the event loop while that call is in progress, which
    // is why the filters can be compared right after it. The callback writes to a local by
    // reference; being tied to the context object, it can't fire once that object is gone.
    QTimer::singleShot(0, closing.get(), [&received] {
        // The list may be a child of any top-level window, so all of them are searched.
        for (QWidget *top : QApplication::topLevelWidgets())
            for (auto *list : top->findChildren<TkvPR581DD *>()) {
                // The filters are read before the list is closed, while the list that holds them
                // still exists.
                TfwFieldFilters *filters = list->FieldFilters();
                for (int i = 0; i < filters->Count(); ++i)
                    received << filters->GetItem(i)->FieldName + u'=' + filters->GetItem(i)->Expression;
                list->CloseModule();
            }
    });
    w->OpenDayDetail(kListDay);
    // The order of the filters counts as well. The day is written day first, 12-03-2031, and
    // "<Cerrada" stands for the open states.
    EXPECT_EQ(received,
        (QStringList {QStringLiteral("Fecha=12-03-2031"), QStringLiteral("Estado=<Cerrada"),
            QStringLiteral("AlmacenProduccion=A1|A2"), QStringLiteral("Tipo=Normal")}));
    w->Free();
}

// A new installation's card docks the links grid, which works on the
// card's own order.
TEST_F(SupplyPlanningWindowsTest, SupplyCardDocksItsLinksGrid)
{
    auto *w = open<TkvPR590>(QStringLiteral("TkvPR590"));
    // Stays null if no dock is of this type, and the assert after the loop then ends the test
    // before the pointer is used.
    TkvPR590L *links = nullptr;
    for (TfwModuleForm *m : w->DockModules())
        if (auto *l = qobject_cast<TkvPR590L *>(m))
            links = l;
    ASSERT_NE(links, nullptr);
    // Both must hold the same card object. A second one loaded for the same order would not follow
    // changes made in the window.
    EXPECT_EQ(links->Card(), w->Card());
    // Collects the texts of the actions found anywhere under the window. Only the presence of the
    // four captions is checked, not their place or whether they are enabled.
    QStringList captions;
    for (QAction *a : w->findChildren<QAction *>())
        captions << a->text();
    for (const char *caption : {"Cambiar Estado", "Planificar", "Crear Pedido", "Histórico Cambios de Estado"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    w->Free();
}

} // namespace
} // namespace talvo
