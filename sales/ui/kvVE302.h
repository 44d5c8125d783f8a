#pragma once

#include <QMap>
#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "sales/SalesEditor.h"

class QAction;
class QMenu;

// "Albarán Venta": the card of one sales delivery note over the delivery-note
// controller (every field rule runs there). The card adds the caption, the
// menus and the enabling of its commands, find, go-to and navigation, the
// reopening of the last note, the price question of a note opened by the
// duplicate, and the windows it opens: duplicate, line import, packaging,
// labels, CRM, loyalty card, web-shop order and the partner export.
namespace talvo {
class TfwDBGrid;
} // namespace talvo

namespace talvo::sales {

class TpcEdicionAlbaranesVentas;

class TkvVE302 : public TfwMFData, public IpcSalesDocumentCard {
    Q_OBJECT
public:
    explicit TkvVE302(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE302() override;

    void AfterConstruction() override;

    TpcEdicionAlbaranesVentas *Controller() const { return m_controller; }
    TfwDBGrid *LinesGrid() const { return m_grid; }
    // The command of a caption ("Retroceder...", "Embalajes" ...).
    QAction *Command(const QString &caption) const { return m_commands.value(caption); }

    // A new note on the card for the customer.
    void NewForCustomer(int cliente);

    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

    // The commands the menus run.
    void FindPendingToInvoice();
    void ImportLines();
    void Duplicate();
    void Packaging();
    void Labels();
    void ViewWebShopOrder();
    void ExportToPartner();

    // IpcSalesDocumentCard.
    void ShowMessageBar(const QString &text) override;
    void SavePendingEdits() override;
    void RefreshData() override;
    bool HasFocus(const dataset::Field *field) const override;
    void FocusField(dataset::Field *field) override;
    void ShowStatus(const QString &text) override;
    QString ReadUserString(const QString &name, const QString &defaultValue) override;
    void WriteUserString(const QString &name, const QString &value) override;
    bool PasteFromSpreadsheet(TSalesPasteRequest &request) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;
    void FirstActivate() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    bool BringsOwnLayout() const override;
    QString OwnLayoutText() const override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString numero() const;
    void buildMenus();
    void addItems(QMenu *menu, const QList<TSalesMenuItem> &items);
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void updateCommands();
    void openNote(const QVariant &key);
    void findWith(const QString &presetExpression);
    void importFromReader();
    void askPricesOnce();

    bool m_activated = false;
    bool m_loaded = false;
    bool m_pricesAsked = false;
    TpcEdicionAlbaranesVentas *m_controller = nullptr;
    TfwDBGrid *m_grid = nullptr;
    QMap<QString, QAction *> m_commands;
};

} // namespace talvo::sales
