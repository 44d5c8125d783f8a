/*
 * Runs the product card: one product, its stock row in the user's warehouse, and the names shown
 * beside its codes. mfOnCreate builds the data components and commands and then hooks field and
 * data set events, from which most later behaviour starts. A move to another product reaches the
 * stock component as a master change, and that refreshes the derived data. After a post the code
 * counter is settled and, if a cost changed, the special tariffs are recalculated. Flags such as
 * m_moving and m_recalculating keep changes made by the code from being handled like typed ones.
 */
#include "products/ui/kvPR002.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/ProductWindowKeys.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProveedores.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductCardRules.h"
#include "products/ProductCodeCounter.h"
#include "products/ProductModelCopy.h"
#include "products/ProductSettings.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "stock/StockQueries.h"
#include "stock/dmMovimientos.h"

namespace talvo {

// The texts shown beside the codes: one row, always being inserted, never posted.
class TPR002Variables : public TfwMemoryDataComponent {
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;
    // These pointers are null until CreateFields has run.
    dataset::Field *DescripcionCategoria = nullptr;
    dataset::Field *NombreProveedorHabitual = nullptr;
    dataset::Field *NombreProveedorUltimo = nullptr;

    // Makes sure there is a row in insert state to write to. A row already being inserted keeps
    // its old texts, so callers must overwrite them, with an empty string if need be.
    void Restart()
    {
        dataset::DataSet *ds = DataSet();
        if (!ds->Active())
            ds->Open();
        if (ds->State() == dataset::DataSetState::Browse)
            ds->Append();
    }

protected:
    void CreateFields() override
    {
        DescripcionCategoria = AddStringField(QStringLiteral("DescripcionCategoria"), 50);
        DescripcionCategoria->setDisplayLabel(QStringLiteral("Descripción Categoria"));
        NombreProveedorHabitual = AddStringField(QStringLiteral("NombreProveedorHabitual"), 50);
        NombreProveedorHabitual->setDisplayLabel(QStringLiteral("Nombre Proveedor Habitual"));
        NombreProveedorUltimo = AddStringField(QStringLiteral("NombreProveedorUltimo"), 50);
        NombreProveedorUltimo->setDisplayLabel(QStringLiteral("Nombre Proveedor Ultimo"));
    }
};

TkvPR002::TkvPR002(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvPR002::~TkvPR002() = default;

// Gives null as long as mfOnCreate has not made the component.
dataset::DataSet *TkvPR002::Variables() const
{
    return m_variables ? m_variables->DataSet() : nullptr;
}

void TkvPR002::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Producto"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    TfwConnection *connection = SessionConnection;
    m_products
        = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, SessionContext());
    m_products->SyncToECommerce = true;
    m_stocks = TfwDataComponent::Create<TdcProductosStocks>(
        this, QStringLiteral("ProductosStocks"), connection, SessionContext());
    DataSets()->Add(m_products->DataSet());
    DataSets()->Add(m_stocks->DataSet());
    SetMainDataSet(m_products->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    m_variables = TfwMemoryDataComponent::Create<TPR002Variables>(this, QStringLiteral("Variables"));
    // The row has to be writable before the field hooks below start putting names into it.
    m_variables->Restart();
    DesignDataSets()->Add(m_variables->DataSet());
    m_exists = new TkvExisteProducto(this, connection, CurrentCompany);
    m_barcodes = new TkvBuscarPorEAN(this, connection, CurrentCompany);
    m_codeCounter = new TProductCodeCounter(this, connection, CurrentCompany);
    // The filter sits on the whole application, so eventFilter sees the keys of other windows too
    // and has to narrow them down itself.
    if (NameFromMeasuresOnF3())
        QApplication::instance()->installEventFilter(this);
    // The commands come first because hookFields connects a menu entry to m_actAutomaticCode.
    buildCommands();
    hookFields();
    hookEvents();
    // The warehouse is half of the stock row's key, so it must be known before the stock component
    // is linked to the product below.
    m_warehouse = WorkCentreWarehouse(
        connection, CurrentCompany, State().UserCentre(), kvRegistroEmpresaActiva().AlmacenCentral);
    // The handler is set before the link is made, so that no change of product goes unheard.
    m_stocks->OnMasterChange = [this](TfwDataComponent &) { RefreshDerivedData(); };
    m_stocks->SetMasterDataSet(m_products->DataSet());
    // Comes after hookEvents because both set BeforeInsert and BeforeDelete, and the refusals have
    // to be the ones set last.
    applyReadOnlyMode();
}

void TkvPR002::hookFields()
{
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_products->Codigo)) {
        // The button runs this card's own finder, so the annex keeps no edit module.
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
        auto *menu = new QMenu(this);
        QAction *automatic = menu->addAction(QStringLiteral("Asignar Automático"));
        connect(automatic, &QAction::triggered, m_actAutomaticCode, &QAction::trigger);
        menu->setDefaultAction(automatic);
        menu->addSeparator();
        connect(menu->addAction(QStringLiteral("Contadores...")), &QAction::triggered, this,
            [this] { guarded([] { OpenModule(QStringLiteral("TkvGN031")); }); });
        annex->PopupMenu = menu;
    }
    // The two handlers work as a pair: validation finds out whether the text is a scan and notes
    // the product, and the change handler then makes the move.
    m_products->Codigo->OnValidate = [this](dataset::Field &f) { validateCode(f.AsString()); };
    m_products->Codigo->OnChange = [this](dataset::Field &f) { CodeChanged(f.AsString()); };
    m_products->Nombre->OnChange = [this](dataset::Field &f) { aliasFollowsName(f.AsString()); };
    m_products->Categoria->OnChange = [this](dataset::Field &) { showCategoryDescription(); };
    // Only the display text gets the description, so the editor still works on the bare code:
    // category "A1" described as "Tools" shows as "A1 Tools".
    m_products->Categoria->OnGetText = [this](dataset::Field &f, QString &text, bool display) {
        text = f.AsString();
        if (display && m_variables && !text.isEmpty())
            text += u' ' + m_variables->DescripcionCategoria->AsString();
    };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_products->CodBarras)) {
        auto *menu = new QMenu(this);
        QAction *automatic = menu->addAction(QStringLiteral("Asignar Automático"));
        connect(automatic, &QAction::triggered, this, [this] { guarded([this] { AssignAutomaticEAN(); }); });
        menu->setDefaultAction(automatic);
        annex->PopupMenu = menu;
    }
    // The text is converted with the company's scanner character before it goes into the field, so
    // validateBarcode sees the form that is stored.
    m_products->CodBarras->OnSetText = [](dataset::Field &f, const QString &text) {
        f.setAsString(StoredBarcodeText(text, kvRegistroEmpresaActiva().TPVCharLectorOptico));
    };
    m_products->CodBarras->OnValidate = [this](dataset::Field &f) { validateBarcode(f.AsString()); };
    m_products->Trazabilidad->OnValidate = [this](dataset::Field &f) { validateTraceability(f.AsInteger()); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_products->Trazabilidad))
        annex->OnButtonClick = [this](TfwFieldAnnex &) {
            TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR002F"));
            w->Link()->KeyValue = m_products->Codigo->AsString();
            w->ShowModule();
        };
    // The right is asked for on any new value, so a user without it can neither set nor clear the
    // restriction.
    m_products->AccesoRestringido->OnValidate = [](dataset::Field &) {
        if (!talvo::State().UserRights().restrictedAreaAccess)
            RaiseStop(NoPermissionText());
    };
    m_products->PreveedorHabitual->OnChange
        = [this](dataset::Field &f) { m_variables->NombreProveedorHabitual->setAsString(supplierName(f.AsInteger())); };
    m_products->ProveedorUltimo->OnChange
        = [this](dataset::Field &f) { m_variables->NombreProveedorUltimo->setAsString(supplierName(f.AsInteger())); };
    // Each handler captures its own field, so the button opens the units window on the unit held
    // by that field.
    for (TfwStringField *unit :
        {m_products->UnidadMedidaBase, m_products->UnidadMedidaCompra, m_products->UnidadMedidaVenta})
        if (TfwFieldAnnex *annex = FieldAnnexOf(unit))
            annex->OnButtonClick = [this, unit](TfwFieldAnnex &) { OpenUnitsOf(unit->AsString()); };
    // These cost fields share one handler: the sales tariff follows at once, while the special
    // tariffs wait for the post.
    for (TfwBCDField *cost : {m_products->TCCosteEstandard, m_products->TCDto1, m_products->TCDto2,
             m_products->TCRecargo1, m_products->TCRecargo2, m_products->UltimoCoste})
        cost->OnChange = [this](dataset::Field &) { costChanged(); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_products->TCCosteEstandard))
        annex->OnButtonClick = [this](TfwFieldAnnex &) {
            // The open edit is stored first, so the window opened next finds the product as the
            // card shows it.
            postFirst();
            openProductWindow(QStringLiteral("TkvPR019"), true, true, false);
        };
    // With a base price of 0 there is nothing to apply a margin to, so the sales tariff stays as
    // it was typed.
    for (dataset::Field *base : std::initializer_list<dataset::Field *> {
             m_products->TVBaseCalculo, m_products->TVMargen, m_products->TVRedondeo})
        base->OnChange = [this](dataset::Field &) {
            if (m_products->PriceBase() != 0)
                m_products->RecalculateSalesTariff(true, false);
        };
    m_products->TVMargen->OnValidate = [this](dataset::Field &) { m_products->CheckMarginLimit(); };
    // This is the opposite direction: a new tariff brings the margin into line with it.
    m_products->TVTarifaVenta->OnChange = [this](dataset::Field &) { m_products->RecalculateMargin(); };
    m_products->TVTarifaVenta->OnValidate = [this](dataset::Field &) { m_products->ConfirmPriceBelowCost(); };
    for (dataset::Field *tariff :
        {static_cast<dataset::Field *>(m_products->TVTarifaVenta), m_products->CALPrecioConIVA})
        if (TfwFieldAnnex *annex = FieldAnnexOf(tariff))
            annex->OnButtonClick = [this](TfwFieldAnnex &) {
                postFirst();
                openProductWindow(QStringLiteral("TkvPR006"), true, true, false);
            };
    // Text typed into the price with VAT is not kept in that field; it is converted and written to
    // TVTarifaVenta.
    m_products->CALPrecioConIVA->OnSetText = [this](dataset::Field &, const QString &text) { SetPriceWithVAT(text); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_products->CALClasificacionFitosanitario))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { OpenClassification(); };
    // The stock row's fields open the stock windows of the product.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_stocks->Almacen)) {
        annex->EditModule.clear();
        annex->LookupListClassName.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) {
            const QString code = m_products->Codigo->AsString();
            OpenModuleWindow(QStringLiteral("TkvPR032"), code, true);
        };
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_stocks->StockActual))
        annex->OnButtonClick = [this](TfwFieldAnnex &) {
            OpenModuleWindow(
                QStringLiteral("TkvPR030"), QVariantList {m_products->Codigo->AsString(), m_warehouse}, true);
        };
    // Builds a click handler for one window class. The handler keeps the bare pointer, so pass
    // only string literals or text that lives as long as the window.
    const auto detail = [this](const char *className) {
        return [this, className](TfwFieldAnnex &) {
            OpenModuleWindow(
                QString::fromLatin1(className), QVariantList {m_products->Codigo->AsString(), m_warehouse}, false);
        };
    };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_stocks->StockPdtServir))
        annex->OnButtonClick = detail("TkvPR002P");
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_stocks->StockPdtRecibir))
        annex->OnButtonClick = detail("TkvPR002R");
    // Gives the warehouse to any new stock row, whichever way it was started.
    m_stocks->OnNewRecord = [this](TfwDataComponent &) { m_stocks->Almacen->setAsString(m_warehouse); };
}

