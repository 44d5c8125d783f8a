#pragma once

#include <QString>
#include <QVariant>

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"
#include "framework/data/fwLookUpDeclaration.h"

// The journal: entry headers and lines keyed by fiscal year and entry
// number, and the two code tables of entries and lines (journals and the
// free table).
namespace talvo {

// Entry headers. Estado 0 "Borrador" (a draft, out of every balance), 1
// "Diario"; Tipo 0 opening, 1 normal, 2 closing; Mes the accounting month
// (99 for a draft dated outside its year).
class TdcLDGAsientosCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGAsientosCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Ejercicio = nullptr;
    TfwIntegerField *Numero = nullptr;
    TfwWordField *Estado = nullptr;
    TfwWordField *Tipo = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwWordField *Mes = nullptr;
    TfwSmallintField *Diario = nullptr;
    TfwLargeintField *Justificante = nullptr;
    TfwSmallintField *Origen = nullptr;
    TfwStringField *OrigenDocumento = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwSmallintField *CreadoPor = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *ActualizadoPor = nullptr;
    TfwStringField *Comentario = nullptr;

    // 0 first and 3 last of all years; 1 prior and 2 next within the year,
    // then on into the nearest year that has entries.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataNewRecord() override;
};

// One line added to a stored entry by a program (not by the entry editor).
struct TLDGNewEntryLine {
    int company = 0;
    int year = 0; // Ejercicio
    int number = 0; // Numero
    int line = 0; // Linea
    QString account; // Cuenta when it exists, else CuentaError
    QString sign; // "D" or "H"
    Currency amount;
    QString text; // Concepto
    QString document;
    int model = 0; // Modelo; 0: none
    int bill = 0; // Efecto; 0: none
};

// Entry lines: one amount to one account on one side. Debe and Haber are
// set by the database from Signo and Importe whoever writes the line.
class TdcLDGAsientosLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGAsientosLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Ejercicio = nullptr;
    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwSmallintField *Modelo = nullptr;
    TfwIntegerField *ModeloLinea = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwStringField *CuentaError = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwStringField *Concepto = nullptr;
    TfwStringField *Documento = nullptr;
    TfwStringField *Signo = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwBCDField *Debe = nullptr;
    TfwBCDField *Haber = nullptr;
    TfwSmallintField *FacturaLibro = nullptr;
    TfwIntegerField *FacturaNumero = nullptr;
    TfwIntegerField *Efecto = nullptr;
    TfwSmallintField *Punteo = nullptr;
    TfwDateTimeField *FechaValor = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    dataset::Field *CALDebe = nullptr;
    dataset::Field *CALHaber = nullptr;

    // Switches the debit and credit columns computed from Importe (on by
    // default; the entry editor keeps its own).
    void SetCalcDebeHaber(bool on) { m_calcDebeHaber = on; }
    // The VAT book of the line's invoice: 0 received, 1 issued, -1 none.
    int GetInvoiceBook() const;
    // [Ejercicio, book, FacturaNumero] of the line's VAT-book invoice; null
    // without an invoice number.
    QVariant GetInvoiceKey() const;
    // Appends and posts the line. An account of the company's chart goes to
    // Cuenta; any other, an empty one too, to CuentaError, for the user to
    // complete in the entry.
    void AddEntryLine(const TLDGNewEntryLine &line);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataBeforePost() override;
    void DataCalcFields() override;

private:
    bool m_calcDebeHaber = true;
};

// The journals entries are classified in.
class TdcLDGDiarios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGDiarios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The free code table whose codes a line may carry.
class TdcLDGTablaLibre1 : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcLDGTablaLibre1(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TluLDGDiarios : public TfwLookUpOf<TdcLDGDiarios> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluLDGDiarios(QObject *owner = nullptr);
};

class TluLDGTablaLibre1 : public TfwLookUpOf<TdcLDGTablaLibre1> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluLDGTablaLibre1(QObject *owner = nullptr);
};

} // namespace talvo
