// The send to the shops' point-of-sale manager and its handheld variant on
// PostgreSQL: the files of a fixture company byte for byte, the changes-only
// sends and the send times, the transfers marked, the trigger block and its
// failures, and the folder that must be given.
#include <gtest/gtest.h>

#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "platform/core/FormatFloat.h"
#include "pos/ExchangeText.h"
#include "pos/ManagerExchange.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/pos/ExchangeGolden.h"
#include "tests/support/PosExchangeBuilders.h"
#include "tests/support/StopText.h"
#include "tests/support/TcpReceive.h"

namespace talvo::pos {
namespace {

// The fixture's data is written relative to this day and the exchange's clock is fixed to
// kSendTime, so dates, prices valid today and the time in file names come out the same on any day.
const QDate kToday(2026, 3, 10);
const QDateTime kSendTime(kToday, QTime(10, 30, 15));

// Fixture for complete runs of TPosManagerExchange. The company's data is written once; the
// transfers and send times, which a run changes, are put back before each test. Files go to a
// folder of the test's own, and the exchange's callbacks collect its messages and task texts for
// checking.
class ManagerExchangeTest : public test::DataConnectionTest<ManagerExchangeTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pos_manager_exchange"));
        test::writePosExchangeCompany(*s_db, kToday);
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        test::writePosExchangeTransfers(*s_db);
        // An empty send time means never sent. Without this, a changes-only send would depend on
        // the test that ran before.
        for (const QString &p : {kUltimoEnvioProductos, kUltimoEnvioClientes})
            SetCompanyParameter(m_conn.get(), 1, p, QString());
        m_exchange = std::make_unique<TPosManagerExchange>(*m_conn, 1);
        m_exchange->Now = [] { return kSendTime; };
        // Messages are recorded and answered with 1, so a run never waits for a user. Tests that
        // expect no trouble check that m_messages stayed empty.
        m_exchange->Ask = [this](const TfwRuleNote &note) {
            m_messages << note.Text;
            return 1;
        };
        m_exchange->Status = [this](const QString &text) { m_tasks << text; };
    }

