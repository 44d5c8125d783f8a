/*
 * Turns a finished libpq result into rows of the store, cell by cell, from the server's text.
 * fetchRowsFromResult picks one Reader per field from the field type and the column's OID, then
 * walks the rows with that plan. The parsers are strict: one that does not fully recognise a text
 * returns false, and that cell is read again through the query and valueFromSql. The cell
 * pointers, and those kept in RecentTexts, point into the result the query owns, so the query must
 * not be run again or cleared during the reading.
 */
#include "platform/dataset/sql/PgRows.h"

#include <QSqlQuery>
#include <QSqlResult>
#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <memory>

#include <libpq-fe.h>

#include "platform/dataset/sql/SqlColumns.h"

namespace talvo::dataset {

namespace {

// Type OIDs of the server's catalogue (pg_type) that have a direct reader.
constexpr Oid BoolOid = 16;
constexpr Oid ByteaOid = 17;
constexpr Oid NameOid = 19;
constexpr Oid Int8Oid = 20;
constexpr Oid Int2Oid = 21;
constexpr Oid Int4Oid = 23;
constexpr Oid TextOid = 25;
constexpr Oid Float4Oid = 700;
constexpr Oid Float8Oid = 701;
constexpr Oid BpcharOid = 1042;
constexpr Oid VarcharOid = 1043;
constexpr Oid DateOid = 1082;
constexpr Oid TimeOid = 1083;
constexpr Oid TimestampOid = 1114;
constexpr Oid NumericOid = 1700;

// How one column is read: a direct conversion from the text or, for the
// rest, through the query (as valueFromSql would).
enum class Reader : quint8 {
    ThroughQuery,
    Text,
    Int32,
    Int64,
    BoolFromBool,
    BoolFromInt,
    Double,
    CurrencyFromNumeric,
    Date,
    DateTimeFromDate,
    Time,
    DateTime,
    Bytes,
};

// Pairs not listed here end in ThroughQuery, so leaving out a type costs speed and not
// correctness. A new pair belongs here only if its reader gives the same value valueFromSql would.
Reader readerFor(FieldType type, Oid oid)
{
    // int8 is left out on purpose: an Integer field over a bigint column may meet values past 32
    // bits, so it goes through the query, while Largeint and AutoInc accept all three widths.
    const bool integer = oid == Int2Oid || oid == Int4Oid;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        if (oid == TextOid || oid == VarcharOid || oid == BpcharOid || oid == NameOid)
            return Reader::Text;
        break;
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
        if (integer)
            return Reader::Int32;
        break;
    case FieldType::Largeint:
    case FieldType::AutoInc:
        if (integer || oid == Int8Oid)
            return Reader::Int64;
        break;
    case FieldType::Boolean:
        if (oid == BoolOid)
            return Reader::BoolFromBool;
        if (integer)
            return Reader::BoolFromInt;
        break;
    case FieldType::Float:
        if (oid == Float8Oid || oid == Float4Oid)
            return Reader::Double;
        break;
    case FieldType::Currency:
    case FieldType::BCD:
        if (oid == NumericOid)
            return Reader::CurrencyFromNumeric;
        break;
    case FieldType::Date:
        if (oid == DateOid)
            return Reader::Date;
        break;
    case FieldType::Time:
        if (oid == TimeOid)
            return Reader::Time;
        break;
    case FieldType::DateTime:
        if (oid == TimestampOid)
            return Reader::DateTime;
        // A DateTime field over a date column is read as midnight of that day.
        if (oid == DateOid)
            return Reader::DateTimeFromDate;
        break;
    case FieldType::Blob:
        if (oid == ByteaOid)
            return Reader::Bytes;
        break;
    case FieldType::Unknown:
        break;
    }
    return Reader::ThroughQuery;
}

// Reads exactly `count` digits and does not check the length, so the caller must know that many
// bytes are there. On failure `out` is left untouched.
bool digitsAt(const char *p, int count, int *out)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    *out = v;
    return true;
}

// "YYYY-MM-DD" (years of four digits; others go through the query).
bool parseDate(const char *p, int len, QDate *out)
{
    int y = 0;
    int m = 0;
    int d = 0;
    // The length is tested first, since the tests after it read up to p[9]. Text beyond ten
    // characters is not looked at here; the callers pass or demand exactly ten. A five-digit year
    // such as "12024-01-05" fails because p[4] is a digit and not a dash.
    if (len < 10 || p[4] != '-' || p[7] != '-' || !digitsAt(p, 4, &y) || !digitsAt(p + 5, 2, &m)
        || !digitsAt(p + 8, 2, &d))
        return false;
    *out = QDate(y, m, d);
    // The digits may still name no real day, such as 2023-02-30.
    return out->isValid();
}

