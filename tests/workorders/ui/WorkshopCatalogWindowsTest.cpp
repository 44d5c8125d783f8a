// The catalogue and master windows of the workshop: every one opens, the
// sample rows offered for an empty table (asked again after No, never once
// filled), the captions with the file word, the employee check of the
// operators, and the operation card numbering a new operation.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/data/fwFields.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopCatalogBuilders.h"
#include "workorders/OperationCatalog.h"
#include "workorders/dmOT.h"
#include "workorders/ui/WorkordersArea.h"
#include "workorders/ui/kvOT031.h"
#include "workorders/ui/kvOT040.h"
#include "workorders/ui/kvOT050.h"
#include "workorders/WorkshopReports.h"
#include "framework/util/fwClass.h"

namespace talvo::workorders {
namespace {

// The suite shares one database, s_db, so SetUp empties the workshop tables before every test and
// each test then writes just the rows it needs. Windows are opened one at a time through open(),
// and each is closed and settled before the next opens. The message boxes are scripted: a test
// sets the answer first and reads the recorded questions afterwards.
class WorkshopCatalogWindowsTest : public test::AreaWindowTest<WorkshopCatalogWindowsTest, RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("workorders_catalogue_windows")); }
    void SetUp() override
    {
        // The base set-up runs first; the emptying after it is what makes the windows see empty
        // tables and offer their sample rows.
        AreaWindowTest::SetUp();
        test::clearWorkshopCatalogue(*s_db);
    }
    // Sets the kind of workshop for windows opened afterwards: workshopType(1) stores the
    // parameter OTTipo=1, under which the captions speak of Vehículos, and workshopType(0) the one
    // under which they end in Máquinas.
    void workshopType(int otTipo)
    {
        test::FxMasterCompany company;
        company.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("OTTipo=%1").arg(otTipo)};
        test::writeCompany(*s_db, company);
        // The company row was written straight to the database, so the settings have to be read
        // again before a window builds its caption from them.
        ReloadCompanySettings(m_conn.get());
    }
    // Sorts by Codigo, so it serves only tables with that column. OTMarcas is keyed by Marca,
    // which is why the sample row test calls readWorkshopRows itself.
    QStringList rows(const char *table, const char *columns)
    {
        return test::readWorkshopRows(*s_db, QLatin1String(table), QLatin1String(columns), QStringLiteral("Codigo"));
    }
};

TEST_F(WorkshopCatalogWindowsTest, EveryWindowOpensWithItsCaption)
{
    workshopType(1);
    // One No is set for the whole test: the tables are empty after SetUp, so several of these
    // windows ask about sample rows, and the captions can be checked without filling anything.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    const struct {
        const char *window;
        const char *caption;
    } cases[] {
        {"TkvOT030", "Buscar Operación O.T."},
        {"TkvOT031", "Operación O.T."},
        {"TkvOT032", "Listado de Operaciones"},
        {"TkvOT035", "Tarifas Operaciones"},
        {"TkvOT040", "Operarios"},
        {"TkvOT041", "Asesores"},
        {"TkvOT043", "Tipos de Tarea"},
        {"TkvOT080", "Marcas"},
        {"TkvOT086", "Tipos Ordenes Trabajo"},
        {"TkvOT087", "Tipos Vehículos"},
        {"TkvOT088", "Tipos Operaciones"},
        {"TkvOT089", "Situacion Vehículos"},
        {"TkvOT050", "Informe Productividad"},
        {"TkvOT051", "Informe Eficiencia"},
        {"TkvOT051D", "Informe Eficiencia (Detalle)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        auto *w = open<TfwModuleForm>(QLatin1String(c.window));
        // A fatal check, because the next line uses the pointer.
        ASSERT_NE(w, nullptr);
        // The captions hold accents in UTF-8 and need fromUtf8: read as Latin-1, the two bytes of
        // an ó would become two characters and the comparison would fail.
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        w->CloseModule();
        test::settle();
    }
    // The same test switches type between openings, so this also shows that the caption is worked
    // out at each opening and not kept from the first.
    workshopType(0);
    for (const char *window : {"TkvOT087", "TkvOT089"}) {
        auto *w = open<TfwModuleForm>(QLatin1String(window));
        EXPECT_TRUE(w->ModuleCaption().endsWith(QStringLiteral(" Máquinas"))) << w->ModuleCaption().toStdString();
        w->CloseModule();
        test::settle();
    }
}

