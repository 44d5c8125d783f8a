/*
 * Shows one account's statement: its lines in a grid under a header of totals, with printing,
 * ticking and reconciling. An account typed, searched or given by the opener goes through
 * SetAccount(), which checks it and writes it to the header; accountChanged() then has
 * TLDGExtracto load the lines and reopens m_view, the memory data set attached to them that feeds
 * the grid. Lines arrive in chunks, so filters, other orders and reconciling by document load the
 * rest first. Ticking mode adds a second window that calls back into this one and shares m_totals
 * with it.
 */
#include "accounting/ui/kvLDG531.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>

#include "accounting/AccountStatement.h"
#include "accounting/LedgerTicking.h"
#include "accounting/OpenItems.h"
#include "accounting/StatementPrint.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGTemporal.h"
#include "accounting/ui/kvLDG531P2.h"
#include "accounting/ui/kvLDG531T.h"
#include "accounting/ui/kvLDG533.h"
#include "accounting/ui/kvLDGBalanceWindows.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/ETalvoImagenes.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSetInterfaces.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// Sections for positive, negative and zero in FormatFloat's notation, with two to four decimals.
// The last section is a blank, so a zero Debe or Haber leaves its cell empty.
const char *const kAmountFormat = "#,##0.00##;; ";
const QString kTickField = QStringLiteral("Punteo");
// The lines view's name: a design binds its grid to "DS" + this.
const QString kLinesViewName = QStringLiteral("ExtractoLin");
const QString kLinesSource = QStringLiteral("DSExtractoLin");
const QString kHeaderName = QStringLiteral("LDGTemporal");
const QString kDefaultColumns = QStringLiteral("Fecha;Numero;Concepto;Documento;Debe;Haber;Saldo;Punteo");

// The current row's colour while the grid has the focus, and without it.
constexpr TColor kFocusedRow {0xC4FFFF};

// A row without a date is a prompt row rather than a journal line, so this also tells whether the
// current row can be ticked.
bool rowHasDate(dataset::DataSet *view)
{
    return view->Active() && !view->IsEmpty() && !view->FieldByName(QStringLiteral("Fecha"))->IsNull();
}

} // namespace

TkvLDG531::~TkvLDG531()
{
    // The ticking window goes with its statement.
    if (m_punteo) {
        // The window's closed signal is connected to SetTickingMode(false); the flag makes that
        // call return at once while this object is being destroyed.
        m_closingTicking = true;
        m_punteo->Free();
    }
    // Released after the ticking window, which was given this same pointer in SetTotals().
    delete m_totals;
}

