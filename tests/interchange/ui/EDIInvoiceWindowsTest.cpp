// The invoice sends offscreen at 1280x800: their inputs, the stop while the
// folder is locked, the relation's empty-filter texts, and a send from the
// list ending in the print question.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwGrids.h"
#include "interchange/ui/InterchangeArea.h"
#include "interchange/ui/kvVE435.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/interchange/EDIInvoiceFixture.h"

namespace talvo {
namespace {

// Common ground for the two invoice windows: each test gets its own temporary folder, and the
// questions the windows ask are collected in "asked" instead of being shown.
class EDIInvoiceWindowsTest : public test::AreaWindowTest<EDIInvoiceWindowsTest, interchange::RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("edi_invoice_windows"));
        // Loaded once for the suite, so both tests work on the rows of the same script.
        s_db->exec(QString::fromUtf8(test::kEDIInvoiceFixture));
    }
    void SetUp() override
    {
        test::AreaWindowTest<EDIInvoiceWindowsTest, interchange::RegisterArea>::SetUp();
        ASSERT_TRUE(m_folder.isValid());
    }

    // The window with its folder set, the list run.
    template<class W> W *run(const QString &className, const std::function<void(W *)> &fill = {})
    {
        W *w = open<W>(className);
        w->Options()->FindField(QStringLiteral("FicheroDestino"))->SetValue(m_folder.path());
        // Runs after the folder is set and before Next, so a test can add the filters its list
        // needs or replace what was set here.
        if (fill)
            fill(w);
        // Takes the place of the question on this window. Each one is kept as
        // "caption|text|options", and the answer is the zero-based index of the option. It is set
        // before Next, so it is in place for any later step.
        w->Ask = [this](const TfwRuleNote &note) {
            asked << note.Caption + u'|' + note.Text + u'|' + note.Options.join(u',');
            return 1; // "&No Imprimir"
        };
        w->NextButton()->click();
        test::settle();
        return w;
    }
    QStringList listed(TfwModuleQueryWizard *w) const
    {
        TfwQuery *q = w->RunMaker()->GetQuery();
        // An inactive query reads as an empty list, which is how a list stopped by the lock looks
        // here.
        return q->Active() ? test::ColumnValues(q, QStringLiteral("Numero")) : QStringList();
    }
    QString path(const char *name) const { return QDir(m_folder.path()).filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_folder;
    QStringList asked;
};

