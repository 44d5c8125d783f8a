// The program's binding of libTributor.so: loading, version and entry-point
// checks, retries, and the call frame seen through the wrappers.

#include <QFileInfo>
#include <dlfcn.h>
#include <sys/stat.h>

#include "platform/core/MessageError.h"
#include "tax/SIIFiles.h"
#include "tax/TributorDLL.h"
#include "taxlib/ShortString.h"
#include "taxlib/Tributor.h"
#include "taxlib/exchange/dmCobrosSII.h"
#include "tests/taxlib/sii/SIITestSupport.h"

using namespace talvo;
using namespace talvo::testing;

namespace {

} // namespace

// The loaded library is state of the whole process, so each test begins and ends with it freed and
// installs the copy it wants in a folder of its own.
class TributorDLLTest : public TributorFixture {
protected:
    void SetUp() override
    {
        TributorFixture::SetUp();
        // Without this, a library loaded earlier in the process would serve the calls and the file
        // name set by the test would go unused.
        FreeTributorLibrary();
    }
    void TearDown() override { FreeTributorLibrary(); }

    // A folder of its own holding `source` as libTributor.so.
    QString Install(const char *source)
    {
        // The counter gives each install a new folder, lib1, lib2 and so on, so that several
        // libraries in one test keep the same file name without overwriting each other.
        const QString folder = Path(QStringLiteral("lib%1").arg(++m_installs));
        QDir().mkpath(folder);
        const QString target = folder + QStringLiteral("/libTributor.so");
        Replace(target, source);
        return target;
    }
    static void Replace(const QString &target, const char *source)
    {
        // QFile::copy does not overwrite an existing file, so the target goes first. Removing it
        // also means the copy is a new file, and a library still mapped from the earlier one is
        // not changed under the process.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(source), target));
    }

    QString Certificate() const { return Pki().Path(QStringLiteral("client.p12")); }
    int m_installs = 0;
};

