#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The processes that move a production order between its states: launch,
// close, and the undoing of both, and the reassignment of a launched
// order's consumption to a new quantity.
namespace talvo {

class TfwConnection;
class TfwQuery;
class TdcOrdenesProduccionCab;
class TdcOrdenesProduccionCabComponentes;
class TdcOrdenesProduccionCon;
class TdcOrdenesProduccionEnt;
class TdcProductosConjuntos;
class TkvGetDatosConjunto;
class TkvExplosionarConjuntoLineaOP;

// Which machine plan holds an order: its lines of kind 1 ("OP") name the
// order in `Codigo`.
class TkvOPPlanificadaEnMaquina final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvOPPlanificadaEnMaquina)
public:
    TkvOPPlanificadaEnMaquina(QObject *owner, TfwConnection *connection);
    ~TkvOPPlanificadaEnMaquina() override;

    // The plan's `Numero` of the first such line; 0 when there is none; -1
    // for a blank order number, without asking the database.
    int GetPlanningNumber(int empresa, const QString &numero);

private:
    TfwQuery *m_query = nullptr;
};

class TkvProcesosOP final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvProcesosOP)
public:
    // Works for the context's company on `connection`, or without one on
    // a connection of its own, in a transaction of its own.
    TkvProcesosOP(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvProcesosOP() override;

    // Planned -> launched: copies the kit's definition into the order when
    // it has no components, explodes them into consumption lines 10000,
    // 20000, ... and writes the output line 100000. Inside a caller's
    // transaction it works in a nested scope: a failure undoes only its own
    // work and passes the error on, and the caller's transaction stays open.
    void Launch(const QString &numero);
    // Launched -> closed.
    void Close(const QString &numero);
    // Launched -> planned: deletes the consumption and output lines; refused
    // while any quantity is recorded on them. An order placed in a machine
    // plan is put to the user first; a "No" ends silently.
    void UndoLaunch(const QString &numero);
    // Closed -> launched.
    void UndoClose(const QString &numero);
    // After the quantity to produce of a launched order changed to
    // `unidades`: the first-level consumption lines need the kit's quantity
    // per unit times it, and kit lines without a consumption line get one.
    // Asked first; anything but "&Si, Reasignar" changes nothing. All lines
    // or none are written.
    void ReassignConsumption(const QString &numero, Currency unidades);

    // Answers the questions of UndoLaunch and ReassignConsumption; without
    // one a question ends the operation silently.
    TfwAsk Ask;

    TfwConnection *Connection() const { return m_connection; }

private:
    TfwConnection *connection();
    void selectHeader(const QString &numero);
    void deleteLines(const char *table, const QString &numero);
    void setState(int estado);
    void copyKitDefinition();
    void writeConsumptionLines();
    void writeOutputLine();
    void cancelEdits();

    TfwContext m_context;
    TfwConnection *m_connection = nullptr;
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_delete = nullptr;
    TfwQuery *m_recorded = nullptr;
    TdcOrdenesProduccionCab *m_cab = nullptr;
    TdcOrdenesProduccionCon *m_con = nullptr;
    TdcOrdenesProduccionEnt *m_ent = nullptr;
    TdcOrdenesProduccionCabComponentes *m_componentes = nullptr;
    TdcProductosConjuntos *m_conjuntos = nullptr;
    TkvGetDatosConjunto *m_datosConjunto = nullptr;
    TkvExplosionarConjuntoLineaOP *m_explosion = nullptr;
    TkvOPPlanificadaEnMaquina *m_planificada = nullptr;
};

} // namespace talvo
