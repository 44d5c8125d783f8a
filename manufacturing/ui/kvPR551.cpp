#include "manufacturing/ui/kvPR551.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "manufacturing/ProductionOrderCardRules.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/kvPR551O.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::manufacturing {

namespace {

const QString kStationConsumption = QStringLiteral("TkvPR550C");
const QString kStationTypes = QStringLiteral("MostrarSoloTipo");
const QString kStationWarehouses = QStringLiteral("MostrarSoloAlmacenes");
const QString kStationOptions = QStringLiteral("Opciones");
const QString kStationExtract = QStringLiteral("Extracto");

} // namespace

TkvPR551::TkvPR551(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvPR551::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Entrada Consumos O.P."));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_controller = new TpcEdicionOrdenesProduccion(
        this, m_connection, TProductionOrderEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    m_controller->Card = this;
    m_controller->Ask = WindowAsk();
    m_controller->AskText = WindowAskText();
    m_controller->Document()->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };
    m_controller->SetPreparationMode(true);

    TdcOrdenesProduccionCab *header = m_controller->Cab;
    DataSets()->Add(header->DataSet());
    SetMainDataSet(header->DataSet());
    DesignDataSets()->Add(m_controller->DocumentosVentasCab->DataSet());
    DesignDataSets()->Add(m_controller->Proyectos->DataSet());
    DesignDataSets()->Add(m_controller->Productos->DataSet());
    SetDockMaster(header);
    SetCaptionFields(QStringLiteral("Numero;Descripcion;Estado"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setEnabled(true);
    }
    if (actGoTo) {
        actGoTo->setText(QStringLiteral("Ir a... "));
        actGoTo->setEnabled(true);
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    buildMenus();
}

QAction *TkvPR551::command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    m_commands.insert(caption, action);
    return action;
}

void TkvPR551::buildMenus()
{
    QMenu *order = AddMenu(QStringLiteral("O.P."), QStringLiteral("OPItem"));
    command(order, ConfirmationCaption(TOrderConfirmation::Process, false), QString(),
        [this] { ToggleProcessConfirmation(); });

    QMenu *consumption = AddMenu(QStringLiteral("Consumo"), QStringLiteral("ConsumoItem"));
    command(consumption, kStationOptions, QString(), [this] { ShowOptions(); });
    AddMenuSeparator(consumption);
    command(consumption, kStationExtract, QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.ShowExtract(); }); });
    AddMenuSeparator(consumption);
    command(consumption, QStringLiteral("Asignar Línea"), QStringLiteral("Ctrl+K"),
        [this] { forward([](IpcProductionConsumption &c) { c.AssignLine(); }); });
    command(consumption, QStringLiteral("Duplicar Línea"), QStringLiteral("Ctrl+D"),
        [this] { forward([](IpcProductionConsumption &c) { c.DuplicateLine(); }); });
    AddMenuSeparator(consumption);
    command(consumption, QStringLiteral("Stocks"), QStringLiteral("Ctrl+S"),
        [this] { m_controller->ShowConsumptionStocks(); });

    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("ImprimirItem"));
    command(print, QStringLiteral("Etiquetas Preparación..."), QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.PrintPreparationLabels(); }); });
    command(print, QStringLiteral("Etiquetas Stock..."), QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.PrintStockLabels(); }); });
    updateCommands();
}

void TkvPR551::forward(const std::function<void(IpcProductionConsumption &)> &step)
{
    UpdatePendingRecords();
    for (IpcProductionLines *lines : EmbeddedLines())
        if (IpcProductionConsumption *consumption = lines->AsConsumption())
            step(*consumption);
}

void TkvPR551::updateCommands()
{
    const TdcOrdenesProduccionCab *header = m_controller->Cab;
    const bool shown = header->Active() && !header->IsEmpty();
    const int estado = shown ? header->Estado->AsInteger() : poPlanificada;
    const bool process = shown && OrderConfirmed(*header, TOrderConfirmation::Process);
    if (QAction *action = m_commands.value(ConfirmationCaption(TOrderConfirmation::Process, false))) {
        action->setEnabled(estado == poLanzada);
        action->setText(ConfirmationCaption(TOrderConfirmation::Process, process));
    }
    if (QAction *action = m_commands.value(kStationOptions))
        action->setEnabled(CurrentUserRights().isAdmin());
    if (QAction *action = m_commands.value(kStationExtract))
        action->setEnabled(estado > poPlanificada && m_controller->Environment().AccesoAreasRestingidas);
    for (const char *caption : {"Asignar Línea", "Duplicar Línea", "Stocks"})
        if (QAction *action = m_commands.value(QString::fromUtf8(caption)))
            action->setEnabled(estado == poLanzada);
}

void TkvPR551::ToggleProcessConfirmation()
{
    TdcOrdenesProduccionCab *header = m_controller->Cab;
    if (!header->Active() || header->IsEmpty())
        return;
    const bool confirmed = OrderConfirmed(*header, TOrderConfirmation::Process);
    if (!AskYes(WindowAsk(), ConfirmationQuestion(TOrderConfirmation::Process, confirmed), 0, TfwRuleLook::Caution))
        return;
    ToggleOrderConfirmation(*header, TOrderConfirmation::Process, CurrentUserId, QDateTime::currentDateTime());
    SaveChanges();
    updateCommands();
}

