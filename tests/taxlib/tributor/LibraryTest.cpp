// libTributor.so seen from outside: its exported names, the version check and
// the call frame of every export, loaded next to a linked copy of the same
// code.

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <dlfcn.h>

#include "platform/dataset/client/ClientDataSet.h"
#include "taxlib/ShortString.h"
#include "taxlib/Tributor.h"
#include "tests/taxlib/tributor/TributorFixture.h"

using namespace talvo;
using namespace talvo::testing;
using talvo::tributor::MakeShortString;
using talvo::tributor::ReadShortString;

namespace {

// The order carries no meaning, since the list is only turned into a set and compared with what
// the library exports. An entry point added to or dropped from the library has to be changed here
// too, because the comparison fails in both directions.
const QStringList ExportNames {QStringLiteral("Init"), QStringLiteral("ValidarNIF"), QStringLiteral("ValidarNIF_IVA"),
    QStringLiteral("LRFacturasEmitidas"), QStringLiteral("LRFacturasEmitidasConsulta"),
    QStringLiteral("LRFacturasRecibidas"), QStringLiteral("LRFacturasRecibidasConsulta"),
    QStringLiteral("LRCobrosMetalico"), QStringLiteral("LRCobrosMetalicoConsulta"), QStringLiteral("LRCobrosEmitidas"),
    QStringLiteral("LRCobrosEmitidasConsulta"), QStringLiteral("LRPagosRecibidas"),
    QStringLiteral("LRPagosRecibidasConsulta")};

// The library, loaded once for the whole run as the program does.
void *Library()
{
    // The static local makes dlopen run on the first call only, and a failed load is remembered as
    // null in the same way. RTLD_NOW resolves every function at load, so an unresolved one shows
    // up here and not in the middle of a later test. RTLD_LOCAL keeps the library's symbols out of
    // the lookup of objects loaded afterwards. The handle is not closed, so pointers taken from it
    // stay valid until the program ends.
    static void *handle = dlopen(TRIBUTOR_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// F must be the function pointer type that matches the named export: dlsym returns a bare address,
// so a wrong type compiles and breaks only at the call. The result is null both when the library
// did not load and when the name is not exported, so callers compare it with null before calling.
template<class F> F Export(const char *name)
{
    void *handle = Library();
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

// A buffer full of garbage, to see that the library empties it.
tributor::TShortStringBuffer DirtyBuffer()
{
    // The first byte is the length, here 13, and the text follows it. An export that returned
    // without writing to the buffer would therefore be read as this text, and a check for an empty
    // string would fail.
    return MakeShortString(QStringLiteral("basura previa"));
}

} // namespace

// Reads the dynamic symbol table with nm, so it sees what the linker really exported and not what
// the header declares.
TEST(TributorLibraryTest, ExportsExactlyTheThirteenEntryPoints)
{
    QByteArray out;
    ASSERT_EQ(
        RunTool(QStringLiteral("nm"),
            {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(TRIBUTOR_LIBRARY_FILE)}, &out),
        0)
        << out.toStdString();
    QSet<QString> names;
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // A defined symbol is printed as address, type and name, so a line such as
        // "0000000000001139 T Init" gives three parts and the name is the last. The empty piece
        // after the final line break gives one part and is passed over.
        if (parts.size() == 3)
            names.insert(QString::fromLatin1(parts[2]));
    }
    // Equality of sets catches a missing entry point as well as an internal symbol that became
    // visible by accident.
    EXPECT_EQ(names, QSet<QString>(ExportNames.begin(), ExportNames.end()));

    // Nothing of the database, the framework or the program is needed.
    ASSERT_EQ(RunTool(QStringLiteral("ldd"), {QStringLiteral(TRIBUTOR_LIBRARY_FILE)}, &out), 0);
    // ldd also lists the dependencies of dependencies, so a library pulled in indirectly is caught
    // as well.
    EXPECT_FALSE(out.contains("libQt6Sql")) << out.toStdString();
    EXPECT_FALSE(out.contains("libpq")) << out.toStdString();
    EXPECT_FALSE(out.contains("talvo")) << out.toStdString();
}

TEST(TributorLibraryTest, InitAcceptsOnlyVersionOnePointFive)
{
    ASSERT_NE(Library(), nullptr) << dlerror();
    auto init = Export<TributorInitFunc>("Init");
    ASSERT_NE(init, nullptr);
    // Near misses of the one accepted text. "1.50" is the same number and is still refused, so
    // versions compare as text; a prefix, a decimal comma and a leading blank are not forgiven
    // either.
    const struct {
        const char *version;
        uint8_t expected;
    } cases[] = {{"1.5", 1}, {"1.50", 0}, {"1.", 0}, {"", 0}, {"1,5", 0}, {" 1.5", 0}, {"1.4", 0}};
    for (const auto &c : cases) {
        const auto version = MakeShortString(QString::fromLatin1(c.version));
        EXPECT_EQ(init(version.data()), c.expected) << c.version;
    }
    // A null version is answered with 0, like a wrong one, and must not crash the caller.
    EXPECT_EQ(init(nullptr), 0);
}

// Loaded next to a linked copy of the client data set, both work on their own.
TEST(TributorLibraryTest, CoexistsWithTheProgramsCopyOfTheSharedCode)
{
    ASSERT_NE(Library(), nullptr);
    // Built before the call into the library and destroyed after it, so the linked copy is
    // constructed and torn down while the library's own copy is loaded and in use.
    dataset::ClientDataSet local;
    auto init = Export<TributorInitFunc>("Init");
    const auto version = MakeShortString(QStringLiteral("1.5"));
    EXPECT_EQ(init(version.data()), 1);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own and, through the
// base, the certificates, the folder and the fake agency.
class TributorFrameTest : public TributorFixture { };

// Kinds outside an export's table: "not accepted", no error, no traffic, the
// exchange file untouched.
TEST_F(TributorFrameTest, UnknownKindsReturnNotAcceptedWithoutTraffic)
{
    // The reply is there only so that a stray request would get an answer. What proves that
    // nothing was sent is the empty request list at the end.
    FakeAgency &agency = StartAgency({Reply(Fault(QStringLiteral("no debería llamarse")))});
    const QString file = Path(QStringLiteral("SII_intercambio.tmp"));
    // Control bytes among the text make sure that the comparison is of raw bytes.
    const QByteArray content = "contenido del programa \x01\x02 sin tocar";
    WriteFileBytes(file, content);
    // The accepted kinds differ by export: 3 is already unknown for the invoices, while the cash
    // export is tried with 4 and the collections with 1. 255 is the largest value the parameter
    // can hold. Kind 0 is left out because it does reach the service, as the next test shows.
    const struct {
        const char *name;
        uint8_t kind;
    } cases[]
        = {{"LRFacturasEmitidas", 3}, {"LRFacturasEmitidas", 255}, {"LRFacturasRecibidas", 3}, {"LRCobrosMetalico", 4},
            {"LRCobrosEmitidas", 1}, {"LRCobrosEmitidas", 2}, {"LRPagosRecibidas", 1}, {"LRPagosRecibidas", 255}};
    const auto nif = MakeShortString(QStringLiteral("B12345678"));
    const auto name = MakeShortString(QStringLiteral("EMPRESA PRUEBAS SL"));
    const auto cert = MakeShortString(Pki().Path(QStringLiteral("client.p12")));
    const auto pass = MakeShortString(QString::fromLatin1(TestPki::Password));
    const auto path = MakeShortString(file);
    for (const auto &c : cases) {
        auto send = Export<TributorSendFunc>(c.name);
        ASSERT_NE(send, nullptr) << c.name;
        // A fresh dirty buffer for each call; one reused from the previous round would already be
        // empty and prove nothing.
        auto error = DirtyBuffer();
        EXPECT_EQ(send(c.kind, nif.data(), name.data(), cert.data(), pass.data(), path.data(), 1, error.data()), 2)
            << c.name << " " << int(c.kind);
        // The result 2 alone does not tell an unknown kind from a failed sending, which returns 2
        // as well in the next test. The length byte does: it is 0 here and not there.
        EXPECT_EQ(error[0], 0) << c.name << " " << int(c.kind) << ": " << ReadShortString(error.data()).toStdString();
        // Compared inside the loop so that a failure names the export that touched the file.
        EXPECT_EQ(ReadFileBytes(file), content) << c.name;
    }
    // One agency serves the whole loop, so this single check covers every call made above.
    EXPECT_TRUE(agency.Requests().isEmpty());
}

// The cash and the collections and payments exports run their services: an
// exchange file they cannot read fails before any traffic and stays as it
// was; the payments query fails on its filter before sending.
TEST_F(TributorFrameTest, CashAndPaymentExportsRefuseBeforeTraffic)
{
    FakeAgency &agency = StartAgency({Reply(Fault(QStringLiteral("no debería llamarse")))});
    const QString file = Path(QStringLiteral("SII_intercambio.tmp"));
    WriteFileBytes(file, "fichero");
    const auto empty = MakeShortString(QString());
    const auto path = MakeShortString(file);
    for (const char *name : {"LRCobrosMetalico", "LRCobrosEmitidas", "LRPagosRecibidas"}) {
        SCOPED_TRACE(name);
        auto send = Export<TributorSendFunc>(name);
        auto error = DirtyBuffer();
        // Kind 0 gets past the table and into the service, so the same result 2 now comes with a
        // text in the error buffer.
        EXPECT_EQ(send(0, empty.data(), empty.data(), empty.data(), empty.data(), path.data(), 1, error.data()), 2);
        EXPECT_FALSE(ReadShortString(error.data()).isEmpty());
        // The check before this one would accept any text; this one rules out an answer that
        // merely says the service is not available.
        EXPECT_FALSE(ReadShortString(error.data()).contains(QStringLiteral("no disponible")));
    }

    auto pagos = Export<TributorQueryPagosFunc>("LRPagosRecibidasConsulta");
    // Apart from the file path this is the only text with content, and a country without the rest
    // of the identification is what the filter rejects.
    const auto pais = MakeShortString(QStringLiteral("FR"));
    auto error = DirtyBuffer();
    // The query reports its failure with 0, where the sending exports above return 2, so a caller
    // cannot use one test of the result for both families.
    EXPECT_EQ(pagos(empty.data(), empty.data(), empty.data(), empty.data(), path.data(), empty.data(), 46000.5,
                  empty.data(), empty.data(), pais.data(), empty.data(), empty.data(), 1, error.data()),
        0);
    EXPECT_EQ(ReadShortString(error.data()), QStringLiteral("Tipo de Identificacion Incorrecto"));
    // Checked after the three sendings and the query, so it holds for all four calls.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("fichero"));
    EXPECT_TRUE(agency.Requests().isEmpty());
}

// The NIF check through the export: request and answers valid against the
// agency's schemas, the company's certificate presented.
TEST_F(TributorFrameTest, ValidarNIFAnswers)
{
    // The result is 1 as soon as one entry is identified, and the name is that of the last
    // identified entry: with PRIMERA, OTRA (not identified) and ULTIMA it ends as ULTIMA, and OTRA
    // neither clears nor replaces it. "NO IDENTIFICADO" contains the accepted word, so the
    // comparison has to take in the whole text and ignore only case. An empty outcome counts as
    // not identified.
    const struct {
        const char *title;
        QString answer;
        uint8_t result;
        QString name;
        QString error;
    } cases[] = {
        {"identified, written differently",
            Envelope(VNifAnswer({{"B12345678", "EMPRESA DE PRUEBAS, S.L.", "IDENTIFICADO"}})), 1,
            QStringLiteral("EMPRESA DE PRUEBAS, S.L."), QString()},
        {"identified ignoring case", Envelope(VNifAnswer({{"B12345678", "EMPRESA", "Identificado"}})), 1,
            QStringLiteral("EMPRESA"), QString()},
        {"not identified", Envelope(VNifAnswer({{"B12345678", "EMPRESA", "NO IDENTIFICADO"}})), 0, QString(),
            QString()},
        {"empty result", Envelope(VNifAnswer({{"B12345678", "EMPRESA", ""}})), 0, QString(), QString()},
        {"last identified name stays",
            Envelope(VNifAnswer({{"B12345678", "PRIMERA", "IDENTIFICADO"}, {"B12345678", "OTRA", "NO IDENTIFICADO"},
                {"B12345678", "ULTIMA", "IDENTIFICADO"}})),
            1, QStringLiteral("ULTIMA"), QString()},
        {"fault", Fault(QStringLiteral("Codigo[4102].El XML no esta bien formado")), 0, QString(),
            QStringLiteral(
                "Error llamando al Servicio de hacienda para Validar un NIF Codigo[4102].El XML no esta bien "
                "formado")},
    };
    auto check = Export<TributorCheckFunc>("ValidarNIF");
    ASSERT_NE(check, nullptr);
    const QString entSchema = StandardsDir() + QStringLiteral("/aeat-vnif/VNifV2Ent.xsd");
    const QString salSchema = StandardsDir() + QStringLiteral("/aeat-vnif/VNifV2Sal.xsd");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Each round replaces the agency, so its request list starts empty and the count of one
        // below is exact. The expected error also picks the HTTP status: the fault travels with
        // 500, the other answers with 200.
        FakeAgency &agency = StartAgency({Reply(c.answer, c.error.isEmpty() ? 200 : 500)});
        const auto nif = MakeShortString(QStringLiteral("B12345678"));
        // The ampersand has to be escaped in the XML and the accented letter encoded, and both are
        // looked for in the recorded body below.
        const auto name = MakeShortString(QStringLiteral("Empresa Pruebas & Cía"));
        const auto titular = MakeShortString(QStringLiteral("B12345678"));
        const auto cert = MakeShortString(Pki().Path(QStringLiteral("client.p12")));
        const auto pass = MakeShortString(QString::fromLatin1(TestPki::Password));
        auto nameOut = DirtyBuffer();
        auto error = DirtyBuffer();
        EXPECT_EQ(
            check(nif.data(), name.data(), titular.data(), cert.data(), pass.data(), nameOut.data(), error.data()),
            c.result);
        // When nobody is identified the buffer must come back empty, which an untouched dirty
        // buffer would not.
        EXPECT_EQ(ReadShortString(nameOut.data()), c.name);
        EXPECT_EQ(ReadShortString(error.data()), c.error);

        const QList<TRecordedRequest> requests = agency.Requests();
        // An ASSERT, since the first element is read right after it; a failure here leaves the
        // test and skips the remaining cases.
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].info.value("path").toString(), QStringLiteral("/wlpl/BURT-JDIT/ws/VNifV2SOAP"));
        // The expected value is two quote characters: the header is sent, with an empty action in
        // quotes.
        EXPECT_EQ(requests[0].info.value("soapAction").toString(), QStringLiteral("\"\""));
        EXPECT_EQ(requests[0].info.value("clientCertificate").toString(), QStringLiteral("EMPRESA PRUEBAS SL"));
        QByteArray detail;
        EXPECT_TRUE(ValidatesAgainst(requests[0].bodyFile, entSchema, &detail)) << detail.toStdString();
        EXPECT_TRUE(ReadFileBytes(requests[0].bodyFile).contains("Empresa Pruebas &amp; Cía"));
        // A fault is not a document of the answer schema, so only the other answers are validated.
        if (c.error.isEmpty()) {
            const QString answerFile = Path(QStringLiteral("answer.xml"));
            // The schema describes what is inside the body and not the envelope. The first section
            // keeps what follows the opening tag and the second what precedes the closing one. The
            // piece stands on its own as XML because the answer declares its namespace on its own
            // root element.
            const QString body
                = c.answer.section(QStringLiteral("<env:Body>"), 1).section(QStringLiteral("</env:Body>"), 0, 0);
            WriteFileBytes(answerFile, body.toUtf8());
            EXPECT_TRUE(ValidatesAgainst(answerFile, salSchema, &detail)) << detail.toStdString();
        }
    }
}

