// The Intrastat windows offscreen at 1280x800: the period checks of
// "Declaración Intrastat", and the grid's caption, pending-notes question
// and file generation with its "Declarar: No" question.
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include "framework/data/fwFilterParser.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "interchange/IntrastatDeclaration.h"
#include "interchange/ui/InterchangeArea.h"
#include "interchange/ui/kvGN201.h"
#include "platform/core/MessageError.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/IntrastatBuilders.h"

namespace talvo {
namespace {

using interchange::TkvGN201;
using interchange::TkvGN201D;

// The tests write the notes they need and open the grid on them, always for the first quarter of
// the current year.
class IntrastatWindowsTest : public test::AreaWindowTest<IntrastatWindowsTest, interchange::RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("intrastat_windows")); }
    void SetUp() override
    {
        test::AreaWindowTest<IntrastatWindowsTest, interchange::RegisterArea>::SetUp();
        // Each test starts without sales notes, so the row counts depend only on what it writes.
        // The lines are deleted before the headers they belong to.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab"));
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("CPostal=08001")}});
        // The first quarter of this year, as the period name resolves it.
        ParseDateRangeText(ResolvePeriodName(kQuarter), m_from, m_to);
    }

    // Writes a dispatch note dated one day after the quarter begins, so it falls inside the
    // period. State and goods code are what the tests vary; the rest keeps the builder's values.
    // The code goes to the first line, which the builder's note must already have.
    void writeDispatch(const char *numero, int estado, const char *codigoNC)
    {
        test::FxIntrastatNote note;
        note.numero = QLatin1String(numero);
        note.fecha = m_from.addDays(1);
        note.estado = estado;
        note.lines.first().codigoNC = QLatin1String(codigoNC);
        test::writeIntrastatNote(*s_db, note);
    }

    // The grid of this quarter's dispatches, shown; gone once it closed itself.
    QPointer<TkvGN201D> grid()
    {
        QPointer<TkvGN201D> w = qobject_cast<TkvGN201D *>(CreateModule(QStringLiteral("TkvGN201D")));
        // The query is set before the window is shown, because showing it is what loads the rows
        // and may raise the pending-notes question.
        w->SetQuery({.Flow = interchange::TIntrastatFlow::Dispatches,
            .Period = kQuarter,
            .By = interchange::TIntrastatDate::Note});
        w->ShowModule();
        test::settle();
        return w;
    }

    // Runs the step and returns the text of the MessageError it throws, or an empty text when it
    // ends normally. Other exceptions pass through and fail the test.
    static QString raised(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }

    // The name carries no year, so its dates change with the calendar. SetUp works them out
    // through the same period functions and the tests use m_from and m_to instead of fixed days.
    const QString kQuarter = QStringLiteral("Trimestre 1");
    QDate m_from, m_to;
};

