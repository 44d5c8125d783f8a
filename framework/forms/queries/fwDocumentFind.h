#pragma once

#include <QStringList>

#include "framework/forms/queries/fwFindForm.h"

// The finders of one kind of document (quotes, orders, delivery notes,
// invoices of sale or purchase): the header table keyed by its number, the
// newest first; linked in mode "LOOKUP" they hand back the chosen number,
// otherwise a chosen row opens the document's card by class name.
namespace talvo {

class TfwDataComponent;

struct TfwDocumentFindKind {
    QString caption;
    QString table;
    int tipoDoc = 0; // quotes and orders: the TipoDoc every row has; 0 none
    QString cardClass;
    QString dateField = QStringLiteral("Fecha");
    // The standard view: fields of the table, or "Table.Field" for a column
    // of a table the window joins.
    QStringList columns;
    QStringList filters;
};

class TfwDocumentFind : public TfwModuleFind {
    Q_OBJECT
public:
    TfwDocumentFind(TfwDocumentFindKind kind, QWidget *owner, bool embedded, QObject *master);

    const TfwDocumentFindKind &DocumentKind() const { return m_kind; }
    QString CardClass() const { return m_kind.cardClass; }
    // The key the card opens on: [TipoDoc, number] for a kind with TipoDoc,
    // else the number; none without a current row.
    QVariant CardKey() const;

    void DefineStandardView() override;
    void AcceptRow() override;
    // Opens the current row's card, not modal.
    void ShowCard();

protected:
    // The header component the window lists, owned by the window.
    virtual TfwDataComponent *CreateHeaders() = 0;
    void mfOnCreate() override;
    TfwDataComponent *Headers() const { return m_headers; }
    // The kind's own TipoDoc as a filter of the run; nothing without one.
    void AddDocumentKindFilter();

private:
    TfwDocumentFindKind m_kind;
    TfwDataComponent *m_headers = nullptr;
};

} // namespace talvo
