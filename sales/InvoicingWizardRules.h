#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "framework/data/fwRuleNotes.h"

// The rules of the batch invoicing window without its screen: the question
// about an invoice date other than today, the key of the notes that may
// share an invoice, and the walk over the sorted keys that hands the
// invoicing one group at a time.
namespace talvo::sales {

// The question to ask about invoicing at `fecha`; empty for today. Days are
// whole days between the date and `today`.
QString InvoiceDateQuestion(const QDate &fecha, const QDate &today);
// Asks the question through `ask` (warning, default No); No stops with the
// silent abort.
void ConfirmInvoiceDate(const QDate &fecha, const TfwAsk &ask);

// What of a delivery note decides which notes share an invoice.
struct TInvoicingRow {
    int Serie = 0;
    int FraCliente = 0;
    QString FormaPago = {};
    QString CtaPago = {};
    int RegimenIVA = 0;
    QString Moneda = {};
    int AgrupaAlbaranes = 0; // 0 "Si", 1 "No", 2 "por Dirección Envio"
    QString GrupoContable = {};
    QString Proyecto = {};
    int PreciosConIVAIncluido = 0;
    QString TipoIRPF = {};
    QString EnvCodigo = {};
    QString Numero = {};
};

// The key: series, the bill-to customer zero-padded to 10 digits, payment
// method and account, regime, currency, grouping, accounting group, the
// project only with `byProject`, prices kind, withholding type and the
// ship-to code only for grouping 2.
QString InvoicingGroupKey(const TInvoicingRow &row, bool byProject);

// The groups of the rows in invoicing order: keys sorted as text ignoring
// case; a group takes the following entries while their key is exactly the
// same and their row groups (AgrupaAlbaranes not 1).
class TInvoicingGroups final {
public:
    TInvoicingGroups(const QList<TInvoicingRow> &rows, bool byProject);
    // The notes of the next invoice; false (and none) when done.
    bool NextGroup(QStringList &albaranes);
    bool Done() const { return m_next < 0; }

private:
    struct Entry {
        QString key;
        int row = 0;
    };
    QList<TInvoicingRow> m_rows;
    QList<Entry> m_entries;
    int m_next = -1;
};

} // namespace talvo::sales