void TkvPR002::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_products->DataSet();
    // A new product starts with a code from the counter, if there is one, and with the company's
    // basis for the tariff calculation.
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) {
        AssignAutomaticCode();
        m_products->TVBaseCalculo->setAsInteger(kvRegistroEmpresaActiva().BaseCalculoTarifas);
    });
    // The code is read while the cursor is still on the old product; DataChanged offers the copy
    // of the previous product only when it is not empty.
    ds->setEvent(E::BeforeInsert, [this](dataset::DataSet &) { m_previousCode = m_products->Codigo->AsString(); });
    // Drops what belonged to the last edit: tariffs still waiting, and the name that
    // aliasFollowsName compares with.
    const auto clearPending = [this](dataset::DataSet &) {
        m_tariffsPending = false;
        m_nameBefore = m_products->Nombre->AsString();
    };
    ds->setEvent(E::AfterInsert, clearPending);
    ds->setEvent(E::AfterEdit, clearPending);
    ds->setEvent(E::AfterDelete, clearPending);
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) { checkPlantProtection(); });
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) {
        // The counter is told the code that was stored, which differs from the one it gave when
        // the user typed another.
        m_codeCounter->Settle(m_products->Codigo->AsString());
        // A card opened for a new product answers the code it stored.
        if (m_openedForNew)
            Link()->ResultValue = m_products->Codigo->AsString();
        // Comes last, because the recalculation can post and reopen the product, and the steps
        // above need the row just stored.
        if (m_tariffsPending)
            RunSpecialTariffRecalculation();
    });
    // An abandoned insert returns its number to the counter, and the texts and stock row are
    // brought back to the product now under the cursor.
    ds->setEvent(E::AfterCancel, [this](dataset::DataSet &) {
        m_codeCounter->GiveBack();
        m_variables->Restart();
        RefreshDerivedData();
    });
    // The folder is named after the code, for instance Productos/A100, and the code can still be
    // read from the row only before the delete.
    ds->setEvent(E::BeforeDelete, [this](dataset::DataSet &) {
        RemoveLinkedFilesFolder(QStringLiteral("Productos/") + m_products->Codigo->AsString());
    });
    // The alias comparison has to start from the name of the product just reached, not from that
    // of the one left.
    ds->setEvent(E::AfterScroll, [this](dataset::DataSet &) {
        m_nameBefore = m_products->Nombre->AsString();
        checkRestrictedAccess();
    });
}

