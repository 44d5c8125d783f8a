/*
 * Keeps the program's product categories and the shop's families and subfamilies in step, in both
 * directions. One class does the work for either level; two small subclasses supply the texts, the
 * shop records and a set of functions that open and locate rows in them. The program holds one
 * code per category, while the shop splits a subfamily into a family column and a subfamily
 * column, so keys are converted whenever they cross sides. Public operations hand over to the
 * base's Run methods, which come back through the hooks and the open, post and cancel functions
 * given to them. The hooks share the current row of the program's component and of the shop's
 * record, so that row must be the right one before filling or writing.
 */
#include "ecommerce/ylosSyncFamilias.h"

#include <QScopedValueRollback>

#include "ecommerce/YlosConnection.h"
#include "framework/data/fwDBQuery.h"
#include "ecommerce/YlosFamilias.h"
#include "ecommerce/YlosShopText.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/qmProductos.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

namespace {

const QString kCategoryCode = QStringLiteral("Codigo");
const QString kFamilyColumn = QStringLiteral("CODFAM");
const QString kSubfamilyColumn = QStringLiteral("CODSUBFAM");
const QString kShopTime = QStringLiteral("TS");

// A program list cut to the codes of one level.
class LevelList final : public TylosList {
public:
    // Walks the whole list once to count the accepted codes, since the wrapped list's own count
    // would include the other level. With five codes of which three belong to the level, Count
    // gives 3. The walk leaves the list at its end, so First must be called before reading.
    LevelList(std::unique_ptr<TylosList> list, std::function<bool(const QString &)> ofLevel)
        : m_list(std::move(list))
        , m_ofLevel(std::move(ofLevel))
    {
        for (m_list->First(); !m_list->Eof(); m_list->Next())
            m_count += m_ofLevel(m_list->Key().toString()) ? 1 : 0;
    }
    int Count() const override { return m_count; }
    void First() override
    {
        m_list->First();
        skip();
    }
    bool Eof() const override { return m_list->Eof(); }
    void Next() override
    {
        m_list->Next();
        skip();
    }
    QVariant Key() const override { return m_list->Key(); }
    QDateTime Time() const override { return m_list->Time(); }

private:
    // Moves forward until the current code is accepted or the list ends, and stays put if the
    // current one already fits. First and Next both finish with it, so Key and Time are not read
    // from a row of the other level.
    void skip()
    {
        while (!m_list->Eof() && !m_ofLevel(m_list->Key().toString()))
            m_list->Next();
    }
    std::unique_ptr<TylosList> m_list;
    std::function<bool(const QString &)> m_ofLevel;
    int m_count = 0;
};

// A shop list whose keys are the program's codes.
class ShopCategoryList final : public TylosList {
public:
    // Holds the record by reference and keeps no position of its own: the record must outlive the
    // list, and moving the record elsewhere moves the list too.
    ShopCategoryList(TYlosRecord &record, bool subfamilies, QChar separator, bool timed)
        : m_record(record)
        , m_subfamilies(subfamilies)
        , m_separator(separator)
        , m_timed(timed)
    {
    }
    // Counts the record's rows without a filter, because a shop record holds rows of one level
    // only.
    int Count() const override { return m_record.RecordCount(); }
    void First() override { m_record.First(); }
    bool Eof() const override { return m_record.Eof(); }
    void Next() override { m_record.Next(); }
    QVariant Key() const override
    {
        const QString family = m_record.AsString(kFamilyColumn);
        return m_subfamilies ? SubfamilyCategoryCode(family, m_record.AsString(kSubfamilyColumn), m_separator) : family;
    }
    // An untimed list answers with an invalid date instead of reading the time column.
    QDateTime Time() const override { return m_timed ? m_record.AsDateTime(kShopTime) : QDateTime(); }

private:
    TYlosRecord &m_record;
    bool m_subfamilies;
    QChar m_separator;
    bool m_timed;
};

} // namespace

// The shop side is not ready when this ends: the subclass owns the records, which do not exist
// yet, and must call SetShop in its own constructor body.
TylosSyncCategorias::TylosSyncCategorias(QObject *owner, const TylosSyncSetup &setup, Level level)
    : TylosSyncBase(owner, setup)
    , m_level(std::move(level))
{
    m_categorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), &Program(), Context());
    // The shop's time and the shop's code, exactly as they come.
    m_categorias->KeepUpdateStamp = true;
    m_categorias->Codigo->GetAnnex()->SetIsCode(false);
    m_changes = new TdcProductosCategoriasSync(this);
    m_changes->SetConnection(&Program());
    // Taken from the settings of the component created above, so it has to come after it. It is
    // read once here, and level tests and key conversions rely on it from then on.
    m_separator = CompanySettings(*m_categorias)->SepSubCategorias;
}

