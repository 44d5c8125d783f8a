#pragma once

#include "reports/fwQueryPageReport.h"
#include "reports/fwQueryReport.h"

// The supplier listings without a screen: the supplier list, the address
// labels, the quick label of one supplier and the purchases of
// phytosanitary products. Their windows live in purchases/ui.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcActividades;
class TdcBancos;
class TdcFormasPago;
class TdcProductos;
class TdcProveedores;
class TdcProveedoresCategorias;
class TdcProveedoresCtaPago;
namespace dataset {
class MemTable;
}
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;

// "Listado de Proveedores": suppliers with the data of their category,
// activity, payment method, bank and default payment account; a line opens
// the supplier card.
class TqrProveedores : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrProveedores(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcProveedores *Proveedores = nullptr;
    TdcProveedoresCategorias *ProveedoresCategorias = nullptr;
    TdcActividades *Actividades = nullptr;
    TdcFormasPago *FormasPago = nullptr;
    TdcBancos *Bancos = nullptr;
    TdcProveedoresCtaPago *ProveedoresCtaPago = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

// "Etiquetas Proveedores": one label per supplier with its address blocks in
// the memory table "Direcciones" (DireccionPostal, DireccionFiscal), as many
// times as the option "Copias" says (1 to 100, anything else once); a
// supplier deleted meanwhile is skipped.
class TqrProveedoresEtiquetas : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrProveedoresEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcProveedores *Proveedores = nullptr;
    dataset::MemTable *Direcciones = nullptr;

protected:
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
    void DoReadOptions() override;
};

// The quick label of one supplier: the label text of the first record to
// print in the memory table "Calculados" (TextoEtiqueta).
class TqrProveedorEtiquetaRapida : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrProveedorEtiquetaRapida(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcProveedores *Proveedores = nullptr;
    dataset::MemTable *Calculados = nullptr;

protected:
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
};

// "Histórico Compras Productos Fitosanitarios": the delivery-note lines with
// their supplier and product, and the product's phytosanitary
// classifications in ascending order, each followed by ";"; a line opens
// its delivery note.
class TqrComprasFitosanitarios : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrComprasFitosanitarios(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcAlbaranesComprasCab *Cabecera = nullptr;
    TdcProveedores *Proveedores = nullptr;
    TdcAlbaranesComprasLin *Lineas = nullptr;
    TdcProductos *Productos = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace talvo::purchases
