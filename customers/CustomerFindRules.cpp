#include "customers/CustomerFindRules.h"

#include <QList>

#include "framework/forms/core/fwFindRules.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

bool digitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "column = number" for a text of digits; a number no column can hold finds
// nothing.
QString equalsNumber(const QString &column, const QString &digits)
{
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    return ok ? column + QStringLiteral(" = ") + QString::number(number) : QStringLiteral("1 = 0");
}

QList<TfwSearchColumn> textColumns(const QString &table, std::initializer_list<const char *> fields)
{
    QList<TfwSearchColumn> columns;
    for (const char *f : fields)
        columns << TfwSearchColumn {table + u'.' + QLatin1String(f), false};
    return columns;
}

} // namespace

QString CustomerSearchCondition(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    if (digitsOnly(trimmed))
        return equalsNumber(QStringLiteral("Clientes.Codigo"), trimmed);
    QList<TfwSearchColumn> columns
        = textColumns(QStringLiteral("Clientes"), {"Nombre", "NombreFiscal", "Poblacion", "Responsable", "Alias"});
    if (trimmed.size() > 5)
        columns << TfwSearchColumn {QStringLiteral("Clientes.NIF"), false};
    return u'(' + SimpleSearchCondition(columns, trimmed, true) + u')';
}

QString ProjectSearchCondition(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    QString condition = SimpleSearchCondition(
        textColumns(QStringLiteral("Proyectos"), {"Codigo", "Descripcion", "Nombre"}), trimmed, true);
    if (digitsOnly(trimmed))
        condition += QStringLiteral(" OR ") + equalsNumber(QStringLiteral("Proyectos.Cliente"), trimmed);
    return u'(' + condition + u')';
}

QString CustomerFieldCondition(const QString &fieldName, const QString &value)
{
    return QStringLiteral("Clientes.") + fieldName + QStringLiteral(" = ") + sql::quotedString(value);
}

QString CustomersOnlyCondition()
{
    return QStringLiteral("Clientes.Codigo >= 0");
}

QString CustomerAgentCondition(const UserSessionRights &rights)
{
    const QString agent = rights.crmUser.trimmed();
    if (agent.isEmpty() || !rights.crmCustomers)
        return QString();
    return QStringLiteral("Clientes.Vendedor = ") + sql::quotedString(agent);
}

} // namespace talvo
