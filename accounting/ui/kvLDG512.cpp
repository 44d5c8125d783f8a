/*
 * Builds and runs the searches that pick accounts, sub-accounts and cost centres, plus the dialog
 * that ticks chart levels. The find windows keep a data component for the table definition and one
 * or more query makers; a search resets the filters, adds status, level or text conditions, then
 * prepares and opens the query. Accepting a row writes the code to Link() and closes with mrOk,
 * which is how the calling window receives it. Option changes in the two locate-style windows run
 * the current text again. Windows are created by name, so the registration at the end has to run
 * before they are opened.
 */
#include "accounting/ui/kvLDG512.h"

#include <QMenu>

#include "accounting/AccountSearch.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/ui/kvLDG511.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

const QString kSearchAccounts = QStringLiteral("LDGCuentas");
const QString kSearchCentres = QStringLiteral("LDGCentros");
const QString kStatusNode = QStringLiteral("Estatus");
const QString kLevelsNode = QStringLiteral("Niveles");
const QString kModeNode = QStringLiteral("Buscar");

// The value is set before the node is returned, so a caller that attaches OnChange to the result
// gets no call for the starting value. Searches therefore do not start while the options are still
// being built.
TfwDataSheetNode *addListNode(
    TfwDataSheet *sheet, const QString &caption, const QString &name, const QStringList &items, int value)
{
    TfwDataSheetNode *node = sheet->AddNode(caption, name, ntList);
    node->Items() = items;
    node->SetValue(value);
    return node;
}

// A missing node reads as 0, which is also the first entry of a list, so a mistyped name would go
// unnoticed and act like the default choice.
int nodeIndex(TfwDataSheet *sheet, const QString &name)
{
    const TfwDataSheetNode *node = sheet->FindNode(name);
    return node ? node->AsInteger() : 0;
}

QString nodeText(TfwDataSheet *sheet, const QString &name)
{
    const TfwDataSheetNode *node = sheet->FindNode(name);
    return node ? node->GetValue().toString() : QString();
}

} // namespace

// ---- level selector

void TkvLDGNiveles::mfOnCreate()
{
    // The number of ticks depends on the company's account parameters. With 4 levels the nodes are
    // Nivel1 to Nivel4, and the last is captioned "Nivel 4 (Subcuentas)". SetLevels and GetLevels
    // find the nodes by these names without a null check, so names and m_levels must stay in step.
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Selector de Niveles"));
    SetButtonsKind(reports::bkDialog);
    m_levels = AccountParameters().levels;
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    for (int n = 1; n <= m_levels; ++n) {
        const QString caption = QStringLiteral("Nivel ") + QString::number(n)
            + (n == m_levels ? QStringLiteral(" (Subcuentas)") : QString());
        sheet->AddNode(caption, QStringLiteral("Nivel") + QString::number(n), ntBoolean)->SetValue(false);
    }
    sheet->EndUpdate();
}

// Needs the nodes made in mfOnCreate. Levels count from 1 while the list counts from 0, so Nivel3
// takes ticked[2].
void TkvLDGNiveles::SetLevels(const QString &levels)
{
    const QList<bool> ticked = TickedLevels(levels, m_levels);
    for (int n = 1; n <= m_levels; ++n)
        DataSheet()->FindNode(QStringLiteral("Nivel") + QString::number(n))->SetValue(ticked[n - 1]);
}

// Reads the ticks in level order, which LevelsText relies on to turn positions back into level
// numbers.
QString TkvLDGNiveles::GetLevels() const
{
    QList<bool> ticked;
    for (int n = 1; n <= m_levels; ++n)
        ticked << DataSheet()->FindNode(QStringLiteral("Nivel") + QString::number(n))->GetValue().toBool();
    return LevelsText(ticked);
}

