#pragma once

#include "reports/fwQueryPageReport.h"

// The printout of cash movements: one movement a key, with its document
// lines and its payment lines, through a page layout the users may design
// (a default one with the header and both kinds of lines comes with it).
namespace talvo {

class TdcCajasMovimientos;
class TdcCajasMovimientosDocumentos;
class TdcCajasMovimientosFormasPago;
class TfwConnection;
struct TfwContext;

// The layout a movement printout starts with.
QString DefaultCashMovementFormat();

// The report of "Imprimir Movimiento Caja": "Copias" (1 to 100; anything
// else prints one) copies of each movement the filters choose; the bands
// see "CajasMovimientos", "CajasMovimientosDocumentos" (by Linea) and
// "CajasMovimientosFormasPago" (by FormaPago) of the movement printed.
class TqrMovimientoCaja : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrMovimientoCaja(const TfwContext &context, QObject *owner = nullptr);
    ~TqrMovimientoCaja() override;

    TdcCajasMovimientos *Movement() const { return m_movement; }
    TdcCajasMovimientosDocumentos *Documents() const { return m_documents; }
    TdcCajasMovimientosFormasPago *Payments() const { return m_payments; }

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcCajasMovimientos *m_source = nullptr;
    TdcCajasMovimientos *m_movement = nullptr;
    TdcCajasMovimientosDocumentos *m_documents = nullptr;
    TdcCajasMovimientosFormasPago *m_payments = nullptr;
};

} // namespace talvo