void TkvLDG531::mfOnCreate()
{
    TfwMFDataRO::mfOnCreate();
    SetModuleCaption(QStringLiteral("Extracto"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_totals = new TLDGPunteoTotales();
    m_accounts
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), m_connection, SessionContext());
    m_lines = TfwDataComponent::Create<TdcLDGAsientosLin>(
        this, QStringLiteral("LDGAsientosLin"), m_connection, SessionContext());
    m_header
        = TfwDataComponent::Create<TdcLDGTemporal>(this, QStringLiteral("LDGTemporal"), m_connection, SessionContext());
    m_statement = new TLDGExtracto(this, m_connection, SessionContext());
    // Called while lines are being loaded. Running the event loop lets the status text be painted,
    // and leaving out user input keeps a key or click from starting another command in the middle
    // of the load.
    m_statement->OnProgress = [](const QString &text) {
        TfwModuleStatusBar::Instance().ShowStatus(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_statement->ReadFiscalYears();

    m_view = new TfwMemoryDataSet(this);
    m_view->setObjectName(kLinesViewName);
    m_view->setAttachedTo(m_statement->Lines());
    // The view does not follow the statement by itself: code that makes m_statement add lines must
    // call m_view->Refresh() afterwards, as LoadMoreLines() and SetTickFilter() do.
    m_view->setAttachedAutoRefresh(false);

    // The index counts within the field's own array, text or money, from 0, while the field names
    // used in layouts count from 1: Money[3], "Saldo Cartera", is "Money4" there.
    const struct {
        int index;
        bool money;
        const char *label;
    } headerFields[] = {{0, false, "Cuenta"}, {1, false, "Titulo"}, {0, true, "Debe"}, {1, true, "Haber"},
        {2, true, "Saldo"}, {3, true, "Saldo Cartera"}};
    for (const auto &f : headerFields) {
        dataset::Field *field = f.money ? static_cast<dataset::Field *>(m_header->Money[size_t(f.index)])
                                        : static_cast<dataset::Field *>(m_header->Texto[size_t(f.index)]);
        field->setDisplayLabel(QString::fromLatin1(f.label));
        if (f.money)
            field->setDisplayFormat(QString::fromLatin1(kAmountFormat));
        // Only the account is typed; the rest is the statement's.
        field->setReadOnly(f.money || f.index != 0);
    }
    TfwStringField *cuenta = m_header->Texto[0];
    cuenta->setDisplayWidth(10);
    m_header->Texto[1]->setDisplayWidth(30);
    // Typed text goes to TypedAccount(), which decides whether it is an account or something to
    // search for.
    cuenta->OnSetText = [this](dataset::Field &, const QString &text) { TypedAccount(text); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(cuenta)) {
        annex->EmptyMeansNull = true;
        annex->SetIsCode(true);
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { SearchAccount(); };
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_header->Money[3]))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { ShowBills(); };
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_view);
    SetMainDataSet(m_header->DataSet());
    SetCaptionFields(QStringLiteral("Texto1;Texto2"));

    QMenu *account = AddMenu(QStringLiteral("&Cuenta"), QStringLiteral("CuentaItem"));
    AddAction(QStringLiteral("Ficha"), account, 0, -1, QStringLiteral("FichaItem"), QString(),
        [this](QAction *) { ShowAccountCard(); });
    AddMenuSeparator(account);
    AddAction(QStringLiteral("Cartera"), account, 0, -1, QStringLiteral("CarteraItem"), QStringLiteral("F7"),
        [this](QAction *) { ShowBills(); });
    AddMenuSeparator(account);
    AddAction(QStringLiteral("Saldos Mensuales"), account, 0, -1, QStringLiteral("SaldosMensualesItem"),
        QStringLiteral("Ctrl+S"), [this](QAction *) { ShowMonthlyBalances(); });

    QMenu *lines = AddMenu(QStringLiteral("&Lineas"), QStringLiteral("LineasItem"));
    m_loadMore = AddAction(QStringLiteral("Cargar más líneas"), lines, 0, -1, QStringLiteral("CargarMasItem"),
        QStringLiteral("F9"), [this](QAction *) { LoadMoreLines(); });
    AddMenuSeparator(lines);
    AddAction(QStringLiteral("Buscar"), lines, 0, -1, QStringLiteral("BuscarItem"), QStringLiteral("Ctrl+B"),
        [this](QAction *) { FindInGrid(); });
    AddAction(QStringLiteral("Ir a Fecha"), lines, 0, -1, QStringLiteral("IrAFechaItem"), QStringLiteral("F3"),
        [this](QAction *) { GoToDateAsked(); });
    AddMenuSeparator(lines);
    AddAction(QStringLiteral("Mostrar Asiento"), lines, 0, -1, QStringLiteral("MostrarAsientoItem"), QString(),
        [this](QAction *) { ShowEntry(); });
    AddMenuSeparator(lines);
    AddAction(QStringLiteral("Conciliar"), lines, 0, -1, QStringLiteral("ConciliarItem"), QStringLiteral("F10"),
        [this](QAction *) { ReconcileSelected(); });

    QMenu *statement = AddMenu(QStringLiteral("&Extracto"), QStringLiteral("ExtractoItem"));
    m_statementActions << AddAction(QStringLiteral("Imprimir"), statement, 0, -1, QStringLiteral("ImprimirItem"),
        QStringLiteral("Ctrl+P"), [this](QAction *) { PrintStatement(false); });
    m_statementActions << AddAction(QStringLiteral("Exportar a Excel"), statement, 1, -1,
        QStringLiteral("ExportarExcelItem"), QString(), [this](QAction *) { PrintStatement(true); });
    AddMenuSeparator(statement);
    // Has to stay the last action added to this list: enableActions() takes the last one as the
    // command that works without a grid.
    m_statementActions << AddAction(QStringLiteral("Documentos Vivos"), statement, 0, -1,
        QStringLiteral("DocumentosVivosItem"), QStringLiteral("Alt+F6"), [this](QAction *) { ShowOpenItems(); });

    // A top-level item: each click switches ticking mode.
    QMenu *ticking = AddMenu(QStringLiteral("Puntear"), QStringLiteral("PuntearItem"));
    connect(ticking->menuAction(), &QAction::triggered, this, [this] { SetTickingMode(!m_ticking); });
    m_images = new TFrmETalvoImagenes(this);
    // Esc in the grid is the window's own (it empties the account first).
    EnterAsTab = false;
}

void TkvLDG531::AfterConstruction()
{
    // The design, with its grid, is in place once the card is built.
    TfwMFDataRO::AfterConstruction();
    wireGrid();
    enableActions();
}

TfwGridPanel *TkvLDG531::GridPanel() const
{
    // A grid panel the user bound to another data set is not the lines grid.
    layout::TfwGridPanel *panel = DesignForm() ? DesignForm()->GetGridPanel() : nullptr;
    if (!panel || panel->DataSourceName().compare(kLinesSource, Qt::CaseInsensitive) != 0)
        return nullptr;
    return panel;
}

TfwDBGrid *TkvLDG531::Grid() const
{
    TfwGridPanel *panel = GridPanel();
    return panel ? panel->Grid() : nullptr;
}

// Sets up the lines grid of the current design. Without a panel bound to kLinesSource nothing is
// wired, and the other methods check Grid() for null before using it.
void TkvLDG531::wireGrid()
{
    TfwGridPanel *panel = GridPanel();
    TfwDBGrid *grid = panel ? panel->Grid() : nullptr;
    if (!grid)
        return;
    panel->DefaultColumns = kDefaultColumns;
    // Read-only browsing with the hand cursor; lines are chosen for
    // "Conciliar" with Ctrl and a click.
    grid->TitleFont()->setColor(colors::clNavy);
    grid->SetFixedColor(TColor(0xF2F2F2));
    grid->SetReadOnly(true);
    grid->CloseEditor();
    // Editing is masked out and multiple selection added, because ReconcileSelected() takes its
    // rows from the grid's selection. Ticks are written by ToggleTick(), not by a cell editor.
    grid->SetOptions((grid->Options() | dgMultiSelect) & ~(dgEditing | dgAlwaysShowEditor));
    grid->viewport()->setCursor(Qt::PointingHandCursor);
    grid->CurrentRowColor = grid->hasFocus() ? kFocusedRow : colors::clWhite;
    // Keys and focus changes arrive at the grid itself, mouse events at its viewport, so
    // eventFilter() has to watch both.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawCell(g, p, r, column); };
    // With default drawing off, drawCell() is responsible for every cell, plain text included.
    grid->DefaultDrawing = false;
    // No layout of the user's yet: the statement's columns, not stored
    // until the user changes them.
    std::function<void()> store = grid->OnLayoutChanged;
    // The handler is taken off while the default columns go in, so that this change does not reach
    // the code that stores the user's layout. It comes back below, wrapped.
    grid->OnLayoutChanged = nullptr;
    if (grid->Columns().count() == 1)
        ApplyDefaultColumns(kDefaultColumns, grid);
    // The user's layout keeps the tick column centred.
    grid->OnLayoutChanged = [this, store] {
        if (store)
            store();
        PrepareTickColumn(false);
    };
    PrepareTickColumn(false);
}

