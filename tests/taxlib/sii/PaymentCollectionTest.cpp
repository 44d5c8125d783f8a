// Payments of received invoices and collections of issued invoices through
// the fake agency: requests against the agency's schema, refusals before
// sending, answers in file order, and the queries of one invoice.

#include <QDir>

#include "taxlib/SIIServices.h"
#include "taxlib/exchange/dmCobrosSII.h"
#include "tests/taxlib/sii/SIITestSupport.h"

using namespace talvo;
using namespace talvo::testing;

namespace {

// Gives a payment or collection row filled for a national supplier, with an issue date of 1 March
// 2026 and a payment date of 2 April 2026. ClaveOrigen is derived from the number, so F-1 gets
// "P|F-1", the key that the refusal texts quote back.
Row Pago(const char *num, const char *medio, const char *importe, const Row &changes = {})
{
    Row row {{"NumFra", QString::fromLatin1(num)}, {"FechaExpedicion", Day(2026, 3, 1)}, {"Fecha", Day(2026, 4, 2)},
        {"ContraParteNombre", QStringLiteral("PROVEEDOR SA")}, {"ContraParteNIF", QStringLiteral("A22222222")},
        {"TipoMedio", QString::fromLatin1(medio)}, {"ImporteTotal", Money(importe)},
        {"ClaveOrigen", QString(QStringLiteral("P|") + QString::fromLatin1(num))}};
    // The changes are appended and do not replace the defaults, so a changed column stands in the
    // row twice. The tests need the later entry to win: the second payment of F-5 holds Fecha
    // 2026-04-02 and then 2026-05-03, and is expected as 03-05-2026 in the request.
    row.insert(row.end(), changes.begin(), changes.end());
    return row;
}

// A column missing from the map yields an empty string, the same as a column holding one. Where
// that difference matters the tests ask row.contains() instead.
QString PagoValue(const QVariantMap &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// One record of a payments or collections query answer.
struct PagoRecord {
    // Date, amount and means are kept as the texts the XML carries, day first and with a decimal
    // point, and are put into the page without conversion.
    QString fecha = QStringLiteral("02-04-2026");
    QString importe = QStringLiteral("1234.50");
    QString medio = QStringLiteral("01");
    QString cuenta; // empty: left out
};

// Builds one page of a query answer inside a SOAP envelope. The invoice in its head is fixed as
// F-1 of A22222222, also for collections, although those tests query E-1. Rows that come back as
// E-1 therefore take their number from the arguments of the query and not from the answer.
QString PagosPage(bool pagos, bool more, const std::vector<PagoRecord> &records, const QString &clave = QString(),
    bool sinDatos = false)
{
    const QString root = pagos ? QStringLiteral("RespuestaConsultaPagos") : QStringLiteral("RespuestaConsultaCobros");
    // Two prefixes are needed because the schemas split the elements: the structure of the answer
    // is in the namespace of RespuestaConsultaLR.xsd, the data inside it in that of
    // SuministroInformacion.xsd.
    QString x = QStringLiteral("<c:%1 xmlns:c=\"%2\" xmlns:sii=\"%3\">")
                    .arg(root, SiiNs("RespuestaConsultaLR.xsd"), SiiNs("SuministroInformacion.xsd"));
    x += QStringLiteral("<sii:Cabecera><sii:IDVersionSii>1.1</sii:IDVersionSii><sii:Titular><sii:NombreRazon>EMPRESA"
                        "</sii:NombreRazon><sii:NIF>B12345678</sii:NIF></sii:Titular></sii:Cabecera><c:IDFactura>"
                        "<sii:IDEmisorFactura>");
    // A payments page names the supplier beside the NIF; a collections page identifies the issuer
    // by NIF alone.
    if (pagos)
        x += QStringLiteral("<sii:NombreRazon>PROVEEDOR SA</sii:NombreRazon>");
    x += QStringLiteral("<sii:NIF>A22222222</sii:NIF></sii:IDEmisorFactura><sii:NumSerieFacturaEmisor>F-1"
                        "</sii:NumSerieFacturaEmisor><sii:FechaExpedicionFacturaEmisor>01-03-2026"
                        "</sii:FechaExpedicionFacturaEmisor></c:IDFactura><c:IndicadorPaginacion>%1"
                        "</c:IndicadorPaginacion><c:ResultadoConsulta>%2</c:ResultadoConsulta>")
             .arg(more ? QStringLiteral("S") : QStringLiteral("N"),
                 sinDatos ? QStringLiteral("SinDatos") : QStringLiteral("ConDatos"));
    const QString item
        = pagos ? QStringLiteral("RegistroRespuestaConsultaPagos") : QStringLiteral("RegistroRespuestaConsultaCobros");
    const QString datos = pagos ? QStringLiteral("DatosPago") : QStringLiteral("DatosCobro");
    // With no records the loop adds nothing, which together with sinDatos gives the empty answer
    // used by QueriesWithoutData. The flag is not derived from the list, so the caller must keep
    // the two consistent.
    for (const PagoRecord &r : records) {
        x += QStringLiteral("<c:%1><c:%2><sii:Fecha>%3</sii:Fecha><sii:Importe>%4</sii:Importe><sii:Medio>%5"
                            "</sii:Medio>")
                 .arg(item, datos, r.fecha, r.importe, r.medio);
        // Added by concatenation after arg() has run, so the account text is not searched for
        // place markers.
        if (!r.cuenta.isEmpty())
            x += QStringLiteral("<sii:Cuenta_O_Medio>") + r.cuenta + QStringLiteral("</sii:Cuenta_O_Medio>");
        // The markers change places here: %1 is now the inner element and %2 the record, because
        // the inner one has to be closed first.
        x += QStringLiteral("</c:%1><c:DatosPresentacion><sii:NIFPresentador>B12345678</sii:NIFPresentador>"
                            "<sii:TimestampPresentacion>02-04-2026 10:00:00</sii:TimestampPresentacion>"
                            "<sii:CSV>CSV-PAGO</sii:CSV></c:DatosPresentacion></c:%2>")
                 .arg(datos, item);
    }
    // The key is independent of the more flag. A page with more set and no key is how the fallback
    // to the last amount is provoked.
    if (!clave.isEmpty())
        x += QStringLiteral("<c:ClavePaginacion>") + clave + QStringLiteral("</c:ClavePaginacion>");
    return Envelope(x + QStringLiteral("</c:") + root + u'>');
}

} // namespace

class SIIPaymentTest : public SIIServiceTest { };

// Every kind of payment row in one request, and collections of one invoice
// twice: valid against the schema, Pago and Cobro in the namespace of
// SuministroInformacion.xsd, one per record.
TEST_F(SIIPaymentTest, RequestsFollowTheSchema)
{
    // Rows are sent in table order and record i of the request is checked against case i, so the
    // order of the cases matters. "<absent>" is the text TextAt is expected to give for a path
    // that does not exist. The country decides between NIF and IDOtro: F-3 has kind 04 but no
    // country and keeps its NIF. An amount of 0 is sent as "0", while other amounts get two
    // decimals, as 1234.5 becomes 1234.50.
    const struct {
        const char *title;
        Row row;
        std::vector<std::pair<const char *, const char *>> checks; // path in the record -> text
    } cases[] = {
        {"national, transfer, amount 0", Pago("F-1", "01", "0"),
            {{"IDFactura/IDEmisorFactura/NombreRazon", "PROVEEDOR SA"}, {"IDFactura/IDEmisorFactura/NIF", "A22222222"},
                {"IDFactura/IDEmisorFactura/IDOtro", "<absent>"}, {"IDFactura/NumSerieFacturaEmisor", "F-1"},
                {"IDFactura/FechaExpedicionFacturaEmisor", "01-03-2026"}, {"Pagos/Pago/Fecha", "02-04-2026"},
                {"Pagos/Pago/Importe", "0"}, {"Pagos/Pago/Medio", "01"}, {"Pagos/Pago/Cuenta_O_Medio", "<absent>"}}},
        {"foreign in/02, cheque",
            Pago("F-2", "02", "1234.5",
                {{"ContraParteNIF", QString()}, {"ContraPartePais", QStringLiteral("in")},
                    {"ContraParteTipoID", QStringLiteral("02")}, {"ContraParteOtroID", QStringLiteral("IN998877")}}),
            {{"IDFactura/IDEmisorFactura/NIF", "<absent>"}, {"IDFactura/IDEmisorFactura/IDOtro/CodigoPais", "IN"},
                {"IDFactura/IDEmisorFactura/IDOtro/IDType", "02"}, {"IDFactura/IDEmisorFactura/IDOtro/ID", "IN998877"},
                {"Pagos/Pago/Importe", "1234.50"}, {"Pagos/Pago/Medio", "02"}}},
        {"kind filled, still national", Pago("F-3", "03", "-10", {{"ContraParteTipoID", QStringLiteral("04")}}),
            {{"IDFactura/IDEmisorFactura/NIF", "A22222222"}, {"IDFactura/IDEmisorFactura/IDOtro", "<absent>"},
                {"Pagos/Pago/Importe", "-10.00"}, {"Pagos/Pago/Medio", "03"}}},
        {"account of blanks", Pago("F-4", "04", "5", {{"CuentaOMedio", QStringLiteral("  \t ")}}),
            {{"Pagos/Pago/Medio", "04"}, {"Pagos/Pago/Cuenta_O_Medio", "<absent>"}}},
        {"first payment of F-5, account with blanks around",
            Pago("F-5", "05", "100", {{"CuentaOMedio", QStringLiteral(" ES12 3456 ")}}),
            {{"Pagos/Pago/Medio", "05"}, {"Pagos/Pago/Cuenta_O_Medio", " ES12 3456 "}}},
        {"second payment of F-5", Pago("F-5", "01", "50", {{"Fecha", Day(2026, 5, 3)}}),
            {{"IDFactura/NumSerieFacturaEmisor", "F-5"}, {"Pagos/Pago/Fecha", "03-05-2026"},
                {"Pagos/Pago/Importe", "50.00"}}},
    };
    // One answer is set up although three requests follow, so the test relies on the fake agency
    // giving it again.
    FakeAgency &agency = StartAgency({Respuesta({})});
    std::vector<Row> rows;
    for (const auto &c : cases)
        rows.push_back(c.row);
    const QString pagosFile = Path(QStringLiteral("pagos.xml"));
    // F-5 is in the file twice with different dates and amounts, and it must come out as two
    // records, not as one record with two payments.
    WriteExchange<TdmPagosCobrosSII>(pagosFile, rows);
    // Collections: one invoice twice, the counterpart columns play no part.
    const QString cobrosFile = Path(QStringLiteral("cobros.xml"));
    // The second row carries "X" as the counterpart NIF. The request must still be accepted by the
    // schema and show the company's own NIF, which proves that the column is not read for
    // collections.
    WriteExchange<TdmPagosCobrosSII>(
        cobrosFile, {Pago("E-1", "01", "60.5"), Pago("E-1", "02", "39.5", {{"ContraParteNIF", QStringLiteral("X")}})});

    // Both runs use the same file, so the second reads it after the first has processed its
    // answer. The equality of the two raw requests below thus also shows that nothing left in the
    // file by the first run gets into the second.
    for (const TSII_FrasTipoComunicacion tipo :
        {TSII_FrasTipoComunicacion::ftcAlta, TSII_FrasTipoComunicacion::ftcModificacion}) {
        TSII_FactRecibidasPagos pagos;
        Prepare(pagos, pagosFile);
        EXPECT_EQ(pagos.Suministro(tipo), TSII_WebServiceEstadoEnvio::swscCorrecto);
    }
    // The request copy beside the file is the text sent.
    EXPECT_EQ(
        ReadFileBytes(QFileInfo(pagosFile).path() + QStringLiteral("/SII_Enviado.xml")), agency.Requests().last().raw);
    // Collections are sent after the check of SII_Enviado.xml, because that check compares with
    // the last request received, which must still be a payments one.
    TSII_FactEmitidasCobros cobros;
    Prepare(cobros, cobrosFile);
    EXPECT_EQ(cobros.Suministro(TSII_FrasTipoComunicacion::ftcAlta), TSII_WebServiceEstadoEnvio::swscCorrecto);

    const QList<TRecordedRequest> requests = agency.Requests();
    // An assertion that stops the test, since the lines below index the list: 0 and 1 are the
    // payments as new and as changed, 2 the collections.
    ASSERT_EQ(requests.size(), 3);
    ExpectExchangesValid(requests, "SuministroLR.xsd", "RespuestaSuministro.xsd");
    // New and changed payments are the same request.
    EXPECT_EQ(requests[0].raw, requests[1].raw);
    EXPECT_EQ(requests[0].info.value(QStringLiteral("path")).toString(),
        QStringLiteral("/wlpl/SSII-FACT/ws/fr/SiiFactPAGV1SOAP"));
    EXPECT_EQ(requests[2].info.value(QStringLiteral("path")).toString(),
        QStringLiteral("/wlpl/SSII-FACT/ws/fe/SiiFactCOBV1SOAP"));

    const QString lr = SiiNs("SuministroLR.xsd");
    const QString info = SiiNs("SuministroInformacion.xsd");
    const sii::TXmlElement sent = LoadXml(requests[0].bodyFile);
    EXPECT_EQ(sent.name, QStringLiteral("SuministroLRPagosRecibidas"));
    EXPECT_EQ(ChildNames(At(sent, QStringLiteral("Cabecera"))),
        QStringList({QStringLiteral("IDVersionSii"), QStringLiteral("Titular")}));
    const auto records = sent.Children(lr, "RegistroLRPagos");
    // The number of records must equal the number of cases before the loop pairs them by index.
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].title);
        const sii::TXmlElement &record = *records[i];
        const sii::TXmlElement *list = record.Child(lr, "Pagos");
        ASSERT_NE(list, nullptr);
        // The first count finds one Pago in the expected namespace; the second rules out further
        // children of another name or namespace, which the first would not notice.
        EXPECT_EQ(list->Children(info, "Pago").size(), 1u);
        EXPECT_EQ(list->children.size(), 1u);
        // The comparison stops after three names because Cuenta_O_Medio may follow as a fourth, as
        // it does for the first payment of F-5.
        EXPECT_EQ(ChildNames(list->Child(info, "Pago")).mid(0, 3),
            QStringList({QStringLiteral("Fecha"), QStringLiteral("Importe"), QStringLiteral("Medio")}));
        for (const auto &[path, text] : cases[i].checks)
            EXPECT_EQ(TextAt(record, QLatin1String(path)), QString::fromUtf8(text)) << path;
    }

    const sii::TXmlElement collected = LoadXml(requests[2].bodyFile);
    EXPECT_EQ(collected.name, QStringLiteral("SuministroLRCobrosEmitidas"));
    const auto cobrosRecords = collected.Children(lr, "RegistroLRCobros");
    ASSERT_EQ(cobrosRecords.size(), 2u);
    // For collections the issuer is the company itself, so both records must show B12345678 and no
    // name, whatever the rows say: A22222222 in the first, "X" in the second.
    for (const sii::TXmlElement *record : cobrosRecords) {
        EXPECT_EQ(
            ChildNames(At(*record, QStringLiteral("IDFactura/IDEmisorFactura"))), QStringList {QStringLiteral("NIF")});
        EXPECT_EQ(TextAt(*record, QStringLiteral("IDFactura/IDEmisorFactura/NIF")), QStringLiteral("B12345678"));
        EXPECT_EQ(TextAt(*record, QStringLiteral("IDFactura/NumSerieFacturaEmisor")), QStringLiteral("E-1"));
        ASSERT_NE(record->Child(lr, "Cobros"), nullptr);
        EXPECT_EQ(record->Child(lr, "Cobros")->Children(info, "Cobro").size(), 1u);
    }
    // The second record is checked for its own amount and means, 39.50 and 02, so that repeating
    // the first collection of E-1, 60.50 and 01, would be noticed.
    EXPECT_EQ(TextAt(*cobrosRecords[1], QStringLiteral("Cobros/Cobro/Importe")), QStringLiteral("39.50"));
    EXPECT_EQ(TextAt(*cobrosRecords[1], QStringLiteral("Cobros/Cobro/Medio")), QStringLiteral("02"));
}

