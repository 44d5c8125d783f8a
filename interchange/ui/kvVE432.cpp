/*
 * Receives sales report files in two steps, with an in-memory table as the link between them. The
 * first step checks the options and lists the files found; the second takes the names from that
 * table, not from the disk, so the list has to be built before it can be processed. The
 * reception's incidences are copied to the window's list and its documents to a second table,
 * which is shown in a modal window before this one closes.
 */
#include "interchange/ui/kvVE432.h"

#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "interchange/SalesReportReception.h"
#include "shell/core/Routines.h"
#include "shell/core/SessionState.h"

namespace talvo::interchange {

namespace {

// Keys under which the options are added in mfOnCreate and read back in both steps.
const QString kVE432Carpeta = QStringLiteral("ServidorCarpeta");
const QString kVE432Serie = QStringLiteral("SerieDestino");
const QString kVE432Almacen = QStringLiteral("AlmacenDestino");

} // namespace

TkvVE432::TkvVE432(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleWizard(owner, embedded, master)
{
}

TkvVE432::~TkvVE432() = default;

// The two tables are built once and refilled later. Fields must be defined before CreateTable, and
// the display labels are set after it because they are put on the created fields.
void TkvVE432::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Recepción Informe de Ventas"));
    m_connection = new TfwConnection(this);
    m_connection->Open();

    TfwInputField *folder
        = Options()->Add(QStringLiteral("Carpeta Origen Datos"), kVE432Carpeta, TfwInputField::vtText);
    folder->OnButtonClick = [this](TfwInputField &) { pickFolder(); };
    TfwInputField *serie = Options()->Add(QStringLiteral("Serie Destino"), kVE432Serie, TfwInputField::vtList);
    // The order of these letters matters, since the item's index is what gets stored and passed
    // on.
    FillSeriesLetters(&serie->GetItems());
    Options()
        ->Add(QStringLiteral("Almacén Destino"), kVE432Almacen, TfwInputField::vtText)
        ->SetLookupClass(QStringLiteral("TluAlmacenes"));

    m_pendientes = new TfwMemoryDataSet(this);
    m_pendientes->setObjectName(QStringLiteral("AlbaransPendientes"));
    m_pendientes->addFieldDef(QStringLiteral("Archivo"), dataset::FieldType::String, 128);
    m_pendientes->CreateTable();

    m_resultado = new TfwMemoryDataSet(this);
    m_resultado->setObjectName(QStringLiteral("Resultado"));
    m_resultado->addFieldDef(QStringLiteral("TipoDoc"), dataset::FieldType::String, 12);
    m_resultado->addFieldDef(QStringLiteral("NumPedido"), dataset::FieldType::String, 15);
    m_resultado->addFieldDef(QStringLiteral("NombreCliente"), dataset::FieldType::String, 50);
    m_resultado->CreateTable();
    m_resultado->FieldByName(QStringLiteral("TipoDoc"))->setDisplayLabel(QStringLiteral("Tipo Documento"));
    m_resultado->FieldByName(QStringLiteral("NumPedido"))->setDisplayLabel(QStringLiteral("Documento"));
    m_resultado->FieldByName(QStringLiteral("NombreCliente"))->setDisplayLabel(QStringLiteral("Nombre"));
}

void TkvVE432::pickFolder()
{
    const QString chosen = BrowseForFolder();
    if (!chosen.isEmpty())
        Options()->FindField(kVE432Carpeta)->SetValue(chosen);
}

void TkvVE432::BuildResult()
{
    // The list item index is the series number: the text is the letter.
    const int index = Options()->ValueOf(kVE432Serie).toInt();
    // The check gets the letter that belongs to the index, while ProcessSelected hands the index
    // itself to the reception.
    const QString error = SalesReportOptionsError(SeriesLetter(index), Options()->ValueOf(kVE432Almacen).toString());
    // Thrown before the table is emptied, so wrong options leave an earlier list as it was.
    if (!error.isEmpty())
        throw EStop(error);
    // Without this, building the list twice would show each file twice and also hand it twice to
    // the reception.
    m_pendientes->EmptyTable();
    for (const QString &name : SalesReportFiles(Options()->ValueOf(kVE432Carpeta).toString())) {
        m_pendientes->Append();
        m_pendientes->FieldByName(QStringLiteral("Archivo"))->setAsString(name);
        m_pendientes->Post();
    }
    SetResultDataSet(m_pendientes);
}

void TkvVE432::ProcessSelected()
{
    // Every listed file is taken; no ticks are read.
    QStringList files;
    for (m_pendientes->First(); !m_pendientes->Eof(); m_pendientes->Next())
        files << m_pendientes->FieldByName(QStringLiteral("Archivo"))->AsString();
    // Stops before a reception is created or any progress is shown.
    if (files.isEmpty())
        throw EStop(QStringLiteral("No hay Relación de Ventas Pendiente de Recibir"));

    TEDISalesReportReception reception(*m_connection, SessionContext());
    // The options are read again here. The file names come from the table, but the folder is the
    // one entered now.
    reception.Folder = Options()->ValueOf(kVE432Carpeta).toString();
    reception.Serie = Options()->ValueOf(kVE432Serie).toInt();
    reception.Almacen = Options()->ValueOf(kVE432Almacen).toString();
    reception.Centro = State().UserCentre();
    TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
    // Records whether OnStart ran. If the reception fails before that, there is no process to end,
    // and EndProcess must not be called.
    bool inProcess = false;
    reception.OnStart = [&bar, &inProcess](int count) {
        bar.BeginProcess();
        // Set right after BeginProcess and before BeginProgress, so a failure in the latter still
        // ends the process.
        inProcess = true;
        bar.BeginProgress(count);
    };
    reception.OnTask = [&bar](const QString &text) { bar.SetProcessTask(text); };
    reception.OnStep = [&bar] { bar.StepProgress(); };
    {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Recibiendo Relación de Ventas EDI..."));
        // The progress window closes whatever way the reception ends.
        try {
            reception.Execute(files);
        } catch (...) {
            if (inProcess)
                bar.EndProcess();
            // The same exception goes on to the caller. The results are not filled and this window
            // is not closed.
            throw;
        }
        if (inProcess)
            bar.EndProcess();
    }
    // The reception is local, so its incidences are copied, each with its kind, before it goes
    // away.
    for (int i = 0; i < reception.Incidences.Count(); ++i)
        Incidences()->Add(reception.Incidences.Items(i)->Text, reception.Incidences.Items(i)->Kind);
    if (Incidences()->Count() > 0)
        ShowIncidences();

    // The table outlives a run, so the rows of an earlier one are removed first.
    m_resultado->EmptyTable();
    for (const TEDIGeneratedDocument &row : reception.Resultado) {
        m_resultado->Append();
        m_resultado->FieldByName(QStringLiteral("TipoDoc"))->setAsString(row.TipoDoc);
        m_resultado->FieldByName(QStringLiteral("NumPedido"))->setAsString(row.NumPedido);
        m_resultado->FieldByName(QStringLiteral("NombreCliente"))->setAsString(row.NombreCliente);
        m_resultado->Post();
    }
    // The pointer turns null if the form is destroyed while it is shown, so the Free below cannot
    // reach a deleted form.
    QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvVE432A"));
    // The list is set before the form is shown. A form of another class would still be shown, but
    // without the list.
    if (auto *window = qobject_cast<TkvVE432A *>(form.data()))
        window->SetList(m_resultado);
    if (form)
        form->ShowModalWindow();
    if (form)
        form->Free();
    // Comes last because the table given to the modal form belongs to this window.
    CloseModule();
}

} // namespace talvo::interchange
