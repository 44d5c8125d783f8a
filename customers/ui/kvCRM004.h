#pragma once

#include "customers/ui/kvVE010.h"
#include "framework/forms/queries/fwModuleQuery.h"

// The CRM finders: "CRM - Buscar Actividades" (TkvCRM004) over the
// activities and their customers, the activity card's Find; and "CRM -
// Buscar Prospectos / Clientes" (TkvCRM010), the customer finder listing
// prospects too.
namespace talvo {

class TdcClientes;
class TdcCRMActividades;
class TfwConnection;

class TkvCRM004 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvCRM004(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcCRMActividades *Activities() const { return m_activities; }

    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcCRMActividades *m_activities = nullptr;
    TdcClientes *m_customers = nullptr;
};

class TkvCRM010 : public TkvVE010Base {
    Q_OBJECT
public:
    explicit TkvCRM010(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void AcceptRow() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
