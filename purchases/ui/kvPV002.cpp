/*
 * Runs the supplier card window, the dialog that picks a model supplier to copy, and the grid of a
 * supplier's pending bills. The card's mfOnCreate() creates the supplier component, then the
 * TSupplierCard that works on it, then the menus and field hooks that use both. Menus, popups and
 * field buttons lead into shared command methods, several of which store pending edits before they
 * go on. ShowStatusBar() keeps the actions meant for new records in step with the data set's
 * state. The bills window uses the caller's supplier component or its own, and selects its bills
 * again when the supplier changes.
 */
#include "purchases/ui/kvPV002.h"

#include <QMenu>

#include "framework/util/fwModuleOpener.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwExecut.h"
#include "masterdata/TaxIdVerification.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/SupplierCard.h"
#include "purchases/ui/kvPV031.h"
#include "purchases/ui/kvPV202.h"
#include "purchases/ui/kvPV302.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "shell/core/SessionState.h"
#include "treasury/dmEfectos.h"

namespace talvo::purchases {

namespace {

const QString kModelNode = QStringLiteral("ProveedorModelo");

QVariant firstKey(const QVariant &key)
{
    return FirstKeyValue(key);
}

} // namespace

TkvPV002::TkvPV002(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvPV002::~TkvPV002() = default;

bool TkvPV002::ReadOnly() const
{
    // m_card is null until mfOnCreate() has built it; a call before that answers false.
    return m_card && m_card->ReadOnly();
}

void TkvPV002::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_suppliers = TfwDataComponent::Create<TdcProveedores>(
        this, QStringLiteral("Proveedores"), SessionConnection, SessionContext());

    // The context is filled completely before the card is constructed from it.
    TSupplierCardContext context;
    context.company = CurrentCompany;
    context.formaPagoContado = kvRegistroEmpresaActiva().FormaPagoContado;
    context.accounts = AccountParameters();
    context.ask = WindowAsk();
    // The right is read once, here, while the window is being created.
    context.readOnly = talvo::State().UserRights().supplierPermission == 1;
    m_card = new TSupplierCard(this, m_suppliers, context);
    // The callbacks are assigned before Attach(), so nothing the card raises from then on finds
    // them empty.
    m_card->OnPostalCodeSearch = [this] { PostalCodeSearch(); };
    m_card->OnUnknownCode = [this] { FocusActiveEditor(this); };
    m_card->OnShowSuppliers = [this](const QList<int> &codes) { showSuppliers(codes); };
    m_card->Attach();

    DataSets()->Add(m_suppliers->DataSet());
    SetMainDataSet(m_suppliers->DataSet());
    SetModuleCaption(QStringLiteral("Proveedor"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    // The menus come first because hookFields() uses two actions made there: m_actAutomaticCode
    // for the code popup and m_actVerifyTaxId for the NIF button.
    buildMenus();
    hookFields();
    if (ReadOnly())
        SetEditMode(1);
}

// Stores a pending edit before a companion window opens. Those windows read and write their rows
// on a connection of their own, linked by Codigo, so the supplier should be in the table by then.
void TkvPV002::postFirst()
{
    if (m_suppliers->DataSet()->IsEditing())
        m_suppliers->Post();
}

void TkvPV002::buildMenus()
{
    // Makes a menu handler that opens the named window. The lambda keeps the bare pointer until
    // the click, so callers must pass a string literal or other text that lives as long as the
    // menu.
    const auto window = [this](const char *className) {
        return [this, className](QAction *) { OpenSubForm(QString::fromLatin1(className)); };
    };

    QMenu *historic = AddMenu(QStringLiteral("&Histórico"), QStringLiteral("MenuAreaHistorico"));
    AddAction(QStringLiteral("Compras"), historic, 0, -1, QString(), QString(), [this](QAction *) {
        TfwModuleForm *w = nullptr;
        {
            // The inner block ends the hourglass once the window is created, so the wait cursor
            // does not stay on while the window is shown.
            TfwHourglass hourglass;
            w = CreateModule(QStringLiteral("TkvPV002H"));
        }
        // The supplier is handed over before ShowModule(). If the created window is of another
        // class, it still opens, only without the supplier.
        if (auto *history = qobject_cast<TkvPV002H *>(w))
            history->Proveedor = m_suppliers->Codigo->AsString();
        w->ShowModule();
    });
    AddMenuSeparator(historic);
    AddAction(QStringLiteral("Estadísticas"), historic, 0, -1, QString(), QString(),
        [this](QAction *) { openWindow(QStringLiteral("TkvPV002E"), m_suppliers->Codigo->AsInteger(), true, false); });

    QMenu *supplier = AddMenu(QStringLiteral("&Proveedor"), QStringLiteral("MenuAreaProveedores"));
    AddAction(QStringLiteral("Contactos"), supplier, 0, -1, QString(), QString(), window("TkvPV009"));
    AddAction(QStringLiteral("Notas"), supplier, 0, -1, QString(), QString(), window("TkvPV003"));
    AddMenuSeparator(supplier);
    AddAction(QStringLiteral("Archivos Vinculados"), supplier, 0, -1, QString(), QStringLiteral("Alt+F6"),
        [this](QAction *) { OpenLinkedFiles(); });
    AddAction(QStringLiteral("Vínculos"), supplier, 0, -1, QString(), QString(), window("TkvPV008"));
    AddMenuSeparator(supplier);
    AddAction(QStringLiteral("Tarifas..."), supplier, 0, -1, QString(), QString(), window("TkvPV007"));
    AddMenuSeparator(supplier);
    AddAction(QStringLiteral("Transferencias"), supplier, 0, -1, QString(), QString(), window("TkvPV005"));
    AddAction(QStringLiteral("Direccion Postal"), supplier, 0, -1, QString(), QString(),
        [this](QAction *) { ShowFieldTextForm(m_suppliers->DataSet(), QStringLiteral("DireccionPostal"), true); });
    AddMenuSeparator(supplier);
    AddAction(QStringLiteral("Extracto Contable"), supplier, 0, -1, QString(), QStringLiteral("Alt+F3"),
        [this](QAction *) { OpenAccountStatement(); });

    AddAction(QStringLiteral("Explorar"), ModuleMenu(), 0, -1, QStringLiteral("ExplorarItem"), QString(),
        [this](QAction *) { OpenExplorer(); });

    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("MenuAreaAcciones"));
    AddAction(QStringLiteral("Nuevo"), actions, 0, -1, QString(), QStringLiteral("F6"),
        [this](QAction *) { AppendMainRecord(); });
    m_actAutomaticCode = AddAction(QStringLiteral("Asignar Codigo Automático"), actions, 0, -1, QString(), QString(),
        [this](QAction *) { AssignAutomaticCode(); });
    AddMenuSeparator(actions);
    m_actCopyModel = AddAction(QStringLiteral("Copiar Modelo"), actions, 0, -1, QString(), QStringLiteral("Ctrl+F7"),
        [this](QAction *) { CopyFromModel(); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Pedido Nuevo"), actions, 0, -1, QString(), QString(),
        [this](QAction *) { NewPurchaseDocument(QStringLiteral("TkvPV202")); });
    AddAction(QStringLiteral("Albaran Nuevo"), actions, 0, -1, QString(), QString(),
        [this](QAction *) { NewPurchaseDocument(QStringLiteral("TkvPV302")); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Enviar EMail..."), actions, 2, -1, QStringLiteral("actEnviarEMail"), QString(),
        [this](QAction *) { SendMail(); });
    AddAction(QStringLiteral("Imprimir Etiqueta..."), actions, 0, -1, QString(), QString(), [this](QAction *) {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV022"));
        // Key kind and key have to be set between creating and showing the window, because the
        // modal call returns only after the window is closed.
        w->Link()->SetKeyKind(QStringLiteral("PK"));
        w->Link()->KeyValue = m_suppliers->Codigo->AsInteger();
        ShowModuleModalOwned(w);
    });
    // The agency check of the NIF, off while the tax area installed none.
    m_actVerifyTaxId = new QAction(QStringLiteral("Verificar NIF"), this);
    m_actVerifyTaxId->setEnabled(HasTaxIdVerifier());
    // This action is made directly and not through AddAction(), so its handler is wrapped in
    // guarded() here.
    connect(m_actVerifyTaxId, &QAction::triggered, this, [this] { guarded([this] { VerifyTaxId(); }); });
    // Both actions start disabled; ShowStatusBar() enables them while a new record is being
    // inserted.
    m_actAutomaticCode->setEnabled(false);
    m_actCopyModel->setEnabled(false);
}

void TkvPV002::hookFields()
{
    TdcProveedores *s = m_suppliers;
    // Clearing EditModule and setting the handler makes the button run Find(), which loads the
    // chosen supplier into this card. A field without an annex is skipped.
    if (TfwFieldAnnex *annex = FieldAnnexOf(s->Codigo)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    SetCodeFieldPopup(*this, s->Codigo, m_actAutomaticCode,
        {{QStringLiteral("Contadores..."), [] { OpenModule(QStringLiteral("TkvGN031")); }}});
    SetFieldChoicePopup(*this, s->Telefono3, *m_suppliers, s->TTelefono3, PhoneTypeNames(), QStringLiteral("T"));
    // Both mail fields share one handler, which picks the address from the pair and not from the
    // field that was clicked.
    for (TfwStringField *mail : {s->EMail1, s->EMail2})
        SetFieldPopup(*this, mail, {{QStringLiteral("Enviar EMail..."), [this] { SendMail(); }}});
    SetFieldPopup(*this, s->PaginaWeb,
        {{QStringLiteral("Explorar Página WEB..."), [this] { OpenWebAddress(m_suppliers->PaginaWeb->AsString()); }}});
    // run is captured by value because the annex keeps the handler long after this function has
    // returned.
    const auto button = [](dataset::Field *field, std::function<void()> run) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->OnButtonClick = [run](TfwFieldAnnex &) { run(); };
    };
    button(s->CtaPago, [this] { OpenSubForm(QStringLiteral("TkvPV005")); });
    button(s->Responsable, [this] { OpenSubForm(QStringLiteral("TkvPV009")); });
    button(s->CPostal, [this] { PostalCodeSearch(); });
    button(s->DireccionPostal,
        [this] { ShowFieldTextForm(m_suppliers->DataSet(), QStringLiteral("DireccionPostal"), true); });
    // Without the tax area's check the NIF has no button.
    if (HasTaxIdVerifier())
        button(s->NIF, [this] { m_actVerifyTaxId->trigger(); });
}

void TkvPV002::LoadData()
{
    TfwMFData::LoadData();
    // Without a link key the card opens on LastKey. A list key is reduced to one value first,
    // since Codigo alone is the key.
    m_suppliers->SelectByPK(firstKey(HasLinkKey() ? Link()->KeyValue : LastKey));
    ShowStatusBar();
}

// ---- commands

void TkvPV002::AssignAutomaticCode()
{
    m_card->AssignAutomaticCode();
}

void TkvPV002::CopyFromModel()
{
    // No model chosen means nothing is copied. The copy itself is left to the card object.
    if (const std::optional<int> model = AskModelRecord(QStringLiteral("TkvPV002M"), m_suppliers))
        m_card->CopyFromModel(*model);
}

void TkvPV002::PostalCodeSearch()
{
    // The picker's key must hold at least four values, which are passed on in their order. A
    // cancelled pick or a shorter list leaves the address fields untouched.
    const QVariantList values = PickModuleKey(QStringLiteral("TkvGN039B"), m_suppliers->CPostal->AsString()).toList();
    if (values.size() >= 4)
        m_card->ApplyPostalCode(values[0].toString(), values[1].toString(), values[2].toString(), values[3].toString());
}

void TkvPV002::VerifyTaxId()
{
    if (!HasTaxIdVerifier())
        return;
    // Saving comes first because the Refresh() below reads the row again, which would drop unsaved
    // edits. It also means that the number checked is the stored one.
    SaveChanges();
    // The fiscal name is preferred. One made of spaces trims to empty, and Nombre is sent in its
    // place.
    QString name = m_suppliers->NombreFiscal->AsString().trimmed();
    if (name.isEmpty())
        name = m_suppliers->Nombre->AsString().trimmed();
    // A replaced fiscal name shows.
    if (VerifyTaxIdWithAgency(m_suppliers->TipoNIF->AsInteger(), m_suppliers->NIF->AsString(), name, true))
        m_suppliers->Refresh();
}

void TkvPV002::ShowStatusBar()
{
    // Copying a model or assigning a code makes sense only for a new record. While an existing
    // supplier is browsed or edited, inserting is false and both actions go off; a read-only card
    // keeps them off in any state.
    const bool inserting = m_suppliers->State() == dataset::DataSetState::Insert;
    m_actCopyModel->setEnabled(inserting && !ReadOnly());
    m_actAutomaticCode->setEnabled(inserting && !ReadOnly());
    ShowMessageBar(m_card->MessageBarText());
}

void TkvPV002::DataChanged()
{
    // Runs after the base handling on a data change, so the actions and the message bar follow the
    // record now shown.
    TfwMFData::DataChanged();
    ShowStatusBar();
}

void TkvPV002::SendMail()
{
    OpenMailTo(MasterMailAddress(m_suppliers->EMail1->AsString(), m_suppliers->EMail2->AsString()));
}

void TkvPV002::OpenExplorer()
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvPV015"));
    }
    // This window takes a key of two parts, with the code as text. Supplier 45 gives ["45", ""].
    w->Link()->KeyValue = QVariantList {m_suppliers->Codigo->AsString(), QString()};
    w->ShowModule();
}

void TkvPV002::OpenLinkedFiles()
{
    // The code is read after saving, so a supplier just entered uses the code it was stored with.
    // An empty code opens no folder.
    SaveChanges();
    const QString code = m_suppliers->Codigo->AsString();
    if (!code.isEmpty())
        OpenLinkedFilesFolder(SupplierLinkedFilesFolder(code), WindowAsk());
}

void TkvPV002::OpenAccountStatement()
{
    // The blank test trims, but the account is passed on as stored. The statement window gets no
    // master, because its key is an account and not a supplier.
    const QString account = m_suppliers->CuentaContable->AsString();
    if (!account.trimmed().isEmpty())
        openWindow(QStringLiteral("TkvLDG531D"), account, false, false);
}

// Common path for opening another window from the card. With withMaster the window receives this
// card's own supplier component, so both then work on the same current record; otherwise it has
// just the key. An invalid key leaves the link's KeyValue alone. The key is set before showing, in
// time for the window to load by it.
void TkvPV002::openWindow(const QString &className, const QVariant &key, bool withMaster, bool modal)
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className, withMaster ? m_suppliers : nullptr);
    }
    if (key.isValid())
        w->Link()->KeyValue = key;
    if (modal)
        ShowModuleModalOwned(w);
    else
        w->ShowModule();
}

