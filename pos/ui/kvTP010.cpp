/*
 * Builds the options sheet, moves its values to and from a TPosExchangeOptions, and runs the
 * exchange with them. mfOnCreate makes the nodes that the other methods look up by name, so it
 * must run before them. LoadUserData fills the sheet with the stored values through SetOptions.
 * Execute goes the other way: it reads the sheet through Options, stores each value and hands the
 * same struct to the exchange.
 */
#include "pos/ui/kvTP010.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwContext.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "pos/ui/PosExchangeOptions.h"

namespace talvo::pos {

namespace {

// Each key names both a node of the sheet and the value stored for the user, so a renamed key no
// longer finds what was stored under the old one.
const QString kClientes = QStringLiteral("EnviarClientes");
const QString kProductos = QStringLiteral("EnviarProductos");
const QString kSalidas = QStringLiteral("EnviarSalidas");
const QString kTipo = QStringLiteral("TipoConexion");
const QString kServidor = QStringLiteral("ServidorServidor");
const QString kPuerto = QStringLiteral("ServidorPuerto");

// The choice is read and stored as an integer, not as its text, so a new order here would change
// the meaning of values already stored.
const QStringList kSendChoices {QStringLiteral("No"), QStringLiteral("Todos"), QStringLiteral("Solo Modificados")};

} // namespace

void TkvTP010::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    // Opened once here and lent by reference to the exchange in Execute.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    SetModuleCaption(QStringLiteral("Enviar a TPV's"));
    SetButtonsKind(reports::bkProcess);

    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *tables = sheet->AddNode(QStringLiteral("Datos a Enviar"), QStringLiteral("Tablas"), ntGroup);
    for (const auto &[caption, name] :
        {std::pair {QStringLiteral("Clientes"), kClientes}, std::pair {QStringLiteral("Productos"), kProductos}}) {
        TfwDataSheetNode *node = sheet->AddChildNode(tables, caption, ntList, name);
        node->Items() = kSendChoices;
        node->SetValue(0);
    }
    sheet->AddChildNode(tables, QStringLiteral("Traspasos stocks a TPV"), ntBoolean, kSalidas)->SetValue(false);

    TfwDataSheetNode *connection = sheet->AddNode(QStringLiteral("Conexion"), QStringLiteral("Conexion"), ntGroup);
    TfwDataSheetNode *kind = sheet->AddChildNode(connection, QStringLiteral("Tipo"), ntList, kTipo);
    kind->Items() = {QStringLiteral("IPV Manager"), QStringLiteral("PDA")};
    kind->SetValue(0);
    // This key comes from PosExchangeOptions.h, as kvTP011.cpp names its folder node with it too.
    TfwDataSheetNode *folder
        = sheet->AddChildNode(connection, QStringLiteral("Carpeta"), ntString, kExchangeFolderOption);
    folder->Items() = {QStringLiteral("\\IPV5\\IE\\Import")};
    folder->ButtonStyle = 1;
    folder->OnButtonClick = [](TfwDataSheetNode *node) {
        const QString chosen = BrowseForFolder();
        // An empty result leaves the folder as it was.
        if (!chosen.isEmpty())
            node->SetValue(chosen);
    };
    // Items only offers a value and sets none: with nothing stored, LoadUserData leaves the server
    // and the port empty.
    sheet->AddChildNode(connection, QStringLiteral("Servidor IPV Manager"), ntString, kServidor)->Items()
        = {QStringLiteral("localhost")};
    sheet->AddChildNode(connection, QStringLiteral("Puerto IPV Manager"), ntString, kPuerto)->Items()
        = {QStringLiteral("15001")};
    sheet->EndUpdate();
    sheet->FullExpand();
}

TPosExchangeOptions TkvTP010::Options() const
{
    const TfwDataSheet *sheet = DataSheet();
    TPosExchangeOptions o;
    o.EnviarClientes = sheet->FindNode(kClientes)->AsInteger();
    o.EnviarProductos = sheet->FindNode(kProductos)->AsInteger();
    o.EnviarSalidas = sheet->FindNode(kSalidas)->GetValue().toBool();
    o.TipoConexion = sheet->FindNode(kTipo)->AsInteger();
    o.ServidorCarpeta = sheet->FindNode(kExchangeFolderOption)->GetValue().toString();
    o.ServidorServidor = sheet->FindNode(kServidor)->GetValue().toString();
    o.ServidorPuerto = sheet->FindNode(kPuerto)->GetValue().toString();
    return o;
}

// The counterpart of Options. A new option needs its node in mfOnCreate and a line in Options,
// SetOptions, LoadUserData and Execute, or it is lost on one of the ways.
void TkvTP010::SetOptions(const TPosExchangeOptions &o)
{
    TfwDataSheet *sheet = DataSheet();
    sheet->FindNode(kClientes)->SetValue(o.EnviarClientes);
    sheet->FindNode(kProductos)->SetValue(o.EnviarProductos);
    sheet->FindNode(kSalidas)->SetValue(o.EnviarSalidas);
    sheet->FindNode(kTipo)->SetValue(o.TipoConexion);
    sheet->FindNode(kExchangeFolderOption)->SetValue(o.ServidorCarpeta);
    sheet->FindNode(kServidor)->SetValue(o.ServidorServidor);
    sheet->FindNode(kPuerto)->SetValue(o.ServidorPuerto);
}

void TkvTP010::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    TPosExchangeOptions o;
    o.EnviarClientes = ReadInteger(kClientes, 0);
    o.EnviarProductos = ReadInteger(kProductos, 0);
    o.EnviarSalidas = ReadInteger(kSalidas, 0) != 0;
    o.TipoConexion = ReadInteger(kTipo, 0);
    o.ServidorCarpeta = ReadString(kExchangeFolderOption, QString());
    o.ServidorServidor = ReadString(kServidor, QString());
    o.ServidorPuerto = ReadString(kPuerto, QString());
    SetOptions(o);
}

// The values are stored before the run, so they are kept even if the run throws; in that case
// neither the message nor CloseModule is reached and the window stays open.
void TkvTP010::Execute()
{
    // Ends an edit still open in the sheet before Options reads the nodes.
    DataSheet()->CommitEdit();
    const TPosExchangeOptions o = Options();
    WriteInteger(kClientes, o.EnviarClientes);
    WriteInteger(kProductos, o.EnviarProductos);
    WriteInteger(kSalidas, o.EnviarSalidas ? 1 : 0);
    WriteInteger(kTipo, o.TipoConexion);
    WriteString(kExchangeFolderOption, o.ServidorCarpeta);
    WriteString(kServidor, o.ServidorServidor);
    WriteString(kPuerto, o.ServidorPuerto);
    {
        // The inner block ends the hourglass before the closing message is shown.
        TfwHourglass hourglass;
        TPosManagerExchange exchange(*m_connection, SessionContext().Company);
        // The callbacks are set before Run, which does the whole exchange in this one call.
        exchange.Ask = Ask;
        exchange.Status = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); };
        exchange.Run(o);
    }
    ShowInformation(QStringLiteral("Envio Finalizado."));
    CloseModule();
}

} // namespace talvo::pos
