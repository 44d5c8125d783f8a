/*
 * Shows a product's variants in grids for tariffs, stocks or selection, plus a card that edits the
 * product's variant dimensions and template. The grid forms share one base: it finds or creates
 * the product component, and each derived mfOnCreate then calls SetVariantMode to build the grid
 * for its mode. Loading or changing the product leads to DataChanged, which resets the view,
 * rebuilds the grid and refills the view menu. The card requires the caller's product component,
 * alters some of its fields while open, restores them in BeforeDestroy, and passes the same
 * component to the tariff and stock grids.
 */
#include "products/ui/kvPR002V.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVariantes.h"
#include "platform/core/Color.h"
#include "platform/dataset/core/DataSet.h"
#include "products/VariantAttributes.h"
#include "products/ui/ProductSubForm.h"

namespace talvo {

namespace {

bool pr002vValueColumn(const QString &name)
{
    for (const char *f : {"PrecioVenta", "PrecioVentaConIVA", "DtoVenta", "PrecioCoste", "DtoCoste1", "DtoCoste2"})
        if (name == QLatin1String(f))
            return true;
    return false;
}

} // namespace

// ---- the grid base

TkvPR002BaseV::TkvPR002BaseV(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvPR002BaseV::~TkvPR002BaseV() = default;

void TkvPR002BaseV::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // A product component passed as master is shared with the caller and keeps its own row;
    // otherwise the form creates one and LoadData selects the product.
    if (auto *given = qobject_cast<TdcProductos *>(Link()->Master.data())) {
        m_products = given;
        SetSharedMaster(true);
    } else {
        m_products = TfwDataComponent::Create<TdcProductos>(
            this, QStringLiteral("Productos"), SessionConnection, SessionContext());
    }
    DataSets()->Add(m_products->DataSet());
    SetMainDataSet(m_products->DataSet());
    SetEditMode(1);
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));

    m_viewMenu = new QMenu(this);
    m_viewBar = new TfwViewBar(ClientArea());
    m_viewBar->setObjectName(QStringLiteral("ViewBar"));
    m_viewBar->Arrow3D = false;
    m_viewBar->BevelOuter = bvLowered;
    m_viewBar->BevelInner = bvRaised;
    m_viewBar->setFixedHeight(25);
    m_viewBar->SetViewBarPopUpMenu(m_viewMenu);
    QPalette palette = m_viewBar->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_viewBar->setPalette(palette);
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->insertWidget(0, m_viewBar);
}