// Refusals before sending: exact texts, nothing reaches the agency, the file
// stays as the program wrote it.
TEST_F(SIIPaymentTest, RefusalsLeaveTheFileAlone)
{
    // The tail shared by the errors that concern one row: number, issue date and the key from
    // ClaveOrigen. The texts for an empty file concern no row and go without it.
    const QString id = QStringLiteral(" F-1 (01-03-2026) {Clave:P|F-1}");
    // The cases cover faults in a code, a country, an amount and a date, and a file without rows.
    // The country is quoted in capitals, "xx" as "XX", and is refused even though the row also has
    // a NIF. The amount 1234.567 is refused and not rounded to two decimals.
    const struct {
        const char *title;
        bool pagos;
        std::vector<Row> rows;
        QString error;
    } cases[] = {
        {"means 5", true, {Pago("F-1", "5", "1")}, QStringLiteral("Error Conversion en TSII_TipoFactura: 5") + id},
        {"means 06, collections", false, {Pago("F-1", "06", "1")},
            QStringLiteral("Error Conversion en TSII_TipoFactura: 06") + id},
        {"unknown country", true,
            {Pago("F-1", "01", "1",
                {{"ContraPartePais", QStringLiteral("xx")}, {"ContraParteTipoID", QStringLiteral("02")}})},
            QStringLiteral("País Desconocido: XX en ") + id},
        {"three decimals", true, {Pago("F-1", "01", "1234.567")},
            QStringLiteral("Valor no admitido por el SII en Importe: 1234.567") + id},
        {"no payment date", false, {Pago("F-1", "01", "1", {{"Fecha", QVariant()}})},
            QStringLiteral("Valor no admitido por el SII en Fecha: vacío") + id},
        {"empty file, payments", true, {},
            QStringLiteral("El fichero de intercambio no tiene registros que enviar al SII")},
        {"empty file, collections", false, {},
            QStringLiteral("El fichero de intercambio no tiene registros que enviar al SII")},
    };
    // The agency is running and would accept a request, so the empty request list at the end shows
    // that the refusals happened before sending and not for lack of a server.
    FakeAgency &agency = StartAgency({Respuesta({})});
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString file = Path(QStringLiteral("rechazo%1.xml").arg(++n));
        WriteExchange<TdmPagosCobrosSII>(file, c.rows);
        // Read after the exchange file is written and before the service gets it, so that any
        // later change by the service shows in the byte comparison.
        const QByteArray before = ReadFileBytes(file);
        QString error;
        if (c.pagos) {
            TSII_FactRecibidasPagos service;
            Prepare(service, file);
            error = ErrorOf([&] { service.Suministro(TSII_FrasTipoComunicacion::ftcAlta); });
        } else {
            TSII_FactEmitidasCobros service;
            Prepare(service, file);
            error = ErrorOf([&] { service.Suministro(TSII_FrasTipoComunicacion::ftcAlta); });
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(ReadFileBytes(file), before);
    }
    // A payments query with a country and no kind fails on its filter.
    const QString file = Path(QStringLiteral("consulta.xml"));
    // The same holds for queries, which otherwise replace the contents of the file: the filter is
    // refused before the old row is touched. FR with an empty kind is the combination that fails.
    WriteExchange<TdmPagosCobrosSII>(file, {Pago("F-1", "01", "1")});
    const QByteArray before = ReadFileBytes(file);
    TSII_FactRecibidasPagos query;
    Prepare(query, file);
    EXPECT_EQ(ErrorOf([&] {
        query.Consulta(QStringLiteral("F-1"), QDate(2026, 3, 1), QString(), QStringLiteral("PROVEEDOR SA"),
            QStringLiteral("FR"), QString(), QStringLiteral("FR123"));
    }),
        QStringLiteral("Tipo de Identificacion Incorrecto"));
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_TRUE(agency.Requests().isEmpty());
}

