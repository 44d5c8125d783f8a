// The yearly cash collections through the fake agency: requests against the
// agency's schema, refusals before sending, answers written back by
// counterpart, and the query of a year over several pages.

#include "taxlib/SIIServices.h"
#include "taxlib/exchange/dmCobrosSII.h"
#include "tests/taxlib/sii/SIITestSupport.h"

using namespace talvo;
using namespace talvo::testing;

namespace {

// Changes are appended, not merged, so a changed column stands twice in the row and the later
// value has to win. Cobro("A22222222", "K3", {{"ImporteTotal", Money("0")}}) holds 6001.5 first
// and 0 last, and the request test expects "0". PeriodoMes is left out on purpose of the base row:
// a test that gives none covers the null month.
Row Cobro(const char *nif, const char *clave, const Row &changes = {})
{
    // The outer QString makes the name a plain string even where operator+ yields a string builder
    // expression, so the row's value can be built from it.
    Row row {{"PeriodoEjercicio", 2026}, {"ContraParteNIF", QString::fromLatin1(nif)},
        {"ContraParteNombre", QString(QStringLiteral("CLIENTE ") + QString::fromLatin1(clave))},
        {"ClaveOrigen", QString::fromLatin1(clave)}, {"ImporteTotal", Money("6001.5")}};
    row.insert(row.end(), changes.begin(), changes.end());
    return row;
}

// Built on Cobro with an empty NIF, so the row still has the ContraParteNIF column. The service
// has to treat that empty text as no NIF and identify the counterpart by country, kind and
// identifier.
Row Extranjero(const char *pais, const char *tipo, const char *id, const char *clave)
{
    return Cobro("", clave,
        {{"ContraPartePais", QString::fromLatin1(pais)}, {"ContraParteTipoID", QString::fromLatin1(tipo)},
            {"ContraParteOtroID", QString::fromLatin1(id)}});
}

// A missing column and an empty one both read as "". Tests that must tell them apart call
// contains() on the row.
QString CashValue(const QVariantMap &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// One record of a cash query answer: a NIF, or a foreign counterpart.
struct CashRecord {
    // A NIF that is not empty wins: CashPage then ignores pais and otroID. Leave it empty for a
    // foreign counterpart and fill the other two.
    QString nif;
    QString pais;
    QString otroID;
    // Two decimals, as the answer's XML has them. The text is copied as it stands, so a record can
    // also carry "0".
    QString importe = QStringLiteral("6001.50");
    // Empty means the record is Correcta. Any text makes it AceptadaConErrores with the fixed code
    // 1117 and this text as its description.
    QString error;
};

// Joins the page as text without escaping, so names, identifiers and errors must hold no XML
// markup characters. The flags more and sinDatos are independent of the records: the caller has to
// pass a combination that makes sense, such as no records with sinDatos. Holder, year 2026 and
// period 0A are fixed, whatever year the request asked for.
QString CashPage(bool more, const std::vector<CashRecord> &records, bool sinDatos = false)
{
    // Both namespaces are declared on this root, and the c: and sii: prefixes of the pieces added
    // below depend on it. The two-argument arg() replaces both marks in one pass, so a value is
    // not searched for further marks.
    QString x = QStringLiteral("<c:RespuestaConsultaLRCobrosMetalico xmlns:c=\"%1\" xmlns:sii=\"%2\">")
                    .arg(SiiNs("RespuestaConsultaLR.xsd"), SiiNs("SuministroInformacion.xsd"));
    x += QStringLiteral("<sii:Cabecera><sii:IDVersionSii>1.1</sii:IDVersionSii><sii:Titular><sii:NombreRazon>EMPRESA"
                        "</sii:NombreRazon><sii:NIF>B12345678</sii:NIF></sii:Titular></sii:Cabecera>"
                        "<c:PeriodoLiquidacion><c:Ejercicio>2026</c:Ejercicio><c:Periodo>0A</c:Periodo>"
                        "</c:PeriodoLiquidacion><c:IndicadorPaginacion>%1</c:IndicadorPaginacion>"
                        "<c:ResultadoConsulta>%2</c:ResultadoConsulta>")
             .arg(more ? QStringLiteral("S") : QStringLiteral("N"),
                 sinDatos ? QStringLiteral("SinDatos") : QStringLiteral("ConDatos"));
    for (const CashRecord &r : records) {
        x += QStringLiteral("<c:RegistroRespuestaConsultaLRCobrosMetalico><c:DatosCobroMetalico><c:Contraparte>"
                            "<sii:NombreRazon>CLIENTE</sii:NombreRazon>");
        // The schema allows one of the two identifications, so a record writes either NIF or
        // IDOtro. The kind is fixed at 02, which is why the query test expects 02 in the third
        // request's key and in the foreign rows.
        if (!r.nif.isEmpty())
            x += QStringLiteral("<sii:NIF>") + r.nif + QStringLiteral("</sii:NIF>");
        else
            x += QStringLiteral("<sii:IDOtro><sii:CodigoPais>%1</sii:CodigoPais><sii:IDType>02</sii:IDType>"
                                "<sii:ID>%2</sii:ID></sii:IDOtro>")
                     .arg(r.pais, r.otroID);
        x += QStringLiteral("</c:Contraparte><c:ImporteTotal>") + r.importe
            + QStringLiteral("</c:ImporteTotal></c:DatosCobroMetalico><c:DatosPresentacion><sii:NIFPresentador>"
                             "B12345678</sii:NIFPresentador><sii:TimestampPresentacion>02-03-2026 10:00:00"
                             "</sii:TimestampPresentacion><sii:CSV>CSV-COBRO</sii:CSV></c:DatosPresentacion>"
                             "<c:EstadoCobroMetalico><c:TimestampUltimaModificacion>03-03-2026 11:12:13"
                             "</c:TimestampUltimaModificacion>");
        // The code and the description come only with AceptadaConErrores. That lets the query test
        // check that rows of correct records have neither column.
        if (r.error.isEmpty())
            x += QStringLiteral("<c:EstadoRegistro>Correcta</c:EstadoRegistro>");
        else
            x += QStringLiteral("<c:EstadoRegistro>AceptadaConErrores</c:EstadoRegistro><c:CodigoErrorRegistro>1117"
                                "</c:CodigoErrorRegistro><c:DescripcionErrorRegistro>")
                + r.error + QStringLiteral("</c:DescripcionErrorRegistro>");
        x += QStringLiteral("</c:EstadoCobroMetalico></c:RegistroRespuestaConsultaLRCobrosMetalico>");
    }
    return Envelope(x + QStringLiteral("</c:RespuestaConsultaLRCobrosMetalico>"));
}

} // namespace

class SIICashTest : public SIIServiceTest { };

// Kinds 0, 1 and 2 of one file: the same identity in every request, A0, A1
// and no kind, each record's elements in the schema's order.
TEST_F(SIICashTest, RequestsFollowTheSchema)
{
    // One scripted answer has to serve all four calls. An empty scenario accepts each record,
    // which the checks on RecepcionConfirmada and SII_CSV at the end of the loop depend on.
    FakeAgency &agency = StartAgency({Respuesta({})});
    const QString file = Path(QStringLiteral("cobros.xml"));
    // Each row covers one rule: K1 is the plain case, K2 has a lower-case country that must leave
    // as "DO", K3 has month 0 and a zero amount, K4 a negative amount.
    WriteExchange<TdmCobrosSII>(file,
        {Cobro("A11111111", "K1"), Extranjero("do", "02", "DO-778899", "K2"),
            Cobro("A22222222", "K3", {{"PeriodoMes", 0}, {"ImporteTotal", Money("0")}}),
            Cobro("A33333333", "K4", {{"ImporteTotal", Money("-10")}})});
    const struct {
        const char *title;
        // Suministro and Anulacion differ in name and parameters. Wrapping them in one callable
        // type lets the same loop body check both.
        std::function<TSII_WebServiceEstadoEnvio(TSII_CobrosMetalico &)> call;
        const char *root;
        const char *record;
        // "<absent>" is the text TextAt gives for a path without an element, so the cancellation
        // row states that its header must have no TipoComunicacion at all, not an empty one.
        const char *tipo;
    } sends[] = {
        {"new", [](TSII_CobrosMetalico &s) { return s.Suministro(TSII_FrasTipoComunicacion::ftcAlta); },
            "SuministroLRCobrosMetalico", "RegistroLRCobrosMetalico", "A0"},
        {"change", [](TSII_CobrosMetalico &s) { return s.Suministro(TSII_FrasTipoComunicacion::ftcModificacion); },
            "SuministroLRCobrosMetalico", "RegistroLRCobrosMetalico", "A1"},
        {"any other kind",
            [](TSII_CobrosMetalico &s) {
                // A kind that is neither new nor change must fall back to A0 instead of failing or
                // sending a code of its own.
                return s.Suministro(TSII_FrasTipoComunicacion::ftcModificacionRegimenViajeros);
            },
            "SuministroLRCobrosMetalico", "RegistroLRCobrosMetalico", "A0"},
        {"cancellation", [](TSII_CobrosMetalico &s) { return s.Anulacion(); }, "BajaLRCobrosMetalico",
            "RegistroLRBajaCobrosMetalico", "<absent>"},
    };
    for (const auto &s : sends) {
        SCOPED_TRACE(s.title);
        TSII_CobrosMetalico service;
        Prepare(service, file);
        EXPECT_EQ(s.call(service), TSII_WebServiceEstadoEnvio::swscCorrecto);
        // The agency keeps the requests of the earlier passes as well, so the last one belongs to
        // this pass. The list is held in a local because r refers into it until the end of the
        // pass.
        const QList<TRecordedRequest> requests = agency.Requests();
        // Stops here if nothing arrived, since last() must not be called on an empty list.
        ASSERT_FALSE(requests.isEmpty());
        const TRecordedRequest &r = requests.last();
        // Only this pass's exchange is validated; the earlier ones were checked in their own pass.
        ExpectExchangesValid({r}, "SuministroLR.xsd", "RespuestaSuministro.xsd");
        EXPECT_EQ(
            r.info.value(QStringLiteral("path")).toString(), QStringLiteral("/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP"));
        const sii::TXmlElement sent = LoadXml(r.bodyFile);
        EXPECT_EQ(sent.name, QLatin1String(s.root));
        EXPECT_EQ(sent.ns, SiiNs("SuministroLR.xsd"));
        EXPECT_EQ(TextAt(sent, QStringLiteral("Cabecera/TipoComunicacion")), QLatin1String(s.tipo));
        EXPECT_EQ(TextAt(sent, QStringLiteral("Cabecera/Titular/NIF")), QStringLiteral("B12345678"));
        // Fatal on purpose: the loop and the paths below address records #0 to #3 and would only
        // add misleading failures if one were lacking.
        ASSERT_EQ(sent.Children(SiiNs("SuministroLR.xsd"), s.record).size(), 4u);
        const bool baja = QLatin1String(s.root).startsWith(QLatin1String("Baja"));
        const QString rec = QLatin1String(s.record);
        // A cancellation identifies the collection by period and counterpart alone, so the amount
        // must be missing there, and the order of the remaining elements is the same.
        const QStringList order = baja
            ? QStringList {QStringLiteral("PeriodoLiquidacion"), QStringLiteral("Contraparte")}
            : QStringList {
                QStringLiteral("PeriodoLiquidacion"), QStringLiteral("Contraparte"), QStringLiteral("ImporteTotal")};
        for (int i = 0; i < 4; ++i) {
            // The number after # counts records from 0, in the order of the file's rows. arg()
            // applies to the literal only, before the record name is put in front.
            EXPECT_EQ(ChildNames(At(sent, rec + QStringLiteral("#%1").arg(i))), order);
            EXPECT_EQ(
                TextAt(sent, rec + QStringLiteral("#%1/PeriodoLiquidacion/Ejercicio").arg(i)), QStringLiteral("2026"));
            // Month null and 0 both mean the whole year.
            EXPECT_EQ(
                TextAt(sent, rec + QStringLiteral("#%1/PeriodoLiquidacion/Periodo").arg(i)), QStringLiteral("0A"));
        }
        // Each path begins with # and is joined to the record name, so "#1/Contraparte/NIF"
        // becomes "RegistroLRCobrosMetalico#1/Contraparte/NIF" for a sending. Amounts go out with
        // two decimals, 6001.5 as "6001.50" and -10 as "-10.00", but zero as a bare "0". The
        // foreign record must have no NIF element, although its row holds an empty NIF.
        const std::pair<const char *, const char *> checks[] = {
            {"#0/Contraparte/NombreRazon", "CLIENTE K1"},
            {"#0/Contraparte/NIF", "A11111111"},
            {"#0/Contraparte/IDOtro", "<absent>"},
            {"#1/Contraparte/NIF", "<absent>"},
            {"#1/Contraparte/IDOtro/CodigoPais", "DO"},
            {"#1/Contraparte/IDOtro/IDType", "02"},
            {"#1/Contraparte/IDOtro/ID", "DO-778899"},
            {"#0/ImporteTotal", baja ? "<absent>" : "6001.50"},
            {"#2/ImporteTotal", baja ? "<absent>" : "0"},
            {"#3/ImporteTotal", baja ? "<absent>" : "-10.00"},
        };
        for (const auto &[path, text] : checks)
            EXPECT_EQ(TextAt(sent, rec + QLatin1String(path)), QString::fromUtf8(text)) << path;
        EXPECT_EQ(ChildNames(At(sent, rec + QStringLiteral("#1/Contraparte/IDOtro"))),
            QStringList({QStringLiteral("CodigoPais"), QStringLiteral("IDType"), QStringLiteral("ID")}));
        // Every row answered Correcto.
        for (const QVariantMap &row : ReadExchange<TdmCobrosSII>(file)) {
            // RecepcionConfirmada is set for cancellations as well, since this check runs after
            // each of the four calls.
            EXPECT_EQ(row.value(QStringLiteral("RecepcionConfirmada")).toInt(), 1);
            EXPECT_EQ(CashValue(row, "SII_CSV"), QStringLiteral("A-CSV-DEL-ENVIO-0001"));
        }
    }
    // One request for each call: the four records travel together and nothing is sent twice.
    EXPECT_EQ(agency.Requests().size(), 4);
}

// Refusals before sending: exact texts, nothing reaches the agency, the file
// stays as the program wrote it.
TEST_F(SIICashTest, RefusalsLeaveTheFileAlone)
{
    const struct {
        const char *title;
        // In the first case a good row stands before the bad one. Since nothing may be sent even
        // so, the rows have to be checked before the request leaves, not one by one while sending.
        std::vector<Row> rows;
        bool anulacion;
        // The country is quoted in capitals first and then as the file has it: "xx" gives "XX en
        // xx". The ending names the row by country and identifier, or by NIF, then name and key.
        // The month error has no such ending, and it must win over a bad country in the same row,
        // which fixes the order of the checks. An amount of 6001.1234 is refused, not rounded.
        QString error;
    } cases[] = {
        {"unknown country", {Cobro("A11111111", "K1"), Extranjero("xx", "02", "X-1", "K2")}, false,
            QStringLiteral("País Desconocido: XX en xx - X-1 (CLIENTE K2) {Clave:K2}")},
        {"unknown country, cancellation", {Extranjero("XX", "02", "X-1", "K2")}, true,
            QStringLiteral("País Desconocido: XX en XX - X-1 (CLIENTE K2) {Clave:K2}")},
        {"identifier kind", {Extranjero("FR", "08", "F-1", "K5")}, false,
            QStringLiteral("Tipo de Identificacion Incorrecto en FR - F-1 (CLIENTE K5) {Clave:K5}")},
        {"month 13, the period's text alone", {Cobro("A11111111", "K1", {{"PeriodoMes", 13}})}, false,
            QStringLiteral("Error Conversión ToSIIPeriodo: 13")},
        {"month 13 before a bad country",
            {Cobro("", "K1", {{"PeriodoMes", 13}, {"ContraPartePais", QStringLiteral("XX")}})}, false,
            QStringLiteral("Error Conversión ToSIIPeriodo: 13")},
        {"four decimals", {Cobro("A11111111", "K1", {{"ImporteTotal", Money("6001.1234")}})}, false,
            QStringLiteral(
                "Valor no admitido por el SII en ImporteTotal: 6001.1234 en A11111111 (CLIENTE K1) {Clave:K1}")},
        {"empty file", {}, false, QStringLiteral("El fichero de intercambio no tiene registros que enviar al SII")},
        {"empty file, cancellation", {}, true,
            QStringLiteral("El fichero de intercambio no tiene registros que enviar al SII")},
    };
    // The agency would accept whatever reached it, so a refusal that came too late would show as a
    // recorded request in the final check.
    FakeAgency &agency = StartAgency({Respuesta({})});
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // A file of its own for each case, rechazo1.xml onwards, so no case starts from what
        // another left.
        const QString file = Path(QStringLiteral("rechazo%1.xml").arg(++n));
        WriteExchange<TdmCobrosSII>(file, c.rows);
        // Taken after the rows are written and compared byte for byte, so even saving the same
        // rows again in another layout would fail the test.
        const QByteArray before = ReadFileBytes(file);
        TSII_CobrosMetalico service;
        Prepare(service, file);
        // ErrorOf hands back the text of the error raised by the call, so a call that went through
        // without one would not match the expected text.
        EXPECT_EQ(ErrorOf([&] {
            if (c.anulacion)
                service.Anulacion();
            else
                service.Suministro(TSII_FrasTipoComunicacion::ftcAlta);
        }),
            c.error);
        EXPECT_EQ(ReadFileBytes(file), before);
    }
    EXPECT_TRUE(agency.Requests().isEmpty());
}

