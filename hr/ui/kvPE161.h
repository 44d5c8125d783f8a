#pragma once

#include <QPointer>

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "hr/ui/HeaderCard.h"
#include "hr/ui/kvPETables.h"

// The payroll remittance windows: the card with its transfer lines docked,
// the earlier-transfer picker, the remittance finder, and the area's
// payment methods and banks.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::hr {

class TRemittanceDocument;
class TdcRHRemesasNominas;
class TdcRHRemesasNominasLineas;
class TkvPE161L;

// " Remesa Nóminas": the remittance header and its actions ("Remesa").
class TkvPE161 : public TkvHeaderCard {
    Q_OBJECT
public:
    explicit TkvPE161(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TRemittanceDocument *Document() const { return m_document; }
    TkvPE161L *Lines() const;

    void NewRemittance();
    void ShowTotals();
    void PrintList();
    void PrintCheques();
    void GenerateBankFileAction();

    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;

private:
    void openReport(const QString &className, const QString &table);

    TfwConnection *m_connection = nullptr;
    TRemittanceDocument *m_document = nullptr;
};

// "Líneas Remesa": the transfers of the card's remittance; writes the bank
// file.
class TkvPE161L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPE161L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TRemittanceDocument *Document() const { return m_document; }
    // The file of the remittance: empty when none was written.
    QString GenerateBankFile();
    // The button of Nombre: copies an earlier transfer chosen in TkvPE161LB.
    void CopyFromPreviousTransfer();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TRemittanceDocument *m_document = nullptr;
    bool m_shared = false;
};

// "Buscar Transferencias": an earlier transfer line, by name or comment.
class TkvPE161LB : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvPE161LB(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcRHRemesasNominasLineas *m_lines = nullptr;
};

// "Buscar Transferencias": the remittances.
class TkvPE162 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvPE162(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHRemesasNominas *m_remittances = nullptr;
};

// "Formas de Pago": CHEQUE, EFECTIVO and TRANSFER on an empty table.
class TkvPE171 : public TkvPETableGrid {
    Q_OBJECT
public:
    explicit TkvPE171(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPETableGrid(owner, embedded, master)
    {
    }

protected:
    Setup GetSetup() const override;
    TfwDataComponent *MakeTable(TfwConnection *connection) override;
    void LoadData() override;
};

// "Bancos": the paying accounts, with the IBAN typing rules.
class TkvPE172 : public TkvPETableGrid {
    Q_OBJECT
public:
    explicit TkvPE172(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPETableGrid(owner, embedded, master)
    {
    }

protected:
    Setup GetSetup() const override;
    TfwDataComponent *MakeTable(TfwConnection *connection) override;
};

} // namespace talvo::hr
