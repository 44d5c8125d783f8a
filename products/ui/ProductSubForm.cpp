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

TkvProductSubForm::TkvProductSubForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvProductSubForm::~TkvProductSubForm() = default;

QVariant TkvProductSubForm::ProductKey(const QVariant &linkKey)
{
    return linkKey.typeId() == QMetaType::QVariantList ? linkKey.toList().value(0) : linkKey;
}

TfwConnection *TkvProductSubForm::prepare(const ProductSubFormSetup &setup)
{
    m_setup = setup;
    if (setup.globalConnection) {
        m_connection = SessionConnection;
    } else {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    if (auto *given = qobject_cast<TdcProductos *>(Link()->Master.data())) {
        m_products = given;
        SetSharedMaster(true);
    } else {
        m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), m_connection);
    }
    return m_connection;
}

void TkvProductSubForm::attach(TfwDataComponent *child)
{
    m_child = child;
    m_child->OnMasterChange = [this](TfwDataComponent &) {
        if (!HoldReselection)
            SelectRows();
    };
    m_child->SetMasterDataSet(m_products->DataSet());
    const auto postProductFirst = [this](dataset::DataSet &) { PostProduct(); };
    m_child->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, postProductFirst);
    m_child->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, postProductFirst);
    DataSets()->Add(m_products->DataSet());
    DataSets()->Add(m_child->DataSet());
    SetMainDataSet(m_products->DataSet());
    SetGridDataSet(m_child->DataSet());
    if (m_setup.priceRight && !State().UserRights().mayChangePrices) {
        SetEditMode(1);
        SetGridMode(1);
    }
}

void TkvProductSubForm::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!SharedMaster())
        m_products->SelectByPK(ProductKey(Link()->KeyValue));
    if (m_products->Active())
        SelectRows();
}

void TkvProductSubForm::NavigateRecord(int direction)
{
    if (!m_products->Navigate(direction))
        WarningBeep();
}

void TkvProductSubForm::SelectRows()
{
    const bool found = m_products->Active() && !m_products->IsEmpty();
    m_child->SelectWhereCurrentCompany(QStringLiteral("Producto"), 0, m_setup.order,
        found ? m_products->Codigo->Value() : QVariant(), QStringLiteral("="));
}

void TkvProductSubForm::PostProduct()
{
    dataset::DataSet *ds = m_products->DataSet();
    if (!dataset::DataSet::isEditState(ds->State()))
        return;
    const QScopedValueRollback<bool> hold(HoldReselection, true);
    ds->Post();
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
            run();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    });
    menu->setDefaultAction(action);
    annex->PopupMenu = menu;
}

} // namespace talvo
