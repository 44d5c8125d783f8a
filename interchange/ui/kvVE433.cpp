/*
 * Receives EDI order files and lists the orders made from them. Building the list stores the file
 * names in a member and mirrors them in a table for display; processing works from the member, so
 * it receives what the last listing found. A check of those names can stop the run before the
 * reception starts. Afterwards the incidences are shown, the orders are copied to a result table
 * for a modal list, and the window closes.
 */
#include "interchange/ui/kvVE433.h"

#include <QPointer>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "interchange/EDIOrderReception.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/SessionState.h"

namespace talvo::interchange {

namespace {

const QString kVE433Carpeta = QStringLiteral("ServidorCarpeta");

} // namespace

// ---- TkvVE433

TkvVE433::TkvVE433(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleWizard(owner, embedded, master)
{
}

TkvVE433::~TkvVE433() = default;

// The tables are created empty here and refilled by the two steps. Labels are set after
// CreateTable because they belong to the fields it creates.
void TkvVE433::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Recibir Pedidos EDI"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    TfwInputField *folder = Options()->Add(QStringLiteral("Carpeta"), kVE433Carpeta, TfwInputField::vtText);
    folder->OnButtonClick = [this](TfwInputField &) { pickFolder(); };

    m_pending = new TfwMemoryDataSet(this);
    m_pending->setObjectName(QStringLiteral("PedidosPendientes"));
    m_pending->addFieldDef(QStringLiteral("Archivo"), dataset::FieldType::String, 128);
    m_pending->CreateTable();

    m_result = new TfwMemoryDataSet(this);
    m_result->setObjectName(QStringLiteral("Resultado"));
    m_result->addFieldDef(QStringLiteral("TipoDoc"), dataset::FieldType::String, 12);
    m_result->addFieldDef(QStringLiteral("NumPedido"), dataset::FieldType::String, 15);
    m_result->addFieldDef(QStringLiteral("NombreCliente"), dataset::FieldType::String, 50);
    m_result->addFieldDef(QStringLiteral("FechaEntrega"), dataset::FieldType::DateTime);
    m_result->CreateTable();
    m_result->FieldByName(QStringLiteral("TipoDoc"))->setDisplayLabel(QStringLiteral("Tipo Documento"));
    m_result->FieldByName(QStringLiteral("NumPedido"))->setDisplayLabel(QStringLiteral("Documento"));
    m_result->FieldByName(QStringLiteral("NombreCliente"))->setDisplayLabel(QStringLiteral("Nombre"));
    m_result->FieldByName(QStringLiteral("FechaEntrega"))->setDisplayLabel(QStringLiteral("Fecha Entrega"));
}

// Blanks around the path are dropped, so a folder of spaces counts as no folder. Listing and
// reception both take the path from here and thus see the same text.
QString TkvVE433::Folder() const
{
    return Options()->ValueOf(kVE433Carpeta).toString().trimmed();
}

void TkvVE433::pickFolder()
{
    const QString chosen = BrowseForFolder();
    if (!chosen.isEmpty())
        Options()->FindField(kVE433Carpeta)->SetValue(chosen);
}

void TkvVE433::BuildResult()
{
    // With no folder entered the list is empty, and no search is made with an empty path. The old
    // names are replaced either way.
    m_files = Folder().isEmpty() ? QStringList() : EDIOrderFiles(Folder());
    m_pending->EmptyTable();
    // The const view keeps the loop from detaching Qt's implicitly shared list.
    for (const QString &file : std::as_const(m_files)) {
        m_pending->Append();
        m_pending->FieldByName(QStringLiteral("Archivo"))->setAsString(file);
        m_pending->Post();
    }
    // Appending leaves the cursor on the last row; the list is to open on the first.
    m_pending->First();
    SetResultDataSet(m_pending);
}

void TkvVE433::ProcessSelected()
{
    // The text has two uses. With no files it is raised as an error; with files, a text that is
    // not empty is shown as a warning and the window stays open with nothing received. Three files
    // and an empty text go on to the reception.
    const QString stop = EDIOrderReceptionStop(m_files);
    if (m_files.isEmpty())
        RaiseStop(stop);
    if (!stop.isEmpty()) {
        ShowWarning(stop);
        return;
    }
    // Local to this run and working on the window's own connection.
    TEDIOrderReception reception(*m_connection, SessionContext(), State().UserCentre());
    reception.Folder = Folder();
    {
        // The block takes the hourglass and the status text away before any dialog opens, and also
        // if Execute throws.
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Recibiendo Pedidos EDI..."));
        reception.Execute(m_files);
    }
    // Copied one by one with their kind, because the reception ends with this method.
    for (int i = 0; i < reception.Incidences.Count(); ++i)
        Incidences()->Add(reception.Incidences.Items(i)->Text, reception.Incidences.Items(i)->Kind);
    if (Incidences()->Count() > 0)
        ShowIncidences();

    // Drops the orders of an earlier run, so the list shows this reception alone.
    m_result->EmptyTable();
    for (const TEDIReceivedOrder &order : std::as_const(reception.Resultado)) {
        m_result->Append();
        m_result->FieldByName(QStringLiteral("TipoDoc"))->setAsString(order.TipoDoc);
        m_result->FieldByName(QStringLiteral("NumPedido"))->setAsString(order.NumPedido);
        m_result->FieldByName(QStringLiteral("NombreCliente"))->setAsString(order.NombreCliente);
        m_result->FieldByName(QStringLiteral("FechaEntrega"))->setAsDateTime(order.FechaEntrega);
        m_result->Post();
    }
    m_result->First();
    // If the module cannot be created or has another class, no list is shown, yet the orders stay
    // received and the window closes. The callback passes a table owned by this window, hence
    // CloseModule comes after it.
    if (auto *list = qobject_cast<TkvVE433A *>(CreateModule(QStringLiteral("TkvVE433A"))))
        ShowModuleModalOwned(list, [this, list] { list->SetList(m_result); });
    CloseModule();
}

} // namespace talvo::interchange
