// The SII binding on its own: enumerations and their identifiers, the code
// conversions, the schema's number forms, and what is written and read.

#include <QXmlStreamWriter>

#include "platform/core/MessageError.h"
#include "taxlib/sii/SIIBinding.h"
#include "taxlib/sii/SIIConversions.h"
#include "tests/taxlib/sii/SIITestSupport.h"

using namespace talvo;
using namespace talvo::sii;
using namespace talvo::testing;

namespace {

// Writes the request and parses the bytes back into a tree, so the tests compare names, namespaces
// and order instead of raw text, and do not depend on the prefixes chosen.
template<class Request> TXmlElement Written(const Request &request)
{
    QByteArray xml;
    {
        // Lives in its own block so that the writer is finished with the buffer before the reader
        // takes it.
        QXmlStreamWriter writer(&xml);
        request.Write(writer);
    }
    QXmlStreamReader reader(xml);
    // Moves to the root's start tag, where ReadElement is then called.
    reader.readNextStartElement();
    return ReadElement(reader);
}

} // namespace

TEST(SIIBindingTest, EnumerationsKeepTheSchemasValuesAndOrder)
{
    EXPECT_EQ(SchemaValue(VersionSiiType::_1_1), QStringLiteral("1.1"));
    EXPECT_EQ(Identifier(VersionSiiType::_1_1), QStringLiteral("_1_1"));
    EXPECT_EQ(SchemaValue(TipoPeriodoType::_0A), QStringLiteral("0A"));
    // The ordinal matters as well as the name: 12 is also what ToSIIPeriodo returns for the
    // whole-year period 0.
    EXPECT_EQ(static_cast<int>(TipoPeriodoType::_0A), 12);
    EXPECT_EQ(Identifier(TipoPeriodoType::_4T), QStringLiteral("_4T"));
    EXPECT_EQ(Identifier(ClaveTipoRectificativaType::_), QStringLiteral("_"));
    // The member named by a lone underscore has one space as its schema value, not an empty text.
    EXPECT_EQ(SchemaValue(ClaveTipoRectificativaType::_), QStringLiteral(" "));
    EXPECT_EQ(static_cast<int>(ClaveTipoFacturaType::LC), 11);
    EXPECT_EQ(SchemaValues<CountryType2>().size(), 245u);
    // A value-initialised enumeration is ordinal 0, so the first member is what an unset field
    // holds; for countries that is AF.
    EXPECT_EQ(SchemaValue(CountryType2 {}), QStringLiteral("AF"));
    // Ordinals follow the position in the list, so inserting or sorting entries would break this
    // check.
    EXPECT_EQ(SchemaValue(static_cast<CountryType2>(2)), QStringLiteral("DE"));
    // These codes have an identifier that differs from the schema value: FromSIIPais gives DO_
    // while SchemaValue gives DO.
    for (const char *reserved : {"DO", "IN", "IS", "AS", "TO"}) {
        const auto pais = FromSchemaValue<CountryType2>(QString::fromLatin1(reserved));
        // Must stop the test here, since pais is dereferenced just below.
        ASSERT_TRUE(pais) << reserved;
        EXPECT_EQ(FromSIIPais(*pais), QLatin1String(reserved) + u'_');
        EXPECT_EQ(SchemaValue(*pais), QLatin1String(reserved));
    }
    EXPECT_EQ(FromSIIPais(ToSIIPais(QStringLiteral("es"))), QStringLiteral("ES"));
    EXPECT_EQ(FromSIIEstadoCuadre(EstadoCuadreType::_5), 5);
    // An absent state reads as 0, distinct from the 5 of a present one.
    EXPECT_EQ(FromSIIEstadoCuadre(std::nullopt), 0);
}

