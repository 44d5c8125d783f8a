#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "rental/ContractCard.h"

// The return of a current contract and the change of its payment
// conditions, without their windows.
namespace talvo {
class TdcContadores;
class TfwConnection;
} // namespace talvo

namespace talvo::rental {

class TdcALContratosCab;
class TdcALContratosLin;
class TdcALContratosLinContadores;
class TdcALProductosContadores;

// What the finish dialog holds.
struct TRentalReturnValues {
    QDate Fecha = QDate::currentDate();
    QString Hora = {};
    QString DevueltoPor = {};
    QString RecepcionadoPor = {};
};

// The finish of one current contract: the dialog's OK, the review that
// computes the closing rentals once, the cancel that removes them, and the
// finish itself. Billing of the closing note, the finished state, the
// return readings written into the products' meters and the rent-again
// contract for the units that stay out are one transaction: a failure in
// any leaves the contract current with none of them. The meters' revision
// warnings and the billing results show after the commit.
class TpcFinalizarContrato final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcFinalizarContrato)
public:
    TpcFinalizarContrato(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TpcFinalizarContrato() override;

    static const QString RecepcionadoPorCaption;

    QString Numero;
    bool AllServices = false;
    TRentalReturnValues Values;
    TRentalContractBilling Billing;
    TfwAsk Ask;
    // The line review window (modal, on the contract); true when closed
    // with OK. Without one the review counts as accepted.
    std::function<bool(const QString &numero)> ReviewWindow;

    bool Computed() const { return m_computed; }
    bool Reviewed() const { return m_reviewed; }

    // The dialog's OK: "Recepcionado Por" unless every line is a service,
    // then the review when it was not accepted yet; true when the dialog may
    // close with OK.
    bool Accept();
    // "Revisión Productos": the first time, the closing rentals up to the
    // return (the date and time fixed from then on); then the review.
    bool ReviewLines();
    // Any close but OK: the closing rows the review computed removed.
    void Cancel();
    // After OK: everything in one transaction; answers the rent-again
    // contract's number (empty when no unit is rented again).
    QString Finish();

private:
    QStringList updateProductMeters();
    QString createRentAgainContract();

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcALContratosCab *m_contract = nullptr;
    TdcALContratosCab *m_next = nullptr;
    TdcALContratosLin *m_lines = nullptr;
    TdcALContratosLin *m_nextLines = nullptr;
    TdcContadores *m_counters = nullptr;
    TdcALContratosLinContadores *m_lineMeters = nullptr;
    TdcALProductosContadores *m_productMeters = nullptr;
    bool m_computed = false;
    bool m_reviewed = false;
};

// The values of the change of conditions.
struct TRentalConditions {
    QString FormaPago = {};
    QString CtaPago = {};
    QString Comentario = {};
};

// The change of payment conditions of a current contract, on a connection
// of its own (so the change is committed by itself). It needs the
// restricted-areas right, as the card's own edit of a current contract does.
class TpcCambioCondiciones final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpcCambioCondiciones)
public:
    TpcCambioCondiciones(
        QObject *owner, TfwConnection *connection, const TfwContext &context, bool accesoAreasRestingidas);
    ~TpcCambioCondiciones() override;

    // The dialog on the proposed values; false when not closed with OK.
    std::function<bool(TRentalConditions &values)> Dialog;

    // The dialog's OK: a comment is required.
    static void CheckComment(const QString &comentario);
    // True when the contract was changed. Without the right: EStop with the
    // card's refusal, nothing shown.
    bool Execute(const QString &numero);

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    bool m_right = false;
};

} // namespace talvo::rental
