/*
 * Edits, checks, stores and tries out the settings of the yLos link. Creation builds the sheet
 * with starting values, and LoadUserData then replaces them with the stored ones. Values turns the
 * sheet back into one settings struct, which saving, publishing and the connection test all use. A
 * setting with an editor therefore has to appear under the same name in mfOnCreate, Values and
 * LoadUserData. Two settings have no node and travel through members instead.
 */
#include "ecommerce/ui/kvYL099.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include "ecommerce/YlosConnection.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwExecut.h"
#include "masterdata/WebShopParams.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

namespace {

// mfOnCreate spells several of these names out again as literals. Both spellings must agree,
// because nodes are looked up by name and the result is used without a null check.
const QString kDatabase = QStringLiteral("ConnectDatabase");
const QString kHost = QStringLiteral("ConnectHostName");
const QString kUser = QStringLiteral("ConnectUser");
const QString kPassword = QStringLiteral("ConnectPassword");
const QString kBackoffice = QStringLiteral("URLBackoffice");
const QString kSerieTalvo = QStringLiteral("PedidosSerieTalvo");

// A function-local static is constructed on first use, so the prompt can be set at any moment of
// start-up, whatever the initialisation order of other globals. Until then it is an empty
// function, which tests as false.
TYlosPasswordPrompt &passwordPrompt()
{
    static TYlosPasswordPrompt prompt;
    return prompt;
}

// Without the program's dialog: a plain masked entry.
std::optional<QString> askPassword(QWidget *parent, const QString &caption)
{
    if (passwordPrompt())
        return passwordPrompt()(parent, caption);
    bool ok = false;
    const QString typed = QInputDialog::getText(
        parent, caption, QStringLiteral("Introducir Contraseña:"), QLineEdit::Password, QString(), &ok);
    // Cancelling and confirming an empty entry are different results: the first gives no value,
    // the second an empty string.
    return ok ? std::optional<QString>(typed) : std::nullopt;
}

// Every setting of the sheet: its node, and how it is read and written.
struct SettingNodes {
    // Borrowed from the window, not owned; the helper is created on the stack for the length of
    // one method.
    TfwDataSheet *sheet;
    TfwDataSheetNode *node(const QString &name) const { return sheet->FindNode(name); }
    QString text(const QString &name) const { return node(name)->GetValue().toString(); }
    bool flag(const QString &name) const { return node(name)->AsInteger() != 0; }
};

} // namespace

// Replaces whatever prompt was set before; an empty function brings back the plain masked entry.
void SetYlosPasswordPrompt(TYlosPasswordPrompt prompt)
{
    passwordPrompt() = std::move(prompt);
}

