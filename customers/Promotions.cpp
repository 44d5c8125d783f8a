/*
 * Applies the promotion card's rules, edits the customers and products of a promotion, and builds
 * the promotion listings. On the card, dataset events take a code from a counter for a new row and
 * hand it back if the row is cancelled or saved under another code, while the promotion type
 * decides which amounts are zeroed and locked. The customer and product lists work on the
 * promotion last passed to Select, detect duplicates through a separate probe and add key lists
 * inside one transaction. The listing's kind sets its sources in the constructor and later its
 * joins and filters.
 */
#include "customers/Promotions.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsTexts.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmPromociones.h"
#include "masterdata/dmVendedores.h"
#include "masterdata/qmClientes.h"
#include "masterdata/qmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo::customers {

namespace {

const QString kPmPromotions = QStringLiteral("Promociones");
const QString kPmPromotionCustomers = QStringLiteral("PromocionesClientes");
const QString kPmPromotionProducts = QStringLiteral("PromocionesProductos");
const QString kPmCustomers = QStringLiteral("Clientes");
const QString kPmProducts = QStringLiteral("Productos");
const QString kPmProductCategories = QStringLiteral("ProductosCategorias");
const QString kPmPeriodo = QStringLiteral("Periodo");
const QString kPmCounterMask = QStringLiteral("000000");

bool pmInserting(const TfwDataComponent &dc)
{
    return dc.State() == dataset::DataSetState::Insert;
}

} // namespace

QString PromotionsInactiveWarning()
{
    return QStringLiteral("ATENCION: Las Promociones de ventas no estan activas en esta empresa. Si desea activarlas, "
                          "vaya a Sistema, Empresas, Modificar, Ventas");
}

// True means that promotions are inactive and the user has been told; for an active company it
// returns false without a message.
bool WarnIfPromotionsInactive(const TkvRegistroEmpresa &company, const TfwAsk &ask)
{
    if (company.PromocionesVentasActivas)
        return false;
    Tell(ask, PromotionsInactiveWarning());
    return true;
}

// ---------------------------------------------------------------------------

TPromotionCardRules::TPromotionCardRules(
    TdcPromociones *promotions, TfwConnection *connection, std::function<QDate()> today)
    : QObject(promotions)
    , m_promotions(promotions)
    , m_connection(connection)
    , m_today(std::move(today))
{
    m_counters = TfwDataComponent::Create<TdcContadores>(
        this, QStringLiteral("Contadores"), connection, promotions->Context());
    // The counter gets the same clock as this class, so an injected date governs both the numbers
    // and the calls made here with today().
    if (m_today)
        m_counters->TodayProvider = m_today;
    // Used by SyncCustomerScope to see whether a promotion has customer rows, without touching the
    // rows that a customer list is showing.
    m_customerProbe = TfwDataComponent::Create<TdcPromocionesClientes>(
        this, QStringLiteral("PromoClientes"), connection, promotions->Context());
    m_customerProbe->DisableControls();
}

TPromotionCardRules::~TPromotionCardRules() = default;

QDate TPromotionCardRules::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

// The constructor does not install these handlers, so a new row gets no code until Attach has run.
// They capture this object, which is a QObject child of the promotions component and so is deleted
// along with it.
void TPromotionCardRules::Attach()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_promotions->DataSet();
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) { AssignNewCode(); });
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) { CheckCodeBeforePost(); });
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) { ConfirmCode(); });
    ds->setEvent(E::AfterCancel, [this](dataset::DataSet &) { ReleaseCode(); });
    // A change of type both clears the amounts that no longer apply and renews the locks.
    m_promotions->TipoPromocion->OnChange = [this](dataset::Field &) { TypeChanged(); };
}

QString TPromotionCardRules::nextNumber()
{
    QString number;
    m_counters->NextNumber(kPromotionCounter, 0, today(), false, kPmCounterMask, m_counters->Company(), number);
    return number;
}

// Looks the code up in a component of its own, created on first use, so that a row being inserted
// or edited in m_promotions is not disturbed. AssignNewCode goes on using m_probe after this call,
// so the probe must exist by then.
bool TPromotionCardRules::PromotionExists(const QString &code)
{
    if (!m_probe)
        m_probe = TfwDataComponent::Create<TdcPromociones>(
            this, QStringLiteral("PromocionesProbe"), m_connection, m_promotions->Context());
    return m_probe->SelectByPK(code) && !m_probe->IsEmpty();
}

