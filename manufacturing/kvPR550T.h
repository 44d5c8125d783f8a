#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

#include "framework/data/fwContext.h"

// "Crear Traspaso Consumo Producción": one stock transfer of what an order
// still needs of one kit level, from the store to where it is consumed,
// each transferred consumption line linked to it (NumeroTraspaso).
namespace talvo {

class TfwConnection;
class TfwIncidenceCollection;
class TdcContadores;
class TdcOrdenesProduccionCab;
class TdcOrdenesProduccionCon;
class TdcTraspasosProductosCab;
class TdcTraspasosProductosLin;
class TkvStock;

QString NoPendingConsumptionText(); // "No hay líneas pendientes en consumo para crear Traspasos"

struct TConsumptionTransferOptions {
    QDate FechaTraspaso;
    QString AlmacenOrigen; // empty: each line's warehouse
    QString AlmacenDestino; // empty: each line's warehouse
    int Nivel = 1;
};

class TConsumptionTransfer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TConsumptionTransfer)
public:
    // On `connection` for the context's company.
    TConsumptionTransfer(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TConsumptionTransfer() override;

    // The stock problems of the last run's lines, each an error.
    TfwIncidenceCollection *Incidences() const { return m_incidences.get(); }

    // Runs CreateTransfer in one transaction and commits it; any error
    // undoes header, lines and links and passes on.
    QString Run(const QString &numeroOP, const TConsumptionTransferOptions &options);
    // The transfer of the order's qualifying lines in the caller's
    // transaction; its number, empty when no line qualified.
    QString CreateTransfer(const QString &numeroOP, const TConsumptionTransferOptions &options);

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    std::unique_ptr<TfwIncidenceCollection> m_incidences;
    TdcOrdenesProduccionCab *m_op = nullptr;
    TdcOrdenesProduccionCon *m_con = nullptr;
    TdcTraspasosProductosCab *m_cab = nullptr;
    TdcTraspasosProductosLin *m_lin = nullptr;
    TdcContadores *m_contadores = nullptr;
    TkvStock *m_stock = nullptr;
};

} // namespace talvo
