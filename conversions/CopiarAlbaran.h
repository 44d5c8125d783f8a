#pragma once

#include <QString>
#include <functional>

#include "framework/forms/core/fwProcessUnit.h"

// The copy of another company's sales delivery notes as purchase delivery
// notes of this company, for one supplier: one process item per sales note,
// all of a run in one transaction on the process's own connection, so any
// failure (a missing note or supplier, a date in the protected stock period,
// a product that cannot be brought over) keeps none of them. The purchase
// note's ProvAlbaran holds the sales note's number; the sales notes are only
// read.
namespace talvo {
class TfwDataComponent;
struct TfwContext;
class TdcContadores;
class TdcEmpresa;
class TdcProveedores;
class TkvPeriodoProtegidoAlmacen2;
class TSincronizarProductos;
} // namespace talvo

namespace talvo::sales {
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
} // namespace talvo::sales

namespace talvo::purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;

// The sales notes' header and line components, of the given names on
// `owner`: what the window that runs the copy lists the notes from.
struct TSalesNoteSources {
    TfwDataComponent *Headers = nullptr;
    TfwDataComponent *Lines = nullptr;
};
TSalesNoteSources CreateSalesNoteSources(QObject *owner, TfwConnection *connection, const TfwContext &context,
    const QString &headersName, const QString &linesName);

class TpuCopiarAlbaran final : public TfwProcessUnit {
    Q_OBJECT
public:
    explicit TpuCopiarAlbaran(QObject *owner = nullptr);
    ~TpuCopiarAlbaran() override;

    // Set before each run.
    int EmpresaOrigen = 0;
    int Empresa = 0; // the company the purchase notes are written into
    int SerieDestino = 1;
    int ProveedorDestino = 0;
    // On: the product is rewritten from the origin company's row; off: copied
    // only when this company lacks it.
    bool SincronizarProductos = false;
    int SerieIVAExento = 0; // the series whose notes are VAT-exempt (0: none)

    // Per item: the sales note to copy, and the purchase note made of it.
    QString NumeroVenta;
    QString NumeroCompra;

    // What the process is doing, for the status bar (an error's incidences
    // quote the status bar).
    std::function<void(const QString &text)> OnStatus;

    TfwConnection *Connection() const { return m_connection; }

protected:
    void ProcessItem() override;

private:
    void status(const QString &text);

    TfwConnection *m_connection = nullptr;
    TdcEmpresa *m_empresas = nullptr;
    TdcProveedores *m_proveedores = nullptr;
    TdcAlbaranesComprasCab *m_cab = nullptr;
    TdcAlbaranesComprasLin *m_lin = nullptr;
    sales::TdcAlbaranesVentasCab *m_ventasCab = nullptr;
    sales::TdcAlbaranesVentasLin *m_ventasLin = nullptr;
    TdcContadores *m_contadores = nullptr;
    TkvPeriodoProtegidoAlmacen2 *m_periodo = nullptr;
    TSincronizarProductos *m_productos = nullptr;
};

} // namespace talvo::purchases
