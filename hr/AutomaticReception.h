#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "framework/data/fwContext.h"

namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::hr {

class TZK;
class TkvMarcajes;

// The reception's log: the last rows on screen, every line in a file only
// its owner may read, which is never trimmed.
class TReceptionLog {
public:
    struct Row {
        QString Fecha;
        QString Actividad;
    };

    // In the user's state folder, beside the program's error log.
    static QString DefaultPath();

    explicit TReceptionLog(const QString &filePath = DefaultPath());

    QString Login; // the user the file's lines name
    // Rows kept on screen; 0 or less: 1000.
    void SetSize(int size);
    int Size() const { return m_size; }
    const QList<Row> &Rows() const { return m_rows; }
    QString FilePath() const { return m_path; }

    // A row on screen (the oldest goes beyond the size) and a line in the file.
    void Log(const QString &message);
    // A line in the file only; errors writing it are ignored.
    void FileOnly(const QString &message);

private:
    QString m_path;
    int m_size = 1000;
    QList<Row> m_rows;
};

// The unattended reception's cycle: every active terminal of the company,
// then the company's remote-punch file. Nobody is asked anything: the
// punches of a terminal user no employee has stay on the terminal and the
// log names the user.
class TAutomaticReception {
public:
    TAutomaticReception(
        TZK &zk, TkvMarcajes &registrar, TReceptionLog &log, TfwConnection *connection, const TfwContext &context);

    // Logs the parameters, keeps the folder and the log size, runs one cycle.
    void Start(int mode, int interval, int logSize, const QString &folder);
    void RunCycle();
    QString Folder() const { return m_folder; }

private:
    TZK &m_zk;
    TkvMarcajes &m_registrar;
    TReceptionLog &m_log;
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    QString m_folder;
};

// "Si cierra esta ventana, la importación de fichajes automática no se
// realizara. ¿Desea Salir?"
QString CloseAutomaticReceptionQuestion();

} // namespace talvo::hr
