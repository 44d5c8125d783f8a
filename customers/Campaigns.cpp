/*
 * Keeps a campaign's member list in step with its header and derives the mail and the export from
 * that list. TCampaignMembers works through events of the member component: a change of header
 * selects the list again, a typed customer is checked and copied in, and inserting, editing,
 * posting or deleting reposts the header. Two flags hold these reactions back, m_busy during a
 * repost and m_suspended during a mass delete. The mail and the export walk the same component, so
 * they move its current row.
 */
#include "customers/Campaigns.h"

#include <QScopedValueRollback>

#include "customers/dmCRM.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwTxtFil.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customers {

namespace {

// The 19 columns of the export, in their order.
QList<dataset::Field *> exportFields(TdcCampanyasLin &m)
{
    // The order here is the column order of the exported file; inserting a field shifts those
    // after it for whoever reads the file.
    return {m.Cliente, m.Nombre, m.Direccion1, m.Direccion2, m.Poblacion, m.CPostal, m.Estado, m.Pais, m.Idioma,
        m.Responsable, m.Telefono1, m.Telefono2, m.Telefono3, m.EMail1, m.EMail2, m.Vendedor, m.Comentario,
        m.FechaModificado, m.Operador};
}

} // namespace

void CopyCustomerToCampaignLine(const TdcClientes &c, TdcCampanyasLin &l)
{
    // The address comes from DirFiscal1 and DirFiscal2, the only pairs whose names differ. Cliente
    // is left out on purpose of the list's use: CheckNewMember copies from inside that field's
    // OnChange, and writing it again would set the handler off once more.
    const std::pair<dataset::Field *, dataset::Field *> columns[]
        = {{l.Nombre, c.Nombre}, {l.Direccion1, c.DirFiscal1}, {l.Direccion2, c.DirFiscal2}, {l.Poblacion, c.Poblacion},
            {l.CPostal, c.CPostal}, {l.Estado, c.Estado}, {l.Pais, c.Pais}, {l.Idioma, c.Idioma},
            {l.Responsable, c.Responsable}, {l.Telefono1, c.Telefono1}, {l.Telefono2, c.Telefono2},
            {l.Telefono3, c.Telefono3}, {l.EMail1, c.EMail1}, {l.EMail2, c.EMail2}, {l.Vendedor, c.Vendedor}};
    for (const auto &[to, from] : columns)
        to->setValue(from->Value());
}

int NextCampaignCode(TdcCampanyasCab &numbering)
{
    TfwHourglass hourglass;
    numbering.SelectByPK(1);
    numbering.Navigate(3);
    // An empty selection means there is no campaign yet. With 41 as the last code the answer is
    // 42.
    return numbering.IsEmpty() ? 1 : numbering.Codigo->AsInteger() + 1;
}

QString DuplicateCampaignMemberText(int customer)
{
    return QStringLiteral("El cliente ") + QString::number(customer)
        + QStringLiteral(" ya esta incluido en esta campaña");
}

QString ExcludeAllMembersQuestion()
{
    return QStringLiteral("¿Confirma que desea excluir todos los Clientes/Prospectos de esta Campaña?");
}

QString CampaignMailQuestion()
{
    return QStringLiteral("¿Confirma la creación de los \"Email\"?");
}

QStringList CampaignBlindCopies(TdcCampanyasLin &members)
{
    QStringList out;
    // Nothing removes duplicates: two members with the same address give it twice, and a member
    // with both fields filled gives two entries.
    for (members.First(); !members.Eof(); members.Next())
        for (const TfwStringField *mail : {members.EMail1, members.EMail2})
            if (const QString address = mail->AsString().trimmed(); !address.isEmpty())
                out << address;
    return out;
}

QStringList CampaignExportLines(TdcCampanyasLin &members)
{
    QStringList lines;
    for (members.First(); !members.Eof(); members.Next()) {
        QString line;
        // An empty field still adds its tab, so the columns after it keep their place.
        for (const dataset::Field *f : exportFields(members))
            line += f->AsString() + QLatin1Char('\t');
        lines << line;
    }
    return lines;
}

void WriteCampaignExport(const QString &fileName, TdcCampanyasLin &members)
{
    TfwHourglass hourglass;
    // The lines are gathered before the file is opened, so an error while reading the members
    // leaves an existing file untouched.
    const QStringList lines = CampaignExportLines(members);
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRewrite;
    file.Open();
    for (const QString &line : lines) {
        file.TextLine = line;
        file.Post();
    }
    file.Close();
}

