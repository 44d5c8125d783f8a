/*
 * Helpers shared by the sales cards: one turns a list of item descriptions into menu actions, the
 * other runs the paste dialog on a request and writes the outcome back into it.
 */
#include "sales/ui/SalesCardSupport.h"

#include <QAction>

#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwPasteFromExcel.h"

namespace talvo::sales {

void AddSalesMenuItems(TfwModuleForm &form, QMenu *menu, const QList<TSalesMenuItem> &items)
{
    for (const TSalesMenuItem &item : items) {
        if (item.Caption == QLatin1String("-")) {
            form.AddMenuSeparator(menu);
            continue;
        }
        QAction *action
            = form.AddAction(item.Caption, menu, 0, -1, QString(), QString(), [run = item.Action](QAction *) {
                  if (run)
                      run();
              });
        action->setEnabled(item.Enabled);
    }
}

bool RunSpreadsheetPaste(QWidget *card, documents::TSpreadsheetPasteRequest &request)
{
    TfwFormPasteFromExcel dialog(card);
    dialog.DefaultColumns = request.DefaultColumns;
    dialog.PastedColumns = request.PastedColumns;
    dialog.DataSet = request.Target;
    dialog.IgnoredColumns = request.IgnoredColumns;
    dialog.IgnoredNote = request.IgnoredNote;
    const bool accepted = dialog.Execute();
    // Copied back even when the dialog is cancelled.
    request.PastedColumns = dialog.PastedColumns;
    return accepted;
}

} // namespace talvo::sales