// Writes the design used when there is no other, as form text. The grid panel's data source must
// be kLinesSource, since GridPanel() ignores a panel bound to anything else.
QString TkvLDG531::BuildDefaultLayout() const
{
    QString text = QStringLiteral("object TkvLDG531_Form: TfwDesignDBForm\r\n"
                                  "  Left = 16\r\n"
                                  "  Top = 99\r\n"
                                  "  Width = 960\r\n"
                                  "  Height = 560\r\n"
                                  "  PixelsPerInch = 96\r\n"
                                  "  TextHeight = 13\r\n"
                                  "  object DesignerArea: TPanel\r\n"
                                  "    Align = alClient\r\n"
                                  "    BevelOuter = bvNone\r\n"
                                  "    ParentColor = True\r\n"
                                  "    TabOrder = 0\r\n"
                                  "    object PanelCabecera: TPanel\r\n"
                                  "      Align = alTop\r\n"
                                  "      Height = 50\r\n"
                                  "      BevelOuter = bvNone\r\n"
                                  "      TabOrder = 0\r\n");
    text += CardLayoutEdit(1, 70, 6, 90, kHeaderName, QStringLiteral("Texto1"), QStringLiteral("Cuenta"));
    text += CardLayoutEdit(2, 230, 6, 330, kHeaderName, QStringLiteral("Texto2"), QStringLiteral("Titulo"));
    text += CardLayoutEdit(3, 70, 27, 110, kHeaderName, QStringLiteral("Money1"), QStringLiteral("Debe"));
    text += CardLayoutEdit(4, 230, 27, 110, kHeaderName, QStringLiteral("Money2"), QStringLiteral("Haber"));
    text += CardLayoutEdit(5, 400, 27, 110, kHeaderName, QStringLiteral("Money3"), QStringLiteral("Saldo"));
    text += CardLayoutEdit(6, 620, 27, 130, kHeaderName, QStringLiteral("Money4"), QStringLiteral("Saldo Cartera"));
    // The first "end" closes PanelCabecera, opened in the text above; the last two close
    // DesignerArea and the form. Header edits must therefore be added before this point.
    text += QStringLiteral("    end\r\n"
                           "    object GridPanel: TfwGridPanel\r\n"
                           "      Align = alClient\r\n"
                           "      DataSource = %1\r\n"
                           "      TabOrder = 1\r\n"
                           "    end\r\n"
                           "  end\r\n"
                           "end\r\n")
                .arg(kLinesSource);
    return text;
}

// Turns the grid's selected rows into record numbers of the view for ReconcileRows(). The
// selection is cleared afterwards, also when too few rows were chosen.
void TkvLDG531::ReconcileSelected()
{
    std::vector<int> rows;
    TfwBookmarkList *selected = Grid() ? Grid()->SelectedRows() : nullptr;
    if (selected && m_view->Active()) {
        for (int i = 0; i < selected->Count(); ++i) {
            const dataset::Bookmark b = dataset::Bookmark::fromText(selected->Items(i));
            // A selected row may have left the view since it was chosen; it is skipped, so fewer
            // rows than were selected can be passed on.
            if (!m_view->BookmarkValid(b))
                continue;
            m_view->GotoBookmark(b);
            // The record number is that of the row just reached, so it holds only while the view
            // keeps its order and filter.
            rows.push_back(m_view->RecNo());
        }
    }
    ReconcileRows(rows);
    if (selected)
        selected->Clear();
}

void TkvLDG531::enableActions()
{
    if (m_loadMore)
        m_loadMore->setEnabled(m_statement->CanLoadMore());
    // Emptiness is asked of the statement's lines and not of the view, so a tick filter that hides
    // every row does not turn printing off.
    const bool loaded = m_view->Active() && !m_statement->Lines()->IsEmpty();
    // Printing and export copy the grid: without one there is nothing to copy.
    for (QAction *action : m_statementActions)
        action->setEnabled(loaded && (Grid() || action == m_statementActions.last()));
}

