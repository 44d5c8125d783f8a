#include "shell/core/CompanyParameters.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSettings>
#include <QStandardPaths>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/util/SecretBox.h"
#include "framework/util/fwException.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwReportConstants.h"
#include "framework/util/fwServices.h"
#include "framework/util/fwUiThread.h"
#include "framework/util/fwUtilsSystem.h"
#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/SharedSecretKey.h"
#include "shell/core/PasswordScrambler.h"
#include "shell/core/ShellServices.h"

namespace talvo {

namespace {

const char *const CertificateKeySetting = "Security/CertificatePasswordKey";
// The key every installation scrambled certificate passwords with unless it set its own.
constexpr int DefaultCertificateKey = 31089;
const QString kCertificatePassword = QStringLiteral("CertificadoContrasenya");
// What the installation key's messages name.
const QString kCertificateSecrets = QStringLiteral("las contraseñas de los certificados de las empresas");

TkvRegistroEmpresa &activeCompanyRecord()
{
    static TkvRegistroEmpresa record;
    return record;
}

QList<std::pair<QString, TCompanySettingsPublisher>> &companySettingsPublishers()
{
    static QList<std::pair<QString, TCompanySettingsPublisher>> list;
    return list;
}

TfwConnection *companyConnection(TfwConnection *connection)
{
    return connection ? connection : Session().Connection();
}

// Every declared key the session keeps, read from one parameters text.
void readCompanyParameters(TkvRegistroEmpresa &r, const TCompanyParameterList &list, int company)
{
    const TCompanyParameterSource source {list, company};
    for (const TCompanyParameterDeclaration &declaration : CompanyParameterDeclarations()) {
        if (declaration.field)
            declaration.field(r, declaration, CompanyParameterText(declaration, source));
    }
    r.Parameters = list;
    r.ParametersCompany = company;
}

QDate companyRowDate(const dataset::Field *field)
{
    if (field->IsNull())
        return QDate();
    const QDate d = field->AsDateTime().date();
    return d == ParameterZeroDate ? QDate() : d;
}

// The columns of the row and every declared key of its parameters.
void readCompanyRow(TkvRegistroEmpresa &r, TdcEmpresa &company)
{
    r.Nombre = company.Nombre->AsString();
    r.Decimales = quint8(company.Decimales->AsInteger());
    r.PeriodoProtegido = companyRowDate(company.PeriodoProtegido);
    r.NIF = company.NIF->AsString();
    readCompanyParameters(r, TCompanyParameterList(company.Parametros->AsString()), company.ID->AsInteger());
}

// The records CompanySettings gives: the open company's as the session
// loaded it, the others' as read from their rows, each with the count of
// company-row writes it was read at.
struct CompanySettingsStore {
    struct Kept {
        TCompanySettings settings;
        quint64 writes = 0;
    };
    std::mutex mutex;
    TCompanySettings open = std::make_shared<const TkvRegistroEmpresa>();
    QHash<QString, Kept> others; // by database and company
};

CompanySettingsStore &settingsStore()
{
    static CompanySettingsStore store;
    return store;
}

// The open record changed (user-interface thread): what CompanySettings
// gives for the open company from now on.
void publishOpenRecord()
{
    auto copy = std::make_shared<const TkvRegistroEmpresa>(activeCompanyRecord());
    CompanySettingsStore &store = settingsStore();
    const std::lock_guard lock(store.mutex);
    store.open = std::move(copy);
}

// Whether `company` is the session's open one: the current company on the
// user-interface thread, the company of the loaded record on any other
// (which never reads the live session).
bool isOpenCompany(int company, const TkvRegistroEmpresa &open)
{
    if (IsUiThread())
        return company == int(CurrentCompany);
    return company == open.ParametersCompany;
}

QString settingsKey(const TfwConnection &connection, int company)
{
    return connection.ServerName() + u'\x1f' + connection.GetDefaultDatabase() + u'\x1f' + QString::number(company);
}

} // namespace

// ---- the session's record

const TkvRegistroEmpresa &DefaultCompanyRecord()
{
    static const TkvRegistroEmpresa record;
    return record;
}

const TkvRegistroEmpresa &kvRegistroEmpresaActiva()
{
    return activeCompanyRecord();
}

void ClearCompanySettings()
{
    if (!CheckUiThreadWrite("kvRegistroEmpresaActiva"))
        return;
    activeCompanyRecord() = TkvRegistroEmpresa();
    publishOpenRecord();
    ForgetCompanySettings();
    ReplaceService(&TfwServices::salePricesIncludeVat, false, "salePricesIncludeVat");
    SetDefaultCurrencyDecimals(2);
}

const QStringList &CompanyReportConstantNames()
{
    static const QStringList names {QStringLiteral("Empresa_Nombre"), QStringLiteral("Empresa_NIF"),
        QStringLiteral("Empresa_Nombre_Fiscal"), QStringLiteral("Empresa_Domicilio"),
        QStringLiteral("Empresa_Poblacion"), QStringLiteral("Empresa_CPostal"), QStringLiteral("Empresa_Telefono"),
        QStringLiteral("Empresa_Fax"), QStringLiteral("Empresa_EMail"), QStringLiteral("Empresa_Web"),
        QStringLiteral("Empresa_Registro_Mercantil")};
    return names;
}

void LoadCompanySettings(TdcEmpresa &company)
{
    if (!CheckUiThreadWrite("kvRegistroEmpresaActiva"))
        return;
    // A key left unread keeps the previous company's value.
    TkvRegistroEmpresa r = activeCompanyRecord();
    readCompanyRow(r, company);
    const TCompanyParameterList &list = r.Parameters;
    activeCompanyRecord() = r;
    ReplaceService(&TfwServices::salePricesIncludeVat, r.PrecioVentaIVAIncluido, "salePricesIncludeVat");
    // Amounts show the decimals of the company's currency; a row without
    // them keeps the euro's.
    SetDefaultCurrencyDecimals(company.Decimales->IsNull() ? 2 : r.Decimales);
    CurrentCompanyName = r.Nombre;

    const QStringList &names = CompanyReportConstantNames();
    for (const QString &name : names)
        DeleteReportConstant(name);
    const QStringList values {r.Nombre, r.NIF, list.Value(QStringLiteral("NombreFiscal")),
        list.Value(QStringLiteral("DomicilioFiscal")), list.Value(QStringLiteral("Poblacion")),
        list.Value(QStringLiteral("CPostal")), list.Value(QStringLiteral("Telefono")),
        list.Value(QStringLiteral("Fax")), list.Value(QStringLiteral("EMail")), list.Value(QStringLiteral("Web")),
        list.Value(QStringLiteral("RegistroMercantil"))};
    for (qsizetype i = 0; i < names.size(); ++i)
        RegisterReportConstant(names[i], values[i]);

    // A publisher may register or remove others; run over a copy.
    const auto current = companySettingsPublishers();
    for (const auto &entry : current)
        entry.second(activeCompanyRecord());
    publishOpenRecord();
    // Opening a company reads the others afresh too when logic asks for them.
    ForgetCompanySettings();
}

void ReloadCompanySettings(TfwConnection *connection)
{
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcEmpresa>(
        &owner, QStringLiteral("Empresa"), companyConnection(connection), TfwContext {.Company = int(CurrentCompany)});
    dc->SelectByPKOrRaise(int(CurrentCompany));
    LoadCompanySettings(*dc);
    dc->Close();
}

void PublishCompanySettings(const TCompanySettingsPublisher &publisher)
{
    if (!publisher || !CheckUiThreadWrite("kvRegistroEmpresaActiva"))
        return;
    publisher(activeCompanyRecord());
    publishOpenRecord();
}

// ---- the settings of any company

TCompanySettings CompanySettings(TfwConnection &connection, int company)
{
    CompanySettingsStore &store = settingsStore();
    {
        const std::lock_guard lock(store.mutex);
        if (isOpenCompany(company, *store.open))
            return store.open;
    }
    const QString key = settingsKey(connection, company);
    const quint64 writes = CompanyRowWrites();
    {
        const std::lock_guard lock(store.mutex);
        const auto kept = store.others.constFind(key);
        if (kept != store.others.constEnd() && kept->writes == writes)
            return kept->settings;
    }
    auto record = std::make_shared<TkvRegistroEmpresa>();
    QObject owner;
    auto *row
        = TfwDataComponent::Create<TdcEmpresa>(&owner, QStringLiteral("Empresa"), &connection, {.Company = company});
    if (row->SelectByPK(company))
        readCompanyRow(*record, *row);
    else
        readCompanyParameters(*record, TCompanyParameterList(), company);
    row->Close();
    TCompanySettings settings = std::move(record);
    const std::lock_guard lock(store.mutex);
    store.others.insert(key, {settings, writes});
    return settings;
}

TCompanySettings CompanySettings(TfwConnection &connection, const TfwContext &context)
{
    return CompanySettings(connection, context.Company);
}

TCompanySettings CompanySettings(const TfwDataComponent &component)
{
    return CompanySettings(*component.Connection(), component.Company());
}

TCompanySettings CompanySettings(const TfwCustomQueryMaker &maker)
{
    TfwConnection *connection = maker.Connection() ? maker.Connection() : Session().Connection();
    return CompanySettings(*connection, maker.CompanyNumber);
}

void ForgetCompanySettings()
{
    CompanySettingsStore &store = settingsStore();
    const std::lock_guard lock(store.mutex);
    store.others.clear();
}

void RegisterCompanySettingsPublisher(const QString &name, TCompanySettingsPublisher publisher)
{
    if (!CheckUiThreadWrite("CompanySettingsPublisher"))
        return;
    auto &list = companySettingsPublishers();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            if (publisher)
                list[i].second = std::move(publisher);
            else
                list.removeAt(i);
            return;
        }
    }
    if (publisher)
        list.append({name, std::move(publisher)});
}

