/*
 * Builds a window with a parameter sheet above a row of buttons and turns a press into one run of
 * Execute. SetButtonsKind decides which buttons show, and Enter in the sheet clicks one of them in
 * code. btnStartClick commits the edit and maps the button's tag to the output kind before Execute
 * runs, so a descendant finds both up to date. SelectPrinter opens a device and keeps it until
 * TakeChosenPrinter hands it over.
 */
#include "reports/ui/fwModulOptions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwPanels.h"
#include "platform/pagedevice/PageDevice.h"
#include "platform/print/Printers.h"

namespace talvo::reports {

namespace {
const QString kOptionsSheetWidth = QStringLiteral("DataSheetWidth");
const QString kOptionsPrinterName = QStringLiteral("PrinterName");
// Name of the dynamic property with the number that btnStartClick turns into the output kind.
const char *const kButtonTag = "tag";
} // namespace

TfwModuleOptionsForm::TfwModuleOptionsForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
    // The base window's bar gives way to the m_buttonPanel built below.
    BottomBar()->hide();
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *shape = new QFrame(ClientArea());
    shape->setObjectName(QStringLiteral("TopShape"));
    shape->setFrameShape(QFrame::HLine);
    shape->setFrameShadow(QFrame::Plain);
    layout->addWidget(shape);

    auto *background = new QFrame(ClientArea());
    background->setObjectName(QStringLiteral("BackPanel"));
    auto *backLayout = new QVBoxLayout(background);
    backLayout->setContentsMargins(0, 0, 0, 0);
    m_sheetPanel = new QFrame(background);
    m_sheetPanel->setObjectName(QStringLiteral("DataSheetPanel"));
    backLayout->addWidget(m_sheetPanel);
    layout->addWidget(background, 1);

    auto *sheetLayout = new QVBoxLayout(m_sheetPanel);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new TfwDataSheet(m_sheetPanel);
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_sheet->SetColor(Qt::white);
    m_sheet->SetFixedFont(m_sheet->font());
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    m_sheet->SetCaptionWidth(220);
    m_sheet->SetSheetOptions(soSeparator | soTreeLines | soButtons | soIndentTop);
    // Enter is consumed by blanking the key; other keys pass through. In Qt, click() works on a
    // hidden button but does nothing on a disabled one, so disabling the button is what stops
    // Enter from running the window.
    m_sheet->OnKeyPress = [this](TfwCustomDataSheet *, QChar &key) {
        if (key != u'\r')
            return;
        key = QChar();
        // A hidden "Aceptar" still runs the window: Enter is how process windows start.
        if (m_buttonsKind == bkPrint)
            m_btnPrint->click();
        else
            m_btnOk->click();
    };
    sheetLayout->addWidget(m_sheet);

    m_buttonPanel = new QFrame(ClientArea());
    m_buttonPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto *bar = new QHBoxLayout(m_buttonPanel);
    bar->setContentsMargins(6, 4, 0, 4);
    m_btnUser = addButton(QStringLiteral("btnUser"), QString(), 1);
    bar->addWidget(m_btnUser);
    bar->addStretch(1);
    m_btnOk = addButton(QStringLiteral("btnOk"), QStringLiteral("Aceptar"), 1);
    m_btnStart = addButton(QStringLiteral("btnStart"), QStringLiteral("&Iniciar"), 1);
    m_btnXML = addButton(QStringLiteral("btnXML"), QStringLiteral("Factura e"), 3);
    m_btnPDF = addButton(QStringLiteral("btnPDF"), QStringLiteral("&PDF"), 2);
    m_btnView = addButton(QStringLiteral("btnView"), QStringLiteral("&Visualizar"), 1);
    m_btnPrint = addButton(QStringLiteral("btnPrint"), QStringLiteral("&Imprimir"), 0);
    m_btnCancel = addButton(QStringLiteral("btnCancel"), QStringLiteral("Cancelar"), 1);
    for (QPushButton *b : {m_btnOk, m_btnStart, m_btnXML, m_btnPDF, m_btnView, m_btnPrint, m_btnCancel})
        bar->addWidget(b);
    m_btnPrint->setDefault(true);
    for (QPushButton *b : {m_btnOk, m_btnCancel, m_btnStart, m_btnUser, m_btnXML, m_btnPDF})
        b->hide();
    auto *grip = new TSizeGripPanel(m_buttonPanel);
    grip->setObjectName(QStringLiteral("SizeGrip"));
    grip->setFixedWidth(15);
    bar->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addWidget(m_buttonPanel);

