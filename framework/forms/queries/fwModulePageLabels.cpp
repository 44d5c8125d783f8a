/*
 * Provides two label windows on top of the shared page-report window, each with a foot for
 * choosing the view, previewing and printing. In both, Run reads the sheet into the report, calls
 * BeforeRunReport, and then RunReport turns away a job with no copies before handing over to the
 * base. The first window lists a copies line for each selected record, the second offers the
 * report's options beside a free text box. Building the sheet also collects the records, so
 * reading it back relies on the same record list still being in place. A completed printer run
 * closes the window, while a preview leaves it open.
 */
#include "framework/forms/queries/fwModulePageLabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/store/fwPageReportViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "framework/forms/ui/fwPanels.h"

namespace talvo {

namespace {

// Auto-default is off so that, inside a dialog, moving the focus to one of these buttons does not
// make it the default in place of "Imprimir". The Tag property does not drive the run: the click
// handlers pass their own number to Run.
QPushButton *labelFootButton(QWidget *parent, const QString &name, const QString &caption, int tag)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setProperty("Tag", tag);
    return button;
}

struct TLabelFoot {
    QPushButton *View;
    QPushButton *Start;
    QPushButton *Print;
};

// The labels windows' foot: "Vista" at the left, "&Visualizar" (tag 1) and
// "&Imprimir" (tag 0, the default) at the right; Enter on the sheet prints.
TLabelFoot addLabelFoot(QWidget *footPanel, TfwCustomDataSheet *sheet)
{
    // The cast is unchecked and relies on the base constructor giving the foot a horizontal
    // layout.
    auto *layout = static_cast<QHBoxLayout *>(footPanel->layout());
    TLabelFoot foot;
    foot.View = labelFootButton(footPanel, QStringLiteral("btnView"), QStringLiteral("Vista"), 0);
    foot.Start = labelFootButton(footPanel, QStringLiteral("btnStart"), QStringLiteral("&Visualizar"), 1);
    foot.Print = labelFootButton(footPanel, QStringLiteral("btnPrint"), QStringLiteral("&Imprimir"), 0);
    foot.Print->setDefault(true);
    layout->addWidget(foot.View);
    layout->addStretch(1);
    layout->addWidget(foot.Start);
    layout->addWidget(foot.Print);
    // The button pointer is captured by value because `foot` is a local that is gone when the key
    // arrives. The key is blanked before the click, so the sheet gets a null character back
    // instead of Enter.
    sheet->OnKeyPress = [print = foot.Print](TfwCustomDataSheet *, QChar &key) {
        if (key == u'\r') {
            key = QChar();
            print->click();
        }
    };
    return foot;
}

// BuildSheet creates the group under this name and ReadSheet looks it up again, so both must use
// the same text.
const QString &masterNodeName()
{
    static const QString name = QStringLiteral("__MasterNode");
    return name;
}

} // namespace

// ---- labels

TfwModulePageLabels::TfwModulePageLabels(QWidget *owner, bool embedded, QObject *master)
    : TfwCustomPageReportForm(owner, embedded, master)
{
    Sheet()->SetCaptionWidth(300);
    const TLabelFoot foot = addLabelFoot(FootPanel(), Sheet());
    m_btnView = foot.View;
    m_btnStart = foot.Start;
    m_btnPrint = foot.Print;
    connect(m_btnStart, &QPushButton::clicked, this, [this] { guarded([this] { Run(1); }); });
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { guarded([this] { Run(0); }); });
    connect(m_btnView, &QPushButton::clicked, this, [this] { popupAtRight(ViewMenu(), m_btnView); });
}

TfwModulePageLabels::~TfwModulePageLabels() = default;

// The base passes this one result to both the storing and the restoring of user values, which
// keeps the two in step.
TfwPageReportUserValues TfwModulePageLabels::KeptUserValues() const
{
    return {false, false, false};
}

// Runs after the user's stored values are restored and before the sheet is rebuilt, so the 1 set
// here replaces a restored value and is what the sheet shows. The first option whose caption
// matches, ignoring case, is taken; without a match nothing changes.
void TfwModulePageLabels::AfterLoadView()
{
    if (!Report())
        return;
    // Option names are identifiers: the report's own name of it is not known here.
    TfwInputFields &options = Report()->Options();
    const QString caption = QString::fromUtf8(kLabelStartOption);
    for (int i = 0; i < options.Count(); ++i) {
        TfwInputField *option = options.GetItem(i);
        if (option->Caption().compare(caption, Qt::CaseInsensitive) == 0) {
            option->SetValue(1);
            return;
        }
    }
}

void TfwModulePageLabels::BuildSheet()
{
    if (!Report())
        return;
    // The opener's filters go into the report; the window shows none.
    FillSourceFilterNodes(Sheet(), Report()->GetSources(), Report()->Filters(), PresetFilters());
    // Empties the sheet of what the filter fill put there. It has to come before the base call,
    // which adds the view node that must remain.
    Sheet()->Clear();
    TfwCustomPageReportForm::BuildSheet();
    TfwDataSheetNode *master = Sheet()->AddNode(QStringLiteral("Imprimir Etiquetas de"), masterNodeName(), ntGroup);
    // Collecting follows the filter fill because the preset filters must already be in the report
    // when the records are gathered.
    Report()->CollectRecords();
    Report()->SetPrintCollected(true);
    TfwRecordToPrintCollection &records = Report()->RecordsToPrint();
    for (int i = 0; i < records.Count(); ++i) {
        const TfwRecordToPrint *record = records.GetItem(i);
        if (!record->Selected())
            continue;
        // The line gets an empty name, so ReadSheet can find it only by its position under the
        // group.
        TfwDataSheetNode *line = Sheet()->AddChildNode(master, record->Description.toString(), ntInteger, QString());
        line->SetValue(record->Copies());
    }
    FillOptionNodes(Sheet(), Report()->Options());
}

