#pragma once

#include <QMap>
#include <QString>
#include <functional>

#include "framework/forms/ui/fwMFData.h"
#include "purchases/kvDocumentosCompras.h"

class QAction;
class QMenu;

// The purchase quote and order cards: one card class for both kinds around
// the quote and order controller (every field rule runs there), adding the
// caption, the menus and their enabling by state, find, go-to, navigation
// and the reopening of the last document.
namespace talvo {
class TfwDBGrid;
} // namespace talvo

namespace talvo::purchases {

class TkvPurchaseDocumentCard : public TfwMFData, public IpcPurchaseDocumentCard {
    Q_OBJECT
public:
    TkvPurchaseDocumentCard(int kind, QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPurchaseDocumentCard() override;

    void AfterConstruction() override;

    int Kind() const { return m_kind; }
    TpcEdicionDocumentosCompras *Controller() const { return m_controller; }
    TfwDBGrid *LinesGrid() const { return m_grid; }
    // The command of a caption ("Retroceder...", "Insertar" ...).
    QAction *Command(const QString &caption) const { return m_commands.value(caption); }

    void NavigateRecord(int direction) override;
    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

    // IpcPurchaseDocumentCard.
    void ShowMessageBar(const QString &text) override;
    void SavePendingEdits() override;
    bool HasFocus(const dataset::Field *field) const override;
    void FocusField(dataset::Field *field) override;
    void ShowStatus(const QString &text) override;
    QString HeaderDeleteText(int lines) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void ReloadCardData() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    bool BringsOwnLayout() const override;
    QString OwnLayoutText() const override;

    bool isOrder() const;
    QString numero() const;
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void updateCommands();
    // Opens the document of the kind with the number.
    void openNumber(const QVariant &number);

private:
    void buildMenus();
    void copyLines();
    void pendingSalesOrders();
    void pendingWorkOrders();
    void copyToCompany();

    int m_kind;
    TpcEdicionDocumentosCompras *m_controller = nullptr;
    TfwDBGrid *m_grid = nullptr;
    QMap<QString, QAction *> m_commands;
};

// "Pedido Compra".
class TkvPV202 : public TkvPurchaseDocumentCard {
    Q_OBJECT
public:
    explicit TkvPV202(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // A new order on the card for the supplier (the supplier card calls it
    // right after it showed the card).
    void NewForSupplier(int supplierCode);
};

// "Presupuesto Compra".
class TkvPV102 : public TkvPurchaseDocumentCard {
    Q_OBJECT
public:
    explicit TkvPV102(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

} // namespace talvo::purchases