// Permission 0 leaves the card editable; any other value makes it read-only.
void TkvPR002::applyReadOnlyMode()
{
    if (talvo::State().UserRights().productPermission == 0)
        return;
    m_readOnly = true;
    SetEditMode(1);
    using E = dataset::DataSetEvent;
    // The edit mode alone is not relied on: methods such as SetPriceWithVAT call Edit themselves,
    // and these handlers refuse that as well.
    const auto refuse = [](dataset::DataSet &) { Abort(); };
    dataset::DataSet *ds = m_products->DataSet();
    ds->setEvent(E::BeforeEdit, refuse);
    ds->setEvent(E::BeforeDelete, refuse);
    ds->setEvent(E::BeforeInsert, refuse);
}

bool TkvPR002::editing() const
{
    return m_products->DataSet()->IsEditing();
}

void TkvPR002::postFirst()
{
    if (editing())
        m_products->Post();
}

void TkvPR002::LoadData()
{
    TfwMFData::LoadData();
    // startNewProduct has already opened the insert; selecting a key now would replace the row
    // being entered.
    if (m_openedForNew)
        return;
    // Opened by class name for a new product of a supplier (a purchase line
    // with an unknown supplier reference).
    if (const TNewProductForSupplier asked = ReadNewProductForSupplierKey(Link()->KeyValue); asked.Asked) {
        startNewProduct(asked.Codigo, asked.Referencia, asked.Proveedor);
        return;
    }
    // A key passed by the caller wins; LastKey serves a window opened without one.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_products->SelectByPK(FirstKeyValue(key));
    // With no product found, the texts and the stock row are cleared here explicitly.
    if (!m_products->DataSet()->Active() || m_products->IsEmpty())
        RefreshDerivedData();
}

