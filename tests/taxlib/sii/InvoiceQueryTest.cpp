// Queries of the issued- and received-invoice books: pages, paging keys,
// the rows written and the file left alone on a failure.

#include "platform/core/MessageError.h"
#include "taxlib/SIIServices.h"
#include "tests/taxlib/sii/SIITestSupport.h"

using namespace talvo;
using namespace talvo::testing;

namespace {

// An issued invoice with one VAT item: base 100, rate 21 and quota 21, which the tests find again
// in Base1 and Cuota1. The breakdown is raw XML whose c: and sii: prefixes must be declared by the
// page it is put into. Fields not set here keep the defaults of QueryRecord.
QueryRecord Record(const char *num, const char *fecha)
{
    QueryRecord r;
    r.num = QString::fromLatin1(num);
    r.fecha = QString::fromLatin1(fecha);
    r.emisorNIF = QStringLiteral("A11111111");
    r.desglose = QStringLiteral("<c:DesgloseFactura><sii:Sujeta><sii:NoExenta><sii:TipoNoExenta>S1</sii:TipoNoExenta>"
                                "<sii:DesgloseIVA>")
        + DetallesIVA(
            {{QStringLiteral("100.00"), QStringLiteral("21.00"), QStringLiteral("21.00")}}, "CuotaRepercutida")
        + QStringLiteral("</sii:DesgloseIVA></sii:NoExenta></sii:Sujeta></c:DesgloseFactura>");
    return r;
}

// Starts from the issued record and replaces what differs in the received book: the breakdown is a
// plain DesgloseIVA and its quota element is CuotaSoportada.
QueryRecord RecordRecibida(const char *num, const char *fecha)
{
    QueryRecord r = Record(num, fecha);
    // The issuer of a received invoice is also its counterpart. The NIF is copied by value, so a
    // test that clears emisorNIF later leaves contraNIF as it was.
    r.contraNIF = r.emisorNIF;
    r.desglose = QStringLiteral("<sii:DesgloseIVA>")
        + DetallesIVA({{QStringLiteral("100.00"), QStringLiteral("21.00"), QStringLiteral("21.00")}}, "CuotaSoportada")
        + QStringLiteral("</sii:DesgloseIVA>");
    return r;
}

} // namespace

class SIIQueryTest : public SIIServiceTest {
protected:
    // Fixes the two query schemas for this suite. The function hides the one of the same name in
    // the base class, so the call inside has to name SIIServiceTest to reach the version with
    // three parameters.
    static void ExpectExchangesValid(const QList<TRecordedRequest> &requests)
    {
        SIIServiceTest::ExpectExchangesValid(requests, "ConsultaLR.xsd", "RespuestaConsultaLR.xsd");
    }

    // A file the query must replace.
    QString OldFile(const QString &name)
    {
        const QString file = Path(name);
        // The number ANTIGUA is in none of the scripted pages, so finding it after a query means
        // that the file was not replaced.
        WriteExchange<TdmFrasEmitidasSII>(file, {{{"NumFra", QStringLiteral("ANTIGUA")}}});
        return file;
    }
};

