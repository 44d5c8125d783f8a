// The menu catalogue: its entries in order, the installation switches, the
// company's adjustments and the may-open test.
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/util/fwClass.h"
#include "shell/core/MenuTree.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/RestrictedArea.h"
#include "tests/support/TextFile.h"
#include "shell/core/ShellServices.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// One line per entry: level, code, caption and flags (R restricted, H
// hidden), separated by "|" so that trailing blanks of captions show.
// The program's own additions are left out unless asked for: the rest is
// the catalogue as it was given.
QStringList dump(const TfwModulesCollection &catalogue, bool withAdditions = false)
{
    // Each entry becomes one text, such as "2|OV010|Plantillas Botones|R" for a restricted entry
    // at level 2. The last bar stays even when no flag follows it, so the expected texts of
    // unflagged entries end in "|".
    QStringList lines;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TfwModule *m = catalogue.Items(i);
        // The additions are dropped by their own flag, not by code, so their separators and
        // sub-area headers go with them.
        if (!withAdditions && m->Addition)
            continue;
        lines << QString::number(m->Level) + u'|' + m->Code + u'|' + m->Caption + u'|'
                + (m->Restricted ? QStringLiteral("R") : QString()) + (m->Visible ? QString() : QStringLiteral("H"));
    }
    return lines;
}

// How many of the entries are the program's own (sub-area and lines included).
int addedEntries(const TfwModulesCollection &catalogue)
{
    // Separators and headers count as well as coded entries, so the result can be added directly
    // to a catalogue's Count().
    int added = 0;
    for (int i = 0; i < catalogue.Count(); ++i)
        added += catalogue.Items(i)->Addition ? 1 : 0;
    return added;
}

// The listing is found through TALVO_SOURCE_DIR, so that variable has to name the source tree when
// the tests run. It holds one line per entry in exactly the form dump() writes.
QStringList golden()
{
    QStringList lines = testsupport::readTextFile(
        qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/shell/core/data/MenuTree.txt"))
                            .split(u'\n');
    // A file that ends in a line break splits into one extra empty text: "a\nb\n" gives "a", "b"
    // and "". Only that last one is removed, so an empty line elsewhere still shows up as a
    // difference.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// Compares the full menu with the listing text by text, then counts its kinds of entries, finds
// the workshop sub-area that BuildMenuTree returns and builds a second time into the same
// catalogue.
TEST(MenuTree, EverySwitchOnEqualsTheListing)
{
    TfwModulesCollection catalogue;
    TfwModule *workshop = BuildMenuTree(catalogue, TMenuSwitches::All(QStringLiteral("Cadena Tiendas")));
    const QStringList expected = golden();
    ASSERT_EQ(expected.size(), 866);
    const QStringList actual = dump(catalogue);
    // The entries are compared before the sizes, so a missing or surplus entry is reported at the
    // place where the lists part and not just as a wrong total. The smaller size bounds the loop,
    // which keeps at() inside both lists.
    for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual.at(i), expected.at(i)) << "entry " << i;
    ASSERT_EQ(actual.size(), expected.size());

    int areas = 0, subAreas = 0, coded = 0, separators = 0, added = 0;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TfwModule *m = catalogue.Items(i);
        // Checked before the additions are skipped, so it holds for them too: building the menu
        // grants no entry to anybody.
        EXPECT_FALSE(m->Permitted);
        if (m->Addition) {
            ++added;
            continue;
        }
        // Separators have to be recognised before the level is looked at, because they also stand
        // between sub-areas: "1||-|" would otherwise count as a sub-area.
        if (m->Caption == QLatin1String("-")) {
            ++separators;
            EXPECT_TRUE(m->Code.isEmpty());
        } else if (m->Level == 0) {
            ++areas;
        } else if (m->Level == 1) {
            ++subAreas;
        } else if (!m->Code.isEmpty()) {
            ++coded;
        }
    }
    // The four counts add up to the whole listing, 16 + 111 + 455 + 284 = 866, so no entry falls
    // outside these kinds. An entry below level 1 with neither code nor separator caption would be
    // missing from the sum.
    EXPECT_EQ(areas, 16);
    EXPECT_EQ(subAreas, 111);
    EXPECT_EQ(coded, 455);
    EXPECT_EQ(separators, 284);

    // The workshop sub-area is the first one of "Taller", still unnamed.
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->Level, 1);
    EXPECT_TRUE(workshop->Caption.isEmpty());
    int i = 0;
    // The search compares addresses because the sub-area has no caption yet by which it could be
    // found. Its neighbours then prove the position: the area header just before it and its own
    // first entry just after.
    while (catalogue.Items(i) != workshop)
        ++i;
    EXPECT_EQ(catalogue.Items(i - 1)->Caption, QStringLiteral("Taller"));
    EXPECT_EQ(catalogue.Items(i + 1)->Code, QStringLiteral("OT021"));

    // Building again starts over instead of doubling the menu.
    BuildMenuTree(catalogue, TMenuSwitches::All(QStringLiteral("Cadena Tiendas")));
    // The additions were counted during the first build, so the same total after the second shows
    // that BuildMenuTree empties the catalogue before filling it.
    EXPECT_EQ(catalogue.Count(), 866 + added);
}

