/*
 * Shows the amortisation schedule of one fixed asset in a grid and posts the accounting entry of
 * the row the grid stands on. The asset is either the component that opened the window, whose
 * connection is then shared, or one the window creates and loads itself. Changes of the asset's
 * dataset arrive through a DataSource and rerun Recalculate, which fills the table behind the grid
 * and moves it to the first pending row. GenerateEntry works on that current row and recalculates
 * after posting.
 */
#include "accounting/ui/kvLDG516C.h"

#include <QMenu>
#include <QPainter>
#include <QVariantList>

#include "accounting/dmLDGCentros.h"
#include "accounting/kvLDGAsientoInmovilizado.h"
#include "accounting/kvLDGCuadroAmortizacion.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

TkvLDG516C::TkvLDG516C(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvLDG516C::~TkvLDG516C() = default;

void TkvLDG516C::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cuadro Amortización"));
    // The cast gives null for a missing master as well as for one of another type, so both cases
    // fall to the window's own asset.
    if (auto *shared = qobject_cast<TdcLDGInmovilizado *>(Link()->Master.data())) {
        m_asset = shared;
        m_connection = shared->Connection();
    } else {
        m_connection = new TfwConnection(this);
        m_connection->Open();
        m_asset = TfwDataComponent::Create<TdcLDGInmovilizado>(
            this, QStringLiteral("CuadroInmovilizado"), m_connection, SessionContext());
        // LoadData positions only an asset owned by the window; a shared one stays on the record
        // its owner chose.
        m_ownAsset = true;
    }
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    m_schedule = new TLDGCuadroAmortizacion(this);
    m_schedule->Ask = WindowAsk();
    // The asset's connection: the entry and the asset's progress are one unit.
    m_entry = new TAsientoInmovilizado(this, m_connection);
    m_entry->Ask = WindowAsk();
    SetGridDataSet(m_schedule->Table());
    SetDefaultColumns(QStringLiteral("Periodo;ValorPendiente;CuotaAmortizada;AmortizacionAcumulada;PorcAcumulado"));
    SetGridMode(1);
    TfwDBGrid *grid = Grid();
    // With default drawing off, drawCell has to paint the text itself.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawCell(g, p, r, column); };
    m_assetSource = new dataset::DataSource(this);
    m_assetSource->setDataSet(m_asset->DataSet());
    // NavigateRecord only moves the asset, so the schedule follows it through this signal.
    connect(m_assetSource, &dataset::DataSource::dataChange, this,
        [this](dataset::Field *) { guarded([this] { Recalculate(); }); });
    QMenu *entry = AddMenu(QStringLiteral("Asiento"), QStringLiteral("AsientoItem"));
    AddAction(QStringLiteral("Generar Asiento"), entry, 0, -1, QStringLiteral("GenerarAsientoItem"), QString(),
        [this](QAction *) { GenerateEntry(); });
}

void TkvLDG516C::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (m_ownAsset && HasLinkKey()) {
        bool ok = false;
        // A key that is not a number selects nothing; Recalculate then works with whatever the
        // asset holds.
        const int code = FirstKeyValue(Link()->KeyValue).toString().toInt(&ok);
        if (ok)
            m_asset->SelectByPK(code);
    }
    Recalculate();
}

void TkvLDG516C::Recalculate()
{
    // Without an asset record the rows of the previous one must not stay in the grid.
    if (!m_asset->Active() || m_asset->IsEmpty()) {
        m_schedule->Table()->EmptyTable();
        return;
    }
    TfwHourglass hourglass;
    m_schedule->Calculate(*m_asset);
    m_schedule->GoToFirstPending();
    UpdateCaption();
}

void TkvLDG516C::GenerateEntry()
{
    if (m_schedule->IsEmpty())
        return;
    // A row no longer pending may be posted again, but under a question that names the repetition.
    const QString question = m_schedule->CurrentPendiente()
        ? QStringLiteral("¿Crear Asiento?")
        : QStringLiteral("¿Confirma la Repetición del Asiento de esta Amortización?");
    if (!ConfirmYes(question))
        return;
    // The row's values are read before Recalculate, which moves the table to the first pending
    // row. When no entry is created, the schedule stays untouched and no card opens.
    if (!m_entry->CreateEntry(
            *m_asset, m_schedule->CurrentCuota(), m_schedule->CurrentValorPendiente(), m_schedule->CurrentFecha()))
        return;
    // The asset's change recomputes the schedule; a repeated period leaves it as it was.
    Recalculate();
    OpenModuleWindow(QStringLiteral("TkvLDG521"), QVariantList {m_entry->Ejercicio(), m_entry->Numero()});
}

void TkvLDG516C::NavigateRecord(int direction)
{
    if (!m_asset->Navigate(direction))
        WarningBeep();
}

void TkvLDG516C::drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    // The painted row is the table's read position.
    dataset::Field *pending = m_schedule->Table()->FindField(QStringLiteral("Pendiente"));
    // Rows that are not pending are written in grey; the others keep the painter's own pen.
    if (pending && !m_schedule->Table()->IsEmpty() && !pending->AsBoolean())
        painter.setPen(GridQColor(colors::clGray));
    grid.DrawCellText(painter, rect, column);
}

void RegisterAssetScheduleWindow()
{
    RegisterModuleClass<TkvLDG516C>(
        QStringLiteral("TkvLDG516C"), {TfwModuleAccess::Catalogue, QStringLiteral("LDG516"), QString()});
}

} // namespace talvo
