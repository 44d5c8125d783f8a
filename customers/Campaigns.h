#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "framework/data/fwRuleNotes.h"

// Campaigns without a screen: the new campaign's code, the members typed in
// the list (refused twice, filled from the customer), the header's stamp
// kept current by every member change, and the outputs over the members:
// one mail with every address as a blind copy and the spreadsheet export.
namespace talvo {
class TdcCampanyasCab;
class TdcCampanyasLin;
class TdcClientes;
} // namespace talvo

namespace talvo::customers {

// Copies the customer's name, address, phones, e-mails and salesman into
// the member row (its Comentario is the user's own).
void CopyCustomerToCampaignLine(const TdcClientes &customer, TdcCampanyasLin &line);
// The code of a new campaign: the last one's + 1; 1 for the first.
int NextCampaignCode(TdcCampanyasCab &numbering);

QString DuplicateCampaignMemberText(int customer);
QString ExcludeAllMembersQuestion();
QString CampaignMailQuestion();

// The blind copies of the mail: every trimmed EMail1, then EMail2, of the
// members from the first to the last; members without one give none.
QStringList CampaignBlindCopies(TdcCampanyasLin &members);
// The export: one line a member of its 19 columns, each ended by a tab.
QStringList CampaignExportLines(TdcCampanyasLin &members);
// Writes the lines in the ANSI code page with CR LF (asking before an
// existing file is replaced).
void WriteCampaignExport(const QString &fileName, TdcCampanyasLin &members);

// The members of the campaign its component's master stands on.
class TCampaignMembers final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCampaignMembers)
public:
    // `members` follows the header's data set; the customers and the check
    // components are made on its connection.
    TCampaignMembers(QObject *owner, TdcCampanyasLin *members, TdcCampanyasCab *header, int company);

    TdcCampanyasLin *Members() const { return m_members; }
    TdcCampanyasCab *Header() const { return m_header; }
    bool Busy() const { return m_busy; }

    // Selects the members of the shown campaign, unless the list is busy.
    void SelectMembers();
    // A member typed: refused when already in, copied from its customer.
    void CheckNewMember();
    // The window's ask: the questions of ExcludeAll and CreateEMail.
    TfwAsk Ask;

    // Asks, then deletes every member; the header is stamped once.
    void ExcludeAll();
    // Asks, then hands the mail of the campaign to the mail program.
    void CreateEMail();

private:
    void repostHeader();

    TdcCampanyasLin *m_members = nullptr;
    TdcCampanyasCab *m_header = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcCampanyasLin *m_check = nullptr;
    int m_company = 0;
    bool m_busy = false;
    bool m_suspended = false;
};

} // namespace talvo::customers
