/*
 * Searches for what is still pending for the SII and sends it, with one list for invoices and
 * another for cash-basis payments and collections. The options form turns its date text into a
 * range, opens the list that Invoices() selects and calls its Fill, which copies the filters to
 * the list's engine and starts the search. Each list shows its engine's Pending dataset directly,
 * so searching and sending work on the rows on screen. The filters must be set before
 * SearchPending, and an invoice is identified by the key that SIIRowKey takes from the current
 * record.
 */
#include "tax/ui/kvLDG576.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>

#include "accounting/dmLDGFacturas.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/TaxIdVerification.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/CompanyParameters.h"
#include "tax/dmLDGSII.h"
#include "tax/kvLDGEnvioSII.h"
#include "tax/kvLDGEnvioSIIPagosYCobros.h"
#include "tax/ui/TaxWindowSupport.h"

namespace talvo::tax {

namespace {

const QString kDateNode = QStringLiteral("FechaRegistro");
const QString kBookNode = QStringLiteral("Libro");
const QString kKindNode = QStringLiteral("TipoComunicacion");
const QString kAgencyNode = QStringLiteral("EstadoHacienda");
const QString kDefaultDates = QStringLiteral("Hasta hace 4 días");
const QString kSearchPhase = QStringLiteral("Buscando Pendientes de Enviar");

// Appends the range directly to text, so text has to end with its own space, as in "... al SII del
// ". The two dates are joined by "..", the same form the date picker is given.
QString captionOf(const QString &text, const QDate &from, const QDate &to, bool testMode)
{
    QString caption = text + DateToStr(from) + QStringLiteral("..") + DateToStr(to);
    if (testMode)
        caption += TkvLDGBaseComunicacionSII::TestModeCaptionSuffix();
    return caption;
}

} // namespace

// ---- the invoices' list

void TkvLDG576L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Facturas Pendientes de Enviar al SII"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
    m_engine = new TkvLDGEnvioSII(this, nullptr, SessionContext());
    m_engine->Ask = WindowAsk();
    m_engine->Progress = &m_progress;
    // Holds the full invoice behind a list row. It is loaded on demand by selectInvoice for the
    // history and the tax number check, which need more than the row's key.
    m_invoice = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QString(), SessionConnection, SessionContext());
    dataset::DataSet *list = m_engine->Pending()->DataSet();
    SetSharedMaster(true);
    SetMainDataSet(list);
    SetGridDataSet(list);
    SetDefaultColumns(QStringLiteral("Libro;Fecha;Documento;Nombre;SII_Estado;SII_EstadoHacienda;Incidencia;"));
    PaintSIIList(*this);
    QMenu *nif = AddMenu(QStringLiteral("NIF"), QStringLiteral("NIFItem"));
    AddAction(QStringLiteral("Verificar NIF en Agencia Triburaria"), nif, 0, -1, QStringLiteral("VerificarNIFItem"),
        QStringLiteral("Ctrl+N"), [this](QAction *) { VerifyTaxId(); });
    QMenu *invoice = AddMenu(QStringLiteral("Factura"), QStringLiteral("FacturaItem"));
    AddAction(QStringLiteral("Visualizar"), invoice, 0, -1, QStringLiteral("VisualizarItem"), QString(),
        [this](QAction *) { ViewInvoice(); });
    AddMenuSeparator(invoice);
    AddAction(QStringLiteral("Histórico Envíos"), invoice, 0, -1, QStringLiteral("HistoricoItem"), QString(),
        [this](QAction *) { ShowHistory(); });
    QMenu *sii = AddMenu(QStringLiteral("SII"), QStringLiteral("SIIItem"));
    AddAction(QStringLiteral("Enviar"), sii, 0, -1, QStringLiteral("EnviarItem"), QStringLiteral("F10"),
        [this](QAction *) { Send(); });
}

void TkvLDG576L::Fill(int book, int kind, int agencyState, const QDate &from, const QDate &to)
{
    SetModuleCaption(
        captionOf(QStringLiteral("Facturas Pendientes de Enviar al SII del "), from, to, m_engine->IsTestMode()));
    // The three numbers are the positions chosen in the options' lists and go to the engine
    // unchanged, so the order of those lists has to agree with what the engine expects.
    m_engine->FilterBook = book;
    m_engine->FilterKind = kind;
    m_engine->FilterAgencyState = agencyState;
    m_engine->FilterFrom = from;
    m_engine->FilterTo = to;
    {
        // The block ends the progress run before the cursor is moved to the first row.
        TSIIProgressRun run(m_progress, 0, kSearchPhase);
        m_engine->SearchPending();
    }
    m_engine->Pending()->DataSet()->First();
}

