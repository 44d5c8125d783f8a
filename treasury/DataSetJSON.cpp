/*
 * Writes the records of a data set as one JSON text, and appends the records of such a text to a
 * data set. On the way out each field passes through valueText for its plain text and then
 * jsonString for the quoting. On the way in firstMemberName decides whether the text counts at
 * all, readMembers pairs member names with fields, and setFieldValue converts by field type. Both
 * directions move through the data set under a ControlsDisabled guard and, unless something
 * throws, end on the first record.
 */
#include "treasury/DataSetJSON.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "framework/util/fwStringBuilder.h"
#include "platform/core/Currency.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

using dataset::Field;
using dataset::FieldType;

namespace {

bool isDecimal(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Currency || type == FieldType::BCD;
}

bool isDate(FieldType type)
{
    return type == FieldType::Date || type == FieldType::DateTime;
}

// A JSON string literal: quotes, backslashes and control characters escaped.
QString jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\b':
            out += QStringLiteral("\\b");
            break;
        case '\f':
            out += QStringLiteral("\\f");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString valueText(const Field &field)
{
    // Null and empty text both leave as "", and readMembers skips "", so the difference between
    // them does not survive a round trip.
    if (field.IsNull())
        return QString();
    // This layout is what dateOf cuts up by position; changing it here means changing the offsets
    // there. Date fields carry the time part too, and setFieldValue drops it again.
    if (isDate(field.DataType()))
        return field.AsDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString text = field.AsString();
    // A decimal comma leaves as the configured separator: with a point set, "12,5" is written
    // "12.5". For Float fields setFieldValue takes either sign.
    if (isDecimal(field.DataType()))
        text.replace(u',', formatSettings().decimalSeparator);
    return text;
}

// The first member's name as written: the parsed object keeps its members
// sorted, not in the text's order.
QString firstMemberName(const QString &text)
{
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
    };
    skipBlanks();
    if (i >= text.size() || text.at(i) != u'{')
        return QString();
    ++i;
    skipBlanks();
    if (i >= text.size() || text.at(i) != u'"')
        return QString();
    // `start` stays on the opening quote while `i` moves past it, so the slice taken below
    // includes both quotes.
    const qsizetype start = i++;
    // A backslash skips the character after it, so an escaped quote does not end the name. That
    // jump can land beyond the end, which is why the check below uses >= and not ==.
    while (i < text.size() && text.at(i) != u'"')
        i += text.at(i) == u'\\' ? 2 : 1;
    if (i >= text.size())
        return QString();
    // QJsonDocument parses only an array or an object at the top level, so the literal is wrapped
    // as ["DataSet"] to let Qt undo its escapes.
    const QString literal = u'[' + text.mid(start, i - start + 1) + u']';
    return QJsonDocument::fromJson(literal.toUtf8()).array().at(0).toString();
}

// The date of "yyyy-mm-dd hh:nn:ss" read by position; the separators are not
// looked at.
QDateTime dateOf(const QString &text)
{
    // A piece beyond the end of the text comes back empty. An empty time piece reads as 0, so
    // "2024-03-15" gives midnight, while an empty date piece fails toInt and throws.
    const auto part = [&text](int from, int length, bool required) {
        const QString piece = text.mid(from, length);
        if (piece.isEmpty() && !required)
            return 0;
        bool ok = false;
        const int n = piece.toInt(&ok);
        if (!ok)
            throw dataset::DatabaseError(QStringLiteral("'%1' no es una fecha válida").arg(text));
        return n;
    };
    const QDate date(part(0, 4, true), part(5, 2, true), part(8, 2, true));
    const QTime time(part(11, 2, false), part(14, 2, false), part(17, 2, false));
    // Pieces can be numbers and still form no date: "2024-02-30" passes toInt three times and is
    // refused here.
    if (!date.isValid() || !time.isValid())
        throw dataset::DatabaseError(QStringLiteral("'%1' no es una fecha válida").arg(text));
    return QDateTime(date, time);
}

