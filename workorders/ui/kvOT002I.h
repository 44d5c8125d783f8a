#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// The work order's printouts over the workshop printout (the report is the
// logic library's, kvOT002I): each closes itself once the report has run.
namespace talvo::workorders {

// The workshop printout of the documents of `clase` bound to `window`, with
// the window's caption as its title.
void BindWorkshopPrintout(TfwModulePageReport &window, const QString &caption, int clase, quint8 mode);

// A workshop printout window: it closes once the report has run.
class TkvOTPrintout : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void AfterRunReport() override;
};

// "Imprimir OT": the order printout, stamping the first-print date.
class TkvOT002I : public TkvOTPrintout {
    Q_OBJECT
public:
    using TkvOTPrintout::TkvOTPrintout;

protected:
    void mfOnCreate() override;
};

// "Imprimir Hoja Entrega": the delivery sheet, moving the order to "Entregado".
class TkvOT002IE : public TkvOTPrintout {
    Q_OBJECT
public:
    using TkvOTPrintout::TkvOTPrintout;

protected:
    void mfOnCreate() override;
};

// "Imprimir Cita (OT)": an appointment on the document layout.
class TkvOT005I : public TkvOTPrintout {
    Q_OBJECT
public:
    using TkvOTPrintout::TkvOTPrintout;

protected:
    void mfOnCreate() override;
};

// "Imprimir Presupuesto (OT)": a quote on the document layout.
class TkvOT015I : public TkvOTPrintout {
    Q_OBJECT
public:
    using TkvOTPrintout::TkvOTPrintout;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::workorders
