/*
 * Ties the detail rows of one invoice to its header record. Creation obtains the header and makes
 * it the main data set; loading, and later each move of the header, calls the derived class's
 * SelectRows, which can take its key from InvoiceKey.
 */
#include "tax/ui/kvLDGInvoiceGrid.h"

#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/ui/TaxWindowSupport.h"

namespace talvo::tax {

void TkvLDGInvoiceGrid::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // Also settles m_ownHeader, which LoadData reads later: only an own header has to be placed on
    // the linked invoice.
    m_header = InvoiceHeaderOf(this, m_ownHeader);
    DataSets()->Add(m_header->DataSet());
    SetMainDataSet(m_header->DataSet());
}

void TkvLDGInvoiceGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (m_ownHeader)
        SelectLinkedInvoice(this, m_header);
    SelectRows();
}

QVariantList TkvLDGInvoiceGrid::InvoiceKey() const
{
    if (!m_header->Active() || m_header->IsEmpty())
        return {0, -1, 0};
    return {m_header->Ejercicio->AsInteger(), m_header->Libro->AsInteger(), m_header->Numero->AsInteger()};
}

TfwConnection *TkvLDGInvoiceGrid::RowsConnection() const
{
    return m_header->Connection();
}

void TkvLDGInvoiceGrid::PostEditedHeader()
{
    if (dataset::DataSet::isEditState(m_header->State()))
        m_header->Post();
}

void TkvLDGInvoiceGrid::MainDataChange(dataset::Field *field)
{
    // A null field means the record as a whole changed; edits of a single field do not reload the
    // rows.
    if (!field)
        SelectRows();
}

void TkvLDGInvoiceGrid::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    if (ds != m_header->DataSet())
        text = QStringLiteral("¿Borrar Línea?");
}

void TkvLDGInvoiceGrid::NavigateRecord(int direction)
{
    if (!m_header->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::tax
