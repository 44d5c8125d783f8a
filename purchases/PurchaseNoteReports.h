#pragma once

#include "reports/fwQueryPageReport.h"

// The page reports of purchase delivery notes, each over a layout its window
// lets the user design: a label per unit of every line (kvPV302E), the whole
// note (kvPV302I) and one line with its analyses (kvPV302DI).
namespace talvo {
struct TfwContext;
class TdcProductos;
class TdcProductosAlergenos;
class TdcProductosStocks;
class TdcProductosTraducciones;
class TdcProveedores;
class TdcProyectosCompra;
class TdcTransportistas;
namespace dataset {
class MemTable;
} // namespace dataset
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;
class TdcAlbaranesComprasLinAnalisis;

namespace kvPV302E {
// One label per unit of every line chosen (units rounded half to even; a
// line without description none), with "Calculados": ProductoYLote,
// ProductoLoteYFechaCaducidad and the product's allergens joined by ", ".
class TqrLiniaEtiquetas : public reports::TfwQueryLabelPageReport {
    Q_OBJECT
public:
    explicit TqrLiniaEtiquetas(const TfwContext &context, QObject *owner = nullptr);
    ~TqrLiniaEtiquetas() override;
    dataset::MemTable *Calculated() const { return m_calculated; }
    // Reads the line and what it shows, as the first copy of its label does.
    void PrepareLine(const QVariant &keys, bool &skip);

protected:
    void DoAfterCollectRecords() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TdcAlbaranesComprasCab *m_header = nullptr;
    TdcAlbaranesComprasLin *m_lines = nullptr;
    TdcProductos *m_products = nullptr;
    TdcProductosStocks *m_stocks = nullptr;
    TdcProductosAlergenos *m_allergens = nullptr;
    dataset::MemTable *m_calculated = nullptr;
};
} // namespace kvPV302E

namespace kvPV302I {
// The whole delivery note "Copias" times, with its supplier and carrier;
// each line shows its product and its stock in the line's warehouse.
class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
    ~TqrReport() override;

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    void lineMoved();

    TdcAlbaranesComprasCab *m_header = nullptr;
    TdcAlbaranesComprasLin *m_lines = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    TdcProductos *m_products = nullptr;
    TdcProductosStocks *m_stocks = nullptr;
    TdcTransportistas *m_carriers = nullptr;
};
} // namespace kvPV302I

namespace kvPV302DI {
// One delivery-note line "Copias" times, with its analyses, note, supplier,
// carrier, product and the product's name in the supplier's language.
class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
    ~TqrReport() override;

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcAlbaranesComprasCab *m_header = nullptr;
    TdcAlbaranesComprasLin *m_lines = nullptr;
    TdcAlbaranesComprasLinAnalisis *m_analyses = nullptr;
    TdcProductos *m_products = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    TdcTransportistas *m_carriers = nullptr;
    TdcProyectosCompra *m_projects = nullptr;
    TdcProductosTraducciones *m_translations = nullptr;
};
} // namespace kvPV302DI

} // namespace talvo::purchases
