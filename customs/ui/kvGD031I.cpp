/*
 * Provides the shared base and the three grids for a container's inspections, irregularities and
 * billing lines. Each grid first calls SetUpContainer for the container and connection, then
 * creates its rows component and passes it to SetRows, which wires the data sets. Before a row is
 * inserted, edited or deleted, the container is posted through RepostContainer, with the grid's
 * reselection held back meanwhile. The inspection and billing grids also turn their open rows into
 * invoices or delivery notes, and read the rows again afterwards.
 */
#include "customs/ui/kvGD031I.h"

#include <QDateTime>
#include <QMenu>

#include "customs/CustomsQuestions.h"
#include "customs/GDAContainerLines.h"
#include "customs/dmGDA.h"
#include "customs/kvGD041.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::customs {

// ---- the common grid

int TkvGD031LinesBase::Numero() const
{
    // 0 means no container; RepostContainer relies on it to do nothing.
    if (!m_containers || !m_containers->Active() || m_containers->IsEmpty())
        return 0;
    return m_containers->Numero->AsInteger();
}

// False as well before SetRows has assigned the rows component.
bool TkvGD031LinesBase::HasRows() const
{
    return m_rows && m_rows->Active() && !m_rows->IsEmpty();
}

// Has to come first in a derived mfOnCreate: it runs the base creation and returns the connection
// for the rows component. With a container as master, its component and connection are shared;
// otherwise both are created here.
TfwConnection *TkvGD031LinesBase::SetUpContainer(const QString &caption)
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(caption);
    m_containers = qobject_cast<TdcGDAContenedores *>(Link()->Master.data());
    if (m_containers) {
        SetSharedMaster(true);
        return m_containers->Connection();
    }
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_containers = TfwDataComponent::Create<TdcGDAContenedores>(
        this, QStringLiteral("GDAContenedores"), connection, SessionContext());
    return connection;
}

// Needs the container component from SetUpContainer. The container is the main data set, so that
// its changes reach MainDataChange, while the grid shows the rows.
void TkvGD031LinesBase::SetRows(TfwDataComponent *rows, const QString &order, const QString &columns)
{
    m_rows = rows;
    m_order = order;
    DataSets()->Add(m_containers->DataSet());
    DataSets()->Add(rows->DataSet());
    SetMainDataSet(m_containers->DataSet());
    SetGridDataSet(rows->DataSet());
    SetDefaultColumns(columns);
    // Every row goes in after the container's own pending changes.
    rows->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        // Posts only when an edit is pending, unlike RepostContainer, which opens one if
        // necessary.
        if (m_containers->DataSet()->IsEditing())
            m_containers->Post();
    });
}

void TkvGD031LinesBase::LoadData()
{
    // With a master the container already stands on its record, so the key is used only without
    // one.
    if (!Link()->Master && Link()->KeyValue.isValid())
        m_containers->SelectByPK(FirstKeyValue(Link()->KeyValue).toInt());
    TfwModuleFormGrid::LoadData();
    Reselect();
}

void TkvGD031LinesBase::MainDataChange(dataset::Field *)
{
    // While the container is being reposted its change events must not reselect the rows, as that
    // would run a new query in the middle of the row's own insert, edit or delete.
    if (!m_reposting && Numero() != m_numero)
        Reselect();
}

void TkvGD031LinesBase::Reselect()
{
    m_numero = Numero();
    m_rows->SelectWhere(QStringLiteral("Numero"), 0, m_order, m_numero, QStringLiteral("="));
}

// Puts the container into edit mode if it is not, so that Post runs even when nothing was changed.
// An exception is passed on, and the calling event handler stops before its remaining steps.
void TkvGD031LinesBase::RepostContainer()
{
    if (Numero() == 0)
        return;
    m_reposting = true;
    try {
        if (!m_containers->DataSet()->IsEditing())
            m_containers->Edit();
        m_containers->Post();
    } catch (...) {
        // The flag is cleared on failure too; left set, it would keep the grid from ever following
        // the container again.
        m_reposting = false;
        throw;
    }
    m_reposting = false;
}

// ---- inspections

