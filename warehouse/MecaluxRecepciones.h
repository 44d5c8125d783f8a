#pragma once

#include <QObject>
#include <QString>

namespace talvo {
class TfwConnection;
}

// What the warehouse system received and closed comes back into the
// program: each closed reception splits its purchase-order lines by the
// lots and expiry dates received, is served into a purchase delivery note
// and, for a company other than the master company, enters the master
// company's stock with a journal linked to the note; each closed order
// becomes historical.
namespace talvo::warehouse {

class TmxConexion;
class TmxRun;
class TmxTablaRef;

// The word an order line reduced by a reception carries in LibreTexto1
// until the reception is served.
inline const QString LineaAfectada = QStringLiteral("AFECTADA");

class TmxRecepciones final : public QObject {
    Q_OBJECT
public:
    // The rows of `wms`; the program's on `program`, which the run owns. The
    // companies the rows name are passed to every component, counter and
    // process: the session's company is never changed. `usuario` is the
    // user the run works for (the closings' Operador).
    TmxRecepciones(TmxRun &run, TmxConexion &wms, TfwConnection &program, int usuario, QObject *owner = nullptr);
    ~TmxRecepciones() override;

    // Puts the two steps into the run.
    void Install();

    // Each reception in one transaction of the program, recorded there as
    // taken: a batch handled again after an error passes over the
    // receptions already taken. An error undoes the reception it met, ends
    // the step (listed and logged) and leaves the batch for the next run.
    void ImportReceptions();
    // An error ends the run (raised, after the log has it).
    void ImportOrderClosings();

private:
    void receive(const QString &batch, const TmxTablaRef &reception);
    void close(const QString &source, const QString &order);
    void log(const QString &text, int indent);

    TmxRun &m_run;
    TmxConexion &m_wms;
    TfwConnection &m_program;
    int m_usuario = 0;
};

} // namespace talvo::warehouse
