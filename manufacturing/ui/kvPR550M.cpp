/*
 * Lists the time punches of a production order and sends the current one to a punch editor. One
 * punches object, built on the order header, serves both the selection and the editing.
 */
#include "manufacturing/ui/kvPR550M.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/OrderShopRecords.h"
#include "manufacturing/dmOTMarcajes.h"

namespace talvo::manufacturing {

TkvPR550M::TkvPR550M(QWidget *owner, bool embedded, QObject *master)
    : TkvProductionLinesWindow(owner, embedded, master)
{
}

void TkvPR550M::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    openHeader();
    // The window is the connection's parent, so Qt deletes it together with the window.
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_punches = new TProductionPunches(this, connection, m_header);
    showLines(QStringLiteral("Marcajes OT"),
        QStringLiteral("Operario;NombreOperario;FechaInicio;FechaFin;TipoTarea;Horas"),
        m_punches->Punches()->DataSet());
    SetCaptionFields(QStringLiteral("Numero"));
    SetEditMode(1);
    SetGridMode(1);
    QMenu *menu = AddMenu(QStringLiteral("&Marcaje"), QStringLiteral("MarcajeItem"));
    AddAction(QStringLiteral("Modificar"), menu, 0, -1, QStringLiteral("actModificar"), QString(),
        [this](QAction *) { ModifyPunch(); });
}

void TkvPR550M::selectLines()
{
    m_punches->SelectPunches();
}

void TkvPR550M::ModifyPunch()
{
    // EditPunch() supplies the key and decides when to call back; the lambda just opens the editor
    // with it.
    m_punches->EditPunch(
        [](const QVariantList &key) { OpenModuleWindow(QStringLiteral("TkvOT044"), QVariant(key), true); });
}

} // namespace talvo::manufacturing
