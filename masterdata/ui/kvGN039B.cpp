/*
 * Looks up postal codes with one query that is set up once and refilled for each search.
 * mfOnCreate gives it its source, order and columns, Search puts a raw condition in it and opens
 * it, and AcceptRow passes the current row to the caller through the link. Both depend on the
 * query maker that mfOnCreate creates.
 */
#include "masterdata/ui/kvGN039B.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwFindRules.h"
#include "framework/forms/core/fwMessages.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo {

namespace {

const QString kGN039BTable = QStringLiteral("CodigosPostales");

} // namespace

// Typing 28*1 gives the pattern 28%1%, tested against the code, the town and the province alike.
QString PostalCodeSearchCondition(const QString &typed)
{
    // Only the typed "*" is a wildcard.
    QString pattern = LikeTextOf(typed, LikePercent::Literal);
    // Has to follow LikeTextOf: done earlier, the "%" made from a "*" would be turned into plain
    // text as well.
    pattern.replace(u'*', u'%');
    pattern += u'%';
    // The typed text reaches the statement only as a literal.
    const QString q = sql::quotedString(pattern);
    return QStringLiteral("Codigo LIKE ") + q + QStringLiteral(" OR ") + QStringLiteral("Poblacion LIKE ") + q
        + QStringLiteral(" OR ") + QStringLiteral("Estado LIKE ") + q;
}

TkvGN039B::TkvGN039B(QWidget *owner, bool embedded, QObject *master)
    : TfwLocateForm(owner, embedded, master)
{
}

TkvGN039B::~TkvGN039B() = default;

void TkvGN039B::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Codigo Postal"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_codes = TfwDataComponent::Create<TdcCodigosPostales>(
        this, QStringLiteral("dcCodigosPostales"), m_connection, SessionContext());
    m_maker = new TfwQueryMaker(CurrentCompany, this);
    m_maker->SetConnection(m_connection);
    m_maker->Sources().Add(m_codes);
    m_maker->Order().Add(kGN039BTable, QStringLiteral("Codigo"));
    m_maker->Order().Add(kGN039BTable, QStringLiteral("Pais"));
    // AcceptRow reads these four fields by name from the query's result, so each has to stay among
    // its columns.
    for (const char *name : {"Pais", "Codigo", "Poblacion", "Estado"}) {
        const QString field = QString::fromLatin1(name);
        m_maker->Cols().AddLabeled(
            kGN039BTable, field, FilterFieldType::String, m_codes->DataSet()->FieldByName(field)->DisplayLabel());
    }
    SetDataSet(m_maker->QueryData());
    SetDefaultColumns(QStringLiteral("Codigo;Poblacion;Pais;Estado"));
    AddMaxRowsOption();
    AddOkMenu();
}

void TkvGN039B::Search(const QString &text)
{
    // Closing comes before the blank test, so a blank text also takes the previous result away.
    m_maker->Close();
    if (text.trimmed().isEmpty())
        return;
    // Without this, the conditions of earlier searches would pile up.
    m_maker->Filters().Clear();
    m_maker->Top = GetMaxRows();
    // Table and field stay empty because the raw expression names its three columns itself.
    TfwQueryFilter *condition = m_maker->Filters().Add(QString(), QString());
    condition->Raw = true;
    condition->Expression = PostalCodeSearchCondition(text);
    try {
        m_maker->Prepare();
    } catch (const std::exception &) {
        // A text the query cannot take leaves the result closed, without a message.
        return;
    }
    m_maker->Open();
}

void TkvGN039B::AcceptRow()
{
    SetModalResult(mrOk);
    dataset::DataSet *rows = m_maker->QueryData();
    // With no current row the link is left as it was, yet the window still closes with mrOk.
    if (rows->Active() && !rows->Eof()) {
        const auto value
            = [rows](const char *name) { return rows->FieldByName(QString::fromLatin1(name))->AsString(); };
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = value("Codigo");
        // The list is positional: code, town, province, country, which is not the order of the
        // grid's columns.
        Link()->KeyValue = QVariantList {value("Codigo"), value("Poblacion"), value("Estado"), value("Pais")};
    }
    CloseWithResult(mrOk);
}

} // namespace talvo
