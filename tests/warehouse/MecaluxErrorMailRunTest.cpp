// The error report as the last step of a run: the run's mail settings reach
// the server, one mail carries every pending batch, a mail that does not go
// ends the run and leaves its batches for the next one, and a run with
// nothing pending or with the reports off sends nothing.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "platform/mail/SmtpMail.h"
#include "tests/support/SmtpSink.h"
#include "tests/warehouse/WmsErrorRows.h"
#include "tests/warehouse/WmsRunFixture.h"
#include "warehouse/kvServidorCorreo.h"

namespace talvo::warehouse {
namespace {

class MecaluxErrorMailRunTest : public test::WmsRunFixture<MecaluxErrorMailRunTest> {
public:
    static constexpr const char *kDatabase = "wh_errormail";
    static constexpr const char *kFixture = "";

protected:
    void SetUp() override
    {
        WmsRunFixture::SetUp();
        m_params.NotificarErrores = true;
        m_params.Servidor = QStringLiteral("127.0.0.1");
        m_params.Usuario = QStringLiteral("usuario");
        m_params.Contrasena = QStringLiteral("secreto");
        m_params.Remitente = QStringLiteral("almacen@empresa.test");
        m_params.Destinatario = QStringLiteral("a@x;;b@y;");
    }
    // One run against `sink`; an error of the run is given back as its text.
    QString runOnce(const test::SmtpSink &sink)
    {
        m_params.Puerto = sink.port();
        TmxRun run(m_params);
        run.LogFileName = logFile();
        TmxObjetos objects(run, {1, QStringLiteral("Empresa Uno")}, QString());
        if (objects.ServidorCorreo())
            objects.ServidorCorreo()->dFicheroCA = sink.caFile();
        try {
            run.Run();
        } catch (const EMailError &e) {
            return e.message();
        }
        return QString();
    }
    void addBatch(const QString &batch, const QString &desc)
    {
        s_wms->addOutputQueue(batch, QStringLiteral("ERR01"), QStringLiteral("2026-12-01 09:00:00"));
        const std::unique_ptr<TmxConexion> conexion = CreateMxConexion(QString());
        test::AddWarehouseError(*conexion, *s_wms, batch, QStringLiteral("ITM01"), {{desc, QStringLiteral("E")}});
    }
};

TEST_F(MecaluxErrorMailRunTest, ARunMailsEveryPendingBatchInOneReportThroughItsSettings)
{
    addBatch(QStringLiteral("E1"), QStringLiteral("<b>x</b> & y"));
    addBatch(QStringLiteral("E2"), QStringLiteral("falta"));
    test::SmtpSink sink;
    ASSERT_NE(sink.port(), 0);
    EXPECT_EQ(runOnce(sink), QString());

    const QJsonArray mails = sink.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject mail = mails[0].toObject();
    EXPECT_EQ(mail["type"].toString(), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(mail["subject"].toString(), QStringLiteral("Errores de la sincronización con Mecalux"));
    EXPECT_EQ(mail["from"].toString(), QStringLiteral("almacen@empresa.test"));
    EXPECT_EQ(
        mail["envelope"].toObject()["rcpt_tos"].toArray(), (QJsonArray {QStringLiteral("a@x"), QStringLiteral("b@y")}));
    const QJsonArray parts = mail["parts"].toArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].toObject()["type"].toString(), QStringLiteral("text/html"));
    const QString html = parts[0].toObject()["text"].toString();
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; y"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("'E2'")));
    EXPECT_EQ(sink.authLog(), QStringLiteral("PLAIN usuario tls=True\n"));
    EXPECT_EQ(test::ProcessedStates(*s_wms), (QStringList {QStringLiteral("E1=set"), QStringLiteral("E2=set")}));
    EXPECT_TRUE(log().contains(QStringLiteral("Notificando errores...")));
    EXPECT_TRUE(log().contains(QStringLiteral("Errores del batch 'E2'")));
    EXPECT_FALSE(log().contains(QStringLiteral("secreto")));

    // Reported: the next run sends nothing.
    EXPECT_EQ(runOnce(sink), QString());
    EXPECT_EQ(sink.mails().size(), 1);
}

TEST_F(MecaluxErrorMailRunTest, AMailThatDoesNotGoEndsTheRunAndTheNextRunSendsIt)
{
    addBatch(QStringLiteral("E1"), QStringLiteral("falta"));
    {
        test::SmtpSink stopped;
        ASSERT_NE(stopped.port(), 0);
        stopped.Stop();
        const QString error = runOnce(stopped);
        EXPECT_TRUE(error.contains(QStringLiteral("No se pudo enviar"))) << error.toStdString();
        EXPECT_TRUE(log().contains(error));
    }
    EXPECT_EQ(test::ProcessedStates(*s_wms), QStringList {QStringLiteral("E1=<null>")});

    test::SmtpSink sink;
    ASSERT_NE(sink.port(), 0);
    EXPECT_EQ(runOnce(sink), QString());
    EXPECT_EQ(sink.mails().size(), 1);
    EXPECT_EQ(test::ProcessedStates(*s_wms), QStringList {QStringLiteral("E1=set")});
}

TEST_F(MecaluxErrorMailRunTest, NothingPendingOrReportsOffSendsNothing)
{
    struct Case {
        const char *name;
        bool reports;
        bool errorBatch;
        QStringList states;
    };
    const QList<Case> cases {
        {"no pending batch", true, false, {QStringLiteral("R1=<null>")}},
        {"reports off", false, true, {QStringLiteral("R1=<null>"), QStringLiteral("E1=<null>")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s_wms->clear();
        s_wms->addOutputQueue(QStringLiteral("R1"), QStringLiteral("REF01"), QStringLiteral("2026-12-01 09:30:00"));
        if (c.errorBatch)
            addBatch(QStringLiteral("E1"), QStringLiteral("falta"));
        m_params.NotificarErrores = c.reports;
        test::SmtpSink sink;
        ASSERT_NE(sink.port(), 0);
        EXPECT_EQ(runOnce(sink), QString());
        EXPECT_TRUE(sink.mails().isEmpty());
        EXPECT_EQ(sink.authLog(), QString());
        EXPECT_EQ(test::ProcessedStates(*s_wms), c.states);
    }
}

} // namespace
} // namespace talvo::warehouse
