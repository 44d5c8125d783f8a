/*
 * Keeps a project's product rows and link rows in step with the project. Attach makes the project
 * the master of the rows, selects them again whenever it changes, and has a project under edit
 * posted before a row is inserted or posted. A typed product is first validated, which leaves it
 * selected, and its unit and price are then copied into the row. Link rows can be opened or given
 * a file; AttachRequest prepares the file dialog and AttachDocument stores the choice.
 */
#include "workorders/ProjectLines.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwExecut.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo::workorders {

namespace {

// The value AttachDocument stores in Tipo, which OpenLink later hands to OpenByKind.
constexpr int kLinkDocument = 1;

// Before a row is inserted or posted its project is saved.
void saveProjectBeforeRows(TdcProyectos *project, TfwDataComponent *rows)
{
    using E = dataset::DataSetEvent;
    // Both events are needed: the project may be edited again between starting a row and posting
    // it. The handler keeps the plain pointer, so the project must outlive these events.
    for (E event : {E::BeforeInsert, E::BeforePost})
        rows->DataSet()->setEvent(event, [project](dataset::DataSet &) { PostProjectFirst(*project); });
}

} // namespace

void PostProjectFirst(TdcProyectos &project)
{
    // In any other state there is nothing pending, and the call does nothing.
    const dataset::DataSetState s = project.DataSet()->State();
    if (s == dataset::DataSetState::Edit || s == dataset::DataSetState::Insert)
        project.Post();
}

TProjectProductRules::TProjectProductRules(
    TdcProyectos *project, TdcProyectosProductos *rows, TfwConnection *connection)
    : QObject(rows)
    , m_project(project)
    , m_rows(rows)
    , m_products(TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, rows->Context()))
{
}

void TProjectProductRules::Attach()
{
    m_rows->ShowProductTexts = true;
    m_rows->SetMasterDataSet(m_project->DataSet());
    m_rows->OnMasterChange = [this](TfwDataComponent &) { Select(); };
    saveProjectBeforeRows(m_project, m_rows);
    // An empty code skips the check, so the product of a row can be cleared.
    m_rows->Producto->OnValidate = [this](dataset::Field &f) {
        if (!f.AsString().isEmpty())
            ValidateProduct(f.AsString());
    };
    m_rows->Producto->OnChange = [this](dataset::Field &) { ProductChanged(); };
}

void TProjectProductRules::Select()
{
    // In these rows Codigo holds the project's code and the product is in Producto; the link rows
    // call the project Proyecto.
    m_rows->SelectWhere(
        QStringLiteral("Codigo"), 0, QStringLiteral("Producto"), m_project->Codigo->Value(), QStringLiteral("="));
}

void TProjectProductRules::ValidateProduct(const QString &code)
{
    // A validation set off while another is running returns at once.
    if (m_checking)
        return;
    TfwHourglass hourglass;
    m_checking = true;
    try {
        m_products->SelectByPKOrRaise(code);
        m_products->CheckUseInDocument();
    } catch (...) {
        // Without this reset one refused code would switch off the check for later ones. The
        // exception goes on so that the value is refused.
        m_checking = false;
        throw;
    }
    m_checking = false;
}

void TProjectProductRules::ProductChanged()
{
    const QString code = m_rows->Producto->AsString();
    if (code.isEmpty())
        return;
    // Validation usually leaves the product selected, so it is read again only if the code
    // differs, ignoring case: "ab1" matches "AB1". An unknown product leaves unit and price as
    // they were.
    if (m_products->IsEmpty() || m_products->Codigo->AsString().compare(code, Qt::CaseInsensitive) != 0)
        if (!m_products->SelectByPK(code) || m_products->IsEmpty())
            return;
    // Overwrites what the row had, including a price typed by hand.
    m_rows->UnidadMedida->setValue(m_products->UnidadMedidaBase->Value());
    m_rows->Precio->setValue(m_products->TVTarifaVenta->Value());
}

TProjectLinkRules::TProjectLinkRules(TdcProyectos *project, TdcProyectosVinculos *rows)
    : QObject(rows)
    , m_project(project)
    , m_rows(rows)
{
}

void TProjectLinkRules::Attach()
{
    m_rows->SetMasterDataSet(m_project->DataSet());
    m_rows->OnMasterChange = [this](TfwDataComponent &) { Select(); };
    saveProjectBeforeRows(m_project, m_rows);
}

void TProjectLinkRules::Select()
{
    m_rows->SelectWhere(
        QStringLiteral("Proyecto"), 0, QStringLiteral("Nombre"), m_project->Codigo->Value(), QStringLiteral("="));
}

void TProjectLinkRules::OpenLink()
{
    const dataset::DataSet *ds = m_rows->DataSet();
    if (!ds->Active() || ds->IsEmpty() || m_rows->Vinculo->AsString().trimmed().isEmpty())
        return;
    OpenByKind(m_rows->Tipo->AsInteger(), m_rows->Vinculo->AsString());
}

TfwFileRequest TProjectLinkRules::AttachRequest(const QString &folder) const
{
    TfwFileRequest request;
    request.kind = TfwFileRequest::Open;
    request.mustExist = true;
    const QString current = m_rows->DataSet()->Active() && !m_rows->DataSet()->IsEmpty()
        ? m_rows->Vinculo->AsString().trimmed()
        : QString();
    // The current link wins. Otherwise the folder gets a closing slash, so "/srv/links" becomes
    // "/srv/links/", a folder with no file name; without a folder the name stays empty.
    request.fileName = current.isEmpty() ? (folder.isEmpty() ? QString() : folder + u'/') : current;
    return request;
}

void TProjectLinkRules::AttachDocument(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    const dataset::DataSetState s = m_rows->DataSet()->State();
    // A row already being edited is kept. Otherwise an empty list gets a new row and a filled one
    // has its current link replaced. The row is left unposted.
    if (s != dataset::DataSetState::Edit && s != dataset::DataSetState::Insert) {
        if (m_rows->DataSet()->IsEmpty())
            m_rows->DataSet()->Append();
        else
            m_rows->DataSet()->Edit();
    }
    m_rows->Vinculo->setAsString(fileName);
    m_rows->Tipo->setAsInteger(kLinkDocument);
}

QString ProjectLinksStartFolder(const QString &carpetaVinculos, const QString &programFolder, int company)
{
    QString folder = carpetaVinculos.trimmed();
    // Strips the slashes that AttachRequest adds back: "D:/Docs//" gives "D:/Docs". A setting made
    // only of slashes ends up empty and takes the default below.
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    if (!folder.isEmpty())
        return folder;
    // The default is kept per company: company 3 gets "/Vinculos/3" under the program folder.
    return programFolder + QStringLiteral("/Vinculos/") + QString::number(company);
}

} // namespace talvo::workorders
