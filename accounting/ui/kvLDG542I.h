#pragma once

#include "reports/ui/fwModLRep.h"

// "Informe Predefinido": the print of one statement, opened from the
// generator on its header row (or by the statement's code); the statement's
// own view "<code> Estandard" is made the first time and selected.
namespace talvo {

namespace kvLDG542I {
class TqrLDGReport;
}

class TkvLDG542I : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvLDG542I::TqrLDGReport *Informe() const { return m_report; }

    void LoadUserData() override;

protected:
    void mfOnCreate() override;
    void BeforeShowModule() override;

private:
    void setStatement(const QString &codigo, const QString &nombre);

    kvLDG542I::TqrLDGReport *m_report = nullptr;
    QString m_viewName;
};

} // namespace talvo