void TfwModulePageLabels::ReadSheet()
{
    if (!Report())
        return;
    // Without the group, as before the first build, the copies in the report stay as they are.
    if (TfwDataSheetNode *master = Sheet()->FindNode(masterNodeName())) {
        // Lines stand for the selected records only, in their order.
        TfwRecordToPrintCollection &records = Report()->RecordsToPrint();
        int line = 0;
        for (int i = 0; i < records.Count() && line < master->ChildCount(); ++i) {
            TfwRecordToPrint *record = records.GetItem(i);
            if (!record->Selected())
                continue;
            record->SetCopies(master->Child(line)->AsInteger());
            ++line;
        }
    }
    ReadOptionNodes(Sheet());
}

// Expects a report, which Run has checked, and copies already read from the sheet. Records with 2
// and 3 copies give a total of 5, and that total decides whether there is anything to print and
// what is asked.
bool TfwModulePageLabels::RunReport()
{
    const int labels = Report()->RecordsToPrint().TotalCopies();
    if (labels == 0)
        RaiseStop(QString::fromUtf8(kNothingToPrint));
    // An empty text means this number of labels needs no confirmation. Answering no returns false,
    // which Run treats as not printed.
    const QString question = LabelConfirmText(labels);
    if (!question.isEmpty() && !ConfirmYes(question))
        return false;
    return TfwCustomPageReportForm::RunReport();
}

void TfwModulePageLabels::Run(int tag)
{
    if (!Report())
        return;
    // ReadSheet has to come before RunReport, because the total checked there is summed from the
    // copies typed on the sheet.
    Sheet()->setFocus();
    m_output = PageReportOutputOfTag(tag, false);
    ReadSheet();
    BeforeRunReport();
    // Only a print that ran closes the window: a refused one keeps the copies typed.
    if (RunReport() && m_output == proPrinter)
        closeAfterPrint();
}

// ---- free labels

TfwModulePrintFreeLabel::TfwModulePrintFreeLabel(QWidget *owner, bool embedded, QObject *master)
    : TfwCustomPageReportForm(owner, embedded, master)
{
    Sheet()->SetCaptionWidth(160);
    // Relies on the base giving the sheet panel a vertical layout; the line and the text box are
    // appended below the sheet in it.
    auto *sheetLayout = static_cast<QVBoxLayout *>(SheetPanel()->layout());
    auto *shape3 = new TfwShape(SheetPanel());
    shape3->setObjectName(QStringLiteral("Shape3"));
    shape3->setFrameShape(QFrame::HLine);
    sheetLayout->addWidget(shape3);
    m_editablePanel = new QWidget(SheetPanel());
    m_editablePanel->setObjectName(QStringLiteral("EditablePanel"));
    auto *editLayout = new QVBoxLayout(m_editablePanel);
    editLayout->setContentsMargins(4, 4, 4, 4);
    auto *label = new QLabel(QStringLiteral("Texto en Etiqueta:"), m_editablePanel);
    label->setObjectName(QStringLiteral("lblMemoLabel"));
    m_memoLabel = new QPlainTextEdit(m_editablePanel);
    m_memoLabel->setObjectName(QStringLiteral("MemoLabel"));
    editLayout->addWidget(label);
    editLayout->addWidget(m_memoLabel, 1);
    sheetLayout->addWidget(m_editablePanel);

    const TLabelFoot foot = addLabelFoot(FootPanel(), Sheet());
    m_btnView = foot.View;
    m_btnStart = foot.Start;
    m_btnPrint = foot.Print;
    connect(m_btnStart, &QPushButton::clicked, this, [this] { guarded([this] { Run(1); }); });
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { guarded([this] { Run(0); }); });
    connect(m_btnView, &QPushButton::clicked, this, [this] { popupAtRight(ViewMenu(), m_btnView); });
}

TfwModulePrintFreeLabel::~TfwModulePrintFreeLabel() = default;

TfwPageReportUserValues TfwModulePrintFreeLabel::KeptUserValues() const
{
    return {false, false, false};
}

// The view node is added even without a report. Records are collected again on each rebuild, for
// example after a view switch, and they get no lines of their own here.
void TfwModulePrintFreeLabel::BuildSheet()
{
    TfwCustomPageReportForm::BuildSheet();
    if (!Report())
        return;
    Report()->CollectRecords();
    Report()->SetPrintCollected(true);
    FillOptionNodes(Sheet(), Report()->Options());
}

void TfwModulePrintFreeLabel::ReadSheet()
{
    ReadOptionNodes(Sheet());
}

// The total is checked after BeforeRunReport, so labels that a subclass collects in that hook are
// counted.
bool TfwModulePrintFreeLabel::RunReport()
{
    if (Report()->RecordsToPrint().TotalCopies() == 0)
        RaiseStop(QString::fromUtf8(kNothingToPrint));
    return TfwCustomPageReportForm::RunReport();
}

void TfwModulePrintFreeLabel::Run(int tag)
{
    if (!Report())
        return;
    Sheet()->setFocus();
    m_output = PageReportOutputOfTag(tag, false);
    ReadSheet();
    BeforeRunReport();
    // The report's own output is tested here; the base RunReport set it from m_output before
    // executing. A false result, such as a cancelled printer choice, keeps the window and its
    // text.
    if (RunReport() && Report()->Output() == proPrinter)
        closeAfterPrint();
}

} // namespace talvo