TEST_F(TributorDLLTest, RefusedLibraries)
{
    // Each case fails at a later stage of loading: opening the file, checking its version, and
    // finding its functions.
    const struct {
        const char *title;
        const char *source; // nullptr: no file at all
        QString error;
    } cases[] = {
        {"missing", nullptr, QStringLiteral("Error Loading Library\": libTributor.so")},
        {"other interface version", TRIBUTOR_STUB_OLD_VERSION, QStringLiteral("Versión Incorrecta de libTributor.so")},
        {"an entry point missing", TRIBUTOR_STUB_WITHOUT_COBROS_METALICO,
            QStringLiteral("Error llamando funcion Externa: LRCobrosMetalico")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // The folder "nada" is not created, so the path leads to no file.
        const QString file = c.source ? Install(c.source) : Path(QStringLiteral("nada/libTributor.so"));
        SetTributorLibraryFileName(file);
        QString name;
        // Any wrapper would do, as the library is loaded on the first call. The arguments do not
        // matter, since the call ends before they are used.
        EXPECT_EQ(ErrorOf([&] {
            CallValidarNIF(QStringLiteral("B12345678"), QString(), QString(), QString(), QString(), name);
        }),
            c.error);
        // A library that opened but was then refused must not count as loaded, or the next call
        // would skip the checks.
        EXPECT_FALSE(TributorLibraryLoaded());
    }
}

// A refused load is retried on the next call: fixing the file is enough.
TEST_F(TributorDLLTest, RetrySucceedsOnceTheLibraryIsFixed)
{
    StartAgency({Reply(Fault(QStringLiteral("sin tráfico")))});
    const QString file = Install(TRIBUTOR_STUB_WITHOUT_COBROS_METALICO);
    SetTributorLibraryFileName(file);
    const QString exchange = Path(QStringLiteral("SII_1.tmp"));
    // A single letter is enough as content: kind 3 is outside the export's table, so the file is
    // not read as an exchange.
    WriteFileBytes(exchange, "x");
    // The function called is the one for issued invoices, yet the error names LRCobrosMetalico.
    // Loading looks up the entry points together and refuses the library if one is absent.
    EXPECT_EQ(ErrorOf([&] { CallLRFacturasEmitidas(3, QString(), QString(), QString(), QString(), exchange, true); }),
        QStringLiteral("Error llamando funcion Externa: LRCobrosMetalico"));
    // Put under the same path and without another SetTributorLibraryFileName, so success can come
    // only from trying the load again.
    Replace(file, TRIBUTOR_LIBRARY_FILE);
    uint8_t result = 0;
    EXPECT_EQ(ErrorOf([&] {
        result = CallLRFacturasEmitidas(3, QString(), QString(), QString(), QString(), exchange, true);
    }),
        QString());
    // The value 2 without an error is the library's own answer to an unknown kind, which proves
    // that the call reached it.
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(TributorLibraryLoaded());
    // Loaded once: the file is no longer needed.
    QFile::remove(file);
    // Kind 1 is already outside the table for collections, so this too is answered without
    // traffic. It shows that a different entry point works with the file gone.
    EXPECT_EQ(CallLRCobrosEmitidas(1, QString(), QString(), QString(), QString(), exchange, true), 2);
}

// Kinds outside an export's table: 2, no error, the file as the program wrote
// it, nothing sent.
TEST_F(TributorDLLTest, KindsOutsideTheTable)
{
    // The reply is there only in case a request is sent; the check at the end expects none.
    FakeAgency &agency = StartAgency({Reply(Fault(QStringLiteral("sin tráfico")))});
    SetTributorLibraryFileName(Install(TRIBUTOR_LIBRARY_FILE));
    const QString exchange = NewSIITempFileName();
    const QByteArray content = "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"/>";
    WriteFileBytes(exchange, content);
    using Wrapper = uint8_t (*)(
        uint8_t, const QString &, const QString &, const QString &, const QString &, const QString &, bool);
    // These wrappers share one signature, so a single table of function pointers can cover them.
    const struct {
        const char *title;
        Wrapper call;
        // The invoice and cash exports know kinds 0 to 2, the collections and payments only 0, so
        // each case takes the first value outside; 255 is the largest the type can hold.
        uint8_t kind;
    } cases[] = {
        {"issued invoices, 3", CallLRFacturasEmitidas, 3},
        {"issued invoices, 255", CallLRFacturasEmitidas, 255},
        {"received invoices, 3", CallLRFacturasRecibidas, 3},
        {"cash collections, 3", CallLRCobrosMetalico, 3},
        {"collections of issued invoices, 1", CallLRCobrosEmitidas, 1},
        {"payments of received invoices, 1", CallLRPagosRecibidas, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        uint8_t result = 0;
        EXPECT_EQ(ErrorOf([&] {
            // Company, certificate and password are usable, which leaves the kind as the one
            // reason for the result 2.
            result = c.call(c.kind, QStringLiteral("B12345678"), QStringLiteral("EMPRESA"), Certificate(),
                QString::fromLatin1(TestPki::Password), exchange, true);
        }),
            QString());
        EXPECT_EQ(result, 2);
        // Compared byte by byte, because reading the exchange and saving it again could keep the
        // data and still change the text.
        EXPECT_EQ(ReadFileBytes(exchange), content);
    }
    EXPECT_TRUE(agency.Requests().isEmpty());
    QFile::remove(exchange);
}

// The library's error text becomes the exception's text unchanged, also when
// it was cut at 255 bytes; a long company name reaches the agency cut too.
TEST_F(TributorDLLTest, ErrorsAndLongTexts)
{
    FakeAgency &agency = StartAgency({Reply(Envelope(VNifAnswer({{"B12345678", "EMPRESA", "IDENTIFICADO"}})))});
    SetTributorLibraryFileName(Install(TRIBUTOR_LIBRARY_FILE));

    const QString exchange = Path(QStringLiteral("SII_2.tmp"));
    // The row has a foreign identifier and a country code that does not exist, so the export fails
    // while it builds the message, before it connects.
    WriteExchange<TdmCobrosSII>(exchange,
        {{{"PeriodoEjercicio", 2026}, {"ContraParteNombre", QStringLiteral("CLIENTE")},
            {"ContraPartePais", QStringLiteral("XX")}, {"ContraParteTipoID", QStringLiteral("02")},
            {"ContraParteOtroID", QStringLiteral("X-1")}, {"ClaveOrigen", QStringLiteral("7")}}});
    // The text carries the country, the identifier, the name and the row's ClaveOrigen. The
    // {Clave:...} part at the end is the form from which SIIKeyInMessage takes the key.
    EXPECT_EQ(ErrorOf([&] { CallLRCobrosMetalico(0, QString(), QString(), QString(), QString(), exchange, true); }),
        QStringLiteral("País Desconocido: XX en XX - X-1 (CLIENTE) {Clave:7}"));

    QString certificate = Path(QStringLiteral("certificados/"));
    // Counts bytes, not characters: each é adds two in UTF-8, so a path that starts below 200
    // bytes ends at 200 or 201. It is long enough for the error that quotes it to pass 255 bytes.
    while (certificate.toUtf8().size() < 200)
        certificate += QStringLiteral("é");
    QString name;
    const QString error = ErrorOf([&] {
        CallValidarNIF(QStringLiteral("B12345678"), QStringLiteral("X"), QStringLiteral("B12345678"), certificate,
            QStringLiteral("clave"), name);
    });
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("Error llamando al Servicio de hacienda para Validar un NIF CERTIFICATE "
                                        "ERROR (OpenSSL) - ")))
        << error.toStdString();
    EXPECT_LE(error.toUtf8().size(), 255);
    // The cut falls between characters. If byte 255 would be the first half of an é, the text ends
    // at 254, hence the two accepted lengths.
    EXPECT_GE(error.toUtf8().size(), 254);
    // Half a character at the end would be decoded as the replacement character.
    EXPECT_FALSE(error.contains(QChar::ReplacementCharacter));
    // Neither an unknown country nor a certificate that cannot be opened gets as far as a request,
    // so the single reply is still there for the next call.
    EXPECT_TRUE(agency.Requests().isEmpty());

    // 300 characters, but 301 bytes in UTF-8, because Ñ takes two.
    QString longName(300, u'N');
    longName[0] = QChar(0x00D1);
    EXPECT_TRUE(CallValidarNIF(QStringLiteral("B12345678"), longName, QStringLiteral("B12345678"), Certificate(),
        QString::fromLatin1(TestPki::Password), name));
    // The name comes back from the agency's answer and not from the long text that was sent.
    EXPECT_EQ(name, QStringLiteral("EMPRESA"));
    const QList<TRecordedRequest> requests = agency.Requests();
    ASSERT_EQ(requests.size(), 1);
    const QByteArray body = ReadFileBytes(requests[0].bodyFile);
    // Searching for "Nombre>" finds the element whatever its namespace prefix; the 7 skips those
    // characters, and the cut at the next '<' leaves just the element's text.
    QByteArray sent = body.mid(body.indexOf("Nombre>") + 7);
    sent.truncate(sent.indexOf('<'));
    // What is left is Ñ in two bytes and 253 times N, which makes 255.
    EXPECT_EQ(sent.size(), 255);
    EXPECT_TRUE(sent.startsWith("\xC3\x91NNN"));
}

