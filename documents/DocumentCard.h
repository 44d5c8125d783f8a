#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What a document controller of sales or purchases needs of the card that
// hosts it, so that the controller runs without a screen: the card
// implements it, a test hands the controller a double.
namespace talvo::dataset {
class DataSet;
class Field;
} // namespace talvo::dataset

namespace talvo::documents {

// "Pegar desde Excel..." on the lines, as the card runs it.
struct TSpreadsheetPasteRequest {
    QString DefaultColumns;
    QString PastedColumns; // the user's saved list; afterwards the list in use
    dataset::DataSet *Target = nullptr;
    // Columns whose pasted values are dropped, and the note the paste shows
    // when the pasted list holds any of them.
    QStringList IgnoredColumns;
    QString IgnoredNote;
};

class IdcDocumentCard {
public:
    virtual ~IdcDocumentCard() = default;

    virtual void ShowMessageBar(const QString &text) = 0;
    // An information box.
    virtual void ShowInformation(const QString &text) = 0;
    // Writes what the user is typing into the fields.
    virtual void SavePendingEdits() = 0;
    // The card's data read again.
    virtual void RefreshData() = 0;
    // The edit control of the header field has the focus.
    virtual bool HasFocus(const dataset::Field *field) const = 0;
    // Focus to the edit control of a header field, or to the lines grid
    // column of a line field.
    virtual void FocusField(dataset::Field *field) = 0;
    // Line posting and entry: the lines grid's first column (with the focus
    // when asked) and its next column (Tab). A card without a grid ignores them.
    virtual void SelectFirstLineColumn(bool /*focus*/) { }
    virtual void SelectNextLineColumn() { }
    // The main window's status bar (empty: cleared).
    virtual void ShowStatus(const QString &text) = 0;
    // The confirmation of deleting the header, which counts its lines.
    virtual QString HeaderDeleteText(int lines) = 0;
    // The card's per-user values.
    virtual QString ReadUserString(const QString &name, const QString &defaultValue) = 0;
    virtual void WriteUserString(const QString &name, const QString &value) = 0;

    // What only some cards offer; a card without it refuses or does nothing.

    // The sales cards: runs the spreadsheet paste dialog; true on OK, with
    // the list of columns then in use in request.PastedColumns. Refused
    // (false) by a card without the dialog.
    virtual bool PasteFromSpreadsheet(TSpreadsheetPasteRequest & /*request*/) { return false; }
    // The purchase delivery note's card: "Facturar Albarán Compras", the
    // supplier's invoice number and date, preset by the caller; true on OK.
    // Refused (false) by a card without the dialog.
    virtual bool AskInvoiceData(QString & /*numero*/, QDate & /*fecha*/) { return false; }
    // The purchase delivery note's card: the purchase invoice card on an
    // invoice just made ("Facturando"). Nothing on a card without it.
    virtual void ShowNewInvoice(const QString & /*numFactura*/) { }
};

} // namespace talvo::documents
