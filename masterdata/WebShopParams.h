#pragma once

#include <QByteArray>
#include <QString>

class QSettings;

// The web shop's back-office address and the access tokens of its three
// admin areas: installation-wide values of the settings window, copied into
// the open company's record when a company opens. The tokens are shared
// credentials, so they are kept enciphered (AES-256-GCM, bound to their
// name) with a key from the installation settings, never from the database.
namespace talvo {

namespace sql {
class SqlSession;
}
struct TkvRegistroEmpresa;

struct TPrestaShopParams {
    QString URL;
    QString TokenProductos;
    QString TokenClientes;
    QString TokenPedidos;
    bool operator==(const TPrestaShopParams &) const = default;
};

// The settings window's class name: the values' module in _ModulesUser.
inline constexpr const char *WebShopModuleId = "TkvGN071";

// The installation setting holding the tokens' key (base64 of 32 bytes).
inline constexpr const char *WebShopTokenKeySetting = "Security/WebShopTokenKey";
// The key of `settings` (null: the program's own); with `create`, a missing
// key is made at random and stored there first. Empty when there is none.
QByteArray WebShopTokenKey(QSettings *settings = nullptr, bool create = false);

// "enc1:" + base64(nonce, cipher text, tag); the name is authenticated with it.
QString EncipherShopToken(const QString &name, const QString &token, const QByteArray &key);
// A value written enciphered comes back deciphered; one stored in clear by an
// older program comes back as it is. A value that fails its check (another
// key, a changed text) reads as empty.
QString DecipherShopToken(const QString &name, const QString &stored, const QByteArray &key);
bool IsEncipheredShopToken(const QString &stored);

// The stored values on `session` (null: the windows' store session);
// missing ones come from `defaults`.
TPrestaShopParams ReadWebShopParams(
    sql::SqlSession *session, const TPrestaShopParams &defaults = {}, QSettings *settings = nullptr);
// Writes the four values, the tokens enciphered, in one transaction; an
// error rolls back and goes on to the caller.
void StoreWebShopParams(sql::SqlSession *session, const TPrestaShopParams &values, QSettings *settings = nullptr);

// The copy in the company record and back.
void PutWebShopParams(TkvRegistroEmpresa &record, const TPrestaShopParams &values);
TPrestaShopParams WebShopParamsOf(const TkvRegistroEmpresa &record);
// Registers the company opening's copy of the stored values.
void RegisterWebShopSettingsPublisher();

// The back-office page of a record: the URL, the area's query with the
// shop id, then "&token=" and the area's token when there is one.
enum class TPrestaShopArea { Products, Customers, Orders };
QString PrestaShopPageAddress(const TPrestaShopParams &params, TPrestaShopArea area, const QString &shopId);

} // namespace talvo
