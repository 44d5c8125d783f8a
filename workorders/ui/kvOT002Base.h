#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <functional>
#include <initializer_list>

#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/ui/fwMFData.h"
#include "workorders/WorkOrderCard.h"

class QAction;
class QMenu;

// The card the workshop's documents share (appointments, quotes and work
// orders, told apart by their class): a data card with a designable layout
// over the card controller, with the product and operation grids embedded.
// The controller holds every rule; the card lays out, enables its commands
// and opens the windows.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

class TpcOT002Base;

class TkvOT002Base : public TfwMFData, public IWorkOrderCardHost {
    Q_OBJECT
public:
    TpcOT002Base *Controller() const { return m_controller; }
    // A command by its menu and caption ("Líneas/Insertar"); null for none.
    QAction *Command(const QString &path) const { return m_commands.value(path); }

    void SetDocumentClass(int clase);
    int DocumentClass() const;

    // The card's commands.
    void NewDocument();
    void Duplicate();
    void OpenTotals();
    void OpenLinkedFiles();
    // "Imprimir OT...": the class's printout of the document.
    void PrintDocument();
    // The planning's new appointment: the card shown modally on a new
    // document planned for `fecha` (and `hora` when not 0); the number the
    // document has when the card closes, whether or not it was saved.
    QString NewFromPlanning(int hora, const QDate &fecha);
    // "Crear OT...": the appointment or quote shown into a new work order
    // (the dialog "Crear OT"), which then opens.
    void CreateWorkOrder();
    // "Imprimir Hoja Entrega...": the delivery sheet of the work order.
    void PrintDeliverySheet();
    // "Cerrar": an open order, its pending products offered for loading,
    // asked first, closed into its delivery notes.
    void CloseOrder();
    // "Retroceder": a closed order reopened (the restricted-areas right
    // needed), asked first.
    void ReverseOrder();
    // "Albaranes": the order's delivery notes.
    void OpenDeliveryNotes();

    void Find() override;
    QString BuildDefaultLayout() const override;

    // IWorkOrderCardHost
    void ShowMessageBar(const QString &text) override;
    bool IsActiveField(const dataset::Field *field) const override;
    void FocusField(dataset::Field *field) override;
    void SavePendingEdits() override;
    QList<IWorkOrderProductLines *> ProductLines() override;
    QList<IWorkOrderOperationLines *> OperationLines() override;

protected:
    TkvOT002Base(QWidget *owner, bool embedded, QObject *master);

    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void DataChanged() override;

    // A command of a menu, remembered by its caption; off when the window
    // it opens by name is not there.
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run,
        const QString &needsClass = QString());
    // Opens a window by its class name with the document's key or the header
    // as master.
    struct TOpen {
        QString ClassName = {};
        QVariant Key = {};
        bool HeaderAsMaster = false;
        bool Modal = false;
        bool SaveFirst = true;
    };
    void openWindow(const TOpen &open);
    // The file word: "Vehículo" or "Máquina".
    QString fileWord() const;

    TfwConnection *m_connection = nullptr;
    TpcOT002Base *m_controller = nullptr;
    QMap<QString, QAction *> m_commands;
    QMenu *m_customerMenu = nullptr;
    // Set by NewFromPlanning: the first load selects nothing.
    bool m_planningEntry = false;

private:
    void buildMenus();
    void chooseShipTo();
    void editComment();
    void printWith(const QString &className);
    void runClose(bool reopen);
    void forProducts(const std::function<void(IWorkOrderProductLines &)> &step);
};

} // namespace talvo::workorders
