#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"

// "Crear OT" without a screen: an appointment or a quote with its lines
// copied into a new work order, numbered by counter 43 and linked both
// ways, in one transaction on the caller's connection.
namespace talvo {
class TdcContadores;
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

class TdcOTOrdenCab;
class TdcOTOrdenLin;

// What the dialog's nodes give.
struct TWorkOrderCreationRequest {
    // The counter's date (the node "Fecha").
    QDate Fecha = {};
    // The node "Asesor"; 0: the source's.
    int Asesor = 0;
};

class TWorkOrderCreation final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWorkOrderCreation)
public:
    TWorkOrderCreation(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TWorkOrderCreation() override;

    static const QString ProspectoText;
    // The refusal of a source that is no longer pending.
    static QString NotPendingText(int clase, const QString &numero);
    // A prospect (negative customer) cannot give a work order.
    static void RefuseProspect(qint64 venCliente);

    // The source of the key (Clase, Numero): missing raises, a work order is
    // refused with "Clase OT Incorrecta"; remembered for the run.
    void CheckSource(const QVariant &key);
    // The creation in one transaction: the source is locked and must still
    // be pending, else it is refused and nothing is written. Answers the new
    // number; any error undoes everything and goes on to the caller.
    QString Run(const TWorkOrderCreationRequest &request);
    // The creation itself, inside the caller's transaction.
    QString CopyToWorkOrder(const TWorkOrderCreationRequest &request);

    // Runs just before the commit (tests hold the transaction open there).
    std::function<void()> BeforeCommit;

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    QVariantList m_key;
    TdcOTOrdenCab *m_sourceHeader = nullptr;
    TdcOTOrdenCab *m_newHeader = nullptr;
    TdcOTOrdenLin *m_sourceLines = nullptr;
    TdcOTOrdenLin *m_newLines = nullptr;
    TdcContadores *m_counters = nullptr;
};

} // namespace talvo::workorders
