#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

#include "framework/forms/ui/fwModuleStoreForm.h"

class QButtonGroup;
class QCalendarWidget;
class QDateEdit;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class QLineEdit;
class QPushButton;

// The small modal pickers and prompts that controls and module windows reuse.
namespace talvo {

// "Calendario": one date on a month calendar.
class TfwPickDateForm final : public QDialog {
    Q_OBJECT
public:
    explicit TfwPickDateForm(QWidget *owner = nullptr);
    // A null date shows today.
    void SetDate(const QDate &date);
    bool Execute();
    QDate GetDate() const;
    QCalendarWidget *Calendar() const { return m_calendar; }

private:
    QCalendarWidget *m_calendar;
};

// "Fecha": one date typed (every date shortcut works) or picked from a drop-down calendar.
class TfwPickDate2Form final : public QDialog {
    Q_OBJECT
public:
    explicit TfwPickDate2Form(QWidget *owner = nullptr);
    void SetDate(const QDate &date);
    bool Execute();
    // The typed date; raises the conversion error on a text it cannot read.
    QDate GetDate() const;
    QLineEdit *DateEdit() const { return m_edit; }
    QDateEdit *DropDown() const { return m_picker; }
    // Leaving the edit: the text read and written back in the date format.
    void Reformat();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QLineEdit *m_edit;
    QDateEdit *m_picker;
};

// "Calendario": a date range typed or picked on two calendars, read from and
// written to the range texts of the filter syntax.
class TfwPickDateRangeForm final : public QDialog {
    Q_OBJECT
public:
    explicit TfwPickDateRangeForm(QWidget *owner = nullptr, const QDate &today = QDate());
    void SetRangeText(const QString &text);
    bool Execute();
    QString GetRangeText() const;
    QLineEdit *FromEdit() const { return m_from; }
    QLineEdit *ToEdit() const { return m_to; }
    QCalendarWidget *FromCalendar() const { return m_fromCalendar; }
    QCalendarWidget *ToCalendar() const { return m_toCalendar; }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void sideLeft(QLineEdit *edit, QCalendarWidget *calendar);

    QDate m_today;
    QLineEdit *m_from;
    QLineEdit *m_to;
    QCalendarWidget *m_fromCalendar;
    QCalendarWidget *m_toCalendar;
};

// "Ir al Registro": the key of the record to go to. A module window, so
// that module windows create it by class name.
class TfwFormGotoRecord final : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwFormGotoRecord(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void SetRecordID(const QString &key);
    QString GetRecordID() const;
    QLineEdit *RecordEdit() const { return m_edit; }

protected:
    void ModuleShown() override;

private:
    QLineEdit *m_edit;
};
// Registers it by class name, open to every user.
void InstallGotoRecordForm();
// Asks "Ir al Registro" with `current` filled in: the key typed, or nothing
// when the user cancels.
std::optional<QString> AskRecordToGoTo(const QString &current);

// "Nombre": asks for a name; a blank one is refused unless AllowEmpty.
class TfwFormDlgAskName final : public QDialog {
    Q_OBJECT
public:
    explicit TfwFormDlgAskName(QWidget *owner = nullptr);
    QString NewName;
    bool AllowEmpty = false;
    bool Execute();
    QLabel *NameLabel() const { return m_label; }
    QLineEdit *NameEdit() const { return m_edit; }

    void done(int result) override;

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};

// Chooses leaves of a tree of available items into an ordered list (the
// framework's column, grouping and sort-order selectors); an optional group
// of options is kept per chosen item in its tree node's state index.
class TfwFormDualList final : public QDialog {
    Q_OBJECT
public:
    explicit TfwFormDualList(QWidget *owner = nullptr);

    QTreeWidget *SourceList() const { return m_tree; }
    QListWidget *DstList() const { return m_chosen; }
    QGroupBox *RadioGroup() const { return m_group; }
    // Something was added, removed, moved or re-optioned since Clear.
    bool Changed = false;

    // A node of the available tree (a leaf unless it gets children).
    QTreeWidgetItem *AddSource(const QString &text, QTreeWidgetItem *parent = nullptr);
    // A chosen line for a leaf, as the caller's previous choice.
    void AddChosen(QTreeWidgetItem *leaf);
    QList<QTreeWidgetItem *> ChosenNodes() const;
    // The option of a node (its state index); -1 until one is set.
    static int StateIndex(const QTreeWidgetItem *node);
    static void SetStateIndex(QTreeWidgetItem *node, int index);

    void Clear();
    // Names the option group and its options.
    void SetOptions(const QString &caption, const QStringList &options);
    void ShowOptions(bool on);
    bool OptionsShown() const { return m_optionsShown; }
    // Expands the whole tree when exactly one node has children, selects
    // `select` or the top item, and shows the dialog modally.
    bool Execute(QTreeWidgetItem *select = nullptr);

    // What the buttons, double clicks and keys do.
    void Include();
    void Exclude();
    void ExcludeAll();
    void MoveUp();
    void MoveDown();
    void ChooseOption(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chosenSelected();
    void move(int step);

    QTreeWidget *m_tree;
    QListWidget *m_chosen;
    QGroupBox *m_group;
    QButtonGroup *m_options;
    bool m_optionsShown = false;
};

} // namespace talvo
