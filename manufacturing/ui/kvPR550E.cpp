/*
 * Puts the output rules of one production order behind a grid window: the order header is the main
 * dataset, its output lines fill the grid. Creation either adopts the header handed over as link
 * master or builds a private one, and loading then selects the order and its lines. Most public
 * commands forward to the rules object, which in turn calls back into the window to open the
 * pallets or set the column permission.
 */
#include "manufacturing/ui/kvPR550E.h"

#include <QMenu>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR550E.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::manufacturing {

TkvPR550E::TkvPR550E(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR550E::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // The cast gives null both without a master and for one of another type, so either case ends
    // in a private header on its own connection. LoadData() depends on m_shared to know which case
    // it has.
    if (auto *given = qobject_cast<TdcOrdenesProduccionCab *>(Link()->Master.data())) {
        m_header = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        auto *connection = new TfwConnection(this);
        connection->Open();
        m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
            this, QStringLiteral("OrdenesProduccionCab"), connection, SessionContext());
    }
    // Needs the header settled above, and must exist before the dataset registration below, which
    // asks it for Lines().
    m_rules = new TProductionOutput(this, m_header, TProductionRights::OfSession());
    m_rules->Ask = WindowAsk();
    m_rules->PalletsWindow = [this] { ShowPallets(); };
    m_rules->PreparationModeOn = [this] {
        // The grid panel may be absent when the rules call back; the column right is then not
        // applied.
        if (GridPanel())
            GridPanel()->AllowColumns = m_rules->Rights().AccesoAreasRestingidas;
    };
    SetModuleCaption(QStringLiteral("Resultado"));
    SetDefaultColumns(QStringLiteral("Cantidad;CantidadRechazo;Fecha;Almacen;Comentario;Precio;"));
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_rules->Lines()->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(m_rules->Lines()->DataSet());
    SetGridMode(0);
    SetEditMode(0);

    QMenu *menu = AddMenu(QStringLiteral("Resultado"), QStringLiteral("MenuResultado"));
    AddAction(QStringLiteral("Palets"), menu, 0, -1, QStringLiteral("actPalets"), QString(),
        [this](QAction *) { ShowPallets(); });
    TdcOrdenesProduccionEnt *lines = m_rules->Lines();
    // Serial number and expiry date share one button action, the batch window. A field without an
    // annex is skipped.
    for (dataset::Field *field : std::initializer_list<dataset::Field *> {lines->NumeroSerie, lines->FechaCaducidad})
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->OnButtonClick = [this](TfwFieldAnnex &) { PickBatch(); };
}

void TkvPR550E::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared header keeps the record its owner has selected; only a private one is moved to the
    // link key. The lines are selected in both cases, provided the header is open.
    if (!m_shared)
        m_header->SelectByPK(FirstKeyValue(Link()->KeyValue));
    if (m_header->Active())
        m_rules->SelectLines();
}

void TkvPR550E::NavigateRecord(int direction)
{
    if (!m_header->Navigate(direction))
        WarningBeep();
}

void TkvPR550E::AssignAll()
{
    m_rules->AssignAll();
}

void TkvPR550E::ClearOutput()
{
    m_rules->ClearOutput();
}

void TkvPR550E::ApplyOrderLot()
{
    m_rules->ApplyOrderLot();
}

void TkvPR550E::AlignDatesToOrder()
{
    m_rules->AlignDatesToOrder();
}

void TkvPR550E::CheckBeforeClose()
{
    m_rules->CheckBeforeClose();
}

void TkvPR550E::UpdateRejection()
{
    m_rules->UpdateRejection();
}

void TkvPR550E::SetPreparationMode(bool value)
{
    m_rules->SetPreparationMode(value);
}

void TkvPR550E::ShowPallets()
{
    // Pending edits are saved first, because the pallet window receives this same lines component
    // as its master.
    SaveChanges();
    ShowModuleModalOwned(CreateModule(QStringLiteral("TkvPR553"), m_rules->Lines()));
}

void TkvPR550E::GridDblClick()
{
    ShowPallets();
}

void TkvPR550E::PickBatch()
{
    const TdcOrdenesProduccionEnt &l = *m_rules->Lines();
    // For information only: the chosen batch is not taken back.
    OpenModuleWindow(QStringLiteral("TkvPR002F"), QVariantList {l.Producto->AsString(), l.Almacen->AsString()}, true);
}

} // namespace talvo::manufacturing
