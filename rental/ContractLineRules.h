#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The rules of the lines and services of a rental contract or quote, as
// their grids apply them: stock for what a line adds, the product, tariff,
// period and VAT rules, the product's accessories after a user's new line,
// the services' state and invoiced rules, and the meter quantity to bill.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
} // namespace talvo

namespace talvo::rental {

class TALGetStock;
class TdcALDocumentoCab;
class TdcALDocumentoLin;
class TdcALContadores;
class TdcALContratosAlquileres;
class TdcALContratosCab;
class TdcALContratosLinContadores;
class TdcALDocumentoServicios;
class TdcALProductos;
class TdcALProductosContadores;
class TdcALProductosAccesorios;
class TdcALTarifasCab;
class TdcALTarifasLin;

// The texts of the rules.
QString NoStockText(const QString &product, const QString &description);
QString NoTariffForPeriodQuestion(int periodo);
QString AccessoriesQuestion();
QString AccessoryFailedQuestion(const QString &error);
QString ServicesOfFinishedContractText();
QString InvoicedServiceText();
QString AssignedServiceQuestion(const QString &albaran);
QString InvoicedRentalText();
QString AssignedRentalQuestion(const QString &albaran);
QString CurrentLineDeleteText();
QString MeterRevisionComment(double faltaParaRevision);
QString ContractNotCurrentText();

// The quantity a line's meter bills (`tipo` 0 incremental, 1 difference):
// nothing while a reading is missing; for a difference meter exit - return;
// otherwise what the return exceeds exit plus the included quantity (0 when
// it does not), divided by the step when there is one. Four decimals, not
// rounded up to whole steps.
std::optional<Currency> CalcCantAFacturar(int tipo, std::optional<double> contSalida, std::optional<double> contEntrada,
    std::optional<double> cantIncluida, std::optional<double> frarPorTramosDe);

// The state of a sales delivery note, nothing when it does not exist.
std::optional<int> DeliveryNoteState(TfwConnection &connection, int company, const QString &numero);

// The invoiced rule of a row that names a delivery note: none without one;
// the refusal when the note is invoiced or historic; otherwise the question
// (No preselected) naming it.
TfwRuleNotes AssignedRowNotes(
    TfwConnection &connection, int company, const QString &albaran, const QString &refusal, const QString &question);

// The lines of one contract or quote. It installs its field rules on the
// lines (run before those the fields had); the grid calls the steps from its
// data-set events. Questions go through Ask (none: the cautious reading).
class TRentalLineRules : public QObject {
    Q_OBJECT
public:
    TRentalLineRules(QObject *owner, TdcALDocumentoLin &lines, TdcALDocumentoCab &header);
    ~TRentalLineRules() override;

    TfwAsk Ask;
    // Opens the product card when the user asks to see it after a stock
    // refusal (none: nothing).
    std::function<void(const QString &product)> ShowProduct;
    // Appends a new line (the grid's numbering and defaults run); none: the
    // lines' Append followed by NewLineDefaults.
    std::function<void()> AppendLine;

    // Before insert: the quantity the line had is forgotten.
    void BeforeInsert();
    // A new line's defaults (its number aside): VAT type unless the header is
    // exempt, accounting group, warehouse and customer discount.
    void NewLineDefaults();
    // Before edit: the quantity the line has is remembered.
    void BeforeEdit();
    // Before post: the stock of the product for what the line adds (service
    // products never); a new user's line looks up the accessories.
    TfwRuleNotes CheckLine();
    // CheckLine put through Ask: the stock question (Yes shows the product)
    // and a silent abort.
    void CheckLineOrAbort();
    // After post: a new line whose product has accessories asks whether to
    // add them.
    void AfterPost();
    // Appends a line per accessory of the last posted new line, quantities
    // multiplied by its own; a failing one is cancelled and the user asked
    // whether to go on.
    void AddAccessories();
    bool AddingAccessories() const { return m_addingAccessories; }