TEST(SIIFilesTest, TempFilesArePrivate)
{
    // Both files exist at the same time, so the second call has to find a name that is not taken.
    const QString a = NewSIITempFileName();
    const QString b = NewSIITempFileName();
    EXPECT_NE(a, b);
    for (const QString &file : {a, b}) {
        const QFileInfo info(file);
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("SII_")));
        // The file has already been created, empty, when its name is returned, so the name is
        // reserved and its mode can be checked below.
        EXPECT_EQ(info.size(), 0);
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(QFile::encodeName(info.path()).constData(), &st), 0);
        // The folder is checked as well, since someone able to write there could replace a file
        // whatever the mode of the file itself.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_TRUE(info.path().startsWith(QDir::tempPath()));
        QFile::remove(file);
    }
    EXPECT_EQ(SIIActionName(0), QStringLiteral("Alta"));
    EXPECT_EQ(SIIActionName(1), QStringLiteral("Modificación"));
    EXPECT_EQ(SIIActionName(2), QStringLiteral("Anulación"));
    EXPECT_EQ(SIIActionName(3), QStringLiteral("Consulta"));
}

// A folder of that name that others can enter is not used.
TEST(SIIFilesTest, RefusesASharedFolder)
{
    QTemporaryDir tmp;
    const QByteArray old = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toUtf8());
    // Built as the program builds it, from the effective user's number. With a different name the
    // program would make a folder of its own and the refusal would not be tested.
    const QString folder = tmp.path() + QStringLiteral("/talvo-") + QString::number(::geteuid());
    QDir().mkpath(folder);
    // Set explicitly, because the mode mkpath gives depends on the process's umask.
    QFile::setPermissions(folder,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther | QFile::ExeOther
            | QFile::ReadOther);
    try {
        NewSIITempFileName();
        // Records the failure without leaving the test, so TMPDIR is still restored below.
        ADD_FAILURE() << "a shared folder was used";
    } catch (const MessageError &e) {
        // Only the start is compared, which leaves the rest of the message free to give details.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("GetTempFileName API failed. ")));
    }
    qputenv("TMPDIR", old);
}