TEST(SIIBindingTest, CodeConversions)
{
    // The conversions append this text to their error unchanged; its leading space is what
    // separates it from the code, as in "F6 F-1 (X)".
    const QString id = QStringLiteral(" F-1 (X) {Clave:1}");
    EXPECT_EQ(ToSIITipoFactura(QStringLiteral("r1"), id, false), ClaveTipoFacturaType::R1);
    // The last argument is true for received invoices and false for issued ones, and it changes
    // which codes are accepted: F6 passes here and is refused below when issued.
    EXPECT_EQ(ToSIITipoFactura(QStringLiteral("F6"), id, true), ClaveTipoFacturaType::F6);
    EXPECT_EQ(ToSIIClaveRegimen(QStringLiteral("16"), id, false), IdOperacionesTrascendenciaTributariaType::_16);
    EXPECT_EQ(ToSIIClaveRegimen(QStringLiteral("14"), id, true), IdOperacionesTrascendenciaTributariaType::_14);
    // Empty text is accepted and gives the blank member, whereas an unknown letter is refused.
    EXPECT_EQ(ToSIIClaveTipoRectificativa(QString()), ClaveTipoRectificativaType::_);
    EXPECT_EQ(ToSIIClaveTipoRectificativa(QStringLiteral("i")), ClaveTipoRectificativaType::I);
    EXPECT_EQ(ToSIIIDType(QStringLiteral("07")), PersonaFisicaJuridicaIDTypeType::_07);
    EXPECT_EQ(ToSIIPais(QStringLiteral("Do")), FromSchemaValue<CountryType2>(QStringLiteral("DO")).value());

    // Each row must fail with exactly this message. Most messages quote the code in upper case, f6
    // becoming F6, but the rectification one repeats the x as given. Country codes must match
    // whole, so neither ESP nor the identifier form DO_ passes.
    const struct {
        const char *title;
        // Held as a callable so that the exception is raised inside ErrorOf and not while the
        // table is being built.
        std::function<void()> call;
        QString error;
    } refusals[] = {
        {"F6 issued", [&] { ToSIITipoFactura(QStringLiteral("f6"), id, false); },
            QStringLiteral("Error Conversion en TSII_TipoFactura: F6") + id},
        {"LC received", [&] { ToSIITipoFactura(QStringLiteral("LC"), id, true); },
            QStringLiteral("Error Conversion en TSII_TipoFactura: LC") + id},
        {"17 issued", [&] { ToSIIClaveRegimen(QStringLiteral("17"), id, false); },
            QStringLiteral("Error Conversion en ToSIIClaveRegimen: 17") + id},
        {"11 received", [&] { ToSIIClaveRegimen(QStringLiteral("11"), id, true); },
            QStringLiteral("Error Conversion en ToSIIClaveRegimen: 11") + id},
        {"E7", [&] { ToSIICausaException(QStringLiteral("e7"), id); },
            QStringLiteral("Error Conversion en ToSIICausaException: E7") + id},
        {"S4", [&] { ToSIITipoOperacionSujetaNoExenta(QStringLiteral("s4"), id); },
            QStringLiteral("Error Conversion en ToSIITipoOperacionSujetaNoExenta: S4") + id},
        {"rectification X", [&] { ToSIIClaveTipoRectificativa(QStringLiteral("x")); },
            QStringLiteral("Clave Tipo Rectificativa desconocido : x")},
        // A prefix or an empty text no longer picks the first country that begins with it.
        {"empty country", [&] { ToSIIPais(QString()); }, QStringLiteral("País Desconocido: ")},
        {"one letter", [&] { ToSIIPais(QStringLiteral("a")); }, QStringLiteral("País Desconocido: A")},
        {"three letters", [&] { ToSIIPais(QStringLiteral("ESP")); }, QStringLiteral("País Desconocido: ESP")},
        {"identifier form", [&] { ToSIIPais(QStringLiteral("DO_")); }, QStringLiteral("País Desconocido: DO_")},
        {"ID type 2", [&] { ToSIIIDType(QStringLiteral("2")); }, QStringLiteral("Tipo de Identificacion Incorrecto")},
        {"ID type 01", [&] { ToSIIIDType(QStringLiteral("01")); }, QStringLiteral("Tipo de Identificacion Incorrecto")},
    };
    for (const auto &r : refusals)
        EXPECT_EQ(ErrorOf(r.call), r.error) << r.title;
}

TEST(SIIBindingTest, AmountsAndRatesInTheSchemasForm)
{
    const QString id = QStringLiteral(" F-1");
    // Values that do not fit are refused, not rounded: 12.345 fails as an amount and 10.005 as a
    // rate. Amounts may be negative and pass at 999999999999.99 but not at 1000000000000; the
    // rates -21 and 1000 are refused. Zero is written as a bare 0 in both forms.
    const struct {
        const char *value;
        bool rate;
        const char *text; // nullptr: refused
    } cases[] = {
        {"0", false, "0"},
        {"12.5", false, "12.50"},
        {"-3", false, "-3.00"},
        {"1234.5", false, "1234.50"},
        {"999999999999.99", false, "999999999999.99"},
        {"1000000000000", false, nullptr},
        {"0.1234", false, nullptr},
        {"12.345", false, nullptr},
        {"21", true, "21.00"},
        {"5.2", true, "5.20"},
        {"0", true, "0"},
        {"-21", true, nullptr},
        {"1000", true, nullptr},
        {"10.005", true, nullptr},
    };
    for (const auto &c : cases) {
        const Currency value = Currency::parse(QLatin1String(c.value));
        QString text;
        // ErrorOf gives the message of the exception, or an empty text when the call succeeds, so
        // text is filled only for accepted values.
        const QString error = ErrorOf(
            [&] { text = c.rate ? SIITipo(value, "TipoImpositivo", id) : SIIImporte(value, "BaseImponible", id); });
        if (c.text) {
            EXPECT_EQ(text, QLatin1String(c.text)) << c.value;
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        } else {
            // Only the start and the end of the message are fixed here. An accepted value would
            // leave error empty and fail this check.
            EXPECT_TRUE(error.startsWith(QStringLiteral("Valor no admitido por el SII en ")) && error.endsWith(id))
                << c.value << ": " << error.toStdString();
        }
    }
}

