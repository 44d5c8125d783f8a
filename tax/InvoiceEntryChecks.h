#pragma once

#include <QDate>
#include <QString>

#include "platform/core/Currency.h"

// The checks of a VAT-book invoice against the journal entry it was opened
// from: one line per failed check, each ending in "\r\n"; the card lists
// them before it closes.
namespace talvo {

// What the checks read, looked up beforehand.
struct TInvoiceEntryFacts {
    bool Issued = false; // the book
    // The invoice.
    int Ejercicio = 0;
    QDate Fecha = {};
    QDate FechaEmision = {};
    QDate FechaCreado = {};
    int SIIEstado = 0;
    QString Cuenta = {};
    QString Documento = {};
    QString HastaDocumento = {};
    QString Nombre = {};
    QString NIF = {};
    int TipoNIF = 0;
    int Tipo = 0;
    Currency IRPFImporte = {};
    Currency ImporteFactura = {};
    // The entry.
    int EntryYear = 0;
    QDate EntryDate = {};
    QString EntryAccount = {};
    QString EntryDocument = {};
    Currency EntryAmount = {};
    // The company, the account, the country and the book.
    bool SIIActive = false;
    int SIIDays = 0;
    bool IsSubaccount = true; // Cuenta is as long as a sub-account
    bool OtherSideAccount = false; // Cuenta begins with a prefix of the other book's side
    int AccountIrpfKind = 0; // LibreEntero1 of the account
    QString CountryFiscalCode = QStringLiteral("ES"); // upper-cased, "ES" for a blank country
    bool CountryBlank = true;
    int DuplicateNumber = 0; // another invoice with the same year, book, document and account
    QDate Today = {};
};

// The names of the IRPF kinds of an account (1..7); empty for others.
QString IrpfKindName(int kind);
// Foreign kinds of the book, and its intra-community ones.
bool IsForeignInvoiceKind(bool issued, int kind);
bool IsIntraCommunityInvoiceKind(bool issued, int kind);

QString CheckInvoiceAgainstEntry(const TInvoiceEntryFacts &facts);

} // namespace talvo
