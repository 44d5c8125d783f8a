#pragma once

#include <QPointer>

#include "framework/forms/ui/fwModuleStoreForm.h"

class QFrame;
class QMenu;

namespace talvo {
class TfwDBSearch;
}

namespace talvo::reports {

class TCustomLineReport;
class TLineReportViewer;
class TTileBoard;
class TTile;

// The window of a screen report: the viewer, a side panel of drill-down
// tiles, refresh at the same line (F5), typing to search, and the question
// whether to keep changed column widths.
class TfwModuleLReportPreview : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleLReportPreview(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleLReportPreview() override;

    TLineReportViewer *Viewer() const { return m_viewer; }
    void SetReport(TCustomLineReport *report);
    // The drill-down actions: the viewer's popup menu and one tile per entry.
    void SetDrillDownMenu(QMenu *menu);
    QFrame *DrillDownPanel() const { return m_panDrillDown; }
    TTileBoard *TileBoard() const { return m_tiles; }
    bool DesignChanged = false;

    void Refresh();
    // A line of the viewer is current (not the closing blank line).
    bool LineSelected() const;
    void TileClick(TTile &tile);
    TfwDBSearch *Search() const { return m_search; }

    void ExecuteCommand(int code) override;
    bool CanClose() override;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    // The window that opened the preview waits until it closes.
    void AfterShowModule() override;
    void BeforeDestroy() override;

private:
    void gridKeyPress(QChar &key);
    void showPopup(const QPoint &pos);

    QFrame *m_panReport = nullptr;
    QFrame *m_panDrillDown = nullptr;
    TLineReportViewer *m_viewer = nullptr;
    TTileBoard *m_tiles = nullptr;
    QPointer<QMenu> m_menu;
    TfwDBSearch *m_search = nullptr;
};

} // namespace talvo::reports
