/*
 * Packs the lines of a delivery note into packages and numbers those packages with SSCC codes. The
 * SQL texts work out how much of each line is still unpacked, and ConfirmPackage stores a chosen
 * share of it as one package with its contents in a single transaction. TDeliveryNotePackages ties
 * the package list to its note through data set events, which guard notes already sent by EDI and
 * save the header before its packages. The last functions turn a stored code and address into
 * label text.
 */
#include "sales/DeliveryNotePackaging.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwTransaction.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwUtilsNumbers.h"
#include "shell/core/CompanyParameters.h"
#include "masterdata/dmConta.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo::sales {

namespace {

// The packs already packed of each line of the note.
QString packedPerLine(int company, const QString &numero)
{
    // Adds up a line's packs over all packages of the note, giving at most one row per line, so
    // joining it doesn't multiply lines. The note number is filled in last, so a percent sign in
    // it is not taken for a placeholder; callers should only concatenate the result.
    return QStringLiteral("(SELECT Linea, SUM(Cantidad) AS CantidadEnvases FROM AlbaranesVentasEmbalajesContenido"
                          " WHERE Empresa = %1 AND Numero = %2 GROUP BY Linea) Embalajes")
        .arg(company)
        .arg(sql::quotedString(numero));
}

QString noteLines(int company, const QString &numero)
{
    return QStringLiteral("AlbaranesVentasLin.Empresa = %1 AND AlbaranesVentasLin.Numero = %2")
        .arg(company)
        .arg(sql::quotedString(numero));
}

// Drops lines that carry no product. The text starts with AND, so it can only follow another
// condition.
const QString kWithProduct
    = QStringLiteral(" AND AlbaranesVentasLin.Producto IS NOT NULL AND AlbaranesVentasLin.Producto <> ''");

} // namespace

// Uses the fixed extension 1 and draws nothing from the counters.
QString ComposeSSCC(const QString &numeroEANFabricante, qint64 counter)
{
    return talvo::ComposeSSCC(1, SSCCCompanyPrefix(numeroEANFabricante), counter);
}

QString NextSSCC(TdcContadores &counters, const QString &numeroEANFabricante, const QDate &today, int company,
    int extension, QString &number)
{
    // The manufacturer number is read first: a bad one draws no number.
    const qint64 prefix = SSCCCompanyPrefix(numeroEANFabricante);
    // A trial run with counter 0, whose result is thrown away: a bad extension or prefix raises
    // here, before a number is taken that would have to be returned.
    talvo::ComposeSSCC(extension, prefix, 0);
    QString taken;
    counters.NextNumber(kCounterSSCC, 0, today, false, QString(), company, taken);
    bool ok = false;
    const qint64 value = taken.trimmed().toLongLong(&ok);
    try {
        // Tested inside the try block so that a number that doesn't parse is handed back as well.
        if (!ok)
            throw MessageError(QStringLiteral("'%1' no es un valor entero válido").arg(taken));
        const QString sscc = talvo::ComposeSSCC(extension, prefix, value);
        // Set only once the code has been composed, so the caller's `number` keeps its old value
        // when this fails.
        number = taken;
        return sscc;
    } catch (const MessageError &) {
        // Returns the number exactly as it was drawn, not the trimmed or converted value, and then
        // lets the error go on to the caller.
        counters.UndoLastNumber(kCounterSSCC, 0, today, taken, company);
        throw;
    }
}

QString NextSSCC(TdcContadores &counters, const QString &numeroEANFabricante, const QDate &today, int company)
{
    QString number;
    return NextSSCC(counters, numeroEANFabricante, today, company, 1, number);
}

QString WrongCheckDigitQuestion(const QString &fieldLabel)
{
    return fieldLabel + QStringLiteral(": Valor Incorrecto");
}

QString PendingPackingLinesSql(int company, const QString &numero)
{
    // A line with 10 packs of which 4 are packed shows 4 assigned and 6 pending. With 10 packed it
    // disappears, and with 12 it stays with -2, because the filter asks for a difference other
    // than 0. Lines without any package have no row in the join, hence the ISNULL around the
    // packed sum.
    return QStringLiteral("SELECT AlbaranesVentasLin.*, ISNULL(Embalajes.CantidadEnvases, 0) AS CALEnvasesAsignados,"
                          " ISNULL(AlbaranesVentasLin.Envases, 0) - ISNULL(Embalajes.CantidadEnvases, 0)"
                          " AS CALEnvasesPendientes FROM AlbaranesVentasLin LEFT JOIN ")
        + packedPerLine(company, numero) + QStringLiteral(" ON Embalajes.Linea = AlbaranesVentasLin.Linea WHERE ")
        + noteLines(company, numero)
        + QStringLiteral(" AND ISNULL(AlbaranesVentasLin.Envases, 0) - ISNULL(Embalajes.CantidadEnvases, 0) <> 0")
        + kWithProduct
        + QStringLiteral(" ORDER BY AlbaranesVentasLin.CantPorEnvase DESC, AlbaranesVentasLin.Envases DESC");
}

