// The sales report reception and the invoice export windows, offscreen at
// 1280x800 on a database: what each lists and the options they start with.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "interchange/ui/InterchangeArea.h"
#include "interchange/ui/kvVE414.h"
#include "interchange/ui/kvVE432.h"
#include "platform/core/MessageError.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/RecordedWindowOpens.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

using interchange::TkvVE414;
using interchange::TkvVE415;
using interchange::TkvVE432;

// Every test starts from the same four invoices, each in a different state, and checks which of
// them a window lists. The export windows are read through listed(), which rebuilds their query
// from the current options; the reception window works instead on text files that the tests write
// to a temporary folder.
class SalesReportExportWindowsTest
    : public test::AreaWindowTest<SalesReportExportWindowsTest, interchange::RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("edi_report_export_windows")); }
    void SetUp() override
    {
        test::AreaWindowTest<SalesReportExportWindowsTest, interchange::RegisterArea>::SetUp();
        // The database is shared by the suite, so the rows of the previous test are removed before
        // the same invoice numbers are written again.
        s_db->exec(QStringLiteral("DELETE FROM FacturasVentasIVA; DELETE FROM FacturasVentasAlba; "
                                  "DELETE FROM FacturasVentas; DELETE FROM AlbaranesVentasCab"));
        // Number, state and Factura-e kind of each invoice.
        const struct {
            const char *numero;
            int estado;
            int tipo;
        } invoices[] = {{"A000001", 0, 2}, {"A000002", 1, 2}, {"A000003", 2, 0}, {"A000004", 3, 2}};
        // Since no two invoices share a state, the numbers in a list tell exactly which states
        // were let through. A000003 is the one whose kind is not 2.
        for (const auto &i : invoices) {
            test::FxPostingInvoice invoice;
            invoice.numero = QString::fromLatin1(i.numero);
            invoice.estado = i.estado;
            // The note's number is derived from the invoice's, for example AL-A000002, so no two
            // invoices claim the same note.
            invoice.notes = {{.numero = QStringLiteral("AL-") + invoice.numero}};
            test::writePostingInvoice(*s_db, invoice);
            // The kind is set by an UPDATE, which needs the row that writePostingInvoice has just
            // written.
            s_db->exec(QStringLiteral("UPDATE FacturasVentas SET eFacturaTipo = %1 WHERE Numero = '%2'")
                           .arg(i.tipo)
                           .arg(invoice.numero));
        }
    }

    // Takes the common base class, so it serves both export windows. Numbers come back in the
    // order of the query, and the tests compare that order as well.
    static QStringList listed(TfwModuleQueryWizard *w)
    {
        // Built again on each call; that is how an option changed between two calls takes effect.
        w->BuildQuery();
        QStringList out;
        TfwQuery *q = w->RunMaker()->GetQuery();
        for (q->First(); !q->Eof(); q->Next())
            out << q->FieldByName(QStringLiteral("Numero"))->AsString();
        return out;
    }
};

