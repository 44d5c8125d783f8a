/*
 * Shows the audit history of the record, or record set, held by the data component that opened the
 * window. mfOnCreate prepares an in-memory data set, a read-only grid and two tabs; LoadData,
 * ReloadData and a tab change all end in LoadHistory, which builds the key from the master's
 * current values and refills the rows. The flag m_filling links the two sides: it lets LoadHistory
 * write to a data set that refuses changes otherwise.
 */
#include "shell/admin/ui/TkvGN111.h"

#include <QScopedValueRollback>
#include <QTabBar>
#include <QVBoxLayout>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/admin/AuditHistory.h"

namespace talvo {

TkvGN111::TkvGN111(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Null when the link has no master or the master is not a TfwDataComponent, so the callers test
// the result before using it.
TfwDataComponent *TkvGN111::masterComponent() const
{
    return qobject_cast<TfwDataComponent *>(Link()->Master.data());
}

void TkvGN111::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_history
        = TfwMemoryDataComponent::Create<TdcAuditoriaDataComponent>(this, QStringLiteral("AuditoriaDataComponent"));
    dataset::DataSet *rows = m_history->DataSet();
    rows->Open();
    // The history is read-only: edits and deletions are dropped silently.
    const auto refuse = [this](dataset::DataSet &) {
        // EAbort thrown from a Before event stops the operation before the row changes;
        // LoadHistory raises m_filling to get past this.
        if (!m_filling)
            throw EAbort();
    };
    rows->setEvent(dataset::DataSetEvent::BeforeEdit, refuse);
    rows->setEvent(dataset::DataSetEvent::BeforeDelete, refuse);
    rows->setEvent(dataset::DataSetEvent::BeforeInsert, refuse);
    SetMainDataSet(rows);
    SetGridDataSet(rows);
    SetDefaultColumns(QStringLiteral("Periode;Action;Comment;KeyId;User;Device;Date;"));
    if (TfwDBGrid *grid = Grid()) {
        grid->SetReadOnly(true);
        grid->setStyleSheet(QStringLiteral("QTableView { background: #E9E9E9; } QHeaderView::section { background: "
                                           "#DDDDDD; }"));
    }
    m_tabs = new QTabBar(ClientArea());
    m_tabs->addTab(QStringLiteral(" Registro Activo "));
    m_tabs->addTab(QStringLiteral(" Conjunto Registros"));
    m_tabs->hide();
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->insertWidget(0, m_tabs);
    // Connected after both tabs are in, because QTabBar emits currentChanged when the first tab is
    // added. The handler catches everything itself, since exceptions must not travel through Qt's
    // signal delivery.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        try {
            TfwHourglass hourglass;
            LoadHistory(index == 1);
        } catch (...) {
            HandleApplicationException();
        }
    });
}

void TkvGN111::LoadData()
{
    // The warning does not end the method: the load goes on, and entries already recorded can
    // still be listed.
    if (!Session().Values().AuditDataChanges)
        ShowWarning(AuditNotActiveText());
    TfwDataComponent *master = masterComponent();
    if (!master)
        return;
    m_tabs->setVisible(master->MasterDataSet() != nullptr);
    LoadHistory(m_tabs->isVisible() && m_tabs->currentIndex() == 1);
}

void TkvGN111::ReloadData()
{
    try {
        if (masterComponent())
            LoadHistory(m_tabs->isVisible() && m_tabs->currentIndex() == 1);
    } catch (...) {
        HandleApplicationException();
    }
}

void TkvGN111::LoadHistory(bool recordSet)
{
    TfwDataComponent *master = masterComponent();
    if (!master)
        return;
    const TAuditHistoryKey key = AuditHistoryKey(CurrentKeyValues(master), master->GetCaption(), recordSet);
    SetModuleCaption(key.caption);
    // The rollback restores m_filling even when the load throws, so the rows refuse changes again
    // on every way out.
    const QScopedValueRollback<bool> filling(m_filling, true);
    // A master that is not kept per company passes 0 in place of the current company.
    LoadAuditHistory(m_history, Session().Connection(), master->TableName(),
        master->PerCompany() ? Session().Values().CurrentCompany : 0, key, AuditHistoryToday());
}

} // namespace talvo
