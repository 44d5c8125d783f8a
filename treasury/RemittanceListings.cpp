/*
 * Builds a line report over the bills of remittances, where one side number picks the header and
 * party components, the title and the card a row opens. The constructor registers the data sources
 * by name, and DoSetupQuery joins them by those same names, so a name changed in one place must
 * change in the other. The "Solo Totales" option is held by the report's options and handed to the
 * base class when generation starts. The bill's key fields are the row keys, which is what a
 * drill-down receives.
 */
#include "treasury/RemittanceListings.h"

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProveedores.h"
#include "reports/QueryReportColumns.h"
#include "treasury/dmEfectos.h"
#include "treasury/dmRemesas.h"

namespace talvo {

namespace {

const QString kListingBills = QStringLiteral("Efectos");
const QString kListingAccounts = QStringLiteral("LDGCuentas");
const QString kListingBanks = QStringLiteral("Bancos");
const QString kListingTotalsOnly = QStringLiteral("SoloTotales");

} // namespace

TqrRemittanceBills::TqrRemittanceBills(int side, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_side(side)
{
    // The connection is opened before the components are created because all of them are given it;
    // as a child of the report it goes away with it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_headers = side == 0 ? QStringLiteral("RemesasCobros") : QStringLiteral("RemesasPagos");
    m_parties = side == 0 ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    // The two branches create different classes, so one is cast to the base pointer to give the
    // conditional a single type. The parties below need the same.
    TfwDataComponent *headers = side == 0
        ? static_cast<TfwDataComponent *>(
            TfwDataComponent::Create<TdcRemesasCobros>(this, m_headers, m_connection, context))
        : TfwDataComponent::Create<TdcRemesasPagos>(this, m_headers, m_connection, context);
    auto *bills = TfwDataComponent::Create<TdcEfectos>(this, kListingBills, m_connection, context);
    bills->SetCartera(side);
    TfwDataComponent *parties = side == 0
        ? static_cast<TfwDataComponent *>(TfwDataComponent::Create<TdcClientes>(this, m_parties, m_connection, context))
        : TfwDataComponent::Create<TdcProveedores>(this, m_parties, m_connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {headers, bills,
             TfwDataComponent::Create<TdcLDGCuentas>(this, kListingAccounts, m_connection, context), parties,
             TfwDataComponent::Create<TdcBancos>(this, kListingBanks, m_connection, context)})
        GetSources().Add(source);
    // DoDrillDown takes the first of these key values as the bill's number, so the keys must stay
    // those of the bills and not of the header.
    GetKeyCols().AssignKeyFields(bills);
    DesignTitle << (side == 0 ? QStringLiteral("Listado Remesa Cobros") : QStringLiteral("Listado Remesa Pagos"));
    // The remittance's number through the bill's Remesa: the header's Numero
    // would meet the bill's key under one name.
    DesignColumns()->Add(QStringLiteral("Remesa"), kListingBills);
    for (const char *f : {"Fecha", "Banco"})
        DesignColumns()->Add(QLatin1String(f), m_headers);
    for (const char *f : {"Documento", "NumeroVto", "Cuenta", "Nombre", "FechaVto", "ImportePdte"})
        DesignColumns()->Add(QLatin1String(f), kListingBills);
    for (const char *f : {"Numero", "Fecha", "Banco"})
        Filters()->Add(m_headers, QLatin1String(f));
    Filters()->Add(kListingBills, QStringLiteral("Cuenta"));
    Options()->Add(QStringLiteral("Solo Totales"), kListingTotalsOnly, TfwInputField::vtBoolean)->SetValue(false);
}

bool TqrRemittanceBills::SoloTotales() const
{
    // A missing option reads as false, so the listing then shows its detail lines.
    const TfwInputField *option = Options()->FindField(kListingTotalsOnly);
    return option && option->GetValue().toBool();
}

void TqrRemittanceBills::SetSoloTotales(bool value)
{
    Options()->FindField(kListingTotalsOnly)->SetValue(value);
}

void TqrRemittanceBills::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(m_headers, QStringLiteral("Numero"), kListingBills, QStringLiteral("Remesa"), jtLeft);
    maker->Joins().Add(kListingBills, QStringLiteral("Cuenta"), kListingAccounts, QStringLiteral("Cuenta"), jtLeft);
    maker->Joins().Add(kListingBills, QStringLiteral("ClienteProveedor"), m_parties, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(m_headers, QStringLiteral("Banco"), kListingBanks, QStringLiteral("Codigo"), jtLeft);
    // Only the side's bills, whatever the view's filters.
    maker->Filters().Add(kListingBills, QStringLiteral("Cartera"))->Expression = QString::number(m_side);
    // The default order, by remittance and then due date, applies just when the maker brings no
    // order; one already there is left untouched.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kListingBills, QStringLiteral("Remesa"));
        maker->Order().Add(kListingBills, QStringLiteral("FechaVto"));
    }
}

void TqrRemittanceBills::DoBeforeGenerate(reports::TLineReport *)
{
    SetTotalsOnly(SoloTotales());
}

void TqrRemittanceBills::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // An invalid, null or zero key opens nothing. Side 0 opens the card TkvCA601 and side 1 opens
    // TkvCA401.
    const QVariant numero = FirstKeyValue(key);
    if (numero.isValid() && !numero.isNull() && numero.toInt() != 0)
        OpenModuleWindow(m_side == 0 ? QStringLiteral("TkvCA601") : QStringLiteral("TkvCA401"), numero.toInt());
}

} // namespace talvo