TkvYL099::TkvYL099(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

// The values set here are starting values, from a default-constructed settings struct and, for the
// warehouse, from the open company. They remain in the sheet when LoadUserData cannot read the
// stored settings.
void TkvYL099::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Paramétros Conexión con Ylos"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    const TYlosLinkSettings defaults;
    sheet->BeginUpdate();
    // A null parent makes a top-level group, otherwise the group is nested under the parent.
    // Captions go through fromUtf8 because they contain accented letters, while names are plain
    // Latin-1.
    const auto group = [sheet](TfwDataSheetNode *parent, const char *caption, const char *name) {
        return parent ? sheet->AddChildNode(parent, QString::fromUtf8(caption), ntGroup, QLatin1String(name))
                      : sheet->AddNode(QString::fromUtf8(caption), QLatin1String(name), ntGroup);
    };
    const auto text = [sheet](
                          TfwDataSheetNode *parent, const char *caption, const char *name, const QString &value = {}) {
        TfwDataSheetNode *node = sheet->AddChildNode(parent, QString::fromUtf8(caption), ntString, QLatin1String(name));
        node->SetValue(value);
        return node;
    };
    // Flags are put in as 1 or 0 here and in LoadUserData, matching the AsInteger() != 0 test that
    // reads them.
    const auto flag = [sheet](TfwDataSheetNode *parent, const char *caption, const char *name, bool value) {
        TfwDataSheetNode *node
            = sheet->AddChildNode(parent, QString::fromUtf8(caption), ntBoolean, QLatin1String(name));
        node->SetValue(value ? 1 : 0);
        return node;
    };

    TfwDataSheetNode *connect = group(nullptr, "Conexión", "Connect");
    text(connect, "Base de Datos", "ConnectDatabase");
    text(connect, "Nombre Host", "ConnectHostName");
    text(connect, "Usuario", "ConnectUser");
    TfwDataSheetNode *password = sheet->AddChildNode(connect, QStringLiteral("Contraseña"), ntButtonText, kPassword);
    password->SetValue(QString());
    password->OnButtonClick = [this](TfwDataSheetNode *) { EnterPassword(); };
    // The password is never shown, nor edited but through its dialog.
    password->OnGetText = [](TfwDataSheetNode *, QString &shown, bool) {
        // Changes just the displayed text, so Values still gets the real password from the node.
        // The mask has eight asterisks whatever the length, and an empty password stays blank,
        // which shows that none is set.
        shown = shown.isEmpty() ? QString() : QStringLiteral("********");
    };
    TfwDataSheetNode *backoffice = text(connect, "URL Backoffice", "URLBackoffice");
    backoffice->ButtonStyle = 1;
    backoffice->OnButtonClick = [this](TfwDataSheetNode *) { OpenBackoffice(); };
    text(connect, "URL WebService", "URLWebService");

    TfwDataSheetNode *orders = group(nullptr, "Pedidos", "Pedidos");
    text(orders, "Serie Origen ylos", "PedidosSerieYlos", defaults.PedidosSerieYlos);
    TfwDataSheetNode *series = sheet->AddChildNode(orders, QStringLiteral("Serie Destino Talvo"), ntList, kSerieTalvo);
    // The empty entry takes index 0, so 'A' is 1, 'C' is 3 and 'Z' is 26. The setting holds this
    // index and not the letter, so inserting or reordering items would change the meaning of
    // values already stored.
    series->Items().append(QString());
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        series->Items().append(QString(QLatin1Char(letter)));
    series->SetValue(defaults.PedidosSerieTalvo);
    text(orders, "Almacén Talvo", "PedidosAlmacenTalvo", kvRegistroEmpresaActiva().AlmacenCentral);
    text(orders, "Código Producto Portes", "PedidosCodigoPortes")->EditModule = QStringLiteral("TkvPR010");
    text(orders, "Código Producto Recargo F.Pago", "PedidosCodigoRecargoFP")->EditModule = QStringLiteral("TkvPR010");

    TfwDataSheetNode *customers = group(nullptr, "Clientes", "Clientes");
    flag(customers, "Actualización \"Online\"", "OnLineClientes", defaults.OnLineClientes);
    text(customers, "Cuenta Contable (Nuevos Clientes)", "ClientesCuentaContablePorDefecto")->EditModule
        = QStringLiteral("TkvLDG512C");
    TfwDataSheetNode *customerTariff = group(customers, "Tarifa", "TarifaCliente");
    flag(customerTariff, "Sincronizar con Ylos", "SincronizarTarifaCliente", defaults.SincronizarTarifaCliente);

    TfwDataSheetNode *products = group(nullptr, "Productos", "Productos");
    flag(products, "Actualización \"Online\"", "OnLineProductos", defaults.OnLineProductos);
    TfwDataSheetNode *category = group(products, "Categoria", "Categoria");
    flag(category, "Sincronizar con Ylos", "SincronizarCategoria", defaults.SincronizarCategoria);
    text(category, "Familía Por Defecto", "FamiliaPorDefecto");
    text(category, "Subfamilía Por Defecto", "SubFamiliaPorDefecto");
    TfwDataSheetNode *tariffs = group(products, "Tarifas", "Tarifas");
    flag(tariffs, "IVA Incluido en Tarifas ylos", "TarifasYlosConIVAIncluido", defaults.TarifasYlosConIVAIncluido);
    TfwDataSheetNode *equivalences = group(tariffs, "Equivalencia Tarifas ylos", "EquivalenciaTarifas");
    // Index 0 is "Tarifa B" and index 8 is "Tarifa J". The same index selects the setting name and
    // the element of Tarifas in Values and LoadUserData, so the three loops must keep the same
    // bounds.
    for (int i = 0; i < 9; ++i) {
        TfwDataSheetNode *node = sheet->AddChildNode(
            equivalences, QStringLiteral("Tarifa ") + QChar('B' + i), ntString, TarifaSettingName(i));
        node->SetValue(QString());
        node->LookupClass = QStringLiteral("TluTarifas");
    }

    TfwDataSheetNode *vat = group(nullptr, "Equivalencia Tipos IVA ylos", "TiposIVA");
    const auto vatType = [&](const char *caption, const char *name, const QString &value) {
        text(vat, caption, name, value)->LookupClass = QStringLiteral("TluTiposIVA");
    };
    vatType("Normal (N)", "TipoIVA_N", defaults.TipoIVA_N);
    vatType("Reducido (R)", "TipoIVA_R", defaults.TipoIVA_R);
    vatType("Super Reducido (S)", "TipoIVA_S", defaults.TipoIVA_S);
    vatType("Exento (E)", "TipoIVA_E", defaults.TipoIVA_E);
    sheet->EndUpdate();
    connect->Expand();
    // The form's general-purpose user button becomes the connection test; its click arrives in
    // DoUserButtonClick.
    btnUser()->setText(QStringLiteral("Probar Conexión"));
    btnUser()->show();
}

