/*
 * Moves document layouts between the format tables and an XML file. Export reads all the rows,
 * builds the text in memory and then replaces the file. Import checks the file's size, parses it
 * into a list and only then touches the tables, adding or replacing one layout at a time. Writer
 * and parser are separate functions without database access, and they must agree on element names
 * and on how the layout text is wrapped.
 */
#include "reports/fwReportsXML.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <memory>

#include "framework/data/fwExceptions.h"
#include "framework/forms/store/fwModulesXMLCodec.h"
#include "reports/dmFormatosDocumentos.h"

namespace talvo {

namespace {

// Element names are compared exactly, case included. The layout text sits in the inner element,
// the id and type on the outer one.
const QString kReportElement = QStringLiteral("TalvoReport");
const QString kContentElement = QStringLiteral("Report");

int reportTypeOf(const QXmlStreamAttributes &attributes)
{
    // A missing or non-numeric Type becomes -1, which the range test in readReportsXml rejects; "
    // 3 " is accepted as 3.
    bool ok = false;
    const int type = attributes.value(QLatin1String("Type")).trimmed().toInt(&ok);
    return ok ? type : -1;
}

template<class T> std::unique_ptr<T> formatComponent(TfwConnection *connection)
{
    // The format tables are shared by the companies: the context names none.
    return std::unique_ptr<T>(TfwDataComponent::Create<T>(nullptr, QString(), connection, TfwContext {}));
}

} // namespace

QByteArray reportsXmlText(const QList<ReportDefinition> &reports)
{
    const QString crlf = QStringLiteral("\r\n");
    QString s;
    s += QLatin1String("<?xml version='1.0' encoding='UTF-8'?>") + crlf;
    s += QLatin1String("<TalvoReports Version=\"1.0\">") + crlf;
    for (const ReportDefinition &r : reports) {
        // Desc only helps someone reading the file: the parser takes ID and Type and ignores it.
        s += QLatin1String("   <TalvoReport ID=\"") + xmlAttributeText(r.id) + QLatin1String("\" Type=\"")
            + QString::number(r.type) + QLatin1String("\" Desc=\"") + xmlAttributeText(DocumentTypeName(r.type))
            + QLatin1String("\">") + crlf;
        // Nothing may be put between the Report tags and the text, not even a line break, since
        // the parser adds up all characters directly inside the element and would make them part
        // of the layout.
        s += QLatin1String("<Report>") + xmlCdataKeepingLineEnds(trimmedDesignText(r.object))
            + QLatin1String("</Report>") + crlf;
        s += QLatin1String("   </TalvoReport>") + crlf;
    }
    s += QLatin1String("</TalvoReports>") + crlf;
    return s.toUtf8();
}

QList<ReportDefinition> readReportsXml(const QByteArray &bytes, QString *error)
{
    QList<ReportDefinition> reports;
    // Decoded here, so the reader takes the text as it is and ignores the
    // declared encoding.
    QXmlStreamReader xml(decodeModulesXml(bytes));
    // Stack of the names of the open elements. Its last entry tells whether characters belong
    // directly to a Report element; text inside an element nested in it is left out.
    QStringList open;
    bool inReport = false;
    QString id;
    int type = -1;
    bool hasContent = false;
    QString content;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = xml.name().toString();
            open.append(name);
            if (name == kReportElement) {
                inReport = true;
                id = xml.attributes().value(QLatin1String("ID")).toString();
                type = reportTypeOf(xml.attributes());
            } else if (name == kContentElement) {
                hasContent = false;
                content.clear();
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.isEmpty() && open.last() == kContentElement) {
                // One layout can arrive in several pieces, for example around character
                // references, so each piece is appended.
                hasContent = true;
                content += xml.text();
            }
            break;
        case QXmlStreamReader::EndElement: {
            const QString name = open.isEmpty() ? QString() : open.takeLast();
            if (name == kReportElement) {
                // A layout is added when its Report element closes, so one cut off by malformed
                // XML is dropped while those already closed remain. It also needs an enclosing
                // TalvoReport, some character data and a known type.
                inReport = false;
            } else if (name == kContentElement && inReport && hasContent && type >= 0 && type < DocumentTypeCount) {
                reports.append({id, type, content});
            }
            if (name == kContentElement)
                hasContent = false;
            break;
        }
        default:
            break;
        }
    }
    // Written on success too, so a caller's old message is cleared.
    if (error)
        *error = xml.hasError() ? xml.errorString() : QString();
    return reports;
}

TLineReportsXML::TLineReportsXML(QObject *owner)
    : QObject(owner)
{
}

QString TLineReportsXML::DefaultFileName()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TalvoReports.xml"));
}

void TLineReportsXML::Export(const QString &fileName, TfwConnection *connection)
{
    auto lines = formatComponent<TdcFormatosDocumentosLin>(connection);
    // The sort by format and type gives the file a steady order.
    lines->SelectAll(0, QStringLiteral("Formato, TipoDoc"));
    QList<ReportDefinition> reports;
    for (lines->First(); !lines->Eof(); lines->Next())
        reports.append({lines->Formato->AsString(), lines->TipoDoc->AsInteger(), lines->Objeto->AsString()});
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the previous file as it was. The rows are read before this point, so a database error
    // does not reach the file either.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(reportsXmlText(reports)) < 0 || !f.commit())
        throw EfwDCError(
            QStringLiteral("No se ha podido escribir el fichero ") + fileName + QStringLiteral(": ") + f.errorString());
}

bool TLineReportsXML::Import(const QString &fileName, TfwConnection *connection)
{
    m_readError.clear();
    QFile f(fileName.isEmpty() ? DefaultFileName() : fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        m_readError = f.errorString();
        return false;
    }
    // Refused by its size before it is read, like the design files.
    if (f.size() > MaxModulesXmlFileSize) {
        m_readError = QStringLiteral("El fichero %1 ocupa más de %2 MB y no se importa.")
                          .arg(f.fileName())
                          .arg(MaxModulesXmlFileSize / (1024 * 1024));
        return false;
    }
    // The read is capped as well, in case the file grows after the size test. The parser fills
    // m_readError even when it returns some layouts, so Import can return true with ReadError()
    // not empty.
    const QList<ReportDefinition> reports = readReportsXml(f.read(MaxModulesXmlFileSize), &m_readError);
    // A well-formed file without usable layouts also returns false, with ReadError() empty.
    if (reports.isEmpty())
        return false;
    auto formats = formatComponent<TdcFormatosDocumentosCab>(connection);
    auto lines = formatComponent<TdcFormatosDocumentosLin>(connection);
    for (const ReportDefinition &r : reports) {
        // The format row is posted before its layout, so the layout never names a format that is
        // not there. A format already present keeps its description.
        if (!formats->SelectByPK(r.id)) {
            formats->Append();
            formats->Codigo->setAsString(r.id);
            formats->Descripcion->setAsString(r.id);
            formats->Post();
        }
        // The key is format plus type, in that order. If the file repeats a pair, the later layout
        // replaces the earlier one.
        if (lines->SelectByPK(QVariantList {r.id, r.type})) {
            lines->Edit();
        } else {
            lines->Append();
            lines->Formato->setAsString(r.id);
            lines->TipoDoc->setAsInteger(r.type);
        }
        lines->Objeto->setAsString(r.object);
        lines->Post();
    }
    return true;
}

} // namespace talvo
