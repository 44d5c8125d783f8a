/*
 * Runs a modeless find window that serves one bound search object at a time. Show binds a search
 * to the process-wide instance, fills the controls from it, places the window and gives the text
 * box the focus. The first and next buttons then read the controls and pass column, text, case
 * flag and match mode to that search, whose result decides which of the two buttons is the
 * default. The history list belongs to the window, so it carries over from one bound search to the
 * next. InstallDBSearchForm has to run before a search can open this window or report a miss
 * through it.
 */
#include "framework/forms/ui/fwDBSeaF.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "framework/data/fwDBSear.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

TfwDBSearchForm *TfwDBSearchForm::Instance()
{
    // One window for the process, made when first asked.
    static QPointer<TfwDBSearchForm> form;
    // The guarded pointer turns null when the form is destroyed, so a later call builds a new form
    // instead of returning a dangling one.
    if (!form) {
        form = new TfwDBSearchForm();
        // Owned by the application: gone with it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, form, &QObject::deleteLater);
    }
    return form;
}

TfwDBSearchForm::TfwDBSearchForm(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Buscar"));
    setModal(false);

    m_text = new QComboBox(this);
    m_text->setEditable(true);
    // Enter in the box must not add items by itself; addToHistory alone fills the list and keeps
    // its order.
    m_text->setInsertPolicy(QComboBox::NoInsert);
    m_text->setMaxCount(MaxHistory);
    m_column = new QComboBox(this);
    auto *columnLabel = new QLabel(QStringLiteral("&En:"), this);
    columnLabel->setBuddy(m_column);

    auto *modes = new QGroupBox(this);
    auto *modesLayout = new QVBoxLayout(modes);
    const QString modeTexts[3] = {QStringLiteral("&Comienzo de la columna"),
        QStringLiteral("Cu&alquier parte de la columna"), QStringLiteral("Contenido Exact&o")};
    // The index of each button is its match mode number, which matchMode and bind rely on, so
    // reordering the captions changes the search done.
    for (int i = 0; i < 3; ++i) {
        m_modes[i] = new QRadioButton(modeTexts[i], modes);
        modesLayout->addWidget(m_modes[i]);
    }
    m_case = new QCheckBox(QStringLiteral("&Mayúsculas y minúsculas"), this);
    auto *note
        = new QLabel(QStringLiteral("NOTA: Si busca en campos númericos introduzca el texto igual a como aparece "
                                    "en la ventana, con sus puntos y comas correspondientes"),
            this);
    note->setWordWrap(true);

    m_first = new QPushButton(QStringLiteral("Primero"), this);
    m_next = new QPushButton(QStringLiteral("&Siguiente"), this);
    m_close = new QPushButton(QStringLiteral("Cerrar"), this);
    m_advanced = new QPushButton(QStringLiteral("Avanzado"), this);

    auto *fields = new QGridLayout;
    fields->addWidget(m_text, 0, 0, 1, 2);
    fields->addWidget(columnLabel, 1, 0);
    fields->addWidget(m_column, 1, 1);
    fields->addWidget(modes, 2, 0, 1, 2);
    fields->addWidget(m_case, 3, 0, 1, 2);
    fields->addWidget(note, 4, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_first, m_next, m_close, m_advanced})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addLayout(fields, 1);
    main->addLayout(buttons);

    connect(m_text, &QComboBox::editTextChanged, this, &TfwDBSearchForm::textChanged);
    connect(m_first, &QPushButton::clicked, this, &TfwDBSearchForm::SearchFirst);
    connect(m_next, &QPushButton::clicked, this, &TfwDBSearchForm::SearchNext);
    // Closing only hides the dialog, so the history is still there at the next Show.
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // A text taken from the history is ready to be searched or typed over.
    connect(m_text, &QComboBox::activated, this, [this] {
        m_text->lineEdit()->selectAll();
        m_text->setFocus();
    });
    // No edit signal has fired yet, so this call gives the search buttons their disabled state for
    // the empty box.
    textChanged(QString());
}

TfwDBSearch *TfwDBSearchForm::Search() const
{
    return m_search;
}

QStringList TfwDBSearchForm::History() const
{
    QStringList items;
    for (int i = 0; i < m_text->count(); ++i)
        items << m_text->itemText(i);
    return items;
}

// Any edit to a non-empty text makes the first button the default again, so Enter starts a new
// search rather than continuing the old one. An empty text disables both buttons and leaves the
// default as it was.
void TfwDBSearchForm::textChanged(const QString &text)
{
    const bool any = !text.isEmpty();
    m_first->setEnabled(any);
    m_next->setEnabled(any);
    if (any) {
        m_next->setDefault(false);
        m_first->setDefault(true);
    }
}

