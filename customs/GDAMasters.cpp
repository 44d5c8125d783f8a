/*
 * Builds the search condition of the locate windows and keeps a tariff's lines in step with their
 * tariff. The line data set's events post a pending tariff before a line is touched and number a
 * new line, while MasterChanged reloads the lines for the tariff now current. Both sides share
 * m_reposting, which holds that reload back while the tariff is being posted.
 */
#include "customs/GDAMasters.h"

#include <QScopedValueRollback>

#include "customs/DepositValues.h"
#include "customs/dmGDA.h"
#include "framework/forms/core/fwFindRules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo::customs {

using dataset::DataSetEvent;

QString GDALocateCondition(
    const QString &table, const QString &codeColumn, const QString &textColumn, const QString &typed)
{
    if (typed.isEmpty())
        return QString();
    // The typed text is made literal before "*" becomes "%", so only the typed "*" and the
    // appended "%" act as wildcards: "AB*1" searches for 'AB%1%'.
    QString pattern = LikeTextOf(typed, LikePercent::Literal);
    pattern.replace(u'*', u'%');
    const QString literal = sql::quotedString(pattern + u'%');
    return table + u'.' + codeColumn + QStringLiteral(" LIKE ") + literal + QStringLiteral(" OR ") + table + u'.'
        + textColumn + QStringLiteral(" LIKE ") + literal;
}

TGDATariffLines::TGDATariffLines(TdcGDATarifas &tariffs, TdcGDATarifasLin &lines, QObject *owner)
    : QObject(owner)
    , m_tariffs(tariffs)
    , m_lines(lines)
{
    dataset::DataSet *ds = m_lines.DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &rows) {
        postTariff();
        rows.setSort(QString());
        rows.Last();
        m_nextLine = rows.IsEmpty() ? kGDATariffLineStep : IntegerOf(m_lines.Linea) + kGDATariffLineStep;
    });
    m_lines.OnNewRecord = [this](TfwDataComponent &) {
        m_lines.Codigo->setAsString(currentTariff());
        m_lines.Linea->setAsInteger(m_nextLine);
    };
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { postTariff(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) { postTariff(); });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        if (m_tariffs.DataSet()->IsEditing())
            postTariff();
    });
}

QString TGDATariffLines::currentTariff() const
{
    if (!m_tariffs.Active() || m_tariffs.IsEmpty())
        return QString();
    return m_tariffs.Codigo->AsString();
}

void TGDATariffLines::postTariff()
{
    if (!m_tariffs.Active())
        return;
    // The master's own change must not reload the lines mid-operation.
    const QScopedValueRollback<bool> reposting(m_reposting, true);
    if (m_tariffs.DataSet()->IsEditing())
        m_tariffs.Post();
}

void TGDATariffLines::MasterChanged()
{
    if (m_reposting)
        return;
    m_lines.SelectWhere(QStringLiteral("Codigo"), 0, QStringLiteral("Linea"), currentTariff(), QStringLiteral("="));
}

} // namespace talvo::customs
