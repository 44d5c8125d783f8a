#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "tax/SIIProgress.h"

// What every SII run tells the library about the reporting company: the
// titular's identifier and name, the client certificate and its password,
// and whether the agency's test service is used. Read again at the start of
// each run, so a change of the company parameters counts at the next one.
namespace talvo {

class TfwConnection;
class TdcPaises;

class TkvLDGBaseComunicacionSII : public QObject {
    Q_OBJECT
public:
    // The reporting company is `company`; a null connection is the session's.
    TkvLDGBaseComunicacionSII(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvLDGBaseComunicacionSII() override;

    // Fills the titular and the certificate; stops with "Es necesario
    // rellenar el campo NIF en los parámetros de la empresa" when the
    // company has no NIF.
    void LoadTitular();
    // Reads the countries for GetCountryCode (once per run).
    void SelectCountries();
    // The SII country of one of the program's codes: empty for none or "ES",
    // else the country's fiscal code when it has one, else the code itself.
    QString GetCountryCode(const QString &code) const;
    // SIIModoPruebas of the reporting company.
    bool IsTestMode() const;
    // The text the SII list captions end with in test mode.
    static QString TestModeCaptionSuffix();

    QString TitularNombre;
    QString TitularNIF;
    QString CertificateFile;

    TfwConnection *Connection() const { return m_connection; }
    int Company() const { return m_context.Company; }
    const TfwContext &Context() const { return m_context; }

    // Where a run shows its phase, task and bars (not owned; none: nowhere).
    ISIIProgress *Progress = nullptr;
    // Shows what a run meets on the way (an answer for a key it did not
    // send, a log row it could not write); the window passes its own,
    // none: not shown.
    TfwAsk Ask;

protected:
    ISIIProgress &progress() const { return Progress ? *Progress : NoSIIProgress(); }

protected:
    // The password, held for the run only: the engines wipe it when their
    // call returns.
    QString m_certificatePassword;
    void ForgetPassword();

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcPaises *m_countries = nullptr;
};

} // namespace talvo
