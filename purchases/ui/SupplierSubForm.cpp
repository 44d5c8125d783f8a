/*
 * Ties a companion window's rows to one supplier, either the one its opener shares or one the
 * window selects itself. prepare() runs while the child is being created, so it settles the
 * supplier and connection first. Load() then positions the supplier, and SelectRows() queries the
 * child.
 */
#include "purchases/ui/SupplierSubForm.h"

#include <QMenu>

#include "framework/util/fwModuleOpener.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::purchases {

TfwConnection *TSupplierSubForm::prepare(TfwModuleDBForm &form, const QString &order)
{
    m_order = order;
    // Opened even when the supplier is shared, because the child is created on this connection.
    auto *connection = new TfwConnection(&form);
    connection->Open();
    auto *given = qobject_cast<TdcProveedores *>(form.Link()->Master.data());
    m_suppliers = given
        ? given
        : TfwDataComponent::Create<TdcProveedores>(&form, QStringLiteral("Proveedores"), connection, SessionContext());
    useMaster(form, connection, given, m_suppliers);
    return connection;
}

int TSupplierSubForm::SupplierCode() const
{
    return m_suppliers->DataSet()->Active() ? m_suppliers->Codigo->AsInteger() : 0;
}

void TSupplierSubForm::Load()
{
    // A shared supplier is already positioned by its owner, and selecting here would move the
    // owner's record too.
    if (!m_shared) {
        const QVariant key = m_form->Link()->KeyValue;
        m_suppliers->SelectByPK(FirstKeyValue(key));
    }
    m_child->MasterChanged();
}

void TSupplierSubForm::SelectRows()
{
    // Supplier 45 with order Codigo selects Proveedor = 45 sorted by Codigo; without an active
    // supplier the value is 0.
    m_child->SelectWhere(QStringLiteral("Proveedor"), 0, m_order,
        m_suppliers->DataSet()->Active() ? m_suppliers->Codigo->Value() : QVariant(0), QStringLiteral("="));
}

TkvSupplierSubForm::TkvSupplierSubForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvSupplierSubForm::~TkvSupplierSubForm() = default;

void TkvSupplierSubForm::LoadData()
{
    TfwModuleFormGrid::LoadData();
    SubForm().Load();
}

void TkvSupplierSubForm::NavigateRecord(int direction)
{
    SubForm().Navigate(direction);
}

} // namespace talvo::purchases
