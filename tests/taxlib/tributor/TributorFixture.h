/*
 * Gives each test a folder with its own library settings, and a fake agency on demand. The
 * certificates live in static members shared by every suite built on the fixture, while the
 * folder, the store and the agency belong to one test. SetUp writes settings that lead to no
 * agency; StartAgency then starts one and rewrites the same settings with its address, so it has
 * to run before an export that is to be answered. The free functions build answer bodies, which
 * the tests wrap in an envelope before handing them to the agency.
 */
#pragma once

#include <QTemporaryDir>

#include "tests/taxlib/TributorTestSupport.h"

namespace talvo::testing {

// Certificates are made once per test run; every test gets a folder of its
// own with the library's settings pointing at the fake agency it starts.
class TributorFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once per derived suite, but the pointers are shared, so a second suite finds the
        // certificates already made.
        if (!s_pkiDir) {
            s_pkiDir = new QTemporaryDir;
            s_pki = new TestPki(s_pkiDir->path());
            s_pki->Create();
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_FALSE(HasFailure());
        // The counter is static because the stores share the certificates' folder: a count per
        // test would give "store-1" again and again.
        m_store = Pki().MakeStore(QStringLiteral("store-") + QString::number(++s_storeCount));
        // Port 1 of the local machine, so that a test that starts no agency cannot reach a real
        // service.
        WriteTributorIni(Path(QStringLiteral("config")), QStringLiteral("127.0.0.1:1"),
            Pki().Path(QStringLiteral("ca.crt")), m_store);
    }

    static const TestPki &Pki() { return *s_pki; }
    QString Path(const QString &name) const { return m_dir.path() + u'/' + name; }

    // Starts the fake agency and points every host setting at it.
    FakeAgency &StartAgency(const QList<QJsonObject> &replies, const FakeAgency::Options &options = {})
    {
        // Each agency records into a numbered folder, so a second one in the same test does not
        // mix with the first. The assignment destroys the previous agency, and references returned
        // earlier are then no longer valid.
        m_agency
            = std::make_unique<FakeAgency>(Pki(), Path(QStringLiteral("agency%1").arg(++m_agencies)), replies, options);
        // EXPECT and not ASSERT, because the fatal form returns without a value and this function
        // returns a reference.
        EXPECT_GT(m_agency->Port(), 0);
        WriteTributorIni(
            Path(QStringLiteral("config")), m_agency->Host(), Pki().Path(QStringLiteral("ca.crt")), m_store);
        return *m_agency;
    }

    QTemporaryDir m_dir;
    QString m_store;
    std::unique_ptr<FakeAgency> m_agency;
    int m_agencies = 0;

private:
    static inline QTemporaryDir *s_pkiDir = nullptr;
    static inline TestPki *s_pki = nullptr;
    static inline int s_storeCount = 0;
};

inline QString VNifNs()
{
    return QStringLiteral(
        "http://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/burt/jdit/ws/");
}

// One VNifV2Sal answer with (Nif, Nombre, Resultado) entries.
inline QString VNifAnswer(const QList<QStringList> &entries)
{
    QString body = QStringLiteral("<s:VNifV2Sal xmlns:s=\"") + VNifNs() + QStringLiteral("VNifV2Sal.xsd\">");
    // The values go in without XML escaping, so entries must not contain "&" or "<". Missing
    // fields become empty elements.
    for (const QStringList &e : entries)
        body += QStringLiteral("<s:Contribuyente><s:Nif>%1</s:Nif><s:Nombre>%2</s:Nombre><s:Resultado>%3</s:Resultado>"
                               "</s:Contribuyente>")
                    .arg(e.value(0), e.value(1), e.value(2));
    return body + QStringLiteral("</s:VNifV2Sal>");
}

inline QString CheckVatAnswer(const QString &country, const QString &number, bool valid, const QString &name)
{
    return QStringLiteral("<t:checkVatResponse xmlns:t=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\">"
                          "<t:countryCode>%1</t:countryCode><t:vatNumber>%2</t:vatNumber>"
                          "<t:requestDate>2026-12-17+01:00</t:requestDate><t:valid>%3</t:valid>"
                          "<t:name>%4</t:name><t:address>---</t:address></t:checkVatResponse>")
        .arg(country, number, valid ? QStringLiteral("true") : QStringLiteral("false"), name);
}

} // namespace talvo::testing