TEST_F(TributorFrameTest, ValidarNIF_IVAAnswers)
{
    // The first two characters go as the country and the rest as the number, so "DE123456789"
    // becomes DE and 123456789, while "X" gives country X and an empty number. The name "---" that
    // comes with an invalid number is returned as empty. A fault arrives with its bare text,
    // without the sentence ValidarNIF puts in front of it.
    const struct {
        const char *title;
        QString number;
        QString answer;
        uint8_t result;
        QString name;
        QString error;
        QString country;
        QString vat;
    } cases[] = {
        {"valid", QStringLiteral("DE123456789"), Envelope(CheckVatAnswer("DE", "123456789", true, "ACME GMBH")), 1,
            QStringLiteral("ACME GMBH"), QString(), QStringLiteral("DE"), QStringLiteral("123456789")},
        {"invalid", QStringLiteral("FR00000000000"), Envelope(CheckVatAnswer("FR", "00000000000", false, "---")), 0,
            QString(), QString(), QStringLiteral("FR"), QStringLiteral("00000000000")},
        {"fault unwrapped", QStringLiteral("IT12345678901"), Fault(QStringLiteral("MS_UNAVAILABLE")), 0, QString(),
            QStringLiteral("MS_UNAVAILABLE"), QStringLiteral("IT"), QStringLiteral("12345678901")},
        {"one character", QStringLiteral("X"), Fault(QStringLiteral("INVALID_INPUT")), 0, QString(),
            QStringLiteral("INVALID_INPUT"), QStringLiteral("X"), QString()},
    };
    auto check = Export<TributorCheckFunc>("ValidarNIF_IVA");
    ASSERT_NE(check, nullptr);
    // One schema describes both the request and the answer here, unlike the pair of files
    // ValidarNIF needs.
    const QString schema = ExtractViesSchema(m_dir.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        FakeAgency::Options options;
        options.clientCertificate = false;
        FakeAgency &agency = StartAgency({Reply(c.answer, c.error.isEmpty() ? 200 : 500)}, options);
        const auto nif = MakeShortString(c.number);
        // Passed because both checks share one signature; it must not appear in the request, which
        // is verified below.
        const auto name = MakeShortString(QStringLiteral("nombre que no se envía"));
        const auto titular = MakeShortString(QStringLiteral("B12345678"));
        const auto cert = MakeShortString(Pki().Path(QStringLiteral("client.p12")));
        const auto pass = MakeShortString(QString::fromLatin1(TestPki::Password));
        auto nameOut = DirtyBuffer();
        auto error = DirtyBuffer();
        EXPECT_EQ(
            check(nif.data(), name.data(), titular.data(), cert.data(), pass.data(), nameOut.data(), error.data()),
            c.result);
        EXPECT_EQ(ReadShortString(nameOut.data()), c.name);
        EXPECT_EQ(ReadShortString(error.data()), c.error);

        const QList<TRecordedRequest> requests = agency.Requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].info.value("path").toString(),
            QStringLiteral("/taxation_customs/vies/services/checkVatService"));
        // The export is handed a certificate and its password like ValidarNIF, yet must not
        // present it to this service.
        EXPECT_EQ(requests[0].info.value("clientCertificate").toString(), QString());
        const QByteArray body = ReadFileBytes(requests[0].bodyFile);
        QByteArray detail;
        EXPECT_TRUE(ValidatesAgainst(requests[0].bodyFile, schema, &detail)) << detail.toStdString();
        // The search starts at the element's local name, so it matches whatever namespace prefix
        // the request uses.
        EXPECT_TRUE(body.contains(QByteArray("countryCode>" + c.country.toUtf8() + "<"))) << body.toStdString();
        // The second form is for the case of one character, where the empty number may be written
        // as a self-closing element.
        EXPECT_TRUE(body.contains(QByteArray("vatNumber>" + c.vat.toUtf8() + "<"))
            || (c.vat.isEmpty() && body.contains("vatNumber />")))
            << body.toStdString();
        // The searched piece stops before the accented word, so the check does not depend on how
        // the body is encoded.
        EXPECT_FALSE(body.contains("nombre que no")) << body.toStdString();
        if (c.error.isEmpty()) {
            const QString answerFile = Path(QStringLiteral("answer.xml"));
            WriteFileBytes(answerFile,
                c.answer.section(QStringLiteral("<env:Body>"), 1)
                    .section(QStringLiteral("</env:Body>"), 0, 0)
                    .toUtf8());
            EXPECT_TRUE(ValidatesAgainst(answerFile, schema, &detail)) << detail.toStdString();
        }
    }
}

