#include "shell/core/CompanyParameters.h"

#include <QDir>
#include <QList>
#include <QObject>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>
#include <utility>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwException.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwReportConstants.h"
#include "framework/util/fwUiThread.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatSettings.h"
#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/PasswordScrambler.h"

namespace talvo {

namespace {

const char *const CertificateKeySetting = "Security/CertificatePasswordKey";
// The key every installation scrambles certificate passwords with unless it sets its own.
constexpr int DefaultCertificateKey = 31089;

const QDate ParameterZeroDate(1899, 12, 30);

// The stored text's own number format: a decimal comma, whatever the machine uses.
const FormatSettings &parameterFormat()
{
    static const FormatSettings fs = [] {
        FormatSettings s = FormatSettings::spanish();
        s.decimalSeparator = u',';
        s.thousandSeparator = u'.';
        return s;
    }();
    return fs;
}

// Digits and the first decimal comma; a "-" at either end of the trimmed text makes it negative.
QString cleanParameterNumber(const QString &value)
{
    const QString t = value.trimmed();
    QString digits;
    bool comma = false;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == u',' && !comma) {
            digits += u'.';
            comma = true;
        }
    }
    if (digits.isEmpty() || digits == QLatin1String("."))
        return QString();
    if (t.startsWith(u'-') || t.endsWith(u'-'))
        digits.prepend(u'-');
    return digits;
}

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

std::function<bool()> &mecaluxReader()
{
    static std::function<bool()> reader;
    return reader;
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

} // namespace

// ---- the parameters text

void TCompanyParameterList::SetText(const QString &text)
{
    m_lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            m_lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        m_lines << text.mid(start);
}

QString TCompanyParameterList::Text() const
{
    QString out;
    for (const QString &line : m_lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

qsizetype TCompanyParameterList::IndexOfName(const QString &name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const qsizetype eq = m_lines[i].indexOf(u'=');
        if (eq >= 0 && QStringView(m_lines[i]).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TCompanyParameterList::Value(const QString &name) const
{
    const qsizetype i = IndexOfName(name);
    return i < 0 ? QString() : m_lines[i].mid(m_lines[i].indexOf(u'=') + 1);
}

void TCompanyParameterList::SetValue(const QString &name, const QString &value)
{
    const qsizetype i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            m_lines.removeAt(i);
        return;
    }
    const QString line = name + u'=' + value;
    if (i >= 0)
        m_lines[i] = line;
    else
        m_lines << line;
}

// ---- value forms

int ParameterInteger(const QString &value, int defaultValue, int minimum, int maximum)
{
    bool ok = false;
    const qlonglong v = value.trimmed().toLongLong(&ok);
    if (!ok || v < minimum || v > maximum)
        return defaultValue;
    return int(v);
}

bool ParameterBoolean(const QString &value, bool defaultValue)
{
    const QString t = value.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    double number = 0;
    if (!t.isEmpty() && TryStrToFloat(t, &number, parameterFormat()))
        return number != 0;
    return defaultValue;
}

Currency ParameterAmount(const QString &value)
{
    Currency v;
    const QString clean = cleanParameterNumber(value);
    if (clean.isEmpty() || !Currency::tryParse(clean, &v))
        return Currency();
    return v;
}

double ParameterDecimal(const QString &value)
{
    bool ok = false;
    const double v = cleanParameterNumber(value).toDouble(&ok);
    return ok ? v : 0;
}

Currency ParameterPercentage(const QString &value, Currency defaultValue)
{
    Currency v;
    if (value.trimmed().isEmpty() || !TryStrToCurr(value, &v, parameterFormat()))
        return defaultValue;
    return v;
}

QDate ParameterDate(const QString &value)
{
    QDate d;
    try {
        d = ParseUserDateOnly(value.trimmed());
    } catch (const ConvertError &) {
        // An unreadable stored date counts as none, as a missing one does.
        return QDate();
    }
    return d == ParameterZeroDate ? QDate() : d;
}

QString ParameterTextOr(const QString &value, const QString &defaultValue)
{
    return value.trimmed().isEmpty() ? defaultValue : value;
}

QString BooleanParameterText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString AmountParameterText(Currency value)
{
    QString text = value.toString(4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    text.replace(u'.', u',');
    return text;
}

QString DecimalParameterText(double value)
{
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(u'.', u',');
    return text;
}

QString DateParameterText(const QDate &value)
{
    return (value.isValid() ? value : ParameterZeroDate).toString(QStringLiteral("dd-MM-yyyy"));
}

// ---- the session's record

const TkvRegistroEmpresa &kvRegistroEmpresaActiva()
{
    return activeCompanyRecord();
}

void ClearCompanySettings()
{
    if (!CheckUiThreadWrite("kvRegistroEmpresaActiva"))
        return;
    activeCompanyRecord() = TkvRegistroEmpresa();
    SetPrecioVentaIVAIncluido(false);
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
    r.Nombre = company.Nombre->AsString();
    r.Decimales = quint8(company.Decimales->AsInteger());
    r.PeriodoProtegido = companyRowDate(company.PeriodoProtegido);
    r.NIF = company.NIF->AsString();
    const TCompanyParameterList list(company.Parametros->AsString());
    readCompanyParameters(r, list, company.ID->AsInteger());
    activeCompanyRecord() = r;
    SetPrecioVentaIVAIncluido(r.PrecioVentaIVAIncluido);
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
}

void ReloadCompanySettings(TfwConnection *connection)
{
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcEmpresa>(&owner, QStringLiteral("Empresa"), companyConnection(connection));
    dc->SelectByPKOrRaise(int(CurrentCompany));
    LoadCompanySettings(*dc);
    dc->Close();
}

void PublishCompanySettings(const TCompanySettingsPublisher &publisher)
{
    if (!publisher || !CheckUiThreadWrite("kvRegistroEmpresaActiva"))
        return;
    publisher(activeCompanyRecord());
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

void SetMecaluxIntegrationReader(std::function<bool()> reader)
{
    if (CheckUiThreadWrite("MecaluxIntegrationReader"))
        mecaluxReader() = std::move(reader);
}

bool MecaluxIntegrationOn()
{
    const auto &reader = mecaluxReader();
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

// ---- one parameter of any company

QString GetCompanyParameter(TfwConnection *connection, int company, const QString &name)
{
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcEmpresa>(&owner, QStringLiteral("Empresa"), companyConnection(connection));
    if (!dc->SelectByPK(company))
        return QString();
    return TCompanyParameterList(dc->Parametros->AsString()).Value(name);
}

void SetCompanyParameter(TfwConnection *connection, int company, const QString &name, const QString &value)
{
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcEmpresa>(&owner, QStringLiteral("Empresa"), companyConnection(connection));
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
    , m_company(company < 0 ? int(CurrentCompany) : company)
{
    m_dc
        = TfwDataComponent::Create<TdcEmpresa>(m_owner.get(), QStringLiteral("Empresa"), companyConnection(connection));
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
    const QString scrambled = trimmedValue(QStringLiteral("CertificadoContrasenya"));
    if (scrambled.isEmpty())
        return QString();
    try {
        return UnscrambleText(scrambled, CertificatePasswordKey());
    } catch (const std::runtime_error &) {
        // A damaged value gives no password: the signer then reports the
        // certificate as unreadable, and nothing of the value is shown.
        return QString();
    }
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
