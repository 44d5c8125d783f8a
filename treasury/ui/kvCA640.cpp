/*
 * Runs the remittance card for both sides, collections (0) and payments (1), with a state that
 * goes from draft to processed to posted and back to draft. The header is the edited record, while
 * the lines and the total are in-memory copies that rebuildLines fills from the bills. Commands
 * save the header, call the treasury functions on the card's connection and then read the header
 * or the lines again. The header's events keep a remittance that has left the draft from being
 * edited or deleted, and m_operating lifts the editing guards for the card's own steps.
 */
#include "treasury/ui/kvCA640.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmBancos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "reports/ui/fwModLRep.h"
#include "treasury/RemittanceBankFile.h"
#include "treasury/Remittances.h"
#include "treasury/dmEfectos.h"
#include "treasury/dmRemesas.h"
#include "treasury/ui/kvCA640A.h"
#include "treasury/ui/kvCA640C.h"
#include "treasury/ui/kvCA621.h"

namespace talvo {

namespace {

// Link mode that Find sets on the search window.
const QString kRemittanceLookup = QStringLiteral("LOOKUP");
// A date on or before this day counts as not filled in.
const QDate kCA640DayZero(1899, 12, 30);

// Turns an empty date into a null QDate, so callers need only isValid(). For example 1899-12-30
// gives a null date and 1899-12-31 gives itself.
QDate remittanceDate(const dataset::Field *field)
{
    const QDateTime value = field->AsDateTime();
    return value.isValid() && value.date() > kCA640DayZero ? value.date() : QDate();
}

} // namespace

TkvRemittanceCard::TkvRemittanceCard(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvRemittanceCard::~TkvRemittanceCard() = default;

// Called once by each final class, after the base has been created. The side has to be stored
// first, because the lines, the commands and the events are built from it, and the header has to
// exist before buildCommands and hookEvents attach to its fields.
void TkvRemittanceCard::SetupCard(int side)
{
    m_side = side;
    SetModuleCaption(side == 0 ? QStringLiteral("Remesa Cobros") : QStringLiteral("Transferencias / Cheques"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    // Header, bills, banks and the treasury functions all work on this one connection.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    if (side == 0)
        m_header = TfwDataComponent::Create<TdcRemesasCobros>(
            this, QStringLiteral("RemesasCobros"), m_connection, SessionContext());
    else
        m_header = TfwDataComponent::Create<TdcRemesasPagos>(
            this, QStringLiteral("RemesasPagos"), m_connection, SessionContext());
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), m_connection, SessionContext());
    m_bills->SetCartera(side);
    m_banks = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("Bancos"), m_connection, SessionContext());
    auto *bankName = m_header->AddCalcField(QStringLiteral("CALNombreBanco"), dataset::FieldType::String, 50);
    bankName->setDisplayLabel(QStringLiteral("Nombre Banco / Gestor"));
    // An empty or unknown bank code gives an empty name. The lookup moves m_banks, so code that
    // needs the bank of the header has to select it itself, as AddBills does.
    m_header->DataSet()->setEvent(dataset::DataSetEvent::OnCalcFields, [this](dataset::DataSet &ds) {
        QString name;
        const QString code = m_header->Banco->AsString();
        if (!code.isEmpty() && m_banks->SelectByPK(code))
            name = m_banks->Nombre->AsString();
        ds.FieldByName(QStringLiteral("CALNombreBanco"))->setAsString(name);
    });
    buildLines();
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_lines);
    DataSets()->Add(m_variables);
    SetMainDataSet(m_header->DataSet());
    SetCaptionFields(QStringLiteral("Numero"));
    buildCommands();
    hookEvents();

    auto *lineSource = new dataset::DataSource(this);
    lineSource->setDataSet(m_lines);
    // Only created here; AfterConstruction places it below the header panel.
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
    connect(m_grid, &TfwDBGrid::doubleClicked, this, [this] { guarded([this] { ViewBill(); }); });
}

