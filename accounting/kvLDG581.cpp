/*
 * Checks the rows of the centres grid before they are saved, and edits how one indirect centre is
 * divided over the direct ones. TLDGCentrosRules works through the events that Attach hooks on the
 * component; SaveForDistribution posts the current row with the distribution check suspended and
 * answers a code such as Load takes. TLDGRepartoCentroIndirecto then goes through Load,
 * ConfirmClose and Save in that order: Load copies the stored percentages into a memory table,
 * ConfirmClose judges that table, and Save replaces the stored rows with it. Load must come first,
 * because it sets the centre code and the fixed or variable mode that the other two rely on.
 */
#include "accounting/kvLDG581.h"

#include <QScopeGuard>

#include "accounting/LedgerQueries.h"
#include "accounting/dmLDGCentros.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Serves both as the highest percentage one row may hold and as the result that a complete
// distribution must reach.
const Currency kCentresHundred = Currency::fromInt(100);

// Builds and prepares a query from its SQL lines; the caller still has to set the parameters and
// run it. The query belongs to the owner, so the short-lived ones in Load and Save are deleted
// earlier by a scope guard.
TfwQuery *centresQuery(QObject *owner, TfwConnection *connection, std::initializer_list<const char *> lines)
{
    auto *query = new TfwQuery(owner);
    query->SetDBConnection(connection);
    for (const char *line : lines)
        query->SQL() << QString::fromUtf8(line);
    query->Prepare();
    return query;
}

} // namespace

// ---- TLDGCentrosRules

TLDGCentrosRules::TLDGCentrosRules(QObject *owner, TdcLDGCentros *centres, TfwAsk ask)
    : QObject(owner)
    , m_centres(centres)
    , m_ask(std::move(ask))
{
    TfwConnection *connection = centres->Connection();
    // The same code is compared with both columns, so a centre counts as used whether it gives or
    // receives a share.
    m_used = centresQuery(this, connection,
        {"SELECT Count(*)", "FROM", "    LDGCentrosIndirectosReparto", "WHERE",
            "    Empresa = :PARAM_EMPRESA AND (CentroIndirecto = :PARAM_CODIGO OR CentroDirecto = :PARAM_CODIGO)"});
    // There is no condition on Estatus here, so indirect centres count whatever their status.
    m_indirects = centresQuery(this, connection,
        {"SELECT Count(*)", "FROM", "    LDGCentros", "WHERE", "    Empresa = :PARAM_EMPRESA AND Tipo = 1"});
    m_fixed = new TLDGCentrosBuscarTotalRepartoFijo(this, connection, centres->Company());
    m_variable = new TLDGCentrosBuscarTotalRepartoVariable(this, connection, centres->Company());
}

void TLDGCentrosRules::Attach()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_centres->DataSet();
    // Tipo 0 is a direct centre, which can be saved without a distribution of its own.
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) { m_centres->Tipo->setAsInteger(0); });
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) { CheckBeforePost(); });
    m_centres->Tipo->OnValidate = [this](dataset::Field &f) {
        // The type typed again as it was is no change.
        if (f.OldValue().isValid() && f.Value() == f.OldValue())
            return;
        CheckTypeChange();
    };
}

bool TLDGCentrosRules::UsedInDistribution(const QString &code)
{
    // A row that has no code yet cannot be named in a distribution, so the query is not run.
    if (code.trimmed().isEmpty())
        return false;
    m_used->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_centres->Company());
    m_used->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(code);
    // The prepared query is reused between calls, so it has to run again with the parameters just
    // set.
    ledger::OpenOrRequery(*m_used);
    return !m_used->IsEmpty() && m_used->Fields().at(0)->AsLargeInt() > 0;
}

bool TLDGCentrosRules::HasIndirectCentres()
{
    m_indirects->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_centres->Company());
    ledger::OpenOrRequery(*m_indirects);
    return !m_indirects->IsEmpty() && m_indirects->Fields().at(0)->AsLargeInt() > 0;
}