// ---- the member list

TCampaignMembers::TCampaignMembers(QObject *owner, TdcCampanyasLin *members, TdcCampanyasCab *header, int company)
    : QObject(owner)
    , m_members(members)
    , m_header(header)
    , m_company(company)
{
    // The two companions do the lookups, so checking a typed customer does not move the list off
    // the row being typed. The handlers set below capture this object, which must therefore live
    // as long as the member component can fire them.
    m_customers = members->CreateCompanion<TdcClientes>(this, QStringLiteral("ClientesCampanya"));
    m_check = members->CreateCompanion<TdcCampanyasLin>(this, QStringLiteral("CampanyasLinCheck"));
    members->SetMasterDataSet(header->DataSet());
    members->OnMasterChange = [this](TfwDataComponent &) { SelectMembers(); };
    members->Cliente->OnChange = [this](dataset::Field &) { CheckNewMember(); };
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = members->DataSet();
    for (E event : {E::BeforeInsert, E::BeforeEdit, E::AfterPost, E::BeforeDelete, E::AfterDelete})
        ds->setEvent(event, [this](dataset::DataSet &) { repostHeader(); });
    // A header still being typed is saved before its first member.
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) {
        if (m_header->IsEditing())
            m_header->Post();
    });
}

void TCampaignMembers::repostHeader()
{
    if (m_suspended || m_busy)
        return;
    // While the header is reposted, SelectMembers returns at once, so a master change fired by the
    // repost cannot reselect the list under a row being inserted or edited. The flag goes back to
    // its old value even if the repost throws.
    const QScopedValueRollback<bool> busy(m_busy, true);
    m_members->RepostMaster();
}

void TCampaignMembers::SelectMembers()
{
    if (m_busy)
        return;
    m_members->SelectWhere(m_company, QStringLiteral("Codigo"), 0, QStringLiteral("Cliente"),
        m_header->Codigo->AsInteger(), QStringLiteral("="));
}

void TCampaignMembers::CheckNewMember()
{
    const int campaign = m_header->Codigo->AsInteger();
    const int customer = m_members->Cliente->AsInteger();
    const int company = m_company;
    if (m_check->SelectByPKInCompany(company, QVariantList {campaign, customer}))
        RaiseStop(DuplicateCampaignMemberText(customer));
    // An unknown customer gives no message here: the typed code stays, and neither Codigo nor the
    // customer's data is filled in.
    if (!m_customers->SelectByPKInCompany(company, customer))
        return;
    m_members->Codigo->setAsInteger(campaign);
    CopyCustomerToCampaignLine(*m_customers, *m_members);
}

void TCampaignMembers::ExcludeAll()
{
    if (!AskYes(Ask, ExcludeAllMembersQuestion(), 1))
        return;
    TfwHourglass hourglass;
    m_members->DisableControls();
    // Runs on every way out, exceptions included; otherwise a failed delete would leave the
    // controls disabled.
    struct Restore {
        TCampaignMembers *self;
        ~Restore()
        {
            self->m_suspended = false;
            self->m_members->EnableControls();
        }
    } restore {this};
    // Each delete fires a handler before and after, so 200 members would ask for 400 reposts. With
    // the flag set they ask for none.
    m_suspended = true;
    try {
        for (m_members->First(); !m_members->IsEmpty(); m_members->First())
            m_members->Delete();
    } catch (...) {
        // Some members may already be gone when a delete fails, so the header is still reposted
        // before the error goes on. The flag must be cleared first, or repostHeader would return
        // without doing anything; the same holds on the normal path below.
        m_suspended = false;
        repostHeader();
        throw;
    }
    m_suspended = false;
    repostHeader();
}

void TCampaignMembers::CreateEMail()
{
    if (!AskYes(Ask, CampaignMailQuestion(), 1))
        return;
    TfwHourglass hourglass;
    // The walk ends behind the last member. SendMail is called even when no member has an address.
    const QStringList bcc = CampaignBlindCopies(*m_members);
    SendMail(false, QString(), QString(), QString(), m_header->Descripcion->AsString(), QString(),
        bcc.join(QLatin1Char(';')));
}

} // namespace talvo::customers