// Call from a derived mfOnCreate, after the base one: it needs m_products, and until it sets
// m_grid DataChanged does nothing beyond its base call.
void TkvPR002BaseV::SetVariantMode(VariantGridMode mode, const QString &caption, const QString &columns)
{
    SetModuleCaption(caption);
    // Tariffs get an empty list, so the active warehouses are read only for stocks and the
    // selector.
    QStringList warehouses;
    if (mode != VariantGridMode::Tariffs)
        FillActiveWarehouseCodes(CurrentCompany, warehouses);
    m_grid = new TVariantGrid(this, mode, m_products, SessionConnection, warehouses);
    m_grid->Ask = WindowAsk();
    TdcVariantes *rows = m_grid->Rows();
    DataSets()->Add(rows->DataSet());
    SetGridDataSet(rows->DataSet());
    SetDefaultColumns(columns);

    QSet<QString> visible;
    if (mode == VariantGridMode::Stocks)
        visible = {QStringLiteral("Variante"), QStringLiteral("StockTotal"), QStringLiteral("CodBarras"),
            QStringLiteral("Referencia")};
    else if (mode == VariantGridMode::Selector)
        visible = {QStringLiteral("Variante"), QStringLiteral("StockTotal"), QStringLiteral("Unidades"),
            QStringLiteral("CodBarras"), QStringLiteral("Referencia"), QStringLiteral("PrecioVenta"),
            QStringLiteral("PrecioVentaConIVA"), QStringLiteral("DtoVenta")};
    // Warehouse fields are left out of the hiding because their names are not in the fixed set.
    // Tariffs skip this loop and keep the visibility their fields came with.
    if (mode != VariantGridMode::Tariffs)
        for (dataset::Field *f : rows->DataSet()->Fields())
            if (!f->FieldName().startsWith(QLatin1String("Almacen_")))
                f->setVisible(visible.contains(f->FieldName()));
    for (dataset::Field *f : {rows->Clave, rows->Master, rows->V1, rows->V2, rows->V3})
        f->setVisible(false);

    if (TfwFieldAnnex *annex = FieldAnnexOf(rows->CodBarras))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { m_grid->ReplaceBarcode(); };

    TfwDBGrid *grid = Grid();
    // With default drawing off, the handler below has to paint the cell text itself.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell
        = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column, TGridDrawState) {
              TdcVariantes *rows = m_grid->Rows();
              // A group row has Master equal to 1 and a variant text; it gets a background colour
              // and none of the value styling.
              const bool group = rows->Master->AsInteger() == 1 && !rows->Variante->AsString().isEmpty();
              if (group)
                  p.fillRect(r, GridQColor(TColor {VariantGroupRowColour}));
              if (column && pr002vValueColumn(column->FieldName()) && !group) {
                  dataset::Field *f = rows->DataSet()->FindField(column->FieldName());
                  // An amount such as 12.50 is drawn bold and a zero in silver, so values that are
                  // set stand out. Font and pen must be set before DrawCellText.
                  if (f && f->AsCurrency() != Currency()) {
                      QFont font = p.font();
                      font.setBold(true);
                      p.setFont(font);
                  } else {
                      p.setPen(GridQColor(colors::clSilver));
                  }
              }
              g.DrawCellText(p, r, column);
          };
    if (mode == VariantGridMode::Selector)
        AddAction(QStringLiteral(" Conforme "), nullptr, 0, -1, QStringLiteral("ConformeItem"), QString(),
            [this](QAction *) { SaveAndClose(); });
}

void TkvPR002BaseV::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The form's own component still has to select the product. A shared one is already on its
    // row, so the change is signalled by hand.
    if (!SharedMaster())
        m_products->SelectByPK(TProductSubForm::ProductKey(Link()->KeyValue));
    else
        DataChanged();
}

void TkvPR002BaseV::DataChanged()
{
    TfwModuleFormGrid::DataChanged();
    if (!m_grid)
        return;
    // Each product change goes back to view 1. The menu comes last because its check marks and the
    // bar's caption read the view set here.
    m_grid->SetView(1);
    RebuildGrid();
    buildViewMenu();
}

void TkvPR002BaseV::RebuildGrid()
{
    m_grid->RebuildGrid();
    if (actSaveAndClose)
        actSaveAndClose->setEnabled(m_grid->Mode() != VariantGridMode::Stocks);
}

void TkvPR002BaseV::ChooseView(int view)
{
    m_grid->SetView(view);
    // Checks are set by hand so that the menu is right also when the view is chosen from code and
    // not by a click.
    for (QAction *a : m_viewMenu->actions())
        a->setChecked(a->data().toInt() == view);
    updateViewCaption();
    RebuildGrid();
}

