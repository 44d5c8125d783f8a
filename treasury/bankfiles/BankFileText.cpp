/*
 * Formats the dates, references and texts that go into bank files, collects indented XML lines and
 * writes finished lines to disk. Free text is escaped first and cut afterwards, so length limits
 * count the escaped characters. XmlLines inserts content as it receives it, so callers pass text
 * that is already escaped.
 */
#include "treasury/bankfiles/BankFileText.h"

#include <QDateTime>
#include <QDir>

#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsTexts.h"

namespace talvo::bankfiles {

QString DateField(const QDate &date, const QString &format)
{
    // The blanks are counted on a sample date, so a missing date keeps the following fields of a
    // fixed record in their columns.
    if (!date.isValid())
        return Spaces(int(QDate(2000, 1, 1).toString(format).size()));
    return date.toString(format);
}

QString Date8(const QDate &date)
{
    return DateField(date, QStringLiteral("yyyyMMdd"));
}

QString Record(int length, const QString &text)
{
    return PadRight(length, text);
}

QString DebitReference(const QString &documento, int numeroVto)
{
    // The instalment has at least two digits: 3 gives "-03", while 100 keeps its three.
    return documento.trimmed() + u'-' + QString::number(numeroVto).rightJustified(2, u'0');
}

QString DecimalAmount(Currency amount)
{
    return amount.toString(2);
}

QString TimeStamp(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("HHmmsszzz"));
}

QString XmlDate(const QDate &date)
{
    // An invalid date gives an empty text here, not blanks as in DateField.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString XmlDateTime(const QDateTime &moment)
{
    // The quotes make the T literal text instead of part of the format.
    return moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QString CutEscaped(const QString &escaped, int count)
{
    if (escaped.size() <= count)
        return escaped;
    QString cut = escaped.left(count);
    const qsizetype amp = cut.lastIndexOf(u'&');
    // An ampersand with no semicolon after it is a split entity: "A &amp; B" cut to 5 is "A &am",
    // which backs up to "A ".
    if (amp >= 0 && cut.indexOf(u';', amp) < 0)
        cut.truncate(amp);
    return cut;
}

QString XmlText(const QString &text, int count)
{
    return CutEscaped(XmlSafeText(text), count);
}

QString RemittanceText(const QString &escaped)
{
    return CutEscaped(escaped, 139) + u' ';
}

void XmlLines::Open(int indent, const QString &tag)
{
    Raw(indent, u'<' + tag + u'>');
}

void XmlLines::Close(int indent, const QString &tag)
{
    Raw(indent, QStringLiteral("</") + tag + u'>');
}

void XmlLines::Element(int indent, const QString &tag, const QString &content)
{
    Raw(indent, u'<' + tag + u'>' + content + QStringLiteral("</") + tag + u'>');
}

void XmlLines::Raw(int indent, const QString &text)
{
    m_lines << Spaces(indent) + text;
}

void WriteFileLines(const QString &fileName, const QStringList &lines, bool askOverwrite, const QString &encoding)
{
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwTextFile::fmRewrite;
    file.ConfirmOverwrite = askOverwrite;
    file.Encoding = encoding;
    file.Open();
    for (const QString &line : lines) {
        // The line buffer is reused, so it is emptied before each record.
        file.ClearLine();
        file.TextLine = line;
        file.Post();
    }
    file.Close();
}

QString FileInFolder(const QString &folder, const QString &name)
{
    return folder + QDir::separator() + name;
}

} // namespace talvo::bankfiles
