#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTime>
#include <functional>

#include "framework/data/fwContext.h"

namespace talvo {
class TfwConnection;
} // namespace talvo

// Punches as they come from a terminal, the remote-punch file or a text file,
// and their registration: one RHMarcajes row per punch and the presence day
// of every working day a punch touches, recomputed.
namespace talvo::hr {

class TdcRHMarcajes;
class TdcRHPresencia;
class TdcRHTerminales;
class TqpGetEmpleadoCodigo;
class TqpGetEmpleadoNombre;
class TqpGetHorarios;

// Verification kinds of a punch (Modo).
enum TPunchMode : int { pmManual = 0, pmHuella = 1, pmPIN = 2, pmRemoto = 3 };

struct TMarcaje {
    int Modo = pmManual;
    int IDUsuario = 0; // the user number in the terminal
    int EntradaSalida = 0; // as the terminal reports it; not used
    QDate Fecha = {};
    QTime Hora = {}; // the seconds are dropped when stored
    int IDTerminal = 0; // the terminal's code
    int Empleado = 0; // 0: found by IDUsuario
    int Incidencia = 0;
    double Longitud = 0;
    double Latitud = 0;
    QString IP = {};
    QString Direccion = {};
};
using TMarcajes = QList<TMarcaje>;

// Asked for a terminal user no employee has (employee code or 0, the user
// number, the terminal's description, a name): true once an employee has
// that number, false when the user gave up.
using TAssignTerminalUser = std::function<bool(int, int, const QString &, const QString &)>;

class TkvMarcajes : public QObject {
    Q_OBJECT
public:
    // No connection: it opens one of its own.
    TkvMarcajes(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvMarcajes() override;

    // Without it nobody is asked: the punches of an unknown user are skipped.
    TAssignTerminalUser AssignTerminalUser;
    // Called once per punch handled.
    std::function<void()> OnStep;

    // Stores the punches in their order. Punches of a terminal user no
    // employee has (and the assignment did not tie) are left out: their user
    // numbers and terminals are kept below until ResetDates.
    void Register(const TMarcajes &punches);
    void RecomputeDay(int employee, const QDate &date);

    void ResetDates();
    QDate FechaMinima = {}; // earliest Fecha stored or updated; null: none
    QDate FechaMaxima = {};
    // The user numbers whose punches were left out, and their terminals.
    QSet<int> SkippedUsers;
    QSet<int> SkippedTerminals;

private:
    // The employee of the punch; 0 when none was found or tied.
    int employeeOf(const TMarcaje &punch);
    void note(const QDate &date);
    void openConnection();

    TfwContext m_context;
    TfwConnection *m_connection = nullptr;
    TfwConnection *m_ownConnection = nullptr;
    TdcRHMarcajes *m_punches = nullptr;
    TdcRHMarcajes *m_day = nullptr;
    TdcRHPresencia *m_presence = nullptr;
    TdcRHTerminales *m_terminals = nullptr;
    TqpGetHorarios *m_schedules = nullptr;
    TqpGetEmpleadoCodigo *m_byTerminal = nullptr;
    TqpGetEmpleadoNombre *m_byCode = nullptr;
};

} // namespace talvo::hr
