#include "customisation/ui/kvModCustomerQueryLineReport.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "customisation/host/CustomisationServices.h"
#include "customisation/modules/kvCustomerModules.h"
#include "customisation/modules/kvCustomerModulesXML.h"
#include "customisation/modules/kvCustomerQueryLineReport.h"
#include "customisation/script/ui/ScriptRunMonitor.h"
#include "customisation/ui/CustomisationWindowServices.h"
#include "customisation/ui/kvModCustomerQueryLineReportDesign.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwSelectors.h"
#include "framework/util/fwExecut.h"
#include "reports/ReportEngine.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"

namespace talvo {

namespace {

QPushButton *footButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QStringList trimmedItems(const QString &text)
{
    QStringList out;
    for (const QString &e : text.split(u';'))
        out << e.trimmed();
    return out;
}

TfwNodeType optionNodeType(const TkvCustomerQueryReportOption &option)
{
    switch (option.OptionType) {
    case TkvCustomerQueryReportTypes::qroInteger:
        return option.EnumeratedText.trimmed().isEmpty() ? ntInteger : ntList;
    case TkvCustomerQueryReportTypes::qroNumeric:
        return ntFloat;
    case TkvCustomerQueryReportTypes::qroDateTime:
        return ntDate;
    case TkvCustomerQueryReportTypes::qroBoolean:
        return ntBoolean;
    default:
        return ntString;
    }
}

} // namespace

TkvModuleCustomerQueryReport::TkvModuleCustomerQueryReport(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_report(new TkvCustomerQueryLineReport(this))
    , m_store(new TkvCustomerQueryLineReportStore(this))
{
    m_report->Company = CurrentCompany;
    m_report->CompanyName = CurrentCompanyName();
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sheet = new TfwDataSheet(ClientArea());
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    QFont fixed = m_sheet->FixedFont();
    m_sheet->SetFixedFont(fixed);
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_sheet->SetCaptionWidth(200);
    m_sheet->SetSheetOptions(0x71);
    m_sheet->OnKeyPress = [this](TfwCustomDataSheet *, QChar &key) {
        if (key == u'\r') {
            key = QChar();
            guarded([this] { StartRun(0); });
        }
    };
    layout->addWidget(m_sheet, 1);

    auto *foot = new QFrame(ClientArea());
    foot->setObjectName(QStringLiteral("panFoot"));
    foot->setFixedHeight(36);
    auto *bar = new QHBoxLayout(foot);
    bar->setContentsMargins(4, 4, 0, 4);
    m_btnReport = footButton(foot, QStringLiteral("btnReport"), QStringLiteral("Informe"));
    m_btnHelp = footButton(foot, QStringLiteral("btnHelp"), QStringLiteral("?"));
    m_btnHelp->setFlat(true);
    m_btnView = footButton(foot, QStringLiteral("btnView"), QStringLiteral("&Visualizar"));
    m_btnView->setDefault(true);
    m_btnExcel = footButton(foot, QStringLiteral("btnExcel"), QStringLiteral("Excel"));
    m_btnPrint = footButton(foot, QStringLiteral("btnPrint"), QStringLiteral("&Imprimir"));
    bar->addWidget(m_btnReport);
    bar->addWidget(m_btnHelp);
    bar->addStretch(1);
    bar->addWidget(m_btnView);
    bar->addWidget(m_btnExcel);
    bar->addWidget(m_btnPrint);
    TSizeGripPanel::AddToBar(foot, bar);
    layout->addWidget(foot);

    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("PrintMenu"));
    m_printMenu->addAction(QStringLiteral("Impresora"), this, [this] { guarded([this] { StartRun(1); }); })
        ->setObjectName(QStringLiteral("Impresora"));
    m_printMenu->addAction(QStringLiteral("PDF"), this, [this] { guarded([this] { StartRun(5); }); })
        ->setObjectName(QStringLiteral("PDF"));
    m_reportMenu = new QMenu(this);
    m_reportMenu->setObjectName(QStringLiteral("ReportMenu"));
    const bool design = TCustomisationRights::Current().mayDesign && TCustomisationRights::Current().restrictedArea;
    QAction *designItem
        = m_reportMenu->addAction(QStringLiteral("Diseñar..."), this, [this] { guarded([this] { Design(); }); });
    m_reportMenu->addSeparator();
    QAction *importItem = m_reportMenu->addAction(
        QStringLiteral("Importar..."), this, [this] { guarded([this] { ImportDefinition(); }); });
    QAction *exportItem = m_reportMenu->addAction(
        QStringLiteral("Exportar..."), this, [this] { guarded([this] { ExportDefinition(); }); });
    m_reportMenu->addSeparator();
    m_reportMenu->addAction(QStringLiteral("Propiedades"), this, [this] { ShowProperties(); });
    for (QAction *item : {designItem, importItem, exportItem})
        item->setEnabled(design);

    connect(m_btnView, &QPushButton::clicked, this, [this] { guarded([this] { StartRun(0); }); });
    connect(m_btnExcel, &QPushButton::clicked, this, [this] { guarded([this] { StartRun(3); }); });
    connect(m_btnPrint, &QPushButton::clicked, this,
        [this] { m_printMenu->popup(m_btnPrint->mapToGlobal(QPoint(m_btnPrint->width(), 0))); });
    connect(m_btnReport, &QPushButton::clicked, this,
        [this] { m_reportMenu->popup(m_btnReport->mapToGlobal(QPoint(m_btnReport->width(), 0))); });
    connect(m_btnHelp, &QPushButton::clicked, this, [this] {
        guarded([this] {
            auto *help = new TfrmHelpFilters(this);
            help->exec();
        });
    });
}

TkvModuleCustomerQueryReport::~TkvModuleCustomerQueryReport() = default;

void TkvModuleCustomerQueryReport::AfterConstruction()
{
    TfwModuleStoreForm::AfterConstruction();
    // The foot bar takes the place of the standard bottom bar.
    BottomBar()->hide();
}

void TkvModuleCustomerQueryReport::UpdateCaption()
{
    setWindowTitle(ModuleCaption());
}

void TkvModuleCustomerQueryReport::LoadModuleName(const QString &name)
{
    m_name = name;
    Tdc_CustomerModules *modules = TfwDataComponent::Create<Tdc_CustomerModules>(
        this, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext());
    if (modules->SelectByPK(name))
        SetModuleCaption(modules->Description->AsString());
    modules->Close();
    modules->deleteLater();
}

void TkvModuleCustomerQueryReport::LoadDefinition()
{
    Tdc_CustomerModules *modules = TfwDataComponent::Create<Tdc_CustomerModules>(
        this, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext());
    QString definition;
    if (modules->SelectByPK(m_name))
        definition = modules->Object->AsString();
    modules->Close();
    modules->deleteLater();
    BindReportStore(*m_store, *m_report, true);
    if (definition.isEmpty())
        return;
    m_store->FromText(definition);
    m_store->CopySettingsToReport();
}

void TkvModuleCustomerQueryReport::SaveDefinition()
{
    BindReportStore(*m_store, *m_report, false);
    const QString text = m_store->ToText();
    Tdc_CustomerModules *modules = TfwDataComponent::Create<Tdc_CustomerModules>(
        this, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext());
    try {
        modules->SelectByPKOrRaise(m_name);
        modules->Edit();
        modules->Object->setAsString(text);
        modules->Post();
    } catch (...) {
        modules->Cancel();
        modules->deleteLater();
        throw;
    }
    modules->Close();
    modules->deleteLater();
}

void TkvModuleCustomerQueryReport::LoadUserValues()
{
    m_currentNode = TkvCustomerReportUserValues(FormsStoreSession(), m_name, CurrentUserId).Restore(*m_report);
}

void TkvModuleCustomerQueryReport::SaveUserValues()
{
    ReadSheet();
    m_currentNode = m_sheet->GetSelectedItem();
    TkvCustomerReportUserValues(FormsStoreSession(), m_name, CurrentUserId).Save(*m_report, m_currentNode);
}

void TkvModuleCustomerQueryReport::LoadReport()
{
    LoadDefinition();
    LoadUserValues();
    RebuildSheet();
    if (m_currentNode >= 0)
        m_sheet->TrySelectItem(m_currentNode);
    m_loaded = true;
}

void TkvModuleCustomerQueryReport::RebuildSheet()
{
    m_sheet->Rebuild([this] { buildSheet(); });
}

void TkvModuleCustomerQueryReport::buildSheet()
{
    QStringList periods;
    ListPeriodNames(periods);
    TfwDataSheetNode *filters = m_sheet->AddNode(QStringLiteral("Filtros"), QStringLiteral("Filtros"), ntGroup);
    TkvCustomerQueryReportFilters *list = m_report->Filters();
    for (int i = 0; i < list->Count(); ++i) {
        TkvCustomerQueryReportFilter *f = list->Items(i);
        if (!f->Visible)
            continue;
        TfwDataSheetNode *node = m_sheet->AddChildNode(filters, f->DisplayLabel, ntString);
        node->Data = static_cast<QObject *>(f);
        node->EditModule = f->LookupModule;
        if (!f->LookupListTableName.isEmpty() && !f->LookupListKeyField.isEmpty()) {
            const QString parameter
                = u'|' + f->LookupListTableName + u'|' + f->LookupListKeyField + u'|' + f->LookupListListFields;
            try {
                ParseLookupListParameter(parameter, f->DisplayName());
                node->LookupClass = QStringLiteral("TluCustomerQueryLineReport");
                node->LookupParameter = parameter;
            } catch (const EfwException &e) {
                // A name that is no plain identifier never reaches the list's
                // statement: the row's button says why instead.
                const QString message = e.message();
                node->ButtonStyle = 1;
                node->OnButtonClick = [message](TfwDataSheetNode *) { RaiseStop(message); };
            }
        }
        switch (f->FilterType) {
        case TkvCustomerQueryReportTypes::qrfInteger:
            if (!f->EnumeratedText.trimmed().isEmpty())
                node->Items() = trimmedItems(f->EnumeratedText);
            break;
        case TkvCustomerQueryReportTypes::qrfDateTime:
            node->Items() = periods;
            node->ButtonStyle = 1;
            node->OnButtonClick = [this](TfwDataSheetNode *) { m_sheet->PickDate(); };
            break;
        case TkvCustomerQueryReportTypes::qrfBoolean:
            node->Items() = f->EnumeratedText.trimmed().isEmpty()
                ? QStringList {QStringLiteral("No"), QStringLiteral("Si")}
                : trimmedItems(f->EnumeratedText);
            break;
        default:
            break;
        }
        node->SetText(f->Expression);
    }
    TkvCustomerQueryReportOptions *options = m_report->Options();
    if (options->Count() == 0)
        return;
    TfwDataSheetNode *group = m_sheet->AddNode(QStringLiteral("Opciones"), QStringLiteral("Opciones"), ntGroup);
    for (int i = 0; i < options->Count(); ++i) {
        TkvCustomerQueryReportOption *o = options->Items(i);
        TfwDataSheetNode *node = m_sheet->AddChildNode(group, o->DisplayLabel, optionNodeType(*o));
        node->Data = static_cast<QObject *>(o);
        if (node->ValueType() == ntList)
            node->Items() = trimmedItems(o->EnumeratedText);
        if (o->OptionType == TkvCustomerQueryReportTypes::qroDateRange) {
            node->Items() = periods;
            node->ButtonStyle = 1;
            node->OnButtonClick = [this](TfwDataSheetNode *) { m_sheet->PickDate(); };
        } else if (o->OptionType == TkvCustomerQueryReportTypes::qroFilename) {
            node->ButtonStyle = 1;
            node->OnButtonClick = [](TfwDataSheetNode *n) { n->SetText(OpenDialog(QString(), n->GetEditText())); };
        }
        node->SetText(o->Expression);
    }
}

void TkvModuleCustomerQueryReport::ReadSheet()
{
    m_sheet->CommitEdit();
    for (int i = 0; i < m_sheet->ItemCount(); ++i) {
        TfwDataSheetNode *node = m_sheet->GetItem(i);
        // Rows stand for a filter or an option (both QObjects), headings for nothing.
        auto *item = static_cast<QObject *>(node->Data);
        const QString text = node->GetEditText();
        if (auto *filter = qobject_cast<TkvCustomerQueryReportFilter *>(item))
            filter->Expression = text;
        else if (auto *option = qobject_cast<TkvCustomerQueryReportOption *>(item))
            option->Expression = text;
    }
}

void TkvModuleCustomerQueryReport::runBusy(const std::function<void()> &run)
{
    struct BusyGuard {
        bool &flag;
        explicit BusyGuard(bool &f)
            : flag(f)
        {
            flag = true;
        }
        ~BusyGuard() { flag = false; }
    } busy(m_busy);
    run();
}

void TkvModuleCustomerQueryReport::StartRun(int output)
{
    if (m_busy)
        return;
    m_sheet->setFocus();
    ReadSheet();
    m_report->Output = output;
    if (output == 3) {
        QString file = reports::TfwModuleLinesReport::ProposedExcelName(ModuleCaption(), CurrentCompanyName());
        if (!reports::AskExcelExportFileName(file))
            return;
        // A ".txt" choice writes the tab-delimited text file.
        if (file.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
            m_report->Output = 2;
        m_report->FileName = file;
    } else if (output == 5) {
        QString file = reports::TfwModuleLinesReport::ProposedPdfName(ModuleCaption(), CurrentCompanyName());
        if (!reports::AskPdfExportFileName(file))
            return;
        m_report->FileName = file;
    }
    QPointer<TkvModuleCustomerQueryReport> self(this);
    m_report->OnColumnWidthsSaved = [self] {
        if (self)
            self->SaveDefinition();
    };
    CheckRequiredOptions(*m_report);
    // A statement that runs on for a second brings up "Detener", which
    // cancels it on the server.
    auto stopWindow = std::make_shared<scriptui::TRunStopWindow>(QStringLiteral("Procesando SQL..."), 1000);
    m_report->StopRequested = [stopWindow] { return stopWindow->Poll(); };
    const auto stopWiring = qScopeGuard([this] { m_report->StopRequested = nullptr; });
    runBusy([this] { m_report->Run(); });
    if (output == 3 && m_report->Output == 3 && QFileInfo::exists(m_report->FileName))
        OpenWrittenFile(m_report->FileName);
}

void TkvModuleCustomerQueryReport::Design()
{
    CheckCustomisationRights(
        TCustomisationRights::Current(), ModuleCommandNeedsAdmin(cmtReport, TModuleCommand::Design));
    if (const auto runner = CustomisationWindowServices::Get(&TCustomisationWindowServices::customerReportDesigner)) {
        runner(*this);
    } else {
        std::unique_ptr<TkvModuleCustomerQueryLineReportDesign> designer;
        {
            TfwHourglass hourglass;
            designer = std::make_unique<TkvModuleCustomerQueryLineReportDesign>(this, m_report);
            designer->setWindowTitle(ModuleCaption() + QStringLiteral(" - Diseñar"));
        }
        designer->Execute();
    }
    SaveDefinition();
    RebuildSheet();
}

void TkvModuleCustomerQueryReport::ExportDefinition()
{
    CheckCustomisationRights(
        TCustomisationRights::Current(), ModuleCommandNeedsAdmin(cmtReport, TModuleCommand::Export));
    Tdc_CustomerModules *modules = TfwDataComponent::Create<Tdc_CustomerModules>(
        this, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext());
    QString definition;
    if (modules->SelectByPK(m_name))
        definition = modules->Object->AsString();
    modules->Close();
    modules->deleteLater();
    ExportCustomerModule(m_name, ModuleCaption(), definition, cmtReport, WindowAskFile());
}

void TkvModuleCustomerQueryReport::ImportDefinition()
{
    CheckCustomisationRights(
        TCustomisationRights::Current(), ModuleCommandNeedsAdmin(cmtReport, TModuleCommand::Import));
    QString name = m_name, description, definition;
    int kind = 0;
    if (!ImportCustomerModule(name, description, definition, kind, WindowAsk(), WindowAskFile()))
        return;
    if (name.compare(m_name, Qt::CaseInsensitive) != 0)
        RaiseStop(QStringLiteral("No es posible importar este fichero porque contiene otro report ") + name);
    Tdc_CustomerModules *modules = TfwDataComponent::Create<Tdc_CustomerModules>(
        this, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext());
    try {
        modules->SelectByPKOrRaise(m_name);
        modules->Edit();
        modules->Description->setAsString(description);
        modules->Object->setAsString(definition);
        modules->Post();
    } catch (...) {
        modules->Cancel();
        modules->deleteLater();
        throw;
    }
    modules->Close();
    modules->deleteLater();
    CloseForDesignChange();
}

void TkvModuleCustomerQueryReport::ExecuteCommand(int code)
{
    if (code == 1) {
        SaveDefinition();
        return;
    }
    if (code == 0)
        return;
    TfwModuleStoreForm::ExecuteCommand(code);
}

bool TkvModuleCustomerQueryReport::CanClose()
{
    if (!m_busy)
        return TfwModuleStoreForm::CanClose();
    BringToFrontIfOpen();
    ShowInformation(QStringLiteral("Espere a que ") + ModuleCaption() + QStringLiteral(" termine."));
    return false;
}

void TkvModuleCustomerQueryReport::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    m_loadedCaptionWidth = ReadInteger(QStringLiteral("DataSheetWidth"), 200);
    m_captionWidth = m_loadedCaptionWidth;
    m_sheet->SetCaptionWidth(m_captionWidth);
}

void TkvModuleCustomerQueryReport::SaveUserData()
{
    TfwModuleStoreForm::SaveUserData();
    if (m_sheet->CaptionWidth() != m_loadedCaptionWidth)
        WriteInteger(QStringLiteral("DataSheetWidth"), m_sheet->CaptionWidth());
}

void TkvModuleCustomerQueryReport::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    if (m_loaded)
        return;
    if (m_name.isEmpty())
        LoadModuleName(Link()->KeyValue.toString());
    {
        TfwModuleStatusBar::Instance().ShowStatus(QStringLiteral("Leyendo Datos..."));
        struct StatusOff {
            ~StatusOff() { TfwModuleStatusBar::Instance().ShowStatus(QString()); }
        } off;
        LoadReport();
    }
    m_sheet->setFocus();
    if (Link()->Mode() == QStringLiteral("DESIGN"))
        guarded([this] { Design(); });
}