// The invoice books end to end: the program's wrappers, the library, the
// fake agency and the exchange file.
TEST_F(TributorDLLTest, InvoiceBooksEndToEnd)
{
    const QJsonObject accepted {{QStringLiteral("respuesta"), QJsonObject {}}};
    // An answer in which the one line sent is marked incorrect, with a code and a description.
    const QJsonObject refused {{QStringLiteral("respuesta"),
        QJsonObject {{QStringLiteral("lineas"),
            QJsonArray {
                QJsonObject {{QStringLiteral("estado"), QStringLiteral("Incorrecto")}, {QStringLiteral("codigo"), 3000},
                    {QStringLiteral("descripcion"), QStringLiteral("Factura no existe")}}}}}}};
    QueryRecord recibida;
    recibida.num = QStringLiteral("P-1");
    recibida.fecha = QStringLiteral("01-03-2026");
    // For a received invoice the issuer is also the counterparty, so both take the same number.
    recibida.emisorNIF = recibida.contraNIF = QStringLiteral("A11111111");
    recibida.desglose = QStringLiteral("<sii:DesgloseIVA>")
        + DetallesIVA({{QStringLiteral("100.00"), QStringLiteral("21.00"), QStringLiteral("21.00")}}, "CuotaSoportada")
        + QStringLiteral("</sii:DesgloseIVA>");
    // The replies are used up in the order of the calls below: three sends, the query without data
    // and the query with one invoice. Adding or moving a call means changing this list too.
    FakeAgency &agency = StartAgency(
        {accepted, accepted, refused, Reply(Envelope(QueryPage(false, QStringLiteral("03"), false, {}, true))),
            Reply(Envelope(QueryPage(true, QStringLiteral("03"), false, {recibida})))});
    SetTributorLibraryFileName(Install(TRIBUTOR_LIBRARY_FILE));

    const QString exchange = NewSIITempFileName();
    WriteExchange<TdmFrasEmitidasSII>(exchange,
        {{{"PeriodoEjercicio", 2026}, {"PeriodoMes", 3}, {"NumFra", QStringLiteral("E-1")},
            {"FechaExpedicion", QDate(2026, 3, 1)}, {"TipoFra", QStringLiteral("F1")},
            {"Regimen", QStringLiteral("01")}, {"TipoAplicacionIVA", QVariant(0)},
            {"DescripcionOperacion", QStringLiteral("Venta")}, {"ContraParteNombre", QStringLiteral("CLIENTE SA")},
            {"ContraParteNIF", QStringLiteral("A11111111")}, {"ClaveOrigen", QStringLiteral("1|E-1")},
            {"Base1", Money("100")}, {"Tipo1", Money("21")}, {"Cuota1", Money("21")}}});
    const QString nif = QStringLiteral("B12345678");
    const QString nombre = QStringLiteral("EMPRESA PRUEBAS SL");
    const QString password = QString::fromLatin1(TestPki::Password);
    // Kinds 0, 1 and 2 are the actions SIIActionName calls Alta, Modificación and Anulación. The
    // refused reply falls to the third, which gives the result 2 and marks the row with state 2.
    const struct {
        uint8_t kind;
        uint8_t result;
        int estado;
    } sends[] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 2}};
    // The same file goes through all three sends: each one writes its outcome into the row, and
    // the next reads that row again.
    for (const auto &s : sends) {
        SCOPED_TRACE(int(s.kind));
        EXPECT_EQ(CallLRFacturasEmitidas(s.kind, nif, nombre, Certificate(), password, exchange, true), s.result);
        const std::vector<QVariantMap> rows = ReadExchange<TdmFrasEmitidasSII>(exchange);
        ASSERT_EQ(rows.size(), 1u);
        // Stays 1 for the refused cancellation too: it says that an answer arrived, and
        // SII_EstadoRegistro says what the answer was.
        EXPECT_EQ(rows[0].value(QStringLiteral("RecepcionConfirmada")).toInt(), 1);
        EXPECT_EQ(rows[0].value(QStringLiteral("SII_EstadoRegistro")).toInt(), s.estado);
    }
    EXPECT_EQ(CallLRFacturasEmitidasConsulta(nif, nombre, Certificate(), password, exchange, 2026, 3, true), 0);
    // A query replaces the contents of the exchange file, so the invoice sent before is gone even
    // though the agency returned nothing.
    EXPECT_TRUE(ReadExchange<TdmFrasEmitidasSII>(exchange).empty());
    // The result is 1 when the query brought rows and 0 when it did not. The file now has the
    // received-invoice layout and has to be read with that type.
    EXPECT_EQ(CallLRFacturasRecibidasConsulta(nif, nombre, Certificate(), password, exchange, 2026, 3, true), 1);
    const std::vector<QVariantMap> rows = ReadExchange<TdmFrasRecibidaSII>(exchange);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(QStringLiteral("NumFra")).toString(), QStringLiteral("P-1"));

    const QList<TRecordedRequest> requests = agency.Requests();
    // One request per call, so no send was repeated; it also guards the indexes below.
    ASSERT_EQ(requests.size(), 5);
    // Kinds 0 and 1 share a message and differ only in TipoComunicacion, A0 and A1, checked below.
    // Kind 2 has a message of its own.
    const char *roots[] = {"SuministroLRFacturasEmitidas", "SuministroLRFacturasEmitidas", "BajaLRFacturasEmitidas",
        "ConsultaLRFacturasEmitidas", "ConsultaLRFacturasRecibidas"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LoadXml(requests[i].bodyFile).name, QLatin1String(roots[i]));
    EXPECT_EQ(TextAt(LoadXml(requests[0].bodyFile), QStringLiteral("Cabecera/TipoComunicacion")), QStringLiteral("A0"));
    EXPECT_EQ(TextAt(LoadXml(requests[1].bodyFile), QStringLiteral("Cabecera/TipoComunicacion")), QStringLiteral("A1"));
    QFile::remove(exchange);
}

