/*
 * Sets up the small maintenance windows of the rental area, each a thin layer over a shared base
 * class. An mfOnCreate runs the base version first, then builds the data component or report and
 * hands it over together with captions and field names. The LoadData overrides likewise let the
 * base load first and then act on the rows that are there. The service card and its finder refer
 * to each other by class name in a string, so renaming either class means changing the other's
 * set-up too. Table windows use OwnConnection(), the card opens a connection of its own, and the
 * finder reads over SessionConnection.
 */
#include "rental/ui/kvAL016.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/RentalCardRules.h"
#include "rental/RentalListings.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::rental {

TkvAL016::TkvAL016(QWidget *owner, bool embedded, QObject *master)
    : TkvALTableGrid(owner, embedded, master)
{
}

void TkvAL016::mfOnCreate()
{
    TkvALTableGrid::mfOnCreate();
    SetUpTable(TfwDataComponent::Create<TdcALProductosTablaCaracteristicas>(
                   this, QStringLiteral("ALProductosTablaCaracteristicas"), OwnConnection(), SessionContext()),
        QStringLiteral("Tabla Características Alquiler"), QStringLiteral("Codigo"), QStringLiteral("Codigo"));
}

TkvAL017::TkvAL017(QWidget *owner, bool embedded, QObject *master)
    : TkvALTableGrid(owner, embedded, master)
{
}

void TkvAL017::mfOnCreate()
{
    TkvALTableGrid::mfOnCreate();
    SetUpTable(TfwDataComponent::Create<TdcALProductosTablaAccesorios>(
                   this, QStringLiteral("ALProductosTablaAccesorios"), OwnConnection(), SessionContext()),
        QStringLiteral("Tabla Accesorios Alquiler"), QStringLiteral("Codigo"), QStringLiteral("Codigo"));
}

TkvAL020::TkvAL020(QWidget *owner, bool embedded, QObject *master)
    : TkvALTableGrid(owner, embedded, master)
{
}

void TkvAL020::mfOnCreate()
{
    TkvALTableGrid::mfOnCreate();
    SetUpTable(TfwDataComponent::Create<TdcALContadores>(
                   this, QStringLiteral("ALContadores"), OwnConnection(), SessionContext()),
        QStringLiteral("Tabla Contadores Medición"),
        QStringLiteral("Codigo;Descripcion;Tipo;CodProducto;CantIncluida;FrarPorTramosDe;"), QStringLiteral("Codigo"));
}

// Runs the offer on each load that finds the table empty, so a user who declines is asked again
// the next time.
void TkvAL020::LoadData()
{
    TkvALTableGrid::LoadData();
    // One existing row is enough to skip the samples, which keeps them from being mixed with meter
    // types already entered.
    if (!Table()->IsEmpty())
        return;
    if (!ConfirmYes(EmptyTableQuestion(ModuleCaption())))
        return;
    // Created after the question has been answered, so the busy cursor covers the loading and not
    // the dialog.
    TfwHourglass hourglass;
    LoadSampleMeterTypes(*Table());
}

TkvAL021::TkvAL021(QWidget *owner, bool embedded, QObject *master)
    : TkvALCard(owner, embedded, master)
{
}

// The connection has to be open before the two components are built on it. Both are of the same
// type, but m_services holds the record on the card while m_check is for looking codes up, so a
// lookup does not move the card.
void TkvAL021::mfOnCreate()
{
    TkvALCard::mfOnCreate();
    SetModuleCaption(QStringLiteral("Servicios Alquiler"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_services
        = TfwDataComponent::Create<TdcALServicios>(this, QStringLiteral("ALServicios"), m_connection, SessionContext());
    m_check = TfwDataComponent::Create<TdcALServicios>(
        this, QStringLiteral("ALServiciosExiste"), m_connection, SessionContext());
    SetUpCard(m_services, m_check, m_services->Codigo, QStringLiteral("TkvAL022"));
    m_services->Ask = WindowAsk();
    AddNewMenu(QStringLiteral("Nuevo"));
    // The group is worked out at the moment a record is started, so each new service gets the
    // value valid then.
    m_services->DataSet()->setEvent(dataset::DataSetEvent::OnNewRecord,
        [this](dataset::DataSet &) { m_services->GrupoContable->setAsString(ProductAccountingGroup(*m_services)); });
    // The handler above covers only the start of a record; this covers a group that is empty by
    // the time the record is posted.
    FillEmptyAccountingGroupBeforePost(*m_services, *m_services->GrupoContable);
}

// Keeps the message bar in step with the current service. Without a row an empty text is passed,
// so the bar does not go on showing the previous record's message.
void TkvAL021::DataChanged()
{
    TkvALCard::DataChanged();
    // Active is tested first, so a closed set is not asked for its state. An open edit counts as a
    // row even if the set reports itself empty, as with the first service being entered.
    const bool hasRow = m_services->Active() && (m_services->IsEditing() || !m_services->IsEmpty());
    ShowMessageBar(hasRow ? m_services->MessageBarText() : QString());
}

TkvAL022::TkvAL022(QWidget *owner, bool embedded, QObject *master)
    : TkvALFind(owner, embedded, master)
{
}

void TkvAL022::mfOnCreate()
{
    TkvALFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Servicios Alquiler"));
    SetUpFind(TfwDataComponent::Create<TdcALServicios>(
                  this, QStringLiteral("ALServicios"), SessionConnection, SessionContext()),
        QStringLiteral("TkvAL021"),
        {QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Comentario")});
    TfwInputField *status = Options().Add(QStringLiteral("Estatus"), QStringLiteral("Estatus"), TfwInputField::vtList);
    status->GetItems() << QStringLiteral("Solo Activos") << QStringLiteral("Todos");
    status->SetValue(0);
}

void TkvAL022::AddFixedFilters()
{
    const TfwInputField *status = Options().FindField(QStringLiteral("Estatus"));
    if (!status || status->GetValue().toInt() == 0)
        RunMaker()->Filters().Add(Table()->TableName(), QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
}

TkvAL025::TkvAL025(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleLinesReport(owner, embedded, master)
{
}

void TkvAL025::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Servicios Alquiler"));
    SetReport(new TqrALServicios(SessionContext(), this));
}

TkvAL080::TkvAL080(QWidget *owner, bool embedded, QObject *master)
    : TkvALTableGrid(owner, embedded, master)
{
}

void TkvAL080::mfOnCreate()
{
    TkvALTableGrid::mfOnCreate();
    SetUpTable(TfwDataComponent::Create<TdcRHCalendarioFiestas>(
                   this, QStringLiteral("RHCalendarioFiestas"), OwnConnection(), SessionContext()),
        QStringLiteral("Calendario Fiestas"), QStringLiteral("Fecha;Descripcion"), QStringLiteral("Fecha"));
}

// The rows must be loaded before one can be picked. The date is read on each load, so a window
// kept open overnight moves on when it is loaded again.
void TkvAL080::LoadData()
{
    TkvALTableGrid::LoadData();
    PositionOnToday(*Table(), QDate::currentDate());
}

} // namespace talvo::rental