void TkvLDG531::LoadData()
{
    TfwMFDataRO::LoadData();
    // While this is set, SetAccount() lets a restricted window take its first account and
    // accountChanged() leaves the focus alone.
    m_opening = true;
    m_header->OpenAndAppend();
    openView();
    QVariantList line;
    const QString account = openingAccount(&line);
    m_openedWithAccount = !account.trimmed().isEmpty();
    try {
        // An account that SelectByPK() does not find is not loaded and the header stays empty, yet
        // m_openedWithAccount remains true, so Esc still closes the window.
        if (m_openedWithAccount && m_accounts->SelectByPK(account.trimmed()))
            SetAccount(account.trimmed());
        // After the account the key may carry a line: {account, 2024, 15, 3} leaves Ejercicio
        // 2024, Numero 15 and Linea 3, and the cursor goes there. A list of another length or with
        // a negative part is ignored.
        if (line.size() == 3 && line[0].toInt() >= 0 && line[1].toInt() >= 0 && line[2].toInt() >= 0)
            m_view->Locate(QStringLiteral("Ejercicio;Numero;Linea"), QVariant(line));
    } catch (...) {
        // Left on, the flag would keep letting a restricted window change account for as long as
        // it lives.
        m_opening = false;
        throw;
    }
    m_opening = false;
    // The header's new row took the focus to the first field.
    focusOpening();
}

QString TkvLDG531::openingAccount(QVariantList *line) const
{
    const QVariant key = Link()->KeyValue;
    // The opener passes either the account alone or a list that starts with it. For a plain
    // account the output list is not touched and stays as the caller made it.
    if (key.typeId() != QMetaType::QVariantList)
        return key.toString();
    QVariantList rest = key.toList();
    const QString account = rest.isEmpty() ? QString() : rest.takeFirst().toString();
    if (line)
        *line = rest;
    return account;
}

void TkvLDG531::ModuleShown()
{
    TfwMFDataRO::ModuleShown();
    // Repeated after LoadData() because showing the window can move the focus again.
    focusOpening();
}

void TkvLDG531::focusOpening()
{
    // Opened on an account, the keys work on its lines; opened empty, the
    // account is typed first (the card's own focus).
    TfwDBGrid *grid = Grid();
    // Asks what the opener requested, not what the header holds now, so a window opened empty
    // leaves the focus to the card even after an account has been typed.
    if (!grid || openingAccount(nullptr).trimmed().isEmpty())
        return;
    grid->setFocus();
    if (m_view->Active())
        grid->SetSelectedField(m_view->FieldByName(QStringLiteral("Fecha")));
}

QString TkvLDG531::Account() const
{
    return m_header->Active() ? m_header->Texto[0]->AsString() : QString();
}

void TkvLDG531::CheckRestricted() const
{
    CheckStatementRestriction(Restricted(), talvo::State().UserRights().restrictedAreaAccess);
}

// Checks, writes and loads an account; typing, searching and record navigation all end here. An
// empty text is accepted and empties the statement. The checks come before the first write, so a
// refused code leaves the account shown as it was.
void TkvLDG531::SetAccount(const QString &text)
{
    QString code = text.trimmed();
    if (!code.isEmpty() && code.front().isDigit())
        code = ExpandAccountCode(code);
    // Tested after the expansion, so a short form the user types is judged by the full code it
    // stands for.
    if (!code.isEmpty() && !IsSubaccountCode(code))
        RaiseStop(QStringLiteral("Debe indicar una Subcuenta"));
    if (Restricted()) {
        if (!code.isEmpty())
            CheckCustomerSupplierStatementAccount(code);
        // Without the right, the account the window was opened on is the
        // only one it shows: typing another is moving to it.
        if (!m_opening && m_openedWithAccount && code != Account())
            CheckRestricted();
    }
    // The header must be in an editing state before its field is written: a closed one gets a new
    // row, one being browsed goes into edit, and one already being edited or inserted is used as
    // it is.
    if (!m_header->Active())
        m_header->OpenAndAppend();
    else if (m_header->DataSet()->State() == dataset::DataSetState::Browse)
        m_header->Edit();
    m_header->Texto[0]->setAsString(code);
    accountChanged();
}

void TkvLDG531::TypedAccount(const QString &text)
{
    const QString typed = text.trimmed();
    // Empty text and digits that expand to a subaccount are taken directly. Anything else, such as
    // a name or digits that do not make a subaccount, opens the chooser with that text instead of
    // being refused by SetAccount().
    if (typed.isEmpty() || (typed.front().isDigit() && IsSubaccountCode(ExpandAccountCode(typed)))) {
        SetAccount(typed);
        return;
    }
    chooseAccount(typed);
}

void TkvLDG531::focusAccountEdit()
{
    if (!DesignPanel())
        return;
    for (auto *edit : DesignPanel()->findChildren<TfwDBEdit *>())
        if (edit->DataField().compare(QLatin1String("Texto1"), Qt::CaseInsensitive) == 0) {
            edit->setFocus();
            return;
        }
}

void TkvLDG531::SearchAccount()
{
    chooseAccount(Account());
}

void TkvLDG531::chooseAccount(const QString &text)
{
    // A null result means that nothing was chosen, and the current account stays.
    const QVariant chosen = OpenModuleWindow(QStringLiteral("TkvLDG512C"), text, true);
    if (chosen.isNull())
        return;
    // The chooser may answer with the code alone or with a key list whose first part is the code.
    SetAccount(chosen.typeId() == QMetaType::QVariantList ? chosen.toList().value(0).toString() : chosen.toString());
}

// Loads the statement of the account in the header and refreshes everything that depends on it. It
// reads Account(), so the header has to be written first.
void TkvLDG531::accountChanged()
{
    const TfwHourglass hourglass;
    m_statement->ClearLines();
    // Closed before the load so that the grid does not follow the table while its lines are
    // replaced.
    m_view->Close();
    try {
        m_statement->Load(Account());
    } catch (...) {
        // The view is opened again so that the grid and the commands have a data set to work on,
        // and the error goes on to the caller. The header figures are not rewritten.
        openView();
        throw;
    }
    showHeader();
    openView();
    if (m_ticking) {
        // The ticking totals belong to one account and start from its balance, so they are read
        // after the load and before the ticking window shows them.
        m_totals->Read(m_connection, CurrentCompany, Account(), m_statement->Cabecera().Saldo);
        if (m_punteo)
            m_punteo->ShowAccount(Account());
    }
    // During opening the focus is placed once, at the end, by focusOpening().
    if (!m_opening && Grid())
        Grid()->setFocus();
}

