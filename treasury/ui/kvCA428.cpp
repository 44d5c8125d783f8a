/*
 * Shows the financial planning report and keeps the user's periodic list with it. The list travels
 * as text between the user's stored data and the report, and as rows between the report and its
 * editing window.
 */
#include "treasury/ui/kvCA428.h"

#include <QPointer>

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "treasury/kvCA428.h"
#include "treasury/kvCA428P.h"
#include "treasury/ui/kvCA428P.h"

namespace talvo::treasury {

namespace {
const QString kStoredList = QStringLiteral("PagosPeriodicos");
}

kvCA428::TQueryReport *TkvCA428::Planning() const
{
    return static_cast<kvCA428::TQueryReport *>(Report());
}

void TkvCA428::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Planifcación Financiera"));
    auto *report = new kvCA428::TQueryReport(SessionContext(), nullptr, this);
    report->Ask = WindowAsk();
    SetReport(report);
    // The button is hooked only if the report offers this option.
    if (TfwInputField *detalle = report->Options()->FindField(QStringLiteral("Detalle")))
        detalle->OnButtonClick = [this](TfwInputField &) { EditPeriodicItems(); };
}

void TkvCA428::LoadUserData()
{
    reports::TfwModuleLinesReport::LoadUserData();
    // A user with nothing stored starts from an empty text.
    Planning()->PeriodicText = ReadObjectText(kStoredList, QString());
}

void TkvCA428::SaveUserData()
{
    reports::TfwModuleLinesReport::SaveUserData();
    WriteObjectText(kStoredList, Planning()->PeriodicText);
}

void TkvCA428::EditPeriodicItems()
{
    Planning()->EditPeriodicItems([this](TdcPeriodicos &list) {
        QPointer<TkvCA428P> window = new TkvCA428P(this);
        // Creation has to finish before Bind, which writes into the list that mfOnCreate makes.
        detail::finishCreate(window, QStringLiteral("TkvCA428P"));
        window->Bind(&list);
        window->ShowModuleModal();
        // The rows come back however the window was closed.
        if (window) {
            // Emptied first, or the edited rows would be added to the old ones.
            list.EmptyTable();
            list.CopyRowsFrom(*window->List());
            delete window.data();
        }
    });
}

} // namespace talvo::treasury
