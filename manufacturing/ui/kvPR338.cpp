/*
 * Takes a typed pallet code, looks the pallet up and opens a label window restricted to it.
 * Creation builds a data sheet with a single row, and Execute reads that row back through the same
 * node key. PalletToReprint does the lookup and any questions, and the window is created only when
 * it returns a pallet.
 */
#include "manufacturing/ui/kvPR338.h"

#include <QPushButton>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "manufacturing/kvPR338.h"

namespace talvo::manufacturing {

namespace {

const QString kSSCCNode = QStringLiteral("SSCC");

} // namespace

TkvPR338::TkvPR338(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPR338::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Reimprimir etiqueta Palet"));
    SetButtonsKind(reports::bkProcess);
    if (btnStart())
        btnStart()->setText(QStringLiteral("Buscar"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *sscc = sheet->AddNode(ReprintSSCCCaption(), kSSCCNode, ntString);
    // The mask offers 18 digit positions, in groups of 1, 4, 4, 4, 4 and 1.
    sscc->EditMask = QStringLiteral("9 9999 9999 9999 9999 9;0; ");
    sheet->EndUpdate();
    sheet->FullExpand();
}

void TkvPR338::Execute()
{
    const QString typed = DataSheet()->FindNode(kSSCCNode)->GetValue().toString();
    const std::optional<TFoundPallet> pallet
        = PalletToReprint(SessionConnection, CurrentCompany, typed, WindowAsk(), WindowAskText());
    if (!pallet)
        return;
    TfwModuleForm *w = nullptr;
    {
        // The hourglass ends with this block, so the busy cursor is gone before the modal window
        // waits for the user.
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvPR553I"));
        if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
            const QString table = QStringLiteral("OrdenesProduccionPalets");
            presets->Add(table, QStringLiteral("Numero"), pallet->Numero);
            presets->Add(table, QStringLiteral("Linea"), QString::number(pallet->Linea));
            presets->Add(table, QStringLiteral("NumeroOrden"), QString::number(pallet->NumeroOrden));
        }
        // An empty LabelView leaves the report on the view it opened with.
        if (!pallet->LabelView.isEmpty())
            if (auto *report = qobject_cast<TfwModulePageReport *>(w))
                report->SetActiveView(pallet->LabelView);
    }
    ShowModuleModalOwned(w);
}

} // namespace talvo::manufacturing
