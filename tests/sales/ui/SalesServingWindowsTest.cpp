// The order-serving windows offscreen: "Crear Albaranes" lists only the
// accepted orders still in edition, proposes today on every restore while
// remembering the format, refuses to finish without a ticked row and serves
// the ticked ones; "Albaranes Generados" opens each document's card and
// prints only delivery notes with the orders' copies; "Crear Albarán" hands
// back its date.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwDBQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/pagedevice/PageDevice.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvServirVentas.h"
#include "sales/kvVE330.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE290.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

// A printer chosen in the dialog that is never painted on.
class ChosenPrinter final : public TPageDevice {
public:
    QPagedPaintDevice *paintDevice() const override { return nullptr; }
    void setTitle(const QString &) override { }
    QString targetName() const override { return QStringLiteral("Oficina"); }
};

// Fixture with one customer, product and VAT type for the suite and three fresh orders for each
// test, each order with one line of 5 units. Windows asked for through the opener are noted, not
// opened.
class SalesServingWindowsTest : public test::AreaWindowTest<SalesServingWindowsTest, RegisterSalesWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("sales_serving_windows"));
        // Master rows are written once because SetUp clears only document tables and counters.
        test::writeCustomer(*s_db, test::FxMasterCustomer {});
        test::writeProduct(*s_db, test::FxProduct {});
        test::writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}});
    }
    void SetUp() override
    {
        test::AreaWindowTest<SalesServingWindowsTest, RegisterSalesWindows>::SetUp();
        // Counters go together with the documents, so note numbers do not carry on from the test
        // before.
        s_db->clearTables({QStringLiteral("DocumentosVentasCab"), QStringLiteral("DocumentosVentasLin"),
            QStringLiteral("AlbaranesVentasCab"), QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Contadores")});
        // Accepted in edition, not accepted, accepted in history.
        const struct {
            const char *numero;
            int conforme, estado;
        } orders[] = {{"O1", 1, 0}, {"O2", 0, 0}, {"O3", 1, 1}};
        for (const auto &o : orders) {
            test::FxSalesHeader h;
            h.kind = test::FxSalesKind::Order;
            h.numero = QString::fromLatin1(o.numero);
            h.estado = o.estado;
            test::FxSalesLine line;
            line.linea = 10000;
            line.unidades = QStringLiteral("5");
            test::writeSalesDocument(*s_db, h, {line});
            test::setSalesDocumentColumns(
                *s_db, test::FxSalesKind::Order, h.numero, 0, {{QStringLiteral("Conforme"), o.conforme}});
        }
        // The key is noted after a bar, giving entries such as TkvVE302|A000007, so a test can
        // check both the window and the document it was asked for.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            opened << className + u'|' + key.toString();
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        test::AreaWindowTest<SalesServingWindowsTest, RegisterSalesWindows>::TearDown();
    }

    // Walks the data set itself and leaves it past the last row, so a caller that needs a current
    // row has to position it again.
    static QStringList numbers(dataset::DataSet *ds)
    {
        QStringList out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("Numero"))->AsString();
        return out;
    }

    TfwModuleWindowOpener m_previousOpener;
    QStringList opened;
};

