#include "products/ProductCodeCounter.h"

#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"

namespace talvo {

namespace {

const QString kProductsMask = QStringLiteral("00000");

} // namespace

QString NextAutomaticProductCode(TdcContadores &counters, int company)
{
    QString number;
    counters.NextNumber(ccProductos, 0, QDate(), false, kProductsMask, company, number);
    return number;
}

TProductCodeCounter::TProductCodeCounter(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
    , m_counters(TfwDataComponent::Create<TdcContadores>(
          this, QStringLiteral("ContadoresProductos"), connection, TfwContext {.Company = company}))
    , m_check(TfwDataComponent::Create<TdcProductos>(
          this, QStringLiteral("ProductosExiste"), connection, TfwContext {.Company = company}))
{
}

QDate TProductCodeCounter::today() const
{
    return TodayProvider ? TodayProvider() : QDate::currentDate();
}

QString TProductCodeCounter::Take()
{
    // A number still pending from an earlier take goes back first.
    GiveBack();
    m_counters->TodayProvider = TodayProvider;
    QString number;
    m_counters->NextNumber(ccProductos, 0, today(), false, kProductsMask, m_company, number);
    m_code = number;
    m_pending = true;
    if (m_check->SelectByPKInCompany(m_company, number)) {
        GiveBack();
        return QString();
    }
    return number;
}

void TProductCodeCounter::undo()
{
    m_counters->UndoLastNumber(ccProductos, 0, today(), m_code, m_company);
}

void TProductCodeCounter::Settle(const QString &savedCode)
{
    if (!m_pending)
        return;
    m_pending = false;
    if (savedCode.compare(m_code, Qt::CaseInsensitive) != 0)
        undo();
}

void TProductCodeCounter::GiveBack()
{
    if (!m_pending)
        return;
    m_pending = false;
    undo();
}

} // namespace talvo
