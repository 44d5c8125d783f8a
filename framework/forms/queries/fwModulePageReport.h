#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "framework/forms/core/fwPageReports.h"
#include "framework/forms/ui/fwModuleStoreForm.h"

class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;

namespace talvo {

class TfwDataSheet;
class TfwDataSheetNode;
class TfwFieldFilters;
class TfwQueryViews;
class TfwViewCommands;
struct TfwPageReportUserValues;

// The printer a print dialog chose and its copies.
struct TfwPrinterChoice {
    int PrinterIndex = -1;
    int Copies = 1;
};
// The print dialog of the report windows (preset with the report's copies);
// none when cancelled. Tests replace it in the framework's services
// (reportPrintDialog); none: the dialog.
using TfwReportPrintDialog = std::function<std::optional<TfwPrinterChoice>(QWidget *parent, int copies)>;

// "Diseñar..." of the report windows: the view's filters, order and format
// in the dialog "Personalizar Consulta" (whose "Diseñar Informe" runs the
// report's format designer). Tests replace it in the framework's services
// (pageReportDesigner); none: the dialog.
using TfwPageReportDesigner = std::function<void(QWidget *parent, IfwQueryPageReport &report, const QString &caption)>;

// What the page-report, label and free-label windows share: a parameter
// sheet over a page report, named views of kind 4 (filters, order and
// format shared by all users; each user's values per view), the views menu
// and the run to screen, printer or PDF.
class TfwCustomPageReportForm : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwCustomPageReportForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwCustomPageReportForm() override;

    void AfterConstruction() override;

    // Binds the report the window runs (owned); subclasses call it in mfOnCreate.
    void SetReport(std::unique_ptr<IfwQueryPageReport> report);
    IfwQueryPageReport *Report() const { return m_report.get(); }
    // Created on first use; the opener fills it before the window is shown.
    TfwFieldFilters *GetPresetFilters();
    TfwQueryViews *Views();

    TfwDataSheet *Sheet() const { return m_sheet; }
    QMenu *ViewMenu() const { return m_viewMenu; }
    QString ActiveView() const { return m_activeView; }
    bool Running() const { return m_running; }
    TfwPageReportOutput ChosenOutput() const { return m_output; }
    bool AskPrinter = false;

    // Module-form operations.
    void LoadUserData() override;
    void SaveUserData() override;
    void UpdateCaption() override;
    void ExecuteCommand(int code) override;
    void ModuleShown() override;
    bool CanClose() override;

    virtual void AfterLoadView() { }
    virtual void SaveActiveView();
    // The view's design, the user's values of it, then the sheet.
    virtual void LoadView();
    virtual void NewCommand() { }
    // False when nothing ran (print dialog cancelled, confirmation refused).
    virtual bool RunReport();
    virtual void BuildSheet();
    virtual void ReadSheet() = 0;
    virtual void BeforeRunReport() { }
    virtual void AfterRunReport() { }

    // A print button with its tag.
    virtual void Run(int tag) = 0;

    virtual void SetActiveView(const QString &name);
    void SaveView(const QString &name);
    void SwitchView(const QString &name);
    void StoreUserData();
    void RebuildSheet();

    // Views menu.
    void DesignView();
    void NewView();
    void SaveViewAs();
    void DeleteView();
    void ImportViews();
    void ExportViews();

protected:
    // What of the user's values this window keeps.
    virtual TfwPageReportUserValues KeptUserValues() const = 0;
    // The node made current after a view was read.
    virtual int LoadedNode() const { return m_currentNode; }
    virtual bool PdfAllowed() const { return false; }
    void popupAtRight(QMenu *menu, QWidget *button);
    void closeAfterPrint();
    QWidget *SheetPanel() const { return m_panDataSheet; }
    QWidget *FootPanel() const { return m_panFoot; }
    // None until an opener asked for them: then they replace the user's filter values.
    TfwFieldFilters *PresetFilters() const { return m_presetFilters.get(); }

private:
    std::unique_ptr<IfwQueryPageReport> m_report;
    std::unique_ptr<TfwFieldFilters> m_presetFilters;
    std::unique_ptr<TfwQueryViews> m_views;
    std::unique_ptr<TfwViewCommands> m_commands;
    QWidget *m_panFoot = nullptr;
    QWidget *m_panDataSheet = nullptr;
    TfwDataSheet *m_sheet = nullptr;
    QMenu *m_viewMenu = nullptr;
    QString m_activeView = QStringLiteral("Estandard");
    int m_currentNode = 0;
    int m_storedCaptionWidth = -1;
    bool m_viewLoaded = false;

protected:
    TfwPageReportOutput m_output = proScreen;
    bool m_running = false;
};

// The window from which documents and sheets are previewed, printed or
// written as PDF: the view, the report's filters ("[Más Filtros...]") and
// options on the sheet.
class TfwModulePageReport : public TfwCustomPageReportForm {
    Q_OBJECT
public:
    explicit TfwModulePageReport(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModulePageReport() override;

    void AfterConstruction() override;

    QPushButton *StartButton() const { return m_btnStart; }
    QPushButton *PrintButton() const { return m_btnPrint; }
    QPushButton *PdfButton() const { return m_btnPDF; }
    QPushButton *ViewButton() const { return m_btnView; }
    QMenu *OutputMenu() const { return m_outputMenu; }
    QString Language() const { return m_language; }

    // Makes the view of that name active when it is stored.
    void SetActiveView(const QString &name) override;
    // The view of that name (when stored) and the report's texts translated to it.
    void SetLanguage(const QString &language);

    void BuildSheet() override;
    void ReadSheet() override;
    void Run(int tag) override;
    // "[Más Filtros...]".
    void ChooseFilters();

protected:
    TfwPageReportUserValues KeptUserValues() const override;
    bool PdfAllowed() const override { return true; }

private:
    QPushButton *m_btnStart = nullptr;
    QPushButton *m_btnPrint = nullptr;
    QPushButton *m_btnPDF = nullptr;
    QPushButton *m_btnView = nullptr;
    QMenu *m_outputMenu = nullptr;
    QString m_language;
};

// "Personalizar Consulta": a view's format, filters and order.
class TfwModulePageReportDesign : public QDialog {
    Q_OBJECT
public:
    explicit TfwModulePageReportDesign(QWidget *parent = nullptr);
    ~TfwModulePageReportDesign() override;

    IfwQueryPageReport *QueryReport = nullptr;

    // Raises "QueryReport is nil" without a report.
    bool Execute();
    void Prepare();

    QPushButton *DesignReportButton() const { return m_btnDesignReport; }
    QListWidget *FiltersList() const { return m_filters; }
    QListWidget *OrderList() const { return m_order; }
    QTabWidget *PageControl() const { return m_pages; }

private:
    void fillFilters();
    void fillOrder();

    QTabWidget *m_pages = nullptr;
    QPushButton *m_btnDesignReport = nullptr;
    QListWidget *m_filters = nullptr;
    QListWidget *m_order = nullptr;
};

} // namespace talvo