TEST_F(SalesServingWindowsTest, ListsAcceptedOrdersAndServesTheTickedOnes)
{
    auto *w = open<TkvVE290>(QStringLiteral("TkvVE290"));
    EXPECT_EQ(w->DeliveryDate(), QDate::currentDate());
    EXPECT_EQ(w->Format(), QStringLiteral("Estandard"));
    w->Run();
    test::settle();
    TfwQuery *q = w->RunMaker()->GetQuery();
    ASSERT_TRUE(q && q->Active());
    // O2 fails on acceptance and O3 on its state, so only O1 is left.
    EXPECT_EQ(numbers(q), QStringList {QStringLiteral("O1")});

    // Nothing ticked: the wizard says so and serves nothing.
    EXPECT_THROW(w->Finish(), EAbort);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Ningun Registro Seleccionado")});

    w->FinishOptions()->FindField(QStringLiteral("FechaAlbaranes"))->SetValue(QDate(2026, 2, 3));
    // Carrier trims what was typed: the blanks around the name are gone in the next line.
    w->FinishOptions()->FindField(QStringLiteral("Transportista"))->SetValue(QStringLiteral(" SEUR "));
    EXPECT_EQ(w->Carrier(), QStringLiteral("SEUR"));
    ASSERT_TRUE(w->ServeOrders({QStringLiteral("O1")}));
    TfwMemoryDataSet *result = w->Process()->Resultado();
    ASSERT_EQ(result->RecordCount(), 1);
    EXPECT_EQ(result->FieldByName(QStringLiteral("Tipo"))->AsString(), QStringLiteral("A"));
    // The number is assigned during the run, so the test reads it from the result and looks for
    // the same note in the table, in state 0.
    const QString note = result->FieldByName(QStringLiteral("NumAlbaran"))->AsString();
    EXPECT_EQ(test::deliveryNoteStates(*s_db), QStringList {note + QStringLiteral("=0")});
    w->CloseModule();
}

TEST_F(SalesServingWindowsTest, TodayOnEveryRestoreTheFormatRemembered)
{
    auto *w = open<TkvVE290>(QStringLiteral("TkvVE290"));
    w->FinishOptions()->FindField(QStringLiteral("FechaAlbaranes"))->SetValue(QDate(2026, 2, 3));
    w->FinishOptions()->FindField(QStringLiteral("Formato"))->SetValue(QStringLiteral("PROPIO"));
    // Both values are saved after being changed, yet only the format comes back: the date 3
    // February 2026 gives way to today in the new window.
    w->SaveUserValues();
    w->CloseModule();
    test::settle();
    auto *again = open<TkvVE290>(QStringLiteral("TkvVE290"));
    again->RestoreUserValues();
    EXPECT_EQ(again->DeliveryDate(), QDate::currentDate());
    EXPECT_EQ(again->Format(), QStringLiteral("PROPIO"));
    again->CloseModule();
}

TEST_F(SalesServingWindowsTest, GeneratedListOpensCardsAndPrintsOnlyNotes)
{
    test::writeCompany(*s_db,
        test::FxMasterCompany {
            .parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("CopiasPedidosVentas=3"),
                QStringLiteral("CopiasAlbaranesVentas=2")}});
    ReloadCompanySettings(m_conn.get());
    QList<TPrinterRequest> requests;
    // A local guard puts the previous factory back on each way out, including a failed ASSERT,
    // which returns from the test early. It is declared after requests, so it is destroyed first
    // and the installed lambda does not outlive the list it writes to.
    struct FactoryGuard {
        TPrinterDeviceFactory previous;
        ~FactoryGuard() { SetPrinterDeviceFactory(previous); }
    } guard {SetPrinterDeviceFactory([&](const TPrinterRequest &request) -> std::unique_ptr<TPageDevice> {
        requests << request;
        return nullptr; // the dialog cancelled
    })};

    // As the order card opens it: the documents as pairs.
    auto *w = open<TkvVE290A>(QStringLiteral("TkvVE290A"),
        QVariantList {QVariantList {QStringLiteral("T"), QStringLiteral("1000001")},
            QVariantList {QStringLiteral("A"), QStringLiteral("A000007")}});
    dataset::DataSet *list = w->MainDataSet();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->RecordCount(), 2);
    // SelectRow works on the current row, hence the moves between calls: a T row opens TkvPR335
    // and an A row TkvVE302, each with its own number as key.
    list->First();
    w->SelectRow();
    list->Next();
    w->SelectRow();
    EXPECT_EQ(opened, (QStringList {QStringLiteral("TkvPR335|1000001"), QStringLiteral("TkvVE302|A000007")}));

    // Cancelling the printer dialog prints nothing; the copies proposed are
    // the orders' ones.
    w->PrintDeliveryNotes();
    ASSERT_EQ(requests.size(), 1);
    // CopiasPedidosVentas is 3 and CopiasAlbaranesVentas is 2, so a 3 here tells which was used.
    EXPECT_EQ(requests[0].copies, 3);
    EXPECT_EQ(w->Printed(), QStringList());
    w->CloseModule();
    test::settle();

    // A run that made only a transfer: nothing to print after the dialog.
    auto *transfers = open<TkvVE290A>(
        QStringLiteral("TkvVE290A"), QVariantList {QVariantList {QStringLiteral("T"), QStringLiteral("1000002")}});
    // This replaces the cancelling factory, and its return value is not kept: the guard already
    // holds the factory to restore.
    SetPrinterDeviceFactory([&](const TPrinterRequest &request) -> std::unique_ptr<TPageDevice> {
        requests << request;
        return std::make_unique<ChosenPrinter>();
    });
    transfers->PrintDeliveryNotes();
    // The dialog is still asked for, hence a second request, although the list holds no A row to
    // print.
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(transfers->Printed(), QStringList());
    transfers->CloseModule();
}

