// "EDI: Envio de Albaranes" offscreen: the pending notes it lists, a send of
// the ticked ones with its closing question, and the list blocked while the
// partner has not taken the files.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwServices.h"
#include "interchange/dmEDI.h"
#include "interchange/ui/InterchangeArea.h"
#include "interchange/ui/kvVE434.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/interchange/DespatchFixture.h"
#include "tests/support/QueryRows.h"

namespace talvo::interchange {
namespace {

// Stands in for the grid's printout: notes the titles and the notes printed.
class RecordedGridPrint final : public IfwGridLineReport {
public:
    // The list belongs to the test and is only borrowed here, so it has to outlive the printout.
    explicit RecordedGridPrint(QStringList *printed)
        : m_printed(printed)
    {
    }
    void SetDataSource(dataset::DataSource *source) override { m_source = source; }
    void SetFont(const QFont &) override { }
    void SetFontTitleCols(const QFont &) override { }
    void SetReportTitle(const QString &) override { }
    // Titles and note numbers share one list. The "titulo " prefix keeps them apart, and a test
    // strips the titles by it before comparing the notes.
    void AddTitle(const TitleLine &line) override { *m_printed << QStringLiteral("titulo ") + line.caption; }
    void AddColumn(const Column &) override { }
    // The filter is kept for Execute, which calls it with the dataset standing on the row to be
    // judged.
    void SetDataFilter(std::function<bool(dataset::DataSet &)> filter) override { m_filter = std::move(filter); }
    // Walks the dataset from its first row and leaves it at the end. Without a filter every row is
    // noted; with one, only the rows it accepts. The data source has to be set before this runs.
    void Execute() override
    {
        dataset::DataSet *ds = m_source->dataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            if (!m_filter || m_filter(*ds))
                *m_printed << ds->FieldByName(QStringLiteral("Numero"))->AsString();
    }

private:
    QStringList *m_printed;
    dataset::DataSource *m_source = nullptr;
    std::function<bool(dataset::DataSet &)> m_filter;
};

class DespatchAdviceWindowTest : public test::AreaWindowTest<DespatchAdviceWindowTest, RegisterArea> {
protected:
    // The database is opened once for the suite and reached through s_db by all its tests.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("ie_despatch_window")); }
    void SetUp() override
    {
        test::AreaWindowTest<DespatchAdviceWindowTest, RegisterArea>::SetUp();
        ASSERT_TRUE(m_edi.isValid());
        // Written for each test, because a send changes the notes: the first test stamps A-0123,
        // while the others expect it without a shipment number and in state 0.
        test::writeDespatchMasters(*s_db);
        test::writeDespatchNotes(*s_db);
        // Records "class key" and returns an empty value, so opening a card leaves a text to
        // compare. The handler captures this fixture, which is why TearDown has to put the
        // previous one back.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            opened << className + u' ' + key.toString();
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        test::AreaWindowTest<DespatchAdviceWindowTest, RegisterArea>::TearDown();
    }

