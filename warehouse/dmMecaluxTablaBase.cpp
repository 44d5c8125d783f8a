/*
 * Runs the statements of the interface tables and holds their rows in memory. A statement is set
 * with SetSQL, given its values with AddParameter and run by Execute, whose mode decides whether
 * rows, nothing or the new identity is kept. Select builds on these three, after which First and
 * Next move a position over the stored rows and the Field functions read the current one.
 * TmxTablaLectura adds the loading of each row into the members.
 */
#include "warehouse/dmMecaluxTablaBase.h"

#include <QSqlField>

#include "warehouse/dmMecaluxConexion.h"

namespace talvo::warehouse {

TmxTablaBase::TmxTablaBase(TmxConexion &conexion, QString selectPrefix, QObject *owner)
    : QObject(owner)
    , m_conexion(conexion)
    , m_selectPrefix(std::move(selectPrefix))
{
}

TmxTablaBase::~TmxTablaBase() = default;

void TmxTablaBase::LoadRecord()
{
    // Runs before the row test, so that without a row the members hold their defaults and not the
    // previous row's values.
    Clear();
    if (!HasRow())
        return;
    Id = FieldInteger(QStringLiteral("Id"));
    Batch = FieldText(QStringLiteral("Batch"));
    // An unknown text gives -1, which max raises to 0, the empty operation; "U" gives 2.
    Operation = std::max(
        0, IndexOfText(OperacionTextos(), int(OperacionTextos().size()) - 1, FieldText(QStringLiteral("Operation"))));
    const QSqlRecord *row = CurrentRow();
    // A table without this column counts as true, but a NULL in an existing column reads as false.
    IgnoreNull = row->indexOf(QStringLiteral("IgnoreNull")) < 0 || FieldBoolean(QStringLiteral("IgnoreNull"));
}

void TmxTablaBase::Clear()
{
    Id = 0;
    Batch.clear();
    Operation = mxoNinguna;
    IgnoreNull = true;
}

void TmxTablaBase::First()
{
    m_pos = 0;
}

bool TmxTablaBase::Next()
{
    // At the end the position is parked one past the last row: with three rows, moving on from 2
    // sets 3.
    if (m_pos + 1 >= int(m_rows.size())) {
        m_pos = int(m_rows.size());
        return false;
    }
    ++m_pos;
    return true;
}

void TmxTablaBase::Select(const TmxCondiciones &conditions, const QString &orderBy)
{
    QString sql = m_selectPrefix;
    QStringList texts;
    QVariantList values;
    // Texts and values are gathered in the same order, because the markers are matched by position
    // alone.
    for (const TmxCondicion &c : conditions) {
        texts << c.texto;
        values << c.valores;
    }
    // Conditions are joined as they are, with no brackets added around each.
    if (!texts.isEmpty())
        sql += QStringLiteral(" WHERE ") + texts.join(QStringLiteral(" AND "));
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    SetSQL(sql);
    // Name and kind have no effect on what is sent: Execute passes on the values only.
    for (const QVariant &v : values)
        AddParameter(QString(), TmxTipoDato::Texto, v);
    Execute(0);
    First();
}

QVariant TmxTablaBase::GetFieldValue(const QString &column, TmxTipoDato kind) const
{
    const QSqlRecord *row = CurrentRow();
    // No current row, an absent column and a NULL all end in the same default for the kind: 0,
    // empty text, invalid date or false.
    const int i = row ? row->indexOf(column) : -1;
    const QVariant v = i >= 0 ? row->value(i) : QVariant();
    switch (kind) {
    case TmxTipoDato::Entero:
        return v.isNull() ? 0 : v.toInt();
    case TmxTipoDato::Texto:
        return v.isNull() ? QString() : v.toString();
    case TmxTipoDato::FechaHora:
        return v.isNull() ? QDateTime() : v.toDateTime();
    case TmxTipoDato::Booleano:
        return !v.isNull() && v.toBool();
    case TmxTipoDato::Importe:
        return QVariant::fromValue(v.isNull() ? Currency() : Currency::fromDouble(v.toDouble()));
    case TmxTipoDato::Flotante:
        return v.isNull() ? 0.0 : v.toDouble();
    }
    return QVariant();
}

int TmxTablaBase::FieldInteger(const QString &column) const
{
    return GetFieldValue(column, TmxTipoDato::Entero).toInt();
}

QString TmxTablaBase::FieldText(const QString &column) const
{
    return GetFieldValue(column, TmxTipoDato::Texto).toString();
}

QDateTime TmxTablaBase::FieldDateTime(const QString &column) const
{
    return GetFieldValue(column, TmxTipoDato::FechaHora).toDateTime();
}

bool TmxTablaBase::FieldBoolean(const QString &column) const
{
    return GetFieldValue(column, TmxTipoDato::Booleano).toBool();
}

Currency TmxTablaBase::FieldAmount(const QString &column) const
{
    return GetFieldValue(column, TmxTipoDato::Importe).value<Currency>();
}

void TmxTablaBase::SetSQL(const QString &text)
{
    // Old parameters go with the old statement, so SetSQL must come before the AddParameter calls.
    m_params.clear();
    m_sql = text;
}

void TmxTablaBase::Execute(int mode)
{
    QVariantList values;
    values.reserve(qsizetype(m_params.size()));
    for (const TmxParametro &p : m_params)
        values << p.valor;
    // Mode 0 keeps the rows and returns to the first, 2 fetches the identity, and any other value
    // just runs the statement.
    if (mode == 0) {
        m_rows = m_conexion.Execute(m_sql, values).filas;
        m_pos = 0;
        return;
    }
    if (mode != 2) {
        m_conexion.Execute(m_sql, values);
        return;
    }
    // The identity is read in the insert's own batch and scope, so that one
    // a trigger draws (another table's) is never taken for the row's.
    m_identity = QVariant();
    // The separator is added only when missing, so the insert and the select form one batch.
    QString batch = m_sql.trimmed();
    if (!batch.endsWith(u';'))
        batch += u';';
    batch += QStringLiteral(" SELECT CAST(SCOPE_IDENTITY() AS int) AS Id;");
    const TmxResultado result = m_conexion.Execute(batch, values);
    // With no row or a NULL the identity stays invalid, which ReadIdentity reports.
    if (!result.filas.empty() && !result.filas.front().value(0).isNull())
        m_identity = result.filas.front().value(0);
}

void TmxTablaBase::ReadIdentity()
{
    // Needs an Execute(2) before it; the check keeps a failed read from passing as Id 0.
    if (!m_identity.isValid())
        throw TmxError(QStringLiteral("La base de datos del almacén automático no ha devuelto la identidad de la fila "
                                      "insertada."));
    Id = m_identity.toInt();
}

void TmxTablaBase::AddParameter(const QString &name, TmxTipoDato type, const QVariant &value, int size)
{
    // An empty text goes as an empty text, never as NULL.
    if (type == TmxTipoDato::Texto && value.metaType() == QMetaType::fromType<QString>() && value.toString().isNull())
        m_params.push_back({name, type, QStringLiteral(""), size});
    else
        m_params.push_back({name, type, value, size});
}

QVariant TmxTablaBase::DateValue(const QDateTime &value)
{
    // The null carries the date-time type, so the driver knows what kind of NULL it binds.
    return value.isValid() ? QVariant(value) : QVariant(QMetaType(QMetaType::QDateTime));
}

void TmxTablaLectura::Select(const TmxCondiciones &conditions, const QString &orderBy)
{
    TmxTablaBase::Select(conditions, orderBy);
    // The first row is loaded at once, so a reading loop handles it before calling Next.
    LoadRecord();
}

bool TmxTablaLectura::Next()
{
    if (!TmxTablaBase::Next()) {
        // Past the last row the members are reset, so they do not go on showing that row.
        Clear();
        return false;
    }
    LoadRecord();
    return true;
}

} // namespace talvo::warehouse
