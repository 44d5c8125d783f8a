// Sends and cancellations of the issued- and received-invoice books through
// the fake agency: the requests against the agency's schema, the refusals
// before sending, and the answers written back into the exchange file.

#include <QDir>
#include <QFileInfo>

#include "platform/core/MessageError.h"
#include "taxlib/SIIServices.h"
#include "tests/taxlib/sii/SIITestSupport.h"

using namespace talvo;
using namespace talvo::testing;

namespace {

// The NIF the issued-invoice requests are expected to carry in IDEmisorFactura, where the company
// itself is the issuer. The literal in the first issued case repeats this value, so the two must
// change together.
const QString Titular = QStringLiteral("B12345678");

// Builds an issued-invoice row that can be sent as it stands, so each case states just the columns
// it differs in. The number also feeds ClaveOrigen: "E-1" gives the key "1|E-1", which comes back
// as RefExterna in the request and inside the refusal texts. The key prefix is "1|" here and "0|"
// in Recibida.
Row Emitida(const char *num, const Row &changes = {})
{
    const QString n = QString::fromLatin1(num);
    // The amounts agree with each other: 21 % of 1234.50 is 259.245, rounded to 259.25, and base
    // plus quota gives 1493.75. The base is written with one decimal so that the expected
    // "1234.50" in a request shows the padding to two.
    Row row {{"PeriodoEjercicio", 2026}, {"PeriodoMes", 3}, {"NumFra", n}, {"FechaExpedicion", Day(2026, 3, 1)},
        {"TipoFra", QStringLiteral("F1")}, {"Regimen", QStringLiteral("01")}, {"TipoAplicacionIVA", QVariant(0)},
        {"DescripcionOperacion", QStringLiteral("Venta")}, {"ContraParteNombre", QStringLiteral("CLIENTE SA")},
        {"ContraParteNIF", QStringLiteral("A11111111")}, {"ClaveOrigen", QString(QStringLiteral("1|") + n)},
        {"ImporteTotal", Money("1493.75")}, {"Base1", Money("1234.5")}, {"Tipo1", Money("21")},
        {"Cuota1", Money("259.25")}};
    // The changes go after the defaults instead of replacing them, so a changed column stands in
    // the row twice. The cases count on the later entry winning: with {"PeriodoMes", 0} after the
    // default 3, the request must say "0A". Putting the changes first would undo them.
    row.insert(row.end(), changes.begin(), changes.end());
    return row;
}

// The counterpart of Emitida for the received book. Here the other party is the issuer, so
// ContraParteNIF ends up in IDEmisorFactura. FechaRegContable_Operacion and CuotaDeducible are
// filled by default because a received invoice without either is refused, as
// RefusalsLeaveTheFileAlone shows. The date of entry in the books, 5 March, differs from the issue
// date, 1 March, so a mix-up of the two would show.
Row Recibida(const char *num, const Row &changes = {})
{
    const QString n = QString::fromLatin1(num);
    // TipoAplicacionIVA is left out here, unlike in Emitida; the received cases choose between the
    // ordinary breakdown and the reverse charge through TipoNoExenta.
    Row row {{"PeriodoEjercicio", 2026}, {"PeriodoMes", 3}, {"NumFra", n}, {"FechaExpedicion", Day(2026, 3, 1)},
        {"FechaRegContable_Operacion", Day(2026, 3, 5)}, {"TipoFra", QStringLiteral("F1")},
        {"Regimen", QStringLiteral("01")}, {"DescripcionOperacion", QStringLiteral("Compra")},
        {"ContraParteNombre", QStringLiteral("PROVEEDOR SA")}, {"ContraParteNIF", QStringLiteral("A22222222")},
        {"ClaveOrigen", QString(QStringLiteral("0|") + n)}, {"ImporteTotal", Money("1493.75")},
        {"CuotaDeducible", Money("259.25")}, {"Base1", Money("1234.5")}, {"Tipo1", Money("21")},
        {"Cuota1", Money("259.25")}};
    // As in Emitida, a later entry has to win over the default of the same column.
    row.insert(row.end(), changes.begin(), changes.end());
    return row;
}

// An invalid QVariant, used to blank a default column. It differs from a zero: ImporteTotal set to
// Null leaves the element out of the request, while a quota of Money("0") is still a value.
const QVariant Null;

} // namespace

class SIIInvoiceTest : public SIIServiceTest {
protected:
    // Hides the base class's Prepare and calls it first, then sets the mode on the service. The
    // default is test mode, so a case has to ask for production explicitly, as
    // TestModeReachesTheTestHostOnly does.
    template<class S> void Prepare(S &service, const QString &file, bool modoPruebas = true)
    {
        SIIServiceTest::Prepare(service, file);
        service.SetModoPruebas(modoPruebas);
    }
};

