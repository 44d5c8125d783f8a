/*
 * Two wizards on the fiscal year: TkvLDG579 closes one by generating three entries in turn, and
 * TkvLDG578 reopens a closed one. Both build their pages in mfOnCreate, are reset in PrepareShow
 * and then move forward only, with m_step following the page shown. The accounting work is left to
 * an engine on the window's connection, while the window checks input and enables buttons. In the
 * closing wizard a generated entry unlocks the next step, and leaving half way makes the engine
 * cancel.
 */
#include "accounting/ui/kvLDG579.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "accounting/kvCierreEjercicio.h"
#include "accounting/qmLDG.h"
#include "accounting/ui/kvLDG511.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// A button's work: a stop shows its text, a silent abort nothing.
void yearEndGuarded(const std::function<void()> &work)
{
    // Qt's event loop does not handle exceptions from slots, so they have to end here. Handlers
    // are tried from top to bottom, which is why the silent abort stands before the general one
    // that shows a text.
    try {
        work();
    } catch (const EAbort &) {
    } catch (const MessageError &e) {
        ShowError(e.message());
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void requireRestrictedAreas()
{
    // The stop is an exception, so the caller goes no further; it has to run inside yearEndGuarded
    // for the text to be shown.
    if (!talvo::State().UserRights().restrictedAreaAccess)
        RaiseStop(LedgerNoPermissionText());
}

QLabel *yearEndText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Filled by position in addYearEndFooter, so the order of the fields must match the order of the
// buttons there; swapping two of them would still compile.
struct WizardFooter {
    QPushButton *cancel, *next, *finish;
};

WizardFooter addYearEndFooter(QWidget *client, QVBoxLayout *layout)
{
    auto *footer = new QHBoxLayout;
    footer->addStretch();
    WizardFooter buttons {new QPushButton(QStringLiteral("Cancelar"), client),
        new QPushButton(QStringLiteral("Siguiente >"), client), new QPushButton(QStringLiteral("Finalizar"), client)};
    buttons.cancel->setObjectName(QStringLiteral("btnCancelar"));
    buttons.next->setObjectName(QStringLiteral("btnSiguiente"));
    buttons.finish->setObjectName(QStringLiteral("btnFinalizar"));
    footer->addWidget(buttons.cancel);
    footer->addWidget(buttons.next);
    footer->addWidget(buttons.finish);
    auto *grip = new QSizeGrip(client);
    grip->setFixedWidth(15);
    footer->addWidget(grip, 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addLayout(footer);
    return buttons;
}

// Builds the page used for both the closing and the opening entry, and gives its parts back
// through the reference parameters. The page has no parent until it is added to the
// QStackedWidget, which then takes ownership.
QWidget *conceptPage(const QString &title, QLineEdit *&concepto, QPushButton *&generate, QWidget *&panel)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(title, page));
    panel = new QWidget(page);
    auto *row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QStringLiteral("Concepto:"), panel));
    concepto = new QLineEdit(panel);
    row->addWidget(concepto, 1);
    layout->addWidget(panel);
    generate = new QPushButton(QStringLiteral("Generar Asiento"), page);
    layout->addWidget(generate, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

} // namespace

// ---- closing

TkvLDG579::TkvLDG579(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
}

TkvLDG579::~TkvLDG579() = default;

