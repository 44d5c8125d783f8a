/*
 * Turns an exception that escaped into a report made of a kind, a text for the error box and a
 * text for the log. ClassifyException rethrows the exception to find its type. Server errors then
 * go through TranslateSqlError, which decides by error kind, while general dataset errors go
 * through TranslateDatabaseErrorText, which only has the wording to go by. Both end in the same
 * three text builders, so one cause reads the same whichever way it arrived. Nothing is shown or
 * written here: the caller acts on the report, and an empty text means there is nothing to do.
 */
#include "framework/forms/core/fwErrors.h"

#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

// Divides the plain explanation from the original message, which every builder below appends
// unchanged after it.
const QString kTechnical = QStringLiteral("\r\n\r\nDetalles Técnicos: \r\n");

QString rowChangedText(const QString &message)
{
    return QStringLiteral("No es posible guardar los cambios porque los datos de esta ventana han sido previamente "
                          "modificados por otra Tarea, Usuario o Ventana. \r\n\r\nCierre la ventana y reábrala para "
                          "actualizar los datos y si es necesario vuelva a realizar las modificaciones.")
        + kTechnical + message;
}

QString duplicateText(const QString &message)
{
    return QStringLiteral("Clave Duplicada. Existe otro registro con esta misma clave.\r\n\r\nNOTA: Si la clave la "
                          "asignado automaticamente TALVO, asegurese que los contadores estan sincronizados "
                          "correctamente.")
        + kTechnical + message;
}

QString deleteBlockedText(const QString &message)
{
    return QStringLiteral("No es posible borrar este registro porque está siendo utilizado en otra tabla o "
                          "módulo.\r\n\r\nPara poder borrarlo primero debera borrar todas las referencias de este "
                          "registro en las otras tablas o módulos. ")
        + kTechnical + message;
}

} // namespace

QString TranslateDatabaseErrorText(const QString &message)
{
    // The counts 35 and 37 are the exact lengths of the two literals. If a literal changes, its
    // count must change too, or the comparison can no longer be true. Unlike the tests below, this
    // one is case-sensitive and looks only at the start of the message.
    if (message.left(35) == QLatin1String("Row cannot be located for updating.")
        || message.left(37) == QLatin1String("No se puede encontrar la fila para su"))
        return rowChangedText(message);
    const QString upper = message.toUpper();
    // The stem covers both "duplicate" and "duplicada". It is tested before the delete case, so a
    // message that fits both is explained as a duplicate key.
    if (upper.contains(QLatin1String("DUPLIC")))
        return duplicateText(message);
    // Both words are required: a message that mentions only a reference, as a failed insert might,
    // passes through unchanged.
    if (upper.contains(QLatin1String("DELETE")) && upper.contains(QLatin1String("REFERE")))
        return deleteBlockedText(message);
    return message;
}

QString TranslateSqlError(const sql::SqlError &error)
{
    // The error's own text is the program's account of it, without the
    // statement or the server's words (those go to the log).
    const QString message = error.message();
    switch (error.kind()) {
    case sql::SqlError::Kind::UniqueViolation:
        return duplicateText(message);
    // The delete test ignores leading blanks and letter case, so "  delete from t" counts as a
    // delete.
    case sql::SqlError::Kind::ForeignKeyViolation:
        // Only a delete is blocked by references; an insert or update that
        // names a missing row is a different fault and is shown as it is.
        if (error.statement().trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
            return deleteBlockedText(message);
        return message;
    case sql::SqlError::Kind::SerializationFailure:
        return rowChangedText(message);
    case sql::SqlError::Kind::Canceled:
        // The user stopped it: the statement's text tells them nothing.
        return error.serverMessage();
    default:
        return message;
    }
}

bool SqlErrorIsLogged(const sql::SqlError &error)
{
    // This test comes before the kinds because an error with state P0001 could otherwise reach the
    // log as one of the kinds listed below.
    if (!error.reportedByServer() || error.sqlState() == QLatin1String("P0001"))
        return false;
    switch (error.kind()) {
    case sql::SqlError::Kind::ValueTooLong:
    case sql::SqlError::Kind::NotNullViolation:
    case sql::SqlError::Kind::Other:
        return true;
    default:
        return false;
    }
}

TfwErrorReport ClassifyException(std::exception_ptr error)
{
    TfwErrorReport r;
    // std::current_exception() gives a null pointer when no exception is being handled, and
    // rethrowing null is undefined behaviour. The default report, Silent with two empty texts, is
    // returned instead.
    if (!error)
        return r;
    try {
        // Handlers are tried from top to bottom and the first match wins. A handler for a base
        // class must therefore stay below those of its derived classes, with std::exception and
        // the catch-all last.
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        r.kind = TfwErrorKind::Silent;
    } catch (const EStop &e) {
        r.kind = TfwErrorKind::Business;
        r.boxText = e.message();
    } catch (const EfwException &e) {
        r.kind = TfwErrorKind::Business;
        r.boxText = e.message();
    } catch (const EAccessViolation &e) {
        r.kind = TfwErrorKind::AccessViolation;
        // The box gets a fixed sentence; the exception's own message goes only to the log.
        r.boxText = QStringLiteral("Acceso a posición de memória invalida.");
        r.logText = e.message();
    } catch (const sql::SqlError &e) {
        r.kind = TfwErrorKind::Database;
        r.boxText = TranslateSqlError(e);
        // The sentence naming the log file is added under the same condition that fills logText,
        // so the user is not sent to the log for an error that is not recorded there.
        if (SqlErrorIsLogged(e)) {
            r.logText = e.logText();
            r.boxText
                += QStringLiteral("\r\n\r\nLos detalles se han anotado en el registro del programa: ") + ErrorLogPath();
        }
    } catch (const dataset::RowNotLocatedError &e) {
        r.kind = TfwErrorKind::Database;
        // The exception type already identifies the cause, so the wording is not examined.
        r.boxText = rowChangedText(e.message());
    } catch (const dataset::ValueTooLongError &e) {
        r.kind = TfwErrorKind::Database;
        r.boxText = e.message();
    } catch (const dataset::DatabaseError &e) {
        r.kind = TfwErrorKind::Database;
        r.boxText = TranslateDatabaseErrorText(e.message());
    } catch (const std::exception &e) {
        r.kind = TfwErrorKind::Unexpected;
        // what() returns raw bytes, which are read as UTF-8. The same text serves box and log.
        r.boxText = QString::fromUtf8(e.what());
        r.logText = r.boxText;
    } catch (...) {
        r.kind = TfwErrorKind::Unexpected;
        r.boxText = QStringLiteral("Error inesperado.");
        r.logText = r.boxText;
    }
    return r;
}

} // namespace talvo
