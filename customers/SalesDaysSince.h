#pragma once

#include "customers/SalesAnalysis.h"
#include "reports/fwQueryReport.h"

// The days since the last sale: per customer, per customer and product
// category, or per product, the first and last sales date of a period and
// the whole days from the last one to the server's date, so that customers
// who stopped buying and products that stopped selling stand out.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcClientesCategorias;
class TdcProductos;
class TdcProductosCategorias;
class TdcZonas;

namespace sales {
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
} // namespace sales

namespace customers {

enum class TDaysSinceKind { Customers, CustomerCategories, Products };

// The sales-dates table "#FECHAS_VENTA" of the company; `periodCondition`
// is the " AND (...)" of the period, empty for every note.
QString SalesDatesText(TDaysSinceKind kind, int company, const QString &periodCondition);

class TqrDaysSinceBase : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    ~TqrDaysSinceBase() override;

    TfwConnection *Connection() const { return m_connection; }
    TdcClientes *Clientes = nullptr;
    TdcProductos *Productos = nullptr;
    sales::TdcAlbaranesVentasCab *Cabecera = nullptr;
    sales::TdcAlbaranesVentasLin *Lineas = nullptr;
    TdcClientesCategorias *ClientesCategorias = nullptr;
    TdcProductosCategorias *ProductosCategorias = nullptr;
    TdcZonas *Zonas = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    TqrDaysSinceBase(TDaysSinceKind kind, const TfwContext &context, QObject *owner);

private:
    TDaysSinceKind m_kind;
    TfwConnection *m_connection = nullptr;
    TfwFieldFilterParser m_parser;
};

namespace kvVE511 {
// "Dias sin Comprar - Clientes".
class TqrEstadisticasClientes : public TqrDaysSinceBase {
    Q_OBJECT
public:
    explicit TqrEstadisticasClientes(const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvVE511

namespace kvVE512 {
// "Dias sin Comprar Clientes por Categorias".
class TqrEstadisticasClientes : public TqrDaysSinceBase {
    Q_OBJECT
public:
    explicit TqrEstadisticasClientes(const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvVE512

namespace kvVE514 {
// "Dias sin Vender - Productos".
class TqrEstadisticasProductos : public TqrDaysSinceBase {
    Q_OBJECT
public:
    explicit TqrEstadisticasProductos(const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvVE514

} // namespace customers
} // namespace talvo