void TkvPV002::OpenSubForm(const QString &className)
{
    // Posting comes before the code is read for the key. A companion window that shares the master
    // ignores that key, since TSupplierSubForm::Load() selects by it only for a supplier of its
    // own.
    postFirst();
    openWindow(className, m_suppliers->Codigo->AsInteger(), true, false);
}

void TkvPV002::NewPurchaseDocument(const QString &className)
{
    // The new document refers to the supplier by code, so the supplier is saved before the code is
    // taken.
    SaveChanges();
    const int code = m_suppliers->Codigo->AsInteger();
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className);
    }
    // The window is shown first and the new document is then started in it. The casts choose the
    // call by the window's real class; a window of neither class is just shown.
    w->ShowModule();
    if (auto *order = qobject_cast<TkvPV202 *>(w))
        order->NewForSupplier(code);
    else if (auto *note = qobject_cast<TkvPV302 *>(w))
        note->NewForSupplier(code);
}

void TkvPV002::showSuppliers(const QList<int> &codes)
{
    // The codes {12, 30} open two further cards, keyed 12 and 30, and this card keeps its own
    // record. An empty list opens nothing.
    for (int code : codes) {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV002"));
        w->Link()->KeyValue = code;
        w->ShowModule();
    }
}

// ---- framework slots

