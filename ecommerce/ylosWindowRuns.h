#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

#include "ecommerce/ylosSyncBase.h"

// The runs of the link's windows: which jobs run in which order, the
// transactions of each step and what the jobs report. The windows only ask
// for the choices and show what the run reports.
namespace talvo::ecommerce {

class TylosSyncPedidos;

// What a run reports to its window.
struct TylosRunView {
    // A step begins (progress window shown with its phase and task lines)
    // and ends (closed, on every way out of the step).
    std::function<void(const QString &phase, const QString &task)> beginStep;
    std::function<void()> endStep;
    std::function<void(const QString &text)> phase;
    std::function<void(const QString &text)> task;
    // The bar restarts for `count` items, or advances one.
    std::function<void(int count)> beginBar;
    std::function<void()> stepBar;
    // A job's status text (the export window shows it in the status bar).
    std::function<void(const QString &text)> status;
    // A row of the run's incidence list: kind 1 error, 0 information.
    std::function<void(const QString &text, int kind)> log;
    // Puts the job's questions in the window's boxes.
    std::function<void(TylosSyncBase &job)> ask;
};

// Makes one job of a step on the window's program connection.
using TylosJobMaker = std::function<std::unique_ptr<TylosSyncBase>(const TylosSyncSetup &setup)>;

// The jobs a window runs, one maker per node; the link's own by default.
struct TylosWindowJobs {
    TylosJobMaker familias;
    TylosJobMaker subfamilias;
    TylosJobMaker productos;
    TylosJobMaker clientes;
    TylosJobMaker fabricantes;
    TylosJobMaker formasPago;
    TylosJobMaker paises;
    TylosJobMaker stocks; // publication
    TylosJobMaker importarStocks;
    TylosJobMaker tarifasEspeciales;
};
TylosWindowJobs DefaultYlosWindowJobs();

// Which transactions a step opens: both connections (synchronisation), the
// program's only (import) or the shop's only (export).
enum class TylosStepKind { Synchronise, Import, Export };

// One step: the job gets the view's hooks, reconnects the shop and reopens
// the program connection, then runs `operation` in the step's
// transactions; both are committed shop first and, on an error, rolled back
// shop first before the error goes on.
void RunYlosStep(TylosSyncBase &job, TylosStepKind kind, const QString &phase, const TylosRunView &view,
    const std::function<void(TylosSyncBase &job)> &operation);

// The values of a two-way node: 0 "No", 1 both ways, 2 send, 3 receive.
enum TylosDirection { ydNo = 0, ydBoth = 1, ydSend = 2, ydReceive = 3 };
// Mode 2 (the newer side wins) over every record.
void RunYlosDirection(TylosSyncBase &job, int direction);

// "Sincronización con yLos".
struct TylosSyncChoices {
    int categorias = ydNo;
    int productos = ydNo;
    int clientes = ydNo;
    bool confirmar = true;
};
void RunYlosSynchronisation(const TylosSyncChoices &choices, const TylosSyncSetup &setup, const TylosWindowJobs &jobs,
    const TylosRunView &view);

// "Importar Datos de Ylos": every node on is imported.
struct TylosImportChoices {
    bool categorias = false;
    bool fabricantes = false;
    bool productos = false;
    bool formasPago = false;
    bool stocks = false;
    bool clientes = false;
    bool paises = false;
};
void RunYlosImport(const TylosImportChoices &choices, const TylosSyncSetup &setup, const TylosWindowJobs &jobs,
    const TylosRunView &view);

// "Exportar Datos a Ylos"; the two special nodes (the installation's
// tariffs, and its stock through the stock publication) are only offered
// with the installation's special export on.
struct TylosExportChoices {
    bool categorias = false;
    bool productos = false;
    bool clientes = false;
    bool tarifas = false;
    bool stocksEspeciales = false;
};
void RunYlosExport(const TylosExportChoices &choices, const TylosSyncSetup &setup, const TylosWindowJobs &jobs,
    const TylosRunView &view);

// "Recibir Pedidos de ylos": the option checks before anything is read.
struct TylosReceptionChoices {
    QString desdeFecha;
    int productos = ydNo;
    bool stocks = false;
    int clientes = ydNo;
};
// The first refusal of the choices ("" when none).
QString YlosReceptionRefusal(const TylosReceptionChoices &choices);
// The orders (outside any transaction), then products, stocks and customers
// in steps of their own. Answers the time the order job returned. The
// choices must have passed YlosReceptionRefusal.
QDateTime RunYlosReception(TylosSyncPedidos &orders, const TylosReceptionChoices &choices, const TylosSyncSetup &setup,
    const TylosWindowJobs &jobs, const TylosRunView &view);

// The final messages of the windows' runs.
inline const QString kYlosSyncDone = QStringLiteral("Sincronización Terminada");
inline const QString kYlosImportDone = QStringLiteral("Importación Finalizada");
inline const QString kYlosExportDone = QStringLiteral("Exportación Finalizada");
// The caption and phase of the special tariff node.
inline const QString kYlosSpecialTariffs = QStringLiteral("Tarifas Especiales");

} // namespace talvo::ecommerce
