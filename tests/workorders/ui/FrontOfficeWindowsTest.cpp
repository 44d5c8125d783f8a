// The front office's windows offscreen: a planning cell painted at its
// offsets (today's navy on light yellow under the green strip, a holiday's
// red), the appointment and quote printouts bound to their class, the day
// list of a centre with its order-type tabs and a processed appointment
// opening its work order.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/data/fwProcess.h"
#include "tests/support/CustomerListBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/kvOT002I.h"
#include "workorders/kvOT008.h"
#include "workorders/kvOT021.h"
#include "workorders/ui/WorkordersArea.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/ui/kvOT002I.h"
#include "workorders/ui/kvOT005.h"
#include "workorders/ui/kvOT008.h"
#include "framework/forms/ui/fwCalendar.h"
#include "workorders/ui/kvOT020.h"

namespace talvo::workorders {
namespace {

// Wide and high enough to leave the corner around (110, 80) free of text, so the plain fill can be
// read there.
const QRect kCell(0, 0, 120, 90);

QImage paint(const TOTPlanningDay &day, QColor &textColor)
{
    // Starts from plain white, a colour none of the expected fills has, so a cell left unpainted
    // cannot pass for a painted one.
    QImage image(kCell.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    TOTPlanningDays::Paint(p, kCell, day, textColor);
    // Painting must be finished before the image is handed out, since a QImage should not be
    // returned with a painter still active on it.
    p.end();
    return image;
}

// Whether a pixel of the area is none of the colours given.
bool inkIn(const QImage &image, const QRect &area, std::initializer_list<QColor> background)
{
    // QRect's bottom() and right() are the last row and column inside it, hence the <=. QRect(4,
    // 26, 60, 20) covers x from 4 to 63 and y from 26 to 45.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Colours must match exactly, so the blended pixels at the edge of a letter count as
            // ink too.
            if (std::none_of(background.begin(), background.end(), [&c](const QColor &b) { return b == c; }))
                return true;
        }
    return false;
}

bool reddishIn(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Small text is mostly blended pixels and may hold no pure red, so a range is
            // accepted. The fill of a day not worked, (225, 225, 240), is out of it by its green
            // and blue.
            if (c.red() > 150 && c.green() < 120 && c.blue() < 120)
                return true;
        }
    return false;
}

TEST(PlanningCellTest, TodayAndAHolidayArePaintedAtTheirOffsets)
{
    // Set to black before each painting, so that a colour left unchanged by Paint() would be
    // noticed. The day number's colour comes back through this argument.
    QColor dayColor = Qt::black;
    const QImage today = paint({.Working = true,
                                   .DayColor = TOTPlanningDays::TodayColor,
                                   .Fill = TOTPlanningDays::TodayFill,
                                   .Appointments = QStringLiteral("2: MEC\r\n1: CHA"),
                                   .Capacity = QStringLiteral(" 2 (14h)")},
        dayColor);
    EXPECT_EQ(dayColor, QColor(0, 0, 128)) << "navy day number";
    EXPECT_EQ(today.pixelColor(110, 80), QColor(255, 255, 128)) << "light yellow cell";
    // Sampled at x = 2, to the left of the texts that start at 4, so that no letter can cover the
    // strip or the line.
    EXPECT_EQ(today.pixelColor(2, 5), QColor(210, 255, 210)) << "the working day's strip";
    EXPECT_EQ(today.pixelColor(2, 15), QColor(192, 192, 192)) << "the silver line 15 pixels down";
    EXPECT_TRUE(inkIn(today, QRect(4, 26, 60, 20), {TOTPlanningDays::TodayFill})) << "the appointments from (4, 26)";
    // Begins at y = 16, right below the silver line, which would otherwise count as ink. The strip
    // checked is x from 0 to 3.
    EXPECT_FALSE(inkIn(today, QRect(0, 16, 4, 70), {TOTPlanningDays::TodayFill})) << "nothing left of 4 pixels";
    // Covers y from 17 to 24, between the silver line and the first row of appointments.
    EXPECT_FALSE(inkIn(today, QRect(4, 17, 100, 8), {TOTPlanningDays::TodayFill})) << "nothing above 26 pixels";

    dayColor = Qt::black;
    const QImage holiday = paint({.Working = false,
                                     .NotWorked = true,
                                     .DayColor = Qt::red,
                                     .Fill = TOTPlanningDays::NotWorkedFill,
                                     .Holiday = QStringLiteral("Fiesta")},
        dayColor);
    EXPECT_EQ(dayColor, QColor(Qt::red));
    EXPECT_EQ(holiday.pixelColor(2, 5), QColor(225, 225, 240)) << "no strip on a day not worked";
    EXPECT_TRUE(reddishIn(holiday, QRect(23, 0, 97, 90))) << "the holiday's name in red from 23 pixels";
    // Runs from the top of the cell, so a green strip or a silver line on this day would fail it
    // as well as text starting too far left.
    EXPECT_FALSE(inkIn(holiday, QRect(0, 0, 22, 90), {TOTPlanningDays::NotWorkedFill}));
}

// Opens the area's database once for the suite and empties the workshop before each test, so the
// exact lists compared below hold only what the test itself wrote.
class FrontOfficeWindowsTest : public test::AreaWindowTest<FrontOfficeWindowsTest, RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("workorders_front_office")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::clearWorkshop(*s_db);
    }
    // Writes an appointment (class 0) for the day and centre the list test asks for. The hour is a
    // number read as hours and minutes: 900 shows as 09:00 and 1030 as 10:30.
    void appointment(const QString &numero, const QString &type, int hora, const QString &destino = QString())
    {
        test::writeWorkOrder(*s_db, {.clase = 0, .number = numero, .state = destino.isEmpty() ? 0 : 1});
        QVariantMap columns {{QStringLiteral("FechaPrevista"), QStringLiteral("2026-03-04")},
            {QStringLiteral("Centro"), QStringLiteral("TALLER")}, {QStringLiteral("TipoOT"), type},
            {QStringLiteral("HoraPrevista"), hora}};
        // A destination marks the appointment as processed. It goes together with state 1 above;
        // one without the other would describe an appointment that is only half processed.
        if (!destino.isEmpty())
            columns.insert(QStringLiteral("OTDestino"), destino);
        test::setWorkOrderColumns(*s_db, 0, numero, columns);
    }
};