// Creates the two in-memory tables: the lines, which mirror the bills of the remittance, and a
// single row that holds the total.
void TkvRemittanceCard::buildLines()
{
    using T = dataset::FieldType;
    m_lines = new TfwMemoryDataSet(this);
    m_lines->setObjectName(m_side == 0 ? QStringLiteral("RemesasCobrosLin") : QStringLiteral("RemesasPagosLin"));
    const struct {
        const char *name;
        T type;
        int size;
        bool collectionOnly;
    } fields[] = {
        {"Numero", T::Integer, 0, false},
        {"Documento", T::String, 15, false},
        {"NumeroVto", T::Smallint, 0, false},
        {"TipoEfecto", T::String, 12, false},
        {"Cuenta", T::String, 12, false},
        {"Nombre", T::String, 50, false},
        {"CCC", T::String, 34, false},
        {"BIC", T::String, 15, true},
        {"Dias", T::Integer, 0, false},
        {"FechaFra", T::DateTime, 0, false},
        {"FechaVto", T::DateTime, 0, false},
        {"ImportePdte", T::BCD, 0, false},
        {"Cancelado", T::Smallint, 0, false},
        {"Comentario", T::String, 60, false},
        {"TipoMandato", T::String, 15, true},
        {"ReferenciaMandato", T::String, 35, true},
        {"FechaFirmaMandato", T::DateTime, 0, true},
        {"TipoPago", T::String, 15, true},
        {"TipoAdeudo", T::String, 4, true},
        {"Sufijo", T::String, 3, true},
    };
    // Payments skip the seven columns marked collectionOnly and get 13 of the 20. rebuildLines
    // fills those seven only on side 0, so a column whose mark changes here has to move there too.
    for (const auto &f : fields)
        if (m_side == 0 || !f.collectionOnly)
            m_lines->addFieldDef(QString::fromLatin1(f.name), f.type, f.size);
    m_lines->CreateTable();
    m_lines->FieldByName(QStringLiteral("Dias"))->setDisplayLabel(QStringLiteral("Dias para Vto."));
    // Changes the displayed text only; the field keeps its number.
    m_lines->FieldByName(QStringLiteral("Cancelado"))->OnGetText = [](const dataset::Field &f, QString &text, bool) {
        text = f.AsInteger() != 0 ? QStringLiteral("Si") : QStringLiteral("No");
    };
    // Keeps the user from changing the lines in the grid, since they are only copies. rebuildLines
    // raises m_writingLines while it writes; without it the first Append would be aborted.
    const auto refuse = [this](dataset::DataSet &) {
        if (!m_writingLines)
            Abort();
    };
    m_lines->setEvent(dataset::DataSetEvent::BeforeEdit, refuse);
    m_lines->setEvent(dataset::DataSetEvent::BeforeInsert, refuse);
    m_lines->setEvent(dataset::DataSetEvent::BeforeDelete, refuse);

    m_variables = new TfwMemoryDataSet(this);
    m_variables->setObjectName(QStringLiteral("Variables"));
    m_variables->addFieldDef(QStringLiteral("TotalRemesa"), T::BCD);
    m_variables->CreateTable();
    m_variables->FieldByName(QStringLiteral("TotalRemesa"))->setDisplayLabel(QStringLiteral("Total Remesa"));
    // The one row is added now, so that rebuildLines can edit it and TotalRemesa can read it
    // before a remittance is loaded; until then the total is zero.
    m_variables->Append();
    m_variables->FieldByName(QStringLiteral("TotalRemesa"))->setAsCurrency(Currency());
    m_variables->Post();
}

void TkvRemittanceCard::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    // Keeps the header fields from being squeezed by the grid, which takes the remaining height
    // through its stretch of 1.
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