void TkvLDG579::mfOnCreate()
{
    TfwModuleStoreForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cerrar Ejercicio"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_engine = new TLDGCierreEjercicio(this, m_connection, SessionContext());
    // Callbacks through which the engine can ask a question, open the drafts window or show an
    // entry by year and number. They are set before any step can run.
    m_engine->Ask = WindowAsk();
    m_engine->OpenDrafts = [](int) { OpenModuleWindow(QStringLiteral("TkvLDG522"), QVariant(), true); };
    m_engine->ShowEntry = [](int year, int number) {
        OpenModuleWindow(QStringLiteral("TkvLDG521"), QVariantList {year, number}, true);
    };

    auto *layout = new QVBoxLayout(ClientArea());
    auto *header = new QGridLayout;
    m_lblEjercicio = new QLabel(ClientArea());
    m_lblEjercicio->setObjectName(QStringLiteral("lblEjercicio"));
    header->addWidget(m_lblEjercicio, 0, 0, 1, 2);
    const char *phases[] = {"1.", "Asiento de Regularización", "2.", "Asiento de Cierre", "3.", "Asiento de Apertura"};
    // Six labels fill three rows of two below the year: label 3, "Asiento de Cierre", goes to row
    // 1 + 3 / 2 = 2 and column 3 % 2 = 1.
    for (int i = 0; i < 6; ++i) {
        m_phases.at(std::size_t(i)) = new QLabel(QString::fromUtf8(phases[i]), ClientArea());
        header->addWidget(m_phases.at(std::size_t(i)), 1 + i / 2, i % 2);
    }
    layout->addLayout(header);
    m_pages = new QStackedWidget(ClientArea());
    layout->addWidget(m_pages, 1);

    auto *start = new QWidget;
    auto *startLayout = new QVBoxLayout(start);
    startLayout->addWidget(yearEndText(
        QStringLiteral("Este asistente genera automáticamente los asientos de regularización, cierre y apertura. "
                       "Antes de cerrar el ejercicio contabilice los asientos de:"),
        start));
    for (const char *line : {"- Correciones Valorativas", "- Variaciones de Existencias", "- Impuesto de Sociedades"})
        startLayout->addWidget(new QLabel(QString::fromUtf8(line), start));
    startLayout->addWidget(yearEndText(QStringLiteral("NOTA: El cierre es un proceso reversible."), start));
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Ejercicio a Cerrar:"), start));
    m_cmbEjercicio = new QComboBox(start);
    m_cmbEjercicio->setObjectName(QStringLiteral("cmbEjercicio"));
    yearRow->addWidget(m_cmbEjercicio);
    yearRow->addStretch();
    startLayout->addLayout(yearRow);
    startLayout->addStretch();
    // The order in which pages are added gives the indexes next() relies on: 0 start, 1
    // regularisation, 2 closing, 3 opening, 4 end.
    m_pages->addWidget(start);

    auto *regularisation = new QWidget;
    auto *regLayout = new QVBoxLayout(regularisation);
    // Panels and generate buttons are indexed by the step passed to generate(): 0 regularisation,
    // 1 closing, 2 opening. That is one less than the index of their page.
    m_panels.at(0) = new QWidget(regularisation);
    auto *panel = new QGridLayout(m_panels.at(0));
    panel->addWidget(new QLabel(QStringLiteral("Grupos a Regularizar:"), m_panels.at(0)), 0, 0);
    auto *boxes = new QHBoxLayout;
    // Shown as 1 to 9 and then 0, but stored under their own digit, so m_chk.at(6) is group 6
    // wherever it stands in the row.
    for (int g : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        auto *box = new QCheckBox(QString::number(g), m_panels.at(0));
        box->setObjectName(QStringLiteral("chk%1").arg(g));
        m_chk.at(std::size_t(g)) = box;
        boxes->addWidget(box);
    }
    panel->addLayout(boxes, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("Cuenta de Perdidas y Ganancias:"), m_panels.at(0)), 1, 0);
    auto *accountRow = new QHBoxLayout;
    m_edtCuentaPYG = new QLineEdit(m_panels.at(0));
    m_edtCuentaPYG->setObjectName(QStringLiteral("edtCuentaPYG"));
    accountRow->addWidget(m_edtCuentaPYG);
    auto *find = new QPushButton(QStringLiteral("···"), m_panels.at(0));
    find->setObjectName(QStringLiteral("Button1"));
    accountRow->addWidget(find);
    panel->addLayout(accountRow, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("Concepto:"), m_panels.at(0)), 2, 0);
    m_edtConceptoRegularizacion = new QLineEdit(m_panels.at(0));
    panel->addWidget(m_edtConceptoRegularizacion, 2, 1);
    regLayout->addWidget(m_panels.at(0));
    m_generate.at(0) = new QPushButton(QStringLiteral("Generar Asiento"), regularisation);
    regLayout->addWidget(m_generate.at(0), 0, Qt::AlignLeft);
    regLayout->addStretch();
    m_pages->addWidget(regularisation);
    m_pages->addWidget(
        conceptPage(QStringLiteral("Asiento de Cierre"), m_edtConceptoCierre, m_generate.at(1), m_panels.at(1)));
    m_pages->addWidget(
        conceptPage(QStringLiteral("Asiento de Apertura"), m_edtConceptoApertura, m_generate.at(2), m_panels.at(2)));
    auto *end = new QWidget;
    auto *endLayout = new QVBoxLayout(end);
    endLayout->addWidget(new QLabel(QStringLiteral("Cierre Finalizado"), end));
    endLayout->addWidget(yearEndText(QStringLiteral("Pulse Finalizar para marcar el ejercicio como cerrado."), end));
    endLayout->addStretch();
    m_pages->addWidget(end);

    const WizardFooter footer = addYearEndFooter(ClientArea(), layout);
    m_btnCancelar = footer.cancel;
    m_btnSiguiente = footer.next;
    m_btnFinalizar = footer.finish;
    connect(m_btnCancelar, &QPushButton::clicked, this, [this] { CloseModule(); });
    connect(m_btnSiguiente, &QPushButton::clicked, this, [this] { yearEndGuarded([this] { next(); }); });
    connect(m_btnFinalizar, &QPushButton::clicked, this, [this] { yearEndGuarded([this] { finish(); }); });
    // step is captured by value because the loop variable is gone by the time a button is clicked.
    for (int step = 0; step < 3; ++step)
        connect(m_generate.at(std::size_t(step)), &QPushButton::clicked, this,
            [this, step] { yearEndGuarded([this, step] { generate(step); }); });
    connect(find, &QPushButton::clicked, this, [this] { yearEndGuarded([this] { findAccount(); }); });

    // Offers the account stored by the last finished closing, or the expanded 129.1 when none was
    // stored.
    m_edtCuentaPYG->setText(ReadString(QStringLiteral("CuentaPYG"), ExpandAccountCode(QStringLiteral("129.1"))));
}