TylosSyncCategorias::~TylosSyncCategorias() = default;

// Must run before any operation, since the hooks call these functions and use these records
// unchecked. All three record pointers are dereferenced here and may not be null.
void TylosSyncCategorias::SetShop(Shop shop)
{
    m_shop = std::move(shop);
    for (TYlosRecord *record : {m_shop.remote, m_shop.changes, m_shop.lng})
        record->SetConnection(Platform());
}

bool TylosSyncCategorias::ofLevel(const QString &codigo) const
{
    return m_level.subfamilies ? IsShopSubfamilyCode(codigo, m_separator) : IsShopFamilyCode(codigo, m_separator);
}

// Accepts a key in either form. A list is taken as family and subfamily in that order, a missing
// part becoming empty text; plain text is the whole family code at family level and is split at
// the separator at subfamily level. So {"A", "B"} gives Family A and Subfamily B.
TShopCategoryKey TylosSyncCategorias::shopKey(const QVariant &key) const
{
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList) {
        const QVariantList parts = key.toList();
        return {parts.value(0).toString(), parts.value(1).toString()};
    }
    if (!m_level.subfamilies)
        return {key.toString(), QString()};
    return SplitCategoryCode(key.toString(), m_separator);
}

// The way back from shopKey: plain text for a family, a two-part list for a subfamily. shopKey
// reads both forms, so the result can be passed to the locating hooks.
QVariant TylosSyncCategorias::shopKeyValue(const TShopCategoryKey &key) const
{
    if (!m_level.subfamilies)
        return key.Family;
    return QVariantList {key.Family, key.Subfamily};
}

// Builds the program's code from the shop's current row, so it is only meaningful while the record
// stands on the wanted row.
QString TylosSyncCategorias::remoteCode() const
{
    TYlosRecord &remote = shopRecord();
    const QString family = remote.AsString(kFamilyColumn);
    return m_level.subfamilies ? SubfamilyCategoryCode(family, remote.AsString(kSubfamilyColumn), m_separator) : family;
}

void TylosSyncCategorias::setRemoteKey(TYlosRecord &record, const TShopCategoryKey &key) const
{
    record.SetValue(kFamilyColumn, key.Family);
    if (m_level.subfamilies)
        record.SetValue(kSubfamilyColumn, key.Subfamily);
}

TylosEntityWords TylosSyncCategorias::Words() const
{
    return m_receiving ? m_level.receiving : m_level.words;
}

// ---- operations

void TylosSyncCategorias::ReceiveAll()
{
    // Words answers with the receiving texts while this is set. The rollback restores the old
    // value even when the run throws, so a later send does not inherit them. ReceiveOne leaves it
    // unset and uses the ordinary words.
    const QScopedValueRollback receiving(m_receiving, true);
    RunReceiveAll();
}

void TylosSyncCategorias::ReceiveChanges(int mode, const QDateTime &since)
{
    const QScopedValueRollback receiving(m_receiving, true);
    RunReceiveChanges(mode, since);
}

void TylosSyncCategorias::ReceiveOne(const QVariant &key)
{
    RunReceiveOne(key);
}

void TylosSyncCategorias::SendAll()
{
    RunSendAll();
}

void TylosSyncCategorias::SendChanges(int mode, const QDateTime &since)
{
    RunSendChanges(mode, since);
}

void TylosSyncCategorias::SendOne(const QVariant &key)
{
    RunSendOne(key);
}

void TylosSyncCategorias::DeleteRemote(const QVariant &key, bool ask)
{
    // The key may arrive as a program code or as a list; converting it there and back gives the
    // base one form for both.
    RunDeleteRemote(shopKeyValue(shopKey(key)), ask);
}

// ---- the side hooks

std::unique_ptr<TylosList> TylosSyncCategorias::OpenLocalChanges(const QDateTime &since)
{
    m_changes->Open(m_categorias->Company(), since);
    // The filter captures this object and the list reads the query of m_changes, so the list must
    // not outlive the job.
    return std::make_unique<LevelList>(ListOf(*m_changes->Query(), kCategoryCode, QStringLiteral("FechaModificada")),
        [this](const QString &codigo) { return ofLevel(codigo); });
}

