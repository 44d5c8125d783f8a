/*
 * Duplicates the delivery note named by the link key to the date, series, centre and company read
 * from the option nodes. mfOnCreate adds those nodes and makes the duplicator, so loading, saving
 * and executing depend on it. Run delivers the new number through m_newNumber; a failure shows the
 * incidences and closes with cancel.
 */
#include "sales/ui/kvVE302DU.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "sales/DeliveryNoteDuplicate.h"
#include "sales/ui/SalesDuplicateSheet.h"

namespace talvo::sales {

TkvVE302DU::TkvVE302DU(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvVE302DU::~TkvVE302DU() = default;

void TkvVE302DU::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Duplicar Albarán Venta"));
    SetButtonsKind(reports::bkDialog);
    AddDuplicateNodes(DataSheet());
    m_duplicate = std::make_unique<TDeliveryNoteDuplicate>(
        nullptr, SessionConnection, CurrentCompany, CurrentUserId, CurrentUserRights().groupName);
}

void TkvVE302DU::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    LoadDuplicateTarget(DataSheet(), *this);
}

void TkvVE302DU::SaveUserData()
{
    reports::TfwModuleOptionsForm::SaveUserData();
    SaveDuplicateTarget(DataSheet(), *this);
}

void TkvVE302DU::Execute()
{
    const TDuplicateTarget target = ReadDuplicateTarget(DataSheet());
    TDeliveryNoteDuplicateRequest request {.Numero = Link()->KeyValue.toString(),
        .Fecha = target.Fecha,
        .SerieDestino = target.SerieDestino,
        .Centro = target.Centro,
        .EmpresaDestino = target.EmpresaDestino};
    bool done = false;
    {
        TfwHourglass hourglass;
        done = m_duplicate->Run(request, m_newNumber);
    }
    if (!done) {
        m_duplicate->Incidences()->Show();
        CloseWithModalResult(this, mrCancel);
        return;
    }
    // The result is set before the window closes, so the caller finds the number as soon as the
    // modal call ends.
    Link()->ResultValue = m_newNumber;
    const int targetCompany = m_duplicate->TargetCompany(request);
    CloseWithModalResult(this, mrOk);
    // The message replaces the card only for another company. In company 1, a target that resolves
    // to 3 gives the message, while a target of 1, or EmpresaDestino 0, goes on to open the new
    // card.
    if (request.EmpresaDestino != 0 && targetCompany != int(CurrentCompany)) {
        ShowInformation(QStringLiteral("Se ha creado el Albarán: ") + m_newNumber + QStringLiteral(" en la Empresa: ")
            + QString::number(targetCompany));
        return;
    }
    OpenDuplicatedCard(QStringLiteral("TkvVE302"), m_newNumber, true);
}

} // namespace talvo::sales
