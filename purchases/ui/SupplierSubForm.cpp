#include "purchases/ui/SupplierSubForm.h"

#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::purchases {

TfwConnection *TSupplierSubForm::prepare(TfwModuleDBForm &form, const QString &order)
{
    m_form = &form;
    m_order = order;
    m_connection = new TfwConnection(&form);
    m_connection->Open();
    if (auto *given = qobject_cast<TdcProveedores *>(form.Link()->Master.data())) {
        m_suppliers = given;
        m_shared = true;
        form.SetSharedMaster(true);
    } else {
        m_suppliers = TfwDataComponent::Create<TdcProveedores>(&form, QStringLiteral("Proveedores"), m_connection);
    }
    return m_connection;
}

void TSupplierSubForm::attach(TfwDataComponent *child)
{
    m_child = child;
    m_child->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_postingSupplier)
            SelectRows();
    };
    m_child->SetMasterDataSet(m_suppliers->DataSet());
    const auto postSupplierFirst = [this](dataset::DataSet &) { PostSupplier(); };
    m_child->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, postSupplierFirst);
    m_child->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, postSupplierFirst);
    m_form->DataSets()->Add(m_suppliers->DataSet());
    m_form->DataSets()->Add(m_child->DataSet());
    m_form->SetMainDataSet(m_suppliers->DataSet());
    m_form->SetCaptionFields(QStringLiteral("Codigo;Nombre"));
}

int TSupplierSubForm::SupplierCode() const
{
    return m_suppliers->DataSet()->Active() ? m_suppliers->Codigo->AsInteger() : 0;
}

void TSupplierSubForm::Load()
{
    if (!m_shared) {
        const QVariant key = m_form->Link()->KeyValue;
        m_suppliers->SelectByPK(key.typeId() == QMetaType::QVariantList ? key.toList().value(0) : key);
    }
    m_child->MasterChanged();
}

void TSupplierSubForm::Navigate(int direction)
{
    if (!m_suppliers->Navigate(direction))
        WarningBeep();
}

void TSupplierSubForm::SelectRows()
{
    m_child->SelectWhereCurrentCompany(QStringLiteral("Proveedor"), 0, m_order,
        m_suppliers->DataSet()->Active() ? m_suppliers->Codigo->Value() : QVariant(0), QStringLiteral("="));
}

void TSupplierSubForm::PostSupplier()
{
    dataset::DataSet *ds = m_suppliers->DataSet();
    if (ds->State() != dataset::DataSetState::Edit && ds->State() != dataset::DataSetState::Insert)
        return;
    const QScopedValueRollback<bool> posting(m_postingSupplier, true);
    ds->Post();
}

void SetSupplierFieldPopup(
    QWidget &owner, dataset::Field *field, std::initializer_list<std::pair<QString, std::function<void()>>> items)
{
    TfwFieldAnnex *annex = FieldAnnexOf(field);
    if (!annex)
        return;
    auto *menu = new QMenu(&owner);
    for (const auto &item : items) {
        QAction *action = menu->addAction(item.first);
        QObject::connect(action, &QAction::triggered, &owner, [run = item.second] {
            try {
                run();
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        });
        if (!menu->defaultAction())
            menu->setDefaultAction(action);
    }
    annex->PopupMenu = menu;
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