void TkvPV002::Find()
{
    // The lookup's mode is set by the first callback, and its result is read by the second. Both
    // capture the local find by reference, so they may run only while this function is still
    // active, which the modal call ensures.
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPV010"));
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(QStringLiteral("LOOKUP")); },
        [&](int modalResult) {
            // Closing the search in another way than OK keeps the current supplier.
            if (modalResult == mrOk)
                m_suppliers->SelectByPK(firstKey(find->Link()->ResultValue));
        });
    // Focus returns to the card's editor whether or not a supplier was chosen.
    FocusActiveEditor(this);
}

void TkvPV002::GoToKey()
{
    // The code is typed by hand and may match no supplier, hence the raising variant here where
    // Find() uses plain SelectByPK(). Cancelling keeps the current record.
    if (const std::optional<QString> code = AskRecordToGoTo(m_suppliers->Codigo->AsString()))
        m_suppliers->SelectByPKOrRaise(*code);
    FocusActiveEditor(this);
}

QString TkvPV002::BuildDefaultLayout() const
{
    // Column sizes are read before the layout is built from the data set's fields. The names below
    // are passed on in the order listed.
    m_suppliers->ReadColumnSizes();
    QStringList fields;
    // The columns whose labels fit the standard layout's label column.
    for (const char *name : {"Codigo", "Nombre", "Alias", "Responsable", "Estatus", "Bloqueado", "MensajeAviso",
             "CuentaContable", "TipoNIF", "NIF", "DirFiscal1", "DireccionPostal", "CPostal", "Poblacion", "Estado",
             "Pais", "Telefono1", "Telefono2", "Telefono3", "TTelefono3", "Fax", "EMail1", "EMail2", "PaginaWeb",
             "FormaPago", "CtaPago", "DiaPago1", "DiaPago2", "DiaPago3", "RegimenIVA", "TipoIRPF"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*m_suppliers->DataSet(), fields);
}

void TkvPV002::NavigateRecord(int direction)
{
    // A move that Navigate() reports as failed gives a beep and no message.
    if (!m_suppliers->Navigate(direction))
        WarningBeep();
}

void TkvPV002::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_suppliers->Refresh();
}

