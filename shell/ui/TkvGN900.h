#pragma once

#include "framework/forms/ui/fwLocateForm.h"

// The company chooser: a locate window over the companies the user's group
// may open; OK returns the chosen company's number as the window's key.
namespace talvo {

class TdcEmpresa;
class TfwQueryMaker;

class TkvGN900 : public TfwLocateForm {
    Q_OBJECT
public:
    explicit TkvGN900(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void Search(const QString &text) override;
    void AcceptRow() override;
    void PlaceWindow() override;
    // "Establecer empresa inicial": asks, remembers the company for the next start and accepts it.
    void SetInitialCompany();
    TfwQueryMaker *Maker() const { return m_maker; }
    // Shown with every company it may open listed, the open one selected.
    void ModuleShown() override;

protected:
    void mfOnCreate() override;

private:
    TdcEmpresa *m_companies = nullptr;
    TfwQueryMaker *m_maker = nullptr;
    bool m_firstSearch = true;
};

QString InitialCompanyQuestionText(int company);

} // namespace talvo