QString UnpackedLinesSql(int company, const QString &numero)
{
    // Works by exclusion: the inner query finds the lines whose packs equal the packed sum, and
    // all others with a product are returned. This is not the test of PendingPackingLinesSql: a
    // line with 0 packs and nothing packed has no row to join, so it is listed here but not there.
    return QStringLiteral("SELECT AlbaranesVentasLin.Linea FROM AlbaranesVentasLin WHERE ") + noteLines(company, numero)
        + kWithProduct
        + QStringLiteral(" AND AlbaranesVentasLin.Linea NOT IN (SELECT AlbaranesVentasLin.Linea FROM"
                         " AlbaranesVentasLin INNER JOIN ")
        + packedPerLine(company, numero) + QStringLiteral(" ON Embalajes.Linea = AlbaranesVentasLin.Linea WHERE ")
        + noteLines(company, numero)
        + QStringLiteral(" AND AlbaranesVentasLin.Envases = Embalajes.CantidadEnvases)"
                         " ORDER BY AlbaranesVentasLin.Linea");
}

QList<int> UnpackedLines(TfwConnection *connection, int company, const QString &numero)
{
    TfwQuery query;
    query.SetDBConnection(connection);
    query.SetSQLText(UnpackedLinesSql(company, numero));
    query.Open();
    QList<int> out;
    for (query.First(); !query.Eof(); query.Next())
        out << query.FieldByName(QStringLiteral("Linea"))->AsInteger();
    query.Close();
    return out;
}

// ---- TdcAlbaranesVentasLinExt

void TdcAlbaranesVentasLinExt::DefineFields()
{
    TdcAlbaranesVentasLin::DefineFields();
    // Both names must match the column aliases in PendingPackingLinesSql, which OpenPending runs
    // to fill them.
    AddFields({
        {.field = &CALEnvasesAsignados, .name = "CALEnvasesAsignados", .label = "Envases Asignados"},
        {.field = &CALEnvasesPendientes, .name = "CALEnvasesPendientes", .label = "Envases Pdte. Asignar"},
    });
    for (TfwBCDField *field : {CALEnvasesAsignados, CALEnvasesPendientes})
        field->setDisplayWidth(10);
}

bool TdcAlbaranesVentasLinExt::OpenPending(int company, const QString &numero)
{
    return OpenSQL(PendingPackingLinesSql(company, numero));
}

// ---- TTotalEnbalaje

void TTotalEnbalaje::Clear()
{
    m_entries.clear();
    m_grand = 0;
}

// Units are compared without regard to case and the first spelling is kept: "Caja" with 3 and then
// "CAJA" with 2 leave one entry, "Caja", with 5. Entries stay in order of first appearance.
void TTotalEnbalaje::Add(const QString &unit, double packs)
{
    m_grand += packs;
    for (Entry &entry : m_entries)
        if (entry.Unit.compare(unit, Qt::CaseInsensitive) == 0) {
            entry.Total += packs;
            return;
        }
    m_entries.append(Entry {.Unit = unit, .Total = packs});
}

// The grand total always comes last, so with no entries the list still has one text. Only that
// last text gets the trailing blanks.
QStringList TTotalEnbalaje::PanelTexts(int trailingBlanks, const std::function<QString(double)> &format) const
{
    QStringList out;
    for (const Entry &entry : m_entries)
        out << entry.Unit + QStringLiteral(": ") + format(entry.Total);
    out << QStringLiteral("TOTAL:   ") + format(m_grand) + QString(trailingBlanks, QLatin1Char(' '));
    return out;
}

// ---- the new package

QString NoLineSelectedText()
{
    return QStringLiteral("Debe Seleccionar como mínimo una línea");
}

int NextPackagePosition(int current)
{
    // An empty list starts at 10000 and a package after 20000 gets 30000.
    return current + 10000;
}