// Returns the code the card holds once the modal window closes, which need not be the one passed
// in. The insert is started before the window is shown, and m_openedForNew makes LoadData leave it
// alone.
QString TkvPR002::CreateNewProduct(const QString &codigo, const QString &referencia, int preveedorHabitual)
{
    startNewProduct(codigo, referencia, preveedorHabitual);
    ShowModuleModal();
    return m_products->Codigo->AsString();
}

void TkvPR002::startNewProduct(const QString &codigo, const QString &referencia, int preveedorHabitual)
{
    m_openedForNew = true;
    m_products->OpenAndAppend();
    // Appending has already run OnNewRecord, so an empty codigo keeps the automatic code instead
    // of blanking it.
    if (!codigo.isEmpty())
        m_products->Codigo->setAsString(codigo);
    m_products->Referencia->setAsString(referencia);
    m_products->PreveedorHabitual->setAsInteger(preveedorHabitual);
}

// ---- rules

void TkvPR002::AssignAutomaticCode()
{
    // Only a product being inserted gets a counter code; a stored one keeps its own.
    if (m_products->State() != dataset::DataSetState::Insert)
        return;
    TfwHourglass hourglass;
    const QString code = m_codeCounter->Take();
    // Without a number from the counter the field is left for the user to fill in.
    if (code.isEmpty())
        return;
    // While m_moving is set, validateCode and CodeChanged return early, so the new code is not
    // taken for a scan or for a request to go to another product.
    const QScopedValueRollback<bool> moving(m_moving, true);
    m_products->Codigo->setAsString(code);
}

