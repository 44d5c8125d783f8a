#pragma once

#include <QString>

#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "rental/ContractCard.h"
#include "reports/ui/fwModulOptions.h"

// The return of a current contract ("Finalizar Contrato"), its line review
// ("Contrato Alquiler - Revisar Líneas") and the change of payment
// conditions ("Cambiar Condiciones"). The rules and the writing are in
// rental/ContractReturn; these lay out, ask and open the windows.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::rental {

class TdcALContratosCab;
class TdcALContratosLin;
class TpcCambioCondiciones;
class TpcFinalizarContrato;

class TkvAL301F final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // The card's entry: the dialog on the contract, modal; OK finishes it,
    // any other close removes the closing rows a review computed.
    static void Run(QWidget *owner, TfwConnection *connection, const TfwContext &context, const QString &numero,
        const QString &devueltoPor, bool allServices, const TRentalContractBilling &billing);

    TpcFinalizarContrato *Finish() const { return m_finish; }
    // Set on a dialog made by Run before it shows: the finish it drives
    // (not owned) and the person returning the goods.
    void Prepare(TpcFinalizarContrato *finish, const QString &devueltoPor);
    void Execute() override;
    // "Revisión Productos"'s button.
    void ReviewLines();

protected:
    void mfOnCreate() override;

private:
    void readNodes();

    TpcFinalizarContrato *m_finish = nullptr;
};

// The lines of a contract under review: every field read-only but, for a
// current contract, the units to rent again, the indemnity, the reception
// notes and the free fields; no row added or deleted. "&Conforme" asks the
// return readings of every line with meters and closes with OK.
class TkvAL301FL final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvAL301FL(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcALContratosLin *Lines() const { return m_lines; }
    // "&Conforme".
    void Accept();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcALContratosCab *m_header = nullptr;
    TdcALContratosLin *m_lines = nullptr;
};

class TkvAL301CC final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // The change of conditions of the contract, on a connection of its own;
    // true when the contract was changed.
    static bool Run(QWidget *owner, const QString &numero, bool accesoAreasRestingidas);
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::rental