void TkvLDG531::showHeader()
{
    const TLDGExtractoCabecera &h = m_statement->Cabecera();
    // The figures are read-only to the user only.
    const auto show = [](dataset::Field *field, const std::function<void(dataset::Field *)> &write) {
        // The field is writable just for this one write; the guard makes it read-only again even
        // if the write throws.
        field->setReadOnly(false);
        const auto back = qScopeGuard([field] { field->setReadOnly(true); });
        write(field);
    };
    show(m_header->Texto[1], [&h](dataset::Field *f) { f->setAsString(h.Titulo); });
    // The order must match Money[0] to Money[3] as labelled in mfOnCreate(): Debe, Haber, Saldo,
    // Saldo Cartera.
    const Currency figures[] = {h.Debe, h.Haber, h.Saldo, h.Cartera};
    for (size_t i = 0; i < std::size(figures); ++i)
        show(m_header->Money[i], [&figures, i](dataset::Field *f) { f->setAsCurrency(figures[i]); });
    // An empty text is passed on as well, so that the warning of the previous account does not
    // stay on the bar.
    m_message = StatementPortfolioMismatch(h.Saldo, h.Cartera) ? StatementPortfolioMismatchText() : QString();
    ShowMessageBar(m_message);
}

// Brings the view up to date with the statement: default order, cursor on the last row, then
// labels and formats. accountChanged() closes the view first, while LoadData() calls this before
// any account is known.
void TkvLDG531::openView()
{
    if (!m_view->Active())
        m_view->Open();
    // Needed because the view was created without automatic refresh.
    m_view->Refresh();
    SetStatementLinesOrder(*m_view, 0);
    m_view->Last();
    // The journal's labels and formats; ticking still writes every field.
    CopyJournalDisplay(nullptr, m_lines, m_view);
    for (dataset::Field *field : m_view->Fields())
        field->setReadOnly(false);
    dataset::Field *saldo = m_view->FieldByName(QStringLiteral("Saldo"));
    // Unlike kAmountFormat, the section for zero is empty here, and in FormatFloat's rules an
    // empty section falls back on the first: a zero balance reads 0.00 where a zero Debe or Haber
    // is blank.
    saldo->setDisplayFormat(QStringLiteral("#,##0.00##;;"));
    for (const char *name : {"Debe", "Haber"})
        m_view->FieldByName(QLatin1String(name))->setDisplayFormat(QString::fromLatin1(kAmountFormat));
    m_view->FieldByName(QStringLiteral("Punteo"))->setDisplayWidth(5);
    enableActions();
}

void TkvLDG531::LoadMoreLines()
{
    if (!m_statement->CanLoadMore())
        return;
    const TfwHourglass hourglass;
    m_statement->LoadMoreLines();
    // A refresh is enough here. openView() would send the cursor to the last row and drop the
    // order in use.
    m_view->Refresh();
    enableActions();
}

void TkvLDG531::ReloadData()
{
    TfwMFDataRO::ReloadData();
    // Reads the statement again from the start, so chunks loaded later are dropped and the view
    // returns to its default order.
    accountChanged();
}

bool TkvLDG531::CanClose()
{
    // Lines are being appended: the table must outlive the load.
    if (m_statement && m_statement->Loading())
        return false;
    if (!TfwMFDataRO::CanClose())
        return false;
    // Ticking ends after the base class has agreed to close, so a refused close leaves the ticking
    // window in place.
    if (m_ticking)
        SetTickingMode(false);
    return true;
}

void TkvLDG531::ExecuteCommand(int code)
{
    if (code == 0 || code == 1 || code == 2 || code == 5)
        return;
    TfwMFDataRO::ExecuteCommand(code);
}

void TkvLDG531::Find()
{
    FindInGrid();
}

void TkvLDG531::SaveUserData()
{
    TfwMFDataRO::SaveUserData();
    if (Grid())
        SaveGridLayout();
}

void TkvLDG531::NavigateRecord(int direction)
{
    CheckRestricted();
    const QString code = Account();
    // NavigateSubaccount() moves from the record m_accounts stands on, so the shown account has to
    // be selected first.
    if (code.isEmpty() || !m_accounts->SelectByPK(code))
        return;
    // If navigation ends on the same code, the statement is not loaded again.
    if (m_accounts->NavigateSubaccount(direction) && m_accounts->Cuenta->AsString() != code)
        SetAccount(m_accounts->Cuenta->AsString());
}

void TkvLDG531::ShowEntry()
{
    CheckRestricted();
    // Number 0 marks a row that belongs to no entry, such as the prompt to load more lines, so
    // there is nothing to open.
    if (!m_view->Active() || m_view->IsEmpty() || m_view->FieldByName(QStringLiteral("Numero"))->AsInteger() == 0)
        return;
    const TfwHourglass hourglass;
    TfwModuleForm *entry = CreateModule(QStringLiteral("TkvLDG521"));
    // The line goes along as the third part of the key, after the entry's year and number.
    entry->Link()->KeyValue = QVariantList {m_view->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
        m_view->FieldByName(QStringLiteral("Numero"))->AsInteger(),
        m_view->FieldByName(QStringLiteral("Linea"))->AsInteger()};
    entry->ShowModuleModal();
}