    // These buttons share one handler and differ only in their tag; btnCancel and btnUser have
    // handlers of their own.
    for (QPushButton *b : {m_btnOk, m_btnStart, m_btnPrint, m_btnView, m_btnXML, m_btnPDF})
        connect(b, &QPushButton::clicked, this, [this, b] { btnStartClick(b); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(m_btnUser, &QPushButton::clicked, this, [this] { btnUserClick(m_btnUser); });

    QMenu *module = AddMenu(QStringLiteral("&Módulo"), QStringLiteral("ModuleMenuItem"));
    // The pointer is kept because HandleAction recognises the entry by comparing with it.
    m_actProperties = AddAction(QStringLiteral("Propiedades"), module, 0, -1, QStringLiteral("actProperties"),
        QString(), [this](QAction *action) { HandleAction(action); });
}

// Defined here and not in the header, because unique_ptr needs the complete TPageDevice to delete
// m_chosenPrinter.
TfwModuleOptionsForm::~TfwModuleOptionsForm() = default;

// Creates a button as a child of m_buttonPanel, which must already exist. Auto-default is off, so
// focus alone does not turn a button into the default one.
QPushButton *TfwModuleOptionsForm::addButton(const QString &name, const QString &caption, int tag)
{
    auto *button = new QPushButton(caption, m_buttonPanel);
    button->setObjectName(name);
    button->setProperty(kButtonTag, tag);
    button->setAutoDefault(false);
    return button;
}

void TfwModuleOptionsForm::SetButtonsKind(int kind)
{
    // Any value other than bkDialog or bkPrint becomes bkProcess.
    m_buttonsKind = TfwOptionsButtonsKind(kind == bkDialog || kind == bkPrint ? kind : bkProcess);
    // "Factura e" and the user's button are the descendant's to show.
    switch (m_buttonsKind) {
    case bkDialog:
        m_btnOk->show();
        m_btnCancel->show();
        for (QPushButton *b : {m_btnStart, m_btnPrint, m_btnView, m_btnPDF})
            b->hide();
        break;
    case bkPrint:
        for (QPushButton *b : {m_btnPrint, m_btnView, m_btnPDF, m_btnCancel})
            b->show();
        m_btnStart->hide();
        m_btnOk->hide();
        break;
    // bkProcess hides Cancel as well, so of the buttons handled here only btnStart remains.
    default:
        m_btnStart->show();
        for (QPushButton *b : {m_btnOk, m_btnCancel, m_btnPrint, m_btnView, m_btnPDF})
            b->hide();
        break;
    }
}

void TfwModuleOptionsForm::btnStartClick(QPushButton *button)
{
    // Leaving the editor commits the value being typed.
    m_sheet->CommitEdit();
    m_sheet->setFocus();
    // Set before the run, so that Execute finds it in OutputKind. A null button counts as tag 1,
    // the tag that btnOk, btnStart and btnView carry.
    m_outputKind = OptionsOutputKindOfTag(button ? button->property(kButtonTag).toInt() : 1);
    // Caught here because this runs from a clicked signal, and Qt does not support exceptions
    // thrown out of a slot into its event loop.
    try {
        RunExecute();
    } catch (...) {
        HandleApplicationException();
    }
}

void TfwModuleOptionsForm::RunExecute()
{
    // The guard lives exactly as long as the Execute call. It also goes out of scope when Execute
    // throws, before btnStartClick handles the error.
    TfwHourglass hourglass;
    Execute();
}

void TfwModuleOptionsForm::btnCancelClick()
{
    CloseWithResult(mrCancel);
}

void TfwModuleOptionsForm::btnUserClick(QObject *sender)
{
    DoUserButtonClick(sender);
}

void TfwModuleOptionsForm::HandleAction(QAction *action)
{
    TfwModuleStoreForm::HandleAction(action);
    if (action == m_actProperties)
        ShowProperties();
}

void TfwModuleOptionsForm::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    // The sheet's present width is the fallback, 220 from the constructor unless something changed
    // it. The result is remembered so that SaveUserData can tell whether the width moved.
    m_captionWidth = ReadInteger(kOptionsSheetWidth, m_sheet->CaptionWidth());
    m_sheet->SetCaptionWidth(m_captionWidth);
}

void TfwModuleOptionsForm::SaveUserData()
{
    TfwModuleStoreForm::SaveUserData();
    // Written only on a difference: loaded as 220 and still 220 stores nothing. If LoadUserData
    // never ran, m_captionWidth is still -1 and the width is stored.
    if (m_sheet->CaptionWidth() != m_captionWidth)
        WriteInteger(kOptionsSheetWidth, m_sheet->CaptionWidth());
}

void TfwModuleOptionsForm::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    try {
        m_sheet->setFocus();
        // An empty sheet has no first node to select.
        if (m_sheet->RowCount() > 0)
            m_sheet->SelectNode(m_sheet->RowNode(0));
    } catch (...) { // an empty or rebuilding sheet keeps whatever it shows
    }
}

