// The user's point-of-sale settings in the module store (defaults, written
// and read back per user) and the customer display's raw jobs as the
// recording spooler receives them.
#include <gtest/gtest.h>

#include <vector>

#include "framework/data/fwSession.h"
#include "platform/print/Printers.h"
#include "platform/print/RawPrinter.h"
#include "pos/kvVE302E.h"
#include "pos/kvVE302V.h"
#include "pos/ui/PosProgramPorts.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"

namespace talvo::pos {
namespace {

using testsupport::C;

// Takes the place of the system's spooler and keeps each job's printer and bytes in the order
// sent. With `fail` set it throws before recording, so a refused job leaves no trace in `jobs`.
class TRecordingSpooler final : public TRawPrintSpooler {
public:
    // Differs from the display's "Visor", so a job sent to the default printer by mistake would
    // show in the recorded name.
    QString DefaultPrinterName() override { return QStringLiteral("Oficina"); }
    bool IsPrinting(const QString &) override { return false; }
    void SendRaw(const QString &printerName, const QByteArray &bytes, const QString &) override
    {
        if (fail)
            throw RawPrintError(QStringLiteral("Sin papel"));
        jobs.emplace_back(printerName, bytes);
    }
    std::vector<std::pair<QString, QByteArray>> jobs;
    bool fail = false;
};

class PosSettingsDisplayTest : public test::DataDatabaseTest<PosSettingsDisplayTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("pos_settings_display")); }
    void SetUp() override
    {
        test::DataDatabaseTest<PosSettingsDisplayTest>::SetUp();
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        // User and company select the settings that are loaded and saved, so both are set before
        // any TVE302E is built.
        CurrentUserId = 3;
        CurrentCompanyName = QStringLiteral("Ferretería Nueva");
        // A new recorder for each test, so `jobs` starts empty and `fail` starts false.
        m_spooler = std::make_shared<TRecordingSpooler>();
        // Both setters return what was installed before; it is kept so that TearDown can put it
        // back.
        m_previousSpooler = SetRawPrintSpooler(m_spooler);
        // "Visor" is the only printer that exists for these tests; any other name counts as not
        // installed.
        m_previousNames = SetPrinterNamesSource([] { return QStringList {QStringLiteral("Visor")}; });
    }
    // The spooler and the names source outlive the fixture, so without this later tests in the
    // same process would go on using the recorder.
    void TearDown() override
    {
        SetPrinterNamesSource(m_previousNames);
        SetRawPrintSpooler(m_previousSpooler);
    }

    // The display settings of the current user.
    static void displaySettings(int activo, const QString &printer, const QString &mensaje)
    {
        TVE302E settings(CurrentCompanyName);
        settings.Values.VisorActivo = activo;
        settings.Values.ImpresoraVisor = printer;
        settings.Values.MensajeVisor = mensaje;
        settings.Save();
    }

    // Takes the bytes as they stand, with no conversion, so "\xe9" remains a single byte.
    static QByteArray text(const char *latin1) { return QByteArray(latin1); }

    std::shared_ptr<TRecordingSpooler> m_spooler;

private:
    std::shared_ptr<TRawPrintSpooler> m_previousSpooler;
    TPrinterNamesSource m_previousNames;
};

TEST_F(PosSettingsDisplayTest, SettingsHaveDefaultsAndAreKeptPerUser)
{
    // Nothing is stored yet for user 3, so every value read here is a default. The display message
    // falls back to the company name.
    const TVE302E fresh(CurrentCompanyName);
    EXPECT_EQ(fresh.Values.Caja, QString());
    EXPECT_FALSE(fresh.Values.VendedorObligatorio);
    EXPECT_TRUE(fresh.Values.ModoRapido);
    EXPECT_EQ(fresh.Values.FormatoImpresion, QStringLiteral("Estandard"));
    EXPECT_EQ(fresh.Values.CopiasTicket, 1);
    EXPECT_EQ(fresh.Values.PrevisualizarTicket, 0);
    EXPECT_EQ(fresh.Values.ConfirmarImpresion, 0);
    EXPECT_EQ(fresh.Values.VisorActivo, 0);
    EXPECT_EQ(fresh.Values.MensajeVisor, QStringLiteral("Ferretería Nueva"));

    TVE302E changed(CurrentCompanyName);
    // Each value differs from the default checked above, so one that Save or the loading dropped
    // would be noticed.
    changed.Values = {.Caja = QStringLiteral("TIENDA"),
        .VendedorObligatorio = true,
        .ModoRapido = false,
        .ImpresoraTickets = QStringLiteral("Tickets"),
        .FormatoImpresion = QStringLiteral("Corto"),
        .CopiasTicket = 2,
        .PrevisualizarTicket = 1,
        .ConfirmarImpresion = 1,
        .VisorActivo = 1,
        .ImpresoraVisor = QStringLiteral("Visor"),
        .MensajeVisor = QStringLiteral("Hola")};
    changed.Save();

    const TVE302E back(CurrentCompanyName);
    EXPECT_EQ(back.Values.Caja, QStringLiteral("TIENDA"));
    EXPECT_TRUE(back.Values.VendedorObligatorio);
    EXPECT_FALSE(back.Values.ModoRapido);
    EXPECT_EQ(back.Values.ImpresoraTickets, QStringLiteral("Tickets"));
    EXPECT_EQ(back.Values.FormatoImpresion, QStringLiteral("Corto"));
    EXPECT_EQ(back.Values.CopiasTicket, 2);
    EXPECT_EQ(back.Values.PrevisualizarTicket, 1);
    EXPECT_EQ(back.Values.ConfirmarImpresion, 1);
    EXPECT_EQ(back.Values.VisorActivo, 1);
    EXPECT_EQ(back.Values.ImpresoraVisor, QStringLiteral("Visor"));
    EXPECT_EQ(back.Values.MensajeVisor, QStringLiteral("Hola"));
    // The sales controller gets its own structure; this checks that the stored values, not the
    // defaults, are carried into it.
    const sales::TPointOfSaleSettings controller = back.ControllerSettings();
    EXPECT_EQ(controller.Caja, QStringLiteral("TIENDA"));
    EXPECT_TRUE(controller.VendedorObligatorio);
    EXPECT_FALSE(controller.ModoRapido);
    EXPECT_EQ(controller.VisorActivo, 1);

    // Another user still has the defaults.
    EXPECT_EQ(TVE302E(4, CurrentCompanyName).Values.Caja, QString());
}

