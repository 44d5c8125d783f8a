#pragma once

#include "reports/ui/fwModLRep.h"

// The material-planning windows: "Planificación Producción" (PR580), its
// daily detail, and the component needs (PR583) with its one-order form.
namespace talvo::manufacturing {

class TqrPlanningReport;
class TqrPendientePlanificar;
class TqrPendientePlanificarDetalle;
class TqrNecesidadesProduccionComponentes;

// Opens the planning reports' windows by class name: filters, option
// values and setters, cards in mode "INSERT" with their new row. The area
// installs it at start.
void InstallPlanningWindowOpener();

// What every planning window does with its report: the command menu as the
// preview's context menu and tiles, the warehouse option's choices and its
// button.
void BindPlanningReport(reports::TfwModuleLinesReport &window, TqrPlanningReport &report, bool warehouseChoices);

class TkvPR580 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
    TqrPendientePlanificar *Planning() const { return m_report; }

private:
    TqrPendientePlanificar *m_report = nullptr;
};

class TkvPR580D : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
    TqrPendientePlanificarDetalle *Detail() const { return m_report; }
    Q_INVOKABLE void SetIncluirSimuladas(bool on);

private:
    TqrPendientePlanificarDetalle *m_report = nullptr;
};

class TkvPR583 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
    TqrNecesidadesProduccionComponentes *Needs() const { return m_report; }
    Q_INVOKABLE void SetAlmacen(const QString &text);
    Q_INVOKABLE void SetFechaCalculo(const QString &text);
    Q_INVOKABLE void SetFechaEntregaPC(const QString &text);

protected:
    TqrNecesidadesProduccionComponentes *m_report = nullptr;
};

// The component needs of one production order.
class TkvPR583_OP : public TkvPR583 {
    Q_OBJECT
public:
    using TkvPR583::TkvPR583;
    void mfOnCreate() override;
    Q_INVOKABLE void SetNumeroOP(const QString &numero);
};

} // namespace talvo::manufacturing
