/*
 * Fills two grids for one production order, incidence notes and hours worked, by the same steps:
 * open the header, build the records object on it, show its rows. selectLines() then has that
 * object select them.
 */
#include "manufacturing/ui/kvPR550I.h"

#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "manufacturing/OrderShopRecords.h"
#include "manufacturing/dmProduccionMaquinas.h"

namespace talvo::manufacturing {

TkvPR550I::TkvPR550I(QWidget *owner, bool embedded, QObject *master)
    : TkvProductionLinesWindow(owner, embedded, master)
{
}

void TkvPR550I::mfOnCreate()
{
    // The qualified call goes straight to TfwModuleFormGrid, not through the immediate base
    // TkvProductionLinesWindow; openHeader() must follow before m_header is handed to the records.
    TfwModuleFormGrid::mfOnCreate();
    openHeader();
    m_records = new TProductionIncidences(this, m_header, TProductionRights::OfSession());
    m_records->Ask = WindowAsk();
    showLines(QStringLiteral("Incidencias"), QStringLiteral("Fecha;Incidencia"), m_records->Rows()->DataSet());
}

void TkvPR550I::selectLines()
{
    m_records->SelectRows();
}

TkvPR550H::TkvPR550H(QWidget *owner, bool embedded, QObject *master)
    : TkvProductionLinesWindow(owner, embedded, master)
{
}

void TkvPR550H::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    openHeader();
    m_records = new TProductionHours(this, m_header, TProductionRights::OfSession());
    m_records->Ask = WindowAsk();
    showLines(QStringLiteral("Horas Producción"),
        QStringLiteral("Fecha;Seccion;HoraInicio;HoraFin;TotalHoras;NumeroOperarios;NombreOperarios"),
        m_records->Rows()->DataSet());
}

void TkvPR550H::selectLines()
{
    m_records->SelectRows();
}

} // namespace talvo::manufacturing