void TkvLDG579::PrepareShow()
{
    TfwModuleStoreForm::PrepareShow();
    m_lblEjercicio->clear();
    m_step = 0;
    m_pages->setCurrentIndex(0);
    // Both buttons go off before the search, so leaving early below leaves no step that can be
    // started.
    m_btnSiguiente->setEnabled(false);
    m_btnFinalizar->setEnabled(false);
    highlight(-1);
    TLDGBuscarPrimerEjercicioActivo first(nullptr, m_connection, SessionContext().Company);
    m_year = first.Execute();
    m_cmbEjercicio->clear();
    // Nothing to do: said once, and the wizard can only be cancelled.
    if (m_year == 0) {
        ShowWarning(QStringLiteral("No hay Ejercicios para Cerrar"));
        return;
    }
    // The list holds just the year found; the steps work with m_year and do not read the
    // selection.
    m_cmbEjercicio->addItem(QString::number(m_year));
    m_cmbEjercicio->setCurrentIndex(0);
    m_btnSiguiente->setEnabled(true);
}

void TkvLDG579::highlight(int phase)
{
    for (int i = 0; i < 6; ++i) {
        // Labels come in pairs of number and text, so i / 2 is the phase: labels 2 and 3 belong to
        // phase 1. With -1 no pair matches and none is marked, as on the first and last pages.
        const bool current = i / 2 == phase;
        m_phases.at(std::size_t(i))
            ->setStyleSheet(current ? QStringLiteral("color: yellow; font-weight: bold")
                                    : QStringLiteral("color: white; font-weight: normal"));
    }
}

