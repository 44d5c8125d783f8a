#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The list windows of customer modules of one kind: new modules with an
// automatic name, opening to run or to design, and the exchange with XML
// files. TkvGN060 lists the reports.
namespace talvo {

class Tdc_CustomerModules;

class TkvGN060Base : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN060Base(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    Tdc_CustomerModules *Modules() const { return m_modules; }
    int Kind() const { return m_kind; }
    QMenu *TopMenu() const { return m_topMenu; }

    void SelectRow() override;
    // Checks the rights and posts a pending edit; subclasses then open the window.
    virtual void OpenModule(bool design);
    void CheckRights(bool needAdmin) const;

    void NewModule();
    void RunModule();
    void ConfigureModule();
    void ImportModule();
    void ExportCurrentModule();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void LoadUserData() override;
    void SaveUserData() override;
    // The list's kind and its captions (window and top menu).
    void SetKind(int kind);

private:
    void selectModules();
    bool locateName(const QString &name);

    Tdc_CustomerModules *m_modules = nullptr;
    QMenu *m_topMenu = nullptr;
    int m_kind = 0;
    QString m_currentName;
};

// "Informes Personalizados": runs a report in its window.
class TkvGN060 final : public TkvGN060Base {
    Q_OBJECT
public:
    explicit TkvGN060(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void OpenModule(bool design) override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