void TkvRemittanceCard::SetDefaultBounds()
{
    TfwMFData::SetDefaultBounds();
    // Makes room for the lines: at least 960 wide and 300 higher than the plain card, but at most
    // 90% of the available screen. A card of 800 x 400 becomes 960 x 700, and 900 x 630 if the
    // screen offers 1000 x 700.
    QSize size(std::max(width(), 960), height() + 300);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

// Builds the menus and keeps the actions that updateActions switches. It needs the header, whose
// number field gets its button, its menu and its typing rule here.
void TkvRemittanceCard::buildCommands()
{
    // Wraps a method of the card so that the menu action runs it through guarded.
    const auto run = [this](void (TkvRemittanceCard::*step)()) {
        return [this, step](QAction *) { guarded([this, step] { (this->*step)(); }); };
    };
    QMenu *bills = AddMenu(QStringLiteral("E&fectos"), QStringLiteral("maEfectos"));
    m_actAdd = AddAction(QStringLiteral("Añadir Efectos..."), bills, 0, -1, QStringLiteral("AnadirItem"), QString(),
        run(&TkvRemittanceCard::AddBills));
    m_actExclude = AddAction(QStringLiteral("Excluir Efecto"), bills, 0, -1, QStringLiteral("ExcluirItem"), QString(),
        run(&TkvRemittanceCard::ExcludeBill));
    AddMenuSeparator(bills);
    AddAction(QStringLiteral("Ver Efecto"), bills, 0, -1, QStringLiteral("VerEfectoItem"), QString(),
        run(&TkvRemittanceCard::ViewBill));

    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("maAcciones"));
    AddAction(QStringLiteral("Nueva Remesa"), actions, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { guarded([this] { AppendMainRecord(); }); });
    AddMenuSeparator(actions);
    m_actProcess = AddAction(QStringLiteral("Procesar..."), actions, 0, -1, QStringLiteral("ProcesarItem"),
        QStringLiteral("F9"), run(&TkvRemittanceCard::Process));
    AddMenuSeparator(actions);
    m_actList = AddAction(QStringLiteral("Imprimir Lista..."), actions, 0, -1, QStringLiteral("ListaItem"), QString(),
        run(&TkvRemittanceCard::PrintList));
    if (m_side == 1)
        AddMenuSeparator(actions);
    m_actPrint = AddAction(m_side == 0 ? QStringLiteral("Imprimir Recibos...") : QStringLiteral("Imprimir Cheques..."),
        actions, 0, -1, QStringLiteral("ImprimirItem"), QString(), run(&TkvRemittanceCard::PrintDocuments));
    AddMenuSeparator(actions);
    m_actFile = AddAction(QStringLiteral("Generar Archivo Bancario..."), actions, 0, -1, QStringLiteral("ArchivoItem"),
        QString(), [this](QAction *) { guarded([this] { GenerateBankFile(); }); });
    m_actPost = AddAction(QStringLiteral("Contabilizar..."), actions, 0, -1, QStringLiteral("ContabilizarItem"),
        QString(), run(&TkvRemittanceCard::PostRemittance));
    AddMenuSeparator(actions);
    m_actBack = AddAction(QStringLiteral("Retroceder..."), actions, 0, -1, QStringLiteral("RetrocederItem"),
        QStringLiteral("Alt+F9"), run(&TkvRemittanceCard::MoveToDraft));
    if (actFind)
        actFind->setEnabled(true);
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_header->Numero)) {
        // The button of the number field searches for a remittance, so the annex gets no window of
        // its own to open.
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { Find(); }); };
        m_numberMenu = new QMenu(this);
        QAction *automatic = m_numberMenu->addAction(QStringLiteral("Asignar Automático"));
        connect(automatic, &QAction::triggered, this, [this] { guarded([this] { AssignNumber(); }); });
        m_numberMenu->setDefaultAction(automatic);
        connect(m_numberMenu->addAction(QStringLiteral("Contadores...")), &QAction::triggered, this,
            [this] { guarded([this] { ShowCounters(); }); });
        annex->PopupMenu = m_numberMenu;
    }
    // A number typed over a stored remittance, or the number of an existing
    // one typed into a new one, moves to that remittance instead of
    // renaming or duplicating it; the move runs after the edit's event.
    m_header->Numero->OnSetText = [this](dataset::Field &f, const QString &text) {
        const QString typed = text.trimmed();
        const dataset::DataSetState st = m_header->State();
        // With remittance 12 in edit, typing 15 counts as a move to 15, while typing 12 again
        // changes nothing.
        const bool stored = st == dataset::DataSetState::Edit && typed != f.AsString();
        if (stored || (st == dataset::DataSetState::Insert && !typed.isEmpty() && remittanceExists(typed))) {
            // GoToNumber cancels the edit and loads another record, which must not happen while
            // this field is still handling its text.
            QTimer::singleShot(0, this, [this, typed] { guarded([this, typed] { GoToNumber(typed); }); });
            return;
        }
        // Reached with an unchanged number, or in a new remittance with a free or blank one; a
        // blank number is assigned when the record is posted.
        f.setAsString(typed);
    };
}

// Climbs from the focused widget, which may be an inner part of the edit, to the nearest
// TfwDBEdit, and that one decides. The isAncestorOf test leaves out an edit in another window.
bool TkvRemittanceCard::numberHasFocus() const
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *edit = qobject_cast<TfwDBEdit *>(w))
            return edit->BoundField() == m_header->Numero && isAncestorOf(edit);
    return false;
}

// Gives a new remittance the next number of its side, series and date. A missing series raises an
// error on the field, and outside an insert the number stays as it is.
void TkvRemittanceCard::AssignNumber()
{
    if (m_header->Serie->AsInteger() == 0)
        RaiseFieldError(m_header->Serie, RemittanceSeriesMissingText());
    if (m_header->State() != dataset::DataSetState::Insert)
        return;
    m_header->Numero->setAsString(NextRemittanceNumber(*m_connection, SessionContext(), TRemittanceSide(m_side),
        m_header->Serie->AsInteger(), remittanceDate(m_header->Fecha)));
}

void TkvRemittanceCard::ShowCounters()
{
    // Opens the counters at the one for this side, with the series of the current remittance, or
    // an empty value when there is none.
    OpenModuleWindow(QStringLiteral("TkvGN031"),
        QVariantList {m_side == 0 ? kCollectionRemittanceCounter : kPaymentRemittanceCounter,
            m_header->Active() && !m_header->IsEmpty() ? m_header->Serie->Value() : QVariant()});
}

