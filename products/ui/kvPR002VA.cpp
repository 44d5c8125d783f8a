/*
 * Lists and edits the values one product holds for a single variant dimension, whose number is
 * fixed at construction. The window shares the product component it receives as master, or creates
 * its own and selects the product from the link key. A change of product reads the values again,
 * filtered by product code and dimension, and a new row is filled with those same two values.
 */
#include "products/ui/kvPR002VA.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVariantes.h"
#include "platform/dataset/core/DataSet.h"
#include "products/VariantAttributes.h"
#include "products/ui/ProductSubForm.h"

namespace talvo {

TkvPR002VA::TkvPR002VA(QWidget *owner, bool embedded, QObject *master, int dimension)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_dimension(dimension)
{
}

void TkvPR002VA::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // A master of another type, or none, gives a null cast. Only the component created below is
    // positioned by LoadData; a shared one keeps its owner's row.
    if (auto *given = qobject_cast<TdcProductos *>(Link()->Master.data())) {
        m_products = given;
        SetSharedMaster(true);
    } else {
        m_products = TfwDataComponent::Create<TdcProductos>(
            this, QStringLiteral("Productos"), SessionConnection, SessionContext());
    }
    m_values = TfwDataComponent::Create<TdcProductosVariantes>(
        this, QStringLiteral("ProductosVariantes"), m_products->Connection(), SessionContext());
    m_rules = new TVariantAttributeRules(this, SessionConnection);
    m_values->Atributo->setDisplayLabel(QStringLiteral(" "));
    m_values->OnMasterChange = [this](TfwDataComponent &) { selectValues(); };
    m_values->SetMasterDataSet(m_products->DataSet());
    m_values->OnNewRecord = [this](TfwDataComponent &) {
        m_values->NumVariante->setAsInteger(m_dimension);
        m_values->CodProducto->setValue(m_products->Codigo->Value());
        // A dimension takes values only once it has a name.
        TVariantAttributeRules::CheckDimensionNamed(*m_products, m_dimension);
    };
    // Both events come before the row changes, so the check sees the stored value and not the one
    // about to be typed.
    const auto protect = [this](dataset::DataSet &) { CheckAttributeNotInUse(); };
    m_values->DataSet()->setEvent(dataset::DataSetEvent::BeforeEdit, protect);
    m_values->DataSet()->setEvent(dataset::DataSetEvent::BeforeDelete, protect);
    DataSets()->Add(m_products->DataSet());
    DataSets()->Add(m_values->DataSet());
    SetMainDataSet(m_products->DataSet());
    SetGridDataSet(m_values->DataSet());
    SetDefaultColumns(QStringLiteral("Atributo"));
}

void TkvPR002VA::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!SharedMaster())
        m_products->SelectByPK(TProductSubForm::ProductKey(Link()->KeyValue));
    selectValues();
}

void TkvPR002VA::selectValues()
{
    const bool shown = m_products->Active() && !m_products->IsEmpty();
    // The lists match by position: product A1 in dimension 2 reads the rows with CodProducto = A1
    // and NumVariante = 2, sorted by Atributo.
    m_values->SelectWhere(QVariantList {QStringLiteral("CodProducto"), QStringLiteral("NumVariante")}, 0,
        QStringLiteral("Atributo"),
        QVariantList {shown ? m_products->Codigo->Value() : QVariant(QString()), m_dimension},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

void TkvPR002VA::CheckAttributeNotInUse()
{
    const dataset::DataSet *ds = m_values->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    m_rules->CheckAttributeNotInUse(
        CurrentCompany, m_products->Codigo->AsString(), m_dimension, m_values->Atributo->AsString());
}

} // namespace talvo