// Exactly one of the two periods: none and both are refused with their texts.
TEST_F(IntrastatWindowsTest, TheOptionsTakeExactlyOnePeriod)
{
    auto *w = open<TkvGN201>(QStringLiteral("TkvGN201"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Declaración Intrastat"));
    EXPECT_EQ(w->btnStart()->text(), QStringLiteral("Seguir >"));
    // "Seguir >" is the window's one button, not the listings' print buttons.
    EXPECT_TRUE(w->btnStart()->isVisible());
    EXPECT_FALSE(w->btnPrint()->isVisible());
    EXPECT_FALSE(w->btnView()->isVisible());
    TfwDataSheet *sheet = w->DataSheet();
    EXPECT_EQ(sheet->FindNode(QStringLiteral("Flujo"))->Items(),
        (QStringList {QStringLiteral("Introducción (Compras)"), QStringLiteral("Expedición (Ventas)")}));
    // The second case has only blanks in both fields and is refused like the empty one. The third
    // fills both with valid periods, so the refusal is about having two and not about their
    // content.
    const struct {
        const char *factura, *albaran, *refusal;
    } cases[] = {
        {"", "", "Debe Introducir un Período"},
        {"  ", " ", "Debe Introducir un Período"},
        {"Mes pasado", "Trimestre 1",
            "Solo puede escoger un Período o por Fecha de Albarán o por Fecha de Factura pero no los dos a la vez"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        // Both fields are written in every case, so nothing is left over from the one before.
        sheet->FindNode(QStringLiteral("PeriodoFactura"))->SetValue(QString::fromUtf8(c.factura));
        sheet->FindNode(QStringLiteral("PeriodoAlbaran"))->SetValue(QString::fromUtf8(c.albaran));
        EXPECT_EQ(raised([w] { w->Execute(); }), QString::fromUtf8(c.refusal));
    }
    w->CloseModule();
}

// The caption names the flow and the period's dates; the file leaves out the
// rows not to declare only once the user confirms it.
TEST_F(IntrastatWindowsTest, TheGridAsksBeforeLeavingOutRowsNotToDeclare)
{
    // Three notes give two rows: A000001 has its own code, while A000002 and A000003 share the
    // empty one and are added up together. That is why the question below speaks of 1 line and not
    // of 2.
    writeDispatch("A000001", 2, "84713000");
    writeDispatch("A000002", 2, "");
    writeDispatch("A000003", 2, "");
    QPointer<TkvGN201D> w = grid();
    ASSERT_TRUE(w);
    // These notes are in state 2, which raises no question when the grid opens. State 1, used in
    // the next test, does.
    EXPECT_TRUE(boxes.optionRequests.isEmpty());
    EXPECT_EQ(w->ModuleCaption(),
        QStringLiteral("Declaración Intrastat: Expedición - ") + m_from.toString(QStringLiteral("dd-MM-yyyy"))
            + QStringLiteral("..") + m_to.toString(QStringLiteral("dd-MM-yyyy")));
    ASSERT_EQ(w->Intrastat()->DataSet()->RecordCount(), 2);

    const QString question = QStringLiteral(
        "¿Confirma que desea generar el archivo sin incluir 1 línea(s) marcada(s) como \"Declarar: No\" ?");
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->GenerateFile();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text, question);
    EXPECT_EQ(boxes.messages.first().type, mtWarning);
    EXPECT_EQ(boxes.messages.first().defaultButton, 2);
    // Answering No ends the step before a file name is even asked for.
    EXPECT_TRUE(boxes.fileRequests.isEmpty());

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("intrastat.txt"));
    // The answers are used in the order the boxes come up: confirm the omission, choose the file,
    // close the final message.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::file(path), TfwScriptedMessages::enter()});
    w->GenerateFile();
    ASSERT_EQ(boxes.fileRequests.size(), 1);
    EXPECT_EQ(boxes.fileRequests.first().kind, TfwFileRequest::Save);
    EXPECT_EQ(boxes.fileRequests.first().fileName, interchange::IntrastatFileName(w->Query().Flow, kQuarter));
    EXPECT_EQ(boxes.fileRequests.first().defaultExt, QStringLiteral("txt"));
    // The record goes on from the first attempt: its question is at 0, the repeated question at 1
    // and the final message at 2.
    ASSERT_EQ(boxes.messages.size(), 3);
    EXPECT_EQ(boxes.messages[1].text, question);
    EXPECT_EQ(boxes.messages[2].type, mtInformation);
    EXPECT_EQ(boxes.messages[2].text,
        QStringLiteral("Fichero Generado Correctamente.\r\n\r\nPara proceder a realizar la  presentación de esta "
                       "declaración deberá de importar el fichero que ahora ha generado a la aplicación de la "
                       "Agencia Tributaria."));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One record only, that of code 84713000, ended by a carriage return and line feed. The row
    // without a code was left out.
    EXPECT_EQ(file.readAll(), QByteArray("DE;08;EXW;11;3;;84713000;DE;1;10;0;100;100\r\n"));
    EXPECT_TRUE(w->GridPanel()->isEnabled());
    w->CloseModule();
}

// Notes not invoiced yet: the user chooses to see the result or to leave.
TEST_F(IntrastatWindowsTest, PendingNotesAskWhatToDo)
{
    writeDispatch("A000001", 1, "84713000");
    // Queued before the grid is opened, as the question comes up while the window is being shown.
    boxes.answer(TfwScriptedMessages::option(0));
    QPointer<TkvGN201D> w = grid();
    ASSERT_TRUE(w);
    ASSERT_EQ(boxes.optionRequests.size(), 1);
    const TfwOptionsRequest &asked = boxes.optionRequests.first();
    EXPECT_EQ(asked.caption, QStringLiteral("Declaración Intrastat"));
    EXPECT_EQ(asked.type, mtWarning);
    EXPECT_EQ(asked.message,
        QStringLiteral("Hay albaranes intracomunitarios del periodo a declarar que todavia no se han facturado. ¿Que "
                       "desea hacer?"));
    EXPECT_EQ(asked.options,
        (QStringList {QStringLiteral("Mostrar el Resultado de la Declaración"),
            QStringLiteral("Ver Albaranes Pendientes de Facturar"), QStringLiteral("Cancelar")}));
    // The first option is the one preselected, and also the one answered here, so the window stays
    // and shows its row.
    EXPECT_EQ(asked.optionIndex, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Intrastat()->DataSet()->RecordCount(), 1);
    w->CloseModule();
    test::settle();

    // Choosing "Cancelar" and dismissing the box have to end alike, with the window gone.
    for (const TfwScriptedMessages::Answer &leave : {TfwScriptedMessages::option(2), TfwScriptedMessages::cancel()}) {
        boxes.answer(leave);
        const QPointer<TkvGN201D> closing = grid();
        test::settle();
        // The window may be destroyed already or only hidden; either counts as closed.
        EXPECT_TRUE(!closing || !closing->isVisible());
        // An answer left in the queue would mean that the question was not asked, and that the
        // window closed for another reason.
        EXPECT_EQ(boxes.pendingAnswers(), 0);
    }
}

} // namespace
} // namespace talvo