// The result is put on the link as a list of one value before the window closes. A modal window
// has to end its loop with mrOk, while one shown non-modally is simply closed.
void TkvLDGNiveles::Execute()
{
    Link()->ResultValue = QVariantList {GetLevels()};
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

// The dialog is filled in the first callback and read in the second, while it still exists.
// `levels` changes only on mrOk, so a cancelled choice leaves the caller's text as it was. The
// cast relies on the registered name giving a TkvLDGNiveles.
bool ChooseAccountLevels(QString &levels)
{
    auto *dialog = static_cast<TkvLDGNiveles *>(CreateModule(QStringLiteral("TkvLDGNiveles")));
    bool ok = false;
    ShowModuleModalOwned(
        dialog, [&] { dialog->SetLevels(levels); },
        [&](int modalResult) {
            ok = modalResult == mrOk;
            if (ok)
                levels = dialog->GetLevels();
        });
    return ok;
}

// ---- any account

void TkvLDG512D::mfOnCreate()
{
    // The query maker takes its field properties from the account component but runs a query of
    // its own, and the grid shows that query's data set. The maker must exist before the option
    // nodes get their handlers, because those handlers lead to Search.
    SetModuleCaption(QStringLiteral("Buscar Cuenta"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_accounts
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("dcCuentas"), m_connection, SessionContext());
    m_maker = new TfwQueryMaker(CurrentCompany, this);
    m_maker->SetConnection(m_connection);
    m_maker->SetInheritFieldProperties(true);
    m_maker->Sources().Add(m_accounts);
    m_maker->Order().Add(kSearchAccounts, QStringLiteral("Cuenta"));
    // More columns are fetched than the grid shows at first: SetDefaultColumns below names three
    // of them, and the others are there for the user to add.
    for (const char *name : {"Cuenta", "Titulo", "Estatus", "NombreComercial", "NIF", "LibreTexto1", "LibreTexto2",
             "LibreNumerico1", "Comentario"})
        m_maker->Cols().Add(kSearchAccounts, QLatin1String(name));
    SetDataSet(m_maker->QueryData());
    SetDefaultColumns(QStringLiteral("Cuenta;Titulo;Comentario"));

    TfwDataSheet *sheet = OptionsSheet();
    sheet->BeginUpdate();
    addListNode(sheet, QStringLiteral("Estatus"), kStatusNode, AccountStateTexts(), 0)->OnChange
        = [this](TfwDataSheetNode *) { SearchCurrentText(); };
    TfwDataSheetNode *levels = sheet->AddNode(QStringLiteral("Niveles"), kLevelsNode, ntButtonText);
    levels->OnButtonClick = [this](TfwDataSheetNode *) { ChooseLevels(); };
    levels->OnChange = [this](TfwDataSheetNode *) { SearchCurrentText(); };
    addListNode(sheet, QStringLiteral("Modo de Búsqueda"), kModeNode, AccountSearchModeTexts(), 0)->OnChange
        = [this](TfwDataSheetNode *) { SearchCurrentText(); };
    AddMaxRowsOption();
    sheet->EndUpdate();

    QMenu *menu = AddMenu(QStringLiteral("Cuenta"), QStringLiteral("CuentaItem"));
    AddAction(QStringLiteral("Insertar Nueva"), menu, 0, -1, QStringLiteral("InsertarItem"), QStringLiteral("F6"),
        [this](QAction *) { InsertAccount(); });
    menu->addSeparator();
    AddAction(QStringLiteral("Ficha"), menu, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { OpenCard(); });
    menu->addSeparator();
    AddAction(QStringLiteral("Extracto"), menu, 0, -1, QStringLiteral("ExtractoItem"), QStringLiteral("F3"),
        [this](QAction *) { ShowStatement(); });
    AddOkMenu();
}

// The stored search mode is forced into 0..1, so a saved 7 becomes 1 and a saved -2 becomes 0. In
// the sub-account search the level is not read from the settings but set to the deepest one: with
// 5 levels the node holds "5".
void TkvLDG512D::LoadUserData()
{
    TfwLocateForm::LoadUserData();
    OptionsSheet()->FindNode(kModeNode)->SetValue(qBound(0, ReadCommonInteger(kModeNode, 0), 1));
    if (m_subaccountsOnly)
        OptionsSheet()->FindNode(kLevelsNode)->SetValue(QString::number(AccountParameters().levels));
    else
        OptionsSheet()->FindNode(kLevelsNode)->SetValue(ReadCommonString(kLevelsNode, QString()));
}

// The level forced by the sub-account search is not written, otherwise it would replace the choice
// the user saved in the general account search.
void TkvLDG512D::SaveOptions()
{
    TfwLocateForm::SaveOptions();
    WriteCommonInteger(kModeNode, nodeIndex(OptionsSheet(), kModeNode));
    if (!m_subaccountsOnly)
        WriteCommonString(kLevelsNode, nodeText(OptionsSheet(), kLevelsNode));
}

// The old result is closed first, so blank text leaves an empty grid instead of stale rows.
// Prepare is inside the try block but Open is not: a text that cannot be turned into a query is
// ignored, while an error on running the query still reaches the caller.
void TkvLDG512D::Search(const QString &text)
{
    m_maker->Close();
    if (text.trimmed().isEmpty())
        return;
    // Filters stay in the maker between searches. Without this the conditions of the previous text
    // would still apply and narrow the new result.
    m_maker->Filters().Clear();
    m_maker->Top = GetMaxRows();
    const TAccountParameters p = AccountParameters();
    // The position in the status list is used directly as the value of Estatus, so the order of
    // AccountStateTexts() must match the stored numbers.
    m_maker->Filters().Add(kSearchAccounts, QStringLiteral("Estatus"))->Expression
        = QString::number(nodeIndex(OptionsSheet(), kStatusNode));
    AddAccountLevelsFilter(*m_maker, nodeText(OptionsSheet(), kLevelsNode), p);
    AddAccountSearchFilters(*m_maker, text, TAccountSearchMode(nodeIndex(OptionsSheet(), kModeNode) == 1 ? 1 : 0), p);
    try {
        m_maker->Prepare();
    } catch (const std::exception &) {
        // A text the query cannot take leaves the result closed, without a message.
        return;
    }
    m_maker->Open();
}

// Gives an empty string when the query is closed or has no rows, so callers can ask at any time.
// The code is trimmed here, and the methods below rely on that when they compare or pass it on.
QString TkvLDG512D::CurrentCode() const
{
    dataset::DataSet *rows = m_maker->QueryData();
    if (!rows->Active() || rows->IsEmpty())
        return QString();
    return rows->FieldByName(QStringLiteral("Cuenta"))->AsString().trimmed();
}

// A closed result means nothing was searched, and the window stays open. In the general search an
// open result without rows still closes with mrOk and hands back an empty code.
void TkvLDG512D::AcceptRow()
{
    if (!m_maker->QueryData()->Active())
        return;
    const QString code = CurrentCode();
    // A group row is no answer of the sub-account search: the window stays.
    if (m_subaccountsOnly && !IsSubaccountCode(code))
        return;
    Link()->SetResultKind(QStringLiteral("PK"));
    Link()->ResultValue = code;
    CloseWithResult(mrOk);
}

// Code 0 is taken over to create an account and code 4 is swallowed without any action. The
// remaining codes keep the behaviour of the base form.
void TkvLDG512D::ExecuteCommand(int code)
{
    if (code == 0) {
        InsertAccount();
        return;
    }
    if (code == 4)
        return;
    TfwLocateForm::ExecuteCommand(code);
}

// Setting the node fires its OnChange, which repeats the search, so no search call is needed here.
void TkvLDG512D::ChooseLevels()
{
    QString levels = nodeText(OptionsSheet(), kLevelsNode);
    if (ChooseAccountLevels(levels))
        OptionsSheet()->FindNode(kLevelsNode)->SetValue(levels);
}

void TkvLDG512D::OpenCard()
{
    OpenAccountCard(CurrentCode(), true);
}

// The current row decides where the new account goes. The code the card ends on becomes the search
// text, so the list moves to the new account; an empty code leaves text and list alone.
void TkvLDG512D::InsertAccount()
{
    const QString code = NewAccountBelowIn(CurrentCode());
    if (!code.isEmpty())
        SetSearchText(code);
}

// Checked before the window is created, since only sub-accounts have a statement. With no current
// row the code is empty and is put through the same check.
void TkvLDG512D::ShowStatement()
{
    const QString code = CurrentCode();
    if (!IsSubaccountCode(code)) {
        ShowInformation(QStringLiteral("Solo es posible ver el extracto de una subcuenta"));
        return;
    }
    TfwModuleForm *statement = CreateModule(QStringLiteral("TkvLDG531"));
    statement->Link()->KeyValue = code;
    statement->ShowModule();
}

void TkvLDG512C::mfOnCreate()
{
    // The flag is raised before the shared set-up so that it already holds whenever options are
    // loaded, saved or a row is accepted. The caption is set afterwards because the base class
    // writes its own.
    m_subaccountsOnly = true;
    TkvLDG512D::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Subcuenta"));
}

// ---- several sub-accounts

void TkvLDG512M::mfOnCreate()
{
    // Both makers need the account source: the design maker holds the view the user can change,
    // and the run maker holds the query built from it. The key columns are assigned once here and
    // only on the run maker, whose rows are the ones selected.
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Seleccionar Subcuentas"));
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, kSearchAccounts, SessionConnection, SessionContext());
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_accounts);
    RunMaker()->KeyCols().AssignKeyFields(m_accounts);
    SetMultiSelect(true);
    AddSelectMenu()->setText(QStringLiteral("Conforme"));
}