// The cash and the payment and collection exports end to end: the wrappers
// the program calls, and by name the two queries it binds but never calls.
TEST_F(TributorDLLTest, CashAndPaymentExportsEndToEnd)
{
    const QJsonObject accepted {{QStringLiteral("respuesta"), QJsonObject {}}};
    const QJsonObject refused {{QStringLiteral("respuesta"),
        QJsonObject {{QStringLiteral("lineas"),
            QJsonArray {QJsonObject {{QStringLiteral("estado"), QStringLiteral("Incorrecto")},
                {QStringLiteral("codigo"), 3000}, {QStringLiteral("descripcion"), QStringLiteral("No existe")}}}}}}};
    const QString head = QStringLiteral("<sii:Cabecera><sii:IDVersionSii>1.1</sii:IDVersionSii><sii:Titular>"
                                        "<sii:NombreRazon>EMPRESA</sii:NombreRazon><sii:NIF>B12345678</sii:NIF>"
                                        "</sii:Titular></sii:Cabecera>");
    const QString ns = QStringLiteral(" xmlns:c=\"%1\" xmlns:sii=\"%2\"")
                           .arg(SiiNs("RespuestaConsultaLR.xsd"), SiiNs("SuministroInformacion.xsd"));
    // An answer for the whole year (period 0A) that reports no data and holds no records.
    const QString cashEmpty = QStringLiteral("<c:RespuestaConsultaLRCobrosMetalico") + ns + u'>' + head
        + QStringLiteral("<c:PeriodoLiquidacion><c:Ejercicio>2026</c:Ejercicio><c:Periodo>0A</c:Periodo>"
                         "</c:PeriodoLiquidacion><c:IndicadorPaginacion>N</c:IndicadorPaginacion>"
                         "<c:ResultadoConsulta>SinDatos</c:ResultadoConsulta></c:RespuestaConsultaLRCobrosMetalico>");
    const QString cobros = QStringLiteral("<c:RespuestaConsultaCobros") + ns + u'>' + head
        + QStringLiteral("<c:IDFactura><sii:IDEmisorFactura><sii:NIF>B12345678</sii:NIF></sii:IDEmisorFactura>"
                         "<sii:NumSerieFacturaEmisor>E-1</sii:NumSerieFacturaEmisor><sii:FechaExpedicionFacturaEmisor>"
                         "01-03-2026</sii:FechaExpedicionFacturaEmisor></c:IDFactura><c:IndicadorPaginacion>N"
                         "</c:IndicadorPaginacion><c:ResultadoConsulta>ConDatos</c:ResultadoConsulta>"
                         "<c:RegistroRespuestaConsultaCobros><c:DatosCobro><sii:Fecha>02-04-2026</sii:Fecha>"
                         "<sii:Importe>10.00</sii:Importe><sii:Medio>02</sii:Medio></c:DatosCobro>"
                         "<c:DatosPresentacion><sii:NIFPresentador>B12345678</sii:NIFPresentador>"
                         "<sii:TimestampPresentacion>02-04-2026 10:00:00</sii:TimestampPresentacion>"
                         "</c:DatosPresentacion></c:RegistroRespuestaConsultaCobros></c:RespuestaConsultaCobros>");
    // One reply per call, in order: three cash sends, the cash query, the collections, the
    // payments and the two queries by name. The last is a SOAP fault with HTTP status 500.
    FakeAgency &agency = StartAgency({accepted, accepted, refused, Reply(Envelope(cashEmpty)), accepted, accepted,
        Reply(Envelope(cobros)), Reply(Fault(QStringLiteral("Codigo[3503].No existe la factura")), 500)});
    // The path is kept because dlopen further down needs the very file the wrappers have loaded.
    const QString library = Install(TRIBUTOR_LIBRARY_FILE);
    SetTributorLibraryFileName(library);
    const QString nif = QStringLiteral("B12345678");
    const QString nombre = QStringLiteral("EMPRESA PRUEBAS SL");
    const QString password = QString::fromLatin1(TestPki::Password);

    const QString exchange = NewSIITempFileName();
    WriteExchange<TdmCobrosSII>(exchange,
        {{{"PeriodoEjercicio", 2026}, {"ContraParteNombre", QStringLiteral("CLIENTE")},
            {"ContraParteNIF", QStringLiteral("A11111111")}, {"ImporteTotal", Money("6001.5")},
            {"ClaveOrigen", QStringLiteral("7")}}});
    const struct {
        uint8_t kind;
        uint8_t result;
        int estado;
    } sends[] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 2}};
    for (const auto &s : sends) {
        SCOPED_TRACE(int(s.kind));
        EXPECT_EQ(CallLRCobrosMetalico(s.kind, nif, nombre, Certificate(), password, exchange, true), s.result);
        const std::vector<QVariantMap> rows = ReadExchange<TdmCobrosSII>(exchange);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value(QStringLiteral("RecepcionConfirmada")).toInt(), 1);
        EXPECT_EQ(rows[0].value(QStringLiteral("SII_EstadoRegistro")).toInt(), s.estado);
    }
    // The cash query takes a year and no month, in line with the yearly period in the reply.
    EXPECT_EQ(CallLRCobrosMetalicoConsulta(nif, nombre, Certificate(), password, exchange, 2026, true), 0);
    EXPECT_TRUE(ReadExchange<TdmCobrosSII>(exchange).empty());

    // Fills the same file with rows of another layout, which both calls below accept: collections
    // and payments share TdmPagosCobrosSII.
    WriteExchange<TdmPagosCobrosSII>(exchange,
        {{{"NumFra", QStringLiteral("F-1")}, {"FechaExpedicion", QDate(2026, 3, 1)}, {"Fecha", QDate(2026, 4, 2)},
            {"ContraParteNombre", QStringLiteral("PROVEEDOR SA")}, {"ContraParteNIF", QStringLiteral("A22222222")},
            {"TipoMedio", QStringLiteral("01")}, {"ImporteTotal", Money("10")}}});
    EXPECT_EQ(CallLRCobrosEmitidas(0, nif, nombre, Certificate(), password, exchange, true), 0);
    EXPECT_EQ(CallLRPagosRecibidas(0, nif, nombre, Certificate(), password, exchange, true), 0);
    EXPECT_EQ(ReadExchange<TdmPagosCobrosSII>(exchange).at(0).value(QStringLiteral("RecepcionConfirmada")).toInt(), 1);

    // The queries by name, with the program's calling convention.
    void *handle = dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    // dlsym gives an untyped address, so the cast has to match the function's real signature;
    // neither the compiler nor the loader checks it.
    const auto cobrosConsulta = reinterpret_cast<TributorQueryCobrosFunc>(dlsym(handle, "LRCobrosEmitidasConsulta"));
    const auto pagosConsulta = reinterpret_cast<TributorQueryPagosFunc>(dlsym(handle, "LRPagosRecibidasConsulta"));
    ASSERT_NE(cobrosConsulta, nullptr);
    ASSERT_NE(pagosConsulta, nullptr);
    using tributor::MakeShortString;
    // Kept in named variables because the calls below receive pointers into them.
    const auto sNif = MakeShortString(nif);
    const auto sNombre = MakeShortString(nombre);
    const auto sCert = MakeShortString(Certificate());
    const auto sPass = MakeShortString(password);
    const auto sFile = MakeShortString(exchange);
    const auto sNum = MakeShortString(QStringLiteral("E-1"));
    const auto empty = MakeShortString(QString());
    // Dates cross the interface as a count of days from 30 December 1899: 1 March 2026 is 46082.
    const double fecha = QDate(1899, 12, 30).daysTo(QDate(2026, 3, 1));
    // Filled with text beforehand, so that an empty error afterwards proves the library wrote to
    // it.
    auto error = MakeShortString(QStringLiteral("basura"));
    EXPECT_EQ(cobrosConsulta(sNif.data(), sNombre.data(), sCert.data(), sPass.data(), sFile.data(), sNum.data(), fecha,
                  1, error.data()),
        1);
    EXPECT_EQ(tributor::ReadShortString(error.data()), QString());
    const std::vector<QVariantMap> rows = ReadExchange<TdmPagosCobrosSII>(exchange);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(QStringLiteral("NumFra")).toString(), QStringLiteral("E-1"));
    EXPECT_EQ(rows[0].value(QStringLiteral("FechaExpedicion")).toDate(), QDate(2026, 3, 1));
    // The payment row written earlier had "01"; the "02" can only come from the agency's reply.
    EXPECT_EQ(rows[0].value(QStringLiteral("TipoMedio")).toString(), QStringLiteral("02"));

    const auto sProveedor = MakeShortString(QStringLiteral("A22222222"));
    const auto sProveedorNombre = MakeShortString(QStringLiteral("PROVEEDOR SA"));
    const auto sNumPago = MakeShortString(QStringLiteral("F-1"));
    // Filled again, as the first query left it empty.
    error = MakeShortString(QStringLiteral("basura"));
    // The fault with code 3503, an invoice the agency does not know, counts as a query without
    // data: result 0, no error text and an exchange file with no rows.
    EXPECT_EQ(
        pagosConsulta(sNif.data(), sNombre.data(), sCert.data(), sPass.data(), sFile.data(), sNumPago.data(), fecha,
            sProveedor.data(), sProveedorNombre.data(), empty.data(), empty.data(), empty.data(), 1, error.data()),
        0);
    EXPECT_EQ(tributor::ReadShortString(error.data()), QString());
    EXPECT_TRUE(ReadExchange<TdmPagosCobrosSII>(exchange).empty());
    // Gives back the reference dlopen added; the wrappers' own keeps the library loaded.
    dlclose(handle);

    const QList<TRecordedRequest> requests = agency.Requests();
    ASSERT_EQ(requests.size(), 8);
    // In the order of the calls. The collections and payments queries have their own short root
    // names, unlike the ConsultaLR ones of the books.
    const char *roots[] = {"SuministroLRCobrosMetalico", "SuministroLRCobrosMetalico", "BajaLRCobrosMetalico",
        "ConsultaLRCobrosMetalico", "SuministroLRCobrosEmitidas", "SuministroLRPagosRecibidas", "ConsultaCobros",
        "ConsultaPagos"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(LoadXml(requests[i].bodyFile).name, QLatin1String(roots[i]));
    EXPECT_EQ(TextAt(LoadXml(requests[1].bodyFile), QStringLiteral("Cabecera/TipoComunicacion")), QStringLiteral("A1"));
    // The issuer of a received invoice is the supplier, so the filter must carry the supplier's
    // number and not that of the company asking.
    EXPECT_EQ(
        TextAt(LoadXml(requests[7].bodyFile), QStringLiteral("FiltroConsultaPagos/IDFactura/IDEmisorFactura/NIF")),
        QStringLiteral("A22222222"));
    QFile::remove(exchange);
}
