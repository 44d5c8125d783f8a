#pragma once

#include <QDate>
#include <QStringList>

#include "reports/fwQueryPageReport.h"

// The label reports of production order lines, over the label formats of
// their windows: the output lines' labels (one a produced unit, with the box
// EAN, batch, expiry and SSCC as text and GS1-128 strings) and the
// consumption lines' labels (their quantity, or the stock of the line's
// batch or product, and the product's allergens). Each reads the line of
// every collected record into "Calculados".
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcOrdenesProduccionCab;
class TdcOrdenesProduccionCon;
class TdcOrdenesProduccionEnt;
class TdcProductos;
class TdcProductosAlergenos;
class TdcProductosUnidadesMed;
class TkvGetStock;
class TkvGetStockLote;
namespace dataset {
class MemTable;
}
} // namespace talvo

namespace talvo::manufacturing {

// The option names of the label reports.
inline constexpr const char *kLabelBoxesOption = "CantidadXPalet";
inline constexpr const char *kLabelSSCCOption = "SSCC";
inline constexpr const char *kLabelQuantityOption = "Cantidad";

// "¿Desea substituir el número actual?"
QString ReplaceLabelSSCCQuestion();
// The next SSCC of an output label: extension 1, counter 28 of `company` on
// `today`; the number taken stays used whether labels are printed or not.
QString NewOutputLabelSSCC(TfwConnection *connection, int company, const QDate &today);

// "Calculados" of the output labels and of the consumption labels, in the
// formats' order.
QStringList OutputLabelFieldNames();
QStringList ConsumptionLabelFieldNames();

namespace kvPR550ET {

// "Etiquetas Resultado Producción": options "Cantidad x Palet" and "Código
// SSCC"; a record's copies are its line's units rounded half to even, a
// line without description is not printed.
class TqrLiniaEtiquetas : public reports::TfwQueryLabelPageReport {
    Q_OBJECT
public:
    TqrLiniaEtiquetas(QObject *owner, const TfwContext &context);
    ~TqrLiniaEtiquetas() override;

    dataset::MemTable *Calculated() const { return m_calculated; }
    TfwConnection *Connection() const { return m_connection; }

protected:
    void DoAfterCollectRecords() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcOrdenesProduccionEnt *m_lines = nullptr;
    TdcOrdenesProduccionCab *m_header = nullptr;
    TdcProductos *m_products = nullptr;
    TdcProductosUnidadesMed *m_units = nullptr;
    dataset::MemTable *m_calculated = nullptr;
};

} // namespace kvPR550ET

namespace kvPR551ET {

// "Etiquetas Preparación" (and, in stock mode, "Etiquetas Stock"): one
// copy a line, option "Cantidad" (group "Imprimir") set from the last
// collected line: its consumed quantity, or in stock mode the stock of its
// batch and expiry (a product with batches) or of its product in the line's
// warehouse.
class TqrLiniaEtiquetas : public reports::TfwQueryLabelPageReport {
    Q_OBJECT
public:
    TqrLiniaEtiquetas(QObject *owner, const TfwContext &context, bool stockMode);
    ~TqrLiniaEtiquetas() override;

    dataset::MemTable *Calculated() const { return m_calculated; }

protected:
    void DoAfterCollectRecords() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    bool m_stockMode = false;
    TdcOrdenesProduccionCon *m_lines = nullptr;
    TdcOrdenesProduccionCab *m_header = nullptr;
    TdcProductos *m_products = nullptr;
    TdcProductosAlergenos *m_allergens = nullptr;
    TkvGetStock *m_stock = nullptr;
    TkvGetStockLote *m_batchStock = nullptr;
    dataset::MemTable *m_calculated = nullptr;
};

} // namespace kvPR551ET

} // namespace talvo::manufacturing