void TkvPR002::AssignAutomaticEAN()
{
    // The question is asked only when a barcode would be replaced; an empty field is filled
    // without it.
    if (!m_products->CodBarras->AsString().isEmpty()
        && !ConfirmYes(QStringLiteral("¿Sustituir el Código Actual?"), QString(), 1))
        return;
    TfwHourglass hourglass;
    // Spares the generated number the format question in validateBarcode; the search for
    // duplicates still runs.
    const QScopedValueRollback<bool> assigning(m_assigningEAN, true);
    if (!editing())
        m_products->Edit();
    const QString manufacturer
        = GetCompanyParameter(m_products->Connection(), CurrentCompany, QStringLiteral("NumeroEANFabricante"))
              .trimmed();
    // A trial with number 0 shows whether the manufacturer number can give a barcode at all.
    // Stopping here keeps the counter from spending a number on a failure.
    if (AutomaticProductEAN(manufacturer, 0).isEmpty())
        RaiseStop(NoManufacturerEANText());
    // Made on first use and kept, as are the category, supplier and movement helpers further down.
    if (!m_counters)
        m_counters = TfwDataComponent::Create<TdcContadores>(
            this, QStringLiteral("Contadores"), m_products->Connection(), SessionContext());
    QString number;
    m_counters->NextNumber(ccEANProducto, 0, QDate(), false, QString(), CurrentCompany, number);
    m_products->CodBarras->setAsString(AutomaticProductEAN(manufacturer, number.toLongLong()));
}

void TkvPR002::validateCode(const QString &code)
{
    // Cleared before anything else, so that an earlier scan cannot steer this change.
    m_scanned = false;
    if (m_moving)
        return;
    // No value means the text was typed and not scanned; CodeChanged then treats it as a plain
    // code.
    const std::optional<QString> barcode = ScannedBarcode(code, kvRegistroEmpresaActiva().TPVCharLectorOptico);
    if (!barcode)
        return;
    // A scan that matches nothing leaves the code as it was.
    if (!m_barcodes->Execute(*barcode))
        RaiseStop(NoProductWithBarcodeText(*barcode));
    m_scanned = true;
    m_scannedProduct = m_barcodes->Producto;
}

// Typing a code on a stored product means going to that product, not renaming this one. With A1 on
// the card, typing B2 cancels the edit and selects B2; if B2 does not exist, A1 stays and a
// warning is shown. In an insert a new code is simply kept, while an existing one drops the insert
// and shows that product.
void TkvPR002::CodeChanged(const QString &code)
{
    if (m_moving)
        return;
    // The cancel and the selection below change the code field themselves; the flag keeps this
    // handler from answering those changes.
    const QScopedValueRollback<bool> moving(m_moving, true);
    // For a scan the text in code is the barcode, so the move uses the product that validateCode
    // found. It applies to edits and inserts alike.
    if (m_scanned) {
        m_scanned = false;
        m_products->Cancel();
        m_products->SelectByPKOrRaise(m_scannedProduct);
        return;
    }
    const dataset::DataSetState state = m_products->State();
    if (state == dataset::DataSetState::Edit) {
        m_products->Cancel();
        if (m_exists->Execute(code)) {
            m_products->SelectByPKOrRaise(code);
        } else {
            ShowWarning(QStringLiteral("Codigo Inexistente: ") + code);
            if (QWidget *focus = QApplication::focusWidget())
                focus->setFocus();
        }
    } else if (state == dataset::DataSetState::Insert) {
        // A blank code is not looked up, so clearing the field during an insert does not end it.
        if (!code.trimmed().isEmpty() && m_exists->Execute(code)) {
            m_products->Cancel();
            m_products->SelectByPKOrRaise(code);
        }
    }
}

void TkvPR002::aliasFollowsName(const QString &newName)
{
    const QString alias = m_products->Alias->AsString();
    // An alias that followed a long name holds it cut to its own size.
    const QString next = AliasAfterNameChange(alias, m_products->Alias->FitText(m_nameBefore), newName);
    // The baseline moves with each change, so a second new name in the same edit is compared with
    // the one it replaces, not with the stored one.
    m_nameBefore = newName;
    if (next != alias)
        m_products->Alias->setAsString(next);
}

