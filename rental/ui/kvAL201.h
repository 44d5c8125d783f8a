#pragma once

#include <QString>

#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "rental/ui/RentalWindows.h"
#include "reports/ui/fwModulOptions.h"

// The rental quote windows: the card with its lines and services docked,
// the acceptance dialog and the print.
namespace talvo {
class TfwConnection;
class TfwDataSheetNode;
} // namespace talvo

namespace talvo::rental {

class TRentalQuoteDocument;
class TdcALPresupuestosCab;
class TpuAceptarPresupuestoAlquiler;

// "Presupuesto Alquiler": a new quote is numbered by the rental quotes'
// counter when first saved; "Aceptar" turns it into a contract.
class TkvAL201 : public TkvALCard {
    Q_OBJECT
public:
    explicit TkvAL201(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TRentalQuoteDocument *Document() const { return m_document; }
    QString BuildDefaultLayout() const override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;

    void NewQuote();
    void InsertLine();
    // Saves, checks the invoicing customer's credit and runs TkvAL201A;
    // an accepted quote opens its contract on TkvAL301.
    void Accept();
    void Print();

protected:
    void mfOnCreate() override;
    void DataChanged() override;

private:
    void followNumber(const QString &numero);
    void openCustomer(const QString &className);
    int customer() const;

    TRentalQuoteDocument *m_document = nullptr;
    TdcALPresupuestosCab *m_check = nullptr;
    QAction *m_insertLine = nullptr;
    QAction *m_accept = nullptr;
    bool m_moving = false;
};

// The lines and the services of the card's quote (or, alone, of the quote
// of their key).
class TkvAL201Grid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TRentalQuoteDocument *Document() const { return m_document; }
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;

protected:
    TkvAL201Grid(QWidget *owner, bool embedded, QObject *master, int set);
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TRentalQuoteDocument *m_document = nullptr;
    int m_set = 0;
    bool m_shared = false;
};

// "Líneas Presupuesto Alquiler".
class TkvAL201L : public TkvAL201Grid {
    Q_OBJECT
public:
    explicit TkvAL201L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Servicios Presupuesto Alquiler".
class TkvAL201S : public TkvAL201Grid {
    Q_OBJECT
public:
    explicit TkvAL201S(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

// "Aceptar Presupuesto": the contract's date and time, who takes and who
// serves the units.
class TkvAL201A : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvAL201A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Raises when the quote no longer exists.
    void LoadQuote(const QString &numero);
    QString ContractNumber() const { return m_contract; }
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TpuAceptarPresupuestoAlquiler *m_acceptance = nullptr;
    QString m_contract;
};

// "Imprimir Presupuesto Alquiler": closes itself once the report ran.
class TkvAL201I : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
    void AfterRunReport() override;
};

} // namespace talvo::rental