void TkvLDG512M::DefineStandardView()
{
    for (const char *f : {"Cuenta", "Titulo"}) {
        DesignMaker()->Cols().Add(kSearchAccounts, QLatin1String(f));
        DesignMaker()->Filters().Add(kSearchAccounts, QLatin1String(f));
    }
    DesignMaker()->Order().Add(kSearchAccounts, QStringLiteral("Cuenta"));
}

// The rows are narrowed in one of three ways: by the key given on the link, by the simple search
// text, or by the filters of the design view, in that order of preference. The status and length
// conditions are then added on top in every case.
void TkvLDG512M::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    const TAccountParameters p = AccountParameters();
    if (HasLinkKey())
        AddLinkKeyFilter(kSearchAccounts, QStringLiteral("Cuenta"));
    else if (SimpleMode())
        AddSubaccountPickFilters(*run, GetSearchText(), p);
    else
        CopyDesignFilters();
    // Only active sub-accounts, whatever the filters say.
    run->Filters().Add(kSearchAccounts, QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
    // A raw filter carries its own SQL condition and has no field. With a sub-account length of 8
    // it reads LEN(LDGCuentas.Cuenta) = 8, which drops the shorter group codes. The table name is
    // spelled out, so it must match the name of the source.
    TfwQueryFilter *length = run->Filters().Add(QString(), QString());
    length->Raw = true;
    length->Expression = QStringLiteral("LEN(LDGCuentas.Cuenta) = ") + QString::number(p.subaccountLength);
    CopyDesignColumns();
    // The user may have removed Cuenta from the view, yet SelectedCodes and Confirm read that
    // column, so it is put back when absent.
    if (!run->Cols().Find(kSearchAccounts, QStringLiteral("Cuenta")))
        run->Cols().Add(kSearchAccounts, QStringLiteral("Cuenta"));
    run->PrepareQuery(false);
    run->Open();
}

