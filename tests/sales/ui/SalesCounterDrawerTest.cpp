// The counter sale of a delivery note opens the desk's drawer through the
// ticket printer's raw job, as the sales area installs it.
#include <vector>

#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/print/Printers.h"
#include "platform/print/RawPrinter.h"
#include "sales/DeliveryNoteServices.h"
#include "sales/SalesServices.h"
#include "sales/kvAlbaranesVentas.h"
#include "sales/ui/SalesWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/Unowned.h"

namespace talvo {
namespace {

using namespace sales;

// Records the raw jobs instead of spooling them.
class TRecordingSpooler final : public TRawPrintSpooler {
public:
    // A different name from the desk's "Tickets", so a job sent to the default printer by mistake
    // fails the check on the printer name.
    QString DefaultPrinterName() override { return QStringLiteral("Oficina"); }
    bool IsPrinting(const QString &) override { return false; }
    void SendRaw(const QString &printerName, const QByteArray &bytes, const QString &) override
    {
        // Keeps the printer and the bytes in sending order; the third argument is dropped, so a
        // test cannot check it.
        jobs.emplace_back(printerName, bytes);
    }
    std::vector<std::pair<QString, QByteArray>> jobs;
};

class OneDesk final : public ISalesCashDeskOwner {
public:
    void CheckUser(const QString &) override { }
    bool FindDesk(const QString &codigo, TSalesCashDesk &desk) override
    {
        // Whatever code is asked for, the desk exists and has an active drawer on "Tickets", the
        // one name the printer source in SetUp lists.
        desk = {.Codigo = codigo, .CajonActivo = true, .DispositivoCajon = QStringLiteral("Tickets")};
        return true;
    }
    QList<TSalesPaymentMethod> PaymentMethods() override { return {{QStringLiteral("EF"), QString(), 0}}; }
    bool CollectPayment(
        const QString &, const QList<TSalesPaymentMethod> &, Currency total, QList<Currency> &amounts) override
    {
        // One amount for the one method PaymentMethods offers, covering the whole total.
        amounts = {total};
        return true;
    }
};

class SalesCounterDrawerTest : public test::AreaWindowTest<SalesCounterDrawerTest, RegisterSalesWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("sales_counter_drawer")); }
    void SetUp() override
    {
        test::AreaWindowTest<SalesCounterDrawerTest, RegisterSalesWindows>::SetUp();
        m_spooler = std::make_shared<TRecordingSpooler>();
        // Each replacing call hands back what was installed before; TearDown needs those values to
        // leave the process as it found it.
        m_previousSpooler = SetRawPrintSpooler(m_spooler);
        m_previousNames = SetPrinterNamesSource([] { return QStringList {QStringLiteral("Tickets")}; });
        TDeliveryNoteServices services = DeliveryNoteServices();
        // Copied before CashDesk is changed. Taken one line later, the copy would hold the test
        // desk, and TearDown would put that back instead of the earlier one.
        m_previousServices = services;
        // The desk is a fixture member and dies with the fixture, so the services must stop
        // pointing to it in TearDown.
        services.CashDesk = test::Unowned(&m_desk);
        SalesServices::Replace(&TSalesServices::deliveryNotes, services, "deliveryNotes");
    }
    void TearDown() override
    {
        SalesServices::Replace(&TSalesServices::deliveryNotes, m_previousServices, "deliveryNotes");
        SetPrinterNamesSource(m_previousNames);
        SetRawPrintSpooler(m_previousSpooler);
        test::AreaWindowTest<SalesCounterDrawerTest, RegisterSalesWindows>::TearDown();
    }

    std::shared_ptr<TRecordingSpooler> m_spooler;
    OneDesk m_desk;

private:
    std::shared_ptr<TRawPrintSpooler> m_previousSpooler;
    TPrinterNamesSource m_previousNames;
    TDeliveryNoteServices m_previousServices;
};

TEST_F(SalesCounterDrawerTest, AcceptedCounterSaleOpensTheDeskDrawer)
{
    s_db->clearTables({QStringLiteral("AlbaranesVentasCab"), QStringLiteral("AlbaranesVentasLin")});
    test::FxSalesHeader h;
    h.numero = QStringLiteral("E1");
    h.serie = 5;
    test::writeSalesDocument(*s_db, h, {test::FxSalesLine {}});
    TSalesDocumentEnvironment env;
    env.Company = 1;
    // SerieTPV is the series 5 given to the note's header above; keep the two equal.
    auto *c = new TpcEdicionAlbaranesVentas(m_owner.get(), m_conn.get(), env, {.SerieTPV = 5});
    c->SetAsk(WindowAsk());
    c->OpenDocument(h.numero);
    TcxRegistroCaja registro;
    ASSERT_TRUE(c->CollectAtCashDesk(registro));
    // An ASSERT, because jobs[0] is read next and does not exist when nothing was sent.
    ASSERT_EQ(m_spooler->jobs.size(), 1u);
    EXPECT_EQ(m_spooler->jobs[0].first, QStringLiteral("Tickets"));
    EXPECT_EQ(m_spooler->jobs[0].second, CashDrawerPulse());
    // The note has one default line, worth 12.1 with VAT, and OneDesk collects the full total.
    EXPECT_EQ(registro.TotalCaja, Currency::parse(QStringLiteral("12.1")));
}

} // namespace
} // namespace talvo
