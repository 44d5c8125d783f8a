#include "shell/core/CompanyParameterDeclarations.h"

#include <QList>
#include <utility>

#include "framework/util/fwUiThread.h"

namespace talvo {

namespace {

struct AreaParameters {
    QString area;
    std::vector<TCompanyParameterDeclaration> declarations;
};

struct Catalogue {
    QList<AreaParameters> areas;
    std::vector<TCompanyParameterDeclaration> ordered;
};

qsizetype indexOfKey(const std::vector<TCompanyParameterDeclaration> &list, const QString &key)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return qsizetype(i);
    }
    return -1;
}

// The areas' lists one after the other, each declaration that names a key
// to follow moved right after it.
void order(Catalogue &catalogue)
{
    std::vector<TCompanyParameterDeclaration> &ordered = catalogue.ordered;
    ordered.clear();
    for (const AreaParameters &area : std::as_const(catalogue.areas)) {
        for (const TCompanyParameterDeclaration &declaration : area.declarations) {
            const qsizetype anchor = declaration.after.isEmpty() ? -1 : indexOfKey(ordered, declaration.after);
            if (anchor < 0)
                ordered.push_back(declaration);
            else
                ordered.insert(ordered.begin() + anchor + 1, declaration);
        }
    }
}

Catalogue &catalogue()
{
    static Catalogue c = [] {
        Catalogue first;
        first.areas.append({QStringLiteral("general"), GeneralCompanyParameters()});
        order(first);
        return first;
    }();
    return c;
}

} // namespace

void RegisterCompanyParameters(const QString &area, std::vector<TCompanyParameterDeclaration> declarations)
{
    if (!CheckUiThreadWrite("CompanyParameters"))
        return;
    Catalogue &c = catalogue();
    bool replaced = false;
    for (AreaParameters &entry : c.areas) {
        if (entry.area.compare(area, Qt::CaseInsensitive) == 0) {
            entry.declarations = std::move(declarations);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        c.areas.append({area, std::move(declarations)});
    order(c);
}

const std::vector<TCompanyParameterDeclaration> &CompanyParameterDeclarations()
{
    return catalogue().ordered;
}

const TCompanyParameterDeclaration *FindCompanyParameter(const QString &key)
{
    const std::vector<TCompanyParameterDeclaration> &list = catalogue().ordered;
    const qsizetype i = indexOfKey(list, key);
    return i < 0 ? nullptr : &list[std::size_t(i)];
}

QString CompanyParameterText(const TCompanyParameterDeclaration &declaration, const TCompanyParameterSource &source)
{
    const QString text = source.list.Value(declaration.key);
    return declaration.derive ? declaration.derive(text, source) : text;
}

QString StartingCompanyParameters()
{
    std::vector<const TCompanyParameterDeclaration *> starting;
    for (const TCompanyParameterDeclaration &declaration : CompanyParameterDeclarations()) {
        if (!declaration.startingValue.isEmpty())
            starting.push_back(&declaration);
    }
    // Numbered lines first in their order, then the others as declared.
    std::stable_sort(starting.begin(), starting.end(), [](const auto *a, const auto *b) {
        const int la = a->startingLine > 0 ? a->startingLine : INT_MAX;
        const int lb = b->startingLine > 0 ? b->startingLine : INT_MAX;
        return la < lb;
    });
    TCompanyParameterList list;
    for (const TCompanyParameterDeclaration *declaration : starting)
        list.SetValue(declaration->key, declaration->startingValue);
    return list.Text();
}

} // namespace talvo