// Lines land on the row of their counterpart whatever the letter case, a
// foreign line by country, kind and identifier; two rows of one NIF get one
// line each; a line for nobody changes nothing.
TEST_F(SIICashTest, AnswersLandOnTheirRows)
{
    // The lines answer the records by position, counted from 0: the third refuses K3, the fourth
    // returns the NIF of K4 in capitals, and position 5, K6, gets no line. The extra line has a
    // NIF that is in none of the rows.
    const QJsonObject scenario {
        {QStringLiteral("lineas"),
            QJsonArray {Linea("Correcto"), Linea("AceptadoConErrores", 1100, "Aviso"),
                Linea("Incorrecto", 1104, "Valor del campo ImporteTotal incorrecto"),
                QJsonObject {{QStringLiteral("nif"), QStringLiteral("B44444444")}}, Linea("Correcto")}},
        {QStringLiteral("omitir"), QJsonArray {5}},
        {QStringLiteral("extra"), QJsonArray {QJsonObject {{QStringLiteral("nif"), QStringLiteral("Z9999999Z")}}}}};
    // The second reply is for the cancellation at the end of the test. A SOAP fault travels with
    // HTTP status 500, so its text must be read from the body in spite of the failed status.
    FakeAgency &agency = StartAgency({Respuesta(scenario), Reply(Fault(QStringLiteral("Codigo[4104].Error")), 500)});
    const QString file = Path(QStringLiteral("respuestas.xml"));
    // K1 and K3 share a NIF and get different results, accepted and refused. Matching must
    // therefore use up a row once it has its line; otherwise both lines would land on K1 and K3
    // would stay empty.
    WriteExchange<TdmCobrosSII>(file,
        {Cobro("A11111111", "K1"), Extranjero("do", "02", "DO-1", "K2"), Cobro("A11111111", "K3"),
            Cobro("b44444444", "K4"), Cobro("A55555555", "K5"), Cobro("A66666666", "K6")});
    TSII_CobrosMetalico service;
    Prepare(service, file);
    // Accepted and refused lines in one answer must be reported as partly correct and not raised
    // as an error, so that the caller can go on to read the rows.
    EXPECT_EQ(
        service.Suministro(TSII_FrasTipoComunicacion::ftcAlta), TSII_WebServiceEstadoEnvio::swscParcialmenteCorrecto);
    ExpectExchangesValid(agency.Requests(), "SuministroLR.xsd", "RespuestaSuministro.xsd");

    const std::vector<QVariantMap> rows = ReadExchange<TdmCobrosSII>(file);
    // Row i is compared with entry i of the table below, so a different number of rows would read
    // past its end.
    ASSERT_EQ(rows.size(), 6u);
    const struct {
        const char *confirmada;
        // 0, 1 and 2 stand for Correcto, AceptadoConErrores and Incorrecto, as the scenario's
        // first three lines show.
        const char *estado;
        // A refused line gets no CSV although the answer as a whole has one. Writing it to K3
        // would make the row look accepted.
        const char *csv;
        // A line without an error writes "0", while the row without a line keeps the column empty.
        // This tells "no error" from "no answer".
        const char *codigo;
        const char *descripcion;
    } expected[] = {
        {"1", "0", "A-CSV-DEL-ENVIO-0001", "0", ""},
        {"1", "1", "A-CSV-DEL-ENVIO-0001", "1100", "Aviso"},
        {"1", "2", "", "1104", "Valor del campo ImporteTotal incorrecto"},
        {"1", "0", "A-CSV-DEL-ENVIO-0001", "0", ""},
        {"1", "0", "A-CSV-DEL-ENVIO-0001", "0", ""},
        {"", "", "", "", ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CashValue(rows[i], "RecepcionConfirmada"), QLatin1String(expected[i].confirmada));
        EXPECT_EQ(CashValue(rows[i], "SII_EstadoRegistro"), QLatin1String(expected[i].estado));
        EXPECT_EQ(CashValue(rows[i], "SII_CSV"), QLatin1String(expected[i].csv));
        EXPECT_EQ(CashValue(rows[i], "SII_CodigoError"), QLatin1String(expected[i].codigo));
        EXPECT_EQ(CashValue(rows[i], "SII_DescripcionError"), QString::fromUtf8(expected[i].descripcion));
        // The time stamp only where the line was accepted.
        EXPECT_EQ(rows[i].contains(QStringLiteral("SII_TimestampPresentacion")), *expected[i].csv != 0);
    }
    EXPECT_EQ(rows[1].value(QStringLiteral("SII_TimestampPresentacion")).toDateTime(),
        QDateTime(QDate(2026, 12, 17), QTime(10, 11, 12)));

    // A fault: the communication text, the file as it was.
    const QByteArray before = ReadFileBytes(file);
    TSII_CobrosMetalico again;
    Prepare(again, file);
    // The fault's text follows a fixed heading, and the parts are separated by bare \r characters,
    // which belong to the expected text.
    EXPECT_EQ(ErrorOf([&] { again.Anulacion(); }),
        QStringLiteral("ERROR DE COMUNICACIÓN CON EL SISTEMA SII (AEAT).\r\rDetalle error:\rCodigo[4104].Error"));
    EXPECT_EQ(ReadFileBytes(file), before);
}