TEST_F(PosSettingsDisplayTest, DisplayTextsAreCutPaddedAndCentred)
{
    // A display line has 20 columns: the 23 characters lose their last three, and "Hola!" gains 15
    // spaces.
    EXPECT_EQ(PadRight(QStringLiteral("Bienvenidos a la tienda")), QStringLiteral("Bienvenidos a la tie"));
    EXPECT_EQ(PadRight(QStringLiteral("Hola!")), QStringLiteral("Hola!               "));
    // Centring adds spaces on the left only: (20 - 9) / 2 = 5 before the nine characters, none
    // after them.
    EXPECT_EQ(Center20(QStringLiteral("T O T A L")), QStringLiteral("     T O T A L"));
    // Unlike PadRight, Center20 does not cut: 21 characters come back whole. An empty text gives
    // 20 / 2 = 10 spaces.
    EXPECT_EQ(Center20(QStringLiteral("12345678901234567890X")), QStringLiteral("12345678901234567890X"));
    EXPECT_EQ(Center20(QString()), QString(10, QLatin1Char(' ')));
}

TEST_F(PosSettingsDisplayTest, DisplaySendsWelcomeLinesAndTotalAsRawJobs)
{
    displaySettings(1, QStringLiteral("Visor"), QStringLiteral("Café Ñandú"));
    const TDisplayCommands &c = DisplayCommands();
    TVE302Visor visor(RawPrinterDisplayPort(), ProgramPosSession());
    // Activation itself sends the welcome, so the three calls make three jobs.
    visor.Activate(true);
    visor.ShowLines(QStringLiteral("Martillo"), QStringLiteral("12,50"));
    visor.ShowTotal(C("25.5"));
    ASSERT_EQ(m_spooler->jobs.size(), 3U);
    for (const auto &job : m_spooler->jobs)
        EXPECT_EQ(job.first, QStringLiteral("Visor"));
    // windows-1252: one byte for each accented letter.
    EXPECT_EQ(m_spooler->jobs[0].second,
        c.Initialize + c.Clear + c.Line1
            + text("Caf\xe9 \xd1"
                   "and\xfa          "));
    // Both lines are centred: eight characters get (20 - 8) / 2 = 6 spaces, five get 15 / 2 = 7,
    // rounded down.
    EXPECT_EQ(m_spooler->jobs[1].second, c.Clear + c.Line1 + text("      Martillo") + c.Line2 + text("       12,50"));
    // The 14 is the centred heading, five spaces and nine characters. The amount after it is
    // checked only for its "25".
    EXPECT_EQ(m_spooler->jobs[2].second.left(c.Clear.size() + c.Line1.size() + 14),
        c.Clear + c.Line1 + text("     T O T A L"));
    EXPECT_TRUE(m_spooler->jobs[2].second.contains(text("25")));

    // Closing goes back to the welcome and writes nothing more.
    visor.Close();
    visor.ShowLines(QStringLiteral("Otro"), QStringLiteral("1"));
    // One job more, not two: Close sent the welcome again, byte for byte, and the ShowLines after
    // it sent nothing.
    ASSERT_EQ(m_spooler->jobs.size(), 4U);
    EXPECT_EQ(m_spooler->jobs[3].second, m_spooler->jobs[0].second);
}

TEST_F(PosSettingsDisplayTest, DisplayOffMissingOrFailingNeverStopsASale)
{
    // Each row breaks one condition and leaves the others good. `activo` and `printer` go into the
    // stored settings, `activate` to the display object and `fail` to the spooler.
    struct Case {
        const char *name;
        int activo;
        const char *printer;
        bool activate;
        bool fail;
    };
    const Case cases[] = {
        {"switched off in the settings", 0, "Visor", true, false},
        {"printer not installed", 1, "Pantalla", true, false},
        {"not activated by its owner", 1, "Visor", false, false},
        {"spooler refusing every job", 1, "Visor", true, true},
    };
    for (const Case &c : cases) {
        // The recorder is shared by all the rows, so it is emptied and its failure flag set again
        // for each.
        m_spooler->jobs.clear();
        m_spooler->fail = c.fail;
        displaySettings(c.activo, QString::fromLatin1(c.printer), QStringLiteral("Hola"));
        TVE302Visor visor(RawPrinterDisplayPort(), ProgramPosSession());
        // In the last row the spooler throws RawPrintError; it must be stopped inside the
        // display's methods and not reach the sale.
        EXPECT_NO_THROW({
            visor.Activate(c.activate);
            visor.ShowLines(QStringLiteral("Martillo"), QStringLiteral("12,50"));
            visor.ShowTotal(C("12.5"));
            visor.Close();
        }) << c.name;
        // For the refusing spooler this holds by construction, as it throws before recording;
        // there the check that counts is the one for exceptions above.
        EXPECT_TRUE(m_spooler->jobs.empty()) << c.name;
    }
}

} // namespace
} // namespace talvo::pos
