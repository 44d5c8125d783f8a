/*
 * Keeps the PDF on the invoice of the header record. Loading and later record changes both end in
 * FollowInvoice, which derives folder and name from the invoice key.
 */
#include "tax/ui/kvLDG561V.h"

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/kvLDG561Details.h"
#include "tax/ui/TaxWindowSupport.h"

namespace talvo::tax {

void TkvLDG561V::mfOnCreate()
{
    TfwFormOnePDF::mfOnCreate();
    m_header = InvoiceHeaderOf(this, m_ownHeader);
    DataSets()->Add(m_header->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetModuleCaption(QStringLiteral("Factura PDF"));
    SetCaptionFields(QStringLiteral("Ejercicio;Numero;Nombre"));
}

void TkvLDG561V::LoadData()
{
    TfwFormOnePDF::LoadData();
    if (m_ownHeader)
        SelectLinkedInvoice(this, m_header);
    FollowInvoice();
}

void TkvLDG561V::RecordChanged()
{
    TfwFormOnePDF::RecordChanged();
    // Changes before loading is done are skipped, because LoadData makes the call itself once the
    // linked invoice is selected.
    if (DataLoaded())
        FollowInvoice();
}

void TkvLDG561V::FollowInvoice()
{
    // Number 0 is treated like an empty header: no document is requested.
    if (!m_header->Active() || m_header->IsEmpty() || m_header->Numero->AsInteger() == 0)
        return;
    const QString folder = InvoicePdfSubFolder(m_header->Ejercicio->AsInteger(), m_header->Libro->AsInteger() == 1);
    const QString name = QString::number(m_header->Numero->AsInteger());
    // The same invoice again is not offered twice.
    if (folder + u'/' + name == m_document)
        return;
    // Number 152 in subfolder X is remembered as "X/152".
    m_document = folder + u'/' + name;
    SetDocument(folder, name);
}

} // namespace talvo::tax
