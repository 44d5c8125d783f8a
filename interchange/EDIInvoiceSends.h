#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwContext.h"
#include "interchange/dmEDI.h"

// The invoice sends to the retail customers' EDI folder: the invoices
// themselves (CABFAC and LINFAC, each invoice stamped with the day it was
// sent) and the relation of invoices that share one due date and payment
// code (CABREL and LINREL, numbered from counter 21 and stamped with the
// relation's number and date). Each send is one transaction of the caller's
// connection; the files are appended between its last change and its commit
// and "salida.flg" is created after it (dmEDI).
namespace talvo {

class TfwConnection;

// The status line of a long send ("Factura: " + number); none: not shown.
using TEDIStatus = std::function<void(const QString &)>;

// "EDI: Envio de Facturas": one CABFAC record an invoice and one LINFAC
// record a product line of its delivery notes.
class TEDIInvoiceSend final {
public:
    TEDIInvoiceSend(TfwConnection &connection, const TfwContext &context);

    TEDIStatus Status;
    // The date stamped as EDIFechaEnvio; tests fix it.
    std::function<QDate()> TodayProvider;

    // Sends the invoices, in the order given, into `folder`; `writtenFolder`
    // gets the folder the files went to. Raises the stops of the send (an
    // invoice without operational point, a product without EAN-13) and the
    // key error of a code that does not exist, with nothing changed.
    void Send(const QStringList &invoices, const QString &folder, QString &writtenFolder);

    // The records of the last send.
    const TEDIFacturas &Records() const { return m_records; }

private:
    void addInvoice(const QString &numero);
    QDate today() const;

    // The company's own data, read once a send.
    struct Supplier {
        QString Nombre, Direccion, Poblacion, CPostal, RegistroMercantil, NIF;
    };
    Supplier m_supplier;

    TfwConnection &m_connection;
    TfwContext m_context;
    TEDIFacturas m_records;
};

// One row of the relation's list: an invoice with one of its receivables
// and one of its delivery notes.
struct TEDIRelationRow {
    QString Numero;
    QDate FechaVto; // of the receivable; null: none
    QString EnvCodigo; // of the delivery note
    QString CentralCompras; // of the delivery note
    QString EquivalenciaEDI; // of the invoice's payment method
};

// "El campo \"<caption>\" no puede quedar vacio." for the first of the
// relation's filters left empty, period before operational point.
void CheckRelationFilters(const QString &period, const QString &operationalPoint);

// The description of an operational point of `company`; empty for an unknown
// code (the relation's printed title names it).
QString EDIOperationalPointDescription(TfwConnection &connection, int company, const QString &code);

// "EDI: Relación de Facturas": one relation of the selected rows, each a
// LINREL line.
class TEDIInvoiceRelation final {
public:
    TEDIInvoiceRelation(TfwConnection &connection, const TfwContext &context);

    TEDIStatus Status;
    // The relation's date and the day its number is taken for; tests fix it.
    std::function<QDate()> TodayProvider;

    // Makes the relation of `rows` for the operational point `point` over
    // `period` (a date, a range "a..b" or a named period) and sends it into
    // `folder`; answers the relation's number. Every check runs before the
    // database changes: rows of more than one purchasing central, different
    // due dates or payment codes, a payment method without its EDI code or
    // an invoice of total 0 stop the send with nothing changed. The number
    // is taken in the send's transaction: a failed send gives it back.
    int Send(const QList<TEDIRelationRow> &rows, const QString &period, const QString &point, const QString &folder,
        QString &writtenFolder);

    // The relation of the last send.
    const TEDIRelacionFacturas &Records() const { return m_records; }

private:
    QDate today() const;

    TfwConnection &m_connection;
    TfwContext m_context;
    TEDIRelacionFacturas m_records;
};

} // namespace talvo