void TLDGCentrosRules::CheckTypeChange()
{
    // The code of a new row may already be named by rows left from a centre
    // deleted earlier: the type follows those rows too.
    if (UsedInDistribution(m_centres->Codigo->AsString()))
        RaiseStop(
            QStringLiteral("No es posible cambiar el tipo de este centro porque ya esta utilizado en el reparto"));
}

void TLDGCentrosRules::CheckBeforePost()
{
    // SaveForDistribution must store an indirect centre before its shares can be entered; without
    // this exit the check below would refuse that very save.
    if (m_distributing)
        return;
    const QString code = m_centres->Codigo->AsString();
    if (m_centres->Tipo->AsInteger() == 1) {
        // The total is compared with zero and not with 100: a fixed total of 40 passes here, and
        // the question about an incomplete sum is left to ConfirmClose.
        const bool empty = m_centres->HasVariableAllocation() ? m_variable->Execute(code).raw() == 0
                                                              : m_fixed->Execute(code).raw() == 0;
        if (empty)
            RaiseStop(QStringLiteral("Debe realizar el reparto de este centro Indirecto"));
        return;
    }
    // The reminder concerns newly inserted direct centres; editing an existing one does not bring
    // it up.
    if (m_centres->State() == dataset::DataSetState::Insert && HasIndirectCentres())
        Tell(m_ask, QStringLiteral("No olvide realizar el reparto de este nuevo centro en los centros Indirectos"));
}

QString TLDGCentrosRules::SaveForDistribution()
{
    if (!m_centres->Active() || m_centres->IsEmpty())
        return QString();
    {
        m_distributing = true;
        // The guard clears the flag even when Post raises, so a failed save does not leave the
        // checks switched off.
        const auto restore = qScopeGuard([this] { m_distributing = false; });
        const dataset::DataSetState state = m_centres->State();
        if (state == dataset::DataSetState::Edit || state == dataset::DataSetState::Insert)
            m_centres->Post();
    }
    // The type is tested after the post, so the edit of a direct centre stays saved although no
    // code is answered.
    if (m_centres->Tipo->AsInteger() != 1) {
        Tell(m_ask, QStringLiteral("Solo es posible establecer el reparto para los centros de tipo Indirecto"),
            TfwRuleLook::Information);
        return QString();
    }
    return m_centres->Codigo->AsString();
}

// ---- TdcLDGRepartoTrabajo

void TdcLDGRepartoTrabajo::CreateFields()
{
    CentroDirecto = AddStringField(QStringLiteral("CentroDirecto"), 12);
    CentroDirecto->setDisplayLabel(QStringLiteral("Centro Directo"));
    CentroDirectoDescripcion = AddStringField(QStringLiteral("CentroDirectoDescripcion"), 50);
    CentroDirectoDescripcion->setDisplayLabel(QStringLiteral("Descripción"));
    PorcentajeReparto = AddBCDField(QStringLiteral("PorcentajeReparto"));
    PorcentajeReparto->setDisplayLabel(QStringLiteral("% Reparto Fijo"));
    PorcentajeReparto->setDisplayFormat(QStringLiteral("##0.00"));
    PorcentajeReparto->OnValidate = [](dataset::Field &f) {
        // Null means that no percentage was entered, which differs from 0: Coverage leaves it out
        // and Save writes no row for it.
        if (f.IsNull())
            return;
        const Currency value = f.AsCurrency();
        // Both ends are allowed: 0 and 100 pass, while 100.01 or a negative value is refused.
        if (value < Currency() || value > kCentresHundred)
            RaiseStop(QStringLiteral("El valor debe estar entre 0 y 100"));
    };
}

// ---- TLDGRepartoCentroIndirecto

TLDGRepartoCentroIndirecto::TLDGRepartoCentroIndirecto(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_company(context.Company)
{
    m_rows = TfwMemoryDataComponent::Create<TdcLDGRepartoTrabajo>(this, QStringLiteral("Reparto"));
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_rows->DataSet();
    // The rows are the active direct centres: none is added or removed by
    // hand, and the attempt passes without a word.
    ds->setEvent(E::BeforeInsert, [this](dataset::DataSet &) {
        // Load appends its rows through the same data set, so the block must let them through
        // while the flag is set.
        if (!m_loading)
            Abort();
    });
    ds->setEvent(E::BeforeDelete, [](dataset::DataSet &) { Abort(); });
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) { flagModified(); });
}