QString TkvLDG512M::SelectedCodes()
{
    return SelectedColumnValues(QStringLiteral("Cuenta"));
}

void TkvLDG512M::Confirm()
{
    AcceptSelectedColumnValues(QStringLiteral("Cuenta"));
}

// ---- query window

void TkvLDG512::mfOnCreate()
{
    // The default columns, filters and order are added only when the design maker has no columns
    // after the base set-up. A view that is already there is kept as it is.
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Cuentas"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, kSearchAccounts, m_connection, SessionContext());
    m_accounts->SetGroupMode(true);
    DesignMaker()->Sources().Add(m_accounts, kSearchAccounts);
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Cuenta", "Titulo", "NIF", "Comentario"})
            DesignMaker()->Cols().Add(kSearchAccounts, QLatin1String(f));
        for (const char *f : {"Cuenta", "Titulo", "NIF"})
            DesignMaker()->Filters().Add(kSearchAccounts, QLatin1String(f));
        DesignMaker()->Order().Add(kSearchAccounts, QStringLiteral("Cuenta"));
    }
    TfwInputField *status = Options()->Add(QStringLiteral("Estatus"), kStatusNode, TfwInputField::vtList);
    status->GetItems() = AccountStateTexts();
    status->SetValue(0);
    TfwInputField *levels = Options()->Add(QStringLiteral("Niveles"), kLevelsNode, TfwInputField::vtTextButton);
    levels->SetValue(QString());
    levels->OnButtonClick = [this](TfwInputField &) { ChooseLevels(); };
}

