#pragma once

#include <QString>
#include <functional>

#include "framework/forms/ui/fwModuleNavigate.h"

class QPainter;
class QRect;

namespace talvo {
class TColumn;
class TfwCustomDBGrid;
} // namespace talvo

// "Clientes: Explorar": what is open and what has happened for one customer,
// one document number or one project, one line per kind of record, with the
// records behind a line a double click away.
namespace talvo::customers {

class TCustomerExplorer;
struct TCustomerExplorerDetail;
struct TCustomerExplorerFilter;

class TkvVE015 : public TfwModuleNavigateForm {
    Q_OBJECT
public:
    explicit TkvVE015(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE015() override;

    // Sets the customer and empties the document number and the project;
    // the caller explores once the window is shown.
    Q_INVOKABLE void SetCliente(const QString &cliente);
    // The project finder, narrowed to the customer given; a project picked
    // goes into its node and is explored.
    void PickProject();

    void LoadUserData() override;

    // Opens the window behind a line (tests record instead); empty: the
    // window is created, given its filters and shown.
    using DetailOpener = std::function<void(const TCustomerExplorerDetail &)>;
    DetailOpener OpenDetailWith;

protected:
    void mfOnCreate() override;
    void BuildTree() override;
    void OpenDetail() override;

private:
    TCustomerExplorerFilter filter() const;
    void drawResultCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);
    void openDetail(const TCustomerExplorerDetail &detail);

    TCustomerExplorer *m_explorer = nullptr;
    // The customer's account of the last exploration.
    QString m_account;
};

} // namespace talvo::customers
