#pragma once

#include "framework/forms/queries/fwFindForm.h"

// The find windows of machine planning: operations for a plan line, the
// production orders a plan picks from, and the plans themselves.
namespace talvo {

class TdcOrdenesProduccionCab;
class TdcProduccionOperaciones;
class TdcProduccionPlanificacionMaquinasCab;

// "Buscar Operaciones Producción": opened on a line's code, which its first
// search looks for alone; returns the chosen operation's code.
class TkvPR575B final : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPR575B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcProduccionOperaciones *m_operations = nullptr;
};

// "Seleccionar Ordenes Producción ": several orders at once, returned as
// their numbers joined by "|".
class TkvPR576OP final : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPR576OP(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcOrdenesProduccionCab *m_orders = nullptr;
};

// "Buscar Planificaciones Máquinas Producción": modal, returns the plan's
// number; otherwise opens its card.
class TkvPR576B final : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPR576B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcProduccionPlanificacionMaquinasCab *m_plans = nullptr;
};

} // namespace talvo
