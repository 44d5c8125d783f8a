/*
 * Reconciles a range of months of one year with the SII and lists the outcome. The options form
 * checks the year and the period, stores the choices and calls the list's Run, which has
 * ReconcileMonths fill an in-memory dataset that the grid shows. The tabs only switch a filter on
 * that dataset. When a month fails, Run still adds the tab of unreconciled rows and rethrows, and
 * Execute shows the message first and then the list with the rows gathered so far.
 */
#include "tax/ui/kvLDG577.h"

#include <QAction>
#include <QDate>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/ETalvoImagenes.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/kvLDGConciliacionSII.h"
#include "tax/ui/TaxWindowSupport.h"

namespace talvo::tax {

namespace {

const QString kReconcileYearNode = QStringLiteral("Ejercicio");
const QString kReconcilePeriodNode = QStringLiteral("Periodo");
const QString kReconcileBookNode = QStringLiteral("Libro");
const QString kReconcileDefaultPeriod = QStringLiteral("01");

// Pads to two digits, so 3 becomes "03", the form used in the period texts and in the caption.
QString monthText(int month)
{
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

// ---- the list

void TkvLDG577L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Resultado de la Conciliación de Facturas con el Sistema SII"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
    m_engine = new TkvLDGConciliacionSII(this, nullptr, SessionContext());
    m_engine->Progress = &m_progress;
    m_invoice = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QString(), SessionConnection, SessionContext());
    m_results = TfwMemoryDataComponent::Create<TdcFacturasConciliacionSII>(this, QStringLiteral("ConciliacionFrasSII"));
    m_images = new TFrmETalvoImagenes(this);
    dataset::DataSet *list = m_results->DataSet();
    // Opened before it is attached to the window; Run later passes it on to be filled.
    list->Open();
    SetSharedMaster(true);
    SetMainDataSet(list);
    SetGridDataSet(list);
    SetDefaultColumns(QStringLiteral(
        "Libro;Fecha;Documento;Nombre;SII_Estado;SII_EstadoHacienda;Conciliada;EstadoCuadre;Incidencia;"));
    PaintSIIList(*this, m_images);

    m_tabs = new QTabBar(ClientArea());
    m_tabs->setObjectName(QStringLiteral("TabSet"));
    // Added before the signal is connected: QTabBar emits currentChanged when its first tab
    // becomes current, and tabChanged would otherwise run in the middle of the set-up.
    m_tabs->addTab(QStringLiteral(" Todas "));
    // Position 0 puts the tabs above whatever the layout already holds.
    if (auto *layout = qobject_cast<QVBoxLayout *>(ClientArea()->layout()))
        layout->insertWidget(0, m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { tabChanged(index); });