TEST_F(FrontOfficeWindowsTest, ThePrintoutsOfAppointmentsAndQuotesTakeTheirClass)
{
    const struct {
        const char *className;
        const char *caption;
        int clase;
    } cases[] = {{"TkvOT005I", "Imprimir Cita (OT)", 0}, {"TkvOT015I", "Imprimir Presupuesto (OT)", 1}};
    // Both windows carry the same report type, so the order class is what tells them apart. It
    // must already be set when the window opens, before any printing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto *w = open<TfwModulePageReport>(QString::fromLatin1(c.className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        // The window hands out its report as a general one; the cast reaches OrderClass() and
        // gives null if another report is bound.
        auto *report = dynamic_cast<kvOT002I::TqrReport *>(w->Report());
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->OrderClass(), c.clase);
        w->close();
    }
}

TEST_F(FrontOfficeWindowsTest, TheDayListShowsTheCentresAppointmentsByType)
{
    test::writeWorkOrderType(*s_db, QStringLiteral("CHA"));
    test::writeWorkOrderType(*s_db, QStringLiteral("MEC"));
    // Written with the later hour first, so the order C2, C1 expected below cannot come from the
    // order of writing.
    appointment(QStringLiteral("C1"), QStringLiteral("MEC"), 1030);
    appointment(QStringLiteral("C2"), QStringLiteral("CHA"), 900, QStringLiteral("OT9"));
    test::writeWorkOrder(*s_db, {.clase = 2, .number = QStringLiteral("OT9")});
    // The phase is stored on the order, not on C2. The list has to follow the destination OT9 to
    // show it.
    test::setWorkOrderColumns(*s_db, 2, QStringLiteral("OT9"), {{QStringLiteral("Entregado"), 2}});

    // Built by hand instead of through open(), so the test takes the steps itself: class name and
    // AfterConstruction first, then day and centre, and only then showing. The test also owns the
    // window and deletes it at the end.
    auto *list = new TkvOT009();
    list->SetClassName(QStringLiteral("TkvOT009"));
    list->AfterConstruction();
    list->SetDay(QDate(2026, 3, 4));
    list->SetCentre(QStringLiteral("TALLER"));
    list->show();
    list->ModuleShown();
    dataset::DataSet *rows = list->Maker()->QueryData();
    ASSERT_TRUE(rows->Active());
    EXPECT_TRUE(list->ModuleCaption().startsWith(QStringLiteral("Citas: "))) << list->ModuleCaption().toStdString();
    EXPECT_TRUE(list->ModuleCaption().endsWith(QStringLiteral(" - TALLER")));
    // Position matters later on: index 0 is the tab for all types, 1 is CHA and 2 is MEC.
    QStringList tabs;
    for (int i = 0; i < list->Tabs()->count(); ++i)
        tabs << list->Tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList {" Todas ", "CHA", "MEC"}));
    EXPECT_EQ(test::ColumnValues(rows, QStringLiteral("Numero")), (QStringList {"C2", "C1"})) << "by hour";
    QStringList hours;
    for (rows->First(); !rows->Eof(); rows->Next())
        hours << rows->FieldByName(QStringLiteral("HoraPrevista"))->DisplayText();
    EXPECT_EQ(hours, (QStringList {"09:00", "10:30"}));
    // The loop above ended past the last row; this returns to C2, the processed appointment.
    rows->First();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Entregado"))->DisplayText(), QStringLiteral("En Curso"))
        << "the phase of the work order made from it";

    // Choosing a tab narrows the rows through the same data set, so the pointer taken earlier
    // still serves.
    list->Tabs()->setCurrentIndex(2);
    EXPECT_EQ(list->SelectedType(), QStringLiteral("MEC"));
    EXPECT_EQ(test::ColumnValues(rows, QStringLiteral("Numero")), QStringList {"C1"});

    // The processed appointment opens the work order made from it.
    list->Tabs()->setCurrentIndex(0);
    ASSERT_TRUE(rows->Locate(QStringLiteral("Numero"), QStringLiteral("C2")));
    QVariant shownKey;
    // Prepared before EditRecord(), which does not return until the card is closed. The answer
    // notes the key and closes the card, and the object must stay alive until then.
    const test::DeferredContext card = test::answerModals<TkvOT002>({[&shownKey](TkvOT002 *o) {
        shownKey = o->Link()->KeyValue;
        o->CloseWithResult(mrOk);
    }});
    list->EditRecord();
    // The key is the class and number of the order. The appointment's own would have been class 0
    // and C2.
    EXPECT_EQ(shownKey.toList(), (QVariantList {2, QStringLiteral("OT9")}));
    list->close();
    delete list;
}