// Searches with a component of its own, made on first use, because selecting on m_header would
// lose the record being typed.
bool TkvRemittanceCard::remittanceExists(const QString &numero)
{
    if (!m_lookup)
        m_lookup = m_side == 0 ? static_cast<TdcRemesas *>(TfwDataComponent::Create<TdcRemesasCobros>(
                       this, QStringLiteral("RemesasCobrosBuscar"), m_connection, SessionContext()))
                               : TfwDataComponent::Create<TdcRemesasPagos>(
                                   this, QStringLiteral("RemesasPagosBuscar"), m_connection, SessionContext());
    return m_lookup->SelectByPK(numero) && !m_lookup->IsEmpty();
}

// Holds the rules of the header record. They apply however a change is started, so a disabled menu
// action is not the only thing that protects a processed remittance.
void TkvRemittanceCard::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_header->DataSet();
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) {
        m_header->Serie->setAsInteger(1);
        m_header->Fecha->setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
    });
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &set) {
        // The dates first: a refused post does not use up a number.
        if (m_side == 0) {
            const QDate descuento = remittanceDate(m_header->SecondDate);
            const QDate fecha = remittanceDate(m_header->Fecha);
            // Both dates have to be filled in for the check, and equal dates pass. With Fecha on
            // 10 March, a second date of 9 March is refused and 10 March is accepted.
            if (descuento.isValid() && fecha.isValid() && fecha > descuento)
                RaiseFieldError(m_header->SecondDate,
                    QStringLiteral("El valor de este campo no puede ser inferior al campo %1")
                        .arg(m_header->Fecha->DisplayLabel()));
        }
        // Covers a new remittance saved without a typed number.
        if (set.State() == dataset::DataSetState::Insert && m_header->Numero->AsString().trimmed().isEmpty())
            AssignNumber();
        // An edit begun in Numero of a processed remittance only moves to
        // another one; it never saves the remittance.
        if (set.State() == dataset::DataSetState::Edit && !m_operating
            && m_header->Estado->OldValue().toInt() != kRemittanceDraft) {
            // The test reads the old value of Estado, so a state changed within the same edit does
            // not get round it.
            WarningBeep();
            Abort();
        }
    });
    ds->setEvent(E::BeforeEdit, [this](dataset::DataSet &) {
        // Numero stays open for typing the number of another remittance.
        if (!m_operating && state() != kRemittanceDraft && !numberHasFocus()) {
            // Draft remittances and the card's own operations go through; a processed one can be
            // edited only from its number field.
            WarningBeep();
            Abort();
        }
    });
    ds->setEvent(E::BeforeDelete, [this](dataset::DataSet &) {
        // Repeats the test of GetDeleteConfirmation for a delete that arrives without that
        // question.
        if (state() != kRemittanceDraft) {
            WarningBeep();
            Abort();
        }
        // The bills go free before their remittance.
        const QList<int> bills = RemittanceBills(*m_connection, SessionContext(), TRemittanceSide(m_side), number());
        for (const int bill : bills)
            ExcludeBillFromRemittance(*m_connection, SessionContext(), bill);
    });
    // The lines do not follow the header by themselves, so they are rebuilt whenever its record is
    // saved, restored or removed.
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) { rebuildLines(); });
    ds->setEvent(E::AfterCancel, [this](dataset::DataSet &) { rebuildLines(); });
    ds->setEvent(E::AfterDelete, [this](dataset::DataSet &) { rebuildLines(); });
}

Currency TkvRemittanceCard::TotalRemesa() const
{
    return m_variables->FieldByName(QStringLiteral("TotalRemesa"))->AsCurrency();
}

// Empty without a current record, and also for a new one that has no number yet. The commands use
// it to tell whether there is a remittance to work on.
QString TkvRemittanceCard::number() const
{
    return m_header->Active() && !m_header->IsEmpty() ? m_header->Numero->AsString() : QString();
}

// Answers draft when there is no record, so a draft state alone does not prove that a remittance
// exists; Process therefore tests number() as well.
int TkvRemittanceCard::state() const
{
    return m_header->Active() && !m_header->IsEmpty() ? m_header->Estado->AsInteger() : kRemittanceDraft;
}

int TkvRemittanceCard::kind() const
{
    return m_header->Active() && !m_header->IsEmpty() ? m_header->Tipo->AsInteger() : 0;
}

