#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The CRM code tables: activity types (TkvCRM070) with the result table of
// one type (TkvCRM071), and contact media (TkvCRM072). An empty types or
// media table is offered its sample rows.
namespace talvo {

class TdcCRMMedios;
class TdcCRMTiposActividad;
class TdcCRMTiposActividadResultados;
class TfwConnection;

class TkvCRM070 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvCRM070(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcCRMTiposActividad *Types() const { return m_types; }
    // The result table of the current type, modally; back on that type after.
    void OpenResults();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcCRMTiposActividad *m_types = nullptr;
};

class TkvCRM071 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvCRM071(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcCRMTiposActividad *Types() const { return m_types; }
    TdcCRMTiposActividadResultados *Results() const { return m_results; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void selectResults();

    bool m_shared = false;
    TdcCRMTiposActividad *m_types = nullptr;
    TdcCRMTiposActividadResultados *m_results = nullptr;
};

class TkvCRM072 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvCRM072(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcCRMMedios *Media() const { return m_media; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TdcCRMMedios *m_media = nullptr;
};

} // namespace talvo
