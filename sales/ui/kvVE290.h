#pragma once

#include <QDate>
#include <QStringList>

#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModuleFormNotes.h"
#include "reports/ui/fwModulOptions.h"

// Serving sales orders from windows: "Crear Albaranes" (the pending,
// accepted orders, served in one run), "Albaranes Generados" (what a run
// made, with the printing of its delivery notes) and "Crear Albarán" (the
// date the order card serves its order at). The serving is TpuServirPedido's.
namespace talvo {
class TfwMemoryDataSet;
class TdcClientes;
namespace kvServirVentas {
class TpuServirPedido;
}
} // namespace talvo

namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;
class TqrAlbaranesVentas;

class TkvVE290 final : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvVE290(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE290() override;

    void BuildQuery() override;
    void ProcessSelected() override;
    void ShowDetail() override;
    void UserValuesRestored() override;

    // Serves the orders in selection order in one run; true when committed.
    bool ServeOrders(const QStringList &numbers);
    QDate DeliveryDate() const;
    QString Carrier() const;
    QString Format() const;
    kvServirVentas::TpuServirPedido *Process() const { return m_process; }

protected:
    void mfOnCreate() override;

private:
    TdcDocumentosVentasCab *m_orders = nullptr;
    TdcClientes *m_customers = nullptr;
    kvServirVentas::TpuServirPedido *m_process = nullptr;
    QStringList m_numbers;
    qsizetype m_next = 0;
};

// "Albaranes Generados": the documents of a serving run, read-only. Opened
// by the order card with a key of [Tipo, NumAlbaran] pairs, or given the
// run's result set.
class TkvVE290A final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvVE290A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE290A() override;

    void SetResult(TfwMemoryDataSet *result);
    // The print format of the notes; empty: the report's own.
    void SetFormat(const QString &format) { m_format = format; }
    void SelectRow() override;
    // "Imprimir...": the printer dialog, then every delivery note of the
    // list; transfers are not printed.
    void PrintDeliveryNotes();
    TqrAlbaranesVentas *Report() const { return m_report; }
    // The notes the last print sent to the report.
    QStringList Printed() const { return m_printed; }

protected:
    void mfOnCreate() override;
    void PrepareShow() override;

private:
    TfwMemoryDataSet *m_own = nullptr;
    TqrAlbaranesVentas *m_report = nullptr;
    QString m_format;
    QStringList m_printed;
};

// "Crear Albarán": the delivery date; its result the date when accepted.
class TkvVE202c final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvVE202c(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QDate GetDate() const;
    void SetDate(const QDate &date);
    void Execute() override;

protected:
    void mfOnCreate() override;
};

// "Memo": the memo of the quote or order line given as master (its data set
// is the card's, shared); with any other master it builds nothing.
class TkvVE202M final : public TfwModuleFormNotes {
    Q_OBJECT
public:
    explicit TkvVE202M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // 0 first, 1 prior, 2 next, 3 last line; a beep at either end.
    void NavigateRecord(int direction) override;
    TdcDocumentosVentasLin *Lines() const { return m_lines; }
    // "Memo" with the line's number, line and product.
    QString LineCaption() const;

protected:
    void mfOnCreate() override;

private:
    TdcDocumentosVentasLin *m_lines = nullptr;
};

} // namespace talvo::sales