// Takes a counter number for a row being inserted and remembers it in m_takenCode, so that
// ConfirmCode or ReleaseCode can return it later. In other states it does nothing.
void TPromotionCardRules::AssignNewCode()
{
    if (!pmInserting(*m_promotions))
        return;
    // The counter's rows stay locked to the end of this transaction: the
    // check of the number and the move past the last code are one step.
    TfwTransaction transaction(*m_connection);
    QString code = nextNumber();
    // Example: the counter gives 000005, which already exists, and the last stored code is 000120.
    // UltimoUsado is set to 000120 and a number is asked for again.
    if (PromotionExists(code)) {
        // The counter is behind the data: it moves to the last code.
        if (m_probe->Navigate(3)) {
            const QString last = m_probe->Codigo->AsString();
            // The edit needs a counter row to work on, so it happens only when there is an active
            // counter for today.
            if (m_counters->HasActiveCounter(kPromotionCounter, 0, today())) {
                m_counters->Edit();
                m_counters->UltimoUsado->setAsString(last);
                m_counters->Post();
            }
        }
        code = nextNumber();
    }
    // The transaction ends before the user fills in the card, so the counter is not held locked
    // meanwhile. That is why a cancelled row must give its number back explicitly.
    transaction.Commit();
    m_promotions->Codigo->setAsString(code);
    // Recorded only after the commit: if an exception ends the method earlier, m_taken is not set
    // for a number whose transaction rolled back.
    m_takenCode = code;
    m_taken = true;
}

// Covers a new row whose code was blanked by the user. The number taken at insertion is released
// first, since AssignNewCode overwrites m_takenCode and the earlier number could then no longer be
// returned.
void TPromotionCardRules::CheckCodeBeforePost()
{
    if (pmInserting(*m_promotions) && m_promotions->Codigo->AsString().trimmed().isEmpty()) {
        ReleaseCode();
        AssignNewCode();
    }
}

// Runs after a successful post. If 000013 was taken but the row was saved as 000050, then 000013
// goes back to the counter; if the codes match, the number is simply used up. Posting an edited
// promotion finds m_taken false and returns nothing.
void TPromotionCardRules::ConfirmCode()
{
    if (m_taken && m_promotions->Codigo->AsString() != m_takenCode)
        m_counters->UndoLastNumber(kPromotionCounter, 0, today(), m_takenCode, m_counters->Company());
    m_taken = false;
    m_takenCode.clear();
}

// Runs after a cancel and before a blank code is replaced. Clearing m_taken makes a second call
// harmless, so one number is not returned twice.
void TPromotionCardRules::ReleaseCode()
{
    if (m_taken)
        m_counters->UndoLastNumber(kPromotionCounter, 0, today(), m_takenCode, m_counters->Company());
    m_taken = false;
    m_takenCode.clear();
}

bool TPromotionCardRules::SelectPromotion(const QString &code)
{
    return m_promotions->SelectByPK(code);
}

QString TPromotionCardRules::MissingCodeWarning(const QString &code)
{
    return QStringLiteral("Numero Inexistente: ") + code;
}

// Handles a code typed on the card and returns a warning to show, or an empty string when there is
// none. While editing, the typed code is a request to go to another promotion; while inserting, it
// may also be the code wanted for the new row.
QString TPromotionCardRules::CodeChanged(const QString &typed)
{
    const dataset::DataSetState state = m_promotions->State();
    // The pending changes are dropped before the lookup, so they are lost even when the typed code
    // does not exist and the warning is returned.
    if (state == dataset::DataSetState::Edit) {
        // An existing promotion's code never changes: the code moves to that promotion.
        m_promotions->Cancel();
        if (PromotionExists(typed)) {
            SelectPromotion(typed);
            return QString();
        }
        return MissingCodeWarning(typed);
    }
    // An existing code abandons the new row, and the cancel fires AfterCancel, which returns the
    // number taken for it. A free code is left in place, and ConfirmCode returns the unused number
    // after the post. A blank one is replaced by CheckCodeBeforePost.
    if (state == dataset::DataSetState::Insert && !typed.trimmed().isEmpty() && PromotionExists(typed)) {
        m_promotions->Cancel();
        SelectPromotion(typed);
    }
    return QString();
}

