/*
 * Shows the link's parameters on a data sheet, keeps them in the user store and starts run windows
 * with them. A static table describes most of the sheet; mfOnCreate turns it into nodes, and
 * ShowParams and ReadSheet then move values between nodes and a TmxParametros by name.
 * LoadUserData and SaveUserData use that path for the store, and Execute uses it to read, check
 * and start a run. The started windows are tracked through QPointers and freed when this window
 * goes.
 */
#include "warehouse/ui/kvPR910.h"

#include <QPushButton>

#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "shell/core/SharedSecretKey.h"
#include "warehouse/MecaluxConfiguracion.h"
#include "warehouse/ui/kvPR910L.h"

namespace talvo::warehouse {

namespace {

// One line of the sheet. The key becomes the node's name, and a null editModule means that no edit
// module is set. The pointers refer to string literals, which live as long as the program.
struct Row {
    const char *caption;
    const char *key;
    TfwNodeType kind;
    const char *editModule = nullptr;
};

struct Group {
    const char *caption;
    const char *key;
    QList<Row> rows;
};

// Built once, on the first call. Each name that VisitParametros hands out needs a node with the
// same key, either from this table or added in mfOnCreate, because ReadSheet and ShowParams use
// the node they find directly. Changing a key here therefore means changing the parameter's name
// as well.
const QList<Group> &sheetGroups()
{
    static const QList<Group> groups {
        {"Parámetros generales:", "ParametrosGenerales",
            {{"Tipo de envío", "TipoEnvio", ntList}, {"Modo", "Modo", ntList}}},
        {"Elementos a sincronizar:", "Elementos",
            {{"Enviar productos", "Productos", ntBoolean}, {"Enviar empresas", "Empresas", ntBoolean},
                {"Enviar clientes", "Clientes", ntBoolean}, {"Enviar proveedores", "Proveedores", ntBoolean},
                {"Enviar pedidos de compra", "PedidosCompra", ntBoolean},
                {"Recibir recepciones", "Recepciones", ntBoolean},
                {"Recibir cierres pedidos compra", "CierresPedidosCompra", ntBoolean},
                {"Enviar albaranes de venta", "AlbaranesVenta", ntBoolean},
                {"Recibir expediciones", "Expediciones", ntBoolean}, {"Enviar palés", "Palets", ntBoolean},
                {"Enviar movimientos de almacén", "MovimientosAlmacen", ntBoolean},
                {"Notificar errores", "NotificarErrores", ntBoolean}}},
        {"Parámetros fijos Talvo:", "ParametrosFijosTalvo",
            {{"Empresa para maestros", "EmpresaMaestros", ntString},
                {"Empresas para compras", "EmpresasCompras", ntString},
                {"Empresas para ventas", "EmpresasVentas", ntString},
                {"Marca albaranes venta", "MarcaAlbaranesVenta", ntString},
                {"Tipos de producto", "TiposProductos", ntString},
                {"Tipos de producto de compra", "TiposProductosCompra", ntString},
                {"Almacén principal", "AlmacenPrincipal", ntString, "TkvGN014B"},
                {"Almacén cuarentena", "AlmacenCuarentena", ntString, "TkvGN014B"},
                {"Tipo palé: Palé completo", "TipoPaletTalvoEur1", ntString, "TkvGN051"},
                {"Tipo palé: Medio pelé", "TipoPaletTalvoEur2", ntString, "TkvGN051"}}},
        {"Parámetros fijos Mecalux:", "ParametrosFijosMecalux",
            {{"Site", "Site", ntString}, {"Logistic profile Envasado", "LogisticProfileEnvasado", ntString},
                {"Logistic profile Acabado", "LogisticProfileAcabado", ntString},
                {"Reception profile Envasado", "ReceptionProfileEnvasado", ntString},
                {"Reception profile Acabado", "ReceptionProfileAcabado", ntString},
                {"Shipping profile Envasado", "ShippingProfileEnvasado", ntString},
                {"Shipping profile Acabado", "ShippingProfileAcabado", ntString},
                {"Estado cuarentena", "EstadoCuarentena", ntString},
                {"Tipo palé: Palé completo", "TipoPaletMecaluxEur1", ntString},
                {"Tipo palé: Medio pelé", "TipoPaletMecaluxEur2", ntString}}},
        {"Parámetros de correo:", "ParametrosCorreo",
            {{"Servidor", "Servidor", ntString}, {"Puerto", "Puerto", ntInteger}, {"Usuario", "Usuario", ntString},
                {"Contraseña", "Contrasena", ntString}, {"Remitente", "Remitente", ntString},
                {"Destinatario", "Destinatario", ntString}}},
    };
    return groups;
}

// The starting values of the sheet, and also the defaults LoadUserData passes on when it reads the
// user's own. The installation is read again on each call.
TmxParametros installationDefaults()
{
    return DefaultParametros(ReadInstalacion(InstallationKey()));
}

} // namespace

TkvPR910::TkvPR910(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

// BeforeDestroy frees the same windows and empties the list, so this loop has work only when that
// step has not run.
TkvPR910::~TkvPR910()
{
    // The run windows go with this one, their timers with them.
    for (const QPointer<TkvPR910L> &run : m_runs)
        if (run)
            run->Free();
}

void TkvPR910::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Enlace Mecalux"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    for (const Group &g : sheetGroups()) {
        TfwDataSheetNode *group = sheet->AddNode(QString::fromUtf8(g.caption), QLatin1String(g.key), ntGroup);
        for (const Row &r : g.rows) {
            TfwDataSheetNode *node
                = sheet->AddChildNode(group, QString::fromUtf8(r.caption), r.kind, QLatin1String(r.key));
            if (r.editModule)
                node->EditModule = QLatin1String(r.editModule);
            if (QLatin1String(r.key) == QLatin1String("TipoEnvio"))
                node->Items() = TiposEnvioTextos();
            if (QLatin1String(r.key) == QLatin1String("Modo")) {
                node->Items() = ModosTextos();
                // Intervalo and RegistrosLog are not in the table because they sit one level
                // deeper, in a subgroup next to Modo.
                TfwDataSheetNode *automatico = sheet->AddChildNode(
                    group, QStringLiteral("Para modo programado:"), ntGroup, QStringLiteral("Automatico"));
                sheet->AddChildNode(
                    automatico, QStringLiteral("Intervalo (en segundos)"), ntInteger, QStringLiteral("Intervalo"));
                sheet->AddChildNode(
                    automatico, QStringLiteral("Número registros log"), ntInteger, QStringLiteral("RegistrosLog"));
            }
            if (QLatin1String(r.key) == QLatin1String("Contrasena")) {
                // The password is never shown.
                node->OnGetText = [](TfwDataSheetNode *, QString &shown, bool) {
                    shown = shown.isEmpty() ? QString() : QStringLiteral("********");
                };
            }
        }
    }
    // Has to come after the loop, since ShowParams looks up every parameter's node by name.
    ShowParams(installationDefaults());
    sheet->EndUpdate();
    sheet->FullExpand();
    btnUser()->setText(QStringLiteral("Ver logs"));
    btnUser()->show();
    // A process window: its start button is the only way to the run.
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Iniciar..."));
}

