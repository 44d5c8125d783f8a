/*
 * Shows the SII log of the invoice on which the header data set stands. Creation adds header and
 * log to one form, the header as main data set and the log as grid. Loading and each reported
 * change of header record then run the same selection, so the log follows the header.
 */
#include "tax/ui/kvLDG561LS.h"

#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/ui/TaxWindowSupport.h"

namespace talvo::tax {

void TkvLDG561LS::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_header = InvoiceHeaderOf(this, m_ownHeader);
    m_log = TfwDataComponent::Create<TdcLDGFacturasSIILog>(
        this, QStringLiteral("LDGFacturasSIILog"), m_header->Connection(), SessionContext());
    // The log is the SII runs' record: nobody writes it from here.
    using E = dataset::DataSetEvent;
    for (E event : {E::BeforeInsert, E::BeforeEdit, E::BeforePost, E::BeforeDelete})
        m_log->DataSet()->setEvent(event, [](dataset::DataSet &) { Abort(); });
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_log->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(m_log->DataSet());
    SetGridMode(1);
    SetDefaultColumns(QStringLiteral("FechaEnvio;Accion;Resultado;"));
    SetModuleCaption(QStringLiteral("Log de Registro en SII"));
    SetCaptionFields(QStringLiteral("Documento;Nombre"));
}

void TkvLDG561LS::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The flag was handed to InvoiceHeaderOf in mfOnCreate, so this relies on creation having run
    // first.
    if (m_ownHeader)
        SelectLinkedInvoice(this, m_header);
    selectLog();
}

void TkvLDG561LS::selectLog()
{
    const bool any = m_header->Active() && !m_header->IsEmpty();
    // The books are numbered 0 and 1, so -1 matches no log row: without an invoice the grid
    // becomes empty instead of keeping the previous rows.
    const QVariantList key = any
        ? QVariantList {m_header->Ejercicio->AsInteger(), m_header->Libro->AsInteger(), m_header->Numero->AsInteger()}
        : QVariantList {0, -1, 0};
    m_log->SelectWhere(QVariantList {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")}, 0,
        QStringLiteral("FechaEnvio DESC"), key,
        QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
}

void TkvLDG561LS::MainDataChange(dataset::Field *field)
{
    // A change reported for one single field does not select the log again.
    if (!field)
        selectLog();
}

void TkvLDG561LS::NavigateRecord(int direction)
{
    if (!m_header->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::tax