void TPromotionCardRules::TypeChanged()
{
    // Type 0 works with price and discounts, so the free-unit quantities are cleared; type 1 is
    // the reverse. Other values clear nothing, and ApplyTypeRules then locks none of the six
    // fields.
    switch (m_promotions->TipoPromocion->AsInteger()) {
    case 0:
        m_promotions->UnidadesCalculoSinCargo->setAsFloat(0);
        m_promotions->UnidadesSinCargo->setAsFloat(0);
        break;
    case 1:
        for (dataset::Field *f :
            QList<dataset::Field *> {m_promotions->Precio, m_promotions->Dto1, m_promotions->Dto2, m_promotions->Dto3})
            f->setAsFloat(0);
        break;
    default:
        break;
    }
    ApplyTypeRules();
}

void TPromotionCardRules::ApplyTypeRules()
{
    // The fields themselves stay writable: the kind's zeroing and the new
    // row's defaults write them. Their controls refuse the user's input
    // through the field's edit restriction, which the card's edits and the
    // grid editors ask at every key and choice; unlocking gives back the
    // restriction each field was defined with.
    QList<dataset::Field *> locked;
    switch (m_promotions->TipoPromocion->AsInteger()) {
    case 0:
        locked = {m_promotions->UnidadesCalculoSinCargo, m_promotions->UnidadesSinCargo};
        break;
    case 1:
        locked = {m_promotions->Precio, m_promotions->Dto1, m_promotions->Dto2, m_promotions->Dto3};
        break;
    default:
        break;
    }
    // The names are rebuilt on each call, so m_locked describes the current type only and is empty
    // for a type other than 0 and 1.
    m_locked.clear();
    for (dataset::Field *f : locked)
        m_locked << f->FieldName();
    // The loop covers the fields of both types, not just the locked ones, because those locked by
    // the previous type have to be released here.
    for (dataset::Field *f :
        QList<dataset::Field *> {m_promotions->UnidadesCalculoSinCargo, m_promotions->UnidadesSinCargo,
            m_promotions->Precio, m_promotions->Dto1, m_promotions->Dto2, m_promotions->Dto3}) {
        TfwFieldAnnex *annex = FieldAnnexOf(f);
        if (!annex)
            continue;
        // try_emplace stores the restriction only the first time a field is seen. Were it stored
        // again on a later call, a field already locked would record Never as its own restriction
        // and could not be unlocked. Example: type 1 locks Precio, then type 0 restores the value
        // saved before that lock.
        const auto own = m_ownRestrictions.try_emplace(f, annex->EditRestriction).first->second;
        annex->EditRestriction = locked.contains(f) ? TfwEditRestriction::Never : own;
    }
    // Called even with an empty list, so that the listener can undo earlier locks.
    if (OnLockFields)
        OnLockFields(m_locked);
}

// Only state 1 gives a text, its display text in capitals; the others leave the bar empty.
QString TPromotionCardRules::StateBarText() const
{
    return m_promotions->Estado->AsInteger() == 1 ? m_promotions->Estado->Text().toUpper() : QString();
}

// Brings the promotion's Clientes field into line with the customer rows that are stored. The
// promotion is selected again first, so the comparison uses its saved record, and nothing happens
// if the code is blank or not found.
void TPromotionCardRules::SyncCustomerScope()
{
    const QString code = m_promotions->Codigo->AsString();
    if (code.isEmpty() || !SelectPromotion(code) || m_promotions->IsEmpty())
        return;
    const bool chosen
        = m_customerProbe->SelectWhere({QStringLiteral("Codigo")}, 1, QString(), {code}, {QStringLiteral("=")});
    const int scope = m_promotions->Clientes->AsInteger();
    // Rows with scope 1, or no rows with another scope, already agree and cause no write. Example:
    // scope 0 with one customer row gives true against false, so Clientes becomes 1; scope 1 with
    // no rows becomes 0.
    if (chosen == (scope == 1))
        return;
    m_promotions->Edit();
    m_promotions->Clientes->setAsInteger(chosen ? 1 : 0);
    m_promotions->Post();
}

// ---------------------------------------------------------------------------

