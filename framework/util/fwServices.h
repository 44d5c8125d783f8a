#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "framework/util/fwModuleAccess.h"
#include "framework/util/fwUiThread.h"

class QDate;
class QObject;
class QPrinter;
class QVariant;
class QWidget;

// The framework's services: what the framework calls but the program
// supplies (message boxes, the desktop, search and monitor windows, the
// opener of module windows...). One object for the whole process; the program
// fills it at start (shell/app/FrameworkServices), tests replace parts of it.
// An empty hook means the framework's own default, as the member says.
//
// Threading: it is written by the user-interface thread only (a write from
// another thread is caught, see fwUiThread.h); any thread may read it, each
// read returns a copy taken under a lock.
//
// It sits in the lowest framework library so that every layer reads its own
// hooks from it; the types of the upper layers are only named here.
namespace talvo {

struct TfwCatalogueEntry;
struct TfwDualListRequest;
class IfwGridLineReport;
class TfwDesignForm;
struct TfwPrinterChoice;
class IfwQueryPageReport;
class TfwCustomQueryMaker;
enum class TfwDesignPart;
class TfwDBSearch;
class TfwDesktop;
class TfwIncidenceCollection;
class TfwMessageService;
class TfwScriptHost;
class TfwTrace;
class TfwTraceView;

struct TfwServices {
    // framework/util
    TfwDesktop *desktop = nullptr; // null: the real desktop
    std::function<bool(const QString &question)> textFileConfirm; // empty: no
    // Installation settings: the address opened for an empty web link, and
    // the map searches ("%s": the search terms), Google's first.
    QString defaultWebAddress = QStringLiteral("https://www.google.es/");
    std::array<QString, 2> mapSearchUrlTemplates {
        QStringLiteral("https://maps.google.es/maps?q=%s"), QStringLiteral("http://www.maporama.com/share/map.asp?%s")};
    // What the workstation's name is found from (fwWorkStation.h); empty:
    // the process's environment and the local host's name. Tests replace them.
    std::function<QString(const char *name)> workStationEnvironment;
    std::function<QString()> workStationHostName;
    // The global constants of page-format expressions, by name in the order
    // registered (fwReportConstants.h).
    QList<std::pair<QString, QString>> reportConstants;
    // The open company's PrecioVentaIVAIncluido (sale prices include VAT,
    // fwPriceCalc.h); the shell sets it when a company opens.
    bool salePricesIncludeVat = false;

    // Opens a module window by class name with a key to show, for code that
    // has no windows; modal waits for it and returns its result key. Empty:
    // nothing opens (null result).
    std::function<QVariant(const QString &className, const QVariant &key, bool modal)> moduleWindowOpener;

    // framework/data
    QString registryFile; // empty: TALVO/TALVOSQL.ini in the user's configuration folder
    // The socket folder of the server the program started; empty: the local
    // server's default folder (fwDB.h).
    QString embeddedServerHost;
    std::function<bool(const QString &text, int defaultButton)> fieldConfirmation; // empty: no
    std::function<void(TfwDBSearch &search)> searchWindow; // empty: no window
    std::function<void(const QString &message)> searchNotFound; // empty: not reported
    std::function<void(const QString &className, const QVariant &key)> lookupModuleOpener;
    std::function<qint64()> lookupClock; // empty: the system's monotonic clock
    std::function<std::unique_ptr<TfwTraceView>(TfwTrace *trace)> traceViewFactory; // empty: no monitor window
    std::function<std::unique_ptr<TfwScriptHost>(QObject *owner)> scriptHostFactory; // empty: no scripts
    QString errorLogPath; // empty: the user's state folder (fwErrorLog.h)
    std::function<QString()> moduleText; // the active window, for error logs

    // framework/forms/core
    TfwMessageService *messages = nullptr; // null: every question answered by its default
    QString defaultMessageCaption;
    std::function<std::optional<TfwCatalogueEntry>(const QString &code)> catalogueLookup; // empty: the catalogue
    std::function<QString()> statusText; // the main status bar's text; empty: none
    // Shows incidences modally under a title; empty: not shown.
    std::function<void(const TfwIncidenceCollection &incidences, const QString &title)> incidencesWindow;
    // The open company's parameter naming a folder of pictures or linked
    // files (fwLinkedFiles.h); empty: every folder is blank.
    std::function<QString(const QString &parameterName)> companyFolderReader;

    // Who may open each module window class, by class name in upper case
    // (fwPermissions.h).
    QHash<QString, TfwModuleAccessRule> moduleAccessRules;

    // framework/forms/store
    std::function<QString()> activeModuleClass;

    // framework/forms/designer (fwDesigner.h)
    // The report engine's expression builder; empty: expressions edited as text.
    std::function<std::optional<QString>(QObject *component, const QString &text)> expressionBuilder;
    // The dialogs of stored properties, by lower-case "class.property".
    QHash<QString, std::function<std::optional<QString>(QObject *component, const QString &property)>> propertyDialogs;

    // framework/forms/queries (fwModulePageReport.h, fwQueryViewUi.h); empty:
    // the framework's own dialogs. Tests replace them.
    std::function<std::optional<TfwPrinterChoice>(QWidget *parent, int copies)> reportPrintDialog;
    std::function<void(QWidget *parent, IfwQueryPageReport &report, const QString &caption)> pageReportDesigner;
    std::function<std::optional<QString>(const QString &caption, const QString &preset)> viewNamePrompt;
    std::function<bool(TfwDesignPart part, TfwCustomQueryMaker &maker)> designSelector;

    // framework/forms/ui
    QPointer<QObject> mainMdiArea; // the main window's QMdiArea
    std::function<void(int company, int user, const QString &caption, const QString &className)> moduleOpenAuditor;
    std::function<std::unique_ptr<QPrinter>(QWidget *parent)> printerSetup; // empty: the print dialog
    std::function<void(QObject *field)> zoomText; // the text window of a long text; empty: none
    // The designer of a form entering design mode (the designer's library);
    // empty: no design mode (fwDesignForm.h).
    std::function<QObject *(TfwDesignForm *form)> designerFactory;
    // What ShowSQLError shows (fwFormSQLError.h); empty: its window.
    std::function<void(const QString &message, const QString &sql)> sqlErrorShower;
    // Today's date of the grid editors (fwGridEditor.h); empty: the system's.
    std::function<QDate()> gridEditorToday;
    // The printed list of a grid (the report engine); empty: not available.
    std::function<std::unique_ptr<IfwGridLineReport>()> gridReportFactory;
    // The dual-list dialog of the grid columns (kwDlgDualList); empty: nothing changes.
    std::function<bool(TfwDualListRequest &request)> dualListRunner;
};

namespace servicesDetail {
std::mutex &mutex();
TfwServices &installed();
} // namespace servicesDetail

// A copy of the installed services.
TfwServices Services();
// Replaces every service at once; returns the ones installed before.
TfwServices InstallServices(TfwServices services);

// A copy of one service.
template<class T> T Service(T TfwServices::*hook)
{
    std::lock_guard lock(servicesDetail::mutex());
    return servicesDetail::installed().*hook;
}

// Replaces one service, named `what` in a report of a write from the wrong
// thread; returns the one installed before.
template<class T> T ReplaceService(T TfwServices::*hook, std::type_identity_t<T> value, const char *what)
{
    if (!CheckUiThreadWrite(what))
        return Service(hook);
    std::lock_guard lock(servicesDetail::mutex());
    std::swap(servicesDetail::installed().*hook, value);
    return value;
}

} // namespace talvo