void TkvLDG576L::Send()
{
    TfwHourglass hourglass;
    TSendGuard guard(*this);
    dataset::DataSet *list = m_engine->Pending()->DataSet();
    TfwBookmarkList *selected = Grid()->SelectedRows();
    if (selected && selected->Count() > 0) {
        // All keys are collected before sending starts: reading each one moves the list's cursor,
        // and SendSelected then depends on neither the cursor nor the bookmarks. Three marked rows
        // give three keys, in the order of the selection.
        QList<QVariantList> keys;
        for (int i = 0; i < selected->Count(); ++i) {
            list->GotoBookmark(dataset::Bookmark::fromText(selected->Items(i)));
            keys << SIIRowKey(list);
        }
        m_engine->SendSelected(keys);
        // With the selection cleared, the next F10 without new marks takes the other branch and
        // sends everything. If SendSelected throws, this line is not reached and the marks stay.
        selected->Clear();
    } else {
        m_engine->SendAll();
        list->First();
    }
}

// Reads the record under the cursor, so every caller first checks that the list is active and not
// empty.
QVariantList TkvLDG576L::currentKey() const
{
    return SIIRowKey(m_engine->Pending()->DataSet());
}

void TkvLDG576L::ViewInvoice()
{
    dataset::DataSet *list = m_engine->Pending()->DataSet();
    if (!list->Active() || list->IsEmpty())
        return;
    ShowSIIInvoiceCard(currentKey());
    m_engine->Pending()->RefreshCurrent();
}

// Loads the invoice of the current row, within the current company, into m_invoice. It has to run
// right before m_invoice is used, which would otherwise still hold the invoice of an earlier call.
void TkvLDG576L::selectInvoice()
{
    m_invoice->SelectByPKInCompanyOrRaise(CurrentCompany, currentKey());
}

void TkvLDG576L::ShowHistory()
{
    dataset::DataSet *list = m_engine->Pending()->DataSet();
    if (!list->Active() || list->IsEmpty())
        return;
    selectInvoice();
    ShowSIIInvoiceLog(m_invoice);
}

void TkvLDG576L::VerifyTaxId()
{
    dataset::DataSet *list = m_engine->Pending()->DataSet();
    if (!list->Active() || list->IsEmpty())
        return;
    selectInvoice();
    // The row is read again only when the check returns true; otherwise the list is left as it
    // was.
    if (VerifyTaxIdWithAgency(
            m_invoice->TipoNIF->AsInteger(), m_invoice->NIF->AsString(), m_invoice->Nombre->AsString(), true))
        m_engine->Pending()->RefreshCurrent();
}

// ---- the payments' and collections' list

void TkvLDG576PCL::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Pagos / Cobros Pendientes de Enviar al SII"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
    // A different class from the invoices' engine, told apart only by its namespace. Fill gives it
    // a book and dates, but no communication kind or agency state.
    m_engine = new cashbasis::TkvLDGEnvioSII(this, nullptr, SessionContext());
    m_engine->Ask = WindowAsk();
    m_engine->Progress = &m_progress;
    dataset::DataSet *list = m_engine->Pending()->DataSet();
    SetSharedMaster(true);
    SetMainDataSet(list);
    SetGridDataSet(list);
    SetDefaultColumns(QStringLiteral("Libro;Fecha;Documento;Nombre;Importe;Incidencia;"));
    PaintSIIList(*this);
    QMenu *sii = AddMenu(QStringLiteral("SII"), QStringLiteral("SIIItem"));
    AddAction(QStringLiteral("Enviar"), sii, 0, -1, QStringLiteral("EnviarItem"), QStringLiteral("F10"),
        [this](QAction *) { Send(); });
}

void TkvLDG576PCL::Fill(int book, const QDate &from, const QDate &to)
{
    SetModuleCaption(
        captionOf(QStringLiteral("Pagos / Cobros Pendientes de Enviar al SII del "), from, to, m_engine->IsTestMode()));
    m_engine->FilterBook = book;
    m_engine->FilterFrom = from;
    m_engine->FilterTo = to;
    {
        TSIIProgressRun run(m_progress, 0, kSearchPhase);
        m_engine->SearchPending();
    }
    m_engine->Pending()->DataSet()->First();
}

// Sends the whole list whatever is marked in the grid, unlike the invoices' list, which looks at
// the selection first.
void TkvLDG576PCL::Send()
{
    TfwHourglass hourglass;
    TSendGuard guard(*this);
    m_engine->SendAll();
    m_engine->Pending()->DataSet()->First();
}

// Only opens the card; the row is not read again afterwards, as it is in the invoices' list.
void TkvLDG576PCL::ViewInvoice()
{
    dataset::DataSet *list = m_engine->Pending()->DataSet();
    if (!list->Active() || list->IsEmpty())
        return;
    ShowSIIInvoiceCard(SIIRowKey(list));
}

// ---- the options

