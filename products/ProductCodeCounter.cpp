/*
 * Takes the next number of the products counter as a product code, and lets the text code counter
 * check a code against Productos.
 */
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
    : TTextCodeCounter(owner, connection, company, ccProductos,
        [this, company](const QString &code) { return m_check->SelectByPKInCompany(company, code); })
{
    // The lambda handed to the base reads m_check when it runs, so the base constructor must not
    // call it.
    m_check = TfwDataComponent::Create<TdcProductos>(
        this, QStringLiteral("ProductosExiste"), connection, TfwContext {.Company = company});
}

} // namespace talvo
