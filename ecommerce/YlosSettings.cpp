/*
 * Moves the link's settings between three places: the module's common user store, the
 * TYlosLinkSettings struct and the published settings of the open company. visitSettings holds the
 * one list of names and members, and reading, storing, publishing and comparing all go through it.
 * When a company's settings are published, the registered publisher reads the store over a set of
 * defaults and puts the result in the record, where YlosLinkSettingsOf picks it up again. The
 * refusal functions check values and answer with a text, empty when there is no objection.
 */
#include "ecommerce/YlosSettings.h"

#include <QVariantMap>

#include "framework/forms/core/fwUserStore.h"
#include "masterdata/WebShopParams.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SharedSecretKey.h"

namespace talvo::ecommerce {

namespace {

// Used only in the company record's published settings; the user store keeps the bare names.
const QString kPrefix = QStringLiteral("ylos.");
const QString kPassword = QStringLiteral("ConnectPassword");

// The settings the window shows and stores: all but the two site settings.
bool windowSetting(const QString &name)
{
    // Both are still read, published and compared. Storing skips them, so a save from the window
    // leaves their stored values as they are.
    return name != QLatin1String("StockYlosSinPendientes") && name != QLatin1String("ClientesDominioEmail");
}

// Every setting by name, reached through one visitor for both directions.
template<typename Settings, typename Visit> void visitSettings(Settings &s, Visit &&visit)
{
    // The name is also the key in the store, so renaming one loses the value saved under it. A
    // member missing from this list would be neither read, stored, published nor compared.
    // Settings may be const, which lets the same list serve readers and writers.
    visit(QStringLiteral("ConnectDatabase"), s.ConnectDatabase);
    visit(QStringLiteral("ConnectHostName"), s.ConnectHostName);
    visit(QStringLiteral("ConnectUser"), s.ConnectUser);
    visit(QStringLiteral("ConnectPassword"), s.ConnectPassword);
    visit(QStringLiteral("URLBackoffice"), s.URLBackoffice);
    visit(QStringLiteral("URLWebService"), s.URLWebService);
    visit(QStringLiteral("PedidosSerieYlos"), s.PedidosSerieYlos);
    visit(QStringLiteral("PedidosSerieTalvo"), s.PedidosSerieTalvo);
    visit(QStringLiteral("PedidosAlmacenTalvo"), s.PedidosAlmacenTalvo);
    visit(QStringLiteral("PedidosCodigoPortes"), s.PedidosCodigoPortes);
    visit(QStringLiteral("PedidosCodigoRecargoFP"), s.PedidosCodigoRecargoFP);
    visit(QStringLiteral("OnLineClientes"), s.OnLineClientes);
    visit(QStringLiteral("ClientesCuentaContablePorDefecto"), s.ClientesCuentaContablePorDefecto);
    visit(QStringLiteral("SincronizarTarifaCliente"), s.SincronizarTarifaCliente);
    visit(QStringLiteral("OnLineProductos"), s.OnLineProductos);
    visit(QStringLiteral("SincronizarCategoria"), s.SincronizarCategoria);
    visit(QStringLiteral("FamiliaPorDefecto"), s.FamiliaPorDefecto);
    visit(QStringLiteral("SubFamiliaPorDefecto"), s.SubFamiliaPorDefecto);
    visit(QStringLiteral("TarifasYlosConIVAIncluido"), s.TarifasYlosConIVAIncluido);
    // Nine rates, named TarifaB to TarifaJ.
    for (int i = 0; i < 9; ++i)
        visit(TarifaSettingName(i), s.Tarifas[i]);
    visit(QStringLiteral("TipoIVA_N"), s.TipoIVA_N);
    visit(QStringLiteral("TipoIVA_R"), s.TipoIVA_R);
    visit(QStringLiteral("TipoIVA_S"), s.TipoIVA_S);
    visit(QStringLiteral("TipoIVA_E"), s.TipoIVA_E);
    visit(QStringLiteral("StockYlosSinPendientes"), s.StockYlosSinPendientes);
    visit(QStringLiteral("ClientesDominioEmail"), s.ClientesDominioEmail);
}

QString moduleId()
{
    return QString::fromLatin1(YlosSettingsModuleId);
}

} // namespace

TYlosLinkSettings ReadYlosLinkSettings(sql::SqlSession *session, const TYlosLinkSettings &defaults, QSettings *settings)
{
    TfwModuleUserStore store(session ? session : FormsStoreSession(), moduleId(), TfwModuleUserStore::CommonUser);
    store.Load();
    const QList<QByteArray> keys = SharedSecretKeys(settings);
    TYlosLinkSettings read = defaults;
    // `read` starts as the defaults and each visit passes the present value as the fallback, so a
    // setting that is not stored keeps its default.
    visitSettings(read, [&store, &keys](const QString &name, auto &value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
            // "0" or "1" as text; a flag kept as a number reads too.
            const QString text = store.ReadString(name, QString()).trimmed();
            // "0" is false and other text is true, so "1" and "S" both switch the flag on. Empty
            // text falls back to ReadBool.
            value = text.isEmpty() ? store.ReadBool(name, value) : text != QLatin1String("0");
        } else if constexpr (std::is_same_v<T, int>) {
            bool ok = false;
            const int number = store.ReadString(name, QString()).toInt(&ok);
            // Text that is not a number, or a number outside 0 to 26, leaves the default: "26" is
            // taken, "27" and "" are not.
            if (ok && number >= 0 && number <= 26)
                value = number;
        } else if (name == kPassword) {
            // Without a stored password the default stays, and nothing is deciphered.
            if (store.Exists(name))
                value = DecipherShopToken(name, store.ReadString(name, QString()), keys);
        } else {
            value = store.ReadString(name, value);
        }
    });
    return read;
}