// Moves one page on. The checks of a step come before the change of page and m_step, so a stop or
// a refusal keeps the wizard on its page with the button still enabled for another try.
void TkvLDG579::next()
{
    const QString year = QString::number(m_year);
    switch (m_step) {
    case 0: {
        requireRestrictedAreas();
        m_lblEjercicio->setText(year);
        {
            // The block takes the hourglass away before the page changes. If Prepare refuses,
            // m_step stays 0 and CanClose lets the window go without a question.
            TfwHourglass wait;
            if (!m_engine->Prepare(m_year))
                return;
        }
        m_pages->setCurrentIndex(1);
        // Groups 6 and 7 are only the proposal; the user can change the boxes before generating.
        for (QCheckBox *box : m_chk)
            box->setChecked(false);
        m_chk.at(6)->setChecked(true);
        m_chk.at(7)->setChecked(true);
        m_edtConceptoRegularizacion->setText(QStringLiteral("Regularización ") + year);
        m_step = 1;
        // Locked until generate(0) gets an entry from the engine; the next two pages do the same
        // with their own steps.
        m_btnSiguiente->setEnabled(false);
        highlight(0);
        break;
    }
    case 1:
        if (!m_engine->CheckDrafts())
            return;
        m_pages->setCurrentIndex(2);
        m_step = 2;
        m_btnSiguiente->setEnabled(false);
        m_edtConceptoCierre->setText(QStringLiteral("Cierre ") + year);
        highlight(1);
        break;
    case 2:
        if (!m_engine->CheckDrafts())
            return;
        m_pages->setCurrentIndex(3);
        m_step = 3;
        m_btnSiguiente->setEnabled(false);
        // The opening entry is named after the following year: closing 2023 proposes "Apertura
        // 2024".
        m_edtConceptoApertura->setText(QStringLiteral("Apertura ") + QString::number(m_year + 1));
        highlight(2);
        break;
    case 3:
        if (!m_engine->CheckDrafts())
            return;
        // The last page has nothing to generate, so the finish button takes over from the next
        // one. The year is not marked as closed until finish() runs.
        m_pages->setCurrentIndex(4);
        m_step = 4;
        m_btnSiguiente->setEnabled(false);
        m_btnFinalizar->setEnabled(true);
        highlight(-1);
        break;
    default:
        break;
    }
}

// Generates the entry of one step. The key returned by the engine decides what follows: with one,
// the next button is enabled; an empty one gives the panel and the button back, so that the user
// can try again.
void TkvLDG579::generate(int step)
{
    if (step == 0) {
        for (int g = 0; g <= 9; ++g)
            if (m_chk.at(std::size_t(g))->isChecked())
                m_engine->SetGroup(g, true);
        if (!m_engine->AnyGroupSelected())
            RaiseStop(QStringLiteral("No ha marcado ningún grupo para regularizar"));
        // The form of the code is checked before the lookup, so the offer to create an account is
        // not made for a malformed one.
        const QString account = m_edtCuentaPYG->text().trimmed();
        if (!IsValidSubaccountCode(account))
            RaiseStop(QStringLiteral("Cuenta Incorrecta: ") + account);
        TLDGExisteCuenta exists(nullptr, m_connection, SessionContext().Company);
        QString title;
        // The lookup is repeated after the card closes, since the user may have left it without
        // saving. The loop ends when the account exists, the user declines or the card cannot be
        // created; in the last two cases nothing has been locked yet.
        while (!exists.Execute(account, title)) {
            if (!ConfirmYes(QStringLiteral("La Cuenta ") + account + QStringLiteral(" no existe ¿Desea crearla?")))
                return;
            auto *card = qobject_cast<TkvLDG511 *>(CreateModule(QStringLiteral("TkvLDG511")));
            if (!card)
                return;
            TkvLDG511::NewAccountWith(card, account, QStringLiteral("PERDIDAS Y GANANCIAS ") + QString::number(m_year));
            card->ShowModuleModal();
            // Deletion waits for the event loop, as events for the card may still be pending when
            // the modal call returns.
            card->deleteLater();
        }
    }
    TfwHourglass wait;
    // Locked before the engine starts, so a second click cannot ask for the same entry twice.
    // After success they stay locked and only the way forward is open.
    m_panels.at(std::size_t(step))->setEnabled(false);
    m_generate.at(std::size_t(step))->setEnabled(false);
    QVariantList key;
    switch (step) {
    case 0:
        key = m_engine->GenerateRegularisation(m_edtCuentaPYG->text().trimmed(), m_edtConceptoRegularizacion->text());
        break;
    case 1:
        key = m_engine->GenerateClosing(m_edtConceptoCierre->text());
        break;
    // This is step 2, the highest the button loop in mfOnCreate passes.
    default:
        key = m_engine->GenerateOpening(m_edtConceptoApertura->text());
        break;
    }
    if (key.isEmpty()) {
        m_panels.at(std::size_t(step))->setEnabled(true);
        m_generate.at(std::size_t(step))->setEnabled(true);
        return;
    }
    m_btnSiguiente->setEnabled(true);
}

