#pragma once

// What a card showing the standard layout of its fields must look like on
// screen: every field's edit shown, with a width, inside the card's visible
// design area; its label whole, on the edit's row and left of it; no label
// over any edit. Shared by the card tests and the menu walk.
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>

#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwMFData.h"

namespace talvo::test {

inline QRect rectInCard(const QWidget *widget, const QWidget *card)
{
    return QRect(widget->mapTo(card, QPoint(0, 0)), widget->size());
}

inline QStringList StandardCardFaults(const TfwMFData &card)
{
    QStringList faults;
    const QWidget *area = card.DesignPanel();
    if (!area)
        return {QStringLiteral("ficha sin área de diseño")};
    const QRect shown = rectInCard(area, &card).intersected(card.rect());
    const auto edits = area->findChildren<layout::TfwDBEdit *>();
    const auto labels = area->findChildren<layout::TfwLabel *>();
    static const QRegularExpression editName(QStringLiteral("^fwDBEdit(\\d+)$"));
    // An edit on a page of the card not shown is checked with its page shown;
    // the page first shown is shown again afterwards.
    QList<QPair<layout::TfwPageControl *, layout::TTabSheet *>> shownPages;
    for (layout::TfwPageControl *pages : area->findChildren<layout::TfwPageControl *>())
        shownPages.append({pages, pages->ActivePage()});
    const auto showPageOf = [&card](const QWidget *edit) {
        for (const QWidget *w = edit; w && w != &card; w = w->parentWidget())
            if (auto *sheet = qobject_cast<layout::TTabSheet *>(const_cast<QWidget *>(w)))
                if (auto *pages = qobject_cast<layout::TfwPageControl *>(sheet->parentWidget());
                    pages && pages->ActivePage() != sheet)
                    pages->SetActivePage(sheet);
    };
    for (const layout::TfwDBEdit *edit : edits) {
        const QString field = edit->DataField();
        showPageOf(edit);
        const QRect e = rectInCard(edit, &card);
        if (!edit->isVisibleTo(&card) || e.width() <= 0 || e.height() <= 0) {
            faults << QStringLiteral("%1: sin edición visible (%2x%3)").arg(field).arg(e.width()).arg(e.height());
            continue;
        }
        if (!shown.contains(e))
            faults << QStringLiteral("%1: edición fuera de la ficha").arg(field);
        const QRegularExpressionMatch m = editName.match(edit->objectName());
        if (!m.hasMatch())
            continue;
        const QString labelName = QStringLiteral("fwLabel%1").arg(m.captured(1).toInt() + 1);
        const auto *label = area->findChild<layout::TfwLabel *>(labelName);
        if (!label) {
            faults << QStringLiteral("%1: sin etiqueta").arg(field);
            continue;
        }
        const QRect l = rectInCard(label, &card);
        if (l.right() >= e.left())
            faults << QStringLiteral("%1: la etiqueta no queda a la izquierda").arg(field);
        if (l.center().y() < e.top() || l.center().y() > e.bottom())
            faults << QStringLiteral("%1: la etiqueta no está en la fila de su edición").arg(field);
        if (l.width() < label->fontMetrics().horizontalAdvance(label->text()) || !shown.contains(l))
            faults << QStringLiteral("%1: etiqueta cortada").arg(field);
    }
    for (const auto &[pages, page] : std::as_const(shownPages))
        pages->SetActivePage(page);
    for (const layout::TfwLabel *label : labels) {
        const QRect l = rectInCard(label, &card);
        if (!label->isVisibleTo(&card))
            continue;
        for (const layout::TfwDBEdit *edit : edits)
            if (edit->isVisibleTo(&card) && l.intersects(rectInCard(edit, &card)))
                faults
                    << QStringLiteral("etiqueta \"%1\" sobre la edición de %2").arg(label->text(), edit->DataField());
    }
    return faults;
}

// The width a line edit leaves its text: its contents less the text margins
// and the two pixels a side the line edit keeps.
inline int LineEditTextRoom(const QLineEdit &edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return contents.marginsRemoved(edit.textMargins()).width() - 4;
}

// What is cut on a card as it opened: an edit whose text does not fit its
// width, a label narrower than its text, two controls over each other, a
// control outside the design area the card shows, the design area under
// what follows it, the card's window outside the main window.
inline QStringList CutCardFaults(const TfwMFData &card)
{
    QStringList faults;
    const QWidget *area = card.DesignPanel();
    if (!area)
        return {QStringLiteral("ficha sin área de diseño")};
    const QRect shown = rectInCard(area, &card).intersected(card.rect());
    struct Placed {
        QString name;
        QRect rect;
    };
    QList<Placed> placed;
    for (const layout::TfwDBEdit *edit : area->findChildren<layout::TfwDBEdit *>()) {
        if (!edit->isVisibleTo(&card))
            continue;
        const QString name = edit->DataField();
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
        if (needed > LineEditTextRoom(*edit))
            faults << QStringLiteral("%1: \"%2\" no cabe (%3 de %4)")
                          .arg(name, edit->text())
                          .arg(needed)
                          .arg(LineEditTextRoom(*edit));
        placed << Placed {name, rectInCard(edit, &card)};
    }
    for (const layout::TfwLabel *label : area->findChildren<layout::TfwLabel *>()) {
        if (!label->isVisibleTo(&card))
            continue;
        if (label->width() < label->sizeHint().width() || label->height() < label->fontMetrics().height())
            faults << QStringLiteral("etiqueta \"%1\" cortada").arg(label->text());
        placed << Placed {label->text(), rectInCard(label, &card)};
    }
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (!shown.contains(placed[i].rect))
            faults << QStringLiteral("%1: fuera de la ficha").arg(placed[i].name);
        for (qsizetype j = i + 1; j < placed.size(); ++j)
            if (placed[i].rect.intersects(placed[j].rect))
                faults << QStringLiteral("%1 sobre %2").arg(placed[i].name, placed[j].name);
    }
    // What the card adds under its design area starts below it.
    for (const QWidget *sibling : area->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (sibling != area && sibling->isVisibleTo(&card) && sibling->y() < area->y() + area->height()
            && sibling->y() > area->y())
            faults << QStringLiteral("%1 sobre el área de diseño").arg(sibling->objectName());
    if (const QMdiSubWindow *sub = card.SubWindow();
        sub && sub->mdiArea() && !sub->mdiArea()->viewport()->rect().contains(sub->geometry()))
        faults << QStringLiteral("la ventana sale de la ventana principal");
    return faults;
}

} // namespace talvo::test