void setFieldValue(Field &field, const QString &text)
{
    const FieldType type = field.DataType();
    if (type == FieldType::Float) {
        QString number = text;
        number.replace(u',', u'.');
        bool ok = false;
        const double d = number.trimmed().toDouble(&ok);
        if (!ok)
            throw dataset::DatabaseError(QStringLiteral("'%1' no es un número válido").arg(text));
        field.setAsFloat(d);
    } else if (type == FieldType::Currency || type == FieldType::BCD) {
        Currency c;
        if (!Currency::tryParse(text, &c))
            throw dataset::DatabaseError(QStringLiteral("'%1' no es un número válido").arg(text));
        field.setAsCurrency(c);
    } else if (type == FieldType::Date) {
        field.setValue(dateOf(text).date());
    } else if (type == FieldType::DateTime) {
        field.setAsDateTime(dateOf(text));
    } else {
        field.setAsString(text);
    }
}

void readMembers(const QJsonObject &members, dataset::DataSet &dataSet)
{
    // QJsonObject iterates in key order, so fields are set by sorted name and not in the order of
    // the text.
    for (auto it = members.begin(); it != members.end(); ++it) {
        // Unquoted values are accepted as well: the number 5 reads as "5". A JSON null gives empty
        // text and is skipped, leaving the field as Append set it up.
        const QString value = it.value().isString() ? it.value().toString() : it.value().toVariant().toString();
        if (value.isEmpty())
            continue;
        Field *field = dataSet.FindField(it.key());
        if (!field || field->IsCalculated() || field->ReadOnly())
            continue;
        setFieldValue(*field, value);
    }
}

// Pairs DisableControls with EnableControls by scope, so controls come back on even when a
// conversion error leaves the function. Copying is deleted because a copy would enable them a
// second time.
struct ControlsDisabled {
    explicit ControlsDisabled(dataset::DataSet &ds)
        : m_ds(ds)
    {
        m_ds.DisableControls();
    }
    ~ControlsDisabled() { m_ds.EnableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    dataset::DataSet &m_ds;
};

} // namespace

QString DataSetToJSON(dataset::DataSet *dataSet)
{
    if (!dataSet)
        return QString();
    TStringBuilder out(4096);
    out.Append(QStringLiteral("{  \"DataSet\": ["));
    {
        ControlsDisabled disabled(*dataSet);
        const QList<Field *> &fields = dataSet->Fields();
        bool firstRecord = true;
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            if (!firstRecord)
                out.Append(QStringLiteral("    ,"));
            firstRecord = false;
            out.Append(QStringLiteral("    {"));
            for (qsizetype i = 0; i < fields.size(); ++i) {
                out.Append(QStringLiteral("      \"") + fields.at(i)->FieldName() + QStringLiteral("\": "));
                out.Append(jsonString(valueText(*fields.at(i))));
                if (i + 1 < fields.size())
                    out.Append(QStringLiteral(","));
            }
            out.Append(QStringLiteral("    }"));
        }
        // Done before the guard's scope closes, so the move back happens while controls are still
        // disabled.
        dataSet->First();
    }
    out.Append(QStringLiteral("  ]}"));
    return out.GetText();
}

void JSONToDataSet(const QString &text, dataset::DataSet *dataSet)
{
    if (!dataSet || text.trimmed().isEmpty())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return;
    // Runs only after the text has parsed as an object, so the scan can rely on well-formed JSON.
    const QString name = firstMemberName(text);
    if (name.compare(QStringLiteral("DataSet"), Qt::CaseInsensitive) != 0)
        return;
    // The lookup is case-sensitive, so it uses the name as written: {"dataset": [...]} passes the
    // test above and is found as "dataset". A value that is no array gives an empty list and
    // appends nothing.
    const QJsonArray records = document.object().value(name).toArray();
    ControlsDisabled disabled(*dataSet);
    for (const QJsonValue &record : records) {
        dataSet->Append();
        try {
            if (record.isObject())
                readMembers(record.toObject(), *dataSet);
            // Each record is posted on its own, so those posted before a failing one stay in the
            // data set.
            dataSet->Post();
        } catch (...) {
            // The half-read record goes: the caller gets the error, not a row.
            dataSet->Cancel();
            throw;
        }
    }
    dataSet->First();
}

} // namespace talvo