TEST_F(EDIInvoiceWindowsTest, TheInvoiceSendListsPendingInvoicesAndSendsTheTickedOnes)
{
    // Opened directly and not through run, which would overwrite the default folder that is being
    // checked.
    auto *w = open<TkvVE435>(QStringLiteral("TkvVE435"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("EDI: Envio de Facturas"));
    EXPECT_TRUE(w->OnlyPending());
    EXPECT_EQ(w->Folder(), QStringLiteral("EDI"));
    w->CloseModule();
    test::settle();

    // Locked: the warning and no list.
    QFile flag(path("salida.flg"));
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    // Closed without writing a byte: the existence of the file is what locks the folder, not its
    // content.
    flag.close();
    auto *locked = run<TkvVE435>(QStringLiteral("TkvVE435"));
    EXPECT_EQ(boxes.texts(),
        QStringList({QStringLiteral("No es posible enviar datos a EDI porque hay ficheros pendientes de procesar. (El "
                                    "motivo de este aviso es por que el archivo \"salida.flg\" existe en la carpeta: ")
            + m_folder.path() + u')'}));
    EXPECT_TRUE(listed(locked).isEmpty());
    locked->CloseModule();
    test::settle();
    // Without this the next window would stop at the same warning and list nothing.
    QFile::remove(path("salida.flg"));

    auto *sender = run<TkvVE435>(QStringLiteral("TkvVE435"));
    const QStringList all = listed(sender);
    // Only F1 matters here, so the check does not fix which other invoices the list holds.
    ASSERT_TRUE(all.contains(QStringLiteral("F1")));
    // ToggleRow works on the current row, so the query is walked and ticked only where it stands
    // on F1.
    TfwQuery *q = sender->RunMaker()->GetQuery();
    for (q->First(); !q->Eof(); q->Next())
        if (q->FieldByName(QStringLiteral("Numero"))->AsString() == QLatin1String("F1"))
            sender->ToggleRow();
    sender->FinishButton()->click();
    test::settle();
    // The text starts with "|" because this question has an empty caption. The relation's question
    // in the next test does carry one.
    EXPECT_EQ(asked,
        QStringList({QStringLiteral("|Ficheros Generados en Carpeta: ") + QDir(m_folder.path()).path()
            + QStringLiteral("|&Imprimir,&No Imprimir")}));
    EXPECT_TRUE(QFile::exists(path("CABFAC.TXT")));
    EXPECT_TRUE(QFile::exists(path("salida.flg")));
    // The answer was not to print, so the step that sets the titles is called directly to check
    // them.
    sender->BeforePrintGrid();
    EXPECT_EQ(sender->GridPanel()->TitleLines(), QStringList({QStringLiteral("EDI Envio Facturas")}));
    QFile::remove(path("salida.flg"));
    // Sent: no longer pending.
    sender->NextButton()->click();
    // Next ran the list again in the same window. The flag was removed just before, otherwise F1
    // would be absent because of the lock and not because it was sent.
    test::settle();
    EXPECT_FALSE(listed(sender).contains(QStringLiteral("F1")));
}

TEST_F(EDIInvoiceWindowsTest, TheRelationNeedsItsPeriodAndPointThenSendsOneRelation)
{
    // No fill step is given, so the period stays empty and the window answers Next with a message
    // naming that field.
    auto *empty = run<TkvVE431>(QStringLiteral("TkvVE431"));
    EXPECT_EQ(empty->ModuleCaption(), QStringLiteral("EDI: Relación de Facturas"));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("El campo \"Periodo Relación\" no puede quedar vacio.")}));
    empty->CloseModule();
    test::settle();

    // A single day is written as a range with equal ends, "01-03-2024..01-03-2024", and that same
    // text comes back in the printed titles.
    auto *w = run<TkvVE431>(QStringLiteral("TkvVE431"), [](TkvVE431 *window) {
        window->Options()
            ->FindField(QStringLiteral("PeriodoRelacion"))
            ->SetValue(QStringLiteral("01-03-2024..01-03-2024"));
        window->Options()->FindField(QStringLiteral("EAN_POperacional"))->SetValue(QStringLiteral("PO1"));
    });
    EXPECT_EQ(listed(w), QStringList({QStringLiteral("R1")}));
    w->SelectAll();
    w->FinishButton()->click();
    test::settle();
    // The number is given by the send and used in the texts below, so the test stops here if there
    // is none.
    ASSERT_GT(w->RelationNumber(), 0);
    // The caption carries the new relation number and the text the folder, joined by "|" as the
    // Ask handler records them.
    EXPECT_EQ(asked,
        QStringList({QStringLiteral("Relación de Facturas: %1|Ficheros Generados en Carpeta: %2|&Imprimir,"
                                    "&No Imprimir")
                         .arg(w->RelationNumber())
                         .arg(QDir(m_folder.path()).path())}));
    EXPECT_TRUE(QFile::exists(path("CABREL.TXT")));
    // The printed list's titles.
    w->BeforePrintGrid();
    // Three lines in a fixed order: the number, the period as it was typed, and the point's code
    // followed by its name.
    EXPECT_EQ(w->GridPanel()->TitleLines(),
        QStringList({QStringLiteral("Nº Relación: %1").arg(w->RelationNumber()),
            QStringLiteral("Periodo Relación: 01-03-2024..01-03-2024"), QStringLiteral("P. Operacional: PO1 Tienda")}));
}

} // namespace
} // namespace talvo