TfwDataSheetNode *TkvYL099::Node(const QString &name) const
{
    return DataSheet()->FindNode(name);
}

// Reads what is on screen, saved or not, and checks nothing; the refusal functions do that in
// Execute and TestConnection. It needs the complete sheet, as each node is used without a null
// check.
TYlosLinkSettings TkvYL099::Values() const
{
    const SettingNodes n {DataSheet()};
    TYlosLinkSettings v;
    v.ConnectDatabase = n.text(kDatabase);
    v.ConnectHostName = n.text(kHost);
    v.ConnectUser = n.text(kUser);
    v.ConnectPassword = n.text(kPassword);
    v.URLBackoffice = n.text(kBackoffice);
    v.URLWebService = n.text(QStringLiteral("URLWebService"));
    v.PedidosSerieYlos = n.text(QStringLiteral("PedidosSerieYlos"));
    v.PedidosSerieTalvo = n.node(kSerieTalvo)->AsInteger();
    v.PedidosAlmacenTalvo = n.text(QStringLiteral("PedidosAlmacenTalvo"));
    v.PedidosCodigoPortes = n.text(QStringLiteral("PedidosCodigoPortes"));
    v.PedidosCodigoRecargoFP = n.text(QStringLiteral("PedidosCodigoRecargoFP"));
    v.OnLineClientes = n.flag(QStringLiteral("OnLineClientes"));
    v.ClientesCuentaContablePorDefecto = n.text(QStringLiteral("ClientesCuentaContablePorDefecto"));
    v.SincronizarTarifaCliente = n.flag(QStringLiteral("SincronizarTarifaCliente"));
    v.OnLineProductos = n.flag(QStringLiteral("OnLineProductos"));
    v.SincronizarCategoria = n.flag(QStringLiteral("SincronizarCategoria"));
    v.FamiliaPorDefecto = n.text(QStringLiteral("FamiliaPorDefecto"));
    v.SubFamiliaPorDefecto = n.text(QStringLiteral("SubFamiliaPorDefecto"));
    v.TarifasYlosConIVAIncluido = n.flag(QStringLiteral("TarifasYlosConIVAIncluido"));
    for (int i = 0; i < 9; ++i)
        v.Tarifas[i] = n.text(TarifaSettingName(i));
    v.TipoIVA_N = n.text(QStringLiteral("TipoIVA_N"));
    v.TipoIVA_R = n.text(QStringLiteral("TipoIVA_R"));
    v.TipoIVA_S = n.text(QStringLiteral("TipoIVA_S"));
    v.TipoIVA_E = n.text(QStringLiteral("TipoIVA_E"));
    // These two have no node, so they are added from the members LoadUserData filled. Without
    // this, saving would replace their stored values with the defaults of the struct.
    v.StockYlosSinPendientes = m_stockSinPendientes;
    v.ClientesDominioEmail = m_dominioEmail;
    return v;
}

void TkvYL099::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    TYlosLinkSettings stored;
    try {
        // The values now in the sheet are handed to the reader as its second argument, so this has
        // to run after mfOnCreate has built the nodes.
        stored = ReadYlosLinkSettings(nullptr, Values());
    } catch (const std::exception &) {
        stored = Values(); // nothing stored can be read: the sheet's own values
    }
    const SettingNodes n {DataSheet()};
    const auto set = [&n](const QString &name, const QVariant &value) { n.node(name)->SetValue(value); };
    set(kDatabase, stored.ConnectDatabase);
    set(kHost, stored.ConnectHostName);
    set(kUser, stored.ConnectUser);
    set(kPassword, stored.ConnectPassword);
    set(kBackoffice, stored.URLBackoffice);
    set(QStringLiteral("URLWebService"), stored.URLWebService);
    set(QStringLiteral("PedidosSerieYlos"), stored.PedidosSerieYlos);
    set(kSerieTalvo, stored.PedidosSerieTalvo);
    set(QStringLiteral("PedidosAlmacenTalvo"), stored.PedidosAlmacenTalvo);
    set(QStringLiteral("PedidosCodigoPortes"), stored.PedidosCodigoPortes);
    set(QStringLiteral("PedidosCodigoRecargoFP"), stored.PedidosCodigoRecargoFP);
    set(QStringLiteral("OnLineClientes"), stored.OnLineClientes ? 1 : 0);
    set(QStringLiteral("ClientesCuentaContablePorDefecto"), stored.ClientesCuentaContablePorDefecto);
    set(QStringLiteral("SincronizarTarifaCliente"), stored.SincronizarTarifaCliente ? 1 : 0);
    set(QStringLiteral("OnLineProductos"), stored.OnLineProductos ? 1 : 0);
    set(QStringLiteral("SincronizarCategoria"), stored.SincronizarCategoria ? 1 : 0);
    set(QStringLiteral("FamiliaPorDefecto"), stored.FamiliaPorDefecto);
    set(QStringLiteral("SubFamiliaPorDefecto"), stored.SubFamiliaPorDefecto);
    set(QStringLiteral("TarifasYlosConIVAIncluido"), stored.TarifasYlosConIVAIncluido ? 1 : 0);
    for (int i = 0; i < 9; ++i)
        set(TarifaSettingName(i), stored.Tarifas[i]);
    set(QStringLiteral("TipoIVA_N"), stored.TipoIVA_N);
    set(QStringLiteral("TipoIVA_R"), stored.TipoIVA_R);
    set(QStringLiteral("TipoIVA_S"), stored.TipoIVA_S);
    set(QStringLiteral("TipoIVA_E"), stored.TipoIVA_E);
    // Kept aside so that a later Values returns them unchanged. After a failed read they come from
    // Values itself, and so keep what the members already held.
    m_stockSinPendientes = stored.StockYlosSinPendientes;
    m_dominioEmail = stored.ClientesDominioEmail;
}

