/*
 * Lists one customer's bills in one of three views. The menu actions and the sub-form's row
 * selection hook both end in selectBills, which brings the check marks, the caption and the query
 * into line with the current view. A chosen row opens its card by primary key.
 */
#include "customers/ui/kvVE002T.h"

#include <QAction>
#include <QMenu>

#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmClientes.h"
#include "treasury/dmEfectos.h"

namespace talvo {

using customers::CustomerBillsView;

TkvVE002T::TkvVE002T(QWidget *owner, bool embedded, QObject *master)
    : TkvCustomerSubForm(owner, embedded, master)
{
}

void TkvVE002T::mfOnCreate()
{
    TkvCustomerSubForm::mfOnCreate();
    m_bills = CreateChild<TdcEfectos>(QStringLiteral("Efectos"), {});
    m_bills->SetCartera(0);
    SubForm().OnSelectRows = [this] { selectBills(); };
    SetDefaultColumns(QStringLiteral("Documento;FechaFra;FechaVto;TipoEfecto;ImportePdte;Estado;"));
    SetEditMode(1);
    SetGridMode(1);
    QMenu *menu = AddMenu(QStringLiteral("Ver"), QStringLiteral("VerItem"));
    const struct {
        const char *caption, *name;
        CustomerBillsView view;
    } views[] = {{"Pendientes", "PendientesItem", CustomerBillsView::Pending},
        {"Cancelados", "CanceladosItem", CustomerBillsView::Cancelled}, {"Todos", "TodosItem", CustomerBillsView::All}};
    // Each action is stored at its view's numeric value, the same index ViewAction and selectBills
    // use, so the three enum values must stay within 0 to 2. The view is captured by value because
    // the local table is gone when the action fires.
    for (const auto &v : views) {
        QAction *action = AddAction(QString::fromLatin1(v.caption), menu, static_cast<int>(v.view), -1,
            QString::fromLatin1(v.name), QString(), [this, view = v.view](QAction *) { SetView(view); });
        action->setCheckable(true);
        m_viewActions[static_cast<int>(v.view)] = action;
    }
    SetModuleCaption(customers::CustomerBillsCaption(m_view));
}

void TkvVE002T::SetView(CustomerBillsView view)
{
    m_view = view;
    selectBills();
}

void TkvVE002T::selectBills()
{
    // All marks are cleared first, so that only the current view's action is left checked after a
    // change.
    for (QAction *action : m_viewActions)
        action->setChecked(false);
    m_viewActions[static_cast<int>(m_view)]->setChecked(true);
    SetModuleCaption(customers::CustomerBillsCaption(m_view));
    UpdateCaption();
    TdcClientes *customer = Customers();
    // Without a customer row there is no account or code to query by, so closing removes the bills
    // of the customer shown before.
    if (!customer->DataSet()->Active() || customer->IsEmpty()) {
        m_bills->Close();
        return;
    }
    m_bills->OpenSQL(customers::CustomerBillsStatement(
        CurrentCompany(), customer->CuentaContable->AsString(), customer->Codigo->AsInteger(), m_view));
}

void TkvVE002T::SelectRow()
{
    const dataset::DataSet *ds = m_bills->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvCA601"));
    card->Link()->KeyValue = m_bills->GetPKValues();
    card->ShowModule();
}

} // namespace talvo
