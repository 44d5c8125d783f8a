/*
 * Keeps the rows of one order table in step with the production order header and guards their
 * changes. When the header moves, OnMasterChange selects the rows again; before a row is inserted,
 * edited or deleted, the order's state is checked and the header re-posted. The m_reposting flag
 * links the two paths, so that the re-post does not trigger a new selection. The punches follow
 * the header in the same way but without the change guards.
 */
#include "manufacturing/OrderShopRecords.h"

#include <QScopedValueRollback>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "manufacturing/dmOTMarcajes.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

const QString kShopRecordsNotLaunched = QStringLiteral("O.P. NO LANZADA");
const QString kShopRecordsRestricted = QStringLiteral("Acceso Restringido a esta O.P.");

} // namespace

TOrderShopRecords::TOrderShopRecords(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights,
    TfwDataComponent *rows, bool dateOnly)
    : QObject(owner)
    , m_header(header)
    , m_rows(rows)
    , m_rights(rights)
    , m_dateOnly(dateOnly)
{
    // The companions are created without an owner; this makes the object their parent, so they are
    // deleted with it.
    m_rows->setParent(this);
    m_rows->SetMasterDataSet(header->DataSet());
    m_rows->OnMasterChange = [this](TfwDataComponent &) {
        // Selecting again during a re-post would replace the rows just as one of them is about to
        // change. A Tag of 1 on the header's data set also holds the selection back.
        if (!m_reposting && !m_rows->Reposting() && m_header->DataSet()->Tag() != 1)
            SelectRows();
    };
    installEvents();
}

TOrderShopRecords::~TOrderShopRecords() = default;

void TOrderShopRecords::SelectRows()
{
    if (!m_header->Active())
        return;
    const bool hidden = m_header->AccesoRestringido->AsInteger() == 1 && !m_rights.AccesoAreasRestingidas;
    // For a hidden order the selection still runs, with two blanks as the number, so that the rows
    // of the order shown before do not stay in view.
    const QString numero = hidden ? QStringLiteral("  ") : m_header->Numero->AsString();
    m_rows->SelectWhere(
        m_rows->Company(), QStringLiteral("Numero"), 0, QStringLiteral("Fecha"), numero, QStringLiteral("="));
    if (hidden)
        Tell(Ask, kShopRecordsRestricted, TfwRuleLook::Information);
}

// The state is tested first, so a planned order is refused before its header is touched. The
// rollback object resets the flag even if RepostMaster throws; a flag left on would stop the rows
// from following the header.
void TOrderShopRecords::beforeChange()
{
    if (m_header->Estado->AsInteger() == poPlanificada)
        RaiseStop(kShopRecordsNotLaunched);
    const QScopedValueRollback<bool> reposting(m_reposting, true);
    m_rows->RepostMaster();
}

void TOrderShopRecords::installEvents()
{
    using dataset::DataSetEvent;
    dataset::DataSet *ds = m_rows->DataSet();
    for (DataSetEvent event : {DataSetEvent::BeforeInsert, DataSetEvent::BeforeEdit, DataSetEvent::BeforeDelete})
        ds->setEvent(event, [this](dataset::DataSet &) { beforeChange(); });
    m_rows->OnNewRecord = [this](TfwDataComponent &rows) {
        const QDateTime now = Now ? Now() : QDateTime::currentDateTime();
        dataset::Field *fecha = rows.DataSet()->FindField(QStringLiteral("Fecha"));
        // With m_dateOnly, a row created at 14:25 is stored as 00:00 of the same day.
        fecha->setValue(m_dateOnly ? QDateTime(now.date(), QTime(0, 0)) : now);
    };
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        // A header still being edited is posted first, so the row is not saved ahead of its order.
        if (m_header->IsEditing())
            m_header->Post();
    });
}

TProductionIncidences::TProductionIncidences(
    QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights)
    : TOrderShopRecords(owner, header, rights,
        header->CreateCompanion<TdcOrdenesProduccionIncidencias>(nullptr, QStringLiteral("Incidencias")), false)
{
}

TdcOrdenesProduccionIncidencias *TProductionIncidences::Rows() const
{
    // The cast holds because the constructor passes a component of exactly this type to the base.
    return static_cast<TdcOrdenesProduccionIncidencias *>(Component());
}

TProductionHours::TProductionHours(QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights)
    : TOrderShopRecords(owner, header, rights,
        header->CreateCompanion<TdcOrdenesProduccionHoras>(nullptr, QStringLiteral("Horas")), true)
{
}

TdcOrdenesProduccionHoras *TProductionHours::Rows() const
{
    return static_cast<TdcOrdenesProduccionHoras *>(Component());
}

// ---- punches

TProductionPunches::TProductionPunches(QObject *owner, TfwConnection *connection, TdcOrdenesProduccionCab *header)
    : QObject(owner)
    , m_header(header)
{
    m_punches
        = TfwDataComponent::Create<TdcOTMarcajes>(this, QStringLiteral("Marcajes"), connection, header->Context());
    m_punches->SetMasterDataSet(header->DataSet());
    m_punches->OnMasterChange = [this](TfwDataComponent &) { SelectPunches(); };
}

TProductionPunches::~TProductionPunches() = default;

void TProductionPunches::SelectPunches()
{
    if (!m_header->Active())
        return;
    m_punches->SelectWhere(m_punches->Company(), QStringLiteral("OP"), 0, QStringLiteral("FechaInicio"),
        m_header->Numero->AsString(), QStringLiteral("="));
}

void TProductionPunches::EditPunch(const std::function<void(const QVariantList &key)> &editor)
{
    if (!m_punches->Active() || m_punches->IsEmpty())
        return;
    // The key is copied before the editor runs, because the new selection replaces the current
    // row. Its values follow the field order given to Locate below. The punches are read again
    // even when no editor is given.
    const QVariantList key {m_punches->Operario->Value(), m_punches->FechaInicio->Value()};
    if (editor)
        editor(key);
    SelectPunches();
    m_punches->DataSet()->Locate(QStringLiteral("Operario;FechaInicio"), key);
}

} // namespace talvo