TPromotionCustomers::TPromotionCustomers(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
{
    m_rows = TfwDataComponent::Create<TdcPromocionesClientes>(this, kPmPromotionCustomers, connection, context);
    // A second component for duplicate checks, so that a lookup does not move or reselect the rows
    // on show.
    m_probe = TfwDataComponent::Create<TdcPromocionesClientes>(
        this, QStringLiteral("PromoClientesProbe"), connection, context);
    m_names = new dmClientes::TkvGetNombreCliente(this, connection, m_rows->Company());
    // An unknown customer is refused here, before the row can be saved with it.
    m_rows->Cliente->OnValidate = [this](dataset::Field &f) {
        if (!m_names->Execute(f.AsInteger()))
            RaiseStop(QStringLiteral("No Existe"));
    };
    // The lookup runs again because m_names is shared and keeps only its latest result; the name
    // copied must belong to this row's customer.
    m_rows->Cliente->OnChange = [this](dataset::Field &f) {
        m_names->Execute(f.AsInteger());
        m_rows->ClienteNombre->setAsString(m_names->Nombre);
    };
}

TPromotionCustomers::~TPromotionCustomers() = default;

// Sets the promotion that Add, AddGroup and AddList write to, so it has to be called before them.
void TPromotionCustomers::Select(const QString &promotion)
{
    m_promotion = promotion;
    m_rows->SelectWhere({QStringLiteral("Codigo")}, 0, QStringLiteral("Cliente"), {promotion}, {QStringLiteral("=")});
}

// A customer already in the promotion is skipped silently, so lists with repeated customers can be
// added as they are. The key is the pair of promotion and customer.
void TPromotionCustomers::Add(int customer)
{
    if (m_probe->SelectByPK(QVariantList {m_promotion, customer}) && !m_probe->IsEmpty())
        return;
    m_rows->OpenAndAppend();
    m_rows->Codigo->setAsString(m_promotion);
    m_rows->Cliente->setAsInteger(customer);
    m_rows->Post();
}

// Runs the work as one unit: either its changes are all committed or, on an exception, none
// remain. Controls are disabled meanwhile so that they do not follow each row, and both ways out
// enable them again.
void TPromotionCustomers::batch(const std::function<void()> &work)
{
    TfwTransaction transaction(*m_connection);
    m_rows->DisableControls();
    try {
        work();
    } catch (...) {
        // Drops a row that was appended but not posted, which would otherwise leave the dataset in
        // insert state.
        m_rows->Cancel();
        m_rows->EnableControls();
        throw; // the transaction rolls back as it goes
    }
    m_rows->EnableControls();
    transaction.Commit();
}

void TPromotionCustomers::AddGroup(const QList<int> &customers)
{
    batch([&] {
        for (int customer : customers)
            Add(customer);
    });
    // Rows were appended in the order given; selecting again restores the order by customer. An
    // exception in the batch skips this step.
    Select(m_promotion);
}

// Adds customers from a text of codes separated by "|". For "12|0| 7" it adds 12 and 7: zero is
// skipped and spaces are trimmed. For "12|x|7" it stops at x, and the transaction also takes back
// 12.
void TPromotionCustomers::AddList(const QString &keys)
{
    if (keys.isEmpty())
        return;
    batch([&] {
        int position = 0;
        while (position < keys.size()) {
            const QString token = NextToken(keys, position, u'|');
            bool numeric = false;
            const int customer = token.trimmed().toInt(&numeric);
            // toInt also fails on a blank token and on a number too large for an int, so these
            // stop the list as well. The message quotes the token before trimming.
            if (!numeric)
                RaiseStop(QStringLiteral("'%1' no es un valor entero válido").arg(token));
            if (customer != 0)
                Add(customer);
        }
    });
    Select(m_promotion);
}

QString TPromotionCustomers::ExcludeAllQuestion()
{
    return QStringLiteral("¿Excluir a todos los clientes de la promoción?");
}

// Returns false, with nothing deleted, unless the user confirms. The deletions share one batch, so
// a failure halfway brings the earlier rows back.
bool TPromotionCustomers::ExcludeAll()
{
    if (!AskYes(Ask, ExcludeAllQuestion(), 1))
        return false;
    batch([this] {
        m_rows->First();
        // Each deletion shortens the dataset, so the loop ends on an empty set and needs no step
        // to the next row.
        while (!m_rows->IsEmpty())
            m_rows->Delete();
    });
    return true;
}

// ---------------------------------------------------------------------------

TPromotionProducts::TPromotionProducts(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
{
    m_rows = TfwDataComponent::Create<TdcPromocionesProductos>(this, kPmPromotionProducts, connection, context);
    m_probe = TfwDataComponent::Create<TdcPromocionesProductos>(
        this, QStringLiteral("PromoProductosProbe"), connection, context);
    m_names = new TkvGetNombreProducto(this, connection, m_rows->Company());
    m_rows->Producto->OnValidate = [this](dataset::Field &f) {
        if (!m_names->Execute(f.AsString()))
            RaiseStop(QStringLiteral("No Existe"));
    };
    // As with customers, the name is looked up again for this very product before it is copied,
    // because m_names holds one result at a time.
    m_rows->Producto->OnChange = [this](dataset::Field &f) {
        m_names->Execute(f.AsString());
        m_rows->NombreProducto->setAsString(m_names->Nombre);
    };
}

TPromotionProducts::~TPromotionProducts() = default;

void TPromotionProducts::Select(const QString &promotion)
{
    m_promotion = promotion;
    m_rows->SelectWhere({QStringLiteral("Codigo")}, 0, QStringLiteral("Producto"), {promotion}, {QStringLiteral("=")});
}

// Adds the product to the promotion given to Select, unless the pair of promotion and product is
// already stored.
void TPromotionProducts::Add(const QString &product)
{
    if (m_probe->SelectByPK(QVariantList {m_promotion, product}) && !m_probe->IsEmpty())
        return;
    m_rows->OpenAndAppend();
    m_rows->Codigo->setAsString(m_promotion);
    m_rows->Producto->setAsString(product);
    m_rows->Post();
}

// Product codes are text, so there is no numeric check and blank tokens are passed over: "A1| |B2"
// adds A1 and B2. One failing product undoes the whole list.
void TPromotionProducts::AddList(const QString &keys)
{
    if (keys.isEmpty())
        return;
    TfwTransaction transaction(*m_connection);
    try {
        int position = 0;
        while (position < keys.size()) {
            const QString product = NextToken(keys, position, u'|').trimmed();
            if (!product.isEmpty())
                Add(product);
        }
    } catch (...) {
        // The unfinished row is cancelled before the exception leaves and the transaction, not
        // committed, rolls back.
        m_rows->Cancel();
        throw;
    }
    transaction.Commit();
    Select(m_promotion);
}

// ---------------------------------------------------------------------------

TqrPromotionListing::TqrPromotionListing(
    Kind kind, TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_kind(kind)
{
    auto *promotions = TfwDataComponent::Create<TdcPromociones>(this, kPmPromotions, connection, context);
    auto *products = TfwDataComponent::Create<TdcPromocionesProductos>(this, kPmPromotionProducts, connection, context);
    auto *catalogue = TfwDataComponent::Create<TdcProductos>(this, kPmProducts, connection, context);
    auto *categories
        = TfwDataComponent::Create<TdcProductosCategorias>(this, kPmProductCategories, connection, context);
    // The kind fixes the title and the order in which sources are added. Customers and their
    // lookup tables exist only for ByCustomer, so columns, joins and filters on them must stay
    // behind the same test.
    switch (kind) {
    case Kind::ByPromotion:
        DesignTitle << QStringLiteral("Listado de Promociones de Ventas");
        for (TfwDataComponent *dc :
            std::initializer_list<TfwDataComponent *> {promotions, products, catalogue, categories})
            GetSources().Add(dc);
        break;
    case Kind::ByProduct:
        DesignTitle << QStringLiteral("Listado de Productos en Promoción");
        for (TfwDataComponent *dc :
            std::initializer_list<TfwDataComponent *> {catalogue, promotions, products, categories})
            GetSources().Add(dc);
        break;
    case Kind::ByCustomer: {
        DesignTitle << QStringLiteral("Listado de Clientes con Promociones");
        auto *customers = TfwDataComponent::Create<TdcClientes>(this, kPmCustomers, connection, context);
        auto *chosen
            = TfwDataComponent::Create<TdcPromocionesClientes>(this, kPmPromotionCustomers, connection, context);
        GetSources().Add(customers);
        GetSources().Add(promotions);
        GetSources().Add(chosen);
        GetSources().Add(products);
        GetSources().Add(TfwDataComponent::Create<TdcClientesCategorias>(
            this, QStringLiteral("ClientesCategorias"), connection, context));
        GetSources().Add(TfwDataComponent::Create<TdcZonas>(this, QStringLiteral("Zonas"), connection, context));
        GetSources().Add(
            TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("Vendedores"), connection, context));
        GetSources().Add(
            TfwDataComponent::Create<TdcActividades>(this, QStringLiteral("Actividades"), connection, context));
        GetSources().Add(
            TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), connection, context));
        GetSources().Add(catalogue);
        GetSources().Add(categories);
        break;
    }
    }
    // The promotion code is the only key column, and DoDrillDown reads it as the first key value;
    // a column added before it would open the wrong record.
    GetKeyCols().Add(kPmPromotions, QStringLiteral("Codigo"));
    for (const char *f : {"Codigo", "Descripcion", "FechaInicio", "FechaFin"})
        DesignColumns()->Add(QLatin1String(f), kPmPromotions);
    if (kind == Kind::ByCustomer) {
        DesignColumns()->Add(QStringLiteral("Cliente"), kPmPromotionCustomers);
        DesignColumns()->Add(QStringLiteral("ClienteNombre"), kPmPromotionCustomers);
    }
    DesignColumns()->Add(QStringLiteral("Producto"), kPmPromotionProducts);
    DesignColumns()->Add(QStringLiteral("NombreProducto"), kPmPromotionProducts);
    Filters()->Add(kPmPromotions, QStringLiteral("Codigo"));
    Filters()->Add(kPmPromotionProducts, QStringLiteral("Producto"));
    Options()->Add(QStringLiteral("Solo las Vigentes del día"), kPmPeriodo, TfwInputField::vtDate);
}

