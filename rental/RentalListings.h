#pragma once

#include <QList>

#include "reports/fwQueryReport.h"
#include "rental/RentalCardRules.h"

// The listings of the rental masters: the tariffs with their prices as
// text, and the services. A line opens the record's card.
namespace talvo {
struct TfwContext;
class TfwConnection;
} // namespace talvo

namespace talvo::rental {
class TdcALTarifasCab;
class TdcALTarifasLin;
class TdcALServicios;

// The price lines of a tariff in period order.
QList<TTariffPrice> TariffPrices(TdcALTarifasLin &lines, const QString &tariff);

class TqrALTarifasCab : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrALTarifasCab(const TfwContext &context, QObject *owner = nullptr);
    TdcALTarifasCab *Tariffs() const { return m_tariffs; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcALTarifasCab *m_tariffs = nullptr;
    TdcALTarifasLin *m_lines = nullptr;
    QList<TTariffPrice> m_prices;
    QString m_format;
};

class TqrALServicios : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrALServicios(const TfwContext &context, QObject *owner = nullptr);

    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo::rental