void TkvModuleCustomerQueryReport::BeforeDestroy()
{
    if (m_loaded)
        SaveUserValues();
    TfwModuleStoreForm::BeforeDestroy();
}

void InstallCustomerReportPreview()
{
    CustomisationServices::Replace(&TCustomisationServices::customerReportPreview,
        {[](TkvCustomerQueryLineReport &report, reports::TLineReport &engine) -> QObject * {
             auto *preview = qobject_cast<reports::TfwModuleLReportPreview *>(
                 CreateModule(QStringLiteral("TfwModuleLReportPreview")));
             preview->SetReport(&engine);
             if (!report.DrillDownMenu().isEmpty()) {
                 auto *menu = new QMenu(preview);
                 QPointer<TkvCustomerQueryLineReport> owner(&report);
                 for (const TkvDrillDownMenuItem &item : report.DrillDownMenu()) {
                     QAction *action = menu->addAction(item.Caption);
                     action->setObjectName(item.Name);
                     const QString name = item.Name;
                     QObject::connect(action, &QAction::triggered, menu, [owner, name] {
                         if (owner)
                             owner->DrillDownMenuClick(name);
                     });
                 }
                 preview->SetDrillDownMenu(menu);
             }
             if (!report.DesignTitle.isEmpty())
                 preview->SetModuleCaption(report.DesignTitle.first());
             preview->ShowModule();
             return preview;
         },
            [](QObject *preview) {
                if (auto *form = qobject_cast<reports::TfwModuleLReportPreview *>(preview))
                    form->CloseModule();
            }},
        "the customer reports' preview");
}

} // namespace talvo