bool MecaluxIntegrationOn()
{
    const auto reader = ShellServices::Get(&TShellServices::mecaluxIntegrationReader);
    return reader && reader();
}

QString DefaultLinksFolder(int company)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/TALVO/Vinculos/") + QString::number(company));
}

quint16 CertificatePasswordKey(const QSettings *settings)
{
    int key = DefaultCertificateKey;
    if (settings) {
        key = settings->value(QLatin1String(CertificateKeySetting), DefaultCertificateKey).toInt();
    } else {
        const QSettings own;
        key = own.value(QLatin1String(CertificateKeySetting), DefaultCertificateKey).toInt();
    }
    return quint16(key & 0xFFFF);
}

TStoredCertificatePassword SealCertificatePassword(const QString &password, QSettings *settings)
{
    if (password.isEmpty())
        return {};
    const TSealingKey sealing = SharedSecretKeyToSeal(settings, kCertificateSecrets);
    QByteArray plain = password.toUtf8();
    TStoredCertificatePassword result;
    try {
        result.stored = SealSecret(plain, sealing.key, kCertificatePassword.toUtf8());
    } catch (...) {
        plain.fill('\0');
        throw;
    }
    plain.fill('\0');
    if (!sealing.madeIn.isEmpty())
        result.notice = SharedSecretKeyMadeNotice(sealing.madeIn, kCertificateSecrets);
    return result;
}