void TkvYL099::ApplySettings()
{
    const TYlosLinkSettings values = Values();
    // The lambda holds its own copy of the values, so filling the record does not depend on the
    // sheet or on this window.
    PublishCompanySettings([values](TkvRegistroEmpresa &record) { PutYlosLinkSettings(record, values); });
}

// The order matters: check, store, publish to the open company, then close. Each early exit leaves
// the dialog open with the entries as typed.
void TkvYL099::Execute()
{
    reports::TfwModuleOptionsForm::Execute();
    const TYlosLinkSettings values = Values();
    // A non-empty text is the reason for refusing, and it is shown before anything has been stored
    // or published.
    if (const QString refusal = YlosSettingsRefusal(values); !refusal.isEmpty()) {
        ShowMessageOfType(refusal, QString(), mtWarning);
        return;
    }
    // A failed store goes to the program's handler and the dialog stays open.
    const QString keyNotice = StoreYlosLinkSettings(nullptr, values);
    // A non-empty notice is information and not a failure, so the save carries on after it.
    if (!keyNotice.isEmpty())
        ShowMessageOfType(keyNotice, QString(), mtInformation);
    // Comes after the store, so that when storing throws, the open company keeps its current
    // settings instead of taking on values that were not saved.
    ApplySettings();
    ShowMessageOfType(WebShopChangeNotice(), QString(), mtInformation);
    CloseWithResult(mrOk);
}

void TkvYL099::DoUserButtonClick(QObject *)
{
    TestConnection();
}

// Connects and disconnects without storing or publishing anything, so settings can be tried before
// they are saved. It has its own refusal check, separate from the one Execute uses.
void TkvYL099::TestConnection()
{
    const TYlosLinkSettings values = Values();
    if (const QString refusal = YlosConnectionTestRefusal(values); !refusal.isEmpty()) {
        ShowMessageOfType(refusal, QString(), mtWarning);
        return;
    }
    try {
        // The hourglass and the connection are local to the try block, so on a failure both are
        // destroyed before the handler below reports the error.
        TfwHourglass hourglass;
        // The values on screen, not those of the session.
        TYlosConnection connection(YlosConnectionParamsOf(values));
        connection.Connect();
        connection.Disconnect();
        // Restored by hand because the message box waits for the user while the hourglass object
        // is still in scope.
        hourglass.restore();
        ShowMessageOfType(YlosConnectionOkText(), QString(), mtInformation);
    } catch (...) {
        // Takes no argument, so it has to be called inside the catch block, where the exception is
        // still the current one.
        HandleApplicationException();
    }
}

// Changes just the node; the password is stored when the dialog is saved. A cancelled prompt keeps
// the old password, while a confirmed empty entry clears it.
void TkvYL099::EnterPassword()
{
    const std::optional<QString> typed = askPassword(this, QStringLiteral("Introducir contraseña conexion BBDD ylos"));
    if (typed)
        Node(kPassword)->SetValue(*typed);
}

void TkvYL099::OpenBackoffice()
{
    TfwDataSheetNode *node = Node(kBackoffice);
    // With no address entered, one is built from the host name and written into the node. From
    // then on it counts as entered: it is saved with the other settings, and a later change of
    // host does not rebuild it until the node is emptied.
    if (node->GetValue().toString().isEmpty())
        node->SetValue(QString(QStringLiteral("http://") + Node(kHost)->GetValue().toString()
            + QStringLiteral("/backoffice/index.html?")));
    OpenWebAddress(node->GetValue().toString());
}

} // namespace talvo::ecommerce