// The entry export lists invoiced and printed invoices, or the posted ones
// to repeat; "Repetir Asiento" starts off whatever was saved.
TEST_F(SalesReportExportWindowsTest, EntryExportListsByStateAndForgetsTheRepeat)
{
    auto *w = open<TkvVE414>(QStringLiteral("TkvVE414"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Exportar Asiento Facturas Ventas"));
    // States 1 and 2 are listed. A000001, in state 0, and A000004, in state 3, stay out.
    EXPECT_EQ(listed(w), (QStringList {QStringLiteral("A000002"), QStringLiteral("A000003")}));
    w->Options()->FindField(QStringLiteral("RepetirAsiento"))->SetValue(true);
    // With the option on, the choice turns round: only state 3 is listed, and the two invoices
    // seen before disappear.
    EXPECT_EQ(listed(w), QStringList {QStringLiteral("A000004")});
    // Saved while the option is on. Without that, finding it off in the next window would prove
    // nothing.
    w->SaveUserValues();
    w->CloseModule();
    test::settle();

    auto *again = open<TkvVE414>(QStringLiteral("TkvVE414"));
    // The saved values are loaded explicitly, so the check below sees the state after restoring
    // and not just the starting value.
    again->RestoreUserValues();
    EXPECT_FALSE(again->Options()->ValueOf(QStringLiteral("RepetirAsiento")).toBool());
    EXPECT_EQ(again->Options()->FindField(QStringLiteral("Formato"))->GetItems(),
        (QStringList {QStringLiteral("LDG 6.x"), QStringLiteral("A3")}));
}

// The Factura-e export lists invoices out of edition and of kind 2, signed
// by default.
TEST_F(SalesReportExportWindowsTest, FacturaeExportListsInvoicesOfKindTwo)
{
    auto *w = open<TkvVE415>(QStringLiteral("TkvVE415"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Generar Factura-e"));
    EXPECT_TRUE(w->Options()->ValueOf(QStringLiteral("Firmar")).toBool());
    // Both conditions have to hold: A000001 is of kind 2 but in state 0, and A000003 is in state 2
    // but of kind 0. Unlike the entry export, state 3 is listed without any option.
    EXPECT_EQ(listed(w), (QStringList {QStringLiteral("A000002"), QStringLiteral("A000004")}));
}

// "Siguiente >" checks series and warehouse, then lists the report files.
TEST_F(SalesReportExportWindowsTest, ReceptionChecksItsOptionsAndListsTheFiles)
{
    QTemporaryDir folder;
    // The names mix upper and lower case, and cabped.txt does not belong to the report. Opening
    // for writing creates each file empty, which is enough for a listing.
    for (const char *name : {"CABVEN.TXT", "lugven.txt", "ARTVEN.TXT", "cabped.txt"}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto *w = open<TkvVE432>(QStringLiteral("TkvVE432"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Recepción Informe de Ventas"));
    // Runs the step and turns a refusal into its text; an empty result means that the options were
    // accepted. An exception of another type is not caught and fails the test.
    const auto refusal = [w]() -> QString {
        try {
            w->BuildResult();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    };
    w->Options()->FindField(QStringLiteral("ServidorCarpeta"))->SetValue(folder.path());
    // Series and warehouse are both missing here and the series is named, so it is checked first.
    // Each later step fills in one option and meets the next check.
    EXPECT_EQ(refusal(), QStringLiteral("Debe Indicar una Serie de Destino"));
    w->Options()->FindField(QStringLiteral("SerieDestino"))->SetValue(1);
    EXPECT_EQ(refusal(), QStringLiteral("Debe Indicar un Almacén de Destino"));
    w->Options()->FindField(QStringLiteral("AlmacenDestino"))->SetValue(QStringLiteral("Central"));
    EXPECT_EQ(refusal(), QString());
    // Letter case does not matter for a match, yet lugven.txt is shown as it is on disk.
    // cabped.txt is left out.
    EXPECT_EQ(test::ColumnValues(w->Pendientes(), QStringLiteral("Archivo")),
        (QStringList {QStringLiteral("ARTVEN.TXT"), QStringLiteral("CABVEN.TXT"), QStringLiteral("lugven.txt")}));
}

// "Finalizar" receives the report and lists the notes in "Documentos
// Generados", whose row opens the delivery-note card; the files leave for Ok.
TEST_F(SalesReportExportWindowsTest, ReceptionListsTheNotesItMade)
{
    test::writeCustomer(*s_db, {.code = 10, .name = QStringLiteral("Hiper Norte")});
    // The EDI code ties the report to customer 10: the same thirteen digits stand in the LUGVEN
    // line below. Empty counters make the new note A000001.
    s_db->exec(QStringLiteral("DELETE FROM Contadores; "
                              "UPDATE Clientes SET EDI_Pide = '8400000000011' WHERE Empresa = 1 AND Codigo = 10"));
    QTemporaryDir folder;
    // A fixed-width record of 134 blanks. Each replacement is exactly as long as the stretch it
    // covers, so later offsets do not shift: 15 characters at 0, 13 at 15, 5 at 32 and 8 at 126,
    // which ends at 134.
    QString point(134, QLatin1Char(' '));
    // The first ten digits repeat the CABVEN line, 0000000001; the other five are 00001.
    point.replace(0, 15, QStringLiteral("000000000100001"));
    point.replace(15, 13, QStringLiteral("8400000000011"));
    point.replace(32, 5, QStringLiteral("HIPER"));
    point.replace(126, 8, QStringLiteral("20240310"));
    for (const auto &[name, text] : {std::pair {"CABVEN.TXT", QStringLiteral("0000000001")},
             std::pair {"LUGVEN.TXT", point}, std::pair {"ARTVEN.TXT", QString()}}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Leaves ARTVEN.TXT at zero bytes instead of holding one blank line. The note is expected
        // all the same.
        if (!text.isEmpty())
            file.write(text.toLatin1() + "\r\n");
    }
    auto *w = open<TkvVE432>(QStringLiteral("TkvVE432"));
    w->Options()->FindField(QStringLiteral("ServidorCarpeta"))->SetValue(folder.path());
    w->Options()->FindField(QStringLiteral("SerieDestino"))->SetValue(1);
    w->Options()->FindField(QStringLiteral("AlmacenDestino"))->SetValue(QStringLiteral("Central"));
    // The files have to be listed before ProcessSelected can receive them.
    w->BuildResult();

    auto shown = std::make_shared<QStringList>();
    auto opened = std::make_shared<QStringList>();
    // Installed before ProcessSelected, which opens the list and does not return until the handler
    // has closed it.
    const test::DeferredContext answering
        = test::answerModals<interchange::TkvVE432A>({[shown, opened](interchange::TkvVE432A *list) {
              *shown = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumPedido"));
              test::RecordedWindowOpens opens;
              list->SelectRow();
              *opened = opens.opened;
              list->CloseModule();
          }});
    w->ProcessSelected();
    EXPECT_EQ(*shown, QStringList {QStringLiteral("A000001")});
    EXPECT_EQ(*opened, QStringList {QStringLiteral("TkvVE302=A000001")});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 0);
    // All three files are moved, the empty one included. The line above counts none, as a folder
    // is not a file to QDir::Files.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Ok"))).entryList(QDir::Files).size(), 3);
}

} // namespace
} // namespace talvo