// Runs when the field changes and also from RefreshDerivedData. An empty or unknown category ends
// in an empty description, which wipes the text of the product shown before.
void TkvPR002::showCategoryDescription()
{
    TfwHourglass hourglass;
    const QString code = m_products->Categoria->AsString();
    QString description;
    if (!code.isEmpty()) {
        if (!m_categories)
            m_categories = TfwDataComponent::Create<TdcProductosCategorias>(
                this, QStringLiteral("Categorias"), m_products->Connection(), SessionContext());
        if (m_categories->SelectByPK(code)) {
            description = m_categories->Descripcion->AsString();
            const QString group = m_categories->GrupoContable->AsString();
            // The accounting group is copied only during an edit; when the card merely shows a
            // product, this must not alter it.
            if (!group.isEmpty() && editing())
                m_products->GrupoContable->setAsString(group);
        }
    }
    m_variables->Restart();
    m_variables->DescripcionCategoria->setAsString(description);
}

// Number 0 means no supplier and costs no query; a number that is not found gives an empty name as
// well.
QString TkvPR002::supplierName(int number)
{
    if (number == 0)
        return QString();
    TfwHourglass hourglass;
    if (!m_suppliers)
        m_suppliers = TfwDataComponent::Create<TdcProveedores>(
            this, QStringLiteral("Proveedores"), m_products->Connection(), SessionContext());
    return m_suppliers->SelectByPK(number) ? m_suppliers->Nombre->AsString() : QString();
}

void TkvPR002::validateBarcode(const QString &value)
{
    // A blank barcode is accepted, so any number of products can go without one.
    if (value.trimmed().isEmpty())
        return;
    // A wrong format only raises a question, while a barcode held by another product stops the
    // entry below.
    if (!m_assigningEAN && !IsValidEANCode(value))
        ConfirmFieldOrAbort(m_products->CodBarras, QStringLiteral("Valor Incorrecto"), 1);
    // Finding the product itself is no duplicate, and the codes are compared without regard to
    // case.
    if (m_barcodes->Execute(value)
        && m_barcodes->Producto.compare(m_products->Codigo->AsString(), Qt::CaseInsensitive) != 0)
        RaiseStop(DuplicateBarcodeText(m_barcodes->Producto));
}

void TkvPR002::validateTraceability(int value)
{
    // A product still being inserted is not asked about movements, since its code is not stored
    // yet.
    if (m_products->State() == dataset::DataSetState::Insert)
        return;
    TfwHourglass hourglass;
    if (!m_movements)
        m_movements = new TkvTieneMovimientos(this, m_products->Connection());
    // Without movements the setting can change freely. With them, 0 is refused outright and any
    // other value needs a confirmation.
    if (!m_movements->Execute(CurrentCompany, m_products->Codigo->AsString()))
        return;
    if (value == 0)
        RaiseStop(TraceabilityOffRefusedText());
    // Puts the normal cursor back before the question, which waits for the user.
    hourglass.restore();
    if (!ConfirmYes(TraceabilityOnQuestionText(), QString(), 1))
        Abort();
}

void TkvPR002::SetPriceWithVAT(const QString &text)
{
    // Keeps a nested call from converting the price a second time while the tariff is being
    // written.
    if (m_priceWithVAT)
        return;
    const QScopedValueRollback<bool> guard(m_priceWithVAT, true);
    if (!editing())
        m_products->Edit();
    m_products->TVTarifaVenta->setAsCurrency(TariffFromPriceWithVAT(text, m_products->VATPercent()));
}

void TkvPR002::costChanged()
{
    // Costs written during the recalculation itself must not ask for another one.
    if (m_recalculating)
        return;
    // Set before the base price is tested, so the special tariffs are recalculated after the post
    // even when the sales tariff is left alone.
    m_tariffsPending = true;
    if (m_products->PriceBase() != 0)
        m_products->RecalculateSalesTariff(true, false);
}

// Called from AfterPost. PostPendingEdits can post again and so come back here; the guard ends
// that inner call, and the flag is cleared beforehand so that later posts do not repeat the work.
void TkvPR002::RunSpecialTariffRecalculation()
{
    if (m_recalculating)
        return;
    const QScopedValueRollback<bool> guard(m_recalculating, true);
    m_tariffsPending = false;
    PostPendingEdits();
    // Only a true result reloads the product and the linked windows; otherwise they stay as they
    // are.
    if (m_products->RecalculateSpecialTariffs(true)) {
        m_products->Reopen();
        RefreshLinkedModules();
    }
}

// Runs before each post of the product. When Fitosanitario is 1, both the registration number and
// the classification must be filled; for other values neither is looked at.
void TkvPR002::checkPlantProtection()
{
    if (m_products->Fitosanitario->AsInteger() != 1)
        return;
    if (m_products->NumRegistroFitosanitario->AsString().trimmed().isEmpty())
        RaiseFieldError(m_products->NumRegistroFitosanitario, QStringLiteral("No puede quedarse sin rellenar."),
            m_products->Codigo);
    // OpenClassification must be able to store the product before a classification exists, so its
    // flag lifts this one test; the registration number is still required.
    if (!m_classificationOpen && m_products->CALClasificacionFitosanitario->AsString().isEmpty())
        RaiseFieldError(m_products->CALClasificacionFitosanitario, QStringLiteral("No puede quedarse sin rellenar."),
            m_products->Codigo);
}

