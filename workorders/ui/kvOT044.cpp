/*
 * Shows a single punch in a card window and leaves the rules to TpcOT044. mfOnCreate builds the
 * card on its own connection and wires its hooks and field buttons, and LoadData then hands over
 * the opener's choices and loads a key. Reloading and navigating work on the same punches
 * component that the card owns the rules for.
 */
#include "workorders/ui/kvOT044.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/RestrictedArea.h"
#include "workorders/PunchCard.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

namespace {
const QString kTimeMask = QStringLiteral("90/00/0000 99:99:99;1;_");
} // namespace

TkvOT044::TkvOT044(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvOT044::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Marcaje"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_card = new TpcOT044(this, connection, SessionContext());
    // Both hooks are set here, ahead of LoadData, because loading a new punch can already be
    // refused for lack of a right.
    m_card->RestrictedAreaRight = [] { return CurrentUserHoldsRestrictedAreaRight(); };
    m_card->Ask = WindowAsk();
    TdcOTMarcajes *p = m_card->Punches();
    DataSets()->Add(p->DataSet());
    SetMainDataSet(p->DataSet());
    SetCaptionFields(QStringLiteral("Operario;NombreOperario;FechaInicio"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Operario;FechaInicio");
    p->FechaInicio->setEditMask(kTimeMask);
    p->FechaFin->setEditMask(kTimeMask);
    if (TfwFieldAnnex *annex = FieldAnnexOf(p->Tarea)) {
        annex->LookupListClass = &TluOTOrdenLinTareas::staticMetaObject;
        annex->KeyFields = QStringLiteral("OT");
    }
    // The button's standard module is cleared and replaced by a handler, since a work order is
    // opened by two key values, its class and its number. A blank OT opens nothing.
    if (TfwFieldAnnex *annex = FieldAnnexOf(p->OT)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [p](TfwFieldAnnex &) {
            const QString ot = p->OT->AsString().trimmed();
            if (!ot.isEmpty())
                OpenModuleWindow(QStringLiteral("TkvOT002"), QVariantList {int(otcOrden), ot}, true);
        };
    }
    // A production order is opened by its number alone, so the key is passed as plain text and not
    // as a list.
    if (TfwFieldAnnex *annex = FieldAnnexOf(p->OP)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [p](TfwFieldAnnex &) {
            const QString op = p->OP->AsString().trimmed();
            if (!op.isEmpty())
                OpenModuleWindow(QStringLiteral("TkvPR550"), op, true);
        };
    }
    AddAction(QStringLiteral("Conforme"), ModuleMenu(), 0, -1, QStringLiteral("actConforme"), QString(),
        [this](QAction *) { CloseModule(); });
}

void TkvOT044::LoadData()
{
    TfwMFData::LoadData();
    // These must be copied before Load, which is where the card acts on them.
    m_card->PresetOT = PresetOT;
    m_card->NewPunch = NewPunch;
    // A key given by the opener wins; otherwise the card returns to the last one remembered
    // through RememberRecord.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    // A new punch refused (no right) leaves the card empty with the reason.
    try {
        m_card->Load(key);
    } catch (const EStop &stop) {
        ShowError(QString::fromUtf8(stop.what()));
    }
}

// The punch is read again by its own primary key, so the card stays on the same record. While it
// is being edited nothing is read, which keeps the pending changes.
void TkvOT044::ReloadData()
{
    TfwMFData::ReloadData();
    TdcOTMarcajes *p = m_card->Punches();
    if (p->Active() && !p->IsEmpty() && !p->IsEditing())
        p->SelectByPK(p->GetPKValues());
}

void TkvOT044::NavigateRecord(int direction)
{
    // Navigate returns false when it could not move, and the beep is then the only feedback.
    if (!m_card->Punches()->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::workorders