void TkvLDG531::ShowBills()
{
    CheckRestricted();
    if (Account().isEmpty())
        return;
    TfwModuleForm *bills = CreateModule(QStringLiteral("TkvLDG521E"));
    bills->Link()->KeyValue = Account();
    bills->ShowModuleModal();
    // The bills window is modal, so this runs once it is closed and shows what was changed there.
    ReloadData();
}

void TkvLDG531::ShowAccountCard()
{
    CheckRestricted();
    if (Account().isEmpty())
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvLDG511"));
    card->Link()->KeyValue = Account();
    card->ShowModule();
}

void TkvLDG531::ShowMonthlyBalances()
{
    if (Account().isEmpty())
        return;
    const int year = m_statement->FirstOpenYear();
    // Passes the first open year and the one before it: with 2024 open, 2024 and 2023.
    OpenMonthlyBalances(Account(), year, year - 1, u'S');
}

// Goes to the first row dated on or after the date, skipping rows without one. With lines of 3,
// 10, 10 and 17 March, asking for the 8th stops at the first 10th; a date after the 17th ends on
// the last row. This relies on the rows being in date order.
void TkvLDG531::GoToDate(const QDate &date)
{
    if (!date.isValid() || !m_view->Active())
        return;
    // Keeps the grid from repainting and scrolling at every step of the search.
    m_view->DisableControls();
    m_view->First();
    while (!m_view->Eof()) {
        const dataset::Field *fecha = m_view->FieldByName(QStringLiteral("Fecha"));
        if (!fecha->IsNull() && fecha->AsDateTime().date() >= date)
            break;
        m_view->Next();
    }
    m_view->EnableControls();
    if (Grid())
        Grid()->setFocus();
}

void TkvLDG531::GoToDateAsked()
{
    TfwPickDate2Form picker(this);
    // The picker starts from the current line's date; on a prompt row it keeps its own.
    if (rowHasDate(m_view))
        picker.SetDate(m_view->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date());
    if (!picker.Execute())
        return;
    GoToDate(picker.GetDate());
}

void TkvLDG531::FindInGrid()
{
    // With the focus elsewhere in the card, in a header edit for instance, the command does
    // nothing.
    if (GridPanel() && Grid() && (Grid()->hasFocus() || QApplication::focusWidget() == nullptr))
        FindInGridPanel(GridPanel());
}

void TkvLDG531::PrintStatement(bool spreadsheet, const std::function<void(TkvLDG531P2 &)> &beforeShow)
{
    if (!m_view->Active() || !Grid())
        return;
    const dataset::Bookmark back = m_view->GetBookmark();
    m_view->DisableControls();
    // Runs after the modal dialog returns or if anything below throws. The inner catch matters
    // because an exception leaving a scope guard's destructor ends the program.
    const auto restore = qScopeGuard([this, back] {
        try {
            if (m_view->BookmarkValid(back))
                m_view->GotoBookmark(back);
        } catch (...) {
            // The row may be gone; the view stays where it is.
        }
        m_view->EnableControls();
    });
    auto *dialog = static_cast<TkvLDG531P2 *>(CreateModule(QStringLiteral("TkvLDG531P2"), this));
    dialog->SetGrid(Grid(), windowTitle());
    // The default period: the oldest loaded line's date to the newest's.
    dialog->SetPeriod(StatementDefaultPeriod(m_view));
    dialog->SetOutputKind(spreadsheet ? reports::TLineReportOutput::roXLS : reports::TLineReportOutput::roPrinter);
    // Called after the grid, period and output kind are set, so a caller can override them before
    // the dialog is shown.
    if (beforeShow)
        beforeShow(*dialog);
    ShowModuleModalOwned(dialog);
}

void TkvLDG531::ShowOpenItems()
{
    // Selecting the account also positions m_accounts, which is handed to the new window as its
    // master.
    if (Account().isEmpty() || !m_accounts->SelectByPK(Account()))
        return;
    auto *items = static_cast<TkvLDG533 *>(CreateModule(QStringLiteral("TkvLDG533"), m_accounts));
    // The window works on the statement's own lines, so these must not be reloaded while it is
    // open; showing it modally keeps the user from doing so.
    items->SetLines(m_statement->Lines());
    ShowModuleModalOwned(items);
}

void TkvLDG531::GridDblClick()
{
    // The click has already ticked.
    if (m_ticking && Grid() && Grid()->SelectedField()
        && Grid()->SelectedField()->FieldName().compare(kTickField, Qt::CaseInsensitive) == 0)
        return;
    // A double click on a row with number 0 loads more lines while there are any. Other rows open
    // their entry, and ShowEntry() ignores a 0 when nothing is left to load.
    if (m_statement->CanLoadMore() && m_view->Active() && !m_view->IsEmpty()
        && m_view->FieldByName(QStringLiteral("Numero"))->AsInteger() == 0)
        LoadMoreLines();
    else
        ShowEntry();
}

const TLDGPunteoTotales &TkvLDG531::TickTotals() const
{
    return *m_totals;
}