QString OpenCertificatePassword(const QString &stored, QSettings *settings)
{
    if (stored.isEmpty())
        return QString();
    if (IsSealedSecret(stored)) {
        for (const QByteArray &key : SharedSecretKeys(settings)) {
            std::optional<QByteArray> plain = OpenSecret(stored, key, kCertificatePassword.toUtf8());
            if (!plain)
                continue;
            const QString password = QString::fromUtf8(*plain);
            plain->fill('\0');
            return password;
        }
        return QString();
    }
    try {
        return UnscrambleText(stored, CertificatePasswordKey(settings));
    } catch (const std::runtime_error &) {
        // A damaged value gives no password: the signer then reports the
        // certificate as unreadable, and nothing of the value is shown.
        return QString();
    }
}

QString WithoutCertificatePassword(const QString &parametersText)
{
    TCompanyParameterList list(parametersText);
    if (!list.Contains(kCertificatePassword))
        return parametersText;
    while (list.Contains(kCertificatePassword))
        list.SetValue(kCertificatePassword, QString());
    return list.Text();
}

// ---- one parameter of any company

QString GetCompanyParameter(TfwConnection *connection, int company, const QString &name)
{
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcEmpresa>(
        &owner, QStringLiteral("Empresa"), companyConnection(connection), {.Company = company});
    if (!dc->SelectByPK(company))
        return QString();
    return TCompanyParameterList(dc->Parametros->AsString()).Value(name);
}

