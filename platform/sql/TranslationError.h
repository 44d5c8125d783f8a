#pragma once

#include <QString>

#include <stdexcept>

namespace talvo::sql {

// A statement the translator cannot turn into PostgreSQL. It is never sent
// half-translated; the message names the construct and quotes the statement.
class TranslationError : public std::runtime_error {
public:
    TranslationError(const QString &construct, const QString &statement);
    QString construct() const { return m_construct; }
    QString statement() const { return m_statement; }

private:
    QString m_construct;
    QString m_statement;
};

} // namespace talvo::sql
