/*
 * Implements the product card's detail windows: quantity prices, links, translations, suppliers,
 * manufacturing phases with their instructions, allergens, plant protection classes and the
 * picture. Most follow one pattern: mfOnCreate creates a child table of the product, sets captions
 * and columns, and fills the product code into new rows. The supplier and phase windows also
 * repost the product before their rows change. Phase instructions open in a modal window that gets
 * its product and phase through the link key, and the picture window redraws only when the product
 * code changes.
 */
#include "products/ui/kvPR009.h"

#include <QDate>
#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/ui/fwLinkedDocumentDialog.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "masterdata/dmAlergenos.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosProveedores.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "products/ProductTables.h"

namespace talvo {

namespace {

// A non-empty code must be a row of its table (the key-not-found error).
template<class T> void checkCodeExists(QObject *owner, T *&table, const dataset::Field &field)
{
    // An empty code passes, so the field can be cleared.
    const QString code = field.AsString();
    if (code.isEmpty())
        return;
    // The lookup table is created at the first check and kept in the caller's pointer, so later
    // checks reuse it. The owner passed in is the window, which also sets its lifetime.
    if (!table)
        table = TfwDataComponent::Create<T>(owner, QString(), SessionConnection, SessionContext());
    table->SelectByPKOrRaise(code);
}

} // namespace

// ---- TkvPR009

void TkvPR009::mfOnCreate()
{
    TkvProductSubForm::mfOnCreate();
    m_prices = CreateChild<TdcProductosDtosVenta>(QStringLiteral("DtosVenta"), {.order = QStringLiteral("CantMinima")});
    SetModuleCaption(m_prices->GetCaption());
    SetCaptionFields(QStringLiteral("Codigo"));
    SetDefaultColumns(QStringLiteral("CantMinima;PrecioVenta;Dto"));
    // Each new row is tied to the current product here; the windows below do the same with their
    // own tables.
    m_prices->OnNewRecord = [this](TfwDataComponent &) { m_prices->Producto->setValue(Products()->Codigo->Value()); };
}

// ---- TkvPR013

void TkvPR013::mfOnCreate()
{
    TkvProductSubForm::mfOnCreate();
    m_links = CreateChild<TdcProductosVinculos>(QStringLiteral("Vinculos"), {.order = QStringLiteral("Nombre")});
    SetModuleCaption(m_links->GetCaption());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("Nombre;Tipo;Vinculo"));
    m_links->OnNewRecord = [this](TfwDataComponent &) { m_links->Producto->setValue(Products()->Codigo->Value()); };
    QMenu *menu = AddMenu(QStringLiteral("&Vínculos"), QStringLiteral("VinculosItem"));
    AddAction(QStringLiteral("&Abrir"), menu, 0, -1, QStringLiteral("AbrirItem"), QString(),
        [this](QAction *) { OpenLink(); });
    AddAction(QStringLiteral("Adjun&tar Documento..."), menu, 0, -1, QStringLiteral("AdjuntarItem"), QString(),
        [this](QAction *) { AttachDocument(); });
    // The field's popup offers the same two actions as the menu, through the same methods.
    talvo::SetFieldPopup(*this, m_links->Vinculo,
        {{QStringLiteral("&Abrir Vínculo"), [this] { OpenLink(); }},
            {QStringLiteral("Adjun&tar Documento..."), [this] { AttachDocument(); }}});
}

void TkvPR013::OpenLink()
{
    const dataset::DataSet *ds = m_links->DataSet();
    // A link made only of spaces counts as none, so nothing is opened for it.
    if (!ds->Active() || ds->IsEmpty() || m_links->Vinculo->AsString().trimmed().isEmpty())
        return;
    OpenByKind(m_links->Tipo->AsInteger(), m_links->Vinculo->AsString());
}

void TkvPR013::AttachDocument()
{
    TfwHourglass hourglass;
    // The dialog starts from the row's present link. No value back means nothing was chosen, and
    // the row is then left untouched.
    const std::optional<QString> chosen
        = ChooseLinkedDocument(m_links->DataSet()->Active() ? m_links->Vinculo->AsString() : QString());
    if (!chosen)
        return;
    // The row has to be in edit state before its fields can be written. The kind is set together
    // with the link, because OpenLink uses it to decide how to open the text.
    m_links->DataSet()->Edit();
    m_links->Vinculo->setAsString(*chosen);
    m_links->Tipo->setAsInteger(lkDocument);
}

