#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The amortisation schedule of a fixed asset: never stored, computed from the
// asset's row on demand into an in-memory table with one row per period.
namespace talvo {

class TdcLDGInmovilizado;
class TfwMemoryDataSet;

// The values of an asset row a schedule is computed from.
struct TLDGDatosAmortizacion {
    int Codigo = 0;
    int Metodo = 0; // 0 linear ... 4 decreasing; 5 and above: not amortised
    int Anyos = 0;
    int Periodicidad = 0; // 0 monthly, 1 quarterly, 2 annual
    QDate FechaCompra;
    QDate FechaAjuste;
    QDate UltimaFechaAmort;
    Currency ValorCompra;
    Currency ValorAjuste;
    Currency ValorPendiente; // carried, not used by the schedule
    Currency MetodoImporte;

    // The current row of `asset` (null columns read as 0 or no date).
    static TLDGDatosAmortizacion Of(const TdcLDGInmovilizado &asset);
};

// What a schedule says at a date (AmountsAtDate).
struct TLDGImportesAFecha {
    Currency Pendiente;
    Currency Acumulado;
    Currency Amortizado;
};

class TLDGCuadroAmortizacion final : public QObject {
    Q_OBJECT
public:
    // Amounts are rounded to `decimales` (the company's Empresa.Decimales).
    explicit TLDGCuadroAmortizacion(QObject *owner, int decimales = 2);
    ~TLDGCuadroAmortizacion() override;

    int Decimales() const { return m_decimales; }
    void SetDecimales(int decimales) { m_decimales = decimales; }

    // Shows a computing error ("Error Calculando Cuadro Amortización
    // Código: ..."), as information; none: the error is only kept in
    // LastError.
    TfwAsk Ask;

    // The schedule: Fecha, Periodo, ValorPendiente, CuotaAmortizada,
    // AmortizacionAcumulada, PorcAcumulado, Pendiente. Its rows cannot be
    // deleted (the attempt is silently cancelled).
    TfwMemoryDataSet *Table() const { return m_table; }
    bool IsEmpty() const;
    int RowCount() const;

    // Recomputes the schedule (the table's controls disabled meanwhile). An
    // error while computing is shown through Ask; the rows written so far
    // stay. The cursor ends on the first row.
    void Calculate(int codigo, int metodo, int anyos, int periodicidad, const QDate &fechaCompra,
        const QDate &fechaAjuste, const QDate &ultimaFechaAmort, Currency valorCompra, Currency valorAjuste,
        Currency valorPendiente, Currency metodoImporte);
    void Calculate(const TLDGDatosAmortizacion &datos);
    // From the asset's current row, rounding to the decimals of its company.
    void Calculate(const TdcLDGInmovilizado &asset);

    // The base of the last computation: ValorAjuste when not 0, else
    // ValorCompra.
    Currency Base() const { return m_base; }
    // The message of the last computation's error; empty when it had none.
    QString LastError() const { return m_lastError; }

    // The cursor on the first row not yet posted; past the last row (left on
    // it) when every row is posted.
    void GoToFirstPending();

    // The amounts at `fecha`: Acumulado of the first row not ending before
    // it (else of the last row); when a row follows that one, Pendiente its
    // ValorPendiente and Amortizado the first row's ValorPendiente less it;
    // otherwise both 0. Moves the cursor.
    void AmountsAtDate(const QDateTime &fecha, Currency &pending, Currency &accumulated, Currency &amortised);
    TLDGImportesAFecha AmountsAtDate(const QDateTime &fecha);

    // The row the cursor stands on.
    QDate CurrentFecha() const;
    QString CurrentPeriodo() const;
    Currency CurrentValorPendiente() const;
    Currency CurrentCuota() const;
    Currency CurrentAcumulado() const;
    Currency CurrentPorcAcumulado() const;
    bool CurrentPendiente() const;

private:
    void compute(const TLDGDatosAmortizacion &datos);

    int m_decimales = 2;
    Currency m_base;
    QString m_lastError;
    TfwMemoryDataSet *m_table = nullptr;
};

} // namespace talvo
