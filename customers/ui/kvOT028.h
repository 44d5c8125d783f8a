/*
 * Gives the campaign screens their shape: a card on the campaign header, a grid of its member
 * lines and a search window. The card keeps a pointer to the grid and offers it, with the header
 * and the line counter, through plain accessors. All three prepare themselves in mfOnCreate; the
 * card and the grid also override LoadData and NavigateRecord, while the search window works
 * through BuildQuery and RowChosen.
 */
#pragma once

#include <QPointer>

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// Campaigns: the card with its members' list embedded, and the find window.
namespace talvo {
class TdcCampanyasCab;
class TdcCampanyasLin;
class TfwConnection;
class TqpContadorLineasCampanya;
} // namespace talvo

namespace talvo::customers {

class TCampaignMembers;
class TkvOT028L;

// "Campaña " + Codigo;Descripcion.
class TkvOT028 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvOT028(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // These accessors return the bare members, which start as null, so a caller must not go
    // through them before the card has set them.
    TdcCampanyasCab *Header() const { return m_header; }
    TqpContadorLineasCampanya *MemberCount() const { return m_count; }
    TkvOT028L *Members() const { return m_list; }

    void AssignNewCode();
    void AddMembers();
    void ExcludeMembers();
    void PrintLabels();

    void Find() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadCardData() override;
    void NavigateRecord(int direction) override;
    void DataChanged() override;
    void AfterShowModule() override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;

private:
    // The selection windows read the campaign number from their link key, so the key has to be in
    // place before their rows are applied.
    void openSelection(const QString &className);

    TfwConnection *m_connection = nullptr;
    TdcCampanyasCab *m_header = nullptr;
    TdcCampanyasCab *m_numbering = nullptr;
    TqpContadorLineasCampanya *m_count = nullptr;
    // QPointer turns null by itself when the list widget is destroyed, so test Members() before
    // each use instead of keeping its result.
    QPointer<TkvOT028L> m_list;
};

// "Clientes Campaña": the members, typed in the grid.
class TkvOT028L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOT028L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TCampaignMembers *Rules() const { return m_rules; }

    void ExcludeAll();
    void CreateEMail();
    void ExportToSpreadsheet();
    void ShowMemberCard();
    void ShowMemberFiles();
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TdcCampanyasCab *m_header = nullptr;
    TdcCampanyasLin *m_members = nullptr;
    TCampaignMembers *m_rules = nullptr;
    bool m_shared = false;
};

// "Buscar Campañas".
class TkvOT028B : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvOT028B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcCampanyasCab *m_campaigns = nullptr;
};

} // namespace talvo::customers
