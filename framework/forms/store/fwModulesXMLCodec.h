#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

// The module-design file format, apart from any database: writing a file from
// designs and reading one back into designs.
namespace talvo {

// One design of `_Modules` as it travels in a file.
struct ModuleDesign {
    QString id; // class name of the module
    QString name;
    int type = 0;
    QString description;
    QString object; // the design text
};

// One part of a file as the reader sees it. Text is the character data and
// CDATA sections between two tags, joined and with entities resolved.
struct XmlPart {
    enum Kind { StartTag, EmptyTag, EndTag, Text };
    Kind kind = Text;
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString text;

    QString attribute(const QString &attributeName) const;
};

// The whole file text: UTF-8 declaration, root "TalvoModules", one
// "TalvoModule" element per design. Lines end in CR LF.
QByteArray modulesXmlText(const QList<ModuleDesign> &designs);
// Writes the file; false with the reason in `error` when it cannot be written.
bool writeModulesXml(const QString &fileName, const QList<ModuleDesign> &designs, QString *error = nullptr);

// Text of a file's bytes: UTF-8 when declared so (or undeclared and valid
// UTF-8), otherwise the Windows code page the older files were written in.
QString decodeModulesXml(const QByteArray &bytes);
// Receives the parts of a text one at a time; returns false to stop.
using XmlPartVisitor = std::function<bool(const XmlPart &part)>;
// The parts of a file text, one at a time. Lenient like the files it reads:
// older files carry "&" and "<" unescaped in attribute values.
void forEachModulesXmlPart(const QString &text, const XmlPartVisitor &visit);
// The parts of a file text as a list.
QList<XmlPart> parseModulesXml(const QString &text);

// Receives a design read from a file; returns whether it was stored.
using DesignSink = std::function<bool(const QString &id, const QString &name, int type, const QString &object)>;

// The three import walks over the parts of a file; each stores through `sink`.
// Designs of `moduleId` (and of `designName` when given), stored with `kind`.
bool importModuleDesignParts(
    const QList<XmlPart> &parts, int kind, const QString &designName, const QString &moduleId, const DesignSink &sink);
// Designs whose ID starts with `prefix`, with their own type (0..4); the count stored.
int importDesignsByPrefixParts(const QList<XmlPart> &parts, const QString &prefix, const DesignSink &sink);
// Every design with its own type (0..4); whether one was stored.
bool importAllParts(const QList<XmlPart> &parts, const DesignSink &sink);
// The same walks over a file text, its parts read one at a time.
bool importModuleDesignText(
    const QString &text, int kind, const QString &designName, const QString &moduleId, const DesignSink &sink);
int importDesignsByPrefixText(const QString &text, const QString &prefix, const DesignSink &sink);
bool importAllText(const QString &text, const DesignSink &sink);

// Pieces the other design files share with this one.
// An attribute value escaped, without the characters XML cannot carry.
QString xmlAttributeText(const QString &value);
// A CDATA section of the text, a "]]>" in it split over two sections.
QString xmlCdataText(const QString &text);
// The text in CDATA sections, each carriage return between two of them as a
// character reference: readers turn every line end inside a section into a
// bare line feed, a reference they keep.
QString xmlCdataKeepingLineEnds(const QString &text);
// A design text without blanks and control characters at either end.
QString trimmedDesignText(const QString &text);

// The largest exchange file read: a larger one is refused by its size.
constexpr qint64 MaxModulesXmlFileSize = 16 * 1024 * 1024;
// The text of an exchange file, or nothing with the reason in `error` when it
// is missing, unreadable or larger than MaxModulesXmlFileSize.
std::optional<QString> readModulesXmlText(const QString &fileName, QString *error);
// The parts of a file, or none when it cannot be read (as above).
QList<XmlPart> readModulesXmlFile(const QString &fileName);

} // namespace talvo