// ---- TkvPR018

void TkvPR018::mfOnCreate()
{
    TkvProductSubForm::mfOnCreate();
    // This table holds the product code in Codigo and not in Producto, so the field is named here
    // and OnNewRecord fills Codigo too.
    m_translations = CreateChild<TdcProductosTraducciones>(
        QStringLiteral("Traducciones"), {.order = QStringLiteral("Idioma"), .productField = QStringLiteral("Codigo")});
    SetModuleCaption(QStringLiteral("Traducciones Producto"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("Idioma;Nombre"));
    m_translations->OnNewRecord
        = [this](TfwDataComponent &) { m_translations->Codigo->setValue(Products()->Codigo->Value()); };
}

void TkvPR018::NavigateRecord(int direction)
{
    // Calls the grid form directly and so passes over any handling in TkvProductSubForm, the
    // direct base.
    TfwModuleFormGrid::NavigateRecord(direction);
}

// ---- TkvPR019

void TkvPR019::mfOnCreate()
{
    TkvProductSubForm::mfOnCreate();
    // The option postBeforeInsert is off, and the BeforeInsert handler set below reposts the
    // product instead.
    m_prices = CreateChild<TdcProductosProveedores>(
        QStringLiteral("Proveedores"), {.order = QStringLiteral("Proveedor"), .postBeforeInsert = false});
    SetModuleCaption(QStringLiteral("Tarifas Proveedores"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("Proveedor;CALNombreProveedor;Referencia;TCCosteEstandard;TCDto1;TCDto2;"
                                     "PlazoEntrega;FechaActualizacion;Comentario;"));
    m_prices->ShowSupplierName = true;
    m_prices->CALNombreProducto->setVisible(false);
    m_prices->OnNewRecord = [this](TfwDataComponent &) {
        m_prices->Producto->setValue(Products()->Codigo->Value());
        // A valid date with an empty QTime gives midnight, so the field holds today's date with no
        // time of day.
        m_prices->FechaActualizacion->setValue(QDateTime(QDate::currentDate(), QTime()));
    };
    dataset::DataSet *rows = m_prices->DataSet();
    const auto repost = [this](dataset::DataSet &) { SubForm().RepostProduct(); };
    rows->setEvent(dataset::DataSetEvent::BeforeInsert, repost);
    rows->setEvent(dataset::DataSetEvent::BeforeEdit, repost);
    rows->setEvent(dataset::DataSetEvent::BeforeDelete, repost);
    // The date is written after the row enters edit state, as it could not be written before.
    // Opening a row for editing is enough to set it, even if no other field changes.
    rows->setEvent(dataset::DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        m_prices->FechaActualizacion->setValue(QDateTime(QDate::currentDate(), QTime()));
    });
}

// ---- TkvPR027

void TkvPR027::mfOnCreate()
{
    TkvProductSubForm::mfOnCreate();
    m_phases = CreateChild<TdcProductosFasesFabricacion>(QStringLiteral("Fases"),
        {.order = QStringLiteral("Orden"), .connection = StoreConnection(), .postBeforeInsert = false});
    m_phases->ShowInstructions = true;
    SetModuleCaption(QStringLiteral("Fases Fabricación"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("Nombre;Aplicacble;TipoProductos;CALInstrucciones"));
    m_phases->OnNewRecord = [this](TfwDataComponent &) { m_phases->Producto->setValue(Products()->Codigo->Value()); };
    // Runs once the phases have been selected, so the defaults are added against the rows already
    // read.
    SubForm().AfterSelectRows = [this] { createDefaultPhases(); };
    dataset::DataSet *rows = m_phases->DataSet();
    // The default phases are inserted through this same data set. Without the flag, each of those
    // inserts would repost the product.
    const auto repost = [this](dataset::DataSet &) {
        if (!m_creatingDefaults)
            SubForm().RepostProduct();
    };
    rows->setEvent(dataset::DataSetEvent::BeforeInsert, repost);
    rows->setEvent(dataset::DataSetEvent::BeforeEdit, repost);
    rows->setEvent(dataset::DataSetEvent::BeforeDelete, repost);
    QMenu *menu = AddMenu(QStringLiteral("Instrucciones"), QStringLiteral("InstruccionesItem"));
    AddAction(QStringLiteral("Instrucciones"), menu, 0, -1, QStringLiteral("actInstrucciones"), QString(),
        [this](QAction *) { OpenInstructions(); });
    // A field may have no annex; the instructions can then still be opened from the menu.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_phases->CALInstrucciones))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { OpenInstructions(); };
}

void TkvPR027::createDefaultPhases()
{
    TdcProductos *products = Products();
    // The flag also stops a nested call, should adding the phases lead to another selection of the
    // rows.
    if (m_creatingDefaults || !products->Active() || products->IsEmpty())
        return;
    // The flag returns to its former value when the method ends, also through an exception.
    // Otherwise later edits would skip the repost.
    const QScopedValueRollback<bool> creating(m_creatingDefaults, true);
    TfwHourglass hourglass;
    AddDefaultPhases(*m_phases, products->Codigo->AsString());
}

void TkvPR027::OpenInstructions()
{
    dataset::DataSet *rows = m_phases->DataSet();
    // An empty set is accepted while inserting, because the first phase being typed is not yet
    // counted as a row.
    if (!rows->Active() || (rows->IsEmpty() && rows->State() != dataset::DataSetState::Insert))
        return;
    if (dataset::DataSet::isEditState(rows->State()))
        SubForm().PostProduct();
    // The code is kept now, since the refresh after the dialog may leave another row current;
    // Locate then returns to this one.
    const QString phase = m_phases->Codigo->AsString();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR027I"), m_phases);
    // The order matters, as TkvPR027I::LoadData reads by position: [P1, 20] means product P1 and
    // phase 20.
    w->Link()->KeyValue = QVariantList {m_phases->Producto->AsString(), phase};
    w->ShowModuleModal();
    RefreshData();
    rows->Locate(QStringLiteral("Codigo"), phase, dataset::LocateCaseInsensitive);
}

// ---- TkvPR027I

TkvPR027I::TkvPR027I(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR027I::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // The connection belongs to this window and is released with it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    auto *lines = TfwDataComponent::Create<TdcProductosFasesFabricacionInstrucciones>(
        this, QStringLiteral("Instrucciones"), m_connection, SessionContext());
    m_instructions = lines;
    DataSets()->Add(lines->DataSet());
    SetMainDataSet(lines->DataSet());
    SetGridDataSet(lines->DataSet());
    SetModuleCaption(QStringLiteral("Instrucciones Fase Fabricación"));
    SetCaptionFields(QString());
    SetDefaultColumns(QStringLiteral("Descripcion"));
    // Rows are ordered by line: a new one goes after the last.
    lines->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, [this, lines](dataset::DataSet &ds) {
        // The last line must be current when the next number is worked out, and this must happen
        // before the insert, when Linea still belongs to an existing row. OnNewRecord then only
        // writes the number kept in m_nextLine.
        ds.Last();
        m_nextLine = NextLineNumber(lines->Linea);
    });
    lines->OnNewRecord = [this, lines](TfwDataComponent &) {
        lines->Producto->setAsString(m_product);
        lines->Fase->setAsString(m_phase);
        lines->Linea->setAsInteger(m_nextLine);
    };
}