// "HH:MM:SS" with up to three decimals of a second.
bool parseTime(const char *p, int len, QTime *out)
{
    int h = 0;
    int mi = 0;
    int s = 0;
    if (len < 8 || p[2] != ':' || p[5] != ':' || !digitsAt(p, 2, &h) || !digitsAt(p + 3, 2, &mi)
        || !digitsAt(p + 6, 2, &s))
        return false;
    int ms = 0;
    if (len > 8) {
        // What follows the point: "12:30:45.25" has length 11, so 2 decimals, ms reads 25 and the
        // loop below scales it to 250. A bare point gives 0 decimals and is refused, as are the
        // server's microseconds, which go through the query.
        const int decimals = len - 9;
        if (p[8] != '.' || decimals < 1 || decimals > 3 || !digitsAt(p + 9, decimals, &ms))
            return false;
        for (int i = decimals; i < 3; ++i)
            ms *= 10;
    }
    *out = QTime(h, mi, s, ms);
    // The server's time type allows 24:00:00, which QTime does not hold; it is turned down here.
    return out->isValid();
}

// The text of an int2 or int4 column: an optional minus and digits.
bool parseInt32(const char *p, qint32 *out)
{
    // Works without a length: it stops at the first byte that is not a digit and relies on the NUL
    // that libpq puts after each value.
    const bool negative = *p == '-';
    if (negative)
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    qint64 v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        // The limit is one past the maximum, 2147483648, because that is the magnitude of the
        // smallest int32. Testing inside the loop also keeps v far from overflowing 64 bits.
        if (v > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    v = negative ? -v : v;
    // Refuses trailing characters, and the positive 2147483648 that the loop let through for the
    // sake of its negative.
    if (*p != '\0' || v > std::numeric_limits<qint32>::max())
        return false;
    *out = qint32(v);
    return true;
}

// Wraps the bytes without copying them; ok comes back false for text that is not a whole number or
// does not fit in 64 bits.
bool parseInt64(const char *p, int len, qint64 *out)
{
    bool ok = false;
    *out = QByteArray::fromRawData(p, len).toLongLong(&ok);
    return ok;
}

// The server writes a float8 as the shortest text that reads back exactly;
// from_chars reads it to the same double, without a locale.
bool parseDouble(const char *p, int len, double *out)
{
    const std::from_chars_result r = std::from_chars(p, p + len, *out);
    // The whole text must be consumed. from_chars also accepts "NaN" and "Infinity", so the caller
    // tests for a finite value.
    return r.ec == std::errc() && r.ptr == p + len;
}

// The texts a column met lately. A value that equals one of them shares its
// string, so the rows hold one copy of a family, a state or a note that many
// rows repeat, made once. The bytes compared are those of the earlier row in
// the same result, which lives as long as the reading. A column whose values
// hardly repeat (codes, names) stops looking after its first values.
class RecentTexts final {
public:
    QString take(const char *v, int len)
    {
        if (!m_looking)
            return QString::fromUtf8(v, len);
        // Each hash has a single slot, so two texts that share one simply replace each other: a
        // collision costs a repeated copy, never a wrong string, because the bytes are compared
        // before the entry is used.
        Entry &e = m_entries[qHashBits(v, size_t(len)) % Size];
        ++m_seen;
        if (e.length == len && e.bytes && std::memcmp(e.bytes, v, size_t(len)) == 0) {
            ++m_repeated;
            return e.text;
        }
        e.bytes = v;
        e.length = len;
        e.text = QString::fromUtf8(v, len);
        // The verdict falls when the 512th value is not a repeat: with fewer than 64 repeats by
        // then (64 * 8 = 512) the column stops looking.
        if (m_seen == ValuesBeforeVerdict && m_repeated * 8 < m_seen) {
            m_looking = false;
            // The text is moved out before the entries are cleared, because e refers into them.
            QString text = std::move(e.text);
            m_entries = {};
            return text;
        }
        return e.text;
    }

private:
    static constexpr size_t Size = 512;
    static constexpr int ValuesBeforeVerdict = 512;
    struct Entry {
        const char *bytes = nullptr;
        // An unused slot has length -1, so an empty text (length 0) cannot match it.
        int length = -1;
        QString text;
    };
    std::array<Entry, Size> m_entries;
    int m_seen = 0;
    int m_repeated = 0;
    bool m_looking = true;
};

// Gives the libpq result behind the query, or null when it cannot be read directly. The query
// keeps ownership: the result must not be cleared here or by the caller.
PGresult *resultOf(const QSqlQuery &query)
{
    const QSqlResult *r = query.result();
    // A forward-only query does not hold all its rows at once, so they could not be addressed by
    // number.
    if (!r || query.isForwardOnly())
        return nullptr;
    // The driver names the type after libpq's struct (PGresult is a typedef).
    const QVariant h = r->handle();
    // The cast below is right only for a variant that holds this pointer type, so the type name is
    // checked first; another driver's handle stops here.
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return nullptr;
    PGresult *res = *static_cast<PGresult *const *>(h.constData());
    return res && PQresultStatus(res) == PGRES_TUPLES_OK ? res : nullptr;
}

} // namespace