void TkvPR002BaseV::buildViewMenu()
{
    m_viewMenu->clear();
    auto *group = new QActionGroup(m_viewMenu);
    for (const TVariantViewItem &item : m_grid->ViewItems()) {
        QAction *a = m_viewMenu->addAction(item.caption);
        a->setCheckable(true);
        a->setData(item.view);
        a->setChecked(item.view == m_grid->View());
        group->addAction(a);
        const int view = item.view;
        connect(a, &QAction::triggered, this, [this, view] {
            // Qt does not support exceptions leaving a slot, so errors from the rebuild are
            // reported here.
            try {
                ChooseView(view);
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        });
    }
    updateViewCaption();
}

void TkvPR002BaseV::updateViewCaption()
{
    m_viewBar->SetCaption(m_grid->ViewCaption());
}

void TkvPR002BaseV::SaveAndClose()
{
    dataset::DataSet *ds = m_grid->Rows()->DataSet();
    // The row still in edit is posted first, so the last units typed are in the data set when
    // AcceptSelection reads the chosen variants. The answer must be in place before the form
    // closes.
    if (dataset::DataSet::isEditState(ds->State()))
        ds->Post();
    AcceptSelection();
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

void TkvPR002BaseV::HandleAction(QAction *action)
{
    // "Guardar y Cerrar" answers like the accept command.
    if (action && action == actSaveAndClose && m_grid) {
        SaveAndClose();
        return;
    }
    TfwModuleFormGrid::HandleAction(action);
}

// Adds a column only for warehouse fields that have none, so it can run after the user's layout is
// loaded without doubling. With fields A and B and a column for A, only B is added.
void TkvPR002BaseV::AddWarehouseColumns()
{
    TDBGridColumns &columns = Grid()->Columns();
    for (dataset::Field *f : m_grid->Rows()->WarehouseFields) {
        bool present = false;
        for (int i = 0; i < columns.count() && !present; ++i)
            present = columns.item(i)->FieldName() == f->FieldName();
        if (!present)
            columns.add()->setFieldName(f->FieldName());
    }
}

// ---- tariffs

TkvPR002VT::TkvPR002VT(QWidget *owner, bool embedded, QObject *master)
    : TkvPR002BaseV(owner, embedded, master)
{
}

void TkvPR002VT::mfOnCreate()
{
    TkvPR002BaseV::mfOnCreate();
    SetVariantMode(VariantGridMode::Tariffs, QStringLiteral("Variantes"),
        QStringLiteral("Variante;PrecioCoste;DtoCoste1;DtoCoste2;PrecioVenta;PrecioVentaConIVA;DtoVenta;CodBarras;"
                       "Referencia;StockTotal;"));
    QMenu *menu = AddMenu(QStringLiteral("Acciones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Generar Códigos de Barras"), menu, 0, -1, QStringLiteral("GenerarEANItem"), QString(),
        [this](QAction *) { Variants()->GenerateMissingBarcodes(); });
}

void TkvPR002VT::PostPendingEdits()
{
    TkvPR002BaseV::PostPendingEdits();
    dataset::DataSet *ds = Variants()->Rows()->DataSet();
    if (dataset::DataSet::isEditState(ds->State()))
        ds->Post();
}

// ---- stocks

TkvPR002VS::TkvPR002VS(QWidget *owner, bool embedded, QObject *master)
    : TkvPR002BaseV(owner, embedded, master)
{
}

void TkvPR002VS::mfOnCreate()
{
    TkvPR002BaseV::mfOnCreate();
    SetVariantMode(VariantGridMode::Stocks, QStringLiteral("Stocks Variantes"), QStringLiteral("Variante;StockTotal;"));
}

void TkvPR002VS::LoadUserData()
{
    TkvPR002BaseV::LoadUserData();
    AddWarehouseColumns();
}

// ---- selector

TkvPR002VU::TkvPR002VU(QWidget *owner, bool embedded, QObject *master)
    : TkvPR002BaseV(owner, embedded, master)
{
}

void TkvPR002VU::mfOnCreate()
{
    TkvPR002BaseV::mfOnCreate();
    SetVariantMode(
        VariantGridMode::Selector, QStringLiteral("Selector de Variantes"), QStringLiteral("Variante;Unidades"));
}

void TkvPR002VU::SetInitialVariant(const QString &a1, const QString &a2, const QString &a3, double unidades)
{
    Variants()->SetInitialVariant(a1, a2, a3, unidades);
}

void TkvPR002VU::LoadData()
{
    // A document line opens the selector on [product, attributes, units].
    const QVariant &link = Link()->KeyValue;
    const QVariantList key = link.typeId() == QMetaType::QVariantList ? link.toList() : QVariantList();
    // A key of [P1, Red, M, empty, 3] presets variant Red/M with 3 units; a plain code or a
    // shorter list presets nothing. It is set before the base loads, because loading may rebuild
    // the grid at once.
    if (key.size() >= 5)
        SetInitialVariant(key.at(1).toString(), key.at(2).toString(), key.at(3).toString(), key.at(4).toDouble());
    TkvPR002BaseV::LoadData();
}

void TkvPR002VU::LoadUserData()
{
    TkvPR002BaseV::LoadUserData();
    AddWarehouseColumns();
}

void TkvPR002VU::PostPendingEdits()
{
    TkvPR002BaseV::PostPendingEdits();
    dataset::DataSet *ds = Variants()->Rows()->DataSet();
    if (dataset::DataSet::isEditState(ds->State()))
        ds->Post();
}

void TkvPR002VU::AcceptSelection()
{
    const QString product = Products()->Codigo->AsString();
    QVariantList answer;
    // Each variant becomes one nested list in the same five-item order the selector accepts. The
    // QVariant wrapper matters: appending a bare QVariantList would join its items to the answer
    // instead of nesting them. With no variant chosen the answer is an empty list.
    for (const TChosenVariant &v : Variants()->ChosenVariants())
        answer << QVariant(QVariantList {product, v.Atributo1, v.Atributo2, v.Atributo3, v.Unidades});
    Link()->ResultValue = answer;
}

// ---- the variants card

TkvPR002VD::TkvPR002VD(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvPR002VD::~TkvPR002VD() = default;

void TkvPR002VD::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    // The product must come from the caller; without it the card stops before touching any field,
    // which is why BeforeDestroy tests m_products.
    m_products = qobject_cast<TdcProductos *>(Link()->Master.data());
    if (!m_products)
        RaiseStop(QStringLiteral("Las variantes se abren desde la ficha del producto"));
    SetSharedMaster(true);
    DataSets()->Add(m_products->DataSet());
    SetMainDataSet(m_products->DataSet());
    SetModuleCaption(QStringLiteral("Variantes"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    // Here the three attributes hold the dimensions' names, not values.
    // The card's product is shared: its lists come back when this closes.
    for (dataset::Field *f : {m_products->Atributo1, m_products->Atributo2, m_products->Atributo3})
        if (TfwFieldAnnex *annex = FieldAnnexOf(f)) {
            // The lookup settings are saved before they are cleared, since the annexes belong to
            // the shared product and BeforeDestroy needs them to restore it.
            m_lists.push_back({annex, annex->LookupList, annex->LookupListClass, annex->LookupListClassName});
            annex->LookupList = nullptr;
            annex->LookupListClass = nullptr;
            annex->LookupListClassName.clear();
        }
    // OnValidate asks before the new template is accepted, and OnChange applies it afterwards.
    // Both capture this form, so they must be removed before it goes away.
    m_products->PlantillaVariantes->OnValidate = [this](dataset::Field &) { ConfirmTemplateChange(); };
    m_products->PlantillaVariantes->OnChange = [this](dataset::Field &) { TemplateChanged(); };
    m_values = TfwDataComponent::Create<TdcProductosVariantes>(
        this, QStringLiteral("Variantes"), SessionConnection, SessionContext());

    QMenu *templates = AddMenu(QStringLiteral("Plantillas"), QStringLiteral("PlantillasItem"));
    AddAction(QStringLiteral("Crear/Modificar"), templates, 0, -1, QStringLiteral("CrearModificarItem"), QString(),
        [this](QAction *) { EditTemplate(); });
    QMenu *variants = AddMenu(QStringLiteral("Variantes"), QStringLiteral("VariantesItem"));
    AddAction(QStringLiteral("Tarifas y más..."), variants, 0, -1, QStringLiteral("TarifasItem"),
        QStringLiteral("Alt+T"), [this](QAction *) { OpenTariffs(); });
    AddAction(QStringLiteral("Stocks"), variants, 0, -1, QStringLiteral("StocksItem"), QStringLiteral("Ctrl+S"),
        [this](QAction *) { OpenStocks(); });
}

// The product component is the caller's and stays in use, so handlers pointing here and the
// emptied lookup lists must not remain on it. Clearing the saved list keeps a second call from
// restoring again.
void TkvPR002VD::BeforeDestroy()
{
    if (m_products) {
        m_products->PlantillaVariantes->OnValidate = nullptr;
        m_products->PlantillaVariantes->OnChange = nullptr;
    }
    for (const TSavedList &saved : m_lists) {
        saved.annex->LookupList = saved.list;
        saved.annex->LookupListClass = saved.listClass;
        saved.annex->LookupListClassName = saved.className;
    }
    m_lists.clear();
    TfwMFData::BeforeDestroy();
}

void TkvPR002VD::ConfirmTemplateChange()
{
    // Emptying the template needs no question, because TemplateChanged ignores an empty one.
    if (m_products->PlantillaVariantes->AsString().isEmpty())
        return;
    // Looks for variant values stored for this product; the question is asked only if there are
    // some. Abort on a refusal leaves the validation unfinished, so the change does not go
    // through.
    m_values->SelectWhere(
        QStringLiteral("CodProducto"), 1, QString(), m_products->Codigo->Value(), QStringLiteral("="));
    const bool hasValues = !m_values->IsEmpty();
    m_values->Close();
    if (hasValues && !ConfirmYes(ReplaceTemplateQuestion()))
        Abort();
}

void TkvPR002VD::TemplateChanged()
{
    if (m_applying || m_products->PlantillaVariantes->AsString().isEmpty())
        return;
    // Applying the template or selecting the product again may set the template field anew, and
    // the flag stops that from starting a second run. The rollback resets it even when an
    // exception leaves the method.
    const QScopedValueRollback<bool> applying(m_applying, true);
    TfwHourglass hourglass;
    const QVariant code = m_products->Codigo->Value();
    ApplyVariantTemplate(*m_products);
    m_products->SelectByPK(code);
}

bool TkvPR002VD::CanClose()
{
    if (!TfwMFData::CanClose())
        return false;
    if (!m_products->Active() || m_products->IsEmpty())
        return true;
    // Keeps DimVariantes in step with the three names when the card closes: if it holds 1 and the
    // names now count 2, 2 is written and posted. An equal count writes nothing.
    const int dimensions = VariantDimensionCount(
        m_products->Atributo1->AsString(), m_products->Atributo2->AsString(), m_products->Atributo3->AsString());
    if (dimensions != m_products->DimVariantes->AsInteger()) {
        if (!dataset::DataSet::isEditState(m_products->DataSet()->State()))
            m_products->Edit();
        m_products->DimVariantes->setAsInteger(dimensions);
        m_products->Post();
    }
    return true;
}

void TkvPR002VD::openGrid(bool tariffs)
{
    // Pending changes are saved first, because the grid opens on this same product component,
    // which it receives as its master and shares.
    SaveChanges();
    if (tariffs) {
        QPointer<TkvPR002VT> w;
        CreateModuleOfClass<TkvPR002VT>(QStringLiteral("TkvPR002VT"), w, m_products, false, this);
        ShowModuleModalOwned(w);
    } else {
        QPointer<TkvPR002VS> w;
        CreateModuleOfClass<TkvPR002VS>(QStringLiteral("TkvPR002VS"), w, m_products, false, this);
        ShowModuleModalOwned(w);
    }
}

void TkvPR002VD::OpenTariffs()
{
    openGrid(true);
}

void TkvPR002VD::OpenStocks()
{
    openGrid(false);
}

void TkvPR002VD::EditTemplate()
{
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR035"));
    // The editor opens on the product's current template; nothing is applied to the product here
    // when it returns.
    w->Link()->KeyValue = m_products->PlantillaVariantes->Value();
    ShowModuleModalOwned(w);
}

void TkvPR002VD::NavigateRecord(int direction)
{
    if (!m_products->Navigate(direction))
        WarningBeep();
}

// Other data sets pass with the confirmation text unchanged.
void TkvPR002VD::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    Q_UNUSED(text);
    // The product is not deleted from its variants.
    if (ds == m_products->DataSet())
        Abort();
}

} // namespace talvo
