#pragma once

#include "framework/forms/queries/fwModuleQuery.h"

// The finders of remittances: on their own they open the remittance card on
// the chosen row; as a card's selection dialog (link mode "LOOKUP") they
// hand the chosen key back and close with OK.
namespace talvo {

class TdcRemesas;
class TfwConnection;

class TkvRemittanceFinder : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvRemittanceFinder(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void RowChosen() override;

protected:
    // 0 collections ("Buscar Remesas Cobros"), 1 payments.
    void SetFinder(int side);

private:
    TfwConnection *m_connection = nullptr;
    TdcRemesas *m_headers = nullptr;
    QString m_table;
    QString m_cardClass;
};

// "Buscar Remesas Cobros".
class TkvCA641 : public TkvRemittanceFinder {
    Q_OBJECT
public:
    using TkvRemittanceFinder::TkvRemittanceFinder;

protected:
    void mfOnCreate() override;
};

// "Buscar Relaciones de Pagos".
class TkvCA341 : public TkvRemittanceFinder {
    Q_OBJECT
public:
    using TkvRemittanceFinder::TkvRemittanceFinder;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