void TkvLDG579::findAccount()
{
    // The first four characters typed are handed to the picker: 129.1 gives "129.", dot included.
    // A null or empty answer leaves the typed account alone.
    const QVariant picked = PickModuleKey(QStringLiteral("TkvLDG512D"), m_edtCuentaPYG->text().left(4));
    if (!picked.isNull() && !picked.toString().isEmpty())
        m_edtCuentaPYG->setText(picked.toString());
}

void TkvLDG579::finish()
{
    // This goes first: if it throws, the window stays open, the account is not stored and the
    // closing can still be cancelled. m_finished must be set before the window closes, or CanClose
    // would offer to cancel a closing already completed.
    m_engine->SetClosed();
    m_finished = true;
    WriteString(QStringLiteral("CuentaPYG"), m_edtCuentaPYG->text().trimmed());
    CloseModule();
}

// Before the first step is passed, or once finished, the window may close without a question. In
// between, the user has to confirm and the engine has to succeed in cancelling.
bool TkvLDG579::CanClose()
{
    if (m_finished || m_step == 0)
        return true;
    if (!ConfirmYes(QStringLiteral("¿Desea Cancelar el Cierre del Ejercicio?")))
        return false;
    // yearEndGuarded shows a failure and swallows it, so this flag, set only after Cancel has
    // returned, is how the result gets out. When it stays false the window remains open.
    bool cancelled = false;
    yearEndGuarded([this, &cancelled] {
        m_engine->Cancel();
        cancelled = true;
    });
    // Keeps a further call from asking and cancelling again.
    if (cancelled)
        m_finished = true;
    return cancelled;
}

// ---- reopening

TkvLDG578::TkvLDG578(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
}

TkvLDG578::~TkvLDG578() = default;

void TkvLDG578::mfOnCreate()
{
    TfwModuleStoreForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Reabrir Ejercicio"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_engine = new TLDGReabrirEjercicio(this, m_connection, SessionContext());

    auto *layout = new QVBoxLayout(ClientArea());
    m_lblEjercicio = new QLabel(ClientArea());
    m_lblEjercicio->setObjectName(QStringLiteral("lblEjercicio"));
    layout->addWidget(m_lblEjercicio);
    m_pages = new QStackedWidget(ClientArea());
    layout->addWidget(m_pages, 1);

    auto *start = new QWidget;
    auto *startLayout = new QVBoxLayout(start);
    startLayout->addWidget(yearEndText(QStringLiteral("Este asistente permite reabrir un ejercicio cerrado.  Para ello "
                                                      "el asistente anulara los asientos de regularización y cierre."),
        start));
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Ejercicio a Reabrir:"), start));
    m_cmbEjercicio = new QComboBox(start);
    m_cmbEjercicio->setObjectName(QStringLiteral("cmbEjercicio"));
    yearRow->addWidget(m_cmbEjercicio);
    yearRow->addStretch();
    startLayout->addLayout(yearRow);
    startLayout->addStretch();
    // Pages are added in the order of m_step: 0 start, 1 entries, 2 end.
    m_pages->addWidget(start);

    auto *entries = new QWidget;
    auto *entriesLayout = new QVBoxLayout(entries);
    entriesLayout->addWidget(
        new QLabel(QStringLiteral("¿Que desea hacer con los siguientes asientos de Apertura y Cierre?"), entries));
    m_list = new QListWidget(entries);
    m_list->setObjectName(QStringLiteral("ListBoxAsientosCierre"));
    entriesLayout->addWidget(m_list, 1);
    // Neither option is preset, so the user has to choose one before next() goes on. Sharing a
    // parent is what makes the two buttons exclude each other in Qt.
    m_rbtGuardarAsientos = new QRadioButton(QStringLiteral("Conservar Asientos"), entries);
    m_rbtGuardarAsientos->setObjectName(QStringLiteral("rbtGuardarAsientos"));
    m_rbtBorrarAsientos = new QRadioButton(QStringLiteral("Borrar asientos "), entries);
    m_rbtBorrarAsientos->setObjectName(QStringLiteral("rbtBorrarAsientos"));
    entriesLayout->addWidget(m_rbtGuardarAsientos);
    entriesLayout->addWidget(m_rbtBorrarAsientos);
    m_pages->addWidget(entries);

    auto *end = new QWidget;
    auto *endLayout = new QVBoxLayout(end);
    endLayout->addWidget(new QLabel(QStringLiteral("Proceso Finalizado"), end));
    endLayout->addWidget(yearEndText(QStringLiteral("Pulse Finalizar para cerrar el asistente."), end));
    endLayout->addStretch();
    m_pages->addWidget(end);

    const WizardFooter footer = addYearEndFooter(ClientArea(), layout);
    m_btnCancelar = footer.cancel;
    m_btnSiguiente = footer.next;
    m_btnFinalizar = footer.finish;
    // Both buttons only close the window: the reopening runs whole inside next(), which leaves
    // nothing to complete here.
    connect(m_btnCancelar, &QPushButton::clicked, this, [this] { CloseModule(); });
    connect(m_btnFinalizar, &QPushButton::clicked, this, [this] { CloseModule(); });
    connect(m_btnSiguiente, &QPushButton::clicked, this, [this] { yearEndGuarded([this] { next(); }); });
}

