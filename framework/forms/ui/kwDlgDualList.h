#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Chooses and orders a subset of entries by moving them between a list of
// available entries and a list of chosen ones (column choosers, the paste
// window, the report designer's field choices).
namespace talvo {

class TDlgDualList final : public QDialog {
    Q_OBJECT
public:
    explicit TDlgDualList(QWidget *parent = nullptr);
    ~TDlgDualList() override;

    // An entry: a text and, optionally, the field it stands for (not owned).
    void AddSource(const QString &text, QObject *field = nullptr);
    void AddDestination(const QString &text, QObject *field = nullptr);
    void ClearLists();
    // The available list is sorted by text unless turned off.
    void SetSorted(bool on);
    void SetLabels(const QString &source, const QString &destination);
    void SetRestoreVisible(bool on);
    // ";"-separated field names "Restaurar Columnas por Defecto" brings back.
    QString DefaultList;

    bool Changed() const { return m_changed; }
    bool Execute();
    // Moves the entries whose field has each name (ignoring case) to the
    // chosen list, in that order, then Execute.
    bool ExecuteWith(const QString &names);

    // The chosen entries, in order.
    QStringList ChosenTexts() const;
    QList<QObject *> ChosenFields() const;
    QStringList AvailableTexts() const;

    // What the buttons, double clicks and the space key do.
    void IncludeSelected();
    void ExcludeSelected();
    void IncludeAll();
    void ExcludeAll();
    void MoveUp();
    void MoveDown();
    void RestoreDefaults();
    // What a drop does: available entries dropped on the chosen list go in at
    // `row` (the end when below the last entry); a chosen entry dropped within
    // the chosen list goes to the entry at `row`, accepted only over an entry.
    // False when the drop is not taken.
    bool DropOnChosen(bool fromAvailable, int row);
    // Offers the chosen fields' names, each followed by ";", for the clipboard.
    void CopyChosenNames();

    QListWidget *SrcList() const { return m_src; }
    QListWidget *DstList() const { return m_dst; }
    QLabel *SrcLabel() const { return m_srcLabel; }
    QLabel *DstLabel() const { return m_dstLabel; }
    QPushButton *btnRestore() const { return m_restore; }
    QPushButton *Button(const QString &text) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveSelected(QListWidget *from, QListWidget *to);
    void moveAll(QListWidget *from, QListWidget *to);
    bool moveByName(const QString &name);
    void updateButtons();

    QLabel *m_srcLabel;
    QLabel *m_dstLabel;
    QListWidget *m_src;
    QListWidget *m_dst;
    QList<QPushButton *> m_buttons;
    QPushButton *m_restore;
    bool m_changed = false;
};

struct TfwDualListRequest;
// The dialog for a column chooser's request; true on OK.
bool RunDualList(TfwDualListRequest &request);
// Makes it the dialog of the grids' column choosers.
void InstallDualListDialog();

} // namespace talvo
