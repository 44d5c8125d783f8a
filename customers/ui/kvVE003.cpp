/*
 * Edits the Notas field of the customer's notes row. The window descends from the notes form, so
 * m_sub supplies the customer handling: it creates the data component, loads it and moves between
 * records.
 */
#include "customers/ui/kvVE003.h"

#include "masterdata/dmClientes.h"

namespace talvo {

TkvVE003::TkvVE003(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormNotes(owner, embedded, master)
{
}

void TkvVE003::mfOnCreate()
{
    TfwModuleFormNotes::mfOnCreate();
    m_notes = m_sub.Create<TdcClientesNotas>(*this, QStringLiteral("Notas"), {});
    SetModuleCaption(m_notes->GetCaption());
    SetDataField(QStringLiteral("Notas"));
    SetDataSet(m_notes->DataSet());
}

void TkvVE003::LoadData()
{
    TfwModuleFormNotes::LoadData();
    m_sub.Load();
}

void TkvVE003::NavigateRecord(int direction)
{
    m_sub.Navigate(direction);
}

} // namespace talvo
