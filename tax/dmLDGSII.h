#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "accounting/dmLDGFacturas.h"

// What the SII screens select from the VAT books: invoices, VAT lines and
// cash-basis lines due or of a period; the SII invoice type and class of a
// header; the register-date filter of the SII windows; the check that the
// company reports to SII; and the error that carries an invoice's key, so
// that a long run pins it on one row and goes on.
namespace talvo {

struct TkvRegistroEmpresa;

// The option lists of the SII windows (the position is the value passed on).
const QStringList &SIIDatePresets(); // "Hasta Hoy" .. "Hasta hace 8 días"
const QStringList &SIIBookChoices(); // "Todos", "Recibidas", "Emitidas"
const QStringList &SIIKindChoices(); // "Todos", "Altas", "Modificaciones", "Anulaciones"
const QStringList &SIIAgencyStateChoices(); // "Todos", "Aceptada con Errores", "Sin Error"

// The SII state texts of a VAT-book invoice (0-4) and its book (0-1).
QString SIIStateText(int state);
QString SIIBookText(int book);

// Makes the SII columns a list has show their texts: the book (`Libro`), the
// program's and the agency's SII states and the agency's match state
// (`EstadoCuadre`).
void ShowSIIColumnTexts(dataset::DataSet &set);

// Stops when the company of the settings is not registered in SII or has no
// start date.
void CheckSIIActive(const TkvRegistroEmpresa &company);

// The register-date filter text: empty keeps 30/12/1899..31/12/9999; a preset
// (any case) runs from the SII start date to today minus its position in
// days; one date; or "from..to" with either side optional (at most 252
// characters, longer keeps the defaults), with the company's SII start date.
// A bad date raises the date error.
void ParseSIIDateRange(const QString &text, QDate &from, QDate &to, const QDate &today, const QDate &siiStart);

// TipoNIF 2-7 as "02".."07" (else empty) and back (else 0).
QString TipoNIFToSIITipoID(int tipoNIF);
int SIITipoIDToTipoNIF(const QString &tipoID);

// The key of a source row found in a message raised with its key: the text
// after " {Clave:" without the message's last character, at most 100
// characters; empty when there is none.
QString SIIKeyInMessage(const QString &message);

class TdcLDGFacturasCabSII : public TdcLDGFacturasCab {
    Q_OBJECT
public:
    using TdcLDGFacturasCab::TdcLDGFacturasCab;

    // Raises a MessageError: the message, CR LF, " Documento: ", Documento,
    // " - ", Nombre, " {Clave:" + the key joined by "|" + "}".
    [[noreturn]] void RaiseWithKey(const QString &message) const;
    QString GetTipoFactura() const;
    // Ordinals of TClaseFacturaRecibida / TClaseFacturaEmitida.
    int GetClaseFacturaRecibida() const;
    int GetClaseFacturaEmitida() const;

    static QString PendingSQL(int company, int book, int kind, int agencyState, const QDate &from, const QDate &to);
    static QString PeriodSQL(int company, int book, const QDate &from, const QDate &to);
    void SelectPending(int book, int kind, int agencyState, const QDate &from, const QDate &to);
    void SelectPeriod(int book, const QDate &from, const QDate &to);
};

class TdcLDGFacturasIVASII : public TdcLDGFacturasIVA {
    Q_OBJECT
public:
    using TdcLDGFacturasIVA::TdcLDGFacturasIVA;

    static QString PendingSQL(int company, int book, int kind, int agencyState, const QDate &from, const QDate &to);
    static QString PeriodSQL(int company, int book, const QDate &from, const QDate &to);
    void SelectPending(int book, int kind, int agencyState, const QDate &from, const QDate &to);
    void SelectPeriod(int book, const QDate &from, const QDate &to);
    // Shows only the lines of one invoice of the opened selection.
    void FilterInvoice(int year, int book, int number);
};

class TdcLDGFacturasIVACajaSII : public TdcLDGFacturasIVACaja {
    Q_OBJECT
public:
    using TdcLDGFacturasIVACaja::TdcLDGFacturasIVACaja;

    static QString PendingSQL(int company, int book, const QDate &from, const QDate &to, bool headerColumns);
    void SelectPending(int book, const QDate &from, const QDate &to);

protected:
    // The three header columns joined in (Documento, FechaEmision, Nombre).
    bool m_headerColumns = false;
};

class TdcLDGFacturasIVACajaSIIConsulta : public TdcLDGFacturasIVACajaSII {
    Q_OBJECT
public:
    explicit TdcLDGFacturasIVACajaSIIConsulta(QObject *owner)
        : TdcLDGFacturasIVACajaSII(owner)
    {
        m_headerColumns = true;
    }

    TfwDateTimeField *FechaEmision = nullptr;
    TfwStringField *Documento = nullptr;
    TfwStringField *Nombre = nullptr;

protected:
    void DefineFields() override;
};

} // namespace talvo
