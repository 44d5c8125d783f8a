#pragma once

#include "framework/forms/ui/fwModuleStoreForm.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace talvo::reports {

class TfwPreparedPages;
class TPreparedPageView;

// The preview of a page-format report: page moves, zoom to the page or to
// its width (kept per user) and printing.
class TfwModulePReportPreview : public TfwModuleStoreForm {
    Q_OBJECT
public:
    enum TZoom { zPage = 1, zWidth = 3 };

    explicit TfwModulePReportPreview(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModulePReportPreview() override;

    // Binds the pages (not owned; they outlive the window) and takes their title.
    void SetQRPrinter(TfwPreparedPages *pages);
    TfwPreparedPages *Pages() const { return m_pages; }

    int CurrentPage() const { return m_page; }
    void GoToPage(int page);
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    TZoom Zoom() const;
    void SetZoom(TZoom zoom);
    void ToggleZoom();
    void PrintPages();
    QString StatusText() const;
    QLabel *StatusPanel() const { return m_status; }
    QScrollArea *PreviewArea() const { return m_area; }

    void LoadUserData() override;
    void SaveUserData() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void ModuleShown() override;
    // The window that opened the preview waits until it closes.
    void AfterShowModule() override;
    void BeforeDestroy() override;

private:
    void updateStatus();
    void applyZoom();
    void pagesChanged();
    void scrollBy(int dx, int dy);

    TfwPreparedPages *m_pages = nullptr;
    int m_page = 1;
    int m_knownPages = 0;
    QLabel *m_status = nullptr;
    QScrollArea *m_area = nullptr;
    TPreparedPageView *m_view = nullptr;
    QToolButton *m_btnFitPage = nullptr;
    QToolButton *m_btnFitWidth = nullptr;
    bool m_closedNotified = false;
};

} // namespace talvo::reports
