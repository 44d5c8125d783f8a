#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/forms/data/fwMemData.h"

// The punch clocks without a screen: the entry row an operator types at the
// shared clock (his number, the order and task or the task type), its field
// rules, the checks before a punch and the confirmation, which closes the
// operator's open punch and opens the next one in one transaction. The
// work-order clock punches on work orders and their tasks; the factory clock
// on production orders and their projects. Both keep one open punch per
// operator: the confirmation locks the operator's row before it looks for
// his open punch, so confirmations of one operator at several clocks queue.
namespace talvo {
class TfwConnection;
class TdcOrdenesProduccionCab;
} // namespace talvo

namespace talvo::workorders {

class TdcOTMarcajes;
class TdcOTOperarios;
class TdcOTOperacionesTipos;
class TdcOTOrdenCab;
class TdcOTOrdenLin;
class TdcOTTareasTipos;
class TqpUltimoMarcajeAbierto;

namespace kvOT045 {
// The work-order clock's entry row ("dsMarcajes"); never stored.
class TdsMarcajes : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;
    dataset::Field *Operario = nullptr;
    dataset::Field *NombreOperario = nullptr;
    dataset::Field *Fecha = nullptr;
    dataset::Field *Clase = nullptr;
    dataset::Field *OT = nullptr;
    dataset::Field *OTTarea = nullptr;
    dataset::Field *CodigoOperacion = nullptr;
    dataset::Field *DescripcionTarea = nullptr;
    dataset::Field *TipoTarea = nullptr;
    dataset::Field *TipoOperacion = nullptr;

protected:
    void CreateFields() override;
};
} // namespace kvOT045

namespace kvPR560 {
// The factory clock's entry row ("dsMarcajes"); never stored.
class TdsMarcajes : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;
    dataset::Field *Operario = nullptr;
    dataset::Field *NombreOperario = nullptr;
    dataset::Field *Fecha = nullptr;
    dataset::Field *OP = nullptr;
    dataset::Field *DescripcionTarea = nullptr;
    dataset::Field *Proyecto = nullptr;
    dataset::Field *TipoTarea = nullptr;

protected:
    void CreateFields() override;
};
} // namespace kvPR560

// What both clocks share: the operator and task type of the entry, the close
// of the open punch and the confirmation.
class TpcPunchClock : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcPunchClock)
public:
    ~TpcPunchClock() override;

    // The time punches are written at and the entry's clock shows; tests fix
    // it (empty: the computer's clock).
    std::function<QDateTime()> Now;
    // Shows the warning of a clock gone back (none: it passes silently).
    TfwAsk Ask;
    // Runs after every confirmation and cancel with the operator who punched
    // (0: none): the window refreshes its "En Curso" lists.
    std::function<void(int operario)> RefreshInProgress;

    QDateTime CurrentTime() const;
    TfwConnection *Connection() const { return m_connection; }
    TfwMemoryDataSet *Entry() const;
    TdcOTOperarios *Operators() const { return m_operators; }
    TdcOTTareasTipos *TaskTypes() const { return m_taskTypes; }
    TdcOTMarcajes *Punches() const { return m_punches; }

    // The entry row opened in insert state with the clock's time.
    void Start();
    // Fecha := now while the entry is being typed.
    void Tick();
    // Checks the entry, then in one transaction closes the operator's open
    // punch and, with a task type, opens the next; then a new entry. A
    // refusal or an error leaves the entry as typed and nothing written.
    void ConfirmPunch();
    // A new entry, nothing written.
    void CancelEntry();
    // Closes the open punch without opening another.
    void EndOfDay();
    // The refusal of the entry as it stands; empty when it may be punched.
    virtual QString EntryRefusal() = 0;
    void CheckEntry();

    static const QString ClockBackText;
    static const QString NoOperatorText;

protected:
    TpcPunchClock(QObject *owner, TfwConnection *connection, const TfwContext &context);
    void build(TfwMemoryDataComponent *entry, dataset::Field *operario, dataset::Field *name, dataset::Field *fecha,
        dataset::Field *taskType, dataset::Field *description);
    // The refusal of a task type's PedirOT against the order typed (`label`
    // the order field's).
    QString orderRuleRefusal(bool orderTyped, const QString &label);
    virtual void clearForEndOfDay() = 0;
    virtual void fillNewPunch() = 0;
    virtual void operatorChanged() = 0;
    void newEntry();
    // The description typed, else the task type's.
    QString punchDescription();
    bool blank(const dataset::Field *f) const;

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TfwMemoryDataComponent *m_entry = nullptr;
    dataset::Field *m_operario = nullptr;
    dataset::Field *m_name = nullptr;
    dataset::Field *m_fecha = nullptr;
    dataset::Field *m_taskType = nullptr;
    dataset::Field *m_description = nullptr;
    TdcOTOperarios *m_operators = nullptr;
    TdcOTTareasTipos *m_taskTypes = nullptr;
    TdcOTMarcajes *m_punches = nullptr;
    TqpUltimoMarcajeAbierto *m_openPunch = nullptr;

private:
    void lockOperator(int operario);
    void closeOpenPunch(int operario);
    void openPunch();
};

// The work-order clock ("Fichador", TkvOT045).
class TpcOT045 : public TpcPunchClock {
    Q_OBJECT
public:
    TpcOT045(QObject *owner, TfwConnection *connection, const TfwContext &context);
    kvOT045::TdsMarcajes *EntryRow() const { return m_row; }
    TdcOTOrdenCab *Header() const { return m_header; }
    TdcOTOrdenLin *Lines() const { return m_lines; }
    TdcOTOperacionesTipos *OperationTypes() const { return m_operationTypes; }
    QString EntryRefusal() override;

    static QString ClosedOrderText(const QString &numero);
    static QString MissingTaskText(const QString &tarea);
    static const QString NoTaskText;
    static const QString WrongTaskTypeText;

protected:
    void clearForEndOfDay() override;
    void fillNewPunch() override;
    void operatorChanged() override;

private:
    void install();
    void orderChanged();
    void taskChanged();

    kvOT045::TdsMarcajes *m_row = nullptr;
    TdcOTOrdenCab *m_header = nullptr;
    TdcOTOrdenLin *m_lines = nullptr;
    TdcOTOperacionesTipos *m_operationTypes = nullptr;
};

// The factory clock ("Fichador", TkvPR560).
class TpcPR560 : public TpcPunchClock {
    Q_OBJECT
public:
    TpcPR560(QObject *owner, TfwConnection *connection, const TfwContext &context);
    kvPR560::TdsMarcajes *EntryRow() const { return m_row; }
    TdcOrdenesProduccionCab *Order() const { return m_order; }
    QString EntryRefusal() override;

    static QString NotLaunchedText(const QString &numero);
    // The punch's description of a production order: DescripcionConjunto,
    // then " - " and each of Descripcion and Comentario that is not empty.
    static QString OrderDescription(const QString &conjunto, const QString &descripcion, const QString &comentario);

protected:
    void clearForEndOfDay() override;
    void fillNewPunch() override;
    void operatorChanged() override;

private:
    void install();
    void orderChanged();

    kvPR560::TdsMarcajes *m_row = nullptr;
    TdcOrdenesProduccionCab *m_order = nullptr;
};

} // namespace talvo::workorders
