#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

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
class TfwModuleUserStore;

struct TPrestaShopParams {
    QString URL = {};
    QString TokenProductos = {};
    QString TokenClientes = {};
    QString TokenPedidos = {};
    bool operator==(const TPrestaShopParams &) const = default;
};

// The settings window's class name: the values' module in _ModulesUser.
inline constexpr const char *WebShopModuleId = "TkvGN071";

// The tokens' key is the installation's (shell/core/SharedSecretKey.h).
// The notice of a first save without a key: the key was made in the user's
// settings file `userFile`, and an administrator should copy it to the
// system-wide file for the other users to read the tokens.
QString WebShopKeyMadeNotice(const QString &userFile);
// The information shown after saving installation-wide link settings: the
// other sessions keep theirs until they log in again.
QString WebShopChangeNotice();

// "enc1:" + base64(nonce, cipher text, tag); the name is authenticated with it.
QString EncipherShopToken(const QString &name, const QString &token, const QByteArray &key);
// A value written enciphered comes back deciphered; one stored in clear by an
// older program comes back as it is. A value that fails its check (another
// key, a changed text) reads as empty.
QString DecipherShopToken(const QString &name, const QString &stored, const QByteArray &key);
// The same with the first of `keys` the value passes its check with.
QString DecipherShopToken(const QString &name, const QString &stored, const QList<QByteArray> &keys);
bool IsEncipheredShopToken(const QString &stored);

// The stored values on `session` (null: the windows' store session);
// missing ones come from `defaults`.
TPrestaShopParams ReadWebShopParams(
    sql::SqlSession *session, const TPrestaShopParams &defaults = {}, QSettings *settings = nullptr);
// Writes the four values, the tokens enciphered, in one transaction; an
// error rolls back and goes on to the caller. A token to write without any
// key makes one at random in the user's settings (owner-only), so the saver
// reads the tokens back at once; the answer is then the notice saying where
// the key should go, else empty. A system-wide file the user may not read
// stops the save: a key of the user's own would hide the tokens from the
// other users.
QString StoreWebShopParams(sql::SqlSession *session, const TPrestaShopParams &values, QSettings *settings = nullptr);

// The save of installation-wide values of a shop link (module `moduleId`,
// user -1) that hold secrets: `write` writes them in one transaction with
// the key to seal them with. With `anySecret` and no key anywhere, one is
// made in the user's settings and the answer is the notice saying where it
// should go (else empty); an error rolls back, drops a key made for the
// save and goes on to the caller.
QString StoreSharedShopValues(sql::SqlSession *session, const QString &moduleId, bool anySecret,
    const std::function<void(TfwModuleUserStore &store, const QByteArray &key)> &write, QSettings *settings = nullptr);

// The copy in the company record and back.
void PutWebShopParams(TkvRegistroEmpresa &record, const TPrestaShopParams &values);
TPrestaShopParams WebShopParamsOf(const TkvRegistroEmpresa &record);
// Registers the company opening's copy of the stored values.
void RegisterWebShopSettingsPublisher();

// The back-office page of a record: the URL, the area's query with the
// shop id, then "&token=" and the area's token when there is one; the id and
// the token percent-encoded.
enum class TPrestaShopArea { Products, Customers, Orders };
QString PrestaShopPageAddress(const TPrestaShopParams &params, TPrestaShopArea area, const QString &shopId);
// Hands a back-office page to the browser; only http and https addresses
// go. A failure stops naming `shown`: the page without its secrets.
void OpenBackOfficePage(const QString &address, const QString &shown);
// The PrestaShop page opened, a failure naming it without its token.
void OpenPrestaShopPage(const TPrestaShopParams &params, TPrestaShopArea area, const QString &shopId);

// Which e-commerce link the installation uses (setting "ECommerceLink":
// "Ylos" or "PrestaShop" in any case; anything else is none).
enum class TECommerceLinkKind { None, Ylos, PrestaShop };
TECommerceLinkKind ECommerceLinkKind();
// The ylos shop's back-office address the record pages hang from: the
// link setting `URLBackoffice` the e-commerce area publishes into the
// company record ("ylos.URLBackoffice"; empty when not published).
QString YlosBackofficeAddress(const TkvRegistroEmpresa &record);

} // namespace talvo
