/*
 * Lists the database server's sessions in a memory table, shows the statement a session runs and
 * ends a session. LoadServerSessions copies the server's result row by row into the fields made by
 * CreateFields, passing states, times and numbers through the small text converters. The statement
 * and the kill use a connection opened for that one call, while the list uses the caller's. Ending
 * a session is split into steps the caller puts in order: the program check, the question, then
 * KillServerSession.
 */
#include "shell/admin/ServerSessions.h"

#include <QRegularExpression>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

void TdcSesionesSQLServer::CreateFields()
{
    // One table drives the field type, size, label and width. LoadServerSessions finds the fields
    // by these names, so a renamed field must be renamed there too.
    struct Column {
        const char *name;
        int size; // 0: integer
        const char *label;
        int width;
    };
    static const Column columns[] = {
        {"ID", 0, "Id. Sesión", 5},
        {"Status", 25, "Estatus", 10},
        {"Login", 25, "Login SQL", 10},
        {"HostName", 25, "Nombre PC", 10},
        {"BlockByID", 12, "Bloqueado por Id. Sesión", 10},
        {"DBName", 50, "Nombre Base Datos", 10},
        {"Command", 50, "Comando", 10},
        {"LastBatch", 20, "Última Actividad", 15},
        {"ProgramName", 100, "Nombre Aplicación", 20},
        {"CPUTime", 0, "Tiempo CPU (ms)", 10},
        {"DiskIO", 0, "Disco E/S", 10},
    };
    for (const Column &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        // Size 0 chooses an integer field; any other size makes a text field of that length, to
        // which LoadServerSessions cuts its values.
        dataset::Field *f = c.size ? AddStringField(name, c.size) : AddIntegerField(name);
        f->setDisplayLabel(QString::fromUtf8(c.label));
        f->setDisplayWidth(c.width);
    }
}

