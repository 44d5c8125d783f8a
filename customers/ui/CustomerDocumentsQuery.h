#pragma once

#include "framework/forms/queries/fwModuleQuery.h"

namespace talvo {

class TfwConnection;
class TfwDataComponent;

// The query window over one customer's (or one project's) sales documents:
// the caller sets Cliente and Proyecto between creating and showing it, and
// they become preset filters; a result row opens its document card.
class TkvCustomerDocumentsQuery : public TfwModuleQuery {
    Q_OBJECT
public:
    // Preset filters, an empty text being an empty filter.
    QString Cliente;
    QString Proyecto;

    TfwDataComponent *Documents() const { return m_documents; }

    void BuildQuery() override;
    void RowChosen() override;
    void PrepareShow() override;

protected:
    struct Setup {
        QString caption;
        QString alias; // the source's alias, empty for none
        QString customerField; // the document's customer column
        QString cardClass; // the card a result row opens
    };
    TkvCustomerDocumentsQuery(QWidget *owner, bool embedded, QObject *master);
    // From mfOnCreate: the window's connection, then the component on it as
    // the only source.
    TfwConnection *OpenConnection();
    void SetDocuments(TfwDataComponent *documents, const Setup &setup);

private:
    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_documents = nullptr;
    Setup m_setup;
};

} // namespace talvo
