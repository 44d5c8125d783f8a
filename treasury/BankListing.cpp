/*
 * Sets up a line report on the banks: the constructor registers source, key, title, columns and
 * filters, and the two overrides supply a fallback order and open a window from a line.
 */
#include "treasury/BankListing.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmBancos.h"
#include "reports/QueryReportColumns.h"

namespace talvo {

namespace {

// Key, columns, filters and order all refer to the data source by this name, so they must change
// together.
const QString kBancos = QStringLiteral("Bancos");

} // namespace

TqrBancos::TqrBancos(const TfwContext &context, TfwConnection *connection, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Bancos = TfwDataComponent::Create<TdcBancos>(this, kBancos, connection, context);
    GetSources().Add(Bancos);
    GetKeyCols().Add(kBancos, QStringLiteral("Codigo"));
    DesignTitle << QStringLiteral("Listado de Bancos");
    for (const char *f : {"Codigo", "Nombre", "CuentaContable", "CCC", "Poblacion", "Telefono1"})
        DesignColumns()->Add(QLatin1String(f), kBancos);
    for (const char *f : {"Codigo", "Nombre", "Poblacion"})
        Filters()->Add(kBancos, QLatin1String(f));
}

void TqrBancos::DoSetupQuery(TfwQueryMaker *maker)
{
    // An order already present is kept; the code is added just when there is none.
    if (maker->Order().Count() == 0)
        maker->Order().Add(kBancos, QStringLiteral("Codigo"));
}

void TqrBancos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    if (key.isValid() && !key.isNull())
        OpenModuleWindow(QStringLiteral("TkvCA003"), key);
}

} // namespace talvo
