#include "treasury/ui/CashDeskCard.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "treasury/CashDeskCards.h"

namespace talvo {

QString CashCardLayoutWithGrid(const QString &standardLayout, const QString &module, int height)
{
    // The standard layout closes its design area and its form last; the
    // grid's panel goes into the design area, along its bottom.
    const QString tail = QStringLiteral("  end\r\nend\r\n");
    QString text = standardLayout;
    if (!text.endsWith(tail))
        return text;
    text.chop(tail.size());
    // The cash cards' longest labels ("Cuenta Contrapartida") need more
    // room than the standard first column leaves them.
    text.replace(QStringLiteral("            Left = 120\r\n"), QStringLiteral("            Left = 160\r\n"));
    text.replace(QStringLiteral("            Left = 130\r\n"), QStringLiteral("            Left = 170\r\n"));
    text += QStringLiteral("    object DockLineas: TfwDockPanel\r\n"
                           "      Align = alBottom\r\n"
                           "      Height = %1\r\n"
                           "      Module = '%2'\r\n"
                           "    end\r\n")
                .arg(height)
                .arg(module);
    text += tail;
    const QString heightKey = QStringLiteral("\r\n  Height = ");
    const qsizetype at = text.indexOf(heightKey);
    if (at >= 0) {
        const qsizetype from = at + heightKey.size();
        const qsizetype to = text.indexOf(QStringLiteral("\r\n"), from);
        const int old = text.mid(from, to - from).toInt();
        text.replace(from, to - from, QString::number(old + height));
    }
    return text;
}

void AskCashDeskBlock(const TCashDeskBlock &block)
{
    if (!block.Blocks() || !ConfirmYesWarning(block.question, QString(), 2))
        return;
    switch (block.kind) {
    case TCashDeskBlock::Kind::OpenCount:
        OpenModuleWindow(QStringLiteral("TkvCX030"), block.numero);
        break;
    case TCashDeskBlock::Kind::NoFirstCount:
        if (TfwModuleForm *card = OpenModule(QStringLiteral("TkvCX030")))
            QMetaObject::invokeMethod(card, "NewCount", Qt::DirectConnection);
        break;
    case TCashDeskBlock::Kind::OpenMovement: {
        const QString card = CashMovementCardClass(block.tipoMovimiento);
        if (!card.isEmpty())
            OpenModuleWindow(card, block.numero);
        break;
    }
    case TCashDeskBlock::Kind::None:
        break;
    }
}

} // namespace talvo