void TkvGD031I::mfOnCreate()
{
    TfwConnection *connection = SetUpContainer(QStringLiteral("Inspecciones (PDI)"));
    m_lines = TfwDataComponent::Create<TdcGDAInspecciones>(
        this, QStringLiteral("GDAInspecciones"), connection, SessionContext());
    SetRows(m_lines, QStringLiteral("Fecha"), QStringLiteral("Fecha;IDAgente;NombreAgente;Cant;Facturado;Comentario"));
    dataset::DataSet *ds = m_lines->DataSet();
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { RepostContainer(); });
    // Ties the new row to the current container. Fecha receives the time as well as the day, and
    // InvoiceInspections hands this full value to the billing.
    ds->setEvent(dataset::DataSetEvent::OnNewRecord, [this](dataset::DataSet &) {
        m_lines->Numero->setAsInteger(Numero());
        m_lines->Fecha->setAsDateTime(QDateTime::currentDateTime());
    });
    // The right is checked before the repost, so a refused change does not post the container.
    ds->setEvent(dataset::DataSetEvent::BeforeEdit, [this](dataset::DataSet &) {
        GDACheckInspectionChange(CurrentUserHoldsRestrictedAreaRight());
        RepostContainer();
    });
    ds->setEvent(dataset::DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        GDACheckInspectionChange(CurrentUserHoldsRestrictedAreaRight());
        RepostContainer();
        // The invoiced state is checked last, when the user's right has passed and the container
        // is saved. Any Facturado value other than 0 counts as invoiced.
        GDACheckInspectionDelete(true, m_lines->Facturado->AsInteger() != 0);
    });
}

// A closed or empty data set counts as fully invoiced. The scan moves the grid's current row: it
// stops on the first open inspection or runs to the end.
bool TkvGD031I::AllInvoiced() const
{
    dataset::DataSet *ds = m_lines->DataSet();
    if (!ds->Active())
        return true;
    for (ds->First(); !ds->Eof(); ds->Next())
        if (m_lines->Facturado->AsInteger() == 0)
            return false;
    return true;
}

// Saves first so that pending input is included. The dates of the open inspections are gathered
// before any billing, so the billing loop does not depend on the grid's position.
void TkvGD031I::InvoiceInspections()
{
    TfwHourglass hourglass;
    SaveChanges();
    QList<QDateTime> pending;
    dataset::DataSet *ds = m_lines->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        if (m_lines->Facturado->AsInteger() == 0)
            pending << m_lines->Fecha->AsDateTime();
    if (pending.isEmpty()) {
        ShowInformation(QStringLiteral("No hay nada pendiente de facturar por Inspecciones"));
        return;
    }
    if (!AskYes(WindowAsk(), QStringLiteral("¿Confirma la facturación de las Inspecciones?"), 1))
        return;
    // Inspections are billed from the oldest to the newest.
    std::sort(pending.begin(), pending.end());
    TpuFacturacion billing(nullptr, m_lines->Connection(), SessionContext(), WindowAsk());
    // An inspection of 14:35 is passed with midnight of its day as the first date and the exact
    // 14:35 as the second.
    for (const QDateTime &at : pending)
        billing.BillInspection(Numero(), QDateTime(at.date(), QTime(0, 0)), at);
    // Reads the rows again to show what the billing has changed.
    Reselect();
}

// ---- irregularities

void TkvGD031N::mfOnCreate()
{
    TfwConnection *connection = SetUpContainer(QStringLiteral("Irregularidades"));
    m_lines = TfwDataComponent::Create<TdcGDAIrregularidades>(
        this, QStringLiteral("GDAIrregularidades"), connection, SessionContext());
    SetRows(m_lines, QStringLiteral("Fecha"),
        QStringLiteral("Fecha;Operacion;Incidencia;Causa;AccionesARealizar;Comentario;"));
    dataset::DataSet *ds = m_lines->DataSet();
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { RepostContainer(); });
    ds->setEvent(dataset::DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { RepostContainer(); });
    ds->setEvent(dataset::DataSetEvent::OnNewRecord, [this](dataset::DataSet &) {
        m_lines->Numero->setAsInteger(Numero());
        m_lines->Fecha->setAsDateTime(QDateTime::currentDateTime());
    });
    // The container is saved first; the function that then answers the delete receives nothing
    // about the row.
    ds->setEvent(dataset::DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        RepostContainer();
        GDARefuseIrregularityDelete();
    });
}

// ---- billing lines

