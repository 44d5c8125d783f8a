#pragma once

#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulOptions.h"

// The punch report's windows: "Histórico de Marcajes", its twin "Detalle
// Marcajes" (the productivity report's drill-down), the anomaly list
// "Incidencias Marcajes" and the anomaly search that opens it, each also
// under the factory menu's own class name.
namespace talvo::workorders {

namespace kvOT048 {
class TqrOT;
} // namespace kvOT048

class TkvOT048 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvOT048::TqrOT *Report() const { return m_report; }

protected:
    virtual QString caption() const { return QStringLiteral("Histórico de Marcajes"); }
    void mfOnCreate() override;

private:
    kvOT048::TqrOT *m_report = nullptr;
};

class TkvOT048D : public TkvOT048 {
    Q_OBJECT
public:
    using TkvOT048::TkvOT048;

protected:
    QString caption() const override { return QStringLiteral("Detalle Marcajes"); }
};

class TkvOT049A : public TkvOT048 {
    Q_OBJECT
public:
    using TkvOT048::TkvOT048;

protected:
    QString caption() const override { return QStringLiteral("Incidencias Marcajes"); }
};

class TkvPR563 : public TkvOT048 {
    Q_OBJECT
public:
    using TkvOT048::TkvOT048;
};

class TkvPR561A : public TkvOT049A {
    Q_OBJECT
public:
    using TkvOT049A::TkvOT049A;
};

// "Incidencias Marcajes": the choice of anomaly, remembered per user, then
// the anomaly list with its filters.
class TkvOT049 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    int Choice() const;
    void SetChoice(int index);
    void Execute() override;

protected:
    // The list window opened.
    virtual QString reportClass() const { return QStringLiteral("TkvOT049A"); }
    void mfOnCreate() override;
    void LoadUserData() override;
};

class TkvPR561 : public TkvOT049 {
    Q_OBJECT
public:
    using TkvOT049::TkvOT049;

protected:
    QString reportClass() const override { return QStringLiteral("TkvPR561A"); }
};

} // namespace talvo::workorders
