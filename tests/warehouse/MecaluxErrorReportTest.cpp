#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "tests/framework/data/SessionGuard.h"
#include "tests/support/SmtpSink.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WarehouseBuilders.h"
#include "tests/support/WarehouseStandIn.h"
#include "tests/warehouse/WmsErrorRows.h"
#include "tests/warehouse/WmsFixture.h"
#include "warehouse/MecaluxErrores.h"
#include "warehouse/dmMecaluxConexion.h"
#include "warehouse/kvMensajeCorreo.h"
#include "warehouse/kvServidorCorreo.h"

using namespace talvo;
using namespace talvo::warehouse;

namespace {

const QString kSender = QStringLiteral("almacen@empresa.test");

class MecaluxErrorReportTest : public test::WmsFixture {
protected:
    // The warehouse reporting an error kind of a batch and its descriptions.
    void addError(const QString &batch, const QString &msgType, const QList<QPair<QString, QString>> &descriptions)
    {
        test::AddWarehouseError(*m_conexion, *s_wms, batch, msgType, descriptions);
    }
    // The ProcessedDate of each queue row: "<null>" or a date.
    QStringList processed() { return test::ProcessedStates(*s_wms); }
    int notify(const test::SmtpSink &sink, const QString &recipients, QStringList *log = nullptr)
    {
        TServidorCorreo servidor(
            nullptr, QStringLiteral("127.0.0.1"), sink.port(), QStringLiteral("usuario"), QStringLiteral("secreto"));
        servidor.dFicheroCA = sink.caFile();
        return NotifyErrors(*m_conexion, servidor, kSender, recipients, [log](const QString &text, int indent) {
            if (log)
                *log << QString(indent, QLatin1Char('>')) + text;
        });
    }
};

// Every unprocessed error batch goes into one mail, the warehouse's texts
// escaped; the batches are then processed, other queue rows untouched.
TEST_F(MecaluxErrorReportTest, EveryPendingBatchGoesEscapedIntoOneMail)
{
    s_wms->addOutputQueue(QStringLiteral("E1"), QStringLiteral("ERR01"), QStringLiteral("2026-12-01 09:00:00"));
    s_wms->addOutputQueue(QStringLiteral("R1"), QStringLiteral("REF01"), QStringLiteral("2026-12-01 09:30:00"));
    s_wms->addOutputQueue(QStringLiteral("E2"), QStringLiteral("ERR01"), QStringLiteral("2026-12-01 10:00:00"));
    addError(QStringLiteral("E1"), QStringLiteral("ITM01"),
        {{QStringLiteral("<b>x</b> & y"), QStringLiteral("E<1>")},
            {QStringLiteral("ver @Excepcion"), QStringLiteral("E2")}});
    addError(QStringLiteral("E1"), QStringLiteral("ACC01"), {});
    test::SmtpSink sink;
    ASSERT_NE(sink.port(), 0);

    QStringList log;
    EXPECT_EQ(notify(sink, QStringLiteral("a@x;;b@y;"), &log), 2);

    EXPECT_EQ(log,
        (QStringList {QStringLiteral(">Errores del batch 'E1'"), QStringLiteral(">>Errores de tipo 'ITM01'"),
            QStringLiteral(">>>Descripción error: <b>x</b> & y"),
            QStringLiteral(">>>Descripción error: ver @Excepcion"), QStringLiteral(">>Errores de tipo 'ACC01'"),
            QStringLiteral(">Errores del batch 'E2'")}));
    EXPECT_EQ(
        processed(), (QStringList {QStringLiteral("E1=set"), QStringLiteral("R1=<null>"), QStringLiteral("E2=set")}));

    const QJsonArray mails = sink.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject mail = mails[0].toObject();
    EXPECT_EQ(mail["type"].toString(), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(mail["subject"].toString(), QStringLiteral("Errores de la sincronización con Mecalux"));
    EXPECT_EQ(mail["from"].toString(), kSender);
    EXPECT_EQ(mail["envelope"].toObject()["mail_from"].toString(), kSender);
    EXPECT_EQ(
        mail["envelope"].toObject()["rcpt_tos"].toArray(), (QJsonArray {QStringLiteral("a@x"), QStringLiteral("b@y")}));
    const QJsonArray parts = mail["parts"].toArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].toObject()["type"].toString(), QStringLiteral("text/html"));
    const QString html = parts[0].toObject()["text"].toString();
    EXPECT_EQ(html,
        QStringLiteral("<h3>Errores detectados en el batch 'E1'</h3><ul>"
                       "<li><h4>Errores de tipo 'ITM01'</h4>"
                       "<p>&lt;b&gt;x&lt;/b&gt; &amp; y<br/><small>Excepción: E&lt;1&gt;</small></p>"
                       "<p>ver E2<br/><small>Excepción: E2</small></p></li>"
                       "<li><h4>Errores de tipo 'ACC01'</h4></li></ul>"
                       "<h3>Errores detectados en el batch 'E2'</h3><ul></ul>"));

    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/informe.html");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(html.toUtf8());
    out.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), file});
    ASSERT_TRUE(xmllint.waitForFinished(120000));
    EXPECT_EQ(xmllint.exitCode(), 0);
    EXPECT_EQ(xmllint.readAllStandardError(), QByteArray());

    // Nothing left: the next run sends nothing.
    EXPECT_EQ(notify(sink, QStringLiteral("a@x")), 0);
    EXPECT_EQ(sink.mails().size(), 1);
}

