/*
 * Ties a window to a master and a child data component. useMaster has to run before attach,
 * because attach uses the form and master it stored. From then on a change of master row calls
 * SelectRows, and the child's insert and post events go through postMaster, so the master row is
 * stored first.
 */
#include "framework/forms/ui/fwMasterSubForm.h"

#include <QScopedValueRollback>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

void TfwMasterSubForm::useMaster(
    TfwModuleDBForm &form, TfwConnection *connection, TfwDataComponent *given, TfwDataComponent *own)
{
    m_form = &form;
    m_connection = connection;
    m_shared = given != nullptr;
    m_master = given ? given : own;
    if (m_shared)
        form.SetSharedMaster(true);
}

void TfwMasterSubForm::attach(TfwDataComponent *child)
{
    m_child = child;
    m_child->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_postingMaster)
            SelectRows();
    };
    m_child->SetMasterDataSet(m_master->DataSet());
    const auto postMasterFirst = [this](dataset::DataSet &) { postMaster(); };
    m_child->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, postMasterFirst);
    m_child->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, postMasterFirst);
    m_form->DataSets()->Add(m_master->DataSet());
    m_form->DataSets()->Add(m_child->DataSet());
    m_form->SetMainDataSet(m_master->DataSet());
    m_form->SetCaptionFields(QStringLiteral("Codigo;Nombre"));
}

void TfwMasterSubForm::Navigate(int direction)
{
    if (!m_master->Navigate(direction))
        WarningBeep();
}

void TfwMasterSubForm::postMaster()
{
    dataset::DataSet *ds = m_master->DataSet();
    if (ds->State() != dataset::DataSetState::Edit && ds->State() != dataset::DataSetState::Insert)
        return;
    // Post can itself fire OnMasterChange. While this flag is up, the handler set in attach skips
    // SelectRows, and the rollback lowers it again even when Post throws.
    const QScopedValueRollback<bool> posting(m_postingMaster, true);
    ds->Post();
}

} // namespace talvo
