#pragma once

#include "framework/forms/queries/fwFindForm.h"

// The bill finders: "Buscar Efectos a Pagar" and "Buscar Efectos a Cobrar".
// They search the bills of one side and open the bill card on a row, or hand
// the row's bill back to a window that asked for one ("LOOKUP").
namespace talvo {

class TdcEfectos;

class TkvCA400Base : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvCA400Base(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

    TdcEfectos *Bills() const { return m_bills; }
    int Side() const { return m_side; }
    QString CardClass() const { return m_cardClass; }

protected:
    // The side (0 receivables, 1 payables) and the card its rows open.
    void SetFinder(int side, const QString &cardClass, const QString &caption);
    void mfOnCreate() override;

private:
    TdcEfectos *m_bills = nullptr;
    int m_side = 0;
    QString m_cardClass;
};

// "Buscar Efectos a Pagar".
class TkvCA402 : public TkvCA400Base {
    Q_OBJECT
public:
    using TkvCA400Base::TkvCA400Base;

protected:
    void mfOnCreate() override;
};

// "Buscar Efectos a Cobrar".
class TkvCA602 : public TkvCA400Base {
    Q_OBJECT
public:
    using TkvCA400Base::TkvCA400Base;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
