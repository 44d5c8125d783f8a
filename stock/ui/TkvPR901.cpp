/*
 * Rebuilds the stock summary views. Execute passes six operations to one helper and
 * RegenerateRentalStock passes only the rental one. The helper runs them one after another on a
 * connection that lives just for that call, then tells the user that the work is done.
 */
#include "stock/ui/TkvPR901.h"

#include <QPushButton>
#include <initializer_list>

#include "framework/data/fwDB.h"
#include "framework/forms/core/fwMessages.h"
#include "shell/core/ViewRegeneration.h"

namespace talvo {

namespace {

// Runs the operations in order on a new connection, closed afterwards.
void regenerateOnOwnConnection(std::initializer_list<TViewRegeneration> operations)
{
    TfwConnection connection;
    connection.Open();
    // An exception from one operation leaves the loop, so the operations after it do not run and
    // the completion message is not shown.
    for (TViewRegeneration operation : operations)
        RunViewRegeneration(operation, connection);
    connection.Close();
    ShowInformation(QStringLiteral("Proceso Finalizado Correctamente."));
}

} // namespace

TkvPR901::TkvPR901(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Recalcular Stocks"));
}

void TkvPR901::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Iniciar Regeneración"));
}

void TkvPR901::Execute()
{
    regenerateOnOwnConnection({TViewRegeneration::RegenerateStockView, TViewRegeneration::RegeneratePendingToServeView,
        TViewRegeneration::RegeneratePendingToReceiveView, TViewRegeneration::RegenerateMFSStockView,
        TViewRegeneration::RegenerateProductionViews, TViewRegeneration::RegenerateRentalStockView});
}

void TkvPR901::RegenerateRentalStock()
{
    regenerateOnOwnConnection({TViewRegeneration::RegenerateRentalStockView});
}

} // namespace talvo
