/*
 * Writes the help texts to an XML file and reads such a file back into the help tables. Both
 * directions work on two groups of the same shape, modules with topics and tables with fields,
 * each described by a THelpGroup, so one writer and one reader serve both. Export builds the whole
 * text in memory before touching the file. Import loads the file once, within a size limit, and
 * passes over it once per group, storing each text through StoreHelpRow. Only the Texto column
 * travels; a module's notes are neither written nor changed.
 */
#include "shell/admin/fwHelpXML.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <memory>

#include "framework/data/fwExceptions.h"
#include "framework/forms/store/fwModulesXMLCodec.h"
#include "framework/util/fwUtilsFiles.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/admin/dmHelp.h"

namespace talvo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Serves both as the element name in the file and as the column name in the tables.
const QString kTexto = QStringLiteral("Texto");

template<class T> std::unique_ptr<T> helpComponent(TfwConnection *connection)
{
    // The help tables are shared by the companies: the context names none.
    return std::unique_ptr<T>(TfwDataComponent::Create<T>(nullptr, QString(), connection, TfwContext {}));
}

QString column(const TfwDataComponent &dc, const char *name)
{
    return dc.DataSet()->FieldByName(QLatin1String(name))->AsString();
}

QString textLine(const QString &text)
{
    return QStringLiteral("<Texto>") + xmlCdataKeepingLineEnds(trimmedDesignText(text)) + QStringLiteral("</Texto>")
        + kCrLf;
}

// language is null for child elements, which leaves the attribute out: a child belongs to its
// parent's language, and importGroup takes it from there.
QString startTag(const QString &name, const QString &id, const QString *language)
{
    QString tag = QStringLiteral("   <") + name + QStringLiteral(" id=\"") + xmlAttributeText(id) + u'"';
    if (language)
        tag += QStringLiteral(" Idioma=\"") + xmlAttributeText(*language) + u'"';
    return tag + u'>' + kCrLf;
}

QString endTag(const QString &name)
{
    return QStringLiteral("   </") + name + u'>' + kCrLf;
}

// One group of the file: the parents (modules or tables) each with their
// children (themes or fields).
struct THelpGroup {
    // The element names and key columns are equal in both groups below, but they are used apart:
    // elements for the tags, keys for the fields of the tables.
    QString parentElement;
    QString childElement;
    QString parentKey; // "Modulo" or "Tabla"
    QString childKey; // "Tema" or "Campo"
};

const THelpGroup kModules {
    QStringLiteral("Modulo"), QStringLiteral("Tema"), QStringLiteral("Modulo"), QStringLiteral("Tema")};
const THelpGroup kTables {
    QStringLiteral("Tabla"), QStringLiteral("Campo"), QStringLiteral("Tabla"), QStringLiteral("Campo")};

void writeGroup(QString &out, const THelpGroup &group, TfwDataComponent &parents, TfwDataComponent &children)
{
    parents.SelectAll(0);
    for (parents.First(); !parents.Eof(); parents.Next()) {
        const QString id = parents.DataSet()->FieldByName(group.parentKey)->AsString();
        const QString language = column(parents, "Idioma");
        out += startTag(group.parentElement, id, &language);
        // Written before the children and even when empty, so that an import stores the parent row
        // ahead of the rows that hang from it.
        out += textLine(column(parents, "Texto"));
        // Both key columns are needed: the same module or table can have a row per language, and
        // filtering on the id alone would mix their children.
        children.SelectWhere(-1, QStringList {group.parentKey, QStringLiteral("Idioma")}, 0, QString(),
            QVariantList {id, language}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
        for (children.First(); !children.Eof(); children.Next()) {
            out += startTag(group.childElement, children.DataSet()->FieldByName(group.childKey)->AsString(), nullptr);
            out += textLine(column(children, "Texto"));
            out += endTag(group.childElement);
        }
        // The same component is selected again for the next parent, so it is closed after each
        // one.
        children.Close();
        out += endTag(group.parentElement);
    }
    parents.Close();
}

// The file's text without its declaration: the reader takes the decoded
// text as it is, whatever encoding the declaration names.
QString readHelpFile(const QString &fileName, qint64 maxBytes)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EStop(QStringLiteral("No se puede leer el archivo \"%1\": %2").arg(fileName, f.errorString()));
    // One byte past the limit tells a file that is too large, whatever its
    // size said when it was opened.
    const auto tooLarge = [&] {
        return EStop(QStringLiteral("El archivo de ayuda \"%1\" ocupa más de %2; no se importa un archivo tan grande.")
                         .arg(fileName, FileSizeText(maxBytes)));
    };
    // Refuses a file already known to be too large before reading any of it; the second test below
    // covers what was actually read. With a limit of 100, up to 101 bytes are read, and 101 means
    // too large.
    if (f.size() > maxBytes)
        throw tooLarge();
    const QByteArray bytes = f.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw tooLarge();
    QString text = decodeModulesXml(bytes);
    // Anchored to the start of the text, so only a leading declaration is removed, along with
    // blanks before it.
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    text.remove(declaration);
    return text;
}

