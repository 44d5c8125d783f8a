#pragma once

#include <QMap>
#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "sales/kvDocumentosVentas.h"

class QAction;
class QMenu;

// The quote and order cards: one card class for both kinds, hosting the
// quote and order controller (every field rule runs there) and adding the
// window's caption, menus, the enabling of its commands, find, go-to and
// navigation, the reopening of the last document and, for an order opened
// by the duplicate, the question about its prices.
namespace talvo {
class TfwDBGrid;
} // namespace talvo

namespace talvo::sales {

class TkvSalesDocumentCard : public TfwMFData, public IpcSalesDocumentCard {
    Q_OBJECT
public:
    TkvSalesDocumentCard(int kind, QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvSalesDocumentCard() override;

    void AfterConstruction() override;

    int Kind() const { return m_kind; }
    TpcEdicionDocumentosVentas *Controller() const { return m_controller; }
    TfwDBGrid *LinesGrid() const { return m_grid; }
    // The command of a caption ("Retroceder...", "Ver Albaranes" ...).
    QAction *Command(const QString &caption) const { return m_commands.value(caption); }

    // A new document on the card for the customer.
    void NewForCustomer(int cliente);

    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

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

private:
    bool isOrder() const;
    QString numero() const;
    void buildMenus();
    void addItems(QMenu *menu, const QList<TSalesMenuItem> &items);
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void updateCommands();
    void importLines();
    void duplicate();
    void openLinkedFiles();
    void openDeliveryNotes();
    void needs();
    void labels();
    void viewWebOrder();
    void openCrm(const QString &className, const QVariant &key, bool withMaster);
    // Opens a window modally with one preset filter, then refreshes.
    void openWithPreset(const QString &className, const QString &table, const QString &field, const QString &value,
        bool modal, bool refresh);

    void askPricesOnce();

    int m_kind;
    bool m_activated = false;
    bool m_loaded = false;
    bool m_pricesAsked = false;
    TpcEdicionDocumentosVentas *m_controller = nullptr;
    TfwDBGrid *m_grid = nullptr;
    QMap<QString, QAction *> m_commands;
};

// "Pedido Venta".
class TkvVE202 : public TkvSalesDocumentCard {
    Q_OBJECT
public:
    explicit TkvVE202(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// "Presupuesto Venta".
class TkvVE102 : public TkvSalesDocumentCard {
    Q_OBJECT
public:
    explicit TkvVE102(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

} // namespace talvo::sales
