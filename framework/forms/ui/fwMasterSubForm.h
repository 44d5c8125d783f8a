#pragma once

#include <QString>

// The wiring of a window over one child table of a master row (a customer's
// or a supplier's notes, contacts, links...): the child rows are shown
// under the master row they belong to.
namespace talvo {

class TfwConnection;
class TfwDataComponent;
class TfwModuleDBForm;

// - Master: the link's master when it is of the window's master type (the
//   card passes its own; shared master: not closed, cancelled or checked
//   here, the window closes with the card), otherwise an own component of
//   that type on the window's connection.
// - Child: a detail of the master data set; every change of master row
//   reselects the child rows (SelectRows).
// - Before a child row is inserted or posted, a master row being edited or
//   inserted is posted first; the master's own record change then does not
//   reselect (and so drop) that child row.
// - The master data set is the window's main data set (caption fields
//   "Codigo;Nombre"); both data sets are registered with the window.
class TfwMasterSubForm {
public:
    TfwMasterSubForm(const TfwMasterSubForm &) = delete;
    TfwMasterSubForm &operator=(const TfwMasterSubForm &) = delete;

    TfwDataComponent *Child() const { return m_child; }
    TfwConnection *Connection() const { return m_connection; }

    // Another master row (0 first, 1 prior, 2 next, 3 last); beeps at the ends.
    void Navigate(int direction);
    // The child rows of the current master row.
    virtual void SelectRows() = 0;

protected:
    TfwMasterSubForm() = default;
    ~TfwMasterSubForm() = default;

    // The window's master: the link's when `given` (that master cast to the
    // window's type) is set, otherwise `own`.
    void useMaster(TfwModuleDBForm &form, TfwConnection *connection, TfwDataComponent *given, TfwDataComponent *own);
    void attach(TfwDataComponent *child);
    // Posts the master row when it is being edited or inserted.
    void postMaster();

    TfwModuleDBForm *m_form = nullptr;
    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_child = nullptr;
    bool m_shared = false;

private:
    TfwDataComponent *m_master = nullptr;
    bool m_postingMaster = false;
};

} // namespace talvo
