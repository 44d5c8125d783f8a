/*
 * Lists a customer's documents through two query makers: the design one holds the sources,
 * filters, columns and order, and the run one receives a copy of them and fetches the rows. A
 * subclass or caller first calls OpenConnection, then SetDocuments, which passes that connection
 * to both makers. Choosing a row opens the document's card by its key.
 */
#include "customers/ui/CustomerDocumentsQuery.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"

namespace talvo {

TkvCustomerDocumentsQuery::TkvCustomerDocumentsQuery(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

TfwConnection *TkvCustomerDocumentsQuery::OpenConnection()
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    return m_connection;
}

void TkvCustomerDocumentsQuery::SetDocuments(TfwDataComponent *documents, const Setup &setup)
{
    m_documents = documents;
    m_setup = setup;
    SetModuleCaption(setup.caption);
    DesignMaker()->Sources().Add(documents, setup.alias);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
}

void TkvCustomerDocumentsQuery::PrepareShow()
{
    TfwModuleQuery::PrepareShow();
    // Filters already present are kept, so showing the window again does not add the customer and
    // project filters twice.
    if (GetPresetFilters()->Count() > 0)
        return;
    const QString table = m_documents->TableName();
    GetPresetFilters()->Add(table, m_setup.customerField, Cliente);
    GetPresetFilters()->Add(table, QStringLiteral("Proyecto"), Proyecto);
}

void TkvCustomerDocumentsQuery::BuildQuery()
{
    TfwModuleQuery::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // The previous result is closed before the definition is rebuilt.
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    run->Order().AddCopiesOf(DesignMaker()->Order());
    // RowChosen reads the chosen document's key from these columns, so they must match the key
    // fields of the documents' component.
    run->KeyCols().AssignKeyFields(m_documents);
    run->Prepare();
    run->Open();
}

void TkvCustomerDocumentsQuery::RowChosen()
{
    TfwQuery *result = RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    QVariant key;
    RunMaker()->KeyCols().GetFieldValues(key);
    TfwModuleForm *card = CreateModule(m_setup.cardClass);
    // The key is set before the card is shown, so that it is there when the card starts up.
    card->Link()->KeyValue = key;
    card->ShowModule();
}

} // namespace talvo
