#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

#include "accounting/kvAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The journal entry of one period of a fixed asset's schedule, written as a
// draft, and the asset's progress that goes with it.
namespace talvo {

class TdcLDGEjercicios;
class TdcLDGInmovilizado;
class TfwConnection;
class TLDGBuscarEjercicio;
class TLDGBuscarPrimerEjercicioActivo;

class TAsientoInmovilizado final : public QObject {
    Q_OBJECT
public:
    // Everything on `connection` (not owned; null: one of its own). The
    // asset components it posts are best on the same connection, so that
    // the entry and the asset's change are one unit of work.
    TAsientoInmovilizado(QObject *owner, TfwConnection *connection);
    ~TAsientoInmovilizado() override;

    // Asks whether a period of a closed fiscal year is dated at the opening
    // of the first open one; none: the cautious answer (no entry).
    TfwAsk Ask;

    // Posts one period of the asset `asset` stands on: `cuota` on the credit
    // of CuentaAcumulado and the debit of CuentaDotacion, dated `fecha`
    // (the period's end). A date outside every fiscal year raises the
    // fiscal years' not-found error; a closed year asks (Ask) and "No"
    // writes nothing. When `fecha` is later than the asset's
    // UltimaFechaAmort the asset takes the period as its last posted one
    // (UltimaFechaAmort = `fecha`, ValorPendiente = `pendiente` - `cuota`,
    // the entry's year and number). Entry and asset are written together or
    // not at all. True when an entry was written.
    bool CreateEntry(TdcLDGInmovilizado &asset, Currency cuota, Currency pendiente, const QDate &fecha);

    // The last entry written (company, fiscal year, number); Numero 0 when
    // the last call wrote none.
    const TResultadoAsiento &Resultado() const { return m_result; }
    int Empresa() const { return m_result.Empresa; }
    int Ejercicio() const { return m_result.Ejercicio; }
    int Numero() const { return m_result.Numero; }
    // The date the last entry took (the opening of the first open year when
    // the period's year was closed).
    QDate FechaAsiento() const { return m_entryDate; }

    TfwConnection *Connection() const { return m_connection; }

private:
    TfwConnection *m_connection = nullptr;
    TAsiento m_asiento;
    TLDGAsiento *m_writer = nullptr;
    TdcLDGEjercicios *m_years = nullptr;
    TLDGBuscarEjercicio *m_findYear = nullptr;
    TLDGBuscarPrimerEjercicioActivo *m_firstOpenYear = nullptr;
    TResultadoAsiento m_result;
    QDate m_entryDate;
};

// The question put when a period falls in a closed fiscal year.
QString AmortizationClosedYearQuestion(
    int codigo, const QString &nombre, const QDate &fecha, int ejercicio, const QDate &fechaApertura);

} // namespace talvo