// The calendar's "Insertar" opens the appointment card modally on a new
// appointment planned for the selected day; "Centro" sets the caption.
TEST_F(FrontOfficeWindowsTest, TheCalendarPlansANewAppointmentOnTheSelectedDay)
{
    auto *w = open<TkvOT008>(QStringLiteral("TkvOT008"));
    ASSERT_NE(w, nullptr);
    w->SetCentre(QStringLiteral("TALLER"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Calendario Planificación Taller: TALLER"));
    // Selected before the new appointment is asked for, since the date is taken from the calendar
    // at that point.
    w->Calendar()->SetCalendarDate(QDate(2026, 3, 4));
    QDate planned;
    bool inserting = false;
    QString caption;
    // Only collects values while the card is open; they are checked once it has closed. The card
    // and its header must not be used after that.
    const test::DeferredContext card = test::answerModals<TkvOT005>({[&](TkvOT005 *c) {
        caption = c->ModuleCaption();
        TdcOTOrdenCab *h = c->Controller()->Header();
        inserting = h->DataSet()->State() == dataset::DataSetState::Insert;
        planned = h->FechaPrevista->AsDateTime().date();
        // Drops the new record before the card closes, so no appointment is left half made.
        h->Cancel();
        c->CloseWithResult(mrCancel);
    }});
    w->NewAppointment();
    EXPECT_EQ(caption, QStringLiteral("Cita (OT)"));
    EXPECT_TRUE(inserting);
    EXPECT_EQ(planned, QDate(2026, 3, 4));
    w->close();
}

// A customer's files: the active ones of that customer alone, by ID.
TEST_F(FrontOfficeWindowsTest, ACustomersFilesAreItsActiveOnes)
{
    test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Siete")});
    test::writeCustomer(*s_db, {.code = 8, .name = QStringLiteral("Ocho")});
    // F-2 is written before F-1 so that the sorted result differs from the order of writing. F-3
    // falls out by its status and F-4 by its customer.
    test::writeWorkshopFile(*s_db, {.id = QStringLiteral("F-2"), .customer = 7});
    test::writeWorkshopFile(*s_db, {.id = QStringLiteral("F-1"), .customer = 7});
    test::writeWorkshopFile(*s_db, {.id = QStringLiteral("F-3"), .customer = 7, .status = 1});
    test::writeWorkshopFile(*s_db, {.id = QStringLiteral("F-4"), .customer = 8});
    auto *w = open<TkvOT023>(QStringLiteral("TkvOT023"), 7);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ModuleCaption().contains(QStringLiteral("(s) de Cliente"))) << w->ModuleCaption().toStdString();
    dataset::DataSet *files = w->GetGridDataSet();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(test::ColumnValues(files, QStringLiteral("ID")), (QStringList {"F-1", "F-2"}));
    w->close();
}

// The file card opens on the ID its opener gives, alone or as a key list.
TEST_F(FrontOfficeWindowsTest, TheFileCardOpensOnTheGivenId)
{
    test::writeWorkshopFile(*s_db, {.id = QStringLiteral("F-1"), .description = QStringLiteral("Tractor")});
    test::writeWorkshopFile(*s_db, {.id = QStringLiteral("F-2"), .description = QStringLiteral("Remolque")});
    // Both forms of the key must lead to the same file. F-1 is there as the wrong answer: a card
    // that ignored its key and stood on the first file would show "Tractor".
    for (const QVariant &key : {QVariant(QStringLiteral("F-2")), QVariant(QVariantList {QStringLiteral("F-2")})}) {
        auto *w = open<TkvOT021>(QStringLiteral("TkvOT021"), key);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Controller()->File()->Descripcion->AsString(), QStringLiteral("Remolque"));
        w->close();
    }
}

