#pragma once

#include "framework/forms/queries/fwFindForm.h"

// The find screens of the workshop documents: one class of documents each
// (appointments, quotes, work orders), the standard find layout, and the
// card of the class for the chosen row (or its key for the window that
// asked).
namespace talvo::workorders {

class TdcOTOrdenCab;

class TkvOT001Base : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvOT001Base(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // The class of documents listed, with its labels and caption.
    void SetClass(int clase);
    int Clase() const { return m_clase; }
    TdcOTOrdenCab *Headers() const { return m_headers; }

    void DefineStandardView() override;
    void BuildQuery() override;
    // Picking for another window: the row's key goes back (the number alone
    // to the punch history); otherwise the class's card opens on it.
    void AcceptRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcOTOrdenCab *m_headers = nullptr;
    int m_clase = 0;
};

} // namespace talvo::workorders
