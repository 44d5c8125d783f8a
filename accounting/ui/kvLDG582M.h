#pragma once

#include <QString>

#include "framework/forms/queries/fwFindForm.h"

// "Seleccionar Centros Directos": several active centres, their codes joined
// by "|" (the list syntax of the field filters) as the link's result.
namespace talvo {

class TdcLDGCentros;

class TkvLDG582M : public TfwModuleFind {
    Q_OBJECT
public:
    using TfwModuleFind::TfwModuleFind;

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override { Confirm(); }
    // "Conforme": nothing without a selected row.
    void Confirm();
    // The codes of the selected rows in the order of the grid's list.
    QString SelectedCodes();

protected:
    void mfOnCreate() override;

private:
    TdcLDGCentros *m_centres = nullptr;
};

} // namespace talvo