// What the program added to the catalogue it was given, each where it stands.
TEST(MenuTree, TheProgramsOwnAdditions)
{
    // The codes are compared in order as well as by content, so a new addition has to be entered
    // here at the place where ProgramAdditionCodes() gives it.
    EXPECT_EQ(ProgramAdditionCodes(),
        QStringList({"AL017", "OV010", "TAR010", "TAR011", "TAR016", "TAR001", "CX010I", "PE151", "PE152", "PE153",
            "PE154", "PE161", "PE162", "PE163", "PE171", "PE172", "PE304", "PE303", "PE401", "PE402", "PE405", "PE403",
            "PE404", "PE501", "PE502", "PE051", "TP022"}));
    TfwModulesCollection catalogue;
    // All switches are off here, so the places checked below don't depend on any optional entry.
    BuildMenuTree(catalogue, TMenuSwitches());
    const QStringList lines = dump(catalogue, true);
    const struct {
        // "after" is the line directly above the entry, while "submenu" and "area" are the nearest
        // lines of level 1 and level 0 above it. For TAR010 "after" and "submenu" are the same
        // line, since it opens its sub-area.
        const char *entry, *after, *submenu, *area;
    } cases[] {
        {"2|PE304|Histórico Marcajes|", "2|PE301|Histórico Presencia|", "1||Informes|", "0||Personal|"},
        {"2|PE303|Horas Extras (Precio Empleado)|", "2|PE330|Horas Extras|", "1||Informes|", "0||Personal|"},
        {"2|PE051|Tarifas Categorías|", "2|PE050|Categorías|", "1||Tablas|", "0||Personal|"},
        {"2|AL017|Accesorios Productos|", "2|AL016|Características Productos|", "1||Tablas|", "0||Alquiler|"},
        {"2|OV010|Plantillas Botones|R", "2|TP303|Entrar |", "1||TPV|", "0||Ventas|"},
        {"2|TAR010|Entrar|", "1||Tarjetas Fidelización|", "1||Tarjetas Fidelización|", "0||Ventas|"},
        {"2|TAR001|Tipos Tarjetas|", "2||-|", "1||Tarjetas Fidelización|", "0||Ventas|"},
        {"2|CX010I|Imprimir Movimiento|", "2|CX013|Proceso|", "1||Movimientos|", "0||Caja|"},
        {"2|TP022|Recibir Albaranes PDA|", "2|TP012|Recibir|", "1||Mobile - vOdu|", "0||Sistema|"},
    };
    for (const auto &c : cases) {
        const qsizetype at = lines.indexOf(QString::fromUtf8(c.entry));
        // indexOf gives -1 for an entry that is absent or differs in any field. Position 0 is
        // refused as well, because the line before the entry is read next.
        ASSERT_GT(at, 0) << c.entry;
        EXPECT_EQ(lines.at(at - 1), QString::fromUtf8(c.after)) << c.entry;
        // Under its area and submenu.
        qsizetype sub = at;
        // Membership follows from order alone: an entry belongs to the last header of a lower
        // level above it. From PE304 the walk goes up to "1||Informes|", and the next loop goes on
        // from there to "0||Personal|".
        while (sub > 0 && !lines.at(sub).startsWith(QStringLiteral("1|")))
            --sub;
        EXPECT_EQ(lines.at(sub), QString::fromUtf8(c.submenu)) << c.entry;
        qsizetype area = sub;
        while (area > 0 && !lines.at(area).startsWith(QStringLiteral("0|")))
            --area;
        EXPECT_EQ(lines.at(area), QString::fromUtf8(c.area)) << c.entry;
    }

    // The terminals' sub-area of "Personal", right after its "Informes".
    const qsizetype terminals = lines.indexOf(QStringLiteral("1||Terminales|"));
    ASSERT_GT(terminals, 0);
    // The 14 lines start two above the header, so they take in the end of "Informes" and the
    // separator between the two sub-areas. The closing "1||-|" shows that nothing follows PE502
    // inside the sub-area.
    EXPECT_EQ(lines.mid(terminals - 2, 14),
        QStringList({"2|PE305|Estadística Ausencias|", "1||-|", "1||Terminales|", "2|PE401|Terminales|", "2||-|",
            "2|PE402|Recepción Marcajes|", "2|PE405|Recepción Automática|", "2||-|",
            "2|PE403|Recibir Usuarios/Huellas|", "2|PE404|Enviar Usuarios/Huellas|", "2||-|",
            "2|PE501|Importar Marcajes|", "2|PE502|Exportar Marcajes|", "1||-|"}));

    // The payrolls' sub-area after "Empleados".
    const qsizetype payrolls = lines.indexOf(QStringLiteral("1||Nóminas|"));
    ASSERT_GT(payrolls, 0);
    EXPECT_EQ(lines.at(payrolls - 1), QStringLiteral("2|PE020|Listado|"));
    // Twelve lines belong to the sub-area and the thirteenth is the header of the next one, which
    // proves that the sub-area ends after PE172.
    EXPECT_EQ(lines.mid(payrolls + 1, 13),
        (QStringList {QStringLiteral("2|PE151|Entrar|"), QStringLiteral("2|PE152|Buscar|"), QStringLiteral("2||-|"),
            QStringLiteral("2|PE153|Listado|"), QStringLiteral("2|PE154|Listado por Periodo|"), QStringLiteral("2||-|"),
            QStringLiteral("2|PE161|Remesas|"), QStringLiteral("2|PE162|Buscar Remesas|"),
            QStringLiteral("2|PE163|Listado Remesas|"), QStringLiteral("2||-|"),
            QStringLiteral("2|PE171|Formas de Pago|"), QStringLiteral("2|PE172|Bancos|"),
            QStringLiteral("1||Horarios|")}));
}