// Lines of several payments of one invoice fill its rows in file order; a
// foreign supplier's line finds its row; a fault leaves the file alone.
TEST_F(SIIPaymentTest, AnswersFillTheRowsInFileOrder)
{
    // Three lines with three different outcomes, so that a line landing on the wrong row changes
    // the state expected there.
    const QJsonObject scenario {{QStringLiteral("lineas"),
        QJsonArray {Linea("Correcto"), Linea("Incorrecto", 1104, "Importe incorrecto"),
            Linea("AceptadoConErrores", 1100, "Aviso")}}};
    // Replies are used in the order of sending: payments, collections, then the fault for the
    // repeated payments at the end. Moving one of the calls would pair it with the wrong reply.
    FakeAgency &agency = StartAgency(
        {Respuesta(scenario), Respuesta(scenario), Reply(Fault(QStringLiteral("Codigo[4104].Error")), 500)});
    const QString file = Path(QStringLiteral("pagos.xml"));
    // The first two rows share invoice and supplier, so the invoice alone cannot tell which line
    // belongs to which. The first line must go to the row of 10 and the second to the row of 20.
    // The third row has no NIF and can be identified by country, kind and foreign identifier.
    WriteExchange<TdmPagosCobrosSII>(file,
        {Pago("F-1", "01", "10"), Pago("F-1", "01", "20"),
            Pago("F-2", "01", "30",
                {{"ContraParteNIF", QString()}, {"ContraPartePais", QStringLiteral("FR")},
                    {"ContraParteTipoID", QStringLiteral("04")}, {"ContraParteOtroID", QStringLiteral("FR1")}})});
    const QString cobrosFile = Path(QStringLiteral("cobros.xml"));
    WriteExchange<TdmPagosCobrosSII>(
        cobrosFile, {Pago("E-1", "01", "10"), Pago("E-1", "02", "20"), Pago("E-2", "01", "30")});

    TSII_FactRecibidasPagos pagos;
    Prepare(pagos, file);
    // One rejected line among accepted ones makes the whole submission partially correct; the call
    // returns this state and does not throw.
    EXPECT_EQ(
        pagos.Suministro(TSII_FrasTipoComunicacion::ftcAlta), TSII_WebServiceEstadoEnvio::swscParcialmenteCorrecto);
    TSII_FactEmitidasCobros cobros;
    Prepare(cobros, cobrosFile);
    EXPECT_EQ(
        cobros.Suministro(TSII_FrasTipoComunicacion::ftcAlta), TSII_WebServiceEstadoEnvio::swscParcialmenteCorrecto);
    ExpectExchangesValid(agency.Requests(), "SuministroLR.xsd", "RespuestaSuministro.xsd");

    // Both files got the same three lines, so one set of expectations serves for payments and
    // collections.
    for (const QString &f : {file, cobrosFile}) {
        SCOPED_TRACE(f.toStdString());
        const std::vector<QVariantMap> rows = ReadExchange<TdmPagosCobrosSII>(f);
        ASSERT_EQ(rows.size(), 3u);
        // The confirmation is set on the rejected row as well: it does not depend on the outcome
        // of the line.
        for (const QVariantMap &row : rows)
            EXPECT_EQ(PagoValue(row, "RecepcionConfirmada"), QStringLiteral("1"));
        // The states are stored as numbers: Correcto gives 0, AceptadoConErrores 1 and Incorrecto
        // 2.
        EXPECT_EQ(PagoValue(rows[0], "SII_EstadoRegistro"), QStringLiteral("0"));
        EXPECT_EQ(PagoValue(rows[0], "SII_CSV"), QStringLiteral("A-CSV-DEL-ENVIO-0001"));
        EXPECT_EQ(PagoValue(rows[1], "SII_EstadoRegistro"), QStringLiteral("2"));
        EXPECT_EQ(PagoValue(rows[1], "SII_CodigoError"), QStringLiteral("1104"));
        // A rejected row must lack these columns altogether, which contains() can tell from a
        // column that is present but empty.
        EXPECT_FALSE(rows[1].contains(QStringLiteral("SII_CSV")));
        EXPECT_FALSE(rows[1].contains(QStringLiteral("SII_TimestampPresentacion")));
        // A row accepted with errors gets both sides: the CSV and the timestamp of an accepted
        // one, and the description of the error.
        EXPECT_EQ(PagoValue(rows[2], "SII_EstadoRegistro"), QStringLiteral("1"));
        EXPECT_EQ(PagoValue(rows[2], "SII_CSV"), QStringLiteral("A-CSV-DEL-ENVIO-0001"));
        EXPECT_EQ(PagoValue(rows[2], "SII_DescripcionError"), QStringLiteral("Aviso"));
        EXPECT_EQ(rows[2].value(QStringLiteral("SII_TimestampPresentacion")).toDateTime(),
            QDateTime(QDate(2026, 12, 17), QTime(10, 11, 12)));
    }

    // At this point the file already holds the answers of the first submission. The fault must
    // leave those in place too, not just the columns of the payment.
    const QByteArray before = ReadFileBytes(file);
    TSII_FactRecibidasPagos again;
    Prepare(again, file);
    EXPECT_EQ(ErrorOf([&] { again.Suministro(TSII_FrasTipoComunicacion::ftcAlta); }),
        QStringLiteral("ERROR DE COMUNICACIÓN CON EL SISTEMA SII (AEAT).\r\rDetalle error:\rCodigo[4104].Error"));
    EXPECT_EQ(ReadFileBytes(file), before);
}

