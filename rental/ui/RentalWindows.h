#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDataComponent.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

class QMenu;

// What the rental windows share: a card over one master table keyed by
// Codigo (the typed code moves the card, its finder in "LOOKUP" mode), a
// finder over it, a grid of a small table and a grid of the rows that hang
// from a master record.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
namespace dataset {
class Field;
}
} // namespace talvo

namespace talvo::rental {

// A popup menu on the field's controls with one default item; the menu, for
// further items (none when the field has no annex).
QMenu *SetFieldPopup(TfwModuleForm &form, dataset::Field *field, const QString &caption, std::function<void()> run);
// The product popup of a rental document's lines: the unit's card ("Ficha",
// the default) and its ledger movements in the line's warehouse.
void SetRentalProductPopup(TfwModuleForm &form, dataset::Field *product, dataset::Field *warehouse);

class TkvALCard : public TfwMFData {
    Q_OBJECT
public:
    // A code typed in Codigo: see FollowTypedCode; the focus goes back to
    // the field after the warning.
    void CodeChange(const QString &code);
    // The finder opened modally in "LOOKUP" mode on the current key; OK
    // shows the record it returns.
    void Find() override;

protected:
    TkvALCard(QWidget *owner, bool embedded, QObject *master);
    // From mfOnCreate: the main component (main data set), a second one of
    // the same table that only tells whether a code exists, the key field
    // and the finder's class.
    void SetUpCard(TfwDataComponent *main, TfwDataComponent *check, dataset::Field *codigo, const QString &finderClass);
    TfwDataComponent *Main() const { return m_main; }
    // The record's "Acci&ones" menu with "Nuevo"/"Nueva" (F6).
    QMenu *AddNewMenu(const QString &caption);

    void LoadData() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    TfwDataComponent *m_main = nullptr;
    TfwDataComponent *m_check = nullptr;
    QString m_finderClass;
    bool m_moving = false;
};

// A finder over one table keyed by Codigo, on the session's connection: a
// key passed in searches that code alone (an empty key nothing); the simple
// search looks for the typed words in Codigo or Descripcion; a chosen row
// goes back in "LOOKUP" mode or opens the card.
class TkvALFind : public TfwModuleFind {
    Q_OBJECT
public:
    void AcceptRow() override;
    void DefineStandardView() override;
    void BuildQuery() override;

protected:
    TkvALFind(QWidget *owner, bool embedded, QObject *master);
    // From mfOnCreate: the table's component, the card's class and the
    // standard view's columns.
    void SetUpFind(TfwDataComponent *table, const QString &cardClass, const QStringList &columns);
    // Filters every search keeps (not with a key passed in).
    virtual void AddFixedFilters() { }
    TfwDataComponent *Table() const { return m_table; }

private:
    TfwDataComponent *m_table = nullptr;
    QString m_cardClass;
    QStringList m_columns;
};

// A small table in an editable grid on a connection of its own, every row
// of the company in the window's order.
class TkvALTableGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TfwDataComponent *Table() const { return m_table; }

protected:
    TkvALTableGrid(QWidget *owner, bool embedded, QObject *master);
    TfwConnection *Connection() const { return m_connection; }
    // From mfOnCreate.
    void SetUpTable(TfwDataComponent *table, const QString &caption, const QString &columns, const QString &order);
    void LoadData() override;
    TfwConnection *OwnConnection();

private:
    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_table = nullptr;
    QString m_order;
};

// The rows of a detail table that hang from one master record: the master
// is the link's when it is of the window's master class (shared: neither
// closed nor cancelled here), else one of its own selected by the link key.
// Every change of master selects the rows whose `field` is the master's
// Codigo (or other key fields); the master is posted before a row is posted, and re-posted before
// a row is inserted, edited or deleted and after one is posted or deleted,
// without selecting the rows again meanwhile.
class TkvALDetailGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TfwDataComponent *MasterComponent() const { return m_master; }
    TfwDataComponent *Detail() const { return m_detail; }
    void SelectRows();
    // Posts the master when it is being edited or inserted.
    void PostMaster();

protected:
    TkvALDetailGrid(QWidget *owner, bool embedded, QObject *master);
    // The connection detail components are created on: the given master's,
    // else one of the window's own.
    TfwConnection *Connection();
    // From mfOnCreate: the master (`given` when the link brought one of the
    // right class, else `own`), the detail, its master field and order.
    void SetUpDetail(TfwDataComponent *given, TfwDataComponent *own, TfwDataComponent *detail,
        const QString &masterField, const QString &order);
    // The same for a master of other key fields: the rows whose
    // `detailFields` equal the master's `masterKeys`, which a new row takes.
    void SetUpDetail(TfwDataComponent *given, TfwDataComponent *own, TfwDataComponent *detail,
        const QStringList &masterKeys, const QStringList &detailFields, const QString &order);
    // The same with the detail made here: the link's master when it is an M
    // (its connection then), else an M of the window's own, and the detail
    // on `connection` when given; the keys are named alike in both tables.
    template<class M, class D>
    D *SetUpDetailOf(const QString &masterName, const QString &detailName, const QStringList &keys,
        const QString &order, TfwConnection *connection = nullptr)
    {
        M *given = qobject_cast<M *>(Link()->Master.data());
        TfwConnection *masterConnection = given ? given->Connection() : connection ? connection : Connection();
        M *own = given ? nullptr : TfwDataComponent::Create<M>(this, masterName, masterConnection, SessionContext());
        D *detail = TfwDataComponent::Create<D>(
            this, detailName, connection ? connection : masterConnection, SessionContext());
        SetUpDetail(given, own, detail, keys, keys, order);
        return detail;
    }
    // Runs before the detail's own BeforePost step (master posted first).
    std::function<void()> BeforeDetailPost;
    // Whether the master is re-posted around a row change; none: always. A
    // window shown on its own (not embedded in the master's card) answers
    // false: it only posts the master before a row.
    std::function<bool()> RepostMasterWhen;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void repostMaster();

    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_master = nullptr;
    TfwDataComponent *m_detail = nullptr;
    QStringList m_masterKeys;
    QStringList m_detailFields;
    QString m_order;
    bool m_holdReselection = false;
};

} // namespace talvo::rental
