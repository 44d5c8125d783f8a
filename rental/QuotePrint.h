#pragma once

#include <QStringList>

#include "reports/fwQueryPageReport.h"

// The printed rental quote: each quote with its lines and services, its
// customer and carrier, and for the current line its product's accessories
// and characteristics as texts.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcTransportistas;
} // namespace talvo

namespace talvo::rental {

class TdcALPresupuestosCab;
class TdcALPresupuestosLin;
class TdcALPresupuestosServicios;
class TdcALProductosAccesorios;
class TdcALProductosCaracteristicas;

// Codes joined by "; ", cut to the 255 characters of the print variables.
QString QuotePrintList(const QStringList &codes);

class TqrPresupuestoAlquiler : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    // On a connection of its own.
    TqrPresupuestoAlquiler(const TfwContext &context, QObject *owner = nullptr);
    ~TqrPresupuestoAlquiler() override;

    TdcALPresupuestosCab *Cabecera = nullptr;
    TdcALPresupuestosLin *Lineas = nullptr;
    TdcALPresupuestosServicios *Servicios = nullptr;
    TdcClientes *Clientes = nullptr;
    TdcTransportistas *Transportistas = nullptr;

    // "AccesoriosProductos" and "CaracteristicasProductos" of the current
    // line's product.
    void LoadLineVariables();

protected:
    void DoReadOptions() override;
    void DoDefineVariables(dataset::MemTable &vars) override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcALProductosAccesorios *m_accessories = nullptr;
    TdcALProductosCaracteristicas *m_characteristics = nullptr;
    bool m_busy = false;
};

} // namespace talvo::rental