// Enters or leaves ticking mode. The mode consists of m_ticking, the ticking window, the tick
// column and the filter and order chosen from that window, and all of them change together here.
void TkvLDG531::SetTickingMode(bool on)
{
    // The ticking window's own close comes back here.
    if (m_closingTicking)
        return;
    CheckRestricted();
    m_ticking = on;
    // Cleared in both directions, so that ticking starts with all lines and leaving it does not
    // keep some of them hidden.
    SetTickFilter(0);
    if (on) {
        if (!m_punteo) {
            auto *punteo = static_cast<TkvLDG531Punteo *>(CreateModule(QStringLiteral("TkvLDG531Punteo"), this));
            m_punteo = punteo;
            punteo->SetTotals(m_totals);
            punteo->OnFilter = [this](int mode) { SetTickFilter(mode); };
            punteo->OnOrder = [this](int mode) { SetLinesOrder(mode); };
            punteo->OnReconcileByDocument = [this] { ReconcileByDocument(); };
            punteo->OnBulkTick = [this](bool tick) { BulkTick(tick); };
            // Closing the ticking window by hand also ends the mode in the statement.
            connect(punteo, &TfwModuleForm::closed, this, [this] { SetTickingMode(false); });
            punteo->ShowModule();
        }
        // The window shows the totals through the shared pointer, so they are read before it is
        // told the account.
        m_totals->Read(m_connection, CurrentCompany, Account(), m_statement->Cabecera().Saldo);
        m_punteo->ShowAccount(Account());
        PrepareTickColumn(true);
    } else {
        if (m_punteo) {
            m_closingTicking = true;
            QPointer<TkvLDG531Punteo> punteo = m_punteo;
            // The member is cleared before the close, so code that runs meanwhile finds no ticking
            // window to refresh. The local QPointer becomes null by itself if the window is
            // deleted.
            m_punteo = nullptr;
            try {
                punteo->CloseModule();
            } catch (...) {
                // If the close fails the flag must still come down, or every later call would
                // return at the top and ticking could not be switched again.
                m_closingTicking = false;
                throw;
            }
            m_closingTicking = false;
        }
        // The column is not removed, just centred again; outside ticking mode drawCell() shows a
        // tick symbol in it instead of a check box.
        PrepareTickColumn(false);
        SetLinesOrder(0);
    }
    if (Grid()) {
        Grid()->viewport()->update();
        Grid()->setFocus();
    }
}

TkvLDG531Punteo *TkvLDG531::TickingWindow() const
{
    return m_punteo;
}

void TkvLDG531::refreshTickingWindow()
{
    if (m_punteo)
        m_punteo->ShowTotals();
}

void TkvLDG531::PrepareTickColumn(bool add)
{
    TfwDBGrid *grid = Grid();
    // LayoutChanged() below can call the grid's OnLayoutChanged, which wireGrid() connected to
    // this method; the flag stops that second entry.
    if (!grid || m_preparingColumn)
        return;
    m_preparingColumn = true;
    TColumn *tick = nullptr;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->ColumnAt(i)->FieldName().compare(kTickField, Qt::CaseInsensitive) == 0)
            tick = grid->ColumnAt(i);
    if (!tick && add) {
        grid->MaterializeColumns();
        tick = grid->Columns().add();
        tick->setFieldName(kTickField);
    }
    if (tick) {
        tick->setAlignment(TColumnTitle::taCenter);
        tick->Title()->setAlignment(TColumnTitle::taCenter);
        grid->LayoutChanged();
    }
    m_preparingColumn = false;
}

void TkvLDG531::drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    if (!column || column->FieldName().compare(kTickField, Qt::CaseInsensitive) != 0) {
        grid.DrawCellText(painter, rect, column);
        return;
    }
    // The tick cell: a check box while ticking (none on prompt rows), a tick
    // symbol on ticked lines otherwise.
    const bool ticked = m_view->FieldByName(kTickField)->AsInteger() > 0;
    const QPixmap *image = nullptr;
    if (m_ticking) {
        if (!m_view->FieldByName(QStringLiteral("Fecha"))->IsNull())
            image = ticked ? &m_images->imgCheckOn() : &m_images->imgCheckOff();
    } else if (ticked) {
        image = &m_images->ImgChek();
    }
    // Starting 5 pixels before the centre roughly centres the 12 by 12 image: in a cell whose
    // centre is (50, 10) it is drawn from (45, 5).
    if (image && !image->isNull())
        painter.drawPixmap(QRect(rect.center().x() - 5, rect.center().y() - 5, 12, 12), *image);
}

void TkvLDG531::ToggleTick()
{
    // Outside ticking mode no totals are passed, since they have not been read for this account.
    ToggleStatementTick(*m_lines, *m_view, QDate::currentDate(), m_ticking ? m_totals : nullptr);
    refreshTickingWindow();
    if (Grid())
        Grid()->viewport()->update();
}

void TkvLDG531::SetTickFilter(int mode)
{
    const TfwHourglass hourglass;
    if (mode != 0) {
        // A filter sees loaded lines alone, so the remaining chunks come in first; otherwise
        // matching lines could be missing. Mode 0, no filter, does not need them.
        m_statement->LoadAllChunks();
        m_view->Refresh();
    }
    SetStatementTickFilter(*m_view, mode);
}

void TkvLDG531::SetLinesOrder(int mode)
{
    const TfwHourglass hourglass;
    if (mode != 0) {
        // The same holds for an order: chunks loaded later would not have taken part in the sort.
        // Mode 0 is the default order, which openView() also sets.
        m_statement->LoadAllChunks();
        m_view->Refresh();
    }
    SetStatementLinesOrder(*m_view, mode);
}

