#include "customers/ui/CustomerSubForm.h"

#include <QActionGroup>
#include <QMenu>
#include <QScopedValueRollback>

#include "customers/CustomerCardRules.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"

namespace talvo {

QVariant TCustomerSubForm::CustomerKey(const QVariant &linkKey)
{
    return linkKey.typeId() == QMetaType::QVariantList ? linkKey.toList().value(0) : linkKey;
}

TfwConnection *TCustomerSubForm::prepare(TfwModuleDBForm &form, const CustomerSubFormSetup &setup)
{
    m_form = &form;
    m_setup = setup;
    if (setup.globalConnection) {
        m_connection = SessionConnection;
    } else {
        m_connection = new TfwConnection(&form);
        m_connection->Open();
    }
    if (auto *given = qobject_cast<TdcClientes *>(form.Link()->Master.data())) {
        m_customers = given;
        m_shared = true;
        form.SetSharedMaster(true);
    } else {
        m_customers = TfwDataComponent::Create<TdcClientes>(&form, QStringLiteral("Clientes"), m_connection);
    }
    return m_connection;
}

void TCustomerSubForm::attach(TfwDataComponent *child)
{
    m_child = child;
    m_child->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_postingCustomer)
            SelectRows();
    };
    m_child->SetMasterDataSet(m_customers->DataSet());
    const auto postCustomerFirst = [this](dataset::DataSet &) { PostCustomer(); };
    m_child->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, postCustomerFirst);
    m_child->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, postCustomerFirst);
    m_form->DataSets()->Add(m_customers->DataSet());
    m_form->DataSets()->Add(m_child->DataSet());
    m_form->SetMainDataSet(m_customers->DataSet());
    m_form->SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    if (m_setup.priceRight && !State().UserRights().mayChangePrices) {
        m_form->SetEditMode(1);
        if (auto *grid = qobject_cast<TfwModuleFormGrid *>(m_form))
            grid->SetGridMode(1);
    }
}

void TCustomerSubForm::Load()
{
    if (!m_shared)
        m_customers->SelectByPK(CustomerKey(m_form->Link()->KeyValue));
    m_child->MasterChanged();
}

void TCustomerSubForm::Navigate(int direction)
{
    if (!m_customers->Navigate(direction))
        WarningBeep();
}

void TCustomerSubForm::SelectRows()
{
    if (OnSelectRows) {
        OnSelectRows();
        return;
    }
    m_child->SelectWhereCurrentCompany(QStringLiteral("Cliente"), 0, m_setup.order,
        m_customers->DataSet()->FieldByName(QStringLiteral("Codigo"))->Value(), QStringLiteral("="));
}

void TCustomerSubForm::PostCustomer()
{
    dataset::DataSet *ds = m_customers->DataSet();
    if (ds->State() != dataset::DataSetState::Edit && ds->State() != dataset::DataSetState::Insert)
        return;
    const QScopedValueRollback<bool> posting(m_postingCustomer, true);
    ds->Post();
}

void SetCustomerFieldPopup(QWidget &owner, dataset::Field *field, std::initializer_list<CustomerFieldPopupItem> items)
{
    TfwFieldAnnex *annex = FieldAnnexOf(field);
    if (!annex)
        return;
    auto *menu = new QMenu(&owner);
    for (const CustomerFieldPopupItem &item : items) {
        QAction *action = menu->addAction(item.caption);
        QObject::connect(action, &QAction::triggered, &owner, [run = item.run] {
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

void SetPhoneKindPopup(
    QWidget &owner, dataset::Field *phoneField, TfwDataComponent &component, dataset::Field *kindField)
{
    TfwFieldAnnex *annex = FieldAnnexOf(phoneField);
    if (!annex)
        return;
    auto *menu = new QMenu(&owner);
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (int kind = 0; kind < customers::PhoneKindCount; ++kind) {
        QAction *item = menu->addAction(PhoneTypeName(kind));
        item->setObjectName(QStringLiteral("T") + QString::number(kind));
        item->setCheckable(true);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, &owner, [&component, kindField, kind] {
            try {
                const dataset::DataSetState state = component.DataSet()->State();
                if (state != dataset::DataSetState::Edit && state != dataset::DataSetState::Insert)
                    component.Edit();
                kindField->setAsInteger(kind);
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        });
    }
    const auto tick = [menu, &component, kindField] {
        const bool hasRow = component.DataSet()->Active() && !kindField->IsNull();
        const int current = hasRow ? kindField->AsInteger() : -1;
        const QList<QAction *> items = menu->actions();
        for (int i = 0; i < items.size(); ++i)
            items[i]->setChecked(i == current);
    };
    QObject::connect(menu, &QMenu::aboutToShow, &owner, tick);
    tick();
    annex->PopupMenu = menu;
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