void TLDGRepartoCentroIndirecto::flagModified()
{
    // The posts made by Load also arrive here and must not count as changes by the user.
    if (!m_loading)
        m_modified = true;
}

QString TLDGRepartoCentroIndirecto::PercentLabel() const
{
    return m_variable ? QStringLiteral("% Cuenta ") + m_formula : QStringLiteral("% Reparto Fijo");
}

void TLDGRepartoCentroIndirecto::Load(const QString &codigo)
{
    // This component serves just to read the centre's header; its values are copied into members
    // because the guard deletes it when Load ends, also after an exception.
    auto *centres = TfwDataComponent::Create<TdcLDGCentros>(
        this, QStringLiteral("CentroIndirecto"), m_connection, TfwContext {.Company = m_company});
    const auto dropCentres = qScopeGuard([centres] { delete centres; });
    centres->SelectByPKOrRaise(codigo);
    m_codigo = centres->Codigo->AsString();
    m_formula = centres->Formula->AsString().trimmed();
    m_variable = centres->HasVariableAllocation();
    m_caption = (m_variable ? QStringLiteral("Reparto Variable Centro Indirecto - ")
                            : QStringLiteral("Reparto Fijo Centro Indirecto - "))
        + m_codigo + QStringLiteral(" - ") + centres->Descripcion->AsString();

    // The indirect centre is matched in the join and not in WHERE, so direct centres without a
    // stored share still appear, with a null percentage.
    TfwQuery *directs = centresQuery(this, m_connection,
        {"SELECT C.Codigo, C.Descripcion, R.PorcentajeReparto", "FROM", "    LDGCentros C",
            "    LEFT JOIN LDGCentrosIndirectosReparto R ON R.Empresa = C.Empresa AND R.CentroDirecto = C.Codigo",
            "        AND R.CentroIndirecto = :PARAM_CODIGO", "WHERE",
            "    C.Empresa = :PARAM_EMPRESA AND C.Tipo = 0 AND C.Estatus = 0", "ORDER BY C.Codigo"});
    const auto dropDirects = qScopeGuard([directs] { delete directs; });
    directs->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    directs->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(m_codigo);
    directs->Open();

    dataset::DataSet *ds = m_rows->DataSet();
    // Must be set before the first Append, or BeforeInsert would abort it.
    m_loading = true;
    const auto loaded = qScopeGuard([this] { m_loading = false; });
    // The columns are locked against the user at the end of Load, so a repeated Load has to unlock
    // them before it can write.
    for (dataset::Field *f : {m_rows->CentroDirecto, m_rows->CentroDirectoDescripcion})
        f->setReadOnly(false);
    m_rows->PorcentajeReparto->setDisplayLabel(PercentLabel());
    ds->Close();
    ds->Open();
    for (directs->First(); !directs->Eof(); directs->Next()) {
        ds->Append();
        m_rows->CentroDirecto->setAsString(directs->Fields().at(0)->AsString());
        m_rows->CentroDirectoDescripcion->setAsString(directs->Fields().at(1)->AsString());
        const dataset::Field *percent = directs->Fields().at(2);
        // A missing share stays null instead of becoming 0, or Coverage would count the row as
        // entered.
        if (!percent->IsNull())
            m_rows->PorcentajeReparto->setAsCurrency(percent->AsCurrency());
        ds->Post();
    }
    ds->First();
    for (dataset::Field *f : {m_rows->CentroDirecto, m_rows->CentroDirectoDescripcion})
        f->setReadOnly(true);
    m_modified = false;
}

// Counts the rows that hold a percentage, 0 included: with 2 of 3 entered, 200 / 3 gives 66.6667.
// The walk moves the cursor and leaves it on the first row.
Currency TLDGRepartoCentroIndirecto::Coverage() const
{
    dataset::DataSet *ds = m_rows->DataSet();
    qint64 all = 0;
    qint64 entered = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ++all;
        if (!m_rows->PorcentajeReparto->IsNull())
            ++entered;
    }
    ds->First();
    // Testing for no rows first avoids a division by zero.
    return all == 0 ? Currency() : (Currency::fromInt(entered) * 100).divRoundEven(all);
}