void TkvPR551::ShowOptions()
{
    if (!CurrentUserRights().isAdmin())
        return;
    SaveChanges();
    auto *options = qobject_cast<TkvPR551O *>(CreateModule(QStringLiteral("TkvPR551O")));
    if (!options)
        return;
    options->SetValues(m_types, m_warehouses);
    bool accepted = false;
    QString types;
    QString warehouses;
    ShowModuleModalOwned(options, {}, [&](int modalResult) {
        accepted = modalResult == mrOk;
        types = options->TipoProducto();
        warehouses = options->Almacenes();
    });
    if (accepted)
        ApplyStationSettings(types, warehouses);
}

void TkvPR551::ApplyStationSettings(const QString &types, const QString &warehouses)
{
    WriteCommonString(kStationTypes, types);
    WriteCommonString(kStationWarehouses, warehouses);
    m_types = types;
    m_warehouses = warehouses;
    filterGrid();
}

void TkvPR551::filterGrid()
{
    for (IpcProductionLines *lines : EmbeddedLines())
        if (IpcProductionConsumption *consumption = lines->AsConsumption()) {
            consumption->SetProductTypeFilter(m_types);
            consumption->SetWarehouseFilter(m_warehouses);
            lines->RefreshLines();
        }
}

// ---- framework slots

void TkvPR551::LoadUserData()
{
    TfwMFData::LoadUserData();
    m_types = ReadCommonString(kStationTypes, QString());
    m_warehouses = ReadCommonString(kStationWarehouses, QStringLiteral("Central"));
}

void TkvPR551::LoadData()
{
    TfwMFData::LoadData();
    m_controller->LoadOrder(HasLinkKey() ? Link()->KeyValue : FirstKeyValue(LastKey));
}

void TkvPR551::ReloadData()
{
    m_controller->ReloadOrder();
    TfwMFData::ReloadData();
}

void TkvPR551::NavigateRecord(int direction)
{
    Q_UNUSED(direction);
}

void TkvPR551::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    if (ds == m_controller->Cab->DataSet())
        text.clear();
    else
        m_controller->GetDeleteConfirmation(ds, text);
}

void TkvPR551::DataChanged()
{
    TfwMFData::DataChanged();
    updateCommands();
}

void TkvPR551::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    IpcProductionLines *lines = ProductionLinesOf(FindDockModule(kStationConsumption));
    if (!lines) {
        ShowWarning(QStringLiteral("DockModule no encontrado"));
        return;
    }
    lines->SetPreparationMode(m_controller->PreparationMode());
    filterGrid();
}

void TkvPR551::Find()
{
    SaveChanges();
    auto *find = qobject_cast<TkvPR511D *>(CreateModule(QStringLiteral("TkvPR511D")));
    if (!find)
        return;
    find->SetValidationFilter(TOrderValidationFilter::Preparation);
    find->AutoSearch = true;
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    if (chosen.isValid() && !chosen.isNull())
        m_controller->LoadOrder(chosen);
}

void TkvPR551::GoToKey()
{
    const TdcOrdenesProduccionCab *header = m_controller->Cab;
    const QString numero = header->Active() && !header->IsEmpty() ? header->Numero->AsString() : QString();
    if (const std::optional<QString> typed = AskRecordToGoTo(numero))
        m_controller->LoadOrder(*typed);
    FocusActiveEditor(this);
}

QString TkvPR551::BuildDefaultLayout() const
{
    TdcOrdenesProduccionCab *header = m_controller->Cab;
    header->ReadColumnSizes();
    const auto row = [](std::initializer_list<const char *> fields) {
        TfwCardLayoutRow items;
        for (const char *f : fields)
            items.append({.Field = QString::fromLatin1(f)});
        return items;
    };
    TfwCardLayoutDescription card;
    card.Groups = {
        {.Caption = QStringLiteral("Orden"), .Rows = {row({"Numero"}), row({"Fecha"}), row({"Estado"})}},
        {.Caption = QStringLiteral("Conjunto"),
            .Rows = {row({"CodConjunto"}), row({"DescripcionConjunto"}), row({"Cantidad", "UnidadMedida"})}},
    };
    return AddBottomDockPanels(BuildDescribedLayout(card),
        {{.Name = QStringLiteral("DockConsumo"), .Module = kStationConsumption, .Height = 360}});
}

// ---- the controller's card

void TkvPR551::ShowMessageBar(const QString &text)
{
    TfwMFData::ShowMessageBar(text);
}

void TkvPR551::ShowInformation(const QString &text)
{
    Tell(WindowAsk(), text, TfwRuleLook::Information);
}

bool TkvPR551::IsActiveField(const dataset::Field *field) const
{
    return CardFieldHasFocus(*this, field);
}

void TkvPR551::FocusField(dataset::Field *field)
{
    FocusCardField(*this, field);
}

void TkvPR551::SavePendingEdits()
{
    SaveChanges();
}

QList<IpcProductionLines *> TkvPR551::EmbeddedLines()
{
    return DockedProductionLines(*this);
}

} // namespace talvo::manufacturing
