#pragma once

#include <QDate>

#include "manufacturing/dmProduccion.h"
#include "reports/fwQueryPageReport.h"

// The printouts of a production order, each over a layout its window lets
// the user design: the work sheet with the components down to a kit level
// and the batches in stock of each (kvPR510P), and what the order consumed
// and produced (kvPR510E). Neither shows restricted components nor output
// lines pending verification to a user without the restricted-area right.
namespace talvo {
struct TfwContext;
class TfwConnection;
class TfwQuery;
class TdcProductos;
class TdcProductosStocks;
class TqpLotesDisponibles;
namespace sales {
class TdcDocumentosVentasCab;
}
} // namespace talvo

namespace talvo::manufacturing {

// "Copias" outside 1 to 100 prints one.
int ProductionPrintCopies(int copias);

// The batches of a consumption line as its work sheet lists them: "batch -
// expiry(stock)" a line each, CR LF between lines, at most 255 characters.
struct TAvailableBatch {
    QString lote;
    QDate caducidad;
    double stock = 0;
};
QString AvailableBatchesText(const QList<TAvailableBatch> &batches);

namespace kvPR510P {
// "Imprimir Orden Producción".
class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    TqrReport(const TfwContext &context, const TProductionRights &rights, QObject *owner = nullptr);
    ~TqrReport() override;

    TdcOrdenesProduccionCab *Cabecera() const { return m_header; }
    TdcOrdenesProduccionCon *Lineas() const { return m_lines; }
    // Reads the order and its printable lines as its first copy does.
    void PrepareOrder(const QVariant &keys, bool &skip);
    // The batches of the current line into LotesDisponibles.
    void ReadLineBatches();

protected:
    void DoReadOptions() override;
    void DoDefineVariables(dataset::MemTable &vars) override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    void setBatches(const QString &text);

    TfwConnection *m_connection = nullptr;
    TProductionRights m_rights;
    int m_level = 1;
    TdcOrdenesProduccionCab *m_header = nullptr;
    TdcOrdenesProduccionCon *m_lines = nullptr;
    TdcProductosStocks *m_stocks = nullptr;
    TdcProductos *m_products = nullptr;
    sales::TdcDocumentosVentasCab *m_salesOrder = nullptr;
    TqpLotesDisponibles *m_batches = nullptr;
};
} // namespace kvPR510P

namespace kvPR510E {
// "Imprimir O.P. (Resultado)".
class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    TqrReport(const TfwContext &context, const TProductionRights &rights, QObject *owner = nullptr);
    ~TqrReport() override;

    TdcOrdenesProduccionCab *Cabecera() const { return m_header; }
    TfwQuery *Lineas() const { return m_lines; }
    TdcOrdenesProduccionEnt *Resultado() const { return m_output; }
    // Reads the order, its consumed lines and its output as its first copy does.
    void PrepareOrder(const QVariant &keys, bool &skip);

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    TProductionRights m_rights;
    QString m_categoryCondition;
    TdcOrdenesProduccionCab *m_header = nullptr;
    TfwQuery *m_lines = nullptr;
    TdcOrdenesProduccionEnt *m_output = nullptr;
    TdcProductos *m_products = nullptr;
    sales::TdcDocumentosVentasCab *m_salesOrder = nullptr;
};
} // namespace kvPR510E

} // namespace talvo::manufacturing
