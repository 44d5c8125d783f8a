/*
 * Lets the user edit guides and tours, import a guide's sales report from the clipboard, list the
 * sales and delete them. The two table windows share createTable and LoadData and differ only in
 * the component and caption they pass. The import hands the clipboard text to ImportExcursionSales
 * and, if sales were written, opens TkvEX004D filtered on the last report. The deletion copies the
 * user's design into a run query and deletes the ticked rows once confirmed. mfOnCreate must run
 * first, as it creates the components that LoadData and BuildQuery use unchecked.
 */
#include "pos/ui/ExcursionWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwProcessScope.h"
#include "framework/util/fwClass.h"
#include "pos/ExcursionReport.h"
#include "pos/ExcursionSales.h"
#include "pos/dmTravia.h"

namespace talvo::pos {

namespace {

const QString kSales = QStringLiteral("Sales");
const QString kConfirm = QStringLiteral("Confirma");

// Each instance is a plain function whose address fits the `make` parameter of createTable, so a
// window picks its table by naming the component class. The component gets the class name as its
// own name.
template<class Dc> TfwDataComponent *makeTable(QObject *owner, TfwConnection *connection)
{
    return TfwDataComponent::Create<Dc>(owner, Dc::staticMetaObject.className(), connection, SessionContext());
}

} // namespace

// ---- the tables

void TkvEXTableGrid::createTable(const QString &caption, TfwDataComponent *(*make)(QObject *, TfwConnection *))
{
    SetModuleCaption(caption);
    // The connection is a child of the window and so goes with it. It must be open and the table
    // made before LoadData runs, as that uses m_table without a check.
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_table = make(this, connection);
    DataSets()->Add(m_table->DataSet());
    SetMainDataSet(m_table->DataSet());
    SetGridDataSet(m_table->DataSet());
}

void TkvEXTableGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_table->SelectAll(QStringLiteral("Name"));
}

TkvEX001::TkvEX001(QWidget *owner, bool embedded, QObject *master)
    : TkvEXTableGrid(owner, embedded, master)
{
}

void TkvEX001::mfOnCreate()
{
    TkvEXTableGrid::mfOnCreate();
    createTable(QStringLiteral("Guides"), &makeTable<TdcGuides>);
}

TkvEX002::TkvEX002(QWidget *owner, bool embedded, QObject *master)
    : TkvEXTableGrid(owner, embedded, master)
{
}

void TkvEX002::mfOnCreate()
{
    TkvEXTableGrid::mfOnCreate();
    createTable(QStringLiteral("Tours"), &makeTable<TdcTours>);
}

// ---- the import

TkvEX003::TkvEX003(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvEX003::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Importar Ventas"));
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Importar"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *origin = sheet->AddNode(QStringLiteral("Origen"), QStringLiteral("Origen"), ntList);
    origin->Items() = {QStringLiteral("Portapapeles Excel")};
    origin->SetValue(QStringLiteral("Portapapeles Excel"));
    sheet->EndUpdate();
}

void TkvEX003::Execute()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    // No text on the clipboard gives nullopt, which the import can tell from a text that is empty.
    const std::optional<QString> text = mime && mime->hasText() ? std::optional<QString>(mime->text()) : std::nullopt;
    TfwConnection *connection = SessionConnection;
    TExcursionImportResult result;
    {
        // The status text is cleared once the progress window has closed.
        const auto clear = qScopeGuard([] { TfwModuleStatusBar::Instance().ShowStatus(QString()); });
        TfwProcessScope progress;
        TfwModuleStatusBar::Instance().BeginProgress(1);
        result = ImportExcursionSales(*connection, SessionContext(), text, [](int row, int rows, const QString &guide) {
            TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
            // The call for row 0 carries the total and the guide's name: with 3 rows it starts a
            // bar of 3 steps. Calls for later rows move the bar on by one.
            if (row == 0) {
                bar.BeginProgress(rows);
                bar.SetProcessTask(guide);
            } else {
                bar.StepProgress();
            }
        });
    }
    // With nothing imported the window stays open, so the user can copy the report again and
    // retry.
    if (result.Count == 0) {
        ShowWarning(NothingToImportText());
        return;
    }
    // The sales are written: this window closes whatever the listing finds.
    TfwModuleForm *window = CreateModule(QStringLiteral("TkvEX004D"));
    // The cast gives null when the module is not a lines report; the import then ends without a
    // listing.
    auto *report = qobject_cast<reports::TfwModuleLinesReport *>(window);
    if (report) {
        report->FieldFilters()->Add(kSales, QStringLiteral("ZReport"), result.LastZReport);
        report->ShowModule();
    }
    // The listing is shown before this window closes and started after it. Past this point only
    // the local `report` is used, no member of this window.
    CloseWithResult(mrOk);
    if (report)
        report->StartReport(0);
}

// ---- the listing

TkvEX004::TkvEX004(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleLinesReport(owner, embedded, master)
{
}

void TkvEX004::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informes Ventas"));
    SetReport(new TqrEXReport(SessionContext(), this));
}

// ---- the deletion

TkvEX005::TkvEX005(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQueryWizard(owner, embedded, master)
{
}

void TkvEX005::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Borrar Ventas"));
    HasFinishPage = true;
    TfwConnection *connection = SessionConnection;
    m_sales = TfwDataComponent::Create<TdcSales>(this, kSales, connection, SessionContext());
    DesignMaker()->Sources().Add(m_sales, kSales);
    DesignMaker()->SetConnection(connection);
    RunMaker()->SetConnection(connection);
    FinishOptions()->Add(QStringLiteral("Confirma Borrado"), kConfirm, TfwInputField::vtBoolean)->SetValue(false);
}

bool TkvEX005::Confirmed() const
{
    const TfwInputField *field = FinishOptions()->FindField(kConfirm);
    return field && field->GetValue().toBool();
}

void TkvEX005::SetConfirmed(bool on)
{
    if (TfwInputField *field = FinishOptions()->FindField(kConfirm))
        field->SetValue(on);
}

// A tick saved from an earlier run would allow a deletion nobody confirmed this time, so it is
// taken off whenever saved values come back.
void TkvEX005::UserValuesRestored()
{
    SetConfirmed(false);
}

void TkvEX005::BuildQuery()
{
    TfwQueryMaker *run = RunMaker();
    run->Close();
    for (const auto &s : DesignMaker()->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    // DeleteSelected reads the ids from this column, so it is added when the user's design leaves
    // it out and not doubled when it is there.
    if (!run->Cols().Find(kSales, QStringLiteral("Id")))
        run->Cols().Add(kSales, QStringLiteral("Id"));
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_sales);
    run->PrepareQuery(true);
    run->Open();
}

// Without the tick nothing happens, not even a message. DeleteSelected itself does not test it, so
// other callers must ask Confirmed first.
void TkvEX005::ProcessSelected()
{
    if (Confirmed())
        DeleteSelected();
}

void TkvEX005::DeleteSelected()
{
    QList<qint64> ids;
    for (const QString &id : SelectedTexts(QStringLiteral("Id")))
        ids << id.toLongLong();
    TfwConnection *connection = SessionConnection;
    TfwHourglass hourglass;
    TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
    const auto clear = qScopeGuard([&bar] { bar.ShowStatus(QString()); });
    bar.ShowStatus(QStringLiteral("Borrando..."));
    const int count = DeleteExcursionSales(*connection, SessionContext(), ids,
        [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); });
    ShowInformation(ExcursionDeletedText(count));
    // Back to the filters, since the rows listed may now be gone.
    ShowFiltersPage();
}

} // namespace talvo::pos
