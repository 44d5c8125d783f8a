/*
 * Gives the library's tests a complete local counterpart: keys and certificates on disk, a server
 * process with scripted replies, and a record of what was sent to it. A test takes the
 * certificates from SharedTestPki, starts a FakeAgency with one of the server pairs, and passes
 * its Host, the CA file and a store folder to WriteTributorIni before the library reads its
 * settings. After the calls, Requests gives back what arrived, and the body files can go to
 * ValidatesAgainst. The proxy variables and XDG_CONFIG_HOME are set for the whole process and stay
 * set after a test. The openssl, python3 and xmllint programs must be on the path, and
 * TALVO_SOURCE_DIR must name the source folder.
 */
#pragma once

// Shared fixtures of the tax-agency library's tests: certificates made with
// the openssl tool, the fake agency (fake_agency.py), the library's settings
// file pointing at it, and schema validation with xmllint.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

namespace talvo::testing {

// The variable is read on each call. When it is not set the result is empty and paths built on it
// start at the root, such as "/standards", so the files are not found.
inline QString SourceDir()
{
    return qEnvironmentVariable("TALVO_SOURCE_DIR");
}

inline QString StandardsDir()
{
    return SourceDir() + QStringLiteral("/standards");
}

// A file that cannot be opened gives the same empty result as an empty file, so a caller that must
// tell them apart has to check for the file first.
inline QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// It returns void because the ASSERT macros need that. A failed assertion leaves only this
// function: the test is marked as failed, but the caller goes on.
inline void WriteFileBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
}