TEST_F(SIIQueryTest, IssuedPagesGiveTheRowsInOrderWithTheirKeys)
{
    // A foreign counterpart, an error and a total together in one record, so that F-1 can show the
    // same columns absent or at their normal value.
    QueryRecord foreign = Record("F-2", "02-03-2026");
    foreign.pais = QStringLiteral("DO");
    foreign.tipoID = QStringLiteral("02");
    foreign.otroID = QStringLiteral("DO-1");
    // With this cleared, the row is expected to read SII_EstadoCuadre 1, where the plain record
    // F-1 gives 2.
    foreign.estadoCuadre.clear();
    foreign.error = QStringLiteral("Aviso de la agencia");
    foreign.extra = QStringLiteral("<c:ImporteTotal>121.00</c:ImporteTotal>");
    // An exempt part of 40 together with two taxed items of 100 and 10. Both parts write to the
    // numbered base columns, which the checks on the third row rely on.
    QueryRecord both = Record("F-3", "03-03-2026");
    both.desglose
        = QStringLiteral("<c:DesgloseFactura><sii:Sujeta><sii:Exenta><sii:DetalleExenta>"
                         "<sii:CausaExencion>E2</sii:CausaExencion><sii:BaseImponible>40.00</sii:BaseImponible>"
                         "</sii:DetalleExenta></sii:Exenta><sii:NoExenta><sii:TipoNoExenta>S1</sii:TipoNoExenta>"
                         "<sii:DesgloseIVA>")
        + DetallesIVA({{QStringLiteral("100.00"), QStringLiteral("21.00"), QStringLiteral("21.00")},
                          {QStringLiteral("10.00"), QStringLiteral("10.00"), QStringLiteral("1.00")}},
            "CuotaRepercutida")
        + QStringLiteral("</sii:DesgloseIVA></sii:NoExenta></sii:Sujeta></c:DesgloseFactura>");
    // A breakdown by type of operation, here services with S2. Its amounts go to the Servicios
    // columns and leave Base1 unset.
    QueryRecord services = Record("F-4", "04-03-2026");
    services.desglose = QStringLiteral("<c:DesgloseTipoOperacion><sii:PrestacionServicios><sii:Sujeta><sii:NoExenta>"
                                       "<sii:TipoNoExenta>S2</sii:TipoNoExenta><sii:DesgloseIVA>")
        + DetallesIVA(
            {{QStringLiteral("300.00"), QStringLiteral("21.00"), QStringLiteral("63.00")}}, "CuotaRepercutida")
        + QStringLiteral("</sii:DesgloseIVA></sii:NoExenta></sii:Sujeta></sii:PrestacionServicios>"
                         "</c:DesgloseTipoOperacion>");
    // Pages of two, one and one records. The first two announce more, so the query must send three
    // requests and then stop.
    FakeAgency &agency = StartAgency(
        {Reply(Envelope(QueryPage(false, QStringLiteral("03"), true, {Record("F-1", "01-03-2026"), foreign}))),
            Reply(Envelope(QueryPage(false, QStringLiteral("03"), true, {both}))),
            Reply(Envelope(QueryPage(false, QStringLiteral("03"), false, {services})))});
    const QString file = OldFile(QStringLiteral("consulta.xml"));
    TSII_FactEmitidas service;
    Prepare(service, file);
    // The number of rows over all pages, 2 + 1 + 1, not of the last page alone.
    EXPECT_EQ(service.Consulta(2026, 3), 4);

    const QList<TRecordedRequest> requests = agency.Requests();
    // Fatal, because the checks below index the three requests directly.
    ASSERT_EQ(requests.size(), 3);
    ExpectExchangesValid(requests);
    const sii::TXmlElement first = LoadXml(requests[0].bodyFile);
    EXPECT_EQ(first.name, QStringLiteral("ConsultaLRFacturasEmitidas"));
    EXPECT_EQ(TextAt(first, QStringLiteral("FiltroConsulta/PeriodoLiquidacion/Periodo")), QStringLiteral("03"));
    EXPECT_EQ(TextAt(first, QStringLiteral("FiltroConsulta/ClavePaginacion")), QStringLiteral("<absent>"));
    EXPECT_EQ(TextAt(first, QStringLiteral("Cabecera/Titular/NIF")), QStringLiteral("B12345678"));
    // The key is the last record of the page before: request 1 continues after F-2, not F-1, and
    // request 2 after F-3.
    const struct {
        int request;
        const char *num, *fecha;
    } keys[] = {{1, "F-2", "02-03-2026"}, {2, "F-3", "03-03-2026"}};
    for (const auto &k : keys) {
        const sii::TXmlElement sent = LoadXml(requests[k.request].bodyFile);
        // In the issued book the issuer is the company itself, so the key has the holder's NIF
        // even where the last record has a foreign counterpart.
        EXPECT_EQ(TextAt(sent, QStringLiteral("FiltroConsulta/ClavePaginacion/IDEmisorFactura/NIF")),
            QStringLiteral("B12345678"));
        EXPECT_EQ(
            TextAt(sent, QStringLiteral("FiltroConsulta/ClavePaginacion/NumSerieFacturaEmisor")), QLatin1String(k.num));
        EXPECT_EQ(TextAt(sent, QStringLiteral("FiltroConsulta/ClavePaginacion/FechaExpedicionFacturaEmisor")),
            QLatin1String(k.fecha));
    }

    const std::vector<QVariantMap> rows = ReadExchange<TdmFrasEmitidasSII>(file);
    ASSERT_EQ(rows.size(), 4u);
    QStringList numbers;
    for (const QVariantMap &row : rows)
        numbers << row.value(QStringLiteral("NumFra")).toString();
    // Rows keep the agency's order across the pages; nothing sorts or regroups them.
    EXPECT_EQ(numbers, QStringList({"F-1", "F-2", "F-3", "F-4"}));
    const QVariantMap &r1 = rows[0];
    EXPECT_EQ(r1.value(QStringLiteral("PeriodoEjercicio")).toInt(), 2026);
    EXPECT_EQ(r1.value(QStringLiteral("PeriodoMes")).toInt(), 3);
    EXPECT_EQ(r1.value(QStringLiteral("FechaExpedicion")).toDate(), QDate(2026, 3, 1));
    // Compared as a QVariant with an empty string. With toString() a missing column would read the
    // same as an empty one.
    EXPECT_EQ(r1.value(QStringLiteral("NumFraResumenFin")), QVariant(QString()));
    EXPECT_EQ(r1.value(QStringLiteral("ContraParteNIF")).toString(), QStringLiteral("A11111111"));
    // 0 stands for a taxed invoice; the exempt one further down reads 1.
    EXPECT_EQ(r1.value(QStringLiteral("TipoAplicacionIVA")).toInt(), 0);
    EXPECT_EQ(r1.value(QStringLiteral("TipoNoExenta")).toString(), QStringLiteral("S1"));
    EXPECT_EQ(r1.value(QStringLiteral("Base1")).value<Currency>(), Currency::parse(QStringLiteral("100")));
    EXPECT_EQ(r1.value(QStringLiteral("Cuota1")).value<Currency>(), Currency::parse(QStringLiteral("21")));
    // What the record does not carry gets no column at all, neither a zero rate nor a zero total.
    // F-2, whose record has a total, shows the other side.
    EXPECT_FALSE(r1.contains(QStringLiteral("TipoRE1")));
    EXPECT_FALSE(r1.contains(QStringLiteral("ImporteTotal")));
    EXPECT_EQ(r1.value(QStringLiteral("SII_CSV")).toString(), QStringLiteral("CSVF-1"));
    EXPECT_EQ(r1.value(QStringLiteral("SII_EstadoCuadre")).toInt(), 2);
    EXPECT_EQ(r1.value(QStringLiteral("SII_EstadoRegistroSII")).toInt(), 0);
    EXPECT_EQ(r1.value(QStringLiteral("SII_TimestampUltimaModificacion")).toDateTime(),
        QDateTime(QDate(2026, 3, 3), QTime(11, 12, 13)));
    EXPECT_FALSE(r1.contains(QStringLiteral("SII_CodigoError")));
    // The class is worked out from the record. With S1 it is the common one, while F-4 with S2
    // reads as cfeInversionSujetoPasivo.
    EXPECT_EQ(r1.value(QStringLiteral("ClaseFactura")).toString(), QStringLiteral("cfeComun"));
    // Neither column can come from the agency: one confirms a sending, the other is the program's
    // own key.
    EXPECT_FALSE(r1.contains(QStringLiteral("RecepcionConfirmada")));
    EXPECT_FALSE(r1.contains(QStringLiteral("ClaveOrigen")));

    const QVariantMap &r2 = rows[1];
    EXPECT_EQ(r2.value(QStringLiteral("ContraPartePais")).toString(), QStringLiteral("DO"));
    EXPECT_EQ(r2.value(QStringLiteral("ContraParteTipoID")).toString(), QStringLiteral("02"));
    EXPECT_EQ(r2.value(QStringLiteral("ContraParteOtroID")).toString(), QStringLiteral("DO-1"));
    EXPECT_EQ(r2.value(QStringLiteral("SII_EstadoCuadre")).toInt(), 1);
    // 1117 is the code that goes with a record's error text. The state 1 checked below belongs
    // with it, against 0 for F-1.
    EXPECT_EQ(r2.value(QStringLiteral("SII_CodigoError")).toLongLong(), 1117);
    EXPECT_EQ(r2.value(QStringLiteral("SII_DescripcionError")).toString(), QStringLiteral("Aviso de la agencia"));
    EXPECT_EQ(r2.value(QStringLiteral("SII_EstadoRegistroSII")).toInt(), 1);
    EXPECT_EQ(r2.value(QStringLiteral("ImporteTotal")).value<Currency>(), Currency::parse(QStringLiteral("121")));

    // Exempt read after not exempt: the row reads as exempt.
    const QVariantMap &r3 = rows[2];
    EXPECT_EQ(r3.value(QStringLiteral("TipoAplicacionIVA")).toInt(), 1);
    EXPECT_EQ(r3.value(QStringLiteral("CausaExencion")).toString(), QStringLiteral("E2"));
    // The taxed items first give Base1 = 100 and Base2 = 10. The exempt part then overwrites Base1
    // with 40 and leaves Base2 alone, so the row mixes both. Reading the two parts in the opposite
    // order would give 100 here.
    EXPECT_EQ(r3.value(QStringLiteral("Base1")).value<Currency>(), Currency::parse(QStringLiteral("40")));
    EXPECT_EQ(r3.value(QStringLiteral("Base2")).value<Currency>(), Currency::parse(QStringLiteral("10")));

    const QVariantMap &r4 = rows[3];
    EXPECT_EQ(r4.value(QStringLiteral("BaseServicios1")).value<Currency>(), Currency::parse(QStringLiteral("300")));
    EXPECT_EQ(r4.value(QStringLiteral("CuotaServicios1")).value<Currency>(), Currency::parse(QStringLiteral("63")));
    EXPECT_EQ(r4.value(QStringLiteral("TipoNoExenta")).toString(), QStringLiteral("S2"));
    // A breakdown for services must not fill the general columns as well, or the same base would
    // be counted twice.
    EXPECT_FALSE(r4.contains(QStringLiteral("Base1")));
    EXPECT_EQ(r4.value(QStringLiteral("ClaseFactura")).toString(), QStringLiteral("cfeInversionSujetoPasivo"));
}