// Three pages: the second request carries the last NIF as its key, the
// third the last foreign counterpart (DO); every row is the whole year.
TEST_F(SIICashTest, QueryReadsEveryPage)
{
    CashRecord domestic;
    domestic.nif = QStringLiteral("A11111111");
    CashRecord foreign;
    foreign.pais = QStringLiteral("DO");
    foreign.otroID = QStringLiteral("DO-1");
    CashRecord withError;
    withError.nif = QStringLiteral("A22222222");
    withError.error = QStringLiteral("Aviso del SII");
    withError.importe = QStringLiteral("0");
    // The first three replies belong to the query of 2026. The fourth, without data, is there for
    // the query of 2025 at the end and must still be unused when the first query returns.
    FakeAgency &agency
        = StartAgency({Reply(CashPage(true, {foreign, domestic})), Reply(CashPage(true, {domestic, foreign})),
            Reply(CashPage(false, {withError})), Reply(CashPage(false, {}, true))});
    const QString file = Path(QStringLiteral("consulta.xml"));
    // This row must be gone afterwards: its ClaveOrigen is a column that the loop over the rows
    // expects to find in none of them.
    WriteExchange<TdmCobrosSII>(file, {Cobro("X", "ANTIGUA")});
    TSII_CobrosMetalico service;
    Prepare(service, file);
    // The result counts the rows of all pages: 2 + 2 + 1.
    EXPECT_EQ(service.Consulta(2026), 5);

    const QList<TRecordedRequest> requests = agency.Requests();
    // The third page says N, so no fourth request may follow. The count also protects the indexes
    // used below.
    ASSERT_EQ(requests.size(), 3);
    ExpectExchangesValid(requests, "ConsultaLR.xsd", "RespuestaConsultaLR.xsd");
    const sii::TXmlElement first = LoadXml(requests[0].bodyFile);
    EXPECT_EQ(first.name, QStringLiteral("ConsultaLRCobrosMetalico"));
    // The first request has the period as its only filter; a paging key here would skip records.
    EXPECT_EQ(
        ChildNames(At(first, QStringLiteral("FiltroConsulta"))), QStringList {QStringLiteral("PeriodoLiquidacion")});
    EXPECT_EQ(TextAt(first, QStringLiteral("FiltroConsulta/PeriodoLiquidacion/Ejercicio")), QStringLiteral("2026"));
    EXPECT_EQ(TextAt(first, QStringLiteral("FiltroConsulta/PeriodoLiquidacion/Periodo")), QStringLiteral("0A"));
    const sii::TXmlElement second = LoadXml(requests[1].bodyFile);
    EXPECT_EQ(ChildNames(At(second, QStringLiteral("FiltroConsulta"))),
        QStringList({QStringLiteral("PeriodoLiquidacion"), QStringLiteral("ClavePaginacion")}));
    EXPECT_EQ(ChildNames(At(second, QStringLiteral("FiltroConsulta/ClavePaginacion/Contraparte"))),
        QStringList({QStringLiteral("NombreRazon"), QStringLiteral("NIF")}));
    // The name element is there, as the list of children above shows, but empty: the key leaves
    // out the name CLIENTE that came with the record. An element that is missing would read
    // "<absent>" instead.
    EXPECT_EQ(TextAt(second, QStringLiteral("FiltroConsulta/ClavePaginacion/Contraparte/NombreRazon")), QString());
    EXPECT_EQ(
        TextAt(second, QStringLiteral("FiltroConsulta/ClavePaginacion/Contraparte/NIF")), QStringLiteral("A11111111"));
    const sii::TXmlElement third = LoadXml(requests[2].bodyFile);
    EXPECT_EQ(
        TextAt(third, QStringLiteral("FiltroConsulta/ClavePaginacion/Contraparte/NIF")), QStringLiteral("<absent>"));
    EXPECT_EQ(TextAt(third, QStringLiteral("FiltroConsulta/ClavePaginacion/Contraparte/IDOtro/CodigoPais")),
        QStringLiteral("DO"));
    EXPECT_EQ(TextAt(third, QStringLiteral("FiltroConsulta/ClavePaginacion/Contraparte/IDOtro/IDType")),
        QStringLiteral("02"));
    EXPECT_EQ(
        TextAt(third, QStringLiteral("FiltroConsulta/ClavePaginacion/Contraparte/IDOtro/ID")), QStringLiteral("DO-1"));

    const std::vector<QVariantMap> rows = ReadExchange<TdmCobrosSII>(file);
    ASSERT_EQ(rows.size(), 5u);
    // The order in which the agency delivered them. Both counterparts come twice, on pages one and
    // two, and each delivery keeps a row of its own: the query does not merge duplicates.
    const char *ids[] = {"DO-1", "A11111111", "A11111111", "DO-1", "A22222222"};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariantMap &row = rows[i];
        EXPECT_EQ(CashValue(row, "PeriodoEjercicio"), QStringLiteral("2026"));
        // The way back of the rule for sending: period 0A is read as month 0.
        EXPECT_EQ(CashValue(row, "PeriodoMes"), QStringLiteral("0"));
        EXPECT_EQ(CashValue(row, "ContraParteNombre"), QStringLiteral("CLIENTE"));
        // A row with a country is identified by its foreign identifier, the others by NIF, so one
        // list of expected values serves both.
        EXPECT_EQ(CashValue(row, CashValue(row, "ContraPartePais").isEmpty() ? "ContraParteNIF" : "ContraParteOtroID"),
            QLatin1String(ids[i]));
        EXPECT_EQ(CashValue(row, "SII_CSV"), QStringLiteral("CSV-COBRO"));
        EXPECT_EQ(row.value(QStringLiteral("SII_TimestampUltimaModificacion")).toDateTime(),
            QDateTime(QDate(2026, 3, 3), QTime(11, 12, 13)));
        // The first two columns are the result of a sending, and the key belongs to the program.
        // The agency's answer has none of them, so they must be absent and not filled with a
        // default.
        for (const char *column : {"RecepcionConfirmada", "SII_EstadoRegistro", "ClaveOrigen"})
            EXPECT_FALSE(row.contains(QLatin1String(column))) << column;
        // Only the last row comes from a record with an error. The others must lack the columns
        // altogether, unlike after a sending, where a correct line writes code 0.
        EXPECT_EQ(row.contains(QStringLiteral("SII_DescripcionError")), i == 4);
        EXPECT_EQ(row.contains(QStringLiteral("SII_CodigoError")), i == 4);
    }
    EXPECT_EQ(CashValue(rows[0], "ContraPartePais"), QStringLiteral("DO"));
    EXPECT_EQ(CashValue(rows[0], "ContraParteTipoID"), QStringLiteral("02"));
    // Compared as amounts and not as text, so "6001.50" from the answer equals 6001.5.
    EXPECT_EQ(
        rows[0].value(QStringLiteral("ImporteTotal")).value<Currency>(), Currency::parse(QStringLiteral("6001.5")));
    // AceptadaConErrores becomes 1, in a column other than the SII_EstadoRegistro that a sending
    // fills.
    EXPECT_EQ(CashValue(rows[4], "SII_EstadoRegistroSII"), QStringLiteral("1"));
    EXPECT_EQ(CashValue(rows[4], "SII_DescripcionError"), QStringLiteral("Aviso del SII"));

    // A year the agency holds nothing for: 0 and an empty file.
    TSII_CobrosMetalico empty;
    // The same file, still with the five rows of the first query, so the check for an empty file
    // proves that they were removed.
    Prepare(empty, file);
    EXPECT_EQ(empty.Consulta(2025), 0);
    EXPECT_TRUE(ReadExchange<TdmCobrosSII>(file).empty());
    EXPECT_EQ(TextAt(LoadXml(agency.Requests().last().bodyFile),
                  QStringLiteral("FiltroConsulta/PeriodoLiquidacion/Ejercicio")),
        QStringLiteral("2025"));
}
