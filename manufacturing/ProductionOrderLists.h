#pragma once

#include "reports/fwQueryReport.h"

// The production order lists the stock screens and the planning calendar
// open: the orders (of a kit, a state, a day, a warehouse) and the
// components launched orders still have to consume. A row opens its order's
// card.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcOrdenesProduccionCab;
class TdcOrdenesProduccionCon;

// "Ordenes de Producción": filters on the header's CodConjunto, Estado,
// FechaFinalizacionPrevista, Fecha, AlmacenProduccion and Tipo.
class TqrOrdenesProduccionLista : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrOrdenesProduccionLista(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    TdcOrdenesProduccionCab *Cabecera = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

// "Componentes Pdt. Consumir": the consumption lines with a quantity still
// to consume; filters on the line's Producto and Almacen and the header's
// Fecha and Estado.
class TqrComponentesPdtConsumir : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrComponentesPdtConsumir(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    TdcOrdenesProduccionCab *Cabecera = nullptr;
    TdcOrdenesProduccionCon *Lineas = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace talvo
