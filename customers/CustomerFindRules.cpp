/*
 * Builds SQL conditions as plain strings and runs nothing itself. The two search builders trim the
 * typed text, return an empty string when it is blank and put parentheses around a condition made
 * of several parts, so that it can be combined with others.
 */
#include "customers/CustomerFindRules.h"

#include <QList>

#include "framework/forms/core/fwFindRules.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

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
    // A text such as 12345678 ends here, so digits alone are not compared with the names or the
    // tax identifier.
    if (DigitsOnly(trimmed))
        return EqualsDigitsCondition(QStringLiteral("Clientes.Codigo"), trimmed);
    QList<TfwSearchColumn> columns
        = textColumns(QStringLiteral("Clientes"), {"Nombre", "NombreFiscal", "Poblacion", "Responsable", "Alias"});
    // With B1234 the tax identifier is left out; B12345 includes it.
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
    // This OR needs the parentheses added below: without them an AND placed next to the condition
    // would bind to one side of it only.
    if (DigitsOnly(trimmed))
        condition += QStringLiteral(" OR ") + EqualsDigitsCondition(QStringLiteral("Proyectos.Cliente"), trimmed);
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
    // Both are needed: a blank agent code or crmCustomers off means no restriction.
    const QString agent = rights.crmUser.trimmed();
    if (agent.isEmpty() || !rights.crmCustomers)
        return QString();
    return QStringLiteral("Clientes.Vendedor = ") + sql::quotedString(agent);
}

} // namespace talvo
