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
    : TkvProductionLinesWindow(owner, embedded, master)
{
}

void TkvPR550E::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    openHeader();
    m_rules = new TProductionOutput(this, m_header, TProductionRights::OfSession());
    m_rules->Ask = WindowAsk();
    m_rules->PalletsWindow = [this] { ShowPallets(); };
    m_rules->PreparationModeOn = [this] {
        if (GridPanel())
            GridPanel()->AllowColumns = m_rules->Rights().AccesoAreasRestingidas;
    };
    showLines(QStringLiteral("Resultado"), QStringLiteral("Cantidad;CantidadRechazo;Fecha;Almacen;Comentario;Precio;"),
        m_rules->Lines()->DataSet());

    QMenu *menu = AddMenu(QStringLiteral("Resultado"), QStringLiteral("MenuResultado"));
    AddAction(QStringLiteral("Palets"), menu, 0, -1, QStringLiteral("actPalets"), QString(),
        [this](QAction *) { ShowPallets(); });
    pickBatchFrom(m_rules->Lines()->NumeroSerie, m_rules->Lines()->FechaCaducidad);
}

void TkvPR550E::selectLines()
{
    m_rules->SelectLines();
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
