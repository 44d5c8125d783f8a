// The order reception window offscreen: the files it lists, the stops of
// "Finalizar", the reception with its incidences and the list of the orders
// made, whose rows open their cards.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include <gtest/gtest.h>

#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwServices.h"
#include "interchange/ui/InterchangeArea.h"
#include "interchange/ui/kvVE433.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/RecordedWindowOpens.h"

namespace talvo::interchange {
namespace {

// Builds one fixed-width record of blanks with each text laid over its place. Positions count from
// 1, hence the pos - 1: {9, "220"} fills the characters at indexes 8 to 10. A text has to fit
// before the end for the record to keep its width, as 13 digits at 968 end exactly at 980.
QString ediOrderWindowRecord(int width, std::initializer_list<std::pair<int, QString>> fields)
{
    QString line(width, u' ');
    for (const auto &[pos, text] : fields)
        line.replace(pos - 1, text.size(), text);
    return line;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. Latin-1 gives one byte
// per character, so the positions of the record are also byte positions. An empty text makes an
// empty file.
void writeEDIOrderWindowFile(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLatin1());
}

// The first visible widget of the class among all those of the application, or null. Hidden ones
// are skipped, so a window that was closed but not yet destroyed does not count.
template<class W> W *shownEDIOrderWindow()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *w = qobject_cast<W *>(widget); w && w->isVisible())
            return w;
    return nullptr;
}

// Customer 1 orders with EDI code ...024 and receives at ...031; P001 sells
// at 10 by its bar code; one purchasing central and one operational point.
class EDIOrderReceptionWindowTest : public test::AreaWindowTest<EDIOrderReceptionWindowTest, RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("interchange_order_window"));
        // The EAN codes written here are the ones deliverOrder puts in its header record. The
        // order can only be matched while both places agree.
        s_db->exec(QStringLiteral(
            "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2);"
            "INSERT INTO CentralesCompra (Empresa, Codigo, EAN) VALUES (1, 'C1', '8400000000055');"
            "INSERT INTO PuntosOperacionales (Empresa, Codigo, EAN) VALUES (1, 'PO1', '8400000000017')"));
        test::writeCustomer(*s_db, test::FxMasterCustomer {.name = QStringLiteral("Cliente EDI")});
        // These two codes tie the file to customer 1: the first is the default of deliverOrder,
        // and a test passes another one to make the match fail.
        s_db->exec(QStringLiteral(
            "UPDATE Clientes SET EDI_Pide = '8400000000024', EDI_Recibe = '8400000000031' WHERE Codigo = 1"));
        test::writeProduct(*s_db, test::FxProduct {.salesPrice = QStringLiteral("10")});
        s_db->exec(QStringLiteral("UPDATE Productos SET CodBarras = '8412345678905' WHERE Codigo = 'P001'"));
    }

    void SetUp() override
    {
        test::AreaWindowTest<EDIOrderReceptionWindowTest, RegisterArea>::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        // Shared with the replaced service, which holds its own reference, so the list stays valid
        // for as long as that handler exists.
        m_shown = std::make_shared<QStringList>();
        // Collects the text of each incidence in place of the window that would show them. The
        // previous service is kept for TearDown.
        m_previousIncidences = ReplaceService(
            &TfwServices::incidencesWindow,
            [shown = m_shown](const TfwIncidenceCollection &incidences, const QString &) {
                for (int i = 0; i < incidences.Count(); ++i)
                    *shown << incidences.Items(i)->Text;
            },
            "test");
    }
    void TearDown() override
    {
        ReplaceService(&TfwServices::incidencesWindow, m_previousIncidences, "test");
        test::AreaWindowTest<EDIOrderReceptionWindowTest, RegisterArea>::TearDown();
    }

    // One order of customer 1 for 10 of P001 at 10.
    void deliverOrder(const QString &pide = QStringLiteral("8400000000024"))
    {
        // The header of the order. The code at position 164 is the only part a test can change.
        writeEDIOrderWindowFile(m_folder.filePath(QStringLiteral("cabped.txt")),
            ediOrderWindowRecord(980,
                {{1, "00000001"}, {9, "220"}, {15, "PED-9"}, {30, "20240310"}, {147, "8400000000055"}, {164, pide},
                    {215, "8400000000031"}, {757, "000000000100000"}, {968, "8400000000017"}})
                + QStringLiteral("\r\n"));
        // The line starts with the same 00000001 as the header and names the product by the bar
        // code given to P001 in the suite's setup.
        writeEDIOrderWindowFile(m_folder.filePath(QStringLiteral("linped.txt")),
            ediOrderWindowRecord(391,
                {{1, "00000001"}, {14, "8412345678905"}, {257, "000000000010000"}, {275, "000000000000000"},
                    {377, "000000000100000"}})
                + QStringLiteral("\r\n"));
        writeEDIOrderWindowFile(m_folder.filePath(QStringLiteral("obsped.txt")), QString());
        // The flag is written last, since it tells that the delivery is complete. Like the remarks
        // file, it is empty.
        writeEDIOrderWindowFile(m_folder.filePath(QStringLiteral("Entrada.flg")), QString());
    }

    // The folder is set on the options but not read yet; the test does that with Next.
    TkvVE433 *openOnFolder()
    {
        auto *w = open<TkvVE433>(QStringLiteral("TkvVE433"));
        w->OptionSheet()->NodeByName(QStringLiteral("ServidorCarpeta"))->SetValue(m_folder.path());
        return w;
    }

    // File names only, sorted by name. Without an argument it looks in the delivery folder itself,
    // where the "Ok" and "Error" subfolders do not count as files. A subfolder that does not exist
    // gives an empty list.
    QStringList entries(const QString &subfolder = {})
    {
        return QDir(m_folder.filePath(subfolder)).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir m_folder;
    std::shared_ptr<QStringList> m_shown;
    decltype(TfwServices::incidencesWindow) m_previousIncidences;
};

