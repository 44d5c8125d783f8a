#include "sales/SalesDocumentServices.h"

#include <QVariantMap>

namespace talvo::sales {

namespace {
TSalesDocumentServices &installed()
{
    static TSalesDocumentServices services;
    return services;
}
} // namespace

TSalesDocumentServices SetSalesDocumentServices(const TSalesDocumentServices &services)
{
    const TSalesDocumentServices before = installed();
    installed() = services;
    return before;
}

const TSalesDocumentServices &SalesDocumentServices()
{
    return installed();
}

QVariant TKitSummary::ToVariant() const
{
    return QVariantMap {{QStringLiteral("Componentes"), Componentes},
        {QStringLiteral("Importe"), QVariant::fromValue(Importe)},
        {QStringLiteral("Coste"), QVariant::fromValue(Coste)}, {QStringLiteral("PesoBruto"), PesoBruto},
        {QStringLiteral("PesoNeto"), PesoNeto}, {QStringLiteral("Volumen"), Volumen}};
}

bool TKitSummary::FromVariant(const QVariant &value, TKitSummary &summary)
{
    const QVariantMap map = value.toMap();
    if (!map.contains(QStringLiteral("Componentes")))
        return false;
    summary.Componentes = map.value(QStringLiteral("Componentes")).toInt();
    summary.Importe = map.value(QStringLiteral("Importe")).value<Currency>();
    summary.Coste = map.value(QStringLiteral("Coste")).value<Currency>();
    summary.PesoBruto = map.value(QStringLiteral("PesoBruto")).toDouble();
    summary.PesoNeto = map.value(QStringLiteral("PesoNeto")).toDouble();
    summary.Volumen = map.value(QStringLiteral("Volumen")).toDouble();
    return true;
}

} // namespace talvo::sales
