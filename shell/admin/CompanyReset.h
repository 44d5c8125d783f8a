#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// "Puesta a cero": the transactions of the open company deleted, its master
// data and parameters kept.
namespace talvo {

class TfwConnection;
struct TfwSessionValues;

// "Todas", then the series letters "A" to "Z" (series 1 to 26).
QStringList ResetSeriesChoices();

// The statements of a reset of `company`, in order: all series (`series` 0)
// or one (1 to 26). The headers are the reset's own list, then every other
// numbered document of the database's catalogue (keyed by the company and
// a `Numero`), the ledger last; the ledger and the documents without a
// `Serie` column go only when all series do. Before each header go, deepest
// first, the tables that depend on it, since no reference of theirs
// cascades: those whose foreign key refers to it (or to one of them), and
// those that carry its name and begin their key with its key (its lines,
// VAT lines, packages...).
struct TResetStatement {
    QString table; // the header table the step is for
    QString statement;
};
QList<TResetStatement> CompanyResetStatements(TfwConnection &connection, int company, int series);

// The connection the reset runs on, made with the password the user typed.
// Where the server accepts any password (the embedded server, peer or trust)
// connecting proves nothing, so there the text must be the logged-in user's
// own program password. Null, with the refusal to show in `refusal`, when
// the password is wrong.
std::unique_ptr<TfwConnection> ConnectForReset(
    const TfwSessionValues &settings, const QString &typedPassword, QString &refusal);
QString ResetConnectionErrorText();

// Runs the statements; a failing one is reported ("Error: " + statement +
// ". " + message) and the next follows. `status` gets each table's text and
// an empty text after it.
void RunCompanyReset(TfwConnection &connection, const QList<TResetStatement> &statements,
    const std::function<void(const QString &text)> &status, const std::function<void(const QString &error)> &error);

} // namespace talvo