void TkvGD031F::mfOnCreate()
{
    TfwConnection *connection = SetUpContainer(QStringLiteral("Facturación"));
    m_lines = TfwDataComponent::Create<TdcGDAFacturacion>(
        this, QStringLiteral("GDAFacturacion"), connection, SessionContext());
    m_rules = new TpcGDALineasContenedor(this, connection, SessionContext());
    SetRows(m_lines, QStringLiteral("Linea"),
        QStringLiteral(
            "Descripcion;Fecha;DesdeFechaDeposito;HastaFechaDeposito;Bultos;Dias;Precio;Importe;Albaran;Comentario"));
    dataset::DataSet *ds = m_lines->DataSet();
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &set) {
        // The grid stays still while the container is saved.
        set.DisableControls();
        // Controls must be enabled again on both paths, or a failed save would leave the grid
        // frozen.
        try {
            RepostContainer();
        } catch (...) {
            set.EnableControls();
            throw;
        }
        set.EnableControls();
        // Read after the container is saved and kept for OnNewRecord, which builds the new line
        // from it.
        m_highest = m_rules->HighestLinea(Numero());
    });
    ds->setEvent(dataset::DataSetEvent::OnNewRecord, [this](dataset::DataSet &) {
        TpcGDALineasContenedor::NewHandLine(*m_lines, Numero(), m_highest, m_containers->Tarifa->AsString());
    });
    // The line is checked against the rules only after the container has been posted, and the same
    // goes for deleting.
    ds->setEvent(dataset::DataSetEvent::BeforeEdit, [this](dataset::DataSet &) {
        RepostContainer();
        m_rules->CheckLineChange(*m_lines);
    });
    ds->setEvent(dataset::DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        RepostContainer();
        m_rules->CheckLineDelete(*m_lines);
    });
    // Recalculates the amount only for lines of the kind kGDACalculoOtros; on others a change of
    // quantity or price leaves Importe alone. The decimals come from the active company's
    // settings.
    const auto amount = [this](dataset::Field &) {
        if (m_lines->Calculo->AsInteger() == kGDACalculoOtros)
            m_lines->Importe->setAsCurrency(GDAOtrosImporte(
                m_lines->Cantidad->AsFloat(), m_lines->Precio->AsFloat(), kvRegistroEmpresaActiva().Decimales));
    };
    m_lines->Cantidad->OnChange = amount;
    m_lines->Precio->OnChange = amount;
    QMenu *billing = AddMenu(QStringLiteral("Facturación"), QStringLiteral("MenuFacturacion"));
    // The card's own "Crear Albarán" command reaches the same method by name.
    AddAction(QStringLiteral("Crear Albarán"), billing, 0, -1, QStringLiteral("CrearAlbaranItem"), QString(),
        [this](QAction *) { CreateDeliveryNote(); });
    m_rules->InstallProductRule(*m_lines);
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_lines->Albaran))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { OpenDeliveryNote(); };
    // The casts give both fields one common type, which the initializer list needs.
    for (dataset::Field *f :
        {static_cast<dataset::Field *>(m_lines->Dias), static_cast<dataset::Field *>(m_lines->Bultos)})
        f->OnValidate = [this](dataset::Field &field) {
            GDACheckOtrosField(field.DisplayLabel(), field.AsFloat(), m_lines->Calculo->AsInteger());
        };
}

void TkvGD031F::OpenDeliveryNote()
{
    // A closed or empty grid and a number of only spaces all end as an empty string, and then no
    // window opens.
    const QString albaran
        = m_lines->Active() && !m_lines->IsEmpty() ? m_lines->Albaran->AsString().trimmed() : QString();
    if (!albaran.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvVE302"), albaran);
}

// A line is pending when it has no delivery note and its amount is not zero: 25.00 without a note
// gives false, while 0.00 without a note is passed over. The scan moves the current row.
bool TkvGD031F::NothingPending() const
{
    dataset::DataSet *ds = m_lines->DataSet();
    if (!ds->Active())
        return true;
    for (ds->First(); !ds->Eof(); ds->Next())
        if (m_lines->Albaran->AsString().trimmed().isEmpty() && m_lines->Importe->AsCurrency() != Currency())
            return false;
    return true;
}

// The date comes from the rules component rather than from the grid's rows, so pending input is
// saved before asking for it. No date means there is nothing to put on a note.
void TkvGD031F::CreateDeliveryNote()
{
    TfwHourglass hourglass;
    SaveChanges();
    const std::optional<QDate> date = m_rules->PendingNoteDate(Numero());
    if (!date) {
        ShowInformation(QStringLiteral("No hay nada pendiente de crear albarán"));
        return;
    }
    if (!AskYes(WindowAsk(), QStringLiteral("¿Confirma la creación del albarán?"), 1))
        return;
    TpuFacturacion billing(nullptr, m_lines->Connection(), SessionContext(), WindowAsk());
    billing.CreateDeliveryNotesInTransaction(Numero(), QDateTime(*date, QTime(0, 0)));
    // Reached only if the creation has not thrown.
    billing.ShowDeliveryNotes();
    Reselect();
}

} // namespace talvo::customs
