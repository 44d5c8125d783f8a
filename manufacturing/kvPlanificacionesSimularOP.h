#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"

// Simulated orders: launched copies of the planned orders, made so that the
// needs calculation sees their consumption as pending, and removed after it.
namespace talvo {

class TfwConnection;
class TfwQuery;
class TfwScriptProgress;
class TdcOrdenesProduccionCab;
class TkvProcesosOP;

// Who runs the simulation: written on the orders it makes.
struct TSimulationUser {
    QString Login; // LibreTexto3
    QString Centro; // the user's work centre
};

class TPlanificacionesSimularOP final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPlanificacionesSimularOP)
public:
    // Works for the context's company on `connection`, or without one on a
    // connection of its own. User-interface thread only: the audit switch
    // it turns off is the program's (the session's).
    TPlanificacionesSimularOP(
        QObject *owner, TfwConnection *connection, const TfwContext &context, const TSimulationUser &user);
    ~TPlanificacionesSimularOP() override;

    // Set before CreateSimulated: the warehouses (a filter text in the
    // user's filter syntax on `AlmacenProduccion`; empty: all) and the date
    // of the calculation (null: no limit).
    QString AlmacenFilter;
    QDate Fecha;
    // Answers the question about simulated orders left by another run (and
    // the launch undo's); without one the operation ends silently.
    TfwAsk Ask;
    // The progress window's phases, task and bar; may be left out.
    TfwScriptProgress *Progress = nullptr;

    // Simulated orders of another run: asks whether to wait (ends the whole
    // operation silently) or to delete them and go on.
    void CheckSimulated();
    // Copies every planned order with a kit and a quantity into a blocked
    // order of kind 1, SIMULADA0001 on, and launches the copies.
    void CreateSimulated();
    // Undoes and deletes the simulated orders, when this object made any.
    void DeleteSimulated();

    // How many orders CreateSimulated made.
    int Count() const { return m_count; }

private:
    TfwConnection *connection();
    void deleteSimulatedOrders(bool stopAtStranger);

    TfwContext m_context;
    TSimulationUser m_user;
    TfwConnection *m_connection = nullptr;
    TfwConnection *m_ownConnection = nullptr;
    TdcOrdenesProduccionCab *m_cab = nullptr;
    TkvProcesosOP *m_procesos = nullptr;
    TfwQuery *m_planned = nullptr;
    int m_count = 0;
};

} // namespace talvo
