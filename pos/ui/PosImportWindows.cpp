/*
 * Runs three import wizards along one path. mfOnCreate sets up the options and the in-memory data
 * sets, BuildResult lists what is pending and keeps it in a member, and ProcessSelected copies the
 * options into a run object and executes it on that kept list. BuildResult therefore has to come
 * before ProcessSelected, which would otherwise get an empty list. Afterwards the run's incidences
 * go to the wizard, and its documents are shown in a modal grid before the wizard closes.
 */
#include "pos/ui/PosImportWindows.h"

#include <QDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwProcessScope.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "pos/HandheldNotesImport.h"
#include "pos/HandheldReceive.h"
#include "pos/PosImportFiles.h"
#include "shell/core/SessionState.h"
#include "pos/ui/PosExchangeOptions.h"

namespace talvo::pos {

namespace {

// Option names: a value is added and later looked up by these strings, so both sides must use the
// same constant. Two wizards have a kSerieVentas option, each in its own Options().
const QString kFechaEntrega = QStringLiteral("FechaEntrega");
const QString kSerieVentas = QStringLiteral("SerieVentas");
const QString kSerieVentasCobrados = QStringLiteral("SerieVentasCobrados");
const QString kSerieFacturas = QStringLiteral("SerieFacturas");
const QString kBanco = QStringLiteral("Gestor");
const QString kProductoManual = QStringLiteral("ProductoManual");

// The folder option with its browser button.
TfwInputField *addFolderOption(TfwInputFields &options, const QString &caption, const QString &suggestion)
{
    TfwInputField *folder = options.Add(caption, kExchangeFolderOption, TfwInputField::vtText);
    if (!suggestion.isEmpty())
        folder->GetItems() << suggestion;
    // The handler holds the options by reference, so they must outlive the button. An empty path,
    // as when no folder is chosen, leaves the value as it was.
    folder->OnButtonClick = [&options](TfwInputField &) {
        const QString chosen = BrowseForFolder();
        if (!chosen.isEmpty())
            options.FindField(kExchangeFolderOption)->SetValue(chosen);
    };
    return folder;
}

// A series list "A" to "L"; the series is the chosen index + 1.
void addSerieOption(TfwInputFields &options, const QString &caption, const QString &name)
{
    TfwInputField *serie = options.Add(caption, name, TfwInputField::vtList);
    for (char letter = 'A'; letter <= 'L'; ++letter)
        serie->GetItems() << QString(QLatin1Char(letter));
    // Index 0 preselects "A", so a list left untouched gives series 1.
    serie->SetValue(0);
}

// The list's value is an index, not a letter: "C" is index 2 and gives series 3, "L" is index 11
// and gives 12. A value that is no number reads as 0 and so gives series 1.
int serieOf(TfwInputFields &options, const QString &name)
{
    return options.ValueOf(name).toInt() + 1;
}

// "Archivo" rows, one a file.
TfwMemoryDataSet *createFilesDataSet(QObject *owner, const QString &name, int size)
{
    auto *files = new TfwMemoryDataSet(owner);
    files->setObjectName(name);
    files->addFieldDef(QStringLiteral("Archivo"), dataset::FieldType::String, size);
    files->CreateTable();
    return files;
}

void fillFilesDataSet(TfwMemoryDataSet &data, const QStringList &files)
{
    // Emptying first keeps a second BuildResult from listing the same files twice.
    data.EmptyTable();
    for (const QString &file : files) {
        data.Append();
        // Only the displayed path gets native separators; the imports run on the unchanged string
        // list.
        data.FieldByName(QStringLiteral("Archivo"))->setAsString(QDir::toNativeSeparators(file));
        data.Post();
    }
    data.First();
}

// The callers then test the wizard's own count, not the run's list, before they open the
// incidences.
void addIncidences(TfwModuleWizard &wizard, const QStringList &incidences)
{
    for (const QString &text : incidences)
        wizard.Incidences()->Add(text, 2);
}

// "Documentos Generados" on the run's "Resultado", modal; then the wizard
// closes.
void showResultAndClose(TfwModuleForm &wizard, TfwMemoryDataSet *resultado, const QList<TPosImportedDocument> &made)
{
    FillPosImportResult(*resultado, made);
    // The QPointer turns null if the form is destroyed while it is shown, hence the second test
    // before Free. When no form could be made, the wizard still closes.
    QPointer<TfwModuleForm> form = CreateModule(QStringLiteral("TkvTP020A"));
    // The data interchange's grid, opened by its class name, shows the
    // run's rows, which stay this window's.
    if (auto *grid = qobject_cast<TfwModuleFormGrid *>(form.data())) {
        grid->SetSharedMaster(true);
        grid->SetMainDataSet(resultado);
        grid->SetGridDataSet(resultado);
    }
    if (form)
        form->ShowModalWindow();
    if (form)
        form->Free();
    // The close comes last because the data set behind the grid belongs to the wizard.
    wizard.CloseModule();
}

} // namespace

// ---- TkvTP020

TkvTP020::TkvTP020(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleWizard(owner, embedded, master)
{
}

TkvTP020::~TkvTP020() = default;

void TkvTP020::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Recibir Encargos de TPV's"));
    // The window owns this connection and opens it once; BuildResult and the run share it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    addFolderOption(*Options(), QStringLiteral("Carpeta"), QStringLiteral("\\IPV5\\IE\\Export"));
    Options()
        ->Add(QStringLiteral("Fecha Entrega"), kFechaEntrega, TfwInputField::vtText)
        ->SetFilterKind(TfwInputField::fkDateFilter);
    m_tiendas = CreateSpecialOrderShopsDataSet(this);
    m_resultado = CreatePosImportResult(this, TPosImportResultKind::SpecialOrders);
}

void TkvTP020::BuildResult()
{
    // The shops of the session's company are read first, since the files are then assigned to
    // those same entries. The data set is filled last, from the finished list.
    m_shops = ReadSpecialOrderShops(*m_connection, SessionContext().Company);
    AssignSpecialOrderFiles(m_shops, Options()->ValueOf(kExchangeFolderOption).toString());
    FillSpecialOrderShopsDataSet(*m_tiendas, m_shops);
    SetResultDataSet(m_tiendas);
}

void TkvTP020::ProcessSelected()
{
    TSpecialOrdersImport run(*m_connection, SessionContext());
    run.Folder = Options()->ValueOf(kExchangeFolderOption).toString();
    // The delivery date is handed over as the option's filter text, without being parsed here.
    run.FechaEntrega = Options()->ValueOf(kFechaEntrega).toString();
    run.Centro = State().UserCentre();
    // The callbacks are set before Execute, so that they are in place while the files are being
    // received.
    run.OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); };
    run.OnFileFailed = [](const QString &, const QString &message) { ShowInformation(message); };
    run.OnWarning = [](const QString &warning) { ShowWarning(warning); };
    {
        // The block ends the hourglass and the status text before the incidences or the result
        // window open.
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Recibiendo del TPV..."));
        run.Execute(m_shops);
    }
    addIncidences(*this, run.Incidences);
    if (Incidences()->Count() > 0)
        ShowIncidences();
    // This closes the wizard, so it has to stay the last step.
    showResultAndClose(*this, m_resultado, run.Resultado);
}