// ---- model supplier

TkvPV002M::TkvPV002M(QWidget *owner, bool embedded, QObject *master)
    : TfwModelRecordDialog(owner, embedded, master,
        {.caption = QStringLiteral("Copiar Proveedor Modelo"),
            .nodeCaption = QStringLiteral("Proveedor Modelo"),
            .nodeName = kModelNode,
            .findModule = QStringLiteral("TkvPV010")})
{
}

// ---- pending bills

TkvPV002T::TkvPV002T(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPV002T::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Efectos Proveedor"));
    // Unlike the card, which works on SessionConnection, this window opens a connection of its own
    // for the bills.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), m_connection, SessionContext());
    // Matches the Cartera = 1 condition in selectBills(); the two values have to change together.
    m_bills->SetCartera(1);
    // A supplier component passed by the opener is used directly, and the shared flag tells
    // LoadData() not to reposition it. A master of another type, or none, leads to an own
    // component.
    if (auto *given = qobject_cast<TdcProveedores *>(Link()->Master.data())) {
        m_suppliers = given;
        SetSharedMaster(true);
    } else {
        m_suppliers = TfwDataComponent::Create<TdcProveedores>(
            this, QStringLiteral("Proveedores"), m_connection, SessionContext());
    }
    // The handler is set before the master is linked, so a change signalled by the linking already
    // reaches selectBills().
    m_bills->OnMasterChange = [this](TfwDataComponent &) { selectBills(); };
    m_bills->SetMasterDataSet(m_suppliers->DataSet());
    DataSets()->Add(m_suppliers->DataSet());
    DataSets()->Add(m_bills->DataSet());
    // The supplier is the main data set, which the caption fields refer to, while the grid shows
    // the bills.
    SetMainDataSet(m_suppliers->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetGridDataSet(m_bills->DataSet());
    SetDefaultColumns(QStringLiteral("Documento;FechaFra;FechaVto;TipoEfecto;ImportePdte;Estado;"));
    SetEditMode(1);
    SetGridMode(1);
}

void TkvPV002T::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Selecting by key on a shared component would move the opener's record as well.
    if (!SharedMaster())
        m_suppliers->SelectByPK(firstKey(Link()->KeyValue));
    // Called directly because a shared supplier has not moved here, so no master change can be
    // counted on to fill the grid.
    selectBills();
}

