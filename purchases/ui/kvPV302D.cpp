/*
 * Shows one purchase delivery-note line as a card, lets the user move through the lines, and
 * prints the current one. The line set comes from the note's card when that is the master;
 * otherwise the window creates one on the session connection and LoadData selects the line by key.
 * Navigation, printing and the default layout all work on that same set.
 */
#include "purchases/ui/kvPV302D.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/ui/PurchaseCardSupport.h"

namespace talvo::purchases {

// m_shared is computed from m_lin, so the class must keep declaring m_lin first. The flag then
// decides who provides the line set and whether LoadData selects anything.
TkvPV302D::TkvPV302D(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
    , m_lin(qobject_cast<TdcAlbaranesComprasLin *>(master))
    , m_shared(m_lin != nullptr)
{
}

TkvPV302D::~TkvPV302D() = default;

void TkvPV302D::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    if (m_shared)
        SetSharedMaster(true);
    else
        m_lin = TfwDataComponent::Create<TdcAlbaranesComprasLin>(
            this, QStringLiteral("Lin"), SessionConnection, SessionContext());
    SetMainDataSet(m_lin->DataSet());
    DataSets()->Add(m_lin->DataSet());
    SetModuleCaption(QStringLiteral("Línea"));
    SetCaptionFields(QStringLiteral("Producto;Descripcion"));
    AddAction(QStringLiteral("&Imprimir"), ModuleMenu(), 0, -1, QStringLiteral("MenuImprimir"), QString(),
        [this](QAction *) { PrintLine(); });
}

void TkvPV302D::LoadData()
{
    TfwMFData::LoadData();
    // A shared set already stands on the line the note's card chose; selecting by key here would
    // move that card too.
    if (m_shared)
        return;
    const QVariantList key = Link()->KeyValue.toList();
    // The size check makes sure a key of at least two parts is passed, even when the window was
    // opened without one.
    m_lin->SelectByPKInCompany(CurrentCompany, key.size() >= 2 ? key : QVariantList {QString(), 0});
}

void TkvPV302D::NavigateRecord(int direction)
{
    dataset::DataSet *lines = m_lin->DataSet();
    // Directions are 0 first, 1 previous, 2 next and anything else last. On a shared set this also
    // moves the note's card, since both use one cursor.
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
}

void TkvPV302D::PrintLine()
{
    // Edits are saved before the print window is made, so the number and line preset below are
    // those of the saved line.
    SaveChanges();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV302DI"), nullptr, false, TfwOpenOrigin::Program, this);
    // A window without preset filters is still shown, just without the restriction to this line.
    if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
        presets->Add(QStringLiteral("AlbaranesComprasLin"), QStringLiteral("Numero"), m_lin->Numero->AsString());
        presets->Add(QStringLiteral("AlbaranesComprasLin"), QStringLiteral("Linea"), m_lin->Linea->AsString());
    }
    ShowModuleModalOwned(w);
}

bool TkvPV302D::BringsOwnLayout() const
{
    return PurchaseCardWithoutStoredLayout(*this);
}

QString TkvPV302D::OwnLayoutText() const
{
    return BuildDefaultLayout();
}

QString TkvPV302D::BuildDefaultLayout() const
{
    // Column sizes are read first so that they are known when the layout is built from the data
    // set. The fields are passed in the order listed here.
    m_lin->ReadColumnSizes();
    QStringList fields;
    for (const char *name : {"Linea", "Producto", "Descripcion", "Almacen", "Unidades", "Cantidad", "PrecioCompra",
             "DtoLinea1", "DtoLinea2", "Importe", "NumeroSerie", "FechaCaducidad"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*m_lin->DataSet(), fields);
}

} // namespace talvo::purchases