    // The product's total stock in a warehouse and what is available.
    TALGetStock &Stock();

private:
    void hookFields();
    void selectProduct(const QString &code);

    TdcALDocumentoLin &m_lines;
    TdcALDocumentoCab &m_header;
    TdcALProductos *m_products = nullptr;
    TdcALProductosAccesorios *m_accessories = nullptr;
    TdcALTarifasCab *m_tariffs = nullptr;
    TdcALTarifasLin *m_periods = nullptr;
    TfwDataComponent *m_vat = nullptr;
    TALGetStock *m_stock = nullptr;
    Currency m_editQuantity;
    bool m_addingAccessories = false;
    // Between a new line's post and its accessories.
    bool m_hasAccessories = false;
    QString m_accessoriesOf;
    Currency m_baseCantidad;
    Currency m_baseCantAFacturar;
    QVariant m_basePeriodo;
};

// The services of one contract or quote: their field rules (service,
// quantity, amount, VAT) and, for a contract, the state and invoiced rules.
class TRentalServiceRules : public QObject {
    Q_OBJECT
public:
    TRentalServiceRules(QObject *owner, TdcALDocumentoServicios &services, TdcALDocumentoCab &header);

    TfwAsk Ask;

    // A new row's defaults (its number aside): VAT type unless the header is
    // exempt, accounting group and, for a contract, today's date.
    void NewRowDefaults(const QDate &today);
    // The state rule: a finished contract refuses; true when the header is
    // in edition (the grid re-posts it).
    bool StateAllowsChange() const;
    // Before edit and delete: the state rule, then the invoiced rule.
    TfwRuleNotes ChangeNotes() const;

private:
    void hookFields();

    TdcALDocumentoServicios &m_services;
    TdcALDocumentoCab &m_header;
    TfwDataComponent *m_catalogue = nullptr;
    TfwDataComponent *m_vat = nullptr;
};

// The meter rows of one contract line: exit readings (mode 0) before the
// contract is confirmed, return readings (mode 1) at its return.
class TRentalLineMeterRules : public QObject {
    Q_OBJECT
public:
    TRentalLineMeterRules(QObject *owner, TdcALContratosLinContadores &meters, TdcALDocumentoLin &line);

    int Mode = 0;
    bool Creating() const { return m_creating; }
    // In exit mode, for a line without rows of a contract in edition: a row
    // per meter of the line's product that is not of kind 2, in meter order,
    // with the product meter's reading and the type's included quantity and
    // step; a meter due for revision says so in Comentario. True when rows
    // were made.
    bool CreateExitRows(int contractState);
    // Before post: a difference meter has no included quantity nor step.
    void CheckBeforePost() const;
    // The warning for the first row without the mode's reading; empty when
    // every row has it.
    QString MissingReadingText();

private:
    void hookFields();
    void recalculate();

    TdcALContratosLinContadores &m_meters;
    TdcALDocumentoLin &m_line;
    TdcALProductosContadores *m_productMeters = nullptr;
    TdcALContadores *m_types = nullptr;
    bool m_creating = false;
};

// The accumulated rentals of a contract line.
// Before a row is inserted, changed or deleted: the line's contract must
// exist (raising) and not be in edition ("Contrato no Vigente").
void CheckRentalRowContract(TdcALContratosCab &header, const QString &contract);
// Before a row is changed or deleted: the invoiced rule of its note.
TfwRuleNotes RentalRowChangeNotes(const TdcALContratosAlquileres &rows);
// After a row dated `deleted` went: the rows are selected again (`reselect`)
// and the last one made current; when it is older than the header's last
// billing date, that date goes back to it (cleared without rows). Then the
// row of the deleted date, or the one after it, is current.
void FollowDeletedRentalRow(TdcALContratosAlquileres &rows, TdcALContratosCab &header, const QDateTime &deleted,
    const std::function<void()> &reselect);

} // namespace talvo::rental
