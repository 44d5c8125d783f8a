#include "framework/util/fwExternalDefinition.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

#include "framework/util/fwException.h"

namespace talvo {

namespace {

int clampedInt(const QString &text, int fallback, int low, int high)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::clamp(value, low, high) : fallback;
}

bool iniBool(const QString &text, bool fallback)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no"))
        return false;
    return fallback;
}

} // namespace

void TfwExternalDefinitionData::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EfwException(fileName + QStringLiteral(": Fichero Fichero no encontrado."));
    QTextStream in(&file);
    QString section;
    QList<std::pair<int, TField>> fields;
    Comment.clear();
    Origin = orWindows;
    DelimiterType = TfwRecord::rtDelimited;
    FieldDelimiter = 9;
    StartRow = 1;
    DateOrder = doDMY;
    DateDelimiter = QStringLiteral("/");
    TimeDelimiter = QStringLiteral(":");
    DecimalChar = QStringLiteral(".");
    LongYear = true;
    ReadOnly = false;
    Fields.clear();
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        if (section == QLatin1String("fields")) {
            bool ok = false;
            const int index = key.toInt(&ok);
            if (!ok)
                continue;
            const qsizetype comma = value.lastIndexOf(u',');
            TField field;
            field.name = (comma < 0 ? value : value.left(comma)).trimmed();
            field.size = comma < 0 ? 0 : clampedInt(value.mid(comma + 1), 0, 0, 65535);
            fields.append({index, field});
            continue;
        }
        if (section != QLatin1String("structure"))
            continue;
        const QString k = key.toLower();
        if (k == QLatin1String("comment"))
            Comment = value;
        else if (k == QLatin1String("origin"))
            Origin = clampedInt(value, orWindows, 0, 1);
        else if (k == QLatin1String("delimitertype"))
            DelimiterType = clampedInt(value, TfwRecord::rtDelimited, 0, 2);
        else if (k == QLatin1String("fielddelimiter"))
            FieldDelimiter = clampedInt(value, 9, 1, 255);
        else if (k == QLatin1String("startrow"))
            StartRow = clampedInt(value, 1, 1, 99);
        else if (k == QLatin1String("dateorder"))
            DateOrder = clampedInt(value, doDMY, 0, 2);
        else if (k == QLatin1String("datedelimiter"))
            DateDelimiter = value.left(1);
        else if (k == QLatin1String("timedelimiter"))
            TimeDelimiter = value.left(1);
        else if (k == QLatin1String("decimalchar"))
            DecimalChar = value.left(1);
        else if (k == QLatin1String("longyear"))
            LongYear = iniBool(value, true);
        else if (k == QLatin1String("readonly"))
            ReadOnly = iniBool(value, false);
    }
    std::stable_sort(fields.begin(), fields.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &f : fields)
        Fields << f.second;

    // A structure of kind 2 cuts its lines as a delimited one.
    m_record.RecordType = DelimiterType == TfwRecord::rtFixed ? TfwRecord::rtFixed : TfwRecord::rtDelimited;
    m_record.Separator = QString(QChar(FieldDelimiter));
    m_record.DecimalChar = DecimalChar.isEmpty() ? QChar() : DecimalChar.at(0);
    // Text fields by position: the names are the target's columns, which the
    // importer matches itself.
    m_record.DetectFields(QString());
    for (const TField &f : Fields)
        m_record.AddField(QString(), TfwRecordField::ftString, quint16(f.size));
}

void TfwExternalDefinitionData::SaveToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw EfwException(fileName + QStringLiteral(": ") + file.errorString());
    QTextStream out(&file);
    out << "[Structure]\n"
        << "Comment=" << Comment << '\n'
        << "Origin=" << Origin << '\n'
        << "DelimiterType=" << DelimiterType << '\n'
        << "FieldDelimiter=" << FieldDelimiter << '\n'
        << "StartRow=" << StartRow << '\n'
        << "DateOrder=" << DateOrder << '\n'
        << "DateDelimiter=" << DateDelimiter << '\n'
        << "TimeDelimiter=" << TimeDelimiter << '\n'
        << "DecimalChar=" << DecimalChar << '\n'
        << "LongYear=" << (LongYear ? 1 : 0) << '\n'
        << "ReadOnly=" << (ReadOnly ? 1 : 0) << '\n'
        << "[Fields]\n";
    for (qsizetype i = 0; i < Fields.size(); ++i)
        out << i << '=' << Fields[i].name << ',' << Fields[i].size << '\n';
    out.flush();
    if (!file.commit())
        throw EfwException(fileName + QStringLiteral(": ") + file.errorString());
}

QString TfwExternalDefinitionData::GetDateFormat() const
{
    const QString year = LongYear ? QStringLiteral("yyyy") : QStringLiteral("yy");
    const QString dd = QStringLiteral("dd");
    const QString mm = QStringLiteral("mm");
    QStringList parts;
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
