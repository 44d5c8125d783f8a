/*
 * Wraps calls that answer true or false as process runs, and carries a kit's figures through a
 * QVariant. Each default serving returns a run with a getter over a result they share, so the
 * getter has something to tell only after the run.
 */
#include "sales/SalesDocumentServices.h"

#include <QVariantMap>

#include "framework/data/fwDB.h"
#include "sales/SalesEditor.h"

namespace talvo::sales {

namespace {

// A call as a run of one item (CallRun).
class TSalesCallRun final : public TfwProcessUnit {
public:
    explicit TSalesCallRun(std::function<bool()> call)
        : m_call(std::move(call))
    {
        ProcessConnection = new TfwConnection(this);
        ShowIncidencesAtEnd = false;
    }

protected:
    void ProcessItem() override
    {
        if (!m_call())
            Incidences()->Add(QString(), ikError);
    }

private:
    std::function<bool()> m_call;
};

} // namespace

std::unique_ptr<TfwProcessUnit> CallRun(std::function<bool()> call)
{
    return std::make_unique<TSalesCallRun>(std::move(call));
}

TSalesServingRun ISalesServeProcesses::QuoteServing(
    const TSalesDocumentEnvironment &environment, const QString &numero, int mode)
{
    // Shared by the call and the getter, so the number outlives the process. `this` is captured
    // bare: the services object must outlive the run.
    auto made = std::make_shared<QString>();
    const int company = environment.Company;
    return {CallRun([this, company, numero, mode, made] { return ServeQuote(company, numero, mode, *made); }),
        [made] { return *made; }, {}};
}

TSalesServingRun ISalesServeProcesses::OrderServing(
    const TSalesDocumentEnvironment &environment, const QString &numero, const QDate &fecha)
{
    // OrderNumber stays an empty function here, as Documents does for a quote, so test it before
    // calling.
    auto made = std::make_shared<QList<TServedDocument>>();
    const int company = environment.Company;
    return {CallRun([this, company, numero, fecha, made] { return ServeOrder(company, numero, fecha, *made); }), {},
        [made] { return *made; }};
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
    // "Componentes" marks a summary: ToVariant writes it even when 0, so a kit without components
    // still reads back as true. A null variant gives an empty map, hence false with `summary`
    // untouched.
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
