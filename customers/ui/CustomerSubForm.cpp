/*
 * Gives a customer child window its customer and child components and keeps the child rows in step
 * with the customer. prepare() stores the setup and chooses the connection and the customer
 * component; attach() comes second because it reads that setup. Load() then selects the customer
 * when it is not shared and reports the master change to the child. TkvCustomerSubForm passes
 * loading and navigation on to this helper.
 */
#include "customers/ui/CustomerSubForm.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"

namespace talvo {

QVariant TCustomerSubForm::CustomerKey(const QVariant &linkKey)
{
    // A list key such as {"C001", 2} gives "C001"; an empty list gives an invalid value, and any
    // other type is passed through unchanged.
    return linkKey.typeId() == QMetaType::QVariantList ? linkKey.toList().value(0) : linkKey;
}

TfwConnection *TCustomerSubForm::prepare(TfwModuleDBForm &form, const CustomerSubFormSetup &setup)
{
    m_setup = setup;
    TfwConnection *connection = SessionConnection;
    if (!setup.globalConnection) {
        connection = new TfwConnection(&form);
        connection->Open();
    }
    // The cast gives null for a missing master and for one of another class, so both cases end
    // with an own component.
    auto *given = qobject_cast<TdcClientes *>(form.Link()->Master.data());
    m_customers = given
        ? given
        : TfwDataComponent::Create<TdcClientes>(&form, QStringLiteral("Clientes"), connection, SessionContext());
    useMaster(form, connection, given, m_customers);
    return connection;
}

void TCustomerSubForm::attach(TfwDataComponent *child)
{
    TfwMasterSubForm::attach(child);
    if (m_setup.priceRight && !State().UserRights().mayChangePrices) {
        m_form->SetEditMode(1);
        if (auto *grid = qobject_cast<TfwModuleFormGrid *>(m_form))
            grid->SetGridMode(1);
    }
}

void TCustomerSubForm::Load()
{
    // A shared customer is left where it stands, since selecting by key would move the caller's
    // own record.
    if (!m_shared)
        m_customers->SelectByPK(CustomerKey(m_form->Link()->KeyValue));
    m_child->MasterChanged();
}

void TCustomerSubForm::SelectRows()
{
    if (OnSelectRows) {
        OnSelectRows();
        return;
    }
    m_child->SelectWhere(QStringLiteral("Cliente"), 0, m_setup.order,
        m_customers->DataSet()->FieldByName(QStringLiteral("Codigo"))->Value(), QStringLiteral("="));
}

// ---------------------------------------------------------------------------

TkvCustomerSubForm::TkvCustomerSubForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvCustomerSubForm::~TkvCustomerSubForm() = default;

void TkvCustomerSubForm::childCreated()
{
    SetGridDataSet(m_sub.Child()->DataSet());
}

void TkvCustomerSubForm::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_sub.Load();
}

void TkvCustomerSubForm::NavigateRecord(int direction)
{
    m_sub.Navigate(direction);
}

} // namespace talvo