// Only the field changes here. BuildQuery reads it the next time the query is built.
void TkvLDG512::ChooseLevels()
{
    TfwInputField *field = Options()->FindField(kLevelsNode);
    QString levels = field->GetValue().toString();
    if (ChooseAccountLevels(levels))
        field->SetValue(levels);
}

// The run maker is filled from the design maker on each run, so the user's view is never altered
// by the conditions added here. Status and levels come from the option fields and are joined to
// the user's filters. The key columns are needed by RowChosen.
void TkvLDG512::BuildQuery()
{
    TfwModuleQuery::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    run->Close();
    run->Sources().Add(m_accounts, kSearchAccounts);
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    TfwQueryFilter *status = run->Filters().Add(QString(), QString());
    status->Raw = true;
    status->Expression = QStringLiteral("LDGCuentas.Estatus = ")
        + QString::number(Options()->FindField(kStatusNode)->GetValue().toInt());
    AddAccountLevelsFilter(*run, Options()->FindField(kLevelsNode)->GetValue().toString(), AccountParameters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    run->Order().AddCopiesOf(DesignMaker()->Order());
    run->KeyCols().AssignKeyFields(m_accounts);
    run->Prepare();
    run->Open();
}

// One window serves two uses. In LOOKUP mode the key goes back to the caller and the window
// closes; otherwise the account card opens on that key and the query window stays. Without a row
// nothing happens.
void TkvLDG512::RowChosen()
{
    TfwQuery *result = RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    QVariant key;
    RunMaker()->KeyCols().GetFieldValues(key);
    if (Link()->Mode() == QStringLiteral("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvLDG511"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

// ---- cost centres

void TkvLDG582::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Centro"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_centres
        = TfwDataComponent::Create<TdcLDGCentros>(this, QStringLiteral("dcCentros"), m_connection, SessionContext());
    m_maker = new TfwQueryMaker(CurrentCompany, this);
    m_maker->SetConnection(m_connection);
    m_maker->SetInheritFieldProperties(true);
    m_maker->Sources().Add(m_centres);
    // The columns follow the component's field list, so a field added there appears here too.
    // Calculated fields are left out because they have no column in the table to select.
    for (dataset::Field *field : m_centres->DataSet()->Fields())
        if (!field->IsCalculated())
            m_maker->Cols().Add(kSearchCentres, field->FieldName());
    m_maker->Order().Add(kSearchCentres, QStringLiteral("Codigo"));
    SetDataSet(m_maker->QueryData());
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;Tipo"));
    OptionsSheet()->BeginUpdate();
    addListNode(
        OptionsSheet(), QStringLiteral("Estatus"), kStatusNode, {QStringLiteral("Activo"), QStringLiteral("Baja")}, 0)
        ->OnChange
        = [this](TfwDataSheetNode *) { SearchCurrentText(); };
    AddMaxRowsOption();
    OptionsSheet()->EndUpdate();
    AddAction(QStringLiteral("  Crear  "), nullptr, 0, -1, QStringLiteral("CrearItem"), QString(),
        [this](QAction *) { OpenCostCentre(); });
    AddOkMenu();
    // Set last, so a search run during the set-up would not count as the first one. ModuleShown
    // and Search both depend on this flag.
    m_firstSearch = true;
}

// The base class may search for a code the caller passed, and Search then clears the flag. If the
// flag is still up, no search has run, and the single space is trimmed to nothing in Search,
// leaving just the status filter. On later showings `first` is false and the list is not loaded
// again.
void TkvLDG582::ModuleShown()
{
    const bool first = m_firstSearch;
    TfwLocateForm::ModuleShown();
    // Without a code the first search lists every centre of the status.
    if (first && m_firstSearch)
        RunSearch(QStringLiteral(" "));
}

// The first search does not filter by text: it lists the centres of the status and moves to the
// one whose code equals the text, ignoring case, or to the first row. Later searches filter by
// prefix: "12" looks for codes 12*, "ven" for descriptions ven*. The first character alone decides
// which field is used.
void TkvLDG582::Search(const QString &text)
{
    m_maker->Close();
    m_maker->Filters().Clear();
    m_maker->Filters().Add(kSearchCentres, QStringLiteral("Estatus"))->Expression
        = QString::number(nodeIndex(OptionsSheet(), kStatusNode));
    const QString typed = text.trimmed();
    // Through the field filter parser: the text is a value, never SQL.
    if (!m_firstSearch && !typed.isEmpty()) {
        const QChar first = typed.at(0);
        const bool digit = first >= u'0' && first <= u'9';
        m_maker->Filters()
            .Add(kSearchCentres, digit ? QStringLiteral("Codigo") : QStringLiteral("Descripcion"))
            ->Expression
            = typed + u'*';
    }
    const bool first = m_firstSearch;
    // Cleared before Prepare, so a first search that fails still counts and the next text is used
    // as a filter.
    m_firstSearch = false;
    try {
        m_maker->Prepare();
    } catch (const std::exception &) {
        return;
    }
    m_maker->Open();
    if (first && !typed.isEmpty()) {
        dataset::DataSet *rows = m_maker->QueryData();
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(QStringLiteral("Codigo"))->AsString().trimmed().compare(typed, Qt::CaseInsensitive)
                == 0)
                return;
        rows->First();
    }
}

// An open list without rows closes with mrOk and an empty code, while a closed one leaves the
// window open.
void TkvLDG582::AcceptRow()
{
    dataset::DataSet *rows = m_maker->QueryData();
    if (!rows->Active())
        return;
    Link()->SetResultKind(QStringLiteral("PK"));
    Link()->ResultValue = rows->IsEmpty() ? QString() : rows->FieldByName(QStringLiteral("Codigo"))->AsString();
    CloseWithResult(mrOk);
}

// The card is opened on the current row's code, or on an empty key when the list has no rows. The
// search window stays open behind it.
void TkvLDG582::OpenCostCentre()
{
    dataset::DataSet *rows = m_maker->QueryData();
    if (!rows->Active())
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvLDG581"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = rows->IsEmpty() ? QString() : rows->FieldByName(QStringLiteral("Codigo"))->AsString();
    card->ShowModule();
}

// These names are the ones used in CreateModule calls, so a change has to be made on both sides.
// The pickers get the free access rule, whereas TkvLDG512 is registered without one and takes the
// default of RegisterModuleClass.
void RegisterAccountSearchScreens()
{
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvLDGNiveles>(QStringLiteral("TkvLDGNiveles"), free);
    RegisterModuleClass<TkvLDG512D>(QStringLiteral("TkvLDG512D"), free);
    RegisterModuleClass<TkvLDG512C>(QStringLiteral("TkvLDG512C"), free);
    RegisterModuleClass<TkvLDG512M>(QStringLiteral("TkvLDG512M"), free);
    RegisterModuleClass<TkvLDG582>(QStringLiteral("TkvLDG582"), free);
    RegisterModuleClass<TkvLDG512>(QStringLiteral("TkvLDG512"));
}

} // namespace talvo
