#pragma once

#include "framework/forms/queries/fwFindForm.h"

// The bill finder of the cash movement card: the pending bills of one side
// that no remittance holds, several chosen at once; "Conforme" hands the
// ticked ones (or the current one) to the opener.
namespace talvo {

class TdcEfectos;

// "Buscar Efectos".
class TkvCA644 : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvCA644(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // 0 receivables, 1 payables.
    int Side() const { return m_side; }

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override { Conforme(); }
    // "Conforme": the chosen bills' numbers as the result, closed with OK.
    void Conforme();

protected:
    void SetSide(int side, const QString &caption);
    void mfOnCreate() override;

private:
    TdcEfectos *m_bills = nullptr;
    int m_side = 0;
};

// "Seleccionar efectos a Cobrar".
class TkvCA644C : public TkvCA644 {
    Q_OBJECT
public:
    using TkvCA644::TkvCA644;

protected:
    void mfOnCreate() override;
};

// "Seleccionar efectos a Pagar".
class TkvCA644P : public TkvCA644 {
    Q_OBJECT
public:
    using TkvCA644::TkvCA644;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
