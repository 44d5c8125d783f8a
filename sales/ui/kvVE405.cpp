/*
 * Shows and edits the bills of one invoice. mfOnCreate ties the bill component to the window and
 * hangs the rules on its events: filling a new row, checking before an edit or a delete, and
 * copying the pending amount. SelectDetail picks the rows, and GridDblClick runs it again after
 * the bill's card closes.
 */
#include "sales/ui/kvVE405.h"

#include <QPointer>

#include "framework/forms/ui/fwModules.h"
#include "sales/InvoiceBills.h"
#include "sales/dmFacturasVentas.h"
#include "treasury/dmEfectos.h"

namespace talvo::sales {

TkvVE405::TkvVE405(QWidget *owner, bool embedded, QObject *master)
    : TkvInvoiceSubGrid(owner, embedded, master)
{
}

void TkvVE405::mfOnCreate()
{
    TkvInvoiceSubGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Efectos"));
    m_bills = CreateDetail<TdcEfectos>(QStringLiteral("Efectos"), QStringLiteral("FechaVto"));
    m_bills->SetCartera(0);
    // A bill's own key is its number: nothing of the invoice's key goes into it.
    m_bills->SetMasterFields(QString());
    SetMainDataSet(m_bills->DataSet());
    SetCaptionFields(QStringLiteral("Documento;Nombre"));
    SetDefaultColumns(QStringLiteral("FechaVto;TipoEfecto;ImportePdte;CALEstado"));
    m_bills->OnNewRecord = [this](TfwDataComponent &) { FillNewBill(*m_bills, *Invoices()); };
    const auto checkNotCancelled = [this](dataset::DataSet &) { CheckNotCancelled(*m_bills); };
    m_bills->DataSet()->setEvent(dataset::DataSetEvent::BeforeEdit, checkNotCancelled);
    m_bills->DataSet()->setEvent(dataset::DataSetEvent::BeforeDelete, checkNotCancelled);
    // Assigning OnChange replaces the handler already there, so that one is kept and called first.
    // Typing 150 as pending amount then sets the initial amount to 150 too.
    auto previous = m_bills->ImportePdte->OnChange;
    m_bills->ImportePdte->OnChange = [this, previous](dataset::Field &field) {
        if (previous)
            previous(field);
        m_bills->ImporteInicial->setValue(field.Value());
    };
}

// Selects by column values, because the master link was emptied in mfOnCreate.
void TkvVE405::SelectDetail()
{
    m_bills->SelectWhere(QVariantList {QStringLiteral("Cartera"), QStringLiteral("Factura")}, 0, DetailOrder(),
        QVariantList {0, Invoices()->Numero->Value()}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

void TkvVE405::GridDblClick()
{
    dataset::DataSet *bills = m_bills->DataSet();
    // Pending edits are saved before the card opens on the same bill. The number is kept in a
    // local because the later reload loses the row position, which Locate then restores.
    SaveChanges();
    if (!bills->Active() || bills->IsEmpty())
        return;
    const int numero = m_bills->Numero->AsInteger();
    const QString cardClass
        = m_bills->Cartera->AsInteger() == 0 ? QStringLiteral("TkvCA601") : QStringLiteral("TkvCA401");
    // The QPointer turns null if the window is destroyed during its modal loop, so Free runs just
    // on a living one.
    QPointer<TfwModuleForm> card = CreateModule(cardClass);
    card->Link()->KeyValue = numero;
    card->ShowModalWindow();
    if (card)
        card->Free();
    SelectDetail();
    bills->Locate(QStringLiteral("Numero"), numero, 0);
}

} // namespace talvo::sales