TEST_F(SalesServingWindowsTest, DeliveryDateDialogHandsBackItsDate)
{
    auto *w = open<TkvVE202c>(QStringLiteral("TkvVE202c"), QVariantList {2, QStringLiteral("O1")});
    EXPECT_EQ(w->GetDate(), QDate::currentDate());
    w->SetDate(QDate(2026, 7, 1));
    w->Execute();
    // The result is read right after Execute, before settle lets pending events run.
    EXPECT_EQ(w->Link()->ResultValue.toDate(), QDate(2026, 7, 1));
    test::settle();
}

TEST_F(SalesServingWindowsTest, MemoWindowWalksTheCardsLines)
{
    test::FxSalesHeader h;
    h.kind = test::FxSalesKind::Order;
    h.numero = QStringLiteral("M1");
    test::FxSalesLine first;
    first.linea = 10000;
    test::FxSalesLine second;
    second.linea = 20000;
    // Without a product the caption ends after the dash, as in "Memo M1 / 20000 - ", trailing
    // blank included.
    second.producto = QString();
    test::writeSalesDocument(*s_db, h, {first, second});
    // The lines belong to m_owner, not to the window, which is why they can outlive it.
    auto *lines
        = TfwDataComponent::Create<TdcDocumentosVentasLin>(m_owner.get(), QString(), m_conn.get(), SessionContext());
    lines->SelectWhere(1, QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0,
        QStringLiteral("Linea"), QVariantList {2, QStringLiteral("M1")},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    auto *w = open<TkvVE202M>(QStringLiteral("TkvVE202M"), {}, lines);
    ASSERT_EQ(w->Lines(), lines);
    EXPECT_EQ(w->LineCaption(), QStringLiteral("Memo M1 / 10000 - P001"));
    w->NavigateRecord(2);
    EXPECT_EQ(w->LineCaption(), QStringLiteral("Memo M1 / 20000 - "));
    EXPECT_TRUE(boxes.sounds.isEmpty());
    // There is no line after 20000, so this move gives a sound.
    w->NavigateRecord(2);
    EXPECT_EQ(boxes.sounds.size(), 1);
    // These two calls together go back to 10000 and add a single sound, which takes the count from
    // 1 to 2.
    w->NavigateRecord(0);
    w->NavigateRecord(1);
    EXPECT_EQ(boxes.sounds.size(), 2);
    EXPECT_EQ(w->LineCaption(), QStringLiteral("Memo M1 / 10000 - P001"));
    // The card's data set stays open after the window goes.
    w->CloseModule();
    test::settle();
    EXPECT_TRUE(lines->DataSet()->Active());

    // Any other master: nothing to show.
    auto *bare = open<TkvVE202M>(QStringLiteral("TkvVE202M"));
    EXPECT_EQ(bare->Lines(), nullptr);
    // With no lines the call has to return without touching a data set.
    bare->NavigateRecord(2);
    bare->CloseModule();
}

} // namespace
} // namespace talvo::sales
