#include "hr/AutomaticReception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "framework/data/fwErrorLog.h"
#include "hr/PunchFiles.h"
#include "hr/PunchReception.h"
#include "hr/PunchRegistration.h"
#include "hr/TimeClock.h"
#include "hr/dmPersonal.h"
#include "platform/core/MessageError.h"
#include "platform/core/PrivateFile.h"

namespace talvo::hr {

namespace {

QString receptionStamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd/MM/yy hh:mm"));
}

QString receptionErrorText(const std::exception &e)
{
    if (const auto *m = dynamic_cast<const MessageError *>(&e))
        return m->message();
    return QString::fromUtf8(e.what());
}

} // namespace

QString CloseAutomaticReceptionQuestion()
{
    return QStringLiteral("Si cierra esta ventana, la importación de fichajes automática no se realizara."
                          " ¿Desea Salir?");
}

// ---- log

QString TReceptionLog::DefaultPath()
{
    return QFileInfo(ErrorLogPath()).absolutePath() + QStringLiteral("/Recepción marcajes.Log");
}

TReceptionLog::TReceptionLog(const QString &filePath)
    : m_path(filePath)
{
}

void TReceptionLog::SetSize(int size)
{
    m_size = size > 0 ? size : 1000;
    while (m_rows.size() > m_size)
        m_rows.removeFirst();
}

void TReceptionLog::Log(const QString &message)
{
    m_rows.append({receptionStamp(QDateTime::currentDateTime()), message});
    while (m_rows.size() > m_size)
        m_rows.removeFirst();
    FileOnly(message);
}

void TReceptionLog::FileOnly(const QString &message)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QFile file(m_path);
    if (!openPrivateFile(file, PrivateWrite::Append))
        return;
    const QString line
        = receptionStamp(QDateTime::currentDateTime()) + u'\t' + Login + u'\t' + message + QStringLiteral("\r\n");
    file.write(line.toUtf8());
}

// ---- cycle

TAutomaticReception::TAutomaticReception(
    TZK &zk, TkvMarcajes &registrar, TReceptionLog &log, TfwConnection *connection, const TfwContext &context)
    : m_zk(zk)
    , m_registrar(registrar)
    , m_log(log)
    , m_connection(connection)
    , m_context(context)
{
    m_registrar.AssignTerminalUser = nullptr;
}

void TAutomaticReception::Start(int mode, int interval, int logSize, const QString &folder)
{
    m_log.FileOnly(QStringLiteral("Proceso iniciado. Los parámetros suministrados han sido:"));
    m_log.FileOnly(QStringLiteral("  Modo: ") + QString::number(mode));
    m_log.FileOnly(QStringLiteral("  Intervalo: ") + QString::number(interval));
    m_log.FileOnly(QStringLiteral("  CarpetaFicheros: ") + folder);
    m_log.FileOnly(QStringLiteral("  MaximoRegistrosLog: ") + QString::number(logSize));
    m_folder = folder;
    m_log.SetSize(logSize);
    RunCycle();
}

void TAutomaticReception::RunCycle()
{
    m_registrar.AssignTerminalUser = nullptr;
    m_log.Log(QStringLiteral("Recogiendo marcajes de los terminales..."));
    QList<TReceptionTerminal> terminals;
    {
        auto *dc = TfwDataComponent::Create<TdcRHTerminales>(nullptr, QString(), m_connection, m_context);
        std::unique_ptr<TdcRHTerminales> owned(dc);
        dc->SelectWhere(QStringLiteral("Activa"), 0, QStringLiteral("Empresa, Codigo"), 1, QStringLiteral("="));
        for (dc->First(); !dc->Eof(); dc->Next())
            terminals.append({dc->Codigo->AsInteger(), dc->Descripcion->AsString(), dc->IP->AsString()});
    }
    TPunchReception reception(m_zk, m_registrar);
    for (const TReceptionTerminal &t : std::as_const(terminals)) {
        m_log.FileOnly(QStringLiteral("  Terminal ") + QString::number(t.Codigo) + QStringLiteral(" - ") + t.Descripcion
            + QStringLiteral(" (") + t.IP + u')');
        m_log.FileOnly(QStringLiteral("    Leyendo fichajes del terminal..."));
        m_registrar.ResetDates();
        try {
            reception.ReceiveTerminal(t, false);
            m_log.FileOnly(
                QStringLiteral("    ") + QString::number(reception.LastRead) + QStringLiteral(" fichajes leídos"));
            for (const int user : std::as_const(m_registrar.SkippedUsers))
                m_log.Log(QStringLiteral("    Usuario de terminal sin empleado: ") + QString::number(user)
                    + QStringLiteral(" (Terminal ") + QString::number(t.Codigo)
                    + QStringLiteral("); sus fichajes quedan en el terminal."));
            m_zk.SyncDeviceTime();
        } catch (const std::exception &e) {
            m_log.FileOnly(QStringLiteral("    No se ha podido conectar con el terminal: ") + receptionErrorText(e));
        }
    }
    m_log.Log(QStringLiteral("Importando marcajes remotos..."));
    if (m_folder.isEmpty())
        return;
    try {
        ImportRemotePunches(
            m_folder, m_context.Company, m_registrar, [this](const QString &line) { m_log.FileOnly(line); });
    } catch (const std::exception &e) {
        m_log.Log(receptionErrorText(e));
    }
}

} // namespace talvo::hr