// Unset optional elements are absent; unset required enumerations go as
// their first member; lists are one wrapper of items; records repeat as
// siblings.
TEST(SIIBindingTest, WritingFollowsTheFlagsAndTheSchemasOrder)
{
    // Only some fields are filled, on purpose: those left alone show which elements are still
    // written and which disappear.
    SuministroLRFacturasEmitidas request;
    request.Cabecera.Titular = {QStringLiteral("EMPRESA"), QStringLiteral("B12345678")};
    LRfacturasEmitidasType record;
    record.IDFactura.IDEmisorFactura.NIF = QStringLiteral("B12345678");
    record.IDFactura.NumSerieFacturaEmisor = QStringLiteral("F-1");
    record.IDFactura.FechaExpedicionFacturaEmisor = QStringLiteral("01-03-2026");
    record.PeriodoLiquidacion.Ejercicio = QStringLiteral("2026");
    NoExentaType noExenta;
    // TipoNoExenta stays unset, so its first member, S1, is expected in the output.
    DetalleIVA first;
    first.BaseImponible = QStringLiteral("10.00");
    first.CuotaRepercutida = QStringLiteral("2.10");
    // The two details leave out different fields: the first has no TipoImpositivo, the second no
    // CuotaRepercutida. Each must therefore drop its own element without affecting the other.
    DetalleIVA second;
    second.TipoImpositivo = QStringLiteral("10.00");
    second.BaseImponible = QStringLiteral("5.00");
    noExenta.DesgloseIVA = {first, second};
    // Each emplace creates an optional level and returns a reference to it, which lets the chain
    // go on. The assignment copies noExenta, so its details have to be in place before this line.
    record.FacturaExpedida.TipoDesglose.DesgloseFactura.emplace().Sujeta.emplace().NoExenta = noExenta;
    // The same record twice, to show that records repeat directly under the root with no wrapper
    // around them.
    request.RegistroLRFacturasEmitidas = {record, record};

    const TXmlElement root = Written(request);
    EXPECT_EQ(root.ns, SiiNs("SuministroLR.xsd"));
    // Never assigned above, so A0 is the default.
    EXPECT_EQ(TextAt(root, QStringLiteral("Cabecera/TipoComunicacion")), QStringLiteral("A0"));
    EXPECT_EQ(TextAt(root, QStringLiteral("Cabecera/IDVersionSii")), QStringLiteral("1.1"));
    EXPECT_EQ(ChildNames(&root),
        QStringList({QStringLiteral("Cabecera"), QStringLiteral("RegistroLRFacturasEmitidas"),
            QStringLiteral("RegistroLRFacturasEmitidas")}));
    // The number after # picks among siblings of the same name, counting from zero, so #1 is the
    // second record.
    const TXmlElement *factura = At(root, QStringLiteral("RegistroLRFacturasEmitidas#1/FacturaExpedida"));
    ASSERT_NE(factura, nullptr);
    // An element and its children can belong to different schemas: FacturaExpedida is in
    // SuministroLR, while the TipoFactura inside it is in SuministroInformacion.
    EXPECT_EQ(factura->ns, SiiNs("SuministroLR.xsd"));
    // The first three were never set but are required, so they are written all the same. The
    // comparison covers order too, and any additional child would fail it.
    EXPECT_EQ(ChildNames(factura),
        QStringList({QStringLiteral("TipoFactura"), QStringLiteral("ClaveRegimenEspecialOTrascendencia"),
            QStringLiteral("DescripcionOperacion"), QStringLiteral("TipoDesglose")}));
    EXPECT_EQ(TextAt(*factura, QStringLiteral("TipoFactura")), QStringLiteral("F1"));
    EXPECT_EQ(At(*factura, QStringLiteral("TipoFactura"))->ns, SiiNs("SuministroInformacion.xsd"));
    const TXmlElement *desglose = At(*factura, QStringLiteral("TipoDesglose/DesgloseFactura/Sujeta/NoExenta"));
    ASSERT_NE(desglose, nullptr);
    EXPECT_EQ(ChildNames(desglose), QStringList({QStringLiteral("TipoNoExenta"), QStringLiteral("DesgloseIVA")}));
    EXPECT_EQ(TextAt(*desglose, QStringLiteral("TipoNoExenta")), QStringLiteral("S1"));
    // Both details sit inside one DesgloseIVA, unlike the records, which have no common parent but
    // the root.
    EXPECT_EQ(ChildNames(At(*desglose, QStringLiteral("DesgloseIVA"))),
        QStringList({QStringLiteral("DetalleIVA"), QStringLiteral("DetalleIVA")}));
    EXPECT_EQ(ChildNames(At(*desglose, QStringLiteral("DesgloseIVA/DetalleIVA#0"))),
        QStringList({QStringLiteral("BaseImponible"), QStringLiteral("CuotaRepercutida")}));
    EXPECT_EQ(ChildNames(At(*desglose, QStringLiteral("DesgloseIVA/DetalleIVA#1"))),
        QStringList({QStringLiteral("TipoImpositivo"), QStringLiteral("BaseImponible")}));
}

