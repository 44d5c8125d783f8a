#pragma once

#include "framework/forms/queries/fwModuleQuery.h"

namespace talvo {

class TdcEfectos;
class TfwConnection;

// "Buscar Efecto Impagado": the settled receivables that may still be
// defaulted; choosing one records its default and closes the window.
class TkvCA643 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvCA643(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcEfectos *Bills() const { return m_bills; }
    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcEfectos *m_bills = nullptr;
};

} // namespace talvo