// Fills the lines and the total again from the stored bills and then refreshes the commands. It is
// the one place that writes to m_lines after creation, and the grid cursor ends on the first line.
void TkvRemittanceCard::rebuildLines()
{
    if (!m_lines)
        return;
    TfwHourglass hourglass(true);
    // Opens the lines for writing and puts the flag back on leaving, also when an exception passes
    // through.
    const QScopedValueRollback<bool> writing(m_writingLines, true);
    m_lines->DisableControls();
    m_lines->EmptyTable();
    Currency total;
    const QString numero = number();
    // A new remittance has no bills yet, even if its number is already typed, so the lines stay
    // empty and the total becomes zero.
    const bool stored = !numero.isEmpty() && m_header->State() != dataset::DataSetState::Insert;
    if (stored) {
        const QDate fecha = remittanceDate(m_header->Fecha);
        // The second date takes part in the days to due on collections only; payments pass a null
        // date.
        const QDate second = m_side == 0 ? remittanceDate(m_header->SecondDate) : QDate();
        // Each side has its own counter, so the number alone could also match a remittance of the
        // other side; Cartera keeps them apart.
        m_bills->SelectWhere(QVariantList {QStringLiteral("Cartera"), QStringLiteral("Remesa")}, 0,
            QStringLiteral("FechaVto, Numero"), QVariantList {m_side, numero},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
        for (m_bills->First(); !m_bills->Eof(); m_bills->Next()) {
            const TdcEfectos &b = *m_bills;
            m_lines->Append();
            const auto set = [this](const char *name, const QVariant &value) {
                m_lines->FieldByName(QString::fromLatin1(name))->setValue(value);
            };
            set("Numero", b.Numero->Value());
            set("Documento", b.Documento->Value());
            set("NumeroVto", b.NumeroVto->Value());
            set("TipoEfecto", b.TipoEfecto->Value());
            set("Cuenta", b.Cuenta->Value());
            set("Nombre", b.Nombre->Value());
            set("CCC", b.CCC->Value());
            set("Dias", RemittanceDaysToDue(fecha, second, remittanceDate(b.FechaVto)));
            set("FechaFra", b.FechaFra->Value());
            set("FechaVto", b.FechaVto->Value());
            set("ImportePdte", b.ImportePdte->Value());
            set("Cancelado", b.Cancelado->Value());
            set("Comentario", b.Comentario->Value());
            // These columns exist only on collections. The mandate and payment types are copied as
            // displayed text because their columns here are strings.
            if (m_side == 0) {
                set("BIC", b.Swift->Value());
                set("TipoMandato", b.SEPA_TipoMandato->DisplayText());
                set("ReferenciaMandato", b.SEPA_ReferenciaMandato->Value());
                set("FechaFirmaMandato", b.SEPA_FechaFirmaMandato->Value());
                set("TipoPago", b.SEPA_TipoPago->DisplayText());
                set("TipoAdeudo", b.SEPA_TipoAdeudo->Value());
                set("Sufijo", b.SEPA_Sufijo->Value());
            }
            m_lines->Post();
            // Adds up what is still pending: bills with 100.00 and 250.50 pending give 350.50.
            total += b.ImportePdte->AsCurrency();
        }
    }
    m_variables->Edit();
    m_variables->FieldByName(QStringLiteral("TotalRemesa"))->setAsCurrency(total);
    m_variables->Post();
    // The cursor is set before the controls are enabled again, so the grid does not show it moving
    // through the rows.
    m_lines->First();
    m_lines->EnableControls();
    updateActions();
}

void TkvRemittanceCard::LoadData()
{
    TfwMFData::LoadData();
    // A key handed over by the opener wins over the last remittance remembered.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_header->SelectByPK(FirstKeyValue(key));
    rebuildLines();
}

void TkvRemittanceCard::ReloadData()
{
    reloadHeader();
}

void TkvRemittanceCard::reloadHeader()
{
    // Kept in a variable because selecting replaces the record it comes from. The treasury
    // functions write on the connection and not through m_header, so the header has to be read
    // again to show the new state.
    const QString numero = number();
    if (!numero.isEmpty())
        m_header->SelectByPK(numero);
    rebuildLines();
}

void TkvRemittanceCard::DataChanged()
{
    TfwMFData::DataChanged();
    updateActions();
}

void TkvRemittanceCard::NavigateRecord(int direction)
{
    // Navigate reports whether it moved; at the end of the records the card stays where it is and
    // beeps.
    if (m_header->Navigate(direction))
        rebuildLines();
    else
        WarningBeep();
}

void TkvRemittanceCard::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    // Refuses before asking, so the user does not confirm a deletion that BeforeDelete would
    // abort.
    if (state() != kRemittanceDraft) {
        WarningBeep();
        Abort();
    }
    text = ds == m_lines ? QStringLiteral("¿Desea excluir este efecto de la Remesa?")
                         : QStringLiteral("¿Borrar Remesa?");
}

