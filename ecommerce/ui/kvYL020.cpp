/*
 * Runs the hand-started exchanges with yLos: two-way synchronisation, import and export. The
 * shared base opens the connection and fills in the jobs, then each window adds its nodes to the
 * sheet. On execution the nodes are copied into a plain choices struct, which goes to the matching
 * run function with the setup, the jobs and the run's view. Creation has to come first, because
 * loading user data and executing both look the nodes up by name.
 */
#include "ecommerce/ui/kvYL020.h"

#include "ecommerce/ui/ylosSyncWindows.h"
#include "ecommerce/ylosSyncTarifasEspeciales.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/ProgramStart.h"

namespace talvo::ecommerce {

namespace {

// These names find the nodes in a sheet, and where a window remembers a choice the same text is
// the key it is read and written under. Renaming one therefore loses the remembered choice.
const QString kCategorias = QStringLiteral("SyncCategorias");
const QString kProductos = QStringLiteral("SyncProductos");
const QString kClientes = QStringLiteral("SyncClientes");
const QString kFabricantes = QStringLiteral("SyncFabricantes");
const QString kFormasPago = QStringLiteral("SyncFormasDePago");
const QString kStocks = QStringLiteral("SyncStocks");
const QString kPaises = QStringLiteral("SyncPaises");
const QString kConfirmar = QStringLiteral("NodoConfirmarCambios");
const QString kTarifas = QStringLiteral("SyncTarifas");
const QString kStocksEspecial = QStringLiteral("SyncStocksEspecial");

// Has to stay the first item of each list: addGroup preselects index 0, and the code reads 0 as
// "not chosen".
const QString kNo = QStringLiteral("No");

// The installation's special tariff and stock export.
bool specialExportOn()
{
    return ExportacionTarifasStocksEspecial(InstallationKey());
}

} // namespace

// ---- the base

TkvYLExchange::TkvYLExchange(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvYLExchange::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetButtonsKind(reports::bkDialog);
    m_connection = new TfwConnection(this);
    m_connection->Open();
    Jobs = DefaultYlosWindowJobs();
}

void TkvYLExchange::addGroup(
    const QString &caption, const QList<std::pair<QString, QString>> &nodes, const QStringList &items)
{
    TfwDataSheet *sheet = DataSheet();
    TfwDataSheetNode *group = sheet->AddNode(caption, QString(), ntGroup);
    for (const auto &[nodeCaption, name] : nodes) {
        TfwDataSheetNode *node = sheet->AddChildNode(group, nodeCaption, ntList, name);
        node->Items() = items;
        node->SetValue(0);
    }
}

TfwDataSheetNode *TkvYLExchange::Node(const QString &name) const
{
    return DataSheet()->FindNode(name);
}

// A name without a node counts as 0, the same as "No". Callers that use Node directly have no such
// fallback and may pass just names their own sheet contains.
int TkvYLExchange::NodeValue(const QString &name) const
{
    const TfwDataSheetNode *node = Node(name);
    return node ? node->AsInteger() : 0;
}

TylosSyncSetup TkvYLExchange::setup() const
{
    return SessionSyncSetup(nullptr, m_connection);
}

// ---- synchronisation

TkvYL020::TkvYL020(QWidget *owner, bool embedded, QObject *master)
    : TkvYLExchange(owner, embedded, master)
{
}

void TkvYL020::mfOnCreate()
{
    TkvYLExchange::mfOnCreate();
    SetModuleCaption(QStringLiteral("Sincronización con yLos"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    // The item order is the meaning of the number: 0 nothing, 1 both ways, 2 send, 3 receive. The
    // index goes unchanged into the choices and into the stored user settings, so new items belong
    // at the end.
    addGroup(QStringLiteral("Tablas a Sincronizar"),
        {{QStringLiteral("Categorias"), kCategorias}, {QStringLiteral("Productos"), kProductos},
            {QStringLiteral("Clientes"), kClientes}},
        {kNo, QStringLiteral("Sincronizar"), QStringLiteral("Enviar cambios a yLos"),
            QStringLiteral("Recibir cambios de yLos")});
    TfwDataSheetNode *options = sheet->AddNode(QStringLiteral("Opciones"), QString(), ntGroup);
    sheet->AddChildNode(options, QStringLiteral("Confirmar Cambios"), ntBoolean, kConfirmar)->SetValue(true);
    sheet->EndUpdate();
}

void TkvYL020::LoadUserData()
{
    TkvYLExchange::LoadUserData();
    for (const QString &name : {kCategorias, kProductos, kClientes})
        Node(name)->SetValue(ReadInteger(name, 0));
    // Defaults to true, so a user with nothing stored is not switched to unconfirmed changes.
    Node(kConfirmar)->SetValue(ReadBool(kConfirmar, true));
}

void TkvYL020::Execute()
{
    TylosSyncChoices choices;
    choices.categorias = NodeValue(kCategorias);
    choices.productos = NodeValue(kProductos);
    choices.clientes = NodeValue(kClientes);
    choices.confirmar = Node(kConfirmar)->GetValue().toBool();
    // The question appears just when confirmation is off; declining returns before a run exists,
    // and the window stays open with nothing stored.
    if (!choices.confirmar
        && !ConfirmYes(QStringLiteral("Ha indicado que no desea confirmar los cambios. Si continua, puede que se "
                                      "realizen cambios en las Bases de datos de TALVO y/o YLOS sin previo aviso. "
                                      "¿Confirma la sincronización?"),
            QString(), 2))
        return;
    TylosWindowRun run;
    try {
        RunYlosSynchronisation(choices, setup(), Jobs, run.View());
    } catch (...) {
        // What the run gathered before the failure is shown first, then the same exception travels
        // on. Finish, the storing of choices and the closing are all skipped.
        run.ShowCollected();
        throw;
    }
    run.Finish(kYlosSyncDone);
    // Stored after the run has ended without an exception, so a declined or failed run leaves the
    // previously remembered choices in place.
    WriteInteger(kCategorias, choices.categorias);
    WriteInteger(kProductos, choices.productos);
    WriteInteger(kClientes, choices.clientes);
    WriteBool(kConfirmar, choices.confirmar);
    CloseWithResult(mrOk);
}

// ---- import

TkvYL021::TkvYL021(QWidget *owner, bool embedded, QObject *master)
    : TkvYLExchange(owner, embedded, master)
{
}

void TkvYL021::mfOnCreate()
{
    TkvYLExchange::mfOnCreate();
    SetModuleCaption(QStringLiteral("Importar Datos de Ylos"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    addGroup(QStringLiteral("Tablas a Importar de Ylos"),
        {{QStringLiteral("Familias y Subfamilias"), kCategorias}, {QStringLiteral("Fabricantes"), kFabricantes},
            {QStringLiteral("Productos"), kProductos}, {QStringLiteral("Formas de Pago"), kFormasPago},
            {QStringLiteral("Stocks"), kStocks}, {QStringLiteral("Clientes"), kClientes},
            {QStringLiteral("Paises"), kPaises}},
        {kNo, QStringLiteral("Importar")});
    sheet->EndUpdate();
}

void TkvYL021::Execute()
{
    if (!ConfirmYesWarning(QStringLiteral("ATENCIÓN: Si existen datos en TALVO con el mismo código estos seran "
                                          "sustituidos por los recibidos desde ylos\n\n¿Confirma la importación de "
                                          "datos desde ylos?"),
            QString(), 2))
        return;
    TylosImportChoices choices;
    // With just two items in the list, the index reduces to a flag: 0 is "No", 1 is "Importar".
    choices.categorias = NodeValue(kCategorias) != 0;
    choices.fabricantes = NodeValue(kFabricantes) != 0;
    choices.productos = NodeValue(kProductos) != 0;
    choices.formasPago = NodeValue(kFormasPago) != 0;
    choices.stocks = NodeValue(kStocks) != 0;
    choices.clientes = NodeValue(kClientes) != 0;
    choices.paises = NodeValue(kPaises) != 0;
    TylosWindowRun run;
    try {
        RunYlosImport(choices, setup(), Jobs, run.View());
    } catch (...) {
        run.ShowCollected();
        throw;
    }
    // No choice is written back here, unlike in the other two windows.
    run.Finish(kYlosImportDone);
    CloseWithResult(mrOk);
}

// ---- export

TkvYL022::TkvYL022(QWidget *owner, bool embedded, QObject *master)
    : TkvYLExchange(owner, embedded, master)
{
}

void TkvYL022::mfOnCreate()
{
    TkvYLExchange::mfOnCreate();
    SetModuleCaption(QStringLiteral("Exportar Datos a Ylos"));
    // Read once, before the sheet is built, because it decides whether the two special nodes
    // exist. LoadUserData and Execute rely on this stored answer to know whether they may touch
    // those nodes.
    m_special = specialExportOn();
    QList<std::pair<QString, QString>> nodes = {{QStringLiteral("Categorias"), kCategorias},
        {QStringLiteral("Productos"), kProductos}, {QStringLiteral("Clientes"), kClientes}};
    if (m_special) {
        nodes.append({kYlosSpecialTariffs, kTarifas});
        nodes.append({QStringLiteral("Stocks Especiales"), kStocksEspecial});
    }
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    addGroup(QStringLiteral("Tablas a Exportar a Ylos"), nodes, {kNo, QStringLiteral("Exportar")});
    sheet->EndUpdate();
}

void TkvYL022::LoadUserData()
{
    TkvYLExchange::LoadUserData();
    // Without the special export these nodes were not created, and Node(name)->SetValue would go
    // through a null pointer. The three ordinary tables are not restored by this method.
    if (!m_special)
        return;
    for (const QString &name : {kTarifas, kStocksEspecial})
        Node(name)->SetValue(ReadInteger(name, 0));
}

void TkvYL022::Execute()
{
    if (!ConfirmYesWarning(QStringLiteral("ATENCIÓN: Si existen datos en YLOS con el mismo código estos seran "
                                          "sustituidos por los enviados desde TALVO\n\n¿Confirma la exportación de "
                                          "datos a ylos?"),
            QString(), 2))
        return;
    // The switch is read again: an installation may have changed it meanwhile.
    const bool special = m_special && specialExportOn();
    TylosExportChoices choices;
    choices.categorias = NodeValue(kCategorias) != 0;
    choices.productos = NodeValue(kProductos) != 0;
    choices.clientes = NodeValue(kClientes) != 0;
    // The special flags need both the node and the switch as it is now. If the switch went off
    // while the window was open, a tariff node at 1 still gives false; if it went on, there is no
    // node to choose with, so both stay false.
    choices.tarifas = special && NodeValue(kTarifas) != 0;
    choices.stocksEspeciales = special && NodeValue(kStocksEspecial) != 0;
    TylosWindowRun run(true);
    try {
        RunYlosExport(choices, setup(), Jobs, run.View());
    } catch (...) {
        run.ShowCollected();
        throw;
    }
    run.Finish(kYlosExportDone);
    // Skipped when the special export is off, since NodeValue would return 0 for the missing nodes
    // and overwrite the remembered choices with "No".
    if (special) {
        WriteInteger(kTarifas, NodeValue(kTarifas));
        WriteInteger(kStocksEspecial, NodeValue(kStocksEspecial));
    }
    CloseWithResult(mrOk);
}

} // namespace talvo::ecommerce
