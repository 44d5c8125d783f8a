#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "masterdata/ui/MasterDataWindowServices.h"

// The general-table windows: one grid window per small shared table, all
// made from one member table. Each member is registered as "Tkv" + its
// window code ("TkvGN016", module code "GN016"); what a member does beyond
// the family's steps is an addition other files register by window code.
namespace talvo {

class TfwConnection;
class TfwDataComponent;
class TkvGeneralTable;

enum class TGeneralTableConnection { Own, Shared };

using TGeneralTableComponentMaker = std::function<TfwDataComponent *(QObject *owner, TfwConnection *connection)>;

struct TGeneralTableMember {
    QString Window; // "GN016"
    QString Caption; // empty: the data component's caption
    QString Component; // class name of the data component
    TGeneralTableComponentMaker MakeComponent;
    QString DefaultColumns; // verbatim; empty: every field
    QString Order; // ORDER BY of the load
    TGeneralTableConnection Connection = TGeneralTableConnection::Own;
    // False: the data set feeds the grid but is not the main data set.
    bool MainDataSet = true;

    QString ClassName() const { return QStringLiteral("Tkv") + Window; }
};

// Every member, in window-code order.
std::vector<TGeneralTableMember> GeneralTableMembers();
// The member of a window code ("GN016") or class name ("TkvGN016"); empty when none.
std::optional<TGeneralTableMember> FindGeneralTableMember(const QString &window);
// Adds a member made outside this unit (its component lives elsewhere) and
// registers its class; a code already present is replaced.
void AddGeneralTableMember(const TGeneralTableMember &member);

// What a member adds to the family's window: run at the end of the window's
// construction, in the order registered. It may set the window's load hooks.
// `source` names who registers it: one addition a window and source, so a
// registration run again replaces its additions in their places.
void RegisterGeneralTableAddition(const QString &window, const QString &source, TGeneralTableAddition addition);

// Registers every member's class by name (deny by default: each opens under
// its catalogue code).
void RegisterGeneralTableMembers();
// The members with the additions of the family itself (defined beside those
// additions, in kvGeneralTableAdditions.cpp): what the program registers.
void RegisterGeneralTableWindows();

// The family's window: connection, data component, caption, default columns
// and the load of every row (of the current company) in the member's order.
class TkvGeneralTable : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TkvGeneralTable(
        const TGeneralTableMember &member, QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvGeneralTable() override;

    const TGeneralTableMember &Member() const { return m_member; }
    TfwConnection *Connection() const { return m_connection; }
    bool OwnsConnection() const { return m_ownsConnection; }
    TfwDataComponent *Component() const { return m_component; }
    template<class T> T *ComponentAs() const { return qobject_cast<T *>(m_component); }

    // Set by additions: replaces the standard select of LoadData.
    std::function<void(TkvGeneralTable &)> OnLoadRows;
    // Set by additions: runs after the rows are loaded.
    std::function<void(TkvGeneralTable &)> AfterLoadRows;

    // The standard select: every row (of the current company) in the member's order.
    void SelectAllRows();

    void mfOnCreate() override;
    void LoadData() override;

private:
    TGeneralTableMember m_member;
    TfwConnection *m_connection = nullptr;
    bool m_ownsConnection = false;
    TfwDataComponent *m_component = nullptr;
};

} // namespace talvo