void SetCompanyParameter(TfwConnection *connection, int company, const QString &name, const QString &value)
{
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcEmpresa>(
        &owner, QStringLiteral("Empresa"), companyConnection(connection), {.Company = company});
    if (!dc->SelectByPK(company))
        return;
    TCompanyParameterList list(dc->Parametros->AsString());
    list.SetValue(name, value);
    dc->Edit();
    dc->Parametros->setAsString(list.Text());
    dc->Post();
}

QDate GetVATSettlementDate(TfwConnection *connection, int company)
{
    return ParameterDate(GetCompanyParameter(connection, company, QStringLiteral("LiquidacionIVAHastaFecha")));
}

// ---- the accessor

TkvParametrosEmpresa::TkvParametrosEmpresa(TfwConnection *connection, int company)
    : m_owner(std::make_unique<QObject>())
    , m_company(company)
{
    m_dc = TfwDataComponent::Create<TdcEmpresa>(
        m_owner.get(), QStringLiteral("Empresa"), companyConnection(connection), {.Company = company});
    // The row stays open: its original values let Save notice another user's change.
    m_dc->SelectByPKOrRaise(m_company);
    m_list.SetText(m_dc->Parametros->AsString());
}

TkvParametrosEmpresa::~TkvParametrosEmpresa() = default;

QString TkvParametrosEmpresa::trimmedValue(const QString &name) const
{
    return m_list.Value(name).trimmed();
}

QString TkvParametrosEmpresa::GetNombreFiscal() const
{
    return trimmedValue(QStringLiteral("NombreFiscal"));
}

int TkvParametrosEmpresa::GetTipoFiscal() const
{
    return ParameterInteger(m_list.Value(QStringLiteral("TipoFiscal")), 0);
}

QString TkvParametrosEmpresa::GetPersonaFisicaNombre() const
{
    return trimmedValue(QStringLiteral("PersonaFisicaNombre"));
}

QString TkvParametrosEmpresa::GetPersonaFisicaApellido1() const
{
    return trimmedValue(QStringLiteral("PersonaFisicaApellido1"));
}

QString TkvParametrosEmpresa::GetPersonaFisicaApellido2() const
{
    return trimmedValue(QStringLiteral("PersonaFisicaApellido2"));
}

QString TkvParametrosEmpresa::GetDomicilioFiscal() const
{
    return trimmedValue(QStringLiteral("DomicilioFiscal"));
}

QString TkvParametrosEmpresa::GetPoblacion() const
{
    return trimmedValue(QStringLiteral("Poblacion"));
}

QString TkvParametrosEmpresa::GetCPostal() const
{
    return trimmedValue(QStringLiteral("CPostal"));
}

QString TkvParametrosEmpresa::GetEstado() const
{
    return trimmedValue(QStringLiteral("Estado"));
}

QString TkvParametrosEmpresa::GetTelefono() const
{
    return trimmedValue(QStringLiteral("Telefono"));
}

QString TkvParametrosEmpresa::GetEMail() const
{
    return trimmedValue(QStringLiteral("EMail"));
}

QString TkvParametrosEmpresa::GetWeb() const
{
    return trimmedValue(QStringLiteral("Web"));
}

QString TkvParametrosEmpresa::GetPersonaContacto() const
{
    return trimmedValue(QStringLiteral("PersonaContacto"));
}

QString TkvParametrosEmpresa::GetCertificadoDigital() const
{
    return trimmedValue(QStringLiteral("CertificadoDigital"));
}

QString TkvParametrosEmpresa::GetCertificadoContrasenya() const
{
    return OpenCertificatePassword(trimmedValue(kCertificatePassword));
}

void TkvParametrosEmpresa::SetPersonaContacto(const QString &text)
{
    m_list.SetValue(QStringLiteral("PersonaContacto"), text.trimmed());
}

void TkvParametrosEmpresa::Save()
{
    if (m_list.IsEmpty())
        throw EfwException(QStringLiteral("No hay parametros"));
    m_dc->Edit();
    m_dc->Parametros->setAsString(m_list.Text());
    m_dc->Post();
}

} // namespace talvo
