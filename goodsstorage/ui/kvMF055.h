#pragma once

#include <QDate>
#include <QDateTime>

#include "framework/forms/queries/fwModulePageLabels.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulOptions.h"

// The prints, listing and analyses of storage production orders, and the
// invoicing options of an order.
namespace talvo::goodsstorage {

// "Imprimir Orden Producción MFS" (opened by the order window on its order).
class TkvMF050I final : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

// "Etiquetas Resultado MFS" (opened by the order window on its results).
class TkvMF051E final : public TfwModulePageLabels {
    Q_OBJECT
public:
    using TfwModulePageLabels::TfwModulePageLabels;

protected:
    void mfOnCreate() override;
};

// "Listado Ordenes de Producción MFS".
class TkvMF055 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

// "Análisis Ordenes de Producción MFS".
class TkvMF056 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

// "Análisis por Categorias MFS".
class TkvMF058 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

// "Facturar OP": the series (remembered for every user) and the date of an
// order's delivery note; "Aceptar" closes with OK.
class TkvMF050A final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
    // For the order window, which opens it by class name.
    Q_PROPERTY(int Serie READ Serie)
    Q_PROPERTY(QDateTime Fecha READ FechaHora WRITE SetFechaHora)
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // The list position: 0 for the empty item, 1 = "A" ... 26 = "Z".
    int Serie() const;
    QDate Fecha() const;
    void SetFecha(const QDate &fecha);
    QDateTime FechaHora() const { return QDateTime(Fecha(), QTime()); }
    void SetFechaHora(const QDateTime &fecha) { SetFecha(fecha.date()); }
    void Execute() override;

protected:
    void mfOnCreate() override;
    void LoadUserData() override;
    void SaveUserData() override;
};

} // namespace talvo::goodsstorage
