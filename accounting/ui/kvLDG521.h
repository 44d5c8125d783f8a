#pragma once

#include "framework/forms/ui/fwMFData.h"
#include <QVariantList>

// The journal-entry card "Asiento" over the entry editor's rules: its
// commands, the passage between draft and journal, duplicates and linked
// files.
class QMenu;

namespace talvo {

class TdcLDGAsientosCab;
class TfwConnection;
class TfwDBGrid;
class TpcEdicionAsientos;

class TkvLDG521 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvLDG521(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG521() override;

    TpcEdicionAsientos *Editor() const { return m_editor; }
    TfwDBGrid *LinesGrid() const { return m_grid; }
    // A new draft entry dated on the editor's default date.
    void NewEntry();
    QString BuildDefaultLayout() const override;

    // Set by the opener on an entry just made by the duplicate dialog (or
    // by an opener of another area through the link's mode "DUPLICADO").
    bool FromDuplicate = false;
    // The menu commands.
    void PassToJournalAndNew();
    void PassToJournal();
    void PassToDraft();
    void DuplicateEntry();
    void OpenLinkedFiles();
    // The bills to collect (1) or pay (2) from a new line.
    void CancelPendingBills(int kind);
    // Re-evaluates which commands the entry allows.
    void UpdateCommands();
    QAction *Command(const QString &name) const;

protected:
    void mfOnCreate() override;
    void AfterConstruction() override;
    void LoadData() override;
    bool CanClose() override;
    void ModuleShown() override;
    void Find() override;
    void NavigateRecord(int direction) override;
    void DataChanged() override;
    void RecordChanged() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;

private:
    void buildMenus();
    void buildFieldMenus();

    TfwConnection *m_connection = nullptr;
    TpcEdicionAsientos *m_editor = nullptr;
    TfwDBGrid *m_grid = nullptr;
    QMenu *m_linesMenu = nullptr; // the lines grid's popup menu
    QVariantList m_duplicateKey; // the entry the card was opened on as a duplicate
    bool m_duplicateShown = false;
};

void RegisterEntryWindows();

} // namespace talvo