// Runs a program and returns its exit code (-1 when it did not run); the
// output goes to `output` when given.
inline int RunTool(
    const QString &program, const QStringList &args, QByteArray *output = nullptr, const QString &workDir = QString())
{
    QProcess p;
    // Standard output and error come back as one text, so a tool's complaint is captured whichever
    // channel it uses.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    // This is false both when the program could not be started and when it is still running after
    // two minutes. In either case `output` keeps what it held before.
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = p.readAll();
    // A program that crashed also gives -1, so 0 stands only for a normal end with success.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Validates a document against a schema file; the tool's complaint goes to
// `detail`.
inline bool ValidatesAgainst(const QString &xmlFile, const QString &schemaFile, QByteArray *detail = nullptr)
{
    // Only exit code 0 counts as valid. An unreadable schema or an xmllint that cannot be started
    // therefore gives false too, in the latter case with nothing written to `detail`.
    return RunTool(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--schema"), schemaFile, xmlFile}, detail)
        == 0;
}

// The inline schema of the VIES WSDL as a schema file of its own.
inline QString ExtractViesSchema(const QString &folder)
{
    const QString wsdl
        = QString::fromUtf8(ReadFileBytes(StandardsDir() + QStringLiteral("/vies/checkVatService.wsdl")));
    const qsizetype start = wsdl.indexOf(QLatin1String("<xsd:schema"));
    const QLatin1String endTag("</xsd:schema>");
    const qsizetype end = wsdl.indexOf(endTag, start);
    // The cut includes the closing tag, hence its size in the length. The first 11 characters are
    // the start of the opening tag, which is replaced below by the same text plus the two
    // namespace declarations; without them the prefixes xsd and tns1 would be undeclared outside
    // the WSDL.
    QString schema = wsdl.mid(start, end + endTag.size() - start);
    // The declarations the WSDL root gave it.
    schema.replace(0, 11,
        QStringLiteral("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:tns1=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\""));
    const QString path = folder + QStringLiteral("/checkVat.xsd");
    WriteFileBytes(path, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + schema.toUtf8());
    return path;
}

// A small PKI: an agency CA with its server certificates and the company's
// client certificates, an unrelated CA, all made with the openssl tool.
class TestPki {
public:
    // Protects client.p12, client-legacy.p12 and expired.p12. The PKCS#12 files that go into a
    // store have an empty password instead.
    static constexpr const char *Password = "Cl4ve-Secreta-Pruebas";

    // Only notes the folder, which must already exist; the files appear when Create is called.
    explicit TestPki(const QString &folder)
        : m_dir(folder)
    {
    }

    QString Path(const QString &name) const { return m_dir + u'/' + name; }

    // The order matters: each CA comes before the certificates it signs, the files of the ca
    // command before the first MakeClient, and a certificate with its key before the Pkcs12 call
    // that packs them.
    void Create()
    {
        // A configuration of its own keeps the machine's default one out of the req runs. The name
        // in it only fills the section, since each run gives its subject with -subj.
        WriteFileBytes(Path(QStringLiteral("req.cnf")), "[req]\ndistinguished_name = dn\nprompt = no\n[dn]\nCN = x\n");
        MakeCa(QStringLiteral("ca"), QStringLiteral("/CN=Agencia Pruebas CA"));
        MakeCa(QStringLiteral("otherca"), QStringLiteral("/CN=Otra CA"));
        MakeServer(QStringLiteral("server"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1,DNS:localhost"));
        MakeServer(QStringLiteral("wronghost"), QStringLiteral("ca"), QStringLiteral("DNS:agencia.example"));
        MakeServer(QStringLiteral("untrusted"), QStringLiteral("otherca"), QStringLiteral("IP:127.0.0.1"));

        // The ca command drops subject fields that its policy does not list. The serialNumber line
        // is thus what keeps the NIF in the client certificates.
        WriteFileBytes(Path(QStringLiteral("ca.cnf")),
            "[ca]\ndefault_ca = d\n[d]\ndatabase = " + Path(QStringLiteral("index.txt")).toUtf8()
                + "\nnew_certs_dir = " + m_dir.toUtf8() + "\nserial = " + Path(QStringLiteral("serial")).toUtf8()
                + "\ndefault_md = sha256\npolicy = any\nunique_subject = no\nemail_in_dn = no\n"
                  "[any]\ncommonName = supplied\nserialNumber = optional\n");
        // The ca command needs its index to exist, even if empty, and a first serial number in
        // hexadecimal. Each signing adds a row and raises the number, so the six client
        // certificates get 1000 to 1005.
        WriteFileBytes(Path(QStringLiteral("index.txt")), "");
        WriteFileBytes(Path(QStringLiteral("serial")), "1000\n");

        // Several certificates below share this serialNumber and differ in their CN, which lets a
        // test tell which one was picked.
        const QString company = QStringLiteral("/serialNumber=IDCES-B12345678/CN=EMPRESA PRUEBAS SL");
        MakeClient(QStringLiteral("client"), company, false);
        MakeClient(
            QStringLiteral("expired"), QStringLiteral("/serialNumber=IDCES-B12345678/CN=EMPRESA CADUCADA"), true);
        MakeClient(
            QStringLiteral("store-other"), QStringLiteral("/serialNumber=IDCES-A99999999/CN=OTRA EMPRESA"), false);
        MakeClient(
            QStringLiteral("store-pem"), QStringLiteral("/serialNumber=IDCES-B12345678/CN=EMPRESA ALMACEN"), false);
        MakeClient(
            QStringLiteral("store-second"), QStringLiteral("/serialNumber=IDCES-B12345678/CN=EMPRESA SEGUNDA"), false);
        // Its subject holds the company's NIF, but as part of other values.
        MakeClient(QStringLiteral("store-partial"),
            QStringLiteral("/serialNumber=IDCES-B123456789/CN=EMPRESA B12345678 ASOCIADOS"), false);

        Pkcs12(QStringLiteral("client"), QStringLiteral("client.p12"), QString::fromLatin1(Password), false);
        Pkcs12(QStringLiteral("client"), QStringLiteral("client-legacy.p12"), QString::fromLatin1(Password), true);
        Pkcs12(QStringLiteral("expired"), QStringLiteral("expired.p12"), QString::fromLatin1(Password), false);
        Pkcs12(QStringLiteral("expired"), QStringLiteral("expired-nopass.p12"), QString(), false);
        Pkcs12(QStringLiteral("store-other"), QStringLiteral("store-other.p12"), QString(), false);
        Pkcs12(QStringLiteral("store-second"), QStringLiteral("store-second.p12"), QString(), false);
        Pkcs12(QStringLiteral("store-partial"), QStringLiteral("store-partial.p12"), QString(), false);
        // The PEM file holds the certificate followed by its unencrypted key, so the store also
        // has an entry that is not PKCS#12.
        WriteFileBytes(Path(QStringLiteral("store-pem.pem")),
            ReadFileBytes(Path(QStringLiteral("store-pem.crt")))
                + ReadFileBytes(Path(QStringLiteral("store-pem.key"))));
    }

    // A store folder (0700): an expired certificate of the company first, one
    // of another company, one whose subject merely contains the company's NIF,
    // then two valid ones of the company.
    QString MakeStore(const QString &name) const
    {
        // Needs the files made by Create. The numbers in the names put the unsuitable certificates
        // ahead of the valid ones when the folder is read in name order. QFile::copy does not
        // overwrite, so a second call with the same name leaves the files already there.
        const QString store = Path(name);
        QDir().mkpath(store);
        QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(Path(QStringLiteral("expired-nopass.p12")), store + QStringLiteral("/01-caducado.p12"));
        QFile::copy(Path(QStringLiteral("store-other.p12")), store + QStringLiteral("/02-otra.p12"));
        QFile::copy(Path(QStringLiteral("store-partial.p12")), store + QStringLiteral("/02b-parecida.p12"));
        QFile::copy(Path(QStringLiteral("store-pem.pem")), store + QStringLiteral("/03-empresa.pem"));
        QFile::copy(Path(QStringLiteral("store-second.p12")), store + QStringLiteral("/04-empresa.p12"));
        return store;
    }

private:
    // Runs in the PKI's folder. A failed assertion ends only this helper and the later steps still
    // run, so when several openssl failures are reported, the first is the one to look at.
    void Openssl(const QStringList &args)
    {
        QByteArray out;
        const int rc = RunTool(QStringLiteral("openssl"), args, &out, m_dir);
        ASSERT_EQ(rc, 0) << "openssl " << args.join(u' ').toStdString() << "\n" << out.toStdString();
    }
    // The part of a req command that makes a new key and writes it to name.key. With -nodes the
    // key is not encrypted, so the server and the later openssl runs can read it without a
    // password.
    QStringList NewKey(const QString &name) const
    {
        return {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
            Path(name + QStringLiteral(".key"))};
    }
    // With -x509 and no -CA the certificate is signed with its own key. The CA and keyCertSign
    // extensions allow it to sign others; without them a chain check would reject the certificates
    // below it.
    void MakeCa(const QString &name, const QString &subject)
    {
        Openssl(QStringList {QStringLiteral("req"), QStringLiteral("-config"), Path(QStringLiteral("req.cnf")),
                    QStringLiteral("-x509"), QStringLiteral("-new")}
            + NewKey(name)
            + QStringList {QStringLiteral("-out"), Path(name + QStringLiteral(".crt")), QStringLiteral("-subj"),
                subject, QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-addext"),
                QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    }
    // Here -x509 goes with -CA and -CAkey, so the given CA signs in a single step, without the
    // index and serial files used for clients. The subject is the same for each server; `san` is
    // what says which hosts it is good for.
    void MakeServer(const QString &name, const QString &ca, const QString &san)
    {
        Openssl(QStringList {QStringLiteral("req"), QStringLiteral("-config"), Path(QStringLiteral("req.cnf")),
                    QStringLiteral("-x509"), QStringLiteral("-new")}
            + NewKey(name)
            + QStringList {QStringLiteral("-out"), Path(name + QStringLiteral(".crt")), QStringLiteral("-subj"),
                QStringLiteral("/CN=servidor"), QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-CA"),
                Path(ca + QStringLiteral(".crt")), QStringLiteral("-CAkey"), Path(ca + QStringLiteral(".key")),
                QStringLiteral("-addext"), QStringLiteral("basicConstraints=CA:FALSE"), QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=") + san});
    }
    // Works in two steps, a request and then its signing by "ca", because the ca command accepts
    // explicit start and end dates. That makes it possible to issue a certificate that has already
    // expired.
    void MakeClient(const QString &name, const QString &subject, bool expired)
    {
        Openssl(QStringList {QStringLiteral("req"), QStringLiteral("-config"), Path(QStringLiteral("req.cnf")),
                    QStringLiteral("-new")}
            + NewKey(name)
            + QStringList {
                QStringLiteral("-out"), Path(name + QStringLiteral(".csr")), QStringLiteral("-subj"), subject});
        QStringList args {QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-notext"),
            QStringLiteral("-config"), Path(QStringLiteral("ca.cnf")), QStringLiteral("-cert"),
            Path(QStringLiteral("ca.crt")), QStringLiteral("-keyfile"), Path(QStringLiteral("ca.key")),
            QStringLiteral("-in"), Path(name + QStringLiteral(".csr")), QStringLiteral("-out"),
            Path(name + QStringLiteral(".crt"))};
        // The expired certificate is valid from 1 January 2020 to 1 January 2021, whatever day the
        // tests run. The others last 365 days from the moment they are made.
        if (expired)
            args << QStringLiteral("-startdate") << QStringLiteral("20200101000000Z") << QStringLiteral("-enddate")
                 << QStringLiteral("20210101000000Z");
        else
            args << QStringLiteral("-days") << QStringLiteral("365");
        Openssl(args);
    }
    // Packs name.crt and name.key into one file. An empty `password` gives the argument "pass:",
    // which means an empty password, so openssl does not stop to ask for one.
    void Pkcs12(const QString &name, const QString &file, const QString &password, bool legacy)
    {
        QStringList args {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"),
            Path(name + QStringLiteral(".crt")), QStringLiteral("-inkey"), Path(name + QStringLiteral(".key")),
            QStringLiteral("-out"), Path(file), QStringLiteral("-passout"), QStringLiteral("pass:") + password};
        // Uses the older encryption algorithms, which gives the library a second kind of PKCS#12
        // file to read with the same certificate and key.
        if (legacy)
            args << QStringLiteral("-legacy");
        Openssl(args);
    }

    QString m_dir;
};

// One PKI for the whole test program, made on first use (the openssl runs
// take a while), with the fake servers reached directly whatever proxy the
// machine has.
inline const TestPki &SharedTestPki()
{
    // The folder is static because the files must outlast the call: it is removed only when the
    // program ends. The initialiser below runs once, on the first call, and later calls get the
    // same object.
    static QTemporaryDir dir;
    static const TestPki *pki = [] {
        // Both spellings are set because programs differ in which one they read.
        qputenv("no_proxy", "*");
        qputenv("NO_PROXY", "*");
        auto *made = new TestPki(dir.path());
        made->Create();
        return made;
    }();
    return *pki;
}

// One recorded request of the fake agency.
struct TRecordedRequest {
    // The request as it was recorded, byte for byte; empty if its file could not be read.
    QByteArray raw;
    // This is a path and not the content, so it can be passed straight to ValidatesAgainst.
    QString bodyFile; // the body element as a document of its own
    QJsonObject info; // path, soapAction, contentType, clientCertificate
};

// The fake agency (tests/taxlib/fake_agency.py) as a child process, or
// another stub that takes its arguments and records alike.
class FakeAgency {
public:
    struct Options {
        QString program = QStringLiteral("/tests/taxlib/fake_agency.py"); // under the source folder
        // The base name of a pair made by TestPki::Create: "untrusted", for example, selects
        // untrusted.crt and untrusted.key.
        QString serverCert = QStringLiteral("server");
        // When true, the agency is given the test CA to check client certificates with; when
        // false, it is started with --no-client-cert.
        bool clientCertificate = true;
        bool acceptExpired = true;
    };

    // Writes the replies as a JSON array in the order given, starts the agency and blocks until
    // its port is known. A failed start raises nothing here: Port() stays 0, so a test should
    // check it before using Host().
    FakeAgency(const TestPki &pki, const QString &folder, const QList<QJsonObject> &replies, const Options &options)
        : m_record(folder + QStringLiteral("/recorded"))
    {
        QDir().mkpath(folder);
        QJsonArray list;
        for (const QJsonObject &r : replies)
            list.append(r);
        const QString script = folder + QStringLiteral("/replies.json");
        WriteFileBytes(script, QJsonDocument(list).toJson());
        QStringList args {SourceDir() + options.program, QStringLiteral("--cert"),
            pki.Path(options.serverCert + QStringLiteral(".crt")), QStringLiteral("--key"),
            pki.Path(options.serverCert + QStringLiteral(".key")), QStringLiteral("--script"), script,
            QStringLiteral("--record"), m_record};
        if (options.clientCertificate)
            args << QStringLiteral("--client-ca") << pki.Path(QStringLiteral("ca.crt"));
        else
            args << QStringLiteral("--no-client-cert");
        if (options.acceptExpired)
            args << QStringLiteral("--accept-expired");
        // The agency's errors go to the test's own error output, where they can be seen, and its
        // standard output is left for the port line.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"), args);
        // Python's start and the key loading can take long on a loaded
        // machine: wait for the port line until the agency exits or two
        // minutes pass.
        const QDeadlineTimer deadline(120000);
        while (m_port == 0 && !deadline.hasExpired()) {
            // Lines already in the buffer are taken before waiting, as waitForReadyRead only
            // reports new data. It returns false when the process ends or the time runs out, and
            // that leaves the loop. A half-received line just leads to another wait.
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
                break;
            while (m_port == 0 && m_process.canReadLine()) {
                // Lines other than the port's are skipped. From "PORT 40123" the text after the
                // first five characters gives 40123.
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("PORT "))
                    m_port = line.mid(5).toInt();
            }
        }
    }
    // Waiting after the kill lets the process end before m_process is destroyed; Qt warns when a
    // QProcess goes away with its program still running.
    ~FakeAgency()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    int Port() const { return m_port; }
    // In the form that WriteTributorIni takes. It uses the address and not a name because "server"
    // and "untrusted" are issued for 127.0.0.1.
    QString Host() const { return QStringLiteral("127.0.0.1:") + QString::number(m_port); }

    // Reads the record folder afresh on each call, so call it after the requests have been made.
    // The files are numbered from 001 with three digits, and the first number without a .json file
    // ends the list.
    QList<TRecordedRequest> Requests() const
    {
        QList<TRecordedRequest> result;
        for (int i = 1;; ++i) {
            const QString stem = m_record + u'/' + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            if (!QFile::exists(stem + QStringLiteral(".json")))
                break;
            TRecordedRequest r;
            r.raw = ReadFileBytes(stem + QStringLiteral(".request.xml"));
            r.bodyFile = stem + QStringLiteral(".body.xml");
            r.info = QJsonDocument::fromJson(ReadFileBytes(stem + QStringLiteral(".json"))).object();
            result.append(r);
        }
        return result;
    }

private:
    QProcess m_process;
    QString m_record;
    int m_port = 0;
};

// One element for the `replies` of FakeAgency. The body is passed as it is, so a SOAP answer has
// to be wrapped with Envelope or Fault first.
inline QJsonObject Reply(const QString &body, int status = 200)
{
    return QJsonObject {{QStringLiteral("status"), status}, {QStringLiteral("body"), body}};
}

// `body` is inserted without escaping, so it must be well-formed XML that declares its own
// namespaces; only the prefix env is declared around it.
inline QString Envelope(const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body>")
        + body + QStringLiteral("</env:Body></env:Envelope>");
}

// The result is already a whole document and must not go through Envelope again. `text` is not
// escaped, so an ampersand or a less-than sign in it has to be given as an entity.
inline QString Fault(const QString &text)
{
    return Envelope(QStringLiteral("<env:Fault><faultcode>env:Server</faultcode><faultstring>") + text
        + QStringLiteral("</faultstring></env:Fault>"));
}

// Points the library's settings (TALVO/Tributor.ini under XDG_CONFIG_HOME) at
// the given hosts, CA file and store.
inline void WriteTributorIni(
    const QString &configHome, const QString &host, const QString &caFile, const QString &store)
{
    QDir().mkpath(configHome + QStringLiteral("/TALVO"));
    // The three server keys get the same host, so one fake agency answers whichever of them the
    // library uses. The host must carry the port, as FakeAgency::Host() gives it, so the agency
    // has to be started first.
    WriteFileBytes(configHome + QStringLiteral("/TALVO/Tributor.ini"),
        "[Servidores]\nSIIPruebas=" + host.toUtf8() + "\nSIIProduccion=" + host.toUtf8() + "\nUE=" + host.toUtf8()
            + "\n[Certificados]\nAutoridadesAdicionales=" + caFile.toUtf8() + "\nAlmacen=" + store.toUtf8() + "\n");
    // Changes the folder for the whole process until the next call, so a test that needs other
    // settings has to write its own and not count on the default.
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    // The fake agency is reached directly, whatever proxy the machine has.
    qputenv("no_proxy", "*");
    qputenv("NO_PROXY", "*");
}

} // namespace talvo::testing
