#pragma once

#include <QString>
#include <exception>

#include "platform/core/MessageError.h"

namespace talvo::dataset {

// The data-set layer's error: what a caller shows the user. Framework errors
// (data components, fields) derive from it.
class DatabaseError : public MessageError {
public:
    using MessageError::MessageError;
};

// An update or delete found its row no longer as it was read: another user
// changed or deleted it in between. Handlers recognise it by its type; the
// text (in Spanish, where the driver's was English) is the one the user is
// shown under the explanation.
class RowNotLocatedError : public DatabaseError {
public:
    RowNotLocatedError();
};

// A field of the data set has no column in the result: typically an older
// schema without a newer column. Callers that have a fallback for older
// schemas recognise it by its type.
class MissingColumnError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// A text longer than its column reached the database: what the user typed
// (the program cuts the texts it copies). Names the field as the user knows
// it (its display label) and the characters it admits.
class ValueTooLongError : public DatabaseError {
public:
    ValueTooLongError(const QString &fieldName, const QString &label, int size)
        : DatabaseError(
            QStringLiteral("El texto del campo \"%1\" es demasiado largo: admite como máximo %2 caracteres.")
                .arg(label)
                .arg(size))
        , m_fieldName(fieldName)
        , m_size(size)
    {
    }
    QString fieldName() const { return m_fieldName; }
    int size() const { return m_size; }

private:
    QString m_fieldName;
    int m_size;
};

// A silent stop: the operation ends without a message (the caller shows nothing).
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

inline RowNotLocatedError::RowNotLocatedError()
    : DatabaseError(QStringLiteral(
        "El registro ha sido modificado o borrado por otro usuario. Vuelva a leerlo antes de guardar sus "
        "cambios."))
{
}

} // namespace talvo::dataset
