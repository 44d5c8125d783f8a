/*
 * Formats pack counts and rebuilds the total panels of a status bar from the texts that the totals
 * object supplies.
 */
#include "sales/ui/PackTotalsBar.h"

#include <QLabel>
#include <QStatusBar>

#include "platform/core/FormatFloat.h"
#include "sales/DeliveryNotePackaging.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

QString FormatPacks(double packs)
{
    // Without the company's quantity format, up to four decimals.
    const QString format = kvRegistroEmpresaActiva().FmtCantidad;
    return FormatFloat(format.isEmpty() ? QStringLiteral("#,##0.####") : format, packs);
}

void ShowPackTotals(QStatusBar *bar, const TTotalEnbalaje &totals, int trailingBlanks)
{
    if (!bar)
        return;
    // Removes the panels of the previous call, found by object name, so repeated calls don't pile
    // them up and other labels stay. They are deleted at once, before the new ones take the same
    // name.
    for (QLabel *old : bar->findChildren<QLabel *>(QStringLiteral("PackTotal")))
        delete old;
    const QStringList texts = totals.PanelTexts(trailingBlanks, FormatPacks);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto *panel = new QLabel(texts.at(i), bar);
        panel->setObjectName(QStringLiteral("PackTotal"));
        // The last text is the grand total: of three texts, 0 and 1 get fixed panels and 2 the
        // stretching one.
        const bool grand = i == texts.size() - 1;
        if (grand) {
            panel->setMinimumWidth(150);
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bar->addWidget(panel, 1);
        } else {
            panel->setFixedWidth(120);
            bar->addWidget(panel);
        }
    }
}

} // namespace talvo::sales
