#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace talvo::test {

// The tests' SMTP server (tests/support/smtp_sink.py) on 127.0.0.1 with a
// certificate for 127.0.0.1 made by openssl at the start, which `caFile`
// names. `starttls` false: a server that offers no STARTTLS but takes AUTH
// in the clear. `authRequired` false: mail is taken without AUTH.
// The one account is "usuario" / "secreto".
class SmtpSink final {
public:
    explicit SmtpSink(bool starttls = true, bool authRequired = true)
    {
        const QString dir = m_folder.path();
        m_caFile = dir + QStringLiteral("/sink.crt");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), dir + QStringLiteral("/sink.key"), QStringLiteral("-out"), m_caFile,
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        openssl.waitForFinished(120000);
        m_mails = dir + QStringLiteral("/mails");
        QDir().mkpath(m_mails);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(Python(),
            {Script(), QStringLiteral("serve"), m_mails,
                starttls ? QStringLiteral("starttls") : QStringLiteral("plain"), m_caFile,
                dir + QStringLiteral("/sink.key"), authRequired ? QStringLiteral("auth") : QStringLiteral("noauth")});
        // Python's start can take long on a loaded machine: wait for the
        // port line until the sink exits or two minutes pass.
        const QDeadlineTimer deadline(120000);
        while (m_port == 0 && !deadline.hasExpired()) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(deadline.remainingTime())))
                break;
            while (m_port == 0 && m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("PORT "))
                    m_port = line.mid(5).toInt();
            }
        }
    }
    ~SmtpSink() { Stop(); }
    SmtpSink(const SmtpSink &) = delete;
    SmtpSink &operator=(const SmtpSink &) = delete;

    int port() const { return m_port; }
    QString caFile() const { return m_caFile; }
    // The sink goes away; its port refuses from then on.
    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(30000);
    }

    // The mails received, read by python's email package: each with
    // "envelope" (mail_from, rcpt_tos, tls), "from", "to", "subject", "type"
    // and "parts" (type, filename, text or size).
    QJsonArray mails() const
    {
        QProcess reader;
        reader.start(Python(), {Script(), QStringLiteral("read"), m_mails});
        reader.waitForFinished(120000);
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    }
    // The AUTH attempts, one line each ("PLAIN usuario tls=True").
    QString authLog() const
    {
        QFile f(m_mails + QStringLiteral("/auth.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    // The system's interpreter, which the Debian package of aiosmtpd serves
    // (a python3 earlier on the path may lack it).
    static QString Python()
    {
        return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
    }
    static QString Script()
    {
        return qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/support/smtp_sink.py");
    }
    QTemporaryDir m_folder;
    QString m_caFile;
    QString m_mails;
    QProcess m_process;
    int m_port = 0;
};

} // namespace talvo::test
