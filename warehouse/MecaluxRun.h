#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "platform/core/FormatSettings.h"
#include "warehouse/dmMecalux.h"

// One exchange with the warehouse system as the run window drives it: the
// log file, the capped list of messages, the synchronisation dates, the
// twelve steps of a run in their order and the shared shape of an export
// step. The window lays it out and repeats it on its timer.
namespace talvo::warehouse {

// The run window's class name: the key of its synchronisation dates.
inline constexpr const char *RunModuleId = "TkvPR910L";

// The log: "Importación Mecalux.log" in the user's state folder, owner-only.
QString WarehouseLogFileName();
// One line of the log: "dd/mm/yy hh:mm:ss", the login and the text after two
// spaces per indent level, separated by tabs.
QString WarehouseLogLine(const QDateTime &when, const QString &login, const QString &text, int indent);

// The registry key of the dates and the name of a subject's value.
QString SyncDatesKey();
QString SyncDateValueName(const QString &subject);
// The stored text of a date read in the user's format; a text written under
// another date separator is mended ("-" and "/" swapped by its third
// character). A text that still is no date raises.
QDateTime ParseSyncDate(const QString &text, const FormatSettings &settings);
inline const QString DefaultSyncDate = QStringLiteral("28-12-1978 00:00:00");

// The subjects of the dates.
inline const QString SubjectProductos = QStringLiteral("ITM01");
inline const QString SubjectClientes = QStringLiteral("ACC01");
inline const QString SubjectProveedores = QStringLiteral("SUP01");

// The steps of a run, in their order.
enum class TmxPaso : std::uint8_t {
    ExportProducts,
    ExportCompanies,
    ExportCustomers,
    ExportSuppliers,
    ExportPurchaseOrders,
    ImportReceptions,
    ImportOrderClosings,
    ExportSalesDeliveryNotes,
    ImportShipments,
    ExportPallets,
    ExportWarehouseTransfers,
    NotifyErrors,
};
inline constexpr int PasoCount = 12;
// Whether the parameters switch a step on.
bool PasoActivo(const TmxParametros &p, TmxPaso paso);

// A row of the message list.
struct TmxMensajeLista {
    QString FechaHora;
    QString Proceso;
};

// What a warehouse transaction of an export step does: begin, commit and
// roll back on the warehouse connection, and announce a batch in
// INPUTQUEUE.
struct TmxTransaccionAlmacen {
    std::function<void()> Begin;
    std::function<void()> Commit;
    std::function<void()> Rollback;
    std::function<void(const QString &batch, const QString &table)> AnnounceBatch;
};

// One export step: its message, the subject of its date (empty: none kept)
// and the table its batch announces. `rows` writes the step's rows for the
// batch from the date given and answers how many header rows it wrote.
struct TmxExportStep {
    QString Text;
    QString Subject;
    QString Table;
    std::function<int(const QString &batch, const QDateTime &since)> Rows;
};

class TmxRun {
public:
    explicit TmxRun(const TmxParametros &params);

    const TmxParametros &Params() const { return m_params; }
    QDateTime ProcessDate() const { return m_processDate; }
    const QList<TmxMensajeLista> &Messages() const { return m_messages; }

    // Run once a message is appended or the oldest dropped.
    std::function<void()> OnMessagesChanged;
    // The format dates are kept in (the program's).
    FormatSettings DateFormat = formatSettings();
    // The login the log names (the session's when empty).
    QString Login;
    // Where the log goes (WarehouseLogFileName() when empty).
    QString LogFileName;
    // The warehouse side of the export steps.
    TmxTransaccionAlmacen Almacen;

    // The steps' work, by step; an empty one does nothing.
    void SetStep(TmxPaso paso, std::function<void()> work);

    // The start's log: the opening lines and the parameters.
    void LogStart();
    // One pass of the steps. A pass never starts inside another: false when
    // one is in progress (a timed run arriving while a box of the run is up).
    bool Run();
    bool Busy() const { return m_busy; }

    void AddMessage(const QString &text);
    // Errors of the file are ignored.
    void WriteWarehouseLog(const QString &text, int indent);

    // 0 (every row qualifies) with send kind "Total", else the stored date or
    // the default one.
    QDateTime GetLastSyncDate(const QString &subject) const;
    // The process date into the subject's value.
    void SetLastSyncDate(const QString &subject);

    // The shared shape of the export steps: batch, date, warehouse
    // transaction, rows, INPUTQUEUE last, commit and the date moved; an
    // error rolls back, is logged and leaves the date as it was. False when
    // the step failed.
    bool RunExportStep(const TmxExportStep &step);

private:
    TmxParametros m_params;
    QDateTime m_processDate;
    QList<TmxMensajeLista> m_messages;
    std::array<std::function<void()>, PasoCount> m_steps;
    bool m_busy = false;
};

} // namespace talvo::warehouse
