#pragma once

// What a card showing the standard layout of its fields must look like on
// screen: every field's edit shown, with a width, inside the card's visible
// design area; its label whole, on the edit's row and left of it; no label
// over any edit. Shared by the card tests and the menu walk.
#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringList>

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
    for (const layout::TfwDBEdit *edit : edits) {
        const QString field = edit->DataField();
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
    for (const layout::TfwLabel *label : labels) {
        const QRect l = rectInCard(label, &card);
        for (const layout::TfwDBEdit *edit : edits)
            if (edit->isVisibleTo(&card) && l.intersects(rectInCard(edit, &card)))
                faults
                    << QStringLiteral("etiqueta \"%1\" sobre la edición de %2").arg(label->text(), edit->DataField());
    }
    return faults;
}

} // namespace talvo::test
