/*
 * Declares a kit card that is both a data form and the window its controller talks to, and an
 * options dialog that copies a kit. The card forwards editing to the controller, which reaches
 * back through the IKitCardWindow overrides. The dialog is prepared through its link or setters,
 * run by Execute, and keeps the refusals of the last run.
 */
#pragma once

#include <memory>

#include "framework/forms/ui/fwMFData.h"
#include "products/KitEditing.h"
#include "reports/ui/fwModulOptions.h"

// The kit card "Conjunto" (TkvPR101), laid over the kit controller, and the
// kit duplication dialog "Duplicar Conjunto" (TkvPR101D).
namespace talvo {

class TfwIncidenceCollection;
class TKitDuplicator;

class TkvPR101 : public TfwMFData, public IKitCardWindow {
    Q_OBJECT
public:
    explicit TkvPR101(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR101() override;

    // Null until mfOnCreate has run.
    TpcEdicionConjuntos *Editor() const { return m_editor; }
    void Find() override;
    void MoveLine(bool up);
    void PrintKit();
    void PrintAllergens();
    QString BuildDefaultLayout() const override;

    void NavigateRecord(int direction) override;
    // The controller's way back into the form: each of these overrides calls a service of the
    // form.
    void ShowKitMessage(const QString &text) override;
    void SaveKitChanges() override;
    void RefreshKitData() override;
    void FocusKitCode() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void DataChanged() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;

private:
    void addMenu(const QString &caption, const QString &name, const std::vector<TKitMenuItem> &items);
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);

    TpcEdicionConjuntos *m_editor = nullptr;
};

class TkvPR101D : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR101D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPR101D() override;

    // Taken from the link key on each call, so it follows a later change of the link.
    QString SourceCode() const;
    void SetTargetCompany(int company);
    void SetTargetCode(const QString &code);
    TfwIncidenceCollection &Incidences() { return *m_incidences; }
    void Execute() override;
    void LoadUserData() override;
    void BeforeShowModule() override;

protected:
    void mfOnCreate() override;

private:
    TKitDuplicator *m_duplicator = nullptr;
    // Held by pointer to a class only declared here, so the destructor has to be defined in the
    // source file, where the class is complete.
    std::unique_ptr<TfwIncidenceCollection> m_incidences;
};

} // namespace talvo
