/*
 * Runs the customer card: it loads one customer, shows its payment method beside it and opens the
 * windows that hang from it. mfOnCreate builds the data components, a TCustomerCard that carries
 * the record's rules, the menus and the field buttons, and finally applies read-only rights.
 * LoadData and DataChanged both end in ShowStatusBar, which brings the actions, the message bar
 * and the payment method in line with the current record. Commands that leave the card mostly save
 * or post first, then pass the customer's code as key or the customer component as master.
 */
#include "customers/ui/kvVE002.h"

#include <QMenu>

#include "framework/util/fwModuleOpener.h"
#include "customers/CustomerCard.h"
#include "customers/ui/CustomerSubForm.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/TaxIdVerification.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleNavigate.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwExecut.h"
#include "masterdata/dmClientes.h"
#include "masterdata/WebShopParams.h"
#include "masterdata/dmFormasPago.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "shell/core/SessionState.h"

namespace talvo::customers {

namespace {

// Node name given to the model dialog at the end, whose chosen record CopyFromModel copies into
// this card.
const QString kModelNode = QStringLiteral("ClienteModelo");

} // namespace

TkvVE002::TkvVE002(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvVE002::~TkvVE002() = default;

// Both conditions are needed: with crmCustomers set but an empty crmUser the user is not
// restricted. The result switches off jumping to a code and stepping through records, and is
// handed to the card's rules.
bool TkvVE002::SalesmanRestricted() const
{
    const UserSessionRights &rights = talvo::State().UserRights();
    return rights.crmCustomers && !rights.crmUser.isEmpty();
}

void TkvVE002::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    TfwConnection *connection = SessionConnection;
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, SessionContext());
    m_customers->SyncToECommerce = true;
    m_paymentMethods
        = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), connection, SessionContext());

    const UserSessionRights &rights = talvo::State().UserRights();
    // The rules object gets the session's rights, company and account settings as they stand when
    // the window is created.
    TCustomerCardContext context;
    context.company = CurrentCompany;
    context.formaPagoContado = kvRegistroEmpresaActiva().FormaPagoContado;
    context.userSalesman = rights.crmUser;
    context.salesmanRestricted = SalesmanRestricted();
    context.accounts = AccountParameters();
    context.ask = WindowAsk();
    m_card = new TCustomerCard(this, m_customers, context);
    // The rules object has no window of its own to work with, so it calls back here for the postal
    // code search and for putting the focus back; both are set before Attach.
    m_card->OnPostalCodeSearch = [this] { PostalCodeSearch(); };
    m_card->OnUnknownCode = [this] { FocusActiveEditor(this); };
    m_card->Attach();
    using E = dataset::DataSetEvent;
    m_customers->DataSet()->setEvent(E::BeforeDelete, [this](dataset::DataSet &) {
        // The folder goes by customer code: code 120 gives Clientes/120. OpenLinkedFiles builds
        // the same path, so the two must change together.
        RemoveLinkedFilesFolder(QStringLiteral("Clientes/") + m_customers->Codigo->AsString());
    });

    DataSets()->Add(m_customers->DataSet());
    DesignDataSets()->Add(m_paymentMethods->DataSet());
    SetMainDataSet(m_customers->DataSet());
    SetModuleCaption(QStringLiteral("Cliente"));
    SetCaptionFields(QStringLiteral("Nombre;Codigo"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    // The standard action is off; the search starts from the button of the code field, which
    // hookFields connects to Find().
    if (actFind)
        actFind->setEnabled(false);
    // GoToKey and NavigateRecord test the restriction again, so it also holds when they are
    // reached without this action.
    if (actGoTo)
        actGoTo->setEnabled(!SalesmanRestricted());
    // The menus come first: hookFields passes m_actAutomaticCode to the code field's popup, and
    // buildMenus creates that action.
    buildMenus();
    hookFields();
    // The payment method is shown, never changed here.
    const auto refuse = [](dataset::DataSet &) { Abort(); };
    for (E event : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete})
        m_paymentMethods->DataSet()->setEvent(event, refuse);
    // Kept last because it sets BeforeDelete on the same dataset as the linked files handler
    // above; called earlier, the refusal would be set before that handler.
    applyReadOnlyMode();
}

