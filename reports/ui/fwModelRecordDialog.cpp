/*
 * Asks for one integer code in a sheet node and hands it back when the dialog closes with OK.
 * mfOnCreate builds the node that the other methods look up by name, so it has to run before
 * LoadUserData, GetModelCode or SetModelCode. Execute stores the code under that same name, where
 * LoadUserData finds it the next time.
 */
#include "reports/ui/fwModelRecordDialog.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

TfwModelRecordDialog::TfwModelRecordDialog(QWidget *owner, bool embedded, QObject *master, TSetup setup)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
    , m_setup(std::move(setup))
{
}

void TfwModelRecordDialog::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(m_setup.caption);
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(m_setup.nodeCaption, m_setup.nodeName, ntInteger)->EditModule = m_setup.findModule;
    sheet->EndUpdate();
}

void TfwModelRecordDialog::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    SetModelCode(ReadInteger(m_setup.nodeName, 0));
}

int TfwModelRecordDialog::GetModelCode() const
{
    return DataSheet()->FindNode(m_setup.nodeName)->GetValue().toInt();
}

void TfwModelRecordDialog::SetModelCode(int code)
{
    DataSheet()->FindNode(m_setup.nodeName)->SetValue(code);
}

void TfwModelRecordDialog::Execute()
{
    // Stored here and not on closing, so a cancelled dialog leaves the earlier code in place.
    WriteInteger(m_setup.nodeName, GetModelCode());
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

std::optional<int> AskModelRecord(const QString &className, QObject *master)
{
    auto *dialog = qobject_cast<TfwModelRecordDialog *>(CreateModule(className, master));
    if (!dialog)
        return std::nullopt;
    int answer = 0;
    int model = 0;
    ShowModuleModalOwned(dialog, {}, [&](int modalResult) {
        answer = modalResult;
        // Copied out inside the callback, while the dialog still exists; after the modal run it
        // may be gone.
        model = dialog->GetModelCode();
    });
    if (answer != mrOk)
        return std::nullopt;
    return model;
}

} // namespace talvo
