/*
 * Reads and writes the INI-form definition of an outside text file and keeps its columns in a
 * record layout. Loading cuts the file into sections of raw lines, turns a section into a key
 * lookup and takes the settings from it, with a default for what is missing. Saving starts from
 * the lines already on disk, replaces its own keys in place, rebuilds the column section and
 * commits the result as a whole. Section and key names match without regard to case. The first
 * entry of a section list is nameless and holds the lines before any header, which reading,
 * searching and writing all rely on.
 */
#include "framework/util/fwExternalDefinition.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <optional>

#include "framework/util/fwException.h"
#include "framework/util/fwUtilsNumbers.h"

namespace talvo {

namespace {

const QString kStructure = QStringLiteral("Structure");
const QString kFields = QStringLiteral("Fields");

// The lines of a profile file, kept as written so that a save changes only
// the keys it owns.
struct TIniSection {
    QString name;
    QStringList lines;
};

QList<TIniSection> readIni(QFile &file)
{
    QList<TIniSection> sections {TIniSection {}}; // lines before any header
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString trimmed = line.trimmed();
        // A header keeps just its trimmed name, so " [ Fields ] " is written back as "[Fields]".
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
            sections.append(TIniSection {trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
        else
            sections.last().lines << line;
    }
    return sections;
}

// Starts at 1 to pass over the nameless section, and returns the first match when a name occurs
// twice. The pointer goes into the list itself, so adding or removing sections makes it invalid.
TIniSection *findSection(QList<TIniSection> &sections, const QString &name)
{
    for (qsizetype i = 1; i < sections.size(); ++i)
        if (sections[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return &sections[i];
    return nullptr;
}

// The key of a "key=value" line, or none for comments and other lines.
std::optional<QString> lineKey(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return std::nullopt;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    // A line such as "=x" yields an empty key, which is not the same as none: iniKeys still counts
    // it.
    return line.left(eq).trimmed();
}

// The values of a section by key, read in one pass: the first line of a key
// counts, as the profile functions read it, and every key line is counted.
struct TIniKeys {
    QHash<QString, QString> values; // by case-folded key
    // Counts repeated keys too, so it can exceed the size of values: "0=A", "0=B" and "1=C" give 3
    // lines but 2 values.
    int lineCount = 0;
};

// A null section gives an empty set, so a file lacking the section loads with defaults instead of
// failing.
TIniKeys iniKeys(const TIniSection *section)
{
    TIniKeys keys;
    if (!section)
        return keys;
    keys.values.reserve(section->lines.size());
    for (const QString &line : section->lines) {
        const auto k = lineKey(line);
        if (!k)
            continue;
        ++keys.lineCount;
        const QString folded = k->toCaseFolded();
        // QHash::insert would overwrite, so without this test the last of several equal keys would
        // win. The value is everything after the first '=', with its blanks and any further '='
        // kept.
        if (!keys.values.contains(folded))
            keys.values.insert(folded, line.mid(line.indexOf(u'=') + 1));
    }
    return keys;
}

std::optional<QString> iniValue(const TIniKeys &keys, const QString &key)
{
    const auto it = keys.values.constFind(key.toCaseFolded());
    if (it == keys.values.cend())
        return std::nullopt;
    return *it;
}

// Text that is no int, an empty value or an overflowing number takes the fallback, just like a
// missing key.
int iniInteger(const TIniKeys &keys, const QString &key, int fallback)
{
    const auto value = iniValue(keys, key);
    if (!value)
        return fallback;
    bool ok = false;
    const int number = value->trimmed().toInt(&ok);
    return ok ? number : fallback;
}

int iniRanged(const TIniKeys &keys, const QString &key, int fallback, int low, int high)
{
    return InRangeOrDefault(iniInteger(keys, key, fallback), low, high, fallback);
}

// A key that is present but empty gives an empty string, not the fallback. That is how
// "DateDelimiter=" loads as no delimiter while a missing key loads as "/".
QString iniChar(const TIniKeys &keys, const QString &key, const QString &fallback)
{
    const auto value = iniValue(keys, key);
    return value ? value->left(1) : fallback;
}

// Writes key=value in place of the key's line, or at the end of the section.
void setIniValue(TIniSection &section, const QString &key, const QString &value)
{
    // Stops at the first line of the key, the one iniKeys reads; changing a later duplicate would
    // have no effect on the next load.
    for (QString &line : section.lines)
        if (const auto k = lineKey(line); k && k->compare(key, Qt::CaseInsensitive) == 0) {
            line = key + u'=' + value;
            return;
        }
    // Before the blank lines that end the section.
    qsizetype at = section.lines.size();
    while (at > 0 && section.lines[at - 1].trimmed().isEmpty())
        --at;
    section.lines.insert(at, key + u'=' + value);
}

} // namespace

TfwExternalDefinitionData::TfwExternalDefinitionData()
{
    Clear();
}

// Stores the type unchecked; the range 0..2 is enforced by LoadFromFile, not here.
void TfwExternalDefinitionData::SetDelimiterType(int type)
{
    m_layout.RecordType = static_cast<unsigned char>(type);
}

QChar TfwExternalDefinitionData::FieldDelimiter() const
{
    return m_layout.Separator.isEmpty() ? QChar(u'\t') : m_layout.Separator.at(0);
}

void TfwExternalDefinitionData::SetFieldDelimiter(QChar delimiter)
{
    m_layout.Separator = QString(delimiter);
}

void TfwExternalDefinitionData::Clear()
{
    // The old columns have to go before LoadFromFile adds its own, because it addresses them from
    // index 0.
    m_layout.DetectFields(QString());
    m_layout.RecordType = TfwRecord::rtDelimited;
    m_layout.Separator = QStringLiteral("\t");
    m_layout.DecimalChar = QChar();
    Origin = orWindows;
    DateOrder = doDMY;
    DateDelimiter = QStringLiteral("/");
    LongYear = true;
    TimeDelimiter = QStringLiteral(":");
    DecimalChar = QStringLiteral(",");
    StartRow = 1;
    ReadOnly = false;
    Comment.clear();
}

void TfwExternalDefinitionData::LoadFromFile(const QString &fileName)
{
    // Stored before the read, so the new name stays even when loading throws.
    FileName = fileName;
    LoadFromFile();
}

void TfwExternalDefinitionData::LoadFromFile()
{
    QFile file(FileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EfwException(FileName + QStringLiteral(": Fichero Fichero no encontrado."));
    QList<TIniSection> sections = readIni(file);
    // Cleared after the file has been read, so a missing file leaves the earlier definition
    // untouched.
    Clear();
    const TIniKeys s = iniKeys(findSection(sections, kStructure));
    Comment = iniValue(s, QStringLiteral("Comment")).value_or(QString());
    Origin = iniRanged(s, QStringLiteral("Origin"), orWindows, 0, 1);
    SetDelimiterType(iniRanged(s, QStringLiteral("DelimiterType"), TfwRecord::rtDelimited, 0, 2));
    // The separator is stored as a character code: 9 is TAB and 59 is ';'. The lower limit of 1
    // keeps the null character out.
    SetFieldDelimiter(QChar(char16_t(iniRanged(s, QStringLiteral("FieldDelimiter"), 9, 1, 255))));
    StartRow = iniRanged(s, QStringLiteral("StartRow"), 1, 1, 99);
    DateOrder = iniRanged(s, QStringLiteral("DateOrder"), doDMY, 0, 2);
    DateDelimiter = iniChar(s, QStringLiteral("DateDelimiter"), QStringLiteral("/"));
    LongYear = iniInteger(s, QStringLiteral("LongYear"), 1) != 0;
    TimeDelimiter = iniChar(s, QStringLiteral("TimeDelimiter"), QStringLiteral(":"));
    DecimalChar = iniChar(s, QStringLiteral("DecimalChar"), QStringLiteral("."));
    ReadOnly = iniInteger(s, QStringLiteral("ReadOnly"), 0) != 0;
    // The decimal character lives in two places: the string is what gets saved, and the layout's
    // copy is set from it here, with the null character standing for none.
    m_layout.DecimalChar = DecimalChar.isEmpty() ? QChar() : DecimalChar.at(0);

    // As many columns as the section has keys; column n is read from key n.
    const TIniKeys f = iniKeys(findSection(sections, kFields));
    // The number of lines decides, not the highest key: keys 0, 1 and 3 give three columns, and
    // the third finds no key 2 and stays unnamed with length 0.
    const int count = f.lineCount;
    for (int n = 0; n < count; ++n)
        m_layout.AddField(QString(), TfwRecordField::ftString, 0);
    // The record class that describes the imported lines also cuts the "Name,Size" values at their
    // commas; the loop reads back the first two fields.
    TfwRecord parser;
    parser.Separator = QStringLiteral(",");
    parser.AddField(QStringLiteral("Name"), TfwRecordField::ftString, 0);
    parser.AddField(QStringLiteral("Size"), TfwRecordField::ftInteger, 0);
    parser.AddField(QStringLiteral("Format"), TfwRecordField::ftString, 0);
    for (int n = 0; n < count; ++n) {
        const QString value = iniValue(f, QString::number(n)).value_or(QString());
        if (value.isEmpty())
            continue;
        parser.SetLine(value);
        TfwRecordField *column = m_layout.Field(n);
        column->SetName(parser.Field(0)->Value().trimmed());
        bool ok = false;
        const int size = parser.Field(1)->Value().trimmed().toInt(&ok);
        // Lengths are 16 bits wide, so larger sizes are capped: 70000 becomes 65535, where a plain
        // cast would wrap to 4464. Zero, negative or non-numeric sizes give 0.
        column->Length = ok && size > 0 ? quint16(qMin(size, 65535)) : 0;
    }
}

void TfwExternalDefinitionData::SaveToFile(const QString &fileName)
{
    FileName = fileName;
    SaveToFile();
}

void TfwExternalDefinitionData::SaveToFile() const
{
    QList<TIniSection> sections {TIniSection {}};
    {
        // The inner block closes the file before the commit below replaces it, since some
        // platforms refuse to replace an open file.
        QFile existing(FileName);
        if (existing.exists() && existing.open(QIODevice::ReadOnly | QIODevice::Text))
            sections = readIni(existing);
    }
    TIniSection *s = findSection(sections, kStructure);
    if (!s) {
        sections.append(TIniSection {kStructure, {}});
        // s points into the list, so its last use must come before the removal and the append
        // further down.
        s = &sections.last();
    }
    setIniValue(*s, QStringLiteral("Comment"), Comment);
    setIniValue(*s, QStringLiteral("Origin"), QString::number(Origin));
    setIniValue(*s, QStringLiteral("DelimiterType"), QString::number(DelimiterType()));
    // Written as a number to match what LoadFromFile expects; a raw TAB would not parse and would
    // fall back to the default.
    setIniValue(*s, QStringLiteral("FieldDelimiter"), QString::number(FieldDelimiter().unicode()));
    setIniValue(*s, QStringLiteral("StartRow"), QString::number(StartRow));
    setIniValue(*s, QStringLiteral("DateOrder"), QString::number(DateOrder));
    setIniValue(*s, QStringLiteral("DateDelimiter"), DateDelimiter);
    setIniValue(*s, QStringLiteral("LongYear"), LongYear ? QStringLiteral("1") : QStringLiteral("0"));
    setIniValue(*s, QStringLiteral("TimeDelimiter"), TimeDelimiter);
    setIniValue(*s, QStringLiteral("DecimalChar"), DecimalChar);
    setIniValue(*s, QStringLiteral("ReadOnly"), ReadOnly ? QStringLiteral("1") : QStringLiteral("0"));

    // The columns replace the whole section, written anew at the end.
    sections.removeIf(
        [](const TIniSection &section) { return section.name.compare(kFields, Qt::CaseInsensitive) == 0; });
    TIniSection fields {kFields, {}};
    // Widths mean nothing in a purely delimited file, so a column Code of length 10 is saved as
    // "0=Code,0" there and as "0=Code,10" for the other two types.
    const bool delimited = DelimiterType() == TfwRecord::rtDelimited;
    for (int n = 0; n < m_layout.FieldCount(); ++n) {
        const TfwRecordField *column = m_layout.Field(n);
        fields.lines << QString::number(n) + u'=' + column->Name() + u','
                + QString::number(delimited ? 0 : column->Length);
    }
    sections.append(fields);

    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
    // leaves the earlier file intact.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw EfwException(FileName + QStringLiteral(": ") + file.errorString());
    QTextStream out(&file);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        // The nameless section gets no header line, otherwise a "[]" would appear at the top after
        // a save.
        if (i > 0)
            out << '[' << sections[i].name << "]\n";
        for (const QString &line : sections[i].lines)
            out << line << '\n';
    }
    // The stream buffers its text; without this flush the end of the file could be missing from
    // what is committed.
    out.flush();
    if (!file.commit())
        throw EfwException(FileName + QStringLiteral(": ") + file.errorString());
}

QString TfwExternalDefinitionData::GetDateFormat() const
{
    const QString year = LongYear ? QStringLiteral("yyyy") : QStringLiteral("yy");
    const QString dd = QStringLiteral("dd");
    const QString mm = QStringLiteral("mm");
    QStringList parts;
    // Order 1 with a short year and "-" gives "yy-mm-dd"; an empty delimiter runs the parts
    // together, as in "ddmmyyyy". Any unknown order is treated as day, month, year.
    switch (DateOrder) {
    case doYMD:
        parts = {year, mm, dd};
        break;
    case doMDY:
        parts = {mm, dd, year};
        break;
    default:
        parts = {dd, mm, year};
        break;
    }
    return parts.join(DateDelimiter);
}

} // namespace talvo