// ---- TkvTP022

TkvTP022::TkvTP022(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleWizard(owner, embedded, master)
{
}

TkvTP022::~TkvTP022() = default;

void TkvTP022::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Recibir Albaranes de PDA'S"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    addFolderOption(*Options(), QStringLiteral("Carpeta"), QString());
    addSerieOption(*Options(), QStringLiteral("Série Ventas"), kSerieVentas);
    addSerieOption(*Options(), QStringLiteral("Série Ventas Cobrados"), kSerieVentasCobrados);
    m_pendientes = createFilesDataSet(this, QStringLiteral("AlbaranesPendientes"), 128);
    m_resultado = CreatePosImportResult(this, TPosImportResultKind::HandheldNotes);
}

void TkvTP022::BuildResult()
{
    m_files = FindHandheldNoteFiles(Options()->ValueOf(kExchangeFolderOption).toString());
    // The data set is a copy for the grid; m_files remains the list the run receives.
    fillFilesDataSet(*m_pendientes, m_files);
    SetResultDataSet(m_pendientes);
}

void TkvTP022::ProcessSelected()
{
    THandheldNotesImport run(*m_connection, SessionContext());
    run.Folder = Options()->ValueOf(kExchangeFolderOption).toString();
    // Both lists hold an index, so "A" for the first and "B" for the second arrive as series 1 and
    // 2.
    run.SerieVentas = serieOf(*Options(), kSerieVentas);
    run.SerieVentasCobrados = serieOf(*Options(), kSerieVentasCobrados);
    run.Centro = State().UserCentre();
    run.OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); };
    run.OnWarning = [](const QString &warning) { ShowWarning(warning); };
    {
        TfwHourglass hourglass;
        TfwStatusText status(QStringLiteral("Recibiendo del PDA..."));
        run.Execute(m_files);
    }
    addIncidences(*this, run.Incidences);
    if (Incidences()->Count() > 0)
        ShowIncidences();
    showResultAndClose(*this, m_resultado, run.Resultado);
}