// Switches the commands by state, side and kind. Process reads the enabled state of the bank file
// and posting actions to decide its next steps, so a condition changed here also changes what
// Process does.
void TkvRemittanceCard::updateActions()
{
    // DataChanged can arrive before buildCommands has made the actions.
    if (!m_actAdd)
        return;
    const bool current = !number().isEmpty();
    const int estado = state();
    m_actAdd->setEnabled(current && estado == kRemittanceDraft);
    m_actExclude->setEnabled(current && estado == kRemittanceDraft);
    m_actProcess->setEnabled(current && estado == kRemittanceDraft);
    // Payments can be listed as drafts too, collections only once they are processed.
    m_actList->setEnabled(current && (m_side == 1 || estado != kRemittanceDraft));
    m_actPrint->setEnabled(current && estado != kRemittanceDraft);
    // Only a processed remittance gets a bank file: on collections every kind except
    // kPaperCollectionType, on payments a kind above 0.
    m_actFile->setEnabled(
        current && estado == kRemittanceProcessed && (m_side == 0 ? kind() != kPaperCollectionType : kind() > 0));
    m_actPost->setEnabled(current && estado == kRemittanceProcessed);
    m_actBack->setEnabled(current && estado != kRemittanceDraft);
}

// Posts a pending edit, because the treasury functions get only the number and work on what is
// stored. For a new remittance this also assigns the number.
void TkvRemittanceCard::saveHeader()
{
    if (m_header->DataSet()->IsEditing())
        m_header->Post();
}

void TkvRemittanceCard::AddBills()
{
    saveHeader();
    // Tested after saving, since a new remittance gets its number only then.
    if (number().isEmpty())
        return;
    // The bank's suffix is needed for the conditions below, and a missing bank stops the command
    // before the wizard opens.
    if (m_side == 0)
        m_banks->SelectByPKOrRaise(m_header->Banco->AsString());
    // Both classes named here have to derive from TkvBillWizardBase, as the cast does not check
    // it.
    auto *wizard = static_cast<TkvBillWizardBase *>(
        CreateModule(m_side == 0 ? QStringLiteral("TkvCA640A") : QStringLiteral("TkvCA340A")));
    QList<int> chosen;
    int result = 0;
    ShowModuleModalOwned(
        wizard,
        [&] {
            if (m_side == 0) {
                const RemittanceBillConditions conditions
                    = CollectionRemittanceConditions(kind(), m_banks->RemesaSufijo->AsString());
                // The conditions come in two groups: the shown ones go in as preset filters, the
                // fixed ones through AddFixedFilter. Payments get neither from the card.
                for (const BillFilter &filter : conditions.shown)
                    wizard->GetPresetFilters()->Add(QStringLiteral("Efectos"), filter.field, filter.expression);
                for (const BillFilter &filter : conditions.fixed)
                    wizard->AddFixedFilter(filter);
            }
        },
        [&](int modalResult) {
            result = modalResult;
            // The selection is copied in the closing callback, while the wizard can still be read.
            if (result == mrOk)
                for (int i = 0; i < wizard->GetSelectedCount(); ++i)
                    chosen << wizard->GetSelectedBill(i);
        });
    if (result != mrOk || chosen.isEmpty())
        return;
    TfwHourglass hourglass(true);
    try {
        AddBillsToRemittance(*m_connection, SessionContext(), TRemittanceSide(m_side), number(), chosen);
    } catch (...) {
        // After a failure the lines are read again before the error goes on, so they show what is
        // really stored.
        rebuildLines();
        throw;
    }
    rebuildLines();
}

void TkvRemittanceCard::ExcludeBill()
{
    // Needs a draft with at least one line; otherwise it ends without a message.
    if (state() != kRemittanceDraft || m_lines->IsEmpty())
        return;
    if (!ConfirmYes(QStringLiteral("¿Desea excluir este efecto de la Remesa?")))
        return;
    saveHeader();
    ExcludeBillFromRemittance(
        *m_connection, SessionContext(), m_lines->FieldByName(QStringLiteral("Numero"))->AsInteger());
    rebuildLines();
}

void TkvRemittanceCard::ViewBill()
{
    if (m_lines->IsEmpty())
        return;
    const int bill = m_lines->FieldByName(QStringLiteral("Numero"))->AsInteger();
    // The bill card has one class for each side, and the link key tells it which bill to load.
    TfwModuleForm *card = CreateModule(m_side == 0 ? QStringLiteral("TkvCA601") : QStringLiteral("TkvCA401"));
    card->Link()->KeyValue = bill;
    ShowModuleModalOwned(card);
    // The bill may have changed or gone: its line shows it as it is now.
    rebuildLines();
}

// Takes a draft to processed and then carries straight on with the bank file and the posting, as
// far as the commands for them are enabled.
void TkvRemittanceCard::Process()
{
    if (state() != kRemittanceDraft || number().isEmpty())
        return;
    if (!ConfirmYes(QStringLiteral("¿Confirma Remesa?")))
        return;
    saveHeader();
    {
        TfwHourglass hourglass(true);
        const QScopedValueRollback<bool> operating(m_operating, true);
        SetRemittanceState(*m_connection, SessionContext(), TRemittanceSide(m_side), number(), kRemittanceProcessed);
        // Needed before the tests below: it ends in updateActions, which enables the file and
        // posting actions for the new state.
        reloadHeader();
    }
    // A collection whose file was not written stops here, processed but not posted. Cancelling the
    // folder question counts as true, so the posting still follows.
    if (m_actFile->isEnabled() && !GenerateBankFile() && m_side == 0)
        return;
    if (m_actPost->isEnabled())
        PostRemittance();
}

