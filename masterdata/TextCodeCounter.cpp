#include "masterdata/TextCodeCounter.h"

#include "masterdata/dmConta.h"

namespace talvo {

namespace {

const QString kTextCodeMask = QStringLiteral("00000");

} // namespace

TTextCodeCounter::TTextCodeCounter(QObject *owner, TfwConnection *connection, int company, int counterCode,
    std::function<bool(const QString &)> exists)
    : QObject(owner)
    , m_company(company)
    , m_counterCode(counterCode)
    , m_counters(TfwDataComponent::Create<TdcContadores>(
          this, QStringLiteral("ContadoresCodigo"), connection, TfwContext {.Company = company}))
    , m_exists(std::move(exists))
{
}

QDate TTextCodeCounter::today() const
{
    return TodayProvider ? TodayProvider() : QDate::currentDate();
}

QString TTextCodeCounter::Take()
{
    // A number still pending from an earlier take goes back first.
    GiveBack();
    m_counters->TodayProvider = TodayProvider;
    QString number;
    m_counters->NextNumber(m_counterCode, 0, today(), false, kTextCodeMask, m_company, number);
    m_code = number;
    m_pending = true;
    if (m_exists && m_exists(number)) {
        GiveBack();
        return QString();
    }
    return number;
}

void TTextCodeCounter::undo()
{
    m_counters->UndoLastNumber(m_counterCode, 0, today(), m_code, m_company);
}

void TTextCodeCounter::Settle(const QString &savedCode)
{
    if (!m_pending)
        return;
    m_pending = false;
    if (savedCode.compare(m_code, Qt::CaseInsensitive) != 0)
        undo();
}

void TTextCodeCounter::GiveBack()
{
    if (!m_pending)
        return;
    m_pending = false;
    undo();
}

} // namespace talvo