TfwDataSheetNode *TkvPR910::Node(const QString &name) const
{
    return DataSheet()->FindNode(name);
}

// Overwrites m_params and returns a reference to it, so the result changes with the next call. A
// caller that needs the old values must copy them.
const TmxParametros &TkvPR910::ReadSheet()
{
    // The type of each parameter picks the conversion at compile time: a bool is true for any
    // non-zero integer, the two integer types are cast, and the rest is read as trimmed text, so "
    // A1 " becomes "A1".
    VisitParametros(m_params, [this](const QString &name, auto &value) {
        using T = std::decay_t<decltype(value)>;
        TfwDataSheetNode *node = Node(name);
        if constexpr (std::is_same_v<T, bool>)
            value = node->AsInteger() != 0;
        else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t>)
            value = T(node->AsInteger());
        else
            value = node->GetValue().toString().trimmed();
    });
    return m_params;
}

// The reverse of ReadSheet, with a bool written as 1 or 0. It leaves m_params alone, so Params()
// shows these values only after the next ReadSheet.
void TkvPR910::ShowParams(const TmxParametros &p)
{
    VisitParametros(p, [this](const QString &name, const auto &value) {
        using T = std::decay_t<decltype(value)>;
        TfwDataSheetNode *node = Node(name);
        if constexpr (std::is_same_v<T, bool>)
            node->SetValue(value ? 1 : 0);
        else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t>)
            node->SetValue(int(value));
        else
            node->SetValue(value);
    });
}

// A QPointer turns null once its window is destroyed, so closed runs drop out here although their
// entries stay in m_runs.
QList<TkvPR910L *> TkvPR910::RunWindows() const
{
    QList<TkvPR910L *> open;
    for (const QPointer<TkvPR910L> &run : m_runs)
        if (run)
            open.append(run.data());
    return open;
}

void TkvPR910::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    // Without a store the sheet keeps the installation's values from mfOnCreate.
    if (!UserStore())
        return;
    ShowParams(ReadParametros(*UserStore(), installationDefaults(), SharedSecretKeys()));
}

void TkvPR910::SaveUserData()
{
    reports::TfwModuleOptionsForm::SaveUserData();
    if (!UserStore())
        return;
    // ReadSheet is inside the try as well, so a failure to read the sheet is reported in the same
    // way as a failure to store it.
    try {
        const QString notice = StoreParametros(*UserStore(), ReadSheet());
        if (!notice.isEmpty())
            ShowSimpleMessage(notice);
    } catch (...) {
        // The window closes all the same; the user is told what was not kept.
        HandleApplicationException();
    }
}

// Works from what the sheet shows now, saved or not. Each call opens another run window and leaves
// the earlier ones running.
void TkvPR910::Execute()
{
    ReadSheet();
    // Only a report with errors is shown and stops the run. Any other text stays in m_report,
    // where Report() can fetch it.
    m_report = CheckConfiguration(m_params);
    if (ReportHasErrors(m_report)) {
        ShowSimpleMessage(m_report);
        return;
    }
    // The first run goes without auditing; the switch comes back on every way out.
    const AuditSwitchOff audit;
    QPointer<TkvPR910L> run;
    CreateModuleOfClass<TkvPR910L>(QLatin1String(RunWindowClass), run, nullptr, false, nullptr);
    // Listed before Start, which already makes the first pass, so RunWindows and BeforeDestroy
    // know the window during that pass.
    m_runs.append(run);
    try {
        run->Start(m_params);
    } catch (...) {
        // A window that could not start runs nothing, neither now nor later.
        if (run)
            run->Free();
        // Passed on so that the caller learns of the failure; the audit switch is restored as the
        // exception leaves this method.
        throw;
    }
}

void TkvPR910::DoUserButtonClick(QObject *)
{
    TkvPR910L::ShowWarehouseLog();
}

void TkvPR910::BeforeDestroy()
{
    reports::TfwModuleOptionsForm::BeforeDestroy();
    for (const QPointer<TkvPR910L> &run : m_runs)
        if (run)
            run->Free();
    // Leaves nothing for the destructor to free a second time.
    m_runs.clear();
}

} // namespace talvo::warehouse
