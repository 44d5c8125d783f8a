/*
 * Sets up the label windows: each creation step captions the window and hands over a query report
 * built for the session. The output labels also hook the SSCC option's button to take a new code,
 * and remember that code so that a view loaded later does not replace it.
 */
#include "manufacturing/ui/kvPR550ET.h"

#include <QDate>

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "manufacturing/kvPR550ET.h"

namespace talvo::manufacturing {

// ---- TkvPR550ET

void TkvPR550ET::mfOnCreate()
{
    TfwModulePageLabels::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas Resultado Producción"));
    auto report = reports::TfwQueryPageReport::Create<kvPR550ET::TqrLiniaEtiquetas>(nullptr, SessionContext());
    // Taken before the move below gives the report away; m_labels does not own it.
    m_labels = report.get();
    if (TfwInputField *sscc = m_labels->Options().FindField(QString::fromLatin1(kLabelSSCCOption)))
        sscc->OnButtonClick = [this](TfwInputField &) { NewSSCC(); };
    SetReport(std::move(report));
}

void TkvPR550ET::NewSSCC()
{
    TfwInputField *option = m_labels->Options().FindField(QString::fromLatin1(kLabelSSCCOption));
    // An empty option gets its code without a question; a refusal returns before any new code is
    // taken.
    if (!option->GetValue().toString().isEmpty() && !ConfirmYes(ReplaceLabelSSCCQuestion(), QString(), 1))
        return;
    TfwHourglass hourglass;
    const QString sscc = NewOutputLabelSSCC(m_labels->Connection(), SessionContext().Company, QDate::currentDate());
    m_lastSSCC = sscc;
    option->SetValue(sscc);
}

void TkvPR550ET::AfterLoadView()
{
    TfwModulePageLabels::AfterLoadView();
    // A saved view brings its own code; the one taken here stays.
    if (!m_lastSSCC.isEmpty())
        if (TfwInputField *option = m_labels->Options().FindField(QString::fromLatin1(kLabelSSCCOption)))
            option->SetValue(m_lastSSCC);
}

// ---- TkvPR551ET

void TkvPR551ET::mfOnCreate()
{
    TfwModulePageLabels::mfOnCreate();
    // StockMode() picks both caption and report mode, so a derived window overrides just that.
    SetModuleCaption(StockMode() ? QStringLiteral("Etiquetas Stock") : QStringLiteral("Etiquetas Preparación"));
    SetReport(
        reports::TfwQueryPageReport::Create<kvPR551ET::TqrLiniaEtiquetas>(nullptr, SessionContext(), StockMode()));
}

} // namespace talvo::manufacturing