// Builds the menu with one switch off at a time, works out which lines disappeared against the
// full menu and compares them with what that switch is expected to add. The sizes of these losses
// must then explain the menu with every switch off.
TEST(MenuTree, EachSwitchOffRemovesExactlyItsEntries)
{
    struct Case {
        const char *name;
        // A pointer to member lets one loop clear a different switch for each case.
        bool TMenuSwitches::*flag;
        QStringList codes; // the coded entries it adds
        int separators;
        QStringList headers; // the areas and sub-areas it adds
    };
    // Codes and headers stand in menu order, because the lists of lost ones are collected in that
    // order. With their separators the cases come to 2, 4, 8 and 12 entries, the 26 expected at
    // the end.
    const QList<Case> cases {
        {"IntegracionMecalux", &TMenuSwitches::IntegracionMecalux, {QStringLiteral("PR910")}, 1, {}},
        {"AnalisisPlazos", &TMenuSwitches::AnalisisPlazos, {QStringLiteral("PR538"), QStringLiteral("VE295")}, 2, {}},
        {"VentasTiendas", &TMenuSwitches::VentasTiendas,
            {QStringLiteral("PR361"), QStringLiteral("VE260"), QStringLiteral("TP010"), QStringLiteral("TP020"),
                QStringLiteral("TP021"), QStringLiteral("LDG589")},
            1, {QStringLiteral("Cadena Tiendas")}},
        {"VerticalTravia", &TMenuSwitches::VerticalTravia,
            {QStringLiteral("OD003"), QStringLiteral("OD004"), QStringLiteral("OD001"), QStringLiteral("OD002"),
                QStringLiteral("OD005")},
            3,
            {QStringLiteral("TRAVIA"), QStringLiteral("Ventas"), QStringLiteral("Tablas"),
                QStringLiteral("Utilidades")}},
    };
    TfwModulesCollection catalogue;
    BuildMenuTree(catalogue, TMenuSwitches::All(QStringLiteral("Cadena Tiendas")));
    const QStringList all = dump(catalogue);
    int removedByAll = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMenuSwitches switches = TMenuSwitches::All(QStringLiteral("Cadena Tiendas"));
        switches.*c.flag = false;
        BuildMenuTree(catalogue, switches);
        const QStringList some = dump(catalogue);
        // What stays keeps its order: walk both lists and collect what is gone.
        QStringList gone;
        // k counts the lines of the shorter list already matched. With A B C against A C, A
        // matches, B is gone and C matches, so k ends at 2, the size of the shorter list. A
        // changed or moved line finds no partner, and k stops short of that size.
        int k = 0;
        for (const QString &line : all) {
            if (k < some.size() && some.at(k) == line)
                ++k;
            else
                gone << line;
        }
        EXPECT_EQ(k, some.size()) << "an entry changed or moved";
        QStringList goneCodes, goneHeaders;
        int goneSeparators = 0;
        for (const QString &line : gone) {
            // The fields are level, code, caption and flags. Separators and headers both lack a
            // code, so the caption "-" has to be tested first.
            const QStringList f = line.split(u'|');
            if (f.at(2) == QLatin1String("-"))
                ++goneSeparators;
            else if (f.at(1).isEmpty())
                goneHeaders << f.at(2);
            else
                goneCodes << f.at(1);
        }
        EXPECT_EQ(goneCodes, c.codes);
        EXPECT_EQ(goneSeparators, c.separators);
        EXPECT_EQ(goneHeaders, c.headers);
        removedByAll += static_cast<int>(gone.size());
    }
    BuildMenuTree(catalogue, TMenuSwitches());
    // With all switches off, the loss must equal the sum of the single losses, so no entry hangs
    // on two switches at once. Count() includes the additions, which dump() left out above, hence
    // addedEntries().
    EXPECT_EQ(catalogue.Count(), 866 + addedEntries(catalogue) - removedByAll);
    EXPECT_EQ(removedByAll, 26);
}

