#pragma once

#include <QRect>
#include <memory>

#include "framework/forms/ui/fwModuleForm.h"

namespace talvo {

class TfwConnection;
class TfwFieldFilters;
class TfwModuleUserStore;

// A module window that remembers per-user values of its module in
// _ModulesUser (and reads and writes the installation's shared values),
// restores and saves its place, and imports and exports its designs.
class TfwModuleStoreForm : public TfwModuleForm {
    Q_OBJECT
public:
    explicit TfwModuleStoreForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleStoreForm() override;

    void AfterConstruction() override;

    QString ModuleId() const { return m_moduleId; }
    // The field filters an opener presets before showing the window; none
    // for a window that takes none.
    virtual TfwFieldFilters *PresetFieldFilters() { return nullptr; }
    // Another identity for the per-user values and stored views (a window
    // that serves several user-defined modules); LoadUserStore reads them.
    void SetModuleId(const QString &id);
    void LoadUserStore();
    TfwModuleUserStore *UserStore() const { return m_userStore.get(); }

    QString ReadString(const QString &name, const QString &defaultValue) const;
    int ReadInteger(const QString &name, int defaultValue) const;
    bool ReadBool(const QString &name, bool defaultValue) const;
    QString ReadObjectText(const QString &name, const QString &defaultValue) const;
    void WriteString(const QString &name, const QString &value);
    void WriteObjectText(const QString &name, const QString &value);
    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value);
    // A component's streamed state (form text) as a per-user value. Reading
    // leaves the component as it was when no value is stored or the text
    // cannot be read; writing stores only a changed text.
    void ReadComponent(const QString &name, QObject *component) const;
    void WriteComponent(const QString &name, const QObject *component);

    // The installation-wide values of the module (user -1), read on first use.
    TfwModuleUserStore *CommonStore();
    QString ReadCommonString(const QString &name, const QString &defaultValue);
    int ReadCommonInteger(const QString &name, int defaultValue);
    bool ReadCommonBool(const QString &name, bool defaultValue);
    void WriteCommonString(const QString &name, const QString &value);
    void WriteCommonInteger(const QString &name, int value);
    void WriteCommonBool(const QString &name, bool value);

    bool HasDesignRight() const;
    // Raises "No tiene permisos para realizar esta acción." without the design right.
    void CheckDesignRight() const;
    void CloseForDesignChange();
    // The module's designs of a kind (the named one, or all with an empty
    // name) from and to an XML file the user picks; need the design right.
    void ImportDesign(const QString &designName, int kind);
    void ExportDesign(const QString &designName, int kind);
    // Where designs are read and written: the program's session connection,
    // else one of the window's own, opened on first use.
    TfwConnection *StoreConnection();

    // Bounds when first placed (all 0 until then), and whether they came from cascading.
    QRect ShownBounds() const { return m_shown; }
    bool Cascaded() const { return m_cascaded; }
    // The widget whose bounds are the window's (the child window frame in the main window).
    QWidget *PlacedWidget();

    void SaveUserData() override;
    void PlaceWindow() override;

private:
    QString m_moduleId;
    std::unique_ptr<TfwModuleUserStore> m_userStore;
    std::unique_ptr<TfwModuleUserStore> m_commonStore;
    std::unique_ptr<TfwConnection> m_ownConnection;
    QRect m_shown {0, 0, 0, 0};
    bool m_cascaded = false;
};

} // namespace talvo