// Moves the text to the top of the list. With entries "b", "a", "c", adding "a" gives "a", "b",
// "c"; "A" would be a separate entry because the match is case-sensitive.
void TfwDBSearchForm::addToHistory(const QString &text)
{
    if (text.isEmpty())
        return;
    // Changing the list must not change the text being searched.
    const QSignalBlocker block(m_text);
    const int at = m_text->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        m_text->removeItem(at);
    // The duplicate is already gone here, so the oldest entry is dropped only when the list is
    // really full, leaving room for the insertion.
    if (m_text->count() > MaxHistory - 1)
        m_text->removeItem(m_text->count() - 1);
    m_text->insertItem(0, text);
    m_text->setCurrentIndex(0);
    // Removing and inserting items can change the edit text, so it is put back last.
    m_text->setEditText(text);
}

QString TfwDBSearchForm::columnName() const
{
    // Index 0 is the entry for all columns and -1 means no choice; both yield an empty name. Other
    // entries show the display label but carry the field name as data.
    return m_column->currentIndex() <= 0 ? QString() : m_column->currentData().toString();
}

quint8 TfwDBSearchForm::matchMode() const
{
    for (quint8 i = 0; i < 3; ++i)
        if (m_modes[i]->isChecked())
            return i;
    return smAnywhere;
}

void TfwDBSearchForm::SearchFirst()
{
    const QString text = m_text->currentText();
    addToHistory(text);
    if (!m_search)
        return;
    // After a hit Enter continues with the next match; after a miss the default stays as it is.
    if (m_search->SearchFirst(columnName(), text, m_case->isChecked(), matchMode())) {
        m_first->setDefault(false);
        m_next->setDefault(true);
    }
}

void TfwDBSearchForm::SearchNext()
{
    const QString text = m_text->currentText();
    addToHistory(text);
    if (!m_search)
        return;
    // When no further match is found, Enter goes back to searching from the first one.
    if (!m_search->SearchNext(columnName(), text, m_case->isChecked(), matchMode())) {
        m_next->setDefault(false);
        m_first->setDefault(true);
    }
}

void TfwDBSearchForm::bind(TfwDBSearch &search)
{
    m_search = &search;
    m_column->clear();
    m_column->addItem(QStringLiteral(" (Todas las columnas) "));
    // Stays 0, all columns, unless a visible field matches. With visible A, hidden B and visible
    // C, the name "c" selects index 2, as the list then holds three entries.
    int selected = 0;
    if (dataset::DataSet *ds = search.DataSet()) {
        for (const dataset::Field *f : ds->Fields()) {
            if (!f->Visible())
                continue;
            m_column->addItem(f->DisplayLabel(), f->FieldName());
            if (f->FieldName().compare(search.ColumnName, Qt::CaseInsensitive) == 0)
                selected = m_column->count() - 1;
        }
    }
    m_column->setCurrentIndex(selected);
    m_text->setEditText(search.SearchText);
    // Setting an unchanged text emits no signal, so the button states and the default are reset
    // explicitly.
    textChanged(search.SearchText);
    // A mode outside 0 to 2 falls back to smAnywhere, which keeps the index within the button
    // array.
    m_modes[search.MatchMode < 3 ? int(search.MatchMode) : int(smAnywhere)]->setChecked(true);
    m_case->setChecked(search.CaseInsensitive);
}

void TfwDBSearchForm::Show(TfwDBSearch &search)
{
    TfwDBSearchForm *form = Instance();
    form->bind(search);
    // The size must be settled before the position is computed from it.
    form->adjustSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    auto *owner = qobject_cast<QWidget *>(search.OwnerForm());
    const QPoint origin = owner ? owner->mapToGlobal(QPoint(0, 0)) : QPoint();
    form->move(DBSearchDialogPosition(owner != nullptr, origin, form->frameGeometry().size(), screenSize));
    form->show();
    form->raise();
    form->activateWindow();
    form->m_text->setFocus();
    QLineEdit *edit = form->m_text->lineEdit();
    // A single character keeps the cursor behind it, so typing "b" after "a" gives "ab"; a longer
    // text is selected and the next key replaces it.
    if (edit->text().size() == 1)
        edit->setCursorPosition(1);
    else
        edit->selectAll();
}

void InstallDBSearchForm()
{
    TfwDBSearch::SetWindowHook([](TfwDBSearch &search) { TfwDBSearchForm::Show(search); });
    TfwDBSearch::SetNotFoundHook([](const QString &message) { ShowInformation(message); });
}

} // namespace talvo
