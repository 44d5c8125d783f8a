#include "manufacturing/ui/kvPR552.h"

#include <QMenu>
#include <QTimer>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR552.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR551O.h"
#include "manufacturing/ui/kvPR552L.h"

namespace talvo::manufacturing {

namespace {

const QString kProcessingGrid = QStringLiteral("TkvPR552L");
const QString kProcessingTypes = QStringLiteral("MostrarSoloTipo");
const QString kProcessingWarehouses = QStringLiteral("MostrarSoloAlmacenes");

} // namespace

TkvPR552::TkvPR552(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvPR552::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Procesar O.P."));
    m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        this, QStringLiteral("OrdenesProduccionCab"), SessionConnection, SessionContext());
    DataSets()->Add(m_header->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetDockMaster(m_header);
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
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_header->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    m_refresh = new QTimer(this);
    m_refresh->setInterval(10000);
    connect(m_refresh, &QTimer::timeout, this, [this] {
        if (m_header->Active() && !m_header->IsEditing())
            m_header->Refresh();
    });

    const QList<QAction *> top = ModuleMenu()->actions();
    QMenu *first = nullptr;
    for (QAction *action : top)
        if (action->menu()) {
            first = action->menu();
            break;
        }
    if (!first)
        first = AddMenu(QStringLiteral("O.P."), QStringLiteral("OPItem"));
    AddMenuSeparator(first);
    AddAction(QStringLiteral("Opciones"), first, 0, -1, QStringLiteral("actOpciones"), QString(),
        [this](QAction *) { ShowOptions(); });
    AddAction(QStringLiteral("Procesar"), ModuleMenu(), 0, -1, QStringLiteral("actProcesar"), QString(),
        [this](QAction *) { Process(); });
}

QList<TkvPR552L *> TkvPR552::grids() const
{
    QList<TkvPR552L *> list;
    for (TfwModuleForm *module : DockModules())
        if (auto *grid = qobject_cast<TkvPR552L *>(module))
            list << grid;
    return list;
}

void TkvPR552::Process()
{
    for (TkvPR552L *grid : grids()) {
        m_refresh->start();
        struct Stop {
            QTimer *timer;
            ~Stop() { timer->stop(); }
        } stop {m_refresh};
        grid->StartProcessing();
    }
}

void TkvPR552::ShowOptions()
{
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

void TkvPR552::ApplyStationSettings(const QString &types, const QString &warehouses)
{
    WriteCommonString(kProcessingTypes, types);
    WriteCommonString(kProcessingWarehouses, warehouses);
    m_types = types;
    m_warehouses = warehouses;
    filterGrids();
}

void TkvPR552::filterGrids()
{
    for (TkvPR552L *grid : grids()) {
        grid->Processing()->ProductTypeFilter = m_types;
        grid->Processing()->WarehouseFilter = m_warehouses;
        grid->Processing()->SelectLines();
    }
}

void TkvPR552::LoadUserData()
{
    TfwMFData::LoadUserData();
    m_types = ReadCommonString(kProcessingTypes, QString());
    m_warehouses = ReadCommonString(kProcessingWarehouses, QStringLiteral("Central"));
}

void TkvPR552::LoadData()
{
    TfwMFData::LoadData();
    m_header->SelectByPK(FirstKeyValue(HasLinkKey() ? Link()->KeyValue : LastKey));
}

void TkvPR552::NavigateRecord(int direction)
{
    if (!m_header->Navigate(direction))
        WarningBeep();
}

void TkvPR552::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    Q_UNUSED(ds);
    text.clear();
}

void TkvPR552::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    filterGrids();
}

void TkvPR552::Find()
{
    SaveChanges();
    auto *find = qobject_cast<TkvPR511D *>(CreateModule(QStringLiteral("TkvPR511D")));
    if (!find)
        return;
    find->SetValidationFilter(TOrderValidationFilter::Process);
    find->AutoSearch = true;
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    if (chosen.isValid() && !chosen.isNull())
        m_header->SelectByPK(FirstKeyValue(chosen));
}

void TkvPR552::GoToKey()
{
    const QString numero = m_header->Active() && !m_header->IsEmpty() ? m_header->Numero->AsString() : QString();
    if (const std::optional<QString> typed = AskRecordToGoTo(numero))
        m_header->SelectByPK(*typed);
    FocusActiveEditor(this);
}

QString TkvPR552::BuildDefaultLayout() const
{
    m_header->ReadColumnSizes();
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
        {{.Name = QStringLiteral("DockProcesar"), .Module = kProcessingGrid, .Height = 360}});
}

} // namespace talvo::manufacturing
