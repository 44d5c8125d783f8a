/*
 * Turns a description of one document kind into a working finder by feeding its table, columns,
 * filters and date field to the base window's two query makers. The standard view goes to the
 * design maker alone, while the key and the kind's own filter go to the run maker, which fetches
 * the rows. An accepted row goes back to the opener in lookup mode and otherwise opens its card.
 */
#include "framework/forms/queries/fwDocumentFind.h"

#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"

namespace talvo {

namespace {

const QString kDocumentNumber = QStringLiteral("Numero");

} // namespace

TfwDocumentFind::TfwDocumentFind(TfwDocumentFindKind kind, QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
    , m_kind(std::move(kind))
{
}

void TfwDocumentFind::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(m_kind.caption);
    m_headers = CreateHeaders();
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_headers);
    // ReturnSelectedRows and CardKey both read their value through this key column.
    RunMaker()->KeyCols().Add(m_kind.table, kDocumentNumber);
    AddSelectMenu();
}

void TfwDocumentFind::DefineStandardView()
{
    for (const QString &column : m_kind.columns) {
        // A dot names another table: "Cab.Total" has its dot at 3 and gives table "Cab", column
        // "Total".
        const qsizetype dot = column.indexOf(u'.');
        if (dot < 0)
            DesignMaker()->Cols().Add(m_kind.table, column);
        else
            DesignMaker()->Cols().Add(column.left(dot), column.mid(dot + 1));
    }
    for (const QString &f : m_kind.filters)
        DesignMaker()->Filters().Add(m_kind.table, f);
    DesignMaker()->Order().Add(m_kind.table, m_kind.dateField, true);
    // The number settles the order of documents with the same date.
    DesignMaker()->Order().Add(m_kind.table, kDocumentNumber, true);
}

void TfwDocumentFind::AddDocumentKindFilter()
{
    if (m_kind.tipoDoc != 0)
        RunMaker()->Filters().Add(m_kind.table, QStringLiteral("TipoDoc"))->Expression
            = QString::number(m_kind.tipoDoc);
}

void TfwDocumentFind::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        ReturnSelectedRows();
        return;
    }
    ShowCard();
}

QVariant TfwDocumentFind::CardKey() const
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return QVariant();
    const QString numero = RunMaker()->KeyCols().FieldValues().toString();
    // With tipoDoc 2 and number 15 the key is [2, "15"].
    if (m_kind.tipoDoc != 0)
        return QVariantList {m_kind.tipoDoc, numero};
    return numero;
}

void TfwDocumentFind::ShowCard()
{
    const QVariant key = CardKey();
    if (key.isValid())
        OpenModuleWindow(m_kind.cardClass, key, false);
}

} // namespace talvo