    // Opens the window on the temporary folder and runs its list. The options are set before the
    // click because the list is run with them.
    TkvVE434 *openList(bool pendingOnly = true)
    {
        TkvVE434 *w = open<TkvVE434>(QStringLiteral("TkvVE434"));
        // Everything the send writes, the flag included, lands in this folder, which goes away
        // with the fixture.
        w->Options()->FindField(QStringLiteral("FicheroDestino"))->SetValue(m_edi.path());
        w->Options()->FindField(QStringLiteral("SoloPendientes"))->SetValue(pendingOnly);
        w->NextButton()->click();
        test::settle();
        return w;
    }
    QStringList listed(TkvVE434 *w)
    {
        TfwQuery *q = w->RunMaker()->GetQuery();
        // A query that was not run gives an empty list, the same result as one that ran and found
        // nothing.
        return q->Active() ? test::ColumnValues(q, QStringLiteral("Numero")) : QStringList();
    }
    // One text per note, "number|shipment number|state", with "-" where no shipment number is
    // stamped yet: "A-0123|-|0" before a send, "A-0123|123|1" after it.
    QStringList stamps()
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT Numero, COALESCE(EDINumExpedicion::text, '-'), Estado FROM AlbaranesVentasCab ORDER "
                           "BY Numero"));
    }

    QTemporaryDir m_edi;
    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(DespatchAdviceWindowTest, SendsTheTickedNotesAndBlocksUntilThePartnerTakesThem)
{
    // A QPointer turns null when the window is destroyed, so the ASSERT_TRUE(w) after the send can
    // tell whether it is still there.
    QPointer<TkvVE434> w = openList();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("EDI: Envio de Albaranes"));
    EXPECT_EQ(w->Options()->FindField(QStringLiteral("SoloPendientes"))->Caption(), QStringLiteral("Solo Pendientes"));
    EXPECT_EQ(w->Options()->FindField(QStringLiteral("FicheroDestino"))->Caption(), QStringLiteral("Carpeta Destino"));
    EXPECT_EQ(listed(w), (QStringList {QStringLiteral("A-0123"), QStringLiteral("B7")}));

    // Enter on a row opens its card.
    w->RunMaker()->GetQuery()->First();
    // The detail is that of the current row, so the query was moved to its first one, A-0123.
    w->ShowDetail();
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE302 A-0123")});

    w->SelectAll();
    // Queued before the click, as the question comes up while the send is being handled. The index
    // counts from 0.
    boxes.answer(TfwScriptedMessages::option(1)); // "&No Imprimir"
    w->FinishButton()->click();
    test::settle();
    ASSERT_TRUE(w);
    // Plain messages and option questions are recorded in separate lists: the send gives no
    // message, only the one question checked next.
    EXPECT_EQ(boxes.texts(), QStringList());
    ASSERT_EQ(boxes.optionRequests.size(), 1);
    const TfwOptionsRequest &question = boxes.optionRequests.first();
    EXPECT_EQ(question.message, QStringLiteral("Ficheros Generados en Carpeta: ") + QDir(m_edi.path()).absolutePath());
    EXPECT_EQ(question.options, (QStringList {QStringLiteral("&Imprimir"), QStringLiteral("&No Imprimir")}));
    EXPECT_EQ(question.optionIndex, 0);
    // Both notes get a shipment number, 123 and 7. A-0123 goes from state 0 to 1, while B7 keeps
    // the 2 it already had.
    EXPECT_EQ(stamps(), (QStringList {QStringLiteral("A-0123|123|1"), QStringLiteral("B7|7|2")}));
    EXPECT_TRUE(QFile::exists(m_edi.filePath(QStringLiteral("salida.flg"))));
    EXPECT_EQ(w->CurrentPage(), TfwWizardPage::Filters);

    // The flag is still there: the list stops after the warning.
    QString warning;
    // The expected text is taken from the same check on the same folder, so the comparison does
    // not depend on its wording.
    ASSERT_TRUE(EDIOutputLocked(m_edi.path(), &warning));
    w->NextButton()->click();
    test::settle();
    EXPECT_EQ(boxes.texts(), QStringList {warning});
    EXPECT_EQ(w->CurrentPage(), TfwWizardPage::Filters);

    // Taken by the partner: the sent notes leave the pending list and come
    // back with "Solo Pendientes" off.
    ASSERT_TRUE(QFile::remove(m_edi.filePath(QStringLiteral("salida.flg"))));
    w->NextButton()->click();
    test::settle();
    EXPECT_EQ(listed(w), QStringList());
    // Back to the filters, so that the changed option is used when Next runs the list again.
    w->PriorButton()->click();
    test::settle();
    w->Options()->FindField(QStringLiteral("SoloPendientes"))->SetValue(false);
    w->NextButton()->click();
    test::settle();
    EXPECT_EQ(listed(w), (QStringList {QStringLiteral("A-0123"), QStringLiteral("B7")}));
}

TEST_F(DespatchAdviceWindowTest, PrintingAfterTheSendTakesTheTickedNotesUnderItsTitle)
{
    QPointer<TkvVE434> w = openList();
    TfwQuery *q = w->RunMaker()->GetQuery();
    // ToggleRow acts on the current row. Only B7 is ticked; A-0123 stays listed but unticked, so
    // it must be neither printed nor stamped.
    ASSERT_TRUE(q->Locate(QStringLiteral("Numero"), QStringLiteral("B7")));
    w->ToggleRow();
    QStringList printed;
    // The factory hands out printouts that write to the local list, so the previous one is kept
    // and put back before any assertion that could leave the test early.
    const TfwGridReportFactory old = ReplaceService(
        &TfwServices::gridReportFactory, [&printed] { return std::make_unique<RecordedGridPrint>(&printed); },
        "gridReportFactory");
    boxes.answer(TfwScriptedMessages::option(0)); // "&Imprimir"
    w->FinishButton()->click();
    test::settle();
    ReplaceService(&TfwServices::gridReportFactory, old, "gridReportFactory");
    ASSERT_TRUE(w);
    EXPECT_TRUE(printed.contains(QStringLiteral("titulo EDI Envio Albaranes"))) << printed.join(u',').toStdString();
    printed.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("titulo ")); });
    EXPECT_EQ(printed, QStringList {QStringLiteral("B7")});
    // Only the ticked note carries a number; A-0123 is as it was written.
    EXPECT_EQ(stamps(), (QStringList {QStringLiteral("A-0123|-|0"), QStringLiteral("B7|7|2")}));
}

TEST_F(DespatchAdviceWindowTest, AFailedSendShowsItsStopAndStampsNothing)
{
    // B7 moves to C2 while A-0123 stays in C1, so ticking both mixes two purchasing centrals in
    // one send.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET CentralCompras = 'C2' WHERE Numero = 'B7'"));
    QPointer<TkvVE434> w = openList();
    w->SelectAll();
    w->FinishButton()->click();
    test::settle();
    ASSERT_TRUE(w);
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("Los albaranes seleccionados son de distintas Centrales de Compra: C1, C2")});
    // The stop comes before any effect: no closing question, no stamp on either note and no file
    // in the folder, not even the flag. B7's state 2 is the one it started with.
    EXPECT_TRUE(boxes.optionRequests.isEmpty());
    EXPECT_EQ(stamps(), (QStringList {QStringLiteral("A-0123|-|0"), QStringLiteral("B7|-|2")}));
    EXPECT_EQ(QDir(m_edi.path()).entryList(QDir::Files), QStringList());
}

} // namespace
} // namespace talvo::interchange