    QMenu *invoice = AddMenu(QStringLiteral("Factura"), QStringLiteral("FacturaItem"));
    AddAction(QStringLiteral("Visualizar"), invoice, 0, -1, QStringLiteral("VisualizarItem"), QString(),
        [this](QAction *) { ViewInvoice(); });
    AddMenuSeparator(invoice);
    AddAction(QStringLiteral("Histórico Envios"), invoice, 0, -1, QStringLiteral("HistoricoItem"), QString(),
        [this](QAction *) { ShowHistory(); });
}

void TkvLDG577L::Run(int year, int first, int bookPosition, int last)
{
    QString caption = QStringLiteral("Resultado de la Conciliación de Facturas con el Sistema SII - ")
        + QString::number(year) + QStringLiteral(" - Periodo: ") + monthText(first) + QStringLiteral("..")
        + monthText(last);
    if (m_engine->IsTestMode())
        caption += TkvLDGBaseComunicacionSII::TestModeCaptionSuffix();
    SetModuleCaption(caption);
    // Returning to the first tab comes before the removal and the new run. If the second tab was
    // current, this triggers tabChanged(0), which takes the filter off before the dataset is
    // filled again.
    m_tabs->setCurrentIndex(0);
    while (m_tabs->count() > 1)
        m_tabs->removeTab(1);
    int pending = 0;
    try {
        pending = ReconcileMonths(*m_engine, year, first, last, bookPosition, *m_results->DataSet());
    } catch (...) {
        // The rows of the months reconciled before the failure stay listed.
        showPendingTab(PositionOnFirstUnreconciled(*m_results->DataSet()));
        // Passed on so that Execute can show the message; the tab with the count is already in
        // place by then.
        throw;
    }
    showPendingTab(pending);
}

// Run removes all tabs but the first, so this one gets index 1, which tabChanged treats as
// filtered. It is added even for a count of 0 and then reads "No Conciliadas (0)".
void TkvLDG577L::showPendingTab(int pending)
{
    m_tabs->addTab(QStringLiteral(" No Conciliadas (") + QString::number(pending) + QStringLiteral(") "));
}

void TkvLDG577L::tabChanged(int index)
{
    dataset::DataSet *list = m_results->DataSet();
    // The filter text is set before the filter is switched on. Index 0 shows every row again, and
    // in both cases the cursor goes to the first row, since the earlier one may no longer be
    // visible.
    if (index > 0) {
        list->setFilter(QStringLiteral("Conciliada <> 1"));
        list->setFiltered(true);
    } else {
        list->setFiltered(false);
    }
    list->First();
}

void TkvLDG577L::ViewInvoice()
{
    dataset::DataSet *list = m_results->DataSet();
    // A record only the agency holds has no invoice to show.
    if (!list->Active() || list->IsEmpty() || list->FieldByName(QStringLiteral("Numero"))->IsNull())
        return;
    ShowSIIInvoiceCard(SIIRowKey(list));
}

void TkvLDG577L::ShowHistory()
{
    dataset::DataSet *list = m_results->DataSet();
    if (!list->Active() || list->IsEmpty())
        return;
    // Loaded anew on each call, because the log is shown for the invoice m_invoice holds.
    m_invoice->SelectByPKInCompanyOrRaise(CurrentCompany, SIIRowKey(list));
    ShowSIIInvoiceLog(m_invoice);
}

// ---- the options

TkvLDG577::TkvLDG577(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvLDG577::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Conciliar y Cuadre Facturas con SII"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *year = sheet->AddNode(QStringLiteral("Ejercicio"), kReconcileYearNode, ntInteger);
    year->SetValue(QDate::currentDate().year());
    TfwDataSheetNode *period = sheet->AddNode(QStringLiteral("Periodo"), kReconcilePeriodNode, ntString);
    QStringList periods;
    for (int month = 1; month <= 12; ++month)
        periods << monthText(month);
    // Quarters and the whole year follow the twelve single months, written as first and last month
    // joined by "..". The node keeps the text, which Execute gives to ParseMonthRange.
    periods << QStringLiteral("01..03") << QStringLiteral("04..06") << QStringLiteral("07..09")
            << QStringLiteral("10..12") << QStringLiteral("01..12");
    period->Items() = periods;
    period->SetValue(kReconcileDefaultPeriod);
    TfwDataSheetNode *book = sheet->AddNode(QStringLiteral("Libro"), kReconcileBookNode, ntList);
    // The order matters, because the position is the value that is stored and passed to Run: 0 for
    // all, 1 for received and 2 for issued. A new entry also needs a higher limit in LoadUserData.
    book->Items() = QStringList {QStringLiteral("Todos"), QStringLiteral("Recibidas"), QStringLiteral("Emitidas")};
    book->SetValue(0);
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Conciliar"));
}

void TkvLDG577::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    TfwDataSheet *sheet = DataSheet();
    sheet->FindNode(kReconcileYearNode)->SetValue(ReadInteger(kReconcileYearNode, QDate::currentDate().year()));
    sheet->FindNode(kReconcilePeriodNode)->SetValue(ReadString(kReconcilePeriodNode, kReconcileDefaultPeriod));
    // Keeps a stored position within the three entries of the list: 5 becomes 2 and -1 becomes 0.
    sheet->FindNode(kReconcileBookNode)->SetValue(qBound(0, ReadInteger(kReconcileBookNode, 0), 2));
}

void TkvLDG577::Execute()
{
    TfwDataSheet *sheet = DataSheet();
    const int year = sheet->FindNode(kReconcileYearNode)->GetValue().toInt();
    if (year < 1)
        RaiseStop(QStringLiteral("Debe Introducir un Ejercicio"));
    const QString period = sheet->FindNode(kReconcilePeriodNode)->GetValue().toString();
    // The starting values span the whole year until ParseMonthRange is given both along with the
    // text.
    int first = 1;
    int last = 12;
    ParseMonthRange(period, first, last);
    const int book = sheet->FindNode(kReconcileBookNode)->GetValue().toInt();
    // Stored after the year and the period have been checked, so an exception above leaves the
    // earlier choices in place.
    WriteInteger(kReconcileBookNode, book);
    WriteInteger(kReconcileYearNode, year);
    WriteString(kReconcilePeriodNode, period);
    auto *list = static_cast<TkvLDG577L *>(CreateModule(QStringLiteral("TkvLDG577L")));
    // The list is freed by hand on both ways out: here after the modal window closes, and in the
    // catch before the exception is passed on.
    try {
        // Declared outside the block so that the message is shown after the hourglass has ended.
        QString failure;
        {
            TfwHourglass hourglass;
            // Only a MessageError is held back for display. Any other exception reaches the outer
            // catch, which frees the list without showing it.
            try {
                list->Run(year, first, book, last);
            } catch (const MessageError &e) {
                // A failed month (the library's text) ends the run; what was
                // gathered before it is still shown.
                failure = e.message();
            }
        }
        if (!failure.isEmpty())
            ShowError(failure);
        list->ShowModuleModal();
    } catch (...) {
        list->Free();
        throw;
    }
    list->Free();
}

void RegisterSIIReconciliationWindows()
{
    const TfwModuleAccessRule rule {TfwModuleAccess::Catalogue, QStringLiteral("LDG577"), {}};
    RegisterModuleClass<TkvLDG577>(QStringLiteral("TkvLDG577"), rule);
    // The list opens from its options only, with their rights.
    RegisterModuleClass<TkvLDG577L>(QStringLiteral("TkvLDG577L"), rule);
}

} // namespace talvo::tax
