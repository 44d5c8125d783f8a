#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

#include "framework/data/fwContext.h"

// The acceptance of a rental quote: the contract, its lines and services
// written from the quote and the quote marked accepted, in one transaction
// on a connection of the acceptance's own.
namespace talvo {
class TfwConnection;
class TdcContadores;
} // namespace talvo

namespace talvo::rental {

class TALGetStock;
class TdcALContratoServicios;
class TdcALContratosCab;
class TdcALContratosLin;
class TdcALPresupuestosCab;
class TdcALPresupuestosLin;
class TdcALPresupuestosServicios;
class TdcALProductos;

// What the acceptance dialog asks: the contract's date and time, who takes
// the units, the expected return and who serves them.
struct TQuoteAcceptanceValues {
    QDate Fecha;
    QString Hora; // "hh:nn"
    QString EntregadoNombre;
    QString EntregadoNIF;
    QString EntregadoTelefono;
    QDate FechaPrevDevol; // null: the quote's stays
    QString ServidoPor;
};

// "NIF no reconocido" for a non-blank text that is no valid Spanish tax
// identifier; empty otherwise.
QString AcceptanceTaxIdWarning(const QString &text);

// "Aceptar Presupuesto": turns an open quote into a contract.
class TpuAceptarPresupuestoAlquiler final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpuAceptarPresupuestoAlquiler)
public:
    TpuAceptarPresupuestoAlquiler(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TpuAceptarPresupuestoAlquiler() override;

    // Selects the quote; raises when it no longer exists.
    void Open(const QString &numero);
    // The dialog's initial values from the quote: the date and time given,
    // the quote's delivery data and expected return.
    TQuoteAcceptanceValues InitialValues(const QDate &today, const QTime &now) const;
    // Writes the contract (numbered by the rental contracts' counter for
    // the quote's series at the contract date), its lines and services and
    // the quote's acceptance, all or nothing; raises EStop with the reason
    // (a line above the available stock, a quote no longer open, a time
    // that is no time of day). Answers the contract's number.
    QString Accept(const TQuoteAcceptanceValues &values);

    TdcALPresupuestosCab *Quote() const { return m_quote; }

private:
    void writeHeader(const TQuoteAcceptanceValues &values, int hora);
    void writeLines(const QString &contract);
    void writeServices(const QString &contract, const QDate &fecha);

    TfwConnection &m_connection;
    TfwContext m_context;
    TdcALPresupuestosCab *m_quote = nullptr;
    TdcALPresupuestosLin *m_quoteLines = nullptr;
    TdcALPresupuestosServicios *m_quoteServices = nullptr;
    TdcALContratosCab *m_contract = nullptr;
    TdcALContratosLin *m_contractLines = nullptr;
    TdcALContratoServicios *m_contractServices = nullptr;
    TdcALProductos *m_products = nullptr;
    TdcContadores *m_counters = nullptr;
    TALGetStock *m_stock = nullptr;
    QString m_numero;
};

} // namespace talvo::rental
