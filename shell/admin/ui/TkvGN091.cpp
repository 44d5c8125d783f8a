/*
 * Shows a sheet of on/off switches and runs the recalculation for the groups switched on. One
 * table drives both ends: mfOnCreate adds a node per row, and Choice reads the same nodes back by
 * name into the flags of a TRecalculationChoice. Execute hands that choice and the session's
 * connection to RunRecalculation, then reports the end and closes the window.
 */
#include "shell/admin/ui/TkvGN091.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/core/ViewRegeneration.h"

namespace talvo {

namespace {

// The sheet's switches: caption, node name and the group each sets.
struct TRecalculationNode {
    const char *caption;
    const char *name;
    bool TRecalculationChoice::*group;
};

// The name is the key shared by AddNode and NodeByName, so it must be unique; the caption is only
// shown. The row captioned Contable, for example, is node Saldos and sets the Saldos flag.
const TRecalculationNode kRecalculationNodes[] = {
    {"Stocks", "Stocks", &TRecalculationChoice::Stocks},
    {"Compras", "Compras", &TRecalculationChoice::Compras},
    {"Ventas", "Ventas", &TRecalculationChoice::Ventas},
    {"Taller", "Taller", &TRecalculationChoice::Taller},
    {"Alquiler", "Alquiler", &TRecalculationChoice::Alquiler},
    {"Contable", "Saldos", &TRecalculationChoice::Saldos},
    {"Total Facturas", "TotalFacturas", &TRecalculationChoice::TotalFacturas},
    {"Importes con IVA", "ImportesConIVA", &TRecalculationChoice::ImportesConIVA},
};

} // namespace

void TkvGN091::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Recalcular"));
    for (const TRecalculationNode &node : kRecalculationNodes)
        DataSheet()
            ->AddNode(QString::fromUtf8(node.caption), QString::fromLatin1(node.name), ntBoolean)
            ->SetValue(false);
}

TRecalculationChoice TkvGN091::Choice() const
{
    TRecalculationChoice choice;
    for (const TRecalculationNode &node : kRecalculationNodes)
        choice.*node.group = DataSheet()->NodeByName(QString::fromLatin1(node.name))->GetValue().toBool();
    return choice;
}

void TkvGN091::Execute()
{
    ShowWarning(QStringLiteral(
        "Por favor pida a todos los usuarios de TALVO que salgan antes de continuar con este Recalculo. Gracias"));
    TfwConnection *connection = SessionConnection;
    if (!connection)
        Abort();
    {
        // The inner block ends the hourglass before the closing message appears. An exception from
        // the run skips both the message and CloseModule.
        TfwHourglass hourglass;
        RunRecalculation(Choice(), *connection);
    }
    ShowInformation(QStringLiteral("Recalculo Finalizado"));
    CloseModule();
}

} // namespace talvo