// Builds the amount in integers, with no rounding: "-12.34" gives units 12 and fraction 34, scaled
// to 3400, then 12 * 10000 + 3400 = 123400, stored as -123400.
bool parseCurrencyText(const char *p, int len, qint64 *raw)
{
    int i = 0;
    const bool negative = len > 0 && p[0] == '-';
    if (negative)
        ++i;
    quint64 units = 0;
    int intDigits = 0;
    for (; i < len && p[i] >= '0' && p[i] <= '9'; ++i, ++intDigits) {
        // Tested before multiplying, so that units * 10 + 9 still fits in 64 bits.
        if (units > (std::numeric_limits<quint64>::max() - 9) / 10)
            return false;
        units = units * 10 + quint64(p[i] - '0');
    }
    quint64 fraction = 0;
    int decimals = 0;
    if (i < len && p[i] == '.') {
        for (++i; i < len && p[i] >= '0' && p[i] <= '9'; ++i, ++decimals) {
            // A fifth decimal is refused even when it is zero, so "1.50000" goes through the
            // query. The fraction therefore stays at 9999 or less.
            if (decimals == 4)
                return false;
            fraction = fraction * 10 + quint64(p[i] - '0');
        }
    }
    // Leftover characters (an exponent, the letters of NaN) are refused, and so is text without a
    // digit, such as "", "-" or ".". Both "5." and ".5" pass.
    if (i != len || (intDigits == 0 && decimals == 0))
        return false;
    for (int d = decimals; d < 4; ++d)
        fraction *= 10;
    // This bound, 922337203685477 units, keeps the product below within an unsigned 64-bit number;
    // the exact limit is tested on the magnitude afterwards. The lowest int64 is not covered and
    // goes through the query.
    constexpr quint64 maxUnits = quint64(std::numeric_limits<qint64>::max()) / 10000;
    if (units > maxUnits)
        return false;
    const quint64 magnitude = units * 10000 + fraction;
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return false;
    *raw = negative ? -qint64(magnitude) : qint64(magnitude);
    return true;
}