TEST_F(SIIQueryTest, ReceivedPagesKeyOnTheIssuer)
{
    QueryRecord foreign = RecordRecibida("P-2", "02-03-2026");
    // Without the NIF the record is identified by country, kind and identifier, which the second
    // request's key must then repeat.
    foreign.emisorNIF.clear();
    foreign.pais = QStringLiteral("FR");
    foreign.tipoID = QStringLiteral("04");
    foreign.otroID = QStringLiteral("FR-9");
    foreign.nombre = QStringLiteral("FOURNISSEUR SARL");
    QueryRecord isp = RecordRecibida("P-3", "03-03-2026");
    // Reverse charge comes as an element of its own around the items and has no TipoNoExenta. The
    // S2 expected in the row is therefore set by the reader.
    isp.desglose = QStringLiteral("<sii:InversionSujetoPasivo>")
        + DetallesIVA({{QStringLiteral("500.00"), QStringLiteral("21.00"), QStringLiteral("105.00")},
                          {QStringLiteral("50.00"), QStringLiteral("10.00"), QStringLiteral("5.00")}},
            "CuotaSoportada")
        + QStringLiteral("</sii:InversionSujetoPasivo>");
    FakeAgency &agency = StartAgency(
        {Reply(Envelope(QueryPage(true, QStringLiteral("0A"), true, {RecordRecibida("P-1", "01-03-2026"), foreign}))),
            Reply(Envelope(QueryPage(true, QStringLiteral("0A"), true, {isp}))),
            Reply(Envelope(QueryPage(true, QStringLiteral("0A"), false, {})))});
    // Nothing is written to this path beforehand, so the query has to create the file itself.
    const QString file = Path(QStringLiteral("recibidas.xml"));
    TSII_FactRecibidas service;
    Prepare(service, file);
    // Month 0 asks for the whole year. The closing page is empty and says N without SinDatos, so
    // the result is still the count of rows, 2 + 1 + 0.
    EXPECT_EQ(service.Consulta(2026, 0), 3);

    const QList<TRecordedRequest> requests = agency.Requests();
    ASSERT_EQ(requests.size(), 3);
    ExpectExchangesValid(requests);
    EXPECT_EQ(TextAt(LoadXml(requests[0].bodyFile), QStringLiteral("FiltroConsulta/PeriodoLiquidacion/Periodo")),
        QStringLiteral("0A"));
    const sii::TXmlElement second = LoadXml(requests[1].bodyFile);
    // Key of a foreign issuer: IDOtro takes the place of the NIF, after the name.
    EXPECT_EQ(ChildNames(At(second, QStringLiteral("FiltroConsulta/ClavePaginacion/IDEmisorFactura"))),
        QStringList({QStringLiteral("NombreRazon"), QStringLiteral("IDOtro")}));
    // The name is repeated from the last record, unlike in the key of the cash query, which leaves
    // it empty.
    EXPECT_EQ(TextAt(second, QStringLiteral("FiltroConsulta/ClavePaginacion/IDEmisorFactura/NombreRazon")),
        QStringLiteral("FOURNISSEUR SARL"));
    EXPECT_EQ(TextAt(second, QStringLiteral("FiltroConsulta/ClavePaginacion/IDEmisorFactura/IDOtro/ID")),
        QStringLiteral("FR-9"));
    EXPECT_EQ(
        TextAt(second, QStringLiteral("FiltroConsulta/ClavePaginacion/NumSerieFacturaEmisor")), QStringLiteral("P-2"));
    const sii::TXmlElement third = LoadXml(requests[2].bodyFile);
    // P-3 ends the second page, so the third request goes back to a key by NIF, with the name that
    // records have by default.
    EXPECT_EQ(TextAt(third, QStringLiteral("FiltroConsulta/ClavePaginacion/IDEmisorFactura/NIF")),
        QStringLiteral("A11111111"));
    EXPECT_EQ(TextAt(third, QStringLiteral("FiltroConsulta/ClavePaginacion/IDEmisorFactura/NombreRazon")),
        QStringLiteral("CONTRAPARTE SA"));

    const std::vector<QVariantMap> rows = ReadExchange<TdmFrasRecibidaSII>(file);
    ASSERT_EQ(rows.size(), 3u);
    // A received record of the whole year is stored with month 13, although the query asked with 0
    // and the cash query stores 0. Code that reads PeriodoMes has to know which book the row comes
    // from.
    for (const QVariantMap &row : rows)
        EXPECT_EQ(row.value(QStringLiteral("PeriodoMes")).toInt(), 13);
    EXPECT_EQ(rows[0].value(QStringLiteral("CuotaDeducible")).value<Currency>(), Currency::parse(QStringLiteral("21")));
    EXPECT_EQ(rows[0].value(QStringLiteral("FechaRegContable_Operacion")).toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(rows[0].value(QStringLiteral("ClaseFactura")).toString(), QStringLiteral("cfrComun"));
    // The column is there but empty for the foreign issuer, so nothing of the record before it may
    // remain.
    EXPECT_EQ(rows[1].value(QStringLiteral("ContraParteNIF")), QVariant(QString()));
    EXPECT_EQ(rows[1].value(QStringLiteral("ContraPartePais")).toString(), QStringLiteral("FR"));
    EXPECT_EQ(rows[1].value(QStringLiteral("ContraParteTipoID")).toString(), QStringLiteral("04"));
    EXPECT_EQ(rows[2].value(QStringLiteral("TipoNoExenta")).toString(), QStringLiteral("S2"));
    // The items are numbered in the order they come: 50 is the base of the second, and the quota
    // of 105 checked below belongs to the first, 21 per cent of 500.
    EXPECT_EQ(rows[2].value(QStringLiteral("Base2")).value<Currency>(), Currency::parse(QStringLiteral("50")));
    EXPECT_EQ(rows[2].value(QStringLiteral("Cuota1")).value<Currency>(), Currency::parse(QStringLiteral("105")));
    EXPECT_EQ(rows[2].value(QStringLiteral("ClaseFactura")).toString(), QStringLiteral("cfrInversionSujetoPasivo"));
    EXPECT_FALSE(rows[2].contains(QStringLiteral("TipoAplicacionIVA")));
}

// SinDatos: 0, with the rows of the pages before it.
TEST_F(SIIQueryTest, SinDatosSavesWhatCameBefore)
{
    const struct {
        const char *title;
        QList<QJsonObject> replies;
        // Rows left in the file, which is not what the query returns: in the second case it
        // returns 0 although one row was saved.
        size_t rows;
    } cases[] = {
        {"first page", {Reply(Envelope(QueryPage(false, QStringLiteral("03"), false, {}, true)))}, 0},
        {"second page",
            {Reply(Envelope(QueryPage(false, QStringLiteral("03"), true, {Record("F-1", "01-03-2026")}))),
                Reply(Envelope(QueryPage(false, QStringLiteral("03"), false, {}, true)))},
            1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts the agency with its own replies, and the count of requests below covers
        // this case only.
        FakeAgency &agency = StartAgency(c.replies);
        // The old row makes the first case count: zero rows means that the file was emptied, not
        // that it was left alone.
        const QString file = OldFile(QStringLiteral("sindatos.xml"));
        TSII_FactEmitidas service;
        Prepare(service, file);
        // SinDatos gives 0 on whichever page it comes, so a caller must not take 0 to mean an
        // empty file.
        EXPECT_EQ(service.Consulta(2026, 3), 0);
        EXPECT_EQ(ReadExchange<TdmFrasEmitidasSII>(file).size(), c.rows);
        EXPECT_EQ(agency.Requests().size(), c.replies.size());
        ExpectExchangesValid(agency.Requests());
    }
}

// A failure writes nothing: the old file stays.
TEST_F(SIIQueryTest, FailuresLeaveTheOldFile)
{
    // The row has room for four VAT items, so a fifth must raise an error; dropping it would save
    // an invoice with wrong totals.
    QueryRecord five = Record("F-5", "05-03-2026");
    five.desglose
        = QStringLiteral("<c:DesgloseFactura><sii:Sujeta><sii:NoExenta><sii:TipoNoExenta>S1</sii:TipoNoExenta>"
                         "<sii:DesgloseIVA>")
        + DetallesIVA({{"1.00", "21.00", "0.21"}, {"2.00", "10.00", "0.20"}, {"3.00", "4.00", "0.12"},
                          {"4.00", "5.00", "0.20"}, {"5.00", "0.00", "0.00"}},
            "CuotaRepercutida")
        + QStringLiteral("</sii:DesgloseIVA></sii:NoExenta></sii:Sujeta></c:DesgloseFactura>");
    const struct {
        const char *title;
        bool recibidas;
        // In the first case a good page comes before the bad one. The old file must survive even
        // so, which means that rows may be saved only after the last page has been read.
        QList<QJsonObject> replies;
        int month;
        QString error;
        // The month is checked before anything is sent, hence 0 for month 13. Its scripted fault
        // would show up as another error text if a request did go out.
        int requests;
    } cases[] = {
        {"five VAT items", false,
            {Reply(Envelope(QueryPage(false, QStringLiteral("03"), true, {Record("F-1", "01-03-2026")}))),
                Reply(Envelope(QueryPage(false, QStringLiteral("03"), false, {five})))},
            3, QStringLiteral("La factura contine más detalles de IVA de los previstos: F-5 - 05-03-2026"), 2},
        {"fault", true, {Reply(Fault(QStringLiteral("Codigo[4102].El XML no esta bien formado")), 500)}, 3,
            QStringLiteral("ERROR DE COMUNICACIÓN CON EL SISTEMA SII (AEAT).\r\rDetalle error:\rCodigo[4102].El XML no "
                           "esta bien formado"),
            1},
        {"month 13", false, {Reply(Fault(QStringLiteral("no debería llamarse")))}, 13,
            QStringLiteral("Error Conversión ToSIIPeriodo: 13"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        FakeAgency &agency = StartAgency(c.replies);
        const QString file = OldFile(QStringLiteral("antigua.xml"));
        // Compared as bytes at the end, so saving the old row again would count as a change too.
        const QByteArray before = ReadFileBytes(file);
        // The two books are separate service types, so each branch creates its own. The checks on
        // the file and on the requests after them are shared.
        if (c.recibidas) {
            TSII_FactRecibidas service;
            Prepare(service, file);
            EXPECT_EQ(ErrorOf([&] { service.Consulta(2026, c.month); }), c.error);
        } else {
            TSII_FactEmitidas service;
            Prepare(service, file);
            EXPECT_EQ(ErrorOf([&] { service.Consulta(2026, c.month); }), c.error);
        }
        EXPECT_EQ(ReadFileBytes(file), before);
        EXPECT_EQ(agency.Requests().size(), c.requests);
    }
}

// A page that announces more but holds no record ends the query.
TEST_F(SIIQueryTest, AnEmptyPageThatAnnouncesMoreEndsTheQuery)
{
    // The third reply is a fault, so a request too many would raise an error instead of passing
    // unnoticed.
    FakeAgency &agency = StartAgency(
        {Reply(Envelope(QueryPage(true, QStringLiteral("03"), true, {RecordRecibida("P-1", "01-03-2026")}))),
            Reply(Envelope(QueryPage(true, QStringLiteral("03"), true, {}))),
            Reply(Fault(QStringLiteral("no debería llamarse")))});
    const QString file = Path(QStringLiteral("vacia.xml"));
    TSII_FactRecibidas service;
    Prepare(service, file);
    // The rows read so far are counted here, while a page with SinDatos makes the result 0.
    EXPECT_EQ(service.Consulta(2026, 3), 1);
    EXPECT_EQ(agency.Requests().size(), 2);
}