// Answers are read by name and namespace: unknown elements are skipped, a
// known name in another namespace is not taken, present optionals are set.
TEST(SIIBindingTest, ReadingGoesByNameAndNamespace)
{
    // Holds two decoys: a second CSV inside an unknown element, and a CodigoErrorRegistro in a
    // foreign namespace. Taking either would change the values checked below.
    const QString xml = QStringLiteral(
        "<r:RespuestaLRFacturasEmitidas xmlns:r=\"%1\" xmlns:sii=\"%2\" xmlns:o=\"urn:otro\">"
        "<r:CSV>CSV-1</r:CSV><r:Desconocido><r:CSV>NO</r:CSV></r:Desconocido>"
        "<r:EstadoEnvio>ParcialmenteCorrecto</r:EstadoEnvio>"
        "<r:RespuestaLinea><r:IDFactura><sii:IDEmisorFactura><sii:NIF>B12345678</sii:NIF></sii:IDEmisorFactura>"
        "<sii:NumSerieFacturaEmisor>F-1</sii:NumSerieFacturaEmisor>"
        "<sii:FechaExpedicionFacturaEmisor>01-03-2026</sii:FechaExpedicionFacturaEmisor></r:IDFactura>"
        "<r:EstadoRegistro>Incorrecto</r:EstadoRegistro><o:CodigoErrorRegistro>9</o:CodigoErrorRegistro>"
        "<r:DescripcionErrorRegistro>Mal</r:DescripcionErrorRegistro></r:RespuestaLinea>"
        "</r:RespuestaLRFacturasEmitidas>")
                            .arg(SiiNs("RespuestaSuministro.xsd"), SiiNs("SuministroInformacion.xsd"));
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    // The second argument is the root name the caller expects, which lets one answer type serve
    // several kinds of request.
    const RespuestaLRFacturas answer = RespuestaLRFacturas::Read(ReadElement(reader), "RespuestaLRFacturasEmitidas");
    EXPECT_EQ(answer.CSV, QStringLiteral("CSV-1"));
    EXPECT_FALSE(answer.DatosPresentacion);
    EXPECT_EQ(answer.EstadoEnvio, EstadoEnvioType::ParcialmenteCorrecto);
    // Stops the test on a wrong count, because the first line is indexed next.
    ASSERT_EQ(answer.RespuestaLinea.size(), 1u);
    const RespuestaLineaType &linea = answer.RespuestaLinea[0];
    EXPECT_EQ(linea.IDFactura.IDEmisorFactura.NIF, QStringLiteral("B12345678"));
    EXPECT_FALSE(linea.IDFactura.IDEmisorFactura.IDOtro);
    EXPECT_EQ(linea.IDFactura.NumSerieFacturaEmisor, QStringLiteral("F-1"));
    EXPECT_EQ(linea.EstadoRegistro, EstadoRegistroType::Incorrecto);
    // The text has an element of this name, but under urn:otro, so the field must stay unset.
    EXPECT_FALSE(linea.CodigoErrorRegistro);
    EXPECT_EQ(linea.DescripcionErrorRegistro, QStringLiteral("Mal"));

    // A stream reader only moves forward and the first one has already consumed the answer, so the
    // text is parsed again.
    QXmlStreamReader other(xml);
    other.readNextStartElement();
    // The root is that of an ordinary answer while the one for a cancellation is asked for; the
    // error names the root that was found.
    EXPECT_EQ(ErrorOf([&] { RespuestaLRFacturas::Read(ReadElement(other), "RespuestaLRBajaFacturasEmitidas"); }),
        QStringLiteral("Respuesta no prevista: RespuestaLRFacturasEmitidas"));
}