// Returns false without touching the database when no assignment has packs. Otherwise it creates
// one package for all of them and returns true, or rethrows after putting both components back in
// order.
bool ConfirmPackage(TfwConnection *connection, TdcAlbaranesVentasEmbalajes &packages,
    TdcAlbaranesVentasEmbalajesContenido &contents, const QString &numero, const QList<TPackAssignment> &assignments,
    const std::function<QString()> &newSSCC)
{
    bool any = false;
    for (const TPackAssignment &a : assignments)
        any = any || a.Envases != 0;
    if (!any)
        return false;
    try {
        TfwTransaction transaction(*connection);
        bool created = false;
        int pos = 0;
        for (const TPackAssignment &a : assignments) {
            if (a.Envases == 0)
                continue;
            // The package is created at the first line that has packs, so newSSCC is called once
            // however many lines follow, and all of them share `pos`.
            if (!created) {
                // The last row is taken as the highest position, which requires `packages` to be
                // sorted by Pos.
                packages.Last();
                const int last = packages.IsEmpty() ? 0 : packages.Pos->AsInteger();
                pos = NextPackagePosition(last);
                packages.Append();
                packages.Numero->setAsString(numero);
                packages.Pos->setAsInteger(pos);
                packages.TipoEmbalaje->setAsInteger(0);
                packages.EAN->setAsString(newSSCC());
                packages.Post();
                created = true;
            }
            contents.OpenAndAppend();
            contents.Numero->setAsString(numero);
            contents.Pos->setAsInteger(pos);
            contents.Linea->setAsInteger(a.Linea);
            contents.Cantidad->setAsFloat(a.Envases);
            contents.Post();
        }
        transaction.Commit();
    } catch (...) {
        // The transaction object is already destroyed when this runs. Unfinished rows are
        // cancelled, and the packages are read again so that the list doesn't rely on rows posted
        // before the failure.
        if (contents.Active())
            contents.Cancel();
        if (packages.Active()) {
            packages.Cancel();
            packages.Refresh();
        }
        throw;
    }
    return true;
}

// ---- TDeliveryNotePackages

TDeliveryNotePackages::TDeliveryNotePackages(
    QObject *owner, TfwConnection *connection, int company, TdcAlbaranesVentasCab *cab)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
    , m_shared(cab != nullptr)
{
    // A header passed in is shared with the caller; without one, this object creates and owns its
    // own.
    Cab = cab
        ? cab
        : TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, QString(), connection, TfwContext {.Company = company});
    Packages = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajes>(
        this, QString(), connection, TfwContext {.Company = company});
    // Read at each draw, not now, so a later change of the parameter is seen.
    Manufacturer = [] { return TCompanyParameter<QString>(QStringLiteral("NumeroEANFabricante"))(); };
    // Assigned before the master is linked, so that no change of note goes unheard.
    Packages->OnMasterChange = [this](TfwDataComponent &) { SelectPackages(); };
    Packages->SetMasterDataSet(Cab->DataSet());

    dataset::DataSet *ds = Packages->DataSet();
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &) {
        guardEDI();
        postHeader();
        // The position has to be remembered here, while the cursor is still on an existing
        // package. In OnNewRecord it is already on the new row.
        m_insertAfter = Packages->IsEmpty() ? 0 : Packages->Pos->AsInteger();
    });
    ds->setEvent(dataset::DataSetEvent::OnNewRecord, [this](dataset::DataSet &) {
        // If the question was accepted in BeforeInsert, the dispatch number is already cleared and
        // this second call returns without asking again.
        guardEDI();
        Packages->Numero->setAsString(Cab->Numero->AsString());
        Packages->Pos->setAsInteger(NextPackagePosition(m_insertAfter));
    });
    ds->setEvent(dataset::DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { guardEDI(); });
    ds->setEvent(dataset::DataSetEvent::BeforeDelete, [this](dataset::DataSet &) { guardEDI(); });
    ds->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) { postHeader(); });
    // A blank code passes unchecked, so a package may be saved without one.
    Packages->EAN->OnValidate = [](dataset::Field &field) {
        const QString code = field.AsString();
        if (!code.trimmed().isEmpty() && !GS1CheckDigitMatches(code))
            ConfirmFieldOrAbort(&field, QStringLiteral("Valor Incorrecto"), 2);
    };
}

TDeliveryNotePackages::~TDeliveryNotePackages() = default;

QString TDeliveryNotePackages::EDIQuestion()
{
    return QStringLiteral("El Albarán ha sido enviado con el sistema EDI. ¿Desea modificarlo?");
}

QString TDeliveryNotePackages::ReplaceQuestion()
{
    return QStringLiteral("¿Desea substituir el número actual?");
}