// A certificate error longer than a short string arrives cut at 255 bytes,
// never in the middle of a character, and nothing is sent.
TEST_F(TributorFrameTest, LongErrorIsCutAtWholeCharacters)
{
    FakeAgency &agency = StartAgency({Reply(Envelope(VNifAnswer({{"B12345678", "X", "IDENTIFICADO"}})))});
    // 200 bytes of path with two-byte letters placed so that byte 255 falls
    // inside one of them.
    QString certificate = m_dir.path() + QStringLiteral("/certificados/");
    // Filling up to 150 bytes makes the length independent of where the temporary folder lies. The
    // 40 letters add 80 bytes and the extension 4, so the path has 234 bytes and still fits whole
    // into the short string that carries it in.
    while (certificate.toUtf8().size() < 150)
        certificate += u'x';
    certificate += QString(40, QChar(0x00F1)) + QStringLiteral(".p12");
    // The uncut message: 59 bytes of sentence, 30 of certificate error, 234 of path and the final
    // carriage return, 324 in all.
    const QString full = QStringLiteral("Error llamando al Servicio de hacienda para Validar un NIF ")
        + QStringLiteral("CERTIFICATE ERROR (OpenSSL) - ") + certificate + u'\r';
    // Guards the test itself: a message that fitted would pass the checks below without being cut.
    ASSERT_GT(full.toUtf8().size(), 255);

    auto check = Export<TributorCheckFunc>("ValidarNIF");
    const auto nif = MakeShortString(QStringLiteral("B12345678"));
    const auto titular = MakeShortString(QStringLiteral("B12345678"));
    const auto cert = MakeShortString(certificate);
    const auto pass = MakeShortString(QStringLiteral("x"));
    auto nameOut = DirtyBuffer();
    auto error = DirtyBuffer();
    EXPECT_EQ(check(nif.data(), nif.data(), titular.data(), cert.data(), pass.data(), nameOut.data(), error.data()), 0);
    // Built from the length byte and the bytes after it, not through ReadShortString, so that the
    // raw end of the text can be examined.
    const QByteArray bytes(reinterpret_cast<const char *>(error.data() + 1), error[0]);
    EXPECT_LE(bytes.size(), 255);
    // Giving up a half-fitting letter of two bytes costs one byte at most, so anything under 254
    // would mean that too much was cut.
    EXPECT_GE(bytes.size(), 254);
    const QString text = QString::fromUtf8(bytes);
    // Half a letter would decode to the replacement character, which encodes back to three other
    // bytes, so the round trip would no longer match.
    EXPECT_EQ(text.toUtf8(), bytes) << "a character was split";
    // Only the tail may be lost; the start must match the uncut message exactly.
    EXPECT_TRUE(full.startsWith(text)) << text.toStdString();
    EXPECT_EQ(nameOut[0], 0);
    EXPECT_TRUE(agency.Requests().isEmpty());
}
