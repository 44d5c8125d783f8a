#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace talvo {

class TfwDBSearch;

// The program's one "Buscar" window: a text with its history, the column and
// the match options; "Primero" and "Siguiente" move the searched data set.
class TfwDBSearchForm final : public QDialog {
    Q_OBJECT
public:
    // The shared window, created on first use.
    static TfwDBSearchForm *Instance();
    // Presets the window from the search and shows it without blocking.
    static void Show(TfwDBSearch &search);

    TfwDBSearch *Search() const;
    QComboBox *TextBox() const { return m_text; }
    QComboBox *ColumnBox() const { return m_column; }
    QPushButton *FirstButton() const { return m_first; }
    QPushButton *NextButton() const { return m_next; }
    QPushButton *CloseButton() const { return m_close; }
    QRadioButton *ModeButton(int mode) const { return m_modes[mode]; }
    QCheckBox *CaseBox() const { return m_case; }
    QStringList History() const;

    void SearchFirst();
    void SearchNext();

    static constexpr int MaxHistory = 41;

private:
    explicit TfwDBSearchForm(QWidget *parent = nullptr);
    void bind(TfwDBSearch &search);
    void textChanged(const QString &text);
    void addToHistory(const QString &text);
    QString columnName() const;
    quint8 matchMode() const;

    QPointer<TfwDBSearch> m_search;
    QComboBox *m_text;
    QComboBox *m_column;
    QPushButton *m_first;
    QPushButton *m_next;
    QPushButton *m_close;
    QPushButton *m_advanced;
    QRadioButton *m_modes[3];
    QCheckBox *m_case;
};

// Lets the data layer's search show this window and report "no hallado"
// through the message boxes; called once at start-up.
void InstallDBSearchForm();

} // namespace talvo