void TkvPR002::OpenClassification()
{
    // Remembers an open edit, because postFirst ends it; the card goes back into edit state once
    // the window has closed.
    bool posted = false;
    {
        // The inner block ends the flag's life before the edit is reopened, so later posts are
        // checked in full.
        const QScopedValueRollback<bool> open(m_classificationOpen, true);
        posted = editing();
        postFirst();
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR029"));
        w->Link()->KeyValue = m_products->Codigo->AsString();
        ShowModuleModalOwned(w);
    }
    if (posted) {
        // The save check runs again on the next post.
        m_products->Edit();
        m_products->Fitosanitario->setValue(m_products->Fitosanitario->Value());
    }
    RefreshData();
}

void TkvPR002::checkRestrictedAccess()
{
    if (m_moving || talvo::State().UserRights().restrictedAreaAccess)
        return;
    if (m_products->IsEmpty() || m_products->AccesoRestringido->AsInteger() != 1)
        return;
    const QScopedValueRollback<bool> moving(m_moving, true);
    // A null key takes the product off the card. That selection can scroll the data set again, and
    // m_moving keeps the check from running inside itself.
    m_products->SelectByPK(QVariant());
    ShowWarning(RestrictedProductText());
}

// Selects the stock row of the product in the user's warehouse and makes it when it is missing.
// The key is always the pair of product and warehouse.
void TkvPR002::SelectStockRow()
{
    // Unsaved changes in the stock row are dropped, not posted, before another row is selected.
    if (m_stocks->DataSet()->IsEditing())
        m_stocks->Cancel();
    const QString code = m_products->Codigo->AsString();
    // A product being inserted or edited may hold a code that is not stored, so no stock row is
    // made for it; the null product in the key stands for no row.
    if (code.isEmpty() || m_products->State() != dataset::DataSetState::Browse) {
        m_stocks->SelectByPK(QVariantList {QVariant(), m_warehouse});
        return;
    }
    // An empty warehouse ends here too, since a row without one must not be created.
    if (m_stocks->SelectByPK(QVariantList {code, m_warehouse}) || m_warehouse.isEmpty())
        return;
    // First view of the product in this warehouse: its stock row is made now.
    try {
        m_stocks->OpenAndAppend();
        m_stocks->Producto->setAsString(code);
        m_stocks->Almacen->setAsString(m_warehouse);
        m_stocks->Post();
    } catch (const std::exception &e) {
        // A failed post must not leave the row in insert state. The error becomes a warning, so
        // the product itself can still be shown.
        m_stocks->Cancel();
        ShowWarning(QString::fromUtf8(e.what()));
    }
}

void TkvPR002::RefreshDerivedData()
{
    // Comes first because it depends only on the product and the warehouse; the texts below need
    // the restarted row.
    SelectStockRow();
    m_variables->Restart();
    const bool hasRow = m_products->DataSet()->Active() && !m_products->IsEmpty();
    showCategoryDescription();
    // The names are blanked when there is no product, because the row of texts is kept and would
    // go on showing the last suppliers.
    m_variables->NombreProveedorHabitual->setAsString(
        hasRow ? supplierName(m_products->PreveedorHabitual->AsInteger()) : QString());
    m_variables->NombreProveedorUltimo->setAsString(
        hasRow ? supplierName(m_products->ProveedorUltimo->AsInteger()) : QString());
}

void TkvPR002::DataChanged()
{
    TfwMFData::DataChanged();
    const dataset::DataSetState state = m_products->State();
    const bool inserting = state == dataset::DataSetState::Insert;
    // A row being inserted counts as a product even when the data set holds no other.
    const bool hasRow = m_products->DataSet()->Active() && (inserting || !m_products->IsEmpty());
    m_actCopyPrevious->setEnabled(inserting && !m_previousCode.isEmpty());
    m_actCopyModel->setEnabled(inserting);
    m_actAutomaticCode->setEnabled(inserting);
    m_actDuplicate->setEnabled(hasRow && !m_products->Codigo->AsString().isEmpty());
    m_actECommerce->setEnabled(hasRow && ECommerceAvailable());
    ShowMessageBar(hasRow ? ProductMessageBarText(m_products->Estatus->AsInteger(), m_products->Bloqueado->AsInteger(),
                       m_products->MensajeAviso->AsString())
                          : QString());
}