// ---- TkvTP012

TkvTP012::TkvTP012(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleWizard(owner, embedded, master)
{
}

TkvTP012::~TkvTP012() = default;

void TkvTP012::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Recibir de vOdu"));
    // The suggested folder lies under the home directory of whoever runs the program.
    addFolderOption(*Options(), QStringLiteral("Carpeta Origen Datos"), QDir::home().filePath(QStringLiteral("vOdu")));
    addSerieOption(*Options(), QStringLiteral("Serie Destino Pedidos/Albaranes"), kSerieVentas);
    addSerieOption(*Options(), QStringLiteral("Serie Destino Facturas"), kSerieFacturas);
    Options()
        ->Add(QStringLiteral("Cobros: Banco Destino"), kBanco, TfwInputField::vtText)
        ->SetLookupClass(QStringLiteral("TluBancos"));
    Options()->Add(
        QStringLiteral("Cód. Producto para líneas manuales en vOdu"), kProductoManual, TfwInputField::vtText);
    m_pendientes = createFilesDataSet(this, QStringLiteral("ArchivosPendientes"), 256);
    m_resultado = CreatePosImportResult(this, TPosImportResultKind::HandheldReceive);
}

void TkvTP012::BuildResult()
{
    const QString folder = Options()->ValueOf(kExchangeFolderOption).toString();
    {
        TfwHourglass hourglass;
        TfwProcessScope progress;
        TfwModuleStatusBar::Instance().SetProcessTask(QStringLiteral("Buscando Archivos..."));
        TfwModuleStatusBar::Instance().SetProcessTask(QStringLiteral("Descomprimiendo Archivos PDA..."));
        m_files = FetchHandheldDeviceFiles(folder, WindowAsk());
    }
    fillFilesDataSet(*m_pendientes, m_files);
    SetResultDataSet(m_pendientes);
}

void TkvTP012::ProcessSelected()
{
    // This wizard keeps no connection between runs. The local one is declared before the run
    // object, so it is destroyed after it.
    TfwConnection connection;
    THandheldReceive run(connection, SessionContext());
    run.Folder = Options()->ValueOf(kExchangeFolderOption).toString();
    run.SerieVentas = serieOf(*Options(), kSerieVentas);
    run.SerieFacturas = serieOf(*Options(), kSerieFacturas);
    run.Banco = Options()->ValueOf(kBanco).toString();
    // Blanks around the code are dropped, so an entry of blanks alone arrives empty.
    run.ProductoManual = Options()->ValueOf(kProductoManual).toString().trimmed();
    run.Centro = State().UserCentre();
    run.OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().SetProcessTask(text); };
    run.OnWarning = [](const QString &warning) { ShowWarning(warning); };
    {
        TfwHourglass hourglass;
        TfwProcessScope progress;
        TfwModuleStatusBar::Instance().SetProcessTask(QStringLiteral("Leyendo Datos PDA... "));
        run.Execute(m_files);
    }
    addIncidences(*this, run.Incidences);
    if (Incidences()->Count() > 0)
        ShowIncidences();
    showResultAndClose(*this, m_resultado, run.Resultado);
}

} // namespace talvo::pos