// An invalid date is stored as a null value, which DoSetupQuery reads as no date and so lists
// promotions whatever their period.
void TqrPromotionListing::SetPeriodo(const QDate &date)
{
    Options()->FindField(kPmPeriodo)->SetValue(date.isValid() ? QVariant(date) : QVariant());
}

void TqrPromotionListing::DoSetupQuery(TfwQueryMaker *maker)
{
    TfwQueryJoins &joins = maker->Joins();
    // Left joins keep a promotion that has no products, with its product columns empty.
    joins.Add(kPmPromotions, QStringLiteral("Codigo"), kPmPromotionProducts, QStringLiteral("Codigo"), jtLeft);
    joins.Add(kPmPromotionProducts, QStringLiteral("Producto"), kPmProducts, QStringLiteral("Codigo"), jtLeft);
    joins.Add(kPmProducts, QStringLiteral("Categoria"), kPmProductCategories, QStringLiteral("Codigo"), jtLeft);
    if (m_kind == Kind::ByCustomer) {
        joins.Add(kPmPromotions, QStringLiteral("Codigo"), kPmPromotionCustomers, QStringLiteral("Codigo"), jtLeft);
        joins.Add(kPmPromotionCustomers, QStringLiteral("Cliente"), kPmCustomers, QStringLiteral("Codigo"), jtLeft);
        for (const auto &[field, table] : {std::pair {"Categoria", "ClientesCategorias"}, std::pair {"Zona", "Zonas"},
                 std::pair {"Vendedor", "Vendedores"}, std::pair {"Actividad", "Actividades"},
                 std::pair {"FormaPago", "FormasPago"}})
            joins.Add(kPmCustomers, QLatin1String(field), QLatin1String(table), QStringLiteral("Codigo"), jtLeft);
        // Promotions without customer rows come out of the left joins with a null customer code.
        // Null does not satisfy >=0, so this filter removes them from the customer listing.
        maker->Filters().Add(kPmCustomers, QStringLiteral("Codigo"))->Expression = QStringLiteral(">=0");
        const UserSessionRights &rights = State().UserRights();
        // A session limited to its CRM customers sees just those whose Vendedor is its own CRM
        // user. Both conditions are needed: a blank user adds no filter.
        if (!rights.crmUser.trimmed().isEmpty() && rights.crmCustomers)
            maker->Filters().Add(kPmCustomers, QStringLiteral("Vendedor"))->Expression = rights.crmUser.trimmed();
    }
    const TfwInputField *periodo = Options()->FindField(kPmPeriodo);
    const QDate day = periodo ? periodo->GetValue().toDate() : QDate();
    // 30 December 1899 counts as no date, the same as an invalid one.
    if (day.isValid() && day > QDate(1899, 12, 30)) {
        // One day is compared with two columns, which does not fit a filter on a single field, so
        // the condition is written raw with no table or field. BETWEEN includes both ends: a
        // promotion starting on the chosen day is listed. The table name in the text must match
        // kPmPromotions.
        TfwQueryFilter *f = maker->Filters().Add(QString(), QString());
        f->Raw = true;
        f->Expression
            = SqlDateTimeLiteral(day) + QStringLiteral(" BETWEEN Promociones.FechaInicio and Promociones.FechaFin");
    }
}

// Opens the promotion of the line, whichever kind of listing it is; a line with an empty key opens
// nothing.
void TqrPromotionListing::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariant code = FirstKeyValue(key);
    if (code.toString().isEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE081"), code);
}

} // namespace talvo::customers
