#pragma once

#include <QDate>
#include <QString>

#include "framework/data/fwContext.h"
#include "manufacturing/PlanningReport.h"

// "Movimientos Periodo": per product and warehouse the stock, the units in
// and out in a period and in a comparative one, open orders and the last
// sale and purchase dates.
namespace talvo {

class TfwConnection;
class TdcProductos;
class TdcProductosStocks;
class TdcProductosCategorias;
class TdcProveedores;

namespace manufacturing {

// The range one year before the one `text` names, as "from..to"; 29
// February becomes 28 February. Empty when the text is blank or its end is
// not after its start.
QString ComparativePeriodText(const QString &text, const QDate &today = QDate());

class TqrMovimientosPeriodo : public TqrPlanningReport {
    Q_OBJECT
public:
    TqrMovimientosPeriodo(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    ~TqrMovimientosPeriodo() override;

    TdcProductos *Productos = nullptr;
    TdcProductosStocks *ProductosStocks = nullptr;
    TdcProductosCategorias *ProductosCategorias = nullptr;
    TdcProveedores *Proveedores = nullptr;
    // Questions of the run; without one the cautious answer (No).
    TfwAsk Ask;
    // The day period names count from; the system's when null.
    QDate Today;
    // The warehouse of the line last drilled.
    QString CurrentStockWarehouse;

    const QString &PeriodText() const { return m_periodText; }
    const QString &ComparativeText() const { return m_comparativeText; }
    // "Periodo" changed in the sheet: the comparative period follows.
    void PeriodChanged();

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeConfigure() override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    void openMovements(const QString &period);
    QString resolved(const QString &option, const QString &caption, QString &captionText);

    TfwConnection *m_connection;
    QString m_periodText;
    QString m_comparativeText;
};

} // namespace manufacturing
} // namespace talvo
