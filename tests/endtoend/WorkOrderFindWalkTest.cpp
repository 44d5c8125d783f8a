// The workshop's find screens and listings walked from the menu of a new
// installation at 1280x800: "Ordenes Trabajo" > "Buscar" finds a work
// order by part of its description typed into the search text and
// "Ejecutar", "Citas" and "Presupuestos" > "Buscar" list only their own
// class though an appointment has the work order's number; "Ordenes
// Trabajo" > "Listado" and "Vehículos" > "Histórico OT" run to their
// preview with the order's line cost and margin. The documents are written
// on the test's connection with the workshop builders, as no window of the
// first start makes them.
#include <QLineEdit>
#include <QTest>

#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ui/fwModLRep.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "workorders/ui/kvOT001Base.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using reports::TfwModuleLinesReport;
using reports::TfwModuleLReportPreview;

class WorkOrderFindWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // Work order 100 with an operation of 80 costing 20; an appointment
        // with the same number and a quote.
        const QSqlDatabase db = m_db->Database();
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        test::writeWorkOrder(db,
            {.clase = 2,
                .number = QStringLiteral("100"),
                .date = today,
                .description = QStringLiteral("Cambio de embrague"),
                .lines = {{.kind = 0, .line = 1, .amount = QStringLiteral("80")}}});
        test::setWorkOrderLineColumns(db, 2, QStringLiteral("100"), 0, 1, {{QStringLiteral("ImporteCoste"), 20}});
        test::setWorkOrderColumns(
            db, 2, QStringLiteral("100"), {{QStringLiteral("VenNombre"), QStringLiteral("Talleres Gomez")}});
        test::writeWorkOrder(db,
            {.clase = 0,
                .number = QStringLiteral("100"),
                .date = today,
                .description = QStringLiteral("Cita embrague")});
        test::writeWorkOrder(db,
            {.clase = 1,
                .number = QStringLiteral("P7"),
                .date = today,
                .description = QStringLiteral("Presupuesto chapa")});
    }
    // The search text typed and "Ejecutar" clicked: the numbers listed.
    QStringList search(workorders::TkvOT001Base *w, const QString &text)
    {
        QLineEdit *edit = w->SearchEdit();
        if (!edit || !test::ensureActive(edit)) {
            ADD_FAILURE() << "no search text";
            return {};
        }
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        if (!test::clickButton(w->ExecuteButton())) {
            ADD_FAILURE() << "Ejecutar cannot be clicked";
            return {};
        }
        test::waitUntil([w] { return w->ResultOpen(); });
        QStringList out;
        if (!w->ResultOpen())
            return {QStringLiteral("<closed>")};
        for (w->Result()->First(); !w->Result()->Eof(); w->Result()->Next())
            out << w->Result()->FieldByName(QStringLiteral("Numero"))->AsString();
        return out;
    }
};

TEST_F(WorkOrderFindWalkTest, EachFinderListsItsOwnClass)
{
    const struct {
        const char *code;
        const char *caption;
        const char *text;
        QStringList numbers;
    } cases[] = {
        {"OT001", "Buscar OT", "embra", {"100"}},
        {"OT001", "Buscar OT", "chapa", {}},
        {"OT006", "Buscar Cita (OT)", "100", {"100"}},
        {"OT016", "Buscar Presupuestos OT", "", {"P7"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        auto *w = fromMenu<workorders::TkvOT001Base>(QLatin1String(c.code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        noErrors(c.code);
        EXPECT_EQ(search(w, QLatin1String(c.text)), c.numbers);
        noErrors("buscar");
        shot(c.code);
        close(w);
    }
    // An appointment listed by its finder is no work order of the other.
    auto *w = fromMenu<workorders::TkvOT001Base>(QStringLiteral("OT001"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(search(w, QStringLiteral("cita")), QStringList());
    close(w);
}

// The listing and the history run to their preview: the operation's cost
// 20, gross profit 60 and the margin of the company's kind.
TEST_F(WorkOrderFindWalkTest, ListingAndHistoryRunToTheirPreview)
{
    for (const char *code : {"OT010", "OT025"}) {
        SCOPED_TRACE(code);
        auto *w = fromMenu<TfwModuleLinesReport>(QLatin1String(code));
        ASSERT_NE(w, nullptr);
        noErrors(code);
        TfwModuleLReportPreview *preview = visualizeListing(w, [this] { return m_messages.texts().join(u'\n'); });
        ASSERT_NE(preview, nullptr);
        noErrors("visualizar");
        const QStringList lines = previewLines(preview);
        const reports::TLineReportGrid *grid = preview->Viewer()->Grid();
        QStringList figures;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->RowKind(r) == int(reports::TLineKind::Detail))
                figures
                    << grid->model()->index(r, previewColumn(grid, QStringLiteral("_ImporteCoste"))).data().toString()
                        + u'|'
                        + grid->model()->index(r, previewColumn(grid, QStringLiteral("_BenefBruto"))).data().toString();
        EXPECT_EQ(figures, QStringList {QStringLiteral("20,00|60,00")}) << lines.join(u'\n').toStdString();
        shot(code);
        close(preview);
        close(w);
    }
}

} // namespace
} // namespace talvo::endtoend
