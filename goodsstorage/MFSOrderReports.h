#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "platform/core/Currency.h"
#include "reports/fwQueryPageReport.h"
#include "reports/fwQueryReport.h"

// The prints and analyses of storage production orders: the order print
// (which marks an order in "Edición" as "Impresa"), the result labels, the
// order listing, the productivity analysis with its result and hours
// sub-queries and attribute shares, and the comparison of two periods per
// product category.
namespace talvo {
class TfwConnection;
class TfwQuery;
class TfwQueryMaker;
struct TfwContext;
class TdcClientes;
class TdcProductos;
namespace dataset {
class MemTable;
}
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSOrdenesProduccionCab;
class TdcMFSOrdenesProduccionLin;
class TdcMFSOrdenesProduccionResultado;
class TdcMFSOrdenesProduccionProductosAFacturar;
class TdcMFSProductos;
class TkvProduccionResultadoAtributos;

// The statements of the analysis' two sub-queries for `company`.
QString MFSOrderResultSubquery(int company);
QString MFSOrderHoursSubquery(int company);

// Sums kept per summary level of a line report (none, end of report and
// the four group levels), each level emptied when it closes.
template<int N> class TMFSLevelSums {
public:
    void Add(const std::array<double, N> &values)
    {
        for (auto &level : m_sums)
            for (int i = 0; i < N; ++i)
                level[i] += values[i];
    }
    void Reset(reports::TLineSummaryLevel level) { m_sums[int(level)].fill(0); }
    void ResetAll()
    {
        for (auto &level : m_sums)
            level.fill(0);
    }
    double Value(reports::TLineSummaryLevel level, int index) const { return m_sums[int(level)][index]; }

private:
    std::array<std::array<double, N>, 6> m_sums {};
};

// a / b, 0 when b is 0.
double MFSRatio(double a, double b);

namespace kvMF050I {

// "Imprimir Orden Producción MFS": each order with its inputs, results,
// products to invoice, customer and process product, and the storage
// product of the current input line; "Copias" 1 to 100.
class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
    ~TqrReport() override;

    TdcMFSOrdenesProduccionCab *Cabecera = nullptr;
    TdcMFSOrdenesProduccionLin *Lineas = nullptr;
    TdcMFSOrdenesProduccionResultado *Resultado = nullptr;
    TdcMFSOrdenesProduccionProductosAFacturar *ProductosAFacturar = nullptr;
    TdcMFSProductos *MFSProductos = nullptr;
    TdcProductos *Productos = nullptr;
    TdcClientes *Clientes = nullptr;

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace kvMF050I

// "Etiquetas Resultado MFS": as many labels of a result line as its units
// (half to even); a line without description gives none; "CodigoBarras" as
// the entry labels', with the order's result lot.
class TqrOrdenesProduccionEtiquetas : public reports::TfwQueryLabelPageReport {
    Q_OBJECT
public:
    explicit TqrOrdenesProduccionEtiquetas(const TfwContext &context, QObject *owner = nullptr);
    ~TqrOrdenesProduccionEtiquetas() override;

protected:
    void DoDefineVariables(dataset::MemTable &vars) override;
    void DoAfterCollectRecords() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcMFSOrdenesProduccionResultado *m_lines = nullptr;
    TdcMFSOrdenesProduccionCab *m_header = nullptr;
    TdcMFSProductos *m_products = nullptr;
    TdcClientes *m_customers = nullptr;
};

namespace kvMF055 {

// "Listado Ordenes de Producción MFS": headers with their input lines,
// customers and storage products; a row opens its order.
class TqrMFSOrdenesProduccion : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrMFSOrdenesProduccion(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace kvMF055

namespace kvMF056 {

// "Análisis Ordenes de Producción MFS": closed and invoiced orders with
// their productivity per person-hour and per machine hour, days in
// production and one share column per product attribute; totals divide the
// group's sums.
class TqrMFSOrdenesProduccion : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrMFSOrdenesProduccion(const TfwContext &context, QObject *owner = nullptr);
    ~TqrMFSOrdenesProduccion() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

private:
    enum Sum { kSumTotalHoras, kSumHoras, kSumPesoNeto };
    double rowNumber(const QString &field) const;
    void addColumns();
    int m_company = 0;
    TfwConnection *m_connection = nullptr;
    TkvProduccionResultadoAtributos *m_attributes = nullptr;
    TMFSLevelSums<3> m_sums;
};

} // namespace kvMF056

namespace kvMF058 {

// The net weight and person-hours per product category of the closed and
// invoiced orders that pass the period's filter texts.
class TAcumulados : public QObject {
    Q_OBJECT
public:
    TAcumulados(QObject *owner, TfwConnection *connection);
    // The statement Execute runs; a filter text the parser refuses adds no
    // condition.
    static QString Sql(
        int empresa, const QString &proceso, const QString &fecha, const QString &cliente, const QString &comentario);
    void Execute(
        int empresa, const QString &proceso, const QString &fecha, const QString &cliente, const QString &comentario);
    // Locates the category (any case); both figures 0 when absent.
    void LocateCategory(const QString &categoria);
    double PesoNeto() const { return m_pesoNeto; }
    double HorasPersona() const { return m_horasPersona; }
    double Productivity() const { return MFSRatio(m_pesoNeto, m_horasPersona); }
    bool IsEmpty() const { return m_pesoNeto == 0 && m_horasPersona == 0; }

private:
    TfwQuery *m_query = nullptr;
    double m_pesoNeto = 0;
    double m_horasPersona = 0;
};

// "Análisis por Categorias MFS": categories whose code is longer than 6
// characters, period A against period B; a category with orders in
// neither is left out.
class TqrMFSOrdenesProduccion : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrMFSOrdenesProduccion(const TfwContext &context, QObject *owner = nullptr);
    ~TqrMFSOrdenesProduccion() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

    TAcumulados *PeriodA() const { return m_a; }
    TAcumulados *PeriodB() const { return m_b; }

private:
    enum Sum { kSumHorasA, kSumPesoA, kSumHorasB, kSumPesoB };
    void addColumns();
    int m_company = 0;
    TfwConnection *m_connection = nullptr;
    TAcumulados *m_a = nullptr;
    TAcumulados *m_b = nullptr;
    TMFSLevelSums<4> m_sums;
};

} // namespace kvMF058

} // namespace talvo::goodsstorage