QString SessionStatusText(const QString &serverStatus)
{
    // PostgreSQL's states, and SQL Server's for a list read from one.
    static const std::pair<const char *, const char *> names[] = {
        {"active", "activa"},
        {"runnable", "activa"},
        {"running", "activa"},
        {"idle", "inactiva"},
        {"sleeping", "inactiva"},
        {"idle in transaction", "inactiva en transacción"},
        {"idle in transaction (aborted)", "transacción fallida"},
        {"fastpath function call", "llamada directa"},
        {"suspended", "en espera"},
        {"background", "en segundo plano"},
        {"disabled", "sin datos"},
    };
    // Trimming comes first so that padded states still match: "sleeping  " becomes "inactiva". An
    // unlisted state is returned trimmed but otherwise unchanged.
    const QString status = serverStatus.trimmed();
    for (const auto &[server, spanish] : names) {
        if (status.compare(QLatin1String(server), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(spanish);
    }
    return status;
}

QString SessionTimeText(const QString &lastBatch)
{
    // "MM/DD hh:mm:ss", as the server's list gives it, shown day first.
    static const QRegularExpression monthFirst(QStringLiteral("^(\\d{2})/(\\d{2})( .*)?$"));
    const QString text = lastBatch.trimmed();
    const QRegularExpressionMatch m = monthFirst.match(text);
    if (!m.hasMatch())
        return text;
    // The third group keeps its leading blank, so the time can be appended directly. A date alone
    // also matches and leaves that group empty: "03/07" becomes "07/03".
    return m.captured(2) + u'/' + m.captured(1) + m.captured(3);
}

int SessionNumber(const QString &text)
{
    bool ok = false;
    // The whole trimmed text must be a number that fits an int: " 57 " gives 57, while "1.5", an
    // empty text or an overflowing number gives 0.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

void LoadServerSessions(TdcSesionesSQLServer *rows, TfwConnection *connection)
{
    auto *table = rows->DataSet();
    // The rows can only be emptied and appended while the table is open; a first load opens it
    // here.
    if (!table->Active())
        table->Open();
    // Read first: a failing server call leaves the list as it was.
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetSQLText(QStringLiteral("exec SP_WHO2"));
    q.Open();
    // From here on, each way out must call EnableControls again, which is why the catch block does
    // so before rethrowing. A failure after EmptyTable leaves the rows loaded so far.
    table->DisableControls();
    try {
        table->EmptyTable();
        // Server column -> memory field; the numbers are read from their text.
        static const std::pair<const char *, const char *> texts[] = {{"Status", "Status"}, {"Login", "Login"},
            {"HostName", "HostName"}, {"BlockByID", "BlkBy"}, {"DBName", "DBName"}, {"Command", "Command"},
            {"LastBatch", "LastBatch"}, {"ProgramName", "ProgramName"}};
        // Each pair is the memory field first and the server's column second; the names differ for
        // ID/SpId and for BlockByID/BlkBy.
        static const std::pair<const char *, const char *> numbers[]
            = {{"ID", "SpId"}, {"CPUTime", "CPUTime"}, {"DiskIO", "DiskIO"}};
        for (q.First(); !q.Eof(); q.Next()) {
            table->Append();
            for (const auto &[field, column] : texts) {
                dataset::Field *target = table->FieldByName(QLatin1String(field));
                QString value = q.FieldByName(QLatin1String(column))->AsString().trimmed();
                // States and times are converted before the cut to the field size. The longest
                // Spanish state, "inactiva en transacción", has 23 characters and fits the 25 of
                // Status.
                if (target->FieldName() == u"Status")
                    value = SessionStatusText(value);
                else if (target->FieldName() == u"LastBatch")
                    value = SessionTimeText(value);
                target->setAsString(value.left(target->Size()));
            }
            for (const auto &[field, column] : numbers)
                table->FieldByName(QLatin1String(field))
                    ->setAsInteger(SessionNumber(q.FieldByName(QLatin1String(column))->AsString()));
            table->Post();
        }
        // Sorted once after all rows are posted; First then moves the cursor from the last
        // appended row to the top of the sorted list.
        table->SortOn(QStringLiteral("ProgramName;HostName"), dataset::IndexDescending);
        table->First();
    } catch (...) {
        table->EnableControls();
        throw;
    }
    table->EnableControls();
}

QString ServerSessionCommand(int id)
{
    // Declared before the query, so the query that points to it is destroyed first.
    // KillServerSession relies on the same order.
    TfwConnection connection;
    connection.Open();
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetSQLText(QStringLiteral("SELECT [text] FROM fn_get_sql(:@SpId)"));
    q.ParamByName(QStringLiteral("@SpId"))->setValue(id);
    q.Open();
    return q.Eof() ? QString() : q.Fields().first()->AsString().trimmed();
}

QString NoSessionCommandText()
{
    return QStringLiteral("No es posible mostrar porque la sesión ya no tiene ningún comando SQL en ejecución");
}

void CheckSessionOfProgram(const QString &programName, const QString &title)
{
    // Only the beginning is compared, so a program name that adds a version or module after the
    // title still passes.
    if (!programName.startsWith(title, Qt::CaseInsensitive))
        throw EStop(QStringLiteral("No es posible cerrar esta sesión porque no pertenece a la aplicación ") + title);
}

QString CloseSessionQuestion(int id)
{
    return QStringLiteral("¿Confirma que desea Cerrar la sesión: ") + QString::number(id);
}

// Does not look at which program owns the session; the caller runs CheckSessionOfProgram before.
// An id of 0 is what the list holds for a number it could not read.
void KillServerSession(int id)
{
    TfwConnection connection;
    connection.Open();
    TfwQuery q;
    q.SetDBConnection(&connection);
    // A number only: nothing typed reaches the statement.
    q.SetSQLText(QStringLiteral("KILL ") + QString::number(id));
    q.ExecSQL();
}

} // namespace talvo
