#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// The VAT books of a company: invoice records of the received (Libro 0) and
// issued (Libro 1) books, their VAT bases, their cash-basis collections and
// payments, and the log of their exchanges with the SII; with the SII
// time-limit rule the journal writer and the VAT-book card apply.
namespace talvo {

// The texts of Tipo in the received (11 kinds) and the issued book (9 kinds).
const QStringList &ReceivedInvoiceKinds();
const QStringList &IssuedInvoiceKinds();

class TdcLDGFacturasCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGFacturasCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Ejercicio = nullptr;
    TfwSmallintField *Libro = nullptr;
    TfwIntegerField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwDateTimeField *FechaEmision = nullptr;
    TfwStringField *Serie = nullptr;
    TfwStringField *Documento = nullptr;
    TfwStringField *HastaDocumento = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwSmallintField *CriterioIVA = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *TipoNIF = nullptr;
    TfwStringField *NIF = nullptr;
    TfwStringField *Pais = nullptr;
    TfwSmallintField *Naturaleza = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwBCDField *IRPFPorc = nullptr;
    TfwBCDField *IRPFBase = nullptr;
    TfwBCDField *IRPFImporte = nullptr;
    TfwBCDField *Suplidos = nullptr;
    TfwBCDField *ImporteMetalico = nullptr;
    TfwBCDField *PPagoImporte = nullptr;
    TfwBCDField *FinanciacionImporte = nullptr;
    TfwBCDField *OtrosImpuestos = nullptr;
    TfwBCDField *ImporteFactura = nullptr;
    TfwSmallintField *Origen = nullptr;
    TfwStringField *OrigenDocumento = nullptr;
    TfwIntegerField *Asiento = nullptr;
    TfwIntegerField *NumeroVinculado = nullptr;
    TfwSmallintField *TipoOperacion349 = nullptr;
    TfwSmallintField *Rectificativa349TipoOperacion = nullptr;
    TfwSmallintField *Rectificativa349Ejercicio = nullptr;
    TfwStringField *Rectificativa349Periodo = nullptr;
    TfwBCDField *Rectificativa349Base = nullptr;
    TfwStringField *DescripcionOperacion = nullptr;
    TfwSmallintField *SII_Estado = nullptr;
    TfwSmallintField *SII_Anulado = nullptr;
    TfwSmallintField *SII_EstadoHacienda = nullptr;
    TfwStringField *SII_CSV = nullptr;
    TfwDateTimeField *SII_TS_Presentacion = nullptr;
    TfwDateTimeField *SII_TS_UltModificacion = nullptr;
    TfwSmallintField *SII_Ejercicio = nullptr;
    TfwSmallintField *SII_Periodo = nullptr;
    TfwStringField *SII_TipoFactura = nullptr;
    TfwStringField *SII_ClaveRegimen = nullptr;
    TfwStringField *SII_TipoNoExenta = nullptr;
    TfwStringField *SII_CausaExencion = nullptr;
    TfwStringField *SII_TipoRectificativa = nullptr;
    TfwSmallintField *CreadoPor = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *ActualizadoPor = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // Off at creation: the VAT-book card and the imports switch it on, so that
    // rows dated on or before the VAT settlement date are neither written nor
    // deleted.
    bool CheckSettledPeriodOn = false;
    // The journal-entry amount the invoice card was opened for (0: not from
    // an entry line): its grids propose the base of a single VAT line and
    // the bills from it.
    Currency EntryAmount = {};

    // The book this component works on (new rows take it) and its Tipo texts.
    void SetBook(bool issued);
    int IssuedBook() const { return m_book; }

    bool NavigateRecord(int direction) override;
    // Refuses the row when Fecha is on or before the VAT settlement date.
    void CheckSettledPeriod();
    // The company's VAT settlement date, read once and kept (null: none).
    QDate GetSettlementDate();
    bool IsKnownToSII() const;
    void CheckNotKnownToSII() const;
    bool IsCashBasis() const;
    bool IsIssuedWithoutTaxId() const;
    bool IsDomestic() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataBeforeDelete() override;
    void DataBeforePost() override;
    void DataNewRecord() override;

private:
    int m_book = 0;
    std::optional<QDate> m_settlementDate;
    int m_settlementCompany = -1;
};

class TdcLDGFacturasIVA : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGFacturasIVA(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Ejercicio = nullptr;
    TfwSmallintField *Libro = nullptr;
    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Lin = nullptr;
    TfwBCDField *Base = nullptr;
    TfwBCDField *PorcIVA = nullptr;
    TfwBCDField *CuotaIVA = nullptr;
    TfwBCDField *PorcRE = nullptr;
    TfwBCDField *CuotaRE = nullptr;
    TfwSmallintField *TipoBase = nullptr;
    TfwBCDField *BaseRectificada = nullptr;
    TfwBCDField *CuotaRectificada = nullptr;
    TfwBCDField *PorcDeducible = nullptr;
    TfwBCDField *CuotaDeducible = nullptr;

    // The quotas of Base at its rates, rounded to the company's decimals; then
    // RecalcDeductible.
    void RecalcQuotas();
    // The deductible share of the quotas (0 in the issued book).
    void RecalcDeductible();
    // The deductible percentage that the deductible quota stands for
    // (received book only).
    void RecalcDeductiblePercent();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataBeforePost() override;
    void DataNewRecord() override;

private:
    bool issued() const;
};

class TdcLDGFacturasIVACaja : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGFacturasIVACaja(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Ejercicio = nullptr;
    TfwSmallintField *Libro = nullptr;
    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Lin = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwBCDField *Base = nullptr;
    TfwBCDField *IVA = nullptr;
    TfwSmallintField *Medio = nullptr;
    TfwStringField *IBAN = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwIntegerField *Efecto = nullptr;
    TfwSmallintField *SII_Estado = nullptr;
    TfwStringField *SII_CSV = nullptr;
    TfwDateTimeField *SII_TS_Presentacion = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;

    bool IsKnownToSII() const;
    void CheckNotKnownToSII() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcLDGFacturasSIILog : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGFacturasSIILog(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Ejercicio = nullptr;
    TfwSmallintField *Libro = nullptr;
    TfwIntegerField *Numero = nullptr;
    TfwDateTimeField *FechaEnvio = nullptr;
    TfwSmallintField *Accion = nullptr;
    TfwStringField *Resultado = nullptr;
    TfwSmallintField *Usuario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Calendar months from the earlier to the later date, days not counted: 0
// within one month, 1 for consecutive months.
int CalendarMonthsBetween(const QDate &a, const QDate &b);

// The SII time limit of a VAT-book record: `days` working days (Monday to
// Friday) back from `today` give the earliest `referenceDate` still in time;
// a `recordDate` (null: none) of another month is in time only in the month
// after it, up to its 15th. 0 days: no limit.
bool IsWithinSIIDeadline(int days, const QDate &referenceDate, const QDate &recordDate, const QDate &today);
// The same with today's date from the system clock.
bool IsWithinSIIDeadline(int days, const QDate &referenceDate, const QDate &recordDate);

} // namespace talvo
