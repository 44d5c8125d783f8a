#pragma once

#include <QDateTime>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <vector>

#include "platform/core/Currency.h"
#include "warehouse/dmMecalux.h"

namespace talvo::warehouse {

class TmxConexion;

// The kinds of a parameter and of a column read (GetFieldValue's kinds are
// the first five, in this order).
enum class TmxTipoDato { Entero = 0, Texto = 1, FechaHora = 2, Booleano = 3, Importe = 4, Flotante = 5 };

struct TmxParametro {
    QString nombre;
    TmxTipoDato tipo = TmxTipoDato::Texto;
    QVariant valor;
    int tamano = 0; // declared size of a text
};

// One condition of a select ("Batch = ?") and the values of its markers.
// The values come from rows of the warehouse system: they always go as
// parameters, never into the text.
struct TmxCondicion {
    QString texto;
    QVariantList valores;
};
using TmxCondiciones = std::vector<TmxCondicion>;

// The gateway of one interface table. A writer is reused for every row:
// Clear, fill the properties, Insert (and for a header ReadIdentity, which
// hands over the identity the insert read in its own scope). A reader
// selects, then is iterated RecordCount times with Next after each row.
// A cleared date holds no date (an invalid QDateTime), sent as NULL.
class TmxTablaBase : public QObject {
    Q_OBJECT
public:
    // `selectPrefix`: a reader's select of its columns from its table.
    explicit TmxTablaBase(TmxConexion &conexion, QString selectPrefix = {}, QObject *owner = nullptr);
    ~TmxTablaBase() override;

    // The common row values.
    int Id = 0;
    QString Batch;
    int Operation = mxoNinguna; // index into OperacionTextos()
    bool IgnoreNull = true;

    // Copies the current row of the last select into the properties (first
    // clearing them; nothing is loaded when there is no row).
    virtual void LoadRecord();
    // Id 0, Batch empty, Operation 0, IgnoreNull true; subclasses clear
    // theirs (texts empty, numbers 0, enumerations first, dates none).
    virtual void Clear();
    virtual void First();
    // False when the last select is at its end; otherwise moves on.
    virtual bool Next();
    // Runs the select prefix with the conditions (joined by AND) and the
    // order column, and stands on the first row.
    virtual void Select(const TmxCondiciones &conditions = {}, const QString &orderBy = {});
    // Writes the properties as one new row (empty in the readers).
    virtual void Insert() = 0;

    // The value of a column of the current row as integer (kind 0), text
    // (1), date and time (2), boolean (3) or four-decimal amount (4). A
    // column the result does not have (or no row) gives 0, "", no date,
    // false or 0.
    QVariant GetFieldValue(const QString &column, TmxTipoDato kind) const;
    int FieldInteger(const QString &column) const;
    QString FieldText(const QString &column) const;
    QDateTime FieldDateTime(const QString &column) const;
    bool FieldBoolean(const QString &column) const;
    Currency FieldAmount(const QString &column) const;

    // Clears the parameters and sets the statement.
    void SetSQL(const QString &text);
    // 0 opens the statement (its rows become the current select), 1 runs it
    // as a command, 2 runs an insert as a command that also reads, in the
    // insert's own scope, the identity of the row it wrote (ReadIdentity).
    // An error of the statement reaches the caller (TmxError).
    void Execute(int mode);
    // Puts in Id the identity of the row the last insert of mode 2 wrote:
    // its own, never one a trigger of that table drew for another row.
    void ReadIdentity();
    void AddParameter(const QString &name, TmxTipoDato type, const QVariant &value, int size = 0);

    int RecordCount() const { return int(m_rows.size()); }
    QString SQL() const { return m_sql; }
    const std::vector<TmxParametro> &Parameters() const { return m_params; }
    TmxConexion &Conexion() const { return m_conexion; }

    // Parameter values of the common kinds.
    static QVariant DateValue(const QDateTime &value);
    static QVariant AmountValue(Currency value) { return value.toDouble(); }

protected:
    bool HasRow() const { return m_pos >= 0 && m_pos < int(m_rows.size()); }
    const QSqlRecord *CurrentRow() const { return HasRow() ? &m_rows[size_t(m_pos)] : nullptr; }

private:
    TmxConexion &m_conexion;
    QString m_selectPrefix;
    QString m_sql;
    std::vector<TmxParametro> m_params;
    std::vector<QSqlRecord> m_rows;
    int m_pos = 0;
    QVariant m_identity; // read by the last insert of mode 2
};

// Base of the readers: Select loads the first row, Next the one it moves to
// (or clears the properties at the end); Insert does nothing.
class TmxTablaLectura : public TmxTablaBase {
    Q_OBJECT
public:
    using TmxTablaBase::TmxTablaBase;
    void Select(const TmxCondiciones &conditions = {}, const QString &orderBy = {}) override;
    bool Next() override;
    void Insert() override { }
};

} // namespace talvo::warehouse
