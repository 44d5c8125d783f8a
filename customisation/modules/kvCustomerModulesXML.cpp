/*
 * Writes one customer module as a small XML document and reads it back, with two commands that put
 * a file dialog around each direction. Reading first decodes the bytes, then tries a strict XML
 * reader and turns to a tolerant one only when the strict one meets malformed text before the
 * definition is complete. Both readers fill the same result and keep the first module element they
 * meet. The import and export commands create a short-lived TkvCustomerModulesXML for the file
 * work and leave errors to the exceptions it raises.
 */
#include "customisation/modules/kvCustomerModulesXML.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QXmlStreamReader>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/store/fwModulesXMLCodec.h"
#include "platform/core/Convert.h"

namespace talvo {

namespace {

const QString kModuleElement = QStringLiteral("TalvoCustomerModule");
const QString kDefinitionElement = QStringLiteral("Module");
const QString kModuleFilter = QStringLiteral("Modulos (*.xml)|*.XML");

int moduleTypeOf(const QString &text)
{
    // The whole trimmed text must be a number: " 1 " gives 1, while "1a" or a missing attribute,
    // which arrives as empty text, raises the error. The exception leaves readStrict directly, so
    // a bad Type does not lead to the lenient reading.
    bool ok = false;
    const int type = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' no es un valor entero válido").arg(text));
    return type;
}

// The strict reading; false when the text is not well-formed XML before
// the module's text was reached.
bool readStrict(const QString &text, TCustomerModuleRead &read)
{
    QXmlStreamReader xml(text);
    // The names of the elements now open, innermost last. It tells text that stands directly in
    // the definition from text of an element nested inside it.
    QStringList open;
    bool inDefinition = false;
    QString definition;
    bool moduleSeen = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = xml.name().toString();
            open.append(name);
            if (name == kModuleElement && !moduleSeen) {
                const QXmlStreamAttributes attributes = xml.attributes();
                read.module.name = attributes.value(QLatin1String("Name")).toString();
                read.module.description = attributes.value(QLatin1String("Desc")).toString();
                read.module.type = moduleTypeOf(attributes.value(QLatin1String("Type")).toString());
                moduleSeen = true;
            } else if (name == kDefinitionElement && moduleSeen) {
                inDefinition = true;
                definition.clear();
            }
            break;
        }
        // The reader may deliver the text in several pieces, CDATA sections included, so they are
        // appended. Text inside a child element of the definition is left out.
        case QXmlStreamReader::Characters:
            if (inDefinition && !open.isEmpty() && open.last() == kDefinitionElement)
                definition += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            const QString name = open.isEmpty() ? QString() : open.takeLast();
            if (name == kDefinitionElement && inDefinition) {
                read.module.definition = definition;
                read.found = true;
                // Stops at the first complete definition, so malformed text after it is not
                // noticed and does not trigger the lenient reading.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    // Well-formed text without a definition also answers true, with `found` still false: the
    // lenient reader is for malformed text, not for a missing module.
    return !xml.hasError();
}

// The lenient reading of older files that carry "&" or "<" unescaped.
void readLenient(const QString &text, TCustomerModuleRead &read)
{
    // The strict attempt may have filled the name, description and type before it failed, so its
    // leftovers are dropped.
    read = {};
    bool moduleSeen = false;
    // The last start tag not yet followed by an end tag. It is one name rather than a stack, so
    // after a nested element closes, the text that follows belongs to no element here.
    QString enclosing;
    forEachModulesXmlPart(text, [&](const XmlPart &part) {
        switch (part.kind) {
        case XmlPart::StartTag:
        case XmlPart::EmptyTag:
            if (part.name == kModuleElement && !moduleSeen) {
                read.module.name = part.attribute(QStringLiteral("Name"));
                read.module.description = part.attribute(QStringLiteral("Desc"));
                read.module.type = moduleTypeOf(part.attribute(QStringLiteral("Type")));
                moduleSeen = true;
            }
            enclosing = part.kind == XmlPart::StartTag ? part.name : QString();
            break;
        case XmlPart::EndTag:
            // A definition element closed without text in between still counts as found, with an
            // empty definition.
            if (moduleSeen && part.name == kDefinitionElement && enclosing == kDefinitionElement) {
                read.found = true;
                return false;
            }
            enclosing.clear();
            break;
        case XmlPart::Text:
            if (moduleSeen && enclosing == kDefinitionElement) {
                // Takes the first text part as the whole definition; nothing is appended as in the
                // strict reading.
                read.module.definition = part.text;
                read.found = true;
                return false;
            }
            break;
        }
        return true;
    });
}

QString programFolderFile(const QString &moduleName)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(moduleName + QStringLiteral(".xml"));
}

} // namespace

