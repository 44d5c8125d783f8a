/*
 * Fills a lookup list from its declaration: PrepareList makes the component and binds its data
 * set, key and shown fields, then OpenList selects the rows the declared filter allows. OpenList
 * uses the component unchecked, so PrepareList must have run first.
 */
#include "framework/data/fwLookUpDeclaration.h"

#include "framework/data/fwDataComponent.h"

namespace talvo {

namespace {

QString latin1(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

} // namespace

TfwDeclaredLookUpList::TfwDeclaredLookUpList(QObject *owner, Maker maker, TfwLookUpDeclaration declaration)
    : TfwLookUpList(owner)
    , m_maker(maker)
    , m_declaration(std::move(declaration))
{
}

void TfwDeclaredLookUpList::PrepareList()
{
    TfwLookUpList::PrepareList();
    // Made once and kept; on later openings ShowList takes the read connection up again itself.
    // The data set is bound every time because CloseList detaches it.
    if (!m_dc)
        m_dc = m_maker(this, latin1(m_declaration.name), ReadConnection(), ListContext());
    SetListDataSet(m_dc->DataSet());
    SetKeyField(latin1(m_declaration.key));
    SetListField(latin1(m_declaration.list));
    if (m_declaration.window)
        SetEditModule(latin1(m_declaration.window));
}

bool TfwDeclaredLookUpList::OpenList()
{
    const QString order = latin1(m_declaration.order);
    // Whoever shows the list may have given it another company since it was made.
    m_dc->SetContext(ListContext());
    const TfwLookUpFilter &filter = m_declaration.filter;
    if (!filter.field)
        return m_dc->SelectAll(order);
    QVariant value = filter.value;
    // A declared value is compared as it stands; only the control's is converted. With Integer,
    // "12" becomes 12, and blank or non-numeric text becomes 0.
    if (!value.isValid()) {
        value = GetFilterValue();
        if (filter.as == TfwFilterAs::Integer)
            value = value.toInt();
        else if (filter.as == TfwFilterAs::Text)
            value = value.toString();
    }
    const QString field = latin1(filter.field);
    if (m_declaration.everyCompany)
        return m_dc->SelectWhere(-1, field, 0, order, value, QStringLiteral("="));
    return m_dc->SelectWhere(field, 0, order, value, QStringLiteral("="));
}

} // namespace talvo
