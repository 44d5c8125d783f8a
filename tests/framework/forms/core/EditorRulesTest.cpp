/*
 * Checks the rules behind an editor in a grid or form, as plain functions from values to values
 * with no window involved. They decide which buttons an editor shows and how wide their area is,
 * whether it may be edited in the dataset's state, what a chosen list item writes, where the
 * drop-down opens and how an edit mask is translated. Most tests run a table of cases through one
 * function, so a new rule is usually a new row.
 */
#include <gtest/gtest.h>

#include "framework/forms/core/fwEditorRules.h"
#include "tests/support/Printers.h"

using namespace talvo;

TEST(EditorButtons, WhatAValueDeclaresGivesItsButtons)
{
    using A = TfwEllipsisAction;
    struct Case {
        const char *what;
        // Named initialisers must follow the order in which the source's fields are declared, so
        // the rows name them in that order.
        TfwEditorButtonSource source;
        bool arrow, ellipsis, corner;
        A action;
        int width;
    };
    // The rows fix one order for the ellipsis when several sources ask for it: own event, lookup
    // module, calendar, text window, column event. The width is 14 for one button and 26 for two.
    // The corner sign takes 5 when alone and adds nothing beside a button, as "menu and items"
    // shows.
    const Case cases[] = {
        {"plain", {}, false, false, false, A::None, 0},
        {"items", {.items = true}, true, false, false, A::None, 14},
        {"lookup list", {.lookupList = true}, true, false, false, A::None, 14},
        {"list and module", {.lookupList = true, .lookupModule = true}, true, true, false, A::LookupModule, 26},
        {"own event beats module", {.buttonEvent = true, .lookupModule = true}, false, true, false, A::ButtonEvent, 14},
        {"date gets the calendar", {.date = true}, false, true, false, A::Calendar, 14},
        {"date with a module", {.lookupModule = true, .date = true}, false, true, false, A::LookupModule, 14},
        {"date with its own event", {.buttonEvent = true, .date = true}, false, true, false, A::ButtonEvent, 14},
        {"text window", {.textWindow = true}, false, true, false, A::TextWindow, 14},
        {"date beats text window", {.date = true, .textWindow = true}, false, true, false, A::Calendar, 14},
        {"column ellipsis last", {.columnEllipsis = true}, false, true, false, A::ColumnEvent, 14},
        {"text window beats column", {.textWindow = true, .columnEllipsis = true}, false, true, false, A::TextWindow,
            14},
        {"only a popup menu", {.popupMenu = true}, false, false, true, A::None, 5},
        {"menu and items", {.popupMenu = true, .items = true}, true, false, true, A::None, 14},
    };
    for (const Case &c : cases) {
        const TfwEditorButtons b = EditorButtons(c.source);
        EXPECT_EQ(b.arrow, c.arrow) << c.what;
        EXPECT_EQ(b.ellipsis, c.ellipsis) << c.what;
        EXPECT_EQ(b.cornerSign, c.corner) << c.what;
        EXPECT_EQ(b.action, c.action) << c.what;
        EXPECT_EQ(b.areaWidth, c.width) << c.what;
        EXPECT_EQ(b.shown(), c.width != 0) << c.what;
        // The corner sign is not counted as a button, so "only a popup menu" is shown with a count
        // of 0.
        EXPECT_EQ(b.count, int(c.arrow) + int(c.ellipsis)) << c.what;
    }
}

TEST(EditorButtons, RestrictionDecidesByTheDataSetState)
{
    using R = TfwEditRestriction;
    struct Case {
        R restriction;
        bool browsing, inserting, editing;
    };
    const Case cases[] = {
        {R::Always, true, true, true}, {R::Never, false, false, false}, {R::WhileInserting, false, true, false},
        {R::WhileEditing, false, false, true}, {static_cast<R>(9), true, true, true}, // any other code: always
    };
    // The two flags are inserting and editing; browsing is both false.
    for (const Case &c : cases) {
        EXPECT_EQ(CanEditInState(c.restriction, false, false), c.browsing) << int(c.restriction);
        EXPECT_EQ(CanEditInState(c.restriction, true, false), c.inserting) << int(c.restriction);
        EXPECT_EQ(CanEditInState(c.restriction, false, true), c.editing) << int(c.restriction);
    }
}

