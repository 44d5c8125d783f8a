/*
 * Calls a method of a SOAP 1.1 rpc service. The request is assembled as bytes and sent through
 * PostHttps; the answer is then parsed twice, first for a fault and then for the return value.
 * Transport, HTTP and XML failures are turned into ESOAPError, so callers need to catch one type
 * for them.
 */
#include "platform/net/SoapRpc.h"

#include <QXmlStreamReader>

#include "platform/net/HttpsPost.h"

namespace talvo {

namespace {

// Element text and attribute values in ISO-8859-1: markup characters and
// everything beyond the Latin-1 range as references.
void AppendText(QByteArray &out, const QString &text)
{
    // Works on whole code points, so a surrogate pair becomes one reference: U+1F600 is written as
    // "&#128512;". Two references to its halves would not be valid XML.
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'&':
            out += "&amp;";
            continue;
        case U'<':
            out += "&lt;";
            continue;
        case U'>':
            out += "&gt;";
            continue;
        case U'"':
            out += "&quot;";
            continue;
        // An XML parser turns a raw carriage return into a line feed; the reference keeps it.
        case U'\r':
            out += "&#13;";
            continue;
        default:
            break;
        }
        // Carriage return has been dealt with above, so tab and line feed are the control
        // characters below 0x20 still let through.
        if (c < 0x20 && c != U'\t' && c != U'\n')
            throw ESOAPError(
                QStringLiteral("Character not allowed in XML: U+%1").arg(uint(c), 4, 16, QLatin1Char('0')));
        // Latin-1 codes equal the first 256 code points: U+00E9 goes out as the byte 0xE9, while
        // U+20AC becomes "&#8364;".
        if (c > 0xFF)
            out += "&#" + QByteArray::number(uint(c)) + ';';
        else
            out += char(c);
    }
}

} // namespace

// Method and argument names become element names, so the caller must pass valid XML names;
// escaping does not make them so.
QByteArray SoapRpcEnvelope(const QString &ns, const QString &method, const QList<TSoapRpcArgument> &arguments)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                     "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                     " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
                     " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                     " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                     " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                     "<SOAP-ENV:Body><NS1:";
    AppendText(out, method);
    out += " xmlns:NS1=\"";
    AppendText(out, ns);
    out += "\">";
    for (const TSoapRpcArgument &argument : arguments) {
        out += '<';
        AppendText(out, argument.Name);
        out += " xsi:type=\"xsd:string\">";
        AppendText(out, argument.Value);
        out += "</";
        AppendText(out, argument.Name);
        out += '>';
    }
    out += "</NS1:";
    AppendText(out, method);
    out += "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return out;
}

QString TSoapRpcClient::Call(const QString &method, const QList<TSoapRpcArgument> &arguments) const
{
    THttpsPost post;
    post.URL = URL;
    post.Body = SoapRpcEnvelope(Namespace, method, arguments);
    post.Headers = {"Content-Type: text/xml; charset=ISO-8859-1", "SOAPAction: \"" + SOAPAction.toUtf8() + '"'};
    post.ExtraCAFile = ExtraCAFile;
    post.ConnectTimeout = ConnectTimeout;
    post.SendTimeout = SendTimeout;
    post.ReceiveTimeout = ReceiveTimeout;
    THttpsAnswer answer;
    try {
        answer = PostHttps(post);
    } catch (const EHttpsError &e) {
        throw ESOAPError(e.message());
    }
    // Looked at before the status, since SOAP 1.1 sends faults with HTTP 500 and the bare status
    // would hide the server's own text.
    const QString fault = SoapFaultText(answer.Body);
    if (!fault.isEmpty())
        throw ESOAPError(fault);
    if (answer.Status < 200 || answer.Status >= 300)
        throw ESOAPError(QStringLiteral("HTTP ") + QString::number(answer.Status));
    QXmlStreamReader reader(answer.Body);
    // Leaves the reader on the response element, so the next start element is its first child, the
    // return value, whatever its name.
    OpenSoapBody(reader);
    if (!reader.readNextStartElement())
        return QString();
    const QString value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    // Checked after reading, because a truncated answer can yield part of the text before the
    // parser notices the error.
    if (reader.hasError())
        throw ESOAPError(QStringLiteral("Invalid SOAP answer: ") + reader.errorString());
    return value;
}

} // namespace talvo