TEST_F(EDIOrderReceptionWindowTest, ListsTheFilesReceivesAndOpensTheOrderMadeFromItsList)
{
    deliverOrder();
    // The window is expected to be destroyed by a successful reception, and the QPointer lets the
    // test see that without touching a dead object.
    QPointer<TkvVE433> w = openOnFolder();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Recibir Pedidos EDI"));
    w->NextButton()->click();
    test::settle();
    EXPECT_EQ(w->ActivePage(), QStringLiteral("Grid"));
    EXPECT_EQ(test::ColumnValues(w->PedidosPendientes(), QStringLiteral("Archivo")),
        (QStringList {"cabped.txt", "linped.txt", "obsped.txt", "Entrada.flg"}));

    // What the deferred step saw, kept for checks after the click. Fields left empty mean that the
    // list was not found.
    struct Seen {
        QString caption;
        QStringList rows;
        QStringList opened;
    };
    auto seen = std::make_shared<Seen>();
    {
        const test::DeferredContext scope = test::NewDeferredContext();
        // Queued before the click, so it runs once events are processed during the reception, with
        // the list on show. It also closes the list at the end, so the flow can go on.
        QTimer::singleShot(0, scope.get(), [seen] {
            auto *list = shownEDIOrderWindow<TkvVE433A>();
            if (!list)
                return;
            seen->caption = list->windowTitle();
            dataset::DataSet *rows = list->MainDataSet();
            for (rows->First(); !rows->Eof(); rows->Next())
                seen->rows << rows->FieldByName(QStringLiteral("TipoDoc"))->AsString() + u'|'
                        + rows->FieldByName(QStringLiteral("NumPedido"))->AsString() + u'|'
                        + rows->FieldByName(QStringLiteral("NombreCliente"))->AsString() + u'|'
                        + rows->FieldByName(QStringLiteral("FechaEntrega"))->AsDateTime().date().toString(Qt::ISODate);
            rows->First();
            // Created just before the row is chosen, so it records the opening of the card and
            // nothing earlier. It ends with this step, hence the copy into seen.
            test::RecordedWindowOpens opens;
            list->SelectRow();
            seen->opened = opens.opened;
            list->CloseModule();
        });
        w->FinishButton()->click();
        test::settle();
    }
    // A clean order gives no incidences; if there are some, their texts are printed with the
    // failure.
    EXPECT_TRUE(m_shown->isEmpty()) << m_shown->join(u'\n').toStdString();
    EXPECT_EQ(seen->caption, QStringLiteral("Documentos Generados"));
    EXPECT_EQ(seen->rows, QStringList {QStringLiteral("Pedido|A000001|Cliente EDI|2024-03-10")});
    EXPECT_EQ(seen->opened, QStringList {QStringLiteral("TkvVE202=2,A000001")});
    EXPECT_TRUE(w.isNull()) << "the wizard closes after a reception";
    EXPECT_TRUE(entries().isEmpty());
    // The four delivered files, the flag among them, have left the folder for "Ok".
    EXPECT_EQ(entries(QStringLiteral("Ok")).size(), 4);
}