TkvLDG576::TkvLDG576(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvLDG576::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    // The virtual call gets the derived class's answer because it is made here. In the TkvLDG576
    // constructor it would give true even for TkvLDG576PC.
    SetModuleCaption(Invoices() ? QStringLiteral("Envío Facturas al SII")
                                : QStringLiteral("Envío Pagos/Cobros al SII (Criterio de Caja)"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *dates = sheet->AddNode(QStringLiteral("Fecha Registro"), kDateNode, ntString);
    dates->Items() = SIIDatePresets();
    dates->ButtonStyle = 1;
    dates->SetValue(kDefaultDates);
    // Captures nothing and works only through the node it is given, so it keeps no pointer to the
    // form.
    dates->OnButtonClick = [](TfwDataSheetNode *node) {
        TfwPickDateRangeForm picker;
        picker.setWindowTitle(QStringLiteral("Calendario"));
        try {
            // The text may be a relative preset such as kDefaultDates, so it is resolved with
            // today's date and the company's SII start date into the two fixed dates shown in the
            // picker.
            QDate from, to;
            ParseSIIDateRange(
                node->GetValue().toString(), from, to, QDate::currentDate(), kvRegistroEmpresaActiva().SII_FechaInicio);
            picker.SetRangeText(DateToStr(from) + QStringLiteral("..") + DateToStr(to));
        } catch (const MessageError &) {
            // A text that is no range opens the picker empty.
        }
        // A cancelled picker leaves the text as it was, including a relative preset.
        if (picker.Execute())
            node->SetValue(picker.GetRangeText());
    };
    TfwDataSheetNode *book = sheet->AddNode(QStringLiteral("Libro"), kBookNode, ntList);
    book->Items() = SIIBookChoices();
    book->SetValue(0);
    // These two nodes exist only in the invoices' window, so ListIndex may be asked for them only
    // there. Execute keeps to this by reading them in the TkvLDG576L branch alone.
    if (Invoices()) {
        TfwDataSheetNode *kind = sheet->AddNode(QStringLiteral("Tipo Comunicación"), kKindNode, ntList);
        kind->Items() = SIIKindChoices();
        kind->SetValue(0);
        TfwDataSheetNode *agency = sheet->AddNode(QStringLiteral("Estado Hacienda"), kAgencyNode, ntList);
        agency->Items() = SIIAgencyStateChoices();
        agency->SetValue(0);
    }
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Buscar"));
}

void TkvLDG576::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    // Of the values set in this form, only the date text is restored here, and it is also the only
    // one Execute stores.
    DataSheet()->FindNode(kDateNode)->SetValue(ReadString(kDateNode, kDefaultDates));
}

// Gives the position chosen in a list node, 0 being the first entry. The node must exist in the
// window at hand.
int TkvLDG576::ListIndex(const QString &node) const
{
    return DataSheet()->FindNode(node)->GetValue().toInt();
}

void TkvLDG576::Execute()
{
    CheckSIIActive(kvRegistroEmpresaActiva());
    // Runs before the dates are stored and the list is created, so an exception from it leaves
    // both undone. The payments' window skips it.
    if (Invoices())
        TLDGVerificarAsientosEnElBorradorConRegistroFactura(this, SessionConnection, int(CurrentCompany))
            .Execute(WindowAsk());
    const QString dates = DataSheet()->FindNode(kDateNode)->GetValue().toString();
    // The text itself is stored, not the dates it stands for, so a relative preset is resolved
    // again from the current day at the next run.
    WriteString(kDateNode, dates);
    QDate from, to;
    ParseSIIDateRange(dates, from, to, QDate::currentDate(), kvRegistroEmpresaActiva().SII_FechaInicio);
    TfwModuleForm *form = CreateModule(Invoices() ? QStringLiteral("TkvLDG576L") : QStringLiteral("TkvLDG576PCL"));
    ShowModuleModalOwned(form, [&] {
        {
            TfwHourglass hourglass;
            // The class of the created form decides which Fill is called, as the two take
            // different filters. The surrounding block ends the hourglass once the search is done.
            if (auto *invoices = qobject_cast<TkvLDG576L *>(form))
                invoices->Fill(ListIndex(kBookNode), ListIndex(kKindNode), ListIndex(kAgencyNode), from, to);
            else if (auto *payments = qobject_cast<TkvLDG576PCL *>(form))
                payments->Fill(ListIndex(kBookNode), from, to);
        }
    });
}

void RegisterSIISendWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvLDG576>(QStringLiteral("TkvLDG576"), menu("LDG576"));
    RegisterModuleClass<TkvLDG576PC>(QStringLiteral("TkvLDG576PC"), menu("LDG576PC"));
    // The lists open from their options only, with their rights.
    RegisterModuleClass<TkvLDG576L>(QStringLiteral("TkvLDG576L"), menu("LDG576"));
    // Goes with the code of its own options window, LDG576PC, and not with that of the invoices.
    RegisterModuleClass<TkvLDG576PCL>(QStringLiteral("TkvLDG576PCL"), menu("LDG576PC"));
}

} // namespace talvo::tax
