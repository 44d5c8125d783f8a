#include "masterdata/WebShopParams.h"

#include <QUrl>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/util/SecretBox.h"
#include "framework/util/fwException.h"
#include "framework/util/fwExecut.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SharedSecretKey.h"

namespace talvo {

namespace {

// What the key's messages name.
const QString kShopSecrets = QStringLiteral("los tokens de la tienda");

const QString kURL = QStringLiteral("URL");
const QString kTokenProductos = QStringLiteral("TokenProductos");
const QString kTokenClientes = QStringLiteral("TokenClientes");
const QString kTokenPedidos = QStringLiteral("TokenPedidos");

// Names of the company record's copy.
const QString kPublishedURL = QStringLiteral("PrestaShop.URL");
const QString kPublishedProductos = QStringLiteral("PrestaShop.TokenProductos");
const QString kPublishedClientes = QStringLiteral("PrestaShop.TokenClientes");
const QString kPublishedPedidos = QStringLiteral("PrestaShop.TokenPedidos");

QString moduleId()
{
    return QString::fromLatin1(WebShopModuleId);
}

} // namespace

QString WebShopKeyMadeNotice(const QString &userFile)
{
    return SharedSecretKeyMadeNotice(userFile, kShopSecrets);
}

QString WebShopChangeNotice()
{
    return QStringLiteral("ATENCIÓN: Si hay otros usuarios ahora conectados en TALVO, estos deberan salir de TALVO y "
                          "volver a entrar para que los cambios tengan efecto en su sesión.");
}

bool IsEncipheredShopToken(const QString &stored)
{
    return IsSealedSecret(stored);
}

QString EncipherShopToken(const QString &name, const QString &token, const QByteArray &key)
{
    if (token.isEmpty())
        return QString();
    if (key.size() != SecretKeySize)
        throw EfwException(QStringLiteral("Falta la clave de los tokens de la tienda"));
    return SealSecret(token.toUtf8(), key, name.toUtf8());
}

QString DecipherShopToken(const QString &name, const QString &stored, const QByteArray &key)
{
    if (!IsEncipheredShopToken(stored))
        return stored; // written in clear by an older program
    const std::optional<QByteArray> plain = OpenSecret(stored, key, name.toUtf8());
    return plain ? QString::fromUtf8(*plain) : QString();
}

QString DecipherShopToken(const QString &name, const QString &stored, const QList<QByteArray> &keys)
{
    if (!IsEncipheredShopToken(stored))
        return stored;
    for (const QByteArray &key : keys) {
        const QString token = DecipherShopToken(name, stored, key);
        if (!token.isEmpty())
            return token;
    }
    return QString();
}

TPrestaShopParams ReadWebShopParams(sql::SqlSession *session, const TPrestaShopParams &defaults, QSettings *settings)
{
    TfwModuleUserStore store(session ? session : FormsStoreSession(), moduleId(), TfwModuleUserStore::CommonUser);
    store.Load();
    const QList<QByteArray> keys = SharedSecretKeys(settings);
    const auto token = [&](const QString &name, const QString &fallback) {
        return store.Exists(name) ? DecipherShopToken(name, store.ReadString(name, QString()), keys) : fallback;
    };
    TPrestaShopParams p;
    p.URL = store.ReadString(kURL, defaults.URL);
    p.TokenProductos = token(kTokenProductos, defaults.TokenProductos);
    p.TokenClientes = token(kTokenClientes, defaults.TokenClientes);
    p.TokenPedidos = token(kTokenPedidos, defaults.TokenPedidos);
    return p;
}

QString StoreSharedShopValues(sql::SqlSession *session, const QString &moduleId, bool anySecret,
    const std::function<void(TfwModuleUserStore &store, const QByteArray &key)> &write, QSettings *settings)
{
    if (!session)
        session = FormsStoreSession();
    if (!session)
        throw EfwException(QStringLiteral("No hay conexión con la base de datos"));
    TSealingKey sealing;
    if (anySecret)
        sealing = SharedSecretKeyToSeal(settings, kShopSecrets);
    try {
        TfwModuleUserStore store(session, moduleId, TfwModuleUserStore::CommonUser);
        store.Load();
        TfwTransaction transaction(*session);
        write(store, sealing.key);
        transaction.Commit();
    } catch (...) {
        // Nothing was stored with a key made for this save: it goes too, so
        // the next first save still says where the key belongs.
        if (!sealing.madeIn.isEmpty())
            ForgetMadeSharedSecretKey(settings);
        throw;
    }
    return sealing.madeIn.isEmpty() ? QString() : WebShopKeyMadeNotice(sealing.madeIn);
}

QString StoreWebShopParams(sql::SqlSession *session, const TPrestaShopParams &values, QSettings *settings)
{
    const bool anyToken
        = !values.TokenProductos.isEmpty() || !values.TokenClientes.isEmpty() || !values.TokenPedidos.isEmpty();
    return StoreSharedShopValues(
        session, moduleId(), anyToken,
        [&values](TfwModuleUserStore &store, const QByteArray &key) {
            store.WriteStringOrRaise(kURL, values.URL);
            store.WriteStringOrRaise(kTokenProductos, EncipherShopToken(kTokenProductos, values.TokenProductos, key));
            store.WriteStringOrRaise(kTokenClientes, EncipherShopToken(kTokenClientes, values.TokenClientes, key));
            store.WriteStringOrRaise(kTokenPedidos, EncipherShopToken(kTokenPedidos, values.TokenPedidos, key));
        },
        settings);
}

void PutWebShopParams(TkvRegistroEmpresa &record, const TPrestaShopParams &values)
{
    record.PublishedSettings.insert(kPublishedURL, values.URL);
    record.PublishedSettings.insert(kPublishedProductos, values.TokenProductos);
    record.PublishedSettings.insert(kPublishedClientes, values.TokenClientes);
    record.PublishedSettings.insert(kPublishedPedidos, values.TokenPedidos);
}

TPrestaShopParams WebShopParamsOf(const TkvRegistroEmpresa &record)
{
    const QVariantMap &m = record.PublishedSettings;
    return {m.value(kPublishedURL).toString(), m.value(kPublishedProductos).toString(),
        m.value(kPublishedClientes).toString(), m.value(kPublishedPedidos).toString()};
}

void RegisterWebShopSettingsPublisher()
{
    RegisterCompanySettingsPublisher(QStringLiteral("PrestaShop"), [](TkvRegistroEmpresa &record) {
        TPrestaShopParams values;
        try {
            values = ReadWebShopParams(nullptr);
        } catch (const std::exception &) {
            // Without its values the shop's pages open without them; the
            // company opens all the same.
        }
        PutWebShopParams(record, values);
    });
}

QString PrestaShopPageAddress(const TPrestaShopParams &params, TPrestaShopArea area, const QString &shopId)
{
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(shopId));
    QString address = params.URL;
    QString token;
    switch (area) {
    case TPrestaShopArea::Products:
        address += QStringLiteral("?controller=AdminProducts&id_product=") + id + QStringLiteral("&updateproduct");
        token = params.TokenProductos;
        break;
    case TPrestaShopArea::Customers:
        address += QStringLiteral("?controller=AdminCustomers&id_customer=") + id + QStringLiteral("&viewcustomer");
        token = params.TokenClientes;
        break;
    case TPrestaShopArea::Orders:
        address += QStringLiteral("?controller=AdminOrders&id_order=") + id + QStringLiteral("&vieworder");
        token = params.TokenPedidos;
        break;
    }
    if (!token.isEmpty())
        address += QStringLiteral("&token=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
    return address;
}

void OpenBackOfficePage(const QString &address, const QString &shown)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && Desktop()->OpenUrl(url))
        return;
    throw EStop(QStringLiteral("No se ha podido abrir la dirección: ") + shown);
}

void OpenPrestaShopPage(const TPrestaShopParams &params, TPrestaShopArea area, const QString &shopId)
{
    TPrestaShopParams withoutToken = params;
    withoutToken.TokenProductos.clear();
    withoutToken.TokenClientes.clear();
    withoutToken.TokenPedidos.clear();
    OpenBackOfficePage(PrestaShopPageAddress(params, area, shopId), PrestaShopPageAddress(withoutToken, area, shopId));
}

TECommerceLinkKind ECommerceLinkKind()
{
    const QString link
        = TfwApplicationRegistry(InstallationKey()).ReadString(QStringLiteral("ECommerceLink"), QString()).trimmed();
    if (link.compare(QLatin1String("Ylos"), Qt::CaseInsensitive) == 0)
        return TECommerceLinkKind::Ylos;
    if (link.compare(QLatin1String("PrestaShop"), Qt::CaseInsensitive) == 0)
        return TECommerceLinkKind::PrestaShop;
    return TECommerceLinkKind::None;
}

QString YlosBackofficeAddress(const TkvRegistroEmpresa &record)
{
    return record.PublishedSettings.value(QStringLiteral("ylos.URLBackoffice")).toString();
}

} // namespace talvo
