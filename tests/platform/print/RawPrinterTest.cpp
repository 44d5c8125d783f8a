/*
 * Drives the cash drawer and raw print functions against an in-memory spooler, so the tests can
 * read back what would have been printed. The fixture installs that recording spooler and a fixed
 * list of printer names in two global hooks before a test and puts the previous ones back after
 * it. Tests steer the fake by marking printers as busy or refusing or by emptying the default
 * name, then inspect the jobs it recorded. The last test does without the fixture and therefore
 * needs those hooks restored.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/print/Printers.h"
#include "platform/print/RawPrinter.h"

using namespace talvo;

namespace {

struct TRawJob {
    QString printer;
    QByteArray bytes;
    QString name;
};

// Records the jobs instead of spooling them.
class TRecordingSpooler final : public TRawPrintSpooler {
public:
    QString defaultPrinter = QStringLiteral("Oficina");
    QStringList busy;
    // A printer listed here makes SendRaw throw before the job is stored, so a refused job leaves
    // the record unchanged.
    QStringList refusing;
    std::vector<TRawJob> jobs;

    QString DefaultPrinterName() override { return defaultPrinter; }
    bool IsPrinting(const QString &printerName) override { return busy.contains(printerName); }
    void SendRaw(const QString &printerName, const QByteArray &bytes, const QString &jobName) override
    {
        if (refusing.contains(printerName))
            throw RawPrintError(QStringLiteral("La impresora no responde"));
        jobs.push_back({printerName, bytes, jobName});
    }
};

class RawPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spooler = std::make_shared<TRecordingSpooler>();
        // The setter returns the spooler it replaces. It is kept because a fake left in the hook
        // would also answer the CupsSpooler test below.
        m_previousSpooler = SetRawPrintSpooler(m_spooler);
        m_previousNames = SetPrinterNamesSource([] {
            return QStringList {QStringLiteral("Oficina"), QStringLiteral("Tickets")};
        });
    }
    void TearDown() override
    {
        SetRawPrintSpooler(m_previousSpooler);
        SetPrinterNamesSource(m_previousNames);
    }

    std::shared_ptr<TRecordingSpooler> m_spooler;

private:
    std::shared_ptr<TRawPrintSpooler> m_previousSpooler;
    TPrinterNamesSource m_previousNames;
};

TEST_F(RawPrinterTest, DrawerPulseGoesToTheNamedOrDefaultPrinter)
{
    const QString jobName = QCoreApplication::applicationFilePath() + QStringLiteral(" - Abrir Cajón");
    // The length is given because the third byte is zero: measured as a C string, the pulse would
    // end after two bytes.
    const QByteArray pulse("\x1B\x70\x00\x64\xFA", 5);
    const struct {
        QString asked;
        QString printer;
    } cases[] = {
        {QStringLiteral("Tickets"), QStringLiteral("Tickets")},
        {QStringLiteral("tickets"), QStringLiteral("Oficina")}, // exact names only
        {QStringLiteral("Cocina"), QStringLiteral("Oficina")},
        {QString(), QStringLiteral("Oficina")},
    };
    for (const auto &c : cases) {
        // All cases share one fake, so without this the second case would find two jobs and fail
        // the size check.
        m_spooler->jobs.clear();
        OpenCashDrawer(c.asked);
        ASSERT_EQ(m_spooler->jobs.size(), 1u) << c.asked.toStdString();
        EXPECT_EQ(m_spooler->jobs[0].printer, c.printer);
        EXPECT_EQ(m_spooler->jobs[0].bytes, pulse);
        EXPECT_EQ(m_spooler->jobs[0].name, jobName);
    }
}

TEST_F(RawPrinterTest, BusyPrinterStopsAndGetsNothing)
{
    m_spooler->busy << QStringLiteral("Tickets");
    try {
        OpenCashDrawer(QStringLiteral("Tickets"));
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        ADD_FAILURE() << "no message";
    } catch (const CashDrawerBusy &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No puede estar imprimiendo mientras se abre el cajón"));
    }
    EXPECT_TRUE(m_spooler->jobs.empty());
    // Another printer is not held up by it.
    OpenCashDrawer(QStringLiteral("Oficina"));
    EXPECT_EQ(m_spooler->jobs.size(), 1u);
}

TEST_F(RawPrinterTest, UnreachablePrinterLeavesTheDrawerShutSilently)
{
    m_spooler->refusing << QStringLiteral("Tickets");
    EXPECT_NO_THROW(OpenCashDrawer(QStringLiteral("Tickets")));
    m_spooler->defaultPrinter.clear();
    // Cocina is not among the known names, so the pulse falls back to the default, which is now
    // empty. No printer is left to send to, and still nothing is thrown.
    EXPECT_NO_THROW(OpenCashDrawer(QStringLiteral("Cocina")));
    EXPECT_TRUE(m_spooler->jobs.empty());
}

TEST_F(RawPrinterTest, RawJobsKeepTheirBytesAndReportFailures)
{
    QByteArray bytes;
    // 600 bytes run through the values 0 to 255 twice and then up to 87, so a cut at a zero byte
    // or a text conversion would show.
    for (int i = 0; i < 600; ++i)
        bytes.append(char(i % 256));
    SendRawToPrinter(bytes, QStringLiteral("Ticket 12"), QStringLiteral("Tickets"));
    SendRawToPrinter(QByteArray("\x00\x0A", 2), QStringLiteral("Corte"));
    ASSERT_EQ(m_spooler->jobs.size(), 2u);
    EXPECT_EQ(m_spooler->jobs[0].bytes, bytes);
    EXPECT_EQ(m_spooler->jobs[0].printer, QStringLiteral("Tickets"));
    EXPECT_EQ(m_spooler->jobs[0].name, QStringLiteral("Ticket 12"));
    EXPECT_EQ(m_spooler->jobs[1].bytes, QByteArray("\x00\x0A", 2));
    EXPECT_EQ(m_spooler->jobs[1].printer, QStringLiteral("Oficina"));

    m_spooler->refusing << QStringLiteral("Tickets");
    EXPECT_THROW(SendRawToPrinter(bytes, QStringLiteral("x"), QStringLiteral("Tickets")), RawPrintError);
    // With no default and no printer named, this call must throw, whereas OpenCashDrawer stays
    // silent in the same situation.
    m_spooler->defaultPrinter.clear();
    EXPECT_THROW(SendRawToPrinter(bytes, QStringLiteral("x")), RawPrintError);
}

TEST(CupsSpooler, UnknownPrinterIsAnError)
{
    // The real spooler: no such queue, whether or not a CUPS server runs.
    EXPECT_THROW(
        SendRawToPrinter(QByteArray("x"), QStringLiteral("prueba"), QStringLiteral("talvo-no-existe")), RawPrintError);
}

} // namespace