    // Server and port are not filled in here, so a run with these options opens no connection
    // unless the test adds them.
    TPosExchangeOptions options(int clientes, int productos, bool salidas = false) const
    {
        TPosExchangeOptions o;
        o.EnviarClientes = clientes;
        o.EnviarProductos = productos;
        o.EnviarSalidas = salidas;
        o.ServidorCarpeta = m_dir.path();
        return o;
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }
    QStringList lines(const QString &name) const
    {
        // The text after the last line break is empty and is skipped, so the size of the list is
        // the number of lines written.
        return QString::fromLatin1(test::fileBytes(file(name))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    void clearFolder() const
    {
        // Emptying the folder between two runs makes sure that files() and lines() speak of the
        // later run only.
        for (const QString &f : files())
            QFile::remove(file(f));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TPosManagerExchange> m_exchange;
    QStringList m_messages;
    QStringList m_tasks;
};

TEST_F(ManagerExchangeTest, WritesTheManagersFilesOfTheCompany)
{
    m_exchange->Run(options(scAll, scAll, true));

    // The name carries the date and time of the send and, in place of %1, the shop: each shop with
    // transfers gets a file of its own.
    const QString transfers = QStringLiteral("20260310_103015_1_%1_Albaranes.txt");
    EXPECT_EQ(files(),
        (QStringList {transfers.arg(7), transfers.arg(8), QStringLiteral("Articles.txt"), QStringLiteral("Clients.txt"),
            QStringLiteral("Tarifes.txt")}));
    test::expectGolden(file(QStringLiteral("Articles.txt")), QStringLiteral("Articles.txt"));
    test::expectGolden(file(QStringLiteral("Tarifes.txt")), QStringLiteral("Tarifes.txt"));
    test::expectGolden(file(QStringLiteral("Clients.txt")), QStringLiteral("Clients.txt"));
    test::expectGolden(file(transfers.arg(7)), QStringLiteral("Albaranes_7.txt"));
    test::expectGolden(file(transfers.arg(8)), QStringLiteral("Albaranes_8.txt"));

    // A name holding "|" and a tab keeps the line's ten fields.
    const QStringList cheese = lines(QStringLiteral("Articles.txt")).filter(QStringLiteral("P002|"));
    ASSERT_EQ(cheese.size(), 1);
    // Ten bars for ten fields, because the last field is closed by a bar too. The bar and the tab
    // inside the name have become blanks; left in, the bar would shift the fields after it.
    EXPECT_EQ(cheese.first().count(u'|'), 10);
    EXPECT_TRUE(cheese.first().startsWith(QStringLiteral("P002|Queso   curado viejo|")));

    // The transfers written are marked; the one into no shop and the one
    // sent before stay as they were.
    EXPECT_EQ(test::transferSentFlags(*s_db), QStringLiteral("1=1,2=1,3=0,4=1"));
    // The send times, as the day number in the session's format.
    EXPECT_EQ(GetCompanyParameter(m_conn.get(), 1, kUltimoEnvioProductos), FloatToStr(DateTimeToDays(kSendTime)));
    // Reading the stored day number back gives the same date and time to the second, so the next
    // changes-only send starts exactly where this one took place.
    EXPECT_EQ(m_exchange->LastSend(kUltimoEnvioClientes), kSendTime);
    EXPECT_TRUE(m_tasks.contains(QStringLiteral("Exportando Albaranes Tienda 8 ...")));
    // The run ends with an empty status, which clears the last task's text.
    EXPECT_EQ(m_tasks.last(), QString());
    EXPECT_TRUE(m_messages.isEmpty());
}

// Three sends in a row: with no stored time everything goes, with an older time only what changed
// after it, and with a newer time nothing. The stored time is set by hand before the second and
// third.
TEST_F(ManagerExchangeTest, ChangesOnlySendWhatChangedSinceTheLastSend)
{
    // Never sent: everything goes.
    m_exchange->Run(options(scChanged, scChanged));
    EXPECT_EQ(lines(QStringLiteral("Articles.txt")).size(), 3);
    EXPECT_EQ(lines(QStringLiteral("Clients.txt")).size(), 3);

    // Sent at 9:00; a product and a customer changed at 9:30.
    clearFolder();
    const QDateTime nine(kToday, QTime(9, 0));
    // The time is stored in the form that Run itself writes, a day number as text, so that
    // LastSend can read it.
    for (const QString &p : {kUltimoEnvioProductos, kUltimoEnvioClientes})
        SetCompanyParameter(m_conn.get(), 1, p, FloatToStr(DateTimeToDays(nine)));
    // 9:30 lies after the stored 9:00, so P002 and customer 11 are the only ones that qualify.
    test::setChangedAt(*s_db, QStringLiteral("2026-03-10 09:30:00"), {QStringLiteral("P002")}, {11});
    m_exchange->Run(options(scChanged, scChanged));
    EXPECT_EQ(lines(QStringLiteral("Articles.txt")).size(), 1);
    EXPECT_TRUE(lines(QStringLiteral("Articles.txt")).value(0).startsWith(QStringLiteral("P002|")));
    // Its base line only: its own prices are not valid now.
    EXPECT_EQ(lines(QStringLiteral("Tarifes.txt")), QStringList {QStringLiteral("P002|TPV1|12.3456")});
    EXPECT_EQ(lines(QStringLiteral("Clients.txt")).size(), 1);
    EXPECT_TRUE(lines(QStringLiteral("Clients.txt")).value(0).startsWith(QStringLiteral("11|")));

    // Nothing changed since: no file; the products' time advances, the
    // customers' does not.
    clearFolder();
    const QDateTime later(kToday, QTime(11, 0));
    m_exchange->Now = [later] { return later; };
    // The stored time becomes 10:30:15, past the change of 9:30, so nothing qualifies when the run
    // takes place at 11:00.
    for (const QString &p : {kUltimoEnvioProductos, kUltimoEnvioClientes})
        SetCompanyParameter(m_conn.get(), 1, p, FloatToStr(DateTimeToDays(kSendTime)));
    m_exchange->Run(options(scChanged, scChanged));
    EXPECT_EQ(files(), QStringList());
    EXPECT_EQ(m_exchange->LastSend(kUltimoEnvioProductos), later);
    EXPECT_EQ(m_exchange->LastSend(kUltimoEnvioClientes), kSendTime);
}

TEST_F(ManagerExchangeTest, AnUnreadableSendTimeCountsAsNeverSent)
{
    // Nothing stored, a zero and a text that is no number all give an invalid time. Zero is thus
    // not taken as a real date.
    for (const QString &stored : {QString(), QStringLiteral("0"), QStringLiteral("ayer")}) {
        SetCompanyParameter(m_conn.get(), 1, kUltimoEnvioClientes, stored);
        EXPECT_FALSE(m_exchange->LastSend(kUltimoEnvioClientes).isValid()) << stored.toStdString();
    }
}

TEST_F(ManagerExchangeTest, AnEmptyFolderIsRefusedBeforeAnythingIsWritten)
{
    TPosExchangeOptions o = options(scAll, scAll, true);
    // A folder of blanks counts as empty.
    o.ServidorCarpeta = QStringLiteral("   ");
    EXPECT_EQ(test::stopTextOf([&] { m_exchange->Run(o); }), QStringLiteral("Debe rellenar la \"Carpeta\""));
    // Customers, products and transfers were all requested, yet neither the send time nor the
    // transfers' flags have moved: the folder is checked before any of that work.
    EXPECT_EQ(GetCompanyParameter(m_conn.get(), 1, kUltimoEnvioProductos), QString());
    EXPECT_EQ(test::transferSentFlags(*s_db), QStringLiteral("1=0,2=0,3=0,4=1"));
}

// Only the transfers that went into the files may be marked as sent. Marking everything pending at
// the end would lose a transfer entered while the send was running.
TEST_F(ManagerExchangeTest, ATransferAddedDuringASendWaitsForTheNextOne)
{
    bool added = false;
    // The status callback runs inside Run, which makes it a way to add a transfer in the middle of
    // a send. `added` keeps it to one, as the text comes once for each shop.
    m_exchange->Status = [this, &added](const QString &text) {
        if (!added && text.startsWith(QStringLiteral("Exportando Albaranes Tienda"))) {
            added = true;
            test::writeTransfer(*s_db, {.number = 5, .date = QDate(2026, 3, 9), .product = QStringLiteral("P002")});
        }
    };
    m_exchange->Run(options(scNo, scNo, true));
    ASSERT_TRUE(added);
    // Transfer 5 arrived too late for the file and stays at 0, while 1 and 2 are marked.
    EXPECT_EQ(test::transferSentFlags(*s_db), QStringLiteral("1=1,2=1,3=0,4=1,5=0"));

    // The clock stands still, so the second run gives shop 7's file the same name as before. The
    // first one is removed so that what is read below comes from this run.
    clearFolder();
    m_exchange->Run(options(scNo, scNo, true));
    EXPECT_EQ(files(), QStringList {QStringLiteral("20260310_103015_1_7_Albaranes.txt")});
    EXPECT_EQ(lines(files().value(0)), QStringList {QStringLiteral("09/03/2026|P002|1")});
    EXPECT_EQ(test::transferSentFlags(*s_db), QStringLiteral("1=1,2=1,3=0,4=1,5=1"));
}

TEST_F(ManagerExchangeTest, TheTriggerSendsOneBlockOf1024Bytes)
{
    QTcpServer server;
    // No port is named, so the system picks a free one, which is then handed to the exchange as
    // text.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    TPosExchangeOptions o = options(scNo, scNo);
    o.ServidorServidor = QStringLiteral("127.0.0.1");
    o.ServidorPuerto = QString::number(server.serverPort());
    m_exchange->Run(o);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();

    const QByteArray received = test::receiveFromFirstPeer(server);
    EXPECT_EQ(received.size(), 1024);
    EXPECT_EQ(received, PosManagerTriggerBlock());
    // Comparing with PosManagerTriggerBlock alone would not notice a change in that function, so
    // the content is checked too: one character 4 and 1023 zero bytes, 1024 in all.
    EXPECT_EQ(received.at(0), '4');
    EXPECT_EQ(received.count('\0'), 1023);
}

// A trigger that cannot be sent costs one message and nothing else; the files are still written.
// Without a server or without a port no trigger is tried, so there is no message either.
TEST_F(ManagerExchangeTest, TriggerFailuresAreShownAndTheRunGoesOn)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Listening and closing again gives a port number on which nobody answers, so the connection
    // is refused.
    const QString freePort = QString::number(closed.serverPort());
    closed.close();

    struct Case {
        QString server, port;
        bool shown;
    };
    // In order: a port that is not a number, a port with no listener, no server, no port.
    for (const Case &c : {Case {QStringLiteral("localhost"), QStringLiteral("15a01"), true},
             Case {QStringLiteral("127.0.0.1"), freePort, true}, Case {QString(), QStringLiteral("15001"), false},
             Case {QStringLiteral("localhost"), QString(), false}}) {
        m_messages.clear();
        clearFolder();
        TPosExchangeOptions o = options(scAll, scNo);
        o.ServidorServidor = c.server;
        o.ServidorPuerto = c.port;
        m_exchange->Run(o);
        ASSERT_EQ(m_messages.size(), c.shown ? 1 : 0) << c.port.toStdString();
        if (c.shown) {
            EXPECT_TRUE(m_messages.first().startsWith(QStringLiteral("Error al abrir la conexión: \r")))
                << m_messages.first().toStdString();
        }
        // The folder was emptied at the start of the case, so this file was written by the run
        // whose trigger failed.
        EXPECT_TRUE(QFile::exists(file(QStringLiteral("Clients.txt"))));
    }
}

// The handheld variant writes its own three files from the same data, and leaves out the transfers
// and the trigger even when the options ask for them.
TEST_F(ManagerExchangeTest, TheHandheldPathWritesItsThreeTabFiles)
{
    // Customers are asked for as changes only, but with no stored send time all of them go.
    TPosExchangeOptions o = options(scChanged, scAll, true);
    o.TipoConexion = 1;
    o.ServidorServidor = QStringLiteral("localhost");
    // This port would produce an error message if the trigger were tried, so the empty m_messages
    // below shows that it was not.
    o.ServidorPuerto = QStringLiteral("15a01");
    m_exchange->Run(o);

    EXPECT_EQ(files(),
        (QStringList {QStringLiteral("CliePre.txt"), QStringLiteral("Clientes.txt"), QStringLiteral("Producto.txt")}));
    test::expectGolden(file(QStringLiteral("Clientes.txt")), QStringLiteral("Clientes.txt"));
    test::expectGolden(file(QStringLiteral("CliePre.txt")), QStringLiteral("CliePre.txt"));
    test::expectGolden(file(QStringLiteral("Producto.txt")), QStringLiteral("Producto.txt"));
    // The apostrophe is the acute accent's byte, as iconv reads it.
    EXPECT_TRUE(test::fileBytes(file(QStringLiteral("Producto.txt")))
                    .contains("Agua \xB4"
                              "Fuente\xB4"));
    // Read as Windows-1252, the byte B4 is the acute accent. The line also shows the decimal comma
    // in 1,5 and a tab after the last field, before the line break.
    EXPECT_TRUE(test::iconvFrom1252(file(QStringLiteral("Producto.txt")))
                    .contains(QStringLiteral("P001\tAgua ´Fuente´\tBEBIDAS\t1,5\t0\tN\tN\t8400000000011\tS\t\r\n")));
    // Neither the transfers nor the trigger.
    EXPECT_EQ(test::transferSentFlags(*s_db), QStringLiteral("1=0,2=0,3=0,4=1"));
    EXPECT_TRUE(m_messages.isEmpty());
    // Both send times are stored on this path too, so a later changes-only send starts from here.
    EXPECT_EQ(m_exchange->LastSend(kUltimoEnvioProductos), kSendTime);
    EXPECT_EQ(m_exchange->LastSend(kUltimoEnvioClientes), kSendTime);
}

} // namespace
} // namespace talvo::pos