QString StoreYlosLinkSettings(sql::SqlSession *session, const TYlosLinkSettings &values, QSettings *settings)
{
    return StoreSharedShopValues(
        session, moduleId(), !values.ConnectPassword.isEmpty(),
        [&values](TfwModuleUserStore &store, const QByteArray &key) {
            // Flags and numbers are written as text, the form ReadYlosLinkSettings parses, and the
            // password is enciphered under its own name, which the reader passes back to decipher
            // it. The two sides must change together.
            visitSettings(values, [&store, &key](const QString &name, const auto &value) {
                using T = std::decay_t<decltype(value)>;
                if (!windowSetting(name))
                    return;
                if constexpr (std::is_same_v<T, bool>)
                    store.WriteStringOrRaise(name, value ? QStringLiteral("1") : QStringLiteral("0"));
                else if constexpr (std::is_same_v<T, int>)
                    store.WriteStringOrRaise(name, QString::number(value));
                else if (name == kPassword)
                    store.WriteStringOrRaise(name, EncipherShopToken(name, value, key));
                else
                    store.WriteStringOrRaise(name, value);
            });
        },
        settings);
}

void RegisterYlosSettingsPublisher()
{
    RegisterCompanySettingsPublisher(QStringLiteral("ylos"), [](TkvRegistroEmpresa &record) {
        TYlosLinkSettings defaults;
        // The company's central warehouse is the default for orders until the store holds another.
        defaults.PedidosAlmacenTalvo = record.AlmacenCentral;
        TYlosLinkSettings values = defaults;
        try {
            values = ReadYlosLinkSettings(nullptr, defaults);
        } catch (const std::exception &) {
            // Without its stored values the link keeps the defaults (its
            // connections fail until it is set); the company opens all the
            // same.
        }
        // Outside the try, so the record gets a full set either way: the stored values, or the
        // defaults when reading failed.
        PutYlosLinkSettings(record, values);
    });
}

// 'B' gives index 0 and 'J' index 8, in either case. 'A' gives -1 and 'K' gives 9; both are
// outside the nine rates and return an empty text.
QString TYlosLinkSettings::Tarifa(QChar letter) const
{
    const int index = letter.toUpper().unicode() - 'B';
    return index >= 0 && index < 9 ? Tarifas[index] : QString();
}

// Compares by name through visitSettings, so a setting added to that list counts here without
// further change. The password and the two settings the window leaves out count as well.
bool TYlosLinkSettings::operator==(const TYlosLinkSettings &other) const
{
    QVariantMap mine;
    QVariantMap theirs;
    visitSettings(*this, [&mine](const QString &name, const auto &value) { mine.insert(name, QVariant(value)); });
    visitSettings(other, [&theirs](const QString &name, const auto &value) { theirs.insert(name, QVariant(value)); });
    return mine == theirs;
}

// The reverse of the index in Tarifa: 0 gives "TarifaB" and 8 gives "TarifaJ". The index is not
// checked, so callers keep it within 0 to 8.
QString TarifaSettingName(int index)
{
    return QStringLiteral("Tarifa") + QChar('B' + index);
}

void PutYlosLinkSettings(TkvRegistroEmpresa &record, const TYlosLinkSettings &settings)
{
    visitSettings(settings,
        [&record](const QString &name, const auto &value) { record.PublishedSettings.insert(kPrefix + name, value); });
}

// A name absent from the record leaves the member at the struct's own default, so a company
// without published ylos settings yields a default set.
TYlosLinkSettings YlosLinkSettingsOf(const TkvRegistroEmpresa &record)
{
    TYlosLinkSettings settings;
    const QVariantMap &m = record.PublishedSettings;
    visitSettings(settings, [&m](const QString &name, auto &value) {
        const auto it = m.constFind(kPrefix + name);
        if (it != m.cend())
            value = it->value<std::decay_t<decltype(value)>>();
    });
    return settings;
}

QString YlosMissingConnectionFieldsText()
{
    return QStringLiteral("Debe rellenar todos los campos del apartado de conexión para poder probar la conexión");
}

QString YlosConnectionOkText()
{
    return QStringLiteral("Conexión completada correctamente");
}

QString YlosDefaultCategoriesText()
{
    return QStringLiteral("Si no desea sincronizar las categorias del producto entonces también debera indicar la "
                          "familia y subfamilia por defecto en ylos");
}

// The password is not asked for, so an empty one passes. Fields holding only blanks count as
// empty.
QString YlosConnectionTestRefusal(const TYlosLinkSettings &values)
{
    if (values.ConnectDatabase.trimmed().isEmpty() || values.ConnectHostName.trimmed().isEmpty()
        || values.ConnectUser.trimmed().isEmpty())
        return YlosMissingConnectionFieldsText();
    return QString();
}

// The default family and subfamily matter only when categories are not synchronised; then both are
// needed, and one left blank is enough to refuse.
QString YlosSettingsRefusal(const TYlosLinkSettings &values)
{
    if (!values.SincronizarCategoria
        && (values.FamiliaPorDefecto.trimmed().isEmpty() || values.SubFamiliaPorDefecto.trimmed().isEmpty()))
        return YlosDefaultCategoriesText();
    return QString();
}

} // namespace talvo::ecommerce
