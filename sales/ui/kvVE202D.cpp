/*
 * Edits the components of a kit on a document line in a grid, using a kit object that holds the
 * data and the calculations. Creation opens a connection, builds the kit object on it and binds
 * the grid to the components and the record navigation to the document lines. Loading takes the
 * line from the link key, and closing hands the totals back through the link's result.
 */
#include "sales/ui/kvVE202D.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesDocumentServices.h"
#include "sales/SalesKitComponents.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

TkvVE202D::TkvVE202D(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvVE202D::~TkvVE202D() = default;

void TkvVE202D::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Componentes Conjunto"));
    // The window works on a connection of its own, not the session's. It is opened before the kit
    // object that receives it is built.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    const TSalesDocumentEnvironment env
        = TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva());
    TSalesKitSettings settings;
    settings.Lookup = env.Settings.Lookup;
    settings.FmtMoneda = env.Settings.FmtMoneda;
    settings.FmtMargen = env.Settings.FmtMargen;
    settings.TipoCalculoMArgen = env.Settings.TipoCalculoMArgen;
    settings.AccesoAreasRestingidas = env.Rights.AccesoAreasRestingidas;
    m_kit = new TSalesKitComponents(this, m_connection, env.Company, settings);
    m_kit->OnMessageBar = [this](const QString &text) { ShowMessageBar(text); };
    DataSets()->Add(m_kit->Componentes->DataSet());
    SetGridDataSet(m_kit->Componentes->DataSet());
    SetMainDataSet(m_kit->Lin->DataSet());
    SetCaptionFields(QStringLiteral("Producto;Descripcion"));
    SetDefaultColumns(QStringLiteral("Producto;Descripcion;Cantidad;PrecioVenta;Importe"));

    TdcDocumentosVentasLinComponentes *c = m_kit->Componentes;
    if (TfwFieldAnnex *annex = FieldAnnexOf(c->PrecioVenta))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { m_kit->ChoosePriceFromHistory(); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(c->Producto)) {
        auto *menu = new QMenu(this);
        for (const TSalesMenuItem &item : m_kit->ProductMenu()) {
            QAction *action = menu->addAction(item.Caption);
            // The action is copied into the handler because the item belongs to the loop and is
            // gone by the time the user clicks. An item without an action does nothing.
            connect(action, &QAction::triggered, this, [run = item.Action] {
                if (run)
                    run();
            });
        }
        annex->PopupMenu = menu;
    }

    QMenu *kit = AddMenu(QStringLiteral("&Conjunto"), QStringLiteral("MenuConjunto"));
    AddAction(QStringLiteral("Totales"), kit, 0, -1, QString(), QString(), [this](QAction *) { ShowTotals(); });
}

void TkvVE202D::LoadData()
{
    TfwModuleFormGrid::LoadData();
    const QVariantList key = Link()->KeyValue.toList();
    // Kind, number and line are all required; with a shorter key nothing is loaded.
    if (key.size() < 3)
        return;
    const bool offer = m_kit->Load(key.value(0).toInt(), key.value(1).toString(), key.value(2).toInt());
    // The fourth key value is optional and counts as true when missing. A key such as [1, "1045",
    // 3] may therefore offer to copy the kit definition, while [1, "1045", 3, false] switches both
    // modes and never asks.
    if (!key.value(3, true).toBool()) {
        SetEditMode(1);
        SetGridMode(1);
    } else if (offer && ConfirmYes(m_kit->CopyOfferText())) {
        m_kit->CopyKitDefinition();
    }
}

void TkvVE202D::ShowTotals()
{
    ShowInformation(m_kit->TotalsText());
}

bool TkvVE202D::CanClose()
{
    // The base window can refuse first. The totals are calculated and published only once it
    // agrees, so a refused close leaves the result as it was.
    if (!TfwModuleFormGrid::CanClose())
        return false;
    Link()->ResultValue = m_kit->CalculateTotals().ToVariant();
    return true;
}

void TkvVE202D::NavigateRecord(int direction)
{
    dataset::DataSet *lines = m_kit->Lin->DataSet();
    const int before = m_kit->Lin->Linea->AsInteger();
    switch (direction) {
    case 0:
        lines->First();
        break;
    case 1:
        lines->Prior();
        break;
    case 2:
        lines->Next();
        break;
    default:
        lines->Last();
        break;
    }
    if (m_kit->Lin->Linea->AsInteger() == before)
        WarningBeep();
}

} // namespace talvo::sales
