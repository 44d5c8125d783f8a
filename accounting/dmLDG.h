#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// The chart of accounts and the fiscal years with their counters: the two
// tables every other ledger table leans on.
namespace talvo {

// Value lists the customer and sales-invoice tables share.
const QStringList &PersonKindTexts(); // "", "Persona Física", "Jurídica"
const QStringList &ResidenceTexts(); // "Residente", "Unión Europea", "Extranjero"

// Refuses (EStop) a date no fiscal year holds, telling where to add one.
[[noreturn]] void RaiseNoFiscalYearForDate(const QDate &fecha);

// The company's chart: group accounts (codes shorter than a sub-account)
// and the sub-accounts lines post to.
class TdcLDGCuentas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGCuentas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Cuenta = nullptr;
    TfwStringField *Titulo = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaBloqueo = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwStringField *MensajeAviso = nullptr;
    TfwSmallintField *GestionFicha = nullptr;
    TfwIntegerField *GestionCodigo = nullptr;
    TfwStringField *NombreComercial = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwStringField *NIF = nullptr;
    TfwSmallintField *TipoNIF = nullptr;
    TfwStringField *DirFiscal1 = nullptr;
    TfwStringField *DirFiscal2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *DireccionPostal = nullptr;
    TfwStringField *Telefono1 = nullptr;
    TfwStringField *Telefono2 = nullptr;
    TfwStringField *Telefono3 = nullptr;
    TfwStringField *Fax = nullptr;
    TfwStringField *EMail1 = nullptr;
    TfwStringField *CuentaBanco = nullptr;
    TfwStringField *IBAN = nullptr;
    TfwStringField *Swift = nullptr;
    TfwSmallintField *SEPA_TipoMandato = nullptr;
    TfwStringField *SEPA_ReferenciaMandato = nullptr;
    TfwDateTimeField *SEPA_FechaFirmaMandato = nullptr;
    TfwSmallintField *SEPA_TipoPago = nullptr;
    TfwStringField *SEPA_Sufijo = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwSmallintField *DiaPago1 = nullptr;
    TfwSmallintField *DiaPago2 = nullptr;
    TfwSmallintField *DiaPago3 = nullptr;
    TfwSmallintField *LibreEntero1 = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;
    TfwDateTimeField *FechaCreacion = nullptr;
    TfwDateTimeField *Actualizada = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // As NavigateRecord, then on in the same direction until a postable
    // sub-account is reached; false when the chart ends first.
    bool NavigateSubaccount(int direction);
    // On: the code takes any character ("Grupo / Subcuenta"); off: a code.
    void SetGroupMode(bool on);
    // On: every field but the code and the title is hidden.
    void SetCodeAndTitleOnly(bool on);
    bool CodeAndTitleOnly() const { return m_codeAndTitleOnly; }
    // The address lines joined by CR LF.
    QString GetFiscalAddressText() const;
    QString GetPostalAddressText() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    bool NavigateRecord(int direction) override;

private:
    bool m_codeAndTitleOnly = false;
};

// The fiscal years of a company, with the year's three counters: the last
// journal-entry number and the last registration numbers of the received-
// and issued-invoice books.
//
// A number is taken after locking the year's row in the caller's
// transaction (one of its own when there is none); the lock is held to the
// end of that transaction, so two sessions never get one number, the later
// one waits, and a rolled-back transaction gives its number back. A wait
// beyond the statement time-out fails with a message and takes nothing.
class TdcLDGEjercicios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGEjercicios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    static constexpr int FirstYear = 1986;
    static constexpr int LastYear = 9999;

    TfwSmallintField *Ejercicio = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwDateTimeField *FechaApertura = nullptr;
    TfwDateTimeField *FechaCierre = nullptr;
    TfwIntegerField *ContadorAsientos = nullptr;
    TfwIntegerField *ContadorFrasCompra = nullptr;
    TfwIntegerField *ContadorFrasVenta = nullptr;
    TfwDateTimeField *FechaProtegido = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *ContadorCambiosEstado = nullptr;
    TfwDateTimeField *UltimaFechaCierre = nullptr;
    TfwDateTimeField *UltimaFechaAbierto = nullptr;
    TfwDateTimeField *UltimaFechaCierreForzoso = nullptr;
    TfwSmallintField *CreadoPor = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *ActualizadoPor = nullptr;

    // The next number of the selected year's counter (see above).
    int NextEntryNumber();
    int NextPurchaseInvoiceNumber();
    int NextSalesInvoiceNumber();
    // Adds an open year from 1 January to 31 December; refuses (EStop) a
    // year outside FirstYear..LastYear.
    void AddFiscalYear(int year);
    void AddFiscalYearForCompany(int company, int year);
    // Selects the year and refuses (EStop) a missing or closed year or a
    // date outside it.
    void CheckDate(int ejercicio, const QDate &fecha);
    // CheckDate, then an opening entry (tipo 0) dated on the opening day and
    // a closing entry (tipo 2) on the closing day.
    void CheckEntryDate(int ejercicio, int tipo, const QDate &fecha);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataBeforeEdit() override;
    void DataBeforePost() override;
    void DataNewRecord() override;

private:
    int nextCounter(TfwIntegerField *counter, const QString &name);
    void appendYear(int company, int year);
    int m_stateWhenEditing = 0;
    // The year row this object locked, and the session's lock scope then:
    // while the scope holds, the row is not locked again (each lock would
    // leave one more row version for every later read to pass).
    struct HeldYear {
        int company = 0, year = 0;
        quint64 scope = 0;
    };
    HeldYear m_held;
};

// The fiscal years of the current company, newest first.
class TluLDGEjercicios : public TfwLookUpOf<TdcLDGEjercicios> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluLDGEjercicios(QObject *owner = nullptr);
};

} // namespace talvo
