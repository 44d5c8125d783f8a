/*
 * Holds the windows that list things belonging to a project: two editable grids, for products and
 * for links, and two report windows. The grids share a base that takes the project from the opener
 * or makes its own, then ties the detail rows to it. Each grid's creation follows the same order:
 * open a connection, bind the project, create the rows, attach the rules, bind the rows. On
 * loading, the project is settled first and the rows follow it.
 */
#include "workorders/ui/kvPY006.h"

#include <QCoreApplication>
#include <QMenu>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/Routines.h"
#include "workorders/ProjectLines.h"
#include "workorders/ProjectListing.h"
#include "workorders/ProjectTransfers.h"
#include "workorders/ui/kvPY015.h"

namespace talvo::workorders {

// Settles which project component is the master and must run before bindRows(), which uses it. The
// link's master is taken when it really is a TdcProyectos; with no master, or one of another type,
// the cast gives null and the window creates its own on `connection`.
TdcProyectos *TkvProjectRowsGrid::bindProject(TfwConnection *connection)
{
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    auto *given = qobject_cast<TdcProyectos *>(Link()->Master.data());
    m_shared = given != nullptr;
    if (m_shared) {
        m_project = given;
        SetSharedMaster(true);
    } else {
        m_project
            = TfwDataComponent::Create<TdcProyectos>(this, QStringLiteral("Proyectos"), connection, SessionContext());
    }
    return m_project;
}

void TkvProjectRowsGrid::bindRows(TfwDataComponent *rows)
{
    m_rows = rows;
    DataSets()->Add(m_project->DataSet());
    DataSets()->Add(rows->DataSet());
    // The project is the main dataset and the rows are the grid's, in step with NavigateRecord(),
    // which moves between projects and not between rows.
    SetMainDataSet(m_project->DataSet());
    SetGridDataSet(rows->DataSet());
}

void TkvProjectRowsGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared project already stands on the opener's row and is not selected again. An own one is
    // selected by the link key; without a usable key it is left as it is.
    if (!m_shared) {
        const QVariant key = FirstKeyValue(Link()->KeyValue);
        if (key.isValid() && !key.isNull())
            m_project->SelectByPK(key);
    }
    // The rows are loaded only for an open project, and after the selection above, so that they
    // belong to the right one.
    if (m_project->Active())
        m_rows->MasterChanged();
}

void TkvProjectRowsGrid::NavigateRecord(int direction)
{
    if (!m_project->Navigate(direction))
        WarningBeep();
}

void TkvPY006::mfOnCreate()
{
    TkvProjectRowsGrid::mfOnCreate();
    // Each window has a connection of its own, with the window as parent, and opens it before
    // creating data components on it.
    auto *connection = new TfwConnection(this);
    connection->Open();
    TdcProyectos *project = bindProject(connection);
    auto *rows = TfwDataComponent::Create<TdcProyectosProductos>(
        this, QStringLiteral("ProyectosProductos"), connection, SessionContext());
    m_rules = new TProjectProductRules(project, rows, connection);
    m_rules->Attach();
    bindRows(rows);
    SetModuleCaption(rows->GetCaption());
    SetDefaultColumns(QStringLiteral("Producto;CALNombreProducto;Unidades;Cantidad;Precio;Dto1;Comentario"));
    dataset::DataSet *ds = rows->DataSet();
    if (TfwFieldAnnex *annex = FieldAnnexOf(ds->FieldByName(QStringLiteral("Comentario"))))
        annex->OnButtonClick = [ds](TfwFieldAnnex &) { ShowFieldTextForm(ds, QStringLiteral("Comentario"), true); };
    SetFieldPopup(*this, rows->Producto, {{QStringLiteral("Ficha"), [rows] {
                                               // An empty product code opens no card.
                                               if (!rows->Producto->AsString().isEmpty())
                                                   OpenModuleWindow(
                                                       QStringLiteral("TkvPR002"), rows->Producto->Value());
                                           }}});
}

void TkvPY008::mfOnCreate()
{
    TkvProjectRowsGrid::mfOnCreate();
    auto *connection = new TfwConnection(this);
    connection->Open();
    TdcProyectos *project = bindProject(connection);
    auto *rows = TfwDataComponent::Create<TdcProyectosVinculos>(
        this, QStringLiteral("ProyectosVinculos"), connection, SessionContext());
    // The rules need both project and rows, so they are created after the two and attached before
    // the rows are bound to the grid.
    m_rules = new TProjectLinkRules(project, rows);
    m_rules->Attach();
    bindRows(rows);
    SetModuleCaption(rows->GetCaption());
    SetDefaultColumns(QStringLiteral("Nombre;Tipo;Vinculo"));
    QMenu *menu = AddMenu(QStringLiteral("&Vínculos"), QStringLiteral("VinculosItem"));
    AddAction(QStringLiteral("&Abrir"), menu, 0, -1, QStringLiteral("AbrirItem"), QString(),
        [this](QAction *) { OpenLink(); });
    AddAction(QStringLiteral("Adjun&tar Documento..."), menu, 0, -1, QStringLiteral("AdjuntarItem"), QString(),
        [this](QAction *) { AttachDocument(); });
    SetFieldPopup(*this, rows->Vinculo,
        {{QStringLiteral("&Abrir Vínculo"), [this] { OpenLink(); }},
            {QStringLiteral("Adjun&tar Documento..."), [this] { AttachDocument(); }}});
}

void TkvPY008::OpenLink()
{
    m_rules->OpenLink();
}

// Works out the folder where the file dialog starts, asks for a file and hands the answer to the
// rules. No answer and an empty one are treated alike: nothing is attached.
void TkvPY008::AttachDocument()
{
    TfwHourglass hourglass;
    const QString folder = ProjectLinksStartFolder(CompanyFolder(QString::fromLatin1(kLinkedFilesFolderParameter)),
        QCoreApplication::applicationDirPath(), CurrentCompany);
    const std::optional<QString> chosen = AskFileInWindow(m_rules->AttachRequest(folder));
    if (chosen && !chosen->isEmpty())
        m_rules->AttachDocument(*chosen);
}

void TkvPY022::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cuadre Traspasos"));
    auto *report = new kvPY022::TqrCuadreTraspasos(SessionContext(), this);
    // The report opens windows and shows messages through these two functions, which are set
    // before SetReport() takes it. The true asks OpenProjectWindow to ignore filter errors.
    report->OpenDetail = [](const customers::TCustomerExplorerDetail &detail) { OpenProjectWindow(detail, true); };
    report->Inform = [](const QString &text) { ShowInformation(text); };
    SetReport(report);
}

void TkvPY020::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Proyectos"));
    SetReport(new kvPY020::TqrProyectos(SessionContext(), this));
}

} // namespace talvo::workorders
