/*
 * Builds the material the invoice-book tests work on and takes their results apart again. Rows go
 * out to an exchange file through a client data set of layout T and come back as name-to-value
 * maps. XML files are loaded into an element tree that is then searched by path. Query answers are
 * assembled as plain text, where QueryPage calls ContraparteXml and EstadoXml for each record, so
 * the order of the appended pieces is the order of the elements. The fixture at the end gives a
 * service its holder, certificate and file, and checks recorded messages against the schemas.
 */
#pragma once

// Exchange files, recorded messages and query answers for the tests of the
// invoice-book services.

#include <QDate>
#include <QVariant>
#include <QXmlStreamReader>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/MessageError.h"
#include "platform/dataset/client/ClientDataSet.h"
#include "taxlib/exchange/dmFrasSII.h"
#include "taxlib/sii/SIIBinding.h"
#include "tests/taxlib/tributor/TributorFixture.h"

namespace talvo::testing {

using Cell = std::pair<const char *, QVariant>;
using Row = std::vector<Cell>;

// The text of the error a call raises; empty when it raises none.
inline QString ErrorOf(const std::function<void()> &call)
{
    // Only MessageError is turned into text; an exception of another type passes through and fails
    // the calling test. An error whose message is empty cannot be told from no error.
    try {
        call();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

// The amount is given as text, so it never passes through a double, and it is wrapped with
// fromValue because Currency is not a type QVariant knows by itself.
inline QVariant Money(const char *text)
{
    return QVariant::fromValue(Currency::parse(QString::fromLatin1(text)));
}

// Months count from 1, so Day(2026, 3, 5) is 5 March; an impossible date gives an invalid QDate
// rather than an error.
inline QVariant Day(int y, int m, int d)
{
    return QDate(y, m, d);
}

// Writes an exchange file of layout T with the rows given (columns not named
// stay null).
template<class T> void WriteExchange(const QString &path, const std::vector<Row> &rows)
{
    // The data module has no parent, so the unique_ptr alone owns it; `ds` belongs to it and must
    // not be used after this function.
    std::unique_ptr<T> dm(TfwClientDataSet::Create<T>(nullptr, QStringLiteral("dm")));
    dataset::ClientDataSet *ds = dm->Dataset();
    // The structure has to exist before the first Append. With no rows given, the file saved is
    // that of a data set without records.
    ds->CreateDataSet();
    for (const Row &row : rows) {
        ds->Append();
        for (const Cell &c : row)
            dm->FieldByName(QString::fromLatin1(c.first))->setValue(c.second);
        ds->Post();
    }
    ds->SaveToFile(path);
}

// The rows of an exchange file, column name -> value (absent: null).
template<class T> std::vector<QVariantMap> ReadExchange(const QString &path)
{
    // Same ownership as in WriteExchange: the values are copied into maps because the data set
    // goes away on return.
    std::unique_ptr<T> dm(TfwClientDataSet::Create<T>(nullptr, QStringLiteral("dm")));
    dataset::ClientDataSet *ds = dm->Dataset();
    ds->LoadFromFile(path);
    std::vector<QVariantMap> rows;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QVariantMap row;
        // Null fields are left out of the map, so a test can tell null (contains() is false) from
        // an empty string or a zero, which are kept under their column name.
        for (dataset::Field *f : ds->Fields())
            if (!f->IsNull())
                row.insert(f->FieldName(), f->Value());
        rows.push_back(row);
    }
    return rows;
}

inline sii::TXmlElement LoadXml(const QString &path)
{
    QXmlStreamReader reader(ReadFileBytes(path));
    // Moves past the prolog to the root's start tag, where ReadElement begins to read.
    reader.readNextStartElement();
    return sii::ReadElement(reader);
}

// The element at a path of local names from `root` (its own name left out);
// "Name#2" is the third child of that name. Null when there is none.
inline const sii::TXmlElement *At(const sii::TXmlElement &root, const QString &path)
{
    const sii::TXmlElement *e = &root;
    for (const QString &step : path.split(u'/', Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(u'#');
        // Without "#" the index is 0, the first child of that name.
        int index = parts.size() > 1 ? parts[1].toInt() : 0;
        const sii::TXmlElement *found = nullptr;
        // The index is counted down only on children whose name matches, since && stops at a
        // different name. For "B#1" over children B, A, B: the first B sees 1 and leaves 0, A is
        // passed over, the second B sees 0 and is taken.
        for (const sii::TXmlElement &c : e->children)
            if (c.name == parts[0] && index-- == 0) {
                found = &c;
                break;
            }
        if (!found)
            return nullptr;
        e = found;
    }
    return e;
}

// The text at a path, or "<absent>".
inline QString TextAt(const sii::TXmlElement &root, const QString &path)
{
    const sii::TXmlElement *e = At(root, path);
    return e ? e->text : QStringLiteral("<absent>");
}

// Names in document order, repeats included. Null is accepted so that the result of At can be
// passed straight in; a missing element gives an empty list.
inline QStringList ChildNames(const sii::TXmlElement *e)
{
    QStringList names;
    if (e)
        for (const sii::TXmlElement &c : e->children)
            names << c.name;
    return names;
}

// Namespaces are compared character by character, so the base and the schema's file name must
// together give exactly the string the messages declare.
inline QString SiiNs(const char *file)
{
    return QStringLiteral("https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/"
                          "aeat/ssii/fact/ws/")
        + QLatin1String(file);
}

// One record of a query answer, written by the test as the agency would.
struct QueryRecord {
    // Also goes into the CSV and the operation's description, so records with different numbers
    // differ there too.
    QString num;
    // Inserted as given; the other dates in these answers are written day-month-year, as in
    // 02-03-2026.
    QString fecha;
    QString emisorNIF; // received: the supplier's NIF (empty: foreign)
    QString nombre = QStringLiteral("CONTRAPARTE SA");
    // Used only while both `pais` and `otroID` are empty. It is separate from `emisorNIF`: a
    // received record that should name one supplier in both places must set both.
    QString contraNIF = QStringLiteral("A11111111");
    QString pais; // with tipoID and otroID: the counterpart abroad
    QString tipoID;
    QString otroID;
    QString desglose; // the breakdown's XML (inside TipoDesglose or DesgloseFactura)
    QString estadoCuadre = QStringLiteral("2"); // empty: left out
    QString error; // DescripcionErrorRegistro, empty: left out
    QString extra; // elements after ClaveRegimen... (ImporteTotal etc.) as XML
};

inline QString ContraparteXml(const QueryRecord &r)
{
    QString x = QStringLiteral("<sii:NombreRazon>") + r.nombre + QStringLiteral("</sii:NombreRazon>");
    // The NIF has a default and so cannot decide the form; a country or a foreign identifier does.
    // `tipoID` alone leaves the record with its NIF.
    if (!r.otroID.isEmpty() || !r.pais.isEmpty())
        x += QStringLiteral("<sii:IDOtro><sii:CodigoPais>%1</sii:CodigoPais><sii:IDType>%2</sii:IDType>"
                            "<sii:ID>%3</sii:ID></sii:IDOtro>")
                 .arg(r.pais, r.tipoID, r.otroID);
    else
        x += QStringLiteral("<sii:NIF>") + r.contraNIF + QStringLiteral("</sii:NIF>");
    return x;
}

inline QString EstadoXml(const QueryRecord &r)
{
    QString x = QStringLiteral("<c:DatosPresentacion><sii:NIFPresentador>B12345678</sii:NIFPresentador>"
                               "<sii:TimestampPresentacion>02-03-2026 10:00:00</sii:TimestampPresentacion>"
                               "<sii:CSV>CSV")
        + r.num + QStringLiteral("</sii:CSV></c:DatosPresentacion><c:EstadoFactura>");
    if (!r.estadoCuadre.isEmpty())
        x += QStringLiteral("<c:EstadoCuadre>") + r.estadoCuadre + QStringLiteral("</c:EstadoCuadre>");
    x += QStringLiteral("<c:TimestampUltimaModificacion>03-03-2026 11:12:13</c:TimestampUltimaModificacion>");
    // A description also changes the state: the record becomes AceptadaConErrores with a fixed
    // code, while without one it is Correcta and carries neither code nor description.
    if (!r.error.isEmpty())
        x += QStringLiteral("<c:EstadoRegistro>AceptadaConErrores</c:EstadoRegistro><c:CodigoErrorRegistro>1117"
                            "</c:CodigoErrorRegistro><c:DescripcionErrorRegistro>")
            + r.error + QStringLiteral("</c:DescripcionErrorRegistro>");
    else
        x += QStringLiteral("<c:EstadoRegistro>Correcta</c:EstadoRegistro>");
    return x + QStringLiteral("</c:EstadoFactura>");
}

// A page of RespuestaConsultaLRFacturasEmitidas or ...Recibidas.
inline QString QueryPage(
    bool recibidas, const QString &periodo, bool more, const std::vector<QueryRecord> &records, bool sinDatos = false)
{
    // Text is joined without escaping, which lets `desglose` and `extra` carry markup; a name or
    // number containing & or < must therefore arrive already escaped. `sinDatos` changes only the
    // result element, so a page without data also needs an empty `records`.
    QString x = QStringLiteral("<c:RespuestaConsultaLRFacturas%1 xmlns:c=\"%2\" xmlns:sii=\"%3\">")
                    .arg(recibidas ? QStringLiteral("Recibidas") : QStringLiteral("Emitidas"),
                        SiiNs("RespuestaConsultaLR.xsd"), SiiNs("SuministroInformacion.xsd"));
    x += QStringLiteral("<sii:Cabecera><sii:IDVersionSii>1.1</sii:IDVersionSii><sii:Titular><sii:NombreRazon>EMPRESA"
                        "</sii:NombreRazon><sii:NIF>B12345678</sii:NIF></sii:Titular></sii:Cabecera>");
    x += QStringLiteral("<c:PeriodoLiquidacion><c:Ejercicio>2026</c:Ejercicio><c:Periodo>%1</c:Periodo>"
                        "</c:PeriodoLiquidacion><c:IndicadorPaginacion>%2</c:IndicadorPaginacion>"
                        "<c:ResultadoConsulta>%3</c:ResultadoConsulta>")
             .arg(periodo, more ? QStringLiteral("S") : QStringLiteral("N"),
                 sinDatos ? QStringLiteral("SinDatos") : QStringLiteral("ConDatos"));
    for (const QueryRecord &r : records) {
        const QString item = recibidas ? QStringLiteral("RegistroRespuestaConsultaLRFacturasRecibidas")
                                       : QStringLiteral("RegistroRespuestaConsultaLRFacturasEmitidas");
        x += QStringLiteral("<c:") + item + QStringLiteral("><c:IDFactura><sii:IDEmisorFactura>");
        // The issuer of an issued invoice is the holder, with the NIF of the heading, and
        // `emisorNIF` is ignored. For a received one an empty `emisorNIF` selects the foreign
        // form, from the same three fields the counterpart uses.
        if (!recibidas)
            x += QStringLiteral("<sii:NIF>B12345678</sii:NIF>");
        else if (!r.emisorNIF.isEmpty())
            x += QStringLiteral("<sii:NIF>") + r.emisorNIF + QStringLiteral("</sii:NIF>");
        else
            x += QStringLiteral("<sii:IDOtro><sii:CodigoPais>%1</sii:CodigoPais><sii:IDType>%2</sii:IDType>"
                                "<sii:ID>%3</sii:ID></sii:IDOtro>")
                     .arg(r.pais, r.tipoID, r.otroID);
        x += QStringLiteral("</sii:IDEmisorFactura><sii:NumSerieFacturaEmisor>") + r.num
            + QStringLiteral("</sii:NumSerieFacturaEmisor><sii:FechaExpedicionFacturaEmisor>") + r.fecha
            + QStringLiteral("</sii:FechaExpedicionFacturaEmisor></c:IDFactura>");
        // The two books order their parts differently: issued invoices put the counterpart before
        // the breakdown, received ones after it, followed by the accounting date and the
        // deductible quota.
        if (!recibidas) {
            x += QStringLiteral("<c:DatosFacturaEmitida><c:TipoFactura>F1</c:TipoFactura>"
                                "<c:ClaveRegimenEspecialOTrascendencia>01</c:ClaveRegimenEspecialOTrascendencia>")
                + r.extra + QStringLiteral("<c:DescripcionOperacion>Venta ") + r.num
                + QStringLiteral("</c:DescripcionOperacion><c:Contraparte>") + ContraparteXml(r)
                + QStringLiteral("</c:Contraparte><c:TipoDesglose>") + r.desglose
                + QStringLiteral("</c:TipoDesglose><c:Cobros>N</c:Cobros></c:DatosFacturaEmitida>");
        } else {
            x += QStringLiteral("<c:DatosFacturaRecibida><c:TipoFactura>F1</c:TipoFactura>"
                                "<c:ClaveRegimenEspecialOTrascendencia>01</c:ClaveRegimenEspecialOTrascendencia>")
                + r.extra + QStringLiteral("<c:DescripcionOperacion>Compra ") + r.num
                + QStringLiteral("</c:DescripcionOperacion><c:DesgloseFactura>") + r.desglose
                + QStringLiteral("</c:DesgloseFactura><c:Contraparte>") + ContraparteXml(r)
                + QStringLiteral("</c:Contraparte><c:FechaRegContable>05-03-2026</c:FechaRegContable>"
                                 "<c:CuotaDeducible>21.00</c:CuotaDeducible><c:Pagos>N</c:Pagos>"
                                 "</c:DatosFacturaRecibida>");
        }
        x += EstadoXml(r) + QStringLiteral("</c:") + item + u'>';
    }
    return x
        + QStringLiteral("</c:RespuestaConsultaLRFacturas%1>")
              .arg(recibidas ? QStringLiteral("Recibidas") : QStringLiteral("Emitidas"));
}

// A service prepared as the exports do, messages checked against the agency's schemas.
class SIIServiceTest : public TributorFixture {
protected:
    // A template, so a service only needs members of these names. The holder's NIF is the one
    // QueryPage writes in its heading.
    template<class S> void Prepare(S &service, const QString &file)
    {
        service.TitularNIF = QStringLiteral("B12345678");
        service.TitularNombre = QStringLiteral("EMPRESA PRUEBAS SL");
        service.FicheroCertificado = Pki().Path(QStringLiteral("client.p12"));
        service.ContrasenyaCertificado = QString::fromLatin1(TestPki::Password);
        service.SetModoPruebas(true);
        service.FicheroDataSet = file;
    }

    static void ExpectValid(const QString &file, const char *schema)
    {
        QByteArray detail;
        // A failure does not stop the test; it prints the file name, the validator's detail and
        // the whole message.
        EXPECT_TRUE(ValidatesAgainst(file, StandardsDir() + QStringLiteral("/sii/") + QLatin1String(schema), &detail))
            << file.toStdString() << "\n"
            << detail.toStdString() << ReadFileBytes(file).toStdString();
    }

    // Every request valid against `request`, every answer against `answer`.
    static void ExpectExchangesValid(const QList<TRecordedRequest> &requests, const char *request, const char *answer)
    {
        for (const TRecordedRequest &r : requests) {
            ExpectValid(r.bodyFile, request);
            // The answer lies beside the request: the last nine characters of the request's file
            // name are replaced by ".answer.xml". A request suffix of another length would break
            // this.
            ExpectValid(r.bodyFile.chopped(9) + QStringLiteral(".answer.xml"), answer);
        }
    }
};

inline QJsonObject Respuesta(const QJsonObject &scenario)
{
    return QJsonObject {{QStringLiteral("respuesta"), scenario}};
}

// One answer line of the fake agency's scenario.
inline QJsonObject Linea(const char *estado, int codigo = -1, const char *descripcion = nullptr)
{
    QJsonObject l {{QStringLiteral("estado"), QLatin1String(estado)}};
    if (codigo >= 0)
        l.insert(QStringLiteral("codigo"), codigo);
    if (descripcion)
        l.insert(QStringLiteral("descripcion"), QString::fromUtf8(descripcion));
    return l;
}

// VAT items of a breakdown: (base, rate, quota) texts.
inline QString DetallesIVA(const QList<QStringList> &items, const char *cuota)
{
    QString x;
    // `cuota` names the quota's element, in both its tags. With {"100.00", "21", "21.00"} the rate
    // 21 comes first, then the base 100.00, then the quota 21.00; a text missing from the list
    // gives an empty element.
    for (const QStringList &i : items)
        x += QStringLiteral("<sii:DetalleIVA><sii:TipoImpositivo>%2</sii:TipoImpositivo><sii:BaseImponible>%1"
                            "</sii:BaseImponible><sii:%4>%3</sii:%4></sii:DetalleIVA>")
                 .arg(i.value(0), i.value(1), i.value(2), QLatin1String(cuota));
    return x;
}

} // namespace talvo::testing