void TfwModuleOptionsForm::PrinterSetup()
{
    try {
        TPrinterRequest request;
        request.parent = this;
        request.copies = Copies;
        // A negative index means the printer is not found, and the request then goes out without a
        // name.
        request.printerName = PrinterIndexOf(m_printerName) >= 0 ? m_printerName : QString();
        CreatePrinterDevice(request);
    } catch (...) { // the set-up dialog only adjusts the printer; nothing to report
    }
}

bool TfwModuleOptionsForm::SelectPrinter()
{
    TfwHourglass hourglass;
    m_printerName = ReadString(kOptionsPrinterName, QString());
    TPrinterRequest request;
    request.ask = true;
    request.parent = this;
    request.copies = Copies;
    // A printer no longer installed leaves the dialog on the default one.
    if (!m_printerName.isEmpty() && PrinterIndexOf(m_printerName) >= 0)
        request.printerName = m_printerName;
    std::unique_ptr<TPageDevice> device;
    {
        // The inner block limits the normal cursor to the time the dialog is open; after it the
        // hourglass from above applies again.
        TfwNormalCursorWhileAsking asking;
        device = CreatePrinterDevice(request);
    }
    // Without a device, Copies, the stored name and a device from an earlier call stay as they
    // were. m_printerName has by then been reloaded from the user's data.
    if (!device)
        return false;
    // Name and copies are read back from the device, since the user may have changed in the dialog
    // what the request proposed.
    m_printerName = device->targetName();
    Copies = device->copies();
    WriteString(kOptionsPrinterName, m_printerName);
    // Frees a device from an earlier call that was not taken.
    m_chosenPrinter = std::move(device);
    return true;
}

std::unique_ptr<TPageDevice> TfwModuleOptionsForm::TakeChosenPrinter()
{
    // Ownership moves to the caller, so a second call without another successful SelectPrinter in
    // between returns null.
    return std::move(m_chosenPrinter);
}

// AskPDFOptions, SendDocumentByEmail and SignPDFWithCompanyCertificate live
// with the PDF options windows (fwPDFOptions.cpp).

} // namespace talvo::reports