void TkvLDG531::ReconcileRows(const std::vector<int> &rows)
{
    // A single line has nothing to be reconciled with, so the user is told and nothing is written.
    if (rows.size() < 2) {
        ShowInformation(ReconcileTwoLinesText(), QStringLiteral("CONCILIACIÓN"));
        return;
    }
    const TfwHourglass hourglass;
    ReconcileStatementRows(
        *m_lines, *m_view, rows, QDate::currentDate(), [](const QString &text) { ShowInformation(text); },
        m_ticking ? m_totals : nullptr);
    refreshTickingWindow();
}

void TkvLDG531::ReconcileByDocument()
{
    // The lines of one document may lie in different chunks, so all of them are loaded before
    // lines are matched.
    m_statement->LoadAllChunks();
    m_view->Refresh();
    ReconcileStatementByDocument(
        *m_lines, *m_view, QDate::currentDate(),
        [](const QString &) {
            // 30 pixels from the top, clear of the rows it is about.
            switch (MessageDialogPosHelp(QStringLiteral("¿Confirma Conciliación?"), mtConfirmation,
                MsgButtons({mbYes, mbNo, mbCancel, mbYesToAll}), 0, -1, 30, QString())) {
            case mrNo:
                return TReconcileAnswer::No;
            case mrYesToAll:
                return TReconcileAnswer::YesToAll;
            case mrYes:
                return TReconcileAnswer::Yes;
            // Cancel, and any other result of the dialog, counts as a cancellation and not as a
            // No.
            default:
                return TReconcileAnswer::Cancel;
            }
        },
        m_ticking ? m_totals : nullptr,
        [](int processed, int total) {
            TfwModuleStatusBar::Instance().ShowStatus(QStringLiteral("Apunte: %1 de %2").arg(processed).arg(total));
        });
    TfwModuleStatusBar::Instance().ShowStatus(QString());
    refreshTickingWindow();
    ShowInformation(QStringLiteral("Conciliación Finalizada"));
}

void TkvLDG531::BulkTick(bool tick)
{
    if (Account().isEmpty())
        return;
    // This works on the account through the connection and not on the view, so when it reports
    // true the statement is read again; in ticking mode that also renews the totals.
    if (AskAndBulkTickStatement(
            m_connection, CurrentCompany, Account(), tick, QDate::currentDate(), WindowAsk(), WindowAskText()))
        ReloadData();
}

// Handles a key pressed in the grid; true means that it was used and must not reach the grid as
// well.
bool TkvLDG531::gridKey(QKeyEvent *key)
{
    const QString text = key->text();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        ShowEntry();
        return true;
    }
    if (key->key() == Qt::Key_B && key->modifiers() == Qt::ControlModifier) {
        FindInGrid();
        return true;
    }
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        // Opened on an account, Esc closes the window. Opened empty, it clears the account and
        // returns to the account edit, ready for the next one.
        if (m_openedWithAccount) {
            CloseModule();
        } else {
            SetAccount(QString());
            focusAccountEdit();
        }
        return true;
    }
    // Compares the text and not the key code, so the plus and minus of the main keyboard and of
    // the keypad both work.
    if (text == QLatin1String("+")) {
        NavigateRecord(2);
        return true;
    }
    if (text == QLatin1String("-")) {
        NavigateRecord(1);
        return true;
    }
    if (text == QLatin1String(" ") && m_ticking) {
        ToggleTick();
        // Moves down after ticking, so pressing the space bar repeatedly ticks consecutive lines.
        m_view->Next();
        return true;
    }
    // Any digit asks for a date to go to. The digit itself is not passed to the picker, which
    // starts from the current line's date.
    if (text.size() == 1 && text.front().isDigit()) {
        GoToDateAsked();
        return true;
    }
    return false;
}

bool TkvLDG531::eventFilter(QObject *watched, QEvent *event)
{
    TfwDBGrid *grid = Grid();
    if (grid && watched == grid) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (gridKey(static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::ShortcutOverride: {
            // Esc, Enter and the digits belong to the grid, not the window.
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                // Accepting the override makes Qt deliver Esc to the grid as an ordinary key
                // press, which gridKey() then handles, instead of starting a shortcut of the
                // window.
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            grid->CurrentRowColor = kFocusedRow;
            grid->viewport()->update();
            break;
        case QEvent::FocusOut:
            grid->CurrentRowColor = colors::clWhite;
            grid->viewport()->update();
            break;
        default:
            break;
        }
    }
    if (grid && watched == grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        GridDblClick();
        // The double click is used up here, so the grid does not act on it as well.
        return true;
    }
    // A click on the tick cell ticks while ticking.
    if (grid && watched == grid->viewport() && event->type() == QEvent::MouseButtonRelease && m_ticking
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && grid->SelectedField()
        && grid->SelectedField()->FieldName().compare(kTickField, Qt::CaseInsensitive) == 0 && rowHasDate(m_view))
        ToggleTick();
    return TfwMFDataRO::eventFilter(watched, event);
}

void RegisterStatementWindows()
{
    // These are the names windows are created by: SetTickingMode() asks CreateModule() for
    // "TkvLDG531Punteo", so registration has to come before ticking is first used.
    RegisterModuleClass<TkvLDG531>(QStringLiteral("TkvLDG531"));
    RegisterModuleClass<TkvLDG531D>(QStringLiteral("TkvLDG531D"));
    RegisterModuleClass<TkvLDG531Punteo>(QStringLiteral("TkvLDG531Punteo"));
}

} // namespace talvo
