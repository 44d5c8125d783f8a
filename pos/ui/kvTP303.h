#pragma once

#include "documents/ui/DocumentCardWindow.h"
#include "pos/ui/kvTP303T.h"

// "TPV": the counter of a shop. A sales delivery note edited through the
// delivery-note controller in point-of-sale mode, with the product tiles
// docked beside the note (TkvTP303T), the counter sale through the cash
// desk, the note's print actions and the cash-desk windows at hand. After
// a completed sale the window starts the next one.
namespace talvo::sales {
class TpcEdicionAlbaranesVentas;
} // namespace talvo::sales

namespace talvo::layout {
class TfwDockPanel;
} // namespace talvo::layout

namespace talvo::pos {

class TkvTP303 : public documents::TDocumentCardWindow, public ITileSale {
    Q_OBJECT
public:
    explicit TkvTP303(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvTP303() override;

    sales::TpcEdicionAlbaranesVentas *Controller() const { return m_controller; }

    void AfterConstruction() override;

    // The menus' commands.
    void OpenCashModule(int tag);
    void PassThroughCash() override;
    void FindPendingToInvoice();
    void FindByInvoice();
    void ConfigurePOS();
    void ConfigureButtons();
    // A product tile of the docked tile window.
    void AddProductFromTile(const QString &producto, Currency units) override;

    QString BuildDefaultLayout() const override;
    // The lines grid's column-exit rule, with the field of the column left.
    void LinesColExit(const QString &column);

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void LoadUserData() override;
    void SaveUserData() override;
    void UpdateCommands() override;
    void FirstShownAndLoaded() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void runPrintAction(const QString &action);
    layout::TfwDockPanel *buttonsPanel() const;

    sales::TpcEdicionAlbaranesVentas *m_controller = nullptr;
    int m_dockWidth = 0;
};

} // namespace talvo::pos