void TkvRemittanceCard::PrintList()
{
    saveHeader();
    if (number().isEmpty())
        return;
    TfwHourglass hourglass(true);
    TfwModuleForm *listing = CreateModule(m_side == 0 ? QStringLiteral("TkvCA640B") : QStringLiteral("TkvCA340B"));
    // The filter limits the listing to this remittance.
    if (auto *report = qobject_cast<reports::TfwModuleLinesReport *>(listing))
        report->FieldFilters()->Add(m_side == 0 ? QStringLiteral("RemesasCobros") : QStringLiteral("RemesasPagos"),
            QStringLiteral("Numero"), number());
    ShowModuleModalOwned(listing);
}

void TkvRemittanceCard::PrintDocuments()
{
    if (number().isEmpty())
        return;
    TfwHourglass hourglass(true);
    TfwModuleForm *window = CreateModule(m_side == 0 ? QStringLiteral("TkvCA630C") : QStringLiteral("TkvCA340E"));
    // Receipts take the number as a member and filter by it when shown; the cheque window is given
    // its filters here, with Cartera 1 to keep to payables.
    if (auto *receipts = qobject_cast<TkvCA630C *>(window)) {
        receipts->NumeroRemesa = number();
    } else if (auto *cheques = qobject_cast<TfwModulePageReport *>(window)) {
        TfwFieldFilters *presets = cheques->GetPresetFilters();
        presets->Add(QStringLiteral("Efectos"), QStringLiteral("Remesa"), number());
        presets->Add(QStringLiteral("Efectos"), QStringLiteral("Cartera"), QStringLiteral("1"));
    }
    ShowModuleModalOwned(window);
    reloadHeader();
}

// Returns false only when a collection file was asked for and the writer gave back an empty
// result. No remittance, a cancelled folder question and all payments return true, and Process
// relies on that.
bool TkvRemittanceCard::GenerateBankFile()
{
    if (number().isEmpty())
        return true;
    saveHeader();
    // Shared by both sides: collections ask before writing, while payments hand the question to
    // the writer.
    const auto askFolder = [](QString &folder) {
        auto *dialog = static_cast<TkvCA640C *>(CreateModule(QStringLiteral("TkvCA640C")));
        int result = 0;
        ShowModuleModalOwned(dialog, {}, [&](int modalResult) {
            result = modalResult;
            folder = dialog->GetFolder();
        });
        return result == mrOk;
    };
    TRemittanceFileRun run;
    run.Company = RemittanceFileCompany(*m_connection, SessionContext());
    run.ShowIncidences = [](const QString &text) { ShowIncidences(QStringLiteral("Incidencias"), text); };
    run.Ask = WindowAsk();
    run.Now = FileClock;
    // Read after saveHeader, so that the file is made from the stored remittance.
    const QList<int> bills = RemittanceBills(*m_connection, SessionContext(), TRemittanceSide(m_side), number());
    if (m_side == 1) {
        // The transfer file never stops the action that called it.
        TfwHourglass hourglass(true);
        WritePaymentTransferFile(*m_connection, SessionContext(), number(), bills, askFolder, run);
        return true;
    }
    QString folder;
    if (!askFolder(folder))
        return true;
    TfwHourglass hourglass(true);
    return !WriteCollectionBankFile(*m_connection, SessionContext(), number(), bills, folder, run).isEmpty();
}

