#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModuleFormNotes.h"

namespace talvo {

class TfwConnection;
class TfwDCFormStore;

// "Modules": every stored module design (_Modules) for administrators: a
// design's text, single designs to and from files, all designs or a group
// of them as XML, and the help texts as XML.
class TkvGN099 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN099(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwDCFormStore *Store() const { return m_store; }
    QMenu *ObjectMenu() const { return m_objectMenu; }
    QMenu *HelpMenu() const { return m_helpMenu; }

    void ShowText();
    void LoadFromFile();
    void SaveToFile();
    void ExportAllDesigns();
    void ImportAllDesigns();
    void ImportGroup();
    void ExportHelp();
    void ImportHelp();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TfwDCFormStore *m_store = nullptr;
    QMenu *m_objectMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
};

// The text of one design in a fixed-width memo, on the caller's store when
// it hands one, else on a store of its own at the row of the link's key.
class TkvGN099A : public TfwModuleFormNotes {
    Q_OBJECT
public:
    explicit TkvGN099A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TfwDCFormStore *Store() const { return m_store; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwDCFormStore *m_store = nullptr;
};

} // namespace talvo