std::unique_ptr<TylosList> TylosSyncCategorias::OpenRemoteChanges(const QDateTime &since)
{
    m_shop.openChanges(since);
    // Walks a record of its own, so loading or locating rows in the main shop record does not move
    // this list.
    return std::make_unique<ShopCategoryList>(*m_shop.changes, m_level.subfamilies, m_separator, true);
}

std::unique_ptr<TylosList> TylosSyncCategorias::OpenRemoteList()
{
    m_shop.openList();
    // Walks the same record that the hooks load, locate and edit; reopening or moving it during
    // the walk changes what the list shows.
    return std::make_unique<ShopCategoryList>(shopRecord(), m_level.subfamilies, m_separator, false);
}

std::unique_ptr<TylosList> TylosSyncCategorias::SelectAllLocal()
{
    m_categorias->SelectAll(kCategoryCode);
    return std::make_unique<LevelList>(
        ListOf(*m_categorias->DataSet(), kCategoryCode), [this](const QString &codigo) { return ofLevel(codigo); });
}

void TylosSyncCategorias::LoadRemote(const QVariant &key)
{
    m_shop.openOne(shopKey(key));
}

void TylosSyncCategorias::RemoteToUpdateMode()
{
    m_shop.openForUpdate();
}

bool TylosSyncCategorias::LocateRemote(const QVariant &key)
{
    return m_shop.locate(shopKey(key));
}

void TylosSyncCategorias::LocateRemoteOrRaise(const QVariant &key)
{
    m_shop.locateOrRaise(shopKey(key));
}

bool TylosSyncCategorias::SelectLocal(const QVariant &key)
{
    // The key must be the joined program code as text. The two-part list would turn into empty
    // text here, unlike in the shop hooks, which go through shopKey.
    return m_categorias->SelectByPK(key.toString());
}

void TylosSyncCategorias::SelectLocalOrRaise(const QVariant &key)
{
    m_categorias->SelectByPKOrRaise(key.toString());
}

QString TylosSyncCategorias::RemoteDescription() const
{
    return shopRecord().AsString(QStringLiteral("DES"));
}

void TylosSyncCategorias::DeleteRemoteRow()
{
    shopRecord().Delete();
}

QString TylosSyncCategorias::NewLocalLine(const QVariant &key) const
{
    return m_level.newLocalLine + KeyToText(key);
}

QString TylosSyncCategorias::NewRemoteLine(const QVariant &key) const
{
    return m_level.newRemoteLine + KeyToText(key);
}

// ---- one record

void TylosSyncCategorias::UpdateLocal()
{
    const QString code = m_categorias->Codigo->AsString();
    RunUpdateLocal(code,
        m_level.localQuestion + code + QStringLiteral(" - ") + m_categorias->Descripcion->AsString()
            + m_level.questionEnd,
        QStringLiteral("Modificada Categoria en TALVO: ") + code,
        {.open = [this] { m_categorias->Edit(); },
            .post = [this] { m_categorias->Post(); },
            .cancel = [this] { m_categorias->Cancel(); }});
}

void TylosSyncCategorias::CreateLocal(const QVariant &key)
{
    const QString code = key.toString();
    RunCreateLocal(code,
        {.open =
                [this, code] {
                    // The append comes first because it starts the new record that the code is
                    // then written to.
                    m_categorias->OpenAndAppend();
                    m_categorias->Codigo->setAsString(code);
                },
            .post = [this] { m_categorias->Post(); },
            .cancel = [this] { m_categorias->Cancel(); }});
}

void TylosSyncCategorias::FillLocal()
{
    TYlosRecord &remote = shopRecord();
    m_categorias->Descripcion->setAsString(remote.AsString(QStringLiteral("DES")));
    m_categorias->PublicarWeb->setAsInteger(remote.AsBoolean(QStringLiteral("PUB")) ? 1 : 0);
    // The shop's own time is stored rather than the time of writing, which is why the constructor
    // sets KeepUpdateStamp.
    m_categorias->FechaModificada->setValue(remote.Value(kShopTime));
}

void TylosSyncCategorias::UpdateRemote()
{
    const QString code = m_categorias->Codigo->AsString();
    // A code of the other level has no row in this shop record, so it is passed over silently.
    // CreateRemote does the same.
    if (!ofLevel(code))
        return;
    const QString shopCode = remoteCode();
    const QString modified = m_level.modifiedRemoteLine + shopCode;
    const bool written = RunUpdateRemote(shopCode,
        m_level.remoteQuestion + code + QStringLiteral(" - ") + m_categorias->Descripcion->AsString()
            + m_level.questionEnd,
        modified,
        {.open = [this] { shopRecord().Edit(); },
            .post = [this] { shopRecord().Post(); },
            .cancel = [this] { shopRecord().Cancel(); }});
    // Every change written to the shop is told, asked about or not.
    if (written && !Interactive)
        Log(modified, false);
}

