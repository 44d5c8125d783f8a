#pragma once

#include <QObject>
#include <QString>

namespace talvo {
class TfwConnection;
}

// What the warehouse system shipped of the program's sales delivery notes
// comes back as the notes' packaging: one package per container code, one
// content row per shipped line in it.
namespace talvo::warehouse {

class TmxConexion;
class TmxRun;
class TmxTablaSof;

class TmxExpediciones final : public QObject {
    Q_OBJECT
public:
    // The rows of `wms`; the program's on `program`, which the run owns,
    // each in the company the shipment names.
    TmxExpediciones(TmxRun &run, TmxConexion &wms, TfwConnection &program, int usuario, QObject *owner = nullptr);
    ~TmxExpediciones() override;

    // Puts the step into the run.
    void Install();

    // Each shipment in one transaction of the program, recorded there as
    // taken: a batch handled again after an error adds nothing twice. An
    // error undoes the shipment it met and ends the run (raised, after the
    // log has it); the batch stays for the next run.
    void ImportShipments();

private:
    void ship(const QString &batch, const TmxTablaSof &shipment);
    void log(const QString &text, int indent);

    TmxRun &m_run;
    TmxConexion &m_wms;
    TfwConnection &m_program;
    int m_usuario = 0;
};

} // namespace talvo::warehouse