void TkvPV002T::selectBills()
{
    // Without a supplier the bills are closed, so that rows of the previous one do not stay in the
    // grid.
    if (!m_suppliers->DataSet()->Active() || m_suppliers->IsEmpty()) {
        m_bills->Close();
        return;
    }
    // Fields, values and operators are matched by position, so the three lists must keep the same
    // length. Supplier 45 selects ClienteProveedor = 45, Cartera = 1 and Cancelado = 0, sorted by
    // FechaVto.
    m_bills->SelectWhere(
        QVariantList {QStringLiteral("ClienteProveedor"), QStringLiteral("Cartera"), QStringLiteral("Cancelado")}, 0,
        QStringLiteral("FechaVto"), QVariantList {m_suppliers->Codigo->AsInteger(), 1, 0},
        QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
}

void TkvPV002T::NavigateRecord(int direction)
{
    // Moves the supplier, not the grid row; the bills follow through OnMasterChange.
    if (!m_suppliers->Navigate(direction))
        WarningBeep();
}

void TkvPV002T::SelectRow()
{
    const dataset::DataSet *ds = m_bills->DataSet();
    // A closed or empty grid has no bill to open, and its key values could not be read.
    if (!ds->Active() || ds->IsEmpty())
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvCA401"));
    card->Link()->KeyValue = m_bills->GetPKValues();
    card->ShowModule();
}

} // namespace talvo::purchases
