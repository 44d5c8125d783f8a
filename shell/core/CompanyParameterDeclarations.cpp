#include "shell/core/CompanyParameterDeclarations.h"

#include <QHash>
#include <QList>
#include <climits>
#include <cstdint>
#include <functional>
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

// The areas' lists one after the other. A declaration that names a key to
// follow (of any area, registered before or after its own) goes right after
// that key, with the declarations without one that come next in its list (a
// run); several placed after one key follow it in the order registered, and
// the rest of the key's own run after them. A key nobody declares places
// nothing: the run stays where its list puts it.
void order(Catalogue &catalogue)
{
    std::vector<const TCompanyParameterDeclaration *> all;
    std::vector<bool> continuesRun;
    for (const AreaParameters &area : std::as_const(catalogue.areas)) {
        bool inRun = false;
        for (const TCompanyParameterDeclaration &declaration : area.declarations) {
            all.push_back(&declaration);
            continuesRun.push_back(inRun && declaration.after.isEmpty());
            inRun = inRun || !declaration.after.isEmpty();
        }
    }
    QHash<QString, std::size_t> byKey;
    for (std::size_t i = all.size(); i-- > 0;)
        byKey.insert(all[i]->key.toLower(), i); // the first declaration of a key wins
    std::vector<std::vector<std::size_t>> placedAfter(all.size());
    std::vector<std::size_t> nextInRun(all.size(), SIZE_MAX);
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (continuesRun[i]) {
            nextInRun[i - 1] = i;
            continue;
        }
        const auto anchor = all[i]->after.isEmpty() ? byKey.constEnd() : byKey.constFind(all[i]->after.toLower());
        if (anchor == byKey.constEnd() || *anchor == i)
            roots.push_back(i);
        else
            placedAfter[*anchor].push_back(i);
    }
    std::vector<TCompanyParameterDeclaration> &ordered = catalogue.ordered;
    ordered.clear();
    std::vector<bool> placed(all.size(), false);
    const std::function<void(std::size_t)> place = [&](std::size_t i) {
        if (placed[i])
            return;
        placed[i] = true;
        ordered.push_back(*all[i]);
        for (const std::size_t next : placedAfter[i])
            place(next);
        if (nextInRun[i] != SIZE_MAX)
            place(nextInRun[i]);
    };
    for (const std::size_t root : roots)
        place(root);
    // Runs that only follow each other round in a circle.
    for (std::size_t i = 0; i < all.size(); ++i)
        place(i);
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

QStringList CompanySeriesItems()
{
    QStringList items {QString()};
    for (char c = 'A'; c <= 'Z'; ++c)
        items << QString(QLatin1Char(c));
    return items;
}

std::vector<TCompanyParameterDeclaration> PlacedAfter(QString key, std::vector<TCompanyParameterDeclaration> run)
{
    if (!run.empty() && run.front().after.isEmpty())
        run.front().after = std::move(key);
    return run;
}

std::vector<const TCompanyParameterDeclaration *> ShownCompanyParameters(const TMenuSwitches &switches)
{
    std::vector<const TCompanyParameterDeclaration *> shown;
    for (const TCompanyParameterDeclaration &declaration : CompanyParameterDeclarations()) {
        if (!declaration.group.isEmpty() && (!declaration.shownWith || declaration.shownWith(switches)))
            shown.push_back(&declaration);
    }
    return shown;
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
