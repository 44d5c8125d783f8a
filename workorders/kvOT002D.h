#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"

// The duplicate of a workshop document (appointment, quote or work order)
// with all its lines into a new open document of the same class, a new
// number and a new date, without a screen.
namespace talvo {
class TdcContadores;
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

class TdcOTOrdenCab;
class TdcOTOrdenLin;

struct TWorkOrderDuplicateRequest {
    int Clase = 2;
    QString Numero = {};
    // The copy's Fecha.
    QDate Fecha = {};
    // 0: the source's series; 1 "A" ... 26 "Z".
    int SerieDestino = 0;
};

// The header columns a copy does not take from its source, and its lines'.
extern const QString WorkOrderDuplicateHeaderExclusions;
extern const QString WorkOrderDuplicateLineExclusions;

class TWorkOrderDuplicate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWorkOrderDuplicate)
public:
    // On `connection` for the context's company and user.
    TWorkOrderDuplicate(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TWorkOrderDuplicate() override;

    // Today's date and moment (the counter in force, the stamps); tests fix
    // them.
    std::function<QDateTime()> Now;

    // Copies the document in one transaction and answers the new number; any
    // error (a missing source, the counter, a post of the header or a line)
    // undoes the whole copy and goes on to the caller.
    QString Run(const TWorkOrderDuplicateRequest &request);

private:
    QString duplicate(const TWorkOrderDuplicateRequest &request);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcOTOrdenCab *m_sourceHeader = nullptr;
    TdcOTOrdenCab *m_newHeader = nullptr;
    TdcOTOrdenLin *m_sourceLines = nullptr;
    TdcOTOrdenLin *m_newLines = nullptr;
    TdcContadores *m_counters = nullptr;
};

} // namespace talvo::workorders