// The files' simple search: the ID from its start with the whole text, or
// the words in turn in description, plate, brand or model; "Solo Activos"
// hides files given up ("Baja"); typed quotes are the user's characters.
TEST_F(FrontOfficeWindowsTest, TheFileSearchFindsTwoWordsAndActiveFiles)
{
    test::forgetStoredViews(*s_db);
    // Each row serves a case. AB 12 has a blank inside its ID, AB123 shares its first letters, C-3
    // is the one given up, and D-4 holds the searched words in the opposite order.
    const struct {
        const char *id;
        const char *description;
        const char *brand;
        int status;
    } files[] = {{"AB 12", "Tractor", "Deutz", 0}, {"AB123", "Furgoneta blanca grande", "Ford", 0},
        {"C-3", "Carretilla", "Linde", 1}, {"D-4", "Grande furgoneta", "Iveco", 0}};
    for (const auto &f : files)
        test::writeWorkshopFile(*s_db,
            {.id = QString::fromLatin1(f.id),
                .description = QString::fromLatin1(f.description),
                .brand = QString::fromLatin1(f.brand),
                .status = f.status});
    // "furgoneta grande" fits AB123, where "blanca" stands between the words, but not D-4, where
    // "Grande" comes first. "AB 12" is taken whole as the start of an ID and so leaves AB123 out,
    // while "AB" finds both.
    const struct {
        const char *text;
        int estatus; // 0 "Solo Activos", 1 "Todos"
        QStringList ids;
    } cases[] = {
        {"furgoneta grande", 0, {"AB123"}},
        {"AB 12", 0, {"AB 12"}},
        {"AB", 0, {"AB 12", "AB123"}},
        {"linde", 0, {}},
        {"linde", 1, {"C-3"}},
        {"", 0, {"AB 12", "AB123", "D-4"}},
        {"x'; DROP TABLE OTExpedientes; --", 1, {}},
    };
    auto *w = open<TkvOT020>(QStringLiteral("TkvOT020"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ModuleCaption().startsWith(QStringLiteral("Buscar ")));
    // One window serves all cases, so the status and the text are both set every time; otherwise a
    // case would inherit them from the one before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        w->Options().FindField(QStringLiteral("Estatus"))->SetValue(c.estatus);
        w->SearchEdit()->setText(QString::fromLatin1(c.text));
        w->Search();
        dataset::DataSet *ds = w->Result();
        // Also required when nothing is found: an empty result is an open data set without rows,
        // not a null one.
        ASSERT_TRUE(w->ResultOpen() && ds);
        QStringList ids;
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << ds->FieldByName(QStringLiteral("ID"))->AsString();
        EXPECT_EQ(ids, c.ids);
    }
    w->close();
}

} // namespace
} // namespace talvo::workorders