// Walks the working rows as Coverage does, so the cursor ends on the first row here too.
Currency TLDGRepartoCentroIndirecto::Total() const
{
    dataset::DataSet *ds = m_rows->DataSet();
    Currency sum;
    for (ds->First(); !ds->Eof(); ds->Next())
        sum += m_rows->PorcentajeReparto->AsCurrency();
    ds->First();
    return sum;
}

bool TLDGRepartoCentroIndirecto::ConfirmClose(const TfwAsk &ask)
{
    dataset::DataSet *ds = m_rows->DataSet();
    // The pending edit is posted first so that its value enters the figures below and AfterPost
    // marks the distribution as modified, without which Save would skip it.
    if (ds->State() == dataset::DataSetState::Edit)
        ds->Post();
    if (m_variable) {
        // In variable mode the sum of the percentages is not tested, just that each row has one.
        // An empty table has coverage 0 and so brings up the question.
        if (Coverage() != kCentresHundred)
            return AskYes(ask,
                QStringLiteral("ATENCIÓN: No ha realizado la asignación en todos los centros Directos\n\n"
                               "¿Guardar a pesar de la incorreción?"),
                2);
        return true;
    }
    const Currency total = Total();
    // The comparison is exact: three shares of 33.33 add up to 99.99, so the question appears and
    // shows "99,99".
    if (total != kCentresHundred)
        return AskYes(ask,
            QStringLiteral("La suma de los porcentajes de reparto fijo es igual a ") + PlainPercentText(total)
                + QStringLiteral("% cuando lo correcto deberia ser igual al 100%\n\n"
                                 "¿Guardar los valores a pesar de la incorreción?"),
            2);
    return true;
}

void TLDGRepartoCentroIndirecto::Save()
{
    if (!m_modified)
        return;
    // Opened before the delete so that the removal and the new rows are committed together.
    TfwTransaction transaction(*m_connection);
    TfwQuery *remove = centresQuery(this, m_connection,
        {"DELETE FROM LDGCentrosIndirectosReparto",
            "WHERE Empresa = :PARAM_EMPRESA AND CentroIndirecto = :PARAM_CODIGO"});
    const auto dropRemove = qScopeGuard([remove] { delete remove; });
    remove->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    remove->ParamByName(QStringLiteral("PARAM_CODIGO"))->setValue(m_codigo);
    remove->ExecSQL();
    // Runs inside the transaction; an exception from this callback leaves Save before the new rows
    // and the commit.
    if (AfterDelete)
        AfterDelete();
    auto *rows = TfwDataComponent::Create<TdcLDGCentrosIndirectosReparto>(
        this, QStringLiteral("Reparto"), m_connection, TfwContext {.Company = m_company});
    const auto dropRows = qScopeGuard([rows] { delete rows; });
    // The condition is false for all rows, so the component opens empty and is used purely for
    // appending.
    rows->OpenSQL(QStringLiteral("SELECT * FROM LDGCentrosIndirectosReparto WHERE 1 = 0"));
    dataset::DataSet *ds = m_rows->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Rows left blank are not stored, whereas an entered 0 is, and Load brings that 0 back.
        if (m_rows->PorcentajeReparto->IsNull())
            continue;
        rows->Append();
        rows->CentroIndirecto->setAsString(m_codigo);
        rows->CentroDirecto->setAsString(m_rows->CentroDirecto->AsString());
        rows->PorcentajeReparto->setAsCurrency(m_rows->PorcentajeReparto->AsCurrency());
        rows->Post();
    }
    ds->First();
    transaction.Commit();
    // Cleared after the commit, so that after a failed save the changes still count as unsaved and
    // Save can be called again.
    m_modified = false;
}

QString PlainPercentText(const Currency &value)
{
    QString text = value.toString(4);
    // Zeros are cut just after a decimal point, or "100" would shrink to "1". "99.5000" becomes
    // "99,5", and "95.0000" first becomes "95." and then "95".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text.replace(u'.', u',');
}

} // namespace talvo