bool fetchRowsFromResult(
    QSqlQuery &query, RowStore &store, const QList<Field *> &fields, const QList<int> &fieldToColumn, int maxRecords)
{
    PGresult *res = resultOf(query);
    if (!res)
        return false;
    const int width = int(fields.size());
    const int columns = PQnfields(res);
    int rows = PQntuples(res);
    // Zero or a negative maxRecords means no limit.
    if (maxRecords > 0 && rows > maxRecords)
        rows = maxRecords;
    std::vector<Reader> readers(size_t(width), Reader::ThroughQuery);
    std::vector<FieldType> types(size_t(width), FieldType::Unknown);
    std::vector<int> columnOf(size_t(width), -1);
    for (int i = 0; i < width; ++i) {
        const int c = fieldToColumn.value(i, -1);
        // A field without a column keeps -1 in columnOf and is passed over in each row.
        if (c < 0 || c >= columns)
            continue;
        columnOf[size_t(i)] = c;
        types[size_t(i)] = fields[i]->DataType();
        readers[size_t(i)] = readerFor(types[size_t(i)], PQftype(res, c));
        // A slot of another kind than the reader writes (a persistent field
        // over a near type) takes the value through setValue.
        const SlotKind slot
            = store.layout() && i < store.layout()->width() ? store.layout()->kind(i) : SlotKind::Variant;
        if (slot != slotKindOf(types[size_t(i)]))
            readers[size_t(i)] = Reader::ThroughQuery;
    }
    // Only a result of many rows looks for repeated texts.
    std::vector<std::unique_ptr<RecentTexts>> recent(static_cast<size_t>(width));
    // Short results do without the tables, each of which has 512 entries. Columns with another
    // reader leave their pointer null, as do text columns of such short results.
    if (rows > 64)
        for (int i = 0; i < width; ++i)
            if (readers[size_t(i)] == Reader::Text)
                recent[size_t(i)] = std::make_unique<RecentTexts>();
    store.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        RowPtr row = store.newRow(width);
        Row &out = *row;
        for (int i = 0; i < width; ++i) {
            const int c = columnOf[size_t(i)];
            if (c < 0)
                continue;
            // A null reads as an empty text, so only an empty one is asked.
            const char *v = PQgetvalue(res, r, c);
            // A null leaves the cell as newRow made it, while an empty string that is not null
            // goes on to its reader.
            if (*v == '\0' && PQgetisnull(res, r, c))
                continue;
            const Reader reader = readers[size_t(i)];
            // These three readers do not use the length, so it is not asked for.
            const int len = reader == Reader::Int32 || reader == Reader::BoolFromBool || reader == Reader::BoolFromInt
                ? 0
                : PQgetlength(res, r, c);
            bool done = true;
            switch (reader) {
            case Reader::ThroughQuery:
                done = false;
                break;
            case Reader::Text:
                out.setString(i, recent[size_t(i)] ? recent[size_t(i)]->take(v, len) : QString::fromUtf8(v, len));
                break;
            case Reader::Int32: {
                qint32 n = 0;
                done = parseInt32(v, &n);
                if (done)
                    out.setInt32(i, n);
                break;
            }
            case Reader::Int64: {
                qint64 n = 0;
                done = parseInt64(v, len, &n);
                if (done)
                    out.setInt64(i, n);
                break;
            }
            case Reader::BoolFromBool:
                out.setBool(i, v[0] == 't');
                break;
            case Reader::BoolFromInt: {
                qint32 n = 0;
                done = parseInt32(v, &n);
                if (done)
                    out.setBool(i, n != 0);
                break;
            }
            case Reader::Double: {
                double d = 0;
                // NaN and the infinities parse, but are left to the query's path.
                done = parseDouble(v, len, &d) && std::isfinite(d);
                if (done)
                    out.setDouble(i, d);
                break;
            }
            case Reader::CurrencyFromNumeric: {
                qint64 raw = 0;
                done = parseCurrencyText(v, len, &raw);
                if (done)
                    out.setCurrencyRaw(i, raw);
                break;
            }
            case Reader::Date: {
                QDate d;
                // Exactly ten characters: this leaves out "infinity" and dates with a "BC" suffix,
                // which the query then reads.
                done = len == 10 && parseDate(v, len, &d);
                if (done)
                    out.setDate(i, d);
                break;
            }
            case Reader::DateTimeFromDate: {
                QDate d;
                done = len == 10 && parseDate(v, len, &d);
                if (done)
                    out.setLocalDateTime(i, d, QTime(0, 0));
                break;
            }
            case Reader::Time: {
                QTime t;
                done = parseTime(v, len, &t);
                if (done)
                    out.setTime(i, t);
                break;
            }
            case Reader::DateTime: {
                QDate d;
                QTime t;
                // "2024-03-05 14:07:09.5" has 21 characters: the first ten are the date, position
                // 10 is the space, and the time is the ten from position 11.
                done = len >= 19 && v[10] == ' ' && parseDate(v, 10, &d) && parseTime(v + 11, len - 11, &t);
                if (done)
                    out.setLocalDateTime(i, d, t);
                break;
            }
            case Reader::Bytes: {
                size_t n = 0;
                // libpq allocates the decoded bytes, so they are copied into the row first and
                // then released with PQfreemem. A null return means the decoding failed.
                unsigned char *data = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &n);
                if (data) {
                    out.setBytes(i, QByteArray(reinterpret_cast<const char *>(data), qsizetype(n)));
                    PQfreemem(data);
                } else {
                    done = false;
                }
                break;
            }
            }
            if (!done) {
                // The query is moved only for cells that need it, so a result read wholly by
                // direct readers never seeks. Row r and column c count the same in the query as in
                // the result. The query's position is not restored afterwards.
                query.seek(r);
                out.setValue(i, valueFromSql(query.value(c), types[size_t(i)]));
            }
        }
        store.rows.push_back(std::move(row));
    }
    // True also for a result with no rows: it was read, and the caller need not read it again.
    return true;
}

} // namespace talvo::dataset
