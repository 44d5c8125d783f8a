#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// The workshop's small read-only queries over punches, work orders and
// appointments: who is at work on what, the hours of an order, its open
// punches and last task, an operator's open punch and the appointments of
// the planning calendar's days. Each one prepares its statement once and
// runs it again with new values: requeried when open, closed and opened
// again when the requery fails.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
class TfwQuery;
namespace dataset {
class DataSet;
} // namespace dataset
} // namespace talvo

namespace talvo::workorders {

// What every query object shares: its query on the connection given, or on
// a read connection of its own when none is given (or on the session's, for
// the one that asks), and the run rule.
class TqpOTQuery : public QObject {
    Q_OBJECT
public:
    ~TqpOTQuery() override;

    TfwQuery *Query() const { return m_query; }
    // The company the statements read.
    int Company() const { return m_context.Company; }
    // How many times the statement has run.
    int Runs() const { return m_runs; }

protected:
    enum class OwnConnection { Read, Session };
    TqpOTQuery(QObject *owner, TfwConnection *connection, const TfwContext &context, const QStringList &sql,
        OwnConnection fallback = OwnConnection::Read);
    void SetParam(const QString &name, const QVariant &value);
    void Run();
    // The first column of the first row; a null or missing value reads 0.
    Currency FirstCurrency() const;
    int FirstInteger() const;
    TfwConnection *Connection() const { return m_connection; }

private:
    TfwContext m_context;
    TfwConnection *m_connection = nullptr;
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
    int m_runs = 0;
};

// The open query of the operators at work: one row per active operator,
// with the columns of his open work-order punch (empty when he has none).
class TqpEstadoMarcajesOperarios : public TqpOTQuery {
    Q_OBJECT
public:
    // The columns take the labels of the workshop's components, made on
    // the query's connection.
    TqpEstadoMarcajesOperarios(QObject *owner, TfwConnection *connection, const TfwContext &context);
    void Execute();
    dataset::DataSet *DataSet() const;
    // Runs again and goes back to the operator of the current row.
    void RefreshKeepingRow();

protected:
    TqpEstadoMarcajesOperarios(
        QObject *owner, TfwConnection *connection, const TfwContext &context, const QStringList &sql, bool orders);

private:
    void applyLabels();
    bool m_orders;
    TfwDataComponent *m_operarios = nullptr;
    TfwDataComponent *m_marcajes = nullptr;
    TfwDataComponent *m_cabeceras = nullptr;
};

// The same with the open punch on a production order or a project.
class TqpEstadoMarcajesOPOperarios : public TqpEstadoMarcajesOperarios {
    Q_OBJECT
public:
    TqpEstadoMarcajesOPOperarios(QObject *owner, TfwConnection *connection, const TfwContext &context);
};

// The hours punched on one work order per task.
class TqpResumentMarcajesOT : public TqpOTQuery {
    Q_OBJECT
public:
    TqpResumentMarcajesOT(QObject *owner, TfwConnection *connection, const TfwContext &context);
    void Execute(const QString &ot);
    dataset::DataSet *DataSet() const;
    // The same order again, back on the task of the current row.
    void RefreshKeepingRow();
    QString Order() const { return m_ot; }

private:
    QString m_ot;
    TfwDataComponent *m_marcajes = nullptr;
};

class TqpBuscarMarcajesPdtesCerrarOT : public TqpOTQuery {
    Q_OBJECT
public:
    TqpBuscarMarcajesPdtesCerrarOT(QObject *owner, TfwConnection *connection, const TfwContext &context);
    // The order's punches still open.
    int CountOpen(const QString &ot);
};

class TqpTotalHorasMarcajesOT : public TqpOTQuery {
    Q_OBJECT
public:
    TqpTotalHorasMarcajesOT(QObject *owner, TfwConnection *connection, const TfwContext &context);
    // The hours of the order's punches; 0 when it has none.
    Currency TotalHours(const QString &ot);
};

class TqpTotalHorasOperacionesOT : public TqpOTQuery {
    Q_OBJECT
public:
    TqpTotalHorasOperacionesOT(QObject *owner, TfwConnection *connection, const TfwContext &context);
    // The quantity of the work order's operation lines; 0 when it has none.
    Currency TotalHours(const QString &ot);
};

// The open appointments of a centre counted by day and order type, read
// from a first day on: the later days of that read are served from the
// same rows. Whoever changes the centre or the period shown calls Reset.
class TqpBuscarCitasOTDia : public TqpOTQuery {
    Q_OBJECT
public:
    TqpBuscarCitasOTDia(QObject *owner, TfwConnection *connection, const TfwContext &context);
    // Reads from `day` on, unless the rows read already start before it.
    void LoadFrom(const QString &centre, const QDate &day);
    // "count: type" for each order type of the day's appointments, lines
    // joined by CR LF; empty for a day without any.
    void DayText(QString &text, const QDate &day) const;
    void Reset();
    QDate LoadedDay() const { return m_day; }

private:
    QDate m_day;
};

class TqpUltimaTareaOT : public TqpOTQuery {
    Q_OBJECT
public:
    // Without a connection it reads on the session's.
    TqpUltimaTareaOT(QObject *owner, TfwConnection *connection, const TfwContext &context);
    // The highest task of the document's operation lines; 0 when none.
    int LastTask(const QString &ot, int clase);
};

class TqpUltimoMarcajeAbierto : public TqpOTQuery {
    Q_OBJECT
public:
    TqpUltimoMarcajeAbierto(QObject *owner, TfwConnection *connection, const TfwContext &context);
    // The start of the operator's open punch; null when he has none.
    QDateTime OpenPunchStart(int operario);
};

} // namespace talvo::workorders
