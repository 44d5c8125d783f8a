/*
 * Binds a window to a product data set and to one child data set that follows it. Create runs
 * prepare, which settles the connection and the product component, then builds the child and
 * passes it to attach, which links the two and hooks the posting events. Load relies on the
 * pointers those steps stored, so it comes after them. From then on a change of product reaches
 * SelectRows through OnMasterChange, unless one of the posting methods holds it back.
 */
#include "products/ui/ProductSubForm.h"

#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"

namespace talvo {

// A list key such as {"A1", 3} gives "A1"; an empty list gives an invalid QVariant, not an error.
QVariant TProductSubForm::ProductKey(const QVariant &linkKey)
{
    return linkKey.typeId() == QMetaType::QVariantList ? linkKey.toList().value(0) : linkKey;
}

TfwConnection *TProductSubForm::prepare(TfwModuleDBForm &form, const ProductSubFormSetup &setup)
{
    m_form = &form;
    m_setup = setup;
    // A connection in the setup wins over globalConnection. Only the last branch makes a new one,
    // which has to be opened here before the components use it.
    if (setup.connection) {
        m_connection = setup.connection;
    } else if (setup.globalConnection) {
        m_connection = SessionConnection;
    } else {
        m_connection = new TfwConnection(&form);
        m_connection->Open();
    }
    // The cast gives null for a missing master and for one of another class, so both cases end in
    // an own component.
    if (auto *given = qobject_cast<TdcProductos *>(form.Link()->Master.data())) {
        m_products = given;
        form.SetSharedMaster(true);
    } else {
        m_products = TfwDataComponent::Create<TdcProductos>(
            &form, QStringLiteral("Productos"), m_connection, SessionContext());
    }
    return m_connection;
}

void TProductSubForm::attach(TfwDataComponent *child)
{
    m_child = child;
    m_child->OnMasterChange = [this](TfwDataComponent &) {
        if (!HoldReselection)
            SelectRows();
    };
    m_child->SetMasterDataSet(m_products->DataSet());
    const auto postProductFirst = [this](dataset::DataSet &) { PostProduct(); };
    if (m_setup.postBeforeInsert)
        m_child->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, postProductFirst);
    m_child->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, postProductFirst);
    m_form->DataSets()->Add(m_products->DataSet());
    m_form->DataSets()->Add(m_child->DataSet());
    m_form->SetMainDataSet(m_products->DataSet());
    if (m_setup.priceRight && !State().UserRights().mayChangePrices)
        m_form->SetEditMode(1);
}

void TProductSubForm::Load()
{
    // A shared master is already placed by its owner; selecting here would move the owner's record
    // too.
    if (!m_form->SharedMaster())
        m_products->SelectByPK(ProductKey(m_form->Link()->KeyValue));
    if (m_products->Active())
        SelectRows();
}

void TProductSubForm::Navigate(int direction)
{
    if (!m_products->Navigate(direction))
        WarningBeep();
}

void TProductSubForm::SelectRows()
{
    const bool found = m_products->Active() && !m_products->IsEmpty();
    // Without a product the key passed is a null QVariant, and AfterSelectRows still runs.
    m_child->SelectWhere(
        m_setup.productField, 0, m_setup.order, found ? m_products->Codigo->Value() : QVariant(), QStringLiteral("="));
    if (AfterSelectRows)
        AfterSelectRows();
}

void TProductSubForm::RepostProduct()
{
    // The rollback restores the former value even when posting throws.
    const QScopedValueRollback<bool> hold(HoldReselection, true);
    m_child->RepostMaster();
}

void TProductSubForm::PostProduct()
{
    dataset::DataSet *ds = m_products->DataSet();
    // Child events call this whether or not the product is being edited; in browse state there is
    // nothing to post.
    if (!dataset::DataSet::isEditState(ds->State()))
        return;
    const QScopedValueRollback<bool> hold(HoldReselection, true);
    ds->Post();
}

// ---- TkvProductSubForm

TkvProductSubForm::TkvProductSubForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvProductSubForm::~TkvProductSubForm() = default;

void TkvProductSubForm::childCreated(const ProductSubFormSetup &setup)
{
    SetGridDataSet(m_sub.Child()->DataSet());
    if (setup.priceRight && !State().UserRights().mayChangePrices)
        SetGridMode(1);
}

void TkvProductSubForm::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_sub.Load();
}

void TkvProductSubForm::NavigateRecord(int direction)
{
    m_sub.Navigate(direction);
}

void TkvProductSubForm::SetFieldPopup(dataset::Field *field, const QString &caption, std::function<void()> run)
{
    TfwFieldAnnex *annex = FieldAnnexOf(field);
    if (!annex)
        return;
    auto *menu = new QMenu(this);
    QAction *action = menu->addAction(caption);
    connect(action, &QAction::triggered, this, [run = std::move(run)] {
        try {
            // Qt does not support exceptions leaving a slot, so they are handled here.
            run();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    });
    menu->setDefaultAction(action);
    annex->PopupMenu = menu;
}

} // namespace talvo