void TkvPR002::NavigateRecord(int direction)
{
    // A false result means the move was not made; the card stays where it is and beeps.
    if (!m_products->Navigate(direction))
        WarningBeep();
}

void TkvPR002::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_products->Refresh();
    // The stock row is selected again as well, so that its figures are renewed along with the
    // product.
    SelectStockRow();
}

// Opens the finder on the current code and moves the card to the product chosen there.
void TkvPR002::Find()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPR010"));
    ShowModuleModalOwned(
        find,
        [&] {
            find->Link()->KeyValue = m_products->Codigo->AsString();
            find->Link()->SetMode(QStringLiteral("LOOKUP"));
        },
        [&](int modalResult) {
            // Closing the finder in any other way leaves the card on its product.
            if (modalResult != mrOk)
                return;
            const QVariant result = find->Link()->ResultValue;
            // The answer can be a single code or a list; of a list such as {"A1", "X"} the first
            // value, "A1", is the code.
            m_products->LocateByPK(result.typeId() == QMetaType::QVariantList ? result.toList().value(0) : result);
        });
    FocusActiveEditor(this);
}

QString TkvPR002::BuildDefaultLayout() const
{
    // The column sizes are read first, as the layout below is built from the fields of this data
    // set.
    m_products->ReadColumnSizes();
    return BuildStandardCardLayout(*m_products->DataSet(),
        QStringList {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Alias"),
            QStringLiteral("Referencia"), QStringLiteral("CodBarras"), QStringLiteral("Estatus"),
            QStringLiteral("Bloqueado"), QStringLiteral("Trazabilidad"), QStringLiteral("Categoria"),
            QStringLiteral("GrupoContable"), QStringLiteral("PreveedorHabitual"), QStringLiteral("ProveedorUltimo"),
            QStringLiteral("UnidadMedidaBase"), QStringLiteral("UnidadMedidaCompra"),
            QStringLiteral("UnidadMedidaVenta"), QStringLiteral("TCCosteEstandard"), QStringLiteral("TCDto1"),
            QStringLiteral("TCDto2"), QStringLiteral("TCRecargo1"), QStringLiteral("TCRecargo2"),
            QStringLiteral("UltimoCoste"), QStringLiteral("TVBaseCalculo"), QStringLiteral("TVMargen"),
            QStringLiteral("TVRedondeo"), QStringLiteral("TVTarifaVenta"), QStringLiteral("CALPrecioConIVA"),
            QStringLiteral("TipoIVA"), QStringLiteral("MensajeAviso"), QStringLiteral("Fitosanitario"),
            QStringLiteral("eCommerceId")});
}

void TkvPR002::GoToKey()
{
    // No value means there is nowhere to go, and the card stays as it is.
    if (const std::optional<QString> code = AskRecordToGoTo(m_products->Codigo->AsString()))
        m_products->SelectByPKOrRaise(*code);
}

bool TkvPR002::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        auto *edit = qobject_cast<TfwDBEdit *>(watched);
        // The window comparison matters because the filter hears the whole application: without it
        // another open card could answer the key too. Returning true then consumes F3, while other
        // events go on to the base class.
        if (edit && edit->window() == window() && edit->BoundField() == m_products->Nombre) {
            guarded([this] { OpenMeasuresNameBuilder(); });
            return true;
        }
    }
    return TfwMFData::eventFilter(watched, event);
}

void TkvPR002::OpenMeasuresNameBuilder()
{
    TfwModuleForm *dialog = CreateModule(QStringLiteral("TkvPR010E"));
    try {
        if (dialog->ShowModuleModal() == mrOk) {
            QString text = dialog->Link()->ResultValue.toString();
            // Drops a leading ">=" and the blanks around the rest: ">= 20x30" becomes "20x30".
            if (text.startsWith(QStringLiteral(">=")))
                text = text.mid(2).trimmed();
            if (!editing())
                m_products->Edit();
            // Writing the name fires its change handler, so an alias that follows the name is
            // updated as if it had been typed.
            m_products->Nombre->setAsString(text);
        }
    } catch (...) {
        // The dialog is freed on this path too, before the error goes on to the caller.
        dialog->Free();
        throw;
    }
    dialog->Free();
}

} // namespace talvo
