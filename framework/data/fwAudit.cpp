/*
 * Turns data changes and module accesses into rows of _Audit. Both kinds go through one private
 * insert, which cuts long texts and stores missing numbers as Null, and neither writes anything
 * while no session is bound. The writer remembers the last access row to leave out quick repeats,
 * and binding a session clears that memory.
 */
#include "framework/data/fwAudit.h"

#include <cstdlib>

#include "framework/data/fwDebug.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwWorkStation.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

const QString kInsert = QStringLiteral(
    "INSERT INTO _Audit (Company, UserCode, Device, TableId, Action, TableName, KeyId, Comment, Lock) VALUES "
    "(:Company, :UserCode, :Device, :TableId, :Action , :TableName, :KeyId, :Comment, :Lock)");

QVariant nullWhenNegative(qint16 v)
{
    // Zero stays a stored value; only negatives, such as -1, become Null.
    return v < 0 ? QVariant() : QVariant(v);
}

// Texts the caller left out are stored as empty texts, never as NULL.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

} // namespace

QString WorkStationName()
{
    return TWorkStationInfo::GetName();
}

TAuditComponent::TAuditComponent()
    : m_device(WorkStationName())
{
}

QString TAuditComponent::KeyText(const QString &keyText)
{
    // 100 characters pass whole; 101 become the first 96 plus three dots, 99 in all.
    return keyText.size() > 100 ? keyText.left(96) + QStringLiteral("...") : keyText;
}

QString TAuditComponent::CommentText(const QString &comment)
{
    // 251 characters become 245 plus the four of the mark, 249 in all.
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
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    // The division drops the remainder: after 179 seconds it gives 2 and the opening is skipped,
    // after 180 it gives 3 and it is written. The absolute value treats a clock set back the same
    // way.
    if (action == ModuleOpened && userId == m_lastUser && className == m_lastTable && m_lastTime.isValid()
        && std::abs(m_lastTime.secsTo(now)) / 60 < 3)
        return;
    insert(company, userId, 1, action, className, QString(), comment, forced);
    // Noted only after the insert returned, so an entry that failed does not hide the next
    // attempt. A skipped opening does not come here either, so the time runs from the last row
    // written.
    m_lastUser = userId;
    m_lastTable = className;
    m_lastTime = now;
}

void TAuditComponent::SetConnection(sql::SqlSession *session)
{
    m_session = session;
    m_lastUser = -1;
    m_lastTable.clear();
    m_lastTime = QDateTime();
}

void TAuditComponent::insert(qint16 company, qint16 userId, qint16 tableId, qint16 action, const QString &tableName,
    const QString &keyText, const QString &comment, bool lock)
{
    // Traces the statement with its placeholders, not the values bound to it.
    if (fwTrace()->Active())
        fwTrace()->AddLine(kInsert);
    m_session->execute(kInsert,
        {{QStringLiteral("Company"), nullWhenNegative(company)}, {QStringLiteral("UserCode"), nullWhenNegative(userId)},
            {QStringLiteral("Device"), m_device}, {QStringLiteral("TableId"), tableId},
            {QStringLiteral("Action"), action}, {QStringLiteral("TableName"), text(tableName)},
            {QStringLiteral("KeyId"), text(KeyText(keyText))}, {QStringLiteral("Comment"), text(CommentText(comment))},
            {QStringLiteral("Lock"), qint16(lock ? 1 : 0)}});
}

} // namespace talvo
