#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "customers/CustomerListings.h"
#include "treasury/kvCA625.h"

// The CRM's listings without a screen: the activities with their customer,
// the customers and prospects, and the finished activities counted by
// salesman, type and result.
namespace talvo {
class TdcCRMActividades;
struct UserSessionRights;
} // namespace talvo

namespace talvo::customers {

// The user limited to his salesman's activities lists only those (empty: no limit).
QString CRMActivitySalesmanCondition(const UserSessionRights &rights);

namespace kvCRM005 {

// "Listado de Actividades": a line opens the activity card.
class TqrClientes : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrClientes(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcCRMActividades *CRMActividades = nullptr;
    TdcClientes *Clientes = nullptr;
    TdcClientesCategorias *ClientesCategorias = nullptr;
    TdcZonas *Zonas = nullptr;
    TdcVendedores *Vendedores = nullptr;
    TdcActividades *Actividades = nullptr;
    TdcFormasPago *FormasPago = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace kvCRM005

namespace kvCRM016 {

// "Listado de Clientes/Prospectos": customers and prospects alike; a line
// opens the prospect card.
class TqrClientes : public talvo::TqrClientes {
    Q_OBJECT
public:
    explicit TqrClientes(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
};

} // namespace kvCRM016

namespace kvCRM030 {

// At most this many results get a column.
inline constexpr int MaxResults = 250;

// "CRM - Análisis Resultados": one line per salesman and type of finished
// activities, one column per result with its count and the line's total. The
// rows of one salesman and type come together whatever the view's order.
class TqrInforme : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrInforme(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    ~TqrInforme() override;

    TdcCRMActividades *CRMActividades = nullptr;
    TdcVendedores *Vendedores = nullptr;

    // The upper-cased results of the last run, sorted, one column each.
    QStringList ResultNames() const { return m_names; }
    // The preset filters of the activity listing a click on `columnName` of
    // the line of `salesman` and `type` opens.
    QList<treasury::TPresetFilter> DrillDownFilters(
        const QString &columnName, const QString &salesman, const QString &type) const;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    int lineTotal() const;

    QStringList m_names;
    QList<int> m_counts;
    std::unique_ptr<TfwQueryOrder> m_viewOrder;
};

} // namespace kvCRM030

} // namespace talvo::customers