// One pass over the file: the texts of the group's elements stored into
// the parent and child tables.
void importGroup(const QString &text, const QString &fileName, const THelpGroup &group, TfwDataComponent &parents,
    TfwDataComponent &children)
{
    const QStringList parentFields {group.parentKey, QStringLiteral("Idioma")};
    const QStringList childFields {group.parentKey, QStringLiteral("Idioma"), group.childKey};
    QXmlStreamReader xml(text);
    // These flags tell whose text is being read. A table "Clientes" in "ESP" with text "a" and a
    // field "Nombre" with text "b" stores "a" under Clientes, ESP and then "b" under Clientes,
    // ESP, Nombre.
    bool inParent = false;
    bool inChild = false;
    bool inText = false;
    QString parentId, language, childId, content;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const auto name = xml.name();
            if (name == group.parentElement) {
                inParent = true;
                inChild = false;
                parentId = xml.attributes().value(QStringLiteral("id")).toString();
                language = xml.attributes().value(QStringLiteral("Idioma")).toString();
            } else if (name == group.childElement && inParent) {
                inChild = true;
                childId = xml.attributes().value(QStringLiteral("id")).toString();
            } else if (name == kTexto) {
                inText = true;
                content.clear();
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // The reader may deliver one text in several pieces, so they are added up. Line breaks
            // between elements are skipped since inText is false there.
            if (inText)
                content += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            const auto name = xml.name();
            if (name == kTexto) {
                inText = false;
                // inChild is tested first because inParent is also true inside a child. Texts of
                // the other group find both flags false and are dropped. An existing row is
                // overwritten, and rows that the file does not mention stay.
                if (inChild)
                    StoreHelpRow(children, childFields, {parentId, language, childId}, kTexto, content);
                else if (inParent)
                    StoreHelpRow(parents, parentFields, {parentId, language}, kTexto, content);
            } else if (name == group.childElement) {
                inChild = false;
            } else if (name == group.parentElement) {
                inParent = false;
                inChild = false;
            }
            break;
        }
        default:
            break;
        }
    }
    // An error also ends the loop, so it shows only here, after the texts read before it have been
    // stored.
    if (xml.hasError())
        throw EStop(QStringLiteral("El archivo de ayuda \"%1\" no es válido (línea %2): %3")
                        .arg(fileName)
                        .arg(xml.lineNumber())
                        .arg(xml.errorString()));
}

} // namespace

TfwHelpXML::TfwHelpXML(QObject *owner)
    : QObject(owner)
{
}

QString TfwHelpXML::DefaultFileName()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TalvoHelp.xml"));
}

void TfwHelpXML::Export(const QString &fileName, TfwConnection *connection)
{
    QString out = QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>") + kCrLf
        + QStringLiteral("<TalvoHelp Version=\"1.0\">") + kCrLf;
    {
        auto modules = helpComponent<TdcHelpModulo>(connection);
        auto themes = helpComponent<TdcHelpModuloTemas>(connection);
        writeGroup(out, kModules, *modules, *themes);
    }
    {
        auto tables = helpComponent<TdcHelpTabla>(connection);
        auto fields = helpComponent<TdcHelpTablaCampos>(connection);
        writeGroup(out, kTables, *tables, *fields);
    }
    out += QStringLiteral("</TalvoHelp>") + kCrLf;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an earlier file as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit())
        throw EStop(QStringLiteral("No se puede escribir el archivo \"%1\": %2").arg(fileName, f.errorString()));
}

void TfwHelpXML::Import(const QString &fileName, TfwConnection *connection, qint64 maxBytes)
{
    const QString file = fileName.isEmpty() ? DefaultFileName() : fileName;
    // Read and size-checked before any table is touched; both passes share this text.
    const QString text = readHelpFile(file, maxBytes);
    {
        auto modules = helpComponent<TdcHelpModulo>(connection);
        auto themes = helpComponent<TdcHelpModuloTemas>(connection);
        // This pass reads the whole file, so malformed XML raises here and the tables pass below
        // never starts.
        importGroup(text, file, kModules, *modules, *themes);
    }
    auto tables = helpComponent<TdcHelpTabla>(connection);
    auto fields = helpComponent<TdcHelpTablaCampos>(connection);
    importGroup(text, file, kTables, *tables, *fields);
}

} // namespace talvo