// Asks for the date, and on collections also for the discount choice, then posts the remittance
// and opens the resulting entry.
void TkvRemittanceCard::PostRemittance()
{
    if (state() != kRemittanceProcessed)
        return;
    // The dialog starts with the second date of the remittance at midnight, or with an invalid
    // date if there is none.
    const QDateTime preset(remittanceDate(m_header->SecondDate), QTime());
    TRemittancePosting posting;
    int result = 0;
    TfwModuleForm *dialog = CreateModule(m_side == 0 ? QStringLiteral("TkvCA640D") : QStringLiteral("TkvCA340D"));
    try {
        if (auto *collection = qobject_cast<TkvCA640D *>(dialog)) {
            collection->SetFecha(preset);
            collection->SetDeudas(false);
            result = collection->ShowModuleModal();
            // The answers are copied now because the dialog is freed before the posting begins.
            posting = {.Fecha = collection->GetFecha().date(), .AlDescuento = collection->GetDeudas()};
        } else if (auto *payment = qobject_cast<TkvCA340D *>(dialog)) {
            payment->SetFecha(preset);
            result = payment->ShowModuleModal();
            posting = {.Fecha = payment->GetFecha().date()};
        }
    } catch (...) {
        // An exception would skip the Free below, so the dialog is released here too.
        dialog->Free();
        throw;
    }
    dialog->Free();
    if (result != mrOk)
        return;
    TResultadoAsiento entry;
    {
        TfwHourglass hourglass(true);
        const QScopedValueRollback<bool> operating(m_operating, true);
        try {
            // The namespace is required: inside the class the plain name means this method, which
            // hides the function that does the posting.
            entry = talvo::PostRemittance(*m_connection, SessionContext(), TRemittanceSide(m_side), number(), posting);
        } catch (...) {
            // Shows the stored state before the error goes on, whatever the posting left behind.
            reloadHeader();
            throw;
        }
        reloadHeader();
    }
    // The entry is opened by its year and number, and only if the posting returned a number above
    // 0.
    if (entry.Numero > 0)
        OpenModuleWindow(QStringLiteral("TkvLDG521"), QVariantList {entry.Ejercicio, entry.Numero});
}

// Takes a processed or posted remittance back to draft. A posted one needs a second confirmation
// because its accounting entry is deleted; declining either question changes nothing.
void TkvRemittanceCard::MoveToDraft()
{
    const int estado = state();
    if (estado == kRemittanceDraft)
        return;
    if (!ConfirmYes(QStringLiteral("¿Confirma pasar Remesa al Borrador?")))
        return;
    if (estado == kRemittancePosted
        && !ConfirmYes(QStringLiteral("Esta Remesa esta contabilizada, si confirma el retroceso se borrara el asiento. "
                                      "¿Desea Continuar?")))
        return;
    TfwHourglass hourglass(true);
    const QScopedValueRollback<bool> operating(m_operating, true);
    try {
        MoveRemittanceToDraft(*m_connection, SessionContext(), TRemittanceSide(m_side), number());
    } catch (...) {
        // The header is read again on failure as well, so the card and its commands match what is
        // stored.
        reloadHeader();
        throw;
    }
    reloadHeader();
}

// Moves the card to another remittance and returns whether it exists. The pending edit is dropped,
// since the typed number was a search and not a change.
bool TkvRemittanceCard::GoToNumber(const QString &numero)
{
    if (m_header->DataSet()->IsEditing())
        m_header->Cancel();
    // Read after the cancel, so that it is the stored number to return to and not the typed one.
    const QString current = number();
    if (m_header->SelectByPK(numero)) {
        rebuildLines();
        return true;
    }
    // The failed search has left the header without the earlier record, so that one is selected
    // again before the warning.
    if (!current.isEmpty())
        m_header->SelectByPK(current);
    ShowWarning(QStringLiteral("Numero Inexistente: ") + numero);
    return false;
}

void TkvRemittanceCard::Find()
{
    // Pending changes are saved first, because choosing a result replaces the header's record.
    SaveChanges();
    TfwModuleForm *find = CreateModule(m_side == 0 ? QStringLiteral("TkvCA641") : QStringLiteral("TkvCA341"));
    QVariant chosen;
    int result = 0;
    ShowModuleModalOwned(
        find,
        [&] {
            find->Link()->SetMode(kRemittanceLookup);
            // The search window learns the current remittance and the class of the card that
            // called it.
            find->Link()->KeyValue = number();
            find->Link()->Command = ClassName();
        },
        [&](int modalResult) {
            result = modalResult;
            chosen = find->Link()->ResultValue;
        });
    if (result == mrOk) {
        // The result can be a plain key or a list with the key first: 25 and [25, 1] both select
        // remittance 25.
        m_header->SelectByPK(chosen.typeId() == QMetaType::QVariantList ? chosen.toList().value(0) : chosen);
        rebuildLines();
    }
}

QString TkvRemittanceCard::BuildDefaultLayout() const
{
    m_header->ReadColumnSizes();
    QStringList fields;
    // Few rows, so that the lines keep the room below.
    for (const char *name : {"Numero", "Serie", "Banco", "Fecha"})
        fields << QString::fromLatin1(name);
    // The component is asked for the name of its second date, so one field list serves both sides.
    fields << m_header->SecondDate->FieldName();
    for (const char *name : {"Tipo", "Estado"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*m_header->DataSet(), fields);
}

void TkvCA640::mfOnCreate()
{
    TkvRemittanceCard::mfOnCreate();
    // Comes after the base call, because SetupCard adds menus, datasets and a grid to the window
    // made there.
    SetupCard(0);
}

void TkvCA340::mfOnCreate()
{
    TkvRemittanceCard::mfOnCreate();
    SetupCard(1);
}

} // namespace talvo