QByteArray customerModuleXmlText(const TCustomerModuleFile &module)
{
    const QString crlf = QStringLiteral("\r\n");
    QString s;
    s += QLatin1String("<?xml version='1.0' encoding='UTF-8'?>") + crlf;
    s += QLatin1String("<TalvoCustomerModules Version=\"1.0\">") + crlf;
    s += QLatin1String("   <TalvoCustomerModule Name=\"") + xmlAttributeText(module.name) + QLatin1String("\" Type=\"")
        + QString::number(module.type) + QLatin1String("\" Desc=\"") + xmlAttributeText(module.description)
        + QLatin1String("\">") + crlf;
    // The definition's tags stand tight against the CDATA, without indentation or line breaks,
    // because readStrict takes all text directly inside the element: a line break added here would
    // come back as part of the definition.
    s += QLatin1String("<Module>") + xmlCdataKeepingLineEnds(module.definition) + QLatin1String("</Module>") + crlf;
    s += QLatin1String("   </TalvoCustomerModule>") + crlf;
    s += QLatin1String("</TalvoCustomerModules>") + crlf;
    return s.toUtf8();
}

TCustomerModuleRead readCustomerModuleXml(const QByteArray &bytes)
{
    return readCustomerModuleText(decodeModulesXml(bytes));
}

TCustomerModuleRead readCustomerModuleText(const QString &text)
{
    TCustomerModuleRead read;
    if (!readStrict(text, read))
        readLenient(text, read);
    return read;
}

// ---- TkvCustomerModulesXML

TkvCustomerModulesXML::TkvCustomerModulesXML(QObject *owner)
    : QObject(owner)
{
}

void TkvCustomerModulesXML::WriteModule(
    const QString &fileName, int kind, const QString &moduleName, const QString &description, const QString &definition)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        RaiseStop(QStringLiteral("No se puede escribir el fichero %1: %2").arg(fileName, file.errorString()));
    // The result of the write is not tested here because QSaveFile remembers a write error and
    // makes commit fail. Until commit succeeds the data sits in a temporary file, so an existing
    // file of that name keeps its old content after a failure.
    file.write(customerModuleXmlText(
        {.type = kind, .name = moduleName, .description = description, .definition = definition}));
    if (!file.commit())
        RaiseStop(QStringLiteral("No se puede escribir el fichero %1: %2").arg(fileName, file.errorString()));
}

bool TkvCustomerModulesXML::ReadModule(
    const QString &fileName, int &kind, QString &definition, QString &description, QString &moduleName)
{
    // The three texts are emptied before the file is opened, so they are empty if reading raises.
    // `kind` is not reset and keeps the caller's value in that case.
    definition.clear();
    description.clear();
    moduleName.clear();
    QString error;
    const std::optional<QString> text = readModulesXmlText(fileName, &error);
    if (!text)
        RaiseStop(error);
    const TCustomerModuleRead read = readCustomerModuleText(*text);
    // The outputs are filled even when no definition was found, so a caller has to look at the
    // result before using them.
    kind = read.module.type;
    definition = read.module.definition;
    description = read.module.description;
    moduleName = read.module.name;
    return read.found;
}

void ExportCustomerModule(const QString &moduleName, const QString &description, const QString &definition, int kind,
    const TfwAskFile &askFile)
{
    const std::optional<QString> chosen = AskFile(askFile,
        {.kind = TfwFileRequest::Save,
            .title = QStringLiteral("Exportar Diseño Report"),
            .fileName = programFolderFile(moduleName),
            .defaultExt = QStringLiteral("XML"),
            .filter = kModuleFilter,
            .confirmOverwrite = true});
    if (!chosen)
        return;
    TfwHourglass hourglass;
    // Only the last extension is dropped: "Ventas.2.xml" gives the module name "Ventas.2". The
    // name passed in serves only as the dialog's proposal.
    TkvCustomerModulesXML().WriteModule(*chosen, kind, QFileInfo(*chosen).completeBaseName(), description, definition);
}

bool ImportCustomerModule(QString &moduleName, QString &description, QString &definition, int &kind, const TfwAsk &ask,
    const TfwAskFile &askFile)
{
    const std::optional<QString> chosen = AskFile(askFile,
        {.kind = TfwFileRequest::Open,
            .title = QStringLiteral("Importar Diseño Modulo Personalizado"),
            .fileName = programFolderFile(moduleName),
            .defaultExt = QStringLiteral("XML"),
            .filter = kModuleFilter,
            .mustExist = true});
    if (!chosen)
        return false;
    // From here on the outputs change, even if the file turns out to hold no module; only a
    // cancelled dialog leaves them as they were.
    moduleName = QFileInfo(*chosen).completeBaseName();
    QString fileModuleName;
    bool found = false;
    {
        // The inner block ends the hourglass before the refusal below can be shown.
        TfwHourglass hourglass;
        found = TkvCustomerModulesXML().ReadModule(*chosen, kind, definition, description, fileModuleName);
    }
    // The name the module was exported under; a file without one keeps the file's.
    if (!fileModuleName.isEmpty())
        moduleName = fileModuleName;
    if (!found) {
        TfwRuleNotes refusal;
        refusal.Refuse(QStringLiteral("No se han encontrado ningun diseño valido para este módulo."));
        AskNotes(ask, refusal);
        return false;
    }
    return true;
}

} // namespace talvo