void TkvPR027I::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Product and phase are kept in members because OnNewRecord needs them for new lines. A
    // missing part of the key becomes an empty string.
    const QVariantList key = Link()->KeyValue.toList();
    m_product = key.value(0).toString();
    m_phase = key.value(1).toString();
    // Sorting by Linea is what makes the last row the one with the highest number, on which the
    // numbering of new lines relies.
    m_instructions->SelectWhere(QVariantList {QStringLiteral("Producto"), QStringLiteral("Fase")}, 0,
        QStringLiteral("Linea"), QVariantList {m_product, m_phase},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

// ---- TkvPR028

void TkvPR028::mfOnCreate()
{
    TkvProductSubForm::mfOnCreate();
    m_allergens = CreateChild<TdcProductosAlergenos>(
        QStringLiteral("Alergenos"), {.order = QStringLiteral("Alergeno"), .globalConnection = true});
    SetModuleCaption(QStringLiteral("Alérgenos Producto"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("Alergeno"));
    m_allergens->OnNewRecord
        = [this](TfwDataComponent &) { m_allergens->Producto->setValue(Products()->Codigo->Value()); };
    // An unknown allergen code raises an error during validation, so it does not reach the row.
    m_allergens->Alergeno->OnValidate = [this](dataset::Field &f) { checkCodeExists(this, m_table, f); };
}

void TkvPR028::NavigateRecord(int direction)
{
    // As with translations, the grid form's own navigation is used here.
    TfwModuleFormGrid::NavigateRecord(direction);
}

// ---- TkvPR029

void TkvPR029::mfOnCreate()
{
    TkvProductSubForm::mfOnCreate();
    m_classes = CreateChild<TdcProductosClasificacionFitosanitarios>(QStringLiteral("Clasificaciones"),
        {.order = QStringLiteral("ClasificacionFitosanitario"), .globalConnection = true});
    SetModuleCaption(QStringLiteral("Clasificación Producto Fitosanitario"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("ClasificacionFitosanitario"));
    m_classes->OnNewRecord = [this](TfwDataComponent &) { m_classes->Producto->setValue(Products()->Codigo->Value()); };
    // Same check as for allergens, against the table of plant protection classes.
    m_classes->ClasificacionFitosanitario->OnValidate
        = [this](dataset::Field &f) { checkCodeExists(this, m_table, f); };
}

void TkvPR029::NavigateRecord(int direction)
{
    TfwModuleFormGrid::NavigateRecord(direction);
}

// ---- TkvPR008I

TkvPR008I::TkvPR008I(QWidget *owner, bool embedded, QObject *master)
    : TfwFormJPG(owner, embedded, master)
{
}

void TkvPR008I::mfOnCreate()
{
    TfwFormJPG::mfOnCreate();
    SetModuleCaption(QStringLiteral("Producto Imagen"));
    // A product component given as master is shared and keeps its position; otherwise the window
    // makes its own, which LoadData moves to the product in the link key.
    if (auto *given = qobject_cast<TdcProductos *>(Link()->Master.data())) {
        m_products = given;
        SetSharedMaster(true);
    } else {
        m_products = TfwDataComponent::Create<TdcProductos>(
            this, QStringLiteral("Productos"), SessionConnection, SessionContext());
    }
    DataSets()->Add(m_products->DataSet());
    SetMainDataSet(m_products->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    // The picture follows the current product, not single field changes; a
    // source of its own leaves the opener's data set events alone.
    auto *source = new dataset::DataSource(this);
    source->setDataSet(m_products->DataSet());
    connect(source, &dataset::DataSource::dataChange, this, [this](dataset::Field *field) {
        // A null field means that the row or the whole set changed; a named field means a single
        // value did.
        if (!field)
            showPicture();
    });
}

void TkvPR008I::LoadData()
{
    TfwFormJPG::LoadData();
    if (!SharedMaster())
        m_products->SelectByPK(TProductSubForm::ProductKey(Link()->KeyValue));
    // A shared product may already be on its row and send no change, so the first picture is asked
    // for here. If a change did come, showPicture sees the same key and does nothing.
    if (m_products->DataSet()->Active())
        showPicture();
}

void TkvPR008I::showPicture()
{
    const bool found = m_products->Active() && !m_products->IsEmpty();
    const QString key = found ? m_products->Codigo->AsString() : QString();
    // The flag tells "nothing shown yet" from "shown for no product". On a first call without a
    // product, key and m_shownKey are both empty, and comparing them alone would skip the display.
    // With P1 shown, a second call for P1 returns here, while P2 goes on and loads.
    if (m_shown && key == m_shownKey)
        return;
    // The key is recorded before the display starts, so a repeated call for the same product
    // during it returns at once.
    m_shown = true;
    m_shownKey = key;
    ShowImageOfKey(key);
}

} // namespace talvo