void TkvLDG578::PrepareShow()
{
    TfwModuleStoreForm::PrepareShow();
    m_lblEjercicio->clear();
    m_step = 0;
    m_pages->setCurrentIndex(0);
    m_btnSiguiente->setEnabled(false);
    m_btnFinalizar->setEnabled(false);
    // The last step turns this button off, so a new showing has to turn it on again.
    m_btnCancelar->setEnabled(true);
    m_year = m_engine->LastClosedYear();
    m_cmbEjercicio->clear();
    // Nothing to do: said once, and the wizard can only be cancelled.
    if (m_year == 0) {
        ShowWarning(QStringLiteral("No hay Ejercicios para reabrir"));
        return;
    }
    m_cmbEjercicio->addItem(QString::number(m_year));
    m_cmbEjercicio->setCurrentIndex(0);
    m_btnSiguiente->setEnabled(true);
}

// Step 0 lists the entries concerned, step 1 reopens the year, and any later step is ignored. A
// stop, or a no to the confirmation, leaves m_step as it was.
void TkvLDG578::next()
{
    if (m_step == 0) {
        requireRestrictedAreas();
        m_lblEjercicio->setText(QString::number(m_year));
        m_engine->Prepare(m_year);
        // Cleared first, because step 0 runs again when the window is shown anew, and the old
        // entries would remain in the list.
        m_list->clear();
        for (const TReopenEntry &entry : m_engine->Entries())
            m_list->addItem(entry.Text);
        m_step = 1;
        m_pages->setCurrentIndex(1);
        m_btnSiguiente->setEnabled(true);
        return;
    }
    if (m_step != 1)
        return;
    // The choice is demanded before the confirmation, so the user confirms a complete order.
    if (!m_rbtGuardarAsientos->isChecked() && !m_rbtBorrarAsientos->isChecked())
        RaiseStop(QStringLiteral("Debe decidir que hacer con los asientos de Apertura y Cierre"));
    if (!ConfirmYes(QStringLiteral("¿Confirma el proceso de reabrir el ejercicio ") + QString::number(m_year)))
        return;
    {
        TfwHourglass wait;
        // One of the two options is checked by now, so reading the delete option is enough: true
        // deletes the entries and false keeps them. If this throws, the lines below are skipped
        // and the page stays ready for another try.
        m_engine->Reopen(m_rbtBorrarAsientos->isChecked());
    }
    m_step = 2;
    m_pages->setCurrentIndex(2);
    // The year is already reopened at this point, so cancelling is no longer offered.
    m_btnCancelar->setEnabled(false);
    m_btnSiguiente->setEnabled(false);
    m_btnFinalizar->setEnabled(true);
}

void RegisterYearEndWindows()
{
    // The strings are the names that OpenModuleWindow or CreateModule would be given, so they have
    // to agree with their callers.
    RegisterModuleClass<TkvLDG579>(QStringLiteral("TkvLDG579"));
    RegisterModuleClass<TkvLDG578>(QStringLiteral("TkvLDG578"));
}

} // namespace talvo
