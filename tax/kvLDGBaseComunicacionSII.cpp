/*
 * Gathers from the company parameters what an SII run has to tell the library about the reporting
 * company, and translates country codes for it. A run calls LoadTitular first and SelectCountries
 * before GetCountryCode; the certificate password stays in a member until ForgetPassword wipes it.
 */
#include "tax/kvLDGBaseComunicacionSII.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

TkvLDGBaseComunicacionSII::TkvLDGBaseComunicacionSII(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection ? connection : static_cast<TfwConnection *>(SessionConnection))
    , m_context(context)
{
    m_countries = TfwDataComponent::Create<TdcPaises>(this, QString(), m_connection, context);
    m_countries->DisableControls();
}

TkvLDGBaseComunicacionSII::~TkvLDGBaseComunicacionSII()
{
    ForgetPassword();
}

void TkvLDGBaseComunicacionSII::ForgetPassword()
{
    // Overwrites the characters first: clear alone would give the buffer back with the text still
    // in it.
    m_certificatePassword.fill(u'\0');
    m_certificatePassword.clear();
}

void TkvLDGBaseComunicacionSII::LoadTitular()
{
    // Wiped before reading, so a failure on the way leaves no password of an earlier run.
    ForgetPassword();
    {
        TkvParametrosEmpresa parameters(m_connection, m_context.Company);
        QString name;
        // The name falls through three sources until one is filled. Trimming matters: three empty
        // name parts join to two spaces, which would otherwise count as a name.
        if (parameters.GetTipoFiscal() == 1)
            name = QString(parameters.GetPersonaFisicaApellido2() + u' ' + parameters.GetPersonaFisicaApellido1() + u' '
                + parameters.GetPersonaFisicaNombre())
                       .trimmed();
        if (name.isEmpty())
            name = parameters.GetNombreFiscal();
        if (name.isEmpty())
            name = CompanySettings(*m_connection, m_context.Company)->Nombre;
        TitularNombre = name;
        TitularNIF = CompanySettings(*m_connection, m_context.Company)->NIF.trimmed();
        CertificateFile = parameters.GetCertificadoDigital().trimmed();
        m_certificatePassword = parameters.GetCertificadoContrasenya();
    }
    if (TitularNIF.isEmpty()) {
        // The password is already loaded at this point, and no run follows the stop to wipe it.
        ForgetPassword();
        RaiseStop(QStringLiteral("Es necesario rellenar el campo NIF en los parámetros de la empresa"));
    }
}

void TkvLDGBaseComunicacionSII::SelectCountries()
{
    m_countries->SelectAll();
}

QString TkvLDGBaseComunicacionSII::GetCountryCode(const QString &code) const
{
    const QString country = code.trimmed().toUpper();
    if (country.isEmpty() || country == QLatin1String("ES"))
        return QString();
    // While the table is not open the code itself comes back. Once it is, " gr " with "EL" as its
    // fiscal code gives "EL". The lookup moves the table's cursor.
    if (m_countries->Active() && m_countries->LocateByPK(country)) {
        const QString fiscal
            = m_countries->DataSet()->FieldByName(QStringLiteral("CodigoFiscal"))->AsString().trimmed();
        if (!fiscal.isEmpty())
            return fiscal.toUpper();
    }
    return country;
}

bool TkvLDGBaseComunicacionSII::IsTestMode() const
{
    return CompanySettings(*m_connection, m_context.Company)->SIIModoPruebas;
}

QString TkvLDGBaseComunicacionSII::TestModeCaptionSuffix()
{
    return QStringLiteral(" - [  *** S E R V I D O R   S. I. I.   D E   P R U E B A S  *** ]");
}

} // namespace talvo
