#pragma once

#include <QString>
#include <functional>

#include "framework/forms/ui/fwModuleNavigate.h"

class QPainter;
class QRect;

// "Proyectos: Explorar": one line per kind of record hanging on a project,
// with the records behind a line a double click away.
namespace talvo {
class TColumn;
class TdcProyectos;
class TfwCustomDBGrid;
} // namespace talvo

namespace talvo::customers {
struct TCustomerExplorerDetail;
}

namespace talvo::workorders {

class TProjectExplorer;

class TkvPY015 : public TfwModuleNavigateForm {
    Q_OBJECT
public:
    explicit TkvPY015(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPY015() override;

    // Sets the node "Proyecto"; the caller explores once the window is shown.
    Q_INVOKABLE void SetProject(const QString &project);
    // The project finder on the node's value; a project picked is explored.
    void ChooseProject();

    // Opens the window behind a line (tests record instead); empty: the
    // window is created, given its filters and shown.
    using DetailOpener = std::function<void(const customers::TCustomerExplorerDetail &)>;
    DetailOpener OpenDetailWith;

protected:
    void mfOnCreate() override;
    void BuildTree() override;
    void OpenDetail() override;

private:
    void drawResultCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);

    TProjectExplorer *m_explorer = nullptr;
    TdcProyectos *m_projects = nullptr;
};

// The window behind an explorer line or a card's command, created with its
// key and preset filters and shown (modally when the detail says so).
void OpenProjectWindow(const customers::TCustomerExplorerDetail &detail, bool ignoreFilterErrors = false);

} // namespace talvo::workorders
