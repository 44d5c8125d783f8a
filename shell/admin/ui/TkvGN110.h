#pragma once

#include <QStringList>

#include "reports/fwQueryReport.h"
#include "reports/ui/fwModLRep.h"

// The audit listings: data changes (TableId 0) and access events (TableId 1),
// each entry with its user's row.
namespace talvo {

class TdcAudit;
class TdcUsuariosLogin;

class TqrAudit : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrAudit(TfwConnection *connection, QObject *owner = nullptr);

    TdcAudit *Audit() const { return m_audit; }
    TdcUsuariosLogin *Users() const { return m_users; }
    // The database's tables the filter offers (names not beginning with "_").
    QStringList TableNames() const { return m_tableNames; }
    void DoSetupQuery(TfwQueryMaker *maker) override;

protected:
    // Which group of entries: 0 data changes, 1 access events.
    virtual int TableId() const { return 0; }

    TdcAudit *m_audit = nullptr;
    TdcUsuariosLogin *m_users = nullptr;
    QStringList m_tableNames;
};

class TqrAuditAccess : public TqrAudit {
    Q_OBJECT
public:
    explicit TqrAuditAccess(TfwConnection *connection, QObject *owner = nullptr);

protected:
    int TableId() const override { return 1; }
};

// "Listado Auditoría de Cambios en Tablas".
class TkvGN110 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

// "Listado Auditoría de Accesos".
class TkvGN110A : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
