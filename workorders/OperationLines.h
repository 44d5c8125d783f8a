#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "workorders/WorkOrderCard.h"
#include "workorders/WorkshopMargin.h"
#include <functional>

// The operation lines of a workshop document (OTOrdenLin with TipoLinea 0,
// its tasks) without a screen: the line and task numbers of a new line and
// its defaults, the field rules, the price from the workshop's tariffs (the
// centre's, the warranty labour price, internal at cost, the order's
// discount, the invoiced customer's tariff last), the hours from a period,
// the checks before a line is saved (with the sale-margin rule), the warning
// for the products of a task and the refusal to delete a task that products
// still carry.
namespace talvo {
class TfwConnection;
class TdcOTOperacionesTarifasClientes;
class TdcTiposIVA;
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::workorders {

class TdcOTOperaciones;
class TdcOTOperacionesTarifas;
class TdcOTOperacionesTipos;
class TdcOTOrdenCab;
class TdcOTOrdenLin;
class TdcOTTareasTipos;
class TpcOT002Base;
class TqpUltimaTareaOT;

// What the operation lines read of the company's settings.
struct TOTOperationSettings {
    // The default VAT type of a new line.
    QString TipoIVA = {};
    TWorkshopMarginSettings Margin = {};
    static TOTOperationSettings Of(const TkvRegistroEmpresa &company);
};

// The card drives them through its interface.
class TOTOperationLines : public QObject, public IWorkOrderOperationLines {
    Q_OBJECT
public:
    // `header` and `lines` are the caller's (the lines follow the header);
    // the rules are installed on the lines' fields and events.
    TOTOperationLines(QObject *owner, TdcOTOrdenCab *header, TdcOTOrdenLin *lines, TfwConnection &connection,
        const TfwContext &context, const TOTOperationSettings &settings);
    // On the card's operation lines: its document selects them and re-posts
    // the header before every line change.
    TOTOperationLines(QObject *owner, TpcOT002Base &card, const TOTOperationSettings &settings);
    ~TOTOperationLines() override;

    TdcOTOrdenCab *Header() const { return m_header; }
    TdcOTOrdenLin *Lines() const { return m_lines; }

    // Warnings and the margin question; without one warnings pass and the
    // question stops the save.
    TfwAsk Ask;
    // Re-posts the header before every line change (off when the card's
    // document does it).
    bool RepostsHeader = true;
    // Whether the window's grid holds the focus (none: it does not).
    std::function<bool()> GridFocused;
    // Set around the form's own header re-posts and the customer
    // propagation: the reselection of the lines is skipped meanwhile.
    bool Busy() const { return m_busy; }

    // Selects the operation lines of the header's document, by Linea.
    void SelectLines();
    // IWorkOrderOperationLines. A line being edited is saved.
    void SavePendingEdits() override;
    bool HasGridFocus() const override;
    // Appends and saves a line numbered between the current line and the
    // one before it, selects the lines again and stands on the new one.
    void InsertLineBefore() override;
    // Every line invoiced to another customer than the header's FraCliente
    // is set to it and saved (and so priced again).
    void PropagateInvoiceCustomer() override;
    // The price of the current line from the tariffs.
    void ApplyOperationPrice();
    // Cantidad from the period, when it is one with times of day.
    void HoursFromPeriod();
    // The checks of a line about to be saved; raises the first refusal and
    // aborts when the margin question is not answered Yes.
    void CheckLine();

    static QString DuplicateTaskText(int tarea);
    static QString TaskProductsText(int tarea);
    static QString TaskDeleteText(int tarea);

private:
    void build();
    void install();
    void beforeInsert();
    void newLine();
    void beforeEdit();
    void beforePost();
    void beforeDelete();
    void repostHeader();
    void codeValidate();
    void codeChanged();
    void taskTypeChanged();
    void billingChanged();
    void customerChanged();
    void quantityChanged();
    void vatTypeChanged();
    void startChanged();
    void endChanged();
    bool taskHasProducts(int tarea);
    bool otherLineHasTask(int tarea);
    QString defaultTaskType();

    TdcOTOrdenCab *m_header;
    TdcOTOrdenLin *m_lines;
    TfwConnection &m_connection;
    TfwContext m_context;
    TOTOperationSettings m_settings;
    TdcOTOrdenLin *m_lookup = nullptr;
    TdcOTOperaciones *m_operations = nullptr;
    TdcOTOperacionesTipos *m_operationTypes = nullptr;
    TdcOTTareasTipos *m_taskTypes = nullptr;
    TdcOTTareasTipos *m_defaultTaskTypes = nullptr;
    TdcTiposIVA *m_vatTypes = nullptr;
    TdcOTOperacionesTarifas *m_tariffs = nullptr;
    TdcOTOperacionesTarifasClientes *m_customerTariffs = nullptr;
    TqpUltimaTareaOT *m_lastTask = nullptr;

    int m_nextLine = 0;
    bool m_busy = false;
    bool m_taskTypeRead = false;
    QString m_taskType;
};

} // namespace talvo::workorders