void TylosSyncCategorias::CreateRemote(const QVariant &key)
{
    const QString code = key.toString();
    if (!ofLevel(code))
        return;
    // The functions below capture the split key by value, so they do not depend on the caller's
    // key.
    const TShopCategoryKey shop = shopKey(code);
    RunCreateRemote(shopKeyValue(shop),
        {.open =
                [this, shop] {
                    shopRecord().Append();
                    setRemoteKey(shopRecord(), shop);
                },
            .post = [this] { shopRecord().Post(); },
            .cancel = [this] { shopRecord().Cancel(); }});
}

void TylosSyncCategorias::FillRemote(bool)
{
    TYlosRecord &remote = shopRecord();
    remote.SetValue(QStringLiteral("DES"), ShopText(m_categorias->Descripcion->AsString()));
    remote.SetBoolean(QStringLiteral("PUB"), m_categorias->PublicarWeb->AsInteger() != 0);
    // Without a local date the shop row keeps whatever time it has, instead of being overwritten
    // with null.
    if (!m_categorias->FechaModificada->IsNull())
        remote.SetValue(kShopTime, m_categorias->FechaModificada->AsDateTime());
}

// Writes one language's row from the current shop row, creating it if it is missing. Key,
// description and time are read from that row, so it must already be filled; every language
// therefore gets the same description.
void TylosSyncCategorias::WriteLngRow(const QString &language)
{
    TYlosRecord &remote = shopRecord();
    const TShopCategoryKey key {
        remote.AsString(kFamilyColumn), m_level.subfamilies ? remote.AsString(kSubfamilyColumn) : QString()};
    TYlosRecord &lng = *m_shop.lng;
    try {
        m_shop.lngOpenForUpdate();
        if (m_shop.lngLocate(key, language)) {
            lng.Edit();
        } else {
            lng.Append();
            // Key and language are set only on a new row; an existing one was found by them.
            setRemoteKey(lng, key);
            lng.SetValue(QStringLiteral("LNG_ID"), language);
        }
        lng.SetValue(QStringLiteral("DES"), ShopText(remote.AsString(QStringLiteral("DES"))));
        lng.SetValue(kShopTime, remote.Value(kShopTime));
        lng.Post();
    } catch (const MessageError &e) {
        // The pending row is dropped and the message logged with the code, so a failure in one
        // language does not stop the others or the record itself. Only MessageError is absorbed;
        // other exceptions go on to the caller.
        lng.Cancel();
        Log(remoteCode() + QStringLiteral(": ") + e.message(), m_level.lngErrorIsError);
    }
}

// Takes the key from the current shop row, so it has to run while that row is still there. A
// language without a row is left alone, and a MessageError is logged as an error at both levels.
void TylosSyncCategorias::DeleteLngRow(const QString &language)
{
    TYlosRecord &remote = shopRecord();
    const TShopCategoryKey key {
        remote.AsString(kFamilyColumn), m_level.subfamilies ? remote.AsString(kSubfamilyColumn) : QString()};
    try {
        m_shop.lngOpenForUpdate();
        if (m_shop.lngLocate(key, language))
            m_shop.lng->Delete();
    } catch (const MessageError &e) {
        Log(remoteCode() + QStringLiteral(": ") + e.message(), true);
    }
}

// ---- the two levels

namespace {

TylosEntityWords words(const char *remote, const char *local, const char *localPlural, const char *plural)
{
    // Designated initialisers must follow the order in which the struct declares its fields.
    return {.remote = QString::fromUtf8(remote),
        .local = QString::fromUtf8(local),
        .localPlural = QString::fromUtf8(localPlural),
        .deletion = QString::fromUtf8(plural)};
}

} // namespace

// The shop's rows, changes and language rows for one level, kept together behind one pointer so
// that their addresses stay fixed for the functions given to SetShop.
struct TylosSyncFamilias::Records {
    TYlosFamilia remote;
    TYlosFamiliaSync changes;
    TYlosFamilia_Lng lng;
};

