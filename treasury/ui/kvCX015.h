#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/queries/fwModulePageReport.h"

// The movement search and the printout of a movement.
namespace talvo {

class TdcCajasMovimientos;
class TfwConnection;

// "Buscar Movimientos": the movements of every kind, or of one kind when
// its opener sets it (a card's lookup gives the kind as its key). A chosen
// row returns its number to a lookup, else opens its movement's card, or
// the count of a count's movement.
class TkvCX015 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvCX015(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetKind(int kind);
    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcCajasMovimientos *m_movements = nullptr;
    TdcCajasMovimientos *m_chosen = nullptr;
    bool m_kindSet = false;
    quint8 m_kind = 0;
};

// "Imprimir Movimiento Caja".
class TkvCX010I : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