// A mail that does not go leaves its batches unprocessed, and the next run
// sends them; a server without STARTTLS never sees the password.
TEST_F(MecaluxErrorReportTest, AMailThatDoesNotGoLeavesItsBatchesForTheNextRun)
{
    struct Case {
        const char *name;
        bool starttls;
        bool stopped;
        const char *errorPart;
    };
    const Case cases[] {
        {"sink stopped", true, true, "No se pudo enviar"},
        {"no STARTTLS", false, false, "STARTTLS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s_wms->clear();
        s_wms->addOutputQueue(QStringLiteral("E1"), QStringLiteral("ERR01"), QStringLiteral("2026-12-01 09:00:00"));
        addError(QStringLiteral("E1"), QStringLiteral("ITM01"), {{QStringLiteral("falta"), QString()}});
        {
            test::SmtpSink sink(c.starttls);
            ASSERT_NE(sink.port(), 0);
            if (c.stopped)
                sink.Stop();
            try {
                notify(sink, QStringLiteral("a@x"));
                ADD_FAILURE() << "no error";
            } catch (const EMailError &e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.errorPart))) << e.what();
            }
            EXPECT_EQ(sink.authLog(), QString());
            EXPECT_EQ(processed(), QStringList {QStringLiteral("E1=<null>")});
        }
        test::SmtpSink sink;
        ASSERT_NE(sink.port(), 0);
        EXPECT_EQ(notify(sink, QStringLiteral("a@x")), 1);
        EXPECT_EQ(sink.mails().size(), 1);
        EXPECT_EQ(processed(), QStringList {QStringLiteral("E1=set")});
    }
}

TEST_F(MecaluxErrorReportTest, NoPendingBatchSendsNothing)
{
    s_wms->addOutputQueue(QStringLiteral("R1"), QStringLiteral("REF01"), QStringLiteral("2026-12-01 09:30:00"));
    test::SmtpSink sink;
    ASSERT_NE(sink.port(), 0);
    QStringList log;
    EXPECT_EQ(notify(sink, QStringLiteral("a@x"), &log), 0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(sink.mails().isEmpty());
    EXPECT_EQ(processed(), QStringList {QStringLiteral("R1=<null>")});
}

// Recipients and attachments are ";"-separated lists; blank entries are none.
TEST(MecaluxMailMessage, SplitsItsListsAndBuildsTheMessage)
{
    TMensajeCorreo m(nullptr, QStringLiteral("S"), QStringLiteral("<p/>"), QStringLiteral(" r@x "),
        QStringLiteral("a@x;; b@y ;"), QStringLiteral(";/tmp/f.csv"));
    m.BuildMessage();
    EXPECT_EQ(m.dMensaje.From.Address, QStringLiteral("r@x"));
    ASSERT_EQ(m.dMensaje.To.size(), 2);
    EXPECT_EQ(m.dMensaje.To[0].Address, QStringLiteral("a@x"));
    EXPECT_EQ(m.dMensaje.To[1].Address, QStringLiteral("b@y"));
    EXPECT_EQ(m.dMensaje.Attachments, QStringList {QStringLiteral("/tmp/f.csv")});
    EXPECT_EQ(SplitMailList(QStringLiteral(";")), QStringList());
}

} // namespace
