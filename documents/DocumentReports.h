#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/core/Currency.h"

// What the page reports of documents (sales and purchase) share: their own
// in-memory data sets declared as tables, the address blocks, the VAT rows,
// the checked line order of a format, the mail address and the labels'
// counts.
class QObject;

namespace talvo {

class TfwConnection;
class TfwDataComponent;
class TfwInputFields;
class TfwQueryMaker;
class TdcFormatosDocumentosLin;
class TTotalesFra;
class TdcPaises;
class TdcTablasClasificacion;
class TdcEfectos;
namespace dataset {
class MemTable;
enum class FieldType : quint8;
} // namespace dataset
namespace pagereport {
class TfwQuickReport;
}
namespace reports {
class TfwQueryPageReport;
}

namespace documents {

// One field of a report's own data set; money fields show in the company's
// currency format.
struct TReportVarField {
    const char *name;
    dataset::FieldType type;
    int size = 0;
    bool money = false;
};
using TReportVarFields = QList<TReportVarField>;

// The value of a one-column key as a page report hands it over (a list of
// one, or the value itself).
QVariant SingleKey(const QVariant &keys);
// Selects the item of a report's keys on `dc`; false, with `skip` set, when
// it is gone (the report then skips it).
bool SelectItemOrSkip(TfwDataComponent &dc, const QVariant &keys, bool &skip);

// "dcCalculados" of a printed invoice, in its order; the sales invoice's
// ends with TotalEAN13.
TReportVarFields InvoiceCalculatedFields(bool withBarCode);
// The delivery notes of an invoice with their lines: every column of the
// header table, then of the line table (a column the header has too ends
// in "_1"), of the notes of `company` given (none: no rows) in `order`.
QString InvoiceNotesSelect(TfwConnection *connection, int company, const QString &headerTable, const QString &lineTable,
    const QStringList &notes, const QString &order);
// The first six bills of an invoice by due date in Vto1Fecha/Vto1Importe ...
// Vto6Fecha/Vto6Importe; returns how many bills it has and, when one, its
// number in `singleBill`.
int FillInvoiceDueDates(
    dataset::MemTable &calc, TdcEfectos &bills, int cartera, const QString &invoice, int &singleBill);

// Offers the report's data sets of these names to its format, in this
// order (the order a designer shows them in).
void OfferDataSets(reports::TfwQueryPageReport &report, const QStringList &names);

// Base1, IVA1, CuotaIVA1, RE1, CuotaRE1 ... CuotaRE3.
TReportVarFields VatRowFields();
// The table with its fields in the given order (formats read them by name,
// designers show them in this order), open and empty; money shows
// `moneyFormat`.
dataset::MemTable *NewReportVars(
    QObject *owner, const QString &name, const TReportVarFields &fields, const QString &moneyFormat);
// Opens the table when closed, drops a pending row and inserts a fresh one.
void NewReportVarsRow(dataset::MemTable &table);
// Row 1 to 3 of the VAT fields.
void SetVatRow(dataset::MemTable &vars, int row, Currency base, Currency vatPercent, Currency vatAmount,
    Currency surchargePercent, Currency surchargeAmount);
// The first three groups of the calculated totals in Base1 ... CuotaRE3.
void SetVatRows(dataset::MemTable &vars, const TTotalesFra &totals);

// The parts of an address block; `country` is already the printed text.
struct TAddressParts {
    QString name;
    QString fiscalName; // printed when it is not the name (trimmed, any case)
    QString address1;
    QString address2;
    QString postalCode;
    QString town;
    QString province;
    QString country;
};
// Lines joined with CR LF.
QString FiscalAddressText(const TAddressParts &parts);
// The fiscal block when the postal address is blank; else the names and it.
QString PostalAddressText(const TAddressParts &parts, const QString &postalAddress);
// The fiscal block without the fiscal name.
QString ShippingAddressText(const TAddressParts &parts);
// Positions `countries` on the code; its description, or the code itself
// when it has none. Empty for a blank code.
QString CountryText(TdcPaises &countries, const QString &code);
// The description of a classification row; empty for a blank code or none.
QString ClassificationText(TdcTablasClasificacion &tables, const QString &table, const QString &code);

// The run query of a printed document: its header table joined to the
// party's table (the header's `partyColumn` on the party's Codigo), and the
// filter `field` `expression` on the header added unless the query's own
// filters hold it already.
void SetupDocumentQuery(TfwQueryMaker &maker, const QString &table, const QString &partyColumn,
    const QString &partyTable, const QString &field, const QString &expression);

// The option "Formato" (a format code of FormatosDocumentosCab, "Estandard"
// to start with) and its value.
void AddFormatOption(TfwInputFields &options);
QString FormatOptionValue(TfwInputFields &options);
// The stored design of (format, document type) into `text`; false, leaving
// `text` as it was, when the format has no design of that type.
bool LoadDocumentFormat(TdcFormatosDocumentosLin &formats, const QString &format, int documentType, QString &text);

// The value of a "name=value" line of the format's Description; empty
// without one.
QString FormatDescriptionValue(const pagereport::TfwQuickReport *format, const QString &name);
// A table of a statement and its columns, for checking a stored order.
struct TOrderTable {
    QString name;
    QStringList columns;
};
// The columns of a table as the database has them, in its order.
QStringList TableColumns(TfwConnection *connection, const QString &table);
// A stored line order ("ORDEN_LINEAS") written back as bracketed, qualified
// columns when every comma-separated item is [table.]column [ASC|DESC] of
// the given tables; none for anything else.
std::optional<QString> CheckedLineOrder(const QString &text, const QList<TOrderTable> &tables);
// "('A', 'B')": the values as SQL string literals.
QString QuotedList(const QStringList &values);

// The address a document's PDF is mailed to, from the customer's or
// supplier's two addresses.
enum class TDocumentMailChoice : quint8 { FirstElseSecond, SecondElseFirst, Both };
QString DocumentMailAddress(TDocumentMailChoice choice, const QString &email1, const QString &email2);

// Labels: the labels of a line, its units rounded half to even (negatives
// none); "Copias" outside 1 to 100 prints one.
int LineLabelCount(Currency unidades);
int LabelCopies(int copias);
// The labels' "Copias" option offered with its first value, and read as
// LabelCopies (1 when missing).
void AddLabelCopiesOption(TfwInputFields &options, int value = 1);
int LabelCopiesOption(TfwInputFields &options);

} // namespace documents
} // namespace talvo
