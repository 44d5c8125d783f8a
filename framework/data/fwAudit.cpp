#include "framework/data/fwAudit.h"

#include <QSysInfo>

#include "framework/data/fwDebug.h"
#include "framework/data/fwSession.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

const QString kInsert = QStringLiteral(
    "INSERT INTO _Audit (Company, UserCode, Device, TableId, Action, TableName, KeyId, Comment, Lock) VALUES "
    "(:Company, :UserCode, :Device, :TableId, :Action , :TableName, :KeyId, :Comment, :Lock)");

QVariant nullWhenNegative(qint16 v)
{
    return v < 0 ? QVariant() : QVariant(v);
}

} // namespace

QString WorkStationName()
{
    static const QString name = QSysInfo::machineHostName().toUpper();
    return name;
}

TAuditComponent::TAuditComponent()
    : m_device(WorkStationName())
{
}

QString TAuditComponent::KeyText(const QString &keyText)
{
    return keyText.size() > 100 ? keyText.left(96) + QStringLiteral("...") : keyText;
}

QString TAuditComponent::CommentText(const QString &comment)
{
    return comment.size() > 250 ? comment.left(245) + QStringLiteral(";...") : comment;
}

void TAuditComponent::WriteEntry(qint16 company, qint16 userId, bool forced, const QString &comment,
    const QString &keyText, const QString &tableName, qint16 action)
{
    if ((AuditDataChanges || forced) && m_session)
        insert(company, userId, 0, action, tableName, keyText, comment, forced);
}

void TAuditComponent::WriteAccessEntry(
    qint16 company, qint16 userId, bool forced, const QString &comment, const QString &className, qint16 action)
{
    if (!m_session || !(forced || AuditAccessToModules || action != ModuleOpened))
        return;
    if (action == ModuleOpened && !forced) {
        const QString key = QString::number(userId) + u'\x1f' + className.toUpper();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto it = m_lastOpened.constFind(key);
        if (it != m_lastOpened.constEnd() && it.value().secsTo(now) < 180)
            return;
        m_lastOpened.insert(key, now);
    }
    insert(company, userId, 1, action, className, QString(), comment, forced);
}

void TAuditComponent::insert(qint16 company, qint16 userId, qint16 tableId, qint16 action, const QString &tableName,
    const QString &keyText, const QString &comment, bool lock)
{
    if (fwTrace()->Active())
        fwTrace()->AddLine(kInsert);
    m_session->execute(kInsert,
        {{QStringLiteral("Company"), nullWhenNegative(company)}, {QStringLiteral("UserCode"), nullWhenNegative(userId)},
            {QStringLiteral("Device"), m_device}, {QStringLiteral("TableId"), tableId},
            {QStringLiteral("Action"), action}, {QStringLiteral("TableName"), tableName},
            {QStringLiteral("KeyId"), KeyText(keyText)},
            {QStringLiteral("Comment"), comment.isEmpty() ? QVariant() : QVariant(CommentText(comment))},
            {QStringLiteral("Lock"), qint16(lock ? 1 : 0)}});
}

} // namespace talvo