QString TDeliveryNotePackages::DistributionQuestion()
{
    return QStringLiteral("El reparto de las líneas no se ha completado correctamente. ¿Desea Continuar?");
}

bool TDeliveryNotePackages::SelectNote(const QString &numero)
{
    return Cab->SelectByPKInCompany(m_company, numero);
}

void TDeliveryNotePackages::SelectPackages()
{
    // Sorting by Pos puts the highest position last, as ConfirmPackage expects of the component it
    // is given.
    Packages->SelectWhere(m_company, QStringList {QStringLiteral("Numero")}, 0, QStringLiteral("Pos"),
        QVariantList {Cab->Active() && !Cab->IsEmpty() ? Cab->Numero->AsString() : QString()},
        QStringList {QStringLiteral("=")});
}

// Lets changes through unless the note has a dispatch number. A refusal aborts the insert, edit or
// delete that triggered it; an acceptance clears the number and date and saves the header at once,
// so further changes raise no question.
void TDeliveryNotePackages::guardEDI()
{
    if (!Cab->Active() || Cab->IsEmpty() || Cab->EDINumExpedicion->AsInteger() == 0)
        return;
    if (!AskYes(Ask, EDIQuestion()))
        Abort();
    // A header already being edited or inserted is left in that state, and its other pending
    // changes are saved by the Post below.
    if (Cab->State() == dataset::DataSetState::Browse)
        Cab->Edit();
    Cab->EDINumExpedicion->Clear();
    Cab->EDIFechaExpedicion->Clear();
    Cab->Post();
}

// A package refers to its note by number, so a header still being entered is saved first.
void TDeliveryNotePackages::postHeader()
{
    const dataset::DataSetState state = Cab->State();
    if (state == dataset::DataSetState::Edit || state == dataset::DataSetState::Insert)
        Cab->Post();
}

QString TDeliveryNotePackages::DrawSSCC()
{
    // The counters component is created at the first draw and kept for later ones.
    if (!m_counters)
        m_counters
            = TfwDataComponent::Create<TdcContadores>(this, QString(), m_connection, TfwContext {.Company = m_company});
    return NextSSCC(*m_counters, Manufacturer(), Today ? Today() : QDate::currentDate(), m_company);
}

void TDeliveryNotePackages::NewSSCC()
{
    if (Packages->State() == dataset::DataSetState::Browse)
        Packages->Edit();
    // The question comes before DrawSSCC, so declining uses up no number. The row remains in edit
    // state with its old code.
    if (!Packages->EAN->AsString().trimmed().isEmpty() && !AskYes(Ask, ReplaceQuestion()))
        return;
    Packages->EAN->setAsString(DrawSSCC());
}

QList<int> TDeliveryNotePackages::UnpackedLines() const
{
    return sales::UnpackedLines(m_connection, m_company, Cab->Numero->AsString());
}

// ---- labels

TPackageLabelCode PackageLabelCode(const QString &ean)
{
    TPackageLabelCode out;
    try {
        // The last character, the old check digit, is dropped and a new one is calculated with
        // "00" in front. "123456789012345678" becomes "00123456789012345675", shown as
        // "(00)123456789012345675".
        const QString sscc
            = AppendGS1CheckDigit(QStringLiteral("00") + ean.left(std::max<qsizetype>(0, ean.size() - 1)));
        out.SSCC = sscc;
        out.SSCCTexto = QStringLiteral("(") + sscc.left(2) + QStringLiteral(")") + sscc.mid(2);
    } catch (const MessageError &e) {
        out.SSCCTexto = e.message();
    }
    return out;
}

QString PackageShippingAddress(const TdcSalesHeader &cab)
{
    QStringList lines;
    lines << cab.EnvNombre->AsString();
    for (const dataset::Field *street : std::initializer_list<const dataset::Field *> {cab.EnvDirec1, cab.EnvDirec2})
        if (!street->AsString().trimmed().isEmpty())
            lines << street->AsString();
    // The town line is always present: "12345", "Villar" and "Norte" give "12345 Villar (Norte)".
    // Blank streets, state and country leave no gap.
    QString town = cab.EnvCPostal->AsString().trimmed() + QLatin1Char(' ') + cab.EnvPoblacion->AsString();
    if (!cab.EnvEstado->AsString().trimmed().isEmpty())
        town += QStringLiteral(" (") + cab.EnvEstado->AsString() + QLatin1Char(')');
    lines << town;
    if (!cab.EnvPais->AsString().trimmed().isEmpty())
        lines << cab.EnvPais->AsString();
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace talvo::sales
