/*
 * Computes the next free user number from the table and edits one line of a name=value text. The
 * two functions are independent, and neither stores anything: the caller saves the result.
 */
#include "shell/admin/UsersAdmin.h"

#include <QRegularExpression>
#include <QStringList>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"

namespace talvo {

int NextUserId(TfwConnection *connection)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetSQLText(QStringLiteral("SELECT MAX(ID) AS Ultimo FROM Usuarios"));
    q.Open();
    dataset::Field *last = q.FieldByName(QStringLiteral("Ultimo"));
    // MAX over an empty table still returns one row, holding NULL, so the null test is what yields
    // 1.
    return q.Eof() || last->IsNull() ? 1 : last->AsInteger() + 1;
}

QString SetParameterLine(const QString &lines, const QString &name, const QString &value)
{
    // "\r\n" is tried first, so it counts as one break rather than two.
    QStringList out = lines.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")));
    while (!out.isEmpty() && out.constLast().isEmpty())
        out.removeLast();
    const QString prefix = name + QLatin1Char('=');
    bool found = false;
    for (QString &line : out) {
        const qsizetype eq = line.indexOf(u'=');
        // Only the first match changes: "A=1", "B=2" with b set to 3 gives "A=1", "B=3".
        if (eq > 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            line = line.left(eq + 1) + value; // the stored spelling of the name stays
            found = true;
            break;
        }
    }
    if (!found)
        out << prefix + value;
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace talvo