void TkvVE002::applyReadOnlyMode()
{
    // Only the value 1 makes the card read-only; with any other value nothing is changed here.
    if (talvo::State().UserRights().customerPermission != 1)
        return;
    // ShowStatusBar reads this flag to keep the code and model actions off.
    m_readOnly = true;
    SetEditMode(1);
    using E = dataset::DataSetEvent;
    const auto refuse = [](dataset::DataSet &) { Abort(); };
    for (E event : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete})
        m_customers->DataSet()->setEvent(event, refuse);
}

TdcClientes *TkvVE002::GetAuxClientes()
{
    return m_card->GetAuxClientes();
}

TdcContadores *TkvVE002::GetContadores()
{
    return m_card->GetContadores();
}

bool TkvVE002::editing() const
{
    return m_customers->DataSet()->IsEditing();
}

// Posts pending edits so that a window opened next finds the customer stored. With nothing being
// edited it leaves the record alone.
void TkvVE002::postFirst()
{
    if (editing())
        m_customers->Post();
}

void TkvVE002::buildMenus()
{
    const auto window = [this](const char *className) {
        // The lambda keeps the bare pointer, not a copy of the text. That works because the
        // callers pass string literals, which live as long as the program; a temporary buffer
        // would dangle by the time of the click.
        return [this, className](QAction *) { OpenSubForm(QString::fromLatin1(className)); };
    };
    const auto history = [this](const char *className) {
        return [this, className](QAction *) {
            TfwModuleForm *w = nullptr;
            {
                TfwHourglass hourglass;
                w = CreateModule(QString::fromLatin1(className));
            }
            // The history windows get the code twice, as a property and as link key, and both
            // times as text.
            w->setProperty("Cliente", m_customers->Codigo->AsString());
            w->Link()->KeyValue = m_customers->Codigo->AsString();
            w->ShowModule();
        };
    };

    QMenu *historic = AddMenu(QStringLiteral("&Histórico"), QStringLiteral("MenuAreaHistorico"));
    AddAction(QStringLiteral("Consumo"), historic, 0, -1, QString(), QString(), history("TkvVE002C"));
    AddAction(QStringLiteral("Ventas"), historic, 0, -1, QStringLiteral("actHistoricoVentas"), QString(),
        history("TkvVE002H"));
    AddMenuSeparator(historic);
    AddAction(QStringLiteral("Estadísticas"), historic, 0, -1, QString(), QString(), [this](QAction *) {
        SaveChanges();
        // The empty QVariant sets no link key; the statistics window gets the customer through the
        // master component instead.
        openWindow(QStringLiteral("TkvVE002E"), QVariant(), true, true);
    });

    QMenu *customer = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("MenuAreaClientes"));
    AddAction(QStringLiteral("Contactos"), customer, 0, -1, QString(), QString(), window("TkvVE011"));
    AddAction(
        QStringLiteral("Notas"), customer, 0, -1, QStringLiteral("actEditarNotas"), QString(), window("TkvVE003"));
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Archivos Vinculados "), customer, 0, -1, QString(), QStringLiteral("Alt+F6"),
        [this](QAction *) { OpenLinkedFiles(); });
    AddAction(QStringLiteral("Vínculos"), customer, 0, -1, QString(), QString(), window("TkvVE008"));
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Direcciones Envió"), customer, 0, -1, QStringLiteral("actEditarDirEnvio"), QString(),
        window("TkvVE004"));
    AddAction(QStringLiteral("Domiciliaciones"), customer, 0, -1, QStringLiteral("actEditarCtasPago"), QString(),
        window("TkvVE005"));
    AddAction(QStringLiteral("Direccion Postal"), customer, 0, -1, QString(), QString(),
        [this](QAction *) { ShowFieldTextForm(m_customers->DataSet(), QStringLiteral("DireccionPostal"), true); });
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Extracto Contable"), customer, 0, -1, QString(), QStringLiteral("Alt+F3"),
        [this](QAction *) { OpenAccountStatement(); });
    AddMenuSeparator(customer);
    m_actECommerce = AddAction(QStringLiteral("eCommerce"), customer, 0, -1, QString(), QStringLiteral("Ctrl+Y"),
        [this](QAction *) { OpenECommerce(); });
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Descuentos por Categorías"), customer, 0, -1, QString(), QString(), window("TkvVE009"));
    AddAction(QStringLiteral("Precios/Dtos. por Producto"), customer, 0, -1, QString(), QString(), window("TkvVE007"));
    AddMenuSeparator(customer);
    // The caption is put together from the company's OTTipo when the menu is built, so it does not
    // follow a later change of that setting.
    AddAction(WorkOrderObjectWord(kvRegistroEmpresaActiva().OTTipo) + QStringLiteral("(s)"), customer, 0, -1, QString(),
        QString(), [this](QAction *) {
            TfwModuleForm *w = CreateModule(QStringLiteral("TkvOT023"));
            w->Link()->SetKeyKind(QStringLiteral("PK"));
            w->Link()->KeyValue = m_customers->Codigo->AsInteger();
            ShowModuleModalOwned(w);
        });
    AddAction(QStringLiteral("Precios por Operación"), customer, 0, -1, QString(), QString(), window("TkvVE013"));
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("CRM - Actividades"), customer, 0, -1, QString(), QString(), window("TkvCRM002"));

    AddAction(QStringLiteral("Explorar"), ModuleMenu(), 0, -1, QStringLiteral("ExplorarItem"), QString(),
        [this](QAction *) { OpenExplorer(); });

    QMenu *actions = AddMenu(QStringLiteral("Acciones"), QStringLiteral("MenuAreaAcciones"));
    AddAction(QStringLiteral("Nuevo"), actions, 0, -1, QString(), QStringLiteral("F6"),
        [this](QAction *) { AppendMainRecord(); });
    m_actAutomaticCode = AddAction(QStringLiteral("Asignar Código Automático"), actions, 0, -1, QString(), QString(),
        [this](QAction *) { AssignAutomaticCode(); });
    AddMenuSeparator(actions);
    m_actCopyModel = AddAction(QStringLiteral("Copiar Modelo"), actions, 0, -1, QString(), QStringLiteral("Ctrl+F7"),
        [this](QAction *) { CopyFromModel(); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Presupuesto Nuevo"), actions, 0, -1, QString(), QString(),
        [this](QAction *) { NewSalesDocument(QStringLiteral("TkvVE102")); });
    AddAction(QStringLiteral("Pedido Nuevo"), actions, 0, -1, QString(), QString(),
        [this](QAction *) { NewSalesDocument(QStringLiteral("TkvVE202")); });
    AddAction(QStringLiteral("Albarán Nuevo"), actions, 0, -1, QString(), QString(),
        [this](QAction *) { NewSalesDocument(QStringLiteral("TkvVE302")); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Enviar EMail..."), actions, 0, -1, QStringLiteral("actEnviarEMail"), QString(),
        [this](QAction *) { SendMail(); });
    AddAction(QStringLiteral("Imprimir Etiqueta..."), actions, 0, -1, QString(), QString(), [this](QAction *) {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE021E"));
        w->Link()->SetKeyKind(QStringLiteral("PK"));
        w->Link()->KeyValue = m_customers->Codigo->AsInteger();
        ShowModuleModalOwned(w);
    });
    AddMenuSeparator(actions);
    AddAction(
        QStringLiteral("Imprimir Consentimiento RGPD..."), actions, 0, -1, QString(), QString(), [this](QAction *) {
            TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE002RGPD"));
            // A window without preset filters is still shown, only without the customer filled in.
            if (TfwFieldFilters *presets = PresetFiltersOf(w))
                presets->Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"), m_customers->Codigo->AsString());
            ShowModuleModalOwned(w);
        });
    // Both start disabled, as no record is loaded yet; ShowStatusBar enables them while a customer
    // is being inserted.
    m_actAutomaticCode->setEnabled(false);
    m_actCopyModel->setEnabled(false);
}

void TkvVE002::hookFields()
{
    TdcClientes *c = m_customers;
    // FieldAnnexOf can return null, so the button is set only where the field has an annex.
    if (TfwFieldAnnex *annex = FieldAnnexOf(c->Codigo)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    // The popup offers the same action object as the menu, so enabling or disabling it counts for
    // both.
    SetCodeFieldPopup(*this, c->Codigo, m_actAutomaticCode,
        {{QStringLiteral("Contadores..."), [] { OpenModule(QStringLiteral("TkvGN031")); }}});
    SetFieldChoicePopup(*this, c->Telefono3, *m_customers, c->TTelefono3, PhoneTypeNames(), QStringLiteral("T"));
    for (TfwStringField *mail : {c->EMail1, c->EMail2})
        SetFieldPopup(*this, mail, {{QStringLiteral("Enviar EMail..."), [this] { SendMail(); }}});
    SetFieldPopup(*this, c->PaginaWeb,
        {{QStringLiteral("Explorar Página WEB..."), [this] { OpenWebAddress(m_customers->PaginaWeb->AsString()); }}});
    // Connects a field's button to a command and skips fields without an annex. The command is
    // captured by value because the click comes long after this helper has returned.
    const auto button = [](dataset::Field *field, std::function<void()> run) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->OnButtonClick = [run](TfwFieldAnnex &) { run(); };
    };
    button(c->DirEnvio, [this] { OpenSubForm(QStringLiteral("TkvVE004")); });
    button(c->CtaPago, [this] { OpenSubForm(QStringLiteral("TkvVE005")); });
    button(c->Responsable, [this] { OpenSubForm(QStringLiteral("TkvVE011")); });
    button(c->CPostal, [this] { PostalCodeSearch(); });
    button(c->LimiteCredito, [this] { openWindow(QStringLiteral("TkvVE002E"), QVariant(), true, true); });
    button(c->DireccionPostal,
        [this] { ShowFieldTextForm(m_customers->DataSet(), QStringLiteral("DireccionPostal"), true); });
    // Without the tax area's check the NIF has no button.
    if (HasTaxIdVerifier())
        button(c->NIF, [this] { VerifyTaxId(); });
    if (!talvo::State().UserRights().restrictedAreaAccess)
        if (TfwFieldAnnex *annex = FieldAnnexOf(c->LimiteCredito))
            annex->EditRestriction = TfwEditRestriction::Never;
    // Covers a change of method while the record is being edited; a change of record reaches
    // RefreshPaymentMethod through ShowStatusBar.
    c->FormaPago->OnChange = [this](dataset::Field &) { RefreshPaymentMethod(); };
}

void TkvVE002::LoadData()
{
    TfwMFData::LoadData();
    // A key handed over by the caller wins over the remembered one. The key may have several
    // parts, and FirstKeyValue picks the customer code out of it.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_customers->SelectByPK(FirstKeyValue(key));
    ShowStatusBar();
}

// ---- commands

void TkvVE002::AssignAutomaticCode()
{
    m_card->AssignAutomaticCode();
}

void TkvVE002::CopyFromModel()
{
    // When the dialog yields no model, the optional is empty and the record stays as it is.
    if (const std::optional<int> model = AskModelRecord(QStringLiteral("TkvVE002M"), m_customers))
        m_card->CopyFromModel(*model);
}

void TkvVE002::PostalCodeSearch()
{
    // The current postal code is passed to the picker. A result that is no list becomes an empty
    // one, so a cancelled pick fails the size test below and changes nothing.
    const QVariantList values = PickModuleKey(QStringLiteral("TkvGN039B"), m_customers->CPostal->AsString()).toList();
    if (values.size() >= 4)
        m_card->ApplyPostalCode(values[0].toString(), values[1].toString(), values[2].toString(), values[3].toString());
}

void TkvVE002::VerifyTaxId()
{
    // Saved first because the Refresh below reads the record again, and pending edits must not be
    // in the way.
    SaveChanges();
    QString name = m_customers->NombreFiscal->AsString().trimmed();
    // A fiscal name made up of spaces counts as missing after trimming, and the ordinary name is
    // checked in its place.
    if (name.isEmpty())
        name = m_customers->Nombre->AsString().trimmed();
    // A replaced fiscal name shows.
    if (VerifyTaxIdWithAgency(m_customers->TipoNIF->AsInteger(), m_customers->NIF->AsString(), name, true))
        m_customers->Refresh();
}

void TkvVE002::RefreshPaymentMethod()
{
    // The field is read only while the dataset is open; a closed one counts as having no payment
    // method.
    const QString code = m_customers->DataSet()->Active() ? m_customers->FormaPago->AsString() : QString();
    // An empty code goes in as an invalid QVariant, so the table is not searched for a method
    // whose code is an empty string.
    m_paymentMethods->SelectByPK(code.isEmpty() ? QVariant() : QVariant(code));
}

// Brings everything that depends on the current record up to date. It can run at any time after
// mfOnCreate, with the dataset closed or empty too.
void TkvVE002::ShowStatusBar()
{
    const bool active = m_customers->DataSet()->Active();
    const bool inserting = m_customers->State() == dataset::DataSetState::Insert;
    // A customer being inserted counts as a row even if the dataset reports itself empty, so the
    // message bar works for it as well.
    const bool hasRow = active && (inserting || !m_customers->IsEmpty());
    // Only a new record can take a model or an automatic code. On an existing customer, or on a
    // read-only card, both actions stay off.
    m_actCopyModel->setEnabled(inserting && !m_readOnly);
    m_actAutomaticCode->setEnabled(inserting && !m_readOnly);
    switch (ECommerceLinkKind()) {
    case TECommerceLinkKind::PrestaShop:
        // The PrestaShop page is addressed by the shop's own id, so a customer without eCommerceId
        // has no page to open.
        m_actECommerce->setEnabled(hasRow && !m_customers->eCommerceId->IsNull());
        break;
    case TECommerceLinkKind::Ylos:
        // The Ylos address is built from the customer code, so no shop id is needed.
        m_actECommerce->setEnabled(true);
        break;
    case TECommerceLinkKind::None:
        m_actECommerce->setEnabled(false);
        break;
    }
    // Without a row the bar gets an empty text, which takes away the previous customer's warning.
    ShowMessageBar(hasRow ? CustomerMessageBarText(m_customers->Estatus->AsInteger(),
                       m_customers->Bloqueado->AsInteger(), m_customers->MensajeAviso->AsString())
                          : QString());
    RefreshPaymentMethod();
}

void TkvVE002::DataChanged()
{
    TfwMFData::DataChanged();
    ShowStatusBar();
}

void TkvVE002::SendMail()
{
    OpenMailTo(CustomerMailAddress(m_customers->EMail1->AsString(), m_customers->EMail2->AsString()));
}

void TkvVE002::OpenECommerce()
{
    // Saving comes first, so the id and code used below belong to the stored record.
    SaveChanges();
    switch (ECommerceLinkKind()) {
    case TECommerceLinkKind::PrestaShop:
        // Tested again although ShowStatusBar disables the action in this case; otherwise the
        // address would be built from an empty id.
        if (m_customers->eCommerceId->IsNull())
            RaiseStop(UnlinkedPrestaShopText());
        OpenByKind(lkWeb,
            PrestaShopPageAddress(WebShopParamsOf(kvRegistroEmpresaActiva()), TPrestaShopArea::Customers,
                m_customers->eCommerceId->AsString()));
        break;
    case TECommerceLinkKind::Ylos:
        OpenByKind(lkWeb,
            YlosCustomerAddress(YlosBackofficeAddress(kvRegistroEmpresaActiva()), m_customers->Codigo->AsInteger()));
        break;
    case TECommerceLinkKind::None:
        break;
    }
}

void TkvVE002::OpenExplorer()
{
    TfwHourglass hourglass;
    // The cast gives null when the created window is not a navigator, and then nothing is opened.
    auto *explorer = qobject_cast<TfwModuleNavigateForm *>(CreateModule(QStringLiteral("TkvVE015")));
    if (!explorer)
        return;
    // Called by name, so this file needs no knowledge of the explorer's class. The price is that a
    // renamed method or other argument type shows up only at run time. It comes before Explore()
    // so that the customer is set by then.
    QMetaObject::invokeMethod(explorer, "SetCliente", Q_ARG(QString, m_customers->Codigo->AsString()));
    explorer->ShowModule();
    explorer->Explore();
}

void TkvVE002::OpenLinkedFiles()
{
    SaveChanges();
    const QString code = m_customers->Codigo->AsString();
    // With an empty code the path would be the folder above all customers, so nothing is opened.
    if (!code.isEmpty())
        OpenLinkedFilesFolder(QStringLiteral("Clientes/") + code, WindowAsk());
}

void TkvVE002::OpenAccountStatement()
{
    const QString account = m_customers->CuentaContable->AsString();
    // Trimming serves only the test for a blank account; the statement gets the account exactly as
    // stored.
    if (!account.trimmed().isEmpty())
        openWindow(QStringLiteral("TkvLDG531D"), account, false, false);
}

// Common way out to another window. A valid key becomes its link key, an invalid one leaves the
// link untouched; withMaster makes the customer component the new window's master.
void TkvVE002::openWindow(const QString &className, const QVariant &key, bool withMaster, bool modal)
{
    TfwModuleForm *w = nullptr;
    {
        // Limited to the creation: a modal window would otherwise run its whole life under the
        // hourglass.
        TfwHourglass hourglass;
        w = CreateModule(className, withMaster ? m_customers : nullptr);
    }
    if (key.isValid())
        w->Link()->KeyValue = key;
    if (modal)
        ShowModuleModalOwned(w);
    else
        w->ShowModule();
}

void TkvVE002::OpenSubForm(const QString &className)
{
    postFirst();
    QVariant key = m_customers->Codigo->AsInteger();
    // This window takes a two-part key: customer 120 with payment account 2 is passed as the list
    // 120, "2".
    if (className == QStringLiteral("TkvVE005"))
        key = QVariantList {m_customers->Codigo->AsInteger(), m_customers->CtaPago->AsString()};
    else if (className == QStringLiteral("TkvCRM002"))
        key = QVariant();
    openWindow(className, key, true, false);
}

void TkvVE002::NewSalesDocument(const QString &className)
{
    // The customer is stored before a document refers to it, and its code is copied before the
    // other window comes into being.
    SaveChanges();
    const int code = m_customers->Codigo->AsInteger();
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className);
    }
    w->ShowModule();
    // A window that is not a data form stays open as shown, just without a new record.
    auto *card = qobject_cast<TfwModuleDBForm *>(w);
    if (!card)
        return;
    // The record has to be appended first: the customer written below belongs to the new document,
    // not to one already loaded.
    card->AppendMainRecord();
    if (dataset::DataSet *ds = card->MainDataSet())
        if (dataset::Field *customer = ds->FindField(QStringLiteral("VenCliente")))
            customer->setAsInteger(code);
}