// Two pages of payments: the second request echoes the answer's key; the rows
// repeat the supplier's arguments. A page without a key falls back to the
// last amount.
TEST_F(SIIPaymentTest, QueriesReadEveryPage)
{
    // The record differs from the default one in amount, means and account, so the tests can tell
    // the two apart and see their order in the file.
    PagoRecord last;
    last.importe = QStringLiteral("12.50");
    last.medio = QStringLiteral("05");
    last.cuenta = QStringLiteral("ES12");
    // Two replies for payments, then two for collections. The first payments page gives the key
    // 7.25E2. The first collections page says there is more but gives none; its records are
    // 1234.50 and 12.50, so the next request has to carry 12.50, the amount of the last one.
    FakeAgency &agency = StartAgency(
        {Reply(PagosPage(true, true, {PagoRecord {}}, QStringLiteral("7.25E2"))), Reply(PagosPage(true, false, {last})),
            Reply(PagosPage(false, true, {PagoRecord {}, last})), Reply(PagosPage(false, false, {PagoRecord {}}))});
    const QString file = Path(QStringLiteral("consulta.xml"));
    // The old row makes the counts below meaningful: if the query appended to the file, there
    // would be three rows instead of two.
    WriteExchange<TdmPagosCobrosSII>(file, {Pago("ANTIGUA", "01", "1")});

    TSII_FactRecibidasPagos pagos;
    Prepare(pagos, file);
    // The result is the number of records over both pages, here 1 + 1. The collections query below
    // gives 2 + 1 = 3 in the same way.
    EXPECT_EQ(pagos.Consulta(QStringLiteral("F-1"), QDate(2026, 3, 1), QStringLiteral("A22222222"),
                  QStringLiteral("PROVEEDOR SA"), QString(), QString(), QString()),
        2);
    std::vector<QVariantMap> rows = ReadExchange<TdmPagosCobrosSII>(file);
    ASSERT_EQ(rows.size(), 2u);
    for (const QVariantMap &row : rows) {
        EXPECT_EQ(PagoValue(row, "NumFra"), QStringLiteral("F-1"));
        EXPECT_EQ(row.value(QStringLiteral("FechaExpedicion")).toDate(), QDate(2026, 3, 1));
        EXPECT_EQ(PagoValue(row, "ContraParteNIF"), QStringLiteral("A22222222"));
        EXPECT_EQ(PagoValue(row, "ContraParteNombre"), QStringLiteral("PROVEEDOR SA"));
        EXPECT_EQ(row.value(QStringLiteral("Fecha")).toDate(), QDate(2026, 4, 2));
        EXPECT_EQ(PagoValue(row, "SII_CSV"), QStringLiteral("CSV-PAGO"));
        // Rows made by a query do not carry the confirmation column that a submission sets.
        EXPECT_FALSE(row.contains(QStringLiteral("RecepcionConfirmada")));
    }
    EXPECT_EQ(PagoValue(rows[0], "TipoMedio"), QStringLiteral("01"));
    EXPECT_EQ(PagoValue(rows[0], "CuentaOMedio"), QString());
    // Compared as Currency, so that "1234.50" in the answer and "1234.5" here count as the same
    // amount.
    EXPECT_EQ(
        rows[0].value(QStringLiteral("ImporteTotal")).value<Currency>(), Currency::parse(QStringLiteral("1234.5")));
    EXPECT_EQ(PagoValue(rows[1], "TipoMedio"), QStringLiteral("05"));
    EXPECT_EQ(PagoValue(rows[1], "CuentaOMedio"), QStringLiteral("ES12"));

    TSII_FactEmitidasCobros cobros;
    // The file still holds the payment rows of F-1. The empty counterpart columns checked below
    // show that the collections query has replaced those rows and not merged with them.
    Prepare(cobros, file);
    EXPECT_EQ(cobros.Consulta(QStringLiteral("E-1"), QDate(2026, 3, 1)), 3);
    rows = ReadExchange<TdmPagosCobrosSII>(file);
    ASSERT_EQ(rows.size(), 3u);
    for (const QVariantMap &row : rows) {
        EXPECT_EQ(PagoValue(row, "NumFra"), QStringLiteral("E-1"));
        for (const char *column :
            {"ContraParteNIF", "ContraParteNombre", "ContraPartePais", "ContraParteTipoID", "ContraParteOtroID"})
            EXPECT_TRUE(PagoValue(row, column).isEmpty()) << column;
    }

    const QList<TRecordedRequest> requests = agency.Requests();
    ASSERT_EQ(requests.size(), 4);
    ExpectExchangesValid(requests, "ConsultaLR.xsd", "RespuestaConsultaLR.xsd");
    // The first request of a query filters by the invoice alone; a ClavePaginacion appears from
    // the second page on.
    const sii::TXmlElement first = LoadXml(requests[0].bodyFile);
    EXPECT_EQ(first.name, QStringLiteral("ConsultaPagos"));
    EXPECT_EQ(ChildNames(At(first, QStringLiteral("FiltroConsultaPagos"))), QStringList {QStringLiteral("IDFactura")});
    EXPECT_EQ(ChildNames(At(first, QStringLiteral("FiltroConsultaPagos/IDFactura/IDEmisorFactura"))),
        QStringList({QStringLiteral("NombreRazon"), QStringLiteral("NIF")}));
    EXPECT_EQ(TextAt(first, QStringLiteral("FiltroConsultaPagos/IDFactura/FechaExpedicionFacturaEmisor")),
        QStringLiteral("01-03-2026"));
    // The key must come back as the very text received. Reading it as a number and writing it
    // again could turn 7.25E2 into 725.00.
    EXPECT_EQ(TextAt(LoadXml(requests[1].bodyFile), QStringLiteral("FiltroConsultaPagos/ClavePaginacion")),
        QStringLiteral("7.25E2"));
    const sii::TXmlElement collections = LoadXml(requests[2].bodyFile);
    EXPECT_EQ(collections.name, QStringLiteral("ConsultaCobros"));
    EXPECT_EQ(ChildNames(At(collections, QStringLiteral("FiltroConsultaCobros/IDFactura/IDEmisorFactura"))),
        QStringList {QStringLiteral("NIF")});
    EXPECT_EQ(TextAt(collections, QStringLiteral("FiltroConsultaCobros/IDFactura/IDEmisorFactura/NIF")),
        QStringLiteral("B12345678"));
    // The payments query before this one used a key, and it must not carry over into the first
    // page of the collections.
    EXPECT_EQ(TextAt(collections, QStringLiteral("FiltroConsultaCobros/ClavePaginacion")), QStringLiteral("<absent>"));
    // No key in the answer: the last record's amount, with a point.
    EXPECT_EQ(TextAt(LoadXml(requests[3].bodyFile), QStringLiteral("FiltroConsultaCobros/ClavePaginacion")),
        QStringLiteral("12.50"));
}