TEST(EditorButtons, ListChoiceWritesTheIndexOfWholeNumbersAndTheTextOfOthers)
{
    using T = dataset::FieldType;
    // A whole-number field stores the position in the list, starting at 0. Float is numeric too,
    // but gets the text.
    EXPECT_EQ(ListItemValue(T::Smallint, 2, "Tres"), QVariant(2));
    EXPECT_EQ(ListItemValue(T::Integer, 0, "Uno"), QVariant(0));
    EXPECT_EQ(ListItemValue(T::Word, 1, "Dos"), QVariant(1));
    EXPECT_EQ(ListItemValue(T::String, 2, "Tres"), QVariant(QStringLiteral("Tres")));
    EXPECT_EQ(ListItemValue(T::Float, 2, "Tres"), QVariant(QStringLiteral("Tres")));
    // Nothing chosen: an empty value, whatever the field.
    EXPECT_EQ(ListItemValue(T::Smallint, -1, QString()), QVariant(QString()));
    // The index -1 must not be written as a number, not even to an integer field.
    EXPECT_EQ(ListItemValue(T::String, -1, QString()), QVariant(QString()));
}

// Next is the position after the match, so "ABONO" at 2 of 3 gives 0. A text that is not in the
// list gives -1 and not the first item, and a beginning such as "Vent" does not count as a match.
TEST(EditorButtons, ListItemsMatchIgnoringCaseAndTheNextWrapsToTheFirst)
{
    const QStringList items {"Venta", "Compra", "Abono"};
    struct Case {
        const char *text;
        int found, next;
    } cases[] = {
        {"Venta", 0, 1},
        {"compra", 1, 2},
        {"ABONO", 2, 0}, // the last wraps to the first
        {"Vent", -1, -1},
        {"", -1, -1},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(FindListItem(items, text), c.found) << c.text;
        EXPECT_EQ(NextListItem(items, text), c.next) << c.text;
    }
    // The only item follows itself; an empty list has nothing to go to.
    EXPECT_EQ(NextListItem({"Solo"}, QStringLiteral("solo")), 0);
    EXPECT_EQ(NextListItem({}, QStringLiteral("x")), -1);
}

TEST(DropDownPlacement, BelowElseAboveShiftedLeftAtTheRightEdge)
{
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        const char *what;
        QRect editor;
        QSize popup;
        QPoint expected;
    };
    // The popup starts on the editor's last line: 100 + 20 - 1 = 119. From 631 it starts at 650
    // and ends at 800, which still fits; from 632 it would reach 801, so it goes above, at 632 -
    // 150 = 482. At the right, 850 + 200 passes 1000, so the right edges of popup and editor are
    // aligned: 970 - 200 = 770.
    const Case cases[] = {
        {"room below", QRect(100, 100, 120, 20), QSize(200, 150), QPoint(100, 119)},
        {"ends on the last line", QRect(100, 631, 120, 20), QSize(200, 150), QPoint(100, 650)},
        {"one pixel past the bottom", QRect(100, 632, 120, 20), QSize(200, 150), QPoint(100, 482)},
        {"right edge", QRect(850, 100, 120, 20), QSize(200, 150), QPoint(770, 119)},
        {"bottom right corner", QRect(850, 700, 120, 20), QSize(200, 150), QPoint(770, 550)},
        {"exactly to the right edge", QRect(800, 100, 120, 20), QSize(200, 150), QPoint(800, 119)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaceDropDown(c.editor, c.popup, screen), c.expected) << c.what;
    // A second screen to the right counts from its own origin.
    EXPECT_EQ(PlaceDropDown(QRect(1900, 100, 100, 20), QSize(150, 50), QRect(1000, 0, 1000, 800)), QPoint(1850, 119));
}

TEST(EditMask, PlatformMasksBecomeInputMasks)
{
    struct Case {
        const char *platform;
        const char *qt;
    };
    // The digits trade places: 9, an optional digit, becomes 0, and 0, a required one, becomes 9.
    // A leading ! is dropped, <> becomes !, and an underscore becomes a space. In "Hola" the H is
    // escaped, o stays, and l and a are mask characters that become a and n. Without a blank
    // character of its own a mask gets the underscore, but an empty mask stays empty.
    const Case cases[] = {
        {"", ""}, {"!90:00;1;_", "09:99;_"}, {"00/00/0000;1;_", "99-99-9999;_"}, // the date separator of the settings
        {">LL-000;0; ", ">AA-999; "}, {"<>cC\\A\\;", "!xX\\A\\;;_"}, // escaped literals stay literal
        {"aA#_9", "nN# 0;_"}, {"Hola", "\\Hoan;_"}, // a literal that is a mask character here is escaped
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtInputMask(QString::fromUtf8(c.platform)), QString::fromUtf8(c.qt)) << c.platform;
}