TEST_F(EDIOrderReceptionWindowTest, FinishStopsWithoutFilesAndWarnsWithoutTheFlag)
{
    // Nothing was delivered, so the folder is empty and Finish meets its first stop.
    QPointer<TkvVE433> w = openOnFolder();
    w->NextButton()->click();
    w->FinishButton()->click();
    test::settle();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("No hay Pedidos Pendientes de Recibir")});

    writeEDIOrderWindowFile(m_folder.filePath(QStringLiteral("cabped.txt")), QString());
    // Going back and forward runs the list again, so that the file just written is in it. An empty
    // header file is enough to get past the first stop and reach the check for the flag.
    w->PriorButton()->click();
    w->NextButton()->click();
    w->FinishButton()->click();
    test::settle();
    // The message of the first stop is still in the list, so only the last one is compared.
    EXPECT_EQ(boxes.texts().last(),
        QStringLiteral("Falta el fichero \"Entrada.flg\". Este archivo sirve para confirmar que el envio desde EDI "
                       "ha finalizado. "));
    ASSERT_FALSE(w.isNull()) << "nothing was received";
    // The file stays in place, neither received nor moved, and the window remains open for another
    // try.
    EXPECT_EQ(entries(), QStringList {QStringLiteral("cabped.txt")});
    w->CloseModule();
}

TEST_F(EDIOrderReceptionWindowTest, ACancelledReceptionShowsItsIncidencesAndAnEmptyList)
{
    // No customer has this code: customer 1 was given ...024 in the suite's setup.
    deliverOrder(QStringLiteral("8400000000666"));
    QPointer<TkvVE433> w = openOnFolder();
    w->NextButton()->click();
    // Starts at -1 to tell a list that never appeared from one that appeared with 0 rows.
    auto rows = std::make_shared<int>(-1);
    {
        const test::DeferredContext scope = test::NewDeferredContext();
        QTimer::singleShot(0, scope.get(), [rows] {
            if (auto *list = shownEDIOrderWindow<TkvVE433A>()) {
                *rows = int(list->MainDataSet()->RecordCount());
                list->CloseModule();
            }
        });
        w->FinishButton()->click();
        test::settle();
    }
    ASSERT_FALSE(m_shown->isEmpty());
    EXPECT_EQ(m_shown->first(), QStringLiteral("No han ningun cliente con la clave EDI_Pide: 8400000000666"));
    // The cause comes first and the cancellation closes the list of incidences.
    EXPECT_EQ(m_shown->last(), QStringLiteral("Importación Cancelada"));
    EXPECT_EQ(*rows, 0);
    // A cancelled delivery is set aside whole: the four files go to "Error", not to "Ok".
    EXPECT_EQ(entries(QStringLiteral("Error")).size(), 4);
}

} // namespace
} // namespace talvo::interchange