// A foreign supplier is queried by its foreign identifier; SinDatos and a
// fault holding 3503 end the query with 0, no error and an empty file.
TEST_F(SIIPaymentTest, QueriesWithoutData)
{
    // The first four replies match the four cases below in order, and the fifth serves the failing
    // query at the end. The faults share HTTP status 500, so the code in their text has to decide
    // between an empty result and an error.
    FakeAgency &agency = StartAgency({Reply(PagosPage(true, false, {}, QString(), true)),
        Reply(Fault(QStringLiteral("Codigo[3503].No existe la factura")), 500),
        Reply(PagosPage(false, false, {}, QString(), true)),
        Reply(Fault(QStringLiteral("Codigo[3503].No existe la factura")), 500),
        Reply(Fault(QStringLiteral("Codigo[4104].Error")), 500)});
    const struct {
        const char *title;
        bool pagos;
    } cases[] = {{"payments, SinDatos", true}, {"payments, 3503", true}, {"collections, SinDatos", false},
        {"collections, 3503", false}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString file = Path(QStringLiteral("vacia%1.xml").arg(++n));
        WriteExchange<TdmPagosCobrosSII>(file, {Pago("ANTIGUA", "01", "1")});
        // Starts at -1 so that the 0 expected below can come from Consulta alone and not from a
        // call that ended early with an exception.
        int result = -1;
        QString error;
        if (c.pagos) {
            TSII_FactRecibidasPagos service;
            Prepare(service, file);
            error = ErrorOf([&] {
                // The NIF is empty and the country is in small letters; the request must hold
                // IDOtro in place of the NIF, with the country as FR.
                result = service.Consulta(QStringLiteral("F-1"), QDate(2026, 3, 1), QString(),
                    QStringLiteral("FOURNISSEUR"), QStringLiteral("fr"), QStringLiteral("04"), QStringLiteral("FR123"));
            });
        } else {
            TSII_FactEmitidasCobros service;
            Prepare(service, file);
            error = ErrorOf([&] { result = service.Consulta(QStringLiteral("E-1"), QDate(2026, 3, 1)); });
        }
        EXPECT_EQ(error, QString());
        EXPECT_EQ(result, 0);
        // Finding no data is a valid answer, so the old row must be gone while the file remains
        // readable.
        EXPECT_TRUE(ReadExchange<TdmPagosCobrosSII>(file).empty());
    }
    const QList<TRecordedRequest> requests = agency.Requests();
    ASSERT_EQ(requests.size(), 4);
    // The requests alone are checked here, as two of the four answers are faults.
    for (const TRecordedRequest &r : requests)
        ExpectValid(r.bodyFile, "ConsultaLR.xsd");
    const sii::TXmlElement foreign = LoadXml(requests[0].bodyFile);
    EXPECT_EQ(ChildNames(At(foreign, QStringLiteral("FiltroConsultaPagos/IDFactura/IDEmisorFactura"))),
        QStringList({QStringLiteral("NombreRazon"), QStringLiteral("IDOtro")}));
    EXPECT_EQ(TextAt(foreign, QStringLiteral("FiltroConsultaPagos/IDFactura/IDEmisorFactura/IDOtro/CodigoPais")),
        QStringLiteral("FR"));
    EXPECT_EQ(TextAt(foreign, QStringLiteral("FiltroConsultaPagos/IDFactura/IDEmisorFactura/IDOtro/IDType")),
        QStringLiteral("04"));

    // Any other fault is an error and leaves the old file.
    const QString file = Path(QStringLiteral("fallo.xml"));
    // Unlike 3503 above, this fault says nothing about the invoice having no data, so the old row
    // must survive: an emptied file would look like a query that found nothing.
    WriteExchange<TdmPagosCobrosSII>(file, {Pago("ANTIGUA", "01", "1")});
    const QByteArray before = ReadFileBytes(file);
    TSII_FactEmitidasCobros service;
    Prepare(service, file);
    EXPECT_EQ(ErrorOf([&] { service.Consulta(QStringLiteral("E-1"), QDate(2026, 3, 1)); }),
        QStringLiteral("ERROR DE COMUNICACIÓN CON EL SISTEMA SII (AEAT).\r\rDetalle error:\rCodigo[4104].Error"));
    EXPECT_EQ(ReadFileBytes(file), before);
}