TylosSyncFamilias::TylosSyncFamilias(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncCategorias(owner, setup,
        {.subfamilies = false,
            .receiving = words("Familias", "Categoria", "Categorias", "Familias"),
            .words = words("Familia", "Categoria", "Categorias", "Familias"),
            .newLocalLine = QStringLiteral("Nueva Categoria en TALVO: "),
            .newRemoteLine = QStringLiteral("Nueva Familia en ylos: "),
            .localQuestion = QStringLiteral("¿Confirma la modificación en TALVO de la Categoria: "),
            .remoteQuestion = QStringLiteral("¿Confirma la modificación en ylos de la familia: "),
            .questionEnd = QString(),
            .modifiedRemoteLine = QStringLiteral("Modificada familia en ylos: "),
            .lngErrorIsError = true})
    , m_records(std::make_unique<Records>())
{
    // The functions capture the object behind m_records, not the local name, so they stay valid
    // after the constructor as long as m_records is not replaced. Members of this class are
    // destroyed before the base, so the base's destructor must not use the shop side.
    Records &r = *m_records;
    SetShop({.remote = &r.remote,
        .changes = &r.changes,
        .lng = &r.lng,
        .openList = [&r] { r.remote.OpenList(); },
        .openOne = [&r](const TShopCategoryKey &key) { r.remote.OpenOne(key.Family); },
        .openForUpdate = [&r] { r.remote.OpenForUpdate(); },
        .locate = [&r](const TShopCategoryKey &key) { return r.remote.LocateForUpdate(key.Family); },
        .locateOrRaise = [&r](const TShopCategoryKey &key) { r.remote.LocateForUpdateOrRaise(key.Family); },
        .openChanges = [&r](const QDateTime &since) { r.changes.OpenChanges(since); },
        .lngOpenForUpdate = [&r] { r.lng.OpenForUpdate(); },
        .lngLocate = [&r](const TShopCategoryKey &key,
                         const QString &language) { return r.lng.LocateForUpdate(key.Family, language); }});
}

// Defined here because destroying m_records needs the full Records type, which is declared only in
// this source.
TylosSyncFamilias::~TylosSyncFamilias() = default;

struct TylosSyncSubFamilias::Records {
    explicit Records(QChar separator)
        : remote(separator)
    {
    }
    TYlosSubFam remote;
    TYlosSubFamSync changes;
    TYlosSubFam_Lng lng;
};

TylosSyncSubFamilias::TylosSyncSubFamilias(QObject *owner, const TylosSyncSetup &setup)
    : TylosSyncCategorias(owner, setup,
        {.subfamilies = true,
            .receiving = words("Subfamilias", "SubCategoria", "SubCategorias", "Subfamilias"),
            .words = words("Subfamilia", "SubCategoria", "SubCategorias", "Subfamilias"),
            .newLocalLine = QStringLiteral("Nueva Subcategoria en TALVO: "),
            .newRemoteLine = QStringLiteral("Nueva Subfamilia en ylos: "),
            .localQuestion = QStringLiteral("¿Confirma la modificación en TALVO de la Categoria: "),
            .remoteQuestion = QStringLiteral("¿Confirma la modificación en ylos de la Subfamilia: "),
            .questionEnd = QStringLiteral("?"),
            .modifiedRemoteLine = QStringLiteral("Modificada Subfamilia en ylos: "),
            .lngErrorIsError = false})
    , m_records(std::make_unique<Records>(Separator()))
{
    // Separator() could already be used for m_records above because the base, which reads it from
    // the settings, is built first. Unlike families, every locating function here passes both
    // parts of the key, as a subfamily code alone does not name a row.
    Records &r = *m_records;
    SetShop({.remote = &r.remote,
        .changes = &r.changes,
        .lng = &r.lng,
        .openList = [&r] { r.remote.OpenList(); },
        .openOne = [&r](const TShopCategoryKey &key) { r.remote.OpenOne(key.Family, key.Subfamily); },
        .openForUpdate = [&r] { r.remote.OpenForUpdate(); },
        .locate = [&r](const TShopCategoryKey &key) { return r.remote.LocateForUpdate(key.Family, key.Subfamily); },
        .locateOrRaise
        = [&r](const TShopCategoryKey &key) { r.remote.LocateForUpdateOrRaise(key.Family, key.Subfamily); },
        .openChanges = [&r](const QDateTime &since) { r.changes.OpenChanges(since); },
        .lngOpenForUpdate = [&r] { r.lng.OpenForUpdate(); },
        .lngLocate
        = [&r](const TShopCategoryKey &key,
              const QString &language) { return r.lng.LocateForUpdate(key.Family, key.Subfamily, language); }});
}

TylosSyncSubFamilias::~TylosSyncSubFamilias() = default;

} // namespace talvo::ecommerce
