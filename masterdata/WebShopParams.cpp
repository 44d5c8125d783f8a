#include "masterdata/WebShopParams.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

#include "framework/data/fwRegist.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/util/SecretBox.h"
#include "framework/util/fwException.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

constexpr int kKeySize = SecretKeySize;

const QString kURL = QStringLiteral("URL");
const QString kTokenProductos = QStringLiteral("TokenProductos");
const QString kTokenClientes = QStringLiteral("TokenClientes");
const QString kTokenPedidos = QStringLiteral("TokenPedidos");

// Names of the company record's copy.
const QString kPublishedURL = QStringLiteral("PrestaShop.URL");
const QString kPublishedProductos = QStringLiteral("PrestaShop.TokenProductos");
const QString kPublishedClientes = QStringLiteral("PrestaShop.TokenClientes");
const QString kPublishedPedidos = QStringLiteral("PrestaShop.TokenPedidos");

QByteArray keyFrom(const QSettings &settings)
{
    const QByteArray key = QByteArray::fromBase64(settings.value(QLatin1String(WebShopTokenKeySetting)).toByteArray());
    return key.size() == kKeySize ? key : QByteArray();
}

QString moduleId()
{
    return QString::fromLatin1(WebShopModuleId);
}

} // namespace

namespace {

std::unique_ptr<QSettings> wsSystemSettings()
{
    auto settings = std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("TALVO"), QStringLiteral("TALVOSQL"));
    settings->setFallbacksEnabled(false);
    return settings;
}

// Runs `use` on `settings`, or on the program's own user settings when null.
template<class Use> auto wsWithUserSettings(QSettings *settings, Use use)
{
    if (settings)
        return use(*settings);
    QSettings own;
    return use(own);
}

QByteArray wsMakeKey(QSettings &settings)
{
    const QByteArray key = NewSecretKey();
    settings.setValue(QLatin1String(WebShopTokenKeySetting), QString::fromLatin1(key.toBase64()));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw EfwException(
            QStringLiteral("No se pudo guardar la clave de los tokens de la tienda en ") + settings.fileName());
    // The key deciphers shared credentials: only its owner reads the file.
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return key;
}

} // namespace

QString WebShopSystemSettingsFile()
{
    return wsSystemSettings()->fileName();
}

QList<QByteArray> WebShopTokenKeys(QSettings *userSettings)
{
    QList<QByteArray> keys;
    const QByteArray system = keyFrom(*wsSystemSettings());
    if (!system.isEmpty())
        keys << system;
    const QByteArray user = wsWithUserSettings(userSettings, [](QSettings &s) { return keyFrom(s); });
    if (!user.isEmpty() && user != system)
        keys << user;
    return keys;
}

QByteArray WebShopTokenKey(QSettings *userSettings)
{
    const QList<QByteArray> keys = WebShopTokenKeys(userSettings);
    return keys.isEmpty() ? QByteArray() : keys.first();
}

QString WebShopKeyMadeNotice(const QString &userFile)
{
    return QStringLiteral("No había ninguna clave para cifrar los tokens de la tienda. Se ha creado una clave nueva "
                          "en la configuración de este usuario (%1), así que por ahora sólo este usuario podrá leer "
                          "los tokens guardados.\r\n\r\nPara que todos los usuarios puedan leerlos, un administrador "
                          "debe copiar la línea \"WebShopTokenKey\" de la sección [Security] de ese archivo en la "
                          "sección [Security] del archivo de configuración del sistema %2, con permisos 0640 y el "
                          "grupo de los usuarios del programa.")
        .arg(userFile, WebShopSystemSettingsFile());
}

bool IsEncipheredShopToken(const QString &stored)
{
    return IsSealedSecret(stored);
}

QString EncipherShopToken(const QString &name, const QString &token, const QByteArray &key)
{
    if (token.isEmpty())
        return QString();
    if (key.size() != kKeySize)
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
    const QList<QByteArray> keys = WebShopTokenKeys(settings);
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

QString StoreWebShopParams(sql::SqlSession *session, const TPrestaShopParams &values, QSettings *settings)
{
    if (!session)
        session = FormsStoreSession();
    if (!session)
        throw EfwException(QStringLiteral("No hay conexión con la base de datos"));
    const bool anyToken
        = !values.TokenProductos.isEmpty() || !values.TokenClientes.isEmpty() || !values.TokenPedidos.isEmpty();
    QByteArray key = WebShopTokenKey(settings);
    QString notice;
    if (anyToken && key.isEmpty()) {
        const QString system = WebShopSystemSettingsFile();
        if (QFileInfo::exists(system) && !QFileInfo(system).isReadable())
            throw EfwException(QStringLiteral("No tiene permiso para leer %1, donde está la clave de los tokens de la "
                                              "tienda. Pida a un administrador que le añada al grupo de los usuarios "
                                              "del programa.")
                                   .arg(system));
        key = wsWithUserSettings(settings, [&notice](QSettings &s) {
            const QByteArray made = wsMakeKey(s);
            notice = WebShopKeyMadeNotice(s.fileName());
            return made;
        });
    }
    try {
        TfwModuleUserStore store(session, moduleId(), TfwModuleUserStore::CommonUser);
        store.Load();
        TfwTransaction transaction(*session);
        store.WriteStringOrRaise(kURL, values.URL);
        store.WriteStringOrRaise(kTokenProductos, EncipherShopToken(kTokenProductos, values.TokenProductos, key));
        store.WriteStringOrRaise(kTokenClientes, EncipherShopToken(kTokenClientes, values.TokenClientes, key));
        store.WriteStringOrRaise(kTokenPedidos, EncipherShopToken(kTokenPedidos, values.TokenPedidos, key));
        transaction.Commit();
    } catch (...) {
        // Nothing was stored with a key made for this save: it goes too, so
        // the next first save still says where the key belongs.
        if (!notice.isEmpty()) {
            wsWithUserSettings(settings, [](QSettings &s) {
                s.remove(QLatin1String(WebShopTokenKeySetting));
                s.sync();
                return 0;
            });
        }
        throw;
    }
    return notice;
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
    QString address = params.URL;
    QString token;
    switch (area) {
    case TPrestaShopArea::Products:
        address += QStringLiteral("?controller=AdminProducts&id_product=") + shopId + QStringLiteral("&updateproduct");
        token = params.TokenProductos;
        break;
    case TPrestaShopArea::Customers:
        address += QStringLiteral("?controller=AdminCustomers&id_customer=") + shopId + QStringLiteral("&viewcustomer");
        token = params.TokenClientes;
        break;
    case TPrestaShopArea::Orders:
        address += QStringLiteral("?controller=AdminOrders&id_order=") + shopId + QStringLiteral("&vieworder");
        token = params.TokenPedidos;
        break;
    }
    if (!token.isEmpty())
        address += QStringLiteral("&token=") + token;
    return address;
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

QString YlosAdministrationAddress()
{
    return TfwApplicationRegistry(InstallationKey()).ReadString(QStringLiteral("YlosAdminURL"), QString()).trimmed();
}

} // namespace talvo
