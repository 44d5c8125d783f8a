#pragma once

#include "framework/forms/queries/fwFindForm.h"

// "Buscar Proyectos": the project finder, the lookup of project options.
namespace talvo {

class TdcProyectos;

class TkvPY010 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPY010(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcProyectos *m_projects = nullptr;
};

} // namespace talvo