// Every kind of issued row the service builds, in one request: valid against
// the schema, with the values, order and absences the book asks for.
TEST_F(SIIInvoiceTest, IssuedRequestsFollowTheSchema)
{
    // The position of a case is also the position of its record in both requests: case 0 becomes
    // RegistroLRFacturasEmitidas#0, and so on. Checks further down name records by number (#12 for
    // goods and services, #3 for E-4, #0 for the whole year), so new cases belong at the end, or
    // those numbers must move too.
    const struct {
        // Shown by SCOPED_TRACE when a check of the case fails, since the assertion itself stands
        // in a loop shared by all cases.
        const char *title;
        // Several rows hold lower-case codes on purpose ("do", "f4", "r4", "e1", "s2") and expect
        // them in upper case. Others fill a column that must not go out: a summary number on a row
        // that is not F4, or a surcharge rate of 5.2 whose quota is 0, which drops both surcharge
        // elements.
        Row row;
        // Paths start at the record, and "#n" picks the nth element of that name, counted from 0.
        // "<absent>" asks that the element is missing, while "" asks that it is there without
        // text: an empty ClaveOrigen gives an empty RefExterna. Base groups are numbered by what
        // is sent, not by column, so with bases 1 and 3 filled, base 3 is DetalleIVA#1 and #2 is
        // absent.
        std::vector<std::pair<const char *, const char *>> checks; // path in the record -> text
    } cases[] = {
        {"domestic with NIF, whole year, no key",
            Emitida("E-1", {{"PeriodoMes", QVariant(0)}, {"ClaveOrigen", QString()}}),
            {{"PeriodoLiquidacion/Ejercicio", "2026"}, {"PeriodoLiquidacion/Periodo", "0A"},
                {"IDFactura/IDEmisorFactura/NIF", "B12345678"}, {"IDFactura/NumSerieFacturaEmisor", "E-1"},
                {"IDFactura/FechaExpedicionFacturaEmisor", "01-03-2026"},
                {"IDFactura/NumSerieFacturaEmisorResumenFin", "<absent>"}, {"FacturaExpedida/TipoFactura", "F1"},
                {"FacturaExpedida/FechaOperacion", "<absent>"}, {"FacturaExpedida/RefExterna", ""},
                {"FacturaExpedida/ClaveRegimenEspecialOTrascendencia", "01"},
                {"FacturaExpedida/ImporteTotal", "1493.75"}, {"FacturaExpedida/Contraparte/NombreRazon", "CLIENTE SA"},
                {"FacturaExpedida/Contraparte/NIF", "A11111111"}, {"FacturaExpedida/TipoRectificativa", "<absent>"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/TipoNoExenta", "S1"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA/TipoImpositivo",
                    "21.00"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA/BaseImponible",
                    "1234.50"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA/"
                 "CuotaRepercutida",
                    "259.25"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA/"
                 "TipoRecargoEquivalencia",
                    "<absent>"}}},
        {"domestic without NIF", Emitida("E-2", {{"ContraParteNIF", QString()}, {"ImporteTotal", Null}}),
            {{"FacturaExpedida/Contraparte", "<absent>"}, {"FacturaExpedida/ImporteTotal", "<absent>"},
                {"FacturaExpedida/RefExterna", "1|E-2"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/TipoNoExenta", "S1"}}},
        {"foreign, country in lower case",
            Emitida("E-3",
                {{"ContraParteNIF", QString()}, {"ContraPartePais", QStringLiteral("do")},
                    {"ContraParteTipoID", QStringLiteral("02")}, {"ContraParteOtroID", QStringLiteral("DO-778899")}}),
            {{"FacturaExpedida/Contraparte/NIF", "<absent>"}, {"FacturaExpedida/Contraparte/IDOtro/CodigoPais", "DO"},
                {"FacturaExpedida/Contraparte/IDOtro/IDType", "02"},
                {"FacturaExpedida/Contraparte/IDOtro/ID", "DO-778899"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura", "<absent>"},
                {"FacturaExpedida/TipoDesglose/DesgloseTipoOperacion/Entrega/Sujeta/NoExenta/DesgloseIVA/DetalleIVA/"
                 "BaseImponible",
                    "1234.50"},
                {"FacturaExpedida/TipoDesglose/DesgloseTipoOperacion/PrestacionServicios", "<absent>"}}},
        {"summary F4 with its operation date",
            Emitida("E-4",
                {{"TipoFra", QStringLiteral("f4")}, {"NumFraResumenFin", QStringLiteral("E-4-FIN")},
                    {"FechaRegContable_Operacion", Day(2026, 2, 28)}}),
            {{"IDFactura/NumSerieFacturaEmisorResumenFin", "E-4-FIN"}, {"FacturaExpedida/TipoFactura", "F4"},
                {"FacturaExpedida/FechaOperacion", "28-02-2026"}}},
        {"summary number of a row that is not F4", Emitida("E-5", {{"NumFraResumenFin", QStringLiteral("X")}}),
            {{"IDFactura/NumSerieFacturaEmisorResumenFin", "<absent>"}}},
        {"corrective by substitution",
            Emitida("E-6",
                {{"TipoFra", QStringLiteral("R1")}, {"TipoRectificativa", QStringLiteral("S")},
                    {"BaseRectificada", Money("100")}, {"CuotaRectificada", Money("21")}}),
            {{"FacturaExpedida/TipoRectificativa", "S"},
                {"FacturaExpedida/ImporteRectificacion/BaseRectificada", "100.00"},
                {"FacturaExpedida/ImporteRectificacion/CuotaRectificada", "21.00"}}},
        {"corrective by differences",
            Emitida("E-7",
                {{"TipoFra", QStringLiteral("r4")}, {"TipoRectificativa", QStringLiteral("I")},
                    {"BaseRectificada", Money("-10.5")}}),
            {{"FacturaExpedida/TipoFactura", "R4"}, {"FacturaExpedida/TipoRectificativa", "I"},
                {"FacturaExpedida/ImporteRectificacion/BaseRectificada", "-10.50"},
                {"FacturaExpedida/ImporteRectificacion/CuotaRectificada", "0"}}},
        {"exempt with one base",
            Emitida("E-8",
                {{"TipoAplicacionIVA", 1}, {"CausaExencion", QStringLiteral("e1")}, {"Base1", Money("500")},
                    {"Tipo1", Null}, {"Cuota1", Null}}),
            {{"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/Exenta/DetalleExenta/CausaExencion", "E1"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/Exenta/DetalleExenta/BaseImponible", "500.00"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta", "<absent>"}}},
        {"exempt by kind of operation",
            Emitida("E-9",
                {{"TipoAplicacionIVA", 1}, {"CausaExencion", QStringLiteral("E5")},
                    {"ContraParteNIF", QStringLiteral("N1234567A")}, {"Tipo1", Null}, {"Cuota1", Null},
                    {"BaseServicios1", Money("200")}}),
            {{"FacturaExpedida/Contraparte/NIF", "N1234567A"},
                {"FacturaExpedida/TipoDesglose/DesgloseTipoOperacion/PrestacionServicios/Sujeta/Exenta/DetalleExenta/"
                 "BaseImponible",
                    "200.00"},
                {"FacturaExpedida/TipoDesglose/DesgloseTipoOperacion/Entrega/Sujeta/Exenta/DetalleExenta/"
                 "CausaExencion",
                    "E5"},
                {"FacturaExpedida/TipoDesglose/DesgloseTipoOperacion/Entrega/Sujeta/Exenta/DetalleExenta/"
                 "BaseImponible",
                    "1234.50"}}},
        {"bases 1 and 3", Emitida("E-10", {{"Base3", Money("50")}, {"Tipo3", Money("10")}, {"Cuota3", Money("5")}}),
            {{"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA#0/BaseImponible",
                 "1234.50"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA#1/BaseImponible",
                    "50.00"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA#1/"
                 "TipoImpositivo",
                    "10.00"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA#2", "<absent>"}}},
        {"surcharge 5.2 with quota 0", Emitida("E-11", {{"TipoRE1", Money("5.2")}, {"CuotaRE1", Money("0")}}),
            {{"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA/"
              "TipoRecargoEquivalencia",
                 "<absent>"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA/"
                 "CuotaRecargoEquivalencia",
                    "<absent>"}}},
        {"surcharge with quota", Emitida("E-12", {{"TipoRE1", Money("5.2")}, {"CuotaRE1", Money("64.19")}}),
            {{"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA/"
              "TipoRecargoEquivalencia",
                 "5.20"},
                {"FacturaExpedida/TipoDesglose/DesgloseFactura/Sujeta/NoExenta/DesgloseIVA/DetalleIVA/"
                 "CuotaRecargoEquivalencia",
                    "64.19"}}},
        {"NIF beginning with N, goods and services",
            Emitida("E-13",
                {{"ContraParteNIF", QStringLiteral("n0012345J")}, {"TipoNoExenta", QStringLiteral("s2")},
                    {"BaseServicios2", Money("80")}, {"TipoServicios2", Money("21")},
                    {"CuotaServicios2", Money("16.8")}}),
            {{"FacturaExpedida/TipoDesglose/DesgloseTipoOperacion/PrestacionServicios/Sujeta/NoExenta/TipoNoExenta",
                 "S2"},
                {"FacturaExpedida/TipoDesglose/DesgloseTipoOperacion/PrestacionServicios/Sujeta/NoExenta/DesgloseIVA/"
                 "DetalleIVA/CuotaRepercutida",
                    "16.80"},
                {"FacturaExpedida/TipoDesglose/DesgloseTipoOperacion/Entrega/Sujeta/NoExenta/TipoNoExenta", "S2"}}},
    };
    // Two replies, one for the submission and one for the cancellation, both with the fake
    // agency's defaults. All records travel in one request, so the number of cases does not change
    // the number of replies.
    FakeAgency &agency = StartAgency({Respuesta({}), Respuesta({})});
    std::vector<Row> rows;
    // The order of the cases is kept, which is what lets the loop below pair record i with case i.
    for (const auto &c : cases)
        rows.push_back(c.row);
    const QString file = Path(QStringLiteral("emitidas.xml"));
    WriteExchange<TdmFrasEmitidasSII>(file, rows);

    // The submission and the cancellation each use their own service object on the same file, so
    // the second must take its rows from the file and not from anything the first one kept.
    TSII_FactEmitidas alta;
    Prepare(alta, file);
    // Sent as a modification, which must appear as "A1" in the header checked below. The received
    // test sends ftcAlta and expects "A0", so the two tests together cover both codes.
    EXPECT_EQ(alta.Suministro(TSII_FrasTipoComunicacion::ftcModificacion), TSII_WebServiceEstadoEnvio::swscCorrecto);

    TSII_FactEmitidas baja;
    Prepare(baja, file);
    // By now the file has been through a submission. The cancellation must still find all the rows
    // and send a record for each of them.
    EXPECT_EQ(baja.Anulacion(), TSII_WebServiceEstadoEnvio::swscCorrecto);

    const QList<TRecordedRequest> requests = agency.Requests();
    // An assertion that ends the test, because requests[0] and requests[1] are indexed below.
    ASSERT_EQ(requests.size(), 2);
    for (const TRecordedRequest &r : requests) {
        ExpectValid(r.bodyFile, "SuministroLR.xsd");
        // The fake agency keeps its answer beside the request under the same stem: the last nine
        // characters of the body's file name are replaced by ".answer.xml". The answer is
        // validated too, so that the service is not tested against a reply the schema would
        // reject.
        ExpectValid(r.bodyFile.chopped(9) + QStringLiteral(".answer.xml"), "RespuestaSuministro.xsd");
        // Submission and cancellation go to the same path; the root element of the body tells them
        // apart. The issued book uses "fe" and the received book "fr".
        EXPECT_EQ(
            r.info.value(QStringLiteral("path")).toString(), QStringLiteral("/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP"));
    }
    // Requests are kept in order of arrival, so the first is the submission and the second the
    // cancellation.
    const sii::TXmlElement sent = LoadXml(requests[0].bodyFile);
    EXPECT_EQ(sent.name, QStringLiteral("SuministroLRFacturasEmitidas"));
    EXPECT_EQ(sent.ns, SiiNs("SuministroLR.xsd"));
    EXPECT_EQ(TextAt(sent, QStringLiteral("Cabecera/IDVersionSii")), QStringLiteral("1.1"));
    EXPECT_EQ(TextAt(sent, QStringLiteral("Cabecera/Titular/NombreRazon")), QStringLiteral("EMPRESA PRUEBAS SL"));
    EXPECT_EQ(TextAt(sent, QStringLiteral("Cabecera/TipoComunicacion")), QStringLiteral("A1"));
    // Counted apart from the loop below, which looks at as many records as there are cases and
    // would not notice an extra one.
    EXPECT_EQ(sent.Children(SiiNs("SuministroLR.xsd"), "RegistroLRFacturasEmitidas").size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].title);
        // A missing record ends the test here, before the pointer is dereferenced for the checks.
        const sii::TXmlElement *record = At(sent, QStringLiteral("RegistroLRFacturasEmitidas#%1").arg(i));
        ASSERT_NE(record, nullptr);
        // The path is streamed into the message because many checks share this one assertion; the
        // trace gives the case and the path gives the element.
        for (const auto &[path, text] : cases[i].checks)
            EXPECT_EQ(TextAt(*record, QLatin1String(path)), QString::fromUtf8(text)) << path;
    }
    // Services before goods, as the schema's sequence has them.
    EXPECT_EQ(ChildNames(At(sent,
                  QStringLiteral("RegistroLRFacturasEmitidas#12/FacturaExpedida/TipoDesglose/"
                                 "DesgloseTipoOperacion"))),
        QStringList({QStringLiteral("PrestacionServicios"), QStringLiteral("Entrega")}));

    // The cancellation is built from the same rows but under its own root and record names, and
    // with less in it: the records keep the period and the invoice's identity.
    const sii::TXmlElement cancelled = LoadXml(requests[1].bodyFile);
    EXPECT_EQ(cancelled.name, QStringLiteral("BajaLRFacturasEmitidas"));
    // A cancellation has no A0 or A1 to declare, so the element must be missing rather than empty.
    EXPECT_EQ(TextAt(cancelled, QStringLiteral("Cabecera/TipoComunicacion")), QStringLiteral("<absent>"));
    EXPECT_EQ(cancelled.Children(SiiNs("SuministroLR.xsd"), "RegistroLRBajaExpedidas").size(), std::size(cases));
    // Record 3, counted from 0, is the fourth case, E-4. Finding it there shows that the
    // cancellation keeps the rows' order as well.
    EXPECT_EQ(TextAt(cancelled, QStringLiteral("RegistroLRBajaExpedidas#3/IDFactura/NumSerieFacturaEmisor")),
        QStringLiteral("E-4"));
    // Row E-4 does have the key "1|E-4", so its absence here comes from the kind of request and
    // not from an empty column.
    EXPECT_EQ(TextAt(cancelled, QStringLiteral("RegistroLRBajaExpedidas#3/RefExterna")), QStringLiteral("<absent>"));
    // Case 0 has month 0, which stands for the whole year; the cancellation must convert it to
    // "0A" just as the submission does.
    EXPECT_EQ(TextAt(cancelled, QStringLiteral("RegistroLRBajaExpedidas#0/PeriodoLiquidacion/Periodo")),
        QStringLiteral("0A"));
}

TEST_F(SIIInvoiceTest, ReceivedRequestsFollowTheSchema)
{
    // As in the issued test, the index of a case is the index of its record, and the cancellation
    // checks below rely on #0 being national and #1 foreign.
    const struct {
        const char *title;
        // R-3 fixes which identity wins: with a country and an identifier kind filled in, the row
        // counts as foreign although it has a NIF and its foreign identifier is empty. The NIF is
        // then left out and an empty ID is sent. R-5 fills a service base that must not produce a
        // second DetalleIVA.
        Row row;
        // Read like the checks of the issued cases. In R-4 the code S2 moves every group from
        // DesgloseIVA to InversionSujetoPasivo, and filled groups 1 and 3 become #0 and #1 with no
        // gap for group 2.
        std::vector<std::pair<const char *, const char *>> checks;
    } cases[] = {
        {"national", Recibida("R-1"),
            {{"IDFactura/IDEmisorFactura/NIF", "A22222222"}, {"IDFactura/IDEmisorFactura/IDOtro", "<absent>"},
                {"FacturaRecibida/RefExterna", "0|R-1"}, {"FacturaRecibida/Contraparte/NombreRazon", "PROVEEDOR SA"},
                {"FacturaRecibida/Contraparte/NIF", "A22222222"}, {"FacturaRecibida/FechaRegContable", "05-03-2026"},
                {"FacturaRecibida/CuotaDeducible", "259.25"},
                {"FacturaRecibida/DesgloseFactura/DesgloseIVA/DetalleIVA/TipoImpositivo", "21.00"},
                {"FacturaRecibida/DesgloseFactura/DesgloseIVA/DetalleIVA/BaseImponible", "1234.50"},
                {"FacturaRecibida/DesgloseFactura/DesgloseIVA/DetalleIVA/CuotaSoportada", "259.25"},
                {"FacturaRecibida/DesgloseFactura/InversionSujetoPasivo", "<absent>"}}},
        {"foreign in/02",
            Recibida("R-2",
                {{"ContraParteNIF", QString()}, {"ContraPartePais", QStringLiteral("in")},
                    {"ContraParteTipoID", QStringLiteral("02")}, {"ContraParteOtroID", QStringLiteral("IN998877")}}),
            {{"IDFactura/IDEmisorFactura/IDOtro/CodigoPais", "IN"}, {"IDFactura/IDEmisorFactura/IDOtro/IDType", "02"},
                {"IDFactura/IDEmisorFactura/IDOtro/ID", "IN998877"}, {"IDFactura/IDEmisorFactura/NIF", "<absent>"},
                {"FacturaRecibida/Contraparte/IDOtro/CodigoPais", "IN"}}},
        {"ES/02 with an empty identifier",
            Recibida("R-3",
                {{"ContraParteNIF", QStringLiteral("B99999999")}, {"ContraPartePais", QStringLiteral("ES")},
                    {"ContraParteTipoID", QStringLiteral("02")}, {"ContraParteOtroID", QString()}}),
            {{"IDFactura/IDEmisorFactura/NIF", "<absent>"}, {"IDFactura/IDEmisorFactura/IDOtro/CodigoPais", "ES"},
                {"IDFactura/IDEmisorFactura/IDOtro/ID", ""}, {"FacturaRecibida/Contraparte/NIF", "<absent>"},
                {"FacturaRecibida/Contraparte/IDOtro/ID", ""}}},
        {"reverse charge in groups 1 and 3",
            Recibida("R-4",
                {{"TipoNoExenta", QStringLiteral("S2")}, {"Base3", Money("10")}, {"Tipo3", Money("21")},
                    {"Cuota3", Money("2.1")}, {"TipoRE3", Money("5.2")}, {"CuotaRE3", Money("0.52")}}),
            {{"FacturaRecibida/DesgloseFactura/DesgloseIVA", "<absent>"},
                {"FacturaRecibida/DesgloseFactura/InversionSujetoPasivo/DetalleIVA#0/BaseImponible", "1234.50"},
                {"FacturaRecibida/DesgloseFactura/InversionSujetoPasivo/DetalleIVA#1/BaseImponible", "10.00"},
                {"FacturaRecibida/DesgloseFactura/InversionSujetoPasivo/DetalleIVA#1/CuotaSoportada", "2.10"},
                {"FacturaRecibida/DesgloseFactura/InversionSujetoPasivo/DetalleIVA#1/TipoRecargoEquivalencia", "5.20"},
                {"FacturaRecibida/DesgloseFactura/InversionSujetoPasivo/DetalleIVA#2", "<absent>"}}},
        {"service groups are only counted",
            Recibida("R-5", {{"BaseServicios1", Money("100")}, {"TipoRectificativa", Null}}),
            {{"FacturaRecibida/DesgloseFactura/DesgloseIVA/DetalleIVA#1", "<absent>"},
                {"FacturaRecibida/TipoRectificativa", "<absent>"},
                {"FacturaRecibida/ImporteRectificacion", "<absent>"}}},
    };
    // One default reply for the submission and one for the cancellation, in that order.
    FakeAgency &agency = StartAgency({Respuesta({}), Respuesta({})});
    std::vector<Row> rows;
    for (const auto &c : cases)
        rows.push_back(c.row);
    const QString file = Path(QStringLiteral("recibidas.xml"));
    WriteExchange<TdmFrasRecibidaSII>(file, rows);

    TSII_FactRecibidas alta;
    Prepare(alta, file);
    // A first registration, expected as "A0" in the header.
    EXPECT_EQ(alta.Suministro(TSII_FrasTipoComunicacion::ftcAlta), TSII_WebServiceEstadoEnvio::swscCorrecto);
    TSII_FactRecibidas baja;
    Prepare(baja, file);
    EXPECT_EQ(baja.Anulacion(), TSII_WebServiceEstadoEnvio::swscCorrecto);

    const QList<TRecordedRequest> requests = agency.Requests();
    ASSERT_EQ(requests.size(), 2);
    for (const TRecordedRequest &r : requests) {
        ExpectValid(r.bodyFile, "SuministroLR.xsd");
        ExpectValid(r.bodyFile.chopped(9) + QStringLiteral(".answer.xml"), "RespuestaSuministro.xsd");
        // The received book has its own endpoint, again shared by submission and cancellation.
        EXPECT_EQ(
            r.info.value(QStringLiteral("path")).toString(), QStringLiteral("/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP"));
    }
    const sii::TXmlElement sent = LoadXml(requests[0].bodyFile);
    EXPECT_EQ(TextAt(sent, QStringLiteral("Cabecera/TipoComunicacion")), QStringLiteral("A0"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].title);
        // Record i belongs to case i, since the rows were written in the order of the cases.
        const sii::TXmlElement *record = At(sent, QStringLiteral("RegistroLRFacturasRecibidas#%1").arg(i));
        ASSERT_NE(record, nullptr);
        for (const auto &[path, text] : cases[i].checks)
            EXPECT_EQ(TextAt(*record, QLatin1String(path)), QString::fromUtf8(text)) << path;
    }
    // The cancellation names the issuer: its name, then NIF or foreign identifier.
    const sii::TXmlElement cancelled = LoadXml(requests[1].bodyFile);
    // The child names are compared as a list, so their order counts too. R-2 has no NIF, so IDOtro
    // must take its place after the name.
    EXPECT_EQ(ChildNames(At(cancelled, QStringLiteral("RegistroLRBajaRecibidas#1/IDFactura/IDEmisorFactura"))),
        QStringList({QStringLiteral("NombreRazon"), QStringLiteral("IDOtro")}));
    // R-1 is the national supplier. The name goes inside IDEmisorFactura here, whereas the
    // submission carries it under Contraparte.
    EXPECT_EQ(TextAt(cancelled, QStringLiteral("RegistroLRBajaRecibidas#0/IDFactura/IDEmisorFactura/NombreRazon")),
        QStringLiteral("PROVEEDOR SA"));
    EXPECT_EQ(TextAt(cancelled, QStringLiteral("RegistroLRBajaRecibidas#0/IDFactura/IDEmisorFactura/NIF")),
        QStringLiteral("A22222222"));
}

// Refusals before sending: exact texts, nothing reaches the agency, the file
// stays as the program wrote it.
TEST_F(SIIInvoiceTest, RefusalsLeaveTheFileAlone)
{
    // The tail that most refusals add to name the row. Its leading space belongs to it: a message
    // that already ends in a space, such as "Factura sin Bases Imponibles ", therefore has two in
    // a row. The duplicate message writes the same identity after a single space, and the month
    // error names no row at all.
    const QString emitidaID = QStringLiteral(" E-1 (CLIENTE SA) {Clave:1|E-1}");
    // For a received invoice the issuer's NIF comes before the number, because numbers are unique
    // only within one issuer.
    const QString recibidaID = QStringLiteral(" A22222222 - R-1 (PROVEEDOR SA) {Clave:0|R-1}");
    std::vector<Row> tooMany;
    // One row more than the 10000 allowed. The numbers run from E-0 to E-10000 and are all
    // different, so the refusal cannot come from the check for duplicates. The temporary Latin-1
    // buffer lives until the end of the statement, and Emitida copies it into a QString before
    // then.
    for (int i = 0; i < 10001; ++i)
        tooMany.push_back(Emitida(QStringLiteral("E-%1").arg(i).toLatin1().constData()));
    // Blanks the whole first group, not just the base, so that no rate or quota is left and the
    // error is the one about missing bases.
    const Row sinBases {{"Base1", Null}, {"Tipo1", Null}, {"Cuota1", Null}};
    // Each case breaks a valid row in as few columns as it can, so the expected text points to one
    // check. The exception is the row with both type "LC" and regime "99", which shows that the
    // invoice type is converted first and its error is the one reported.
    const struct {
        const char *title;
        // Chooses both the exchange format and the service: false for the issued book, true for
        // the received one. The books do not accept the same codes, which is why "LC" is tried in
        // both.
        bool recibidas;
        std::vector<Row> rows;
        // The whole text, compared exactly, accents and spaces included. Codes are quoted in upper
        // case even when the row has them in lower case: "f5" is reported as "F5", "xx" as "XX".
        // An empty country leaves two spaces before "en".
        QString error;
    } cases[] = {
        {"empty file", false, {}, QStringLiteral("El fichero de intercambio no tiene registros que enviar al SII")},
        {"10 001 rows", false, tooMany,
            QStringLiteral(
                "El fichero de intercambio tiene 10001 registros y el SII admite como máximo 10000 por envío")},
        {"no bases", false, {Emitida("E-1", sinBases)}, QStringLiteral("Factura sin Bases Imponibles ") + emitidaID},
        {"F5 issued", false, {Emitida("E-1", {{"TipoFra", QStringLiteral("f5")}})},
            QStringLiteral("Error Conversion en TSII_TipoFactura: F5") + emitidaID},
        {"first bad code in fill order", false,
            {Emitida("E-1", {{"TipoFra", QStringLiteral("LC")}, {"Regimen", QStringLiteral("99")}})},
            QStringLiteral("Error Conversion en TSII_TipoFactura: LC") + emitidaID},
        {"unknown regime", false, {Emitida("E-1", {{"Regimen", QStringLiteral("99")}})},
            QStringLiteral("Error Conversion en ToSIIClaveRegimen: 99") + emitidaID},
        {"unknown country", false,
            {Emitida("E-1", {{"ContraPartePais", QStringLiteral("xx")}, {"ContraParteTipoID", QStringLiteral("02")}})},
            QStringLiteral("País Desconocido: XX en ") + emitidaID},
        {"one-letter country", false,
            {Emitida("E-1", {{"ContraPartePais", QStringLiteral("d")}, {"ContraParteTipoID", QStringLiteral("02")}})},
            QStringLiteral("País Desconocido: D en ") + emitidaID},
        {"foreign without country", false, {Emitida("E-1", {{"ContraParteOtroID", QStringLiteral("Z1")}})},
            QStringLiteral("País Desconocido:  en ") + emitidaID},
        {"foreign without identifier kind", false, {Emitida("E-1", {{"ContraPartePais", QStringLiteral("FR")}})},
            QStringLiteral("Tipo de Identificacion Incorrecto en ") + emitidaID},
        {"exempt with quota", false,
            {Emitida("E-1", {{"TipoAplicacionIVA", 1}, {"CausaExencion", QStringLiteral("E1")}})},
            QStringLiteral("Este tipo de factura no puede tener cuota de IVA") + emitidaID},
        {"exempt with two bases", false,
            {Emitida("E-1",
                {{"TipoAplicacionIVA", 1}, {"CausaExencion", QStringLiteral("E1")}, {"Cuota1", Null},
                    {"Base2", Money("5")}})},
            QStringLiteral("Este tipo de factura solo puede tener 1 base") + emitidaID},
        {"month 13", false, {Emitida("E-1", {{"PeriodoMes", 13}})},
            QStringLiteral("Error Conversión ToSIIPeriodo: 13")},
        {"three decimals", false, {Emitida("E-1", {{"Base1", Money("1234.567")}})},
            QStringLiteral("Valor no admitido por el SII en BaseImponible: 1234.567") + emitidaID},
        {"rate with four decimals", false, {Emitida("E-1", {{"Tipo1", Money("21.0001")}})},
            QStringLiteral("Valor no admitido por el SII en TipoImpositivo: 21.0001") + emitidaID},
        {"neighbouring duplicates", false, {Emitida("E-1"), Emitida("E-1")},
            QStringLiteral("Factura Duplicada en remesa de envio: E-1 (CLIENTE SA) {Clave:1|E-1}")},
        {"no issue date", false, {Emitida("E-1", {{"FechaExpedicion", Null}})},
            QStringLiteral("Valor no admitido por el SII en FechaExpedicionFacturaEmisor: vacío") + emitidaID},
        {"no date of entry in the books", true, {Recibida("R-1", {{"FechaRegContable_Operacion", Null}})},
            QStringLiteral("Valor no admitido por el SII en FechaRegContable: vacío") + recibidaID},
        {"LC received", true, {Recibida("R-1", {{"TipoFra", QStringLiteral("LC")}})},
            QStringLiteral("Error Conversion en TSII_TipoFactura: LC") + recibidaID},
        {"regime 10 received", true, {Recibida("R-1", {{"Regimen", QStringLiteral("10")}})},
            QStringLiteral("Error Conversion en ToSIIClaveRegimen: 10") + recibidaID},
        {"empty deductible quota", true, {Recibida("R-1", {{"CuotaDeducible", Null}})},
            QStringLiteral("Valor no admitido por el SII en CuotaDeducible: vacío") + recibidaID},
        {"reverse charge without rate", true,
            {Recibida("R-1", {{"TipoNoExenta", QStringLiteral("S2")}, {"Tipo1", Null}})},
            QStringLiteral("Valor no admitido por el SII en TipoImpositivo: vacío") + recibidaID},
        {"reverse charge without quota", true,
            {Recibida("R-1", {{"TipoNoExenta", QStringLiteral("S2")}, {"Cuota1", Null}})},
            QStringLiteral("Valor no admitido por el SII en CuotaSoportada: vacío") + recibidaID},
    };
    // One agency serves all the cases, so the single check at the end that it received nothing
    // covers every refusal above it. The reply is there to be left unused.
    FakeAgency &agency = StartAgency({Respuesta({})});
    // Gives each case its own file, from refusal1.xml on, so no case can see the rows of another.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString file = Path(QStringLiteral("refusal%1.xml").arg(++n));
        if (c.recibidas)
            WriteExchange<TdmFrasRecibidaSII>(file, c.rows);
        else
            WriteExchange<TdmFrasEmitidasSII>(file, c.rows);
        // Taken after the rows are written and before the service touches the file. Comparing
        // bytes rather than rows also catches a file that was saved again with the same content.
        const QByteArray before = ReadFileBytes(file);
        // The two books are separate service classes, so the branch has to build the service as
        // well as call it.
        if (c.recibidas) {
            TSII_FactRecibidas service;
            Prepare(service, file);
            // ErrorOf runs the call and hands back the text of its error for the comparison, so a
            // send that went through would fail here too.
            EXPECT_EQ(ErrorOf([&] { service.Suministro(TSII_FrasTipoComunicacion::ftcAlta); }), c.error);
        } else {
            TSII_FactEmitidas service;
            Prepare(service, file);
            EXPECT_EQ(ErrorOf([&] { service.Suministro(TSII_FrasTipoComunicacion::ftcAlta); }), c.error);
        }
        EXPECT_EQ(ReadFileBytes(file), before);
    }
    // The cancellations check neither bases nor duplicates, but the count.
    const QString file = Path(QStringLiteral("vacio.xml"));
    // An empty list still gives an exchange file, but one without records. The cancellation must
    // refuse it with the same text as the submission.
    WriteExchange<TdmFrasRecibidaSII>(file, {});
    TSII_FactRecibidas baja;
    Prepare(baja, file);
    EXPECT_EQ(ErrorOf([&] { baja.Anulacion(); }),
        QStringLiteral("El fichero de intercambio no tiene registros que enviar al SII"));
    // Covers the loop of refused submissions and the refused cancellation together.
    EXPECT_TRUE(agency.Requests().isEmpty());
}

// The agency's answer per row: states, the submission's CSV and time only for
// accepted rows, unmatched lines ignored, unanswered rows left empty, and two
// rows of the same invoice answered one each.
TEST_F(SIIInvoiceTest, AnswersAreWrittenBackRowByRow)
{
    // Five lines for five rows: accepted, accepted with errors, accepted, rejected, accepted.
    // "omitir" takes out index 4, so the fifth row gets no answer, and "extra" adds a line for an
    // invoice that is not in the file.
    FakeAgency &agency = StartAgency({Respuesta(QJsonObject {
        {QStringLiteral("lineas"),
            QJsonArray {Linea("Correcto"), Linea("AceptadoConErrores", 2011, "Aviso de prueba"), Linea("Correcto"),
                Linea("Incorrecto", 1100, "Valor del campo incorrecto"), Linea("Correcto")}},
        {QStringLiteral("omitir"), QJsonArray {4}},
        {QStringLiteral("extra"),
            QJsonArray {
                QJsonObject {{QStringLiteral("nif"), Titular}, {QStringLiteral("num"), QStringLiteral("NO-EXISTE")},
                    {QStringLiteral("fecha"), QStringLiteral("01-03-2026")}}}}})});
    // A subfolder of its own, because the service leaves copies of the request and the answer next
    // to the exchange file and the end of the test looks for them there.
    const QString file = Path(QStringLiteral("respuestas/SII_envio.tmp"));
    // The subfolder has to exist before the exchange file is written into it.
    QDir().mkpath(QFileInfo(file).path());
    // E-1 and e-1 stand for the same invoice, with E-2 between them because two neighbouring rows
    // of one invoice are refused before sending. E-5 starts with an old CSV and a confirmed
    // reception, so the checks at the end can tell a column that was cleared from one that was
    // never filled.
    WriteExchange<TdmFrasEmitidasSII>(file,
        {Emitida("E-1"), Emitida("E-2"), Emitida("e-1"), Emitida("E-4"),
            Emitida("E-5", {{"SII_CSV", QStringLiteral("VIEJO")}, {"RecepcionConfirmada", 1}})});
    TSII_FactEmitidas service;
    Prepare(service, file);
    // Accepted and rejected rows in one answer make the overall result partially correct, and the
    // call returns that instead of failing.
    EXPECT_EQ(
        service.Suministro(TSII_FrasTipoComunicacion::ftcAlta), TSII_WebServiceEstadoEnvio::swscParcialmenteCorrecto);

    const std::vector<QVariantMap> rows = ReadExchange<TdmFrasEmitidasSII>(file);
    // Ends the test on a wrong count, since rows 0 to 4 are indexed below.
    ASSERT_EQ(rows.size(), 5u);
    // The presentation time given in the agency's answer. Rows must carry this value and not the
    // clock of the machine that runs the test.
    const QDateTime stamp(QDate(2026, 12, 17), QTime(10, 11, 12));
    // One entry for each of the first four rows. The state is 0 for accepted, 1 for accepted with
    // errors and 2 for rejected; a rejected row still counts as received, so its recepcion is 1.
    const struct {
        int recepcion, estado;
        // A null pointer means that the column must be missing from the row, which is not the same
        // as an empty CSV.
        const char *csv;
        bool stamped;
        qint64 codigo;
        const char *descripcion;
    } expected[] = {
        {1, 0, "A-CSV-DEL-ENVIO-0001", true, 0, ""},
        {1, 1, "A-CSV-DEL-ENVIO-0001", true, 2011, "Aviso de prueba"},
        {1, 0, "A-CSV-DEL-ENVIO-0001", true, 0, ""},
        {1, 2, nullptr, false, 1100, "Valor del campo incorrecto"},
    };
    // Stops at four: the fifth row got no answer and is checked separately below.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap &row = rows[static_cast<size_t>(i)];
        // This column tells an accepted row from an unanswered one. A missing column read with
        // toInt gives 0, which is also the state for accepted, so the state alone would not be
        // enough.
        EXPECT_EQ(row.value(QStringLiteral("RecepcionConfirmada")).toInt(), expected[i].recepcion);
        EXPECT_EQ(row.value(QStringLiteral("SII_EstadoRegistro")).toInt(), expected[i].estado);
        if (expected[i].csv)
            EXPECT_EQ(row.value(QStringLiteral("SII_CSV")).toString(), QLatin1String(expected[i].csv));
        else
            EXPECT_FALSE(row.contains(QStringLiteral("SII_CSV")));
        if (expected[i].stamped)
            EXPECT_EQ(row.value(QStringLiteral("SII_TimestampPresentacion")).toDateTime(), stamp);
        else
            EXPECT_FALSE(row.contains(QStringLiteral("SII_TimestampPresentacion")));
        // For accepted rows a missing column and a stored 0 both pass, since toLongLong gives 0
        // for either; the same holds for an empty description.
        EXPECT_EQ(row.value(QStringLiteral("SII_CodigoError")).toLongLong(), expected[i].codigo);
        EXPECT_EQ(
            row.value(QStringLiteral("SII_DescripcionError")).toString(), QString::fromUtf8(expected[i].descripcion));
    }
    // Unanswered: the answer columns emptied before the send stay empty.
    for (const char *column : {"RecepcionConfirmada", "SII_EstadoRegistro", "SII_CSV", "SII_CodigoError",
             "SII_DescripcionError", "SII_TimestampPresentacion"})
        EXPECT_FALSE(rows[4].contains(QLatin1String(column))) << column;
    // Clearing the answer columns must leave the row's own data alone, so its key is still there.
    EXPECT_EQ(rows[4].value(QStringLiteral("ClaveOrigen")).toString(), QStringLiteral("1|E-5"));

    const QList<TRecordedRequest> requests = agency.Requests();
    // All five rows went out in one request, and the unanswered row did not cause a second one.
    ASSERT_EQ(requests.size(), 1);
    ExpectValid(requests[0].bodyFile.chopped(9) + QStringLiteral(".answer.xml"), "RespuestaSuministro.xsd");
    // The copies of the request and the answer beside the exchange file.
    const QString folder = QFileInfo(file).path();
    // The copies have fixed names, so they are looked for by name in the exchange file's folder
    // and recognised by their root element.
    EXPECT_TRUE(ReadFileBytes(folder + QStringLiteral("/SII_Enviado.xml")).contains("SuministroLRFacturasEmitidas"));
    EXPECT_TRUE(ReadFileBytes(folder + QStringLiteral("/SII_Recibido.xml")).contains("RespuestaLRFacturasEmitidas"));
}

// Both rows have the number R-1, the same date and the same key "0|R-1", so the issuer is the one
// thing that can match an answer to its row. It also shows that two neighbouring rows with one
// number are not duplicates when their issuers differ.
TEST_F(SIIInvoiceTest, ReceivedAnswersFindTheirRowsByIssuer)
{
    // The first line rejects the row with the NIF and the second accepts the foreign one, so
    // swapped answers would show in both rows. The JSON nulls take the default time and CSV out of
    // the answer.
    FakeAgency &agency = StartAgency({Respuesta(QJsonObject {
        {QStringLiteral("lineas"), QJsonArray {Linea("Incorrecto", 1104, "NIF no identificado"), Linea("Correcto")}},
        {QStringLiteral("timestamp"), QJsonValue::Null}, {QStringLiteral("csv"), QJsonValue::Null}})});
    const QString file = Path(QStringLiteral("recibidas.xml"));
    // Same number and date, told apart by their issuers.
    WriteExchange<TdmFrasRecibidaSII>(file,
        {Recibida("R-1"),
            Recibida("R-1",
                {{"ContraParteNIF", QString()}, {"ContraPartePais", QStringLiteral("DO")},
                    {"ContraParteTipoID", QStringLiteral("04")}, {"ContraParteOtroID", QStringLiteral("X-1")}})});
    TSII_FactRecibidas service;
    Prepare(service, file);
    EXPECT_EQ(
        service.Suministro(TSII_FrasTipoComunicacion::ftcAlta), TSII_WebServiceEstadoEnvio::swscParcialmenteCorrecto);
    const std::vector<QVariantMap> rows = ReadExchange<TdmFrasRecibidaSII>(file);
    ASSERT_EQ(rows.size(), 2u);
    // The rejection belongs to the row with NIF A22222222, and the acceptance below to the one
    // identified by DO, 04 and X-1.
    EXPECT_EQ(rows[0].value(QStringLiteral("SII_EstadoRegistro")).toInt(), 2);
    EXPECT_EQ(rows[0].value(QStringLiteral("SII_CodigoError")).toLongLong(), 1104);
    EXPECT_EQ(rows[1].value(QStringLiteral("SII_EstadoRegistro")).toInt(), 0);
    EXPECT_EQ(rows[1].value(QStringLiteral("SII_CodigoError")).toLongLong(), 0);
    // An answer without CSV and presentation data gives an empty CSV and no time.
    EXPECT_EQ(rows[1].value(QStringLiteral("SII_CSV")), QVariant(QString()));
    EXPECT_FALSE(rows[1].contains(QStringLiteral("SII_TimestampPresentacion")));
    ExpectValid(
        agency.Requests().value(0).bodyFile.chopped(9) + QStringLiteral(".answer.xml"), "RespuestaSuministro.xsd");
}

// A fault or an HTTP error: the communication text, the file untouched.
TEST_F(SIIInvoiceTest, CommunicationFailuresLeaveTheFileAlone)
{
    // The opening shared by all communication errors. Its line breaks are bare carriage returns,
    // and the comparison is exact, so they must stay that way.
    const QString prefix = QStringLiteral("ERROR DE COMUNICACIÓN CON EL SISTEMA SII (AEAT).\r\rDetalle error:\r");
    // The cases differ in where the detail comes from. A SOAP fault gives its own text even though
    // it arrives with status 500; a 500 whose body is not a fault gives the status and not the
    // body; a SOAP answer with an unexpected content gives that element's name without its prefix.
    const struct {
        const char *title;
        QJsonObject reply;
        QString error;
    } cases[] = {
        {"SOAP fault", Reply(Fault(QStringLiteral("Codigo[4104].Error en la cabecera")), 500),
            prefix + QStringLiteral("Codigo[4104].Error en la cabecera")},
        {"HTTP 500", Reply(QStringLiteral("<html>caído</html>"), 500), prefix + QStringLiteral("HTTP 500")},
        {"another answer", Reply(Envelope(QStringLiteral("<x:Otra xmlns:x=\"urn:x\"/>"))),
            prefix + QStringLiteral("Respuesta no prevista: Otra")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // A new agency for each case, holding that case's reply, so the count of requests at the
        // end of the pass starts from zero.
        FakeAgency &agency = StartAgency({c.reply});
        const QString file = Path(QStringLiteral("fallo.xml"));
        // The same file name is written afresh in each pass, with one valid row so that no refusal
        // stops the send.
        WriteExchange<TdmFrasEmitidasSII>(file, {Emitida("E-1")});
        const QByteArray before = ReadFileBytes(file);
        TSII_FactEmitidas service;
        Prepare(service, file);
        EXPECT_EQ(ErrorOf([&] { service.Suministro(TSII_FrasTipoComunicacion::ftcAlta); }), c.error);
        // The request did go out this time, yet the file must be byte for byte what it was, so the
        // rows can be sent again.
        EXPECT_EQ(ReadFileBytes(file), before);
        // Exactly one request shows both that the error came from the exchange with the agency and
        // that the send was not tried a second time.
        EXPECT_EQ(agency.Requests().size(), 1);
    }
}

// Test mode talks to the test host only, production to the other.
TEST_F(SIIInvoiceTest, TestModeReachesTheTestHostOnly)
{
    // Two agencies are needed at once, so they are built directly here, each with its own folder.
    // Each is given a single reply, although the test host is asked twice.
    FakeAgency pruebas(Pki(), Path(QStringLiteral("pruebas")), {Respuesta({})}, {});
    FakeAgency produccion(Pki(), Path(QStringLiteral("produccion")), {Respuesta({})}, {});
    const QString config = Path(QStringLiteral("config"));
    // Gives the service both hosts and names the test PKI's ca.crt as an additional authority, as
    // both agencies are built on that PKI. It has to be written before the first service is
    // prepared.
    WriteFileBytes(config + QStringLiteral("/TALVO/Tributor.ini"),
        "[Servidores]\nSIIPruebas=" + pruebas.Host().toUtf8() + "\nSIIProduccion=" + produccion.Host().toUtf8()
            + "\n[Certificados]\nAutoridadesAdicionales=" + Pki().Path(QStringLiteral("ca.crt")).toUtf8() + "\n");
    const QString file = Path(QStringLiteral("modo.xml"));
    WriteExchange<TdmFrasRecibidaSII>(file, {Recibida("R-1")});
    // The third pass goes back to test mode after a production send, to show that the mode belongs
    // to the service object and does not carry over to the next one. The same file is sent each
    // time.
    for (bool modoPruebas : {true, false, true}) {
        TSII_FactRecibidas service;
        Prepare(service, file, modoPruebas);
        EXPECT_EQ(service.Suministro(TSII_FrasTipoComunicacion::ftcAlta), TSII_WebServiceEstadoEnvio::swscCorrecto);
    }
    // Two passes in test mode and one in production. A request that went to the wrong host would
    // put both counts out.
    EXPECT_EQ(pruebas.Requests().size(), 2);
    EXPECT_EQ(produccion.Requests().size(), 1);
}

// The overall state of the answer is the result of the send.
TEST_F(SIIInvoiceTest, TheAnswersStateIsTheResult)
{
    // No case states the overall result in the reply, just the lines; the fake agency's answer
    // follows from them. One line accepted with errors is enough to make the whole partially
    // correct, even when no row is rejected.
    const struct {
        const char *title;
        // Used twice: as the lines of the answer and, after the send, as the source of the state
        // expected in each row.
        QJsonArray lineas;
        TSII_WebServiceEstadoEnvio result;
    } cases[] = {
        {"all accepted", {Linea("Correcto"), Linea("Correcto")}, TSII_WebServiceEstadoEnvio::swscCorrecto},
        {"some accepted", {Linea("Correcto"), Linea("Incorrecto", 1100, "Mal")},
            TSII_WebServiceEstadoEnvio::swscParcialmenteCorrecto},
        {"accepted with errors", {Linea("AceptadoConErrores", 2000, "Aviso"), Linea("Correcto")},
            TSII_WebServiceEstadoEnvio::swscParcialmenteCorrecto},
        {"none accepted", {Linea("Incorrecto", 1100, "Mal"), Linea("Incorrecto", 1101, "Peor")},
            TSII_WebServiceEstadoEnvio::swscIncorrecto},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        FakeAgency &agency = StartAgency({Respuesta(QJsonObject {{QStringLiteral("lineas"), c.lineas}})});
        const QString file = Path(QStringLiteral("estado.xml"));
        // Two rows to match the two lines of every case, in the same order.
        WriteExchange<TdmFrasRecibidaSII>(file, {Recibida("R-1"), Recibida("R-2")});
        TSII_FactRecibidas service;
        Prepare(service, file);
        EXPECT_EQ(service.Suministro(TSII_FrasTipoComunicacion::ftcAlta), c.result);
        const std::vector<QVariantMap> rows = ReadExchange<TdmFrasRecibidaSII>(file);
        ASSERT_EQ(rows.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            // Read back from the case's own JSON, so a new case needs no second list of expected
            // states.
            const QString estado
                = c.lineas[static_cast<qsizetype>(i)].toObject().value(QStringLiteral("estado")).toString();
            // The same numbers as in the exchange file: Correcto is 0, Incorrecto is 2, and what
            // is left, AceptadoConErrores, is 1.
            const int expected = estado == QLatin1String("Correcto") ? 0
                : estado == QLatin1String("Incorrecto")              ? 2
                                                                     : 1;
            EXPECT_EQ(rows[i].value(QStringLiteral("SII_EstadoRegistro")).toInt(), expected);
            // The CSV is there for states 0 and 1 and missing for 2. In "some accepted", R-1 has
            // the column and R-2 does not, although both were answered in the same submission.
            EXPECT_EQ(rows[i].contains(QStringLiteral("SII_CSV")), expected != 2);
        }
        // Checks the fake's answer for each mix of lines, so every overall state tested here comes
        // from a reply that fits the schema.
        ExpectValid(
            agency.Requests().value(0).bodyFile.chopped(9) + QStringLiteral(".answer.xml"), "RespuestaSuministro.xsd");
    }
}
