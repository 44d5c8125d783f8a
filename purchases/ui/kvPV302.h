#pragma once

#include <QMap>
#include <QString>
#include <functional>

#include "framework/forms/ui/fwMFData.h"
#include "purchases/kvAlbaranesCompras.h"

class QAction;
class QMenu;

// "Albarán Compra": the card of one purchase delivery note over the
// delivery-note controller (every field rule runs there). The card adds the
// caption, the menus and their enabling by the note's state, find, go-to and
// navigation, the reopening of the last note and the windows it opens.
namespace talvo {
class TfwDBGrid;
} // namespace talvo

namespace talvo::purchases {

class TkvPV302 : public TfwMFData, public IpcPurchaseNoteCard {
    Q_OBJECT
public:
    explicit TkvPV302(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV302() override;

    void AfterConstruction() override;

    TpcEdicionAlbaranesCompras *Controller() const { return m_controller; }
    TfwDBGrid *LinesGrid() const { return m_grid; }
    // The command of a caption ("Facturar...", "Insertar" ...).
    QAction *Command(const QString &caption) const { return m_commands.value(caption); }

    // A new note on the card for the supplier (the supplier card calls it
    // right after it showed the card).
    void NewForSupplier(int supplierCode);

    void NavigateRecord(int direction) override;
    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

    // The commands the menus run.
    void InvoiceNote();
    void EditInvoicedNote();
    void CreateEntryInCompany();

    // IpcPurchaseNoteCard.
    void ShowMessageBar(const QString &text) override;
    void ShowInformation(const QString &text) override;
    void SavePendingEdits() override;
    void RefreshData() override;
    bool HasFocus(const dataset::Field *field) const override;
    void FocusField(dataset::Field *field) override;
    void ShowStatus(const QString &text) override;
    bool AskInvoiceData(QString &numero, QDate &fecha) override;
    void ShowNewInvoice(const QString &numFactura) override;
    QString HeaderDeleteText(int lines) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void ReloadCardData() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    bool BringsOwnLayout() const override;
    QString OwnLayoutText() const override;

private:
    QString numero() const;
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void buildMenus();
    void updateCommands();
    void openNote(const QVariant &key);
    // The common frame of the windows the card opens: pending edits saved
    // and the window made by `make` (owned by the card) under the
    // hourglass, then shown modally and freed, then the card's data
    // refreshed.
    void runWindow(const std::function<TfwModuleForm *()> &make);
    void printNote();
    void printLabels();
    void openConversion(const QString &className);
    void fromPendingOrders();

    TpcEdicionAlbaranesCompras *m_controller = nullptr;
    TfwDBGrid *m_grid = nullptr;
    QMap<QString, QAction *> m_commands;
};

} // namespace talvo::purchases