// ---- framework slots

void TkvVE002::Find()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvVE010"));
    // Both callbacks capture the local pointer by reference, so they may run only while this call
    // lasts.
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(QStringLiteral("LOOKUP")); },
        [&](int modalResult) {
            // Closing the search without a choice leaves the card on its current customer.
            if (modalResult != mrOk)
                return;
            const QVariant result = find->Link()->ResultValue;
            // The result may be a single value or a list; 120 and a list starting with 120 both
            // select customer 120.
            m_customers->SelectByPK(result.typeId() == QMetaType::QVariantList ? result.toList().value(0) : result);
        });
    FocusActiveEditor(this);
}

void TkvVE002::GoToKey()
{
    if (SalesmanRestricted())
        return;
    // No answer gives an empty optional and changes nothing. A code that is entered goes through
    // the raising variant, unlike the choice made in Find().
    if (const std::optional<QString> code = AskRecordToGoTo(m_customers->Codigo->AsString()))
        m_customers->SelectByPKOrRaise(*code);
}

QString TkvVE002::BuildDefaultLayout() const
{
    // Column sizes are read before the layout is built from the same dataset.
    m_customers->ReadColumnSizes();
    QStringList fields;
    // The names are handed to the layout in this order, and each must match a field name of the
    // customer table.
    for (const char *name : {"Codigo", "Nombre", "NombreFiscal", "Responsable", "Estatus", "Bloqueado", "MensajeAviso",
             "FacturarA", "CuentaContable", "NIF", "DirFiscal1", "DireccionPostal", "CPostal", "Poblacion", "Estado",
             "Pais", "Telefono1", "Telefono2", "Telefono3", "TTelefono3", "Fax", "EMail1", "EMail2", "PaginaWeb",
             "FormaPago", "DiaPago1", "DiaPago2", "DiaPago3", "LimiteCredito", "Vendedor", "DirEnvio", "CtaPago",
             "TipoIRPF", "EDI_Pide", "EDI_Recibe", "EDI_Factura", "RecargoEnergetico"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*m_customers->DataSet(), fields);
}

void TkvVE002::NavigateRecord(int direction)
{
    if (SalesmanRestricted())
        return;
    // A false result means the move did not happen, and the user hears a beep instead of seeing a
    // message.
    if (!m_customers->Navigate(direction))
        WarningBeep();
}

void TkvVE002::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    // Reads the customer again after the base class has done its own reload.
    m_customers->Refresh();
}

// ---- model customer

TkvVE002M::TkvVE002M(QWidget *owner, bool embedded, QObject *master)
    : TfwModelRecordDialog(owner, embedded, master,
        {.caption = QStringLiteral("Copiar Cliente Modelo"),
            .nodeCaption = QStringLiteral("Cliente Modelo"),
            .nodeName = kModelNode,
            .findModule = QStringLiteral("TkvVE010")})
{
}

} // namespace talvo::customers