// An empty table with sample rows asks (again after No); Yes fills it and
// the next opening asks nothing. The brands and the advisers never ask.
TEST_F(WorkshopCatalogWindowsTest, AnEmptyTableIsOfferedItsSampleRowsOnce)
{
    // The columns text doubles as the sort order, and count is the number of rows expected once
    // the table has been filled.
    const struct {
        const char *window;
        const char *caption; // the table's, in the question; empty: no question
        const char *table;
        const char *columns;
        int count;
    } cases[] {
        {"TkvOT043", "O.T. Tipos de Tarea", "OTTareasTipos", "Codigo", 7},
        {"TkvOT086", "Tipos O.T.", "OTOrdenTipos", "Codigo", 5},
        {"TkvOT087", "Tipos OTExpedientes", "OTExpedientesTipos", "Codigo", 5},
        {"TkvOT088", "Tipos Operaciones", "OTOperacionesTipos", "Codigo", 3},
        {"TkvOT089", "Situacion OTExpedientes", "OTExpedientesSituacion", "Codigo", 2},
        {"TkvOT080", "", "OTMarcas", "Marca", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        const bool asks = *c.caption != 0;
        // Three openings for each window. For OTTareasTipos, No leaves 0 rows, the first Yes is
        // asked for again and stores 7, and the last opening finds the table filled, so its Yes is
        // never queued.
        for (const int answer : {mrNo, mrYes, mrYes}) {
            boxes.messages.clear();
            // Read before the window opens, because opening it may fill the table; everything
            // expected below depends on the state before.
            const bool filled = !test::readWorkshopRows(
                *s_db, QLatin1String(c.table), QLatin1String(c.columns), QLatin1String(c.columns))
                                     .isEmpty();
            // An answer is queued only for a question that must come.
            if (asks && !filled)
                boxes.answer(TfwScriptedMessages::result(answer));
            auto *w = open<TkvOTMasterGrid>(QLatin1String(c.window));
            if (asks && !filled) {
                // Fatal, because first() below needs a message to be there.
                ASSERT_EQ(boxes.messages.size(), 1);
                EXPECT_EQ(boxes.messages.first().text,
                    QStringLiteral("La tabla \"") + QString::fromUtf8(c.caption)
                        + QStringLiteral("\" esta vacia. ¿Desea cargarla con datos de ejemplo?"));
            } else {
                EXPECT_TRUE(boxes.messages.isEmpty());
            }
            const int stored = test::readWorkshopRows(
                *s_db, QLatin1String(c.table), QLatin1String(c.columns), QLatin1String(c.columns))
                                   .size();
            // The condition groups as (No and not filled) ? 0 : count, giving 0, 7, 7 for
            // OTTareasTipos. For OTMarcas both branches give 0.
            EXPECT_EQ(stored, answer == mrNo && !filled ? 0 : c.count);
            // The open window must show what the table holds, so rows stored while it was opening
            // have to appear in its dataset as well.
            EXPECT_EQ(w->Component()->DataSet()->RecordCount(), stored);
            w->CloseModule();
            test::settle();
        }
    }
}

// The tariffs window asks every time the table is empty; Yes brings the
// types too when there are none, at the user's centre.
TEST_F(WorkshopCatalogWindowsTest, TheTariffsWindowOffersTheSampleTariffs)
{
    // Set before any window opens, since the sample tariffs take this centre, as the Central in
    // the rows expected below shows.
    State().SetUserCentre(QStringLiteral("Central"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    for (int i = 0; i < 2; ++i) {
        // Clearing on every turn makes the count below belong to one opening; without it the
        // second turn would see two messages.
        boxes.messages.clear();
        auto *w = open<TkvOT035>(QStringLiteral("TkvOT035"));
        EXPECT_EQ(boxes.messages.size(), 1);
        w->CloseModule();
        test::settle();
    }
    boxes.messages.clear();
    boxes.answer(TfwScriptedMessages::result(mrYes));
    auto *w = open<TkvOT035>(QStringLiteral("TkvOT035"));
    EXPECT_EQ(w->Tariffs()->DataSet()->RecordCount(), 3);
    // Sorted by Tipo, with the fields of a row joined by a bar: one tariff for each of the three
    // types, with price 40 and cost 20.
    EXPECT_EQ(test::readWorkshopRows(*s_db, QStringLiteral("OTOperacionesTarifas"),
                  QStringLiteral("Tipo, Centro, Precio, Coste"), QStringLiteral("Tipo")),
        (QStringList {QStringLiteral("CyP|Central|40|20"), QStringLiteral("ELE|Central|40|20"),
            QStringLiteral("MEC|Central|40|20")}));
    // SetUp emptied the types and this test writes none, so these three can only come from the
    // same Yes that brought the tariffs.
    EXPECT_EQ(rows("OTOperacionesTipos", "Codigo").size(), 3);
    w->CloseModule();
    test::settle();
}

TEST_F(WorkshopCatalogWindowsTest, AnOperatorMustBeAnEmployee)
{
    // Personnel is cleared here so that code 99 is sure to belong to nobody and 5 is the only
    // employee.
    test::clearPersonnel(*s_db);
    test::writeEmployee(*s_db, {.code = 5, .name = QStringLiteral("Ana"), .alias = QStringLiteral("Ana")});
    auto *w = open<TkvOTMasterGrid>(QStringLiteral("TkvOT040"));
    auto *dc = qobject_cast<TdcOTOperarios *>(w->Component());
    ASSERT_NE(dc, nullptr);
    dc->OpenAndAppend();
    // The refusal must come from the assignment itself, not wait for Post. The record stays in
    // insertion afterwards, so the next line can correct the code and save.
    EXPECT_ANY_THROW(dc->Empleado->setAsInteger(99));
    dc->Empleado->setAsInteger(5);
    dc->Post();
    // Nothing here writes the alias: it has to come from the employee with code 5.
    EXPECT_EQ(dc->CALAlias->AsString(), QStringLiteral("Ana"));
    w->CloseModule();
    test::settle();
}

// A new operation saved on the card without a code takes counter 42's next
// number; the card shows it.
TEST_F(WorkshopCatalogWindowsTest, TheOperationCardNumbersANewOperation)
{
    // The counter was last used at 7, but 8, 9 and 10 are already taken by operations, so
    // numbering has to step over them and arrive at 11.
    test::writeWorkshopCounter(*s_db, OperationCounterCode, 0, QStringLiteral("7"));
    test::writeOperationCodes(*s_db, {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")});
    auto *card = open<TkvOT031>(QStringLiteral("TkvOT031"));
    TdcOTOperaciones *ops = card->Operations();
    card->NewRecord();
    ops->Tipo->setAsString(QStringLiteral("MEC"));
    ops->Descripcion->setAsString(QStringLiteral("Equilibrado"));
    ops->UT->setAsFloat(0.5);
    card->SaveChanges();
    EXPECT_EQ(ops->Codigo->AsString(), QStringLiteral("11"));
    // The counter moves to the number really given, 11, and not merely one on from 7; otherwise
    // the next operation would try the taken codes again.
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, OperationCounterCode, 0), QStringLiteral("11"));
    card->CloseModule();
    test::settle();
}

// The finder: two words in order in the code or the description; opened
// with a key, that operation only.
TEST_F(WorkshopCatalogWindowsTest, TheFinderSearchesTwoWordsAndItsOpenersKey)
{
    // Both descriptions hold the same words, with cambio and filtro in opposite order, so only a
    // search that respects the order can tell them apart.
    test::writeCatalogueOperations(*s_db,
        {{QStringLiteral("M1"), QStringLiteral("Cambio de aceite y filtro")},
            {QStringLiteral("M2"), QStringLiteral("Filtro y cambio de aceite")}});
    // A result that is not open counts as no rows, so a search that never ran shows up as a failed
    // comparison instead of a read from a closed dataset.
    const auto codes = [](TkvOT030 *w) {
        return w->ResultOpen() ? test::ColumnValues(w->Result(), QStringLiteral("Codigo")) : QStringList();
    };
    auto *w = open<TkvOT030>(QStringLiteral("TkvOT030"));
    w->SearchEdit()->setText(QStringLiteral("cambio filtro"));
    w->Search();
    // M2 has filtro before cambio and is left out. The match of cambio with Cambio also shows that
    // case does not count.
    EXPECT_EQ(codes(w), QStringList {QStringLiteral("M1")});
    w->SearchEdit()->setText(QStringLiteral("aceite"));
    w->Search();
    // In the order of the description.
    EXPECT_EQ(codes(w), (QStringList {QStringLiteral("M1"), QStringLiteral("M2")}));
    w->CloseModule();
    test::settle();

    // The first search, on showing, runs on the key.
    auto *keyed = open<TkvOT030>(QStringLiteral("TkvOT030"), QStringLiteral("M2"));
    // No Search call precedes this check: the key passed to open() has to be enough.
    EXPECT_EQ(codes(keyed), QStringList {QStringLiteral("M2")});
    keyed->CloseModule();
    test::settle();
}

// The efficiency detail keeps its opener's filters and option.
TEST_F(WorkshopCatalogWindowsTest, TheEfficiencyDetailTakesItsOpenersOption)
{
    // Both values are tried, so a default in the report cannot pass for the option handed over.
    for (const bool includeOpen : {true, false}) {
        // The key carries a list of filters, each a list of table, field and value; here a single
        // one, Operario 7 of OTMarcajes, hence the count of 1 below.
        const QVariantMap key {{QStringLiteral("FieldFilters"),
                                   QVariantList {QVariant(QStringList {QStringLiteral("OTMarcajes"),
                                       QStringLiteral("Operario"), QStringLiteral("7")})}},
            {QStringLiteral("EstadoOT"), includeOpen}};
        auto *w = open<TkvOT051D>(QStringLiteral("TkvOT051D"), key);
        // The detail window's report is reached through the report class declared in kvOT051,
        // which is where the option is read.
        auto *report = qobject_cast<kvOT051::TqrInforme *>(w->Report());
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->IncludeOpenOrders(), includeOpen);
        EXPECT_EQ(w->FieldFilters()->Count(), 1);
        w->CloseModule();
        test::settle();
    }
}

} // namespace
} // namespace talvo::workorders
