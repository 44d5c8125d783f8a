/*
 * Lets the user pick delivery notes and moves the ticked ones to history. BuildQuery derives the
 * run query from the user's design, limits it to notes with an Estado below 3 and joins in their
 * totals. ProcessSelected goes on only when the confirmation option is set, and MoveToHistory then
 * collects numbers and states, asks whatever question those states call for and hands the numbers
 * to the free function of the same name.
 */
#include "sales/ui/kvVE392.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "sales/DeliveryNoteHistory.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

namespace {

const QString kVE392Notes = QStringLiteral("AlbaranesVentasCab");
const QString kVE392Confirm = QStringLiteral("Confirma");
const QString kVE392Totals = QStringLiteral("TOTALES");

// The progress window for the life of the move.
class TMoveToHistoryProgress final {
public:
    explicit TMoveToHistoryProgress(int steps)
    {
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        bar.BeginProcess();
        bar.BeginProgress(steps);
    }
    // Closing in the destructor ends the process display even when the move throws.
    ~TMoveToHistoryProgress() { TfwModuleStatusBar::Instance().EndProcess(); }
    // A copy would call EndProcess a second time, so copying is ruled out.
    TMoveToHistoryProgress(const TMoveToHistoryProgress &) = delete;
    TMoveToHistoryProgress &operator=(const TMoveToHistoryProgress &) = delete;
};

// With 2 decimals the result is "#,##0.00"; with 0 or fewer it is "#,##0", without the point.
QString companyMoneyFormat()
{
    const int decimals = kvRegistroEmpresaActiva().Decimales;
    return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0') : QStringLiteral("#,##0");
}

} // namespace

TkvVE392::TkvVE392(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

void TkvVE392::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Pasar Albaranes a Histórico"));
    HasFinishPage = true;
    TfwConnection *connection = SessionConnection;
    m_notes = TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, kVE392Notes, connection, SessionContext());
    m_notes->KeepChangeTime = true;
    DesignMaker()->Sources().Add(m_notes, kVE392Notes);
    DesignMaker()->SetConnection(connection);
    RunMaker()->SetConnection(connection);
    // Defaults only for a design without columns; one that has them keeps its own filters and
    // order as well.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "FraCliente", "Nombre", "Estado", "NumFactura"})
            DesignMaker()->Cols().Add(kVE392Notes, QString::fromLatin1(f));
        for (const char *f : {"Numero", "Fecha", "FraCliente", "Estado"})
            DesignMaker()->Filters().Add(kVE392Notes, QString::fromLatin1(f));
        DesignMaker()->Order().Add(kVE392Notes, QStringLiteral("Numero"));
    }
    FinishOptions()->Add(kVE392Confirm, kVE392Confirm, TfwInputField::vtBoolean)->SetValue(false);
}

// An option that is not found counts as not confirmed, so nothing is moved.
bool TkvVE392::Confirmed() const
{
    const TfwInputField *field = FinishOptions()->FindField(kVE392Confirm);
    return field && field->GetValue().toBool();
}

void TkvVE392::SetConfirmed(bool on)
{
    if (TfwInputField *field = FinishOptions()->FindField(kVE392Confirm))
        field->SetValue(on);
}

// Restored values could bring back an earlier tick, so the user has to confirm each time anew.
void TkvVE392::UserValuesRestored()
{
    SetConfirmed(false);
}

void TkvVE392::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    // Not in history yet.
    run->Filters().Add(kVE392Notes, QStringLiteral("Estado"))->Expression = QStringLiteral("<3");
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // MoveToHistory reads these two from the query, so they are added when the user's design
    // leaves them out, and not twice when it has them.
    for (const char *f : {"Numero", "Estado"})
        if (!run->Cols().Find(kVE392Notes, QString::fromLatin1(f)))
            run->Cols().Add(kVE392Notes, QString::fromLatin1(f));
    const QString money = companyMoneyFormat();
    const struct {
        const char *name;
        const char *label;
    } totals[] = {{"SumaImportes", "Suma Importes"}, {"SumaImportesConIVA", "Suma Importes con IVA"},
        {"SumaSuplidos", "Suma Suplidos"}, {"SumaCostes", "Suma Costes"}};
    for (const auto &t : totals)
        run->Cols()
            .AddLabeled(
                kVE392Totals, QString::fromLatin1(t.name), FilterFieldType::Currency, QString::fromUtf8(t.label))
            ->DisplayFormat
            = money;
    run->Cols().AddLabeled(
        kVE392Totals, QStringLiteral("Lineas"), FilterFieldType::Integer, QStringLiteral("Nº de Líneas"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_notes);
    // The totals join is written straight after the notes' table.
    const QString from = DeliveryNoteHistoryFrom(CurrentCompany);
    // The text has to start with the notes' table name and one separator: mid drops those 18 + 1
    // characters and keeps the join that follows.
    TfwQueryJoin *join = run->Joins().AddSQLDirect(from.mid(kVE392Notes.size() + 1));
    join->LeftTable = kVE392Notes;
    run->PrepareQuery(true);
    run->Open();
}

void TkvVE392::ShowDetail()
{
    TfwQuery *q = RunMaker()->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    const QVariant key = q->FieldByName(QStringLiteral("Numero"))->Value();
    // Opened modally or as a lookup, the window returns the note's number as its result and
    // closes; otherwise it stays open and the note's own window comes up.
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->ResultValue = key;
        Link()->SetResultKind(QStringLiteral("PK"));
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvVE302"), key);
}

void TkvVE392::ProcessSelected()
{
    if (Confirmed())
        MoveToHistory();
}

void TkvVE392::MoveToHistory()
{
    TfwQuery *rows = RunMaker()->GetQuery();
    if (!rows || !rows->Active())
        return;
    // Both lists are filled before the question, which depends on the states of all the ticked
    // notes together.
    QStringList numbers;
    QList<int> estados;
    for (int i = 0; i < Selection()->Count(); ++i) {
        rows->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
        numbers << rows->FieldByName(QStringLiteral("Numero"))->AsString();
        estados << rows->FieldByName(QStringLiteral("Estado"))->AsInteger();
    }
    // An empty question means these states need no further confirmation, and the move goes
    // straight on.
    const QString question = DeliveryNoteHistoryQuestion(estados);
    if (!question.isEmpty() && !ConfirmYesWarning(question, QString(), 2))
        return;
    TfwHourglass hourglass;
    // One step per note, matching the single StepProgress in the callback below.
    TMoveToHistoryProgress progress(int(numbers.size()));
    // The qualifier is needed: inside this class the bare name would find the member function and
    // not the free one.
    sales::MoveToHistory(m_notes->Connection(), SessionContext(), numbers, [](const QString &numero) {
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        bar.SetProcessTask(numero);
        bar.StepProgress();
    });
}

} // namespace talvo::sales
