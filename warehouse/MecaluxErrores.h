#pragma once

#include <QString>
#include <functional>

namespace talvo::warehouse {

class TmxConexion;
class TServidorCorreo;

inline const QString AsuntoInformeErrores = QStringLiteral("Errores de la sincronización con Mecalux");

// The three levels of the report; every occurrence of a placeholder is
// replaced, case-sensitive, in the order the functions name them. The
// warehouse's texts go in HTML-escaped.
QString FillErrorDescription(const QString &errDesc, const QString &errException);
QString FillErrorKind(const QString &msgType, const QString &descriptions);
QString FillErrorBatch(const QString &batch, const QString &kinds);

// The run's error-report step: every ERR01 batch of OUTPUTQUEUE not yet
// processed, with its kinds and descriptions, into one HTML mail from
// `remitente` to the ";"-separated `destinatarios` through `servidor`. The
// queue rows are marked processed, all in one statement, only once the
// server has taken the mail: a failed sending (raised) leaves them for the
// next run. `log(text, indent)` receives the log lines. Answers the number
// of batches mailed (0: nothing was sent).
int NotifyErrors(TmxConexion &conexion, TServidorCorreo &servidor, const QString &remitente,
    const QString &destinatarios, const std::function<void(const QString &text, int indent)> &log);

} // namespace talvo::warehouse
