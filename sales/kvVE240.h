#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "framework/forms/core/fwProcessUnit.h"
#include "sales/kvDocumentosVentas.h"

// Standing orders copied to a new date, and the lines of one quote or order
// appended to another: one process, each source document an item, the whole
// run one transaction on a connection of its own.
namespace talvo {
class TdcClientes;
class TdcClientesDirEnvio;
class TdcContadores;
class TkvVentasBuscarComision;
class TkvVentasBuscarIVA;
class TkvVentasBuscarPrecioYDtos;
class TspGetCosteVenta;
class TspGetCotizacionMoneda;
} // namespace talvo

namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;
class TTPVUnidadesVendidasCliente;
class TTPVUnidadesDevueltasCliente;
class TTPVUnidadesDevueltasAlmacen;
class TTPVEncargosCliente;

// The sort text of the copied lines when the field cannot sort them.
QString SortLinesErrorText(const QString &field, const QString &message);

class TpuCopiarPedido final : public TfwProcessUnit {
    Q_OBJECT
public:
    TpuCopiarPedido(QObject *owner, const TSalesDocumentEnvironment &environment, int serieAbonos);
    ~TpuCopiarPedido() override;

    // Set before each run or item.
    int TipoDoc = 0;
    QString NumeroOrigen;
    QString NumeroDestino; // empty: a new order
    QDate FechaPedidos; // today at creation
    bool ActualizarTarifas = false;
    bool ComoAbono = false;
    // A line field the source lines are copied in order of; empty: Linea.
    // It only sorts the lines read (never reaches a statement).
    QString OrdenarLineas;

    // Results of each item.
    int TipoDocCreado = 0;
    QString NumeroCreado;
    QString NombreCliente;

    // The status text ("Copiando...", then each line); empty: cleared.
    std::function<void(const QString &text)> OnStatus;

    TfwConnection *Connection() const { return m_connection; }

protected:
    void BeforeProcess() override;
    void AfterProcess() override;
    void ProcessItem() override;

private:
    void createComponents();
    bool openTarget(int &lastLinea);
    void createTargetHeader();
    void sortSourceLines();
    void copyLine(int &lastLinea);
    void status(const QString &text);

    TfwConnection *m_connection = nullptr;
    QObject *m_parts = nullptr; // the components of the current run
    TSalesDocumentEnvironment m_env;
    int m_serieAbonos = 0;
    TdcClientes *m_clientes = nullptr;
    TdcClientesDirEnvio *m_dirEnvio = nullptr;
    TdcDocumentosVentasCab *m_cab = nullptr;
    TdcDocumentosVentasLin *m_lin = nullptr;
    TdcDocumentosVentasCab *m_cabOrigen = nullptr;
    TdcDocumentosVentasLin *m_linOrigen = nullptr;
    TdcContadores *m_contadores = nullptr;
    TspGetCosteVenta *m_coste = nullptr;
    TTPVUnidadesVendidasCliente *m_vendidas = nullptr;
    TTPVUnidadesDevueltasCliente *m_devueltas = nullptr;
    TTPVUnidadesDevueltasAlmacen *m_devueltasAlmacen = nullptr;
    TTPVEncargosCliente *m_encargos = nullptr;
    TkvVentasBuscarComision *m_comision = nullptr;
    TkvVentasBuscarPrecioYDtos *m_precios = nullptr;
    TkvVentasBuscarIVA *m_iva = nullptr;
    TspGetCotizacionMoneda *m_cotizacion = nullptr;
};

} // namespace talvo::sales