TEST(MenuTree, CodesRepeatUnderSeveralAreas)
{
    TfwModulesCollection catalogue;
    BuildMenuTree(catalogue, TMenuSwitches());
    QHash<QString, int> count;
    for (int i = 0; i < catalogue.Count(); ++i)
        if (!catalogue.Items(i)->Code.isEmpty())
            ++count[catalogue.Items(i)->Code];
    QStringList repeated;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > 1)
            repeated << it.key();
    // A QHash gives its keys in no dependable order, so they are sorted before the comparison.
    repeated.sort();
    EXPECT_EQ(repeated,
        QStringList({QStringLiteral("CA003"), QStringLiteral("CA005"), QStringLiteral("GN088"), QStringLiteral("OT040"),
            QStringLiteral("OT043"), QStringLiteral("OT050")}));
}

TEST(MenuTree, CompanyAdjustments)
{
    TfwModulesCollection catalogue;
    TfwModule *workshop = BuildMenuTree(catalogue, TMenuSwitches());
    const auto visible = [&](const char *code) { return catalogue.FindByCode(QLatin1String(code))->Visible; };
    struct Step {
        int otTipo;
        bool plantProtection;
        QString caption;
        bool listed;
    };
    // Plant-protection entries, once listed, stay listed.
    const QList<Step> steps {
        {0, false, QStringLiteral("Máquinas"), false},
        {1, false, QStringLiteral("Vehículos"), false},
        {2, true, QStringLiteral("Máquinas"), true},
        {1, false, QStringLiteral("Vehículos"), true},
    };
    for (const Step &s : steps) {
        AdjustMenuTree(catalogue, workshop, s.otTipo, s.plantProtection);
        EXPECT_EQ(workshop->Caption, s.caption);
        EXPECT_EQ(visible("PV032"), s.listed);
        EXPECT_EQ(visible("VE032"), s.listed);
    }
    // Before the menu is built there is nothing to adjust.
    TfwModulesCollection empty;
    // The workshop pointer is null here, as it is before any build, so AdjustMenuTree has to
    // accept that and add nothing.
    AdjustMenuTree(empty, nullptr, 1, true);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(MenuTree, SwitchesFromTheInstallationKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The storage is moved to a file in the temporary directory before the first read, so the test
    // neither sees nor changes real settings.
    TfwApplicationRegistry::SetStorageFile(dir.filePath(QStringLiteral("TALVOSQL.ini")));
    const QString key = InstallationKey();
    // Nothing has been written yet, so this shows the defaults: each switch off and the shop chain
    // under its default name.
    TMenuSwitches s = ReadMenuSwitches(key);
    EXPECT_FALSE(s.IntegracionMecalux || s.AnalisisPlazos || s.VentasTiendas || s.VerticalTravia);
    EXPECT_EQ(s.ShopChainName, DefaultShopChainName());
    {
        // The inner scope ends the writing object before the settings are read again.
        // VerticalTravia is written as 0 to show that a stored zero means the same as a missing
        // value.
        TfwApplicationRegistry registry(key);
        registry.WriteInteger(QStringLiteral("VentasTiendas"), 1);
        registry.WriteInteger(QStringLiteral("VerticalTravia"), 0);
        registry.WriteString(QStringLiteral("NombreCadenaTiendas"), QStringLiteral("Panaderías Sol"));
    }
    s = ReadMenuSwitches(key);
    // The program's catalogue follows the installation.
    BuildMenuTree();
    // With all switches off 866 - 26 = 840 listed entries remain, and VentasTiendas brings back 8:
    // six codes, one separator and the header of the shop chain.
    EXPECT_EQ(ModuleCatalogue().Count(), 840 + 8 + addedEntries(ModuleCatalogue()));
    // This catalogue is shared by the whole program, so it is emptied again for the tests that
    // follow.
    ModuleCatalogue().Clear();
    EXPECT_TRUE(s.VentasTiendas);
    EXPECT_FALSE(s.IntegracionMecalux || s.AnalisisPlazos || s.VerticalTravia);
    TfwModulesCollection catalogue;
    BuildMenuTree(catalogue, s);
    EXPECT_TRUE(dump(catalogue).contains(QStringLiteral("1||Panaderías Sol|")));
    // The temporary directory disappears with this test, so the storage must not go on pointing
    // into it.
    TfwApplicationRegistry::SetStorageFile(QString());
}

TEST(MenuTree, MayOpenDeniesWhatItDoesNotKnow)
{
    TfwModulesCollection catalogue;
    // The first flag marks an entry as restricted and the second as permitted. VE401 differs from
    // ve302 in the second alone, which is why it is refused below. The lower-case code shows that
    // letter case doesn't matter.
    catalogue.Add(2, QStringLiteral("ve302"), QStringLiteral("Entrar"), false, true, true, true);
    catalogue.Add(2, QStringLiteral("VE401"), QStringLiteral("Buscar"), false, false, true, true);
    catalogue.Add(2, QStringLiteral("GN081"), QStringLiteral("Crear / Modificar"), true, true, true, true);
    // The declaration uses the module name with its "Tkv" prefix, while the question below uses
    // the bare code ZZ001. That code is not in the catalogue, so the declaration alone allows it.
    DeclareModuleAccess(QStringLiteral("TkvZZ001"), {TfwModuleAccess::Free, QString(), QString()});
    bool restrictedRight = false;
    // The reader holds a reference to the local variable, so each case can change the answer
    // without replacing the reader again. For the same reason it has to be taken out before the
    // test returns.
    ShellServices::Replace(
        &TShellServices::restrictedAreaRightReader, [&] { return restrictedRight; }, "restrictedAreaRightReader");
    // The user's rights are shared state that the loop overwrites, so a copy is kept and put back
    // at the end.
    const TfwUserRights saved = CurrentUserRights();
    struct Case {
        const char *group;
        bool right;
        const char *code;
        bool allowed;
    };
    // The admin group passes for an unknown code but not for a restricted entry: the right to the
    // restricted area is asked separately. GN081 is permitted in each case, so only that right
    // decides its outcome.
    const QList<Case> cases {
        {"Ventas", false, "VE302", true}, {"Ventas", false, "ve302", true}, {"Ventas", false, "VE401", false},
        {"Ventas", false, "GN081", false}, // restricted, no right
        {"Ventas", true, "GN081", true}, {"Ventas", false, "XX999", false}, // unknown: refused
        {"Ventas", false, "ZZ001", true}, // declared free
        {"admin", false, "XX999", true},
        {"admin", false, "GN081", false}, // permitted, but restricted without the right
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.code);
        CurrentUserRights().groupName = QLatin1String(c.group);
        restrictedRight = c.right;
        EXPECT_EQ(IsModuleAllowed(catalogue, QLatin1String(c.code)), c.allowed);
    }
    CurrentUserRights() = saved;
    ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
}

} // namespace
